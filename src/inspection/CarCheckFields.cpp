/*
 * Holds the fixed argument-name lists of the two record save procedures and the amount lists the
 * valuation uses. Each is built once as a function-local static and returned by reference. It also
 * maps between a source's TableGbn and its DirectGbn name. CallText turns a procedure name and one
 * of the argument lists into a CALL statement with one named placeholder per argument, so list
 * order is argument order and editing a list changes the statement bound against it.
 */
#include "inspection/CarCheckFields.h"

namespace CarCheckFields {

// clang-format off
const QStringList &DirectSaveParams()
{
    // The order is the procedure's argument order. CallText emits the placeholders in this order,
    // so inserting or removing a name shifts every later argument.
    static const QStringList names{
    "BaseNo", "DirectGbn", "CompanyCode", "CompanyName", "Code", "CarCheckNo", "CarCheckDay", "CheckMan",
    "CheckSendYN", "ShopNo", "ShopName", "EmpNo", "EmpName", "JesiYN", "InAmtGbn", "InAmt", "OldCarNo",
    "YYMM", "Firstday", "CarCode", "CarName", "JesiModelCode", "JesiModelName", "ModelCode", "ModelName",
    "MotorForm", "CarKindGbn", "CheckStartDay", "CheckEndDay", "FrameNo", "AutoGbn", "AutoGbnEtc", "Color",
    "Gas", "WarrantyType", "KmGbn", "KmState", "Km", "FrameNoGbn", "CO", "HC", "PPM", "TuningGbn",
    "TuningItem", "SpHistory", "UseChange", "SagoGbn", "SimpleRepairGbn", "EnginChk", "GearChk",
    "MotorRunState", "MotorRockerCover", "MotorCylinderHead", "MotorOilPan", "MotorOilVolume",
    "MotorCWCylinderGasket", "MotorCWWaterPump", "MotorCWradiator", "MotorCWOilVolume",
    "MotorHighCompressPump", "ATOilleak", "ATOilVolumeSate", "ATRunState", "MTOilleak", "MTDevice",
    "MTOilVolumeSate", "MTRunState", "PowerClutchAssembly", "PowerCVJoint", "PowerShaftBearing",
    "PowerDifferentialGear", "SteeringOilVolumeLeak", "SteeringGear", "SteeringPump", "SteeringJoint",
    "SteeringPowerHPHose", "SteeringTieloadendballJoint", "BreakMasterOilleak", "BreakOilleak",
    "BreakServoState", "ElectricPowerState", "ElectricStrMotor", "ElectricWiperMotor", "ElectricInsideMotor",
    "ElectricRadiatorFanMotor", "EtcWindowMotorRun", "HElectricChargInsState", "HElectricDStCellIsoState",
    "HElectricWiringState", "EtcGasLeak", "CarCheck", "DetailCarCheck", "CarCheckGbn1", "CarCheckGbn2",
    "CarCheckSymbol", "CarCheckPosition", "Etc", "WorkNo", "SaveGbn", "DemoNo", "OldCarCheckNo",
    "ShopBaseNo", "PhotoFlag", "RecallTarget", "RecallFulfill", "InsureCode"};
    return names;
}

const QStringList &InvestSaveParams()
{
    // The same rule as the direct list: the order here is the order of the valuation save
    // procedure's arguments.
    static const QStringList names{
    "BaseNo", "CompanyCode", "CarCheckNo", "ShopNo", "InvestDay", "BaseInfoAmt", "InstrumentAmt",
    "InstrumentSpNote", "KmAmt", "KmSpNote", "FrameAmt", "FrameSpNote", "ExGasAmt", "ExGasSpNote",
    "TunningAmt", "TunningSpNote", "SpHistoryAmt", "SpHistorySpNote", "UseChangeAmt", "UseChangeSpNote",
    "ColorGbn", "ColorItem", "ColorAmt", "ColorSpNote", "SunRoopGbn", "NaviGbn", "OrtherGbn", "MaOptionAmt",
    "MaOptionSpNote", "OutMaSkAmt", "OutMaSkSpNote", "SelfChkAmt", "EnginChkAmt", "GearChkAmt", "PowerAmt",
    "SteeringAmt", "BreakAmt", "ElectricAmt", "HElectricAmt", "EtcAmt", "EnginChkSpNote", "GearChkSpNote",
    "MRunStateSpNote", "MRockerCoverSpNote", "MCylinderHeadSpNote", "MOilPanSpNote", "MOilVolumSpNote",
    "MCWCylinderGasketSpNote", "MCWWaterPumpSpNote", "MCWradiatorSpNote", "MCWOilVolumeSpNote",
    "MHighCompressPumpSpNote", "ATOilleakSpNote", "ATOilVolumeSateSpNote", "ATRunStateSpNote",
    "MTOilleakSpNote", "MTDeviceSpNote", "MTOilVolumeSateSpNote", "MTRunStateSpNote",
    "PClutchAssemblySpNote", "PCVJointSpNote", "PShaftBearingSpNote", "PDifferentialGearSpNote",
    "SOilVolumeLeakSpNote", "SGearSpNote", "SPumpSpNote", "SJointSpNote", "SPowerHPHoseSpNote",
    "STieloadendballJointSpNote", "BMasterOilleakSpNote", "BOilleakSpNote", "BServoStateSpNote",
    "EPowerStateSpNote", "EStrMotorSpNote", "EWiperMotorSpNote", "EInsideMotorSpNote",
    "ERadiatorFanMotorSpNote", "EWindowMotorRunSpNote", "HEChargInsStateSpNote", "HEDStCellIsoStateSpNote",
    "HEWiringStateSpNote", "EGasLeakSpNote", "RepairOutGbn", "RepairInGbn", "GlossGbn", "RoomClearGbn",
    "WheelDFrontGbn", "WheelDBackGbn", "WheelFrontGbn", "WheelBackGbn", "WheelEmGbn", "TireDFrontGbn",
    "TireDBackGbn", "TireFrontGbn", "TireBackGbn", "TireEmGbn", "ClassGbn", "ManualGbn", "TripodGbn",
    "JackGbn", "SpannerGbn", "RepairAmt", "ToTalAmt", "StandardGbn", "InvestComName", "InvestName",
    "InvestEtc", "ShopBaseNo", "PrgGbn"};
    return names;
}

const QStringList &TotalAmounts()
{
    // The parts that the total adds up. HElectricAmt is not among them, so it never enters the
    // total.
    static const QStringList names{
    "BaseInfoAmt", "InstrumentAmt", "KmAmt", "FrameAmt", "ExGasAmt", "TunningAmt", "SpHistoryAmt",
    "UseChangeAmt", "ColorAmt", "MaOptionAmt", "OutMaSkAmt", "SelfChkAmt", "EnginChkAmt", "GearChkAmt",
    "PowerAmt", "SteeringAmt", "BreakAmt", "ElectricAmt", "EtcAmt", "RepairAmt"};
    return names;
}

const QStringList &InvestAmounts()
{
    // Built from TotalAmounts on first use. That list is itself a function-local static, so it
    // already exists when this one is made.
    static const QStringList names = TotalAmounts() + QStringList{"HElectricAmt", "ToTalAmt"};
    return names;
}
// clang-format on

namespace {
// By TableGbn from "2" on.
const QStringList &agencies()
{
    // Position i holds the source of TableGbn i+2, so the nine names cover "2" to "10"; reordering
    // them renumbers every source.
    static const QStringList names{
        QStringLiteral("진단보증협회"),   QStringLiteral("기술인협회"),   QStringLiteral("엔카"),
        QStringLiteral("성능인협동조합"), QStringLiteral("성능평가협회"), QStringLiteral("몰던카"),
        QStringLiteral("성능체크"),       QStringLiteral("공정정보협회"), QStringLiteral("IW정비소")};
    return names;
}
} // namespace

QString AgencyName(const QString &tableGbn)
{
    bool ok = false;
    const int kind = tableGbn.toInt(&ok);
    // Only the plain decimal form is accepted. "02" parses as 2 but differs from "2" and gives
    // empty, as do "1" and "11"; "10" gives the last name.
    if (!ok || tableGbn != QString::number(kind) || kind < 2 || kind - 2 >= agencies().size())
        return QString();
    return agencies().at(kind - 2);
}

QString AgencyTableGbn(const QString &directGbn)
{
    // An exact, case-sensitive match on the whole name; the first match wins.
    const qsizetype index = agencies().indexOf(directGbn);
    return index < 0 ? QString() : QString::number(index + 2);
}

QString CallText(const QString &procedure, const QStringList &params)
{
    QStringList marks;
    for (const QString &name : params)
        marks.append(QLatin1Char(':') + name);
    // CallText("P", {"A", "B"}) gives "CALL P(:A, :B)"; an empty list gives "CALL P()".
    return QStringLiteral("CALL ") + procedure + QLatin1Char('(') + marks.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

} // namespace CarCheckFields
