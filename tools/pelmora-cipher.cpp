// Under the settings of $PELMORA_CONF (for loading data and setting up a server):
//   pelmora-cipher TEXT...               prints EncryptText of each argument
//   pelmora-cipher --stdin               prints EncryptText of each line of the standard input
//   pelmora-cipher --value SECTION KEY   prints a setting as the program reads it
#include "platform/AppConfig.h"
#include "platform/Cipher.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString error;
    if (!AppConfig::load(&error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (args.value(0) == QLatin1String("--value")) {
        if (args.size() != 3) {
            fprintf(stderr, "usage: pelmora-cipher --value SECTION KEY\n");
            return 2;
        }
        printf("%s\n", AppConfig::value(args.at(1), args.at(2)).toUtf8().constData());
        return 0;
    }
    if (!CipherSettingsValid(&error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (args.value(0) == QLatin1String("--stdin")) {
        QTextStream in(stdin);
        QString line;
        while (in.readLineInto(&line))
            printf("%s\n", qPrintable(EncryptText(line)));
        return 0;
    }
    for (const QString &arg : args)
        printf("%s\n", qPrintable(EncryptText(arg)));
    return 0;
}
