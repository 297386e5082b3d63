#include "app/ChildForm.h"
#include "app/FormRegistry.h"

#include <QTest>
#include <memory>
#include <stdexcept>

// The windows the main window opens by name: made anew by their factories for the dealer handed
// over, found ignoring case, forms and runners apart.
class TestFormRegistry : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void createsByNameIgnoringCase_data();
    void createsByNameIgnoringCase();
    void unregisteredIsNone();
    void laterRegistrationReplaces();
    void runnersApartFromForms();
    void ledgerIsAForm();
    void factoryFailurePasses();
};

static const QString kForm = QStringLiteral("FrmRegistryTest");
static const QString kRunner = QStringLiteral("FrmRegistryRunner");
// The dealer a main window would hand over.
static const Dealer kDealer{};

static FormRegistry::FormFactory factoryOf(const QString &marker, int *made = nullptr)
{
    return [marker, made](const Dealer &dealer) {
        if (made)
            ++*made;
        auto *w = new TChildForm(dealer);
        w->setWindowTitle(marker);
        return w;
    };
}

void TestFormRegistry::cleanup()
{
    FormRegistry::UnregisterForm(kForm);
    FormRegistry::UnregisterRunner(kRunner);
}

void TestFormRegistry::createsByNameIgnoringCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("as registered") << kForm;
    QTest::newRow("lower case") << kForm.toLower();
    QTest::newRow("upper case") << kForm.toUpper();
}

void TestFormRegistry::createsByNameIgnoringCase()
{
    QFETCH(QString, name);
    int made = 0;
    FormRegistry::RegisterForm(kForm, factoryOf(QStringLiteral("one"), &made));
    QVERIFY(FormRegistry::IsFormRegistered(name));
    std::unique_ptr<TChildForm> first(FormRegistry::Create(name, kDealer));
    std::unique_ptr<TChildForm> second(FormRegistry::Create(name, kDealer));
    QVERIFY(first && second);
    // Each opening gets a window of its own.
    QVERIFY(first != second);
    QCOMPARE(made, 2);
    QCOMPARE(first->windowTitle(), QStringLiteral("one"));
    // Each is made for the dealer handed over, that one itself (not a copy), so that it follows a switch.
    QCOMPARE(&first->dealer(), &kDealer);
    QCOMPARE(&second->dealer(), &kDealer);
}

void TestFormRegistry::unregisteredIsNone()
{
    QVERIFY(!FormRegistry::IsFormRegistered(kForm));
    QCOMPARE(FormRegistry::Create(kForm, kDealer), nullptr);
    int made = 0;
    FormRegistry::RegisterForm(kForm, factoryOf(QStringLiteral("one"), &made));
    FormRegistry::UnregisterForm(kForm.toLower());
    QVERIFY(!FormRegistry::IsFormRegistered(kForm));
    QCOMPARE(FormRegistry::Create(kForm, kDealer), nullptr);
    QCOMPARE(made, 0);
}

void TestFormRegistry::laterRegistrationReplaces()
{
    FormRegistry::RegisterForm(kForm, factoryOf(QStringLiteral("one")));
    FormRegistry::RegisterForm(kForm.toUpper(), factoryOf(QStringLiteral("two")));
    std::unique_ptr<TChildForm> w(FormRegistry::Create(kForm, kDealer));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("two"));
}

void TestFormRegistry::runnersApartFromForms()
{
    int runs = 0;
    FormRegistry::RegisterRunner(kRunner, [&runs](TFrmMain *) { ++runs; });
    FormRegistry::RegisterForm(kForm, factoryOf(QStringLiteral("one")));
    QVERIFY(FormRegistry::IsRunnerRegistered(kRunner.toLower()));
    QVERIFY(!FormRegistry::IsFormRegistered(kRunner));
    QCOMPARE(FormRegistry::Create(kRunner, kDealer), nullptr);
    QVERIFY(!FormRegistry::IsRunnerRegistered(kForm));
    QVERIFY(!FormRegistry::FindRunner(kForm));
    const FormRegistry::Runner runner = FormRegistry::FindRunner(kRunner.toUpper());
    QVERIFY(runner);
    runner(nullptr);
    QCOMPARE(runs, 1);
    FormRegistry::UnregisterRunner(kRunner);
    QVERIFY(!FormRegistry::IsRunnerRegistered(kRunner));
    QVERIFY(!FormRegistry::FindRunner(kRunner));
    // The form of the same registry stays.
    QVERIFY(FormRegistry::IsFormRegistered(kForm));
}

void TestFormRegistry::ledgerIsAForm()
{
    int made = 0;
    FormRegistry::RegisterLedger(kForm, [&made](const Dealer &) -> TLedgerForm * {
        ++made;
        return nullptr;
    });
    QCOMPARE(FormRegistry::LedgerName(), kForm);
    QVERIFY(FormRegistry::IsFormRegistered(kForm.toLower()));
    QCOMPARE(FormRegistry::Create(kForm, kDealer), nullptr);
    QCOMPARE(made, 1);
}

void TestFormRegistry::factoryFailurePasses()
{
    // The main window opens a window under the action guard, which shows why it could not be built.
    FormRegistry::RegisterForm(kForm,
                               [](const Dealer &) -> TChildForm * { throw std::runtime_error("not built"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, FormRegistry::Create(kForm, kDealer));
}

QTEST_MAIN(TestFormRegistry)
#include "tst_formregistry.moc"
