/*
 * Tests the code list of ComboBox, a hidden ComboBox whose current index follows that of the
 * visible one. init builds a fresh form for each test with a names box of four items, the first
 * empty, and a codes box of three, tied with setCodeList. cleanup deletes the form, and both boxes
 * with it. The cases cover changes made by the program and by the keyboard, a tie set in both
 * directions, and untying or deleting the code list.
 */
#include "widgets/ComboBox.h"

#include <QSignalSpy>
#include <QTest>

// A visible list with its hidden parallel code list.
class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void codeListFollows_data();
    void codeListFollows();
    void userChoiceMovesTheCodes();
    void bothWays();
    void untieAndDestroy();

private:
    std::unique_ptr<QWidget> m_form;
    ComboBox *m_names = nullptr;
    ComboBox *m_codes = nullptr;
};

void TestComboBox::init()
{
    m_form = std::make_unique<QWidget>();
    m_names = new ComboBox(m_form.get());
    m_names->setObjectName(QStringLiteral("EmpName"));
    m_names->addItems(
        {QString(), QStringLiteral("김민준"), QStringLiteral("이서연"), QStringLiteral("박지훈")});
    m_codes = new ComboBox(m_form.get());
    m_codes->setObjectName(QStringLiteral("EmpNo"));
    // Having one item fewer than the names means the last name has no code, which shows what
    // happens past the end of the code list.
    m_codes->addItems({QString(), QStringLiteral("1001"), QStringLiteral("1002")}); // one short
    m_codes->hide();
    m_names->setCodeList(m_codes);
}

void TestComboBox::cleanup()
{
    m_form.reset();
}

void TestComboBox::codeListFollows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("codeIndex");
    QTest::newRow("first name") << 1 << QStringLiteral("1001") << 1;
    QTest::newRow("second name") << 2 << QStringLiteral("1002") << 2;
    QTest::newRow("empty item") << 0 << QString() << 0;
    // Index 3 has no code item, so the codes box is expected to have no selection (-1) and empty
    // text.
    QTest::newRow("beyond the codes") << 3 << QString() << -1;
    QTest::newRow("no selection") << -1 << QString() << -1;
}

void TestComboBox::codeListFollows()
{
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(int, codeIndex);
    // A change of index is needed to reach the codes, so the names box starts at 2, or at 1 when
    // the row asks for 2.
    m_names->setCurrentIndex(2); // start elsewhere, so every row is a change
    if (index == 2)
        m_names->setCurrentIndex(1);
    m_names->setCurrentIndex(index);
    QCOMPARE(m_codes->currentIndex(), codeIndex);
    QCOMPARE(m_codes->currentText(), code);
}

void TestComboBox::userChoiceMovesTheCodes()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_names->setFocus();
    // From index 0, two Down keys reach index 2.
    QTest::keyClick(m_names, Qt::Key_Down);
    QTest::keyClick(m_names, Qt::Key_Down);
    QCOMPARE(m_names->currentText(), QStringLiteral("이서연"));
    QCOMPARE(m_codes->currentText(), QStringLiteral("1002"));
}

void TestComboBox::bothWays()
{
    // Ties each box to the other, so each move could echo back to the box it came from.
    m_codes->setCodeList(m_names);
    QSignalSpy namesChanged(m_names, &QComboBox::currentIndexChanged);
    m_codes->setCurrentIndex(2);
    QCOMPARE(m_names->currentIndex(), 2);
    m_names->setCurrentIndex(1);
    QCOMPARE(m_codes->currentIndex(), 1);
    // Each side moved once per change (names: to 2 on the codes' change, via none; then to 1).
    QCOMPARE(namesChanged.count(), 3);
    QCOMPARE(namesChanged.at(2).at(0).toInt(), 1);
}

void TestComboBox::untieAndDestroy()
{
    // With the tie removed, moving the names box to 1 leaves the codes box at 2.
    m_names->setCodeList(nullptr);
    m_codes->setCurrentIndex(2);
    m_names->setCurrentIndex(1);
    QCOMPARE(m_codes->currentIndex(), 2);
    m_names->setCodeList(m_codes);
    delete m_codes;
    m_codes = nullptr;
    // Deleting the code list is expected to clear the tie, so codeList() gives null rather than
    // the deleted box.
    QCOMPARE(m_names->codeList(), nullptr);
    m_names->setCurrentIndex(2); // no tie left to follow
    QCOMPARE(m_names->currentIndex(), 2);
}

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
