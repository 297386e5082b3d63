#pragma once

// The printing-window tests' dealer, rows, recorder and windows: each test file has a dealer number
// of its own, its dealer row and car rows, and the windows it opened.
#include "data/Context.h"
#include "data/UDM.h"
#include "documents/USuSickPrint.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "report/ReportRenderer.h"
#include "support/RecordWindowFixture.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

class PrintWindowFixture : public RecordWindowFixture
{
public:
    PrintWindowFixture(const QString &shopNo, const QString &baseNo)
        : RecordWindowFixture({.shops = {shopNo}}), shop(shopNo), base(baseNo)
    {}

    // Finds the server and removes the rows an interrupted run left behind.
    void initTestCase()
    {
        QString why;
        db = connect(&why);
    }

    // A fresh context of the dealer in association 80 with a settings folder of its own and a report
    // recorder; with a server, the association connection and the dealer row (shopRow over the
    // defaults). False when the connection failed.
    bool init(const QVariantHash &shopRow = {})
    {
        ResetContext();
        config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        TestDealer::dealer().shopGbn = QStringLiteral("개인");
        recorder = std::make_unique<ReportRecorder>();
        if (!db) {
            TestDealer::enter({.shop = shop});
            return true;
        }
        if (!TestDealer::login({.shop = shop, .data = false}))
            return false;
        rows = std::make_unique<TestDb::Rows>(*admin);
        QVariantHash values = {{QStringLiteral("ShopNo"), shop},
                               {QStringLiteral("GovNo"), QStringLiteral("80")},
                               {QStringLiteral("ShopName"), QStringLiteral("시험모터스")},
                               {QStringLiteral("TopName"), QStringLiteral("김대표")},
                               {QStringLiteral("TopJuminNo"), EncryptText(QStringLiteral("700101-1000000"))},
                               {QStringLiteral("PermitNo"), QStringLiteral("P-") + shop},
                               {QStringLiteral("WorkNo"), QStringLiteral("1112233333")},
                               {QStringLiteral("ZipAddr"), QStringLiteral("서울시 강서구 1")},
                               {QStringLiteral("Addr"), QStringLiteral("2층")}};
        values.insert(shopRow);
        rows->insertRow(QStringLiteral("TBL_JH_ShopInfo"), values);
        return true;
    }

    // Closes the windows and removes what the test wrote (every row of the dealer).
    void cleanup()
    {
        windows.clear();
        recorder.reset();
        removeRows();
        rows.reset();
        delete DM;
        DM = nullptr;
        config.reset();
    }

    // A car row of the dealer: the file's defaults, then the test's overrides; its GoodNo.
    QString addCar(const QVariantHash &defaults, const QVariantHash &overrides)
    {
        QVariantHash values = {{QStringLiteral("GovNo"), TestDealer::dealer().govNo},
                               {QStringLiteral("ShopNo"), shop},
                               {QStringLiteral("BaseNo"), base},
                               {QStringLiteral("State"), QStringLiteral("매도")},
                               {QStringLiteral("SaleEmpNo"), QVariant()},
                               {QStringLiteral("ShowEmpNo"), QVariant()}};
        values.insert(defaults);
        values.insert(overrides);
        return rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), values)
            .value(QStringLiteral("GoodNo"))
            .toString();
    }

    // The printing window of a ledger row (the car's BaseNo, GoodNo and state "매도", the sale's day and
    // amount, then extra), shown.
    TFrmSuSickPrint *recordWindow(const QString &goodNo, const QString &saleDay, const QString &saleAmt,
                                  const QHash<QString, QString> &extra)
    {
        QHash<QString, QString> row = {{QStringLiteral("BaseNo"), base},
                                       {QStringLiteral("GoodNo"), goodNo},
                                       {QStringLiteral("SaleDay"), saleDay},
                                       {QStringLiteral("SaleAmt"), saleAmt},
                                       {QStringLiteral("State"), QStringLiteral("매도")}};
        row.insert(extra);
        return keep(TFrmSuSickPrint::CreateForRecord(nullptr, TestDealer::dealer(), row));
    }

    TFrmSuSickPrint *blankWindow()
    {
        return keep(TFrmSuSickPrint::CreateBlank(nullptr, TestDealer::dealer()));
    }

    // Ticks the boxes, presses "인쇄" and lets the queued commands run.
    void press(TFrmSuSickPrint *w, const QStringList &boxes)
    {
        for (const QString &name : boxes)
            w->findChild<QCheckBox *>(name)->setChecked(true);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnPrint")), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // PELMORA_RENDER_DIR keeps the recorded pages as pictures, to look at (allPages: every page, else the
    // first).
    void keepPages(bool allPages, int dpi) const
    {
        const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR");
        if (dir.isEmpty() || !recorder)
            return;
        QDir().mkpath(dir);
        for (const PreparedReport &r : recorder->reports)
            for (int page = 0; page < (allPages ? int(r.pages.size()) : 1); ++page)
                RenderReportPage(r, page, dpi)
                    .save(QStringLiteral("%1/%2-%3-%4-%5.png")
                              .arg(dir, QString::fromLatin1(QTest::currentTestFunction()),
                                   QString::fromUtf8(QTest::currentDataTag()), r.name)
                              .arg(page + 1));
    }

    QStringList printedNames() const
    {
        QStringList names;
        for (const PreparedReport &r : recorder->reports)
            names.append(r.name);
        return names;
    }

    const QString shop;
    const QString base;
    bool db = false;
    std::unique_ptr<ReportRecorder> recorder;
    std::unique_ptr<QTemporaryDir> config;
    std::vector<std::unique_ptr<TFrmSuSickPrint>> windows;

private:
    TFrmSuSickPrint *keep(TFrmSuSickPrint *w)
    {
        windows.emplace_back(w);
        w->show();
        return w;
    }
};
