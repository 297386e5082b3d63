/*
 * Drives the form and data routines through Qt Test on real kit controls. Each slot builds a
 * throwaway form, tags its controls with Tag, Color and Hint properties where needed, calls one
 * routine, and then compares the controls or the returned values. Each _data slot feeds rows to
 * the slot of the same name, which fetches the columns in the order they were added. makeControl
 * is the shared factory that turns a kind string and a value into a named control, and
 * selectValues turns name/value pairs into a one-row query. MessageScript answers message boxes
 * and ClockPin fixes today's date, so dialogs and date-dependent results are predictable; the
 * database slots run only when initTestCase found the test database.
 */
#include "data/SqlQuery.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"
#include "widgets/CheckBox.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/Edit.h"
#include "widgets/Image.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"

#include <QTest>
#include <array>

// The form and data routines on real kit controls; the dataset and the common codes come from the
// real server.
class TestFormRoutines : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any slot: it records whether the test database is reachable and makes sure
    // the cipher settings are filled in.
    void initTestCase();

    // Rows of control kind, value, marker colour, state and whether the check should block;
    // checkRequiredInputs consumes them one at a time.
    void checkRequiredInputs_data();
    void checkRequiredInputs();
    // Expects inputs to be reported in the order first, second, third, even after raise and
    // reparenting change where they sit among their siblings, and expects the Tag range bounds to
    // be inclusive.
    void creationOrderDecidesWhichIsReported();
    // Maps each control kind to the string GetControlValue returns: trimming, mask literals
    // dropped, money separators removed and radio groups read as Y/N or as a caption.
    void getControlValue_data();
    void getControlValue();
    void clearFormInputs();
    void gridRowToControls();
    void gridRowGender_data();
    void gridRowGender();
    void dataSetToControls();
    void parseDateText_data();
    void parseDateText();
    void parseDateTextRefuses_data();
    void parseDateTextRefuses();
    void containsDigit_data();
    void containsDigit();
    void openCommonCodes();
    void askConfirm_data();
    void askConfirm();

private:
    // Returns whether the database was found and warns with the stored reason when it was not, so
    // the caller can skip.
    bool needDb();
    // Set once in initTestCase and false until then; every database slot checks it through needDb.
    bool m_dbOk = false;
    // Filled by TestDb::available with the reason the database could not be used.
    QString m_dbWhy;
};

namespace {
// The hint stored on the control under test; MessageScript expects exactly this text when a
// required input blocks.
const QString kHint = QStringLiteral("필수 항목을 입력해 주세요.");

// One control of a kind, named name, holding value:
//   edit, money, plainedit: the text; mask0 / mask1: a "####-##-##" mask saving without / with
//   literals, the text; mask: "<mask>|<text>"; combo: an editable combo's text; list: index into
//   ("", 김민준, 이서연); check, plaincheck: "Y" ticks; radio: selected index into (예, 아니오);
//   memo: the text; picker, image: nothing.
QWidget *makeControl(const QString &kind, const QString &name, const QString &value, QWidget *parent)
{
    // Stays null for an unknown kind, so every caller checks the result with QVERIFY before using
    // it.
    QWidget *w = nullptr;
    // edit and money use the kit widgets, while plainedit is a bare QLineEdit; the tests show the
    // routines treat the two differently.
    if (kind == QLatin1String("edit")) {
        auto *e = new Edit(parent);
        e->setText(value);
        w = e;
    } else if (kind == QLatin1String("money")) {
        auto *e = new MoneyEdit(parent);
        e->setText(value);
        w = e;
    } else if (kind == QLatin1String("plainedit")) {
        auto *e = new QLineEdit(parent);
        e->setText(value);
        w = e;
    } else if (kind.startsWith(QLatin1String("mask"))) {
        auto *e = new MaskEdit(parent);
        QString text = value;
        if (kind == QLatin1String("mask0")) {
            e->setEditMask(QStringLiteral("####-##-##;0;_"));
        } else if (kind == QLatin1String("mask1")) {
            e->setEditMask(QStringLiteral("####-##-##;1;_"));
        } else {
            e->setEditMask(value.section(QLatin1Char('|'), 0, 0));
            text = value.section(QLatin1Char('|'), 1);
        }
        e->setText(text);
        w = e;
    } else if (kind == QLatin1String("combo")) {
        auto *c = new ComboBox(parent);
        // Editable so setEditText can hold text that is not an item, such as an empty or a padded
        // string.
        c->setEditable(true);
        c->addItems({QStringLiteral("기타")});
        c->setEditText(value);
        w = c;
    } else if (kind == QLatin1String("list")) {
        auto *c = new ComboBox(parent);
        // The first item is empty, so index 0 counts as no choice in the required check, the same
        // as -1.
        c->addItems({QString(), QStringLiteral("김민준"), QStringLiteral("이서연")});
        // "-1" converts to -1, which leaves the combo with no current item.
        c->setCurrentIndex(value.toInt());
        w = c;
    } else if (kind == QLatin1String("check")) {
        auto *c = new CheckBox(parent);
        // Any value other than "Y" leaves the box unticked.
        c->setChecked(value == QLatin1String("Y"));
        w = c;
    } else if (kind == QLatin1String("plaincheck")) {
        auto *c = new QCheckBox(parent);
        c->setChecked(value == QLatin1String("Y"));
        w = c;
    } else if (kind == QLatin1String("radio")) {
        auto *r = new RadioGroup(parent);
        r->setItems({QStringLiteral("예"), QStringLiteral("아니오")});
        // An empty value maps to -1, meaning no item selected; otherwise toInt gives the item
        // index.
        r->setItemIndex(value.isEmpty() ? -1 : value.toInt());
        w = r;
    } else if (kind == QLatin1String("memo")) {
        auto *m = new MemoEdit(parent);
        m->setText(value);
        w = m;
    } else if (kind == QLatin1String("picker")) {
        w = new DatePicker(parent);
    } else if (kind == QLatin1String("image")) {
        w = new Image(parent);
    }
    // Named only when a widget was made; the grid and data-set tests show that the routines find
    // controls by this object name.
    if (w)
        w->setObjectName(name);
    return w;
}

// Shows and activates the form and waits until it is the active window, because the hasFocus
// checks only hold in an active window. A failed wait is recorded by QVERIFY but only returns from
// this helper.
void showActive(QWidget *form)
{
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

// Rebuilds q as a SELECT with no FROM clause, with one bound parameter per field aliased to the
// field's own name, and opens it. For example, {CheckYN, " Y "} gives "SELECT :CheckYN AS CheckYN"
// with " Y " bound, so the result is a single record.
SqlQuery *selectValues(SqlConnection &c, SqlQuery &q, const QList<std::pair<QString, QString>> &fields)
{
    // Closed and cleared first, so a query that was used before starts from empty SQL.
    q.close();
    q.clearSql();
    QStringList columns;
    for (const auto &[name, value] : fields)
        columns << QStringLiteral(":%1 AS %1").arg(name);
    q.addSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
    // Values are bound rather than pasted into the text, so padding and encrypted text reach the
    // result unchanged.
    for (const auto &[name, value] : fields)
        q.bind(QLatin1Char(':') + name, value);
    q.open();
    Q_UNUSED(c);
    return &q;
}
} // namespace

void TestFormRoutines::initTestCase()
{
    // m_dbWhy receives the reason whenever no test database is available.
    m_dbOk = TestDb::available(&m_dbWhy);
    // Fills in a prefix and suffix only when no prefix is configured, so the cipher settings are
    // never empty during these tests; an existing prefix is left as it is.
    if (AppConfig::value(QStringLiteral("cipher"), QStringLiteral("prefix")).isEmpty()) {
        AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), QStringLiteral("Tq"));
        AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("suffix"), QStringLiteral("z"));
    }
}

bool TestFormRoutines::needDb()
{
    if (!m_dbOk)
        qWarning("%s", qPrintable(m_dbWhy));
    return m_dbOk;
}

void TestFormRoutines::checkRequiredInputs_data()
{
    // The state column names how the control is then exempted: hidden, disabled and readonly act
    // on the control, hiddenpanel hides its panel, and tag0 puts its Tag outside 1..100.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("state"); // hidden, disabled, readonly, hiddenpanel, tag0
    QTest::addColumn<bool>("blocks");

    // Only the two marker colours make an empty input required; white or an invalid colour on the
    // same empty edit lets it pass.
    const QColor m1 = Controls::markerColor1();
    const QColor m2 = Controls::markerColor2();
    const QColor white(Qt::white);
    QTest::newRow("edit empty, marker 1") << "edit"
                                          << "" << m1 << "" << true;
    QTest::newRow("edit empty, marker 2") << "edit"
                                          << "" << m2 << "" << true;
    QTest::newRow("edit empty, white") << "edit"
                                       << "" << white << "" << false;
    QTest::newRow("edit empty, no colour") << "edit"
                                           << "" << QColor() << "" << false;
    QTest::newRow("edit filled") << "edit"
                                 << "12가3456" << m1 << "" << false;
    // A space or "0" counts as filled for an edit, whereas a money edit holding 0 still blocks.
    QTest::newRow("edit holding a space") << "edit"
                                          << " " << m1 << "" << false;
    QTest::newRow("edit holding 0") << "edit"
                                    << "0" << m1 << "" << false;
    QTest::newRow("money 0, marker 2") << "money"
                                       << "0" << m2 << "" << true;
    QTest::newRow("money 0, white") << "money"
                                    << "0" << white << "" << false;
    QTest::newRow("money empty") << "money"
                                 << "" << m2 << "" << true;
    QTest::newRow("money filled") << "money"
                                  << "1000" << m2 << "" << false;
    // An empty date mask blocks whether it saves literals or not, but a partly filled one passes.
    QTest::newRow("mask ;0 empty") << "mask0"
                                   << "" << m2 << "" << true;
    QTest::newRow("mask ;1 empty") << "mask1"
                                   << "" << m2 << "" << true;
    QTest::newRow("mask filled") << "mask0"
                                 << "20240115" << m2 << "" << false;
    QTest::newRow("mask partly filled") << "mask1"
                                        << "2024" << m2 << "" << false;
    // A resident or business number counts only whole; other masks count once anything is in them.
    QTest::newRow("resident number whole") << "mask"
                                           << "######-#######;1;_|900202-1234567" << m2 << "" << false;
    // A resident number blocks when it is short or holds a stray sign, even though digits are
    // present.
    QTest::newRow("resident number short") << "mask"
                                           << "######-#######;1;_|900-2021234" << m2 << "" << true;
    QTest::newRow("resident number, a sign in it") << "mask"
                                                   << "######-#######;1;_|900202--123456" << m2 << "" << true;
    QTest::newRow("corporate number short") << "mask"
                                            << "######-#######;0;_|110111123" << m2 << "" << true;
    QTest::newRow("business number whole") << "mask"
                                           << "###-##-#####;1;_|123-45-67890" << m2 << "" << false;
    QTest::newRow("business number short") << "mask"
                                           << "###-##-#####;1;_|123-45-678" << m2 << "" << true;
    // White on the same short business number lets it through, so the colour is decided before
    // completeness.
    QTest::newRow("business number short, white") << "mask"
                                                  << "###-##-#####;1;_|123-45-678" << white << "" << false;
    // A ten-digit mask holding only eight digits passes, since only resident and business numbers
    // must be whole.
    QTest::newRow("contract number short") << "mask"
                                           << "##########;0;_|10000123" << m2 << "" << false;
    QTest::newRow("radio none") << "radio"
                                << "" << m1 << "" << true;
    QTest::newRow("radio chosen") << "radio"
                                  << "1" << m1 << "" << false;
    QTest::newRow("combo no text") << "combo"
                                   << "" << m1 << "" << true;
    QTest::newRow("combo text") << "combo"
                                << "기타" << m1 << "" << false;
    // -1 means no current item and 0 picks the empty first item; both block.
    QTest::newRow("list none") << "list"
                               << "-1" << m1 << "" << true;
    QTest::newRow("list empty item") << "list"
                                     << "0" << m1 << "" << true;
    QTest::newRow("list chosen") << "list"
                                 << "1" << m1 << "" << false;
    // Hidden, disabled and read-only states all exempt an empty edit.
    QTest::newRow("hidden edit") << "edit"
                                 << "" << m1 << "hidden" << false;
    QTest::newRow("disabled edit") << "edit"
                                   << "" << m1 << "disabled" << false;
    QTest::newRow("read-only edit") << "edit"
                                    << "" << m1 << "readonly" << false;
    QTest::newRow("read-only money 0") << "money"
                                       << "0" << m2 << "readonly" << false;
    QTest::newRow("read-only mask") << "mask0"
                                    << "" << m2 << "readonly" << false;
    QTest::newRow("hidden mask") << "mask0"
                                 << "" << m2 << "hidden" << false;
    QTest::newRow("hidden radio") << "radio"
                                  << "" << m1 << "hidden" << false;
    QTest::newRow("disabled radio") << "radio"
                                    << "" << m1 << "disabled" << false;
    QTest::newRow("hidden combo") << "list"
                                  << "-1" << m1 << "hidden" << false;
    QTest::newRow("disabled combo") << "combo"
                                    << "" << m1 << "disabled" << false;
    // Read-only exempts edits and mask edits only.
    QTest::newRow("read-only radio") << "radio"
                                     << "" << m1 << "readonly" << true;
    QTest::newRow("read-only combo") << "list"
                                     << "-1" << m1 << "readonly" << true;
    // A container hidden around it leaves the control's own flag visible.
    QTest::newRow("edit in a hidden panel") << "edit"
                                            << "" << m1 << "hiddenpanel" << true;
    // Tag 0 falls below the range 1..100 passed to CheckRequiredInputs, so the empty edit is not
    // checked.
    QTest::newRow("tag outside the range") << "edit"
                                           << "" << m1 << "tag0" << false;
    // Memo, plain QLineEdit and check box pass even when they are empty and marked.
    QTest::newRow("memo is never checked") << "memo"
                                           << "" << m1 << "" << false;
    QTest::newRow("plain edit is never checked") << "plainedit"
                                                 << "" << m1 << "" << false;
    QTest::newRow("check box is never checked") << "check"
                                                << "N" << m1 << "" << false;
}

void TestFormRoutines::checkRequiredInputs()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QColor, color);
    QFETCH(QString, state);
    QFETCH(bool, blocks);

    // The form owns the panel, the control and the other edit, so all of them are freed when it
    // leaves scope.
    QWidget form;
    auto *panel = new QWidget(&form);
    panel->resize(300, 200);
    QWidget *w = makeControl(kind, QStringLiteral("Input"), value, panel);
    QVERIFY(w);
    // Tag 1 lies inside the range 1..100 used below; the tag0 state gives 0 so the control falls
    // outside it.
    w->setProperty("Tag", state == QLatin1String("tag0") ? 0 : 1);
    w->setProperty("Hint", kHint);
    w->setProperty("Color", color);
    // Placed at y 250, below the 300×200 panel, so the two do not overlap.
    auto *other = new Edit(&form); // takes the focus first
    other->move(0, 250);
    showActive(&form);
    // Focus goes to the other edit after showing, so focus on w later can only come from the
    // routine.
    other->setFocus();
    // States are applied after the form is shown; for hiddenpanel only the panel is hidden and w's
    // own flag is left alone.
    if (state == QLatin1String("hidden"))
        w->hide();
    else if (state == QLatin1String("disabled"))
        w->setEnabled(false);
    else if (state == QLatin1String("readonly"))
        QVERIFY(w->setProperty("readOnly", true));
    else if (state == QLatin1String("hiddenpanel"))
        panel->hide();

    MessageScript script;
    // The hint is expected only when the row should block, so a pass shows no message.
    if (blocks)
        script.expect(kHint);
    // The routine returns false when an input blocks, hence the comparison with !blocks.
    QCOMPARE(CheckRequiredInputs(&form, 1, 100), !blocks);
    QVERIFY(script.allShown());
    if (blocks) {
        QCOMPARE(script.seen().size(), 1);
        QCOMPARE(script.seen().first().style, 4);
        // Only rows with no state check that the routine moved focus onto the blocking control.
        if (state.isEmpty())
            QVERIFY(w->hasFocus());
    }
}

void TestFormRoutines::creationOrderDecidesWhichIsReported()
{
    QWidget form;
    auto *later = new QWidget(&form); // a container created after the first input
    auto *first = new Edit(&form);
    first->setObjectName(QStringLiteral("First"));
    auto *second = new MoneyEdit(&form);
    auto *third = new MaskEdit(later);
    third->setEditMask(QStringLiteral("####-##-##;0;_"));
    // Each input gets Tag 5, marker colour 2 and a numbered hint, and sits 30 pixels below the one
    // before.
    int n = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{first, second, third}) {
        w->setProperty("Tag", 5);
        w->setProperty("Color", Controls::markerColor2());
        w->setProperty("Hint", QStringLiteral("입력 %1").arg(++n));
        w->move(0, 30 * n);
    }
    first->raise();          // last in the stacking order
    first->setParent(later); // and now inside a container created after it
    showActive(&form);

    // Each round fills the input just reported, so the next call reports the next one, until none
    // is left and the call passes.
    MessageScript script;
    script.expect(QStringLiteral("입력 1"));
    QVERIFY(!CheckRequiredInputs(&form, 1, 10));
    QVERIFY(first->hasFocus());
    first->setText(QStringLiteral("x"));
    script.expect(QStringLiteral("입력 2"));
    QVERIFY(!CheckRequiredInputs(&form, 1, 10));
    QVERIFY(second->hasFocus());
    // A money edit needs a non-zero amount to pass.
    second->setText(QStringLiteral("5000"));
    script.expect(QStringLiteral("입력 3"));
    QVERIFY(!CheckRequiredInputs(&form, 1, 10));
    QVERIFY(third->hasFocus());
    // A whole date fills the ;0 mask, so the form now passes.
    third->setText(QStringLiteral("20240115"));
    QVERIFY(CheckRequiredInputs(&form, 1, 10));
    // The range bounds are included; outside them nothing is checked.
    first->clear();
    // Range 6..10 leaves Tag 5 out, so the emptied first edit passes; 5..5 takes it in and reports
    // it again.
    QVERIFY(CheckRequiredInputs(&form, 6, 10));
    script.expect(QStringLiteral("입력 1"));
    QVERIFY(!CheckRequiredInputs(&form, 5, 5));
    QVERIFY(script.allShown());
    // A null form has nothing to check and passes.
    QVERIFY(CheckRequiredInputs(nullptr, 0, 100));
}

void TestFormRoutines::getControlValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("result");
    // Date masks give digits only, whether they save literals or not; an empty ;1 mask whose
    // display is only dashes gives "".
    QTest::newRow("mask ;0 date") << "mask0"
                                  << "SaleDay"
                                  << "20240115" << 0 << "20240115";
    QTest::newRow("mask ;1 date") << "mask1"
                                  << "SaleDay"
                                  << "20240115" << 0 << "20240115";
    QTest::newRow("mask ;0 empty") << "mask0"
                                   << "SaleDay"
                                   << "" << 0 << "";
    QTest::newRow("mask ;1 empty: -  -") << "mask1"
                                         << "SaleDay"
                                         << "" << 0 << "";
    QTest::newRow("mask ;1 part") << "mask1"
                                  << "SaleDay"
                                  << "2024011" << 0 << "2024011";
    // Masks whose display would be literals alone (one dash, separate dashes, a double dash) all
    // read back as empty.
    QTest::newRow("resident number empty: -") << "mask"
                                              << "JuminNo"
                                              << "######-#######;1;_|" << 0 << "";
    QTest::newRow("resident number") << "mask"
                                     << "JuminNo"
                                     << "######-#######;1;_|9001011234567" << 0 << "9001011234567";
    QTest::newRow("business number empty: -  -") << "mask"
                                                 << "WorkNo"
                                                 << "###-##-#####;1;_|" << 0 << "";
    QTest::newRow("double dash empty: --") << "mask"
                                           << "Code"
                                           << "##--##;1;_|" << 0 << "";
    QTest::newRow("money") << "money"
                           << "SaleAmt"
                           << "1234567" << 0 << "1234567";
    // Money drops spaces and thousands separators but keeps the sign, so " -5,000 " gives "-5000".
    QTest::newRow("money negative with spaces") << "money"
                                                << "SaleAmt"
                                                << " -5,000 " << 0 << "-5000";
    QTest::newRow("money empty") << "money"
                                 << "SaleAmt"
                                 << "" << 0 << "";
    // Edits and plain edits trim surrounding whitespace, tabs included, and keep inner commas and
    // dashes; the editable combo below returns its text untrimmed.
    QTest::newRow("edit trimmed") << "edit"
                                  << "BuyName"
                                  << "  홍길동 \t" << 0 << "홍길동";
    QTest::newRow("edit keeps commas and dashes") << "edit"
                                                  << "Tel"
                                                  << "010-1234-5678, 2" << 0 << "010-1234-5678, 2";
    QTest::newRow("plain edit trimmed") << "plainedit"
                                        << "SeekName"
                                        << " 김 " << 0 << "김";
    QTest::newRow("combo untrimmed") << "combo"
                                     << "CarColor"
                                     << " 검정 " << 0 << " 검정 ";
    // A list returns the item text at its index, so 2 gives the third item and -1 gives "".
    QTest::newRow("list item") << "list"
                               << "EmpName"
                               << "2" << 0 << "이서연";
    QTest::newRow("list none") << "list"
                               << "EmpName"
                               << "-1" << 0 << "";
    // Check boxes, kit or plain, read as "Y" or "N".
    QTest::newRow("check ticked") << "check"
                                  << "CheckYN"
                                  << "Y" << 0 << "Y";
    QTest::newRow("check unticked") << "check"
                                    << "CheckYN"
                                    << "N" << 0 << "N";
    QTest::newRow("plain check ticked") << "plaincheck"
                                        << "PrintYN"
                                        << "Y" << 0 << "Y";
    // RGDemoYN gives Y for item 0 and N for item 1 or for none; RGVatYN with Tag 1 gives Y for
    // item 1; RGGbn gives the chosen caption, or "" when none is chosen.
    QTest::newRow("YN group, first item") << "radio"
                                          << "RGDemoYN"
                                          << "0" << 0 << "Y";
    QTest::newRow("YN group, second item") << "radio"
                                           << "RGDemoYN"
                                           << "1" << 0 << "N";
    QTest::newRow("YN group, none") << "radio"
                                    << "RGDemoYN"
                                    << "" << 0 << "N";
    QTest::newRow("YN group, tag 1") << "radio"
                                     << "RGVatYN"
                                     << "1" << 1 << "Y";
    QTest::newRow("group caption") << "radio"
                                   << "RGGbn"
                                   << "1" << 0 << "아니오";
    QTest::newRow("group none") << "radio"
                                << "RGGbn"
                                << "" << 0 << "";
    // A memo's line breaks come back as CR LF and its trailing space is kept.
    QTest::newRow("memo") << "memo"
                          << "Memo"
                          << "첫줄\n둘째줄 " << 0 << "첫줄\r\n둘째줄 ";
    // A date picker and an image both read as empty.
    QTest::newRow("date picker") << "picker"
                                 << "DPSaleDay"
                                 << "" << 0 << "";
    QTest::newRow("image") << "image"
                           << "CarPhoto"
                           << "" << 0 << "";
}

void TestFormRoutines::getControlValue()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, tag);
    QFETCH(QString, result);
    QWidget form;
    QWidget *w = makeControl(kind, name, value, &form);
    QVERIFY(w);
    // Tag is set before reading because the RGVatYN row expects Y with Tag 1.
    w->setProperty("Tag", tag);
    QCOMPARE(GetControlValue(w), result);
    // A null control reads as a null QString.
    QCOMPARE(GetControlValue(nullptr), QString());
}

void TestFormRoutines::clearFormInputs()
{
    QWidget form;
    // put makes a control through makeControl and sets its Tag; the static_casts below rely on
    // each kind matching the cast type.
    auto put = [&form](const QString &kind, const QString &name, const QString &value, int tag) {
        QWidget *w = makeControl(kind, name, value, &form);
        w->setProperty("Tag", tag);
        return w;
    };
    auto *edit =
        static_cast<Edit *>(put(QStringLiteral("edit"), QStringLiteral("BuyName"), QStringLiteral("홍"), 1));
    auto *money = static_cast<MoneyEdit *>(
        put(QStringLiteral("money"), QStringLiteral("SaleAmt"), QStringLiteral("5000"), 100));
    auto *mask = static_cast<MaskEdit *>(
        put(QStringLiteral("mask0"), QStringLiteral("RegDay"), QStringLiteral("20240115"), 50));
    auto *memo =
        static_cast<MemoEdit *>(put(QStringLiteral("memo"), QStringLiteral("Memo"), QStringLiteral("a"), 1));
    auto *combo = static_cast<ComboBox *>(
        put(QStringLiteral("combo"), QStringLiteral("CarColor"), QStringLiteral("검정"), 1));
    auto *list = static_cast<ComboBox *>(
        put(QStringLiteral("list"), QStringLiteral("EmpName"), QStringLiteral("2"), 1));
    // A plain QComboBox is expected back at index 0 after clearing, while the kit list goes to -1.
    auto *plainList = new QComboBox(&form);
    plainList->addItems({QStringLiteral("전체"), QStringLiteral("매도"), QStringLiteral("매입")});
    plainList->setCurrentIndex(2);
    plainList->setProperty("Tag", 1);
    auto *radio = static_cast<RadioGroup *>(
        put(QStringLiteral("radio"), QStringLiteral("RGGbn"), QStringLiteral("1"), 1));
    auto *check = static_cast<CheckBox *>(
        put(QStringLiteral("check"), QStringLiteral("CheckYN"), QStringLiteral("Y"), 1));
    auto *plainCheck = static_cast<QCheckBox *>(
        put(QStringLiteral("plaincheck"), QStringLiteral("PrtYN"), QStringLiteral("Y"), 1));
    auto *image =
        static_cast<Image *>(put(QStringLiteral("image"), QStringLiteral("CarPhoto"), QString(), 1));
    // An 8×8 red pixmap gives the image a picture to lose.
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    image->setPicture(picture);
    auto *options = new CheckListBox(&form);
    options->setItems({QStringLiteral("선루프"), QStringLiteral("내비게이션")});
    options->setChecked(1, true);
    options->setProperty("Tag", 1);
    // Three columns by four rows, with a number in column 0 and a value in column 1 for rows 1 to
    // 3. After clearing, 2 rows are expected, with row 1's number kept and its value emptied.
    auto *grid = new StringGrid(&form);
    grid->setProperty("Tag", 1);
    grid->setColCount(3);
    grid->setRowCount(4);
    for (int r = 1; r < 4; ++r) {
        grid->setCells(0, r, QString::number(r));
        grid->setCells(1, r, QStringLiteral("값%1").arg(r));
    }
    // The picker's edit is emptied whatever its own Tag.
    auto *saleDay = static_cast<MaskEdit *>(
        put(QStringLiteral("mask0"), QStringLiteral("SaleDay"), QStringLiteral("20200101"), 0));
    auto *picker =
        static_cast<DatePicker *>(put(QStringLiteral("picker"), QStringLiteral("DPSaleDay"), QString(), 1));
    // Set away from the pinned date so that the reset to today shows.
    picker->setDate(QDate(2020, 1, 1));
    // Left alone: Tag outside the range, plain edits.
    auto *tag0 = static_cast<Edit *>(
        put(QStringLiteral("edit"), QStringLiteral("ShopNo"), QStringLiteral("000123"), 0));
    auto *tag200 = static_cast<Edit *>(
        put(QStringLiteral("edit"), QStringLiteral("SeekName"), QStringLiteral("김"), 200));
    auto *plainEdit = static_cast<QLineEdit *>(
        put(QStringLiteral("plainedit"), QStringLiteral("Note"), QStringLiteral("메모"), 1));

    // Fixes today at 2031-03-04 for as long as pin lives; the cleared picker is expected to show
    // this date.
    const ClockPin pin(QDate(2031, 3, 4));
    // Clears inputs with Tag in 1..100; ShopNo at 0 and SeekName at 200 are outside the range, and
    // the plain edit is left alone by kind.
    ClearFormInputs(&form, 1, 100);

    QCOMPARE(edit->text(), QString());
    QCOMPARE(money->text(), QString());
    // Checked through GetControlValue, which drops the mask's literals, rather than through the
    // raw display text.
    QCOMPARE(GetControlValue(mask), QString());
    QCOMPARE(memo->toPlainText(), QString());
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(plainList->currentIndex(), 0);
    QCOMPARE(radio->itemIndex(), -1);
    QVERIFY(!check->isChecked());
    QVERIFY(!plainCheck->isChecked());
    QVERIFY(!image->hasPicture());
    QVERIFY(!options->isChecked(1));
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->cells(0, 1), QStringLiteral("1"));
    QCOMPARE(grid->cells(1, 1), QString());
    QCOMPARE(picker->date(), QDate(2031, 3, 4));
    QCOMPARE(GetControlValue(saleDay), QString());
    QCOMPARE(tag0->text(), QStringLiteral("000123"));
    QCOMPARE(tag200->text(), QStringLiteral("김"));
    QCOMPARE(plainEdit->text(), QStringLiteral("메모"));

    ClearFormInputs(nullptr, 0, 100); // nothing, no crash
}

void TestFormRoutines::gridRowToControls()
{
    const QString jumin = QStringLiteral("900101-1234567");
    // Ten column descriptions, default-built and then filled from fields; column 0 has no field
    // name and so fills no control.
    std::array<TGridValue, 10> columns;
    const std::array<std::pair<QString, GridType>, 10> fields = {{{QString(), gvNormal},
                                                                  {QStringLiteral("OldCarNo"), gvNormal},
                                                                  {QStringLiteral("SaleJumin"), gvJuminNo},
                                                                  {QStringLiteral("BuyJumin"), gvJuminNo},
                                                                  {QStringLiteral("CheckYN"), gvNormal},
                                                                  {QStringLiteral("RegGbn"), gvNormal},
                                                                  {QStringLiteral("Memo"), gvNormal},
                                                                  {QStringLiteral("EmpName"), gvNormal},
                                                                  {QStringLiteral("SaleAmt"), gvInt},
                                                                  {QStringLiteral("CarName"), gvNormal}}};
    StringGrid grid;
    grid.setColCount(int(columns.size()));
    grid.setRowCount(3);
    // Row 2 holds the data: a plate with spaces, an encrypted resident number, an empty cell, and
    // values for the check, radio, memo, list, money and car-name controls.
    const QStringList row2 = {QStringLiteral("2"),          QStringLiteral(" 12가3456 "),
                              EncryptText(jumin),           QString(),
                              QStringLiteral("Y"),          QStringLiteral("매매"),
                              QStringLiteral("줄1\r\n줄2"), QStringLiteral("이서연"),
                              QStringLiteral("15000000"),   QStringLiteral("쏘나타")};
    for (int c = 0; c < int(columns.size()); ++c) {
        columns[c].FieldName = fields[c].first;
        columns[c].Format = fields[c].second;
        // Row 1 gets filler text, so a copy from the wrong row would show.
        grid.setCells(c, 1, QStringLiteral("row 1"));
        grid.setCells(c, 2, row2.at(c));
    }
    // The grid's current row is 2, and the routine copies from that row.
    grid.setRow(2);

    QWidget form;
    // carNo is named OldCarNo and oldCarNo OldOldCarNo; both are expected to get the plate, as is
    // the lowercase oldsalejumin for SaleJumin, so names match without regard to case.
    auto *carNo = new Edit(&form);
    carNo->setObjectName(QStringLiteral("OldCarNo"));
    auto *oldCarNo = new Edit(&form);
    oldCarNo->setObjectName(QStringLiteral("OldOldCarNo"));
    auto *saleJumin = new MaskEdit(&form);
    saleJumin->setObjectName(QStringLiteral("SaleJumin"));
    saleJumin->setEditMask(QStringLiteral("######-#######;1;_"));
    auto *oldSaleJumin = new Edit(&form);
    oldSaleJumin->setObjectName(QStringLiteral("oldsalejumin"));
    auto *buyJumin = new Edit(&form);
    buyJumin->setObjectName(QStringLiteral("BuyJumin"));
    auto *check = new CheckBox(&form);
    check->setObjectName(QStringLiteral("CheckYN"));
    auto *regGbn = new RadioGroup(&form);
    regGbn->setObjectName(QStringLiteral("RegGbn"));
    // Two items share the caption "매매", and the later one is expected to be chosen.
    regGbn->setItems({QStringLiteral("매매"), QStringLiteral("알선"), QStringLiteral("매매")});
    auto *memo = new MemoEdit(&form);
    memo->setObjectName(QStringLiteral("Memo"));
    auto *emp = new ComboBox(&form);
    emp->setObjectName(QStringLiteral("EmpName"));
    emp->addItems({QString(), QStringLiteral("김민준"), QStringLiteral("이서연")});
    auto *amt = new MoneyEdit(&form);
    amt->setObjectName(QStringLiteral("SaleAmt"));
    auto *carName = new Edit(&form);
    carName->setObjectName(QStringLiteral("CarName"));
    // CarName is the tenth column, which first(9) cuts off in the first call, so its text must
    // stay.
    carName->setText(QStringLiteral("그대로"));

    // startCol 1 with the first nine columns leaves out column 0 and CarName.
    GridRowToControls(&form, &grid, 1, std::span<const TGridValue>(columns).first(9));

    // The plate is expected with its surrounding spaces trimmed.
    QCOMPARE(carNo->text(), QStringLiteral("12가3456"));
    QCOMPARE(oldCarNo->text(), QStringLiteral("12가3456"));
    // SaleJumin has the gvJuminNo format, so EncryptText(jumin) is deciphered back to jumin before
    // filling.
    QCOMPARE(saleJumin->displayText(), jumin);
    QCOMPARE(oldSaleJumin->text(), jumin);
    QCOMPARE(buyJumin->text(), QString()); // an empty cell is not deciphered
    QVERIFY(check->isChecked());
    QCOMPARE(regGbn->itemIndex(), 2); // the last item with that caption
    QCOMPARE(memo->text(), QStringLiteral("줄1\r\n줄2"));
    QCOMPARE(emp->currentIndex(), 2);
    // gvInt shows thousands separators, so 15000000 becomes 15,000,000.
    QCOMPARE(amt->text(), QStringLiteral("15,000,000"));
    QCOMPARE(carName->text(), QStringLiteral("그대로")); // beyond the table given

    // Columns before startCol are not copied.
    carNo->clear();
    GridRowToControls(&form, &grid, 2, columns);
    QCOMPARE(carNo->text(), QString());
    // Column 9 now lies inside the ten columns passed, so CarName takes the row's value.
    QCOMPARE(carName->text(), QStringLiteral("쏘나타"));
}

void TestFormRoutines::gridRowGender_data()
{
    // A field named Gender maps M to item 0 and F to item 1; any other cell, including an empty
    // one or the caption itself, leaves no item selected.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("index");
    QTest::newRow("M") << "M" << 0;
    QTest::newRow("F") << "F" << 1;
    QTest::newRow("X") << "X" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("caption is not matched") << "여" << -1;
}

void TestFormRoutines::gridRowGender()
{
    QFETCH(QString, cell);
    QFETCH(int, index);
    // Only column 1 has a field name; the Format of both columns stays at its default.
    std::array<TGridValue, 2> columns;
    columns[1].FieldName = QStringLiteral("Gender");
    StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(2);
    grid.setCells(1, 1, cell);
    grid.setRow(1);
    QWidget form;
    auto *gender = new RadioGroup(&form);
    gender->setObjectName(QStringLiteral("Gender"));
    gender->setItems({QStringLiteral("남"), QStringLiteral("여")});
    // Item 0 is preselected so that an unmatched cell visibly clears it to -1.
    gender->setItemIndex(0);
    auto *oldGender = new RadioGroup(&form); // not named Gender: by caption
    oldGender->setObjectName(QStringLiteral("OldGender"));
    oldGender->setItems({QStringLiteral("남"), QStringLiteral("여")});
    GridRowToControls(&form, &grid, 1, columns);
    QCOMPARE(gender->itemIndex(), index);
    // OldGender is matched by caption: only the cell "여" picks item 1, and M and F leave it
    // unselected.
    QCOMPARE(oldGender->itemIndex(), cell == QStringLiteral("여") ? 1 : -1);
}

void TestFormRoutines::dataSetToControls()
{
    if (!needDb())
        QSKIP("no test database");
    // Reads through the central connection; q runs on it.
    auto c = TestDb::central();
    SqlQuery q(c.get());
    const QString jumin = QStringLiteral("800202-2345678");
    const QString stored = EncryptText(jumin);
    // A one-row query whose columns name the controls. Padded and lowercase values check trimming
    // and name matching without regard to case, and NoControl has no control to fill.
    selectValues(*c, q,
                 {{QStringLiteral("CheckYN"), QStringLiteral(" Y ")},
                  {QStringLiteral("PlainYN"), QStringLiteral("Y")},
                  {QStringLiteral("JuminNo"), QStringLiteral(" ") + stored},
                  {QStringLiteral("SaleJumin"), stored},
                  {QStringLiteral("oldcarno"), QStringLiteral(" 12가3456 ")},
                  {QStringLiteral("EmpName"), QStringLiteral(" 이서연 ")},
                  {QStringLiteral("InsureName"), QStringLiteral("없는보험")},
                  {QStringLiteral("CarColor"), QStringLiteral(" 진주색 ")},
                  {QStringLiteral("RegGbn"), QStringLiteral(" 매매")},
                  {QStringLiteral("BuyGbn"), QStringLiteral("법인")},
                  {QStringLiteral("Memo"), QStringLiteral(" 첫줄\r\n둘째줄 ")},
                  {QStringLiteral("SaleAmt"), QStringLiteral("2500000")},
                  {QStringLiteral("NoControl"), QStringLiteral("x")}});
    QCOMPARE(q.recordCount(), 1);

    QWidget form;
    auto *check = new CheckBox(&form);
    check->setObjectName(QStringLiteral("CheckYN"));
    auto *plainCheck = new QCheckBox(&form);
    plainCheck->setObjectName(QStringLiteral("PlainYN"));
    auto *juminNo = new MaskEdit(&form);
    juminNo->setObjectName(QStringLiteral("JuminNo"));
    juminNo->setEditMask(QStringLiteral("######-#######;1;_"));
    auto *saleJumin = new Edit(&form);
    saleJumin->setObjectName(QStringLiteral("SaleJumin"));
    auto *carNo = new Edit(&form);
    carNo->setObjectName(QStringLiteral("OldCarNo"));
    auto *emp = new ComboBox(&form);
    emp->setObjectName(QStringLiteral("EmpName"));
    emp->addItems({QString(), QStringLiteral("김민준"), QStringLiteral("이서연")});
    auto *insure = new ComboBox(&form);
    insure->setObjectName(QStringLiteral("InsureName"));
    insure->addItems({QString(), QStringLiteral("가보험")});
    // Preselected so that a value with no equal item is seen to clear it.
    insure->setCurrentIndex(1);
    auto *color = new ComboBox(&form);
    color->setObjectName(QStringLiteral("CarColor"));
    color->setEditable(true);
    auto *regGbn = new RadioGroup(&form);
    regGbn->setObjectName(QStringLiteral("RegGbn"));
    regGbn->setItems({QStringLiteral("알선"), QStringLiteral("매매")});
    // Item 0 is preselected; the padded " 매매" must leave it unchanged.
    regGbn->setItemIndex(0);
    auto *buyGbn = new RadioGroup(&form);
    buyGbn->setObjectName(QStringLiteral("BuyGbn"));
    // Two items share a caption, and the later one is expected.
    buyGbn->setItems({QStringLiteral("법인"), QStringLiteral("개인"), QStringLiteral("법인")});
    auto *memo = new MemoEdit(&form);
    memo->setObjectName(QStringLiteral("Memo"));
    auto *amt = new MoneyEdit(&form);
    amt->setObjectName(QStringLiteral("SaleAmt"));
    // KeepMe has no column, so its text must survive.
    auto *keep = new Edit(&form);
    keep->setObjectName(QStringLiteral("KeepMe"));
    keep->setText(QStringLiteral("그대로"));

    // Fills each control from the field of the current record that shares its name.
    DataSetToControls(&form, q);

    QVERIFY(check->isChecked());
    QVERIFY(!plainCheck->isChecked()); // plain check boxes are not filled
    // A MaskEdit is deciphered, so the encrypted value with a leading space still shows as jumin.
    QCOMPARE(juminNo->displayText(), jumin);
    QCOMPARE(saleJumin->text(), stored); // an edit is never deciphered
    QCOMPARE(carNo->text(), QStringLiteral("12가3456"));
    QCOMPARE(emp->currentIndex(), 2);
    QCOMPARE(insure->currentIndex(), -1); // no equal item: none
    QCOMPARE(color->currentText(), QStringLiteral("진주색"));
    QCOMPARE(regGbn->itemIndex(), 0); // " 매매" is compared untrimmed: unchanged
    QCOMPARE(buyGbn->itemIndex(), 2);
    // The memo loses its outer spaces but keeps the inner CR LF.
    QCOMPARE(memo->text(), QStringLiteral("첫줄\r\n둘째줄"));
    QCOMPARE(amt->text(), QStringLiteral("2,500,000"));
    // Reading the money edit back strips the separators again.
    QCOMPARE(GetControlValue(amt), QStringLiteral("2500000"));
    QCOMPARE(keep->text(), QStringLiteral("그대로"));
}

void TestFormRoutines::parseDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // Six digits read as YYMMDD with the year in the 2000s: 240115 gives 2024-01-15, and 000229
    // gives the leap day of 2000.
    QTest::newRow("YYMMDD") << "240115" << QDate(2024, 1, 15);
    QTest::newRow("YYMMDD, year 2000") << "000229" << QDate(2000, 2, 29);
    // Text is trimmed first; eight digits, or ten characters with - or / separators, read as a
    // full date.
    QTest::newRow("YYYYMMDD between spaces") << " 20240115 " << QDate(2024, 1, 15);
    QTest::newRow("YYYY-MM-DD") << "2024-01-15" << QDate(2024, 1, 15);
    QTest::newRow("YYYY/MM/DD") << "2024/01/15" << QDate(2024, 1, 15);
    // Seven digits, empty text and a nine-character form fall back to today, which the slot fixes
    // at 2031-03-04.
    QTest::newRow("seven digits: today") << "2024011" << QDate(2031, 3, 4);
    QTest::newRow("empty: today") << "" << QDate(2031, 3, 4);
    QTest::newRow("nine characters: today") << "2024-0115" << QDate(2031, 3, 4);
}

void TestFormRoutines::parseDateText()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const ClockPin pin(QDate(2031, 3, 4));
    QCOMPARE(ParseDateText(text), date);
}

void TestFormRoutines::parseDateTextRefuses_data()
{
    QTest::addColumn<QString>("text");
    // Lengths the parser accepts but whose values are not a date (month 13, 30 February, letters,
    // day 0) throw ConvertError.
    QTest::newRow("month 13") << "20241315";
    QTest::newRow("30 February") << "990230";
    QTest::newRow("letters") << "2024ab15";
    QTest::newRow("day 00") << "2024-01-00";
}

void TestFormRoutines::parseDateTextRefuses()
{
    QFETCH(QString, text);
    // QVERIFY_THROWS_EXCEPTION checks the exception type; the second call catches it to check that
    // the message quotes the trimmed text.
    QVERIFY_THROWS_EXCEPTION(ConvertError, ParseDateText(text));
    try {
        ParseDateText(text);
    } catch (const ConvertError &e) {
        QVERIFY(e.message().contains(text.trimmed()));
    }
}

void TestFormRoutines::containsDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("digit");
    // Only ASCII 0 to 9 count as digits, so full-width digits return false.
    QTest::newRow("plate") << "12가3456" << true;
    QTest::newRow("letters") << "홍길동" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("nine at the end") << "abc9" << true;
    QTest::newRow("full-width digit") << QStringLiteral("１２") << false;
}

void TestFormRoutines::containsDigit()
{
    QFETCH(QString, text);
    QFETCH(bool, digit);
    QCOMPARE(ContainsDigit(text), digit);
}

void TestFormRoutines::openCommonCodes()
{
    if (!needDb())
        QSKIP("no test database");
    // Rows are written through an admin connection and read back through the central one.
    auto admin = TestDb::admin(QStringLiteral("QUORVEN"));
    // Removes groups 901 to 903 both before and after the test, so a run leaves no rows behind.
    const QString cleanup =
        QStringLiteral("DELETE FROM TBL_CommonCode WHERE GroupCode IN ('901', '902', '903')");
    TestDb::exec(*admin, cleanup);
    struct Row
    {
        const char *group;
        int codeGroupNo;
        const char *codeNo;
        const char *name;
        int listSeq;
        const char *use;
    };
    // Group 901 has a code in a later CodeGroupNo, two codes with equal ListSeq to be ordered by
    // name, and one unused code; 902 is a second group that is asked for, and 903 is one that is
    // left out.
    const Row rows[] = {{"901", 2, "01", "나중그룹", 1, "Y"}, {"901", 1, "02", "하양", 2, "Y"},
                        {"901", 1, "03", "검정", 2, "Y"},     {"901", 1, "04", "쓰지않음", 1, "N"},
                        {"902", 1, "01", "수동", 0, "Y"},     {"903", 1, "01", "다른그룹", 0, "Y"}};
    for (const Row &r : rows) {
        TestDb::exec(
            *admin,
            QStringLiteral("INSERT INTO TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, "
                           "CodeGroupName, ListSeq, UseYn) VALUES (:G, :GN, :N, :Name, :GName, :Seq, :Use)"),
            {{QStringLiteral("G"), QString::fromLatin1(r.group)},
             {QStringLiteral("GN"), r.codeGroupNo},
             {QStringLiteral("N"), QString::fromLatin1(r.codeNo)},
             {QStringLiteral("Name"), QString::fromUtf8(r.name)},
             {QStringLiteral("GName"), QStringLiteral("그룹%1").arg(r.codeGroupNo)},
             {QStringLiteral("Seq"), r.listSeq},
             {QStringLiteral("Use"), QString::fromLatin1(r.use)}});
    }

    auto central = TestDb::central();
    SqlQuery q(central.get());
    // Asks for groups 901 and 902 only.
    OpenCommonCodes(q, {QStringLiteral("901"), QStringLiteral("902")});
    // Only four columns are returned, in this order.
    QCOMPARE(q.fieldNames(), QStringList({QStringLiteral("GroupCode"), QStringLiteral("CodeName"),
                                          QStringLiteral("CodeGroupName"), QStringLiteral("CodeNo")}));
    QStringList got;
    // Walks every record from the first to the end of the result.
    for (q.first(); !q.eof(); q.next())
        got << q.str(QStringLiteral("GroupCode")) + QLatin1Char('/') + q.str(QStringLiteral("CodeName"));
    // CodeGroupNo, then ListSeq, then CodeName; unused codes and other groups left out.
    QCOMPARE(got, QStringList({QStringLiteral("902/수동"), QStringLiteral("901/검정"),
                               QStringLiteral("901/하양"), QStringLiteral("901/나중그룹")}));

    // Each code is one bound value: a quoted list or SQL text in it matches nothing.
    for (const QStringList &codes : {QStringList{QStringLiteral("'901','902'")},
                                     QStringList{QStringLiteral("901' OR '1'='1")}, QStringList{}}) {
        // The empty list also runs and yields an active result with no rows rather than failing.
        OpenCommonCodes(q, codes);
        QVERIFY(q.isActive());
        QCOMPARE(q.recordCount(), 0);
    }
    // A single group returns its one code, with CodeNo kept as stored, leading zero included.
    OpenCommonCodes(q, {QStringLiteral("903")});
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.str(QStringLiteral("CodeNo")), QStringLiteral("01"));

    TestDb::exec(*admin, cleanup);
}

void TestFormRoutines::askConfirm_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("confirmed");
    // Each row gives the scripted answer and the expected result: mrYes confirms and mrNo does
    // not.
    QTest::newRow("확인") << int(mrYes) << true;
    QTest::newRow("취소") << int(mrNo) << false;
}

void TestFormRoutines::askConfirm()
{
    QFETCH(int, answer);
    QFETCH(bool, confirmed);
    MessageScript script;
    // The script answers this text with the row's result instead of showing a modal box.
    script.expect(QStringLiteral("저장 하시겠습니까?"), answer);
    QCOMPARE(AskConfirm(QStringLiteral("저장 확인"), QStringLiteral("저장 하시겠습니까?")), confirmed);
    QCOMPARE(script.seen().size(), 1);
    const MessageRequest &r = script.seen().first();
    QCOMPARE(r.kind, MessageRequest::YesNo);
    QCOMPARE(r.caption, QStringLiteral("저장 확인"));
    // The text reaches the box wrapped in a FONT tag, while the caption passes unchanged.
    QCOMPARE(r.text, QStringLiteral("<FONT face=\"@굴림체\">저장 하시겠습니까?</FONT>"));
    // Two buttons, mapped in order to mrYes and mrNo.
    QCOMPARE(r.buttons, QStringList({QStringLiteral("확인"), QStringLiteral("취소")}));
    QCOMPARE(r.results, QList<int>({mrYes, mrNo}));
}

// Creates the application object that widget tests need and runs every private slot in declaration
// order.
QTEST_MAIN(TestFormRoutines)
#include "tst_formroutines.moc"
