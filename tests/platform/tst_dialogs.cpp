#include "platform/Dialogs.h"

#include <QTest>

// How a message's text becomes the rich text of its box.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageToHtml_data();
    void messageToHtml();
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

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
