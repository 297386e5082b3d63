-- Car record of the association: one row per presentation of a car at a dealer, its customers,
-- plate events, point ledger, contract forms, usage log and the running numbers.
-- Days are 'YYYYMMDD' texts, amounts and counts digit texts as the windows send them, every
-- *Jumin* column the enciphered text it was given.

CREATE TABLE IF NOT EXISTS TBL_JH_DemoMaster (
  GoodNo            INT NOT NULL AUTO_INCREMENT,
  GovNo             VARCHAR(4) NOT NULL,
  ShopNo            VARCHAR(10) NOT NULL,
  BaseNo            INT NOT NULL,
  DemoNo            INT NULL,
  State             VARCHAR(10) NOT NULL,
  -- car
  OldCarNo          VARCHAR(20) NULL,
  NewCarNo          VARCHAR(20) NULL,
  FrameNo           VARCHAR(30) NULL,
  CarKind           VARCHAR(20) NULL,
  JesiModelCode     INT NULL,
  JesiModelName     VARCHAR(100) NULL,
  CarCode           INT NULL,
  CarName           VARCHAR(100) NULL,
  ModelCode         INT NULL,
  OldModelCode      INT NULL,
  ModelName         VARCHAR(100) NULL,
  GradeCode         INT NULL,
  GradeName         VARCHAR(100) NULL,
  YYMM              VARCHAR(4) NULL,
  Color             VARCHAR(30) NULL,
  FirstDay          VARCHAR(8) NULL,
  CheckStartDay     VARCHAR(8) NULL,
  CheckEndDay       VARCHAR(8) NULL,
  CarType           VARCHAR(50) NULL,
  EnginType         VARCHAR(50) NULL,
  Gas               VARCHAR(20) NULL,
  AutoGbn           VARCHAR(20) NULL,
  Km                VARCHAR(10) NULL,
  Numcc             VARCHAR(10) NULL,
  CarOption         VARCHAR(300) NULL,
  CarDetailOption   TEXT NULL,
  -- presentation
  ShowDay           VARCHAR(8) NULL,
  ShowEmpNo         INT NULL,
  ShowEmpName       VARCHAR(50) NULL,
  ShowAmt           VARCHAR(15) NULL,
  ExpAmt            VARCHAR(15) NULL,
  InsureCompany     VARCHAR(50) NULL,
  InsureEndDay      VARCHAR(8) NULL,
  BackTax           VARCHAR(15) NULL,
  PenalTax          VARCHAR(15) NULL,
  Debit             VARCHAR(15) NULL,
  Credit            VARCHAR(15) NULL,
  SagoMemo          VARCHAR(500) NULL,
  JesiBigo          TEXT NULL,
  DemoYN            CHAR(1) NULL,
  Gbn               VARCHAR(10) NULL,
  BaseDay           VARCHAR(8) NULL,
  -- seller
  SaleGbn           VARCHAR(10) NULL,
  SaleCustomerNo    INT NULL,
  SaleName          VARCHAR(100) NULL,
  SaleCustomerGbn   VARCHAR(10) NULL,
  SaleJumin         VARCHAR(255) NULL,
  SaleTel           VARCHAR(30) NULL,
  SaleZip           VARCHAR(10) NULL,
  SaleZipAddr       VARCHAR(200) NULL,
  SaleAddr          VARCHAR(200) NULL,
  SaleLawCode       VARCHAR(20) NULL,
  -- sale and buyer
  SaleNo            INT NULL,
  SaleDay           VARCHAR(8) NULL,
  BuyGbn            VARCHAR(10) NULL,
  BuyCustomerNo     INT NULL,
  BuyName           VARCHAR(100) NULL,
  BuyCustomerGbn    VARCHAR(10) NULL,
  BuyJumin          VARCHAR(255) NULL,
  BuyTel            VARCHAR(30) NULL,
  BuyZip            VARCHAR(10) NULL,
  BuyZipAddr        VARCHAR(200) NULL,
  BuyAddr           VARCHAR(200) NULL,
  BuyLawCode        VARCHAR(20) NULL,
  SaleEmpNo         INT NULL,
  SaleEmpName       VARCHAR(50) NULL,
  SaleAmt           VARCHAR(15) NULL,
  SaleCommi         VARCHAR(15) NULL,
  BuyCommi          VARCHAR(15) NULL,
  ManageAmt         VARCHAR(15) NULL,
  SalePayGbn        VARCHAR(20) NULL,
  CapitalCompany    VARCHAR(50) NULL,
  CapitalAmt        VARCHAR(15) NULL,
  CardCompany       VARCHAR(50) NULL,
  CardAmt           VARCHAR(15) NULL,
  ConDay            VARCHAR(8) NULL,
  ConPay            VARCHAR(15) NULL,
  MidDay            VARCHAR(8) NULL,
  MidPay            VARCHAR(15) NULL,
  LastDay           VARCHAR(8) NULL,
  LastPay           VARCHAR(15) NULL,
  SpcInfo           TEXT NULL,
  OwnMoveDay        VARCHAR(8) NULL,
  OwnMoveName       VARCHAR(50) NULL,
  AttachCnt         VARCHAR(10) NULL,
  MortgageCnt       VARCHAR(10) NULL,
  OutShopNo         VARCHAR(10) NULL,
  OutShopName       VARCHAR(100) NULL,
  OutEmpNo          INT NULL,
  OutEmpName        VARCHAR(50) NULL,
  OutSaleInfo       TEXT NULL,
  TotInsureCompany  VARCHAR(50) NULL,
  TotInsureStartDay VARCHAR(8) NULL,
  TotInsureEndDay   VARCHAR(8) NULL,
  TotInsureNo       VARCHAR(50) NULL,
  HostName          VARCHAR(100) NULL,
  HostJumin         VARCHAR(255) NULL,
  RegGbn            VARCHAR(10) NULL,
  RegiReason        VARCHAR(100) NULL,
  TaxGbn            VARCHAR(20) NULL,
  ConNo             VARCHAR(20) NULL,
  -- transfer
  RegiDay           VARCHAR(8) NULL,
  RegiAmt           VARCHAR(15) NULL,
  RegiCommi         VARCHAR(15) NULL,
  RegiMan           VARCHAR(50) NULL,
  RegiGbn           VARCHAR(10) NULL,
  RegiType          VARCHAR(10) NULL,
  -- return
  ReturnNo          INT NULL,
  ReturnDay         VARCHAR(8) NULL,
  ReturnGbn         VARCHAR(10) NULL,
  ReturnBigo        VARCHAR(500) NULL,
  -- inspection
  CarCheckNo        VARCHAR(30) NULL,
  CarCheckDay       VARCHAR(8) NULL,
  CheckSendYN       CHAR(1) NULL,
  CheckSendDay      VARCHAR(8) NULL,
  KmGbn             VARCHAR(10) NULL,
  -- ledger flags
  RegiPayYN         CHAR(1) NOT NULL DEFAULT 'N',
  InDate            DATETIME NOT NULL,
  -- counts the changes of the row (trigger below): a window's save compares the count it loaded
  RowVersion        INT NOT NULL DEFAULT 0,
  -- A dealer's records lie together, so reading one dealer's ledger touches few pages.
  PRIMARY KEY (ShopNo, GoodNo),
  UNIQUE KEY UX_DemoMaster_Good (GoodNo),
  -- the ledger: one dealer, one state, newest presentation first, or newest entries first
  KEY IX_DemoMaster_State (ShopNo, State, ShowDay),
  KEY IX_DemoMaster_InDate (ShopNo, InDate),
  -- the two rows of a bought car, and every update by ledger number. The state in the index lets the
  -- ledger find a record's purchase row ("상사매입") without reading the record's other row
  KEY IX_DemoMaster_Base (ShopNo, BaseNo, State),
  -- duplicate check of a plate over all dealers
  KEY IX_DemoMaster_CarNo (OldCarNo),
  KEY IX_DemoMaster_Demo (DemoNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The car record with its listing price (10,000 won units). The listing is joined by its whole key,
-- so that reading a dealer's records visits the dealer's listings only.
-- Every change of a car record counts up its RowVersion.
CREATE TRIGGER TR_JH_DemoMaster_Version BEFORE UPDATE ON TBL_JH_DemoMaster FOR EACH ROW
  SET NEW.RowVersion = OLD.RowVersion + 1;

CREATE ALGORITHM = MERGE VIEW V_SaleShop AS
SELECT A.*, L.DemoAmt
FROM TBL_JH_DemoMaster A
LEFT JOIN QUORVEN.TBL_Car_DemoMaster L ON L.GovNo = A.GovNo AND L.ShopNo = A.ShopNo AND L.DemoNo = A.DemoNo;

-- Customers of a dealer; CustomNo -1 is the dealership itself.
CREATE TABLE IF NOT EXISTS TBL_JH_Custom (
  GovNo      VARCHAR(4) NOT NULL,
  ShopNo     VARCHAR(10) NOT NULL,
  CustomNo   INT NOT NULL,
  CustomName VARCHAR(100) NULL,
  CustomGbn  VARCHAR(10) NULL,
  JuminNo    VARCHAR(255) NULL,
  Tel        VARCHAR(30) NULL,
  Hand       VARCHAR(30) NULL,
  Zip        VARCHAR(10) NULL,
  ZipAddr    VARCHAR(200) NULL,
  Addr       VARCHAR(200) NULL,
  LawCode    VARCHAR(20) NULL,
  DealType   VARCHAR(10) NULL,
  EmpNo      INT NULL,
  InDate     DATETIME NOT NULL,
  PRIMARY KEY (ShopNo, CustomNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Plate releases and custody, with the dealer's details as they were at the event.
CREATE TABLE IF NOT EXISTS TBL_JH_CarPlate (
  Idx         INT NOT NULL AUTO_INCREMENT,
  BaseNo      INT NOT NULL,
  GoodNo      INT NOT NULL,
  ShopNo      VARCHAR(10) NOT NULL,
  InDay       VARCHAR(8) NULL,
  PlateGbn    VARCHAR(10) NOT NULL,
  PlateDetail VARCHAR(20) NULL,
  EmpName     VARCHAR(50) NULL,
  ShopName    VARCHAR(100) NULL,
  PermitNo    VARCHAR(50) NULL,
  Zip         VARCHAR(10) NULL,
  ZipAddr     VARCHAR(200) NULL,
  Addr        VARCHAR(200) NULL,
  TopName     VARCHAR(50) NULL,
  TopJuminNo  VARCHAR(255) NULL,
  InDate      DATETIME NOT NULL,
  PRIMARY KEY (Idx),
  KEY IX_CarPlate_Base (ShopNo, BaseNo),
  KEY IX_CarPlate_Good (GoodNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Point ledger; TotalPoint is the dealer's balance after the row.
CREATE TABLE IF NOT EXISTS TBL_JH_Point (
  Seq        BIGINT NOT NULL AUTO_INCREMENT,
  ShopNo     VARCHAR(10) NOT NULL,
  InDay      VARCHAR(8) NULL,
  Indate     DATETIME NOT NULL,
  AmtGbn     VARCHAR(10) NULL,
  PrgGbn     VARCHAR(20) NULL,
  Point      INT NOT NULL,
  InAmt      INT NULL,
  Bigo       VARCHAR(200) NULL,
  InGbn      VARCHAR(20) NULL,
  BankName   VARCHAR(50) NULL,
  BankOnwer  VARCHAR(50) NULL,
  BankNo     VARCHAR(50) NULL,
  OldCarNo   VARCHAR(30) NULL,
  TotalPoint INT NOT NULL,
  ChargeRef  VARCHAR(40) NULL,
  PRIMARY KEY (Seq),
  KEY IX_Point_Shop (ShopNo, Seq),
  UNIQUE KEY UX_Point_ChargeRef (ShopNo, ChargeRef)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Contract-form numbers issued to a dealer by the association, as ranges.
CREATE TABLE IF NOT EXISTS TBL_JH_ConNoIssue (
  Seq        INT NOT NULL AUTO_INCREMENT,
  GovNo      VARCHAR(4) NOT NULL,
  ShopNo     VARCHAR(10) NOT NULL,
  StartConNo BIGINT NOT NULL,
  EndConNo   BIGINT NOT NULL,
  IssueDay   VARCHAR(8) NULL,
  InDate     DATETIME NOT NULL,
  PRIMARY KEY (Seq),
  KEY IX_ConNoIssue_Shop (ShopNo, StartConNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Contract-form numbers used, one per number and dealer.
CREATE TABLE IF NOT EXISTS TBL_JH_UseConNo (
  ShopNo VARCHAR(10) NOT NULL,
  ConNo  VARCHAR(20) NOT NULL,
  GoodNo INT NOT NULL,
  InDate DATETIME NOT NULL,
  PRIMARY KEY (ShopNo, ConNo),
  KEY IX_UseConNo_Good (GoodNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Usage log; the windows insert their values in column order (the key is invisible to them).
CREATE TABLE IF NOT EXISTS TBL_JH_SEvent_Log (
  PrgID      VARCHAR(50) NULL,
  ShopNo     VARCHAR(10) NULL,
  ScreenName VARCHAR(50) NULL,
  ActionName VARCHAR(100) NULL,
  OutIP      VARCHAR(50) NULL,
  InDate     DATETIME NOT NULL,
  LogNo      BIGINT NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (LogNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Running numbers per dealer (and year where the number restarts every year). The row is locked
-- by the transaction that draws from it, so concurrent saves of one dealer queue here.
CREATE TABLE IF NOT EXISTS TBL_JH_NumberSeq (
  ShopNo  VARCHAR(10) NOT NULL,
  NumGbn  VARCHAR(10) NOT NULL,  -- 'BaseNo', 'SaleNo', 'ReturnNo', 'CustomNo', 'Point'
  NumYear SMALLINT NOT NULL,     -- 0 for numbers that never restart
  LastNo  INT NOT NULL,
  PRIMARY KEY (ShopNo, NumGbn, NumYear)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per plate an intake has taken, written in the intake's own transaction (a refused intake
-- leaves none; no procedure removes one). The intake writes its plate's row before it looks for a
-- presentation of the plate, so that intakes of one plate follow each other: on one server the
-- second waits for the first's commit; on a cluster, where a row lock holds on its own node only, the
-- written row makes the later commit fail certification (1213) and the call run again.
-- The key is the folded plate (FN_JH_PlateKey): one row for every spelling of a plate.
CREATE TABLE IF NOT EXISTS TBL_JH_PlateLock (
  OldCarNo VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NOT NULL,
  Takes    INT NOT NULL DEFAULT 1,
  PRIMARY KEY (OldCarNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
-- Rows of an older schema: spellings of one plate become one row.
DELETE A FROM TBL_JH_PlateLock A JOIN TBL_JH_PlateLock B
    ON A.OldCarNo COLLATE utf8mb4_unicode_ci = B.OldCarNo COLLATE utf8mb4_unicode_ci AND A.OldCarNo > B.OldCarNo
 WHERE A.OldCarNo COLLATE utf8mb4_bin <> B.OldCarNo COLLATE utf8mb4_bin;
ALTER TABLE TBL_JH_PlateLock
  MODIFY COLUMN OldCarNo VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci NOT NULL;

-- The plate as the presented check compares it, the one fold of a plate: without the blanks a clerk
-- may type in it (white space of every kind: separators and the controls tab to carriage return),
-- in a collation where a full-width digit is its plain form ('５５가１２３４' = '55가1234'). The stored
-- plate stays as typed. The parameter bears the column's name: the function's expression is the key
-- column's own (below), so the column and every lookup fold a plate alike.
CREATE FUNCTION FN_JH_PlateKey(OldCarNo VARCHAR(20)) RETURNS VARCHAR(20)
  CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DETERMINISTIC COMMENT 'inner'
  RETURN REGEXP_REPLACE(OldCarNo, '[\\p{Z}\\x{09}-\\x{0D}]', '');
-- A generated column may not call a stored function: the column is made from the function's text
-- (the server keeps it with its literals unescaped, so each backslash is doubled again).
SET @pelmora_platekey = (
  SELECT CONCAT('ALTER TABLE TBL_JH_DemoMaster ADD COLUMN IF NOT EXISTS OldCarKey VARCHAR(20) CHARACTER SET',
                ' utf8mb4 COLLATE utf8mb4_unicode_ci AS (',
                REPLACE(REGEXP_REPLACE(ROUTINE_DEFINITION, '^\\s*RETURN\\s+', ''), '\\', '\\\\'),
                ') VIRTUAL, ADD KEY IF NOT EXISTS IX_DemoMaster_CarKey (OldCarKey)')
    FROM information_schema.ROUTINES
   WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = 'FN_JH_PlateKey' AND ROUTINE_TYPE = 'FUNCTION');
EXECUTE IMMEDIATE @pelmora_platekey;
