/*
 * Fetches an inspection record by its number and then stores it in the database. Fetch checks the
 * inputs, clears the window, runs CarCheckFetch with an HTTP getter and leaves the table kind and
 * reply in the window's fields, enabling BtnSave only on a hit. Import reads the document back
 * from Memo1 and TableGbn, so it depends on a prior Fetch. It validates the document, builds the
 * direct record and an optional valuation, and saves both in one transaction. It then updates the
 * car record and reruns the ledger search, reporting any later failures without undoing the save.
 */
#include "inspection/CarCheckExchange.h"
#include "ui_UCarCheckSend.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "inspection/CarCheckFetch.h"
#include "inspection/CarCheckFields.h"
#include "inspection/CarCheckImport.h"
#include "inspection/CarCheckQueries.h"
#include "inspection/CarCheckSendList.h"
#include "inspection/CarCheckTransmit.h"
#include "inspection/LedgerSearch.h"
#include "lib/ActionFailure.h"
#include "platform/BusyCursor.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/WebPane.h"

#include <QLineEdit>
#include <QPushButton>

namespace CarCheckExchange {

namespace {

const QString kNotSaved = QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요");
const QString kMiss = QStringLiteral("존재하지 않는성능지 번호입니다..!\r\r확인하시고 입력해 주세요..");

// A day edit's value: its separators and blanks removed.
QString day(const QLineEdit *edit)
{
    // For example, 2018-01-05 with a trailing blank yields 20180105.
    return edit->text().remove(QLatin1Char('-')).trimmed();
}

qint64 whole(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // Empty or non-numeric text yields 0 instead of an error.
    return ok ? v : 0;
}

void message(const QString &text)
{
    StyledShowMessage(text, 4);
}

} // namespace

void Fetch(Ui::TFrmCarcheckSend &w, WebPane *wb1)
{
    wb1->setSilent(true);
    const QString number = w.CarCheckNo->text().trimmed();
    if (number.isEmpty() || w.OldCarNo->text().trimmed().isEmpty()) {
        message(QStringLiteral("차량번호나 성능번호를 입력해 주세요.."));
        return;
    }
    // A TableGbn of "0" returns without a message and without clearing the window.
    if (w.TableGbn->text() == QLatin1String("0"))
        return;
    // Only a fetch that finds a record enables the import.
    w.BtnSave->setEnabled(false);
    w.Memo1->setText(QString());
    w.sMemo->setText(QString());
    // The previous page, memos and flag are cleared before anything is asked, so a failed fetch
    // never shows stale data.
    wb1->navigate(QUrl(QStringLiteral("about:blank")));
    w.ciwYN->setText(QString());
    // A number CarCheckFetch deems unaskable is refused before any request is made.
    if (!CarCheckFetch::IsAskable(number)) {
        message(kMiss);
        return;
    }

    const CarCheckFetch::Settings settings = CarCheckFetch::LoadSettings();
    const CarCheckFetch::Outcome out = CarCheckFetch::Run(number, w.TableGbn->text(), settings,
                                                          [](const QString &url) { return Http::get(url); });
    // The table kind and flag are stored even when the fetch failed, so the next fetch sees the
    // updated TableGbn.
    w.TableGbn->setText(out.tableGbn);
    w.ciwYN->setText(out.ciwYN);
    if (out.failed) {
        message(QStringLiteral("연계데이터 오류 성능번호를 확인해 주세요.."));
        return;
    }
    // The reply goes into both memos. Import reads Memo1.
    w.Memo1->setText(out.reply);
    w.sMemo->setText(out.reply);
    if (!out.hit) {
        message(kMiss);
        return;
    }
    w.BtnSave->setEnabled(true);
    wb1->setVisible(true);
    // An embedded page shows in the pane, a system page opens in the desktop browser, and without
    // a page the raw reply stays visible in sMemo.
    switch (out.page) {
    case CarCheckFetch::PageKind::Embedded:
        w.sMemo->setVisible(false);
        wb1->navigate(out.pageUrl);
        break;
    case CarCheckFetch::PageKind::System:
        wb1->setVisible(false);
        w.sMemo->setVisible(true);
        Desktop::openUrl(out.pageUrl);
        break;
    case CarCheckFetch::PageKind::None:
        wb1->setVisible(false);
        w.sMemo->setVisible(true);
        // Memo1 is replaced by the registered document, so Import reads that rather than the raw
        // reply.
        w.Memo1->setText(
            CarCheckFetch::RegisterDocument(out.reply, settings.nsContract, settings.nsInstance));
        break;
    }
}

namespace {

// Whether the document can be stored: read, found, from the inspection site, of the current layout, with
// a check day not older than the limit. Says why not.
bool importable(Ui::TFrmCarcheckSend &w, const CarCheckImport::Document &doc, const QString &tableGbn,
                QString *directGbnOut, QString *checkDayOut)
{
    if (!doc.error.isEmpty()) {
        message(QStringLiteral("연계 Data를 읽을 수 없습니다..\r") + MessageValue(doc.error));
        return false;
    }
    // The document's own error field of -1 means the number was not found.
    if (doc.value("error") == QLatin1String("-1")) {
        message(QStringLiteral("존재하지 않는성능지 번호입니다..!"));
        return false;
    }
    const QString directGbn = CarCheckImport::DirectGbn(tableGbn);
    // An empty DirectGbn means nothing was fetched for this table kind.
    if (directGbn.isEmpty()) {
        message(QStringLiteral("불러온 점검기록부가 없습니다..\r연계정보를 먼저 불러오세요.."));
        return false;
    }
    if (CarCheckImport::LayoutOf(doc, tableGbn) == CarCheckImport::Layout::Legacy) {
        message(QStringLiteral(
            "이전 형식의 점검기록부는 불러올 수 없습니다..\r성능장에서 2018 형식으로 발급받아 주세요.."));
        return false;
    }
    // Ver is set before the day checks and stays 2018 even if they refuse.
    w.Ver->setText(QStringLiteral("2018"));

    const QString checkDay = doc.value("checkdate").remove(QLatin1Char('-'));
    if (!CarCheckImport::IsDay(checkDay)) {
        w.BtnSave->setEnabled(false);
        message(
            QStringLiteral("점검일이 없거나 올바르지 않습니다..\r성능장에서 점검일 수정후 저장 하세요.."));
        return false;
    }
    int alramDay = 0;
    try {
        alramDay = CarCheckTransmit::AlramDay(DM->FDGov, checkDay);
    } catch (const SqlError &e) {
        message(SqlFailureText(e, RefusalOnSecondLine(kNotSaved)));
        return false;
    }
    // The limit is inclusive: 120 days passes and 121 is refused, which also disables BtnSave.
    if (alramDay > 120) {
        w.BtnSave->setEnabled(false);
        message(CarCheckSendList::ExpiredMessage(checkDay, alramDay,
                                                 QStringLiteral("\r성능장에서 점검일 수정후 저장 하세요..")));
        return false;
    }

    *directGbnOut = directGbn;
    *checkDayOut = checkDay;
    return true;
}

// The direct record of the procedure: the car's values of the window, then the document's.
CarCheckQueries::Values directRecord(const Ui::TFrmCarcheckSend &w, const Dealer &dealer,
                                     const CarCheckImport::Document &doc, const QString &tableGbn,
                                     const QString &directGbn, CarCheckImport::Values *fromDocOut)
{
    CarCheckQueries::Values record;
    // Every parameter is seeded empty, so the procedure receives each name even when neither
    // source has a value.
    for (const QString &name : CarCheckFields::DirectSaveParams())
        record.insert(name, QString());
    // The car's values the entry window handed over, under the procedure's names.
    const std::pair<const char *, const QLineEdit *> texts[] = {
        {"BaseNo", w.BaseNo},   {"CarCheckNo", w.CarCheckNo},       {"OldCarNo", w.OldCarNo},
        {"CarName", w.CarName}, {"JesiModelName", w.JesiModelName}, {"ModelName", w.ModelName},
        {"DemoNo", w.DemoNo},   {"OldCarCheckNo", w.OldCarCheckNo}, {"ShopBaseNo", w.ShopBaseNo},
        {"Color", w.Color},     {"EmpName", w.ShowEmpName},         {"CarKindGbn", w.CarKind}};
    for (const auto &[name, edit] : texts)
        record.insert(QLatin1String(name), edit->text());
    const std::pair<const char *, const QLineEdit *> numbers[] = {{"CarCode", w.CarCode},
                                                                  {"JesiModelCode", w.JesiModelCode},
                                                                  {"ModelCode", w.ModelCode},
                                                                  {"EmpNo", w.ShowEmpNo}};
    for (const auto &[name, edit] : numbers)
        record.insert(QLatin1String(name), whole(edit->text()));
    record.insert(QStringLiteral("DirectGbn"), directGbn);
    record.insert(QStringLiteral("ShopNo"), dealer.shopNo);
    record.insert(QStringLiteral("ShopName"), dealer.shopName);
    record.insert(QStringLiteral("CompanyCode"), 0);
    record.insert(QStringLiteral("Code"), 0);
    record.insert(QStringLiteral("InAmt"), 0);
    record.insert(QStringLiteral("CheckSendYN"), QStringLiteral("N"));
    record.insert(QStringLiteral("JesiYN"), QStringLiteral("Y"));
    record.insert(QStringLiteral("SaveGbn"), QStringLiteral("저장"));
    // Document values are inserted after the window's values, so a name both carry takes the
    // document's value.
    const CarCheckImport::Values fromDoc =
        CarCheckImport::RecordValues(doc, tableGbn, w.AutoGbn->text().trimmed(), day(w.FirstDay));
    // Under the procedure's own spelling of each name (its first-registration day is "Firstday").
    for (auto it = fromDoc.begin(); it != fromDoc.end(); ++it) {
        QString name = it.key();
        // The key is renamed to the matching parameter, ignoring case. FirstDay becomes Firstday,
        // so the same parameter is not inserted twice under two spellings.
        for (const QString &param : CarCheckFields::DirectSaveParams())
            if (param.compare(name, Qt::CaseInsensitive) == 0)
                name = param;
        record.insert(name, it.value());
    }
    *fromDocOut = fromDoc;
    return record;
}

// The valuation of a document that carries one.
CarCheckQueries::Values valuationRecord(const Ui::TFrmCarcheckSend &w, const Dealer &dealer,
                                        const CarCheckImport::Document &doc)
{
    CarCheckQueries::Values valuation;
    // As in directRecord, every valuation parameter starts empty.
    for (const QString &name : CarCheckFields::InvestSaveParams())
        valuation.insert(name, QString());
    const CarCheckImport::Values v = CarCheckImport::ValuationValues(doc);
    for (auto it = v.begin(); it != v.end(); ++it)
        valuation.insert(it.key(), it.value());
    // These window and dealer values are inserted after the document's, so they override any of
    // the same name.
    valuation.insert(QStringLiteral("BaseNo"), w.BaseNo->text());
    valuation.insert(QStringLiteral("CarCheckNo"), w.CarCheckNo->text());
    valuation.insert(QStringLiteral("ShopBaseNo"), w.ShopBaseNo->text());
    valuation.insert(QStringLiteral("ShopNo"), dealer.shopNo);
    valuation.insert(QStringLiteral("CompanyCode"), 0);
    valuation.insert(QStringLiteral("PrgGbn"), w.RGDirectGbn->selectedText());
    return valuation;
}

// The record and its valuation in one transaction; says why when they are not stored.
bool saveRecord(const CarCheckQueries::Values &record, bool valued, const CarCheckQueries::Values &valuation)
{
    BusyCursor busy;
    try {
        // Both saves share one transaction, and it is committed only after the second succeeds.
        SqlTransaction transaction(DM->FDGov);
        CarCheckQueries::SaveDirectRecord(DM->FDGov, record);
        if (valued)
            CarCheckQueries::SaveValuation(DM->FDGov, valuation);
        transaction.commit();
    } catch (const SqlError &e) {
        // The busy cursor is restored before the message, so the dialog is not shown under it.
        busy.restore();
        // A refusal of the inspection procedures says why on a second line.
        message(SqlFailureText(e, RefusalOnSecondLine(kNotSaved)));
        return false;
    }
    return true;
}

// The car record's inspection values and the ledger, after the record is stored: what failed, a lost
// server once below it.
QStringList updateAfterSave(const Ui::TFrmCarcheckSend &w, const Dealer &dealer, const QString &checkDay,
                            const CarCheckImport::Values &fromDoc, const CarCheckQueries::Values &record)
{
    QStringList missed;
    QString lost;
    try {
        // A car field is written only when its window edit is empty; otherwise a null QVariant is
        // passed instead.
        const auto onlyWhenEmpty = [](const QLineEdit *windowEdit, const QString &value) {
            return day(windowEdit).isEmpty() ? QVariant(value) : QVariant();
        };
        CarCheckQueries::SaveImportToCarRecord(
            DM->FDGov, dealer.shopNo,
            {{QStringLiteral("BaseNo"), w.ShopBaseNo->text()},
             {QStringLiteral("CarCheckNo"), w.CarCheckNo->text()},
             {QStringLiteral("CarCheckDay"), checkDay},
             {QStringLiteral("FirstDay"),
              onlyWhenEmpty(w.FirstDay, fromDoc.value(QStringLiteral("FirstDay")).toString())},
             {QStringLiteral("FrameNo"), onlyWhenEmpty(w.FrameNo, record.value("FrameNo").toString())},
             {QStringLiteral("EnginType"), onlyWhenEmpty(w.EnginType, record.value("MotorForm").toString())},
             {QStringLiteral("CheckStartDay"),
              onlyWhenEmpty(w.CheckStartDay, record.value("CheckStartDay").toString())},
             {QStringLiteral("CheckEndDay"),
              onlyWhenEmpty(w.CheckEndDay, record.value("CheckEndDay").toString())}});
    } catch (const SqlError &e) {
        missed << QStringLiteral("차량정보에 성능번호와 점검일이 저장되지 않았습니다.");
        // Only connection errors record a server text. A later one replaces an earlier one, so the
        // text appears once.
        if (IsConnectionError(e))
            lost = MessageValue(SqlErrorText(e));
    }
    try {
        RunLedgerSearch();
    } catch (const SqlError &e) {
        missed << QStringLiteral("장부를 다시 조회하지 못했습니다.");
        if (IsConnectionError(e))
            lost = MessageValue(SqlErrorText(e));
    } catch (const std::exception &) {
        missed << QStringLiteral("장부를 다시 조회하지 못했습니다.");
    }
    // For example, two failures with a lost connection give two lines, a blank line and one server
    // text.
    if (!lost.isEmpty())
        missed << QString() << lost;
    return missed;
}

} // namespace

void Import(Ui::TFrmCarcheckSend &w, const Dealer &dealer)
{
    const QString tableGbn = w.TableGbn->text();
    const CarCheckImport::Document doc = CarCheckImport::Read(w.Memo1->text());
    QString directGbn;
    QString checkDay;
    if (!importable(w, doc, tableGbn, &directGbn, &checkDay))
        return;

    CarCheckImport::Values fromDoc;
    const CarCheckQueries::Values record = directRecord(w, dealer, doc, tableGbn, directGbn, &fromDoc);
    w.WorkNo->setText(fromDoc.value(QStringLiteral("WorkNo")).toString());

    // A valuation is built and saved only when the document's iscalc field is "1".
    const bool valued = doc.value("iscalc") == QLatin1String("1");
    const CarCheckQueries::Values valuation =
        valued ? valuationRecord(w, dealer, doc) : CarCheckQueries::Values();
    // A failed save returns before the send button is enabled.
    if (!saveRecord(record, valued, valuation))
        return;

    const QStringList missed = updateAfterSave(w, dealer, checkDay, fromDoc, record);
    // Sending is enabled after any successful save, even when the later updates failed.
    w.BtnCarCheckSend->setEnabled(true);
    if (missed.isEmpty())
        message(QStringLiteral("성공적으로 저장 되었습니다"));
    else
        message(QStringLiteral("점검기록부는 저장 되었습니다.\r") + missed.join(QLatin1Char('\r')));
}

} // namespace CarCheckExchange
