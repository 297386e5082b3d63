#include "widgets/MaskEdit.h"

#include <QTest>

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
};

void TestMaskEdit::translatesTheMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("inputMask");
    QTest::newRow("date") << QStringLiteral("####-##-##;0;_") << QStringLiteral("####-##-##;_");
    QTest::newRow("resident number") << QStringLiteral("######-#######;1;_")
                                     << QStringLiteral("######-#######;_");
    QTest::newRow("required and optional digits")
        << QStringLiteral("000-9999") << QStringLiteral("999-0000;_");
    QTest::newRow("letters") << QStringLiteral("LLll") << QStringLiteral("AAaa;_");
    QTest::newRow("letters or digits, any") << QStringLiteral("AaCc") << QStringLiteral("NnXx;_");
    QTest::newRow("case") << QStringLiteral(">LL<ll<>cc") << QStringLiteral(">AA<aa!xx;_");
    QTest::newRow("time, ! dropped") << QStringLiteral("!99:99;1;_") << QStringLiteral("00:00;_");
    QTest::newRow("korean literals") << QStringLiteral("####년##월##일;0;_")
                                     << QStringLiteral("####년##월##일;_");
    QTest::newRow("escaped mask character") << QStringLiteral("\\A00") << QStringLiteral("\\A99;_");
    QTest::newRow("Qt mask characters as literals")
        << QStringLiteral("H#B#d") << QStringLiteral("\\H#\\B#\\d;_");
    QTest::newRow("underscore is a space") << QStringLiteral("00_00") << QStringLiteral("99 99;_");
    QTest::newRow("other blank") << QStringLiteral("0000;0;*") << QStringLiteral("9999;*");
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
    QTest::newRow(";0 empty") << QStringLiteral("####-##-##;0;_") << QString() << QStringLiteral("____-__-__")
                              << QStringLiteral("        ");
    QTest::newRow(";1 empty") << QStringLiteral("####-##-##;1;_") << QString() << QStringLiteral("____-__-__")
                              << QStringLiteral("    -  -  ");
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
    QTest::newRow("no fields: literals saved") << QStringLiteral("####-##") << QStringLiteral("202401")
                                               << QStringLiteral("2024-01") << QStringLiteral("2024-01");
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
    QTest::newRow("cursor inside the literals")
        << QStringLiteral("61-########;0;_") << QString() << 1 << false << QStringLiteral("12345678")
        << QStringLiteral("61-12345678");
    QTest::newRow("all selected, retyped")
        << QStringLiteral("61-########;0;_") << QStringLiteral("61-99999999") << 0 << true
        << QStringLiteral("10000005") << QStringLiteral("61-10000005");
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
    QVERIFY(edit.setProperty("EditMask", QStringLiteral("###-##-#####;1;_")));
    QCOMPARE(edit.editMask(), QStringLiteral("###-##-#####;1;_"));
    QVERIFY(edit.savesLiterals());
    QCOMPARE(edit.blankChar(), QLatin1Char('_'));
    edit.setProperty("EditMask", QStringLiteral("0000;0;*"));
    QVERIFY(!edit.savesLiterals());
    QCOMPARE(edit.blankChar(), QLatin1Char('*'));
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
    QTest::newRow("empty, clicked right of the blanks")
        << QStringLiteral("61-########;0;_") << QString() << true << 3 << QStringLiteral("1234")
        << QStringLiteral("61-1234____");
    QTest::newRow("partly filled, clicked right of the blanks")
        << QStringLiteral("####-##-##;0;_") << QStringLiteral("2026") << true << 5 << QStringLiteral("1216")
        << QStringLiteral("2026-12-16");
    QTest::newRow("clicked before the first empty place")
        << QStringLiteral("####-##-##;0;_") << QStringLiteral("2026") << false << 0 << QStringLiteral("1")
        << QStringLiteral("1026-__-__");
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
    const QPoint at(clickRight ? edit->width() - 4 : 2, edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, {}, at);
    QCOMPARE(edit->cursorPosition(), cursor);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->displayText(), shown);
}

QTEST_MAIN(TestMaskEdit)
#include "tst_maskedit.moc"
