/*
 * Drives the address-search dialog TFrmJuso against a scripted address service run by
 * ServiceHarness, checking paging, the requests sent, failure handling and how a picked row is
 * copied out. Each case sets a scenario object under the "juso" key, which also clears the request
 * log, then shows the dialog and counts the logged requests. A search sends two requests, one with
 * an empty currentPage and then one for the page itself, while a failing or zero-count first reply
 * stops after one. The grid keeps a header row, so its row count is the rows shown plus one, and
 * modal cases run their checks in a ModalHelper callback while exec() runs.
 */
#include "lib/UJuso.h"
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "support/GridField.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "widgets/Edit.h"

#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {
// Peak resident memory of this process (VmHWM), in KiB; -1 when it cannot be read.
qint64 peakMemoryKb()
{
    // The status line reads like "VmHWM:    12345 kB": mid(6) drops the tag, trimming leaves
    // "12345 kB", and the first space-separated word gives 12345. Where the file is absent, -1
    // makes failures() stop at its before > 0 check.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Lets the peak start again from the current resident size.
void resetPeakMemory()
{
    // If the file cannot be opened nothing is written and the peak keeps its earlier value, so the
    // growth that failures() measures can only come out smaller.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
} // namespace

// The exact message failures() expects the dialog to show when a search fails.
static const QString kFailed = QStringLiteral("주소를 검색할수 없습니다..확인 후 다시 조회해 주세요..");

// The address search against the stand-in address service.
class TestJuso : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pages_data();
    void pages();
    void blockNavigation();
    void requestsGoOverHttps();
    void failures_data();
    void failures();
    void shortPage();
    void emptySearchAsksForText();
    void enterSearchesNumericText();
    void pickCopiesTheRow_data();
    void pickCopiesTheRow();
    void blankRowIsNoPick();

private:
    // Replaces the whole "juso" scenario and empties the request log, so each count a case checks
    // starts from zero.
    void scenario(const QJsonObject &juso);
    QPushButton *button(const TFrmJuso &juso, const QString &name) const;
    QString edit(const TFrmJuso &juso, const QString &name) const;
    QStringList visiblePageButtons(const TFrmJuso &juso) const;
    void click(TFrmJuso &juso, const QString &name);

    ServiceHarness m_services;
};

void TestJuso::initTestCase()
{
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
}

// Every case starts with an empty scenario and the app configuration pointed at the harness, after
// initTestCase has started it once.
void TestJuso::init()
{
    scenario({});
    m_services.applyToConfig();
}

void TestJuso::scenario(const QJsonObject &juso)
{
    QVERIFY(m_services.setScenario({{QStringLiteral("juso"), juso}}));
    m_services.clearRequests();
}

QPushButton *TestJuso::button(const TFrmJuso &juso, const QString &name) const
{
    return juso.findChild<QPushButton *>(name);
}

QString TestJuso::edit(const TFrmJuso &juso, const QString &name) const
{
    // The named child is dereferenced at once, so the name must be an Edit that the dialog
    // actually has.
    return juso.findChild<Edit *>(name)->text();
}

// Page buttons are named P1 to P10 and the texts of the visible ones are collected in that order;
// for the second block of 13 pages this gives 11, 12 and 13.
QStringList TestJuso::visiblePageButtons(const TFrmJuso &juso) const
{
    QStringList out;
    for (int i = 1; i <= 10; ++i) {
        const QPushButton *b = button(juso, QStringLiteral("P%1").arg(i));
        if (b->isVisible())
            out << b->text();
    }
    return out;
}

void TestJuso::click(TFrmJuso &juso, const QString &name)
{
    QPushButton *b = button(juso, name);
    // Refuses hidden or disabled buttons, so a click on a button the dialog has switched off shows
    // up as a failure rather than being ignored.
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(name + QStringLiteral(" cannot be clicked")));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Rows per page are 100, so pages = ceil(total / 100) and the last page holds total - 100 * (pages
// - 1) rows; for 1,234 that is 13 pages with 34 rows on the last. Only 10 page buttons exist, so
// "next block" is enabled only beyond 10 pages.
void TestJuso::pages_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("lastPageRows");
    QTest::addColumn<bool>("nextBlock");

    QTest::newRow("100: one page") << 100 << "1" << QStringList{"1"} << 100 << false;
    QTest::newRow("250: three pages") << 250 << "3" << QStringList{"1", "2", "3"} << 50 << false;
    QTest::newRow("1000: ten pages, one block")
        << 1000 << "10" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << 100 << false;
    QTest::newRow("1,234: thirteen pages")
        << 1234 << "13" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << 34 << true;
}

void TestJuso::pages()
{
    QFETCH(int, total);
    QFETCH(QString, pages);
    QFETCH(QStringList, buttons);
    QFETCH(int, lastPageRows);
    QFETCH(bool, nextBlock);
    scenario({{QStringLiteral("totalCount"), total}});

    TFrmJuso juso;
    juso.RodAddr()->setText(QStringLiteral("태평로1가"));
    juso.show();
    // The search starts when the dialog is shown and runs through the event loop, so this waits
    // for both requests before the page fields are read.
    QTRY_COMPARE(m_services.requests().size(), 2);
    QCOMPARE(edit(juso, QStringLiteral("TotalPageCnt")), pages);
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), QStringLiteral("1"));
    // Page 1 holds min(total, 100) rows, plus the header row.
    QCOMPARE(juso.SGGrid()->rowCount(), qMin(total, 100) + 1);
    QCOMPARE(visiblePageButtons(juso), buttons);
    // The current page's button is disabled and coloured red, and the first-page and
    // previous-block buttons stay off on page 1.
    QVERIFY(!button(juso, QStringLiteral("P1"))->isEnabled());
    QCOMPARE(button(juso, QStringLiteral("P1"))->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QVERIFY(!button(juso, QStringLiteral("BtnPgFirst"))->isEnabled());
    QVERIFY(!button(juso, QStringLiteral("BtnPrev"))->isEnabled());
    QCOMPARE(button(juso, QStringLiteral("BtnNext"))->isEnabled(), nextBlock);
    QCOMPARE(button(juso, QStringLiteral("BtnPgEnd"))->isEnabled(), nextBlock);

    if (pages == u"1")
        return;
    // The last page: ">>" where it is enabled, else its own button.
    m_services.clearRequests();
    // Clicks are handled at once, so the checks that follow need no waiting. For 250 this clicks
    // P3, for 1,234 it clicks ">>".
    click(juso, nextBlock ? QStringLiteral("BtnPgEnd") : QStringLiteral("P%1").arg(buttons.size()));
    QCOMPARE(m_services.requests().size(), 2);
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), pages);
    QCOMPARE(juso.SGGrid()->rowCount(), lastPageRows + 1);
    // The row-number column restarts from 1 on every page: the last row of page 13 shows "34", not
    // "1234".
    QCOMPARE(juso.SGGrid()->cells(TFrmJuso::ColNo, lastPageRows), QString::number(lastPageRows));
    QVERIFY(!fieldCell(juso.SGGrid(), "zipNo", lastPageRows).isEmpty());
    // Once P1 is no longer the current page its text goes back to black.
    QCOMPARE(button(juso, QStringLiteral("P1"))->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

void TestJuso::blockNavigation()
{
    scenario({{QStringLiteral("totalCount"), 1234}});
    TFrmJuso juso;
    juso.RodAddr()->setText(QStringLiteral("역삼동 737"));
    juso.show();
    QTRY_COMPARE(m_services.requests().size(), 2);

    // "Next block" jumps to the first page of the following block, 11, and P1 to P3 are relabelled
    // 11 to 13 while the rest hide.
    click(juso, QStringLiteral("BtnNext"));
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), QStringLiteral("11"));
    QCOMPARE(visiblePageButtons(juso), (QStringList{"11", "12", "13"}));
    QVERIFY(!button(juso, QStringLiteral("P1"))->isEnabled());
    QVERIFY(button(juso, QStringLiteral("P2"))->isEnabled());
    QCOMPARE(button(juso, QStringLiteral("P2"))->x(), 31);
    QVERIFY(button(juso, QStringLiteral("BtnPgFirst"))->isEnabled());
    QVERIFY(button(juso, QStringLiteral("BtnPrev"))->isEnabled());
    QVERIFY(!button(juso, QStringLiteral("BtnNext"))->isEnabled());
    QVERIFY(!button(juso, QStringLiteral("BtnPgEnd"))->isEnabled());
    QCOMPARE(juso.SGGrid()->rowCount(), 101);
    // The first address of page 11 is the 1,001st (the stand-in numbers them in roadAddrPart1).
    QVERIFY(fieldCell(juso.SGGrid(), "roadAddrPart1", 1).endsWith(QStringLiteral(" 1001")));

    click(juso, QStringLiteral("P3"));
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), QStringLiteral("13"));
    // Page 13 of 1,234 holds 34 rows, plus the header.
    QCOMPARE(juso.SGGrid()->rowCount(), 35);
    QVERIFY(button(juso, QStringLiteral("P1"))->isEnabled());
    QVERIFY(!button(juso, QStringLiteral("P3"))->isEnabled());

    // "Previous block" from page 13 goes to page 1, the first page of the block before, not to
    // page 12.
    click(juso, QStringLiteral("BtnPrev"));
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), QStringLiteral("1"));
    QCOMPARE(visiblePageButtons(juso).size(), 10);
    QVERIFY(!button(juso, QStringLiteral("BtnPrev"))->isEnabled());
    QVERIFY(button(juso, QStringLiteral("BtnNext"))->isEnabled());

    click(juso, QStringLiteral("BtnPgEnd"));
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), QStringLiteral("13"));
    click(juso, QStringLiteral("BtnPgFirst"));
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), QStringLiteral("1"));
    QVERIFY(fieldCell(juso.SGGrid(), "roadAddrPart1", 1).endsWith(QStringLiteral(" 1")));

    // Page 10 is the first block's last: no block before it.
    click(juso, QStringLiteral("P10"));
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), QStringLiteral("10"));
    QVERIFY(!button(juso, QStringLiteral("BtnPgFirst"))->isEnabled());
    QVERIFY(!button(juso, QStringLiteral("BtnPrev"))->isEnabled());
    QVERIFY(button(juso, QStringLiteral("BtnNext"))->isEnabled());
}

void TestJuso::requestsGoOverHttps()
{
    scenario({{QStringLiteral("totalCount"), 250}});
    // The API host must itself be an https address before any request is made.
    QVERIFY(Http::hostUrl(Http::Host::Api).startsWith(QStringLiteral("https://")));
    TFrmJuso juso;
    juso.RodAddr()->setText(QStringLiteral("서울 중구*-._"));
    juso.show();
    QTRY_COMPARE(m_services.requests().size(), 2);
    click(juso, QStringLiteral("P2"));

    // The stand-in listens for TLS only, so every request it logged came over HTTPS.
    const QList<QJsonObject> requests = m_services.requests();
    QCOMPARE(requests.size(), 4);
    // Two searches are expected: the first page on show and page 2 from P2, each sending a count
    // request with an empty currentPage and then the page request.
    const QStringList queries = {"currentPage=&countPerPage=100&", "currentPage=1&countPerPage=100&",
                                 "currentPage=&countPerPage=100&", "currentPage=2&countPerPage=100&"};
    for (int i = 0; i < requests.size(); ++i) {
        const QJsonObject &r = requests.at(i);
        QCOMPARE(r.value(QLatin1String("method")).toString(), QStringLiteral("POST"));
        QCOMPARE(r.value(QLatin1String("path")).toString(), QStringLiteral("/juso.php"));
        QCOMPARE(r.value(QLatin1String("query")).toString(), queries.at(i));
        // The body is logged as base64. The keyword is percent-encoded UTF-8 with the space turned
        // into '+', while *, -, . and _ are left as they are.
        QCOMPARE(QByteArray::fromBase64(r.value(QLatin1String("body")).toString().toLatin1()),
                 QByteArray("keyword=%EC%84%9C%EC%9A%B8+%EC%A4%91%EA%B5%AC*-._"));
        QHash<QString, QString> headers;
        // Headers are logged as [name, value] pairs, and the names are lowercased because HTTP
        // header names ignore case.
        for (const QJsonValue &h : r.value(QLatin1String("headers")).toArray())
            headers.insert(h.toArray().at(0).toString().toLower(), h.toArray().at(1).toString());
        QCOMPARE(headers.value(QStringLiteral("content-encoding")), QStringLiteral("euc-kr"));
        QCOMPARE(headers.value(QStringLiteral("content-type")),
                 QStringLiteral("application/x-www-form-urlencoded"));
    }
}

// Every row fails on the first request, so a single request is logged, and "logged" is the reason
// the log line must end with.
void TestJuso::failures_data()
{
    QTest::addColumn<QJsonObject>("juso");
    QTest::addColumn<int>("requests");
    // Why the program's log gives for the failure.
    QTest::addColumn<QString>("logged");
    const QString notXml = QStringLiteral("the reply is not the service's XML");
    const QString noCount = QStringLiteral("totalCount is no count");
    QTest::newRow("errorCode E0001") << QJsonObject{{"errorCode", "E0001"}, {"totalCount", 250}} << 1
                                     << "errorCode E0001";
    QTest::newRow("not XML") << QJsonObject{{"reply", "text"}} << 1 << notXml;
    QTest::newRow("status 500") << QJsonObject{{"status", 500}} << 1 << "HTTP 500";
    // Hostile or broken replies: refused within the memory bound of failures(), the 60 MiB reply
    // without being held whole.
    QTest::newRow("nested 30,000 deep")
        << QJsonObject{{"totalCount", 250}, {"nestDepth", 30000}} << 1 << notXml;
    // 60 << 20 is 62,914,560 bytes of padding, about twice the 32 MiB growth that failures()
    // allows.
    QTest::newRow("60 MiB reply") << QJsonObject{{"totalCount", 250}, {"padBytes", 60 << 20}} << 1
                                  << "max_reply_bytes";
    QTest::newRow("totalCount not a number") << QJsonObject{{"totalText", "250건"}} << 1 << noCount;
    QTest::newRow("totalCount negative") << QJsonObject{{"totalText", "-100"}} << 1 << noCount;
    // 2147483647 is the largest 32-bit int, and the twenty-digit value is beyond an unsigned
    // 64-bit integer.
    QTest::newRow("totalCount past int") << QJsonObject{{"totalText", "2147483647"}} << 1 << noCount;
    QTest::newRow("totalCount past 64 bits")
        << QJsonObject{{"totalText", "99999999999999999999"}} << 1 << noCount;
}

void TestJuso::failures()
{
    QFETCH(QJsonObject, juso);
    QFETCH(int, requests);
    QFETCH(QString, logged);
    // A first search fills the grid; the failing one leaves one blank row.
    scenario({{QStringLiteral("totalCount"), 250}});
    TFrmJuso dialog;
    dialog.RodAddr()->setText(QStringLiteral("서교동"));
    dialog.show();
    // Waiting for 101 rows shows that the good first search has filled page 1 before the failing
    // scenario is set.
    QTRY_COMPARE(dialog.SGGrid()->rowCount(), 101);

    scenario(juso);
    MessageScript script;
    script.expect(kFailed);
    // The failure is in the program's log as the other services' are (ignoreMessage fails the case
    // when it is not), the address without its query.
    QTest::ignoreMessage(
        QtInfoMsg, QRegularExpression(QStringLiteral("^web: address search: https?://[^ ?]+/juso\\.php: .*") +
                                      QRegularExpression::escape(logged)));
    resetPeakMemory();
    const qint64 before = peakMemoryKb();
    QVERIFY2(before > 0, "the peak memory of the process cannot be read");
    click(dialog, QStringLiteral("BtnSeek"));
    const qint64 grownKb = peakMemoryKb() - before;
    // The peak resident size may grow by less than 32 MiB (32 * 1024 KiB) during the failing
    // search.
    QVERIFY2(grownKb < 32 * 1024, qPrintable(QStringLiteral("%1 KiB more").arg(grownKb)));
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(m_services.requests().size(), requests);
    // After a failure the grid is cut back to the header plus one empty row with that row
    // selected, and every page button is hidden.
    QCOMPARE(dialog.SGGrid()->rowCount(), 2);
    QCOMPARE(fieldCell(dialog.SGGrid(), "zipNo", 1), QString());
    QCOMPARE(dialog.SGGrid()->row(), 1);
    QCOMPARE(visiblePageButtons(dialog), QStringList());

    // The window stays usable.
    scenario({{QStringLiteral("totalCount"), 3}});
    // A later search with a count of 3 fills 3 rows again, so the failure leaves nothing that
    // blocks the next search.
    click(dialog, QStringLiteral("BtnSeek"));
    QCOMPARE(dialog.SGGrid()->rowCount(), 4);
}

void TestJuso::shortPage()
{
    // The reply carries only 30 rows per page and leaves out the zipNo and liNm fields, while
    // totalCount still says 250.
    scenario({{QStringLiteral("totalCount"), 250},
              {QStringLiteral("pageRows"), 30},
              {QStringLiteral("omit"), QJsonArray{"zipNo", "liNm"}}});
    TFrmJuso juso;
    juso.RodAddr()->setText(QStringLiteral("청운동"));
    juso.show();
    QTRY_COMPARE(m_services.requests().size(), 2);
    // The page count comes from totalCount (ceil(250 / 100) = 3), not from the rows the reply
    // actually holds.
    QCOMPARE(edit(juso, QStringLiteral("TotalPageCnt")), QStringLiteral("3"));
    QCOMPARE(juso.SGGrid()->rowCount(), 31);
    // A field left out of the reply gives an empty cell, while the other cells of the same row are
    // still filled.
    QCOMPARE(fieldCell(juso.SGGrid(), "zipNo", 30), QString());
    QVERIFY(!fieldCell(juso.SGGrid(), "roadAddrPart1", 30).isEmpty());
    click(juso, QStringLiteral("P3"));
    // Page 3 also shows the 30 rows that came back, not the 50 that 250 would leave for it.
    QCOMPARE(juso.SGGrid()->rowCount(), 31);
}

void TestJuso::emptySearchAsksForText()
{
    TFrmJuso juso;
    juso.show();
    MessageScript script;
    script.expect(QStringLiteral("검색할 주소를 입력해 주세요.."));
    click(juso, QStringLiteral("BtnSeek"));
    QVERIFY(script.allShown());
    // An empty search text only shows the message: no request is sent and the grid keeps its blank
    // row.
    QCOMPARE(m_services.requests().size(), 0);
    QCOMPARE(juso.SGGrid()->rowCount(), 2);
}

void TestJuso::enterSearchesNumericText()
{
    scenario({{QStringLiteral("totalCount"), 7}});
    TFrmJuso juso;
    juso.show();
    QTest::keyClicks(juso.RodAddr(), QStringLiteral("123"));
    // Return in the address box starts the search at once, and digits-only text is sent unchanged
    // as the keyword.
    QTest::keyClick(juso.RodAddr(), Qt::Key_Return);
    QCOMPARE(m_services.requests().size(), 2);
    QCOMPARE(QByteArray::fromBase64(m_services.requests().last().value("body").toString().toLatin1()),
             QByteArray("keyword=123"));
    QCOMPARE(edit(juso, QStringLiteral("PageNum")), QStringLiteral("1"));
    QCOMPARE(juso.SGGrid()->rowCount(), 8);
    // Lot numbers: the sub-number only when it is not "0".
    QCOMPARE(juso.SGGrid()->cells(TFrmJuso::ColLotNo, 1), QStringLiteral("1"));
    QCOMPARE(juso.SGGrid()->cells(TFrmJuso::ColLotNo, 2), QStringLiteral("2-2"));
}

void TestJuso::pickCopiesTheRow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("주소적용") << "button";
    QTest::newRow("Enter in the grid") << "enter";
    QTest::newRow("double click") << "double";
}

void TestJuso::pickCopiesTheRow()
{
    QFETCH(QString, how);
    scenario({{QStringLiteral("totalCount"), 12}});
    TFrmJuso juso;
    juso.RodAddr()->setText(QStringLiteral("양근리"));
    QStringList row;
    // The callback runs while exec() below is showing the modal dialog, so it waits there for the
    // grid to fill. The row is copied before the pick so the dialog's outputs can be compared with
    // what was on screen.
    ModalHelper helper([&](QWidget *) {
        QTRY_COMPARE(juso.SGGrid()->rowCount(), 13);
        StringGrid *grid = juso.SGGrid();
        grid->setRow(5);
        for (int c = 0; c < grid->colCount(); ++c)
            row << grid->cells(c, 5);
        if (how == u"enter") {
            QTest::keyClick(grid, Qt::Key_Return);
        } else if (how == u"double") {
            const QPoint at = grid->cellRect(fieldColumn(grid, "roadAddrPart1"), 5).center();
            // A single click comes first so the cell is under the pointer's selection before the
            // double click picks it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(button(juso, QStringLiteral("BtnApply")), Qt::LeftButton);
        }
    });
    // Every way of picking closes the dialog with mrOk.
    QCOMPARE(juso.exec(), mrOk);
    QVERIFY(helper.ran());
    // The fifth address of the stand-in lies in 경기도 양평군 양평읍 양근리.
    QCOMPARE(row.at(2), QStringLiteral("경기도 양평군 양평읍 양근리"));
    // Juso1 and Juso3 take the road address and zip code of the picked row, and Juso4 takes column
    // 2.
    QCOMPARE(juso.Juso1, row.at(fieldColumn(juso.SGGrid(), "roadAddrPart1")));
    QCOMPARE(juso.Juso2, QStringLiteral("(양평읍)"));
    QCOMPARE(juso.Juso3, row.at(fieldColumn(juso.SGGrid(), "zipNo")));
    QCOMPARE(juso.Juso4, row.at(2));
    QCOMPARE(juso.LawCode1, QStringLiteral("111403000004"));
    // The rnMgtSn column exists in the grid but has zero width, so it is never seen.
    QCOMPARE(juso.SGGrid()->colWidths(fieldColumn(juso.SGGrid(), "rnMgtSn")), 0);
}

void TestJuso::blankRowIsNoPick()
{
    // A count of 0 ends the search after the first request and leaves only the blank row.
    scenario({{QStringLiteral("totalCount"), 0}});
    TFrmJuso juso;
    juso.RodAddr()->setText(QStringLiteral("없는동"));
    bool stayed = false;
    ModalHelper helper([&](QWidget *) {
        QTRY_COMPARE(m_services.requests().size(), 1);
        QCOMPARE(juso.SGGrid()->rowCount(), 2);
        // Apply, a click and a double click on the blank row must all leave the dialog open. Its
        // visibility is recorded before Exit closes it.
        QTest::mouseClick(button(juso, QStringLiteral("BtnApply")), Qt::LeftButton);
        const QPoint blank = juso.SGGrid()->cellRect(fieldColumn(juso.SGGrid(), "zipNo"), 1).center();
        QTest::mouseClick(juso.SGGrid()->viewport(), Qt::LeftButton, {}, blank);
        QTest::mouseDClick(juso.SGGrid()->viewport(), Qt::LeftButton, {}, blank);
        stayed = juso.isVisible();
        QTest::mouseClick(button(juso, QStringLiteral("BtnExit")), Qt::LeftButton);
    });
    // Exit closes with mrCancel, and the page-count field and the outputs stay empty because no
    // row was picked.
    QCOMPARE(juso.exec(), mrCancel);
    QVERIFY(stayed);
    QCOMPARE(edit(juso, QStringLiteral("TotalPageCnt")), QString());
    QVERIFY(juso.Juso1.isEmpty() && juso.Juso3.isEmpty() && juso.LawCode1.isEmpty());
}

QTEST_MAIN(TestJuso)
#include "tst_juso.moc"
