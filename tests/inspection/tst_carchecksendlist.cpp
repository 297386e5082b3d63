/*
 * Tests the building of a car-check transmission request. It covers the packed ECT1–ECT4 fields
 * made from a stored Row, and the ordered key/value list that Build makes from a Row plus
 * WindowValues. It also covers the resend code, the page path, the expiry message and the day
 * check, then CarCheckTransmit's body encoding and reply reading. Helpers in the anonymous
 * namespace build a Row whose items hold their first texts, split a "code:value!!" field back into
 * pairs, and find a value by key in a built list. Each _data slot fills a table, and QTest feeds
 * its rows one at a time to the slot of the same name. No state is shared between tests.
 */
#include "inspection/CarCheckSendList.h"
#include "inspection/CarCheckTransmit.h"
#include "platform/Codepage.h"

#include <QRegularExpression>
#include <QTest>

// The request of the transmission as pure functions of the stored record and the window's values:
// the four packed fields, the ordered lines with their value maps, the page, the resend code; the
// body encoding and the reading of the relay's reply.
class TestCarCheckSendList : public QObject
{
    Q_OBJECT

private slots:
    void ect1AllFirstItems();
    void ect1Pieces_data();
    void ect1Pieces();
    void ect2Marks_data();
    void ect2Marks();
    void ect3And4AlwaysComplete();
    void lineCounts_data();
    void lineCounts();
    void valueMaps_data();
    void valueMaps();
    void insureCode_data();
    void insureCode();
    void resendCode_data();
    void resendCode();
    void pagePath_data();
    void pagePath();
    void expiredMessage();
    void validDay_data();
    void validDay();
    void bodyEncoding();
    void bodyRefusesUnencodable();
    void reply_data();
    void reply();
};

namespace {
using CarCheckSendList::Row;
using CarCheckSendList::Sender;

// Each item of the record with the first text its code knows.
const QList<QPair<QString, QString>> kFirstItems = {
    {"MotorRunState", "양호"},
    {"MotorCylinderHead", "없음"},
    {"MotorOilVolume", "적정"},
    {"MotorCWCylinderGasket", "없음"},
    {"MotorCWWaterPump", "없음"},
    {"MotorCWradiator", "없음"},
    {"MotorCWOilVolume", "적정"},
    {"MotorHighCompressPump", "양호"},
    {"ATOilleak", "없음"},
    {"ATOilVolumeSate", "적정"},
    {"ATRunState", "양호"},
    {"MTOilleak", "없음"},
    {"MTDevice", "양호"},
    {"MTOilVolumeSate", "적정"},
    {"MTRunState", "양호"},
    {"PowerClutchAssembly", "양호"},
    {"PowerCVJoint", "양호"},
    {"PowerShaftBearing", "양호"},
    {"PowerDifferentialGear", "양호"},
    {"SteeringOilVolumeLeak", "없음"},
    {"SteeringGear", "양호"},
    {"SteeringPump", "양호"},
    {"SteeringJoint", "양호"},
    {"SteeringPowerHPHose", "양호"},
    {"SteeringTieloadendballJoint", "양호"},
    {"BreakOilleak", "없음"},
    {"BreakServoState", "양호"},
    {"ElectricPowerState", "양호"},
    {"ElectricWiperMotor", "양호"},
    {"ElectricInsideMotor", "양호"},
    {"ElectricRadiatorFanMotor", "양호"},
    {"EtcGasLeak", "없음"},
    {"EtcWindowMotorRun", "양호"},
    {"HElectricChargInsState", "양호"},
    {"HElectricDStCellIsoState", "양호"},
    {"HElectricWiringState", "양호"},
    {"ElectricStrMotor", "양호"},
};

// Builds a Row from kFirstItems in order, so every listed item holds the text whose packed value
// ect1AllFirstItems expects to be "1". ect1Pieces starts from this row and then changes one
// column.
Row firstItems()
{
    Row row;
    for (const auto &[column, text] : kFirstItems)
        row.insert(column, text);
    return row;
}

// "code:value!!" pieces in order.
QList<QPair<QString, QString>> pieces(const QString &field)
{
    QList<QPair<QString, QString>> out;
    // SkipEmptyParts drops the empty tail after the final "!!", so "12:W!!30:X!!" gives two pairs
    // and an empty field gives none.
    for (const QString &p : field.split(QStringLiteral("!!"), Qt::SkipEmptyParts)) {
        // Splits at the first colon only, so "30:" gives code "30" with an empty value. With no
        // colon the index is -1, and both left(-1) and mid(0) return the whole piece.
        const qsizetype colon = p.indexOf(QLatin1Char(':'));
        out.append({p.left(colon), p.mid(colon + 1)});
    }
    return out;
}

// Returns the value of the first piece whose code matches and sets *present, or returns an empty
// string with *present false. present is written before the search, so it must not be null.
QString pieceValue(const QString &field, const QString &code, bool *present)
{
    *present = false;
    for (const auto &[c, v] : pieces(field))
        if (c == code) {
            *present = true;
            return v;
        }
    return {};
}

// Default window values for Build. today is fixed at 2026-12-15, so rows that leave a day empty
// can expect "20261215". The dashed work number lets the station-number rows show the dashes being
// removed.
CarCheckSendList::WindowValues window(Sender sender = Sender::Entry)
{
    CarCheckSendList::WindowValues w;
    w.sender = sender;
    w.shopNo = QStringLiteral("1001");
    w.tableGbn = QStringLiteral("1");
    w.workNo = QStringLiteral("123-45-67890");
    w.updCode = QStringLiteral("N");
    w.today = QDate(2026, 12, 15);
    return w;
}

// Linear search for the first line with this key; present is optional. A missing key returns
// "(absent)" so a QString data column can expect that a line is left out, as the "repair empty
// left out" row does.
QString lineValue(const CarCheckSendList::Fields &fields, const QString &key, bool *present = nullptr)
{
    for (const auto &[k, v] : fields)
        if (k == key) {
            if (present)
                *present = true;
            return v;
        }
    if (present)
        *present = false;
    return QStringLiteral("(absent)");
}

// The fifteen repair columns. Filling all of them adds fifteen lines to the built list: 73 becomes
// 88, and 75 becomes 90.
const QStringList kRepairColumns = {"RepairOutGbn",   "RepairInGbn",   "GlossGbn",      "RoomClearGbn",
                                    "WheelDFrontGbn", "WheelDBackGbn", "WheelFrontGbn", "WheelBackGbn",
                                    "WheelEmGbn",     "TireDFrontGbn", "TireDBackGbn",  "TireFrontGbn",
                                    "TireBackGbn",    "TireEmGbn",     "ClassGbn"};
} // namespace

// With every item at its first text, the test expects 56 pieces, all valued "1". They are 36 item
// codes, the body-part codes s037–s054 and s056, and the starter's s055.
void TestCarCheckSendList::ect1AllFirstItems()
{
    const QString ect1 = CarCheckSendList::Ect1(firstItems());
    const auto all = pieces(ect1);
    // The 56 pieces exceed the 37 listed items because the body-part pieces are present even
    // though the row has no CarCheck column; a missing part character packs as "1".
    QCOMPARE(all.size(), 56);
    for (const auto &[code, value] : all)
        QCOMPARE(value, QStringLiteral("1"));
    QStringList codes;
    for (const auto &p : all)
        codes << p.first;
    // Item codes in their positions, the body parts with 17 and 18 crossed, the starter between.
    QCOMPARE(codes.mid(0, 4), (QStringList{"s001", "s003", "s005", "s007"}));
    // Index 25 holds s029, so s028 is skipped, and from here the index no longer tracks the code
    // number.
    QCOMPARE(codes.mid(24, 3), (QStringList{"s027", "s029", "s030"}));
    // Index 36 is the first body-part code, which confirms the 36 item codes before it.
    QCOMPARE(codes.mid(36, 3), (QStringList{"s037", "s038", "s039"}));
    QCOMPARE(codes.mid(51), (QStringList{"s052", "s053", "s054", "s055", "s056"}));
    // Checks the literal joined text as well as the parsed pairs, which pins the ':' and "!!"
    // separators and the piece order.
    QVERIFY(ect1.startsWith(QStringLiteral("s001:1!!s003:1!!s005:1!!")));
}

// Each row either overwrites one item column with a text, or, with the column empty, varies only
// the CarCheck body-part string. It then checks the packed value under one code, where "-" means
// the code has no piece.
void TestCarCheckSendList::ect1Pieces_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("carCheck");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected"); // "-" for no piece

    // "해당없음" on these four items removes their piece instead of mapping to a value.
    QTest::newRow("high-pressure pump 해당없음") << "MotorHighCompressPump"
                                                 << "해당없음"
                                                 << ""
                                                 << "s011"
                                                 << "-";
    QTest::newRow("AT oil volume 해당없음") << "ATOilVolumeSate"
                                            << "해당없음"
                                            << ""
                                            << "s013"
                                            << "-";
    QTest::newRow("clutch 해당없음") << "PowerClutchAssembly"
                                     << "해당없음"
                                     << ""
                                     << "s021"
                                     << "-";
    QTest::newRow("steering oil 해당없음") << "SteeringOilVolumeLeak"
                                           << "해당없음"
                                           << ""
                                           << "s024"
                                           << "-";
    // The text is compared without trimming, so " 양호" matches nothing and MotorRunState loses its
    // s001 piece, leaving 55.
    QTest::newRow("compared untrimmed") << "MotorRunState"
                                        << " 양호"
                                        << ""
                                        << "s001"
                                        << "-";
    // Example of the item mapping: 불량 on the clutch packs as s021:7, while 불량 on the starter packs
    // as s055:3.
    QTest::newRow("clutch 불량") << "PowerClutchAssembly"
                                 << "불량"
                                 << ""
                                 << "s021"
                                 << "7";
    QTest::newRow("brake 미세누유") << "BreakOilleak"
                                    << "미세누유"
                                    << ""
                                    << "s029"
                                    << "3";
    QTest::newRow("brake 누유") << "BreakOilleak"
                                << "누유"
                                << ""
                                << "s029"
                                << "4";
    QTest::newRow("brake 양호") << "BreakOilleak"
                                << "양호"
                                << ""
                                << "s029"
                                << "1";
    QTest::newRow("coolant 미세누수") << "MotorCWWaterPump"
                                      << "미세누수"
                                      << ""
                                      << "s008"
                                      << "2";
    QTest::newRow("gas leak 있음") << "EtcGasLeak"
                                   << "있음"
                                   << ""
                                   << "s035"
                                   << "2";
    QTest::newRow("starter 불량") << "ElectricStrMotor"
                                  << "불량"
                                  << ""
                                  << "s055"
                                  << "3";
    // These three leak columns are not in kFirstItems, and the expected "-" shows that s057–s059
    // never appear whatever the text.
    QTest::newRow("rocker cover sends nothing") << "MotorRockerCover"
                                                << "누유"
                                                << ""
                                                << "s057"
                                                << "-";
    QTest::newRow("oil pan sends nothing") << "MotorOilPan"
                                           << "누유"
                                           << ""
                                           << "s058"
                                           << "-";
    QTest::newRow("brake master sends nothing") << "BreakMasterOilleak"
                                                << "누유"
                                                << ""
                                                << "s059"
                                                << "-";
    // The character at 1-based position n of CarCheck decides body part n. Here X at position 1
    // gives s037:2; the other rows map W to 3, C to 4, A to 5, U to 6 and T to 7.
    QTest::newRow("part 1 X") << ""
                              << ""
                              << "X"
                              << "s037"
                              << "2";
    // For "XW", position 2 is 'W', so s038 packs as 3.
    QTest::newRow("part 2 of a short string") << ""
                                              << ""
                                              << "XW"
                                              << "s038"
                                              << "3";
    // A position past the end of a short string packs as 1, the same value a part with no mark
    // gets.
    QTest::newRow("part 3 missing") << ""
                                    << ""
                                    << "XW"
                                    << "s039"
                                    << "1";
    // Fifteen spaces then T put T at position 16, which maps to s052:7.
    QTest::newRow("part 16 T") << ""
                               << ""
                               << "               T"
                               << "s052"
                               << "7";
    // Positions 17 and 18 are crossed: an X at position 17 lands on s054, and the next row shows
    // s053 keeps its 1.
    QTest::newRow("part 17 X to s054") << ""
                                       << ""
                                       << "                X"
                                       << "s054"
                                       << "2";
    QTest::newRow("part 17 X leaves s053") << ""
                                           << ""
                                           << "                X"
                                           << "s053"
                                           << "1";
    // Eighteen characters put X at position 18, which goes to s053.
    QTest::newRow("part 18 X to s053") << ""
                                       << ""
                                       << "                 X"
                                       << "s053"
                                       << "2";
    QTest::newRow("part 19 U") << ""
                               << ""
                               << "                  U"
                               << "s056"
                               << "6";
    // Position 20 is not read, so s056 keeps the 1 it gets from the missing position 19.
    QTest::newRow("part 20 not sent") << ""
                                      << ""
                                      << "                   X"
                                      << "s056"
                                      << "1";
    QTest::newRow("part 4 C") << ""
                              << ""
                              << "   C"
                              << "s040"
                              << "4";
    QTest::newRow("part 5 A") << ""
                              << ""
                              << "    A"
                              << "s041"
                              << "5";
    // An unknown character packs as 1, like a missing one.
    QTest::newRow("other character") << ""
                                     << ""
                                     << "Z"
                                     << "s037"
                                     << "1";
}

void TestCarCheckSendList::ect1Pieces()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, carCheck);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // Every item starts at its first text, so only the column changed by this row can drop a
    // piece.
    Row row = firstItems();
    if (!column.isEmpty())
        row.insert(column, text);
    // CarCheck is set even when it is empty, so the body-part pieces come from this string rather
    // than from a missing column.
    row.insert(QStringLiteral("CarCheck"), carCheck);
    const QString ect1 = CarCheckSendList::Ect1(row);
    bool present = false;
    const QString value = pieceValue(ect1, code, &present);
    // Maps absence to "-" so one QString column can express both "no piece" and a packed value.
    QCOMPARE(present ? value : QStringLiteral("-"), expected);
    // An item without a piece leaves 55; the three unsent leak items change nothing.
    const bool unsent = QStringList{"s057", "s058", "s059"}.contains(code);
    // For example, "compared untrimmed" sets a column, finds no s001 piece, and expects 55.
    // "rocker cover sends nothing" also finds no piece, but its code is in the unsent list, so the
    // count stays 56.
    QCOMPARE(pieces(ect1).size(), present || unsent || column.isEmpty() ? 56 : 55);
}

// Ect2 pairs comma-separated positions with comma-separated symbols by index, and these rows pin
// how repeated marks at one position combine.
void TestCarCheckSendList::ect2Marks_data()
{
    QTest::addColumn<QString>("positions");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("expected");
    // Distinct positions each give one piece, in the order of the position list.
    QTest::newRow("two marks") << "12,30,"
                               << "W,X,"
                               << "12:W!!30:X!!";
    // X replaces an earlier W at the same position.
    QTest::newRow("W then X") << "12,12,"
                              << "W,X,"
                              << "12:X!!";
    // X also wins when it comes first, so the result does not depend on order.
    QTest::newRow("X then W") << "12,12,"
                              << "X,W,"
                              << "12:X!!";
    // A repeated W collapses into one piece.
    QTest::newRow("W twice") << "12,12,"
                             << "W,W,"
                             << "12:W!!";
    // W and A at one position are both kept as two pieces with the same code.
    QTest::newRow("W and A") << "12,12,"
                             << "W,A,"
                             << "12:W!!12:A!!";
    // An X among W and A removes both, leaving "12:X" alone.
    QTest::newRow("W, A and X") << "12,12,12,"
                                << "W,A,X,"
                                << "12:X!!";
    // With no positions there is nothing to pair, so stray symbols produce no output.
    QTest::newRow("no positions") << ""
                                  << "W,"
                                  << "";
    QTest::newRow("nothing") << ""
                             << ""
                             << "";
    // A position with no matching symbol still packs, with an empty value after the colon.
    QTest::newRow("position without symbol") << "12,30,"
                                             << "W,"
                                             << "12:W!!30:";
    // Symbols beyond the number of positions are dropped.
    QTest::newRow("extra symbols ignored") << "12,"
                                           << "W,X,A,"
                                           << "12:W!!";
    // The text after the last comma is ignored in both lists, so "30" and its X are lost; a mark
    // counts only when followed by a comma.
    QTest::newRow("after the last comma ignored") << "12,30"
                                                  << "W,X"
                                                  << "12:W!!";
}

void TestCarCheckSendList::ect2Marks()
{
    QFETCH(QString, positions);
    QFETCH(QString, symbols);
    QFETCH(QString, expected);
    QCOMPARE(CarCheckSendList::Ect2(positions, symbols), expected);
}

// Ect3 and Ect4 emit their full code lists even from an empty Row, with empty values: 22 amount
// pieces and 52 note pieces.
void TestCarCheckSendList::ect3And4AlwaysComplete()
{
    const Row empty;
    const auto amounts = pieces(CarCheckSendList::Ect3(empty));
    QCOMPARE(amounts.size(), 22);
    // The amount list starts with p060 before p001, so the order is fixed rather than numeric.
    QVERIFY(CarCheckSendList::Ect3(empty).startsWith(QStringLiteral("p060:!!p001:!!")));
    QCOMPARE(amounts.last().first, QStringLiteral("p078"));
    const auto notes = pieces(CarCheckSendList::Ect4(empty));
    QCOMPARE(notes.size(), 52);
    // Spot checks of positions in the note list: m057 at index 3, m059 at index 26, and m075 last.
    QCOMPARE(notes.at(3).first, QStringLiteral("m057"));
    QCOMPARE(notes.at(26).first, QStringLiteral("m059"));
    QCOMPARE(notes.last().first, QStringLiteral("m075"));

    // Each of these columns lands under its own code, and the note's newline is passed through
    // unchanged into m064.
    Row row{{"ToTalAmt", "1500000"}, {"HElectricAmt", "7"}, {"KmSpNote", "계기판\n교체"}};
    // present is filled by pieceValue but not checked here; only the returned values are compared.
    bool present = false;
    QCOMPARE(pieceValue(CarCheckSendList::Ect3(row), "p076", &present), QStringLiteral("1500000"));
    QCOMPARE(pieceValue(CarCheckSendList::Ect3(row), "p077", &present), QStringLiteral("7"));
    QCOMPARE(pieceValue(CarCheckSendList::Ect4(row), "m064", &present), QStringLiteral("계기판\n교체"));
}

// InvestName makes the record valued, which adds ECT3 and ECT4 at the end (two lines). The repair
// columns add fifteen more.
void TestCarCheckSendList::lineCounts_data()
{
    QTest::addColumn<bool>("valued");
    QTest::addColumn<bool>("repairs");
    QTest::addColumn<int>("lines");
    QTest::newRow("plain") << false << false << 73;
    QTest::newRow("valued") << true << false << 75;
    QTest::newRow("repairs") << false << true << 88;
    QTest::newRow("both") << true << true << 90;
}

void TestCarCheckSendList::lineCounts()
{
    QFETCH(bool, valued);
    QFETCH(bool, repairs);
    QFETCH(int, lines);
    Row row;
    // Any non-empty InvestName counts as valued and turns PC_CALC_CHOISE_AT into "1".
    if (valued)
        row.insert(QStringLiteral("InvestName"), QStringLiteral("박평가"));
    if (repairs)
        for (const QString &c : kRepairColumns)
            row.insert(c, QStringLiteral("양호"));
    const auto fields = CarCheckSendList::Build(row, window());
    QCOMPARE(fields.size(), lines);
    // The first line is a_id, carrying the window's shopNo, "1001".
    QCOMPARE(fields.first().first, QStringLiteral("a_id"));
    QCOMPARE(fields.first().second, QStringLiteral("1001"));
    // Index 60 is PRFOMNC_CHCK_NO in all four layouts, so the first 61 lines do not depend on
    // valuation or repairs.
    QCOMPARE(fields.at(60).first, QStringLiteral("PRFOMNC_CHCK_NO"));
    // A plain record ends with ECT2, and a valued one appends ECT3 and ECT4 after it.
    QCOMPARE(fields.last().first, valued ? QStringLiteral("ECT4") : QStringLiteral("ECT2"));
    QCOMPARE(lineValue(fields, "PC_CALC_CHOISE_AT"), valued ? QStringLiteral("1") : QStringLiteral("0"));
    bool present = false;
    lineValue(fields, "ECT3", &present);
    QCOMPARE(present, valued);
    // The fifteen repair lines occupy indices 61 to 75, glass last. Its 양호 is sent as "0".
    if (repairs) {
        QCOMPARE(fields.at(61).first, QStringLiteral("EXTRR_REPAIR_NEED_AT"));
        QCOMPARE(fields.at(75).first, QStringLiteral("GLASS_REPAIR_NEED_AT"));
        QCOMPARE(fields.at(75).second, QStringLiteral("0"));
    } else {
        // Without repairs, the manual-holding line follows directly at index 61.
        QCOMPARE(fields.at(61).first, QStringLiteral("BASS_PRDLST_HOLD_USE_MNL_AT"));
    }
}

// Each row sets one record column, or one window field when prefixed with "window:", builds with
// an otherwise empty record, and checks one key's value.
void TestCarCheckSendList::valueMaps_data()
{
    QTest::addColumn<QString>("column"); // "window:name" for a window value
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Vehicle kind maps 승합 to "2".
    QTest::newRow("kind 승합") << "CarKindGbn"
                               << "승합"
                               << "VHCTY_ASORT_CODE"
                               << "2";
    // The kind is trimmed before mapping, so " 승용 " gives "1".
    QTest::newRow("kind trimmed") << "CarKindGbn"
                                  << " 승용 "
                                  << "VHCTY_ASORT_CODE"
                                  << "1";
    // An unknown kind, like an empty one, gives "9".
    QTest::newRow("kind other") << "CarKindGbn"
                                << "특수"
                                << "VHCTY_ASORT_CODE"
                                << "9";
    // With the record's CarKindGbn unset, the window's carKind is mapped instead: 화물 gives "3".
    QTest::newRow("kind from window") << "window:CarKind"
                                      << "화물"
                                      << "VHCTY_ASORT_CODE"
                                      << "3";
    QTest::newRow("kind none") << "CarKindGbn"
                               << ""
                               << "VHCTY_ASORT_CODE"
                               << "9";
    // REFORM_AT is "2" with nothing set in the record.
    QTest::newRow("reform") << ""
                            << ""
                            << "REFORM_AT"
                            << "2";
    // Blank mileage becomes "0"…
    QTest::newRow("km empty") << "Km"
                              << " "
                              << "TRVL_DSTNC"
                              << "0";
    // …but non-blank mileage is sent untrimmed, so the blank test and the sent value differ.
    QTest::newRow("km untrimmed") << "Km"
                                  << " 12345 "
                                  << "TRVL_DSTNC"
                                  << " 12345 ";
    // KmState maps 적음 to 1 and 많음 to 3; anything else, including empty, gives 2.
    QTest::newRow("km state 적음") << "KmState"
                                   << "적음"
                                   << "TRVL_DSTNC_STTUS_CODE"
                                   << "1";
    QTest::newRow("km state 많음") << "KmState"
                                   << "많음"
                                   << "TRVL_DSTNC_STTUS_CODE"
                                   << "3";
    QTest::newRow("km state other") << "KmState"
                                    << ""
                                    << "TRVL_DSTNC_STTUS_CODE"
                                    << "2";
    // Gauge is "1" only for 불량; 양호 and empty both give "0".
    QTest::newRow("gauge 양호") << "KmGbn"
                                << "양호"
                                << "GAUGE_FNCT_AT"
                                << "0";
    QTest::newRow("gauge empty") << "KmGbn"
                                 << ""
                                 << "GAUGE_FNCT_AT"
                                 << "0";
    QTest::newRow("gauge 불량") << "KmGbn"
                                << "불량"
                                << "GAUGE_FNCT_AT"
                                << "1";
    // Fuel maps to a letter, and an unlisted or empty fuel gives "z".
    QTest::newRow("fuel 디젤") << "Gas"
                               << "디젤"
                               << "USE_FUEL_CODE"
                               << "b";
    QTest::newRow("fuel 수소전기") << "Gas"
                                   << "수소전기"
                                   << "USE_FUEL_CODE"
                                   << "e";
    QTest::newRow("fuel 하이브리드") << "Gas"
                                     << "하이브리드"
                                     << "USE_FUEL_CODE"
                                     << "x";
    QTest::newRow("fuel other") << "Gas"
                                << ""
                                << "USE_FUEL_CODE"
                                << "z";
    // Empty text fields get placeholder values whose spelling differs by key, such as NO_MTRS_FOM,
    // No_GRBX_KND_DTLS and Nothing.
    QTest::newRow("engine type empty") << "MotorForm"
                                       << ""
                                       << "MTRS_FOM"
                                       << "NO_MTRS_FOM";
    // Gearbox maps 수동 to M, 무단변속기 to C and 기타 to X, with A for anything else.
    QTest::newRow("gearbox 수동") << "AutoGbn"
                                  << "수동"
                                  << "GRBX_KND_CODE"
                                  << "M";
    QTest::newRow("gearbox 무단변속기") << "AutoGbn"
                                        << "무단변속기"
                                        << "GRBX_KND_CODE"
                                        << "C";
    QTest::newRow("gearbox 기타") << "AutoGbn"
                                  << "기타"
                                  << "GRBX_KND_CODE"
                                  << "X";
    QTest::newRow("gearbox other") << "AutoGbn"
                                   << ""
                                   << "GRBX_KND_CODE"
                                   << "A";
    QTest::newRow("gearbox text") << "AutoGbnEtc"
                                  << ""
                                  << "GRBX_KND_DTLS"
                                  << "No_GRBX_KND_DTLS";
    QTest::newRow("vin empty") << "FrameNo"
                               << ""
                               << "VIN"
                               << "NO_VIN";
    // Warranty maps 보험사보증 to 2 and empty to 1, while other text passes through unchanged.
    QTest::newRow("warranty 보험사보증") << "window:WarrantyType"
                                         << "보험사보증"
                                         << "ASSRNC_TY_SE_CODE"
                                         << "2";
    QTest::newRow("warranty empty") << "window:WarrantyType"
                                    << ""
                                    << "ASSRNC_TY_SE_CODE"
                                    << "1";
    QTest::newRow("warranty other") << "window:WarrantyType"
                                    << "기타"
                                    << "ASSRNC_TY_SE_CODE"
                                    << "기타";
    // Frame check maps 도말 to 6 and anything else to 1.
    QTest::newRow("frame 도말") << "FrameNoGbn"
                                << "도말"
                                << "SAMENSS_CNFIRM_CODE"
                                << "6";
    QTest::newRow("frame other") << "FrameNoGbn"
                                 << ""
                                 << "SAMENSS_CNFIRM_CODE"
                                 << "1";
    QTest::newRow("tuning 불법") << "TuningGbn"
                                 << "불법"
                                 << "UNLAW_STMD_AT"
                                 << "2";
    QTest::newRow("tuning item 장치") << "TuningItem"
                                      << "장치"
                                      << "UNLAW_STMD_IEM_SE_CODE"
                                      << "2";
    // An unlisted tuning item gives "0".
    QTest::newRow("tuning item other") << "TuningItem"
                                       << ""
                                       << "UNLAW_STMD_IEM_SE_CODE"
                                       << "0";
    QTest::newRow("accident") << "SagoGbn"
                              << "있음"
                              << "ACDNT_AT"
                              << "1";
    QTest::newRow("simple repair none") << "SimpleRepairGbn"
                                        << "없음"
                                        << "SIMPL_REPAIR_AT"
                                        << "0";
    QTest::newRow("flood 화재") << "SpHistory"
                                << "화재"
                                << "FLUD_AT"
                                << "2";
    QTest::newRow("use 영업용") << "UseChange"
                                << "영업용"
                                << "PRPOS_CHANGE_SE_CODE"
                                << "3";
    // Recall target 해당없음 gives "0", while unlisted text such as 모름 gives an empty value.
    QTest::newRow("recall 해당없음") << "RecallTarget"
                                     << "해당없음"
                                     << "RECALL_TRGET_AT"
                                     << "0";
    QTest::newRow("recall other empty") << "RecallTarget"
                                        << "모름"
                                        << "RECALL_TRGET_AT"
                                        << "";
    QTest::newRow("recall done") << "RecallFulfill"
                                 << "이행"
                                 << "RECALL_FLFL_AT"
                                 << "1";
    QTest::newRow("colour 유채색") << "ColorGbn"
                                   << "유채색"
                                   << "COLOR_AT"
                                   << "2";
    QTest::newRow("colour change") << "ColorItem"
                                   << "색상변경"
                                   << "COLOR_CHANGE_AT"
                                   << "2";
    QTest::newRow("sunroof") << "SunRoopGbn"
                             << "있음"
                             << "MAIN_OPTN_VHCLE_RF_AT"
                             << "1";
    // The engine check treats "해당없" and empty as "1" and 불량 as "2".
    QTest::newRow("engine 해당없") << "EnginChk"
                                   << "해당없"
                                   << "ENGINE_STBLT_AT"
                                   << "1";
    QTest::newRow("engine empty") << "EnginChk"
                                  << ""
                                  << "ENGINE_STBLT_AT"
                                  << "1";
    QTest::newRow("engine 불량") << "EnginChk"
                                 << "불량"
                                 << "ENGINE_STBLT_AT"
                                 << "2";
    // Gear-check text outside the mapped set is sent unchanged.
    QTest::newRow("gear other unchanged") << "GearChk"
                                          << "미세누유"
                                          << "GRBX_STBLT_AT"
                                          << "미세누유";
    QTest::newRow("smoke empty") << "PPM"
                                 << ""
                                 << "SMOKE_MESURE_VALUE"
                                 << "0";
    // A whitespace-only note becomes 특이사항없음, while a non-empty note keeps its CR LF.
    QTest::newRow("note empty") << "Etc"
                                << "  "
                                << "ETC_MATTER"
                                << "특이사항없음";
    QTest::newRow("note lines") << "Etc"
                                << "a\r\nb"
                                << "ETC_MATTER"
                                << "a\r\nb";
    // The work number is trimmed and its dashes removed, giving ten digits.
    QTest::newRow("station number") << "window:WorkNo"
                                    << " 123-45-67890 "
                                    << "CHCK_ENTRPS_BIZ_NO"
                                    << "1234567890";
    // A work number of only dashes becomes empty after removal and falls back to "Nothing".
    QTest::newRow("station number empty") << "window:WorkNo"
                                          << "--"
                                          << "CHCK_ENTRPS_BIZ_NO"
                                          << "Nothing";
    QTest::newRow("station improvement") << ""
                                         << ""
                                         << "CHCK_IMPRMN_ENTRPS_ID"
                                         << "Nothing";
    QTest::newRow("station name") << "CompanyName"
                                  << ""
                                  << "CHCK_ENTRPS_NM"
                                  << "NO_CHCK_ENTRPS_NM";
    QTest::newRow("inspector") << "CheckMan"
                               << ""
                               << "INSCTR_NM"
                               << "NO_INSCTR_NM";
    // An empty check day falls back to the window's today, written as yyyyMMdd.
    QTest::newRow("check day empty") << "CarCheckDay"
                                     << ""
                                     << "CHCK_DE"
                                     << "20261215";
    // Dashes are removed from the permit number.
    QTest::newRow("permit") << "PermitNo"
                            << "2023-000101"
                            << "NTIC_ENTRPS_ID"
                            << "2023000101";
    QTest::newRow("permit empty") << "PermitNo"
                                  << ""
                                  << "NTIC_ENTRPS_ID"
                                  << "NO_NTIC_ENTRPS_ID";
    QTest::newRow("shop name") << "ShopName"
                               << ""
                               << "NTIC_ENTRPS_NM"
                               << "NO_NTIC_ENTRPS_NM";
    QTest::newRow("employee") << "EmpName"
                              << ""
                              << "NTIC_PERSON_NM"
                              << "NO_NTIC_PERSON_NM";
    // The standard maps 진단보증협회 to "1" and passes other text through unchanged.
    QTest::newRow("standard 진단보증협회") << "StandardGbn"
                                           << "진단보증협회"
                                           << "PC_CALC_STDR_ASOC_CODE"
                                           << "1";
    QTest::newRow("standard other") << "StandardGbn"
                                    << "협회"
                                    << "PC_CALC_STDR_ASOC_CODE"
                                    << "협회";
    // Repair columns map 불량 to "1", pass other text through, and omit the line when empty.
    QTest::newRow("repair 불량") << "RepairOutGbn"
                                 << "불량"
                                 << "EXTRR_REPAIR_NEED_AT"
                                 << "1";
    QTest::newRow("repair other unchanged") << "ClassGbn"
                                            << "교환"
                                            << "GLASS_REPAIR_NEED_AT"
                                            << "교환";
    QTest::newRow("repair empty left out") << "TireEmGbn"
                                           << ""
                                           << "TIRE_EMGNCY_REPAIR_NEED_AT"
                                           << "(absent)";
    QTest::newRow("manual") << "ManualGbn"
                            << "있음"
                            << "BASS_PRDLST_HOLD_USE_MNL_AT"
                            << "1";
    QTest::newRow("wrench") << "SpannerGbn"
                            << ""
                            << "BASS_PRDLST_HOLD_TQWRNCH_AT"
                            << "0";
    // An empty sale day also falls back to today, and a set one is kept as given.
    QTest::newRow("buyer day") << "window:SaleDay"
                               << ""
                               << "BUYER_DE"
                               << "20261215";
    QTest::newRow("buyer day set") << "window:SaleDay"
                                   << "20261201"
                                   << "BUYER_DE"
                                   << "20261201";
    QTest::newRow("buyer name") << "window:BuyName"
                                << ""
                                << "BUYER_NM"
                                << "NO_BUYER_NM";
    // The window's update code is copied as given.
    QTest::newRow("resend") << "window:UpdCode"
                            << "R"
                            << "UPD_CODE"
                            << "R";
    QTest::newRow("reason") << ""
                            << ""
                            << "UPD_REASON"
                            << "No_UPD_REASON";
    // AGENT_CODE and INTERFACEID are present with empty values.
    QTest::newRow("agent") << ""
                           << ""
                           << "AGENT_CODE"
                           << "";
    QTest::newRow("empty key") << ""
                               << ""
                               << "INTERFACEID"
                               << "";
    // An empty position list gives an empty ECT2 line.
    QTest::newRow("panel marks") << "CarCheckPosition"
                                 << ""
                                 << "ECT2"
                                 << "";
    QTest::newRow("number of the row") << "CarCheckNo"
                                       << "2612100001"
                                       << "PRFOMNC_CHCK_NO"
                                       << "2612100001";
}

void TestCarCheckSendList::valueMaps()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Row row;
    CarCheckSendList::WindowValues w = window();
    // Cleared so that only the WorkNo rows carry a work number.
    w.workNo.clear();
    // Window-prefixed columns set the matching WindowValues field, and other non-empty columns go
    // into the record. An empty column leaves both at their defaults.
    if (column == QLatin1String("window:CarKind"))
        w.carKind = value;
    else if (column == QLatin1String("window:WarrantyType"))
        w.warrantyType = value;
    else if (column == QLatin1String("window:WorkNo"))
        w.workNo = value;
    else if (column == QLatin1String("window:SaleDay"))
        w.saleDay = value;
    else if (column == QLatin1String("window:BuyName"))
        w.buyName = value;
    else if (column == QLatin1String("window:UpdCode"))
        w.updCode = value;
    else if (!column.isEmpty())
        row.insert(column, value);
    QCOMPARE(lineValue(CarCheckSendList::Build(row, w), key), expected);
}

// ICNY_CODE carries the record's InsureCode except in one case: an Entry sender, table "0" and
// 자가보증 give an empty code.
void TestCarCheckSendList::insureCode_data()
{
    QTest::addColumn<bool>("exchange");
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("warranty");
    QTest::addColumn<QString>("expected");
    QTest::newRow("station, self warranty") << false << "0"
                                            << "자가보증"
                                            << "";
    QTest::newRow("station, insurer") << false << "0"
                                      << "보험사보증"
                                      << "I07";
    QTest::newRow("direct, self warranty") << false << "1"
                                           << "자가보증"
                                           << "I07";
    QTest::newRow("exchange station") << true << "0"
                                      << "자가보증"
                                      << "I07";
}

void TestCarCheckSendList::insureCode()
{
    QFETCH(bool, exchange);
    QFETCH(QString, tableGbn);
    QFETCH(QString, warranty);
    QFETCH(QString, expected);
    CarCheckSendList::WindowValues w = window(exchange ? Sender::Exchange : Sender::Entry);
    w.tableGbn = tableGbn;
    w.warrantyType = warranty;
    // The one-column record isolates InsureCode as the only source of "I07".
    QCOMPARE(lineValue(CarCheckSendList::Build({{"InsureCode", "I07"}}, w), "ICNY_CODE"), expected);
}

// ResendCode(govNo, stored, window): in these rows, only govNo "10" looks at the stored code;
// other govNo values return the window's code.
void TestCarCheckSendList::resendCode_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("windowCode");
    QTest::addColumn<QString>("expected");
    // Under 10, a stored R forces R even when the window says N.
    QTest::newRow("10 asks for a resend") << "10"
                                          << "R"
                                          << "N"
                                          << "R";
    // Under 10, a stored Y forces N even when the window says R.
    QTest::newRow("10 accepted before") << "10"
                                        << "Y"
                                        << "R"
                                        << "N";
    // Under 14, the stored R is ignored and the window's N is kept.
    QTest::newRow("14 keeps the window's") << "14"
                                           << "R"
                                           << "N"
                                           << "N";
    QTest::newRow("16 keeps R") << "16"
                                << ""
                                << "R"
                                << "R";
    QTest::newRow("80 keeps N") << "80"
                                << "R"
                                << "N"
                                << "N";
    QTest::newRow("11 keeps R") << "11"
                                << ""
                                << "R"
                                << "R";
}

void TestCarCheckSendList::resendCode()
{
    QFETCH(QString, govNo);
    QFETCH(QString, stored);
    QFETCH(QString, windowCode);
    QFETCH(QString, expected);
    QCOMPARE(CarCheckSendList::ResendCode(govNo, stored, windowCode), expected);
}

// In these rows, the test page is chosen for an Entry sender with 99 and for an Exchange sender
// with 30; the other pairs get the live page.
void TestCarCheckSendList::pagePath_data()
{
    QTest::addColumn<bool>("exchange");
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<QString>("path");
    QTest::newRow("entry 99") << false << "99"
                              << "/new_carcheck_send_test.php?";
    QTest::newRow("entry 30") << false << "30"
                              << "/new_carcheck_send.php?";
    QTest::newRow("exchange 30") << true << "30"
                                 << "/new_carcheck_send_test.php?";
    QTest::newRow("exchange 99") << true << "99"
                                 << "/new_carcheck_send.php?";
    QTest::newRow("entry 80") << false << "80"
                              << "/new_carcheck_send.php?";
}

void TestCarCheckSendList::pagePath()
{
    QFETCH(bool, exchange);
    QFETCH(QString, govNo);
    QFETCH(QString, path);
    QCOMPARE(CarCheckSendList::PagePath(exchange ? Sender::Exchange : Sender::Entry, govNo), path);
}

void TestCarCheckSendList::expiredMessage()
{
    // The expected text formats the yyyyMMdd day with Korean year, month and day units, shows
    // "(1)" for an argument of 121, and separates sentences with a bare "\r".
    QCOMPARE(
        CarCheckSendList::ExpiredMessage(QStringLiteral("20240105"), 121),
        QStringLiteral("현재 차량은 성능 보증일이 2024년01월05일 입니다..\r성능 보증일(1)일이 경과 재점검 "
                       "바랍니다...\r 점검일 수정후 저장 전송 하세요.."));
}

// Only an eight-digit yyyyMMdd string naming a real date passes; seven digits, February 30, dashes
// and empty all fail.
void TestCarCheckSendList::validDay_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("valid");
    QTest::newRow("date") << "20240105" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("short") << "2024015" << false;
    QTest::newRow("no such day") << "20240230" << false;
    QTest::newRow("dashes") << "2024-01-05" << false;
}

void TestCarCheckSendList::validDay()
{
    QFETCH(QString, day);
    QFETCH(bool, valid);
    QCOMPARE(CarCheckSendList::IsValidDay(day), valid);
}

// EncodeBody joins key=value pairs with '&'. Each value is converted to CP949 and percent-encoded,
// a space becomes '+', and & = CR LF ? are escaped.
void TestCarCheckSendList::bodyEncoding()
{
    QString bad;
    const QByteArray body = CarCheckTransmit::EncodeBody(
        {{"a_id", "1001"}, {"CNM", "쏘나타 DN8"}, {"ETC_MATTER", "a&b=c\r\n?"}}, &bad);
    QVERIFY(bad.isEmpty());
    // The Korean bytes are computed through Codepage::toCp949 rather than written out, so this
    // check relies on that conversion.
    QCOMPARE(body, QByteArray("a_id=1001&CNM=") +
                       QByteArray(Codepage::toCp949(QStringLiteral("쏘나타"))).toPercentEncoding() +
                       "+DN8&ETC_MATTER=a%26b%3Dc%0D%0A%3F");
}

// A character with no CP949 mapping makes the whole body empty and names the first failing key in
// bad.
void TestCarCheckSendList::bodyRefusesUnencodable()
{
    QString bad;
    QVERIFY(CarCheckTransmit::EncodeBody(
                {{"CNM", "쏘나타"}, {"ETC_MATTER", QStringLiteral("smile \U0001F600")}}, &bad)
                .isEmpty());
    QCOMPARE(bad, QStringLiteral("ETC_MATTER"));
}

// ReadReply succeeds when a CNTC_RESULT_CODE element is found, and fills code and detail from it
// and CNTC_RESULT_DTLS.
void TestCarCheckSendList::reply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("detail");
    // One XML text is turned into bytes per row, so the same content is checked under two
    // encodings.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"EUC-KR\"?><response><body><result>"
                       "<RCEPT_DE>20240105</RCEPT_DE><CNTC_RESULT_CODE>MSG50000</CNTC_RESULT_CODE>"
                       "<CNTC_RESULT_DTLS>정상 처리</CNTC_RESULT_DTLS></result></body></response>");
    QTest::newRow("euc-kr") << Codepage::toCp949(xml) << QByteArray("text/xml; charset=euc-kr") << true
                            << "MSG50000"
                            << "정상 처리";
    QString utf8 = xml;
    // The declaration is changed to match the UTF-8 bytes. The header has no charset, so the
    // declaration is the only encoding hint.
    utf8.replace(QStringLiteral("EUC-KR"), QStringLiteral("UTF-8"));
    QTest::newRow("utf-8") << utf8.toUtf8() << QByteArray("text/xml") << true << "MSG50000"
                           << "정상 처리";
    // Wrapper names other than response/body/result still work, and a missing detail element
    // leaves detail empty.
    QTest::newRow("other wrapper names")
        << QByteArray("<a>\n <b><c><CNTC_RESULT_CODE>MSG1</CNTC_RESULT_CODE></c></b></a>") << QByteArray()
        << true << "MSG1"
        << "";
    QTest::newRow("no xml") << QByteArray("Error") << QByteArray("text/html") << false << ""
                            << "";
    // Well-formed XML without the code element is rejected.
    QTest::newRow("no result element")
        << QByteArray("<response><body/></response>") << QByteArray("text/xml") << false << ""
        << "";
    // An empty code element still counts as read, so success depends on the element being present,
    // not on its content.
    QTest::newRow("empty code") << QByteArray("<r><b><c><CNTC_RESULT_CODE/></c></b></r>") << QByteArray()
                                << true << ""
                                << "";
}

void TestCarCheckSendList::reply()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, read);
    QFETCH(QString, code);
    QFETCH(QString, detail);
    // r starts default-constructed and is compared even when reading fails, so failing rows expect
    // an empty code and detail.
    CarCheckTransmit::Reply r;
    QCOMPARE(CarCheckTransmit::ReadReply(body, contentType, &r), read);
    QCOMPARE(r.code, code);
    QCOMPARE(r.detail, detail);
}

// Runs the tests without a GUI application. The .moc include supplies the meta-object code needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCarCheckSendList)
#include "tst_carchecksendlist.moc"
