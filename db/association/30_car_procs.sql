-- Business actions on the car record. Each public procedure is one transaction: it checks the
-- state it starts from, refuses with SQLSTATE 45000 and a message, and rolls back on any error.
-- Parameters carry the names the windows bind, with a "p" in front so that they never shadow a
-- column. Numbers arrive as texts and are converted with FN_JH_Num (empty or not a number: NULL).
-- Routines with the comment 'inner' are steps of the public ones: the association accounts get no
-- EXECUTE on them (scripts/db), and those that need the caller's transaction refuse without one.

DELIMITER //

CREATE FUNCTION FN_JH_Num(pText VARCHAR(50)) RETURNS BIGINT DETERMINISTIC COMMENT 'inner'
  RETURN IF(TRIM(pText) REGEXP '^[-+]?[0-9]{1,18}\\z', CAST(TRIM(pText) AS SIGNED), NULL)//

-- A contract number as it is compared and kept as used: a number without its leading zeros
-- ("01050" is 1050, as the issued ranges count), any other text trimmed.
CREATE FUNCTION FN_JH_ConNoKey(pConNo VARCHAR(20)) RETURNS VARCHAR(20) DETERMINISTIC COMMENT 'inner'
  RETURN IF(TRIM(IFNULL(pConNo, '')) REGEXP '^[0-9]{1,18}\\z', CAST(CAST(TRIM(pConNo) AS UNSIGNED) AS CHAR),
            TRIM(IFNULL(pConNo, '')))//

-- Refuses a dealer number that has no dealer row in this association.
CREATE PROCEDURE SP_JH_ShopKnown(IN pShopNo VARCHAR(10)) COMMENT 'inner'
BEGIN
  IF NOT EXISTS (SELECT 1 FROM TBL_JH_ShopInfo WHERE ShopNo = pShopNo) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '등록되지 않은 상사입니다.';
  END IF;
END//

-- Refuses to run outside a transaction (an inner step called on its own).
CREATE PROCEDURE SP_JH_InTransaction() COMMENT 'inner'
BEGIN
  IF @@in_transaction = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '단독으로 실행할 수 없는 처리입니다.';
  END IF;
END//

-- Next running number of a dealer. Must run inside the caller's transaction: the counter row stays
-- locked until it ends, which queues concurrent callers and gives a rolled-back number back.
CREATE PROCEDURE SP_JH_NextNo(IN pShopNo VARCHAR(10), IN pNumGbn VARCHAR(10), IN pYear SMALLINT, OUT pNo INT)
  COMMENT 'inner'
BEGIN
  CALL SP_JH_InTransaction();
  -- LAST_INSERT_ID(n) hands the number over without reading the row again (the counter table has
  -- no auto-increment column whose id it could mean).
  INSERT INTO TBL_JH_NumberSeq (ShopNo, NumGbn, NumYear, LastNo)
  VALUES (pShopNo, pNumGbn, pYear, LAST_INSERT_ID(1))
    ON DUPLICATE KEY UPDATE LastNo = LAST_INSERT_ID(LastNo + 1);
  SET pNo = LAST_INSERT_ID();
END//

-- Creates or refreshes the central listing of a car record from the record and the dealer's
-- profile. The price is set from ShowAmt (won) in 10,000 won units only when pSetAmt is 1, so that
-- a price corrected in the listing editor survives an unrelated record edit. Only a listing of this
-- association (GovDB) is refreshed; a record pointing elsewhere gets a listing of its own.
CREATE PROCEDURE SP_JH_ListingSave(IN pGoodNo INT, IN pDemoType VARCHAR(10), IN pLastProcess VARCHAR(50),
                                   IN pSetAmt TINYINT)
  COMMENT 'inner'
BEGIN
  DECLARE vDemoNo INT;
  DECLARE vFound INT DEFAULT 0;
  DECLARE vNow DATETIME(6) DEFAULT QUORVEN.FN_ServerNow();
  CALL SP_JH_InTransaction();
  SELECT DemoNo INTO vDemoNo FROM TBL_JH_DemoMaster WHERE GoodNo = pGoodNo;
  IF vDemoNo IS NOT NULL THEN
    SELECT COUNT(*) INTO vFound FROM QUORVEN.TBL_Car_DemoMaster
     WHERE DemoNo = vDemoNo AND GovDB = DATABASE() FOR UPDATE;
  END IF;
  -- A new listing is written whole by one INSERT ... SELECT: a narrow insert filled in by the update
  -- below writes the listing's many indexes twice.
  IF vFound = 0 THEN
    INSERT INTO QUORVEN.TBL_Car_DemoMaster
      (GovDB, GovNo, ShopNo, GoodNo, BaseNo, DemoType, DemoYN, LastProcess, DemoDay, OldCarNo, FrameNo, CarKind,
       JesiModelCode, JesiModelName, CarCode, CarName, ModelCode, ModelName, GradeCode, GradeName, YYMM,
       FirstDay, AutoGbn, Gas, Color, Km, Numcc, DemoAmt, SagoMemo, CarOption, CarDetailOption, AttachCnt,
       MortgageCnt, CarCheckNo, EmpNo, EmpName, EmpMobileNum, City, Area, DanjiNo, DanjiName, ShopName, Tel,
       InDate)
    SELECT DATABASE(), A.GovNo, A.ShopNo, A.GoodNo, A.BaseNo, pDemoType, IFNULL(A.DemoYN, 'N'), pLastProcess,
           DATE_FORMAT(vNow, '%Y%m%d'), A.OldCarNo, A.FrameNo, A.CarKind,
           A.JesiModelCode, A.JesiModelName, A.CarCode, A.CarName, A.ModelCode, A.ModelName, A.GradeCode,
           A.GradeName, A.YYMM,
           A.FirstDay, A.AutoGbn, A.Gas, A.Color, FN_JH_Num(A.Km), FN_JH_Num(A.Numcc),
           IFNULL(FN_JH_Num(A.ShowAmt), 0) DIV 10000, A.SagoMemo, A.CarOption, A.CarDetailOption,
           FN_JH_Num(A.AttachCnt), FN_JH_Num(A.MortgageCnt), A.CarCheckNo, A.ShowEmpNo, A.ShowEmpName,
           E.MobileNum, S.City, S.Area, S.DanjiNo, S.DanjiName, S.ShopName, S.Tel, vNow
      FROM TBL_JH_DemoMaster A
      LEFT JOIN V_Shop S ON S.ShopNo = A.ShopNo
      LEFT JOIN TBL_JH_Employee E ON E.ShopNo = A.ShopNo AND E.EmpNo = A.ShowEmpNo
     WHERE A.GoodNo = pGoodNo;
    UPDATE TBL_JH_DemoMaster SET DemoNo = LAST_INSERT_ID() WHERE GoodNo = pGoodNo;
  ELSE
    UPDATE QUORVEN.TBL_Car_DemoMaster L JOIN TBL_JH_DemoMaster A ON A.GoodNo = pGoodNo
      LEFT JOIN V_Shop S ON S.ShopNo = A.ShopNo
      LEFT JOIN TBL_JH_Employee E ON E.ShopNo = A.ShopNo AND E.EmpNo = A.ShowEmpNo
       SET L.GoodNo = A.GoodNo, L.BaseNo = A.BaseNo, L.DemoType = pDemoType, L.DemoYN = IFNULL(A.DemoYN, 'N'),
           L.LastProcess = pLastProcess, L.OldCarNo = A.OldCarNo, L.FrameNo = A.FrameNo, L.CarKind = A.CarKind,
           L.JesiModelCode = A.JesiModelCode, L.JesiModelName = A.JesiModelName, L.CarCode = A.CarCode,
           L.CarName = A.CarName, L.ModelCode = A.ModelCode, L.ModelName = A.ModelName,
           L.GradeCode = A.GradeCode, L.GradeName = A.GradeName, L.YYMM = A.YYMM, L.FirstDay = A.FirstDay,
           L.AutoGbn = A.AutoGbn, L.Gas = A.Gas, L.Color = A.Color, L.Km = FN_JH_Num(A.Km),
           L.Numcc = FN_JH_Num(A.Numcc),
           L.DemoAmt = IF(pSetAmt = 1, IFNULL(FN_JH_Num(A.ShowAmt), 0) DIV 10000, L.DemoAmt),
           L.SagoMemo = A.SagoMemo, L.CarOption = A.CarOption, L.CarDetailOption = A.CarDetailOption,
           L.AttachCnt = FN_JH_Num(A.AttachCnt), L.MortgageCnt = FN_JH_Num(A.MortgageCnt),
           L.CarCheckNo = A.CarCheckNo, L.EmpNo = A.ShowEmpNo, L.EmpName = A.ShowEmpName,
           L.EmpMobileNum = E.MobileNum, L.City = S.City, L.Area = S.Area, L.DanjiNo = S.DanjiNo,
           L.DanjiName = S.DanjiName, L.ShopName = S.ShopName, L.Tel = S.Tel,
           L.InDate = vNow
     WHERE L.DemoNo = vDemoNo AND L.GovDB = DATABASE();
  END IF;
END//

-- Takes a car off the listing (sold, bought by the dealer, returned).
CREATE PROCEDURE SP_JH_ListingSold(IN pDemoNo INT, IN pLastProcess VARCHAR(50))
  COMMENT 'inner'
BEGIN
  CALL SP_JH_InTransaction();
  UPDATE QUORVEN.TBL_Car_DemoMaster
     SET DemoType = '팔린매물', LastProcess = pLastProcess,
         SaleDay = DATE_FORMAT(QUORVEN.FN_ServerToday(), '%Y%m%d'), InDate = QUORVEN.FN_ServerNow()
   WHERE DemoNo = pDemoNo AND GovDB = DATABASE();
END//

-- The intake learns a registration-certificate model name of the central catalogue: the row of
-- (CarCode, JesiModelName, NumCC), added when there is none. Returns its code and 1 when it was added.
CREATE PROCEDURE SP_JH_JesiModelLearn(IN pJesiModelName VARCHAR(100), IN pCarCode VARCHAR(10),
                                      IN pCarName VARCHAR(100), IN pCarKind VARCHAR(20), IN pNumCC VARCHAR(15))
  COMMENT 'Safe to run again: one INSERT, which finds the row a first run added.'
BEGIN
  DECLARE vNumCC BIGINT DEFAULT IFNULL(FN_JH_Num(pNumCC), 0);
  DECLARE vCode INT;
  DECLARE vAdded INT DEFAULT 0;
  IF TRIM(IFNULL(pJesiModelName, '')) = '' OR TRIM(IFNULL(pCarCode, '')) = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '차명이 없습니다.';
  END IF;
  IF vNumCC NOT BETWEEN 0 AND 99999 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '배기량이 올바르지 않습니다.';
  END IF;
  SELECT JesiModelCode INTO vCode FROM QUORVEN.TBL_Car_JesiModel
   WHERE CarCode = pCarCode AND JesiModelName = pJesiModelName AND NumCC = vNumCC;
  IF vCode IS NULL THEN
    INSERT INTO QUORVEN.TBL_Car_JesiModel (JesiModelName, CarCode, CarName, CarKind, NumCC)
    VALUES (pJesiModelName, pCarCode, pCarName, pCarKind, vNumCC)
    ON DUPLICATE KEY UPDATE JesiModelCode = LAST_INSERT_ID(JesiModelCode);
    SET vAdded = ROW_COUNT() = 1, vCode = LAST_INSERT_ID();
  END IF;
  SELECT vCode AS JesiModelCode, vAdded AS Added;
END//

-- The listing ledger's removal of a dealer's live listing: only a listing of this association
-- (GovDB) and dealer. Returns the number of listings changed (0 or 1).
CREATE PROCEDURE SP_JH_ListingRemove(IN pShopNo VARCHAR(10), IN pDemoNo VARCHAR(20))
  COMMENT 'Safe to run again: one UPDATE.'
BEGIN
  DECLARE vChanged INT DEFAULT 0;
  UPDATE QUORVEN.TBL_Car_DemoMaster
     SET DemoType = '팔린매물', LastProcess = '상사매물관리 삭제', InDate = QUORVEN.FN_ServerNow()
   WHERE DemoNo = FN_JH_Num(pDemoNo) AND GovDB = DATABASE() AND ShopNo = pShopNo AND DemoType <> '팔린매물';
  SET vChanged = ROW_COUNT();
  SELECT vChanged AS Changed;
END//

-- Keeps the contract-number use of one record in step with its ConNo; a number another car of the
-- dealer uses is refused.
CREATE PROCEDURE SP_JH_UseConNoSet(IN pShopNo VARCHAR(10), IN pGoodNo INT, IN pConNo VARCHAR(20))
  COMMENT 'inner'
BEGIN
  DECLARE vConNo VARCHAR(20) DEFAULT FN_JH_ConNoKey(pConNo);
  CALL SP_JH_InTransaction();
  IF vConNo <> '' AND EXISTS (SELECT 1 FROM TBL_JH_UseConNo
                               WHERE ShopNo = pShopNo AND ConNo = vConNo AND GoodNo <> pGoodNo) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '이미 다른 차량에 사용된 계약서 번호입니다.';
  END IF;
  IF vConNo = '' THEN
    DELETE FROM TBL_JH_UseConNo WHERE ShopNo = pShopNo AND GoodNo = pGoodNo;
  ELSEIF EXISTS (SELECT 1 FROM TBL_JH_UseConNo WHERE ShopNo = pShopNo AND GoodNo = pGoodNo) THEN
    UPDATE TBL_JH_UseConNo SET ConNo = vConNo, InDate = QUORVEN.FN_ServerNow()
     WHERE ShopNo = pShopNo AND GoodNo = pGoodNo;
  ELSE
    INSERT INTO TBL_JH_UseConNo (ShopNo, ConNo, GoodNo, InDate)
    VALUES (pShopNo, vConNo, pGoodNo, QUORVEN.FN_ServerNow());
  END IF;
END//

CREATE PROCEDURE SP_JH_SaleCustomSave(
  IN pGovNo VARCHAR(10), IN pShopNo VARCHAR(10), IN pShowEmpNo VARCHAR(20), IN pCustomNo VARCHAR(20),
  IN pCustomName VARCHAR(100), IN pCustomGbn VARCHAR(10), IN pJuminNo VARCHAR(255), IN pTel VARCHAR(30),
  IN pZip VARCHAR(10), IN pZipAddr VARCHAR(200), IN pAddr VARCHAR(200), IN pLawCode VARCHAR(20),
  IN pDealType VARCHAR(10))
BEGIN
  DECLARE vShop VARCHAR(10) DEFAULT pShopNo;
  DECLARE vNo INT DEFAULT IFNULL(FN_JH_Num(pCustomNo), 0);
  DECLARE vFound INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL SP_JH_ShopKnown(vShop);
  IF vNo = 0 THEN
    CALL SP_JH_NextNo(vShop, 'CustomNo', 0, vNo);
    INSERT INTO TBL_JH_Custom (GovNo, ShopNo, CustomNo, CustomName, CustomGbn, JuminNo, Tel, Zip, ZipAddr, Addr,
                               LawCode, DealType, EmpNo, InDate)
    VALUES (pGovNo, vShop, vNo, pCustomName, pCustomGbn, pJuminNo, pTel, pZip, pZipAddr, pAddr,
            pLawCode, pDealType, FN_JH_Num(pShowEmpNo), QUORVEN.FN_ServerNow());
  ELSE
    SELECT COUNT(*) INTO vFound FROM TBL_JH_Custom WHERE ShopNo = vShop AND CustomNo = vNo FOR UPDATE;
    IF vFound = 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '고객을 찾을 수 없습니다.';
    END IF;
    UPDATE TBL_JH_Custom
       SET CustomName = pCustomName, CustomGbn = pCustomGbn, JuminNo = pJuminNo, Tel = pTel, Zip = pZip,
           ZipAddr = pZipAddr, Addr = pAddr, LawCode = pLawCode, DealType = pDealType,
           EmpNo = FN_JH_Num(pShowEmpNo), InDate = QUORVEN.FN_ServerNow()
     WHERE ShopNo = vShop AND CustomNo = vNo;
  END IF;
  COMMIT;
  SELECT vNo AS CustomNo;
END//

-- Refuses a plate holding a character that is no part of any plate, naming the plate and the
-- character: a plate is digits (plain or full-width) and Hangul syllables, with the blanks its key
-- drops (FN_JH_PlateKey). Hyphens of every kind, jamo (so a syllable sent decomposed), fillers,
-- letters, zero-width and other format characters are refused. No plate: nothing.
CREATE PROCEDURE SP_JH_PlateCheck(IN pOldCarNo VARCHAR(20)) COMMENT 'inner'
BEGIN
  DECLARE vChar VARCHAR(1) DEFAULT
    REGEXP_SUBSTR(FN_JH_PlateKey(pOldCarNo) COLLATE utf8mb4_bin, '[^0-9\\x{FF10}-\\x{FF19}\\x{AC00}-\\x{D7A3}]');
  DECLARE vMessage VARCHAR(200);
  IF vChar <> '' THEN
    SET vMessage = CONCAT('차량번호 [', pOldCarNo, ']에 번호판에 없는 문자(U+',
                          LPAD(CONV(HEX(CONVERT(vChar USING utf32)), 16, 16), 4, '0'), ')가 있습니다.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
  END IF;
END//

-- Refuses a plate that is presented at any dealer of the association (or sold and not yet reported
-- sold), in any spelling, with the intake window's message naming the newest such record's dealer.
-- A register row ("원부") is no presentation, nor the record pGoodNo (the one being saved). The
-- record is found through the plate index whatever the dealer table holds.
CREATE PROCEDURE SP_JH_PresentedRefused(IN pOldCarNo VARCHAR(20), IN pGoodNo INT) COMMENT 'inner'
BEGIN
  DECLARE vMessage VARCHAR(500);
  DECLARE vKey VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT FN_JH_PlateKey(pOldCarNo);
  SELECT CONCAT('현재차량대장 상태 (', A.State, ')로 있습니다.\r\r지  역 : ', IFNULL(B.Area, ''),
                '\r\r상사명 : ', IFNULL(B.ShopName, ''), '\r\r제시일 : ',
                IFNULL(DATE_FORMAT(STR_TO_DATE(A.ShowDay, '%Y%m%d'), '%Y-%m-%d'), IFNULL(A.ShowDay, '')),
                '\r\r전  화 : ', IFNULL(B.Tel, ''))
    INTO vMessage
    FROM TBL_JH_DemoMaster A FORCE INDEX (IX_DemoMaster_CarKey)
         STRAIGHT_JOIN TBL_JH_ShopInfo B ON B.ShopNo = A.ShopNo
   WHERE A.OldCarKey = vKey
     AND (A.State LIKE '제시%' OR (A.State = '미이전' AND IFNULL(A.SaleNo, '') = ''))
     AND NOT (A.GoodNo <=> pGoodNo)
   ORDER BY A.InDate DESC, A.GoodNo DESC LIMIT 1;
  IF vMessage IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
  END IF;
END//

-- The plate's lock row written in the caller's transaction, a READ COMMITTED one: intakes of the
-- plate follow each other (on a cluster, the write makes the later commit fail certification). The
-- row is updated, or inserted when there is none. At READ COMMITTED an update waiting for another
-- intake's new row, which that intake then rolls back, is left no lock on the gap where intakes of
-- other plates would wait (at REPEATABLE READ it would be), and the reads after the wait see what the
-- other intake committed.
CREATE PROCEDURE SP_JH_PlateRowLock(IN pKey VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci)
  COMMENT 'inner'
BEGIN
  CALL SP_JH_InTransaction();
  UPDATE TBL_JH_PlateLock SET Takes = Takes + 1 WHERE OldCarNo = pKey;
  IF ROW_COUNT() = 0 THEN
    INSERT INTO TBL_JH_PlateLock (OldCarNo) VALUES (pKey) ON DUPLICATE KEY UPDATE Takes = Takes + 1;
  END IF;
END//

-- A plate a record is presented under: its lock row written (the first write of the caller's
-- transaction, before it reads anything), then the presented check. No plate: nothing.
CREATE PROCEDURE SP_JH_PlateTake(IN pOldCarNo VARCHAR(20), IN pGoodNo INT) COMMENT 'inner'
BEGIN
  DECLARE vKey VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci DEFAULT FN_JH_PlateKey(pOldCarNo);
  IF vKey <> '' THEN
    CALL SP_JH_PlateRowLock(vKey);
    CALL SP_JH_PresentedRefused(pOldCarNo, pGoodNo);
  END IF;
END//

-- Intake: a new record in "제시(고객)"/"제시(상사)", or with Gbn "원부" the dealer's register row of
-- that BaseNo completed in place. Creates or refreshes the car's listing.
-- The checks that need no row come first (the values, the plate's characters, the dealer); the
-- plate's lock row is then written in the one transaction of the save.
CREATE PROCEDURE SP_JH_JesiNew(
  IN pBaseNo VARCHAR(20), IN pGovNo VARCHAR(10), IN pShopNo VARCHAR(10), IN pOldCarNo VARCHAR(20),
  IN pShowEmpNo VARCHAR(20), IN pShowEmpName VARCHAR(50), IN pDemoNo VARCHAR(20), IN pCarKind VARCHAR(20),
  IN pJesiModelCode VARCHAR(20), IN pJesiModelName VARCHAR(100), IN pCarCode VARCHAR(20),
  IN pCarName VARCHAR(100), IN pModelCode VARCHAR(20), IN pModelName VARCHAR(100), IN pGradeCode VARCHAR(20),
  IN pGradeName VARCHAR(100), IN pYYMM VARCHAR(4), IN pColor VARCHAR(30), IN pFrameNo VARCHAR(30),
  IN pCheckStartDay LONGTEXT, IN pCheckEndDay LONGTEXT, IN pFirstDay LONGTEXT, IN pSaleGbn VARCHAR(10),
  IN pSaleCustomerNo VARCHAR(20), IN pSaleName VARCHAR(100), IN pSaleCustomerGbn VARCHAR(10),
  IN pSaleJumin VARCHAR(255), IN pSaleTel VARCHAR(30), IN pSaleZip VARCHAR(10), IN pSaleZipAddr VARCHAR(200),
  IN pSaleAddr VARCHAR(200), IN pShowAmt LONGTEXT, IN pExpAmt LONGTEXT, IN pCarType VARCHAR(50),
  IN pEnginType VARCHAR(50), IN pGas VARCHAR(20), IN pAutoGbn VARCHAR(20), IN pKm LONGTEXT,
  IN pNumcc LONGTEXT, IN pBackTax LONGTEXT, IN pPenalTax LONGTEXT, IN pDebit LONGTEXT,
  IN pDemoYN VARCHAR(1), IN pCredit LONGTEXT, IN pInsureCompany VARCHAR(50), IN pInsureEndDay LONGTEXT,
  IN pCarOption VARCHAR(300), IN pCarDetailOption TEXT, IN pSagoMemo VARCHAR(500), IN pJesiBigo TEXT,
  IN pCarCheckNo LONGTEXT, IN pCarCheckDay LONGTEXT, IN pGbn VARCHAR(10), IN pSaleLawCode VARCHAR(20),
  OUT pNewGoodNo INT)
BEGIN
  DECLARE vShop VARCHAR(10) DEFAULT pShopNo;
  DECLARE vGoodNo INT;
  DECLARE vBaseNo INT;
  DECLARE vState VARCHAR(10);
  DECLARE vNow DATETIME(6);
  DECLARE vToday VARCHAR(8);
  DECLARE vLastDay VARCHAR(8);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- A value goes to its check only when it is not plainly good: empty (NULL or ''; blanks are a
  -- value); an amount of plain digits, no more of them than the largest value has and no leading
  -- zero; an inspection number of the letters it may hold; a calendar day "YYYYMMDD" from 1900 to the
  -- last day the check takes. Such a value passes its check as it stands, and each call of a check
  -- costs the server more than a statement of the save; any other text gets the check's refusal, or
  -- is written by it as plain digits.
  SET vNow = QUORVEN.FN_ServerNow();
  SET vToday = DATE_FORMAT(vNow, '%Y%m%d'), vLastDay = DATE_FORMAT(vNow + INTERVAL 10 YEAR, '%Y%m%d');
  IF NOT pShowAmt REGEXP '^(0|[1-9][0-9]{0,10})?\\z' THEN
    CALL QUORVEN.SP_AmountCheck(pShowAmt, 99999999999, '제시금액');
  END IF;
  IF NOT pExpAmt REGEXP '^(0|[1-9][0-9]{0,10})?\\z' THEN
    CALL QUORVEN.SP_AmountCheck(pExpAmt, 99999999999, '광고예정가');
  END IF;
  IF NOT pKm REGEXP '^(0|[1-9][0-9]{0,6})?\\z' THEN
    CALL QUORVEN.SP_AmountCheck(pKm, 9999999, '주행거리');
  END IF;
  IF NOT pBackTax REGEXP '^(0|[1-9][0-9]{0,10})?\\z' THEN
    CALL QUORVEN.SP_AmountCheck(pBackTax, 99999999999, '체납세액');
  END IF;
  IF NOT pPenalTax REGEXP '^(0|[1-9][0-9]{0,10})?\\z' THEN
    CALL QUORVEN.SP_AmountCheck(pPenalTax, 99999999999, '체납벌과금액');
  END IF;
  IF NOT pDebit REGEXP '^(0|[1-9][0-9]{0,10})?\\z' THEN
    CALL QUORVEN.SP_AmountCheck(pDebit, 99999999999, '저당설정가액');
  END IF;
  IF NOT pCredit REGEXP '^(0|[1-9][0-9]{0,10})?\\z' THEN
    CALL QUORVEN.SP_AmountCheck(pCredit, 99999999999, '할부채무액');
  END IF;
  IF NOT pNumcc REGEXP '^(0|[1-9][0-9]{0,4})?\\z' THEN
    CALL QUORVEN.SP_AmountCheck(pNumcc, 99999, '배기량');
  END IF;
  IF NOT pCarCheckNo REGEXP '^[0-9A-Za-z_-]{0,30}\\z' THEN
    CALL SP_JH_CarCheckNoValid(pCarCheckNo);
  END IF;
  IF NOT (CHAR_LENGTH(pFirstDay) = 0 OR (pFirstDay REGEXP '^[0-9]{8}\\z'
          AND pFirstDay BETWEEN '19000101' AND vToday
          AND DATE_FORMAT(ADDDATE(pFirstDay, 0), '%Y%m%d') <=> pFirstDay)) THEN
    CALL QUORVEN.SP_PastDayCheck(pFirstDay, '최초등록일');
  END IF;
  IF NOT (CHAR_LENGTH(pCarCheckDay) = 0 OR (pCarCheckDay REGEXP '^[0-9]{8}\\z'
          AND pCarCheckDay BETWEEN '19000101' AND vToday
          AND DATE_FORMAT(ADDDATE(pCarCheckDay, 0), '%Y%m%d') <=> pCarCheckDay)) THEN
    CALL QUORVEN.SP_PastDayCheck(pCarCheckDay, '점검일');
  END IF;
  IF NOT (CHAR_LENGTH(pCheckStartDay) = 0 OR (pCheckStartDay REGEXP '^[0-9]{8}\\z'
          AND pCheckStartDay BETWEEN '19000101' AND vLastDay
          AND DATE_FORMAT(ADDDATE(pCheckStartDay, 0), '%Y%m%d') <=> pCheckStartDay)) THEN
    CALL QUORVEN.SP_DayCheck(pCheckStartDay, '검사유효기간 시작일', FALSE);
  END IF;
  IF NOT (CHAR_LENGTH(pCheckEndDay) = 0 OR (pCheckEndDay REGEXP '^[0-9]{8}\\z'
          AND pCheckEndDay BETWEEN '19000101' AND vLastDay
          AND DATE_FORMAT(ADDDATE(pCheckEndDay, 0), '%Y%m%d') <=> pCheckEndDay)) THEN
    CALL QUORVEN.SP_DayCheck(pCheckEndDay, '검사유효기간 종료일', FALSE);
  END IF;
  IF NOT (CHAR_LENGTH(pInsureEndDay) = 0 OR (pInsureEndDay REGEXP '^[0-9]{8}\\z'
          AND pInsureEndDay BETWEEN '19000101' AND vLastDay
          AND DATE_FORMAT(ADDDATE(pInsureEndDay, 0), '%Y%m%d') <=> pInsureEndDay)) THEN
    CALL QUORVEN.SP_DayCheck(pInsureEndDay, '보험만료일', FALSE);
  END IF;
  IF IFNULL(pSaleGbn, '') NOT IN ('고객', '상사') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '제시구분(고객/상사)이 올바르지 않습니다.';
  END IF;
  SET vState = CONCAT('제시(', pSaleGbn, ')');
  CALL SP_JH_PlateCheck(pOldCarNo);
  CALL SP_JH_ShopKnown(vShop);
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  -- The plate's row first: the duplicate check then reads what an intake of the same plate
  -- committed while this one waited.
  CALL SP_JH_PlateTake(pOldCarNo, NULL);
  IF pGbn = '원부' THEN
    SELECT GoodNo INTO vGoodNo FROM TBL_JH_DemoMaster
     WHERE ShopNo = vShop AND BaseNo = FN_JH_Num(pBaseNo) AND State = '원부'
     ORDER BY GoodNo DESC LIMIT 1 FOR UPDATE;
    IF vGoodNo IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '원부 상태의 대장을 찾을 수 없습니다.';
    END IF;
    UPDATE TBL_JH_DemoMaster
       SET State = vState, OldCarNo = pOldCarNo, ShowEmpNo = FN_JH_Num(pShowEmpNo), ShowEmpName = pShowEmpName,
           CarKind = pCarKind, JesiModelCode = FN_JH_Num(pJesiModelCode), JesiModelName = pJesiModelName,
           CarCode = FN_JH_Num(pCarCode), CarName = pCarName, ModelCode = FN_JH_Num(pModelCode),
           ModelName = pModelName, GradeCode = FN_JH_Num(pGradeCode), GradeName = pGradeName, YYMM = pYYMM,
           Color = pColor, FrameNo = pFrameNo, CheckStartDay = pCheckStartDay, CheckEndDay = pCheckEndDay,
           FirstDay = pFirstDay, SaleGbn = pSaleGbn, SaleCustomerNo = FN_JH_Num(pSaleCustomerNo),
           SaleName = pSaleName, SaleCustomerGbn = pSaleCustomerGbn, SaleJumin = pSaleJumin, SaleTel = pSaleTel,
           SaleZip = pSaleZip, SaleZipAddr = pSaleZipAddr, SaleAddr = pSaleAddr, ShowAmt = pShowAmt,
           ExpAmt = pExpAmt, CarType = pCarType, EnginType = pEnginType, Gas = pGas, AutoGbn = pAutoGbn,
           Km = pKm, Numcc = pNumcc, BackTax = pBackTax, PenalTax = pPenalTax, Debit = pDebit, DemoYN = pDemoYN,
           Credit = pCredit, InsureCompany = pInsureCompany, InsureEndDay = pInsureEndDay,
           CarOption = pCarOption, CarDetailOption = pCarDetailOption, SagoMemo = pSagoMemo,
           JesiBigo = pJesiBigo, CarCheckNo = TRIM(pCarCheckNo), CarCheckDay = pCarCheckDay, Gbn = pGbn,
           SaleLawCode = pSaleLawCode, ShowDay = DATE_FORMAT(vNow, '%Y%m%d'),
           InDate = vNow
     WHERE GoodNo = vGoodNo;
  ELSE
    -- A new car always gets a new ledger number; a BaseNo sent without "원부" is not used.
    CALL SP_JH_NextNo(vShop, 'BaseNo', 0, vBaseNo);
    INSERT INTO TBL_JH_DemoMaster
      (GovNo, ShopNo, BaseNo, State, OldCarNo, ShowEmpNo, ShowEmpName, CarKind, JesiModelCode, JesiModelName,
       CarCode, CarName, ModelCode, ModelName, GradeCode, GradeName, YYMM, Color, FrameNo, CheckStartDay,
       CheckEndDay, FirstDay, SaleGbn, SaleCustomerNo, SaleName, SaleCustomerGbn, SaleJumin, SaleTel, SaleZip,
       SaleZipAddr, SaleAddr, ShowAmt, ExpAmt, CarType, EnginType, Gas, AutoGbn, Km, Numcc, BackTax, PenalTax,
       Debit, DemoYN, Credit, InsureCompany, InsureEndDay, CarOption, CarDetailOption, SagoMemo, JesiBigo,
       CarCheckNo, CarCheckDay, Gbn, SaleLawCode, ShowDay, InDate)
    VALUES
      (pGovNo, vShop, vBaseNo, vState, pOldCarNo, FN_JH_Num(pShowEmpNo), pShowEmpName, pCarKind,
       FN_JH_Num(pJesiModelCode), pJesiModelName, FN_JH_Num(pCarCode), pCarName, FN_JH_Num(pModelCode),
       pModelName, FN_JH_Num(pGradeCode), pGradeName, pYYMM, pColor, pFrameNo, pCheckStartDay, pCheckEndDay,
       pFirstDay, pSaleGbn, FN_JH_Num(pSaleCustomerNo), pSaleName, pSaleCustomerGbn, pSaleJumin, pSaleTel,
       pSaleZip, pSaleZipAddr, pSaleAddr, pShowAmt, pExpAmt, pCarType, pEnginType, pGas, pAutoGbn, pKm, pNumcc,
       pBackTax, pPenalTax, pDebit, pDemoYN, pCredit, pInsureCompany, pInsureEndDay, pCarOption,
       pCarDetailOption, pSagoMemo, pJesiBigo, TRIM(pCarCheckNo), pCarCheckDay, pGbn, pSaleLawCode,
       DATE_FORMAT(vNow, '%Y%m%d'), vNow);
    SET vGoodNo = LAST_INSERT_ID();
  END IF;
  CALL SP_JH_ListingSave(vGoodNo, '광고제시', '제시입력', 1);
  COMMIT;
  SET pNewGoodNo = vGoodNo;
  SELECT GoodNo, DemoNo, BaseNo FROM TBL_JH_DemoMaster WHERE GoodNo = vGoodNo;
END//

-- A car known from a register lookup: a new "원부" record with an unpublished listing.
CREATE PROCEDURE SP_JH_WonbuGoDemoMaster1(
  IN pGovNo VARCHAR(10), IN pShopNo VARCHAR(10), IN pOldCarNo VARCHAR(20), IN pShowEmpNo VARCHAR(20),
  IN pShowEmpName VARCHAR(50), IN pCarKind VARCHAR(20), IN pJesiModelName VARCHAR(100), IN pColor VARCHAR(30),
  IN pFrameNo VARCHAR(30), IN pCheckStartDay LONGTEXT, IN pCheckEndDay LONGTEXT, IN pFirstDay LONGTEXT,
  IN pKm LONGTEXT, IN pYY VARCHAR(4), IN pCarType VARCHAR(50), IN pEnginType VARCHAR(50))
BEGIN
  DECLARE vShop VARCHAR(10) DEFAULT pShopNo;
  DECLARE vGoodNo INT;
  DECLARE vBaseNo INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_AmountCheck(pKm, 9999999, '주행거리');
  CALL QUORVEN.SP_PastDayCheck(pFirstDay, '최초등록일');
  CALL QUORVEN.SP_DayCheck(pCheckStartDay, '검사유효기간 시작일', FALSE);
  CALL QUORVEN.SP_DayCheck(pCheckEndDay, '검사유효기간 종료일', FALSE);
  CALL SP_JH_PlateCheck(pOldCarNo);
  START TRANSACTION;
  CALL SP_JH_ShopKnown(vShop);
  CALL SP_JH_NextNo(vShop, 'BaseNo', 0, vBaseNo);
  INSERT INTO TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, Gbn, BaseDay, OldCarNo, ShowEmpNo, ShowEmpName, CarKind, JesiModelName,
     Color, FrameNo, CheckStartDay, CheckEndDay, FirstDay, Km, YYMM, CarType, EnginType, DemoYN, InDate)
  VALUES
    (pGovNo, vShop, vBaseNo, '원부', '원부', DATE_FORMAT(QUORVEN.FN_ServerToday(), '%Y%m%d'), pOldCarNo,
     FN_JH_Num(pShowEmpNo), pShowEmpName, pCarKind, pJesiModelName, pColor, pFrameNo, pCheckStartDay,
     pCheckEndDay, pFirstDay, IFNULL(FN_JH_Num(pKm), 0), pYY, pCarType, pEnginType, 'N',
     QUORVEN.FN_ServerNow());
  SET vGoodNo = LAST_INSERT_ID();
  CALL SP_JH_ListingSave(vGoodNo, '원부', '원부등록', 1);
  COMMIT;
  SELECT GoodNo, BaseNo, DemoNo, GovNo, ShopNo, OldCarNo, ShowEmpNo, ShowEmpName, CarKind, JesiModelName, Color,
         FrameNo, CheckStartDay, CheckEndDay, FirstDay, Km, YYMM, CarType, EnginType
    FROM TBL_JH_DemoMaster WHERE GoodNo = vGoodNo;
END//

-- A deal's buyer kind, left without the white space around it: "개인", "법인", "폐차" (scrapping),
-- "수출" (export) or, for a dealer purchase (pPurchase), "미인쇄" (contract not printed); with
-- pOptional also empty. Any other kind is refused: it would pass the deal uncharged.
CREATE PROCEDURE SP_JH_BuyerKindCheck(INOUT pKind VARCHAR(100), IN pPurchase BOOLEAN, IN pOptional BOOLEAN)
  COMMENT 'inner'
BEGIN
  SET pKind = IFNULL(QUORVEN.FN_Trimmed(pKind), '');
  IF NOT (pKind IN ('개인', '법인', '폐차', '수출') OR (pPurchase AND pKind = '미인쇄')
          OR (pOptional AND pKind = '')) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '매수인 구분(개인/법인/폐차/수출)이 올바르지 않습니다.';
  END IF;
END//

-- The point charge of a deal of the dealer (0 or below; 0: not charged) and the balance the dealer
-- must hold for it (NULL: booked without a check), from the dealer's profile (association, dealer
-- complex, contract-number feature) and the deal (its buyer kind, sale report or purchase).
-- Only the buyers "개인" and "법인" are charged, in association 12 also "수출"; an empty
-- contract-number flag counts as on in the associations whose dealers use the numbers by default.
CREATE PROCEDURE SP_JH_SaleChargeOf(IN pShopNo VARCHAR(10), IN pBuyerKind VARCHAR(10), IN pBuyGbn VARCHAR(10),
                                    OUT pPoint INT, OUT pMinBalance INT) COMMENT 'inner'
BEGIN
  DECLARE vGov VARCHAR(10) DEFAULT '';
  DECLARE vDanji VARCHAR(6) DEFAULT '';
  DECLARE vConNoYN VARCHAR(1) DEFAULT '';
  DECLARE vConNo BOOLEAN;
  DECLARE vKind VARCHAR(10) DEFAULT TRIM(IFNULL(pBuyerKind, ''));
  SELECT TRIM(IFNULL(GovNo, '')), TRIM(IFNULL(DanjiNo, '')), TRIM(IFNULL(ConNoYN, ''))
    INTO vGov, vDanji, vConNoYN FROM TBL_JH_ShopInfo WHERE ShopNo = pShopNo;
  SET vConNo = IF(vConNoYN = '', vGov IN ('14', '99', '80'), vConNoYN = 'Y');
  SET pPoint = CASE
    WHEN NOT (vKind IN ('개인', '법인') OR (vGov = '12' AND vKind = '수출')) THEN 0
    WHEN vGov = '55' THEN -600
    WHEN vGov = '12' THEN -1400
    WHEN vGov = '10' THEN -2000
    WHEN vGov = '31' THEN -3000
    WHEN vGov = '14' AND NOT vConNo AND vDanji <> '268' THEN -1600
    WHEN vGov = '99' AND NOT vConNo THEN -1600
    WHEN vGov = '80' AND NOT vConNo THEN -5000
    ELSE 0 END;
  -- The floor is the ledger's refusal limit of the deal (association 10 lets a deal through from 1000
  -- points; association 14 checks no purchase).
  SET pMinBalance = CASE
    WHEN pPoint = 0 THEN NULL
    WHEN vGov = '10' THEN 1000
    WHEN vGov = '14' AND pBuyGbn = '상사' THEN NULL
    ELSE -pPoint END;
END//

-- Sale report (BuyGbn "고객") from a presented car, or dealer purchase (BuyGbn "상사") of a consigned
-- one: the consigned row becomes "상사매입" and the dealer gets a second row of the same BaseNo.
-- The deal's point charge follows from the dealer's profile and the deal (SP_JH_SaleChargeOf) and is
-- booked in the same transaction ("매도신고", the record's seller and plate); a balance short of the
-- deal's floor refuses the deal with the ledger's message. ShopNo is the calling dealer: another
-- dealer's car is not found.
CREATE PROCEDURE SP_JH_SaleSaveNew(
  IN pBaseNo VARCHAR(20), IN pGovNo VARCHAR(10), IN pGoodNo VARCHAR(20), IN pBuyCustomerNo VARCHAR(20),
  IN pBuyName VARCHAR(100), IN pBuyCustomerGbn VARCHAR(10), IN pBuyJumin VARCHAR(255), IN pBuyTel VARCHAR(30),
  IN pBuyZip VARCHAR(10), IN pBuyZipAddr VARCHAR(200), IN pBuyAddr VARCHAR(200), IN pHostName VARCHAR(100),
  IN pHostJumin VARCHAR(255), IN pSalepayGbn VARCHAR(20), IN pSaleAmt LONGTEXT, IN pSaleCommi LONGTEXT,
  IN pBuyCommi LONGTEXT, IN pManageAmt LONGTEXT, IN pRegiGbn VARCHAR(10), IN pSpcInfo TEXT,
  IN pRegiReason VARCHAR(100), IN pSaleEmpNo VARCHAR(20), IN pSaleEmpName VARCHAR(50), IN pOutSaleInfo TEXT,
  IN pOutShopNo VARCHAR(20), IN pOutShopName VARCHAR(100), IN pOutEmpNo VARCHAR(20), IN pOutEmpName VARCHAR(50),
  IN pTotInsureCompany VARCHAR(50), IN pTotInsureStartDay LONGTEXT, IN pTotInsureEndDay LONGTEXT,
  IN pCapitalCompany VARCHAR(50), IN pCapitalAmt LONGTEXT, IN pCardCompany VARCHAR(50),
  IN pCardAmt LONGTEXT, IN pConDay LONGTEXT, IN pConPay LONGTEXT, IN pMidDay LONGTEXT,
  IN pMidPay LONGTEXT, IN pLastDay LONGTEXT, IN pLastPay LONGTEXT, IN pBuyGbn VARCHAR(10),
  IN pDemoNo VARCHAR(20), IN pConNo VARCHAR(20), IN pRegiAmt LONGTEXT, IN pCarCheckNo LONGTEXT,
  IN pOwnMoveDay LONGTEXT, IN pAttachCnt LONGTEXT, IN pMortgageCnt LONGTEXT, IN pRegiCommi LONGTEXT,
  IN pTaxGbn VARCHAR(20), IN pRegGbn VARCHAR(10), IN pOwnMoveName VARCHAR(50), IN pTotInsureNo VARCHAR(50),
  IN pBuyLawCode VARCHAR(20), IN pShopNo VARCHAR(10))
BEGIN
  DECLARE vPoint INT;
  DECLARE vMin INT;
  DECLARE vBalance INT;
  DECLARE vGoodNo INT;
  DECLARE vShop VARCHAR(10);
  DECLARE vState VARCHAR(10);
  DECLARE vDemoNo INT;
  DECLARE vSaleName VARCHAR(100);
  DECLARE vOldCarNo VARCHAR(30);
  DECLARE vSaleNo INT;
  DECLARE vNewGoodNo INT;
  DECLARE vDay VARCHAR(8) DEFAULT DATE_FORMAT(QUORVEN.FN_ServerToday(), '%Y%m%d');
  DECLARE vDealer INT DEFAULT 0;
  DECLARE vCName VARCHAR(100);
  DECLARE vCGbn VARCHAR(10);
  DECLARE vKind VARCHAR(100) DEFAULT pBuyCustomerGbn;
  DECLARE vCJumin VARCHAR(255);
  DECLARE vCTel VARCHAR(30);
  DECLARE vCZip VARCHAR(10);
  DECLARE vCZipAddr VARCHAR(200);
  DECLARE vCAddr VARCHAR(200);
  DECLARE vCLawCode VARCHAR(20);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_AmountCheck(pSaleAmt, 99999999999, '매도금액');
  CALL QUORVEN.SP_AmountCheck(pSaleCommi, 99999999999, '매도인수수료');
  CALL QUORVEN.SP_AmountCheck(pBuyCommi, 99999999999, '매수인수수료');
  CALL QUORVEN.SP_AmountCheck(pManageAmt, 99999999999, '관리 비용');
  CALL QUORVEN.SP_AmountCheck(pCapitalAmt, 99999999999, '할부금액');
  CALL QUORVEN.SP_AmountCheck(pCardAmt, 99999999999, '카드금액');
  CALL QUORVEN.SP_AmountCheck(pConPay, 99999999999, '계약금');
  CALL QUORVEN.SP_AmountCheck(pMidPay, 99999999999, '중도금');
  CALL QUORVEN.SP_AmountCheck(pLastPay, 99999999999, '잔금');
  CALL QUORVEN.SP_AmountCheck(pRegiAmt, 99999999999, '비영업용취등록세');
  CALL QUORVEN.SP_AmountCheck(pRegiCommi, 99999999999, '등록대행수수료');
  CALL QUORVEN.SP_AmountCheck(pAttachCnt, 999, '압류건수');
  CALL QUORVEN.SP_AmountCheck(pMortgageCnt, 999, '저당건수');
  CALL SP_JH_CarCheckNoValid(pCarCheckNo);
  CALL QUORVEN.SP_PastDayCheck(pConDay, '계약일');
  CALL QUORVEN.SP_DayCheck(pMidDay, '중도금 지급일', FALSE);
  CALL QUORVEN.SP_DayCheck(pLastDay, '잔금 지급일', FALSE);
  CALL QUORVEN.SP_DayCheck(pOwnMoveDay, '인도일', FALSE);
  CALL QUORVEN.SP_DayCheck(pTotInsureStartDay, '보험 시작일', FALSE);
  CALL QUORVEN.SP_DayCheck(pTotInsureEndDay, '보험 종료일', FALSE);
  IF IFNULL(pBuyGbn, '') NOT IN ('고객', '상사') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '매수구분(고객/상사)이 올바르지 않습니다.';
  END IF;
  START TRANSACTION;
  SELECT GoodNo, ShopNo, State, DemoNo, SaleName, OldCarNo
    INTO vGoodNo, vShop, vState, vDemoNo, vSaleName, vOldCarNo FROM TBL_JH_DemoMaster
   WHERE GoodNo = FN_JH_Num(pGoodNo) AND BaseNo = FN_JH_Num(pBaseNo) AND ShopNo = pShopNo AND GovNo = pGovNo
     FOR UPDATE;
  IF vGoodNo IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  IF pBuyGbn = '고객' AND vState NOT IN ('제시(고객)', '제시(상사)') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '매도신고를 할 수 없는 상태의 차량입니다.';
  END IF;
  IF pBuyGbn = '상사' THEN
    IF vState <> '제시(고객)' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '상사매입을 할 수 없는 상태의 차량입니다.';
    END IF;
    SELECT 1, CustomName, CustomGbn, JuminNo, Tel, Zip, ZipAddr, Addr, LawCode
      INTO vDealer, vCName, vCGbn, vCJumin, vCTel, vCZip, vCZipAddr, vCAddr, vCLawCode
      FROM TBL_JH_Custom WHERE ShopNo = vShop AND CustomNo = -1;
    IF vDealer = 0 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '상사 고객정보(-1)가 등록되어 있지 않습니다.';
    END IF;
  END IF;
  -- The deal's point charge is booked with the deal: a balance short of its floor refuses both. A
  -- purchase without a buyer kind is stored with the dealership's own kind and charged by it.
  IF pBuyGbn = '상사' AND IFNULL(QUORVEN.FN_Trimmed(vKind), '') = '' THEN
    SET vKind = vCGbn;
  END IF;
  CALL SP_JH_BuyerKindCheck(vKind, pBuyGbn = '상사', FALSE);
  CALL SP_JH_SaleChargeOf(vShop, vKind, pBuyGbn, vPoint, vMin);
  IF vPoint <> 0 THEN
    CALL SP_JH_PointBook(vShop, '사용', vPoint, vMin, '매도신고', 0, vSaleName, '', vDay, '', '', '',
                         vOldCarNo, vBalance);
  END IF;
  CALL SP_JH_NextNo(vShop, 'SaleNo', LEFT(vDay, 4), vSaleNo);

  UPDATE TBL_JH_DemoMaster
     SET State = IF(pBuyGbn = '상사', '상사매입', '미이전'), SaleNo = vSaleNo, SaleDay = vDay, BuyGbn = pBuyGbn,
         BuyCustomerNo = FN_JH_Num(pBuyCustomerNo), BuyName = pBuyName, BuyCustomerGbn = vKind,
         BuyJumin = pBuyJumin, BuyTel = pBuyTel, BuyZip = pBuyZip, BuyZipAddr = pBuyZipAddr, BuyAddr = pBuyAddr,
         BuyLawCode = pBuyLawCode, HostName = pHostName, HostJumin = pHostJumin, SalePayGbn = pSalepayGbn,
         SaleAmt = pSaleAmt, SaleCommi = pSaleCommi, BuyCommi = pBuyCommi, ManageAmt = pManageAmt,
         RegiGbn = pRegiGbn, SpcInfo = pSpcInfo, RegiReason = pRegiReason, SaleEmpNo = FN_JH_Num(pSaleEmpNo),
         SaleEmpName = pSaleEmpName, OutSaleInfo = pOutSaleInfo, OutShopNo = pOutShopNo,
         OutShopName = pOutShopName, OutEmpNo = FN_JH_Num(pOutEmpNo), OutEmpName = pOutEmpName,
         TotInsureCompany = pTotInsureCompany, TotInsureStartDay = pTotInsureStartDay,
         TotInsureEndDay = pTotInsureEndDay, TotInsureNo = pTotInsureNo, CapitalCompany = pCapitalCompany,
         CapitalAmt = pCapitalAmt, CardCompany = pCardCompany, CardAmt = pCardAmt, ConDay = pConDay,
         ConPay = pConPay, MidDay = pMidDay, MidPay = pMidPay, LastDay = pLastDay, LastPay = pLastPay,
         ConNo = TRIM(pConNo), RegiAmt = pRegiAmt, CarCheckNo = TRIM(pCarCheckNo), OwnMoveDay = pOwnMoveDay,
         AttachCnt = pAttachCnt, MortgageCnt = pMortgageCnt, RegiCommi = pRegiCommi, TaxGbn = pTaxGbn,
         RegGbn = pRegGbn, OwnMoveName = pOwnMoveName, InDate = QUORVEN.FN_ServerNow()
   WHERE GoodNo = vGoodNo;

  IF pBuyGbn = '상사' THEN
    -- The buyer is the dealership itself; the kind stays as sent ("미인쇄" marks an unprinted contract).
    UPDATE TBL_JH_DemoMaster
       SET BuyCustomerNo = -1, BuyName = vCName, BuyCustomerGbn = vKind,
           BuyJumin = vCJumin, BuyTel = vCTel, BuyZip = vCZip, BuyZipAddr = vCZipAddr, BuyAddr = vCAddr,
           BuyLawCode = vCLawCode
     WHERE GoodNo = vGoodNo;
    INSERT INTO TBL_JH_DemoMaster
      (GovNo, ShopNo, BaseNo, DemoNo, State, OldCarNo, FrameNo, CarKind, JesiModelCode, JesiModelName, CarCode,
       CarName, ModelCode, OldModelCode, ModelName, GradeCode, GradeName, YYMM, Color, FirstDay, CheckStartDay,
       CheckEndDay, CarType, EnginType, Gas, AutoGbn, Km, Numcc, CarOption, CarDetailOption, ShowDay, ShowEmpNo,
       ShowEmpName, ShowAmt, ExpAmt, InsureCompany, InsureEndDay, BackTax, PenalTax, Debit, Credit, SagoMemo,
       JesiBigo, DemoYN, SaleGbn, SaleCustomerNo, SaleName, SaleCustomerGbn, SaleJumin, SaleTel, SaleZip,
       SaleZipAddr, SaleAddr, SaleLawCode, CarCheckNo, CarCheckDay, KmGbn, InDate)
    SELECT GovNo, ShopNo, BaseNo, DemoNo, '미이전', OldCarNo, FrameNo, CarKind, JesiModelCode, JesiModelName,
           CarCode, CarName, ModelCode, OldModelCode, ModelName, GradeCode, GradeName, YYMM, Color, FirstDay,
           CheckStartDay, CheckEndDay, CarType, EnginType, Gas, AutoGbn, Km, Numcc, CarOption, CarDetailOption,
           vDay, ShowEmpNo, ShowEmpName, ShowAmt, ExpAmt, InsureCompany, InsureEndDay, BackTax, PenalTax, Debit,
           Credit, SagoMemo, JesiBigo, DemoYN, '상사', -1, vCName, vCGbn, vCJumin, vCTel, vCZip, vCZipAddr,
           vCAddr, vCLawCode, CarCheckNo, CarCheckDay, KmGbn, QUORVEN.FN_ServerNow()
      FROM TBL_JH_DemoMaster WHERE GoodNo = vGoodNo;
    SET vNewGoodNo = LAST_INSERT_ID();
  END IF;

  IF TRIM(IFNULL(pConNo, '')) <> '' THEN
    CALL SP_JH_UseConNoSet(vShop, vGoodNo, pConNo);
  END IF;
  IF vDemoNo IS NOT NULL THEN
    CALL SP_JH_ListingSold(vDemoNo, IF(pBuyGbn = '상사', '상사매입', '매도신고'));
  END IF;
  COMMIT;
  SELECT vGoodNo AS GoodNo, vSaleNo AS SaleNo, vDay AS SaleDay, vNewGoodNo AS NewGoodNo;
END//

-- Transfer of ownership. A sold car ("미이전" with SaleNo) becomes "매도". The dealer's own row of a
-- bought car (no SaleNo) is the transfer into the dealer's name: the transfer is written on the
-- purchase row, the dealer's row becomes "제시(상사)" under the new plate and, being presented
-- again, gets its listing back ("광고제시"; the listed price stays as it was). ShopNo is the calling
-- dealer: another dealer's car is not found.
CREATE PROCEDURE SP_JH_SaleMoveSave(
  IN pOldGoodNo VARCHAR(20), IN pGoodNo VARCHAR(20), IN pSaleNo VARCHAR(20), IN pOldCarNo VARCHAR(20),
  IN pNewCarNo VARCHAR(20), IN pRegiday LONGTEXT, IN pRegiAmt LONGTEXT, IN pRegiCommi LONGTEXT,
  IN pRegiMan VARCHAR(50), IN pRegiGbn VARCHAR(10), IN pSpcInfo TEXT, IN pRegiType VARCHAR(10),
  IN pSaleGbn VARCHAR(10), IN pDemoNo VARCHAR(20), IN pGovNo VARCHAR(10), IN pBaseNo VARCHAR(20),
  IN pComName VARCHAR(100), IN pShopNo VARCHAR(10))
BEGIN
  DECLARE vGoodNo INT;
  DECLARE vShop VARCHAR(10);
  DECLARE vBaseNo INT;
  DECLARE vState VARCHAR(10);
  DECLARE vSaleNo INT;
  DECLARE vOldGoodNo INT;
  DECLARE vCarKey VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_AmountCheck(pRegiAmt, 99999999999, '비영업용취등록세');
  CALL QUORVEN.SP_AmountCheck(pRegiCommi, 99999999999, '등록대행수수료');
  CALL QUORVEN.SP_PastDayCheck(pRegiday, '이전일');
  CALL SP_JH_PlateCheck(pNewCarNo);
  -- The new plate's lock row is written as the intake writes its plate's (SP_JH_PlateRowLock).
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  -- A bought car presented again under its new plate: that plate's lock row first.
  SET vCarKey = FN_JH_PlateKey(pNewCarNo);
  IF vCarKey <> '' THEN
    CALL SP_JH_PlateRowLock(vCarKey);
  END IF;
  SELECT GoodNo, ShopNo, BaseNo, State, SaleNo INTO vGoodNo, vShop, vBaseNo, vState, vSaleNo
    FROM TBL_JH_DemoMaster
   WHERE GoodNo = FN_JH_Num(pGoodNo) AND BaseNo = FN_JH_Num(pBaseNo) AND ShopNo = pShopNo AND GovNo = pGovNo
     FOR UPDATE;
  IF vGoodNo IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  IF vState <> '미이전' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '이전처리를 할 수 없는 상태의 차량입니다.';
  END IF;
  IF vSaleNo IS NOT NULL THEN
    UPDATE TBL_JH_DemoMaster
       SET State = '매도', RegiDay = pRegiday, NewCarNo = pNewCarNo, RegiAmt = pRegiAmt, RegiCommi = pRegiCommi,
           RegiMan = pRegiMan, RegiGbn = pRegiGbn, SpcInfo = pSpcInfo, RegiType = pRegiType,
           InDate = QUORVEN.FN_ServerNow()
     WHERE GoodNo = vGoodNo;
  ELSE
    SELECT GoodNo INTO vOldGoodNo FROM TBL_JH_DemoMaster
     WHERE GoodNo = FN_JH_Num(pOldGoodNo) AND ShopNo = vShop AND BaseNo = vBaseNo AND State = '상사매입'
       FOR UPDATE;
    IF vOldGoodNo IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '상사매입 대장을 찾을 수 없습니다.';
    END IF;
    UPDATE TBL_JH_DemoMaster
       SET RegiDay = pRegiday, NewCarNo = pNewCarNo, RegiAmt = pRegiAmt, RegiCommi = pRegiCommi,
           RegiMan = pRegiMan, RegiGbn = pRegiGbn, SpcInfo = pSpcInfo, RegiType = pRegiType,
           InDate = QUORVEN.FN_ServerNow()
     WHERE GoodNo = vOldGoodNo;
    IF vCarKey <> '' THEN
      CALL SP_JH_PresentedRefused(pNewCarNo, vGoodNo);
    END IF;
    UPDATE TBL_JH_DemoMaster
       SET State = '제시(상사)', OldCarNo = IFNULL(NULLIF(TRIM(pNewCarNo), ''), OldCarNo), InDate = QUORVEN.FN_ServerNow()
     WHERE GoodNo = vGoodNo;
    CALL SP_JH_ListingSave(vGoodNo, '광고제시', '이전처리', 0);
  END IF;
  COMMIT;
END//

-- Return of a car not yet transferred; Gbn is the state the window saw. Row: the dealer's complex.
CREATE PROCEDURE SP_JH_ReturnSave(
  IN pGovNo VARCHAR(10), IN pBaseNo VARCHAR(20), IN pGoodNo VARCHAR(20), IN pDemoNo VARCHAR(20),
  IN pReturnGbn VARCHAR(10), IN pReturnBigo VARCHAR(500), IN pGbn VARCHAR(10), IN pShopNo VARCHAR(10))
BEGIN
  DECLARE vGoodNo INT;
  DECLARE vShop VARCHAR(10) DEFAULT pShopNo;
  DECLARE vState VARCHAR(10);
  DECLARE vDemoNo INT;
  DECLARE vReturnNo INT;
  DECLARE vDanjiNo VARCHAR(20);
  DECLARE vDay VARCHAR(8) DEFAULT DATE_FORMAT(QUORVEN.FN_ServerToday(), '%Y%m%d');
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL SP_JH_ShopKnown(vShop);
  SELECT GoodNo, State, DemoNo INTO vGoodNo, vState, vDemoNo FROM TBL_JH_DemoMaster
   WHERE GoodNo = FN_JH_Num(pGoodNo) AND BaseNo = FN_JH_Num(pBaseNo) AND ShopNo = vShop
     AND GovNo = pGovNo FOR UPDATE;
  IF vGoodNo IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  IF vState NOT IN ('원부', '제시(고객)', '제시(상사)', '미이전') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '반환신고를 할 수 없는 상태의 차량입니다.';
  END IF;
  IF vState <> IFNULL(pGbn, '') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '차량 상태가 바뀌었습니다. 다시 조회하세요.';
  END IF;
  CALL SP_JH_NextNo(vShop, 'ReturnNo', LEFT(vDay, 4), vReturnNo);
  UPDATE TBL_JH_DemoMaster
     SET State = '반환', ReturnNo = vReturnNo, ReturnDay = vDay, ReturnGbn = pReturnGbn,
         ReturnBigo = pReturnBigo, InDate = QUORVEN.FN_ServerNow()
   WHERE GoodNo = vGoodNo;
  IF vDemoNo IS NOT NULL THEN
    CALL SP_JH_ListingSold(vDemoNo, '반환신고');
  END IF;
  SELECT DanjiNo INTO vDanjiNo FROM TBL_JH_ShopInfo WHERE ShopNo = vShop LIMIT 1;
  COMMIT;
  SELECT vDanjiNo AS DanjiNo, vReturnNo AS ReturnNo, vDay AS ReturnDay;
END//

-- Record edit: every column as the window sends it, the purchase side ("Old" names) on the
-- "상사매입" row of the BaseNo. State is not changed; the numbers allotted by the actions
-- (GoodNo, BaseNo, DemoNo, SaleNo, ReturnNo) and the plates (OldCarNo) are not written. While a bought car's own row has no
-- SaleNo, the window shows the transfer into the dealer's name, which belongs to the purchase row.
CREATE PROCEDURE SP_JH_MasterSaveNew(
  IN pBaseNo VARCHAR(20), IN pGoodNo VARCHAR(20), IN pGovNo VARCHAR(10), IN pShopNo VARCHAR(10),
  IN pOldCarNo VARCHAR(20), IN pState VARCHAR(10), IN pShowEmpNo VARCHAR(20), IN pShowEmpName VARCHAR(50),
  IN pDemoNo VARCHAR(20), IN pCarKind VARCHAR(20),
  IN pJesiModelCode VARCHAR(20), IN pJesiModelName VARCHAR(100), IN pCarCode VARCHAR(20),
  IN pCarName VARCHAR(100), IN pModelCode VARCHAR(20), IN pOldModelCode VARCHAR(20), IN pModelName VARCHAR(100),
  IN pGradeCode VARCHAR(20), IN pGradeName VARCHAR(100), IN pYYMM VARCHAR(4), IN pColor VARCHAR(30),
  IN pFrameNo VARCHAR(30),
  IN pCheckStartDay LONGTEXT, IN pCheckEndDay LONGTEXT, IN pFirstDay LONGTEXT, IN pSaleEmpNo VARCHAR(20),
  IN pSaleNo VARCHAR(20), IN pSaleCustomerNo VARCHAR(20), IN pSaleName VARCHAR(100),
  IN pSaleCustomerGbn VARCHAR(10), IN pSaleJumin VARCHAR(255), IN pSaleTel VARCHAR(30),
  IN pSaleZip VARCHAR(10), IN pSaleZipAddr VARCHAR(200), IN pSaleAddr VARCHAR(200),
  IN pBuyCustomerNo VARCHAR(20), IN pShowAmt LONGTEXT, IN pExpAmt LONGTEXT, IN pCarType VARCHAR(50),
  IN pEnginType VARCHAR(50), IN pGas VARCHAR(20),
  IN pAutoGbn VARCHAR(20), IN pKm LONGTEXT, IN pNumcc LONGTEXT, IN pBackTax LONGTEXT,
  IN pPenalTax LONGTEXT, IN pDebit LONGTEXT, IN pCredit LONGTEXT, IN pInsureCompany VARCHAR(50),
  IN pInsureEndDay LONGTEXT, IN pSagoMemo VARCHAR(500),
  IN pJesiBigo TEXT, IN pCarCheckNo LONGTEXT, IN pCarCheckDay LONGTEXT, IN pConNo VARCHAR(20),
  IN pDemoYN VARCHAR(1), IN pNewCarNo VARCHAR(20), IN pSaleAmt LONGTEXT, IN pSaleCommi LONGTEXT,
  IN pBuyCommi LONGTEXT, IN pManageAmt LONGTEXT,
  IN pRegiDay LONGTEXT, IN pRegiType VARCHAR(10), IN pRegiGbn VARCHAR(10), IN pRegiCommi LONGTEXT,
  IN pRegiAmt LONGTEXT, IN pOutShopNo VARCHAR(20), IN pOutShopName VARCHAR(100), IN pOutEmpNo VARCHAR(20),
  IN pOutEmpName VARCHAR(50), IN pOutSaleInfo TEXT, IN pTotInsureCompany VARCHAR(50), IN pTotInsureNo VARCHAR(50),
  IN pTotInsureStartDay LONGTEXT, IN pTotInsureEndDay LONGTEXT, IN pCapitalCompany VARCHAR(50),
  IN pCapitalAmt LONGTEXT,
  IN pCardCompany VARCHAR(50), IN pCardAmt LONGTEXT, IN pConDay LONGTEXT, IN pConPay LONGTEXT,
  IN pMidDay LONGTEXT, IN pMidPay LONGTEXT, IN pLastDay LONGTEXT, IN pLastPay LONGTEXT,
  IN pSpcInfo TEXT,
  IN pBuyName VARCHAR(100), IN pBuyCustomerGbn VARCHAR(10), IN pBuyJumin VARCHAR(255), IN pBuyZip VARCHAR(10),
  IN pBuyZipAddr VARCHAR(200), IN pBuyAddr VARCHAR(200), IN pBuyTel VARCHAR(30), IN pSaleEmpName VARCHAR(50),
  IN pSalePayGbn VARCHAR(20), IN pOwnMoveDay LONGTEXT,
  IN pOwnMoveName VARCHAR(50), IN pAttachCnt LONGTEXT, IN pMortgageCnt LONGTEXT, IN pTaxGbn VARCHAR(20),
  IN pOldGoodNo VARCHAR(20), IN pOldShowAmt LONGTEXT, IN pOldSaleAmt LONGTEXT,
  IN pOldSaleCustomerNo VARCHAR(20), IN pOldSaleName VARCHAR(100), IN pOldSaleCustomerGbn VARCHAR(10),
  IN pOldSaleJumin VARCHAR(255), IN pOldSaleTel VARCHAR(30), IN pOldSaleZip VARCHAR(10),
  IN pOldSaleZipAddr VARCHAR(200), IN pOldSaleAddr VARCHAR(200), IN pOldConDay LONGTEXT,
  IN pOldConPay LONGTEXT, IN pOldMidDay LONGTEXT, IN pOldMidPay LONGTEXT, IN pOldLastDay LONGTEXT,
  IN pOldLastPay LONGTEXT, IN pOldSpcInfo TEXT, IN pOldOwnMoveDay LONGTEXT, IN pOldOwnMoveName VARCHAR(50),
  IN pOldAttachCnt LONGTEXT, IN pOldMortgageCnt LONGTEXT, IN pSaleGbn VARCHAR(10),
  IN pOld_OldCarNo VARCHAR(20), IN pOld_GoodNo VARCHAR(20),
  IN pOldSaleDay LONGTEXT, IN pOldSaleNo VARCHAR(20), IN pOldConNo VARCHAR(20), IN pShowDay LONGTEXT,
  IN pOldShowDay LONGTEXT, IN pSaleDay LONGTEXT, IN pOldRegiDay LONGTEXT, IN pOldSaleLawCode VARCHAR(20),
  IN pSaleLawCode VARCHAR(20), IN pBuyLawCode VARCHAR(20), IN pRowVersion VARCHAR(20))
BEGIN
  DECLARE vGoodNo INT;
  DECLARE vRowVersion INT;
  DECLARE vShop VARCHAR(10) DEFAULT pShopNo;
  DECLARE vBaseNo INT;
  DECLARE vState VARCHAR(10);
  DECLARE vSaleNo INT;
  DECLARE vConNo VARCHAR(20);
  DECLARE vShowAmt VARCHAR(15);
  DECLARE vOldGoodNo INT;
  DECLARE vOldConNo VARCHAR(20);
  DECLARE vOwn TINYINT;
  DECLARE vBuyGbn VARCHAR(10);
  DECLARE vOldKind VARCHAR(100);
  DECLARE vKind VARCHAR(100) DEFAULT pBuyCustomerGbn;
  DECLARE vOldPoint INT;
  DECLARE vNewPoint INT;
  DECLARE vMin INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_AmountCheck(pShowAmt, 99999999999, '제시금액');
  CALL QUORVEN.SP_AmountCheck(pExpAmt, 99999999999, '광고예정가');
  CALL QUORVEN.SP_AmountCheck(pKm, 9999999, '주행거리');
  CALL QUORVEN.SP_AmountCheck(pBackTax, 99999999999, '체납세액');
  CALL QUORVEN.SP_AmountCheck(pPenalTax, 99999999999, '체납벌과금액');
  CALL QUORVEN.SP_AmountCheck(pDebit, 99999999999, '저당설정가액');
  CALL QUORVEN.SP_AmountCheck(pCredit, 99999999999, '할부채무액');
  CALL QUORVEN.SP_AmountCheck(pSaleAmt, 99999999999, '매도금액');
  CALL QUORVEN.SP_AmountCheck(pSaleCommi, 99999999999, '매도인수수료');
  CALL QUORVEN.SP_AmountCheck(pBuyCommi, 99999999999, '매수인수수료');
  CALL QUORVEN.SP_AmountCheck(pManageAmt, 99999999999, '관리 비용');
  CALL QUORVEN.SP_AmountCheck(pRegiCommi, 99999999999, '등록대행수수료');
  CALL QUORVEN.SP_AmountCheck(pRegiAmt, 99999999999, '비영업용취등록세');
  CALL QUORVEN.SP_AmountCheck(pCapitalAmt, 99999999999, '할부금액');
  CALL QUORVEN.SP_AmountCheck(pCardAmt, 99999999999, '카드금액');
  CALL QUORVEN.SP_AmountCheck(pConPay, 99999999999, '계약금');
  CALL QUORVEN.SP_AmountCheck(pMidPay, 99999999999, '중도금');
  CALL QUORVEN.SP_AmountCheck(pLastPay, 99999999999, '잔금');
  CALL QUORVEN.SP_AmountCheck(pAttachCnt, 999, '압류건수');
  CALL QUORVEN.SP_AmountCheck(pMortgageCnt, 999, '저당건수');
  CALL QUORVEN.SP_AmountCheck(pNumcc, 99999, '배기량');
  CALL QUORVEN.SP_AmountCheck(pOldShowAmt, 99999999999, '매입 제시금액');
  CALL QUORVEN.SP_AmountCheck(pOldSaleAmt, 99999999999, '매입금액');
  CALL QUORVEN.SP_AmountCheck(pOldConPay, 99999999999, '매입 계약금');
  CALL QUORVEN.SP_AmountCheck(pOldMidPay, 99999999999, '매입 중도금');
  CALL QUORVEN.SP_AmountCheck(pOldLastPay, 99999999999, '매입 잔금');
  CALL QUORVEN.SP_AmountCheck(pOldAttachCnt, 999, '매입 압류건수');
  CALL QUORVEN.SP_AmountCheck(pOldMortgageCnt, 999, '매입 저당건수');
  CALL SP_JH_CarCheckNoValid(pCarCheckNo);
  CALL QUORVEN.SP_PastDayCheck(pFirstDay, '최초등록일');
  CALL QUORVEN.SP_PastDayCheck(pCarCheckDay, '성능점검일');
  CALL QUORVEN.SP_PastDayCheck(pShowDay, '제시일');
  CALL QUORVEN.SP_PastDayCheck(pSaleDay, '매도일');
  CALL QUORVEN.SP_PastDayCheck(pConDay, '계약일');
  CALL QUORVEN.SP_PastDayCheck(pRegiDay, '이전등록일');
  CALL QUORVEN.SP_PastDayCheck(pOldShowDay, '매입 제시일');
  CALL QUORVEN.SP_PastDayCheck(pOldSaleDay, '매입일');
  CALL QUORVEN.SP_PastDayCheck(pOldConDay, '매입 계약일');
  CALL QUORVEN.SP_PastDayCheck(pOldRegiDay, '상사매입 이전일');
  CALL QUORVEN.SP_DayCheck(pCheckStartDay, '검사유효기간 시작일', FALSE);
  CALL QUORVEN.SP_DayCheck(pCheckEndDay, '검사유효기간 종료일', FALSE);
  CALL QUORVEN.SP_DayCheck(pInsureEndDay, '보험만료일', FALSE);
  CALL QUORVEN.SP_DayCheck(pTotInsureStartDay, '보험 시작일', FALSE);
  CALL QUORVEN.SP_DayCheck(pTotInsureEndDay, '보험 종료일', FALSE);
  CALL QUORVEN.SP_DayCheck(pMidDay, '중도금 지급일', FALSE);
  CALL QUORVEN.SP_DayCheck(pLastDay, '잔금 지급일', FALSE);
  CALL QUORVEN.SP_DayCheck(pOwnMoveDay, '인도일', FALSE);
  CALL QUORVEN.SP_DayCheck(pOldMidDay, '매입 중도금 지급일', FALSE);
  CALL QUORVEN.SP_DayCheck(pOldLastDay, '매입 잔금 지급일', FALSE);
  CALL QUORVEN.SP_DayCheck(pOldOwnMoveDay, '매입 인도일', FALSE);
  START TRANSACTION;
  CALL SP_JH_ShopKnown(vShop);
  SELECT GoodNo, BaseNo, State, SaleNo, ConNo, ShowAmt, RowVersion, BuyGbn, BuyCustomerGbn
    INTO vGoodNo, vBaseNo, vState, vSaleNo, vConNo, vShowAmt, vRowVersion, vBuyGbn, vOldKind
    FROM TBL_JH_DemoMaster
   WHERE GoodNo = FN_JH_Num(pGoodNo) AND BaseNo = FN_JH_Num(pBaseNo) AND ShopNo = vShop
     AND GovNo = pGovNo FOR UPDATE;
  IF vGoodNo IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  IF vState IN ('상사매입', '삭제') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '수정할 수 없는 대장입니다.';
  END IF;
  IF vState <> IFNULL(pState, '') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '차량 상태가 바뀌었습니다. 다시 조회하세요.';
  END IF;
  -- The record as the window loaded it: a change saved since then is not overwritten.
  IF NOT (vRowVersion <=> FN_JH_Num(pRowVersion)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '다른 곳에서 대장이 수정 되었습니다. 다시 조회 후 수정하세요.';
  END IF;
  IF TRIM(IFNULL(pOldGoodNo, '')) <> '' THEN
    SELECT GoodNo, ConNo INTO vOldGoodNo, vOldConNo FROM TBL_JH_DemoMaster
     WHERE GoodNo = FN_JH_Num(pOldGoodNo) AND ShopNo = vShop AND BaseNo = vBaseNo AND State = '상사매입'
       FOR UPDATE;
    IF vOldGoodNo IS NULL THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '상사매입 대장을 찾을 수 없습니다.';
    END IF;
  END IF;
  SET vOwn = (vSaleNo IS NOT NULL OR vOldGoodNo IS NULL);
  -- A sold car keeps a buyer kind, and one with the charge its sale was booked with: a change of
  -- kind that would have charged the sale otherwise is refused.
  CALL SP_JH_BuyerKindCheck(vKind, vBuyGbn = '상사', vSaleNo IS NULL);
  IF vSaleNo IS NOT NULL THEN
    CALL SP_JH_SaleChargeOf(vShop, QUORVEN.FN_Trimmed(vOldKind), vBuyGbn, vOldPoint, vMin);
    CALL SP_JH_SaleChargeOf(vShop, vKind, vBuyGbn, vNewPoint, vMin);
    IF vOldPoint <> vNewPoint THEN
      SIGNAL SQLSTATE '45000'
        SET MESSAGE_TEXT = '매도신고 포인트가 달라지는 매수인 구분으로는 수정할 수 없습니다.';
    END IF;
  END IF;

  -- The plate is kept as stored (the window shows it read-only): a plate changes only through the
  -- actions that check it.
  UPDATE TBL_JH_DemoMaster
     SET ShowEmpNo = FN_JH_Num(pShowEmpNo), ShowEmpName = pShowEmpName, CarKind = pCarKind,
         JesiModelCode = FN_JH_Num(pJesiModelCode), JesiModelName = pJesiModelName, CarCode = FN_JH_Num(pCarCode),
         CarName = pCarName, ModelCode = FN_JH_Num(pModelCode), OldModelCode = FN_JH_Num(pOldModelCode),
         ModelName = pModelName, GradeCode = FN_JH_Num(pGradeCode), GradeName = pGradeName, YYMM = pYYMM,
         Color = pColor, FrameNo = pFrameNo, CheckStartDay = pCheckStartDay, CheckEndDay = pCheckEndDay,
         FirstDay = pFirstDay, SaleEmpNo = FN_JH_Num(pSaleEmpNo), SaleCustomerNo = FN_JH_Num(pSaleCustomerNo),
         SaleName = pSaleName, SaleCustomerGbn = pSaleCustomerGbn, SaleJumin = pSaleJumin, SaleTel = pSaleTel,
         SaleZip = pSaleZip, SaleZipAddr = pSaleZipAddr, SaleAddr = pSaleAddr,
         BuyCustomerNo = FN_JH_Num(pBuyCustomerNo), ShowAmt = pShowAmt, ExpAmt = pExpAmt, CarType = pCarType,
         EnginType = pEnginType, Gas = pGas, AutoGbn = pAutoGbn, Km = pKm, Numcc = pNumcc, BackTax = pBackTax,
         PenalTax = pPenalTax, Debit = pDebit, Credit = pCredit, InsureCompany = pInsureCompany,
         InsureEndDay = pInsureEndDay, SagoMemo = pSagoMemo, JesiBigo = pJesiBigo, CarCheckNo = TRIM(pCarCheckNo),
         CarCheckDay = pCarCheckDay, ConNo = TRIM(pConNo), DemoYN = pDemoYN, SaleAmt = pSaleAmt,
         SaleCommi = pSaleCommi, BuyCommi = pBuyCommi, ManageAmt = pManageAmt,
         NewCarNo = IF(vOwn, pNewCarNo, NewCarNo), RegiDay = IF(vOwn, pRegiDay, RegiDay),
         RegiType = IF(vOwn, pRegiType, RegiType), RegiGbn = IF(vOwn, pRegiGbn, RegiGbn),
         RegiCommi = IF(vOwn, pRegiCommi, RegiCommi), RegiAmt = IF(vOwn, pRegiAmt, RegiAmt),
         TaxGbn = IF(vOwn, pTaxGbn, TaxGbn),
         OutShopNo = pOutShopNo, OutShopName = pOutShopName, OutEmpNo = FN_JH_Num(pOutEmpNo),
         OutEmpName = pOutEmpName, OutSaleInfo = pOutSaleInfo, TotInsureCompany = pTotInsureCompany,
         TotInsureNo = pTotInsureNo, TotInsureStartDay = pTotInsureStartDay, TotInsureEndDay = pTotInsureEndDay,
         CapitalCompany = pCapitalCompany, CapitalAmt = pCapitalAmt, CardCompany = pCardCompany,
         CardAmt = pCardAmt, ConDay = pConDay, ConPay = pConPay, MidDay = pMidDay, MidPay = pMidPay,
         LastDay = pLastDay, LastPay = pLastPay, SpcInfo = pSpcInfo, BuyName = pBuyName,
         BuyCustomerGbn = vKind, BuyJumin = pBuyJumin, BuyZip = pBuyZip, BuyZipAddr = pBuyZipAddr,
         BuyAddr = pBuyAddr, BuyTel = pBuyTel, SaleEmpName = pSaleEmpName, SalePayGbn = pSalePayGbn,
         OwnMoveDay = pOwnMoveDay, OwnMoveName = pOwnMoveName, AttachCnt = pAttachCnt,
         MortgageCnt = pMortgageCnt, SaleGbn = pSaleGbn, ShowDay = pShowDay, SaleDay = pSaleDay,
         SaleLawCode = pSaleLawCode, BuyLawCode = pBuyLawCode, InDate = QUORVEN.FN_ServerNow()
   WHERE GoodNo = vGoodNo;
  IF NOT (IFNULL(vConNo, '') <=> TRIM(IFNULL(pConNo, ''))) THEN
    CALL SP_JH_UseConNoSet(vShop, vGoodNo, pConNo);
  END IF;

  IF vOldGoodNo IS NOT NULL THEN
    UPDATE TBL_JH_DemoMaster
       SET ShowAmt = pOldShowAmt, SaleAmt = pOldSaleAmt, SaleCustomerNo = FN_JH_Num(pOldSaleCustomerNo),
           SaleName = pOldSaleName, SaleCustomerGbn = pOldSaleCustomerGbn, SaleJumin = pOldSaleJumin,
           SaleTel = pOldSaleTel, SaleZip = pOldSaleZip, SaleZipAddr = pOldSaleZipAddr, SaleAddr = pOldSaleAddr,
           ConDay = pOldConDay, ConPay = pOldConPay, MidDay = pOldMidDay, MidPay = pOldMidPay,
           LastDay = pOldLastDay, LastPay = pOldLastPay, SpcInfo = pOldSpcInfo, OwnMoveDay = pOldOwnMoveDay,
           OwnMoveName = pOldOwnMoveName, AttachCnt = pOldAttachCnt, MortgageCnt = pOldMortgageCnt,
           SaleDay = pOldSaleDay, ConNo = TRIM(pOldConNo), ShowDay = pOldShowDay,
           SaleLawCode = pOldSaleLawCode, RegiDay = IF(vOwn, pOldRegiDay, pRegiDay),
           NewCarNo = IF(vOwn, NewCarNo, pNewCarNo), RegiType = IF(vOwn, RegiType, pRegiType),
           RegiGbn = IF(vOwn, RegiGbn, pRegiGbn), RegiCommi = IF(vOwn, RegiCommi, pRegiCommi),
           RegiAmt = IF(vOwn, RegiAmt, pRegiAmt), TaxGbn = IF(vOwn, TaxGbn, pTaxGbn), InDate = QUORVEN.FN_ServerNow()
     WHERE GoodNo = vOldGoodNo;
    IF NOT (IFNULL(vOldConNo, '') <=> TRIM(IFNULL(pOldConNo, ''))) THEN
      CALL SP_JH_UseConNoSet(vShop, vOldGoodNo, pOldConNo);
    END IF;
  END IF;

  -- A presented (or register) car is listed with what was saved.
  IF vState LIKE '제시%' OR vState = '원부' THEN
    CALL SP_JH_ListingSave(vGoodNo, IF(vState = '원부', '원부', '광고제시'), '대장수정',
                           NOT (IFNULL(vShowAmt, '') <=> IFNULL(pShowAmt, '')));
  END IF;
  COMMIT;
END//

-- Listing editor: the advertised data of one listing of the dealer; the record keeps the
-- catalogue choice and the advertising consent.
CREATE PROCEDURE SP_JH_OnCarInSave(
  IN pGovNo VARCHAR(10), IN pShopNo VARCHAR(10), IN pBaseNo VARCHAR(20), IN pGoodNo VARCHAR(20),
  IN pDemoNo VARCHAR(20), IN pEmpNo VARCHAR(20), IN pEmpName VARCHAR(50), IN pJesiModelCode VARCHAR(20),
  IN pCarCode VARCHAR(20), IN pCarName VARCHAR(100), IN pModelCode VARCHAR(20), IN pModelName VARCHAR(100),
  IN pGradeCode VARCHAR(20), IN pGradeName VARCHAR(100), IN pAutoGbn VARCHAR(20), IN pGas VARCHAR(20),
  IN pColor VARCHAR(30), IN pYYMM VARCHAR(4), IN pKm LONGTEXT, IN pDemoAmt LONGTEXT,
  IN pCarCheckNo LONGTEXT, IN pSagoMemo VARCHAR(500), IN pAttachCnt LONGTEXT, IN pMortgageCnt LONGTEXT,
  IN pArrearBigo VARCHAR(200), IN pCarOption VARCHAR(300), IN pCarDetailOption TEXT, IN pDemoYN VARCHAR(1),
  IN pNumcc LONGTEXT, IN pState VARCHAR(10), IN pLineDemo VARCHAR(200))
BEGIN
  DECLARE vShop VARCHAR(10) DEFAULT pShopNo;
  DECLARE vDemoNo INT;
  DECLARE vGoodNo INT;
  DECLARE vState VARCHAR(10);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL QUORVEN.SP_AmountCheck(pKm, 9999999, '주행거리');
  CALL QUORVEN.SP_AmountCheck(pDemoAmt, 999999999, '광고가격');
  CALL QUORVEN.SP_AmountCheck(pAttachCnt, 999, '압류건수');
  CALL QUORVEN.SP_AmountCheck(pMortgageCnt, 999, '저당건수');
  CALL QUORVEN.SP_AmountCheck(pNumcc, 99999, '배기량');
  CALL SP_JH_CarCheckNoValid(pCarCheckNo);
  START TRANSACTION;
  CALL SP_JH_ShopKnown(vShop);
  SELECT DemoNo INTO vDemoNo FROM QUORVEN.TBL_Car_DemoMaster
   WHERE DemoNo = FN_JH_Num(pDemoNo) AND ShopNo = vShop AND GovDB = DATABASE() AND DemoType <> '팔린매물'
     FOR UPDATE;
  IF vDemoNo IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '매물을 찾을 수 없습니다.';
  END IF;
  SELECT GoodNo, State INTO vGoodNo, vState FROM TBL_JH_DemoMaster
   WHERE DemoNo = vDemoNo AND ShopNo = vShop
     AND (GoodNo = FN_JH_Num(pGoodNo) OR FN_JH_Num(pGoodNo) IS NULL)
   ORDER BY InDate DESC LIMIT 1 FOR UPDATE;
  IF vGoodNo IS NOT NULL AND vState <> IFNULL(pState, '') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '차량 상태가 바뀌었습니다. 다시 조회하세요.';
  END IF;
  UPDATE QUORVEN.TBL_Car_DemoMaster
     SET EmpNo = FN_JH_Num(pEmpNo), EmpName = pEmpName,
         EmpMobileNum = (SELECT MobileNum FROM TBL_JH_Employee WHERE ShopNo = vShop AND EmpNo = FN_JH_Num(pEmpNo)),
         JesiModelCode = FN_JH_Num(pJesiModelCode),
         CarCode = FN_JH_Num(pCarCode), CarName = pCarName, ModelCode = FN_JH_Num(pModelCode),
         ModelName = pModelName, GradeCode = FN_JH_Num(pGradeCode), GradeName = pGradeName, AutoGbn = pAutoGbn,
         Gas = pGas, Color = pColor, YYMM = pYYMM, Km = FN_JH_Num(pKm), DemoAmt = IFNULL(FN_JH_Num(pDemoAmt), 0),
         CarCheckNo = TRIM(pCarCheckNo), SagoMemo = pSagoMemo, AttachCnt = FN_JH_Num(pAttachCnt),
         MortgageCnt = FN_JH_Num(pMortgageCnt), ArrearBigo = pArrearBigo, CarOption = pCarOption,
         CarDetailOption = pCarDetailOption, DemoYN = IFNULL(pDemoYN, 'N'), Numcc = FN_JH_Num(pNumcc),
         LineDemo = pLineDemo, LastProcess = '매물수정', InDate = QUORVEN.FN_ServerNow()
   WHERE DemoNo = vDemoNo AND GovDB = DATABASE();
  IF vGoodNo IS NOT NULL THEN
    UPDATE TBL_JH_DemoMaster
       SET CarCode = FN_JH_Num(pCarCode), CarName = pCarName, ModelCode = FN_JH_Num(pModelCode),
           ModelName = pModelName, GradeCode = FN_JH_Num(pGradeCode), GradeName = pGradeName, DemoYN = pDemoYN,
           InDate = QUORVEN.FN_ServerNow()
     WHERE GoodNo = vGoodNo;
  END IF;
  COMMIT;
  SELECT vDemoNo AS DemoNo, vGoodNo AS GoodNo;
END//

CREATE PROCEDURE SP_JH_CarPlateSave(
  IN pGoodNo VARCHAR(20), IN pBaseNo VARCHAR(20), IN pShopNo VARCHAR(10), IN pShopName VARCHAR(100),
  IN pPermitNo VARCHAR(50), IN pZip VARCHAR(10), IN pZipAddr VARCHAR(200), IN pAddr VARCHAR(200),
  IN pTopName VARCHAR(50), IN pTopJuminNo VARCHAR(255), IN pPlateGbn VARCHAR(10), IN pPlateDetail VARCHAR(20),
  IN pEmpName VARCHAR(50), IN pInDay LONGTEXT)
BEGIN
  DECLARE vGoodNo INT;
  DECLARE vShop VARCHAR(10) DEFAULT pShopNo;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF IFNULL(pPlateGbn, '') NOT IN ('불출', '영치') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '번호판 구분(불출/영치)이 올바르지 않습니다.';
  END IF;
  CALL QUORVEN.SP_PastDayCheck(pInDay, '의뢰일');
  START TRANSACTION;
  CALL SP_JH_ShopKnown(vShop);
  SELECT GoodNo INTO vGoodNo FROM TBL_JH_DemoMaster
   WHERE GoodNo = FN_JH_Num(pGoodNo) AND BaseNo = FN_JH_Num(pBaseNo) AND ShopNo = vShop;
  IF vGoodNo IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  INSERT INTO TBL_JH_CarPlate (BaseNo, GoodNo, ShopNo, InDay, PlateGbn, PlateDetail, EmpName, ShopName, PermitNo,
                               Zip, ZipAddr, Addr, TopName, TopJuminNo, InDate)
  VALUES (FN_JH_Num(pBaseNo), vGoodNo, vShop, pInDay, pPlateGbn, pPlateDetail, pEmpName, pShopName, pPermitNo,
          pZip, pZipAddr, pAddr, pTopName, pTopJuminNo, QUORVEN.FN_ServerNow());
  COMMIT;
END//

-- Appends one booking to the dealer's point ledger and returns the new balance. The dealer's
-- counter row serialises bookings, so the balance read is always that of the last committed booking,
-- and a check against it holds until the booking commits. pMinBalance: the balance the dealer must
-- hold before the booking (NULL: none).
CREATE PROCEDURE SP_JH_PointBook(
  IN pShopNo VARCHAR(10), IN pAmtGbn VARCHAR(10), IN pPoint INT, IN pMinBalance INT, IN pPrgGbn VARCHAR(20),
  IN pInAmt INT, IN pBigo VARCHAR(200), IN pInGbn VARCHAR(20), IN pInday VARCHAR(8),
  IN pBankName VARCHAR(50), IN pBankOnwer VARCHAR(50), IN pBankNo VARCHAR(50), IN pOldCarNo VARCHAR(30),
  OUT pBalance INT)
  COMMENT 'inner'
BEGIN
  DECLARE vBalance INT DEFAULT 0;
  DECLARE vLock INT;
  DECLARE vMessage VARCHAR(200);
  CALL SP_JH_InTransaction();
  CALL SP_JH_ShopKnown(pShopNo);
  CALL SP_JH_NextNo(pShopNo, 'Point', 0, vLock);
  SELECT TotalPoint INTO vBalance FROM TBL_JH_Point WHERE ShopNo = pShopNo ORDER BY Seq DESC LIMIT 1 FOR UPDATE;
  IF pMinBalance IS NOT NULL AND vBalance < pMinBalance THEN
    SET vMessage = CONCAT('사용할 수 있는 포인트가 ', FORMAT(vBalance, 0), ' 입니다\r\r충전후 사용 하세요.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
  END IF;
  IF vBalance + pPoint NOT BETWEEN -1000000000 AND 1000000000 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '포인트 잔액의 범위를 벗어났습니다.';
  END IF;
  SET vBalance = vBalance + pPoint;
  INSERT INTO TBL_JH_Point (ShopNo, InDay, Indate, AmtGbn, PrgGbn, Point, InAmt, Bigo, InGbn, BankName, BankOnwer,
                            BankNo, OldCarNo, TotalPoint)
  VALUES (pShopNo, pInday, QUORVEN.FN_ServerNow(), pAmtGbn, pPrgGbn, pPoint, pInAmt, pBigo, pInGbn,
          pBankName,
          pBankOnwer, pBankNo, pOldCarNo, vBalance);
  SET pBalance = vBalance;
END//

-- Books a use of points (AmtGbn "사용") and returns the new balance. The charge and the balance it
-- needs follow from the kind of use and the dealer's profile, whatever the caller sends: a register
-- lookup costs 100 points in association 10, where it needs 100 (elsewhere it is free); a photo
-- advertisement costs 5000 in association 14 for a dealer with the flag "J", unchecked, once per car
-- presented today. Point must be that charge. A sale's charge is booked by SP_JH_SaleSaveNew, a
-- top-up by SP_JH_PointCharge.
CREATE PROCEDURE SP_JH_PointSave(
  IN pShopNo VARCHAR(10), IN pAmtGbn VARCHAR(10), IN pPoint VARCHAR(15), IN pPrgGbn VARCHAR(20),
  IN pInAmt VARCHAR(15), IN pBigo VARCHAR(200), IN pInGbn VARCHAR(20), IN pInday LONGTEXT,
  IN pBankName VARCHAR(50), IN pBankOnwer VARCHAR(50), IN pBankNo VARCHAR(50), IN pOldCarNo VARCHAR(30))
BEGIN
  DECLARE vPoint BIGINT DEFAULT FN_JH_Num(pPoint);
  DECLARE vCharge INT;
  DECLARE vMin INT;
  DECLARE vGov VARCHAR(10) DEFAULT '';
  DECLARE vCheckYN VARCHAR(1) DEFAULT '';
  DECLARE vToday DATE DEFAULT QUORVEN.FN_ServerToday();
  DECLARE vLock INT;
  DECLARE vBalance INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF pShopNo IS NULL OR vPoint IS NULL OR vPoint NOT BETWEEN -1000000 AND 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '포인트 금액이 올바르지 않습니다.';
  END IF;
  IF IFNULL(pAmtGbn, '') <> '사용' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '포인트 사용만 등록할 수 있습니다.';
  END IF;
  IF TRIM(IFNULL(pInAmt, '')) <> '' AND IFNULL(FN_JH_Num(pInAmt), 1) <> 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '포인트 사용에는 입금액이 없습니다.';
  END IF;
  CALL QUORVEN.SP_PastDayCheck(pInday, '사용일');
  START TRANSACTION;
  CALL SP_JH_ShopKnown(pShopNo);
  SELECT TRIM(IFNULL(GovNo, '')), TRIM(IFNULL(CheckYN, '')) INTO vGov, vCheckYN
    FROM TBL_JH_ShopInfo WHERE ShopNo = pShopNo;
  IF pPrgGbn = '원부조회' THEN
    SET vCharge = IF(vGov = '10', -100, 0);
    SET vMin = IF(vGov = '10', 100, NULL);
  ELSEIF pPrgGbn = '사진광고' THEN
    IF vGov <> '14' OR vCheckYN <> 'J' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '사진광고 포인트를 차감하는 상사가 아닙니다.';
    END IF;
    -- Serialises the dealer's bookings before the count below.
    CALL SP_JH_NextNo(pShopNo, 'Point', 0, vLock);
    IF (SELECT COUNT(*) FROM TBL_JH_DemoMaster
         WHERE ShopNo = pShopNo AND FrameNo = pOldCarNo AND State IN ('제시(상사)', '제시(고객)')
           AND ShowDay = DATE_FORMAT(vToday, '%Y%m%d'))
       <= (SELECT COUNT(*) FROM TBL_JH_Point
            WHERE ShopNo = pShopNo AND PrgGbn = '사진광고' AND OldCarNo = pOldCarNo AND Indate >= vToday) THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '사진광고 포인트를 차감할 오늘 제시 차량이 없습니다.';
    END IF;
    SET vCharge = -5000;
    SET vMin = NULL;
  ELSE
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '포인트 사용 구분이 올바르지 않습니다.';
  END IF;
  IF vPoint <> vCharge THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '포인트 금액이 올바르지 않습니다.';
  END IF;
  CALL SP_JH_PointBook(pShopNo, '사용', vCharge, vMin, pPrgGbn, 0, pBigo, pInGbn, pInday, pBankName,
                       pBankOnwer, pBankNo, pOldCarNo, vBalance);
  COMMIT;
  SELECT vBalance AS TotalPoint;
END//

-- A paid top-up ("충전"): the association's administration books it; the association accounts have
-- no right to run it (comment 'admin', scripts/db). ChargeRef is the administration's reference of
-- the top-up: one that the dealer's rows already hold is refused, so a top-up run again (after a
-- lost answer or a killed run) is booked once.
CREATE PROCEDURE SP_JH_PointCharge(
  IN pShopNo VARCHAR(10), IN pPoint VARCHAR(15), IN pInAmt VARCHAR(15), IN pBigo VARCHAR(200),
  IN pInGbn VARCHAR(20), IN pInday VARCHAR(8), IN pBankName VARCHAR(50), IN pBankOnwer VARCHAR(50),
  IN pBankNo VARCHAR(50), IN pChargeRef VARCHAR(40))
  COMMENT 'admin'
BEGIN
  DECLARE vPoint BIGINT DEFAULT FN_JH_Num(pPoint);
  DECLARE vInAmt BIGINT DEFAULT IFNULL(FN_JH_Num(pInAmt), 0);
  DECLARE vRef VARCHAR(40) DEFAULT QUORVEN.FN_Trimmed(pChargeRef);
  DECLARE vBalance INT;
  DECLARE vSeq BIGINT;
  DECLARE vMessage VARCHAR(200);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF pShopNo IS NULL OR vPoint IS NULL OR vPoint NOT BETWEEN 1 AND 100000000
     OR vInAmt NOT BETWEEN 0 AND 2000000000 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '포인트 금액이 올바르지 않습니다.';
  END IF;
  IF IFNULL(vRef, '') = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '충전 참조번호가 없습니다.';
  END IF;
  START TRANSACTION;
  -- Booked under the dealer's point lock (SP_JH_NextNo), so the reference is looked up after it.
  CALL SP_JH_PointBook(pShopNo, '충전', vPoint, NULL, '충전', vInAmt, pBigo, pInGbn, pInday, pBankName,
                       pBankOnwer, pBankNo, NULL, vBalance);
  IF EXISTS (SELECT 1 FROM TBL_JH_Point WHERE ShopNo = pShopNo AND ChargeRef = vRef) THEN
    SET vMessage = CONCAT('충전 참조번호 ', vRef, '의 충전은 이미 기장되었습니다.');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
  END IF;
  SELECT MAX(Seq) INTO vSeq FROM TBL_JH_Point WHERE ShopNo = pShopNo;
  UPDATE TBL_JH_Point SET ChargeRef = vRef WHERE Seq = vSeq;
  COMMIT;
  SELECT vBalance AS TotalPoint;
END//

-- 0 valid, -1 not a number issued to the dealer, -2 already used, -3 no forms issued at all.
CREATE PROCEDURE SP_JH_ConNoCheck(IN pShopCode VARCHAR(10), IN pConNo VARCHAR(20))
BEGIN
  DECLARE vShop VARCHAR(10) DEFAULT pShopCode;
  DECLARE vConNo VARCHAR(20) DEFAULT TRIM(IFNULL(pConNo, ''));
  DECLARE vResult INT DEFAULT 0;
  IF NOT EXISTS (SELECT 1 FROM TBL_JH_ConNoIssue WHERE ShopNo = vShop) THEN
    SET vResult = -3;
  ELSEIF vConNo NOT REGEXP '^[0-9]{1,18}\\z'
      OR NOT EXISTS (SELECT 1 FROM TBL_JH_ConNoIssue
                      WHERE ShopNo = vShop AND CAST(vConNo AS UNSIGNED) BETWEEN StartConNo AND EndConNo) THEN
    SET vResult = -1;
  ELSEIF EXISTS (SELECT 1 FROM TBL_JH_UseConNo WHERE ShopNo = vShop AND ConNo = FN_JH_ConNoKey(vConNo)) THEN
    SET vResult = -2;
  END IF;
  SELECT vResult AS Result;
END//

DELIMITER ;
