/*
 * Starts the Qt application, creates the data module and wires the callbacks through which setup
 * and the updater run, then registers the form runners and shows the main window. The updater's
 * ready mark is written only after the data module has been created, so a program started by the
 * updater reports that it runs only once it got that far.
 */
#include "app/AppControl.h"
#include "app/UDocMail.h"
#include "app/UGJPrint.h"
#include "app/UJohapSuSick.h"
#include "app/ULogin.h"
#include "app/UMain.h"
#include "app/USetup.h"
#include "app/UUpgrade.h"
#include "data/UDM.h"
#include "webengine/WebEnginePane.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // The embedded browser refuses to run as root with its sandbox on.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before the
    // QApplication object exists.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dalvesta"));
    QApplication::setApplicationVersion(ProgramVersion());
    WebEnginePane::install();

    TDM dm;
    // The global DM points at this stack object, which lives until main returns.
    DM = &dm;
    TDM::SetSetupRunner(RunSetup);
    // Started from the main window the updater runs as automatic; started from the login window
    // the user decides.
    TFrmMain::SetUpgradeRunner([](QWidget *parent) { RunUpgrade(parent, ProgramVersion(), true); });
    TFrmLogin::SetUpgradeRunner([](QWidget *parent) { RunUpgrade(parent, ProgramVersion(), false); });
    // When the data module cannot be created the program ends with exit code 0.
    if (!dm.DataModuleCreate())
        return 0;
    // Answers the token that an updater passed through ReadyMarkVariable; StartProgramChecked
    // waits for this mark.
    WriteUpdateReadyMark();

    TFrmMain::RegisterRunner(QStringLiteral("FrmDocMail"), [](TFrmMain *owner) { TFrmDocMail::Run(owner); });
    TFrmMain::RegisterRunner(QStringLiteral("FrmGJPrint"), [](TFrmMain *owner) { PrintFeeStatement(owner); });
    TFrmMain::RegisterForm(QStringLiteral("FrmJohapSuSick"), []() { return new TFrmJohapSuSick; });

    TFrmMain main;
    // The program can already be ending once the main window is constructed; it is then not shown.
    if (ProgramTerminating())
        return 0;
    main.showMaximized();
    return app.exec();
}
