#include "platform/Dialogs.h"

#include <QTest>
#include <QTextDocument>

// How a message's text becomes the rich text of its box.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageToHtml_data();
    void messageToHtml();
    void valuesShownAsText_data();
    void valuesShownAsText();
};

void TestDialogs::messageToHtml_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("html");
    QTest::newRow("line breaks") << "가\r나\r\n다\n라"
                                 << "가<br>나<br>다<br>라";
    QTest::newRow("runs of blanks kept") << "사원증   15일이전"
                                         << "사원증 &nbsp;&nbsp;15일이전";
    QTest::newRow("single blanks as they are") << "a b c"
                                               << "a b c";
    QTest::newRow("blanks inside markup untouched") << "<FONT face=\"굴림\"  color=red>a  b</FONT>"
                                                    << "<FONT face=\"굴림\"  color=red>a &nbsp;b</FONT>";
    QTest::newRow("vertical font alias") << "<FONT face=\"@굴림체\">x</FONT>"
                                         << "<FONT face=\"NanumGothicCoding\">x</FONT>";
}

void TestDialogs::messageToHtml()
{
    QFETCH(QString, message);
    QFETCH(QString, html);
    QCOMPARE(MessageToHtml(message), html);
}

void TestDialogs::valuesShownAsText_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");  // MessageWith(markup, {value})
    QTest::addColumn<QString>("shown"); // the box's text as a reader sees it
    QTest::newRow("heading") << "<FONT face=\"@굴림체\">'%1'사원 삭제?</FONT>"
                             << "<h1>김</h1>"
                             << "<FONT face=\"@굴림체\">'&lt;h1&gt;김&lt;/h1&gt;'사원 삭제?</FONT>"
                             << "'<h1>김</h1>'사원 삭제?";
    QTest::newRow("link") << "메세지(%1)"
                          << "<a href=\"http://x\">y</a>"
                          << "메세지(&lt;a href=&quot;http://x&quot;&gt;y&lt;/a&gt;)"
                          << "메세지(<a href=\"http://x\">y</a>)";
    QTest::newRow("picture") << "응답메시지 : %1"
                             << "<img src=\"/etc/hosts\">"
                             << "응답메시지 : &lt;img src=&quot;/etc/hosts&quot;&gt;"
                             << "응답메시지 : <img src=\"/etc/hosts\">";
    QTest::newRow("ampersand entity") << "%1"
                                      << "&lt;b&gt;"
                                      << "&amp;lt;b&amp;gt;"
                                      << "&lt;b&gt;";
    QTest::newRow("a value's %2 is not replaced") << "%1 / %2"
                                                  << "%2"
                                                  << "%2 / %2"
                                                  << "%2 / %2";
    QTest::newRow("line break in a value") << "가%1"
                                           << "\r나"
                                           << "가\r나"
                                           << "가\n나";
}

void TestDialogs::valuesShownAsText()
{
    QFETCH(QString, markup);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const QString built = MessageWith(markup, {value});
    QCOMPARE(built, text);
    QTextDocument box;
    box.setHtml(MessageToHtml(built));
    QCOMPARE(box.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')), shown);
    // Nothing of the value became markup: no picture, no link.
    QVERIFY(!box.toHtml().contains(QLatin1String("<img")));
    QVERIFY(!box.toHtml().contains(QLatin1String("<a ")));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
