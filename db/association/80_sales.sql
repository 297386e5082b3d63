-- Sales-management ledger: the accounting book of a dealer's deals, copied from the car record by
-- SP_JH_Sale_Manager_Sync and completed through SP_JH_SaleMgDetail_Save; the dealer's defaults and
-- access password in TBL_JH_ShopSaleInfo. Amounts are whole won; days 'YYYYMMDD' texts; every
-- *Jumin* column the enciphered text it was given.

CREATE TABLE IF NOT EXISTS TBL_JH_Sale_Manager (
  SyncNo         INT NOT NULL AUTO_INCREMENT,
  ShopNo         VARCHAR(10) NOT NULL,
  BaseNo         INT NOT NULL,
  GoodNo         INT NOT NULL,
  SaleGbn        VARCHAR(10) NOT NULL,
  UseYN          CHAR(1) NOT NULL DEFAULT 'Y',
  InDate         DATETIME NOT NULL,
  SyncDay        VARCHAR(8) NULL,
  MeipDay        VARCHAR(8) NULL,
  SaleDay        VARCHAR(8) NULL,
  MeipAmt        BIGINT NULL,
  MeipAmtGbn     VARCHAR(20) NULL,
  SaleAmt        BIGINT NULL,
  SaleAmtGbn     VARCHAR(20) NULL,
  CarOwnerAmt    BIGINT NULL,
  SaleCommi      BIGINT NULL,
  SaleCommiGbn   VARCHAR(20) NULL,
  BuyCommi       BIGINT NULL,
  BuyCommiGbn    VARCHAR(20) NULL,
  SalesEmpCommi  BIGINT NULL,
  MeipTax        BIGINT NULL,
  SaleTax        BIGINT NULL,
  ShopParkAmt    BIGINT NULL,
  ShopCommi      BIGINT NULL,
  CustRegiAmt    BIGINT NULL,
  MeipRegiAmt    BIGINT NULL,
  CarOwnerCommi  BIGINT NULL,
  CarOwnerTax    BIGINT NULL,
  CarOwnerWHTax  BIGINT NULL,
  SaleEmpCommi   BIGINT NULL,
  SaleEmpTax     BIGINT NULL,
  SaleEmpWHTax   BIGINT NULL,
  CarRepairAmt   BIGINT NULL,
  CarRepairGbn   VARCHAR(20) NULL,
  CarCheckAmt    BIGINT NULL,
  CarCheckGbn    VARCHAR(20) NULL,
  RefuelAmt      BIGINT NULL,
  RefuelGbn      VARCHAR(20) NULL,
  InsureAmt      BIGINT NULL,
  InsureGbn      VARCHAR(20) NULL,
  FinaceAmt      BIGINT NULL,
  FinaceGbn      VARCHAR(20) NULL,
  MarketAmt      BIGINT NULL,
  MarketGbn      VARCHAR(20) NULL,
  OtherAmt       BIGINT NULL,
  OtherGbn       VARCHAR(20) NULL,
  MeipEmpYN      CHAR(1) NOT NULL DEFAULT 'N',
  MeipEmpNo      INT NULL,
  MeipEmpName    VARCHAR(50) NULL,
  MeipEmpJumin   VARCHAR(255) NULL,
  MeipEmpTel     VARCHAR(30) NULL,
  SaleEmpYN      CHAR(1) NOT NULL DEFAULT 'N',
  SaleEmpNo      INT NULL,
  SaleEmpName    VARCHAR(50) NULL,
  SaleEmpJumin   VARCHAR(255) NULL,
  SaleEmpTel     VARCHAR(30) NULL,
  SaleShopNo     VARCHAR(10) NULL,
  SaleShopName   VARCHAR(100) NULL,
  SaleTel        VARCHAR(30) NULL,
  SaleWorkNo     VARCHAR(20) NULL,
  BuyTel         VARCHAR(30) NULL,
  BuyWorkNo      VARCHAR(20) NULL,
  BuyName        VARCHAR(100) NULL,
  Bigo           TEXT NULL,
  BuyCashYN      CHAR(1) NOT NULL DEFAULT 'N',
  SaleCashYN     CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (SyncNo),
  -- the two books of one dealer's year, and the exports bounded on SaleDay
  KEY IX_SaleManager_Sale (ShopNo, UseYN, SaleDay),
  KEY IX_SaleManager_Meip (ShopNo, UseYN, MeipDay),
  KEY IX_SaleManager_Day (ShopNo, SaleDay),
  -- the synchronisation's "already copied" test
  KEY IX_SaleManager_Good (ShopNo, GoodNo, UseYN)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

ALTER TABLE TBL_JH_ShopSaleInfo
  ADD COLUMN IF NOT EXISTS ShopParkAmt BIGINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ShopCommi   BIGINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CustRegiAmt BIGINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS MeipRegiAmt BIGINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS SaleVatRate DECIMAL(5,2) NOT NULL DEFAULT 0;

DELIMITER //

-- An amount as the windows send it: empty or not a whole number counts 0.
CREATE FUNCTION FN_JH_Won(pText VARCHAR(50)) RETURNS BIGINT DETERMINISTIC COMMENT 'inner'
  RETURN IFNULL(FN_JH_Num(REPLACE(IFNULL(pText, ''), ',', '')), 0)//

-- The VAT contained in a share at the dealer's rate (0: the standard 10 %), whole won.
CREATE FUNCTION FN_JH_ShareTax(pShare BIGINT, pRate DECIMAL(5,2)) RETURNS BIGINT DETERMINISTIC COMMENT 'inner'
  RETURN IF(pShare IS NULL, NULL,
            ROUND(pShare * IF(IFNULL(pRate, 0) = 0, 10, pRate) / (100 + IF(IFNULL(pRate, 0) = 0, 10, pRate))))//

-- The withholding of a share: 3.3 % of the share net of its VAT, whole won.
CREATE FUNCTION FN_JH_ShareWHTax(pShare BIGINT, pRate DECIMAL(5,2)) RETURNS BIGINT DETERMINISTIC COMMENT 'inner'
  RETURN IF(pShare IS NULL, NULL, ROUND((pShare - FN_JH_ShareTax(pShare, pRate)) * 0.033))//

-- A receipt flag of a deal (the dealer's ledger rows of car pGoodNo): 'Y' when a row of it has the
-- flag of the seller's fee (pSeller) or of the buyer's, else 'N'.
CREATE FUNCTION FN_JH_DealCashYN(pShopNo VARCHAR(10), pGoodNo INT, pSeller BOOLEAN) RETURNS CHAR(1)
  READS SQL DATA COMMENT 'inner'
  RETURN IFNULL((SELECT MAX(IF(pSeller, SaleCashYN, BuyCashYN)) FROM TBL_JH_Sale_Manager
                  WHERE ShopNo = pShopNo AND GoodNo = pGoodNo), 'N')//

-- Copies the period's deals of a dealer into the ledger. "판매": the sold car records (SaleNo set;
-- not "상사매입", "삭제" or "반환") whose SaleDay lies in the months; "매입": the "상사매입" rows whose
-- purchase day does. A car-record row with a listed ledger row is skipped; one whose ledger rows are
-- all hidden is copied again, with the receipt flags of its earlier rows (FN_JH_DealCashYN): a fee
-- receipted stays receipted. A new row takes the dealer's default amounts. Returns the rows made.
CREATE PROCEDURE SP_JH_Sale_Manager_Sync(IN pShopNo VARCHAR(10), IN pShopName VARCHAR(100),
                                         IN pSrtMonth VARCHAR(6), IN pEndMonth VARCHAR(6), IN pGbn VARCHAR(10))
BEGIN
  DECLARE vPark BIGINT DEFAULT 0;
  DECLARE vCommi BIGINT DEFAULT 0;
  DECLARE vCust BIGINT DEFAULT 0;
  DECLARE vMeipRegi BIGINT DEFAULT 0;
  DECLARE vCount INT DEFAULT 0;
  DECLARE vNow DATETIME DEFAULT QUORVEN.FN_ServerNow();
  DECLARE vDay VARCHAR(8) DEFAULT DATE_FORMAT(vNow, '%Y%m%d');
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF IFNULL(pGbn, '') NOT IN ('판매', '매입') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '싱크 구분(판매/매입)이 올바르지 않습니다.';
  END IF;
  IF IFNULL(pSrtMonth, '') NOT REGEXP '^[0-9]{6}\\z' OR IFNULL(pEndMonth, '') NOT REGEXP '^[0-9]{6}\\z' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '싱크 기간이 올바르지 않습니다.';
  END IF;
  CALL SP_JH_ShopKnown(pShopNo);
  START TRANSACTION;
  SELECT ShopParkAmt, ShopCommi, CustRegiAmt, MeipRegiAmt INTO vPark, vCommi, vCust, vMeipRegi
    FROM TBL_JH_ShopSaleInfo WHERE ShopNo = pShopNo;
  IF pGbn = '판매' THEN
    INSERT INTO TBL_JH_Sale_Manager
      (ShopNo, BaseNo, GoodNo, SaleGbn, UseYN, InDate, SyncDay, MeipDay, SaleDay, MeipAmt, SaleAmt, SaleCommi,
       BuyCommi, ShopParkAmt, ShopCommi, CustRegiAmt, MeipRegiAmt, MeipEmpYN, SaleEmpYN, SaleEmpNo, SaleEmpName,
       SaleShopNo, SaleShopName, BuyName, SaleCashYN, BuyCashYN)
    SELECT B.ShopNo, B.BaseNo, B.GoodNo, IF(C.GoodNo IS NOT NULL OR B.SaleGbn = '상사', '매매', '알선위탁'), 'Y',
           vNow, vDay, C.SaleDay, B.SaleDay, FN_JH_Num(C.SaleAmt), FN_JH_Num(B.SaleAmt), FN_JH_Num(B.SaleCommi),
           FN_JH_Num(B.BuyCommi), vPark, vCommi, vCust, vMeipRegi, 'N',
           IF(TRIM(IFNULL(B.SaleEmpName, '')) = '', 'N', 'Y'), B.SaleEmpNo, B.SaleEmpName,
           IF(TRIM(IFNULL(B.OutShopNo, '')) = '', B.ShopNo, B.OutShopNo),
           IF(TRIM(IFNULL(B.OutShopNo, '')) = '', pShopName, B.OutShopName), B.BuyName,
           FN_JH_DealCashYN(B.ShopNo, B.GoodNo, TRUE), FN_JH_DealCashYN(B.ShopNo, B.GoodNo, FALSE)
      FROM TBL_JH_DemoMaster B
      LEFT JOIN TBL_JH_DemoMaster C
        ON C.GoodNo = (SELECT MAX(X.GoodNo) FROM TBL_JH_DemoMaster X
                        WHERE X.ShopNo = B.ShopNo AND X.BaseNo = B.BaseNo AND X.State = '상사매입')
     WHERE B.ShopNo = pShopNo AND B.SaleNo IS NOT NULL AND B.State NOT IN ('상사매입', '삭제', '반환')
       AND LEFT(B.SaleDay, 6) BETWEEN pSrtMonth AND pEndMonth
       AND NOT EXISTS (SELECT 1 FROM TBL_JH_Sale_Manager S
                        WHERE S.ShopNo = B.ShopNo AND S.GoodNo = B.GoodNo AND S.UseYN = 'Y');
  ELSE
    -- A purchase row's SaleDay is the purchase day too: the purchase ledger bounds on it.
    INSERT INTO TBL_JH_Sale_Manager
      (ShopNo, BaseNo, GoodNo, SaleGbn, UseYN, InDate, SyncDay, MeipDay, SaleDay, MeipAmt, ShopParkAmt,
       ShopCommi, CustRegiAmt, MeipRegiAmt, MeipEmpYN, SaleEmpYN, SaleCashYN, BuyCashYN)
    SELECT B.ShopNo, B.BaseNo, B.GoodNo, '매매', 'Y', vNow, vDay, B.SaleDay, B.SaleDay, FN_JH_Num(B.SaleAmt),
           vPark, vCommi, vCust, vMeipRegi, 'N', 'N', FN_JH_DealCashYN(B.ShopNo, B.GoodNo, TRUE),
           FN_JH_DealCashYN(B.ShopNo, B.GoodNo, FALSE)
      FROM TBL_JH_DemoMaster B
     WHERE B.ShopNo = pShopNo AND B.State = '상사매입' AND LEFT(B.SaleDay, 6) BETWEEN pSrtMonth AND pEndMonth
       AND NOT EXISTS (SELECT 1 FROM TBL_JH_Sale_Manager S
                        WHERE S.ShopNo = B.ShopNo AND S.GoodNo = B.GoodNo AND S.UseYN = 'Y');
  END IF;
  SET vCount = ROW_COUNT();
  COMMIT;
  SELECT vCount AS SyncCount;
END//

-- Takes the dealer's ledger row off both books (UseYN 'N'; nothing sets it back). A row of another
-- dealer is refused.
CREATE PROCEDURE SP_JH_SaleMgHide(IN pShopNo VARCHAR(10), IN pSyncNo VARCHAR(20))
BEGIN
  DECLARE vFound INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT COUNT(*) INTO vFound FROM TBL_JH_Sale_Manager
   WHERE SyncNo = FN_JH_Num(pSyncNo) AND ShopNo = pShopNo FOR UPDATE;
  IF vFound = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '판매관리 대장을 찾을 수 없습니다.';
  END IF;
  UPDATE TBL_JH_Sale_Manager SET UseYN = 'N' WHERE SyncNo = FN_JH_Num(pSyncNo);
  COMMIT;
END//

-- Stores what the entry detail completes by hand in the dealer's ledger row, and works out the
-- shares: '매매' with an owner employee: CarOwnerCommi = (CarOwnerAmt with a selling employee, else
-- SaleAmt) - MeipAmt; '매매' with a selling employee: SaleEmpCommi = SaleAmt - CarOwnerAmt;
-- '알선위탁' with a selling employee: SaleEmpCommi = SalesEmpCommi. Each share's VAT and withholding
-- follow FN_JH_ShareTax and FN_JH_ShareWHTax; a share that does not apply is NULL.
CREATE PROCEDURE SP_JH_SaleMgDetail_Save(
  IN pSyncNo VARCHAR(20), IN pShopNo VARCHAR(10), IN pMeipAmt LONGTEXT, IN pMeipAmtGbn VARCHAR(20),
  IN pSaleAmt LONGTEXT, IN pSaleAmtGbn VARCHAR(20), IN pCarOwnerAmt LONGTEXT, IN pSaleCommi LONGTEXT,
  IN pSaleCommiGbn VARCHAR(20), IN pBuyCommi LONGTEXT, IN pBuyCommiGbn VARCHAR(20),
  IN pSalesEmpCommi LONGTEXT, IN pShopParkAmt LONGTEXT, IN pShopCommi LONGTEXT,
  IN pCustRegiAmt LONGTEXT, IN pMeipRegiAmt LONGTEXT, IN pMeipDay LONGTEXT, IN pSaleDay LONGTEXT,
  IN pMeipEmpNo VARCHAR(20), IN pMeipEmpName VARCHAR(50), IN pMeipEmpJumin VARCHAR(255),
  IN pMeipEmpTel VARCHAR(30), IN pSaleTel VARCHAR(30), IN pSaleWorkNo VARCHAR(20), IN pSaleEmpNo VARCHAR(20),
  IN pSaleEmpName VARCHAR(50), IN pSaleShopNo VARCHAR(10), IN pSaleShopName VARCHAR(100),
  IN pSaleEmpJumin VARCHAR(255), IN pSaleEmpTel VARCHAR(30), IN pBuyTel VARCHAR(30), IN pBuyWorkNo VARCHAR(20),
  IN pCarRepairAmt LONGTEXT, IN pCarRepairGbn VARCHAR(20), IN pCarCheckAmt LONGTEXT,
  IN pCarCheckGbn VARCHAR(20), IN pInsureAmt LONGTEXT, IN pInsureGbn VARCHAR(20), IN pRefuelAmt LONGTEXT,
  IN pRefuelGbn VARCHAR(20), IN pMarketAmt LONGTEXT, IN pMarketGbn VARCHAR(20), IN pFinaceAmt LONGTEXT,
  IN pFinaceGbn VARCHAR(20), IN pOtherAmt LONGTEXT, IN pOtherGbn VARCHAR(20), IN pMeipEmpYN VARCHAR(1),
  IN pSaleEmpYN VARCHAR(1), IN pBigo TEXT, IN pMeipTax LONGTEXT, IN pSaleTax LONGTEXT,
  IN pSaleGbn VARCHAR(10))
BEGIN
  DECLARE vSyncNo INT;
  DECLARE vRate DECIMAL(5,2) DEFAULT 0;
  DECLARE vMeipAmt BIGINT;
  DECLARE vSaleAmt BIGINT;
  DECLARE vOwnerAmt BIGINT;
  DECLARE vOwnerCommi BIGINT DEFAULT NULL;
  DECLARE vEmpCommi BIGINT DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_AmountCheck(pMeipAmt, 99999999999, '상사매입가');
  CALL QUORVEN.SP_AmountCheck(pSaleAmt, 99999999999, '매도금액');
  CALL QUORVEN.SP_AmountCheck(pCarOwnerAmt, 99999999999, '차주입금가');
  CALL QUORVEN.SP_AmountCheck(pSaleCommi, 99999999999, '매도인수수료');
  CALL QUORVEN.SP_AmountCheck(pBuyCommi, 99999999999, '매수인수수료');
  CALL QUORVEN.SP_AmountCheck(pSalesEmpCommi, 99999999999, '판매인수수료');
  CALL QUORVEN.SP_AmountCheck(pShopParkAmt, 99999999999, '상사주차비');
  CALL QUORVEN.SP_AmountCheck(pShopCommi, 99999999999, '상사수수료');
  CALL QUORVEN.SP_AmountCheck(pCustRegiAmt, 99999999999, '등록대행료');
  CALL QUORVEN.SP_AmountCheck(pMeipRegiAmt, 99999999999, '상사이전비');
  CALL QUORVEN.SP_AmountCheck(pCarRepairAmt, 99999999999, '수리비');
  CALL QUORVEN.SP_AmountCheck(pCarCheckAmt, 99999999999, '성능점검비');
  CALL QUORVEN.SP_AmountCheck(pInsureAmt, 99999999999, '보험료');
  CALL QUORVEN.SP_AmountCheck(pRefuelAmt, 99999999999, '주유비');
  CALL QUORVEN.SP_AmountCheck(pMarketAmt, 99999999999, '광고비');
  CALL QUORVEN.SP_AmountCheck(pFinaceAmt, 99999999999, '금융비용');
  CALL QUORVEN.SP_AmountCheck(pOtherAmt, 99999999999, '기타비용');
  CALL QUORVEN.SP_AmountCheck(pMeipTax, 99999999999, '매입부가세');
  CALL QUORVEN.SP_AmountCheck(pSaleTax, 99999999999, '납입부가세');
  CALL QUORVEN.SP_PastDayCheck(pMeipDay, '매입일');
  CALL QUORVEN.SP_PastDayCheck(pSaleDay, '판매일');
  SET vMeipAmt = FN_JH_Won(pMeipAmt), vSaleAmt = FN_JH_Won(pSaleAmt), vOwnerAmt = FN_JH_Won(pCarOwnerAmt);
  IF IFNULL(pMeipEmpYN, '') NOT IN ('Y', 'N') OR IFNULL(pSaleEmpYN, '') NOT IN ('Y', 'N') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '사원 구분(Y/N)이 올바르지 않습니다.';
  END IF;
  START TRANSACTION;
  SELECT SyncNo INTO vSyncNo FROM TBL_JH_Sale_Manager
   WHERE SyncNo = FN_JH_Num(pSyncNo) AND ShopNo = pShopNo FOR UPDATE;
  IF vSyncNo IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '판매관리 대장을 찾을 수 없습니다.';
  END IF;
  SELECT SaleVatRate INTO vRate FROM TBL_JH_ShopSaleInfo WHERE ShopNo = pShopNo;
  IF pSaleGbn = '매매' THEN
    IF pMeipEmpYN = 'Y' THEN
      SET vOwnerCommi = IF(pSaleEmpYN = 'Y', vOwnerAmt, vSaleAmt) - vMeipAmt;
    END IF;
    IF pSaleEmpYN = 'Y' THEN
      SET vEmpCommi = vSaleAmt - vOwnerAmt;
    END IF;
  ELSEIF pSaleGbn = '알선위탁' AND pSaleEmpYN = 'Y' THEN
    SET vEmpCommi = FN_JH_Won(pSalesEmpCommi);
  END IF;
  UPDATE TBL_JH_Sale_Manager
     SET MeipAmt = vMeipAmt, MeipAmtGbn = pMeipAmtGbn, SaleAmt = vSaleAmt, SaleAmtGbn = pSaleAmtGbn,
         CarOwnerAmt = vOwnerAmt, SaleCommi = FN_JH_Won(pSaleCommi), SaleCommiGbn = pSaleCommiGbn,
         BuyCommi = FN_JH_Won(pBuyCommi), BuyCommiGbn = pBuyCommiGbn, SalesEmpCommi = FN_JH_Won(pSalesEmpCommi),
         ShopParkAmt = FN_JH_Won(pShopParkAmt), ShopCommi = FN_JH_Won(pShopCommi),
         CustRegiAmt = FN_JH_Won(pCustRegiAmt), MeipRegiAmt = FN_JH_Won(pMeipRegiAmt), MeipDay = pMeipDay,
         SaleDay = pSaleDay, MeipEmpNo = FN_JH_Num(pMeipEmpNo), MeipEmpName = pMeipEmpName,
         MeipEmpJumin = pMeipEmpJumin, MeipEmpTel = pMeipEmpTel, SaleTel = pSaleTel, SaleWorkNo = pSaleWorkNo,
         SaleEmpNo = FN_JH_Num(pSaleEmpNo), SaleEmpName = pSaleEmpName, SaleShopNo = pSaleShopNo,
         SaleShopName = pSaleShopName, SaleEmpJumin = pSaleEmpJumin, SaleEmpTel = pSaleEmpTel, BuyTel = pBuyTel,
         BuyWorkNo = pBuyWorkNo, CarRepairAmt = FN_JH_Won(pCarRepairAmt), CarRepairGbn = pCarRepairGbn,
         CarCheckAmt = FN_JH_Won(pCarCheckAmt), CarCheckGbn = pCarCheckGbn, InsureAmt = FN_JH_Won(pInsureAmt),
         InsureGbn = pInsureGbn, RefuelAmt = FN_JH_Won(pRefuelAmt), RefuelGbn = pRefuelGbn,
         MarketAmt = FN_JH_Won(pMarketAmt), MarketGbn = pMarketGbn, FinaceAmt = FN_JH_Won(pFinaceAmt),
         FinaceGbn = pFinaceGbn, OtherAmt = FN_JH_Won(pOtherAmt), OtherGbn = pOtherGbn, MeipEmpYN = pMeipEmpYN,
         SaleEmpYN = pSaleEmpYN, Bigo = pBigo, MeipTax = FN_JH_Won(pMeipTax), SaleTax = FN_JH_Won(pSaleTax),
         CarOwnerCommi = vOwnerCommi, CarOwnerTax = FN_JH_ShareTax(vOwnerCommi, vRate),
         CarOwnerWHTax = FN_JH_ShareWHTax(vOwnerCommi, vRate), SaleEmpCommi = vEmpCommi,
         SaleEmpTax = FN_JH_ShareTax(vEmpCommi, vRate), SaleEmpWHTax = FN_JH_ShareWHTax(vEmpCommi, vRate),
         InDate = QUORVEN.FN_ServerNow()
   WHERE SyncNo = vSyncNo;
  COMMIT;
END//

-- The dealer's sales-management settings row, created on the first save. The rate is a percentage
-- of up to two decimals; anything else is refused.
CREATE PROCEDURE SP_JH_ShopSaleInfo_Save(IN pShopNo VARCHAR(10), IN pSaleMgPass VARCHAR(255),
                                         IN pShopParkAmt VARCHAR(20), IN pShopCommi VARCHAR(20),
                                         IN pCustRegiAmt VARCHAR(20), IN pMeipRegiAmt VARCHAR(20),
                                         IN pSaleVatRate VARCHAR(20))
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_AmountCheck(pShopParkAmt, 99999999999, '상사주차비');
  CALL QUORVEN.SP_AmountCheck(pShopCommi, 99999999999, '상사수수료');
  CALL QUORVEN.SP_AmountCheck(pCustRegiAmt, 99999999999, '등록대행료');
  CALL QUORVEN.SP_AmountCheck(pMeipRegiAmt, 99999999999, '상사이전비');
  IF TRIM(IFNULL(pSaleVatRate, '')) NOT REGEXP '^[0-9]{1,3}([.][0-9]{1,2})?\\z' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '부가세율은 소숫점 2자리까지의 숫자로 입력하세요.';
  END IF;
  CALL SP_JH_ShopKnown(pShopNo);
  START TRANSACTION;
  INSERT INTO TBL_JH_ShopSaleInfo (ShopNo, SaleMgPass, ShopParkAmt, ShopCommi, CustRegiAmt, MeipRegiAmt, SaleVatRate)
  VALUES (pShopNo, pSaleMgPass, FN_JH_Won(pShopParkAmt), FN_JH_Won(pShopCommi), FN_JH_Won(pCustRegiAmt),
          FN_JH_Won(pMeipRegiAmt), CAST(TRIM(pSaleVatRate) AS DECIMAL(5,2)))
  ON DUPLICATE KEY UPDATE SaleMgPass = VALUES(SaleMgPass), ShopParkAmt = VALUES(ShopParkAmt),
                          ShopCommi = VALUES(ShopCommi), CustRegiAmt = VALUES(CustRegiAmt),
                          MeipRegiAmt = VALUES(MeipRegiAmt), SaleVatRate = VALUES(SaleVatRate);
  COMMIT;
END//

DELIMITER ;
