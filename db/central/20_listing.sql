-- Car listings of every association: one row per listed car record, kept in step by the
-- association procedures. DemoAmt is in units of 10,000 won, as the listing windows show it.

CREATE TABLE IF NOT EXISTS TBL_Car_DemoMaster (
  DemoNo          INT NOT NULL AUTO_INCREMENT,
  GovNo           VARCHAR(4) NOT NULL,
  -- The association database whose procedures wrote the row: only they change it again.
  GovDB           VARCHAR(64) NOT NULL,
  ShopNo          VARCHAR(10) NOT NULL,
  GoodNo          INT NULL,
  BaseNo          INT NULL,
  DemoType        VARCHAR(10) NOT NULL,       -- '원부', '광고제시', '팔린매물'
  DemoYN          CHAR(1) NOT NULL DEFAULT 'N',
  LastProcess     VARCHAR(50) NULL,
  DemoDay         VARCHAR(8) NULL,
  SaleDay         VARCHAR(8) NULL,
  ImageFlag       VARCHAR(30) NOT NULL DEFAULT '',
  PhotoYN         CHAR(1) NOT NULL DEFAULT 'N',
  OldCarNo        VARCHAR(20) NULL,
  FrameNo         VARCHAR(30) NULL,
  CarKind         VARCHAR(20) NULL,
  JesiModelCode   INT NULL,
  JesiModelName   VARCHAR(100) NULL,
  MakerCode       INT NULL,
  CarCode         INT NULL,
  CarName         VARCHAR(100) NULL,
  ModelCode       INT NULL,
  ModelName       VARCHAR(100) NULL,
  GradeCode       INT NULL,
  GradeName       VARCHAR(100) NULL,
  YYMM            VARCHAR(4) NULL,
  FirstDay        VARCHAR(8) NULL,
  AutoGbn         VARCHAR(20) NULL,
  Gas             VARCHAR(20) NULL,
  Color           VARCHAR(30) NULL,
  Km              INT NULL,
  Numcc           INT NULL,
  DemoAmt         INT NOT NULL DEFAULT 0,
  DealerAmt       INT NOT NULL DEFAULT 0,
  SagoMemo        VARCHAR(500) NULL,
  CarOption       VARCHAR(300) NULL,
  CarDetailOption TEXT NULL,
  AttachCnt       INT NULL,
  MortgageCnt     INT NULL,
  ArrearBigo      VARCHAR(200) NULL,
  LineDemo        VARCHAR(200) NULL,
  CarCheckNo      VARCHAR(30) NULL,
  EmpNo           INT NULL,
  EmpName         VARCHAR(50) NULL,
  EmpMobileNum    VARCHAR(30) NULL,
  City            VARCHAR(30) NULL,
  Area            VARCHAR(30) NULL,
  DanjiNo         VARCHAR(6) NULL,
  DanjiName       VARCHAR(100) NULL,
  ShopName        VARCHAR(100) NULL,
  Tel             VARCHAR(30) NULL,
  InDate          DATETIME NOT NULL,
  -- 'Y' while the car is for sale (every listing but a sold one's): the listing ledger reads only these.
  LiveYN          CHAR(1) AS (IF(DemoType <> '팔린매물', 'Y', 'N')) PERSISTENT,
  -- 'Y' when a photo is registered (a flag other than 'N' in ImageFlag).
  ImageYN         CHAR(1) AS (IF(REPLACE(IFNULL(ImageFlag, ''), 'N', '') <> '', 'Y', 'N')) PERSISTENT,
  -- 'Y' when the listing has an inspection record number.
  CheckNoYN       CHAR(1) AS (IF(IFNULL(CarCheckNo, '') <> '', 'Y', 'N')) PERSISTENT,
  -- A dealer's listings lie together (the records' view reads them dealer by dealer).
  PRIMARY KEY (GovNo, ShopNo, DemoNo),
  UNIQUE KEY UX_Car_DemoMaster_Demo (DemoNo),
  KEY IX_Car_DemoMaster_Shop (ShopNo, DemoDay, InDate),
  KEY IX_Car_DemoMaster_Good (GovNo, GoodNo),
  -- The listing ledger: every dealer's live listings newest first, with one filter or none. An
  -- equality filter reads its own index in that order and stops at the page's last row however rare
  -- or common its value. A range filter (year, mileage) reads its range and sorts it when it is rare.
  KEY IX_Car_DemoMaster_Live (LiveYN, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LiveType (DemoType, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LiveGas (LiveYN, Gas, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LiveColor (LiveYN, Color, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LiveAuto (LiveYN, AutoGbn, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LiveCity (LiveYN, City, Area, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LiveImage (LiveYN, ImageYN, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LiveCheckNo (LiveYN, CheckNoYN, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LivePrice (LiveYN, DemoAmt, DemoDay, InDate),
  KEY IX_Car_DemoMaster_LiveYear (LiveYN, YYMM),
  KEY IX_Car_DemoMaster_LiveKm (LiveYN, Km)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE VIEW V_PhotoMan_Car AS
SELECT L.DemoNo, L.GovNo, L.ShopNo, L.GoodNo, L.BaseNo, L.DemoType, L.DemoYN, L.LastProcess, L.DemoDay,
       L.SaleDay, L.ImageFlag, L.PhotoYN, L.OldCarNo, L.FrameNo, L.CarKind, L.JesiModelCode, L.JesiModelName,
       COALESCE(L.MakerCode, CAST(N.MakerCode AS SIGNED)) AS MakerCode, L.CarCode, L.CarName, L.ModelCode,
       L.ModelName, L.GradeCode, L.GradeName, L.YYMM,
       L.FirstDay, L.AutoGbn, L.Gas, L.Color, L.Km, L.Numcc, L.DemoAmt, L.DealerAmt, L.SagoMemo, L.CarOption,
       L.CarDetailOption, L.AttachCnt, L.MortgageCnt, L.ArrearBigo, L.LineDemo, L.CarCheckNo, L.EmpNo,
       L.EmpName, L.EmpMobileNum, L.City, L.Area, L.DanjiNo, L.DanjiName, L.ShopName, L.Tel, L.InDate,
       L.LiveYN, L.ImageYN, L.CheckNoYN
FROM TBL_Car_DemoMaster L
-- Listings carry no maker of their own; the catalogue gives it by the car code.
LEFT JOIN TBL_Car_Name N ON N.CarCode = CAST(L.CarCode AS CHAR);
