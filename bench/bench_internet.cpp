// The desk across the internet: the program's own clerk actions, driven as the window tests drive them,
// against the test server through a proxy on loopback (RoundTripProxy) that delays each direction by
// half of a round trip and counts round trips. Each action is run at 0 and at 50 ms, after one walk
// that warms the server and the program; the bench prints each action's round trips and time. Goals at 50 ms:
// the login (the dialog built, OK pressed, the warnings' reads and the staff window, until the main window
// answers) under 1.0 s, every other single action under 250 ms, the intake from the window to the refreshed
// ledger under 600 ms. The clerk's own typing (into the password boxes, the intake's fields) is not counted.
// Exits 1 when a goal is missed. Run against a test server of its own: scripts/test-env start --dir
// var/bench, then PELMORA_CONF=$PWD/var/bench/pelmora.conf QT_QPA_PLATFORM=offscreen
// build/bench/bench_internet.
#include "BenchMain.h"
#include "ProgramWindows.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "ledger/LedgerFixture.h"
#include "ledger/USaleShop.h"
#include "platform/Cipher.h"
#include "platform/Dialogs.h"
#include "records/UCarIn.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/RecordWindowFixture.h"
#include "support/RoundTripProxy.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/ComboBox.h"
#include "widgets/MaskEdit.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

// The server's port in the [server] section of a settings file, and the file with it replaced.
struct ProxiedConfig
{
    int serverPort = 0;
    QByteArray text;
};

ProxiedConfig proxiedConfig(const QString &path, const std::function<int(int)> &proxyPort)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("PELMORA_CONF names no readable settings file");
    QList<QByteArray> lines = f.readAll().split('\n');
    ProxiedConfig out;
    QByteArray section;
    static const QRegularExpression portLine(QStringLiteral("^\\s*port\\s*=\\s*(\\d+)"));
    for (QByteArray &line : lines) {
        const QByteArray t = line.trimmed();
        if (t.startsWith('['))
            section = t;
        const auto m = portLine.match(QString::fromUtf8(line));
        if (section == "[server]" && m.hasMatch() && !out.serverPort) {
            out.serverPort = m.captured(1).toInt();
            line = "port = " + QByteArray::number(proxyPort(out.serverPort));
        }
    }
    if (!out.serverPort)
        throw std::runtime_error("the settings file names no server port");
    out.text = lines.join('\n');
    return out;
}

struct Measure
{
    QString action;
    int rttMs = 0;
    long roundTrips = 0;
    double ms = 0;
    double goalMs = 0;
};

// Times one action: what clerk() reports as the clerk's own time (typing) is taken off.
class Stopwatch
{
public:
    Stopwatch(RoundTripProxy &proxy) : m_proxy(proxy), m_start(proxy.roundTrips()) { m_timer.start(); }
    // The clerk starts typing; resumed by clerkDone.
    void clerkStarts() { m_clerkFrom = m_timer.nsecsElapsed(); }
    void clerkDone() { m_clerk += m_timer.nsecsElapsed() - m_clerkFrom; }
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        m_ms = double(m_timer.nsecsElapsed() - m_clerk) / 1e6;
        m_trips = m_proxy.roundTrips() - m_start;
    }
    double ms() const { return m_ms; }
    long trips() const { return m_trips; }

private:
    RoundTripProxy &m_proxy;
    long m_start;
    QElapsedTimer m_timer;
    qint64 m_clerkFrom = 0;
    qint64 m_clerk = 0;
    bool m_stopped = false;
    double m_ms = 0;
    long m_trips = 0;
};

const QString kPassword = QStringLiteral("pw1");

// Key presses of text (Hangul too, as an input method delivers it).
void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

void typeInto(QWidget *window, const char *name, const QString &text)
{
    auto *edit = window->findChild<QLineEdit *>(QLatin1String(name));
    if (!edit)
        throw std::runtime_error(std::string("no field ") + name);
    edit->setFocus();
    typeText(edit, text);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class Desk
{
public:
    Desk(RoundTripProxy &proxy, RecordWindowFixture &fx) : m_proxy(proxy), m_fx(fx) {}

    // One walk of the clerk at round trip rttMs; the measures appended to out.
    void walk(int rttMs, std::vector<Measure> &out)
    {
        m_rtt = rttMs;
        m_out = &out;
        resetRows();
        m_proxy.setRoundTripMs(rttMs);
        login();
        TFrmSaleShop *ledger = openLedger();
        search(ledger);
        editRecord(ledger);
        reportSale(ledger);
        intake();
        salesBook();
        m_proxy.setRoundTripMs(0);
        m_main.reset();
        delete DM;
        DM = nullptr;
    }

private:
    void add(const QString &action, const Stopwatch &w, double goalMs)
    {
        m_out->push_back({action, m_rtt, w.trips(), w.ms(), goalMs});
        std::printf("  %2d ms  %-44s %3ld round trips  %8.1f ms\n", m_rtt, qPrintable(action), w.trips(),
                    w.ms());
        std::fflush(stdout);
    }

    // The dealer with a password and an employee whose insurance ends soon (the login's warning and the
    // staff window), and cars presented today.
    void resetRows()
    {
        m_proxy.setRoundTripMs(0);
        LedgerFixture::removeCars(m_fx);
        m_fx.removeRows();
        const QString city = TestDb::loginAssociationCity(*m_fx.central);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        m_fx.addDealer(LedgerFixture::kShop,
                       {{"ShopName", "대장모터스"},
                        {"ShopShortName", "대장"},
                        {"State", "영업"},
                        {"UseYN", "Y"},
                        {"DanjiNo", "01"},
                        {"GovSubNo", "1"},
                        {"City", city},
                        {"LedgerYear", "20000101"},
                        {"PrgPass", EncryptText(LedgerFixture::kShop + city + kPassword)}});
        m_fx.addEmployee(
            LedgerFixture::kShop, 1, QStringLiteral("김대장"),
            {{"InsureEndDay", QDate::currentDate().addDays(10).toString(QStringLiteral("yyyyMMdd"))}});
        m_fx.addEmployee(LedgerFixture::kShop, 2, QStringLiteral("이대장"));
        for (int base = 1; base <= 40; ++base) {
            LedgerFixture::addCar(*m_fx.admin, QStringLiteral("80"), base, QStringLiteral("제시(고객)"),
                                  {{"ShowDay", today},
                                   {"ShowEmpNo", 1},
                                   {"CarCheckNo", QStringLiteral("T56-%1").arg(base)},
                                   {"InDate", QDateTime::currentDateTime().addSecs(-base)}});
        }
        // Car 4's inspection is in the second table that the sale report reads.
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO CarCheck.TBL_CarCheck_Direct_2018 (BaseNo, ShopNo, CarCheckNo, "
                           "CarCheckDay, DirectGbn, InDate) VALUES ('4', :S, 'T56-4', :D, '조합', NOW())"),
            {{"S", LedgerFixture::kShop}, {"D", today}});
        ResetContext();
        gPrgID = QStringLiteral("PC-T75");
        TestDealer::dealer().shopName = QStringLiteral("대장모터스");
        if (!TestDealer::login({.shop = LedgerFixture::kShop}))
            throw std::runtime_error("the test dealer cannot connect");
        // Idle connections are checked as the program checks them.
        SqlConnection::setIdleCheckMs(1000);
        // The login opens both connections as at the program's start.
        DM->FDData.close();
        DM->FDGov.close();
    }

    // The login dialog from the main window's timer: built (both connections made), the password typed,
    // OK, the dealer's profile, the warnings and the staff window, until the main window answers.
    void login()
    {
        m_main = std::make_unique<TFrmMain>(TestDealer::dealer());
        m_main->TmLogIn()->stop();
        m_main->resize(1400, 900);
        m_main->show();
        settle();
        m_proxy.setRoundTripMs(m_rtt);
        Stopwatch w(m_proxy);
        ModalHelper dialog([&w](QWidget *modal) {
            w.clerkStarts();
            typeInto(modal, "ShopPass", kPassword);
            w.clerkDone();
            if (!click(modal, "BtnOk"))
                throw std::runtime_error("the login has no OK");
        });
        m_main->TmLogInTimer();
        settle();
        w.stop();
        if (!dialog.ran() || !m_main->FindForm(QStringLiteral("FrmEmpInfo")))
            throw std::runtime_error("the login did not end in the staff window");
        add(QStringLiteral("login (start to the main window answering)"), w, 1000);
    }

    TFrmSaleShop *openLedger()
    {
        Stopwatch w(m_proxy);
        if (!triggerAction(m_main.get(), "N8"))
            throw std::runtime_error("the ledger's command did not run");
        settle();
        w.stop();
        auto *ledger = qobject_cast<TFrmSaleShop *>(m_main->FindForm(QStringLiteral("FrmSaleShop")));
        if (!ledger || ledger->SGMaster()->rowCount() < 2)
            throw std::runtime_error("the ledger opened with no cars");
        add(QStringLiteral("ledger opened, its first search drawn"), w, 250);
        return ledger;
    }

    void search(TFrmSaleShop *ledger)
    {
        Stopwatch w(m_proxy);
        if (!click(ledger, "BtnSeek"))
            throw std::runtime_error("the ledger has no search button");
        settle();
        w.stop();
        add(QStringLiteral("ledger searched (조회)"), w, 250);
    }

    // A modal window that an action opens: timed until it shows, then closed.
    void timedModal(const QString &action, const std::function<void()> &open, const char *className)
    {
        Stopwatch w(m_proxy);
        QString opened;
        ModalHelper helper([&](QWidget *modal) {
            w.stop();
            opened = QString::fromLatin1(modal->metaObject()->className());
            qobject_cast<QDialog *>(modal)->reject();
        });
        open();
        settle();
        if (opened != QLatin1String(className))
            throw std::runtime_error(qPrintable(action + QStringLiteral(" opened no ") +
                                                QLatin1String(className) + QStringLiteral(": ") + opened));
        add(action, w, 250);
    }

    void editRecord(TFrmSaleShop *ledger)
    {
        if (!LedgerFixture::selectRow(ledger, QStringLiteral("BaseNo"), QStringLiteral("3")))
            throw std::runtime_error("the ledger has no car 3");
        timedModal(
            QStringLiteral("record by double click (대장내용수정)"), [ledger] { ledger->SGMasterDblClick(); },
            "TFrmMaster");
    }

    void reportSale(TFrmSaleShop *ledger)
    {
        if (!LedgerFixture::selectRow(ledger, QStringLiteral("BaseNo"), QStringLiteral("4")))
            throw std::runtime_error("the ledger has no car 4");
        timedModal(
            QStringLiteral("매도신고 opened"),
            [ledger] {
                if (!click(ledger, "BtnMedo"))
                    throw std::runtime_error("the ledger has no 매도신고");
            },
            "TFrmSale");
    }

    // The intake from its command: a plate typed (its exit checks it), the car's fields, F1 and yes,
    // until the ledger is searched again.
    void intake()
    {
        MessageScript yes;
        yes.acceptAny(mrYes);
        Stopwatch w(m_proxy);
        if (!triggerAction(m_main.get(), "N7"))
            throw std::runtime_error("the intake's command did not run");
        settle();
        TFrmCarIn *form = FrmCarIn;
        if (!form)
            throw std::runtime_error("the intake did not open");
        w.clerkStarts();
        const auto field = [form](const char *name) {
            auto *edit = form->findChild<QLineEdit *>(QLatin1String(name));
            if (!edit)
                throw std::runtime_error(std::string("the intake has no ") + name);
            return edit;
        };
        const QString plate = QStringLiteral("75가%1").arg(100 + m_rtt);
        field("OldCarNo")->setFocus();
        typeText(field("OldCarNo"), plate);
        w.clerkDone();
        QTest::keyClick(field("OldCarNo"), Qt::Key_Tab);
        settle();
        w.clerkStarts();
        form->findChild<ComboBox *>(QStringLiteral("ShowEmpName"))->setCurrentIndex(0);
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"JesiModelName", "시험차"},
                 {"CarCode", "9101"},
                 {"CarName", "시험차"},
                 {"JesiModelCode", "0"},
                 {"ModelCode", "910101"},
                 {"ModelName", "시험차 2.0"},
                 {"FrameNo", "KMHZI000000000075"},
                 {"EnginType", "G4NA"},
                 {"CarType", "ZI-20"},
                 {"Km", "32000"},
                 {"ShowAmt", "15500000"},
                 {"ExpAmt", "16000000"},
                 {"Numcc", "1998"},
                 {"SaleName", "홍길동"},
                 {"SaleZipaddr", "서울 강서구 중앙로 1"}})
            field(name)->setText(QString::fromUtf8(value));
        for (const auto &[name, value] :
             std::initializer_list<std::pair<const char *, const char *>>{{"YYMM", "2021"},
                                                                          {"FirstDay", "20210301"},
                                                                          {"CheckStartDay", "20250301"},
                                                                          {"CheckEndDay", "20270228"},
                                                                          {"SaleJumin", "8001011234567"}})
            form->findChild<MaskEdit *>(QLatin1String(name))->setText(QString::fromUtf8(value));
        for (const char *name : {"AutoGbn", "Gas", "SaleCustomerGbn", "Color"})
            form->findChild<ComboBox *>(QLatin1String(name))->setCurrentIndex(0);
        w.clerkDone();
        QTest::keyClick(form, Qt::Key_F1);
        settle();
        w.stop();
        const QVariant saved = TestDb::scalar(*m_fx.admin,
                                              QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster WHERE "
                                                             "ShopNo = :S AND OldCarNo = :P"),
                                              {{"S", LedgerFixture::kShop}, {"P", plate}});
        if (saved.toInt() != 1) {
            QStringList said;
            for (const MessageRequest &r : yes.seen())
                said << r.text;
            throw std::runtime_error(
                qPrintable(QStringLiteral("the intake saved nothing: ") + said.join(" / ")));
        }
        add(QStringLiteral("intake: window, plate, F1, save, refresh"), w, 600);
        if (FrmCarIn)
            FrmCarIn->close();
        settle();
    }

    // The sales book from its command: the manager password typed, then its search.
    void salesBook()
    {
        Stopwatch open(m_proxy);
        ModalHelper password([&open](QWidget *modal) {
            open.clerkStarts();
            typeInto(modal, "SaleMgPass", kPassword);
            open.clerkDone();
            QTest::keyClick(modal->findChild<QLineEdit *>(QStringLiteral("SaleMgPass")), Qt::Key_Return);
        });
        if (!triggerAction(m_main.get(), "N23"))
            throw std::runtime_error("the sales book's command did not run");
        settle();
        open.stop();
        QWidget *book = m_main->FindForm(QStringLiteral("FrmSaleMg"));
        if (!password.ran() || !book)
            throw std::runtime_error("the sales book did not open");
        add(QStringLiteral("sales book opened"), open, 250);
        Stopwatch seek(m_proxy);
        if (!click(book, "BtnSeek"))
            throw std::runtime_error("the sales book has no search button");
        settle();
        seek.stop();
        add(QStringLiteral("sales book searched"), seek, 250);
    }

    RoundTripProxy &m_proxy;
    RecordWindowFixture &m_fx;
    std::unique_ptr<TFrmMain> m_main;
    int m_rtt = 0;
    std::vector<Measure> *m_out = nullptr;
};

int run()
{
    const QString confPath = qEnvironmentVariable("PELMORA_CONF");
    if (confPath.isEmpty())
        throw std::runtime_error("PELMORA_CONF names no test server's settings");
    std::unique_ptr<RoundTripProxy> proxy;
    const ProxiedConfig config = proxiedConfig(confPath, [&proxy](int serverPort) {
        proxy = std::make_unique<RoundTripProxy>(serverPort);
        return proxy->port();
    });
    QTemporaryDir home;
    const QString proxied = home.filePath(QStringLiteral("pelmora.conf"));
    QFile out(proxied);
    if (!out.open(QIODevice::WriteOnly) || out.write(config.text) != config.text.size())
        throw std::runtime_error("the proxied settings cannot be written");
    out.close();
    QFile::setPermissions(proxied, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qputenv("PELMORA_CONF", proxied.toUtf8());

    QString why;
    if (!LedgerFixture::prepare(home, &why))
        throw std::runtime_error(qPrintable(why));
    RecordWindowFixture fx(LedgerFixture::kDealers);
    if (!fx.connect(&why, {.central = true}))
        throw std::runtime_error(qPrintable(why));
    if (!fx.services.start())
        throw std::runtime_error(qPrintable(fx.services.error()));
    fx.services.applyToConfig();
    // The intake's code lists and its car.
    TestDb::Rows codes(*fx.central);
    int seq = 0;
    for (const auto &[group, no, name] :
         std::initializer_list<std::tuple<const char *, const char *, const char *>>{
             {"003", "1", "흰색"}, {"010", "1", "오토"}, {"011", "01", "가솔린"}})
        codes.insertRow(QStringLiteral("TBL_CommonCode"), {{"GroupCode", group},
                                                           {"CodeGroupNo", 0},
                                                           {"CodeNo", no},
                                                           {"CodeName", QString::fromUtf8(name)},
                                                           {"ListSeq", ++seq},
                                                           {"UseYn", "Y"}});
    codes.insertRow(QStringLiteral("TBL_Car_Name"),
                    {{"CarCode", "9101"}, {"CarName", "시험차"}, {"MakerCode", "91"}});
    codes.insertRow(QStringLiteral("TBL_Car_Model"),
                    {{"ModelCode", "910101"}, {"ModelName", "시험차 2.0"}, {"CarCode", "9101"}});
    RegisterProgramWindows();
    // The clerk answers every message with its first button (yes, OK).
    MessageScript messages;
    messages.acceptAny(mrYes);

    std::vector<Measure> measures;
    Desk desk(*proxy, fx);
    std::printf("round trip  action                                        round trips  time\n");
    // A first walk warms the server and the program (not judged), then one at each round trip.
    std::vector<Measure> warm;
    desk.walk(0, warm);
    desk.walk(0, measures);
    desk.walk(50, measures);
    fx.removeRows();

    bool ok = true;
    for (const Measure &m : measures) {
        if (m.rttMs == 50 && m.ms >= m.goalMs) {
            std::printf("MISSED at 50 ms: %s took %.1f ms, goal under %.0f ms\n", qPrintable(m.action), m.ms,
                        m.goalMs);
            ok = false;
        }
    }
    std::printf(ok ? "every goal at 50 ms met\n" : "a goal at 50 ms missed\n");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return BenchMain::guarded(run);
}
