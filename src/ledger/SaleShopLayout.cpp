/*
 * Holds the ledger grid's layouts and colour rules as plain tables and functions. A layout is a
 * field list: the shown fields of association 13, of 12, or of the default, followed by the same
 * hidden counter and detail fields. ColumnsFor turns a list into titles, widths and formats by
 * looking each field up in the shared presentation table, and FieldsFor gives the list the search
 * selects, so a field's column number is its list position plus one. MarksFor turns the window's
 * day into YYYYMMDD strings once. ColoursFor compares a row's day fields with those strings as
 * text, which orders them like the days they stand for.
 */
#include "ledger/SaleShopLayout.h"

#include <QApplication>
#include <QPalette>

namespace SaleShopLayout {

namespace {

// How a field shows in every layout, whichever column the layout gives it (the rows' index is not
// used; the resident numbers are shown deciphered).
constexpr GridColumn kPresentations[] = {
    {0, u"ShowDay", u"제시일", 70, gvCenter, gvDate},
    {0, u"State", u"상태", 70, gvCenter, gvNormal, u"제시(상사)"},
    {0, u"OldCarNo", u"차량번호", 80, gvLeft, gvNormal, GridSample::Plate},
    {0, u"Old_CarNo", u"전차량번호", 80, gvLeft, gvNormal, GridSample::Plate},
    {0, u"NewCarNo", u"신차량번호", 80, gvLeft, gvNormal, GridSample::Plate},
    {0, u"JesiModelName", u"제시차명", 100, gvLeft, gvNormal, GridSample::ModelName},
    {0, u"FirstDay", u"최초등록", 70, gvCenter, gvDate},
    {0, u"YYMM", u"연식", 50, gvCenter},
    {0, u"ShowAmt", u"제시금액", 70, gvRight, gvInt},
    {0, u"SaleAmt", u"매도금액", 70, gvRight, gvInt},
    {0, u"OldSaleName", u"전소유자", 80, gvLeft, gvNormal, GridSample::PersonName},
    {0, u"SaleName", u"매도인", 80, gvLeft, gvNormal, GridSample::PersonName},
    {0, u"BuyName", u"매수인", 80, gvLeft, gvNormal, GridSample::PersonName},
    {0, u"SaleDay", u"매도일", 70, gvCenter, gvDate},
    {0, u"ShowEmpName", u"담당자", 70, gvCenter, gvNormal, GridSample::PersonName},
    {0, u"CheckEndDay", u"검사만기", 70, gvCenter, gvDate},
    {0, u"CarCheckDay", u"성능점검일", 70, gvCenter, gvDate},
    {0, u"InsureEndDay", u"보험만기", 70, gvCenter, gvDate},
    {0, u"Km", u"거리", 70, gvRight, gvInt},
    {0, u"ReturnDay", u"반환일", 70, gvCenter, gvDate},
    {0, u"AutoGbn", u"미션", 50, gvCenter},
    {0, u"Gas", u"연료", 50},
    {0, u"InsureCompany", u"보험회사", 70, gvLeft, gvNormal, GridSample::Insurer},
    {0, u"GoodNo", u"제시번호", 60, gvCenter, gvNormal, GridSample::RecordNo},
    {0, u"FrameNo", u"차대번호", 120, gvCenter, gvNormal, GridSample::Vin},
    {0, u"SaleNo", u"매도번호", 60, gvCenter, gvNormal, GridSample::RecordNo},
    {0, u"ReturnNo", u"반환번호", 60, gvCenter, gvNormal, GridSample::RecordNo},
    {0, u"BaseDay", u"접수일", 70, gvCenter, gvDate},
    {0, u"GovNo", u"조합번호", 60},
    {0, u"SaleGbn", u"제구분", 50, gvCenter},
    {0, u"BuyGbn", u"매구분", 50, gvCenter},
    {0, u"BuyCustomerGbn", u"매구", 50, gvCenter},
    {0, u"BaseNo", u"NO", 80, gvCenter, gvNormal, GridSample::RecordNo},
    {0, u"ShowEmpNo", u"사원번호", 60, gvRight},
    {0, u"InDate", u"입력일", 70, gvCenter, gvDate},
    {0, u"RegGbn", u"거래구분", 60, gvLeft, gvNormal, u"알선위탁"},
    {0, u"CarType", u"CarType", 70},
    {0, u"OldGoodNo", u"구제시번호", 60, gvCenter, gvNormal, GridSample::RecordNo},
    {0, u"OldSaleNo", u"구매도번호", 60, gvCenter, gvNormal, GridSample::RecordNo},
    {0, u"CarCheckNo", u"성능번호", 80, gvLeft, gvNormal, GridSample::InspectionNo},
    {0, u"SaleJumin", u"매도인주민번호", 90, gvLeft, gvJuminNo},
    {0, u"BuyJumin", u"매수인주민번호", 90, gvLeft, gvJuminNo},
    {0, u"TaxGbn", u"계산서구분", 60},
};

// The counters and further fields every layout fetches after the columns it shows, in this order.
const QStringList kHiddenFields = {
    "JesiCount",     "MiyiCount",   "MedoCount", "RtnCount", "WbuCount",   "DemoNo",
    "CheckStartDay", "CheckSendYN", "Color",     "ExpAmt",   "OldSaleAmt", "OldShowDay",
    "OldSaleDay",    "OldShowAmt",  "EnginType", "CarKind",  "RegiPayYN",
};

// Takes shown by value and appends the 17 hidden fields, so every layout ends with them in the
// same order.
QStringList withHidden(QStringList shown)
{
    return shown + kHiddenFields;
}

// 43 shown fields. With the 17 hidden ones they fill columns 1 to 60, and ColumnsFor shows columns
// 1 to 43.
const QStringList kDefaultFields = withHidden({
    "ShowDay",
    "State",
    "OldCarNo",
    "Old_CarNo",
    "JesiModelName",
    "YYMM",
    "ShowAmt",
    "SaleAmt",
    "OldSaleName",
    "SaleName",
    "BuyName",
    "SaleDay",
    "ShowEmpName",
    "CheckEndDay",
    "InsureEndDay",
    "Km",
    "ReturnDay",
    "AutoGbn",
    "Gas",
    "InsureCompany",
    "NewCarNo",
    "GoodNo",
    "FirstDay",
    "FrameNo",
    "SaleNo",
    "ReturnNo",
    "BaseDay",
    "GovNo",
    "SaleGbn",
    "BuyGbn",
    "BuyCustomerGbn",
    "BaseNo",
    "ShowEmpNo",
    "InDate",
    "RegGbn",
    "CarType",
    "OldGoodNo",
    "OldSaleNo",
    "CarCheckDay",
    "CarCheckNo",
    "SaleJumin",
    "BuyJumin",
    "TaxGbn",
});

// 40 shown fields, so in this layout the hidden fields fill columns 41 to 57 and later columns get
// no field.
const QStringList kFields12 = withHidden({
    "ShowDay",    "State",          "OldCarNo",    "Old_CarNo",   "JesiModelName",
    "YYMM",       "ShowAmt",        "SaleAmt",     "OldSaleName", "SaleName",
    "BuyName",    "SaleDay",        "ShowEmpName", "CheckEndDay", "InsureEndDay",
    "Km",         "ReturnDay",      "AutoGbn",     "Gas",         "CarCheckDay",
    "CarCheckNo", "NewCarNo",       "GoodNo",      "FirstDay",    "FrameNo",
    "SaleNo",     "ReturnNo",       "BaseDay",     "GovNo",       "SaleGbn",
    "BuyGbn",     "BuyCustomerGbn", "BaseNo",      "ShowEmpNo",   "InDate",
    "RegGbn",     "CarType",        "OldGoodNo",   "OldSaleNo",   "InsureCompany",
});

// 42 shown fields, of which ColumnsFor shows the first 36. Columns 37 to 42 hold the rest, and the
// hidden fields start at column 43.
const QStringList kFields13 = withHidden({
    "ShowDay",        "State",       "OldCarNo",      "Old_CarNo", "NewCarNo",
    "JesiModelName",  "FirstDay",    "YYMM",          "ShowAmt",   "SaleAmt",
    "OldSaleName",    "SaleName",    "BuyName",       "SaleDay",   "ShowEmpName",
    "CheckEndDay",    "CarCheckDay", "InsureEndDay",  "Km",        "ReturnDay",
    "AutoGbn",        "Gas",         "InsureCompany", "GoodNo",    "FrameNo",
    "SaleNo",         "ReturnNo",    "BaseDay",       "SaleGbn",   "BuyGbn",
    "BuyCustomerGbn", "InDate",      "RegGbn",        "CarType",   "CarCheckNo",
    "TaxGbn",         "BaseNo",      "ShowEmpNo",     "OldGoodNo", "OldSaleNo",
    "SaleJumin",      "BuyJumin",
});

// Titles the hidden columns 44 to 60 keep in every layout.
const char *const kHiddenTitles[] = {"제시",
                                     "미이",
                                     "매도",
                                     "반환",
                                     "원부",
                                     "광고번호",
                                     "검사시작일",
                                     "상사매입계산서구분",
                                     "성능전송유무",
                                     "색상",
                                     "상품거래예정가",
                                     "매입금액",
                                     "상품거래예정가",
                                     "매입금액",
                                     "EnginType",
                                     "차종",
                                     "취득세 감면 징수금납부여부"};
// Layout 13's hidden columns 37 to 43.
const char *const kHidden13Titles[] = {
    "조합번호", "NO", "사원번호", "구제시번호", "구매도번호", "매도인주민번호", "매수인주민번호"};

// Linear search. It gives nullptr for a field without a presentation, including the empty name
// that fields.value gives past a list's end.
const GridColumn *presentationOf(const QString &field)
{
    for (const GridColumn &p : kPresentations) {
        if (field == p.Field)
            return &p;
    }
    return nullptr;
}

// Zero-padded year-month-day text, so comparing two such strings orders them by day.
QString day(QDate d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

bool startsWithJesi(const QString &state)
{
    // True for "제시(상사)" and "제시(고객)" alike.
    return state.left(2) == QStringLiteral("제시");
}

// The age in days of an inspection record, or -1 when its day is no date.
int inspectionAge(const QString &carCheckDay, const QDateTime &now)
{
    // Reads the first 8 characters as year, month and day. Shorter text, a non-number or an
    // impossible date gives -1, which no age threshold exceeds, so such a day never colours.
    if (carCheckDay.size() < 8)
        return -1;
    bool okY = false, okM = false, okD = false;
    const QDate d(carCheckDay.left(4).toInt(&okY), carCheckDay.mid(4, 2).toInt(&okM),
                  carCheckDay.mid(6, 2).toInt(&okD));
    if (!okY || !okM || !okD || !d.isValid())
        return -1;
    // Counts to today, so for the same record this is one less than the age the sale check
    // computes on the server.
    return int(d.daysTo(now.date()));
}

// A row is overdue when its vehicle was shown before monthMinus23 and is a passenger car (an empty
// CarKind counts as one), or was shown before monthMinus35 whatever its kind. It must also be in
// state "제시(상사)" or "미이전", have no SaleNo, and not have RegiPayYN "Y".
bool overdue(const RowReader &row, const DateMarks &marks)
{
    const QString showDay = row(QStringLiteral("ShowDay"));
    const QString carKind = row(QStringLiteral("CarKind"));
    const QString state = row(QStringLiteral("State"));
    const bool passenger = carKind.isEmpty() || carKind.contains(QStringLiteral("승용"));
    // An empty ShowDay compares less than every mark, so it counts as old.
    const bool old = (showDay < marks.monthMinus23 && passenger) || showDay < marks.monthMinus35;
    return old && (state == QStringLiteral("제시(상사)") || state == QStringLiteral("미이전")) &&
           row(QStringLiteral("SaleNo")).isEmpty() && row(QStringLiteral("RegiPayYN")) != QStringLiteral("Y");
}

} // namespace

SaleShopColumns ColumnsFor(const QString &govNo)
{
    SaleShopColumns columns;
    // Column 0 is the 30-wide row-header column with no field.
    columns[0] = TGridValue{QString(), 30, gvLeft, gvNormal, QString()};
    const QStringList fields = FieldsFor(govNo);
    // The number of leading columns shown: 36 for association 13, 40 for 12, 43 for any other.
    const int visible = govNo == QStringLiteral("13") ? 36 : govNo == QStringLiteral("12") ? 40 : 43;
    for (int c = 1; c < SaleShopColumnCount; ++c) {
        TGridValue &v = columns[size_t(c)];
        const QString field = fields.value(c - 1);
        const GridColumn *p = presentationOf(field);
        // A column past visible, or whose field has no presentation, becomes a zero-width column.
        if (c <= visible && p) {
            v = TGridValue{p->Title.toString(), p->Width,  p->Align,
                           p->Format,           QString(), p->Sample.toString()};
            continue;
        }
        v = TGridValue{QString(), 0, gvLeft, gvNormal, QString()};
        // Hidden columns take their titles by position, not by field. Columns 44 and up index the
        // 17 entries of kHiddenTitles, so the column count must not pass 61. Layout 12's columns
        // 41 to 43 take the default fields SaleJumin, BuyJumin and TaxGbn, which all have
        // presentations, so that lookup never gives null.
        if (c >= 44)
            v.Title = QString::fromUtf8(kHiddenTitles[c - 44]);
        else if (govNo == QStringLiteral("13") && c >= 37)
            v.Title = QString::fromUtf8(kHidden13Titles[c - 37]);
        else if (govNo == QStringLiteral("12") && c >= 41)
            // Layout 12 fetches counters into 41 to 43, under the default layout's titles; hidden.
            v.Title = presentationOf(kDefaultFields.value(c - 1))->Title.toString();
    }
    return columns;
}

QStringList FieldsFor(const QString &govNo)
{
    // Any association other than "13" and "12", empty included, gets the default layout.
    if (govNo == QStringLiteral("13"))
        return kFields13;
    if (govNo == QStringLiteral("12"))
        return kFields12;
    return kDefaultFields;
}

DateMarks MarksFor(QDate today)
{
    // The 23- and 35-month marks count back from yesterday, the others from today.
    // QDate::addMonths clamps to the month's last day, so going back from a 31st into a 30-day
    // month gives the 30th.
    const QDate yesterday = today.addDays(-1);
    DateMarks m;
    m.dayPlus30 = day(today.addDays(30));
    m.monthMinus23 = day(yesterday.addMonths(-23));
    m.monthMinus35 = day(yesterday.addMonths(-35));
    m.monthMinus6 = day(today.addMonths(-6));
    m.monthMinus120 = day(today.addMonths(-120));
    return m;
}

CellColours ColoursFor(const QString &govNo, const RowReader &row, const QString &field, bool selectedRow,
                       const DateMarks &marks, const QDateTime &now)
{
    // The selected row's background is the palette's tooltip base colour; every other row starts
    // white with black text.
    CellColours c{selectedRow ? QApplication::palette().color(QPalette::ToolTipBase) : QColor(Qt::white),
                  QColor(Qt::black)};
    const QString state = row(QStringLiteral("State"));
    const bool jesi = startsWithJesi(state);
    const QString checkEnd = row(QStringLiteral("CheckEndDay"));
    const QString carCheckDay = row(QStringLiteral("CarCheckDay"));
    // Outside association 13 the field is ignored, so each cell of a row gets the same colours.
    // The branches are tried in order and the first match wins.
    if (govNo != QStringLiteral("13")) {
        if (overdue(row, marks)) {
            c.background = QColor(128, 0, 128);
            c.text = Qt::white;
        } else if (jesi && !checkEnd.isEmpty() && checkEnd < marks.dayPlus30) {
            c.text = QColor(255, 0, 0);
        } else if (jesi && !carCheckDay.isEmpty()) {
            // More than 105 days counted to today: for example 106 gives dark red text.
            if (inspectionAge(carCheckDay, now) > 105)
                c.text = QColor(128, 0, 0);
        } else if (jesi && carCheckDay.isEmpty()) {
            const QString insureEnd = row(QStringLiteral("InsureEndDay"));
            if (!insureEnd.isEmpty() && insureEnd < marks.dayPlus30)
                c.text = QColor(0, 0, 255);
        }
        return c;
    }
    // Association 13 colours single cells. Each rule below tests its own field, so at most one
    // applies to a cell, and each rule gives white text on a coloured background.
    auto mark = [&c](const QColor &background) {
        c.background = background;
        c.text = Qt::white;
    };
    if (field == QStringLiteral("ShowDay") && overdue(row, marks))
        mark(QColor(128, 0, 0));
    if (field == QStringLiteral("CheckEndDay") && jesi && !checkEnd.isEmpty() && checkEnd < marks.dayPlus30)
        mark(QColor(255, 0, 0));
    // Above 109, that is 110 days or more, matching the risk combo's "110일" item.
    if (field == QStringLiteral("CarCheckDay") && jesi && !carCheckDay.isEmpty() &&
        inspectionAge(carCheckDay, now) > 109)
        mark(QColor(0, 0, 255));
    if (field == QStringLiteral("FirstDay")) {
        const QString firstDay = row(QStringLiteral("FirstDay"));
        const QString showDay = row(QStringLiteral("ShowDay"));
        // Two cases mark the cell. One is a shown diesel car ("경유") first registered before
        // monthMinus120. The other is any row, whatever its state, shown before monthMinus6.
        // Unlike overdue, an empty ShowDay is left out here.
        if ((jesi && row(QStringLiteral("Gas")) == QStringLiteral("경유") && !firstDay.isEmpty() &&
             firstDay < marks.monthMinus120) ||
            (!showDay.isEmpty() && showDay < marks.monthMinus6))
            mark(QColor(255, 0, 255));
    }
    return c;
}

// Items follow CBOther's order from FormShow. 0 is the blank item (black). 1 to 4 take the colours
// ColoursFor gives CheckEndDay, CarCheckDay, overdue ShowDay and FirstDay cells in layout 13. A
// highlighted item is drawn white.
QColor LegendColour(int item, bool highlighted)
{
    if (highlighted)
        return Qt::white;
    switch (item) {
    case 1:
        return QColor(255, 0, 0);
    case 2:
        return QColor(0, 0, 255);
    case 3:
        return QColor(128, 0, 0);
    case 4:
        return QColor(255, 0, 255);
    default:
        return Qt::black;
    }
}

} // namespace SaleShopLayout
