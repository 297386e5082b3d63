/*
 * Tests RadioGroup, which builds one radio button per item from setItems and lays them in a
 * QGridLayout. setItemIndex and itemIndex keep the selection, -1 meaning none, and
 * itemIndexChanged is emitted only when that index changes. An index set before the first items is
 * held and applied when they arrive, while setItems after that starts again with no selection.
 * setColumns arranges the buttons column by column, and setReadOnly blocks selection by click.
 */
#include "widgets/RadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// Items, selection (none included), columns, read-only.
class TestRadioGroup : public QObject
{
    Q_OBJECT

private slots:
    void selection();
    void userClick();
    void indexBeforeItems();
    void columnsFillTopToBottom_data();
    void columnsFillTopToBottom();
    void readOnlyKeepsTheSelection();
};

void TestRadioGroup::selection()
{
    RadioGroup group;
    // The spy is made before setItems, and the final count of 3 shows that setItems on a new group
    // emits nothing.
    QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);
    group.setItems({QStringLiteral("개인"), QStringLiteral("사업자"), QStringLiteral("법인")});
    QCOMPARE(group.itemIndex(), -1);
    QCOMPARE(group.selectedText(), QString());

    group.setItemIndex(2);
    QCOMPARE(group.selectedText(), QStringLiteral("법인"));
    QVERIFY(group.button(2)->isChecked());
    group.setItemIndex(0);
    QVERIFY(!group.button(2)->isChecked());
    group.setItemIndex(-1);
    QCOMPARE(group.itemIndex(), -1);
    QVERIFY(!group.button(0)->isChecked());
    group.setItemIndex(7);
    // With nothing selected, index 7 leaves -1 and emits nothing, since the count stays at 3.
    QCOMPARE(group.itemIndex(), -1);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(0).at(0).toInt(), 2);
    QCOMPARE(changed.at(1).at(0).toInt(), 0);
    QCOMPARE(changed.at(2).at(0).toInt(), -1);

    group.setItemIndex(1);
    group.setItems({QStringLiteral("남"), QStringLiteral("여")});
    // New items drop the old selection even where index 1 would still exist.
    QCOMPARE(group.itemIndex(), -1);
    QCOMPARE(group.count(), 2);
}

// Generated form code sets the index before the (translated) items.
void TestRadioGroup::indexBeforeItems()
{
    RadioGroup group;
    QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);
    group.setItemIndex(1);
    // Before any items, the held index is not reported.
    QCOMPARE(group.itemIndex(), -1);
    group.setItems(
        {QStringLiteral("공급자"), QStringLiteral("공급받는자"), QStringLiteral("공급자/공급받는자")});
    QCOMPARE(group.itemIndex(), 1);
    QVERIFY(group.button(1)->isChecked());
    // The single emission comes when the held index is applied.
    QCOMPARE(changed.count(), 1);
    // Only the first items take it; later ones start without a selection.
    group.setItems({QStringLiteral("남"), QStringLiteral("여")});
    QCOMPARE(group.itemIndex(), -1);

    RadioGroup outside;
    outside.setItemIndex(5);
    outside.setItems({QStringLiteral("가"), QStringLiteral("나")});
    // A held index past the new items is dropped: 5 with two items gives -1.
    QCOMPARE(outside.itemIndex(), -1);
}

void TestRadioGroup::userClick()
{
    RadioGroup group;
    group.setItems({QStringLiteral("매매"), QStringLiteral("알선")});
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    // The spy is made after setup, so it counts only the clicks.
    QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    QCOMPARE(group.itemIndex(), 1);
    QCOMPARE(changed.count(), 1);
    QTest::mouseClick(group.button(0), Qt::LeftButton);
    QCOMPARE(group.itemIndex(), 0);
    QCOMPARE(changed.count(), 2);
}

void TestRadioGroup::columnsFillTopToBottom_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The expected places match rows = ceil(items / columns), with item i at row i % rows and
    // column i / rows. For example, 5 items in 2 columns give 3 rows, so item 4 lands at row 1,
    // column 1.
    QTest::newRow("one column") << 3 << 1 << 2 << 2 << 0;
    QTest::newRow("two columns, last of first") << 4 << 2 << 1 << 1 << 0;
    QTest::newRow("two columns, first of second") << 4 << 2 << 2 << 0 << 1;
    QTest::newRow("uneven") << 5 << 2 << 4 << 1 << 1;
    QTest::newRow("one row") << 3 << 3 << 2 << 0 << 2;
}

void TestRadioGroup::columnsFillTopToBottom()
{
    QFETCH(int, items);
    QFETCH(int, columns);
    QFETCH(int, item);
    QFETCH(int, row);
    QFETCH(int, column);
    RadioGroup group;
    QStringList texts;
    for (int i = 0; i < items; ++i)
        texts << QString::number(i);
    group.setItems(texts);
    // The columns are set after the items, so the existing buttons must be placed again.
    group.setColumns(columns);
    auto *grid = qobject_cast<QGridLayout *>(group.layout());
    QVERIFY(grid);
    int r = -1;
    int c = -1;
    int rs = 0;
    int cs = 0;
    // The spans are read only because getItemPosition takes all four outputs.
    grid->getItemPosition(grid->indexOf(group.button(item)), &r, &c, &rs, &cs);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
}

void TestRadioGroup::readOnlyKeepsTheSelection()
{
    RadioGroup group;
    group.setItems({QStringLiteral("예"), QStringLiteral("아니오")});
    group.setItemIndex(0);
    group.setReadOnly(true);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    // The click is aimed at the group at button 1's place while it is read-only, and index 0 must
    // stay.
    QTest::mouseClick(&group, Qt::LeftButton, {}, group.button(1)->geometry().center());
    QCOMPARE(group.itemIndex(), 0);
    group.setReadOnly(false);
    // Once the group is editable again, the same kind of click selects.
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    QCOMPARE(group.itemIndex(), 1);
}

QTEST_MAIN(TestRadioGroup)
#include "tst_radiogroup.moc"
