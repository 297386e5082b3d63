/*
 * Runs SqlQuery, SqlConnection, SqlTransaction and the error-text helpers against a live server,
 * in the scratch database PELMORA_QTEST. initTestCase drops and recreates that database with table
 * T and with procedures that insert, touch, refuse, or fail with a chosen server error a set
 * number of times. It also creates lock tables for a real conflict and objects owned by an account
 * the server lacks. init resets T to two rows before each test. m_admin is a connection with no
 * default database that names PELMORA_QTEST where needed. m_db is the connection most statements
 * run on, and the one tests kill by its thread id to force reconnects.
 */
#include "data/SqlQuery.h"
#include "support/RoundTripProxy.h"
#include "support/TestDb.h"
#include "support/TestFailure.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>
#include <optional>
#include <thread>

// The query class against the real server, in a scratch database of its own.
class TestSqlQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void boundTextRoundTrips_data();
    void boundTextRoundTrips();
    void placeholdersInsideLiteralsStay();
    void callWithRowThenAnotherQuery();
    void callWithoutRows();
    void refusedProcedureThrows();
    void allRowsFetchedAtOpen();
    void nullsBlobsAndLongText();
    void typedValuesAndTheirText_data();
    void typedValuesAndTheirText();
    void boundValuesReachTheServer_data();
    void boundValuesReachTheServer();
    void unboundParameterThrows();
    void oneStatementFormAndReset();
    void statementChangedBetweenRuns();
    void oneRoundTripAStatement_data();
    void oneRoundTripAStatement();
    void droppedConnectionIsReconnected();
    void droppedConnectionUnderNewStatement();
    void connectionLostWhileFetchingIsRenewed();
    void transactionCommitsOrRollsBack();
    void lostConnectionInTransactionIsNotRenewed();
    void transactionGuard_data();
    void transactionGuard();
    void backgroundOpen_data();
    void backgroundOpen();
    void writeConflicts_data();
    void writeConflicts();
    void repeatableProcedures_data();
    void repeatableProcedures();
    void lockWaitIsShort();
    void realConflictIsRepeated_data();
    void realConflictIsRepeated();
    void missingDefinerIsNamed_data();
    void missingDefinerIsNamed();

private:
    std::unique_ptr<SqlConnection> m_admin;
    std::unique_ptr<SqlConnection> m_db;
};

// The same name is also written literally in the DROP, the CREATE and the schema-qualified counts,
// so a rename has to change those too.
static const QString kDb = QStringLiteral("PELMORA_QTEST");

void TestSqlQuery::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    // m_admin has no default database. Statements through it that read T name PELMORA_QTEST.T.
    m_admin = TestDb::admin();
    TestDb::exec(*m_admin, QStringLiteral("DROP DATABASE IF EXISTS PELMORA_QTEST"));
    TestDb::exec(*m_admin, QStringLiteral("CREATE DATABASE PELMORA_QTEST CHARACTER SET utf8mb4"));
    // Opened only after CREATE DATABASE, because it selects kDb as its default database.
    m_db = TestDb::admin(kDb);
    // Pic and Memo are nullable for the blob and long-text test; Amt is read back as a whole
    // number.
    TestDb::exec(*m_db,
                 QStringLiteral("CREATE TABLE T (Id INT PRIMARY KEY, Name VARCHAR(100), Amt DECIMAL(15,0), "
                                "Pic LONGBLOB NULL, Memo LONGTEXT NULL)"));
    // Inserts the row, then returns one row whose NewNo is pId times 10. For example, pId 11 gives
    // 110.
    TestDb::exec(*m_db, QStringLiteral("CREATE PROCEDURE SP_Add(IN pId INT, IN pName VARCHAR(100)) BEGIN "
                                       "INSERT INTO T (Id, Name) VALUES (pId, pName); "
                                       "SELECT pId * 10 AS NewNo, '등록완료' AS Msg; END"));
    // Returns no result set, so a CALL of it leaves the query inactive with zero records.
    TestDb::exec(*m_db, QStringLiteral("CREATE PROCEDURE SP_Touch(IN pId INT) BEGIN "
                                       "UPDATE T SET Name = 'touched' WHERE Id = pId; END"));
    // Always raises SQLSTATE 45000 with its message before any change, so T keeps its two rows.
    TestDb::exec(*m_db,
                 QStringLiteral("CREATE PROCEDURE SP_Refuse(IN pId INT) BEGIN "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '매도된 차량입니다'; END"));
    // Fails with the server's error pErrno for its first pFailures runs (counted in @calls).
    const QString conflict = QStringLiteral(
        "SET @calls = IFNULL(@calls, 0) + 1; "
        "IF @calls <= pFailures THEN "
        "  IF pErrno = 1213 THEN SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
        "    MESSAGE_TEXT = 'Deadlock found when trying to get lock; try restarting transaction'; "
        "  ELSEIF pErrno = 1205 THEN SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = 1205, "
        "    MESSAGE_TEXT = 'Lock wait timeout exceeded; try restarting transaction'; "
        "  ELSE SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1062, MESSAGE_TEXT = 'Duplicate entry'; END IF; "
        "END IF; ");
    // @calls is a session variable, so the count lives only as long as the connection. With
    // pFailures 1, the first run sets @calls to 1 and fails; the second sets it to 2 and returns
    // Calls 2.
    TestDb::exec(*m_db,
                 QStringLiteral("CREATE PROCEDURE SP_Conflict(IN pErrno INT, IN pFailures INT) BEGIN ") +
                     conflict + QStringLiteral("SELECT @calls AS Calls; END"));
    // The same, as a procedure not known to be safe to run again.
    TestDb::exec(*m_db,
                 QStringLiteral("CREATE PROCEDURE SP_ConflictOnce(IN pErrno INT, IN pFailures INT) BEGIN ") +
                     conflict + QStringLiteral("SELECT @calls AS Calls; END"));
    // Only these names are registered, so SP_ConflictOnce, identical in body, is not run again
    // after a conflict. SP_Pair is registered before it is created.
    AddRepeatableProcedure(QStringLiteral("SP_Conflict"));
    AddRepeatableProcedure(QStringLiteral("SP_Pair"));
    // The same failure logic as a function, so a plain SELECT can raise it: a statement that is
    // not a CALL.
    TestDb::exec(*m_db,
                 QStringLiteral("CREATE FUNCTION FN_Conflict(pErrno INT, pFailures INT) RETURNS INT BEGIN ") +
                     conflict + QStringLiteral("RETURN @calls; END"));
    // Two rows another desk's transaction locks in the opposite order, and one procedure that takes
    // them first to second in a transaction of its own.
    TestDb::exec(*m_db, QStringLiteral("CREATE TABLE D (Id INT PRIMARY KEY, N INT NOT NULL)"));
    // The desk transaction fills this table so that the server rolls the call back in a deadlock,
    // not the desk.
    TestDb::exec(*m_db, QStringLiteral("CREATE TABLE Heavy (Id INT PRIMARY KEY)"));
    // Updates pFirst before pSecond inside its own transaction, so another session locking pSecond
    // first can make a cycle.
    TestDb::exec(*m_db, QStringLiteral("CREATE PROCEDURE SP_Pair(IN pFirst INT, IN pSecond INT) BEGIN "
                                       "START TRANSACTION; "
                                       "UPDATE D SET N = N + 1 WHERE Id = pFirst; "
                                       "UPDATE D SET N = N + 1 WHERE Id = pSecond; "
                                       "COMMIT; END"));
    // Made by an account the server does not have, as after a restore on another server.
    const QString gone = QStringLiteral("CREATE DEFINER = 'pelmora_gone'@'localhost' ");
    // All three objects name an absent definer, so using any of them fails with the same error.
    TestDb::exec(*m_db, gone + QStringLiteral("PROCEDURE SP_Gone() SELECT 1"));
    TestDb::exec(*m_db, gone + QStringLiteral("VIEW V_Gone AS SELECT Id FROM T"));
    TestDb::exec(*m_db, QStringLiteral("CREATE TABLE G (Id INT PRIMARY KEY)"));
    // The trigger fires on any insert into G, which is how the trigger row of
    // missingDefinerIsNamed reaches it.
    TestDb::exec(
        *m_db, gone + QStringLiteral("TRIGGER TR_Gone BEFORE INSERT ON G FOR EACH ROW SET NEW.Id = NEW.Id"));
}

void TestSqlQuery::cleanupTestCase()
{
    // m_admin stays null when initTestCase skipped, and then there is nothing to drop.
    if (m_admin)
        TestDb::exec(*m_admin, QStringLiteral("DROP DATABASE IF EXISTS PELMORA_QTEST"));
}

void TestSqlQuery::init()
{
    // Each test starts with a one-second idle check. Tests that kill connections set their own.
    SqlConnection::setIdleCheckMs(1000);
    TestDb::exec(*m_db, QStringLiteral("DELETE FROM T"));
    // Row 1 is 'first' with Amt 100 and row 2 is 'second' with Amt 200. Counts of 2 and the names
    // compared across the tests rely on these.
    TestDb::exec(
        *m_db, QStringLiteral("INSERT INTO T (Id, Name, Amt) VALUES (1, 'first', 100), (2, 'second', 200)"));
}

void TestSqlQuery::boundTextRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    // Text that would end or change the statement if spliced in; bound, it must come back
    // unchanged.
    QTest::newRow("quote and semicolon") << QStringLiteral("O'Brien'; DELETE FROM T; --");
    QTest::newRow("backslash") << QStringLiteral("a\\' OR '1'='1");
    QTest::newRow("korean") << QStringLiteral("대구 똠방각하 상사매입");
    // Placeholder-like text inside a bound value must not be scanned as further parameters.
    QTest::newRow("placeholder text") << QStringLiteral(":Name :Id ?");
}

void TestSqlQuery::boundTextRoundTrips()
{
    QFETCH(QString, text);
    SqlQuery q(m_db.get());
    q.addSql(QStringLiteral("UPDATE T SET Name = :Name"));
    // addSql appends to the statement. :Name appears twice and is bound once, so one value serves
    // every occurrence.
    q.addSql(QStringLiteral("WHERE Id = :Id OR Name = :Name"));
    q.bind(QStringLiteral("Name"), text);
    q.bind(QStringLiteral("Id"), 1);
    // exec returns the affected row count. Only Id 1 matches, since no case's text equals
    // 'second'.
    QCOMPARE(q.exec(), 1);

    q.close();
    // The query is closed and its statement cleared before the same object is reused for the read.
    q.clearSql();
    q.addSql(QStringLiteral("SELECT Id, Name FROM T ORDER BY Id"));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.str(QStringLiteral("Name")), text);
    q.next();
    // Field lookup ignores case, so "name" finds Name.
    QCOMPARE(q.str(QStringLiteral("name")), QStringLiteral("second"));
}

void TestSqlQuery::placeholdersInsideLiteralsStay()
{
    SqlQuery q(m_db.get());
    // A colon inside single quotes, double quotes or a -- comment is not a parameter. Only :Id is
    // found, and its name is stored lowercased.
    q.setSql(QStringLiteral("SELECT ':Id' AS A, \"x:y\" AS B, :Id AS C -- :Other\n, '12:30' AS D"));
    QCOMPARE(q.paramNames(), QStringList{QStringLiteral("id")});
    // bind accepts the name with a leading colon and in any case.
    q.bind(QStringLiteral(":id"), 7);
    q.open();
    QCOMPARE(q.str(QStringLiteral("A")), QStringLiteral(":Id"));
    QCOMPARE(q.str(QStringLiteral("B")), QStringLiteral("x:y"));
    QCOMPARE(q.toInt(QStringLiteral("C")), 7);
    QCOMPARE(q.str(QStringLiteral("D")), QStringLiteral("12:30"));
}

void TestSqlQuery::callWithRowThenAnotherQuery()
{
    SqlQuery q(m_db.get());
    // Ids 10 to 12. Each run adds one more row named '상사', so the count query sees id - 9: 1, 2,
    // then 3.
    for (int id = 10; id < 13; ++id) {
        // close() comes before reuse, so a CALL's earlier result does not stay with the object.
        q.close();
        q.clearSql();
        q.addSql(QStringLiteral("CALL SP_Add(:Id, :Name)"));
        q.bind(QStringLiteral("Id"), id);
        q.bind(QStringLiteral("Name"), QStringLiteral("상사"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(0).toInt(), id * 10);
        QCOMPARE(q.str(QStringLiteral("Msg")), QStringLiteral("등록완료"));

        // A second query on the same connection right after the CALL. It can run only if the
        // CALL's results were fully read at open.
        SqlQuery other(m_db.get());
        other.setSql(QStringLiteral("SELECT COUNT(*) FROM T WHERE Name = :N"));
        other.bind(QStringLiteral("N"), QStringLiteral("상사"));
        other.open();
        QCOMPARE(other.value(0).toInt(), id - 9);
    }
}

void TestSqlQuery::callWithoutRows()
{
    SqlQuery q(m_db.get());
    q.setSql(QStringLiteral("CALL SP_Touch(:Id)"));
    q.bind(QStringLiteral("Id"), 2);
    q.exec();
    // A CALL without a result set leaves the query inactive with no records, yet its update is
    // done.
    QVERIFY(!q.isActive());
    QCOMPARE(q.recordCount(), 0);
    QCOMPARE(TestDb::scalar(*m_db, QStringLiteral("SELECT Name FROM T WHERE Id = 2")).toString(),
             QStringLiteral("touched"));
}

void TestSqlQuery::refusedProcedureThrows()
{
    SqlQuery q(m_db.get());
    q.setSql(QStringLiteral("CALL SP_Refuse(:Id)"));
    q.bind(QStringLiteral("Id"), 1);
    try {
        q.open();
        QFAIL("a refused procedure must throw");
    } catch (const SqlError &e) {
        // SqlError carries the SQLSTATE and message the procedure raised.
        QCOMPARE(e.sqlState(), QStringLiteral("45000"));
        QCOMPARE(e.message(), QStringLiteral("매도된 차량입니다"));
    }
    // The same statement and the connection stay usable.
    QVERIFY_THROWS_EXCEPTION(SqlError, q.open());
    QCOMPARE(TestDb::scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

void TestSqlQuery::allRowsFetchedAtOpen()
{
    // The server's sequence table adds 2500 rows, Ids 100 to 2599, to the two from init: 2502 in
    // all.
    TestDb::exec(
        *m_db, QStringLiteral("INSERT INTO T (Id, Name) SELECT seq, CONCAT('n', seq) FROM seq_100_to_2599"));
    SqlQuery q(m_db.get());
    q.setSql(QStringLiteral("SELECT Id, Name, Amt FROM T ORDER BY Id"));
    q.open();
    QCOMPARE(q.recordCount(), 2502);
    // A second query on the connection while the first is still being walked.
    QCOMPARE(TestDb::scalar(*m_db, QStringLiteral("SELECT MAX(Id) FROM T")).toInt(), 2599);
    int n = 0;
    for (q.first(); !q.eof(); q.next())
        ++n;
    QCOMPARE(n, 2502);
    // valueAt reads any row by index without moving the cursor. Row 0 is Id 1 with Amt 100; row
    // 2501 is Id 2599.
    QCOMPARE(q.valueAt(0, QStringLiteral("Amt")).toLongLong(), 100LL);
    QCOMPARE(q.valueAt(2501, QStringLiteral("Name")).toString(), QStringLiteral("n2599"));
}

void TestSqlQuery::nullsBlobsAndLongText()
{
    // 70000 bytes, more than 64 KiB, filled with i % 251 so that zero bytes recur throughout.
    QByteArray blob(70000, '\0');
    for (int i = 0; i < blob.size(); ++i)
        blob[i] = char(i % 251);
    const QString memo = QString(5000, QChar(0xB300)); // 5,000 x '대'
    SqlQuery q(m_db.get());
    q.setSql(QStringLiteral("UPDATE T SET Pic = :Pic, Memo = :Memo, Amt = :Amt WHERE Id = 1"));
    q.bind(QStringLiteral("Pic"), blob);
    q.bind(QStringLiteral("Memo"), memo);
    // An invalid QVariant binds SQL NULL, which isNull then reports.
    q.bind(QStringLiteral("Amt"), QVariant());
    q.exec();
    q.setSql(QStringLiteral("SELECT Pic, Memo, Amt FROM T WHERE Id = 1"));
    q.open();
    QCOMPARE(q.value(QStringLiteral("Pic")).toByteArray(), blob);
    QCOMPARE(q.str(QStringLiteral("Memo")), memo);
    QVERIFY(q.isNull(QStringLiteral("Amt")));
    // An unknown field name throws instead of giving an empty value.
    QVERIFY_THROWS_EXCEPTION(SqlError, q.value(QStringLiteral("NoSuchField")));
}

void TestSqlQuery::typedValuesAndTheirText_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    const int ll = QMetaType::LongLong, ull = QMetaType::ULongLong, str = QMetaType::QString;
    QTest::newRow("int") << "CAST(-42 AS SIGNED)" << ll << QVariant(-42LL) << "-42";
    QTest::newRow("counter") << "CASE WHEN 1 = 1 THEN 1 ELSE 0 END" << ll << QVariant(1LL) << "1";
    // The largest unsigned 64-bit value, 2^64 - 1, must arrive as ULongLong and not wrap to a
    // negative number.
    QTest::newRow("unsigned") << "CAST(18446744073709551615 AS UNSIGNED)" << ull
                              << QVariant(18446744073709551615ULL) << "18446744073709551615";
    // "Z" reads the zerofill column of Z1, 7 and 8 by row. Whatever padding the column's width
    // brings, the value and its text are the number: 7.
    QTest::newRow("zero-filled") << "Z" << ull << QVariant(7ULL) << "7";
    // 0.1 * 3 in doubles is 0.30000000000000004; the expected text is whatever QVariant prints for
    // it.
    QTest::newRow("double") << "CAST(0.1 AS DOUBLE) * 3" << int(QMetaType::Double)
                            << QVariant(0.30000000000000004) << QVariant(0.30000000000000004).toString();
    // DECIMAL, DATE and DATETIME come back as QString, not as number or date types.
    QTest::newRow("decimal") << "CAST(1234.50 AS DECIMAL(10,2))" << str << QVariant(QStringLiteral("1234.50"))
                             << "1234.50";
    QTest::newRow("date") << "DATE('2024-02-29')" << str << QVariant(QStringLiteral("2024-02-29"))
                          << "2024-02-29";
    QTest::newRow("datetime") << "TIMESTAMP('2024-02-29 13:05:09')" << str
                              << QVariant(QStringLiteral("2024-02-29 13:05:09")) << "2024-02-29 13:05:09";
    QTest::newRow("korean") << "'상사매입'" << str << QVariant(QStringLiteral("상사매입")) << "상사매입";
    // An empty string is a valid QString value and not null; only the NULL row has UnknownType.
    QTest::newRow("empty") << "''" << str << QVariant(QString()) << "";
    QTest::newRow("null") << "NULL" << int(QMetaType::UnknownType) << QVariant() << "";
    // Binary columns come back as QByteArray. Their text is those bytes read as UTF-8.
    QTest::newRow("binary") << "UNHEX('41FF')" << int(QMetaType::QByteArray)
                            << QVariant(QByteArray::fromHex("41FF"))
                            << QString::fromUtf8(QByteArray::fromHex("41FF"));
    QTest::newRow("long") << "REPEAT('가', 5000)" << str << QVariant(QString(5000, QChar(0xAC00)))
                          << QString(5000, QChar(0xAC00));
}

// The value of every field is made from its fetched text when it is read; the grid's text is the
// value's text.
void TestSqlQuery::typedValuesAndTheirText()
{
    QFETCH(QString, expr);
    QFETCH(int, type);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // A temporary table belongs to m_db's session and survives across data rows. Hence IF NOT
    // EXISTS, then the delete before the rows 7 and 8.
    TestDb::exec(*m_db, QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS Z1 (Z INT(5) ZEROFILL)"));
    TestDb::exec(*m_db, QStringLiteral("DELETE FROM Z1"));
    TestDb::exec(*m_db, QStringLiteral("INSERT INTO Z1 VALUES (7), (8)"));
    SqlQuery q(m_db.get());
    // Two rows and fields on both sides: the cells of a row and of the next one stay apart.
    q.setSql(QStringLiteral("SELECT 'left' AS L, %1 AS V, 'right' AS R FROM Z1 ORDER BY Z").arg(expr));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QVariant v = q.valueAt(row, 1);
        QCOMPARE(v.typeId(), type);
        // Only the zerofill row varies by row: 7, then 8.
        if (expr == QStringLiteral("Z"))
            QCOMPARE(v, QVariant(7ULL + unsigned(row)));
        else
            QCOMPARE(v, value);
        // The grid text of a cell is always the text of its value.
        QCOMPARE(q.textAt(row, 1), v.toString());
        QCOMPARE(q.isNullAt(row, 1), !value.isValid());
        QCOMPARE(q.textAt(row, 0), QStringLiteral("left"));
        QCOMPARE(q.textAt(row, 2), QStringLiteral("right"));
    }
    QCOMPARE(q.textAt(0, 1), text);
    QCOMPARE(q.isNull(QStringLiteral("V")), !value.isValid());
    // Out of range: nothing.
    QVERIFY(q.textAt(2, 0).isNull() && q.textAt(0, 3).isNull() && q.bytesAt(-1, 0).isEmpty());
    QVERIFY(q.isNullAt(0, 3));
}

void TestSqlQuery::boundValuesReachTheServer_data()
{
    QTest::addColumn<QString>("expr"); // of :V
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("int") << "CAST(:V AS CHAR)" << QVariant(-7) << "-7";
    // A bool reaches the server as 1.
    QTest::newRow("bool") << "CAST(:V AS CHAR)" << QVariant(true) << "1";
    QTest::newRow("unsigned") << "CAST(:V AS CHAR)" << QVariant(18446744073709551615ULL)
                              << "18446744073709551615";
    QTest::newRow("double") << "CAST(:V AS CHAR)" << QVariant(2.5) << "2.5";
    QTest::newRow("text") << "CAST(:V AS CHAR)" << QVariant(QStringLiteral("상사 'O''")) << "상사 'O''";
    QTest::newRow("null") << "IFNULL(:V, '<null>')" << QVariant() << "<null>";
    // HEX shows that the bytes arrive unchanged, trailing zero byte included.
    QTest::newRow("bytes") << "HEX(:V)" << QVariant(QByteArray::fromHex("41FF00")) << "41FF00";
    // Dates are sent in the server's ISO form. Date and time are joined by a space without
    // fractions.
    QTest::newRow("date") << "CAST(:V AS CHAR)" << QVariant(QDate(2031, 3, 4)) << "2031-03-04";
    QTest::newRow("date and time") << "CAST(:V AS CHAR)"
                                   << QVariant(QDateTime(QDate(2031, 3, 4), QTime(9, 30, 15)))
                                   << "2031-03-04 09:30:15";
}

// Each kind of bound value reaches the server as the text a column of its kind takes; several values
// bound in one call, by name in any case, with or without the colon.
void TestSqlQuery::boundValuesReachTheServer()
{
    QFETCH(QString, expr);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    SqlQuery q(m_db.get());
    q.setSql(QStringLiteral("SELECT %1 AS T, :Other AS O").arg(expr));
    // One call binds several names, with or without the colon and in any case. The second call
    // replaces V alone, and Other keeps its 5.
    q.bind({{QStringLiteral(":v"), QStringLiteral("replaced")}, {QStringLiteral("OTHER"), 5}});
    q.bind({{QStringLiteral("V"), value}});
    q.open();
    QCOMPARE(q.str(QStringLiteral("T")), text);
    QCOMPARE(q.str(QStringLiteral("O")), QStringLiteral("5"));
}

void TestSqlQuery::unboundParameterThrows()
{
    SqlQuery q(m_db.get());
    q.setSql(QStringLiteral("DELETE FROM T WHERE Id = :Id"));
    // exec throws before running when a parameter has no value, so the count stays 2.
    QVERIFY_THROWS_EXCEPTION(SqlError, q.exec());
    QCOMPARE(TestDb::scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

void TestSqlQuery::oneStatementFormAndReset()
{
    // This constructor takes the connection, the statement and the bindings at once. Row 2
    // matches, while row 1 is excluded by its Id.
    SqlQuery update(*m_db, QStringLiteral("UPDATE T SET Name = :Name WHERE Id = :Id AND Name <> :Name"),
                    {{QStringLiteral("name"), QStringLiteral("O'Brien")}, {QStringLiteral(":ID"), 2}});
    QCOMPARE(update.exec(), qint64(1));

    // Amt >= 150 keeps only Id 2 (200), now named O'Brien.
    SqlQuery q(*m_db, QStringLiteral("SELECT Id, Name FROM T WHERE Amt >= :Amt ORDER BY Id"), {{"Amt", 150}});
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.str(QStringLiteral("Name")), QStringLiteral("O'Brien"));
    // connection() is the connection the query was built on.
    QCOMPARE(q.connection(), m_db.get());

    // reset() leaves neither rows, text nor values for the next statement.
    q.reset();
    QVERIFY(!q.isActive());
    QVERIFY(q.isEmpty());
    QVERIFY(q.sql().isEmpty());
    q.addSql(QStringLiteral("SELECT Name FROM T WHERE Amt >= :Amt"));
    // Amt was bound before reset(), but reset() cleared it, so the reopened statement has an
    // unbound parameter.
    QVERIFY_THROWS_EXCEPTION(SqlError, q.open());
}

void TestSqlQuery::statementChangedBetweenRuns()
{
    // One shared query, its statement changed, grown and put back between runs: each run takes its own
    // parameters in its own order.
    SqlQuery q(m_db.get());
    q.setSql(QStringLiteral("SELECT :A AS x, :B AS y"));
    q.bind(QStringLiteral("A"), QStringLiteral("a1"));
    q.bind(QStringLiteral("B"), QStringLiteral("b1"));
    q.open();
    // paramNames lists names in order of appearance, lowercased.
    QCOMPARE(q.paramNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(q.str(0) + q.str(1), QStringLiteral("a1b1"));
    q.setSql(QStringLiteral("SELECT :B AS x, :A AS y"));
    q.bind(QStringLiteral("A"), QStringLiteral("a2"));
    q.bind(QStringLiteral("B"), QStringLiteral("b2"));
    q.open();
    // After setSql the order follows the new text, and the bound values go to the matching names.
    QCOMPARE(q.paramNames(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    QCOMPARE(q.str(0) + q.str(1), QStringLiteral("b2a2"));
    // The statement grows after its run. A and B keep their values from before, C is added, and
    // the quoted ':A' stays literal text.
    q.addSql(QStringLiteral("UNION ALL SELECT :C, ':A'"));
    q.bind(QStringLiteral("C"), QStringLiteral("c2"));
    q.open();
    QCOMPARE(q.recordCount(), 2);
    // The second row is the UNION part: c2, then the literal ':A'.
    QCOMPARE(q.valueAt(1, 0).toString() + q.valueAt(1, 1).toString(), QStringLiteral("c2:A"));
    q.setSql(QStringLiteral("SELECT :A AS x, :B AS y"));
    q.bind(QStringLiteral("A"), QStringLiteral("a3"));
    q.bind(QStringLiteral("B"), QStringLiteral("b3"));
    q.open();
    QCOMPARE(q.str(0) + q.str(1), QStringLiteral("a3b3"));
    // A is bound; :Missing never was. That makes open() throw.
    q.setSql(QStringLiteral("SELECT :A AS x, :Missing AS y"));
    q.bind(QStringLiteral("A"), QStringLiteral("a4"));
    QVERIFY_THROWS_EXCEPTION(SqlError, q.open());
}

void TestSqlQuery::oneRoundTripAStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("refusal");
    // The round trips counted by the proxy on the first of two runs.
    QTest::addColumn<long>("firstRun"); // round trips
    QTest::newRow("select") << QStringLiteral("SELECT Name FROM T WHERE Id = :Id") << QString() << 1L;
    QTest::newRow("select refused") << QStringLiteral("SELECT NoSuchColumn FROM T WHERE Id = :Id")
                                    << QStringLiteral("NoSuchColumn") << 1L;
    QTest::newRow("call without rows") << QStringLiteral("CALL SP_Touch(:Id)") << QString() << 2L;
    // With Id 1, pFailures is 0, so the procedure never fails and returns one row.
    QTest::newRow("call with rows") << QStringLiteral("CALL SP_Conflict(0, :Id - 1)") << QString() << 2L;
}

// A read takes one round trip, new or not; any other statement two when it is new to the connection
// (prepared, then run) and one after. A refusal leaves the connection working.
void TestSqlQuery::oneRoundTripAStatement()
{
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    QFETCH(long, firstRun);
    // The proxy forwards to the server's port and counts round trips. Connection c reaches the
    // server only through it.
    RoundTripProxy proxy(m_db->params().port);
    SqlConnectParams through = m_db->params();
    through.port = proxy.port();
    SqlConnection c;
    c.setParams(through);
    c.open();
    // With a minute's idle check, no check round trip is added between the two runs.
    SqlConnection::setIdleCheckMs(60000);
    // Kept to show at the end that the refusal did not open a new connection.
    const unsigned long thread = c.threadId();
    for (int run = 1; run <= 2; ++run) {
        const long before = proxy.roundTrips();
        QString said;
        try {
            // A new query object each run, so the cheaper second run comes from the connection,
            // not the object. A call takes 2 round trips first, then 1.
            SqlQuery q(c, sql, {{QStringLiteral("Id"), 1}});
            q.open();
        } catch (const SqlError &e) {
            said = e.message();
        }
        QCOMPARE(proxy.roundTrips() - before, run == 1 ? firstRun : 1L);
        // A refusal must name the column it could not find; other cases must not throw.
        QVERIFY2(refusal.isEmpty() ? said.isEmpty() : said.contains(refusal), qPrintable(said));
    }
    SqlQuery after(c, QStringLiteral("SELECT Name FROM T WHERE Id = :Id"), {{QStringLiteral("Id"), 2}});
    after.open();
    QCOMPARE(after.str(0), QStringLiteral("second"));
    QCOMPARE(c.threadId(), thread);
}

void TestSqlQuery::droppedConnectionIsReconnected()
{
    // With an idle check of 0 the killed connection is noticed, and the second open runs on a new
    // one instead of failing.
    SqlConnection::setIdleCheckMs(0);
    SqlQuery q(m_db.get());
    q.setSql(QStringLiteral("SELECT Name FROM T WHERE Id = :Id"));
    q.bind(QStringLiteral("Id"), 1);
    q.open();
    const unsigned long before = m_db->threadId();
    // Killed through m_admin by m_db's thread id, which m_db does not see until its next use.
    TestDb::exec(*m_admin, QStringLiteral("KILL CONNECTION %1").arg(before));
    q.open();
    QCOMPARE(q.str(0), QStringLiteral("first"));
    QVERIFY(m_db->threadId() != before);
}

// A connection the server dropped since its last statement, not yet checked (used within the idle
// check's time): a statement new to it fails once or runs on a new connection, never twice.
void TestSqlQuery::droppedConnectionUnderNewStatement()
{
    SqlQuery first(m_db.get());
    first.setSql(QStringLiteral("SELECT Name FROM T WHERE Id = :Id"));
    first.bind(QStringLiteral("Id"), 1);
    first.open();
    const unsigned long before = m_db->threadId();
    // Set after the first open, so the next statement comes within the idle time and is not
    // checked first.
    SqlConnection::setIdleCheckMs(60000);
    TestDb::exec(*m_admin, QStringLiteral("KILL CONNECTION %1").arg(before));
    SqlQuery insert(m_db.get());
    insert.setSql(QStringLiteral("INSERT INTO T (Id, Name) VALUES (:Id, 'dropped')"));
    insert.bind(QStringLiteral("Id"), 7);
    std::optional<SqlError> lost;
    try {
        insert.exec();
    } catch (const SqlError &e) {
        lost = e;
    }
    const int rows =
        TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM PELMORA_QTEST.T WHERE Id = 7")).toInt();
    // Either the insert threw and no row exists, or it ran on a new connection and exactly one
    // does.
    QCOMPARE(rows, lost ? 0 : 1);
    first.open();
    QCOMPARE(first.str(0), QStringLiteral("first"));
    QVERIFY(m_db->threadId() != before);
}

// The server goes away while the rows of a result are still arriving: that call fails, and the
// next one (a statement prepared before) runs on a new connection instead of failing once more.
void TestSqlQuery::connectionLostWhileFetchingIsRenewed()
{
    SqlQuery cached(m_db.get());
    cached.setSql(QStringLiteral("SELECT Name FROM T WHERE Id = :Id"));
    cached.bind(QStringLiteral("Id"), 1);
    cached.open();
    const unsigned long before = m_db->threadId();

    SqlQuery slow(m_db.get());
    // 40 rows of 20000 characters, each sleeping 0.1 s, take about 4 s. The kill at 800 ms lands
    // while rows still arrive.
    slow.setSql(QStringLiteral("SELECT seq, REPEAT('x', 20000), SLEEP(0.1) FROM seq_1_to_40"));
    std::thread killer([before] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        auto admin = TestDb::admin();
        TestDb::exec(*admin, QStringLiteral("KILL CONNECTION %1").arg(before));
    });
    QElapsedTimer t;
    t.start();
    std::optional<SqlError> lost;
    try {
        slow.open();
    } catch (const SqlError &e) {
        lost = e;
    }
    // Joined before any check can return from the test, since destroying a thread still joinable
    // ends the program.
    killer.join();
    QVERIFY(lost);
    // The 3500 ms bound is below the roughly 4 s a full run takes.
    QVERIFY2(t.elapsed() < 3500, "the call ran to its end: the connection was not lost while fetching");
    // The failed query holds no result.
    QVERIFY(!slow.isActive());

    cached.open();
    QCOMPARE(cached.str(0), QStringLiteral("first"));
    QVERIFY(m_db->threadId() != before);
}

// Statements between start and commit count together; a rollback leaves nothing of them.
void TestSqlQuery::transactionCommitsOrRollsBack()
{
    // Counted through m_admin, a second session, which sees only committed rows.
    const auto count = [this]() {
        return TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM PELMORA_QTEST.T")).toInt();
    };
    m_db->startTransaction();
    QVERIFY(m_db->inTransaction());
    SqlQuery(*m_db, QStringLiteral("INSERT INTO T (Id, Name) VALUES (3, 'third')")).exec();
    SqlQuery(*m_db, QStringLiteral("INSERT INTO T (Id, Name) VALUES (4, 'fourth')")).exec();
    QCOMPARE(count(), 2); // not visible to others before the commit
    m_db->rollback();
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(count(), 2);

    m_db->startTransaction();
    SqlQuery(*m_db, QStringLiteral("INSERT INTO T (Id, Name) VALUES (3, 'third')")).exec();
    m_db->commit();
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(count(), 3);
}

// A connection lost inside a transaction fails the next statement instead of quietly running it
// on a new connection (which would commit it alone); after the rollback it is renewed again.
void TestSqlQuery::lostConnectionInTransactionIsNotRenewed()
{
    SqlConnection::setIdleCheckMs(0);
    m_db->startTransaction();
    // The insert of Id 3 is pending in the transaction when its connection is killed.
    SqlQuery(*m_db, QStringLiteral("INSERT INTO T (Id, Name) VALUES (3, 'third')")).exec();
    const unsigned long before = m_db->threadId();
    TestDb::exec(*m_admin, QStringLiteral("KILL CONNECTION %1").arg(before));
    bool failed = false;
    try {
        SqlQuery(*m_db, QStringLiteral("INSERT INTO T (Id, Name) VALUES (4, 'fourth')")).exec();
    } catch (const SqlError &) {
        failed = true;
    }
    QVERIFY(failed);
    bool commitFailed = false;
    try {
        // commit on the lost connection throws too, rather than reporting success.
        m_db->commit();
    } catch (const SqlError &) {
        commitFailed = true;
    }
    QVERIFY(commitFailed);
    // rollback ends the transaction state, so the next statement may run on a renewed connection.
    m_db->rollback();
    // 2 rows: the uncommitted insert of Id 3 went with the killed connection.
    QCOMPARE(TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM PELMORA_QTEST.T")).toInt(), 2);
    SqlQuery q(*m_db, QStringLiteral("SELECT COUNT(*) FROM T"));
    q.open();
    QCOMPARE(q.value(0).toInt(), 2);
    QVERIFY(m_db->threadId() != before);
}

void TestSqlQuery::transactionGuard_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("rows");
    QTest::newRow("a failing statement rolls back") << "statement" << 2;
    QTest::newRow("another exception rolls back") << "exception" << 2;
    QTest::newRow("leaving without commit rolls back") << "leave" << 2;
    QTest::newRow("commit keeps the rows") << "commit" << 3;
}

// The guard rolls back whatever way its scope is left without commit(); the connection is usable
// afterwards.
void TestSqlQuery::transactionGuard()
{
    QFETCH(QString, ending);
    QFETCH(int, rows);
    const auto count = [this]() {
        return TestDb::scalar(*m_admin, QStringLiteral("SELECT COUNT(*) FROM PELMORA_QTEST.T")).toInt();
    };
    bool threw = false;
    try {
        // Starts the transaction on construction. Without commit(), leaving the scope rolls back.
        SqlTransaction transaction(*m_db);
        QVERIFY(m_db->inTransaction());
        SqlQuery(*m_db, QStringLiteral("INSERT INTO T (Id, Name) VALUES (3, 'third')")).exec();
        if (ending == QLatin1String("statement")) // a duplicate key fails this statement alone
            SqlQuery(*m_db, QStringLiteral("INSERT INTO T (Id, Name) VALUES (3, 'again')")).exec();
        if (ending == QLatin1String("exception"))
            throw std::runtime_error("stopped");
        if (ending == QLatin1String("commit"))
            transaction.commit();
    } catch (const std::exception &) {
        // The duplicate-key SqlError is caught here as std::exception, so the statement case
        // counts as a throw.
        threw = true;
    }
    QCOMPARE(threw, ending == QLatin1String("statement") || ending == QLatin1String("exception"));
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(count(), rows);
    // Id 5 inserted outside any transaction shows the connection still works after each ending.
    SqlQuery(*m_db, QStringLiteral("INSERT INTO T (Id, Name) VALUES (5, 'fifth')")).exec();
    QCOMPARE(count(), rows + 1);
}

#include "tst_sqlquery.moc"

// A connection started in the background is the one open() takes when nothing changed; a refusal
// arrives at open() as the same error a direct open meets; changed params or a close drop it.
void TestSqlQuery::backgroundOpen_data()
{
    QTest::addColumn<QString>("password");     // of the background attempt; empty: the right one
    QTest::addColumn<QString>("thenDatabase"); // set before open(); empty: unchanged
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<QString>("database"); // what the open connection reports; empty: open() throws
    // Both a refused attempt and the direct open count, so the refused case expects 2.
    QTest::addColumn<int>("connects");     // connections the server saw
    QTest::newRow("taken") << QString() << QString() << false << kDb << 1;
    QTest::newRow("refused as a direct open")
        << QStringLiteral("wrong") << QString() << false << QString() << 2;
    QTest::newRow("other database") << QString() << QStringLiteral("mysql") << false
                                    << QStringLiteral("mysql") << 2;
    QTest::newRow("refused, then other params")
        << QStringLiteral("wrong") << QStringLiteral("mysql") << false << QStringLiteral("mysql") << 2;
    QTest::newRow("closed before open") << QString() << QString() << true << kDb << 2;
}

void TestSqlQuery::backgroundOpen()
{
    QFETCH(QString, password);
    QFETCH(QString, thenDatabase);
    QFETCH(bool, closeFirst);
    QFETCH(QString, database);
    QFETCH(int, connects);
    // The server's CONNECTIONS counter includes failed attempts. Reads through m_admin add none.
    const auto connections = [this] {
        return TestDb::scalar(*m_admin,
                              QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                                             " WHERE VARIABLE_NAME = 'CONNECTIONS'"))
            .toLongLong();
    };
    const qint64 before = connections();
    SqlConnectParams p = m_db->params();
    const QString right = p.password;
    if (!password.isEmpty())
        p.password = password;
    SqlConnection c;
    // The attempt runs in the background, and isOpen is false right after the call.
    c.openInBackground(p);
    QVERIFY(!c.isOpen());
    if (closeFirst)
        c.close();
    // The right password goes back into p for every case that goes on to setParams.
    p.password = right;
    if (!thenDatabase.isEmpty())
        p.database = thenDatabase;
    // Only the refused case with unchanged params reaches this branch. Refused with another
    // database falls through to a fresh open.
    if (!password.isEmpty() && thenDatabase.isEmpty()) {
        // The same params as the background attempt: its refusal, not a second attempt.
        SqlConnection direct;
        SqlConnectParams wrong = p;
        wrong.password = password;
        direct.setParams(wrong);
        unsigned expected = 0;
        try {
            direct.open();
        } catch (const SqlError &e) {
            // The code a direct open with the same wrong password meets is the one c.open() must
            // report.
            expected = e.code();
        }
        QVERIFY(expected != 0);
        try {
            c.open();
            QFAIL("open() took a refused connection");
        } catch (const SqlError &e) {
            // c.open() reports the background refusal instead of trying again, which keeps the
            // count at 2.
            QCOMPARE(e.code(), expected);
        }
        QVERIFY(!c.isOpen());
        QCOMPARE(connections() - before, qint64(connects));
        return;
    }
    // A changed database drops the background connection, so open() makes a second one.
    c.setParams(p);
    c.open();
    QVERIFY(c.isOpen());
    SqlQuery q(&c);
    q.setSql(QStringLiteral("SELECT DATABASE()"));
    q.open();
    QCOMPARE(q.str(0), database);
    QCOMPARE(connections() - before, qint64(connects));
}

void TestSqlQuery::writeConflicts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("saved");
    // calls is how often the procedure ran. Five failures give 6 calls, so up to five reruns;
    // failing every time stops at 6.
    const QString call = QStringLiteral("CALL SP_Conflict(:E, :F)");
    const QString select = QStringLiteral("SELECT FN_Conflict(:E, :F) AS Calls");
    QTest::newRow("deadlock once, then saved") << call << false << 1213 << 1 << 2 << true;
    QTest::newRow("deadlock five times, then saved") << call << false << 1213 << 5 << 6 << true;
    QTest::newRow("deadlock every time") << call << false << 1213 << 99 << 6 << false;
    // A leading comment, a schema name and backquotes still identify the registered procedure.
    QTest::newRow("deadlock, the schema named")
        << QStringLiteral("/* save */ CALL PELMORA_QTEST.`SP_Conflict` (:E, :F)") << false << 1213 << 1 << 2
        << true;
    QTest::newRow("deadlock of a procedure not safe to run again")
        << QStringLiteral("CALL SP_ConflictOnce(:E, :F)") << false << 1213 << 1 << 1 << false;
    QTest::newRow("lock wait of a procedure not safe to run again")
        << QStringLiteral("CALL SP_ConflictOnce(:E, :F)") << false << 1205 << 1 << 1 << false;
    QTest::newRow("lock wait once, then saved") << call << false << 1205 << 1 << 2 << true;
    // A lock wait is rerun only once: 2 calls, then the error.
    QTest::newRow("lock wait every time") << call << false << 1205 << 99 << 2 << false;
    QTest::newRow("deadlock of a statement not a call") << select << false << 1213 << 1 << 1 << false;
    QTest::newRow("deadlock in the caller's transaction") << call << true << 1213 << 1 << 1 << false;
    QTest::newRow("duplicate key never repeated") << call << false << 1062 << 1 << 1 << false;
}

// Which failures are run again, how often, and what the clerk reads when they still fail.
void TestSqlQuery::writeConflicts()
{
    QFETCH(QString, sql);
    QFETCH(bool, inTransaction);
    QFETCH(int, code);
    QFETCH(int, failures);
    QFETCH(int, calls);
    QFETCH(bool, saved);
    // @calls lives in m_db's session, the one the query runs on, so every run of the case adds to
    // this count.
    TestDb::exec(*m_db, QStringLiteral("SET @calls = 0"));
    if (inTransaction)
        m_db->startTransaction();
    SqlQuery q(*m_db, sql, {{QStringLiteral("E"), code}, {QStringLiteral("F"), failures}});
    std::optional<SqlError> error;
    try {
        q.open();
    } catch (const SqlError &e) {
        error = e;
    }
    // Ends the transaction the caller began; also run when none was started.
    m_db->rollback();
    QCOMPARE(TestDb::scalar(*m_db, QStringLiteral("SELECT @calls")).toInt(), calls);
    QCOMPARE(!error.has_value(), saved);
    if (saved) {
        // The row returned by the last run reports the same count, for example 6 after five
        // failures.
        QCOMPARE(q.toInt(QStringLiteral("Calls")), calls);
        return;
    }
    QCOMPARE(int(error->code()), code);
    // Deadlock 1213 and lock wait 1205 are write conflicts; the duplicate key 1062 is not.
    QCOMPARE(IsWriteConflict(*error), code != 1062);
    if (code == 1062) {
        // A duplicate key keeps the server's message. A conflict is given the Korean request
        // checked below in place of the server's English.
        QCOMPARE(SqlErrorText(*error), QStringLiteral("Duplicate entry"));
    } else {
        QVERIFY2(SqlErrorText(*error).contains(QStringLiteral("다시 저장해 주세요")),
                 qPrintable(SqlErrorText(*error)));
        QVERIFY(!SqlErrorText(*error).contains(QLatin1String("try restarting")));
    }
    // The connection is usable and holds no transaction of the failed call.
    QCOMPARE(TestDb::scalar(*m_db, QStringLiteral("SELECT @@in_transaction")).toInt(), 0);
}

void TestSqlQuery::repeatableProcedures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("repeatable");
    QTest::newRow("intake: one transaction") << QStringLiteral("SP_JH_JesiNew") << true;
    // Names match in any case.
    QTest::newRow("names in any case") << QStringLiteral("sp_jh_salesavenew") << true;
    QTest::newRow("inspection record of CarCheck") << QStringLiteral("SP_CarCheck_Direct_Save") << true;
    QTest::newRow("declared: one statement") << QStringLiteral("SP_JH_ListingRemove") << true;
    QTest::newRow("inner step") << QStringLiteral("SP_JH_NextNo") << false;
    QTest::newRow("administration's top-up") << QStringLiteral("SP_JH_PointCharge") << false;
    QTest::newRow("read only") << QStringLiteral("SP_JH_DocReadCheck") << false;
    QTest::newRow("unknown") << QStringLiteral("SP_Nothing") << false;
    // An empty name is not repeatable.
    QTest::newRow("empty") << QString() << false;
}

// The list the build reads from db/ (tests/db/tst_repeatablecalls checks it against the server).
void TestSqlQuery::repeatableProcedures()
{
    QFETCH(QString, name);
    QFETCH(bool, repeatable);
    QCOMPARE(IsRepeatableProcedure(name), repeatable);
}

// Every connection waits a few seconds for a row lock, not the server's 50, and as long for a
// table's metadata lock, not the server's day.
void TestSqlQuery::lockWaitIsShort()
{
    SqlConnection c;
    c.setParams(m_db->params());
    c.open();
    // Each connection sets its session row-lock wait to 5 seconds, while the server's global stays
    // 50.
    QCOMPARE(TestDb::scalar(c, QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt(), 5);
    QCOMPARE(TestDb::scalar(c, QStringLiteral("SELECT @@GLOBAL.innodb_lock_wait_timeout")).toInt(), 50);
    QCOMPARE(TestDb::scalar(c, QStringLiteral("SELECT @@SESSION.lock_wait_timeout")).toInt(), 5);
    // The session metadata-lock wait is 5 as well, below the global.
    QVERIFY(TestDb::scalar(c, QStringLiteral("SELECT @@GLOBAL.lock_wait_timeout")).toInt() > 5);
}

void TestSqlQuery::realConflictIsRepeated_data()
{
    QTest::addColumn<bool>("deadlock");
    QTest::newRow("deadlock") << true;
    QTest::newRow("lock wait given up") << false;
}

// Another desk's transaction holds the second row the call needs. Deadlock: the desk then asks for
// the call's first row, and the server rolls the lighter call back. Lock wait: the desk holds on
// past the call's wait, which ends the call's statement only (its first row stays changed in a
// transaction left open). Either way the call is run again once the desk is done, and every row
// changes exactly once.
void TestSqlQuery::realConflictIsRepeated()
{
    QFETCH(bool, deadlock);
    TestDb::exec(*m_db, QStringLiteral("DELETE FROM D"));
    TestDb::exec(*m_db, QStringLiteral("DELETE FROM Heavy"));
    TestDb::exec(*m_db, QStringLiteral("INSERT INTO D (Id, N) VALUES (1, 0), (2, 0)"));
    // Deadlock case: a 20 s wait outlasts the desk, so only the deadlock ends it. Lock wait case:
    // 1 s ends the wait before the desk commits.
    TestDb::exec(*m_db, QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(deadlock ? 20 : 1));
    const auto deadlocks = [this]() {
        return TestDb::scalar(*m_admin,
                              QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                             "WHERE VARIABLE_NAME = 'INNODB_DEADLOCKS'"))
            .toInt();
    };
    const int deadlocksBefore = deadlocks();
    auto desk = TestDb::admin(kDb);
    auto watch = TestDb::admin();
    // The desk is a separate session on kDb whose open transaction holds row 2 below.
    desk->startTransaction();
    // Many rows changed: the desk is the heavier transaction, never the one rolled back.
    TestDb::exec(*desk, QStringLiteral("INSERT INTO Heavy (Id) SELECT seq FROM seq_1_to_300"));
    TestDb::exec(*desk, QStringLiteral("UPDATE D SET N = N + 10 WHERE Id = 2"));
    QString deskError;
    const auto lockWaits = [&watch]() {
        return TestDb::scalar(*watch,
                              QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                             "WHERE VARIABLE_NAME = 'INNODB_ROW_LOCK_WAITS'"))
            .toInt();
    };
    const int waitsBefore = lockWaits();
    // The lock waits the call began (the server's count): deadlock, its first; lock wait, the one of
    // its second run, which the desk's commit ends.
    int waits = 0;
    std::thread other([&] {
        try {
            // Deadlock: the first wait, of the call on row 2. Lock wait: the second, from the
            // rerun.
            const int wanted = deadlock ? 1 : 2;
            QElapsedTimer waited;
            waited.start();
            // Polls the server's wait counter every 10 ms for up to 10 s.
            while (waits < wanted && waited.elapsed() < 10000) {
                waits = lockWaits() - waitsBefore;
                if (waits < wanted)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // The desk now asks for row 1, which the waiting call holds, and that closes the
            // cycle.
            if (deadlock)
                TestDb::exec(*desk, QStringLiteral("UPDATE D SET N = N + 10 WHERE Id = 1"));
            // A short pause before commit releases row 2 to the waiting call.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            desk->commit();
        } catch (const SqlError &e) {
            deskError = e.message();
            desk->rollback();
        }
    });
    QString callError;
    try {
        SqlQuery(*m_db, QStringLiteral("CALL SP_Pair(1, 2)")).exec();
    } catch (const SqlError &e) {
        callError = QStringLiteral("%1 %2").arg(e.code()).arg(e.message());
    }
    // Joined before any check, as destroying a joinable thread ends the program.
    other.join();
    // Puts back the 5 s session wait, since m_db is shared by the later tests.
    TestDb::exec(*m_db, QStringLiteral("SET SESSION innodb_lock_wait_timeout = 5"));
    QCOMPARE(waits, deadlock ? 1 : 2);
    QVERIFY2(deskError.isEmpty(), qPrintable(deskError));
    QVERIFY2(callError.isEmpty(), qPrintable(callError));
    QCOMPARE(TestDb::scalar(*m_db, QStringLiteral("SELECT N FROM D WHERE Id = 1")).toInt(),
             deadlock ? 11 : 1);
    QCOMPARE(TestDb::scalar(*m_db, QStringLiteral("SELECT N FROM D WHERE Id = 2")).toInt(), 11);
    // The server's deadlock counter rises only in the deadlock case.
    QCOMPARE(deadlocks() > deadlocksBefore, deadlock);
}

void TestSqlQuery::missingDefinerIsNamed_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("procedure") << QStringLiteral("CALL SP_Gone()");
    QTest::newRow("view") << QStringLiteral("SELECT Id FROM V_Gone");
    QTest::newRow("trigger") << QStringLiteral("INSERT INTO G (Id) VALUES (1)");
}

// What the clerk reads names the missing account and what mends it, in Korean.
void TestSqlQuery::missingDefinerIsNamed()
{
    QFETCH(QString, sql);
    SqlQuery q(*m_db, sql);
    std::optional<SqlError> error;
    try {
        q.open();
    } catch (const SqlError &e) {
        error = e;
    }
    QVERIFY(error);
    // Each of the three objects fails with code 1449.
    QCOMPARE(int(error->code()), 1449);
    const QString text = SqlErrorText(*error);
    // The text starts with the Korean sentence checked here.
    QVERIFY2(text.startsWith(QStringLiteral("서버가 이 작업을 실행하지 못했습니다.")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("계정 'pelmora_gone'@'localhost'이(가) 서버에 없습니다")),
             qPrintable(text));
    // It points to setup-server, and the server's English "does not exist" is dropped.
    QVERIFY2(text.contains(QLatin1String("setup-server")), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("does not exist")), qPrintable(text));
}

// Every database error the class meets is an exception: one that a broken case lets out must not end
// the run before the other cases.
TESTKIT_GUILESS_MAIN_EACH_FUNCTION(TestSqlQuery)
