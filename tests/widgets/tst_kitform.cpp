#include "lib/FormRoutines.h"
#include "support/MessageScript.h"
#include "ui_KitForm.h"
#include "widgets/Control.h"

#include <QTest>

// The kit promoted in a Designer form: properties set in the .ui reach the controls, and the
// controls are walked in the order of the .ui document although the form's z-order differs.
class TestKitForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void propertiesFromTheUiFile();
    void creationOrderIsDocumentOrder();
    void lookupByNameIgnoresCase_data();
    void lookupByNameIgnoresCase();
    void requiredInputsReportedInDocumentOrder();

private:
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<Ui::KitForm> m_ui;
};

void TestKitForm::init()
{
    m_form = std::make_unique<QWidget>();
    m_ui = std::make_unique<Ui::KitForm>();
    m_ui->setupUi(m_form.get());
}

void TestKitForm::cleanup()
{
    m_ui.reset();
    m_form.reset();
}

void TestKitForm::propertiesFromTheUiFile()
{
    QCOMPARE(m_ui->OldCarNo->tag(), 1);
    QCOMPARE(m_ui->OldCarNo->hint(), QStringLiteral("차량번호를 입력해 주세요."));
    QCOMPARE(m_ui->OldCarNo->color(), Controls::markerColor1());
    QCOMPARE(m_ui->OldCarNo->palette().color(QPalette::Base), Controls::markerColor1());
    QCOMPARE(m_ui->SaleDay->color(), Controls::markerColor2());
    QCOMPARE(m_ui->SaleDay->editMask(), QStringLiteral("####-##-##;0;_"));
    QCOMPARE(m_ui->SaleDay->displayText(), QStringLiteral("____-__-__"));
    QCOMPARE(m_ui->RGDemoYN->items(), QStringList({QStringLiteral("예"), QStringLiteral("아니오")}));
    QCOMPARE(m_ui->RGDemoYN->columns(), 2);
    QCOMPARE(m_ui->RGDemoYN->itemIndex(), -1);
    QCOMPARE(m_ui->CarOption->count(), 2);
    QCOMPARE(m_ui->CarOption->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(m_ui->PCaption->color(), Controls::fromBgr(0x0095C7F5));
    QVERIFY(m_ui->PCaption->autoFillBackground());
    // A plain widget carries the same names as dynamic properties.
    QCOMPARE(Controls::tag(m_ui->PlainCheck), 1);
    QCOMPARE(Controls::tag(m_ui->BtnExit), 0);
    QVERIFY(!Controls::color(m_ui->BtnExit).isValid());
}

void TestKitForm::creationOrderIsDocumentOrder()
{
    // uic raised OldCarNo last (its <zorder>), so the widget tree lists it after the others ...
    const QObjectList children = m_form->children();
    QCOMPARE(children.last(), m_ui->OldCarNo);
    QVERIFY(children.indexOf(m_ui->OldCarNo) > children.indexOf(m_ui->SaleDay));

    // ... but the walk follows the document.
    QStringList names;
    for (QWidget *w : Controls::inCreationOrder(m_form.get())) {
        if (dynamic_cast<Control *>(w))
            names << w->objectName();
    }
    const QStringList expected = {
        QStringLiteral("PCaption"),  QStringLiteral("OldCarNo"), QStringLiteral("SaleDay"),
        QStringLiteral("DPSaleDay"), QStringLiteral("SaleAmt"),  QStringLiteral("EmpName"),
        QStringLiteral("EmpNo"),     QStringLiteral("RGDemoYN"), QStringLiteral("CheckYN"),
        QStringLiteral("BuyName"),   QStringLiteral("CarMemo"),  QStringLiteral("CarOption"),
        QStringLiteral("CarPhoto")};
    QCOMPARE(names, expected);

    // Controls inside the caption panel and on tab pages are controls of the form; the parts of
    // composite controls are not.
    const QList<QWidget *> all = Controls::inCreationOrder(m_form.get());
    QVERIFY(all.contains(m_ui->BtnExit));
    QVERIFY(all.contains(m_ui->PlainCheck));
    for (QWidget *w : all) {
        bool part = false;
        for (QWidget *composite :
             {static_cast<QWidget *>(m_ui->DPSaleDay), static_cast<QWidget *>(m_ui->RGDemoYN),
              static_cast<QWidget *>(m_ui->CarOption), static_cast<QWidget *>(m_ui->CarMemo),
              static_cast<QWidget *>(m_ui->EmpName)})
            part = part || (w != composite && composite->isAncestorOf(w));
        QVERIFY2(!part, qPrintable(w->objectName()));
    }
}

void TestKitForm::lookupByNameIgnoresCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact") << QStringLiteral("SaleDay") << QStringLiteral("SaleDay");
    QTest::newRow("lower case") << QStringLiteral("saleday") << QStringLiteral("SaleDay");
    QTest::newRow("upper case") << QStringLiteral("OLDCARNO") << QStringLiteral("OldCarNo");
    QTest::newRow("on a tab page") << QStringLiteral("buyname") << QStringLiteral("BuyName");
    QTest::newRow("inside the caption panel") << QStringLiteral("btnexit") << QStringLiteral("BtnExit");
    QTest::newRow("part of a radio group") << QStringLiteral("qt_radiogroup_item0") << QString();
    QTest::newRow("part of a date picker") << QStringLiteral("qt_spinbox_lineedit") << QString();
    QTest::newRow("missing") << QStringLiteral("SaleDay2") << QString();
    QTest::newRow("empty name") << QString() << QString();
}

void TestKitForm::lookupByNameIgnoresCase()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    QWidget *w = Controls::find(m_form.get(), name);
    QCOMPARE(w ? w->objectName() : QString(), found);
}

void TestKitForm::requiredInputsReportedInDocumentOrder()
{
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

    // (control to fill, hint expected before filling it), in document order; EmpNo is hidden and the
    // Tag of RGDemoYN (0) is outside the range until the last call.
    MessageScript script;
    script.expect(QStringLiteral("차량번호를 입력해 주세요."));
    QVERIFY(!CheckRequiredInputs(m_form.get(), 1, 100));
    QVERIFY(m_ui->OldCarNo->hasFocus());
    m_ui->OldCarNo->setText(QStringLiteral("12가3456"));

    script.expect(QStringLiteral("판매일을 입력해 주세요."));
    QVERIFY(!CheckRequiredInputs(m_form.get(), 1, 100));
    QVERIFY(m_ui->SaleDay->hasFocus());
    m_ui->SaleDay->setText(QStringLiteral("20240115"));

    script.expect(QStringLiteral("판매금액을 입력해 주세요."));
    QVERIFY(!CheckRequiredInputs(m_form.get(), 1, 100));
    m_ui->SaleAmt->setText(QStringLiteral("15000000"));

    script.expect(QStringLiteral("담당사원을 선택해 주세요."));
    QVERIFY(!CheckRequiredInputs(m_form.get(), 1, 100));
    QVERIFY(m_ui->EmpName->hasFocus());
    m_ui->EmpName->setCurrentIndex(1);

    // BuyName sits on the tab page that is not shown; its own flag says visible, so it still counts.
    script.expect(QStringLiteral("매수인을 입력해 주세요."));
    QVERIFY(!CheckRequiredInputs(m_form.get(), 1, 100));
    m_ui->BuyName->setText(QStringLiteral("홍길동"));

    QVERIFY(CheckRequiredInputs(m_form.get(), 1, 100));
    script.expect(QStringLiteral("시승차 여부를 선택해 주세요."));
    QVERIFY(!CheckRequiredInputs(m_form.get(), 0, 100));
    QVERIFY(m_ui->RGDemoYN->hasFocus());
    QVERIFY(script.allShown());
}

QTEST_MAIN(TestKitForm)
#include "tst_kitform.moc"
