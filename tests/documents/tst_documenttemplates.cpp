#include "report/Report.h"

#include <QDir>
#include <QTest>

// The printing window's forms: each loads and lays out blank, carries the objects the window fills,
// and each content-only overlay holds only data objects, placed as on its full form.
class TestDocumentTemplates : public QObject
{
    Q_OBJECT

private slots:
    void formsCarryTheirDataObjects_data();
    void formsCarryTheirDataObjects();
    void overlaysKeepOnlyTheDataObjects_data();
    void overlaysKeepOnlyTheDataObjects();
};

namespace {
QStringList names(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

const char *const kYijeon2018 = "NowDate TopName TopJuminNo ShopName GoodNo SaleNo BuyName2 BuyName BuyJumin "
                                "BuyAddr BuyTel BuyHand SaleName "
                                "SaleJumin SaleAddr OldCarNo Km NewCarNo TotInsureCompany TotInsureStartDay "
                                "TotInsureEndDay WorkNo CBMeme "
                                "CBJngYu CBChoc CBSang CBGi";
const char *const kYijeonDJ = "NowDate GoodNo SaleNo ShopName TopName TopName1 TopJuminNo ShopAddr WorkNo "
                              "SaleAmt BuyName BuyName1 BuyJumin "
                              "BuyAddr BuyTel BuyHand SaleName SaleJumin SaleAddr OldCarNo Km NewCarNo "
                              "TotInsureCompany TotInsureStartDay "
                              "TotInsureEndDay CBMeme CBJngYu CBChoc CBSang CBGi";
} // namespace

void TestDocumentTemplates::formsCarryTheirDataObjects_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("heading"); // a fixed text the form shows
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("RepYijeon")
        << "RepYijeon"
        << "(별지 제14호서식) <개정 2015.7.7.>"
        << names("NowDate ShopAddr TopName TopJuminNo ShopName GoodNo SaleNo BuyName2 BuyName "
                 "BuyJumin BuyAddr BuyTel BuyHand SaleName SaleJumin SaleAddr OldCarNo Km "
                 "NewCarNo TotInsureCompany TotInsureStartDay TotInsureEndDay BuyLawCode "
                 "CBMeme CBJngYu CBChoc CBSang CBGi")
        << names("WorkNo");
    QTest::newRow("RepYijeon_2018") << "RepYijeon_2018"
                                    << "(별지 제14호서식) <개정 2018.12.19.>" << names(kYijeon2018)
                                    << names("ShopAddr BuyLawCode");
    QTest::newRow("RepYijeon_DJ_2018") << "RepYijeon_DJ_2018"
                                       << "「별지 제14호」" << names(kYijeonDJ) << names("BuyName2");
    QTest::newRow("RepRegiSingo")
        << "RepRegiSingo"
        << "지방세법시행규칙「별지제3호서식」<개정 2014.8.8>"
        << names("TopName TopName1 TopName2 TopJuminNo ShopTel ShopAddr BuyName BuyName1 "
                 "BuyName2 BuyJumin BuyAddr BuyTel SaleName SaleJumin SaleAddr SaleTel "
                 "JesiModelName OldCarNo OldCarNo1 SaleDay SaleDay1 SaleDay2 YYMM CarKind "
                 "RegiType SaleAmt")
        << QStringList();
    QTest::newRow("RepYangdoHang")
        << "RepYangdoHang"
        << "자 동 차 양 도 행 위 위 임 장"
        << names("OldCarNo CarKind JesiModelName FrameNo Engintype YYMM Numcc ShopAddr "
                 "ShopName PermitNo TopName UlsanMemo SUlsan SaleName1 NowDate SaleAddr "
                 "SaleName SaleJumin")
        << QStringList();
    QTest::newRow("RepYangdoHangNew")
        << "RepYangdoHangNew"
        << "「개인정보동의서 및 사업자 확인서」"
        << names("OldCarNo CarKind JesiModelName FrameNo EnginType YYMM Numcc SaleName "
                 "SaleJumin SaleTel SaleAddr NowDay ShopAddr ShopName PermitNo TopName")
        << QStringList();
}

void TestDocumentTemplates::formsCarryTheirDataObjects()
{
    QFETCH(QString, report);
    QFETCH(QString, heading);
    QFETCH(QStringList, data);
    QFETCH(QStringList, absent);
    Report r(Report::resourcePath(report));
    QVERIFY2(!r.hasErrors(), qPrintable(r.errorString()));
    QCOMPARE(r.name(), report);
    QCOMPARE(r.page().paperSize(), QSizeF(210, 297));
    for (const QString &name : data)
        QVERIFY2(r.findObject(name), qPrintable(name));
    for (const QString &name : absent)
        QVERIFY2(!r.findObject(name), qPrintable(name));
    QString error;
    const auto prepared = r.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.size(), 1);
    bool headingShown = false;
    for (const ReportObject &item : prepared->pages.first().items)
        headingShown = headingShown || item.text().contains(heading);
    QVERIFY2(headingShown, qPrintable(heading));
    // Blank data objects print empty, except the Daejeon form's own labels and the tax report's date line.
    static const QStringList withText = {QStringLiteral("UlsanMemo"), QStringLiteral("SaleDay1")};
    for (const QString &name : data) {
        const ReportObject *o = r.findObject(name);
        if (o->kind() == ReportObjectKind::Text && !withText.contains(name) &&
            report != QLatin1String("RepYijeon_DJ_2018"))
            QVERIFY2(o->text().isEmpty(), qPrintable(name));
    }

    if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        QVERIFY(r.exportPdf(dir + QLatin1Char('/') + report + QStringLiteral(".pdf"), &error));
    }
}

void TestDocumentTemplates::overlaysKeepOnlyTheDataObjects_data()
{
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("data");
    QTest::newRow("RepYijeonTxt_2018") << "RepYijeonTxt_2018"
                                       << "RepYijeon_2018" << names(kYijeon2018);
    QTest::newRow("RepYijeonTxt_DJ_2018") << "RepYijeonTxt_DJ_2018"
                                          << "RepYijeon_DJ_2018" << names(kYijeonDJ);
}

void TestDocumentTemplates::overlaysKeepOnlyTheDataObjects()
{
    QFETCH(QString, overlay);
    QFETCH(QString, form);
    QFETCH(QStringList, data);
    Report txt(Report::resourcePath(overlay));
    Report full(Report::resourcePath(form));
    QVERIFY2(!txt.hasErrors(), qPrintable(txt.errorString()));
    QCOMPARE(txt.page().margins(), full.page().margins());
    QStringList seen;
    for (const ReportBand &band : txt.layout().bands())
        for (const ReportObject &o : band.objects()) {
            QVERIFY2(data.contains(o.name()), qPrintable(o.name()));
            const ReportObject *twin = full.findObject(o.name());
            QVERIFY2(twin, qPrintable(o.name()));
            QCOMPARE(o.geometry(), twin->geometry());
            QCOMPARE(o.font(), twin->font());
            QCOMPARE(o.alignment(), twin->alignment());
            QCOMPARE(o.text(), twin->text());
            seen.append(o.name());
        }
    seen.sort();
    data.sort();
    QCOMPARE(seen, data);
    if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty()) {
        QString error;
        QVERIFY(txt.exportPdf(dir + QLatin1Char('/') + overlay + QStringLiteral(".pdf"), &error));
    }
}

QTEST_MAIN(TestDocumentTemplates)
#include "tst_documenttemplates.moc"
