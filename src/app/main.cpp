#include "app/ULoginStandIn.h"
#include "data/UDM.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dalvesta"));
    QApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));

    TDM dm;
    DM = &dm;
    if (!dm.DataModuleCreate())
        return 0;

    TFrmLoginStandIn login;
    login.exec();
    return 0;
}
