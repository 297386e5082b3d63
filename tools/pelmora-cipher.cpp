// Prints EncryptText of each argument under the cipher settings of $PELMORA_CONF (for loading data).
#include "platform/AppConfig.h"
#include "platform/Cipher.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    if (!AppConfig::load(&error) || !CipherSettingsValid(&error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (const QString &arg : app.arguments().mid(1))
        printf("%s\n", qPrintable(EncryptText(arg)));
    return 0;
}
