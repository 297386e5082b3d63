/*
 * Checks MaskEdit's mask language: fields, then a flag for saving literals, then a blank
 * character. The tests cover the Qt input mask it becomes, the text it shows and saves, and where
 * clicks and typing put characters. Each _data table feeds the slot of the same name. The typing
 * and click tests show a real window, because cursor placement depends on layout and focus.
 * DialogOnExit and typeAsClerk reproduce a clerk's input: a modal dialog that opens when another
 * field loses focus, and Hangul committed as input-method events.
 */
#include "widgets/MaskEdit.h"

#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <utility>

// The original's mask language on Qt's input masks, and what the mask saves.
class TestMaskEdit : public QObject
{
    Q_OBJECT

private slots:
    void translatesTheMask_data();
    void translatesTheMask();
    void savedText_data();
    void savedText();
    void typingSkipsLiterals_data();
    void typingSkipsLiterals();
    void maskFromProperty();
    void clickGoesToFirstEmptyPlace_data();
    void clickGoesToFirstEmptyPlace();
    void clerkClicksThenTypes_data();
    void clerkClicksThenTypes();
};

void TestMaskEdit::translatesTheMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("inputMask");
    // The ;0 flag is dropped, and the blank '_' remains as Qt's blank after a single ';'.
    QTest::newRow("date") << QStringLiteral("####-##-##;0;_") << QStringLiteral("####-##-##;_");
    QTest::newRow("resident number") << QStringLiteral("######-#######;1;_")
                                     << QStringLiteral("######-#######;_");
    QTest::newRow("required and optional digits")
        << QStringLiteral("000-9999") << QStringLiteral("999-0000;_");
    // Upper-case L becomes A and lower-case l becomes a.
    QTest::newRow("letters") << QStringLiteral("LLll") << QStringLiteral("AAaa;_");
    // A, a, C and c become N, n, X and x.
    QTest::newRow("letters or digits, any") << QStringLiteral("AaCc") << QStringLiteral("NnXx;_");
    // '>' and '<' pass through, but the pair "<>" becomes a single '!'.
    QTest::newRow("case") << QStringLiteral(">LL<ll<>cc") << QStringLiteral(">AA<aa!xx;_");
    // The leading '!' is dropped, and '9' becomes Qt's '0' as above.
    QTest::newRow("time, ! dropped") << QStringLiteral("!99:99;1;_") << QStringLiteral("00:00;_");
    QTest::newRow("korean literals") << QStringLiteral("####년##월##일;0;_")
                                     << QStringLiteral("####년##월##일;_");
    // An escaped mask character stays escaped, while the following 00 becomes 99.
    QTest::newRow("escaped mask character") << QStringLiteral("\\A00") << QStringLiteral("\\A99;_");
    QTest::newRow("Qt mask characters as literals")
        << QStringLiteral("H#B#d") << QStringLiteral("\\H#\\B#\\d;_");
    // An '_' inside the mask becomes a literal space.
    QTest::newRow("underscore is a space") << QStringLiteral("00_00") << QStringLiteral("99 99;_");
    // A blank other than '_' is carried over after the ';'.
    QTest::newRow("other blank") << QStringLiteral("0000;0;*") << QStringLiteral("9999;*");
    // An empty mask gives an empty input mask, with no ";_".
    QTest::newRow("no mask") << QString() << QString();
}

void TestMaskEdit::translatesTheMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, inputMask);
    QCOMPARE(MaskEdit::toInputMask(mask), inputMask);
}

void TestMaskEdit::savedText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("saved");
    QTest::newRow(";0 without literals") << QStringLiteral("####-##-##;0;_") << QStringLiteral("20240115")
                                         << QStringLiteral("2024-01-15") << QStringLiteral("20240115");
    QTest::newRow(";1 with literals") << QStringLiteral("####-##-##;1;_") << QStringLiteral("20240115")
                                      << QStringLiteral("2024-01-15") << QStringLiteral("2024-01-15");
    QTest::newRow("text given with literals")
        << QStringLiteral("####-##-##;0;_") << QStringLiteral("2024-01-15") << QStringLiteral("2024-01-15")
        << QStringLiteral("20240115");
    // With ;0, an empty date saves one space per field place (eight spaces) and drops the dashes.
    QTest::newRow(";0 empty") << QStringLiteral("####-##-##;0;_") << QString() << QStringLiteral("____-__-__")
                              << QStringLiteral("        ");
    // With ;1, the dashes are kept and spaces fill the places, giving ten characters.
    QTest::newRow(";1 empty") << QStringLiteral("####-##-##;1;_") << QString() << QStringLiteral("____-__-__")
                              << QStringLiteral("    -  -  ");
    // Six typed digits are followed by two spaces for the empty places.
    QTest::newRow(";0 partly filled") << QStringLiteral("####-##-##;0;_") << QStringLiteral("202401")
                                      << QStringLiteral("2024-01-__") << QStringLiteral("202401  ");
    QTest::newRow("resident number") << QStringLiteral("######-#######;1;_")
                                     << QStringLiteral("9001011234567") << QStringLiteral("900101-1234567")
                                     << QStringLiteral("900101-1234567");
    QTest::newRow("business number empty")
        << QStringLiteral("###-##-#####;1;_") << QString() << QStringLiteral("___-__-_____")
        << QStringLiteral("   -  -     ");
    QTest::newRow("birth day") << QStringLiteral("####년##월##일;0;_") << QStringLiteral("19900101")
                               << QStringLiteral("1990년01월01일") << QStringLiteral("19900101");
    // A mask with no flag section saves its literals, as ;1 does.
    QTest::newRow("no fields: literals saved") << QStringLiteral("####-##") << QStringLiteral("202401")
                                               << QStringLiteral("2024-01") << QStringLiteral("2024-01");
    // Without a mask, the text is saved unchanged, including its spaces.
    QTest::newRow("no mask") << QString() << QStringLiteral(" abc ") << QStringLiteral(" abc ")
                             << QStringLiteral(" abc ");
}

void TestMaskEdit::savedText()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, saved);
    MaskEdit edit;
    edit.setEditMask(mask);
    edit.setText(text);
    QCOMPARE(edit.displayText(), shown);
    QCOMPARE(edit.savedText(), saved);
}

void TestMaskEdit::typingSkipsLiterals_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << QStringLiteral("####-##-##;0;_") << QString() << 0 << false
                          << QStringLiteral("20240115") << QStringLiteral("2024-01-15");
    // The first typed digit equals a leading literal: it still goes to the first place.
    QTest::newRow("leading literals") << QStringLiteral("61-########;0;_") << QString() << 0 << false
                                      << QStringLiteral("10000005") << QStringLiteral("61-10000005");
    // With the cursor at 1, inside "61-", typing still starts at the first place after the
    // literals.
    QTest::newRow("cursor inside the literals")
        << QStringLiteral("61-########;0;_") << QString() << 1 << false << QStringLiteral("12345678")
        << QStringLiteral("61-12345678");
    // Selecting all and typing replaces the whole value.
    QTest::newRow("all selected, retyped")
        << QStringLiteral("61-########;0;_") << QStringLiteral("61-99999999") << 0 << true
        << QStringLiteral("10000005") << QStringLiteral("61-10000005");
    // Six digits go into four places, and the two extra digits are dropped.
    QTest::newRow("past the last place") << QStringLiteral("00-00;0;_") << QString() << 0 << false
                                         << QStringLiteral("123456") << QStringLiteral("12-34");
}

void TestMaskEdit::typingSkipsLiterals()
{
    QFETCH(QString, mask);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    MaskEdit edit;
    edit.setEditMask(mask);
    edit.setText(before);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Focus is given first, and the cursor and selection are set afterwards, so typing starts
    // where the row asks.
    edit.setFocus();
    edit.setCursorPosition(cursor);
    if (selectAll)
        edit.selectAll();
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.displayText(), shown);
}

void TestMaskEdit::maskFromProperty()
{
    MaskEdit edit;
    // setProperty returns true only for a declared Q_PROPERTY, so EditMask is a real property and
    // not a dynamic one.
    QVERIFY(edit.setProperty("EditMask", QStringLiteral("###-##-#####;1;_")));
    QCOMPARE(edit.editMask(), QStringLiteral("###-##-#####;1;_"));
    // The ;1 flag turns on saving literals, and '_' becomes the blank.
    QVERIFY(edit.savesLiterals());
    QCOMPARE(edit.blankChar(), QLatin1Char('_'));
    edit.setProperty("EditMask", QStringLiteral("0000;0;*"));
    QVERIFY(!edit.savesLiterals());
    QCOMPARE(edit.blankChar(), QLatin1Char('*'));
    // The empty value is shown as four '*' blanks.
    QCOMPARE(edit.displayText(), QStringLiteral("****"));
}

void TestMaskEdit::clickGoesToFirstEmptyPlace_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("clickRight");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // A click right of the blanks puts the cursor at 3, the first place after "61-".
    QTest::newRow("empty, clicked right of the blanks")
        << QStringLiteral("61-########;0;_") << QString() << true << 3 << QStringLiteral("1234")
        << QStringLiteral("61-1234____");
    // With "2026" filled, the first empty place is 5, just after "2026-".
    QTest::newRow("partly filled, clicked right of the blanks")
        << QStringLiteral("####-##-##;0;_") << QStringLiteral("2026") << true << 5 << QStringLiteral("1216")
        << QStringLiteral("2026-12-16");
    // A click on the filled digits at x=2 still moves the cursor to 5, the first empty place.
    QTest::newRow("partly filled, clicked on its digits")
        << QStringLiteral("####-##-##;0;_") << QStringLiteral("2026") << false << 5 << QStringLiteral("1")
        << QStringLiteral("2026-1_-__");
    // With every place filled, the cursor goes to 5, the end, and a further digit changes nothing.
    QTest::newRow("every place filled") << QStringLiteral("00-00;0;_") << QStringLiteral("1234") << true << 5
                                        << QStringLiteral("9") << QStringLiteral("12-34");
}

void TestMaskEdit::clickGoesToFirstEmptyPlace()
{
    QFETCH(QString, mask);
    QFETCH(QString, before);
    QFETCH(bool, clickRight);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget window;
    window.resize(240, 40);
    auto *edit = new MaskEdit(&window);
    edit->setGeometry(10, 10, 200, 22);
    edit->setEditMask(mask);
    edit->setText(before);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The click is 4 px from the right edge or 2 px from the left edge, at mid-height.
    const QPoint at(clickRight ? edit->width() - 4 : 2, edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, {}, at);
    QCOMPARE(edit->cursorPosition(), cursor);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->displayText(), shown);
}

namespace {
// Runs a modal dialog when its field is left by a mouse press and then gives the focus to next, as a
// name's lookup on exit does; the release of that press comes while the dialog is up and is the
// dialog's, as on the desk.
class DialogOnExit : public QObject
{
public:
    // The filter goes on the field being left; m_window is the window that receives the synthetic
    // release.
    DialogOnExit(QWidget *field, QWidget *next, QWindow *window) : m_next(next), m_window(window)
    {
        field->installEventFilter(this);
    }
    // A null point means disarmed. The test sets it before a press, and the filter clears it, so
    // only the next FocusOut opens a dialog.
    QPoint releaseAt;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && !releaseAt.isNull()) {
            // Disarming happens before exec, so a FocusOut during the dialog's own event loop does
            // not open a second dialog.
            const QPoint at = std::exchange(releaseAt, QPoint());
            QDialog dialog;
            dialog.setModal(true);
            // The zero timer fires inside the dialog's exec loop, so the release arrives while the
            // modal dialog is up; accept then ends exec.
            QTimer::singleShot(0, &dialog, [this, at, &dialog]() {
                QTest::mouseRelease(m_window, Qt::LeftButton, {}, at);
                dialog.accept();
            });
            dialog.exec();
            // After the dialog closes, the window is reactivated and focus goes to next, as a
            // lookup on exit does.
            m_next->activateWindow();
            m_next->setFocus();
        }
        // The base filter returns false, so the FocusOut still reaches the field.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_next;
    QWindow *m_window;
};

// Keys as a clerk types them: Latin characters as key presses, Hangul as an input method commits it.
void typeAsClerk(QWidget *edit, const QString &text)
{
    for (const QChar ch : text) {
        // Characters below 0x80 go in as key clicks; anything else is committed as an input-method
        // string.
        if (ch.unicode() < 0x80) {
            QTest::keyClick(edit, ch.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QCoreApplication::sendEvent(edit, &commit);
        }
    }
}
} // namespace

// Every mask kind of the windows, clicked at several points of a box as wide as theirs and typed
// into as a clerk does: an empty or partly filled box takes the digits from its first blank on.
void TestMaskEdit::clerkClicksThenTypes_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("saved");
    const QString resident = QStringLiteral("######-#######;1;_");
    const QString business = QStringLiteral("###-##-#####;1;_");
    QTest::newRow("resident number") << resident << QString() << QStringLiteral("9002021234567")
                                     << QStringLiteral("900202-1234567") << QStringLiteral("900202-1234567");
    // Typing the dash onto the literal dash is skipped over and gives the same value as typing
    // digits only.
    QTest::newRow("resident number, dash typed")
        << resident << QString() << QStringLiteral("800101-0123456") << QStringLiteral("800101-0123456")
        << QStringLiteral("800101-0123456");
    // The first six digits are already there, and the rest fill from the first blank.
    QTest::newRow("resident number, partly typed")
        << resident << QStringLiteral("900202") << QStringLiteral("1234567")
        << QStringLiteral("900202-1234567") << QStringLiteral("900202-1234567");
    QTest::newRow("business number") << business << QString() << QStringLiteral("1234567890")
                                     << QStringLiteral("123-45-67890") << QStringLiteral("123-45-67890");
    QTest::newRow("business number without dashes saved")
        << QStringLiteral("###-##-#####;0;_") << QString() << QStringLiteral("1234567890")
        << QStringLiteral("123-45-67890") << QStringLiteral("1234567890");
    QTest::newRow("corporate number")
        << QStringLiteral("######-#######;0;_") << QString() << QStringLiteral("1101111234567")
        << QStringLiteral("110111-1234567") << QStringLiteral("1101111234567");
    QTest::newRow("permit number") << QStringLiteral("##-####-######;0;_") << QString()
                                   << QStringLiteral("112024000123") << QStringLiteral("11-2024-000123")
                                   << QStringLiteral("112024000123");
    QTest::newRow("telephone") << QStringLiteral("###-####-####;1;_") << QString()
                               << QStringLiteral("01012345678") << QStringLiteral("010-1234-5678")
                               << QStringLiteral("010-1234-5678");
    // The 'L' place takes the Hangul character, which arrives as an input-method commit.
    QTest::newRow("plate") << QStringLiteral("##L####;1;_") << QString() << QStringLiteral("12가3456")
                           << QStringLiteral("12가3456") << QStringLiteral("12가3456");
    QTest::newRow("date") << QStringLiteral("####-##-##;0;_") << QString() << QStringLiteral("20261217")
                          << QStringLiteral("2026-12-17") << QStringLiteral("20261217");
    QTest::newRow("date, partly typed")
        << QStringLiteral("####-##-##;0;_") << QStringLiteral("2026") << QStringLiteral("1217")
        << QStringLiteral("2026-12-17") << QStringLiteral("20261217");
    // A mask of '9's becomes optional places in Qt, but a full entry shows and saves the same as
    // '#'.
    QTest::newRow("date of the sales records")
        << QStringLiteral("9999-99-99;0;_") << QString() << QStringLiteral("20261217")
        << QStringLiteral("2026-12-17") << QStringLiteral("20261217");
    QTest::newRow("first registration day")
        << QStringLiteral("####년##월##일;0;_") << QString() << QStringLiteral("20210301")
        << QStringLiteral("2021년03월01일") << QStringLiteral("20210301");
    QTest::newRow("model year") << QStringLiteral("####;0;_") << QString() << QStringLiteral("2021")
                                << QStringLiteral("2021") << QStringLiteral("2021");
    // Eight digits fill ten places: the last two show as '_' and are saved as spaces.
    QTest::newRow("contract number") << QStringLiteral("##########;0;_") << QString()
                                     << QStringLiteral("10000123") << QStringLiteral("10000123__")
                                     << QStringLiteral("10000123  ");
}

void TestMaskEdit::clerkClicksThenTypes()
{
    QFETCH(QString, mask);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, saved);
    QWidget window;
    window.resize(180, 70);
    auto *edit = new MaskEdit(&window);
    edit->setGeometry(10, 10, 130, 22);
    // other is the field that is left when the mask edit is clicked; DialogOnExit watches its
    // FocusOut.
    auto *other = new QLineEdit(&window);
    other->setGeometry(10, 40, 130, 22);
    edit->setEditMask(mask);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // When other loses focus while lookUp is armed, it runs a dialog and then gives focus to edit.
    DialogOnExit lookUp(other, edit, window.windowHandle());
    // The left edge, a quarter, the middle, three quarters and the right edge of the box; a plain
    // click, and one whose release a dialog opened by the field left takes.
    for (const bool dialog : {false, true}) {
        // Five points across the 130 px box: x = 3, 32, 65, 97 and 126.
        for (const int x : {3, 130 / 4, 130 / 2, 130 * 3 / 4, 130 - 4}) {
            // Focus starts on other so that each click moves focus into edit; setText resets edit
            // to the row's starting value.
            other->setFocus();
            edit->setText(before);
            const QPoint at = edit->mapTo(&window, QPoint(x, edit->height() / 2));
            if (dialog) {
                lookUp.releaseAt = at;
                // Only the press is sent here; the release comes from DialogOnExit's timer while
                // the dialog is open. A null releaseAt afterwards confirms the dialog ran.
                QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
                QVERIFY(lookUp.releaseAt.isNull());
                // Waits for the window to become active again after the dialog has closed.
                QVERIFY(QTest::qWaitForWindowActive(&window));
            } else {
                QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
            }
            QVERIFY(edit->hasFocus());
            typeAsClerk(edit, typed);
            // The failure message names the click point, whether a dialog ran, and the text
            // actually shown.
            QVERIFY2(edit->displayText() == shown, qPrintable(QStringLiteral("clicked at %1%2: %3")
                                                                  .arg(x)
                                                                  .arg(dialog ? ", dialog" : "")
                                                                  .arg(edit->displayText())));
            QCOMPARE(edit->savedText(), saved);
        }
    }
}

QTEST_MAIN(TestMaskEdit)
#include "tst_maskedit.moc"
