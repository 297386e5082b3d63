-- Performance-inspection records (database CarCheck). Records entered at the association's
-- inspection station, records entered by a dealer or taken over from an inspection agency, and the
-- valuations of both. Columns bear the names of the procedure parameters that fill them.
CREATE TABLE IF NOT EXISTS TBL_CarCheck_2018 (
  Seq                          INT NOT NULL AUTO_INCREMENT,
  BaseNo                       VARCHAR(100) NULL,
  DirectGbn                    VARCHAR(100) NULL,
  CompanyCode                  INT NULL,
  CompanyName                  VARCHAR(100) NULL,
  Code                         INT NULL,
  CarCheckNo                   VARCHAR(100) NULL,
  CarCheckDay                  VARCHAR(100) NULL,
  CheckMan                     VARCHAR(100) NULL,
  CheckSendYN                  VARCHAR(100) NULL,
  ShopNo                       VARCHAR(100) NULL,
  ShopName                     VARCHAR(100) NULL,
  EmpNo                        INT NULL,
  EmpName                      VARCHAR(100) NULL,
  JesiYN                       VARCHAR(100) NULL,
  InAmtGbn                     VARCHAR(100) NULL,
  InAmt                        INT NULL,
  OldCarNo                     VARCHAR(100) NULL,
  YYMM                         VARCHAR(100) NULL,
  FirstDay                     VARCHAR(100) NULL,
  CarCode                      INT NULL,
  CarName                      VARCHAR(100) NULL,
  JesiModelCode                INT NULL,
  JesiModelName                VARCHAR(100) NULL,
  ModelCode                    INT NULL,
  ModelName                    VARCHAR(100) NULL,
  MotorForm                    VARCHAR(100) NULL,
  CarKindGbn                   VARCHAR(100) NULL,
  CheckStartDay                VARCHAR(100) NULL,
  CheckEndDay                  VARCHAR(100) NULL,
  FrameNo                      VARCHAR(100) NULL,
  AutoGbn                      VARCHAR(100) NULL,
  AutoGbnEtc                   VARCHAR(100) NULL,
  Color                        VARCHAR(100) NULL,
  Gas                          VARCHAR(100) NULL,
  WarrantyType                 VARCHAR(100) NULL,
  KmGbn                        VARCHAR(100) NULL,
  KmState                      VARCHAR(100) NULL,
  Km                           VARCHAR(100) NULL,
  FrameNoGbn                   VARCHAR(100) NULL,
  CO                           VARCHAR(100) NULL,
  HC                           VARCHAR(100) NULL,
  PPM                          VARCHAR(100) NULL,
  TuningGbn                    VARCHAR(100) NULL,
  TuningItem                   VARCHAR(100) NULL,
  SpHistory                    VARCHAR(100) NULL,
  UseChange                    VARCHAR(100) NULL,
  SagoGbn                      VARCHAR(100) NULL,
  SimpleRepairGbn              VARCHAR(100) NULL,
  EnginChk                     VARCHAR(100) NULL,
  GearChk                      VARCHAR(100) NULL,
  MotorRunState                VARCHAR(100) NULL,
  MotorRockerCover             VARCHAR(100) NULL,
  MotorCylinderHead            VARCHAR(100) NULL,
  MotorOilPan                  VARCHAR(100) NULL,
  MotorOilVolume               VARCHAR(100) NULL,
  MotorCWCylinderGasket        VARCHAR(100) NULL,
  MotorCWWaterPump             VARCHAR(100) NULL,
  MotorCWradiator              VARCHAR(100) NULL,
  MotorCWOilVolume             VARCHAR(100) NULL,
  MotorHighCompressPump        VARCHAR(100) NULL,
  ATOilleak                    VARCHAR(100) NULL,
  ATOilVolumeSate              VARCHAR(100) NULL,
  ATRunState                   VARCHAR(100) NULL,
  MTOilleak                    VARCHAR(100) NULL,
  MTDevice                     VARCHAR(100) NULL,
  MTOilVolumeSate              VARCHAR(100) NULL,
  MTRunState                   VARCHAR(100) NULL,
  PowerClutchAssembly          VARCHAR(100) NULL,
  PowerCVJoint                 VARCHAR(100) NULL,
  PowerShaftBearing            VARCHAR(100) NULL,
  PowerDifferentialGear        VARCHAR(100) NULL,
  SteeringOilVolumeLeak        VARCHAR(100) NULL,
  SteeringGear                 VARCHAR(100) NULL,
  SteeringPump                 VARCHAR(100) NULL,
  SteeringJoint                VARCHAR(100) NULL,
  SteeringPowerHPHose          VARCHAR(100) NULL,
  SteeringTieloadendballJoint  VARCHAR(100) NULL,
  BreakMasterOilleak           VARCHAR(100) NULL,
  BreakOilleak                 VARCHAR(100) NULL,
  BreakServoState              VARCHAR(100) NULL,
  ElectricPowerState           VARCHAR(100) NULL,
  ElectricStrMotor             VARCHAR(100) NULL,
  ElectricWiperMotor           VARCHAR(100) NULL,
  ElectricInsideMotor          VARCHAR(100) NULL,
  ElectricRadiatorFanMotor     VARCHAR(100) NULL,
  EtcWindowMotorRun            VARCHAR(100) NULL,
  HElectricChargInsState       VARCHAR(100) NULL,
  HElectricDStCellIsoState     VARCHAR(100) NULL,
  HElectricWiringState         VARCHAR(100) NULL,
  EtcGasLeak                   VARCHAR(100) NULL,
  CarCheck                     VARCHAR(100) NULL,
  DetailCarCheck               TEXT NULL,
  CarCheckGbn1                 VARCHAR(100) NULL,
  CarCheckGbn2                 VARCHAR(100) NULL,
  CarCheckSymbol               TEXT NULL,
  CarCheckPosition             TEXT NULL,
  Etc                          TEXT NULL,
  WorkNo                       VARCHAR(100) NULL,
  SaveGbn                      VARCHAR(100) NULL,
  DemoNo                       VARCHAR(100) NULL,
  OldCarCheckNo                VARCHAR(100) NULL,
  ShopBaseNo                   VARCHAR(100) NULL,
  PhotoFlag                    VARCHAR(100) NULL,
  RecallTarget                 VARCHAR(100) NULL,
  RecallFulfill                VARCHAR(100) NULL,
  InsureCode                   VARCHAR(100) NULL,
  WorkStatus                   VARCHAR(20) NULL,
  InDate                       DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  MSGCode                      VARCHAR(20) NULL,
  MSGDetail                    VARCHAR(500) NULL,
  GovDB                        VARCHAR(64) NULL,
  PRIMARY KEY (Seq),
  KEY IX_TBL_CarCheck_2018_Record (ShopNo, BaseNo, CarCheckNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
CREATE TABLE IF NOT EXISTS TBL_CarCheck_Direct_2018 (
  Seq                          INT NOT NULL AUTO_INCREMENT,
  BaseNo                       VARCHAR(100) NULL,
  DirectGbn                    VARCHAR(100) NULL,
  CompanyCode                  INT NULL,
  CompanyName                  VARCHAR(100) NULL,
  Code                         INT NULL,
  CarCheckNo                   VARCHAR(100) NULL,
  CarCheckDay                  VARCHAR(100) NULL,
  CheckMan                     VARCHAR(100) NULL,
  CheckSendYN                  VARCHAR(100) NULL,
  ShopNo                       VARCHAR(100) NULL,
  ShopName                     VARCHAR(100) NULL,
  EmpNo                        INT NULL,
  EmpName                      VARCHAR(100) NULL,
  JesiYN                       VARCHAR(100) NULL,
  InAmtGbn                     VARCHAR(100) NULL,
  InAmt                        INT NULL,
  OldCarNo                     VARCHAR(100) NULL,
  YYMM                         VARCHAR(100) NULL,
  FirstDay                     VARCHAR(100) NULL,
  CarCode                      INT NULL,
  CarName                      VARCHAR(100) NULL,
  JesiModelCode                INT NULL,
  JesiModelName                VARCHAR(100) NULL,
  ModelCode                    INT NULL,
  ModelName                    VARCHAR(100) NULL,
  MotorForm                    VARCHAR(100) NULL,
  CarKindGbn                   VARCHAR(100) NULL,
  CheckStartDay                VARCHAR(100) NULL,
  CheckEndDay                  VARCHAR(100) NULL,
  FrameNo                      VARCHAR(100) NULL,
  AutoGbn                      VARCHAR(100) NULL,
  AutoGbnEtc                   VARCHAR(100) NULL,
  Color                        VARCHAR(100) NULL,
  Gas                          VARCHAR(100) NULL,
  WarrantyType                 VARCHAR(100) NULL,
  KmGbn                        VARCHAR(100) NULL,
  KmState                      VARCHAR(100) NULL,
  Km                           VARCHAR(100) NULL,
  FrameNoGbn                   VARCHAR(100) NULL,
  CO                           VARCHAR(100) NULL,
  HC                           VARCHAR(100) NULL,
  PPM                          VARCHAR(100) NULL,
  TuningGbn                    VARCHAR(100) NULL,
  TuningItem                   VARCHAR(100) NULL,
  SpHistory                    VARCHAR(100) NULL,
  UseChange                    VARCHAR(100) NULL,
  SagoGbn                      VARCHAR(100) NULL,
  SimpleRepairGbn              VARCHAR(100) NULL,
  EnginChk                     VARCHAR(100) NULL,
  GearChk                      VARCHAR(100) NULL,
  MotorRunState                VARCHAR(100) NULL,
  MotorRockerCover             VARCHAR(100) NULL,
  MotorCylinderHead            VARCHAR(100) NULL,
  MotorOilPan                  VARCHAR(100) NULL,
  MotorOilVolume               VARCHAR(100) NULL,
  MotorCWCylinderGasket        VARCHAR(100) NULL,
  MotorCWWaterPump             VARCHAR(100) NULL,
  MotorCWradiator              VARCHAR(100) NULL,
  MotorCWOilVolume             VARCHAR(100) NULL,
  MotorHighCompressPump        VARCHAR(100) NULL,
  ATOilleak                    VARCHAR(100) NULL,
  ATOilVolumeSate              VARCHAR(100) NULL,
  ATRunState                   VARCHAR(100) NULL,
  MTOilleak                    VARCHAR(100) NULL,
  MTDevice                     VARCHAR(100) NULL,
  MTOilVolumeSate              VARCHAR(100) NULL,
  MTRunState                   VARCHAR(100) NULL,
  PowerClutchAssembly          VARCHAR(100) NULL,
  PowerCVJoint                 VARCHAR(100) NULL,
  PowerShaftBearing            VARCHAR(100) NULL,
  PowerDifferentialGear        VARCHAR(100) NULL,
  SteeringOilVolumeLeak        VARCHAR(100) NULL,
  SteeringGear                 VARCHAR(100) NULL,
  SteeringPump                 VARCHAR(100) NULL,
  SteeringJoint                VARCHAR(100) NULL,
  SteeringPowerHPHose          VARCHAR(100) NULL,
  SteeringTieloadendballJoint  VARCHAR(100) NULL,
  BreakMasterOilleak           VARCHAR(100) NULL,
  BreakOilleak                 VARCHAR(100) NULL,
  BreakServoState              VARCHAR(100) NULL,
  ElectricPowerState           VARCHAR(100) NULL,
  ElectricStrMotor             VARCHAR(100) NULL,
  ElectricWiperMotor           VARCHAR(100) NULL,
  ElectricInsideMotor          VARCHAR(100) NULL,
  ElectricRadiatorFanMotor     VARCHAR(100) NULL,
  EtcWindowMotorRun            VARCHAR(100) NULL,
  HElectricChargInsState       VARCHAR(100) NULL,
  HElectricDStCellIsoState     VARCHAR(100) NULL,
  HElectricWiringState         VARCHAR(100) NULL,
  EtcGasLeak                   VARCHAR(100) NULL,
  CarCheck                     VARCHAR(100) NULL,
  DetailCarCheck               TEXT NULL,
  CarCheckGbn1                 VARCHAR(100) NULL,
  CarCheckGbn2                 VARCHAR(100) NULL,
  CarCheckSymbol               TEXT NULL,
  CarCheckPosition             TEXT NULL,
  Etc                          TEXT NULL,
  WorkNo                       VARCHAR(100) NULL,
  SaveGbn                      VARCHAR(100) NULL,
  DemoNo                       VARCHAR(100) NULL,
  OldCarCheckNo                VARCHAR(100) NULL,
  ShopBaseNo                   VARCHAR(100) NULL,
  PhotoFlag                    VARCHAR(100) NULL,
  RecallTarget                 VARCHAR(100) NULL,
  RecallFulfill                VARCHAR(100) NULL,
  InsureCode                   VARCHAR(100) NULL,
  InDate                       DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  MSGCode                      VARCHAR(20) NULL,
  MSGDetail                    VARCHAR(500) NULL,
  GovDB                        VARCHAR(64) NULL,
  PRIMARY KEY (Seq),
  KEY IX_TBL_CarCheck_Direct_2018_Record (ShopNo, BaseNo, CarCheckNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
CREATE TABLE IF NOT EXISTS TBL_CarCheck_Invest (
  Seq                          INT NOT NULL AUTO_INCREMENT,
  BaseNo                       VARCHAR(100) NULL,
  CompanyCode                  VARCHAR(100) NULL,
  CarCheckNo                   VARCHAR(100) NULL,
  ShopNo                       VARCHAR(100) NULL,
  InvestDay                    VARCHAR(100) NULL,
  BaseInfoAmt                  BIGINT NULL,
  InstrumentAmt                BIGINT NULL,
  InstrumentSpNote             TEXT NULL,
  KmAmt                        BIGINT NULL,
  KmSpNote                     TEXT NULL,
  FrameAmt                     BIGINT NULL,
  FrameSpNote                  TEXT NULL,
  ExGasAmt                     BIGINT NULL,
  ExGasSpNote                  TEXT NULL,
  TunningAmt                   BIGINT NULL,
  TunningSpNote                TEXT NULL,
  SpHistoryAmt                 BIGINT NULL,
  SpHistorySpNote              TEXT NULL,
  UseChangeAmt                 BIGINT NULL,
  UseChangeSpNote              TEXT NULL,
  ColorGbn                     VARCHAR(100) NULL,
  ColorItem                    VARCHAR(100) NULL,
  ColorAmt                     BIGINT NULL,
  ColorSpNote                  TEXT NULL,
  SunRoopGbn                   VARCHAR(100) NULL,
  NaviGbn                      VARCHAR(100) NULL,
  OrtherGbn                    VARCHAR(100) NULL,
  MaOptionAmt                  BIGINT NULL,
  MaOptionSpNote               TEXT NULL,
  OutMaSkAmt                   BIGINT NULL,
  OutMaSkSpNote                TEXT NULL,
  SelfChkAmt                   BIGINT NULL,
  EnginChkAmt                  BIGINT NULL,
  GearChkAmt                   BIGINT NULL,
  PowerAmt                     BIGINT NULL,
  SteeringAmt                  BIGINT NULL,
  BreakAmt                     BIGINT NULL,
  ElectricAmt                  BIGINT NULL,
  HElectricAmt                 BIGINT NULL,
  EtcAmt                       BIGINT NULL,
  EnginChkSpNote               TEXT NULL,
  GearChkSpNote                TEXT NULL,
  MRunStateSpNote              TEXT NULL,
  MRockerCoverSpNote           TEXT NULL,
  MCylinderHeadSpNote          TEXT NULL,
  MOilPanSpNote                TEXT NULL,
  MOilVolumSpNote              TEXT NULL,
  MCWCylinderGasketSpNote      TEXT NULL,
  MCWWaterPumpSpNote           TEXT NULL,
  MCWradiatorSpNote            TEXT NULL,
  MCWOilVolumeSpNote           TEXT NULL,
  MHighCompressPumpSpNote      TEXT NULL,
  ATOilleakSpNote              TEXT NULL,
  ATOilVolumeSateSpNote        TEXT NULL,
  ATRunStateSpNote             TEXT NULL,
  MTOilleakSpNote              TEXT NULL,
  MTDeviceSpNote               TEXT NULL,
  MTOilVolumeSateSpNote        TEXT NULL,
  MTRunStateSpNote             TEXT NULL,
  PClutchAssemblySpNote        TEXT NULL,
  PCVJointSpNote               TEXT NULL,
  PShaftBearingSpNote          TEXT NULL,
  PDifferentialGearSpNote      TEXT NULL,
  SOilVolumeLeakSpNote         TEXT NULL,
  SGearSpNote                  TEXT NULL,
  SPumpSpNote                  TEXT NULL,
  SJointSpNote                 TEXT NULL,
  SPowerHPHoseSpNote           TEXT NULL,
  STieloadendballJointSpNote   TEXT NULL,
  BMasterOilleakSpNote         TEXT NULL,
  BOilleakSpNote               TEXT NULL,
  BServoStateSpNote            TEXT NULL,
  EPowerStateSpNote            TEXT NULL,
  EStrMotorSpNote              TEXT NULL,
  EWiperMotorSpNote            TEXT NULL,
  EInsideMotorSpNote           TEXT NULL,
  ERadiatorFanMotorSpNote      TEXT NULL,
  EWindowMotorRunSpNote        TEXT NULL,
  HEChargInsStateSpNote        TEXT NULL,
  HEDStCellIsoStateSpNote      TEXT NULL,
  HEWiringStateSpNote          TEXT NULL,
  EGasLeakSpNote               TEXT NULL,
  RepairOutGbn                 VARCHAR(100) NULL,
  RepairInGbn                  VARCHAR(100) NULL,
  GlossGbn                     VARCHAR(100) NULL,
  RoomClearGbn                 VARCHAR(100) NULL,
  WheelDFrontGbn               VARCHAR(100) NULL,
  WheelDBackGbn                VARCHAR(100) NULL,
  WheelFrontGbn                VARCHAR(100) NULL,
  WheelBackGbn                 VARCHAR(100) NULL,
  WheelEmGbn                   VARCHAR(100) NULL,
  TireDFrontGbn                VARCHAR(100) NULL,
  TireDBackGbn                 VARCHAR(100) NULL,
  TireFrontGbn                 VARCHAR(100) NULL,
  TireBackGbn                  VARCHAR(100) NULL,
  TireEmGbn                    VARCHAR(100) NULL,
  ClassGbn                     VARCHAR(100) NULL,
  ManualGbn                    VARCHAR(100) NULL,
  TripodGbn                    VARCHAR(100) NULL,
  JackGbn                      VARCHAR(100) NULL,
  SpannerGbn                   VARCHAR(100) NULL,
  RepairAmt                    BIGINT NULL,
  ToTalAmt                     BIGINT NULL,
  StandardGbn                  VARCHAR(100) NULL,
  InvestComName                VARCHAR(100) NULL,
  InvestName                   VARCHAR(100) NULL,
  InvestEtc                    TEXT NULL,
  ShopBaseNo                   VARCHAR(100) NULL,
  PrgGbn                       VARCHAR(100) NULL,
  InDate                       DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  GovDB                        VARCHAR(64) NULL,
  PRIMARY KEY (Seq),
  KEY IX_TBL_CarCheck_Invest_Record (ShopNo, CarCheckNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
-- Valuations of dealer and agency records: the same columns.
CREATE TABLE IF NOT EXISTS TBL_CarCheck_Invest_Direct LIKE TBL_CarCheck_Invest;
-- The association accounts and their databases (scripts/db fills it from db/associations.txt): a
-- procedure knows the calling association by the login account.
CREATE TABLE IF NOT EXISTS TBL_CarCheck_Gov (
  GovID VARCHAR(20) NOT NULL,
  GovDB VARCHAR(64) NOT NULL,
  PRIMARY KEY (GovID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
DELIMITER //
-- The database of the calling association account; refuses any other account, and a dealer number
-- that has no dealer row in that association. Every write here is limited to rows of that database.
CREATE PROCEDURE SP_CarCheck_Caller(IN pShopNo VARCHAR(100), OUT pGovDB VARCHAR(64)) COMMENT 'inner'
BEGIN
  SET pGovDB = NULL;
  SELECT GovDB INTO pGovDB FROM TBL_CarCheck_Gov WHERE GovID = SUBSTRING_INDEX(USER(), '@', 1);
  IF pGovDB IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '조합 계정으로만 저장할 수 있습니다.';
  END IF;
  SET @carCheckShopNo = pShopNo, @carCheckShopFound = 0;
  SET @carCheckShopSql = CONCAT('SELECT COUNT(*) INTO @carCheckShopFound FROM `', REPLACE(pGovDB, '`', ''),
                                '`.TBL_JH_ShopInfo WHERE ShopNo = ?');
  PREPARE carCheckShop FROM @carCheckShopSql;
  EXECUTE carCheckShop USING @carCheckShopNo;
  DEALLOCATE PREPARE carCheckShop;
  IF IFNULL(pShopNo, '') = '' OR @carCheckShopFound = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '등록되지 않은 상사입니다.';
  END IF;
END//

-- A plain inspection record number: letters, digits, "-" and "_", at most 30. The number also names
-- the record's photo files, so no path characters. The car records check it too.
CREATE FUNCTION FN_CarCheck_NoValid(pCarCheckNo VARCHAR(100)) RETURNS TINYINT DETERMINISTIC COMMENT 'inner'
  RETURN IFNULL(pCarCheckNo, '') REGEXP '^[0-9A-Za-z_-]{1,30}\\z'//

-- Refuses an empty inspection number and one that is not a plain record number.
CREATE PROCEDURE SP_CarCheck_NumberValid(IN pCarCheckNo VARCHAR(100)) COMMENT 'inner'
BEGIN
  IF TRIM(IFNULL(pCarCheckNo, '')) = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '성능번호가 없습니다.';
  END IF;
  IF NOT FN_CarCheck_NoValid(pCarCheckNo) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '성능번호가 올바르지 않습니다.';
  END IF;
END//

-- Stores a dealer's (or an agency's) record: in one transaction the row stored under OldCarCheckNo
-- (CarCheckNo when it is empty) is replaced, together with any row already holding the new number
-- for the same car and dealer; without one the record is inserted. InDate is the server's time.
CREATE PROCEDURE SP_CarCheck_Direct_Save(
  IN pBaseNo VARCHAR(100),
  IN pDirectGbn VARCHAR(100),
  IN pCompanyCode INT,
  IN pCompanyName VARCHAR(100),
  IN pCode INT,
  IN pCarCheckNo VARCHAR(100),
  IN pCarCheckDay LONGTEXT,
  IN pCheckMan VARCHAR(100),
  IN pCheckSendYN VARCHAR(100),
  IN pShopNo VARCHAR(100),
  IN pShopName VARCHAR(100),
  IN pEmpNo INT,
  IN pEmpName VARCHAR(100),
  IN pJesiYN VARCHAR(100),
  IN pInAmtGbn VARCHAR(100),
  IN pInAmt INT,
  IN pOldCarNo VARCHAR(100),
  IN pYYMM VARCHAR(100),
  IN pFirstday LONGTEXT,
  IN pCarCode INT,
  IN pCarName VARCHAR(100),
  IN pJesiModelCode INT,
  IN pJesiModelName VARCHAR(100),
  IN pModelCode INT,
  IN pModelName VARCHAR(100),
  IN pMotorForm VARCHAR(100),
  IN pCarKindGbn VARCHAR(100),
  IN pCheckStartDay VARCHAR(100),
  IN pCheckEndDay VARCHAR(100),
  IN pFrameNo VARCHAR(100),
  IN pAutoGbn VARCHAR(100),
  IN pAutoGbnEtc VARCHAR(100),
  IN pColor VARCHAR(100),
  IN pGas VARCHAR(100),
  IN pWarrantyType VARCHAR(100),
  IN pKmGbn VARCHAR(100),
  IN pKmState VARCHAR(100),
  IN pKm VARCHAR(100),
  IN pFrameNoGbn VARCHAR(100),
  IN pCO VARCHAR(100),
  IN pHC VARCHAR(100),
  IN pPPM VARCHAR(100),
  IN pTuningGbn VARCHAR(100),
  IN pTuningItem VARCHAR(100),
  IN pSpHistory VARCHAR(100),
  IN pUseChange VARCHAR(100),
  IN pSagoGbn VARCHAR(100),
  IN pSimpleRepairGbn VARCHAR(100),
  IN pEnginChk VARCHAR(100),
  IN pGearChk VARCHAR(100),
  IN pMotorRunState VARCHAR(100),
  IN pMotorRockerCover VARCHAR(100),
  IN pMotorCylinderHead VARCHAR(100),
  IN pMotorOilPan VARCHAR(100),
  IN pMotorOilVolume VARCHAR(100),
  IN pMotorCWCylinderGasket VARCHAR(100),
  IN pMotorCWWaterPump VARCHAR(100),
  IN pMotorCWradiator VARCHAR(100),
  IN pMotorCWOilVolume VARCHAR(100),
  IN pMotorHighCompressPump VARCHAR(100),
  IN pATOilleak VARCHAR(100),
  IN pATOilVolumeSate VARCHAR(100),
  IN pATRunState VARCHAR(100),
  IN pMTOilleak VARCHAR(100),
  IN pMTDevice VARCHAR(100),
  IN pMTOilVolumeSate VARCHAR(100),
  IN pMTRunState VARCHAR(100),
  IN pPowerClutchAssembly VARCHAR(100),
  IN pPowerCVJoint VARCHAR(100),
  IN pPowerShaftBearing VARCHAR(100),
  IN pPowerDifferentialGear VARCHAR(100),
  IN pSteeringOilVolumeLeak VARCHAR(100),
  IN pSteeringGear VARCHAR(100),
  IN pSteeringPump VARCHAR(100),
  IN pSteeringJoint VARCHAR(100),
  IN pSteeringPowerHPHose VARCHAR(100),
  IN pSteeringTieloadendballJoint VARCHAR(100),
  IN pBreakMasterOilleak VARCHAR(100),
  IN pBreakOilleak VARCHAR(100),
  IN pBreakServoState VARCHAR(100),
  IN pElectricPowerState VARCHAR(100),
  IN pElectricStrMotor VARCHAR(100),
  IN pElectricWiperMotor VARCHAR(100),
  IN pElectricInsideMotor VARCHAR(100),
  IN pElectricRadiatorFanMotor VARCHAR(100),
  IN pEtcWindowMotorRun VARCHAR(100),
  IN pHElectricChargInsState VARCHAR(100),
  IN pHElectricDStCellIsoState VARCHAR(100),
  IN pHElectricWiringState VARCHAR(100),
  IN pEtcGasLeak VARCHAR(100),
  IN pCarCheck VARCHAR(100),
  IN pDetailCarCheck TEXT,
  IN pCarCheckGbn1 VARCHAR(100),
  IN pCarCheckGbn2 VARCHAR(100),
  IN pCarCheckSymbol TEXT,
  IN pCarCheckPosition TEXT,
  IN pEtc TEXT,
  IN pWorkNo VARCHAR(100),
  IN pSaveGbn VARCHAR(100),
  IN pDemoNo VARCHAR(100),
  IN pOldCarCheckNo VARCHAR(100),
  IN pShopBaseNo VARCHAR(100),
  IN pPhotoFlag VARCHAR(100),
  IN pRecallTarget VARCHAR(100),
  IN pRecallFulfill VARCHAR(100),
  IN pInsureCode VARCHAR(100))
BEGIN
  DECLARE vStoredNo VARCHAR(100) DEFAULT IF(IFNULL(pOldCarCheckNo, '') = '', pCarCheckNo, pOldCarCheckNo);
  DECLARE vGovDB VARCHAR(64);
  -- Inside a caller's transaction the caller commits or rolls back.
  DECLARE vOwn INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN IF vOwn = 1 THEN ROLLBACK; END IF; RESIGNAL; END;
  CALL SP_CarCheck_Caller(pShopNo, vGovDB);
  CALL SP_CarCheck_NumberValid(pCarCheckNo);
  CALL QUORVEN.SP_PastDayCheck(pCarCheckDay, '점검일');
  CALL QUORVEN.SP_PastDayCheck(pFirstday, '최초등록일');
  CALL QUORVEN.SP_DayCheck(pCheckStartDay, '검사유효기간 시작일', FALSE);
  CALL QUORVEN.SP_DayCheck(pCheckEndDay, '검사유효기간 종료일', FALSE);
  IF @@in_transaction = 0 THEN
    SET vOwn = 1;
    START TRANSACTION;
  END IF;
  DELETE FROM TBL_CarCheck_Direct_2018
   WHERE BaseNo = pBaseNo AND ShopNo = pShopNo AND CarCheckNo IN (vStoredNo, pCarCheckNo) AND GovDB = vGovDB;
  INSERT INTO TBL_CarCheck_Direct_2018
    (BaseNo, DirectGbn, CompanyCode, CompanyName, Code, CarCheckNo, CarCheckDay, CheckMan,
    CheckSendYN, ShopNo, ShopName, EmpNo, EmpName, JesiYN, InAmtGbn, InAmt, OldCarNo, YYMM,
    FirstDay, CarCode, CarName, JesiModelCode, JesiModelName, ModelCode, ModelName, MotorForm,
    CarKindGbn, CheckStartDay, CheckEndDay, FrameNo, AutoGbn, AutoGbnEtc, Color, Gas, WarrantyType,
    KmGbn, KmState, Km, FrameNoGbn, CO, HC, PPM, TuningGbn, TuningItem, SpHistory, UseChange,
    SagoGbn, SimpleRepairGbn, EnginChk, GearChk, MotorRunState, MotorRockerCover, MotorCylinderHead,
    MotorOilPan, MotorOilVolume, MotorCWCylinderGasket, MotorCWWaterPump, MotorCWradiator,
    MotorCWOilVolume, MotorHighCompressPump, ATOilleak, ATOilVolumeSate, ATRunState, MTOilleak,
    MTDevice, MTOilVolumeSate, MTRunState, PowerClutchAssembly, PowerCVJoint, PowerShaftBearing,
    PowerDifferentialGear, SteeringOilVolumeLeak, SteeringGear, SteeringPump, SteeringJoint,
    SteeringPowerHPHose, SteeringTieloadendballJoint, BreakMasterOilleak, BreakOilleak,
    BreakServoState, ElectricPowerState, ElectricStrMotor, ElectricWiperMotor, ElectricInsideMotor,
    ElectricRadiatorFanMotor, EtcWindowMotorRun, HElectricChargInsState, HElectricDStCellIsoState,
    HElectricWiringState, EtcGasLeak, CarCheck, DetailCarCheck, CarCheckGbn1, CarCheckGbn2,
    CarCheckSymbol, CarCheckPosition, Etc, WorkNo, SaveGbn, DemoNo, OldCarCheckNo, ShopBaseNo,
    PhotoFlag, RecallTarget, RecallFulfill, InsureCode, GovDB, InDate)
  VALUES
    (pBaseNo, pDirectGbn, pCompanyCode, pCompanyName, pCode, pCarCheckNo, pCarCheckDay, pCheckMan,
    pCheckSendYN, pShopNo, pShopName, pEmpNo, pEmpName, pJesiYN, pInAmtGbn, pInAmt, pOldCarNo,
    pYYMM, pFirstday, pCarCode, pCarName, pJesiModelCode, pJesiModelName, pModelCode, pModelName,
    pMotorForm, pCarKindGbn, pCheckStartDay, pCheckEndDay, pFrameNo, pAutoGbn, pAutoGbnEtc, pColor,
    pGas, pWarrantyType, pKmGbn, pKmState, pKm, pFrameNoGbn, pCO, pHC, pPPM, pTuningGbn,
    pTuningItem, pSpHistory, pUseChange, pSagoGbn, pSimpleRepairGbn, pEnginChk, pGearChk,
    pMotorRunState, pMotorRockerCover, pMotorCylinderHead, pMotorOilPan, pMotorOilVolume,
    pMotorCWCylinderGasket, pMotorCWWaterPump, pMotorCWradiator, pMotorCWOilVolume,
    pMotorHighCompressPump, pATOilleak, pATOilVolumeSate, pATRunState, pMTOilleak, pMTDevice,
    pMTOilVolumeSate, pMTRunState, pPowerClutchAssembly, pPowerCVJoint, pPowerShaftBearing,
    pPowerDifferentialGear, pSteeringOilVolumeLeak, pSteeringGear, pSteeringPump, pSteeringJoint,
    pSteeringPowerHPHose, pSteeringTieloadendballJoint, pBreakMasterOilleak, pBreakOilleak,
    pBreakServoState, pElectricPowerState, pElectricStrMotor, pElectricWiperMotor,
    pElectricInsideMotor, pElectricRadiatorFanMotor, pEtcWindowMotorRun, pHElectricChargInsState,
    pHElectricDStCellIsoState, pHElectricWiringState, pEtcGasLeak, pCarCheck, pDetailCarCheck,
    pCarCheckGbn1, pCarCheckGbn2, pCarCheckSymbol, pCarCheckPosition, pEtc, pWorkNo, pSaveGbn,
    pDemoNo, pOldCarCheckNo, pShopBaseNo, pPhotoFlag, pRecallTarget, pRecallFulfill, pInsureCode,
    vGovDB, QUORVEN.FN_ServerNow());
  IF vOwn = 1 THEN
    COMMIT;
  END IF;
END//

-- Stores a valuation: PrgGbn "성능장" files it with the station record (key CarCheckNo, CompanyCode,
-- ShopNo), any other value with the dealer's or agency's record (key BaseNo, CarCheckNo, ShopNo). A
-- stored valuation of the same key is replaced.
CREATE PROCEDURE SP_CarCheck_Invest_Save(
  IN pBaseNo VARCHAR(100),
  IN pCompanyCode VARCHAR(100),
  IN pCarCheckNo VARCHAR(100),
  IN pShopNo VARCHAR(100),
  IN pInvestDay LONGTEXT,
  IN pBaseInfoAmt BIGINT,
  IN pInstrumentAmt BIGINT,
  IN pInstrumentSpNote TEXT,
  IN pKmAmt BIGINT,
  IN pKmSpNote TEXT,
  IN pFrameAmt BIGINT,
  IN pFrameSpNote TEXT,
  IN pExGasAmt BIGINT,
  IN pExGasSpNote TEXT,
  IN pTunningAmt BIGINT,
  IN pTunningSpNote TEXT,
  IN pSpHistoryAmt BIGINT,
  IN pSpHistorySpNote TEXT,
  IN pUseChangeAmt BIGINT,
  IN pUseChangeSpNote TEXT,
  IN pColorGbn VARCHAR(100),
  IN pColorItem VARCHAR(100),
  IN pColorAmt BIGINT,
  IN pColorSpNote TEXT,
  IN pSunRoopGbn VARCHAR(100),
  IN pNaviGbn VARCHAR(100),
  IN pOrtherGbn VARCHAR(100),
  IN pMaOptionAmt BIGINT,
  IN pMaOptionSpNote TEXT,
  IN pOutMaSkAmt BIGINT,
  IN pOutMaSkSpNote TEXT,
  IN pSelfChkAmt BIGINT,
  IN pEnginChkAmt BIGINT,
  IN pGearChkAmt BIGINT,
  IN pPowerAmt BIGINT,
  IN pSteeringAmt BIGINT,
  IN pBreakAmt BIGINT,
  IN pElectricAmt BIGINT,
  IN pHElectricAmt BIGINT,
  IN pEtcAmt BIGINT,
  IN pEnginChkSpNote TEXT,
  IN pGearChkSpNote TEXT,
  IN pMRunStateSpNote TEXT,
  IN pMRockerCoverSpNote TEXT,
  IN pMCylinderHeadSpNote TEXT,
  IN pMOilPanSpNote TEXT,
  IN pMOilVolumSpNote TEXT,
  IN pMCWCylinderGasketSpNote TEXT,
  IN pMCWWaterPumpSpNote TEXT,
  IN pMCWradiatorSpNote TEXT,
  IN pMCWOilVolumeSpNote TEXT,
  IN pMHighCompressPumpSpNote TEXT,
  IN pATOilleakSpNote TEXT,
  IN pATOilVolumeSateSpNote TEXT,
  IN pATRunStateSpNote TEXT,
  IN pMTOilleakSpNote TEXT,
  IN pMTDeviceSpNote TEXT,
  IN pMTOilVolumeSateSpNote TEXT,
  IN pMTRunStateSpNote TEXT,
  IN pPClutchAssemblySpNote TEXT,
  IN pPCVJointSpNote TEXT,
  IN pPShaftBearingSpNote TEXT,
  IN pPDifferentialGearSpNote TEXT,
  IN pSOilVolumeLeakSpNote TEXT,
  IN pSGearSpNote TEXT,
  IN pSPumpSpNote TEXT,
  IN pSJointSpNote TEXT,
  IN pSPowerHPHoseSpNote TEXT,
  IN pSTieloadendballJointSpNote TEXT,
  IN pBMasterOilleakSpNote TEXT,
  IN pBOilleakSpNote TEXT,
  IN pBServoStateSpNote TEXT,
  IN pEPowerStateSpNote TEXT,
  IN pEStrMotorSpNote TEXT,
  IN pEWiperMotorSpNote TEXT,
  IN pEInsideMotorSpNote TEXT,
  IN pERadiatorFanMotorSpNote TEXT,
  IN pEWindowMotorRunSpNote TEXT,
  IN pHEChargInsStateSpNote TEXT,
  IN pHEDStCellIsoStateSpNote TEXT,
  IN pHEWiringStateSpNote TEXT,
  IN pEGasLeakSpNote TEXT,
  IN pRepairOutGbn VARCHAR(100),
  IN pRepairInGbn VARCHAR(100),
  IN pGlossGbn VARCHAR(100),
  IN pRoomClearGbn VARCHAR(100),
  IN pWheelDFrontGbn VARCHAR(100),
  IN pWheelDBackGbn VARCHAR(100),
  IN pWheelFrontGbn VARCHAR(100),
  IN pWheelBackGbn VARCHAR(100),
  IN pWheelEmGbn VARCHAR(100),
  IN pTireDFrontGbn VARCHAR(100),
  IN pTireDBackGbn VARCHAR(100),
  IN pTireFrontGbn VARCHAR(100),
  IN pTireBackGbn VARCHAR(100),
  IN pTireEmGbn VARCHAR(100),
  IN pClassGbn VARCHAR(100),
  IN pManualGbn VARCHAR(100),
  IN pTripodGbn VARCHAR(100),
  IN pJackGbn VARCHAR(100),
  IN pSpannerGbn VARCHAR(100),
  IN pRepairAmt BIGINT,
  IN pToTalAmt BIGINT,
  IN pStandardGbn VARCHAR(100),
  IN pInvestComName VARCHAR(100),
  IN pInvestName VARCHAR(100),
  IN pInvestEtc TEXT,
  IN pShopBaseNo VARCHAR(100),
  IN pPrgGbn VARCHAR(100))
BEGIN
  DECLARE vGovDB VARCHAR(64);
  -- Inside a caller's transaction the caller commits or rolls back.
  DECLARE vOwn INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN IF vOwn = 1 THEN ROLLBACK; END IF; RESIGNAL; END;
  CALL SP_CarCheck_Caller(pShopNo, vGovDB);
  CALL SP_CarCheck_NumberValid(pCarCheckNo);
  CALL QUORVEN.SP_PastDayCheck(pInvestDay, '산정일자');
  IF @@in_transaction = 0 THEN
    SET vOwn = 1;
    START TRANSACTION;
  END IF;
  IF pPrgGbn = '성능장' THEN
    DELETE FROM TBL_CarCheck_Invest
     WHERE CarCheckNo = pCarCheckNo AND CompanyCode = pCompanyCode AND ShopNo = pShopNo AND GovDB = vGovDB;
    INSERT INTO TBL_CarCheck_Invest
      (BaseNo, CompanyCode, CarCheckNo, ShopNo, InvestDay, BaseInfoAmt, InstrumentAmt,
      InstrumentSpNote, KmAmt, KmSpNote, FrameAmt, FrameSpNote, ExGasAmt, ExGasSpNote, TunningAmt,
      TunningSpNote, SpHistoryAmt, SpHistorySpNote, UseChangeAmt, UseChangeSpNote, ColorGbn,
      ColorItem, ColorAmt, ColorSpNote, SunRoopGbn, NaviGbn, OrtherGbn, MaOptionAmt, MaOptionSpNote,
      OutMaSkAmt, OutMaSkSpNote, SelfChkAmt, EnginChkAmt, GearChkAmt, PowerAmt, SteeringAmt,
      BreakAmt, ElectricAmt, HElectricAmt, EtcAmt, EnginChkSpNote, GearChkSpNote, MRunStateSpNote,
      MRockerCoverSpNote, MCylinderHeadSpNote, MOilPanSpNote, MOilVolumSpNote,
      MCWCylinderGasketSpNote, MCWWaterPumpSpNote, MCWradiatorSpNote, MCWOilVolumeSpNote,
      MHighCompressPumpSpNote, ATOilleakSpNote, ATOilVolumeSateSpNote, ATRunStateSpNote,
      MTOilleakSpNote, MTDeviceSpNote, MTOilVolumeSateSpNote, MTRunStateSpNote,
      PClutchAssemblySpNote, PCVJointSpNote, PShaftBearingSpNote, PDifferentialGearSpNote,
      SOilVolumeLeakSpNote, SGearSpNote, SPumpSpNote, SJointSpNote, SPowerHPHoseSpNote,
      STieloadendballJointSpNote, BMasterOilleakSpNote, BOilleakSpNote, BServoStateSpNote,
      EPowerStateSpNote, EStrMotorSpNote, EWiperMotorSpNote, EInsideMotorSpNote,
      ERadiatorFanMotorSpNote, EWindowMotorRunSpNote, HEChargInsStateSpNote,
      HEDStCellIsoStateSpNote, HEWiringStateSpNote, EGasLeakSpNote, RepairOutGbn, RepairInGbn,
      GlossGbn, RoomClearGbn, WheelDFrontGbn, WheelDBackGbn, WheelFrontGbn, WheelBackGbn,
      WheelEmGbn, TireDFrontGbn, TireDBackGbn, TireFrontGbn, TireBackGbn, TireEmGbn, ClassGbn,
      ManualGbn, TripodGbn, JackGbn, SpannerGbn, RepairAmt, ToTalAmt, StandardGbn, InvestComName,
      InvestName, InvestEtc, ShopBaseNo, PrgGbn, GovDB, InDate)
    VALUES
      (pBaseNo, pCompanyCode, pCarCheckNo, pShopNo, pInvestDay, pBaseInfoAmt, pInstrumentAmt,
      pInstrumentSpNote, pKmAmt, pKmSpNote, pFrameAmt, pFrameSpNote, pExGasAmt, pExGasSpNote,
      pTunningAmt, pTunningSpNote, pSpHistoryAmt, pSpHistorySpNote, pUseChangeAmt, pUseChangeSpNote,
      pColorGbn, pColorItem, pColorAmt, pColorSpNote, pSunRoopGbn, pNaviGbn, pOrtherGbn,
      pMaOptionAmt, pMaOptionSpNote, pOutMaSkAmt, pOutMaSkSpNote, pSelfChkAmt, pEnginChkAmt,
      pGearChkAmt, pPowerAmt, pSteeringAmt, pBreakAmt, pElectricAmt, pHElectricAmt, pEtcAmt,
      pEnginChkSpNote, pGearChkSpNote, pMRunStateSpNote, pMRockerCoverSpNote, pMCylinderHeadSpNote,
      pMOilPanSpNote, pMOilVolumSpNote, pMCWCylinderGasketSpNote, pMCWWaterPumpSpNote,
      pMCWradiatorSpNote, pMCWOilVolumeSpNote, pMHighCompressPumpSpNote, pATOilleakSpNote,
      pATOilVolumeSateSpNote, pATRunStateSpNote, pMTOilleakSpNote, pMTDeviceSpNote,
      pMTOilVolumeSateSpNote, pMTRunStateSpNote, pPClutchAssemblySpNote, pPCVJointSpNote,
      pPShaftBearingSpNote, pPDifferentialGearSpNote, pSOilVolumeLeakSpNote, pSGearSpNote,
      pSPumpSpNote, pSJointSpNote, pSPowerHPHoseSpNote, pSTieloadendballJointSpNote,
      pBMasterOilleakSpNote, pBOilleakSpNote, pBServoStateSpNote, pEPowerStateSpNote,
      pEStrMotorSpNote, pEWiperMotorSpNote, pEInsideMotorSpNote, pERadiatorFanMotorSpNote,
      pEWindowMotorRunSpNote, pHEChargInsStateSpNote, pHEDStCellIsoStateSpNote,
      pHEWiringStateSpNote, pEGasLeakSpNote, pRepairOutGbn, pRepairInGbn, pGlossGbn, pRoomClearGbn,
      pWheelDFrontGbn, pWheelDBackGbn, pWheelFrontGbn, pWheelBackGbn, pWheelEmGbn, pTireDFrontGbn,
      pTireDBackGbn, pTireFrontGbn, pTireBackGbn, pTireEmGbn, pClassGbn, pManualGbn, pTripodGbn,
      pJackGbn, pSpannerGbn, pRepairAmt, pToTalAmt, pStandardGbn, pInvestComName, pInvestName,
      pInvestEtc, pShopBaseNo, pPrgGbn, vGovDB, QUORVEN.FN_ServerNow());
  ELSE
    DELETE FROM TBL_CarCheck_Invest_Direct
     WHERE BaseNo = pBaseNo AND CarCheckNo = pCarCheckNo AND ShopNo = pShopNo AND GovDB = vGovDB;
    INSERT INTO TBL_CarCheck_Invest_Direct
      (BaseNo, CompanyCode, CarCheckNo, ShopNo, InvestDay, BaseInfoAmt, InstrumentAmt,
      InstrumentSpNote, KmAmt, KmSpNote, FrameAmt, FrameSpNote, ExGasAmt, ExGasSpNote, TunningAmt,
      TunningSpNote, SpHistoryAmt, SpHistorySpNote, UseChangeAmt, UseChangeSpNote, ColorGbn,
      ColorItem, ColorAmt, ColorSpNote, SunRoopGbn, NaviGbn, OrtherGbn, MaOptionAmt, MaOptionSpNote,
      OutMaSkAmt, OutMaSkSpNote, SelfChkAmt, EnginChkAmt, GearChkAmt, PowerAmt, SteeringAmt,
      BreakAmt, ElectricAmt, HElectricAmt, EtcAmt, EnginChkSpNote, GearChkSpNote, MRunStateSpNote,
      MRockerCoverSpNote, MCylinderHeadSpNote, MOilPanSpNote, MOilVolumSpNote,
      MCWCylinderGasketSpNote, MCWWaterPumpSpNote, MCWradiatorSpNote, MCWOilVolumeSpNote,
      MHighCompressPumpSpNote, ATOilleakSpNote, ATOilVolumeSateSpNote, ATRunStateSpNote,
      MTOilleakSpNote, MTDeviceSpNote, MTOilVolumeSateSpNote, MTRunStateSpNote,
      PClutchAssemblySpNote, PCVJointSpNote, PShaftBearingSpNote, PDifferentialGearSpNote,
      SOilVolumeLeakSpNote, SGearSpNote, SPumpSpNote, SJointSpNote, SPowerHPHoseSpNote,
      STieloadendballJointSpNote, BMasterOilleakSpNote, BOilleakSpNote, BServoStateSpNote,
      EPowerStateSpNote, EStrMotorSpNote, EWiperMotorSpNote, EInsideMotorSpNote,
      ERadiatorFanMotorSpNote, EWindowMotorRunSpNote, HEChargInsStateSpNote,
      HEDStCellIsoStateSpNote, HEWiringStateSpNote, EGasLeakSpNote, RepairOutGbn, RepairInGbn,
      GlossGbn, RoomClearGbn, WheelDFrontGbn, WheelDBackGbn, WheelFrontGbn, WheelBackGbn,
      WheelEmGbn, TireDFrontGbn, TireDBackGbn, TireFrontGbn, TireBackGbn, TireEmGbn, ClassGbn,
      ManualGbn, TripodGbn, JackGbn, SpannerGbn, RepairAmt, ToTalAmt, StandardGbn, InvestComName,
      InvestName, InvestEtc, ShopBaseNo, PrgGbn, GovDB, InDate)
    VALUES
      (pBaseNo, pCompanyCode, pCarCheckNo, pShopNo, pInvestDay, pBaseInfoAmt, pInstrumentAmt,
      pInstrumentSpNote, pKmAmt, pKmSpNote, pFrameAmt, pFrameSpNote, pExGasAmt, pExGasSpNote,
      pTunningAmt, pTunningSpNote, pSpHistoryAmt, pSpHistorySpNote, pUseChangeAmt, pUseChangeSpNote,
      pColorGbn, pColorItem, pColorAmt, pColorSpNote, pSunRoopGbn, pNaviGbn, pOrtherGbn,
      pMaOptionAmt, pMaOptionSpNote, pOutMaSkAmt, pOutMaSkSpNote, pSelfChkAmt, pEnginChkAmt,
      pGearChkAmt, pPowerAmt, pSteeringAmt, pBreakAmt, pElectricAmt, pHElectricAmt, pEtcAmt,
      pEnginChkSpNote, pGearChkSpNote, pMRunStateSpNote, pMRockerCoverSpNote, pMCylinderHeadSpNote,
      pMOilPanSpNote, pMOilVolumSpNote, pMCWCylinderGasketSpNote, pMCWWaterPumpSpNote,
      pMCWradiatorSpNote, pMCWOilVolumeSpNote, pMHighCompressPumpSpNote, pATOilleakSpNote,
      pATOilVolumeSateSpNote, pATRunStateSpNote, pMTOilleakSpNote, pMTDeviceSpNote,
      pMTOilVolumeSateSpNote, pMTRunStateSpNote, pPClutchAssemblySpNote, pPCVJointSpNote,
      pPShaftBearingSpNote, pPDifferentialGearSpNote, pSOilVolumeLeakSpNote, pSGearSpNote,
      pSPumpSpNote, pSJointSpNote, pSPowerHPHoseSpNote, pSTieloadendballJointSpNote,
      pBMasterOilleakSpNote, pBOilleakSpNote, pBServoStateSpNote, pEPowerStateSpNote,
      pEStrMotorSpNote, pEWiperMotorSpNote, pEInsideMotorSpNote, pERadiatorFanMotorSpNote,
      pEWindowMotorRunSpNote, pHEChargInsStateSpNote, pHEDStCellIsoStateSpNote,
      pHEWiringStateSpNote, pEGasLeakSpNote, pRepairOutGbn, pRepairInGbn, pGlossGbn, pRoomClearGbn,
      pWheelDFrontGbn, pWheelDBackGbn, pWheelFrontGbn, pWheelBackGbn, pWheelEmGbn, pTireDFrontGbn,
      pTireDBackGbn, pTireFrontGbn, pTireBackGbn, pTireEmGbn, pClassGbn, pManualGbn, pTripodGbn,
      pJackGbn, pSpannerGbn, pRepairAmt, pToTalAmt, pStandardGbn, pInvestComName, pInvestName,
      pInvestEtc, pShopBaseNo, pPrgGbn, vGovDB, QUORVEN.FN_ServerNow());
  END IF;
  IF vOwn = 1 THEN
    COMMIT;
  END IF;
END//

-- Removes a valuation of the caller's association: the station record's (key CompanyCode,
-- CarCheckNo, ShopNo) or the dealer's or agency's (key BaseNo, CarCheckNo, ShopNo).
CREATE PROCEDURE SP_CarCheck_Invest_Delete(IN pStation TINYINT, IN pCompanyCode VARCHAR(100),
                                           IN pBaseNo VARCHAR(100), IN pCarCheckNo VARCHAR(100),
                                           IN pShopNo VARCHAR(100))
BEGIN
  DECLARE vGovDB VARCHAR(64);
  CALL SP_CarCheck_Caller(pShopNo, vGovDB);
  IF pStation = 1 THEN
    DELETE FROM TBL_CarCheck_Invest
     WHERE CompanyCode = pCompanyCode AND CarCheckNo = pCarCheckNo AND ShopNo = pShopNo AND GovDB = vGovDB;
  ELSE
    DELETE FROM TBL_CarCheck_Invest_Direct
     WHERE BaseNo = pBaseNo AND CarCheckNo = pCarCheckNo AND ShopNo = pShopNo AND GovDB = vGovDB;
  END IF;
END//

-- Stores the relay's answer to a transmitted record of the caller's association. pTableGbn "0": the
-- station record, "7": the agency record of pDirectGbn (company 1), which the dealer takes over;
-- otherwise the dealer's record. Runs inside the association's SP_JH_CarCheckSendResultSave, which
-- stores the car's state with it. A record the association does not have is refused.
CREATE PROCEDURE SP_CarCheck_SendResult(IN pTableGbn VARCHAR(10), IN pCarCheckNo VARCHAR(100),
                                        IN pShopNo VARCHAR(100), IN pBaseNo VARCHAR(100),
                                        IN pShopBaseNo VARCHAR(100), IN pWorkNo VARCHAR(100),
                                        IN pDirectGbn VARCHAR(100), IN pCode VARCHAR(20),
                                        IN pDetail VARCHAR(500), IN pYN VARCHAR(100)) COMMENT 'inner'
BEGIN
  DECLARE vGovDB VARCHAR(64);
  DECLARE vFound INT DEFAULT 0;
  CALL SP_CarCheck_Caller(pShopNo, vGovDB);
  IF pTableGbn = '7' THEN
    SELECT COUNT(*) INTO vFound FROM TBL_CarCheck_Direct_2018
     WHERE CarCheckNo = pCarCheckNo AND DirectGbn = pDirectGbn AND CompanyCode = 1 AND GovDB = vGovDB FOR UPDATE;
  ELSEIF pTableGbn = '0' THEN
    SELECT COUNT(*) INTO vFound FROM TBL_CarCheck_2018
     WHERE CarCheckNo = pCarCheckNo AND ShopNo = pShopNo AND BaseNo = pBaseNo AND GovDB = vGovDB FOR UPDATE;
  ELSE
    SELECT COUNT(*) INTO vFound FROM TBL_CarCheck_Direct_2018
     WHERE CarCheckNo = pCarCheckNo AND ShopNo = pShopNo AND BaseNo = pBaseNo AND GovDB = vGovDB FOR UPDATE;
  END IF;
  IF vFound = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '성능점검 기록을 찾을 수 없습니다.';
  END IF;
  IF pTableGbn = '7' THEN
    UPDATE TBL_CarCheck_Direct_2018
       SET MSGCode = pCode, MSGDetail = pDetail, CheckSendYN = pYN, BaseNo = pShopBaseNo, WorkNo = pWorkNo,
           ShopNo = pShopNo, InDate = QUORVEN.FN_ServerNow()
     WHERE CarCheckNo = pCarCheckNo AND DirectGbn = pDirectGbn AND CompanyCode = 1 AND GovDB = vGovDB;
  ELSEIF pTableGbn = '0' THEN
    UPDATE TBL_CarCheck_2018
       SET MSGCode = pCode, MSGDetail = pDetail, CheckSendYN = pYN, BaseNo = pShopBaseNo, WorkNo = pWorkNo,
           InDate = QUORVEN.FN_ServerNow()
     WHERE CarCheckNo = pCarCheckNo AND ShopNo = pShopNo AND BaseNo = pBaseNo AND GovDB = vGovDB;
  ELSE
    UPDATE TBL_CarCheck_Direct_2018
       SET MSGCode = pCode, MSGDetail = pDetail, CheckSendYN = pYN, BaseNo = pShopBaseNo, WorkNo = pWorkNo,
           InDate = QUORVEN.FN_ServerNow()
     WHERE CarCheckNo = pCarCheckNo AND ShopNo = pShopNo AND BaseNo = pBaseNo AND GovDB = vGovDB;
  END IF;
END//

DELIMITER ;
