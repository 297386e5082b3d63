-- Dealer, staff and customer records: guarantors of the employees, the association's own address,
-- the profile save, the customer save and delete, the employees' listing-ad switch.
-- Procedures follow the conventions of 30_car_procs.sql (one transaction, refuse with 45000).

-- Guarantors of an employee; the row with the greatest Wa1StrDay is the current one. Resident
-- numbers are stored enciphered.
CREATE TABLE IF NOT EXISTS TBL_JH_EmpWarranty (
  ShopNo     VARCHAR(10) NOT NULL,
  EmpNo      INT NOT NULL,
  Seq        INT NOT NULL,
  Wa1Name    VARCHAR(50) NULL,
  Wa1JuminNo VARCHAR(255) NULL,
  Wa1StrDay  VARCHAR(8) NULL,
  Wa1EndDay  VARCHAR(8) NULL,
  Wa1Tel     VARCHAR(30) NULL,
  Wa1Zip     VARCHAR(10) NULL,
  Wa1ZipAddr VARCHAR(200) NULL,
  Wa1Addr    VARCHAR(200) NULL,
  Wa2Name    VARCHAR(50) NULL,
  Wa2JuminNo VARCHAR(255) NULL,
  Wa2StrDay  VARCHAR(8) NULL,
  Wa2EndDay  VARCHAR(8) NULL,
  Wa2Tel     VARCHAR(30) NULL,
  Wa2Zip     VARCHAR(10) NULL,
  Wa2ZipAddr VARCHAR(200) NULL,
  Wa2Addr    VARCHAR(200) NULL,
  InDate     DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (ShopNo, EmpNo, Seq),
  KEY IX_EmpWarranty_Str (ShopNo, EmpNo, Wa1StrDay)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The association itself: its address line under the printed statistics.
CREATE TABLE IF NOT EXISTS TBL_JH_GovInfo (
  GovNo     VARCHAR(4) NOT NULL,
  GovName   VARCHAR(100) NULL,
  JesiBtnYN CHAR(1) NULL,
  Zip       VARCHAR(10) NULL,
  ZipAddr   VARCHAR(200) NULL,
  Addr      VARCHAR(200) NULL,
  Tel       VARCHAR(30) NULL,
  Fax       VARCHAR(30) NULL,
  PRIMARY KEY (GovNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The customer columns the customer window keeps besides those of the car records.
ALTER TABLE TBL_JH_Custom
  ADD COLUMN IF NOT EXISTS Fax     VARCHAR(30) NULL,
  ADD COLUMN IF NOT EXISTS Mail    VARCHAR(100) NULL,
  ADD COLUMN IF NOT EXISTS DealDay VARCHAR(8) NULL,
  ADD COLUMN IF NOT EXISTS GoodNo  VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS LogNo   VARCHAR(20) NULL,
  ADD COLUMN IF NOT EXISTS Bigo    VARCHAR(500) NULL;

-- Rates and margins are kept as typed (-3, 5, 5.5).
ALTER TABLE TBL_JH_ShopInfo
  MODIFY DcRate     DECIMAL(12, 4) NOT NULL DEFAULT 0,
  MODIFY TopMarjin  DECIMAL(12, 4) NOT NULL DEFAULT 0,
  MODIFY LeftMarjin DECIMAL(12, 4) NOT NULL DEFAULT 0;

-- The employees' listings by dealer, for the listing-ad switch.
ALTER TABLE QUORVEN.TBL_Car_DemoMaster ADD KEY IF NOT EXISTS IX_Car_DemoMaster_Emp (ShopNo, EmpNo);

DELIMITER //

-- A number text ("-3", "5", "5.5", empty for 0) as a decimal; anything else is refused.
CREATE FUNCTION FN_JH_Dec(pText VARCHAR(30)) RETURNS DECIMAL(12, 4) DETERMINISTIC COMMENT 'inner'
BEGIN
  IF TRIM(IFNULL(pText, '')) = '' THEN
    RETURN 0;
  END IF;
  IF TRIM(pText) NOT REGEXP '^[-+]?[0-9]{1,8}([.][0-9]{1,4})?\\z' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '숫자로 입력해 주세요.';
  END IF;
  RETURN CAST(TRIM(pText) AS DECIMAL(12, 4));
END//

-- The dealer's own part of the profile. The stored program password is never emptied.
CREATE PROCEDURE SP_JH_ShopUp(
  IN pGovNo VARCHAR(10), IN pShopNo VARCHAR(10), IN pTel VARCHAR(20), IN pFax VARCHAR(20),
  IN pDCRate VARCHAR(30), IN pRegiCommi VARCHAR(30), IN pWarrantyStrDay LONGTEXT,
  IN pWarrantyEndDay LONGTEXT, IN pPrgPass VARCHAR(255), IN pVatYn VARCHAR(1), IN pSvVatYn VARCHAR(1),
  IN pTopMarjin VARCHAR(30), IN pLeftMarjin VARCHAR(30), IN pRgVatYn VARCHAR(1), IN pMaVatYn VARCHAR(1),
  IN pBusiType VARCHAR(50), IN pBusiItem VARCHAR(50))
BEGIN
  DECLARE vFound INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_AmountCheck(pRegiCommi, 99999999999, '등록대행수수료');
  CALL QUORVEN.SP_DayCheck(pWarrantyStrDay, '보증보험 시작일', FALSE);
  CALL QUORVEN.SP_DayCheck(pWarrantyEndDay, '보증보험 종료일', FALSE);
  START TRANSACTION;
  SELECT COUNT(*) INTO vFound FROM TBL_JH_ShopInfo WHERE GovNo = pGovNo AND ShopNo = pShopNo FOR UPDATE;
  IF vFound = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '등록되지 않은 상사입니다.';
  END IF;
  IF IFNULL(pPrgPass, '') = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '프로그램 사용암호가 없습니다.';
  END IF;
  IF TRIM(IFNULL(pRegiCommi, '')) <> '' AND FN_JH_Num(pRegiCommi) IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '등록대행 수수료는 숫자로 입력해 주세요.';
  END IF;
  UPDATE TBL_JH_ShopInfo
     SET Tel = pTel, Fax = pFax, DcRate = FN_JH_Dec(pDCRate), RegiCommi = IFNULL(FN_JH_Num(pRegiCommi), 0),
         WarrantyStrDay = NULLIF(TRIM(pWarrantyStrDay), ''), WarrantyEndDay = NULLIF(TRIM(pWarrantyEndDay), ''),
         PrgPass = pPrgPass, VatYN = pVatYn, SvVatYN = pSvVatYn, TopMarjin = FN_JH_Dec(pTopMarjin),
         LeftMarjin = FN_JH_Dec(pLeftMarjin), RgVatYN = pRgVatYn, MaVatYN = pMaVatYn, BusiType = pBusiType,
         BusiItem = pBusiItem
   WHERE GovNo = pGovNo AND ShopNo = pShopNo;
  COMMIT;
END//

-- Saves a customer of a dealer: number 0 (or empty) makes a new one, -1 is the dealership's own
-- row (created when missing), any other number must exist. Returns the number.
CREATE PROCEDURE SP_JH_CustomSave(
  IN pGovNo VARCHAR(10), IN pShopNo VARCHAR(10), IN pCustomNo VARCHAR(20), IN pCustomName VARCHAR(100),
  IN pDealDay LONGTEXT, IN pDealType VARCHAR(10), IN pCustomGbn VARCHAR(10), IN pJuminNo VARCHAR(255),
  IN pTel VARCHAR(30), IN pHand VARCHAR(30), IN pFax VARCHAR(30), IN pMail VARCHAR(100), IN pZip VARCHAR(10),
  IN pZipAddr VARCHAR(200), IN pAddr VARCHAR(200), IN pGoodNo VARCHAR(20), IN pLogNo VARCHAR(20),
  IN pEmpNo VARCHAR(20), IN pBigo VARCHAR(500), IN pLawCode VARCHAR(20))
BEGIN
  DECLARE vNo INT DEFAULT IFNULL(FN_JH_Num(pCustomNo), 0);
  DECLARE vFound INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_DayCheck(pDealDay, '거래일', FALSE);
  START TRANSACTION;
  CALL SP_JH_ShopKnown(pShopNo);
  IF TRIM(IFNULL(pCustomNo, '')) <> '' AND FN_JH_Num(pCustomNo) IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '고객번호가 바르지 않습니다.';
  END IF;
  IF vNo = 0 THEN
    -- Rows written with a number of their own (car records, imports) are skipped.
    REPEAT
      CALL SP_JH_NextNo(pShopNo, 'CustomNo', 0, vNo);
    UNTIL NOT EXISTS (SELECT 1 FROM TBL_JH_Custom WHERE ShopNo = pShopNo AND CustomNo = vNo) END REPEAT;
  ELSE
    SELECT COUNT(*) INTO vFound FROM TBL_JH_Custom WHERE ShopNo = pShopNo AND CustomNo = vNo FOR UPDATE;
    IF vFound = 0 AND vNo <> -1 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '고객을 찾을 수 없습니다.';
    END IF;
  END IF;
  IF vFound = 0 THEN
    INSERT INTO TBL_JH_Custom (GovNo, ShopNo, CustomNo, CustomName, DealDay, DealType, CustomGbn, JuminNo, Tel,
                               Hand, Fax, Mail, Zip, ZipAddr, Addr, GoodNo, LogNo, EmpNo, Bigo, LawCode, InDate)
    VALUES (pGovNo, pShopNo, vNo, pCustomName, NULLIF(TRIM(pDealDay), ''), pDealType, pCustomGbn, pJuminNo, pTel,
            pHand, pFax, pMail, pZip, pZipAddr, pAddr, pGoodNo, pLogNo, FN_JH_Num(pEmpNo), pBigo, pLawCode,
            QUORVEN.FN_ServerNow());
  ELSE
    UPDATE TBL_JH_Custom
       SET GovNo = pGovNo, CustomName = pCustomName, DealDay = NULLIF(TRIM(pDealDay), ''),
           DealType = pDealType, CustomGbn = pCustomGbn, JuminNo = pJuminNo, Tel = pTel, Hand = pHand, Fax = pFax,
           Mail = pMail, Zip = pZip, ZipAddr = pZipAddr, Addr = pAddr, GoodNo = pGoodNo, LogNo = pLogNo,
           EmpNo = FN_JH_Num(pEmpNo), Bigo = pBigo, LawCode = pLawCode, InDate = QUORVEN.FN_ServerNow()
     WHERE ShopNo = pShopNo AND CustomNo = vNo;
  END IF;
  COMMIT;
  SELECT vNo AS CustomNo;
END//

-- Deletes one customer of a dealer; the dealership's own row (-1) stays, and a number the dealer has
-- no customer under is refused.
CREATE PROCEDURE SP_JH_CustomDelete(IN pShopNo VARCHAR(10), IN pCustomNo VARCHAR(20))
BEGIN
  DECLARE vNo INT DEFAULT FN_JH_Num(pCustomNo);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  IF vNo IS NULL OR vNo = -1 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '삭제할 수 없는 고객입니다.';
  END IF;
  DELETE FROM TBL_JH_Custom WHERE ShopNo = pShopNo AND CustomNo = vNo;
  IF ROW_COUNT() = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '고객을 찾을 수 없습니다.';
  END IF;
  COMMIT;
END//

-- Hides ('N') or shows again ('Y') the listing ads of an employee's cars, in the central listing
-- (this association's rows only) and on the employee row, in one transaction. Running it again
-- gives the same state. Hiding marks every listing of the employee as sold; showing brings back
-- those hidden listings that have no sale day.
CREATE PROCEDURE SP_JH_EmpDemoUse(IN pShopNo VARCHAR(10), IN pEmpNo VARCHAR(20), IN pDemoUseYN VARCHAR(1))
BEGIN
  DECLARE vEmp INT DEFAULT FN_JH_Num(pEmpNo);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  IF vEmp IS NULL OR pDemoUseYN NOT IN ('Y', 'N') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '사원을 선택해 주세요.';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM TBL_JH_Employee WHERE ShopNo = pShopNo AND EmpNo = vEmp) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '사원을 찾을 수 없습니다.';
  END IF;
  IF pDemoUseYN = 'N' THEN
    UPDATE QUORVEN.TBL_Car_DemoMaster
       SET DemoType = '팔린매물', LastProcess = '상사용사원관리광고유무N', InDate = QUORVEN.FN_ServerNow()
     WHERE ShopNo = pShopNo AND EmpNo = vEmp AND GovDB = DATABASE();
  ELSE
    UPDATE QUORVEN.TBL_Car_DemoMaster
       SET DemoType = '광고제시', LastProcess = '상사용사원관리광고유무Y', InDate = QUORVEN.FN_ServerNow()
     WHERE ShopNo = pShopNo AND EmpNo = vEmp AND GovDB = DATABASE() AND DemoType = '팔린매물'
       AND IFNULL(SaleDay, '') = '';
  END IF;
  UPDATE TBL_JH_Employee SET DemoUseYN = pDemoUseYN WHERE ShopNo = pShopNo AND EmpNo = vEmp;
  COMMIT;
END//

DELIMITER ;

-- The statistics count a dealer's sales by sale day.
ALTER TABLE TBL_JH_DemoMaster ADD KEY IF NOT EXISTS IX_DemoMaster_SaleDay (ShopNo, SaleDay);
