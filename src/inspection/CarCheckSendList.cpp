/*
 * Turns one stored inspection row and a few window values into the ordered key/value fields of a
 * send request, with helpers that choose the page and the resend code, format the expiry message
 * and check day strings. Build walks a fixed sequence of keys: plain columns are copied, blank
 * ones replaced by placeholder texts, and coded columns translated through small text-to-code
 * tables by mapped, presence, device and repairNeed. The four ECT fields pack many items into one
 * string of code:value!! pieces: ECT1 the check results and body marks, ECT2 the marked positions
 * without duplicates, ECT3 the amounts and ECT4 the notes, the last two only for a valued record.
 */
#include "inspection/CarCheckSendList.h"

#include "platform/Dialogs.h"

#include <initializer_list>
#include <utility>

namespace CarCheckSendList {

namespace {

using Map = std::initializer_list<std::pair<const char *, const char *>>;

QString col(const Row &row, const char *name)
{
    // col does no trimming of its own; callers decide whether to trim.
    return row.value(QLatin1String(name));
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The value as read, or fallback when it is empty after trimming.
QString orDefault(const QString &value, const QString &fallback)
{
    // The blank test trims, but the value returned is the original, untrimmed text.
    return blank(value) ? fallback : value;
}

// The trimmed text looked up in the list; other text gives other.
QString mapped(const QString &value, Map map, const QString &other)
{
    // Only the lookup key is trimmed; the first entry with an equal text wins, and an entry with
    // empty text lets a blank value match.
    const QString key = value.trimmed();
    for (const auto &[text, code] : map)
        if (key == QString::fromUtf8(text))
            return QString::fromLatin1(code);
    return other;
}

// As mapped(), but other text is sent unchanged.
QString mappedOrSame(const QString &value, Map map)
{
    // Unmatched text goes out as read, untrimmed, and a blank value stays blank unless the table
    // has an empty entry.
    return mapped(value, map, value);
}

QString presence(const QString &value)
{
    // Anything but the one listed text, blank included, gives 0.
    return mapped(value, {{"있음", "1"}}, QStringLiteral("0"));
}

QString device(const QString &value)
{
    const QString key = value.trimmed();
    // Blank and the four listed texts give 1, one other text gives 2, and any other value is sent
    // as read.
    if (key.isEmpty() || key == QStringLiteral("없음") || key == QStringLiteral("해당없음") ||
        key == QStringLiteral("해당없") || key == QStringLiteral("양호"))
        return QStringLiteral("1");
    if (key == QStringLiteral("불량"))
        return QStringLiteral("2");
    return value;
}

QString repairNeed(const QString &value)
{
    // Blank values stay blank here, which lets Build leave such repair keys out altogether.
    return mappedOrSame(value, {{"있음", "1"}, {"불량", "1"}, {"없음", "0"}, {"양호", "0"}});
}

QString piece(const QString &code, const QString &value)
{
    // Example: piece("s001", "1") gives s001:1!!; an empty value still gives s001:!!.
    return code + QLatin1Char(':') + value + QStringLiteral("!!");
}

// One ECT1 item: its code, its column and the texts it knows (compared exactly).
struct Item
{
    const char *code;
    const char *column;
    // Texts map to codes, and several texts may share a code.
    Map texts;
};

// clang-format off
const Item kItems[] = {
    {"s001", "MotorRunState", {{"양호", "1"}, {"불량", "5"}}},
    {"s003", "MotorCylinderHead", {{"없음", "1"}, {"미세누유", "2"}, {"누유", "3"}}},
    {"s005", "MotorOilVolume", {{"적정", "1"}, {"부족", "2"}}},
    {"s007", "MotorCWCylinderGasket", {{"없음", "1"}, {"양호", "1"}, {"미세누수", "2"}, {"누수", "3"}}},
    {"s008", "MotorCWWaterPump", {{"없음", "1"}, {"양호", "1"}, {"미세누수", "2"}, {"누수", "3"}}},
    {"s009", "MotorCWradiator", {{"없음", "1"}, {"양호", "1"}, {"미세누수", "2"}, {"누수", "3"}}},
    {"s010", "MotorCWOilVolume", {{"적정", "1"}, {"부족", "2"}}},
    {"s011", "MotorHighCompressPump", {{"양호", "1"}, {"불량", "3"}}},
    {"s012", "ATOilleak", {{"없음", "1"}, {"미세누유", "2"}, {"누유", "3"}}},
    {"s013", "ATOilVolumeSate", {{"적정", "1"}, {"부족", "2"}, {"과다", "3"}}},
    {"s016", "ATRunState", {{"양호", "1"}, {"불량", "6"}}},
    {"s017", "MTOilleak", {{"없음", "1"}, {"미세누유", "2"}, {"누유", "3"}}},
    {"s018", "MTDevice", {{"양호", "1"}, {"불량", "5"}}},
    {"s019", "MTOilVolumeSate", {{"적정", "1"}, {"부족", "2"}, {"과다", "3"}}},
    {"s020", "MTRunState", {{"양호", "1"}, {"불량", "6"}}},
    {"s021", "PowerClutchAssembly", {{"양호", "1"}, {"불량", "7"}}},
    {"s022", "PowerCVJoint", {{"양호", "1"}, {"불량", "4"}}},
    {"s023", "PowerShaftBearing", {{"양호", "1"}, {"불량", "5"}}},
    {"s060", "PowerDifferentialGear", {{"양호", "1"}, {"불량", "5"}}},
    {"s024", "SteeringOilVolumeLeak", {{"없음", "1"}, {"미세누유", "2"}, {"누유", "3"}}},
    {"s025", "SteeringGear", {{"양호", "1"}, {"불량", "5"}}},
    {"s026", "SteeringPump", {{"양호", "1"}, {"불량", "4"}}},
    {"s061", "SteeringJoint", {{"양호", "1"}, {"불량", "5"}}},
    {"s062", "SteeringPowerHPHose", {{"양호", "1"}, {"불량", "5"}}},
    {"s027", "SteeringTieloadendballJoint", {{"양호", "1"}, {"불량", "3"}}},
    {"s029", "BreakOilleak", {{"없음", "1"}, {"양호", "1"}, {"미세누유", "3"}, {"누유", "4"}}},
    {"s030", "BreakServoState", {{"양호", "1"}, {"불량", "3"}}},
    {"s031", "ElectricPowerState", {{"양호", "1"}, {"불량", "3"}}},
    {"s032", "ElectricWiperMotor", {{"양호", "1"}, {"불량", "3"}}},
    {"s033", "ElectricInsideMotor", {{"양호", "1"}, {"불량", "4"}}},
    {"s034", "ElectricRadiatorFanMotor", {{"양호", "1"}, {"불량", "4"}}},
    {"s035", "EtcGasLeak", {{"없음", "1"}, {"있음", "2"}}},
    {"s036", "EtcWindowMotorRun", {{"양호", "1"}, {"불량", "4"}}},
    {"s063", "HElectricChargInsState", {{"양호", "1"}, {"불량", "5"}}},
    {"s064", "HElectricDStCellIsoState", {{"양호", "1"}, {"불량", "5"}}},
    {"s065", "HElectricWiringState", {{"양호", "1"}, {"불량", "5"}}},
};

// Kept apart from kItems because ECT1 places it between the body-part codes s054 and s056.
const Item kStarterMotor = {"s055", "ElectricStrMotor", {{"양호", "1"}, {"불량", "3"}}};

// Amount code and column pairs for ECT3, sent in this order.
const std::pair<const char *, const char *> kAmounts[] = {
    {"p060", "SelfChkAmt"}, {"p001", "EnginChkAmt"}, {"p012", "GearChkAmt"}, {"p021", "PowerAmt"},
    {"p024", "SteeringAmt"}, {"p059", "BreakAmt"}, {"p031", "ElectricAmt"}, {"p035", "EtcAmt"},
    {"p062", "BaseInfoAmt"}, {"p063", "InstrumentAmt"}, {"p064", "KmAmt"}, {"p065", "FrameAmt"},
    {"p066", "ExGasAmt"}, {"p067", "TunningAmt"}, {"p068", "SpHistoryAmt"}, {"p069", "UseChangeAmt"},
    {"p070", "ColorAmt"}, {"p071", "MaOptionAmt"}, {"p075", "RepairAmt"}, {"p076", "ToTalAmt"},
    {"p077", "HElectricAmt"}, {"p078", "OutMaSkAmt"},
};

// Note code and column pairs for ECT4, sent in this order, which is not sorted by code.
const std::pair<const char *, const char *> kNotes[] = {
    {"m060", "EnginChkSpNote"}, {"m061", "GearChkSpNote"}, {"m001", "MRunStateSpNote"},
    {"m057", "MRockerCoverSpNote"}, {"m003", "MCylinderHeadSpNote"}, {"m058", "MOilPanSpNote"},
    {"m005", "MOilVolumSpNote"}, {"m007", "MCWCylinderGasketSpNote"}, {"m008", "MCWWaterPumpSpNote"},
    {"m009", "MCWradiatorSpNote"}, {"m010", "MCWOilVolumeSpNote"}, {"m011", "MHighCompressPumpSpNote"},
    {"m012", "ATOilleakSpNote"}, {"m013", "ATOilVolumeSateSpNote"}, {"m016", "ATRunStateSpNote"},
    {"m017", "MTOilleakSpNote"}, {"m018", "MTDeviceSpNote"}, {"m019", "MTOilVolumeSateSpNote"},
    {"m020", "MTRunStateSpNote"}, {"m021", "PClutchAssemblySpNote"}, {"m022", "PCVJointSpNote"},
    {"m023", "PShaftBearingSpNote"}, {"m024", "SOilVolumeLeakSpNote"}, {"m025", "SGearSpNote"},
    {"m026", "SPumpSpNote"}, {"m027", "STieloadendballJointSpNote"}, {"m059", "BMasterOilleakSpNote"},
    {"m029", "BOilleakSpNote"}, {"m030", "BServoStateSpNote"}, {"m031", "EPowerStateSpNote"},
    {"m055", "EStrMotorSpNote"}, {"m032", "EWiperMotorSpNote"}, {"m033", "EInsideMotorSpNote"},
    {"m034", "ERadiatorFanMotorSpNote"}, {"m036", "EWindowMotorRunSpNote"}, {"m035", "EGasLeakSpNote"},
    {"m063", "InstrumentSpNote"}, {"m064", "KmSpNote"}, {"m065", "FrameSpNote"}, {"m066", "ExGasSpNote"},
    {"m067", "TunningSpNote"}, {"m068", "SpHistorySpNote"}, {"m069", "UseChangeSpNote"},
    {"m070", "ColorSpNote"}, {"m071", "MaOptionSpNote"}, {"m037", "PDifferentialGearSpNote"},
    {"m038", "SJointSpNote"}, {"m039", "SPowerHPHoseSpNote"}, {"m040", "HEChargInsStateSpNote"},
    {"m041", "HEDStCellIsoStateSpNote"}, {"m042", "HEWiringStateSpNote"}, {"m075", "OutMaSkSpNote"},
};

// Request key and column pairs for the repair flags; each value passes through repairNeed.
const std::pair<const char *, const char *> kRepairs[] = {
    {"EXTRR_REPAIR_NEED_AT", "RepairOutGbn"}, {"ITRDECO_REPAIR_NEED_AT", "RepairInGbn"},
    {"METAL_SURFC_CLNSG_NEED_AT", "GlossGbn"}, {"ENGINE_ROOM_CLN_REPAIR_NEED_AT", "RoomClearGbn"},
    {"RIM_DRV_SEAT_FRNT_REPAIR_AT", "WheelDFrontGbn"}, {"RIM_DRV_SEAT_AFTR_REPAIR_AT", "WheelDBackGbn"},
    {"RIM_ACPSEAT_FRNT_REPAIR_AT", "WheelFrontGbn"}, {"RIM_ACPSEAT_AFTR_REPAIR_AT", "WheelBackGbn"},
    {"RIM_EMGNCY_REPAIR_NEED_AT", "WheelEmGbn"}, {"TIRE_DRV_SEAT_FRNT_REPAIR_AT", "TireDFrontGbn"},
    {"TIRE_DRV_SEAT_AFTR_REPAIR_AT", "TireDBackGbn"}, {"TIRE_ACPSEAT_FRNT_REPAIR_AT", "TireFrontGbn"},
    {"TIRE_ACPSEAT_AFTR_REPAIR_AT", "TireBackGbn"}, {"TIRE_EMGNCY_REPAIR_NEED_AT", "TireEmGbn"},
    {"GLASS_REPAIR_NEED_AT", "ClassGbn"},
};
// clang-format on

QString itemPiece(const Row &row, const Item &item)
{
    const QString value = col(row, item.column);
    // Unlike mapped, the column value is compared untrimmed, and when no text matches the whole
    // piece is omitted rather than sent empty.
    for (const auto &[text, code] : item.texts)
        if (value == QString::fromUtf8(text))
            return piece(QString::fromLatin1(item.code), QString::fromLatin1(code));
    return {};
}

// The code of the mark on body part k (1-based); unmarked and missing parts are 1.
QString bodyValue(const QString &carCheck, int k)
{
    // A part beyond the string's length yields a null character, which falls to the default like a
    // blank slot.
    const QChar c = k <= carCheck.size() ? carCheck.at(k - 1) : QChar();
    // Letters X, W, C, A, U and T map to codes 2 to 7 in that order; blank, missing and any other
    // character give 1.
    switch (c.unicode()) {
    case 'X':
        return QStringLiteral("2");
    case 'W':
        return QStringLiteral("3");
    case 'C':
        return QStringLiteral("4");
    case 'A':
        return QStringLiteral("5");
    case 'U':
        return QStringLiteral("6");
    case 'T':
        return QStringLiteral("7");
    default:
        return QStringLiteral("1");
    }
}

QString bodyPiece(const QString &carCheck, int code, int k)
{
    // The code is padded to three digits, so 37 becomes s037.
    return piece(QStringLiteral("s%1").arg(code, 3, 10, QLatin1Char('0')), bodyValue(carCheck, k));
}

// The entries before the last ",".
QStringList entries(const QString &list)
{
    QStringList parts = list.split(QLatin1Char(','));
    // The last piece is dropped, so a trailing comma is required for the final entry to count.
    parts.removeLast();
    return parts;
}

} // namespace

QString Ect1(const Row &row)
{
    QString out;
    for (const Item &item : kItems)
        out += itemPiece(row, item);
    const QString carCheck = col(row, "CarCheck");
    // Parts 1 to 16 get codes s037 to s052 in order.
    for (int k = 1; k <= 16; ++k)
        out += bodyPiece(carCheck, 36 + k, k);
    // Parts 18 and 17 follow in that order as s053 and s054, then the starter motor item s055,
    // then part 19 as s056.
    out += bodyPiece(carCheck, 53, 18);
    out += bodyPiece(carCheck, 54, 17);
    out += itemPiece(row, kStarterMotor);
    out += bodyPiece(carCheck, 56, 19);
    return out;
}

QString Ect2(const QString &positions, const QString &symbols)
{
    // No positions give an empty ECT2 even when symbols are present.
    if (positions.isEmpty())
        return {};
    const QStringList pos = entries(positions);
    const QStringList sym = entries(symbols);
    struct Entry
    {
        QString position;
        QString symbol;
        bool removed = false;
    };
    QList<Entry> list;
    // Each entry already carries its ':' and '!!', so the comparisons below include them; a
    // position without a symbol gets an empty symbol.
    for (int i = 0; i < pos.size(); ++i)
        list.append(
            {pos.at(i) + QLatin1Char(':'), i < sym.size() ? sym.at(i) + QStringLiteral("!!") : QString()});
    const QString x = QStringLiteral("X!!");
    // Entries sharing a position collapse: an equal symbol removes the other entry, and an X in
    // the other entry moves onto this one and removes the other; two different non-X symbols both
    // remain. Example: positions 84,84,100, with symbols A,X,W, give 84:X!!100:W!!.
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].removed)
            continue;
        for (int j = 0; j < list.size(); ++j) {
            if (i == j || list[j].removed || list[i].position != list[j].position)
                continue;
            if (list[i].symbol == list[j].symbol) {
                list[j].removed = true;
            } else if (list[j].symbol == x) {
                list[i].symbol = x;
                list[j].removed = true;
            }
        }
    }
    QString out;
    // Surviving entries keep their original order.
    for (const Entry &e : list)
        if (!e.removed)
            out += e.position + e.symbol;
    return out;
}

QString Ect3(const Row &row)
{
    QString out;
    // Every amount is sent, even when its column is empty.
    for (const auto &[code, column] : kAmounts)
        out += piece(QString::fromLatin1(code), col(row, column));
    return out;
}

QString Ect4(const Row &row)
{
    QString out;
    // Every note is sent, even when its column is empty.
    for (const auto &[code, column] : kNotes)
        out += piece(QString::fromLatin1(code), col(row, column));
    return out;
}

Fields Build(const Row &row, const WindowValues &window)
{
    Fields f;
    // Keys are appended in call order, so the order below is the order of the sent fields.
    auto add = [&f](const char *key, const QString &value) { f.append({QString::fromLatin1(key), value}); };
    // Today in yyyyMMdd form is the fallback for the check day and the buyer day.
    const QString today = window.today.toString(QStringLiteral("yyyyMMdd"));
    // A record counts as valued when its valuer name is non-blank; this decides PC_CALC_CHOISE_AT
    // and whether ECT3 and ECT4 are sent.
    const bool valued = !blank(col(row, "InvestName"));

    add("a_id", window.shopNo);
    // These eight keys are always sent empty.
    for (const char *key : {"INTERFACEID", "CNTC_RESULT_CODE", "CNTC_RESULT_DTLS", "RCEPT_GRC_CODE",
                            "RCEPT_DE", "RCEPT_SN", "RCEPT_UPD_SN", "VHMNO"})
        add(key, QString());
    add("CNM", col(row, "JesiModelName"));
    // The row's vehicle kind wins; the window's is used only when the row's is blank, and unlisted
    // kinds give 9.
    const QString kind = blank(col(row, "CarKindGbn")) ? window.carKind : col(row, "CarKindGbn");
    add("VHCTY_ASORT_CODE", mapped(kind, {{"승용", "1"}, {"승합", "2"}, {"화물", "3"}}, QStringLiteral("9")));
    add("REFORM_AT", QStringLiteral("2"));
    add("VHRNO", col(row, "OldCarNo"));
    add("TRVL_DSTNC", orDefault(col(row, "Km"), QStringLiteral("0")));
    // Unlisted mileage states, blank included, give 2.
    add("TRVL_DSTNC_STTUS_CODE",
        mapped(col(row, "KmState"), {{"적음", "1"}, {"많음", "3"}}, QStringLiteral("2")));
    // The empty-text entry makes a blank gauge value give 0 as well; every other unlisted text
    // gives 1.
    add("GAUGE_FNCT_AT", mapped(col(row, "KmGbn"), {{"양호", "0"}, {"", "0"}}, QStringLiteral("1")));
    add("PRYE", col(row, "YYMM"));
    add("USE_FUEL_CODE", mapped(col(row, "Gas"),
                                {{"가솔린", "a"},
                                 {"디젤", "b"},
                                 {"LPG", "c"},
                                 {"전기", "d"},
                                 {"수소전기", "e"},
                                 {"하이브리드", "x"}},
                                QStringLiteral("z")));
    add("INSPT_VALID_PD_BGNDE", col(row, "CheckStartDay"));
    add("INSPT_VALID_PD_ENDDE", col(row, "CheckEndDay"));
    add("FRST_REGIST_DE", col(row, "FirstDay"));
    add("MTRS_FOM", orDefault(col(row, "MotorForm"), QStringLiteral("NO_MTRS_FOM")));
    // Any unlisted or blank gearbox text gives A.
    add("GRBX_KND_CODE",
        mapped(col(row, "AutoGbn"),
               {{"오토", "A"}, {"수동", "M"}, {"세미오토", "S"}, {"무단변속기", "C"}, {"기타", "X"}},
               QStringLiteral("A")));
    add("GRBX_KND_DTLS", orDefault(col(row, "AutoGbnEtc"), QStringLiteral("No_GRBX_KND_DTLS")));
    add("VIN", orDefault(col(row, "FrameNo"), QStringLiteral("NO_VIN")));
    // A blank warranty type gives 1 through the empty entry; unlisted types are sent as read.
    add("ASSRNC_TY_SE_CODE",
        mappedOrSame(window.warrantyType, {{"자가보증", "1"}, {"보험사보증", "2"}, {"", "1"}}));
    add("SAMENSS_CNFIRM_CODE",
        mapped(col(row, "FrameNoGbn"),
               {{"양호", "1"}, {"상이", "2"}, {"부식", "3"}, {"훼손", "4"}, {"변조", "5"}, {"도말", "6"}},
               QStringLiteral("1")));
    add("UNLAW_STMD_AT", mapped(col(row, "TuningGbn"), {{"적법", "1"}, {"불법", "2"}}, QStringLiteral("0")));
    add("UNLAW_STMD_IEM_SE_CODE",
        mapped(col(row, "TuningItem"), {{"구조", "1"}, {"장치", "2"}}, QStringLiteral("0")));
    add("ACDNT_AT", presence(col(row, "SagoGbn")));
    add("SIMPL_REPAIR_AT", presence(col(row, "SimpleRepairGbn")));
    add("FLUD_AT", mapped(col(row, "SpHistory"), {{"침수", "1"}, {"화재", "2"}}, QStringLiteral("0")));
    add("PRPOS_CHANGE_SE_CODE",
        mapped(col(row, "UseChange"), {{"렌트", "1"}, {"리스", "2"}, {"영업용", "3"}}, QStringLiteral("0")));
    // Recall fields are sent empty when their text is not listed.
    add("RECALL_TRGET_AT", mapped(col(row, "RecallTarget"), {{"해당없음", "0"}, {"해당", "1"}}, QString()));
    add("RECALL_FLFL_AT", mapped(col(row, "RecallFulfill"), {{"미이행", "0"}, {"이행", "1"}}, QString()));
    add("COLOR_AT", mapped(col(row, "ColorGbn"), {{"무채색", "1"}, {"유채색", "2"}}, QStringLiteral("0")));
    add("COLOR_CHANGE_AT",
        mapped(col(row, "ColorItem"), {{"전체도색", "1"}, {"색상변경", "2"}}, QStringLiteral("0")));
    add("MAIN_OPTN_VHCLE_RF_AT", presence(col(row, "SunRoopGbn")));
    add("MAIN_OPTN_ROAD_GUIDANCE_AT", presence(col(row, "NaviGbn")));
    add("MAIN_OPTN_ETC_AT", presence(col(row, "OrtherGbn")));
    add("ENGINE_STBLT_AT", device(col(row, "EnginChk")));
    add("GRBX_STBLT_AT", device(col(row, "GearChk")));
    add("SMOKE_MESURE_VALUE", orDefault(col(row, "PPM"), QStringLiteral("0")));
    add("CRMN_MESURE_VALUE", orDefault(col(row, "CO"), QStringLiteral("0")));
    add("HYDR_MESURE_VALUE", orDefault(col(row, "HC"), QStringLiteral("0")));
    add("ETC_MATTER", orDefault(col(row, "Etc"), QStringLiteral("특이사항없음")));
    // workNo is copied before its dashes are removed, since the window values are const.
    add("CHCK_ENTRPS_BIZ_NO",
        orDefault(QString(window.workNo).remove(QLatin1Char('-')).trimmed(), QStringLiteral("Nothing")));
    add("CHCK_IMPRMN_ENTRPS_ID", QStringLiteral("Nothing"));
    add("CHCK_ENTRPS_NM", orDefault(col(row, "CompanyName"), QStringLiteral("NO_CHCK_ENTRPS_NM")));
    add("INSCTR_NM", orDefault(col(row, "CheckMan"), QStringLiteral("NO_INSCTR_NM")));
    add("CHCK_DE", orDefault(col(row, "CarCheckDay"), today));
    // PermitNo loses its dashes but is not trimmed; the blank test inside orDefault still trims.
    add("NTIC_ENTRPS_ID", orDefault(QString(col(row, "PermitNo")).remove(QLatin1Char('-')),
                                    QStringLiteral("NO_NTIC_ENTRPS_ID")));
    add("NTIC_ENTRPS_NM", orDefault(col(row, "ShopName"), QStringLiteral("NO_NTIC_ENTRPS_NM")));
    add("NTIC_PERSON_NM", orDefault(col(row, "EmpName"), QStringLiteral("NO_NTIC_PERSON_NM")));
    add("PC_EXAMIN_CALC_ENTRPS_NM", col(row, "InvestComName"));
    add("PC_EXAMIN_CALC_CHARGER_NM", col(row, "InvestName"));
    add("PC_EXAMIN_CALC_DE", col(row, "InvestDay"));
    add("SPCABL_MATTER_ND_CALC_RESN", col(row, "InvestEtc"));
    add("PC_CALC_STDR_ASOC_CODE",
        mappedOrSame(col(row, "StandardGbn"), {{"기술사회", "0"}, {"진단보증협회", "1"}}));
    // Only an entry-window send with tableGbn 0 and the warranty type that ASSRNC_TY_SE_CODE maps
    // to 1 sends an empty insurer code.
    const bool selfWarranty = window.sender == Sender::Entry && window.tableGbn == QLatin1String("0") &&
                              window.warrantyType.trimmed() == QStringLiteral("자가보증");
    add("ICNY_CODE", selfWarranty ? QString() : col(row, "InsureCode"));
    add("PRFOMNC_CHCK_NO", col(row, "CarCheckNo"));
    for (const auto &[key, column] : kRepairs) {
        const QString value = repairNeed(col(row, column));
        // Blank results are skipped, so the number of repair keys sent varies per record.
        if (!blank(value))
            add(key, value);
    }
    add("BASS_PRDLST_HOLD_USE_MNL_AT", presence(col(row, "ManualGbn")));
    add("BASS_PRDLST_HOLD_TH_BRAKT_AT", presence(col(row, "TripodGbn")));
    add("BASS_PRDLST_HOLD_TOOL_AT", presence(col(row, "JackGbn")));
    add("BASS_PRDLST_HOLD_TQWRNCH_AT", presence(col(row, "SpannerGbn")));
    add("BUYER_DE", orDefault(window.saleDay, today));
    add("BUYER_NM", orDefault(window.buyName, QStringLiteral("NO_BUYER_NM")));
    add("PC_CALC_CHOISE_AT", valued ? QStringLiteral("1") : QStringLiteral("0"));
    add("UPD_CODE", window.updCode);
    add("UPD_REASON", QStringLiteral("No_UPD_REASON"));
    add("AGENT_CODE", QString());
    add("ECT1", Ect1(row));
    add("ECT2", Ect2(col(row, "CarCheckPosition"), col(row, "CarCheckSymbol")));
    // For a record without a valuer, ECT3 and ECT4 are left out entirely rather than sent empty.
    if (valued) {
        add("ECT3", Ect3(row));
        add("ECT4", Ect4(row));
    }
    return f;
}

QString PagePath(Sender sender, const QString &govNo)
{
    // The test page is chosen for association 99 when sent from the entry window and for 30 from
    // any other sender.
    const bool test = govNo == (sender == Sender::Entry ? QLatin1String("99") : QLatin1String("30"));
    return test ? QStringLiteral("/new_carcheck_send_test.php?") : QStringLiteral("/new_carcheck_send.php?");
}

bool KeepsWindowCode(const QString &govNo)
{
    return govNo == QLatin1String("14") || govNo == QLatin1String("16") || govNo == QLatin1String("80") ||
           govNo == QLatin1String("11");
}

QString ResendCode(const QString &govNo, const QString &storedCheckSendYN, const QString &windowCode)
{
    // These four associations send the window's code as given; for the rest only a stored R is
    // kept and everything else becomes N.
    if (KeepsWindowCode(govNo))
        return windowCode;
    return storedCheckSendYN == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("N");
}

QString ExpiredMessage(const QString &carCheckDay, int alramDay)
{
    // Supplies the default advice text for the three-argument form.
    return ExpiredMessage(carCheckDay, alramDay, QStringLiteral("\r 점검일 수정후 저장 전송 하세요.."));
}

QString ExpiredMessage(const QString &carCheckDay, int alramDay, const QString &advice)
{
    // carCheckDay is cut at offsets 0, 4 and 6 into year, month and day pieces, so it is expected
    // in yyyyMMdd form; the fourth piece is alramDay minus 120, so 150 gives 30. The advice text
    // is appended after the message.
    return MessageWith(
               QStringLiteral("현재 차량은 성능 보증일이 %1년%2월%3일 입니다..\r성능 보증일(%4)일이 경과 "
                              "재점검 바랍니다..."),
               {carCheckDay.mid(0, 4), carCheckDay.mid(4, 2), carCheckDay.mid(6, 2),
                QString::number(alramDay - 120)}) +
           advice;
}

bool IsValidDay(const QString &day)
{
    const QString d = day.trimmed();
    // The trimmed text must be exactly eight characters and a real calendar day in yyyyMMdd form;
    // a day past the month's end fails.
    return d.size() == 8 && QDate::fromString(d, QStringLiteral("yyyyMMdd")).isValid();
}

} // namespace CarCheckSendList
