/*
 * Tests MoneyEdit in two ways: its static format function, driven by a data table, and the widget
 * itself, through setText, clear and keys simulated on a shown, focused instance. format regroups
 * the integer digits in threes from the right and keeps a sign and a fraction. The typing tests
 * show that keys are filtered to a sign and digits and that the cursor follows the digits when
 * separators move. The last test reads the default digit cap, may override it through the
 * "MaxDigits" property, and checks that only typing is capped.
 */
#include "widgets/MoneyEdit.h"

#include <QTest>

// "#,##0": separators while typing and when the text is set.
class TestMoneyEdit : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void setTextShowsSeparators();
    void typingKeepsSeparatorsAndCursor();
    void onlyNumbersCanBeTyped();
    void typingStopsAtMaxDigits_data();
    void typingStopsAtMaxDigits();
};

void TestMoneyEdit::format_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("three digits") << QStringLiteral("999") << QStringLiteral("999");
    QTest::newRow("four digits") << QStringLiteral("1000") << QStringLiteral("1,000");
    QTest::newRow("millions") << QStringLiteral("1234567") << QStringLiteral("1,234,567");
    QTest::newRow("negative") << QStringLiteral("-5000") << QStringLiteral("-5,000");
    QTest::newRow("minus alone") << QStringLiteral("-") << QStringLiteral("-");
    // Separators in the wrong places are dropped and the digits regrouped: 1234567 gives
    // 1,234,567.
    QTest::newRow("separators misplaced") << QStringLiteral("12,34,567") << QStringLiteral("1,234,567");
    QTest::newRow("leading zeros") << QStringLiteral("007000") << QStringLiteral("7,000");
    // Twenty-one digits are more than a 64-bit integer holds, and they are still grouped in full.
    QTest::newRow("beyond 64 bits") << QStringLiteral("123456789012345678901")
                                    << QStringLiteral("123,456,789,012,345,678,901");
    QTest::newRow("fraction kept") << QStringLiteral("1234567.50") << QStringLiteral("1,234,567.50");
    // A text with a letter is returned as it came, not partly grouped.
    QTest::newRow("not a number") << QStringLiteral("12a") << QStringLiteral("12a");
}

void TestMoneyEdit::format()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(MoneyEdit::format(text), shown);
}

void TestMoneyEdit::setTextShowsSeparators()
{
    MoneyEdit edit;
    edit.setText(QStringLiteral("15000000"));
    QCOMPARE(edit.text(), QStringLiteral("15,000,000"));
    edit.clear();
    QCOMPARE(edit.text(), QString());
}

void TestMoneyEdit::typingKeepsSeparatorsAndCursor()
{
    MoneyEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("1234567"));
    QCOMPARE(edit.text(), QStringLiteral("1,234,567"));
    // The cursor ends behind the last digit, at 9 in "1,234,567".
    QCOMPARE(edit.cursorPosition(), edit.text().size());

    // Insert a digit after "1,2": the cursor stays behind it.
    edit.setCursorPosition(3);
    // The digits become 12934567, so the first separator moves right; the cursor goes to 4, behind
    // "12,9", and not to the raw index 4 of the old text.
    QTest::keyClick(&edit, Qt::Key_9);
    QCOMPARE(edit.text(), QStringLiteral("12,934,567"));
    QCOMPARE(edit.cursorPosition(), 4);

    // Delete the digit before the cursor.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("1,234,567"));
    // Backspace removes the 9, and the digits regroup to 1234567, which puts the cursor back
    // behind "1,2".
    QCOMPARE(edit.cursorPosition(), 3);
}

void TestMoneyEdit::onlyNumbersCanBeTyped()
{
    MoneyEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    // The letters and the point are refused and the minus and digits are kept, so no fraction can
    // be typed even though format keeps one.
    QTest::keyClicks(&edit, QStringLiteral("-5a0.0b0"));
    QCOMPARE(edit.text(), QStringLiteral("-5,000"));
}

void TestMoneyEdit::typingStopsAtMaxDigits_data()
{
    QTest::addColumn<int>("maxDigits"); // 0: the default
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("23 digits, default")
        << 0 << QStringLiteral("12345678901234567890123") << QStringLiteral("123,456,789,012,345");
    // The minus is not counted as a digit: all fifteen nines get in.
    QTest::newRow("15 digits, default")
        << 0 << QStringLiteral("-999999999999999") << QStringLiteral("-999,999,999,999,999");
    // The separator is not counted, so four digits show as "1,234".
    QTest::newRow("property of 4") << 4 << QStringLiteral("123456") << QStringLiteral("1,234");
}

void TestMoneyEdit::typingStopsAtMaxDigits()
{
    QFETCH(int, maxDigits);
    QFETCH(QString, typed);
    MoneyEdit edit;
    QCOMPARE(edit.maxDigits(), MoneyEdit::kDefaultMaxDigits);
    if (maxDigits > 0)
        QVERIFY(edit.setProperty("MaxDigits", maxDigits));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClicks(&edit, typed);
    QTEST(edit.text(), "shown");
    // The program's own text is not cut.
    edit.setText(QStringLiteral("12345678901234567890123"));
    // Twenty-three digits pass both the default cap and a cap of 4 here.
    QCOMPARE(edit.text(), QStringLiteral("12,345,678,901,234,567,890,123"));
}

QTEST_MAIN(TestMoneyEdit)
#include "tst_moneyedit.moc"
