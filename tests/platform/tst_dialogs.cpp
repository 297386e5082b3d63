#include "lib/FormRoutines.h"
#include "platform/Dialogs.h"
#include "platform/QtTranslations.h"
#include "support/ModalHelper.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>

// How a message's text becomes the rich text of its box, and how the real box answers the keyboard.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageToHtml_data();
    void messageToHtml();
    void valuesShownAsText_data();
    void valuesShownAsText();
    void keysAnswerTheBox_data();
    void keysAnswerTheBox();
    void qtDialogsSpeakKorean();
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

namespace {
// The question boxes of the seam.
enum Box
{
    YesNo,
    AskYes,
    StyledYesNo,
    StyledOkCancel,
    StyledYesNoCancel,
    StyledOk,
    OneButton
};
} // namespace

void TestDialogs::keysAnswerTheBox_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("captions"); // the buttons as the clerk reads them: all Korean
    QTest::newRow("yes/no: Esc answers no") << int(YesNo) << int(Qt::Key_Escape) << int(mrNo) << "확인 취소";
    QTest::newRow("yes/no: Enter answers yes")
        << int(YesNo) << int(Qt::Key_Return) << int(mrYes) << "확인 취소";
    QTest::newRow("confirmation: Esc answers 취소")
        << int(AskYes) << int(Qt::Key_Escape) << int(mrNo) << "확인 취소";
    QTest::newRow("confirmation: Enter answers 확인")
        << int(AskYes) << int(Qt::Key_Return) << int(mrYes) << "확인 취소";
    QTest::newRow("Yes/No: Esc answers No")
        << int(StyledYesNo) << int(Qt::Key_Escape) << int(mrNo) << "예 아니요";
    QTest::newRow("OK/Cancel: Esc answers Cancel")
        << int(StyledOkCancel) << int(Qt::Key_Escape) << int(mrCancel) << "확인 취소";
    QTest::newRow("Yes/No/Cancel: Esc answers Cancel")
        << int(StyledYesNoCancel) << int(Qt::Key_Escape) << int(mrCancel) << "예 아니요 취소";
    QTest::newRow("OK: Esc closes") << int(StyledOk) << int(Qt::Key_Escape) << int(mrOk) << "확인";
    QTest::newRow("one-button message: Enter closes")
        << int(OneButton) << int(Qt::Key_Return) << int(mrNone) << "확인";
}

void TestDialogs::keysAnswerTheBox()
{
    QFETCH(int, box);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(QString, captions);
    // The real boxes, not the test's script.
    MessageHandler *script = SetMessageHandler(nullptr);
    bool answered = false;
    QString shownButtons;
    ModalHelper press([&](QWidget *modal) {
        for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
            shownButtons += b->text() + QLatin1Char(' ');
        QTest::keyClick(modal, Qt::Key(key));
        answered = !modal->isVisible();
        // A box the key left open is closed, so the test goes on and fails.
        if (!answered)
            qobject_cast<QDialog *>(modal)->done(QDialog::Rejected);
    });
    const QString text = QStringLiteral("산정조사내역을 입력 하시겠습니까?");
    int answer = mrNone;
    switch (box) {
    case YesNo:
        answer =
            ShowYesNoDialog(QStringLiteral("산정조사"), text, QStringLiteral("취소"), QStringLiteral("확인"));
        break;
    case AskYes:
        answer = AskConfirm(QStringLiteral("저장 확인"), text) ? mrYes : mrNo;
        break;
    case StyledYesNo:
        answer = StyledMessageDlg(QStringLiteral("확인"), text, mtConfirmation, 4, 0, mbYes | mbNo);
        break;
    case StyledOkCancel:
        answer = StyledMessageDlg(QStringLiteral("확인"), text, mtConfirmation, 4, 0, mbOK | mbCancel);
        break;
    case StyledYesNoCancel:
        answer =
            StyledMessageDlg(QStringLiteral("확인"), text, mtConfirmation, 4, 0, mbYes | mbNo | mbCancel);
        break;
    case StyledOk:
        answer = StyledMessageDlg(QStringLiteral("연계오류"), text, mtWarning, 4, 0, mbOK);
        break;
    case OneButton:
        StyledShowMessage(QStringLiteral("저장 되었습니다."), 4);
        break;
    }
    SetMessageHandler(script);
    QVERIFY(press.ran());
    QVERIFY2(answered, qPrintable(QStringLiteral("the key left the box open: ") + shownButtons));
    QCOMPARE(answer, result);
    QCOMPARE(shownButtons.trimmed(), captions);
}

void TestDialogs::qtDialogsSpeakKorean()
{
    QVERIFY(InstallQtTranslations());
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"),
             QStringLiteral("파일로 인쇄(PDF)"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("저장(&S)"));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("예(&Y)"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("취소"));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
