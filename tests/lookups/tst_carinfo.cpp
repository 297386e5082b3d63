/*
 * Tests the CarInfo reply readers and helpers (spec, price and recall parsing, km text, price
 * totals, recall-text cleaning, the web-address check) with data rows. It also tests the
 * TFrmCarSpec and TFrmCarRecall dialogs against the ServiceHarness in m_services. initTestCase
 * starts the harness once. init clears AppConfig, points it at the harness, and clears the
 * scenario and the recorded requests, so one test's setScenario and requests never reach the next.
 * Dialog tests decode what was sent from m_services.requests() and check grid, edit and tree
 * contents. Failure rows expect a given message through MessageScript.
 */
#include "lookups/CarInfoReplies.h"
#include "lookups/UCarRecall.h"
#include "lookups/UCarSpec.h"
#include "platform/AppConfig.h"
#include "platform/Desktop.h"
#include "support/MessageScript.h"
#include "support/ServiceHarness.h"
#include "widgets/StringGrid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace CarInfo;

// The spec, price and recall replies and the two dialogs that show them.
class TestCarInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void specKm_data();
    void specKm();
    void specReplies_data();
    void specReplies();
    void lastModelWins();
    void totals_data();
    void totals();
    void recallCleaning_data();
    void recallCleaning();
    void recallReplies_data();
    void recallReplies();
    void webAddresses_data();
    void webAddresses();

    void specDialog();
    void specDialogFailures_data();
    void specDialogFailures();
    void priceLookupFailures_data();
    void priceLookupFailures();
    void recallDialog();
    void recallDialogFailures_data();
    void recallDialogFailures();

private:
    // Started once for the whole run; its scenario and request log are reset by init before each
    // test.
    ServiceHarness m_services;
};

namespace {
// Compact UTF-8 text of o, so readSpec gets a body the way a reply would carry it.
QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// One seriesList entry, with newPrice given as a string.
QJsonObject series(const QString &no, const QString &price)
{
    return {{"seriesNo", no}, {"seriesTitle", "모델 " + no}, {"seriesName", "등급"}, {"newPrice", price}};
}

// rst defaults to the number 1; the rows pass "1" as a string or 0 to make the reply count as not
// found.
QJsonObject spec(const QJsonArray &models, const QJsonValue &rst = 1)
{
    return {{"rst_code", rst},
            {"carName", "쏘나타"},
            {"carPrice", 25000000},
            {"ts_key", "K1"},
            {"modelList", models}};
}

QJsonObject model(const QJsonArray &list)
{
    return {{"seriesList", list}};
}
} // namespace

void TestCarInfo::initTestCase()
{
    // A failure here stops the whole run with the harness's error text.
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
}

void TestCarInfo::init()
{
    // Cleared before applyToConfig so no value from an earlier test survives.
    AppConfig::setValues({});
    m_services.applyToConfig();
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("recall_folder"), QStringLiteral("recall"));
    m_services.setScenario({});
    m_services.clearRequests();
}

void TestCarInfo::specKm_data()
{
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("sent");
    // "123456Km" sends "123456", a bare "Km" sends "0", empty stays empty, and "1Km2Km" sends
    // "12", so every "Km" is dropped, not only a trailing one.
    QTest::newRow("123456Km") << "123456Km"
                              << "123456";
    QTest::newRow("exactly Km") << "Km"
                                << "0";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("1Km2Km") << "1Km2Km"
                            << "12";
}

void TestCarInfo::specKm()
{
    QFETCH(QString, km);
    QFETCH(QString, sent);
    QCOMPARE(CarInfo::specKm(km), sent);
}

void TestCarInfo::specReplies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("found") << json(spec({model({series("1", "30000000")})})) << true;
    // rst_code must be the number 1: the string "1" and the number 0 both give not found.
    QTest::newRow("rst_code as a string") << json(spec({}, "1")) << false;
    QTest::newRow("rst_code 0") << json(spec({}, 0)) << false;
    QTest::newRow("not an object") << "[1]" << false;
    QTest::newRow("no JSON") << "oops" << false;
    QTest::newRow("no carName") << "{\"rst_code\":1,\"carPrice\":1,\"ts_key\":\"K\",\"modelList\":[]}"
                                << false;
    // One series lacking newPrice makes the whole reply not found.
    QTest::newRow("series without a price")
        << "{\"rst_code\":1,\"carName\":\"a\",\"carPrice\":1,\"ts_key\":\"K\",\"modelList\":[{\"seriesList\":"
           "[{\"seriesNo\":\"1\",\"seriesTitle\":\"t\",\"seriesName\":\"n\"}]}]}"
        << false;
}

void TestCarInfo::specReplies()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    const SpecReply r = readSpec(text);
    QCOMPARE(r.found, found);
    if (found) {
        QCOMPARE(r.carName, QStringLiteral("쏘나타"));
        // A number keeps its digits.
        QCOMPARE(r.carPrice, QStringLiteral("25000000"));
        QCOMPARE(r.tsKey, QStringLiteral("K1"));
    }
}

// Of three models, the last of them empty, the result holds only series 3 from the second model;
// the first model's two series are gone.
void TestCarInfo::lastModelWins()
{
    const SpecReply r = readSpec(json(spec({model({series("1", "30000000"), series("2", "31000000")}),
                                            model({series("3", "1234")}), model({})})));
    QVERIFY(r.found);
    QCOMPARE(r.series.size(), 1);
    QCOMPARE(r.series.first().no, QStringLiteral("3"));
    // "1234" is under ten thousand, so only the unit text remains; 30000000 divided by 10000 gives
    // "3000만원".
    QCOMPARE(manWon(r.series.first().price), QStringLiteral("만원"));
    QCOMPARE(manWon(QStringLiteral("30000000")), QStringLiteral("3000만원"));
}

void TestCarInfo::totals_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QList<bool>>("ticked");
    QTest::addColumn<qint64>("total");
    // Base plus each ticked price: 30000000 + 500000 + 1200000 = 31700000. An unticked price or
    // one that is not a whole number ("50만") adds nothing, giving 31200000. 2147483000 + 1000 =
    // 2147484000 exceeds the 32-bit signed maximum, so the total is qint64.
    QTest::newRow("two ticked") << "30000000" << QStringList{"500000", "1200000"} << QList<bool>{true, true}
                                << qint64(31700000);
    QTest::newRow("one unticked") << "30000000" << QStringList{"500000", "1200000"}
                                  << QList<bool>{false, true} << qint64(31200000);
    QTest::newRow("price no whole number")
        << "30000000" << QStringList{"50만", "1200000"} << QList<bool>{true, true} << qint64(31200000);
    QTest::newRow("above 32 bits") << "2147483000" << QStringList{"1000"} << QList<bool>{true}
                                   << qint64(2147484000);
}

void TestCarInfo::totals()
{
    QFETCH(QString, base);
    QFETCH(QStringList, prices);
    QFETCH(QList<bool>, ticked);
    QFETCH(qint64, total);
    QCOMPARE(totalPrice(base, prices, ticked), total);
}

void TestCarInfo::recallCleaning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    const QString end = QStringLiteral("}]}");
    // CR LF pairs are removed while a lone LF stays: "a\r\nb\nc" becomes "ab\nc".
    QTest::newRow("CR LF pairs") << "a\r\nb\nc" + end << "ab\nc" + end;
    // The text is a\\b\" : the doubled backslash is dropped and \" becomes a plain quote.
    QTest::newRow("backslashes") << "a\\\\b\\\"" + end << "ab\"" + end;
    QTest::newRow("tags") << "<p>a<br>b</p><b>c</b>" + end << "abc" + end;
    // &lt;, &gt; and &nbsp; are dropped; &amp; keeps its letters but loses the semicolon, as every
    // semicolon is removed.
    QTest::newRow("entities") << "&lt;a&gt;&nbsp;b&amp;c" + end << "ab&ampc" + end;
    QTest::newRow("semicolons and #9") << "a;b#9c" + end << "abc" + end;
    // Everything after the first "}]}" is cut.
    QTest::newRow("cut after }]}") << "x}]}tail}]}"
                                   << "x}]}";
    QTest::newRow("no }]}") << "{\"RESULT_CODE\":\"0000\",\"resultList\":[]}"
                            << "{\"";
    // An escaped-quote style becomes single-quoted with a space before ">", and that span survives
    // the tag removal.
    QTest::newRow("styled fragment") << "<span style=\\\"color:red\\\">x" + end
                                     << "<span style='color:red' >x" + end;
}

void TestCarInfo::recallCleaning()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QCOMPARE(cleanRecall(text), clean);
}

void TestCarInfo::recallReplies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    // A valid row: the title's semicolon and the fault's tags are cleaned out on reading.
    const QString row = QStringLiteral(
        "{\"refUrl\":\"https://r.example/1\",\"recallFromDt\":\"20230115\",\"recallTitle\":\"연료; "
        "펌프\",\"faultInformation\":\"<p>교체</p>\",\"recallYn\":\"N\"}");
    QTest::newRow("found") << "{\"RESULT_CODE\":\"0000\",\"resultList\":[" + row + "]}" << 1;
    // rows -1 means not found: RESULT_CODE must be the string "0000", the list must be non-empty
    // and each row needs all its fields.
    QTest::newRow("RESULT_CODE 0 as a number") << "{\"RESULT_CODE\":0,\"resultList\":[" + row + "]}" << -1;
    QTest::newRow("empty list") << "{\"RESULT_CODE\":\"0000\",\"resultList\":[]}" << -1;
    QTest::newRow("missing field") << "{\"RESULT_CODE\":\"0000\",\"resultList\":[{\"refUrl\":\"x\"}]}" << -1;
    QTest::newRow("no JSON") << "<html>}]}" << -1;
}

void TestCarInfo::recallReplies()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    const RecallReply r = readRecall(text);
    // A row count of 0 or more means found; the row contents are checked only when there is at
    // least one.
    QCOMPARE(r.found, rows >= 0);
    if (rows > 0) {
        QCOMPARE(int(r.rows.size()), rows);
        QCOMPARE(r.rows.first().title, QStringLiteral("연료 펌프"));
        QCOMPARE(r.rows.first().fault, QStringLiteral("교체"));
        QCOMPARE(r.rows.first().done, QStringLiteral("N"));
    }
}

void TestCarInfo::webAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    // Only the http and https schemes open; header text, file, javascript and empty addresses do
    // not.
    QTest::newRow("https") << "https://recall.example/d?id=1" << true;
    QTest::newRow("http") << "http://recall.example/" << true;
    QTest::newRow("header text") << "상세URL" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCarInfo::webAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    QCOMPARE(isWebAddress(url), opens);
}

// Prepare takes ten vehicle fields; the eighth, "45678Km", goes out as wKm=45678 by specKm. With
// the empty scenario the harness answers with its default spec reply.
void TestCarInfo::specDialog()
{
    TFrmCarSpec w;
    w.Prepare({"12가3456", "KMHDEMO0000000001", "쏘나타", "DN8", "2021", "흰색", "2021-03-02", "45678Km",
               "2025-03-02", "2027-03-01"});
    QVERIFY(w.BtnSeekClick());
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGGrid"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->cells(TFrmCarSpec::ColPrice, 1), QStringLiteral("3000만원"));
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("CarName"))->text(), QStringLiteral("쏘나타 DN8"));
    // The recorded request body is base64 text, decoded before searching.
    const QByteArray body =
        QByteArray::fromBase64(m_services.requests().first().value("body").toString().toLatin1());
    QVERIFY(body.contains("&wKm=45678&"));

    // Each opening starts without a remembered row: a double click asks nothing.
    QCOMPARE(w.SelectedRow(), 0);
    // Cleared so that the emptiness check below sees only what the double click sent.
    m_services.clearRequests();
    w.SGGridDblClick();
    QVERIFY(m_services.requests().isEmpty());

    // A move away to row 2 and back, after which SelectedRow reports 1.
    grid->setRow(2);
    grid->setRow(1);
    QCOMPARE(w.SelectedRow(), 1);
    w.SGGridDblClick();
    const QByteArray price =
        QByteArray::fromBase64(m_services.requests().first().value("body").toString().toLatin1());
    // The price request carries the reply's ts key and the series number of row 1.
    QCOMPARE(price, QByteArray("wMode=priceTable&wTSKey=TS-DEMO-1&wSeriesNo=101"));
    auto *options = w.findChild<QTreeWidget *>(QStringLiteral("LVOpt"));
    auto *total = w.findChild<QLineEdit *>(QStringLiteral("NewCarPriceTot"));
    QCOMPARE(options->topLevelItemCount(), 2);
    QCOMPARE(options->topLevelItem(0)->text(1), QStringLiteral("선루프"));
    QCOMPARE(options->topLevelItem(1)->text(2), QStringLiteral("1200000"));
    // The standard equipment, one line an item.
    QCOMPARE(w.findChild<QTextEdit *>(QStringLiteral("BMemo"))->toPlainText(),
             QStringLiteral(" ■ 운전석 에어백\n ■ 후방 카메라"));
    // With nothing ticked the total is the base price; ticking both adds 500,000 and 1,200,000
    // (31,700,000), and unticking the first leaves 31,200,000.
    QCOMPARE(total->text(), QStringLiteral("30,000,000"));
    options->topLevelItem(0)->setCheckState(0, Qt::Checked);
    options->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QCOMPARE(total->text(), QStringLiteral("31,700,000"));
    options->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(total->text(), QStringLiteral("31,200,000"));
}

void TestCarInfo::specDialogFailures_data()
{
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("rst_code as a string")
        << QJsonValue(QJsonObject{{"rst_code", "1"}}) << "내역이 존재하지 않습니다..";
    QTest::newRow("no JSON") << QJsonValue("<html>") << "내역이 존재하지 않습니다..";
    QTest::newRow("failed request") << QJsonValue() << "조회 오류 발생 하였습니다.!";
}

void TestCarInfo::specDialogFailures()
{
    QFETCH(QJsonValue, answer);
    QFETCH(QString, message);
    // A null answer stands for a failed request (status 500); otherwise the answer is the reply
    // for the VIN "VIN9" passed as Prepare's second field.
    if (answer.isNull())
        m_services.setScenario({{"spec", QJsonObject{{"status", 500}}}});
    else
        m_services.setScenario({{"spec", QJsonObject{{"VIN9", answer}}}});
    TFrmCarSpec w;
    w.Prepare({"", "VIN9", "", "", "", "", "", "", "", ""});
    MessageScript script;
    script.expect(message);
    // BtnSeekClick returns false for each of these, after the expected message.
    QVERIFY(!w.BtnSeekClick());
}

void TestCarInfo::priceLookupFailures_data()
{
    QTest::addColumn<QJsonObject>("scenario"); // of price.php, for the second trim
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");
    QTest::newRow("failed request: stays with what it held")
        << QJsonObject{{"status", 500}} << "조회 오류 발생 하였습니다.!, 조금후에 다시 하세요" << false;
    QTest::newRow("no result: closes")
        << QJsonObject{{"102", QJsonObject{{"rst_code", 0}}}} << "내역이 존재하지 않습니다.." << true;
    QTest::newRow("rst_code as a string: closes")
        << QJsonObject{{"102", QJsonObject{{"rst_code", "1"}, {"newPrice", "1"}}}}
        << "내역이 존재하지 않습니다.." << true;
    QTest::newRow("no JSON: stays with what it held")
        << QJsonObject{{"102", "<html>"}} << "내역이 존재하지 않습니다.." << false;
}

// The price of a second trim fails: the panel keeps the first trim's lists, or the dialog closes.
void TestCarInfo::priceLookupFailures()
{
    // A failed request and a non-JSON reply keep the dialog open; rst_code 0 or a string rst_code
    // closes it.
    QFETCH(QJsonObject, scenario);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    TFrmCarSpec w;
    w.Prepare({"12가3456", "KMHDEMO0000000001", "쏘나타", "DN8", "2021", "흰색", "2021-03-02", "45678Km",
               "2025-03-02", "2027-03-01"});
    QVERIFY(w.BtnSeekClick());
    // Shown so that isVisible below reflects whether the failure closed the dialog.
    w.show();
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGGrid"));
    grid->setRow(2);
    grid->setRow(1);
    w.SGGridDblClick();
    auto *options = w.findChild<QTreeWidget *>(QStringLiteral("LVOpt"));
    auto *standard = w.findChild<QTextEdit *>(QStringLiteral("BMemo"));
    QCOMPARE(options->topLevelItemCount(), 2);
    const QString held = standard->toPlainText();
    QVERIFY(!held.isEmpty());
    // Applied only after the first trim has loaded with the default answers, so only the second
    // trim's lookup (series "102") fails.
    m_services.setScenario({{"price", scenario}});
    grid->setRow(2);
    {
        MessageScript script;
        script.expect(message);
        w.SGGridDblClick();
    }
    QCOMPARE(w.isVisible(), !closes);
    if (closes)
        return;
    // The options panel is still shown, with the first trim's two options, standard text and
    // untouched total.
    QVERIFY(w.findChild<QWidget *>(QStringLiteral("POpt"))->isVisibleTo(&w));
    QCOMPARE(options->topLevelItemCount(), 2);
    QCOMPARE(standard->toPlainText(), held);
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("NewCarPriceTot"))->text(),
             QStringLiteral("30,000,000"));
}

void TestCarInfo::recallDialog()
{
    // Records the addresses the dialog asks the desktop to open, checked through urls().
    Desktop::Recorder desktop;
    TFrmCarRecall w;
    w.findChild<QLineEdit *>(QStringLiteral("FrameNo"))->setText(QStringLiteral("KMH 1/2"));
    QVERIFY(w.BtnSeekClick());
    // The VIN is percent-encoded.
    QCOMPARE(m_services.requests().first().value("query").toString(), QStringLiteral("frameNo=KMH%201%2F2"));
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGGrid"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->cells(TFrmCarRecall::ColTitle, 1), QStringLiteral("연료펌프 결함"));
    QCOMPARE(grid->cells(TFrmCarRecall::ColFault, 1),
             QStringLiteral("연료펌프교체<span style='color:red' >주의</span>"));
    // Row 1's done value gives red text; row 2's gives an invalid colour, so the text colour stays
    // as it is.
    QCOMPARE(TFrmCarRecall::RowTextColor(grid->cells(TFrmCarRecall::ColDone, 1)), QColor(Qt::red));
    QVERIFY(!TFrmCarRecall::RowTextColor(grid->cells(TFrmCarRecall::ColDone, 2)).isValid());

    // No row chosen yet: the header row's address is not opened.
    w.SGGridDblClick();
    QVERIFY(desktop.urls().isEmpty());
    // Choosing row 2 fills the detail box with that row's fault text.
    grid->setRow(2);
    QCOMPARE(w.findChild<QPlainTextEdit *>(QStringLiteral("M_RecallDetail"))->toPlainText(),
             QStringLiteral("점검 후 교체"));
    w.SGGridDblClick();
    // Exactly one address is opened, the one of row 2.
    QCOMPARE(desktop.urls(), QList<QUrl>{QUrl(QStringLiteral("https://recall.example/detail?id=2"))});
}

void TestCarInfo::recallDialogFailures_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opens");
    // opens is what BtnSeekClick returns: false for a bad reply, true for a failed request; each
    // shows its message.
    QTest::newRow("RESULT_CODE 0") << "{\"RESULT_CODE\":0,\"resultList\":[{\"a\":1}]}"
                                   << "내역이 존재하지 않습니다.." << false;
    QTest::newRow("no }]}") << "{\"RESULT_CODE\":\"0000\",\"resultList\":[]}"
                            << "내역이 존재하지 않습니다.." << false;
    QTest::newRow("failed request") << ""
                                    << "조회 오류 발생 하였습니다.!" << true;
}

void TestCarInfo::recallDialogFailures()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    if (answer.isEmpty())
        m_services.setScenario({{"recall", QJsonObject{{"status", 500}}}});
    else
        m_services.setScenario({{"recall", QJsonObject{{"VIN9", answer}}}});
    TFrmCarRecall w;
    w.findChild<QLineEdit *>(QStringLiteral("FrameNo"))->setText(QStringLiteral("VIN9"));
    MessageScript script;
    script.expect(message);
    QCOMPARE(w.BtnSeekClick(), opens);
    // In every case the grid keeps two rows.
    QCOMPARE(w.findChild<StringGrid *>(QStringLiteral("SGGrid"))->rowCount(), 2);
}

QTEST_MAIN(TestCarInfo)
#include "tst_carinfo.moc"
