-- Cash receipts: the log of every document the program had the cash-receipt service create, and
-- the management keys of those documents. A key is the dealer number, the year and a 7-digit
-- running number of that dealer and year, drawn from TBL_JH_NumberSeq ('CashBill') and never
-- below the log's highest number + 1. Each key is written to the log as pending ('응답 대기')
-- before the service is called and completed ('발행 완료') when the reply arrives, the reply's
-- message kept in ReplyMsg; the row of a call the service refused is removed, and a lost reply's
-- row keeps its key for the next attempt. State holds only those two values of the program's own.
-- A fee of a deal is the dealer's car (the GoodNo of its ledger rows) and the fee's flag
-- (SaleCashYN for the seller's fee, BuyCashYN for the buyer's fee or the sale price): whatever
-- ledger rows the deal has, it has at most one issued receipt of a fee that no cancel undid.

CREATE TABLE IF NOT EXISTS TBL_JH_CashBillSend_Log (
  MgKey        VARCHAR(24) NOT NULL,
  ShopNo       VARCHAR(10) NOT NULL,
  YYYY         CHAR(4) NOT NULL,
  KeyNo        CHAR(7) NOT NULL,
  State        VARCHAR(200) NULL,
  ReplyMsg     VARCHAR(200) NULL,
  SyncNo       VARCHAR(20) NULL,
  SaleGbn      VARCHAR(10) NULL,
  WorkNo       VARCHAR(20) NULL,
  CashSendGbn  VARCHAR(10) NULL,
  IdentityNum  VARCHAR(255) NULL,
  TotalAmt     VARCHAR(20) NULL,
  AmtTax       VARCHAR(20) NULL,
  ItemName     VARCHAR(100) NULL,
  CustomerName VARCHAR(100) NULL,
  BillGbn      VARCHAR(20) NULL,
  DocGbn       VARCHAR(10) NULL,
  OldMgKey     VARCHAR(24) NULL,
  InDate       DATETIME(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6),
  PRIMARY KEY (MgKey),
  KEY IX_CashBill_Key (ShopNo, YYYY, KeyNo),
  KEY IX_CashBill_Old (OldMgKey)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
-- Rows of an older schema hold the reply's message as their state: every row but a pending one was
-- completed by a successful reply, so its message moves to ReplyMsg and its state becomes '발행 완료'.
UPDATE TBL_JH_CashBillSend_Log SET ReplyMsg = IFNULL(State, ''), State = '발행 완료'
 WHERE ReplyMsg IS NULL AND IFNULL(State, '') <> '응답 대기';

DELIMITER //

-- The next management key of a dealer for the database's current year, used up at once. The
-- caller's transaction holds the dealer's counter row until it ends.
CREATE PROCEDURE SP_JH_CashBillNextKey(IN pShopNo VARCHAR(10), OUT pMgKey VARCHAR(24)) COMMENT 'inner'
BEGIN
  DECLARE vYear SMALLINT DEFAULT YEAR(QUORVEN.FN_ServerToday());
  DECLARE vNo BIGINT DEFAULT 0;
  DECLARE vLogNo BIGINT DEFAULT 0;
  CALL SP_JH_InTransaction();
  INSERT INTO TBL_JH_NumberSeq (ShopNo, NumGbn, NumYear, LastNo) VALUES (pShopNo, 'CashBill', vYear, 0)
    ON DUPLICATE KEY UPDATE LastNo = LastNo;
  SELECT LastNo INTO vNo FROM TBL_JH_NumberSeq
   WHERE ShopNo = pShopNo AND NumGbn = 'CashBill' AND NumYear = vYear FOR UPDATE;
  SELECT IFNULL(MAX(CAST(KeyNo AS UNSIGNED)), 0) INTO vLogNo FROM TBL_JH_CashBillSend_Log
   WHERE ShopNo = pShopNo AND YYYY = LPAD(vYear, 4, '0');
  SET vNo = GREATEST(vNo, vLogNo) + 1;
  IF vNo > 9999999 THEN
    SIGNAL SQLSTATE '45000'
      SET MESSAGE_TEXT = '올해 발행할 수 있는 현금영수증 관리번호(9999999건)를 모두 사용했습니다.';
  END IF;
  UPDATE TBL_JH_NumberSeq SET LastNo = vNo
   WHERE ShopNo = pShopNo AND NumGbn = 'CashBill' AND NumYear = vYear;
  SET pMgKey = CONCAT(pShopNo, LPAD(vYear, 4, '0'), LPAD(vNo, 7, '0'));
END//

-- Refuses a sales-ledger number (SyncNo) that is neither empty (a receipt of no ledger row) nor a
-- whole number: "2.0" must not pass for "no ledger row" and slip past the row's receipt flag.
CREATE PROCEDURE SP_JH_CashBillSyncNoCheck(IN pSyncNo VARCHAR(20)) COMMENT 'inner'
BEGIN
  IF TRIM(IFNULL(pSyncNo, '')) <> '' AND TRIM(pSyncNo) NOT REGEXP '^[0-9]{1,18}\\z' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '판매관리 번호가 올바르지 않습니다.';
  END IF;
END//

-- Refuses a receipt kind (BillGbn) the ledger does not know: a receipt of a ledger row is for the
-- seller's fee ("매도인수수료", the row's SaleCashYN) or the buyer's fee or sale price
-- ("매수인수수료", "판매금액", BuyCashYN); a free receipt is "별도" (or empty).
CREATE PROCEDURE SP_JH_CashBillKindCheck(IN pSyncNo VARCHAR(20), IN pBillGbn VARCHAR(20)) COMMENT 'inner'
BEGIN
  IF NOT (IFNULL(pBillGbn, '') IN ('매도인수수료', '매수인수수료', '판매금액')
          OR (IFNULL(FN_JH_Num(pSyncNo), 0) = 0 AND IFNULL(pBillGbn, '') IN ('별도', ''))) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '현금영수증 발행 구분이 올바르지 않습니다.';
  END IF;
END//

-- Holds the dealer's cash-receipt counter until the caller's transaction ends, so that two
-- installations of one dealer look for a pending receipt one after the other. Called before the
-- transaction reads anything, so that its reads see what the counter's last holder committed.
CREATE PROCEDURE SP_JH_CashBillLock(IN pShopNo VARCHAR(10)) COMMENT 'inner'
BEGIN
  DECLARE vYear SMALLINT DEFAULT YEAR(QUORVEN.FN_ServerToday());
  DECLARE vNo BIGINT DEFAULT 0;
  CALL SP_JH_InTransaction();
  INSERT INTO TBL_JH_NumberSeq (ShopNo, NumGbn, NumYear, LastNo) VALUES (pShopNo, 'CashBill', vYear, 0)
    ON DUPLICATE KEY UPDATE LastNo = LastNo;
  SELECT LastNo INTO vNo FROM TBL_JH_NumberSeq
   WHERE ShopNo = pShopNo AND NumGbn = 'CashBill' AND NumYear = vYear FOR UPDATE;
END//

-- Refuses a management key that is not the dealer's: one the log holds for another dealer, or one
-- not made of the dealer number, a year and a 7-digit number.
CREATE PROCEDURE SP_JH_CashBillOwnKey(IN pShopNo VARCHAR(10), IN pMgKey VARCHAR(24)) COMMENT 'inner'
BEGIN
  IF CHAR_LENGTH(IFNULL(pMgKey, '')) <= 11 OR LEFT(pMgKey, CHAR_LENGTH(pMgKey) - 11) <> IFNULL(pShopNo, '')
     OR EXISTS (SELECT 1 FROM TBL_JH_CashBillSend_Log WHERE MgKey = pMgKey AND ShopNo <> pShopNo) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '현금영수증 내역을 찾을 수 없습니다.';
  END IF;
END//

-- Refuses a second receipt of a deal's fee: the ledger row pSync must be the dealer's, and no row of
-- its deal (the dealer's rows of the same car) has the fee's flag 'Y', nor does the log hold an
-- issued receipt of the fee of any row of the deal that no cancel or revocation undid.
CREATE PROCEDURE SP_JH_CashBillNotIssued(IN pShopNo VARCHAR(10), IN pSync BIGINT, IN pBillGbn VARCHAR(20))
  COMMENT 'inner'
BEGIN
  DECLARE vSeller BOOLEAN DEFAULT IFNULL(pBillGbn, '') = '매도인수수료';
  DECLARE vGood INT DEFAULT NULL;
  SELECT MAX(GoodNo) INTO vGood FROM TBL_JH_Sale_Manager WHERE SyncNo = pSync AND ShopNo = pShopNo;
  IF vGood IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '판매관리 내역을 찾을 수 없습니다.';
  END IF;
  IF EXISTS (SELECT 1 FROM TBL_JH_Sale_Manager
              WHERE ShopNo = pShopNo AND GoodNo = vGood AND IF(vSeller, SaleCashYN, BuyCashYN) = 'Y')
     OR EXISTS (
       SELECT 1 FROM TBL_JH_CashBillSend_Log L
         JOIN TBL_JH_Sale_Manager S ON S.SyncNo = FN_JH_Num(L.SyncNo) AND S.ShopNo = pShopNo AND S.GoodNo = vGood
        WHERE L.ShopNo = pShopNo AND L.DocGbn = '일반' AND L.State = '발행 완료'
          AND (IFNULL(L.BillGbn, '') = '매도인수수료') = vSeller
          AND NOT EXISTS (SELECT 1 FROM TBL_JH_CashBillSend_Log C
                           WHERE C.ShopNo = pShopNo AND C.DocGbn = '취소' AND C.OldMgKey = L.MgKey
                             AND C.State = '발행 완료')) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '이미 현금영수증이 발행된 내역입니다.';
  END IF;
END//

-- The ledger row and kind a cancel or revocation of pOldMgKey acts on: those of the dealer's issued
-- receipt under that key, whatever the caller says; both empty for a key the log holds no issued
-- receipt of (a cancelling document, or a receipt of the dealer's at the service only).
CREATE PROCEDURE SP_JH_CashBillReceiptOf(IN pShopNo VARCHAR(10), IN pOldMgKey VARCHAR(24),
                                         OUT pSyncNo VARCHAR(20), OUT pBillGbn VARCHAR(20)) COMMENT 'inner'
BEGIN
  SET pSyncNo = '', pBillGbn = '';
  SELECT IFNULL(SyncNo, ''), IFNULL(BillGbn, '') INTO pSyncNo, pBillGbn FROM TBL_JH_CashBillSend_Log
   WHERE MgKey = pOldMgKey AND ShopNo = pShopNo AND DocGbn = '일반' AND State = '발행 완료'
   ORDER BY InDate LIMIT 1;
END//

-- Refuses a cancel (by the issue dialog or the receipt list) of pOldMgKey when that key is itself a
-- cancelling document, or when a cancel of it other than pMgKey is already recorded ('발행 완료').
CREATE PROCEDURE SP_JH_CashBillCancelable(IN pShopNo VARCHAR(10), IN pOldMgKey VARCHAR(24), IN pMgKey VARCHAR(24))
  COMMENT 'inner'
BEGIN
  IF EXISTS (SELECT 1 FROM TBL_JH_CashBillSend_Log WHERE MgKey = pOldMgKey AND DocGbn = '취소') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '취소 현금영수증은 발행취소할 수 없습니다.';
  END IF;
  IF EXISTS (SELECT 1 FROM TBL_JH_CashBillSend_Log
              WHERE ShopNo = pShopNo AND DocGbn = '취소' AND OldMgKey = pOldMgKey AND State = '발행 완료'
                AND MgKey <> IFNULL(pMgKey, '')) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '이미 발행취소된 현금영수증입니다.';
  END IF;
END//

-- Before the issue dialog calls the service: the management key of the receipt, written to the log
-- as pending ('응답 대기') with the values sent, until SP_JH_CashBillSendSave records the reply. A
-- receipt still pending from an earlier attempt whose reply was lost keeps its key: the dialog's
-- own key (pMgKey), else for a cancel the pending cancel of the same receipt (pOldMgKey), else for
-- a ledger row's receipt the pending one of that row and kind. Reused = 'Y' then, and the caller
-- asks the service whether that document exists before it calls again. A deal whose fee already has
-- its receipt (SP_JH_CashBillNotIssued) gets no second one. A cancel names the receipt it cancels
-- and takes that receipt's ledger row and kind (SP_JH_CashBillReceiptOf), not the caller's. Keys and
-- ledger rows of another dealer are refused.
CREATE PROCEDURE SP_JH_CashBillPending(
  IN pShopNo VARCHAR(10), IN pMgKey VARCHAR(24), IN pSyncNo VARCHAR(20), IN pSaleGbn VARCHAR(10),
  IN pWorkNo VARCHAR(20), IN pCashSendGbn VARCHAR(10), IN pIdentityNum VARCHAR(255), IN pTotalAmt VARCHAR(20),
  IN pAmtTax VARCHAR(20), IN pItemName VARCHAR(100), IN pCustomerName VARCHAR(100), IN pBillGbn VARCHAR(20),
  IN pDocGbn VARCHAR(10), IN pOldMgKey VARCHAR(24))
BEGIN
  DECLARE vSyncNo VARCHAR(20) DEFAULT pSyncNo;
  DECLARE vBillGbn VARCHAR(20) DEFAULT pBillGbn;
  DECLARE vSync BIGINT DEFAULT IFNULL(FN_JH_Num(pSyncNo), 0);
  DECLARE vCancel BOOLEAN DEFAULT IFNULL(pDocGbn, '') = '취소';
  DECLARE vKey VARCHAR(24) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL SP_JH_CashBillSyncNoCheck(pSyncNo);
  CALL SP_JH_CashBillKindCheck(pSyncNo, pBillGbn);
  START TRANSACTION;
  CALL SP_JH_CashBillLock(pShopNo);
  CALL SP_JH_ShopKnown(pShopNo);
  IF IFNULL(pMgKey, '') <> '' THEN
    CALL SP_JH_CashBillOwnKey(pShopNo, pMgKey);
  END IF;
  IF vCancel THEN
    IF IFNULL(pOldMgKey, '') = '' THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '현금영수증 내역을 찾을 수 없습니다.';
    END IF;
    CALL SP_JH_CashBillOwnKey(pShopNo, pOldMgKey);
    CALL SP_JH_CashBillCancelable(pShopNo, pOldMgKey, NULL);
    CALL SP_JH_CashBillReceiptOf(pShopNo, pOldMgKey, vSyncNo, vBillGbn);
    SET vSync = IFNULL(FN_JH_Num(vSyncNo), 0);
  END IF;
  IF vSync > 0 AND NOT EXISTS (SELECT 1 FROM TBL_JH_Sale_Manager WHERE SyncNo = vSync AND ShopNo = pShopNo) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '판매관리 내역을 찾을 수 없습니다.';
  END IF;
  SELECT MgKey INTO vKey FROM TBL_JH_CashBillSend_Log
   WHERE ShopNo = pShopNo AND State = '응답 대기'
     AND ((IFNULL(pMgKey, '') <> '' AND MgKey = pMgKey)
          OR (vCancel AND DocGbn = '취소' AND OldMgKey = pOldMgKey)
          OR (NOT vCancel AND vSync > 0 AND FN_JH_Num(SyncNo) = vSync AND BillGbn = pBillGbn
              AND DocGbn = pDocGbn))
   ORDER BY InDate LIMIT 1;
  IF vKey IS NOT NULL THEN
    COMMIT;
    SELECT vKey AS MgKey, 'Y' AS Reused;
  ELSE
    IF vSync > 0 AND NOT vCancel THEN
      CALL SP_JH_CashBillNotIssued(pShopNo, vSync, pBillGbn);
    END IF;
    CALL SP_JH_CashBillNextKey(pShopNo, vKey);
    INSERT INTO TBL_JH_CashBillSend_Log
        (MgKey, ShopNo, YYYY, KeyNo, State, SyncNo, SaleGbn, WorkNo, CashSendGbn, IdentityNum, TotalAmt, AmtTax,
         ItemName, CustomerName, BillGbn, DocGbn, OldMgKey, InDate)
    VALUES (vKey, pShopNo, SUBSTRING(vKey, CHAR_LENGTH(vKey) - 10, 4), RIGHT(vKey, 7), '응답 대기', vSyncNo,
            pSaleGbn, pWorkNo, pCashSendGbn, pIdentityNum, pTotalAmt, pAmtTax, pItemName, pCustomerName,
            vBillGbn, pDocGbn, pOldMgKey, QUORVEN.FN_ServerNow());
    COMMIT;
    SELECT vKey AS MgKey, 'N' AS Reused;
  END IF;
END//

-- A pending row whose call the service refused: nothing was created under its key.
CREATE PROCEDURE SP_JH_CashBillPendingDrop(IN pShopNo VARCHAR(10), IN pMgKey VARCHAR(24))
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  -- Under the dealer's lock, as every other step of its log: a drop beside a revocation's insert of
  -- the same log deadlocked without it.
  START TRANSACTION;
  CALL SP_JH_CashBillLock(pShopNo);
  DELETE FROM TBL_JH_CashBillSend_Log WHERE MgKey = pMgKey AND ShopNo = pShopNo AND State = '응답 대기';
  IF ROW_COUNT() = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '발행 대기 중인 관리번호가 아닙니다.';
  END IF;
  COMMIT;
END//

-- Before the receipt list revokes a receipt: the key of the revocation, written to the log as a
-- pending copy of the receipt's row ('취소', OldMgKey the receipt) until SP_JH_CashBillRevokeSave
-- records the reply (the revocation alone when the receipt has no row); a revocation of the
-- receipt still pending keeps its key (Reused = 'Y'). A cancelling document, a receipt already
-- revoked or cancelled (a '취소' row of it recorded as '발행 완료') and another dealer's key are refused.
CREATE PROCEDURE SP_JH_CashBillRevokePending(IN pShopNo VARCHAR(10), IN pOldMgKey VARCHAR(24))
BEGIN
  DECLARE vFound INT DEFAULT 0;
  DECLARE vKey VARCHAR(24) DEFAULT NULL;
  DECLARE vSyncNo VARCHAR(20) DEFAULT '';
  DECLARE vBillGbn VARCHAR(20) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL SP_JH_CashBillLock(pShopNo);
  CALL SP_JH_ShopKnown(pShopNo);
  CALL SP_JH_CashBillOwnKey(pShopNo, pOldMgKey);
  CALL SP_JH_CashBillCancelable(pShopNo, pOldMgKey, NULL);
  SELECT COUNT(*) INTO vFound FROM TBL_JH_CashBillSend_Log WHERE MgKey = pOldMgKey AND ShopNo = pShopNo;
  SELECT MgKey INTO vKey FROM TBL_JH_CashBillSend_Log
   WHERE ShopNo = pShopNo AND State = '응답 대기' AND DocGbn = '취소' AND OldMgKey = pOldMgKey
   ORDER BY InDate LIMIT 1;
  IF vKey IS NOT NULL THEN
    COMMIT;
    SELECT vKey AS MgKey, 'Y' AS Reused;
  ELSE
    CALL SP_JH_CashBillReceiptOf(pShopNo, pOldMgKey, vSyncNo, vBillGbn);
    CALL SP_JH_CashBillNextKey(pShopNo, vKey);
    INSERT INTO TBL_JH_CashBillSend_Log
        (MgKey, ShopNo, YYYY, KeyNo, State, SyncNo, SaleGbn, WorkNo, CashSendGbn, IdentityNum, TotalAmt, AmtTax,
         ItemName, CustomerName, BillGbn, DocGbn, OldMgKey, InDate)
    SELECT vKey, ShopNo, SUBSTRING(vKey, CHAR_LENGTH(vKey) - 10, 4), RIGHT(vKey, 7), '응답 대기', vSyncNo,
           SaleGbn, WorkNo, CashSendGbn, IdentityNum, TotalAmt, AmtTax, ItemName, CustomerName, vBillGbn, '취소',
           pOldMgKey, QUORVEN.FN_ServerNow()
      FROM TBL_JH_CashBillSend_Log WHERE MgKey = pOldMgKey AND ShopNo = pShopNo;
    IF vFound = 0 THEN
      -- A receipt of the dealer at the service without its own row: the revocation alone.
      INSERT INTO TBL_JH_CashBillSend_Log (MgKey, ShopNo, YYYY, KeyNo, State, DocGbn, OldMgKey, InDate)
      VALUES (vKey, pShopNo, SUBSTRING(vKey, CHAR_LENGTH(vKey) - 10, 4), RIGHT(vKey, 7), '응답 대기', '취소',
              pOldMgKey, QUORVEN.FN_ServerNow());
    END IF;
    COMMIT;
    SELECT vKey AS MgKey, 'N' AS Reused;
  END IF;
END//

-- Sets the receipt flag of a kind on every ledger row of the deal of the dealer's row pSyncNo (the
-- dealer's rows of the same car), so that a row the sync makes again carries it.
CREATE PROCEDURE SP_JH_CashBillFlag(IN pShopNo VARCHAR(10), IN pSyncNo BIGINT, IN pBillGbn VARCHAR(20),
                                    IN pFlag CHAR(1))
  COMMENT 'inner'
BEGIN
  DECLARE vGood INT DEFAULT NULL;
  CALL SP_JH_InTransaction();
  SELECT MAX(GoodNo) INTO vGood FROM TBL_JH_Sale_Manager
   WHERE SyncNo = pSyncNo AND ShopNo = pShopNo FOR UPDATE;
  IF vGood IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '판매관리 내역을 찾을 수 없습니다.';
  END IF;
  IF pBillGbn = '매도인수수료' THEN
    UPDATE TBL_JH_Sale_Manager SET SaleCashYN = pFlag, InDate = QUORVEN.FN_ServerNow()
     WHERE ShopNo = pShopNo AND GoodNo = vGood;
  ELSE
    UPDATE TBL_JH_Sale_Manager SET BuyCashYN = pFlag, InDate = QUORVEN.FN_ServerNow()
     WHERE ShopNo = pShopNo AND GoodNo = vGood;
  END IF;
END//

-- The issue dialog's record of an issued (or cancelling) receipt: its pending log row completed
-- ('발행 완료', the reply's message in ReplyMsg) and, for a receipt of a ledger row, its deal's flag
-- of the kind, by the document ('Y' for a receipt, 'N' for a cancel: the row and kind of the receipt
-- cancelled), together or not at all. The row is completed only with the values it was made pending
-- with, and the guards of SP_JH_CashBillPending run again here, where the row becomes issued: no
-- second receipt of a fee, no cancel of a cancel or twice.
CREATE PROCEDURE SP_JH_CashBillSendSave(
  IN pMgKey VARCHAR(24), IN pShopNo VARCHAR(10), IN pReplyMsg VARCHAR(200), IN pSyncNo VARCHAR(20),
  IN pSaleGbn VARCHAR(10), IN pWorkNo VARCHAR(20), IN pCashSendGbn VARCHAR(10), IN pIdentityNum VARCHAR(255),
  IN pTotalAmt VARCHAR(20), IN pAmtTax VARCHAR(20), IN pItemName VARCHAR(100), IN pCustomerName VARCHAR(100),
  IN pBillGbn VARCHAR(20), IN pDocGbn VARCHAR(10), IN pOldMgKey VARCHAR(24))
BEGIN
  DECLARE vCancel BOOLEAN DEFAULT IFNULL(pDocGbn, '') = '취소';
  DECLARE vSyncNo VARCHAR(20) DEFAULT pSyncNo;
  DECLARE vBillGbn VARCHAR(20) DEFAULT pBillGbn;
  DECLARE vSame INT DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL SP_JH_CashBillSyncNoCheck(pSyncNo);
  CALL SP_JH_CashBillKindCheck(pSyncNo, pBillGbn);
  CALL QUORVEN.SP_AmountCheck(pTotalAmt, 99999999999, '거래금액');
  CALL QUORVEN.SP_AmountCheck(pAmtTax, 99999999999, '부가세');
  START TRANSACTION;
  CALL SP_JH_CashBillLock(pShopNo);
  CALL SP_JH_ShopKnown(pShopNo);
  SELECT IFNULL(SyncNo, '') = IFNULL(pSyncNo, '') AND IFNULL(SaleGbn, '') = IFNULL(pSaleGbn, '')
         AND IFNULL(WorkNo, '') = IFNULL(pWorkNo, '') AND IFNULL(CashSendGbn, '') = IFNULL(pCashSendGbn, '')
         AND IFNULL(IdentityNum, '') = IFNULL(pIdentityNum, '') AND IFNULL(TotalAmt, '') = IFNULL(pTotalAmt, '')
         AND IFNULL(AmtTax, '') = IFNULL(pAmtTax, '') AND IFNULL(ItemName, '') = IFNULL(pItemName, '')
         AND IFNULL(CustomerName, '') = IFNULL(pCustomerName, '') AND IFNULL(BillGbn, '') = IFNULL(pBillGbn, '')
         AND IFNULL(DocGbn, '') = IFNULL(pDocGbn, '') AND IFNULL(OldMgKey, '') = IFNULL(pOldMgKey, '')
    INTO vSame FROM TBL_JH_CashBillSend_Log
   WHERE MgKey = pMgKey AND ShopNo = pShopNo AND State = '응답 대기' FOR UPDATE;
  IF NOT IFNULL(vSame, FALSE) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '발행 대기 중인 관리번호가 아닙니다.';
  END IF;
  IF vCancel THEN
    CALL SP_JH_CashBillCancelable(pShopNo, pOldMgKey, pMgKey);
    CALL SP_JH_CashBillReceiptOf(pShopNo, pOldMgKey, vSyncNo, vBillGbn);
  ELSEIF IFNULL(FN_JH_Num(vSyncNo), 0) > 0 THEN
    CALL SP_JH_CashBillNotIssued(pShopNo, FN_JH_Num(vSyncNo), vBillGbn);
  END IF;
  UPDATE TBL_JH_CashBillSend_Log SET State = '발행 완료', ReplyMsg = IFNULL(pReplyMsg, '') WHERE MgKey = pMgKey;
  IF IFNULL(FN_JH_Num(vSyncNo), 0) > 0 THEN
    CALL SP_JH_CashBillFlag(pShopNo, FN_JH_Num(vSyncNo), vBillGbn, IF(vCancel, 'N', 'Y'));
  END IF;
  COMMIT;
END//

-- The list's record of a revocation: its pending log row (SP_JH_CashBillRevokePending) completed
-- ('발행 완료', the reply's message in ReplyMsg), and the deal's flag of the revoked receipt's kind back
-- to 'N' when the revoked document is an issued receipt of a ledger row (SP_JH_CashBillReceiptOf).
CREATE PROCEDURE SP_JH_CashBillRevokeSave(IN pShopNo VARCHAR(10), IN pMgKey VARCHAR(24),
                                          IN pOldMgKey VARCHAR(24), IN pReplyMsg VARCHAR(200))
BEGIN
  DECLARE vSyncNo VARCHAR(20) DEFAULT '';
  DECLARE vBillGbn VARCHAR(20) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL SP_JH_CashBillLock(pShopNo);
  CALL SP_JH_ShopKnown(pShopNo);
  CALL SP_JH_CashBillCancelable(pShopNo, pOldMgKey, pMgKey);
  UPDATE TBL_JH_CashBillSend_Log
     SET State = '발행 완료', ReplyMsg = IFNULL(pReplyMsg, ''), InDate = QUORVEN.FN_ServerNow()
   WHERE MgKey = pMgKey AND ShopNo = pShopNo AND OldMgKey = pOldMgKey AND DocGbn = '취소'
     AND State = '응답 대기';
  IF ROW_COUNT() = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '발행 대기 중인 관리번호가 아닙니다.';
  END IF;
  CALL SP_JH_CashBillReceiptOf(pShopNo, pOldMgKey, vSyncNo, vBillGbn);
  IF IFNULL(FN_JH_Num(vSyncNo), 0) > 0 THEN
    CALL SP_JH_CashBillFlag(pShopNo, FN_JH_Num(vSyncNo), vBillGbn, 'N');
  END IF;
  COMMIT;
END//

DELIMITER ;
