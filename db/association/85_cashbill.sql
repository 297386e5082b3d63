-- Cash receipts: the log of every document the program had the cash-receipt service create, and
-- the management keys of those documents. A key is the dealer number, the year and a 7-digit
-- running number of that dealer and year, drawn from TBL_JH_NumberSeq ('CashBill') and never
-- below the log's highest number + 1. A drawn key is used once: a call that fails leaves a gap.

CREATE TABLE TBL_JH_CashBillSend_Log (
  MgKey        VARCHAR(24) NOT NULL,
  ShopNo       VARCHAR(10) NOT NULL,
  YYYY         CHAR(4) NOT NULL,
  KeyNo        CHAR(7) NOT NULL,
  State        VARCHAR(200) NULL,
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
) ENGINE = InnoDB;

DELIMITER //

-- The next management key of a dealer for the database's current year, in one column MgKey.
CREATE PROCEDURE SP_JH_CashBillMgKey(IN pShopNo VARCHAR(10))
BEGIN
  DECLARE vYear SMALLINT DEFAULT YEAR(NOW());
  DECLARE vNo BIGINT DEFAULT 0;
  DECLARE vLogNo BIGINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL SP_JH_ShopKnown(pShopNo);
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
  COMMIT;
  SELECT CONCAT(pShopNo, LPAD(vYear, 4, '0'), LPAD(vNo, 7, '0')) AS MgKey;
END//

-- Sets a ledger row's receipt flag of a kind; the row must be the dealer's.
CREATE PROCEDURE SP_JH_CashBillFlag(IN pShopNo VARCHAR(10), IN pSyncNo BIGINT, IN pBillGbn VARCHAR(20),
                                    IN pFlag CHAR(1))
  COMMENT 'inner'
BEGIN
  DECLARE vFound INT DEFAULT 0;
  CALL SP_JH_InTransaction();
  SELECT COUNT(*) INTO vFound FROM TBL_JH_Sale_Manager
   WHERE SyncNo = pSyncNo AND ShopNo = pShopNo FOR UPDATE;
  IF vFound = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '판매관리 내역을 찾을 수 없습니다.';
  END IF;
  IF pBillGbn = '매도인수수료' THEN
    UPDATE TBL_JH_Sale_Manager SET SaleCashYN = pFlag, InDate = NOW() WHERE SyncNo = pSyncNo;
  ELSE
    UPDATE TBL_JH_Sale_Manager SET BuyCashYN = pFlag, InDate = NOW() WHERE SyncNo = pSyncNo;
  END IF;
END//

-- The issue dialog's record of an issued (or cancelling) receipt: the log row and, for a receipt of
-- a ledger row, that row's flag ('Y' for an issue, 'N' for a cancel), together or not at all.
CREATE PROCEDURE SP_JH_CashBillSendSave(
  IN pMgKey VARCHAR(24), IN pShopNo VARCHAR(10), IN pState VARCHAR(200), IN pSyncNo VARCHAR(20),
  IN pSaleGbn VARCHAR(10), IN pWorkNo VARCHAR(20), IN pCashSendGbn VARCHAR(10), IN pIdentityNum VARCHAR(255),
  IN pTotalAmt VARCHAR(20), IN pAmtTax VARCHAR(20), IN pItemName VARCHAR(100), IN pCustomerName VARCHAR(100),
  IN pBillGbn VARCHAR(20), IN pDocGbn VARCHAR(10), IN pOldMgKey VARCHAR(24), IN pFlag CHAR(1))
BEGIN
  DECLARE vSync BIGINT DEFAULT IFNULL(FN_JH_Num(pSyncNo), 0);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL SP_JH_AmountCheck(pTotalAmt, 99999999999, '거래금액');
  CALL SP_JH_AmountCheck(pAmtTax, 99999999999, '부가세');
  START TRANSACTION;
  CALL SP_JH_ShopKnown(pShopNo);
  IF CHAR_LENGTH(pMgKey) < 12 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '관리번호가 올바르지 않습니다.';
  END IF;
  INSERT INTO TBL_JH_CashBillSend_Log
      (MgKey, ShopNo, YYYY, KeyNo, State, SyncNo, SaleGbn, WorkNo, CashSendGbn, IdentityNum, TotalAmt, AmtTax,
       ItemName, CustomerName, BillGbn, DocGbn, OldMgKey)
  VALUES (pMgKey, pShopNo, SUBSTRING(pMgKey, CHAR_LENGTH(pMgKey) - 10, 4), RIGHT(pMgKey, 7), pState, pSyncNo,
          pSaleGbn, pWorkNo, pCashSendGbn, pIdentityNum, pTotalAmt, pAmtTax, pItemName, pCustomerName, pBillGbn,
          pDocGbn, pOldMgKey);
  IF vSync > 0 THEN
    CALL SP_JH_CashBillFlag(pShopNo, vSync, pBillGbn, pFlag);
  END IF;
  COMMIT;
END//

-- The list's revocation of a receipt: a copy of the receipt's log row under the new key as '취소',
-- and the ledger flag of its kind back to 'N' unless the revoked document is itself a cancel.
CREATE PROCEDURE SP_JH_CashBillRevokeSave(IN pShopNo VARCHAR(10), IN pMgKey VARCHAR(24),
                                          IN pOldMgKey VARCHAR(24), IN pState VARCHAR(200),
                                          IN pDocType VARCHAR(10))
BEGIN
  DECLARE vFound INT DEFAULT 0;
  DECLARE vSyncNo VARCHAR(20) DEFAULT '';
  DECLARE vBillGbn VARCHAR(20) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL SP_JH_ShopKnown(pShopNo);
  SELECT COUNT(*) INTO vFound FROM TBL_JH_CashBillSend_Log WHERE MgKey = pOldMgKey AND ShopNo = pShopNo;
  IF vFound = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '발행 기록을 찾을 수 없습니다.';
  END IF;
  SELECT IFNULL(SyncNo, ''), IFNULL(BillGbn, '') INTO vSyncNo, vBillGbn FROM TBL_JH_CashBillSend_Log
   WHERE MgKey = pOldMgKey AND DocGbn = '일반' AND State = '발행 완료'
   ORDER BY InDate LIMIT 1;
  INSERT INTO TBL_JH_CashBillSend_Log
      (MgKey, ShopNo, YYYY, KeyNo, State, SyncNo, SaleGbn, WorkNo, CashSendGbn, IdentityNum, TotalAmt, AmtTax,
       ItemName, CustomerName, BillGbn, DocGbn, OldMgKey, InDate)
  SELECT pMgKey, ShopNo, SUBSTRING(pMgKey, CHAR_LENGTH(pMgKey) - 10, 4), RIGHT(pMgKey, 7), pState, vSyncNo,
         SaleGbn, WorkNo, CashSendGbn, IdentityNum, TotalAmt, AmtTax, ItemName, CustomerName, vBillGbn, '취소',
         pOldMgKey, NOW(6)
    FROM TBL_JH_CashBillSend_Log WHERE MgKey = pOldMgKey;
  IF IFNULL(FN_JH_Num(vSyncNo), 0) > 0 AND IFNULL(pDocType, '') <> '취소' THEN
    CALL SP_JH_CashBillFlag(pShopNo, FN_JH_Num(vSyncNo), vBillGbn, 'N');
  END IF;
  COMMIT;
END//

DELIMITER ;
