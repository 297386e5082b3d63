/*
 * Tests conventions shared by the kit controls, each slot building its own widgets on the stack,
 * so the slots share no state and need no order. Colours are checked by value against
 * Controls::fromBgr and Controls::isMarkerColor. The own flags are told apart from Qt's isVisible
 * and isEnabled by hiding or disabling a container. The read-only state is tried with simulated
 * keys and clicks and then with program calls. The creation-order walk is checked by object names
 * or pointers, alongside the lookup by name, memo line breaks and CaptionPanel's replacement of
 * the window frame.
 */
#include "widgets/CaptionPanel.h"
#include "widgets/CheckBox.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Control.h"
#include "widgets/DatePicker.h"
#include "widgets/Edit.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The conventions every kit control shares: Tag, Hint and Color by property name, the own
// visible/enabled/read-only states, the walk in creation order and the lookup by name.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void colourFromBgr_data();
    void colourFromBgr();
    void markerColours_data();
    void markerColours();
    void propertiesByName();
    void colourPaintsTheBackground();
    void ownStates();
    void readOnlyBlocksTheUser();
    void creationOrderSurvivesRaiseAndReparenting();
    void walkSkipsPartsAndOtherWindows();
    void memoLineBreaks();
    void captionPanelReplacesTheFrame();
};

void TestControls::colourFromBgr_data()
{
    QTest::addColumn<quint32>("bgr");
    QTest::addColumn<QColor>("rgb");
    QTest::newRow("marker 1") << quint32(0x00E7EEE7) << QColor(0xE7, 0xEE, 0xE7);
    QTest::newRow("marker 2") << quint32(0x00D2FFD2) << QColor(0xD2, 0xFF, 0xD2);
    // The value is read as 0x00BBGGRR: for 0x0095C7F5 the low byte F5 is red, C7 green and 95
    // blue, giving QColor(F5, C7, 95).
    QTest::newRow("selection orange") << quint32(0x0095C7F5) << QColor(0xF5, 0xC7, 0x95);
    // 0xFF in the low byte is pure red; in the third byte it is pure blue.
    QTest::newRow("red") << quint32(0x000000FF) << QColor(Qt::red);
    QTest::newRow("blue") << quint32(0x00FF0000) << QColor(Qt::blue);
}

void TestControls::colourFromBgr()
{
    QFETCH(quint32, bgr);
    QFETCH(QColor, rgb);
    QCOMPARE(Controls::fromBgr(bgr), rgb);
}

void TestControls::markerColours_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("marker");
    QTest::newRow("E7EEE7") << QColor(231, 238, 231) << true;
    QTest::newRow("D2FFD2") << QColor(210, 255, 210) << true;
    // Alpha is expected not to matter: a half-transparent marker colour still counts.
    QTest::newRow("D2FFD2 half transparent") << QColor(210, 255, 210, 128) << true;
    QTest::newRow("white") << QColor(Qt::white) << false;
    // One unit off in blue is no longer a marker, so the match is exact on the colour channels.
    QTest::newRow("one off") << QColor(210, 255, 211) << false;
    QTest::newRow("invalid") << QColor() << false;
}

void TestControls::markerColours()
{
    QFETCH(QColor, color);
    QFETCH(bool, marker);
    QCOMPARE(Controls::isMarkerColor(color), marker);
}

void TestControls::propertiesByName()
{
    Edit edit;
    QVERIFY(edit.setProperty("Tag", 7)); // a declared property: setProperty returns true
    edit.setProperty("Hint", QStringLiteral("상사명을 입력해 주세요."));
    edit.setProperty("Color", Controls::markerColor2());
    // The typed getters and the Controls readers by property name must agree.
    QCOMPARE(edit.tag(), 7);
    QCOMPARE(edit.hint(), QStringLiteral("상사명을 입력해 주세요."));
    QCOMPARE(edit.color(), Controls::markerColor2());
    QCOMPARE(Controls::tag(&edit), 7);
    QCOMPARE(Controls::hint(&edit), QStringLiteral("상사명을 입력해 주세요."));
    QCOMPARE(Controls::color(&edit), Controls::markerColor2());

    // Any widget with dynamic properties of these names reads the same.
    QLineEdit plain;
    // Without the dynamic properties, the tag reads 0 and the colour is an invalid QColor.
    QCOMPARE(Controls::tag(&plain), 0);
    QVERIFY(!Controls::color(&plain).isValid());
    plain.setProperty("Tag", 100);
    plain.setProperty("Color", Controls::markerColor1());
    QCOMPARE(Controls::tag(&plain), 100);
    QCOMPARE(Controls::color(&plain), Controls::markerColor1());
}

void TestControls::colourPaintsTheBackground()
{
    Edit edit;
    const QColor base = edit.palette().color(QPalette::Base);
    edit.setColor(Controls::markerColor1());
    QCOMPARE(edit.palette().color(QPalette::Base), Controls::markerColor1());
    // An invalid colour restores the Base colour the palette had before.
    edit.setColor(QColor());
    QCOMPARE(edit.palette().color(QPalette::Base), base);

    CaptionPanel panel;
    panel.setColor(Controls::fromBgr(0x0095C7F5));
    QCOMPARE(panel.palette().color(QPalette::Window), QColor(0xF5, 0xC7, 0x95));
    // The panel's colour goes to the Window role, which is painted only with autoFillBackground
    // on.
    QVERIFY(panel.autoFillBackground());

    ComboBox combo;
    combo.setColor(Controls::markerColor2());
    QCOMPARE(combo.palette().color(QPalette::Base), Controls::markerColor2());
    // A combo box gets the colour in both the Base and the Button roles.
    QCOMPARE(combo.palette().color(QPalette::Button), Controls::markerColor2());
}

void TestControls::ownStates()
{
    QWidget form;
    auto *panel = new QGroupBox(&form);
    auto *inner = new Edit(panel);
    auto *outer = new Edit(&form);
    // Showing the form makes isVisible meaningful, so the own flags can be compared with it.
    form.show();
    QVERIFY(Controls::visibleFlag(inner) && Controls::enabledFlag(inner));

    panel->hide();
    panel->setEnabled(false);
    // Hidden or disabled only through its container: its own flags are unchanged.
    QVERIFY(Controls::visibleFlag(inner));
    QVERIFY(Controls::enabledFlag(inner));
    QVERIFY(!inner->isVisible());
    QVERIFY(!inner->isEnabled());

    outer->hide();
    outer->setEnabled(false);
    QVERIFY(!Controls::visibleFlag(outer));
    QVERIFY(!Controls::enabledFlag(outer));

    // Before the window is shown at all, a control not hidden itself counts as visible.
    QWidget unshown;
    auto *early = new Edit(&unshown);
    // Here isVisible would be false before show, while the own flag is already true.
    QVERIFY(Controls::visibleFlag(early));

    QVERIFY(!Controls::readOnlyFlag(inner));
    inner->setReadOnly(true);
    QVERIFY(Controls::readOnlyFlag(inner));
    ComboBox combo;
    // A QPushButton has no read-only state and reads as not read-only.
    combo.setReadOnly(true);
    QVERIFY(Controls::readOnlyFlag(&combo));
    QPushButton button;
    QVERIFY(!Controls::readOnlyFlag(&button));
}

void TestControls::readOnlyBlocksTheUser()
{
    QWidget form;
    auto *combo = new ComboBox(&form);
    combo->addItems({QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다")});
    auto *check = new CheckBox(QStringLiteral("점검"), &form);
    // The moves keep the three controls from overlapping, so each simulated click reaches the
    // intended one.
    check->move(0, 40);
    auto *list = new CheckListBox(&form);
    list->setItems({QStringLiteral("선루프"), QStringLiteral("내비게이션")});
    list->move(0, 80);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    combo->setReadOnly(true);
    check->setReadOnly(true);
    list->setReadOnly(true);
    // Without read-only, Down moves the combo from 0 to 1, as the second half shows.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 0);
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(!check->isChecked());
    // The check indicator of the first item of the check list.
    QStyleOptionViewItem option;
    // The indicator's place comes from the list's own style, so the click lands on the check box
    // of item 0 rather than on its text.
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QPoint indicator =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, indicator);
    QVERIFY(!list->isChecked(0));

    // The program still changes them.
    check->setChecked(true);
    QVERIFY(check->isChecked());

    combo->setReadOnly(false);
    check->setReadOnly(false);
    list->setReadOnly(false);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 1);
    QTest::mouseClick(check, Qt::LeftButton);
    // The program checked the box above, so an enabled click now unchecks it.
    QVERIFY(!check->isChecked());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, indicator);
    QVERIFY(list->isChecked(0));
}

void TestControls::creationOrderSurvivesRaiseAndReparenting()
{
    QWidget form;
    auto *a = new Edit(&form);
    a->setObjectName(QStringLiteral("A"));
    auto *panel = new CaptionPanel(&form);
    panel->setObjectName(QStringLiteral("Panel"));
    auto *b = new Edit(&form);
    b->setObjectName(QStringLiteral("B"));
    auto *c = new Edit(&form);
    c->setObjectName(QStringLiteral("C"));
    // raise() changes a's stacking among its siblings, and setParent moves c and page, yet the
    // walk must still give the order of creation.
    a->raise();
    c->setParent(panel);      // moves under a container created before it
    auto *page = new QWidget; // built apart, then taken over (as a tab page is)
    auto *d = new Edit(page);
    d->setObjectName(QStringLiteral("D"));
    page->setParent(&form);

    QStringList names;
    // Unnamed widgets, such as page and any inner parts, are left out of the list of names.
    for (QWidget *w : Controls::inCreationOrder(&form)) {
        if (!w->objectName().isEmpty())
            names << w->objectName();
    }
    QCOMPARE(names, QStringList({QStringLiteral("A"), QStringLiteral("Panel"), QStringLiteral("B"),
                                 QStringLiteral("C"), QStringLiteral("D")}));
}

void TestControls::walkSkipsPartsAndOtherWindows()
{
    QWidget form;
    auto *combo = new ComboBox(&form);
    combo->setEditable(true);
    auto *picker = new DatePicker(&form);
    auto *group = new RadioGroup(&form);
    group->setItems({QStringLiteral("남"), QStringLiteral("여")});
    auto *dialog = new QDialog(&form);
    auto *dialogEdit = new Edit(dialog);
    dialogEdit->setObjectName(QStringLiteral("SeekName"));

    const QList<QWidget *> all = Controls::inCreationOrder(&form);
    // Only the three controls come back: their inner parts, the dialog (a window of its own) and
    // the edit in it are all left out.
    QCOMPARE(all, QList<QWidget *>({combo, picker, group}));
    // Lookup from the form does not reach into the dialog, but from the dialog it finds the edit,
    // with "seekname" matching "SeekName".
    QCOMPARE(Controls::find(&form, QStringLiteral("SeekName")), nullptr);
    QCOMPARE(Controls::find(dialog, QStringLiteral("seekname")), dialogEdit);
}

void TestControls::memoLineBreaks()
{
    MemoEdit memo;
    memo.setText(QStringLiteral("첫줄\r\n둘째줄\r셋째줄\n넷째줄"));
    // \r\n, a lone \r and a lone \n each end a line, giving four blocks; text() gives every break
    // back as \r\n.
    QCOMPARE(memo.document()->blockCount(), 4);
    QCOMPARE(memo.text(), QStringLiteral("첫줄\r\n둘째줄\r\n셋째줄\r\n넷째줄"));
    memo.clear();
    // After clear() the text is empty, with no leftover line break.
    QCOMPARE(memo.text(), QString());
}

void TestControls::captionPanelReplacesTheFrame()
{
    QDialog dialog;
    auto *inner = new QWidget(&dialog);
    auto *panel = new CaptionPanel(inner);
    QVERIFY(!dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The panel stands two levels below the dialog; the frame that goes is the dialog's, not that
    // of its direct parent.
    panel->replaceWindowCaption();
    // The frame of the window the panel stands in goes; the window stays a dialog.
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(dialog.windowType(), Qt::Dialog);
    QVERIFY(!inner->windowFlags().testFlag(Qt::FramelessWindowHint));
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
