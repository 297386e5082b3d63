#include "ProgramWindows.h"
#include "app/AppControl.h"
#include "app/UMain.h"
#include "app/USetup.h"
#include "app/update/UpdateInstall.h"
#include "data/UDM.h"
#include "platform/GlRendering.h"
#include "platform/ProgramLog.h"
#include "platform/QtDialogState.h"
#include "platform/QtTranslations.h"
#include "platform/SettingsKey.h"
#include "widgets/CountChart.h"
#include "widgets/ProgramFont.h"
#include "widgets/ScreenFit.h"
#include "widgets/WebHost.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

namespace {

// Started by the package's launcher (--first-key): a new user's settings key is written before anything
// else runs; false when there is no folder to look for it in.
bool WriteFirstKey(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--first-key") != 0)
            continue;
        QString why;
        const SettingsKey::NewKey key = SettingsKey::writeNewInstallationKey(&why);
        if (!why.isEmpty())
            std::fprintf(stderr, "pelmora: %s\n", why.toUtf8().constData());
        return key != SettingsKey::NewKey::NoHome;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!WriteFirstKey(argc, argv))
        return 1;
    // The embedded browser refuses to run as root with its sandbox on.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ChooseGlRendering();
    PrepareKoreanLocale();
    QApplication app(argc, argv);
    RestoreDesktopLocale();
    ReleaseGlProbe();
    ApplyProgramFont();
    InstallScreenFit();
    InstallQtTranslations();
    KeepQtDialogState();
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dalvesta"));
    QApplication::setApplicationVersion(ProgramVersion());
    WebPane::useModule(QApplication::applicationDirPath() + QStringLiteral("/libpelmora_webengine.so"));
    CountChart::useModule(QApplication::applicationDirPath() + QStringLiteral("/libpelmora_charts.so"));
    // The browser of every web pane, in one process of its own: this program again.
    if (IsWebHostCall(argc, argv)) {
        ProgramLog::start();
        return RunWebHost();
    }
    WebPane::useHostProgram(QApplication::applicationFilePath());

    ProgramLog::start();
    TDM dm;
    DM = &dm;
    TDM::SetSetupRunner(RunSetup);
    // The connections are made while the main window is built, which waits for them.
    if (!dm.DataModuleStart())
        return 0;
    WriteUpdateReadyMark();

    RegisterProgramWindows();

    TFrmMain main(dm.dealer());
    if (ProgramTerminating())
        return 0;
    ShowMaximizedOnScreen(&main);
    return app.exec();
}
