/*
 * Supports the register lookup forms. LookupPanel reads the main window's search fields.
 * RegisterLookup sets up and fills the history grid, checks plates, formats amounts and messages,
 * prints reports, and sends lookups through RegisterRelay. The selected row is an int that the
 * caller owns: trackSelectedRow writes it, and the grid's draw handler reads it through
 * selectedRow. Printing reads back whatever the grid and the form's controls currently show.
 */
#include "lookups/RegisterLookup.h"

#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/RecordForms.h"
#include "records/RecordRoutines.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "widgets/Control.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace LookupPanel {

// Each LookupPanel function reads a fresh MainSearch snapshot, so its values follow the main
// window's current fields.
QString plate()
{
    return MainSearch().oldCarNoText;
}

void focusPlate()
{
    FocusMainSearch(MainSearchField::OldCarNo);
}

QString empName()
{
    return MainSearch().empName;
}

QString empNo()
{
    return MainSearch().empNo;
}

bool empNameListed()
{
    const MainSearchFields search = MainSearch();
    // An empty name never counts as listed; any other name must match one of empNames, ignoring
    // case.
    return !search.empName.isEmpty() && search.empNames.contains(search.empName, Qt::CaseInsensitive);
}

void focusEmpName()
{
    FocusMainSearch(MainSearchField::EmpName);
}

QStringList empNames()
{
    return MainSearch().empNames;
}

QString startDay()
{
    return MainSearch().startDay;
}

QString endDay()
{
    return MainSearch().endDay;
}

void focusStartDay()
{
    FocusMainSearch(MainSearchField::StartDay);
}

} // namespace LookupPanel

namespace RegisterLookup {

namespace {

// The history columns: the reply's field each shows, title, width, alignment, format.
constexpr GridColumn HistoryTable[] = {
    {HistNo, {}, {}, 30, gvCenter},
    {HistGubun, u"GUBUN_NM", u"구분", 64, gvCenter},
    {HistRegistDay, u"REGIST_DE", u"등록일자", 80, gvCenter, gvDate},
    {HistManageNo, u"MANAGE_NO", u"관리번호", 80},
    {HistDtls1, u"DTLS1", u"채권자/촉닥기관/단속부서", 260},
    {HistDtls2, u"DTLS2", u"을부번호/공문번호/단속공무원", 200},
    {HistDtls3, u"DTLS3", u"저당가액/압류내역/영치내역", 280},
};
// The build fails when HistoryTable does not cover every history column.
static_assert(GridColumnsCover(HistoryTable, HistoryColumnCount));

} // namespace

HistoryColumns historyColumns()
{
    HistoryColumns c;
    SetGridColumns(c, HistoryTable);
    return c;
}

void initHistoryGrid(StringGrid *grid, const HistoryColumns &columns)
{
    grid->setDefaultRowHeight(18);
    InitGridColumns(grid, columns, HistoryColumnCount);
    // Leaves the header row and one empty row.
    ClearGridToOneRow(grid);
}

void initLookupPanel(StringGrid *grid, const HistoryColumns &columns, std::function<int()> selectedRow,
                     QComboBox *empName)
{
    initHistoryGrid(grid, columns);
    grid->setDrawCellHandler(
        [grid, columns, selectedRow](int col, int row, const QRect &rect, GridDrawState state) {
            if (QPainter *p = grid->canvas())
                p->setBrush(row == selectedRow() ? QColor(255, 255, 225) : QColor(Qt::white));
            DrawGridCell(grid, col, row, rect, state, columns);
        });
    empName->addItems(LookupPanel::empNames());
    // No staff name is chosen at first.
    empName->setCurrentIndex(-1);
}

// row must outlive the grid's connections, because both handlers write through it.
void trackSelectedRow(QWidget *form, StringGrid *grid, int *row)
{
    // A click only records the row. The selection handler repaints the grid, and only when the row
    // has changed.
    ConnectAction(grid, &StringGrid::cellClicked, form, [row](int, int clicked) { *row = clicked; });
    ConnectAction(grid, &StringGrid::cellSelected, form, [grid, row](int, int selected) {
        if (selected != *row) {
            *row = selected;
            grid->invalidate();
        }
    });
}

void fillHistory(StringGrid *grid, const QList<RegisterRelay::HistoryRow> &rows)
{
    // The grid is cleared first, so an empty rows list leaves the header and one blank row rather
    // than the previous results.
    ClearGridToOneRow(grid);
    if (rows.isEmpty())
        return;
    grid->beginUpdate();
    // Row 0 is the header, so n rows need n+1 grid rows. Reply row i goes to grid row i+1, and
    // rows are numbered from 1.
    grid->setRowCount(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i) {
        const RegisterRelay::HistoryRow &r = rows[i];
        const int row = i + 1;
        grid->setCells(HistNo, row, QString::number(row));
        grid->setCells(HistGubun, row, r.gubun);
        grid->setCells(HistRegistDay, row, r.registDay);
        grid->setCells(HistManageNo, row, r.manageNo);
        grid->setCells(HistDtls1, row, r.dtls1);
        grid->setCells(HistDtls2, row, r.dtls2);
        grid->setCells(HistDtls3, row, r.dtls3);
    }
    grid->endUpdate();
}

bool plateTailOk(const QString &plate, bool nineRule)
{
    const QString p = plate.trimmed();
    // from is where the four-character tail starts: index 4 for eight characters, or index 5 for
    // nine when nineRule holds. Any other length passes unchecked.
    int from = -1;
    if (p.size() == 8)
        from = 4;
    else if (p.size() == 9 && nineRule)
        from = 5;
    if (from < 0)
        return true;
    const QString tail = p.mid(from, 4);
    for (const QChar ch : tail) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    // Every tail character must be an ASCII digit, and the number must be at least 100. "123X0045"
    // fails with 45; "123X4567" passes.
    return tail.toInt() >= 100;
}

QString plateTailMessage()
{
    return QStringLiteral("차량번호 뒷자리 자리수가 맞지 않습니다..\r차량번호를 확인해 주세요..");
}

QString permitNo(const QString &shopNo)
{
    SqlQuery q(&DM->FDGov);
    q.setSql(QStringLiteral("SELECT PermitNo FROM TBL_JH_ShopInfo WHERE ShopNo = :ShopNo"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    // Returns an empty string when the shop has no row.
    return q.isEmpty() ? QString() : q.str(QStringLiteral("PermitNo"));
}

QString amountText(qint64 value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    // A comma goes in every three digits from the right: 1234567 becomes "1234,567" and then
    // "1,234,567". The sign is added back afterwards, so -1000 gives "-1,000".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

qint64 amountOf(const QString &text)
{
    // Commas are stripped before WholeNumber reads the text, which undoes amountText's grouping.
    return WholeNumber(QString(text).remove(QLatin1Char(',')));
}

namespace {
bool isTextControl(const QWidget *w)
{
    // Line edits, combo boxes and plain text edits are the only controls whose shown text goes
    // into a report.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w);
}

} // namespace

void enterRequestPage(const RequestPageControls &page, const Dealer &dealer)
{
    page.title->setText(QStringLiteral("체납 과태료(압류)내역"));
    page.shopName->setText(dealer.shopName);
    page.workNo->setText(dealer.workNo);
    page.shopTel->setText(dealer.tel);
    // A staff name that is not in the list gives index -1, which clears the selection.
    page.staff->setCurrentIndex(page.staff->findText(LookupPanel::empName(), Qt::MatchExactly));
}

bool printReference(QWidget *form, const Dealer &dealer, const QLineEdit *carNo, const QString &templatePath,
                    StringGrid *grid, QString *reportName, const QWidget *blankZero)
{
    // An empty car number shows a message and prints nothing.
    if (carNo->text().isEmpty()) {
        StyledShowMessage(QStringLiteral("원부조회 확인내역이존재하지 않습니다.확인해 주세요!"), 4);
        return false;
    }
    Report report(templatePath);
    // Each named text control fills the report object that has its name. If blankZero shows
    // exactly "0", it prints blank.
    for (QWidget *w : Controls::inCreationOrder(form)) {
        if (!isTextControl(w) || w->objectName().isEmpty())
            continue;
        if (ReportObject *o = report.findObject(w->objectName())) {
            QString text = ShownText(w);
            if (w == blankZero && text == QLatin1String("0"))
                text.clear();
            o->setText(ReportText(text));
        }
    }
    report.object(QStringLiteral("ShopShortName")).setText(ReportText(dealer.shopShortName));
    report.object(QStringLiteral("EmpName")).setText(ReportText(LookupPanel::empName()));
    report.object(QStringLiteral("NowDate")).setText(PrintedAtText());
    // The header row is not counted. The callback's 0-based row maps to grid row row+1, and an
    // unknown name or an out-of-range row gives nullopt.
    report.setRowCount(grid->rowCount() - 1);
    report.setValueCallback([grid](const QString &name, int row) -> std::optional<QString> {
        const int r = row + 1;
        if (row < 0 || r >= grid->rowCount())
            return std::nullopt;
        if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return QString::number(r);
        if (name == QLatin1String("GUBUN_NM"))
            return ReportText(grid->cells(HistGubun, r));
        if (name == QLatin1String("REGIST_DE"))
            return ReportText(grid->cells(HistRegistDay, r));
        // DTLS joins the management number and the three detail columns with '/'.
        if (name == QLatin1String("DTLS"))
            return ReportText(QStringList{grid->cells(HistManageNo, r), grid->cells(HistDtls1, r),
                                          grid->cells(HistDtls2, r), grid->cells(HistDtls3, r)}
                                  .join(QLatin1Char('/')));
        return std::nullopt;
    });
    return PreviewReport(report, form, reportName);
}

bool printRequest(QWidget *form, const QString &templatePath, const QDate &opened, bool printerButton,
                  QString *reportName)
{
    Report report(templatePath);
    for (QWidget *w : Controls::inCreationOrder(form)) {
        // Only controls tagged 300 or more are printed. Each one also fills a second object named
        // with "1" appended, except plain text edits.
        if (Controls::tag(w) < 300 || !isTextControl(w) || w->objectName().isEmpty())
            continue;
        ReportObject *o = report.findObject(w->objectName());
        if (!o)
            continue;
        const QString text = ReportText(ShownText(w));
        o->setText(text);
        if (!qobject_cast<const QPlainTextEdit *>(w)) {
            if (ReportObject *again = report.findObject(w->objectName() + QLatin1Char('1')))
                again->setText(text);
        }
    }
    // The day is split into its four-digit year, two-digit month and two-digit day, each followed
    // by its suffix.
    const QString day = opened.toString(QStringLiteral("yyyyMMdd"));
    report.object(QStringLiteral("NowDate"))
        .setText(day.left(4) + QStringLiteral(" 년 ") + day.mid(4, 2) + QStringLiteral(" 월 ") +
                 day.mid(6, 2) + QStringLiteral(" 일"));
    report.setPrinterChangeButton(printerButton);
    return PreviewReport(report, form, reportName);
}

QString plateMessage()
{
    return QStringLiteral("차량번호가 바르지 않습니다.확인 하세요.");
}

QString vinMessage()
{
    return QStringLiteral("차대번호전체를 넣어주세요!.차대번호가 정확해야 조회 가능합니다.");
}

QString staffMessage()
{
    return QStringLiteral(
        "담당자가 선택 되지 않았습니다.\r한담당자의 조회건수가 비정상적으로 많을시에는 조회가 "
        "차단될 수 있습니다.\r담당자를 꼭선택 해주세요..");
}

QString balanceMessage(qint64 balance)
{
    return QStringLiteral("사용할 수 있는 포인트가 ") + amountText(balance) +
           QStringLiteral(" 입니다\r\r충전후 사용 하세요.");
}

QString notConfiguredMessage(const QString &setting)
{
    return QStringLiteral("이 화면의 접속 정보가 설정되어 있지 않습니다.\r\r") + MessageValue(setting);
}

RegisterRelay::Reply lookUp(const Dealer &dealer, RegisterRelay::Kind kind, bool byVin, const QString &plate,
                            const QString &vin)
{
    // Depending on byVin, only one of plate and vin is sent and the other is left empty. The
    // permit number is looked up again for each request.
    RegisterRelay::Request request{
        dealer.shopNo,           dealer.shopName,        gOutIP, byVin ? QString() : plate,
        byVin ? vin : QString(), permitNo(dealer.shopNo)};
    return RegisterRelay::exchange(kind, dealer.govNo, request);
}

void showFailure(const RegisterRelay::Reply &reply)
{
    using RegisterRelay::Outcome;
    // A BadReply whose error starts with "pelmora.conf" is shown as a missing setting, and other
    // bad replies get the relay's message. Any outcome other than BadReply or Transport shows
    // nothing.
    if (reply.outcome == Outcome::BadReply)
        StyledShowMessage(reply.error.startsWith(QLatin1String("pelmora.conf"))
                              ? notConfiguredMessage(reply.error)
                              : RegisterRelay::badReplyMessage(reply.error),
                          4);
    else if (reply.outcome == Outcome::Transport)
        StyledMessageDlg(RegisterRelay::transportCaption(), RegisterRelay::transportMessage(), mtWarning, 4,
                         0, mbOK);
}

} // namespace RegisterLookup
