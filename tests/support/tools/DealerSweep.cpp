// pelmora-dealer-sweep [--like PATTERN] [SHOP]...
// The shared sweep of the test dealers' rows (TestDb::removeDealerRows) for the tests written as
// scripts: every row of the dealers numbered, or numbered LIKE the pattern, from every table with a
// ShopNo column, on the server of $PELMORA_CONF as its test administrator. Prints the rows removed.
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    TestDb::Dealers dealers;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--like") && !args.isEmpty()) {
            dealers.like = args.takeFirst();
        } else if (arg.isEmpty() || arg.startsWith(QLatin1Char('-'))) {
            QTextStream(stderr) << "usage: pelmora-dealer-sweep [--like PATTERN] [SHOP]...\n";
            return 2;
        } else {
            dealers.shops << arg;
        }
    }
    QString why;
    if (!TestDb::loadConfig(&why)) {
        QTextStream(stderr) << "pelmora-dealer-sweep: " << why << '\n';
        return 1;
    }
    try {
        const auto admin = TestDb::admin();
        QTextStream(stdout) << TestDb::removeDealerRows(*admin, dealers) << " rows removed\n";
    } catch (const SqlError &e) {
        QTextStream(stderr) << "pelmora-dealer-sweep: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
