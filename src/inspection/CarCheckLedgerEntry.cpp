/*
 * Opens the inspection entry window for one dealer-ledger row. N2018071Click looks up the row's
 * stored record in order (FindStationRecord, then FindDirectRecord, then FindMoldeonRecord for
 * govNo "11" or "99"), builds the window and fills it from the car's V_SaleShop row. It then
 * either prepares a new entry or hands the record to loadRecord, which overlays it and sets the
 * save mode, TableGbn and tabs. BtnChkClick checks the ledger state first, and the window runs
 * modally.
 */
#include "inspection/CarCheckLedgerEntry.h"
#include "ui_UCarCheckIn_2020.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "inspection/CarCheckFields.h"
#include "inspection/CarCheckQueries.h"
#include "inspection/UCarCheckIn_2020.h"
#include "lib/FormRoutines.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "widgets/Control.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace CarCheckLedgerEntry {

namespace {

// The valuation lists whose older rows hold "있음"/"없음" for "불량"/"양호"; each is stored under its
// control's name.
std::array<QComboBox *, 15> conditionLists(const Ui::TFrmCarCheckIn_2020 &f)
{
    // Each list's objectName doubles as the record column read by loadRecord, so renaming a
    // control breaks its conversion.
    return {f.RepairOutGbn,  f.RepairInGbn,   f.GlossGbn,     f.RoomClearGbn, f.WheelDFrontGbn,
            f.WheelDBackGbn, f.WheelFrontGbn, f.WheelBackGbn, f.WheelEmGbn,   f.TireDFrontGbn,
            f.TireDBackGbn,  f.TireFrontGbn,  f.TireBackGbn,  f.TireEmGbn,    f.ClassGbn};
}

// Where the loaded record came from: None means a new entry, Station the station query, Direct the
// direct or FindMoldeonRecord query.
enum class Source
{
    None,
    Station,
    Direct
};

// The record row of a joined valuation ("B.*, A.*"): the last field of that name.
QString recordValue(const SqlQuery &q, const QString &name)
{
    // Searching from the end makes the record's columns win in a "B.*, A.*" join; with CarCheckNo
    // at fields 0 and 7, field 7 is returned.
    const QStringList fields = q.fieldNames();
    for (int i = int(fields.size()) - 1; i >= 0; --i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return q.value(i).toString();
    return QString();
}

// The fuel of a new entry from the car's fuel text: an item of the same text, else the old rule
// ("휘발유", "경유", "LPG"; shorter texts "전기", longer ones "하이브리드").
int newEntryFuel(const QComboBox *gas, const QString &carGas)
{
    // An empty fuel skips findText, so it cannot pick an empty item. Fallback example: "전기" has 2
    // characters, so 4; "하이브리드" has 5, so 3; an unmatched 3-character text such as "CNG" also
    // gives 4.
    const int same = carGas.isEmpty() ? -1 : gas->findText(carGas);
    if (same >= 0)
        return same;
    if (carGas == QStringLiteral("휘발유"))
        return 0;
    if (carGas == QStringLiteral("경유"))
        return 1;
    if (carGas == QLatin1String("LPG"))
        return 2;
    return carGas.size() < 4 ? 4 : 3;
}

// Copies the car record into the window's controls of the same names. A control the car has no
// value for keeps what the window started with: a list its initial item ("주행거리 및 계기상태"
// "양호"), an edit its text ("0" in Km and the number edits).
void copyCarRecord(TFrmCarCheckIn_2020 *w, const SqlQuery &car)
{
    // Snapshot taken before DataSetToControls, which may leave controls unset. A saved value is
    // restored only where the copy left the control empty, so car values always win.
    std::vector<std::pair<QComboBox *, int>> lists;
    for (QComboBox *c : w->findChildren<QComboBox *>())
        if (c->currentIndex() >= 0)
            lists.emplace_back(c, c->currentIndex());
    std::vector<std::pair<QLineEdit *, QString>> edits;
    for (QLineEdit *e : w->findChildren<QLineEdit *>())
        if (!e->text().isEmpty())
            edits.emplace_back(e, e->text());
    DataSetToControls(w, car);
    for (const auto &[list, index] : lists)
        if (list->currentIndex() < 0)
            list->setCurrentIndex(index);
    for (const auto &[edit, text] : edits)
        if (edit->text().isEmpty())
            edit->setText(text);
}

QImage downloadPhoto(const QString &shopNo, const QString &baseNo, const QString &carCheckNo, int which)
{
    // Each part is percent-encoded. The shop number fills %1 twice (folder and file prefix), and
    // which 1 gives a name ending "_01.JPG".
    const auto enc = [](const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    const QString shop = enc(shopNo);
    const QString path = QStringLiteral("/carcheck/%1/%1_%2_%3_0%4.JPG")
                             .arg(shop, enc(baseNo), enc(carCheckNo), QString::number(which));
    const QString url = Http::hostUrl(Http::Host::Photo, path);
    // A missing host, a failed fetch or undecodable bytes all yield a null QImage.
    if (url.isEmpty())
        return QImage();
    const Http::Result r = Http::get(url);
    if (!r.ok)
        return QImage();
    return QImage::fromData(r.body, "JPEG");
}

void loadPhotos(TFrmCarCheckIn_2020 *w, const QString &shopNo)
{
    const Ui::TFrmCarCheckIn_2020 &f = w->Form();
    const QString flag = f.PhotoFlag->text();
    const QString baseNo = f.BaseNo->text();
    const QString carCheckNo = f.CarCheckNo->text();
    for (int which : {1, 2}) {
        // PhotoFlag holds one character per photo: "10" fetches only photo 1, and a shorter flag
        // counts as absent. An absent photo still gets a null image, which clears the slot.
        const bool present = flag.size() >= which && flag.at(which - 1) == QLatin1Char('1');
        w->SetPhoto(which, present ? downloadPhoto(shopNo, baseNo, carCheckNo, which) : QImage());
    }
}

// Steps S and D after the record's copy.
void loadRecord(TFrmCarCheckIn_2020 *w, const Dealer &dealer, const SqlQuery &record, const SqlQuery &car,
                const Row &row, Source source)
{
    Ui::TFrmCarCheckIn_2020 &f = w->Form();
    // The record goes in first; the steps below only fill what it left empty.
    DataSetToControls(w, record);
    // For govNo "14", "16" and "80" CheckSendYN keeps the record's value instead of the ledger
    // row's.
    if (dealer.govNo != QLatin1String("14") && dealer.govNo != QLatin1String("16") &&
        dealer.govNo != QLatin1String("80"))
        f.CheckSendYN->setText(row.value(QStringLiteral("CheckSendYN")));
    if (source == Source::Direct)
        f.OldCarCheckNo->setText(recordValue(record, QStringLiteral("CarCheckNo")));
    w->SetCarCheckString(recordValue(record, QStringLiteral("DetailCarCheck")),
                         QStringLiteral("DetailCarCheck"));

    // Converts the older stored words; findText returns -1 when the item is missing, which clears
    // the selection.
    for (QComboBox *c : conditionLists(f)) {
        const QString stored = record.str(c->objectName());
        if (stored == QStringLiteral("있음"))
            c->setCurrentIndex(c->findText(QStringLiteral("불량")));
        else if (stored == QStringLiteral("없음"))
            c->setCurrentIndex(c->findText(QStringLiteral("양호")));
    }

    // EnginType was set before this call, but the record copy may have blanked it.
    if (f.MotorForm->text().trimmed().isEmpty())
        f.MotorForm->setText(car.str(QStringLiteral("EnginType")));
    // The car's days where the record has none.
    const std::pair<const char *, MaskEdit *> days[] = {
        {"FirstDay", f.FirstDay}, {"CheckStartDay", f.CheckStartDay}, {"CheckEndDay", f.CheckEndDay}};
    for (const auto &[column, edit] : days)
        if (GetControlValue(edit).isEmpty())
            edit->setText(car.str(QLatin1String(column)));
    if (f.Gas->currentIndex() < 0)
        f.Gas->setCurrentIndex(f.Gas->findText(car.str(QStringLiteral("Gas"))));

    // With no InvestName, every list tagged 300 falls back to its first item.
    if (GetControlValue(f.InvestName).isEmpty())
        for (QComboBox *c : w->findChildren<QComboBox *>())
            if (Controls::tag(c) == 300)
                c->setCurrentIndex(0);

    const QString insure = recordValue(record, QStringLiteral("InsureCode")).trimmed();
    if (!insure.isEmpty()) {
        // Both lists take the same index, pairing items by position; an unknown code clears both.
        const int index = f.InsureCode->findText(insure);
        f.InsureCode->setCurrentIndex(index);
        f.InsureName->setCurrentIndex(index);
    }

    // Any stored record puts the window in edit mode.
    f.BtnSave->setText(QStringLiteral("수정"));
    f.BtnCarCheckSend->setEnabled(true);
    // Station records stay read-only under TableGbn "0" and skip the photo and tab steps.
    if (source == Source::Station) {
        f.BtnSave->setEnabled(false);
        f.TableGbn->setText(QStringLiteral("0"));
        return;
    }
    // A DirectGbn that maps to an agency source makes the record read-only under that source.
    // Otherwise it is the dealer's own record: TableGbn "1", tab 1 shown and photos fetched.
    const QString agency = CarCheckFields::AgencyTableGbn(recordValue(record, QStringLiteral("DirectGbn")));
    if (!agency.isEmpty()) {
        f.BtnSave->setEnabled(false);
        f.TableGbn->setText(agency);
    } else {
        f.TableGbn->setText(QStringLiteral("1"));
        f.PC1->setTabVisible(1, true);
        loadPhotos(w, dealer.shopNo);
    }
    // Reached only for direct records, because station records returned above.
    if (dealer.govNo == QLatin1String("11"))
        f.PC1->setTabVisible(2, false);
}

} // namespace

Row LedgerRow(const StringGrid *grid, std::span<const TGridValue> columns, int row)
{
    Row values;
    if (!grid)
        return values;
    // A column index of 0 counts as not found, so that field is left out. State is always
    // inserted, even when empty.
    for (const char *name : {"CarCheckNo", "GoodNo", "BaseNo", "CheckSendYN", "FrameNo", "ShowEmpName"}) {
        const int col = FindGridColumn(columns, QLatin1String(name));
        if (col > 0)
            values.insert(QLatin1String(name), grid->cells(col, row));
    }
    values.insert(QStringLiteral("State"), grid->cells(StateColumn, row));
    return values;
}

void BtnChkClick(QWidget *parent, const Dealer &dealer, const QString &firstRowState, const Row &row,
                 Sender sender)
{
    // firstRowState comes from grid row 1, and is empty when the ledger lists nothing.
    if (firstRowState.trimmed().isEmpty()) {
        StyledShowMessage(QStringLiteral("차량이 선택 되지 않았습니다.. 조회후 다시 시도하세요.."), 4);
        return;
    }
    if (row.value(QStringLiteral("State")).trimmed() == QStringLiteral("원부")) {
        StyledShowMessage(QStringLiteral("차량이 원부상태 입니다.. 확인후 다시 시도하세요.."), 4);
        return;
    }
    N2018071Click(parent, dealer, row, sender);
}

void BtnChkClick(QWidget *parent, const Dealer &dealer, const StringGrid *grid,
                 std::span<const TGridValue> columns, int selectedRow, Sender sender)
{
    // A null grid gives an empty state and so the refusal message.
    BtnChkClick(parent, dealer, grid ? grid->cells(StateColumn, 1) : QString(),
                LedgerRow(grid, columns, selectedRow), sender);
}

void N2018071Click(QWidget *parent, const Dealer &dealer, const StringGrid *grid,
                   std::span<const TGridValue> columns, int selectedRow, Sender sender)
{
    N2018071Click(parent, dealer, LedgerRow(grid, columns, selectedRow), sender);
}

void N2018071Click(QWidget *parent, const Dealer &dealer, const Row &row, Sender sender)
{
    const QString carCheckNo = row.value(QStringLiteral("CarCheckNo")).trimmed();
    const QString baseNo = row.value(QStringLiteral("BaseNo"));
    SqlQuery record(&DM->FDData);
    Source source = Source::None;
    // BtnMedo and an empty CarCheckNo skip the lookups and always make a new entry. The station
    // query runs first, so it wins when several sources match.
    if (sender != Sender::BtnMedo && !carCheckNo.isEmpty()) {
        if (CarCheckQueries::FindStationRecord(record, carCheckNo, dealer.govNo, dealer.shopNo))
            source = Source::Station;
        else if (CarCheckQueries::FindDirectRecord(record, carCheckNo, baseNo, dealer.shopNo) ||
                 ((dealer.govNo == QLatin1String("11") || dealer.govNo == QLatin1String("99")) &&
                  CarCheckQueries::FindMoldeonRecord(record, carCheckNo, dealer.shopNo)))
            source = Source::Direct;
    }

    // Held in unique_ptr so an SqlError thrown by the queries below frees the window unshown.
    auto window = std::make_unique<TFrmCarCheckIn_2020>(dealer, parent);
    TFrmCarCheckIn_2020 *w = window.get();
    Ui::TFrmCarCheckIn_2020 &f = w->Form();
    f.GoodNo->setText(row.value(QStringLiteral("GoodNo")));
    f.ShopBaseNo->setText(baseNo);
    f.BaseNo->setText(baseNo);
    f.Ver->setText(QStringLiteral("2018"));
    SqlQuery car(&DM->FDGov);
    car.addSql(QStringLiteral("SELECT * FROM V_SaleShop WHERE GoodNo = :GoodNo"));
    car.bind(QStringLiteral("GoodNo"), f.GoodNo->text());
    car.open();
    // The car row is copied for both new and stored entries, before the branch below.
    copyCarRecord(w, car);
    f.MotorForm->setText(car.str(QStringLiteral("EnginType")));
    // "수동" runs the manual refresh; any other AutoGbn text runs the automatic one.
    if (f.AutoGbn->currentText() == QStringLiteral("수동"))
        w->BtnMTReFreshClick();
    else
        w->BtnATReFreshClick();

    if (source == Source::None) {
        f.BtnSave->setText(QStringLiteral("저장"));
        // New entries get the fuel from the car, an empty TableGbn and tab 1 visible.
        f.Gas->setCurrentIndex(newEntryFuel(f.Gas, car.str(QStringLiteral("Gas")).trimmed()));
        f.TableGbn->setText(QString());
        f.PC1->setTabVisible(1, true);
    } else {
        loadRecord(w, dealer, record, car, row, source);
    }
    f.PC1->setCurrentIndex(0);

    // QPointer detects a window deleted during exec; deleteLater runs only if it still exists.
    QPointer<TFrmCarCheckIn_2020> shown = window.release();
    shown->exec();
    if (shown)
        shown->deleteLater();
}

} // namespace CarCheckLedgerEntry
