/*
 * Loads each printing-window form template by its resource name and checks it against expectations
 * held in data rows: it parses without errors, has A4 paper, carries the named data objects and
 * lacks the excluded ones, prepares into one page that shows its heading, and prints its blank
 * text objects empty. The overlay checks compare each content-only overlay with its full form
 * object by object, so each overlay object must be an expected name and match its twin's geometry,
 * font, alignment and text. The contract overlays are also checked for font, margins and placement
 * against RepYangdo_2018, measured on the paper. The name lists are shared between rows through
 * the space-separated constants in the anonymous namespace, which names() turns into lists. When
 * the render-directory environment variable is set, the tested templates are also exported there
 * as PDFs.
 */
#include "report/Report.h"

#include <QDir>
#include <QTest>

// The printing window's forms: each loads and lays out blank, carries the objects the window fills,
// and each content-only overlay holds only data objects, placed as on its full form.
class TestDocumentTemplates : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills the rows QTest feeds to the slot of the same name without the suffix,
    // which QFETCHes the columns by the names and types they were added with.
    void formsCarryTheirDataObjects_data();
    void formsCarryTheirDataObjects();
    void overlaysKeepOnlyTheDataObjects_data();
    void overlaysKeepOnlyTheDataObjects();
    void contractOverlays_data();
    void contractOverlays();
};

namespace {
// Splits a space-separated literal into names; SkipEmptyParts drops the empty pieces that a
// doubled or trailing space would give, so the pieces of a concatenated literal can end in a
// space.
QStringList names(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// RepYijeon_2018 must carry these objects, and its overlay RepYijeonTxt_2018 must hold exactly
// these and nothing else.
const char *const kYijeon2018 = "NowDate TopName TopJuminNo ShopName GoodNo SaleNo BuyName2 BuyName BuyJumin "
                                "BuyAddr BuyTel BuyHand SaleName "
                                "SaleJumin SaleAddr OldCarNo Km NewCarNo TotInsureCompany TotInsureStartDay "
                                "TotInsureEndDay WorkNo CBMeme "
                                "CBJngYu CBChoc CBSang CBGi";
// The same pair of roles for RepYijeon_DJ_2018 and RepYijeonTxt_DJ_2018; this list has BuyName1
// where the 2018 list has BuyName2, which the DJ form must lack.
const char *const kYijeonDJ = "NowDate GoodNo SaleNo ShopName TopName TopName1 TopJuminNo ShopAddr WorkNo "
                              "SaleAmt BuyName BuyName1 BuyJumin "
                              "BuyAddr BuyTel BuyHand SaleName SaleJumin SaleAddr OldCarNo Km NewCarNo "
                              "TotInsureCompany TotInsureStartDay "
                              "TotInsureEndDay CBMeme CBJngYu CBChoc CBSang CBGi";
// Objects of the four standard contract forms, and those only the full forms carry.
const char *const kYangdo = "Title ConNo GovName GovName1 Img SaleDay ConDay ConDay2 ConDay3 MidDay LastDay "
                            "OwnMoveDay ConPay MidPay LastPay SaleAmt RegiAmt RegiCommi BuyCommi ManageAmt "
                            "SaleName SaleName2 SaleTel SaleAddr BuyName BuyName2 BuyTel BuyAddr OldCarNo "
                            "CarKind YYMM JesiModelName FrameNo Km GoodNo SaleNo SaleEmpName SpcInfo "
                            "Attach_new RegiGbn";
// Added to kYangdo only for the full forms RepYangdo and RepYangdo_2018; the overlays
// RepYangdoTxt1 and RepYangdoTxt1_2018 are checked against kYangdo alone, so none of these may
// appear on them.
const char *const kYangdoFull = "ShopName PermitNo TopName WorkNo CorporateNo Memo67 Memo68 Memo";
// The forty objects every association overlay has.
const char *const kOverlay = "SaleDay ConDay2 ConDay MidDay LastDay ConPay MidPay LastPay SaleAmt RegiAmt "
                             "RegiCommi BuyCommi ManageAmt OwnMoveDay SaleName SaleName2 SaleTel SaleAddr "
                             "BuyName BuyName2 BuyTel BuyAddr OldCarNo CarKind YYMM JesiModelName FrameNo Km "
                             "GoodNo SaleNo ShopName TopName WorkNo PermitNo SaleEmpName SpcInfo ShopNo "
                             "Attach_new ConDay1 RegiGbn";
} // namespace

// Each row names a form, a heading text its prepared page must contain, the objects it must carry
// and the objects it must lack; an empty QStringList for absent excludes nothing.
void TestDocumentTemplates::formsCarryTheirDataObjects_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("heading"); // a fixed text the form shows
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("absent");
    // The earlier edition carries ShopAddr and BuyLawCode but not WorkNo; the RepYijeon_2018 row
    // checks the reverse, so the two editions cannot be mistaken for each other.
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
    // Both contract editions share one heading and one object set; ShopNo, ConDay1, LicenseNo and
    // Etc1 belong to the overlays (see contractOverlays_data), so the full forms must lack them.
    for (const char *form : {"RepYangdo_2018", "RepYangdo"})
        QTest::newRow(form) << form << "중고자동차매매계약서" << names(kYangdo) + names(kYangdoFull)
                            << names("ShopNo ConDay1 LicenseNo Etc1");
}

void TestDocumentTemplates::formsCarryTheirDataObjects()
{
    QFETCH(QString, report);
    QFETCH(QString, heading);
    QFETCH(QStringList, data);
    QFETCH(QStringList, absent);
    // resourcePath turns the template name into its location and construction parses it; hasErrors
    // and errorString report a failed load before any object is looked up.
    Report r(Report::resourcePath(report));
    QVERIFY2(!r.hasErrors(), qPrintable(r.errorString()));
    QCOMPARE(r.name(), report);
    // Sizes are in millimetres here, so 210 by 297 is A4 portrait.
    QCOMPARE(r.page().paperSize(), QSizeF(210, 297));
    // Every expected name must resolve to an object, and every excluded name must not; the failure
    // message is the offending name.
    for (const QString &name : data)
        QVERIFY2(r.findObject(name), qPrintable(name));
    for (const QString &name : absent)
        QVERIFY2(!r.findObject(name), qPrintable(name));
    QString error;
    // prepare lays the blank form out; on failure it returns nothing and leaves the reason in
    // error, and a blank form must fit on exactly one page.
    const auto prepared = r.prepare(&error);
    QVERIFY2(prepared, qPrintable(error));
    QCOMPARE(prepared->pages.size(), 1);
    bool headingShown = false;
    // The heading may be only part of a longer text object, so contains() is used rather than
    // equality, and any one item holding it is enough.
    for (const ReportObject &item : prepared->pages.first().items)
        headingShown = headingShown || item.text().contains(heading);
    QVERIFY2(headingShown, qPrintable(heading));
    // Blank data objects print empty, except the Daejeon form's own labels and the tax report's date line.
    static const QStringList withText = {QStringLiteral("UlsanMemo"), QStringLiteral("SaleDay1"),
                                         QStringLiteral("GoodNo"),    QStringLiteral("SaleNo"),
                                         QStringLiteral("Memo67"),    QStringLiteral("Memo68")};
    // Only Text objects are checked; other kinds, the names in withText and every object of
    // RepYijeon_DJ_2018 may print their own text.
    for (const QString &name : data) {
        // o cannot be null here: the loop above already failed the test for any data name that was
        // not found.
        const ReportObject *o = r.findObject(name);
        if (o->kind() == ReportObjectKind::Text && !withText.contains(name) &&
            report != QLatin1String("RepYijeon_DJ_2018"))
            QVERIFY2(o->text().isEmpty(), qPrintable(name));
    }

    // With the render-directory variable set, the form is also written to <dir>/<report>.pdf;
    // mkpath creates the directory and any missing parents first.
    if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        QVERIFY(r.exportPdf(dir + QLatin1Char('/') + report + QStringLiteral(".pdf"), &error));
    }
}

// Each row pairs an overlay with the full form it is laid out from and the exact object names it
// must hold; the two RepYangdo overlays use kYangdo without the full-form-only kYangdoFull.
void TestDocumentTemplates::overlaysKeepOnlyTheDataObjects_data()
{
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("data");
    QTest::newRow("RepYijeonTxt_2018") << "RepYijeonTxt_2018"
                                       << "RepYijeon_2018" << names(kYijeon2018);
    QTest::newRow("RepYijeonTxt_DJ_2018") << "RepYijeonTxt_DJ_2018"
                                          << "RepYijeon_DJ_2018" << names(kYijeonDJ);
    QTest::newRow("RepYangdoTxt1_2018") << "RepYangdoTxt1_2018"
                                        << "RepYangdo_2018" << names(kYangdo);
    QTest::newRow("RepYangdoTxt1") << "RepYangdoTxt1"
                                   << "RepYangdo" << names(kYangdo);
}

void TestDocumentTemplates::overlaysKeepOnlyTheDataObjects()
{
    QFETCH(QString, overlay);
    QFETCH(QString, form);
    QFETCH(QStringList, data);
    // Both reports are loaded so that each overlay object can be looked up on the full form by
    // name.
    Report txt(Report::resourcePath(overlay));
    Report full(Report::resourcePath(form));
    QVERIFY2(!txt.hasErrors(), qPrintable(txt.errorString()));
    // Equal margins are required because the geometry below is compared in each report's own
    // coordinates; with different margins, equal geometry would land in different places on the
    // paper.
    QCOMPARE(txt.page().margins(), full.page().margins());
    QStringList seen;
    // Each object of each band must be an expected name and have a twin on the full form with the
    // same geometry, font, alignment and text, so an overlay cannot move, restyle or reword an
    // item.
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
    // Sorting both lists makes the comparison a multiset check: a missing object, an extra one or
    // a name appearing twice all make the lists differ.
    seen.sort();
    data.sort();
    QCOMPARE(seen, data);
    // With the render-directory variable set, the overlay alone is exported as
    // <dir>/<overlay>.pdf.
    if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty()) {
        QString error;
        QVERIFY(txt.exportPdf(dir + QLatin1Char('/') + overlay + QStringLiteral(".pdf"), &error));
    }
}

// Expected objects and page margins of each association overlay: kOverlay plus the overlay's own
// extras, and a default-constructed QMarginsF, which is zero on every side.
void TestDocumentTemplates::contractOverlays_data()
{
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QMarginsF>("margins");
    const QMarginsF none;
    QTest::newRow("RepYangdo2018_DJ") << "RepYangdo2018_DJ" << names(kOverlay) << none;
    QTest::newRow("RepYangdo2018_GJ") << "RepYangdo2018_GJ" << names(kOverlay) + names("LicenseNo") << none;
    QTest::newRow("RepYangdo_2018_JS") << "RepYangdo_2018_JS" << names(kOverlay) + names("LicenseNo") << none;
    // The US overlay swaps PermitNo for its Memo1 label and, with RepYangdoTxt, is one of the two
    // rows whose margins are not zero.
    QStringList us = names(kOverlay) + names("Memo1");
    us.removeAll(QStringLiteral("PermitNo"));
    QTest::newRow("RepYangdo_2018_US") << "RepYangdo_2018_US" << us << QMarginsF(5, 5, 5, 5);
    QTest::newRow("RepYangdo_BS") << "RepYangdo_BS" << names(kOverlay) + names("LicenseNo") << none;
    QTest::newRow("RepYangdo_GJ") << "RepYangdo_GJ" << names(kOverlay) + names("LicenseNo Etc1") << none;
    QTest::newRow("RepYangdo_JS") << "RepYangdo_JS" << names(kOverlay) + names("LicenseNo Etc1") << none;
    // QMarginsF takes left, top, right, bottom: 15 mm on the left and 16 mm at the top, nothing on
    // the right or bottom.
    QTest::newRow("RepYangdoTxt") << "RepYangdoTxt" << names(kOverlay) + names("Etc1")
                                  << QMarginsF(15, 16, 0, 0);
}

// Each overlay holds only its own objects, in 굴림체 bold, and puts each item where the standard form
// has its box (on the paper).
void TestDocumentTemplates::contractOverlays()
{
    QFETCH(QString, overlay);
    QFETCH(QStringList, data);
    QFETCH(QMarginsF, margins);
    // The overlay must load, be A4 and have exactly the margins its row gives.
    Report r(Report::resourcePath(overlay));
    QVERIFY2(!r.hasErrors(), qPrintable(r.errorString()));
    QCOMPARE(r.page().paperSize(), QSizeF(210, 297));
    QCOMPARE(r.page().margins(), margins);
    // Every overlay is placed against RepYangdo_2018; adding each report's left and top margin to
    // its geometry turns both into paper coordinates, so overlays with different margins can still
    // be compared.
    Report form(Report::resourcePath(QStringLiteral("RepYangdo_2018")));
    const QPointF formOrigin(form.page().margins().left(), form.page().margins().top());
    const QPointF origin(margins.left(), margins.top());
    QStringList seen;
    for (const ReportBand &band : r.layout().bands())
        for (const ReportObject &o : band.objects()) {
            // Texts only (the small print of clauses as rich text, for its line spacing).
            QVERIFY2(o.kind() == ReportObjectKind::Text ||
                         (o.kind() == ReportObjectKind::RichText && o.name() == QLatin1String("Etc1")),
                     qPrintable(o.name()));
            // The family is compared as a string and the size must lie in 6.5 to 10, so an overlay
            // in another face, not bold, or with a size outside that range fails on its first such
            // object.
            QCOMPARE(o.font().family, QStringLiteral("굴림체"));
            QVERIFY(o.font().bold);
            QVERIFY2(o.font().size >= 6.5 && o.font().size <= 10, qPrintable(o.name()));
            seen.append(o.name());
            // Objects with no twin on the standard form, such as ShopNo, ConDay1, LicenseNo and
            // Etc1, which the first test requires it to lack, are counted but not placed against
            // anything.
            const ReportObject *twin = form.findObject(o.name());
            if (twin) {
                // An item left of or above the overlay's margins starts at the margin.
                const QPointF paper = twin->geometry().topLeft() + formOrigin;
                // Example: with form margins of 10 mm, a twin at x 10 is at 20 mm on paper; an
                // overlay with a 5 mm margin must put it at x 15, and a twin at 3 mm on paper goes
                // to max(3, 5), so x 0.
                QCOMPARE(o.geometry().topLeft() + origin,
                         QPointF(qMax(paper.x(), origin.x()), qMax(paper.y(), origin.y())));
            }
        }
    // Etc1 must be hidden wherever it exists; an overlay without Etc1 compares false with false
    // and passes. linesApart makes it visible to measure its lines.
    QCOMPARE(r.findObject(QStringLiteral("Etc1")) ? r.findObject(QStringLiteral("Etc1"))->isVisible() : false,
             false);
    // Only the US overlay's rows include Memo1: it must read the fixed label and sit wholly above
    // WorkNo, its bottom no lower than WorkNo's top.
    if (ReportObject *label = r.findObject(QStringLiteral("Memo1"))) {
        QCOMPARE(label->text(), QStringLiteral("취급상사 사업자번호"));
        const ReportObject *workNo = r.findObject(QStringLiteral("WorkNo"));
        QVERIFY(label->geometry().bottom() <= workNo->geometry().top());
    }
    // As in the test above, sorting turns this into an exact multiset check of the overlay's names
    // against its row.
    seen.sort();
    data.sort();
    QCOMPARE(seen, data);
    QString error;
    // The overlay must also prepare without error, beyond loading.
    QVERIFY2(r.prepare(&error), qPrintable(error));
    if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty())
        QVERIFY(r.exportPdf(dir + QLatin1Char('/') + overlay + QStringLiteral(".pdf"), &error));
}

// QTEST_MAIN supplies main(), which creates the application and runs the private slots; the moc
// include is needed because this Q_OBJECT class is declared in the .cpp file itself.
QTEST_MAIN(TestDocumentTemplates)
#include "tst_documenttemplates.moc"
