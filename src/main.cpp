#include "ProgramWindows.h"
#include "app/AppControl.h"
#include "app/UMain.h"
#include "app/USetup.h"
#include "app/update/UpdateInstall.h"
#include "data/UDM.h"
#include "platform/GlRendering.h"
#include "platform/ProgramLog.h"
#include "platform/QtTranslations.h"
#include "widgets/CountChart.h"
#include "widgets/HostedWebPane.h"
#include "widgets/ProgramFont.h"
#include "widgets/ScreenFit.h"
#include "widgets/WebPane.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char *argv[])
{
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
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dalvesta"));
    QApplication::setApplicationVersion(ProgramVersion());
    WebPane::useModule(QApplication::applicationDirPath() + QStringLiteral("/libpelmora_webengine.so"));
    CountChart::useModule(QApplication::applicationDirPath() + QStringLiteral("/libpelmora_charts.so"));
    // The browser of every web pane, in one process of its own: this program again.
    if (argc == 2 && qstrcmp(argv[1], "--web-host") == 0) {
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

    TFrmMain main;
    if (ProgramTerminating())
        return 0;
    ShowMaximizedOnScreen(&main);
    return app.exec();
}
