/*
 * Reads a fetched inspection-record reply into a flat element map and turns it into the named
 * values of the record save and the valuation save. Read parses the decoded text once. It keeps
 * each element's first value under its lower-case name and the valuation notes as code and text
 * pairs; an unreadable document yields only an error. LayoutOf and DirectGbn classify the source.
 * RecordValues and ValuationValues look elements up by lower-case name and translate the agencies'
 * codes through fixed tables into the texts the window stores. They preset every field they own,
 * so absent elements still produce an empty or zero value.
 */
#include "inspection/CarCheckImport.h"

#include "inspection/CarCheckFields.h"
#include "lib/PeerXml.h"

#include <QDate>
#include <utility>

namespace CarCheckImport {

namespace {

using Map = QList<QPair<const char *, const char *>>;

// The agencies write their codes in either case ("a" or "A", "s001" or "S001").
bool sameCode(const QString &value, const char *code)
{
    return value.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// The value's text in the map, the value itself when the map has none.
QString mapped(const QString &value, const Map &map)
{
    // The first matching pair wins. An unknown code passes through unchanged, so an empty element
    // stays empty and an unlisted code is stored as sent.
    for (const auto &[code, text] : map)
        if (sameCode(value, code))
            return QString::fromUtf8(text);
    return value;
}

// The value's text in the map, empty when the map has none.
QString mappedOnly(const QString &value, const Map &map)
{
    // Used where an unknown code must store nothing rather than the raw code.
    for (const auto &[code, text] : map)
        if (sameCode(value, code))
            return QString::fromUtf8(text);
    return QString();
}

QString noDash(QString text)
{
    // Removes every hyphen, so a dashed day becomes eight digits for the save.
    return text.remove(QLatin1Char('-'));
}

QString upper(const QString &text)
{
    return text.toUpper();
}

// Shared two-code tables: "0" is 양호 or 없음 and "1" is 불량 or 있음.
const Map kGood01{{"0", "양호"}, {"1", "불량"}};
const Map kNone01{{"0", "없음"}, {"1", "있음"}};

// One check item: its code in checkitemcode, the save argument it fills, and the value codes it
// understands. A value outside the map stores empty.
struct Item
{
    const char *code;
    const char *param;
    Map values;
};

const Map kLeak{{"1", "없음"}, {"2", "미세누유"}, {"3", "누유"}};
const Map kWater{{"1", "없음"}, {"2", "미세누수"}, {"3", "누수"}};
const Map kVolume{{"1", "적정"}, {"2", "부족"}};
const Map kVolume3{{"1", "적정"}, {"2", "부족"}, {"3", "과다"}};
// A two-state item where "1" is good and the given code is bad. The bad code differs by item, and
// any other value stores empty.
Map good(const char *bad)
{
    return {{"1", "양호"}, {bad, "불량"}};
}

const QList<Item> &checkItems()
{
    // Every item's argument is preset empty before parsing, so this list also decides which check
    // arguments RecordValues always produces.
    static const QList<Item> items{
        {"s001", "MotorRunState", good("5")},
        {"s057", "MotorRockerCover", kLeak},
        {"s003", "MotorCylinderHead", kLeak},
        {"s058", "MotorOilPan", kLeak},
        {"s005", "MotorOilVolume", kVolume},
        {"s007", "MotorCWCylinderGasket", kWater},
        {"s008", "MotorCWWaterPump", kWater},
        {"s009", "MotorCWradiator", kWater},
        {"s010", "MotorCWOilVolume", kVolume},
        {"s011", "MotorHighCompressPump", good("3")},
        {"s012", "ATOilleak", kLeak},
        {"s013", "ATOilVolumeSate", kVolume3},
        {"s016", "ATRunState", good("6")},
        {"s017", "MTOilleak", kLeak},
        {"s018", "MTDevice", good("5")},
        {"s019", "MTOilVolumeSate", kVolume3},
        {"s020", "MTRunState", good("6")},
        {"s021", "PowerClutchAssembly", good("6")},
        {"s022", "PowerCVJoint", good("4")},
        {"s023", "PowerShaftBearing", good("5")},
        {"s060", "PowerDifferentialGear", good("5")},
        {"s024", "SteeringOilVolumeLeak", kLeak},
        {"s025", "SteeringGear", good("5")},
        {"s026", "SteeringPump", good("4")},
        {"s061", "SteeringJoint", good("5")},
        {"s062", "SteeringPowerHPHose", good("5")},
        {"s027", "SteeringTieloadendballJoint", good("3")},
        {"s059", "BreakMasterOilleak", kLeak},
        {"s029", "BreakOilleak", {{"1", "없음"}, {"3", "누유"}, {"4", "미세누유"}}},
        {"s030", "BreakServoState", good("3")},
        {"s031", "ElectricPowerState", good("3")},
        {"s055", "ElectricStrMotor", good("3")},
        {"s032", "ElectricWiperMotor", good("3")},
        {"s033", "ElectricInsideMotor", good("4")},
        {"s034", "ElectricRadiatorFanMotor", good("4")},
        {"s036", "EtcWindowMotorRun", good("4")},
        {"s035", "EtcGasLeak", {{"1", "없음"}, {"2", "있음"}}},
        {"s063", "HElectricChargInsState", good("5")},
        {"s064", "HElectricDStCellIsoState", good("5")},
        {"s065", "HElectricWiringState", good("5")},
    };
    return items;
}

// Panel codes by position 1 to 19.
const char *const kPanels[19] = {"s037", "s038", "s039", "s040", "s041", "s043", "s042",
                                 "s044", "s045", "s046", "s047", "s048", "s049", "s052",
                                 "s050", "s051", "s054", "s053", "s056"};

// A list of the document with a comma after its last entry (a blank list stays as it is).
QString commaEnded(QString list)
{
    // The trailing comma lets the parsing loops treat the last entry like the others. A blank list
    // gets none, so those loops never start.
    if (!list.trimmed().isEmpty())
        list += QLatin1Char(',');
    return list;
}

// The list's first entry, up to its comma (or all of it), taken off the list.
QString takeEntry(QString &list)
{
    const qsizetype comma = list.indexOf(QLatin1Char(','));
    // "a,b," yields "a" and leaves "b,"; with no comma, the whole rest is returned and the list is
    // emptied.
    if (comma < 0)
        return std::exchange(list, QString());
    const QString entry = list.left(comma);
    list.remove(0, comma + 1);
    return entry;
}

QChar panelSymbol(const QString &value)
{
    // Values 2 to 7 become letters; "1", blank or anything else gives a space, which the caller
    // treats as an unmarked panel.
    static const Map symbols{{"2", "X"}, {"3", "W"}, {"4", "C"}, {"5", "A"}, {"6", "U"}, {"7", "T"}};
    const QString s = mappedOnly(value, symbols);
    return s.isEmpty() ? QLatin1Char(' ') : s.at(0);
}

// Valuation amount codes and their save arguments. ValuationValues presets each argument to 0 and
// fills those the reply lists.
const QList<QPair<const char *, const char *>> kAmounts{
    {"p060", "SelfChkAmt"},  {"p062", "BaseInfoAmt"},  {"p001", "EnginChkAmt"},  {"p063", "InstrumentAmt"},
    {"p012", "GearChkAmt"},  {"p064", "KmAmt"},        {"p021", "PowerAmt"},     {"p065", "FrameAmt"},
    {"p024", "SteeringAmt"}, {"p066", "ExGasAmt"},     {"p059", "BreakAmt"},     {"p067", "TunningAmt"},
    {"p031", "ElectricAmt"}, {"p068", "SpHistoryAmt"}, {"p077", "HElectricAmt"}, {"p069", "UseChangeAmt"},
    {"p035", "EtcAmt"},      {"p070", "ColorAmt"},     {"p075", "RepairAmt"},    {"p071", "MaOptionAmt"},
    {"p076", "ToTalAmt"},    {"p078", "OutMaSkAmt"}};

// Note codes from calcbigolist and the save arguments that receive their text; codes not listed
// here are dropped.
const QList<QPair<const char *, const char *>> kNotes{{"m060", "EnginChkSpNote"},
                                                      {"m027", "STieloadendballJointSpNote"},
                                                      {"m061", "GearChkSpNote"},
                                                      {"m059", "BMasterOilleakSpNote"},
                                                      {"m001", "MRunStateSpNote"},
                                                      {"m029", "BOilleakSpNote"},
                                                      {"m057", "MRockerCoverSpNote"},
                                                      {"m030", "BServoStateSpNote"},
                                                      {"m003", "MCylinderHeadSpNote"},
                                                      {"m031", "EPowerStateSpNote"},
                                                      {"m058", "MOilPanSpNote"},
                                                      {"m055", "EStrMotorSpNote"},
                                                      {"m005", "MOilVolumSpNote"},
                                                      {"m032", "EWiperMotorSpNote"},
                                                      {"m007", "MCWCylinderGasketSpNote"},
                                                      {"m033", "EInsideMotorSpNote"},
                                                      {"m008", "MCWWaterPumpSpNote"},
                                                      {"m034", "ERadiatorFanMotorSpNote"},
                                                      {"m009", "MCWradiatorSpNote"},
                                                      {"m036", "EWindowMotorRunSpNote"},
                                                      {"m010", "MCWOilVolumeSpNote"},
                                                      {"m035", "EGasLeakSpNote"},
                                                      {"m011", "MHighCompressPumpSpNote"},
                                                      {"m040", "HEChargInsStateSpNote"},
                                                      {"m012", "ATOilleakSpNote"},
                                                      {"m041", "HEDStCellIsoStateSpNote"},
                                                      {"m013", "ATOilVolumeSateSpNote"},
                                                      {"m042", "HEWiringStateSpNote"},
                                                      {"m016", "ATRunStateSpNote"},
                                                      {"m063", "InstrumentSpNote"},
                                                      {"m017", "MTOilleakSpNote"},
                                                      {"m064", "KmSpNote"},
                                                      {"m018", "MTDeviceSpNote"},
                                                      {"m065", "FrameSpNote"},
                                                      {"m019", "MTOilVolumeSateSpNote"},
                                                      {"m066", "ExGasSpNote"},
                                                      {"m020", "MTRunStateSpNote"},
                                                      {"m067", "TunningSpNote"},
                                                      {"m021", "PClutchAssemblySpNote"},
                                                      {"m068", "SpHistorySpNote"},
                                                      {"m022", "PCVJointSpNote"},
                                                      {"m069", "UseChangeSpNote"},
                                                      {"m023", "PShaftBearingSpNote"},
                                                      {"m070", "ColorSpNote"},
                                                      {"m037", "PDifferentialGearSpNote"},
                                                      {"m071", "MaOptionSpNote"},
                                                      {"m024", "SOilVolumeLeakSpNote"},
                                                      {"m075", "OutMaSkSpNote"},
                                                      {"m025", "SGearSpNote"},
                                                      {"m038", "SJointSpNote"},
                                                      {"m026", "SPumpSpNote"},
                                                      {"m039", "SPowerHPHoseSpNote"}};

// A linear, case-insensitive search; nullptr tells the caller to skip an unknown code.
const char *lookup(const QList<QPair<const char *, const char *>> &table, const QString &code)
{
    for (const auto &[c, param] : table)
        if (sameCode(code, c))
            return param;
    return nullptr;
}

// The character at 1-based position pos, empty when the text is shorter.
QString charAt(const QString &text, int pos)
{
    // charAt("1,0,1", 3) is "0". Past the end, mid gives empty, which the maps then pass through
    // as empty.
    return text.mid(pos - 1, 1);
}

bool isWhole(const QString &text, qint64 *value)
{
    // The text is trimmed first; on failure toLongLong leaves 0 in value and ok false.
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

Document Read(const QString &text)
{
    Document doc;
    QString body = text;
    // The text is already decoded: a declaration's encoding must not decode it again.
    if (body.startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive)) {
        // A declaration without its closing "?>" leaves nothing to parse.
        const qsizetype end = body.indexOf(QLatin1String("?>"));
        body = end < 0 ? QString() : body.mid(end + 2);
    }
    // Read as it came (character data and CDATA sections keep their text); the agencies differ in the
    // case of their element names, so names are kept in lower case.
    PeerXmlReader xml(body);
    xml.xml().setNamespaceProcessing(false);
    bool rootSeen = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // An element at depth 1 is a top-level one. The first starts the record, and a second one
        // ends reading, so only one record is taken.
        if (xml.depth() == 1) {
            if (rootSeen)
                break;
            rootSeen = true;
            continue;
        }
        // Lower-casing puts "CheckDate" and "checkdate" under one key, so every lookup must use
        // lower-case names.
        const QString name = xml.xml().name().toString().toLower();
        if (name == QLatin1String("calcbigolist")) {
            // Children each with code and bigo.
            while (xml.readNextStartElement()) {
                QString code;
                QString bigo;
                while (xml.readNextStartElement()) {
                    const QStringView child = xml.xml().name();
                    if (child.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
                        code = xml.readElementText();
                    else if (child.compare(QLatin1String("bigo"), Qt::CaseInsensitive) == 0)
                        bigo = xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
                // The code is trimmed for lookup, while the note text is kept as written.
                doc.notes.append({code.trimmed(), bigo});
            }
            // The list's own key is still recorded, with an empty value, so its presence shows in
            // elements.
            if (!doc.elements.contains(name))
                doc.elements.insert(name, QString());
            continue;
        }
        const QString value = xml.readElementText();
        // Only an element's first occurrence is kept; a repeated name later in the document is
        // ignored.
        if (!doc.elements.contains(name))
            doc.elements.insert(name, value);
    }
    if (xml.hasError())
        doc.error = xml.errorString();
    else if (!rootSeen)
        doc.error = QStringLiteral("no root element");
    // On any parse error or a missing root, partial elements and notes are dropped, so callers see
    // either a whole document or an error.
    if (!doc.error.isEmpty()) {
        doc.elements.clear();
        doc.notes.clear();
    }
    return doc;
}

Layout LayoutOf(const Document &doc, const QString &tableGbn)
{
    const QString version = doc.value("version").trimmed();
    // A declared version of 2018 or 2020 decides alone. Otherwise the source decides: TableGbn 3,
    // 5, 6, 8 and 9 are current, so "2" without a version is legacy.
    if (version == QLatin1String("2018") || version == QLatin1String("2020"))
        return Layout::Current;
    static const QStringList current{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6"),
                                     QStringLiteral("8"), QStringLiteral("9")};
    return current.contains(tableGbn) ? Layout::Current : Layout::Legacy;
}

// "7" gives empty; any other value gives what AgencyName gives, so "4" yields the agencies' third
// name.
QString DirectGbn(const QString &tableGbn)
{
    // Records of 몰던카 are not fetched.
    return tableGbn == QLatin1String("7") ? QString() : CarCheckFields::AgencyName(tableGbn);
}

bool IsDay(const QString &text)
{
    // Exactly eight characters, each an ASCII digit (isDigit alone would let other scripts' digits
    // through), forming a real calendar day: a month of 13 or a 30th of February fails.
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7f)
            return false;
    return QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

Values RecordValues(const Document &doc, const QString &tableGbn, const QString &windowAutoGbn,
                    const QString &windowFirstDay)
{
    Values v;
    const auto put = [&v](const char *param, const QString &value) { v.insert(QLatin1String(param), value); };
    // Dashes are removed from every day the record carries, so dashed and plain forms store alike.
    put("CarCheckDay", noDash(doc.value("checkdate")));
    put("FrameNo", upper(doc.value("vin")));
    put("YYMM", doc.value("modelyear"));
    const QString gearbox = doc.value("gearbox");
    // An empty gearbox keeps the window's own value instead of blanking it; an unknown code is
    // stored as sent.
    put("AutoGbn",
        gearbox.isEmpty()
            ? windowAutoGbn
            : mapped(gearbox,
                     {{"a", "오토"}, {"m", "수동"}, {"s", "세미오토"}, {"c", "무단변속기"}, {"x", "기타"}}));
    put("Gas", mapped(doc.value("fuel"), {{"a", "가솔린"},
                                          {"b", "디젤"},
                                          {"c", "LPG"},
                                          {"d", "전기"},
                                          {"e", "수소전기"},
                                          {"x", "하이브리드"},
                                          {"z", "기타"}}));
    put("Km", doc.value("distance"));
    const QString firstDay = noDash(doc.value("firstdate"));
    // FirstDay likewise falls back to the window's value when the reply gives none.
    put("FirstDay", firstDay.isEmpty() ? windowFirstDay : firstDay);
    put("MotorForm", upper(doc.value("motorform")));
    put("CheckStartDay", noDash(doc.value("inspectiondate1")));
    put("CheckEndDay", noDash(doc.value("inspectiondate2")));
    put("WarrantyType", mapped(doc.value("warrantytype"), {{"1", "자가보증"}, {"2", "보험사보증"}}));
    put("KmGbn", mapped(doc.value("gaugestate"), kGood01));
    put("KmState", mapped(doc.value("distancestate"), {{"1", "적음"}, {"2", "보통"}, {"3", "많음"}}));
    put("FrameNoGbn",
        mapped(doc.value("vinstate"),
               {{"1", "양호"}, {"2", "상이"}, {"3", "부식"}, {"4", "훼손"}, {"5", "변조"}, {"6", "도말"}}));
    put("TuningGbn", mapped(doc.value("tuningstate"), {{"0", "없음"}, {"1", "적법"}, {"2", "불법"}}));
    put("TuningItem", mapped(doc.value("tuningcategory"), {{"0", "없음"}, {"1", "구조"}, {"2", "장치"}}));
    put("SpHistory", mapped(doc.value("shistorystate"), {{"0", "없음"}, {"1", "침수"}, {"2", "화재"}}));
    put("UseChange",
        mapped(doc.value("usechangestate"), {{"0", "없음"}, {"1", "렌트"}, {"2", "리스"}, {"3", "영업용"}}));
    const Map target{{"0", "해당없음"}, {"1", "해당"}};
    QString recall = mapped(doc.value("recalltargetstate"), target);
    // mapped returns empty only for an empty element, so the second element is tried only when the
    // first is absent or blank.
    if (recall.isEmpty())
        recall = mapped(doc.value("recalltrgetat"), target);
    put("RecallTarget", recall);
    QString fulfil = mapped(doc.value("recallfulfillmentstate"), {{"0", "미이행"}, {"1", "이행"}});
    // The fallback element's codes run the other way round: there "0" stores 이행 and "1" stores
    // 미이행.
    if (fulfil.isEmpty())
        fulfil = mapped(doc.value("recallflflat"), {{"0", "이행"}, {"1", "미이행"}});
    put("RecallFulfill", fulfil);
    put("CO", doc.value("gasco"));
    put("HC", doc.value("gashc"));
    put("PPM", doc.value("gassmoke"));
    put("SagoGbn", mapped(doc.value("accidentstate"), kNone01));
    put("SimpleRepairGbn", mapped(doc.value("repairstate"), kNone01));
    const Map self{{"1", "양호"}, {"2", "불량"}};
    // mappedOnly is used here, so a self-check value other than "1" or "2" stores empty, not the
    // raw code.
    put("EnginChk", mappedOnly(doc.value("selfenginecheck"), self));
    put("GearChk", mappedOnly(doc.value("selfgearboxcheck"), self));
    put("Etc", doc.value("snote"));
    put("CompanyName", doc.value("checkcompany"));

    QString workNo = doc.value("checkbno");
    static const QStringList formatted{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                       QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("9")};
    const QString trimmedNo = workNo.trimmed();
    // For these sources a 10-character number is dashed 3-2-5, so "1234567890" becomes
    // "123-45-67890". Other lengths and sources keep the text as sent, untrimmed.
    if (formatted.contains(tableGbn) && trimmedNo.size() == 10)
        workNo = trimmedNo.mid(0, 3) + QLatin1Char('-') + trimmedNo.mid(3, 2) + QLatin1Char('-') +
                 trimmedNo.mid(5, 5);
    put("WorkNo", workNo);
    put("CheckMan", doc.value("inspector"));
    QString insure = doc.value("insurancecompanycode");
    // A one-character insurer code gets a leading zero, so "7" becomes "07"; other lengths stay as
    // they are.
    if (insure.size() == 1)
        insure.prepend(QLatin1Char('0'));
    put("InsureCode", insure);

    const QString symbols = doc.value("partstatevalue");
    // Both lists get a trailing comma only when the symbols are non-blank, so the positions follow
    // the symbols' state, not their own.
    const bool marked = !symbols.trimmed().isEmpty();
    put("CarCheckSymbol", marked ? upper(symbols) + QLatin1Char(',') : upper(symbols));
    const QString positions = doc.value("partstateposition");
    put("CarCheckPosition", marked ? positions + QLatin1Char(',') : positions);

    // Check items: whole codes, one value character each (its comma skipped).
    for (const Item &item : checkItems())
        put(item.param, QString());
    // Codes are read whole, but each value is one character: left(1) takes it and removing two
    // skips its comma. Values must therefore be single characters for the pairs to stay aligned.
    // Codes "s001,s005" with values "1,2" give MotorRunState 양호 and MotorOilVolume 부족.
    QString codes = commaEnded(doc.value("checkitemcode"));
    QString values = commaEnded(doc.value("checkitemvalue"));
    while (codes.contains(QLatin1Char(','))) {
        const QString code = takeEntry(codes);
        const QString value = values.left(1);
        values.remove(0, 2);
        // Unknown codes match no item and are ignored; a value missing from the item's map stores
        // empty.
        for (const Item &item : checkItems())
            if (sameCode(code, item.code))
                put(item.param, mappedOnly(value, item.values));
    }

    // Body panels: whole entries.
    QString body(19, QLatin1Char(' '));
    // Both strings hold one character per kPanels position. A panel the reply never names stays a
    // space in each, while a named panel's flag is '1' when marked and '0' otherwise.
    QString flags(19, QLatin1Char(' '));
    QString panelCodes = commaEnded(doc.value("partitemcode"));
    QString panelValues = commaEnded(doc.value("partitemvalue"));
    while (panelCodes.contains(QLatin1Char(','))) {
        const QString code = takeEntry(panelCodes);
        // Panel values are taken whole, unlike check item values, so they stay aligned with their
        // codes at any length.
        const QString value = takeEntry(panelValues);
        for (int pos = 0; pos < 19; ++pos)
            if (sameCode(code, kPanels[pos])) {
                const QChar symbol = panelSymbol(value);
                // Code "s038" with value "2" puts X at the second position and '1' in the second
                // flag.
                body[pos] = symbol;
                flags[pos] = symbol == QLatin1Char(' ') ? QLatin1Char('0') : QLatin1Char('1');
            }
    }
    put("CarCheck", body);
    // The 19 flags split into the first 8 and the last 11.
    put("CarCheckGbn1", flags.left(8));
    put("CarCheckGbn2", flags.mid(8));
    return v;
}

Values ValuationValues(const Document &doc)
{
    Values v;
    const auto put = [&v](const char *param, const QVariant &value) {
        v.insert(QLatin1String(param), value);
    };
    // Day fields lose their dashes, as in the record; code fields pass through the maps, and
    // unknown codes are stored as sent.
    put("InvestDay", noDash(doc.value("calcdate")));
    put("InvestComName", doc.value("calccompany"));
    put("InvestName", doc.value("calcinspector"));
    put("InvestEtc", doc.value("calcsnote"));
    put("StandardGbn", mapped(doc.value("calccompanygbn"), {{"0", "기술사회"}, {"1", "진단보증협회"}}));
    put("ColorGbn", mapped(doc.value("colorstate"), {{"0", "없음"}, {"1", "무채색"}, {"2", "유채색"}}));
    put("ColorItem", mapped(doc.value("colorchange"), {{"0", "없음"}, {"1", "전체도색"}, {"2", "색상변경"}}));
    const QString options = doc.value("optionstatevalue");
    // Option flags sit at characters 1, 3 and 5, with the commas between them skipped. "1,0,1"
    // gives 있음, 없음, 있음, and a missing character stores empty.
    put("SunRoopGbn", mapped(charAt(options, 1), kNone01));
    put("NaviGbn", mapped(charAt(options, 3), kNone01));
    put("OrtherGbn", mapped(charAt(options, 5), kNone01));
    put("RepairOutGbn", mapped(doc.value("exteriorstate"), kGood01));
    put("RepairInGbn", mapped(doc.value("interiorstate"), kGood01));
    put("GlossGbn", mapped(doc.value("polishstate"), kGood01));
    put("RoomClearGbn", mapped(doc.value("rcleaningstate"), kGood01));
    put("ClassGbn", mapped(doc.value("glassstate"), kGood01));
    const QString wheels = doc.value("wheelstatevalue");
    const QString tires = doc.value("tirestatevalue");
    const char *const wheelParams[] = {"WheelDFrontGbn", "WheelDBackGbn", "WheelFrontGbn", "WheelBackGbn",
                                       "WheelEmGbn"};
    const char *const tireParams[] = {"TireDFrontGbn", "TireDBackGbn", "TireFrontGbn", "TireBackGbn",
                                      "TireEmGbn"};
    // Wheels and tires use characters 1, 3, 5, 7 and 9 of their lists, one per argument in the
    // order of the name arrays.
    for (int i = 0; i < 5; ++i) {
        put(wheelParams[i], mapped(charAt(wheels, 2 * i + 1), kGood01));
        put(tireParams[i], mapped(charAt(tires, 2 * i + 1), kGood01));
    }
    const QString base = doc.value("baseitemstatevalue");
    const char *const baseParams[] = {"ManualGbn", "TripodGbn", "JackGbn", "SpannerGbn"};
    // The four base items read characters 1, 3, 5 and 7 the same way, through kNone01.
    for (int i = 0; i < 4; ++i)
        put(baseParams[i], mapped(charAt(base, 2 * i + 1), kNone01));

    // Every amount starts at 0, so an absent or unlisted code stores zero rather than nothing.
    for (const auto &[code, param] : kAmounts)
        put(param, qint64(0));
    QString codes = doc.value("calcitemcode").trimmed();
    QString amounts = doc.value("calcitemvalue").trimmed();
    // An empty amount list skips parsing even when codes are present, leaving every amount at 0.
    if (!amounts.isEmpty()) {
        codes += QLatin1Char(',');
        amounts += QLatin1Char(',');
        // Codes drive the loop. When the amounts run out first, the amount is empty and stores 0,
        // and surplus amounts are ignored. Codes "p060,p001" with amounts "100,x" give SelfChkAmt
        // 100 and EnginChkAmt 0.
        while (codes.contains(QLatin1Char(','))) {
            const qsizetype comma = codes.indexOf(QLatin1Char(','));
            const QString code = codes.left(comma);
            const qsizetype amountComma = amounts.indexOf(QLatin1Char(','));
            const QString amount = amountComma < 0 ? amounts : amounts.left(amountComma);
            codes.remove(0, comma + 1);
            amounts = amountComma < 0 ? QString() : amounts.mid(amountComma + 1);
            // A code not in kAmounts is consumed with its amount but stored nowhere.
            if (const char *param = lookup(kAmounts, code)) {
                qint64 value = 0;
                put(param, isWhole(amount, &value) ? value : qint64(0));
            }
        }
    }

    // Notes start empty; then each parsed note whose code is in kNotes fills its argument with the
    // note's text.
    for (const auto &[code, param] : kNotes)
        put(param, QString());
    for (const auto &[code, note] : doc.notes)
        if (const char *param = lookup(kNotes, code))
            put(param, note);
    return v;
}

} // namespace CarCheckImport
