/*
 * Inserts throwaway rows for tests and removes them again, and sweeps dealer rows out of several
 * schemas. insertRow reads the table's columns from information_schema, fills each required column
 * with a value from fittingValue, inserts the row and records its primary key (or its whole set of
 * values) in m_rows. removeAll, which the destructor also runs, deletes the recorded rows newest
 * first. removeDealerRows builds one ShopNo condition and hands it to removeWhere, which probes
 * all ShopNo tables in one query and deletes only from those that answer.
 */
#include "support/TestDb.h"

#include "data/DbTargets.h"
#include "platform/Clock.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace {
// One column as insertRow reads it from information_schema.COLUMNS: required decides whether
// fittingValue must supply a value, and primary decides what goes into the recorded key.
struct Column
{
    QString name;
    QString dataType;   // int, varchar, date, ...
    QString columnType; // int(10) unsigned, enum('A','B'), ...
    qint64 length = 0;  // characters of a text column
    bool required = false;
    bool primary = false;
    bool unique = false; // primary or unique key: numbers must differ per row
    bool autoIncrement = false;
    bool generated = false;
};

// Identifiers cannot be bound; those written into the statement come from information_schema or are
// checked against it, and are quoted.
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + q + QLatin1Char('`');
}

// Digits distinct from one call to the next (and, very likely, from another run's).
QString distinctDigits(int width)
{
    // Seeded once per process with a random seven-digit start and incremented on each call, then
    // three random digits are appended. Example: counter 4000000 becomes "4000001" plus, say,
    // "512", giving "4000001512".
    static quint64 counter = QRandomGenerator::global()->bounded(1000000, 9000000);
    const QString digits =
        QString::number(++counter) + QString::number(QRandomGenerator::global()->bounded(100, 999));
    // The string is ten digits long, so a width of ten or more returns it whole. A smaller width
    // keeps the last digits, which always include the random tail; width 6 on "4000001512" gives
    // "001512".
    return width >= digits.size() ? digits : digits.right(width);
}

// Chooses by the lower-cased DATA_TYPE. Unique integer columns get distinct digits at a width that
// stays inside the signed range (2 digits, at most 99, for tinyint; 4 for smallint; 6 for int; 9
// for bigint), and other numeric columns get 1. A type with no branch throws a SqlError naming the
// column.
QVariant fittingValue(const Column &c)
{
    const QString t = c.dataType.toLower();
    if (t == QLatin1String("tinyint"))
        return c.unique ? distinctDigits(2).toInt() : 1;
    if (t == QLatin1String("smallint"))
        return c.unique ? distinctDigits(4).toInt() : 1;
    if (t == QLatin1String("mediumint") || t == QLatin1String("int") || t == QLatin1String("integer"))
        return c.unique ? distinctDigits(6).toInt() : 1;
    if (t == QLatin1String("bigint"))
        return c.unique ? distinctDigits(9).toLongLong() : 1;
    if (t == QLatin1String("decimal") || t == QLatin1String("numeric") || t == QLatin1String("float") ||
        t == QLatin1String("double") || t == QLatin1String("bit"))
        return 1;
    // The length is CHARACTER_MAXIMUM_LENGTH, clamped to 1..10. For example, varchar(3) gets 3
    // digits, text gets 10, and a missing length (0) gets 1.
    if (t == QLatin1String("char") || t == QLatin1String("varchar") || t.endsWith(QLatin1String("text")))
        return distinctDigits(int(std::clamp<qint64>(c.length, 1, 10)));
    if (t == QLatin1String("binary") || t == QLatin1String("varbinary") || t.endsWith(QLatin1String("blob")))
        return distinctDigits(int(std::clamp<qint64>(c.length, 1, 10))).toLatin1();
    if (t == QLatin1String("date"))
        return Clock::today();
    if (t == QLatin1String("datetime") || t == QLatin1String("timestamp")) {
        // Whole seconds, as the column keeps them, so that the row can be found again by its values.
        const QDateTime now = Clock::now();
        return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    }
    if (t == QLatin1String("time"))
        return QStringLiteral("00:00:00");
    if (t == QLatin1String("year"))
        return Clock::today().year();
    if (t == QLatin1String("enum") || t == QLatin1String("set")) {
        // Captures the first quoted member of COLUMN_TYPE, with doubled quotes allowed inside it.
        // For example, enum('it''s','x') captures it''s, and the replace turns that into it's.
        // Without a match, control falls through to the later branches and can end in the throw.
        static const QRegularExpression first(QStringLiteral("^\\w+\\('((?:[^']|'')*)'"));
        const QRegularExpressionMatch m = first.match(c.columnType);
        if (m.hasMatch())
            return m.captured(1).replace(QLatin1String("''"), QLatin1String("'"));
    }
    if (t == QLatin1String("json") ||
        (t == QLatin1String("longtext") && c.columnType.contains(QLatin1String("json"))))
        return QStringLiteral("{}");
    throw SqlError(0, QString(),
                   QStringLiteral("no test value for column %1 of type %2").arg(c.name, c.columnType));
}
} // namespace

TestDb::Rows::Rows(SqlConnection &c) : m_connection(c) {}

// A SqlError is caught and only logged, so no exception leaves the destructor.
TestDb::Rows::~Rows()
{
    try {
        removeAll();
    } catch (const SqlError &e) {
        qWarning("test rows left behind: %s", qPrintable(e.message()));
    }
}

// table is either "schema.name" or a bare name, which is looked up in the connection's current
// database. The returned hash holds every value written, plus any auto-increment id, under the
// column's own spelling.
QVariantHash TestDb::Rows::insertRow(const QString &table, const QVariantHash &overrides)
{
    QString schema;
    QString name = table;
    if (const qsizetype dot = table.indexOf(QLatin1Char('.')); dot > 0) {
        schema = table.left(dot);
        name = table.mid(dot + 1);
    } else {
        schema = scalar(m_connection, QStringLiteral("SELECT DATABASE()")).toString();
    }

    SqlQuery info(&m_connection);
    info.setSql(QStringLiteral(
        "SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, COLUMN_DEFAULT, "
        "EXTRA, COLUMN_KEY FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = :Schema AND TABLE_NAME = "
        ":Name "
        "ORDER BY ORDINAL_POSITION"));
    info.bind(QStringLiteral("Schema"), schema);
    info.bind(QStringLiteral("Name"), name);
    info.open();
    // information_schema returns no column rows for a table that does not exist, so an empty
    // result means no such table.
    if (info.isEmpty())
        throw SqlError(0, QString(), QStringLiteral("no table %1.%2").arg(schema, name));

    QList<Column> columns;
    for (info.first(); !info.eof(); info.next()) {
        Column c;
        c.name = info.str(0);
        c.dataType = info.str(1);
        c.columnType = info.str(2);
        c.length = info.value(3).toLongLong();
        const QString extra = info.str(6).toLower();
        c.autoIncrement = extra.contains(QLatin1String("auto_increment"));
        c.generated = extra.contains(QLatin1String("generated"));
        // MariaDB reports "no default" as NULL and a NULL default as the text NULL.
        c.required =
            info.str(4) == QLatin1String("NO") && info.value(5).isNull() && !c.autoIncrement && !c.generated;
        // COLUMN_KEY is "PRI" on each column of a primary key and "UNI" on a unique one; only
        // these two make fittingValue produce distinct numbers.
        c.primary = info.str(7) == QLatin1String("PRI");
        c.unique = c.primary || info.str(7) == QLatin1String("UNI");
        columns.append(c);
    }

    QVariantHash values;
    // Override keys match the columns case-insensitively but are stored under the column's own
    // name, so the later lookups by c.name find them. An unknown key throws before anything is
    // inserted.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        auto match = std::find_if(columns.begin(), columns.end(), [&](const Column &c) {
            return c.name.compare(it.key(), Qt::CaseInsensitive) == 0;
        });
        if (match == columns.end())
            throw SqlError(0, QString(), QStringLiteral("no column %1 in %2.%3").arg(it.key(), schema, name));
        values.insert(match->name, it.value());
    }
    // Only NOT NULL columns without a default get a generated value; the server fills nullable,
    // defaulted, auto-increment and generated columns.
    for (const Column &c : columns) {
        if (c.required && !values.contains(c.name))
            values.insert(c.name, fittingValue(c));
    }

    QStringList names, params;
    SqlQuery insert(&m_connection);
    int n = 0;
    for (const Column &c : columns) {
        if (!values.contains(c.name))
            continue;
        names << quoted(c.name);
        params << QStringLiteral(":p%1").arg(n++);
    }
    const QString target = quoted(schema) + QLatin1Char('.') + quoted(name);
    // When no column has a value, "INSERT INTO t () VALUES ()" lets every column take its default.
    insert.setSql(names.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 () VALUES ()").arg(target)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(target, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    // Binds with the same filter and the same column order as the loop that built the SQL, so :pN
    // always meets the Nth listed column.
    n = 0;
    for (const Column &c : columns) {
        if (values.contains(c.name))
            insert.bind(QStringLiteral("p%1").arg(n++), values.value(c.name));
    }
    insert.exec();

    Inserted row{target, {}, false};
    // The auto-increment id is added before the primary check, so an auto-increment primary key
    // enters row.key with the id the server assigned.
    for (const Column &c : columns) {
        if (c.autoIncrement && !values.contains(c.name))
            values.insert(c.name, QVariant::fromValue<qulonglong>(insert.lastInsertId()));
        if (c.primary)
            row.key.insert(c.name, values.value(c.name));
    }
    // A table without a primary key uses all written values as the key. wholeRow then makes
    // removeAll append LIMIT 1, so that only one of several identical rows is deleted.
    if (row.key.isEmpty()) {
        row.key = values;
        row.wholeRow = true;
    }
    // The key is empty only after an empty insert into a table without a primary key; such a row
    // is not tracked.
    if (row.key.isEmpty())
        qWarning("a row of %s without key or values cannot be removed again", qPrintable(target));
    else
        m_rows.append(row);
    return values;
}

// Rows are taken from the end, so they are deleted in the reverse order of insertion. Each row
// leaves m_rows before its DELETE runs, so a failed row is reported once and not retried.
void TestDb::Rows::removeAll()
{
    // One row that cannot be deleted does not keep the others.
    QStringList failures;
    while (!m_rows.isEmpty()) {
        const Inserted row = m_rows.takeLast();
        QStringList where;
        QVariantHash binds;
        int n = 0;
        // The null-safe <=> comparison also matches a NULL key value. Example: key {Id: 5} gives
        // "DELETE FROM `db`.`t` WHERE `Id` <=> :k0".
        for (auto it = row.key.begin(); it != row.key.end(); ++it) {
            where << QStringLiteral("%1 <=> :k%2").arg(quoted(it.key())).arg(n);
            binds.insert(QStringLiteral("k%1").arg(n++), it.value());
        }
        try {
            exec(m_connection,
                 QStringLiteral("DELETE FROM %1 WHERE %2%3")
                     .arg(row.table, where.join(QLatin1String(" AND ")),
                          row.wholeRow ? QStringLiteral(" LIMIT 1") : QString()),
                 binds);
        } catch (const SqlError &e) {
            failures << row.table + QStringLiteral(": ") + e.message();
        }
    }
    if (!failures.isEmpty())
        throw SqlError(0, QString(), failures.join(QLatin1String("; ")));
}

namespace {
// One base table that has a ShopNo column.
struct DealerTable
{
    QString schema;
    QString name;
};

// The base tables with a ShopNo column in the association's databases, read once per process.
const QList<DealerTable> &dealerTables(SqlConnection &admin)
{
    // The list is filled on the first call through whatever connection is passed then; later calls
    // return it as it is. read is set even when no table is found, so an empty result is not
    // queried again.
    static QList<DealerTable> tables;
    static bool read = false;
    if (!read) {
        SqlQuery q(&admin);
        q.setSql(QStringLiteral("SELECT c.TABLE_SCHEMA, c.TABLE_NAME FROM information_schema.COLUMNS c "
                                "JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND "
                                "t.TABLE_NAME = c.TABLE_NAME "
                                "WHERE c.COLUMN_NAME = 'ShopNo' AND t.TABLE_TYPE = 'BASE TABLE' "
                                "AND c.TABLE_SCHEMA IN (:Association, 'QUORVEN', 'CarCheck') ORDER BY 1, 2"));
        q.bind(QStringLiteral("Association"), AssociationDatabase(QStringLiteral("vxshop")));
        q.open();
        for (q.first(); !q.eof(); q.next())
            tables.append({q.str(0), q.str(1)});
        read = true;
    }
    return tables;
}

// A bare name keeps a table of that name in any of the schemas, while "schema.table" keeps only
// that one; both compare case-insensitively. Example: "Orders" keeps every schema's Orders table.
bool kept(const DealerTable &t, const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return t.name.compare(name, Qt::CaseInsensitive) == 0;
    return t.schema.compare(name.left(dot), Qt::CaseInsensitive) == 0 &&
           t.name.compare(name.mid(dot + 1), Qt::CaseInsensitive) == 0;
}

// Every keep name must match some table, otherwise it throws before deleting anything. The tables
// not kept are swept, and the result is the sum of what each DELETE's exec returns; with nothing
// to sweep it is 0.
qint64 removeWhere(SqlConnection &admin, const QString &condition, const QVariantHash &binds,
                   const QStringList &keep)
{
    const QList<DealerTable> &tables = dealerTables(admin);
    for (const QString &name : keep) {
        if (std::none_of(tables.begin(), tables.end(), [&](const DealerTable &t) { return kept(t, name); }))
            throw SqlError(0, QString(),
                           QStringLiteral("no table %1 with a ShopNo column to keep").arg(name));
    }
    QList<DealerTable> swept;
    for (const DealerTable &t : tables) {
        if (std::none_of(keep.begin(), keep.end(), [&](const QString &name) { return kept(t, name); }))
            swept.append(t);
    }
    if (swept.isEmpty())
        return 0;
    const auto bindAll = [&](SqlQuery &q) {
        for (auto it = binds.begin(); it != binds.end(); ++it)
            q.bind(it.key(), it.value());
    };
    // One round trip finds the few tables that hold rows of the dealers; only those get a DELETE.
    QStringList probes;
    // Each branch selects its own index i, so a returned row identifies its table in swept. The
    // condition's placeholders repeat in every branch, and bindAll binds each name once. Example:
    // with three swept tables where only table 1 holds matching rows, the probe returns one row,
    // 1, and a single DELETE runs.
    for (qsizetype i = 0; i < swept.size(); ++i)
        probes << QStringLiteral("(SELECT %1 FROM %2.%3 WHERE %4 LIMIT 1)")
                      .arg(i)
                      .arg(quoted(swept[i].schema), quoted(swept[i].name), condition);
    SqlQuery probe(&admin);
    probe.setSql(probes.join(QLatin1String(" UNION ALL ")));
    bindAll(probe);
    probe.open();
    qint64 removed = 0;
    for (probe.first(); !probe.eof(); probe.next()) {
        const DealerTable &t = swept.at(probe.value(0).toInt());
        SqlQuery q(&admin);
        q.setSql(
            QStringLiteral("DELETE FROM %1.%2 WHERE %3").arg(quoted(t.schema), quoted(t.name), condition));
        bindAll(q);
        removed += q.exec();
    }
    return removed;
}
} // namespace

// The condition joins the shop numbers and the pattern with OR. Example: shops {"A1","A2"} and
// like "T9%" give "ShopNo IN (:Shop0, :Shop1) OR ShopNo LIKE :Pattern". With neither set, it
// returns 0 and touches nothing.
qint64 TestDb::removeDealerRows(SqlConnection &admin, const Dealers &dealers, const QStringList &keep)
{
    QStringList marks;
    QVariantHash binds;
    for (qsizetype i = 0; i < dealers.shops.size(); ++i) {
        marks << QStringLiteral(":Shop%1").arg(i);
        binds.insert(QStringLiteral("Shop%1").arg(i), dealers.shops.at(i));
    }
    QStringList conditions;
    if (!marks.isEmpty())
        conditions << QStringLiteral("ShopNo IN (%1)").arg(marks.join(QLatin1String(", ")));
    // A pattern starting with % or _ throws.
    if (!dealers.like.isEmpty()) {
        if (dealers.like.front() == QLatin1Char('%') || dealers.like.front() == QLatin1Char('_'))
            throw SqlError(
                0, QString(),
                QStringLiteral("the dealers' pattern %1 begins with a wildcard").arg(dealers.like));
        conditions << QStringLiteral("ShopNo LIKE :Pattern");
        binds.insert(QStringLiteral("Pattern"), dealers.like);
    }
    if (conditions.isEmpty())
        return 0;
    return removeWhere(admin, conditions.join(QLatin1String(" OR ")), binds, keep);
}
