-- Inspection records: the car record takes the number and day of its stored inspection record.

DELIMITER //

-- Refuses an inspection number the car record is to keep that is not a plain record number (see
-- CarCheck.FN_CarCheck_NoValid; it also names the record's photo files); empty clears it. Every
-- procedure that stores a car record's CarCheckNo checks it here. The number is taken as sent, of
-- any length, so that one too wide for the column gets this message too.
CREATE PROCEDURE SP_JH_CarCheckNoValid(IN pCarCheckNo LONGTEXT) COMMENT 'inner'
BEGIN
  DECLARE vNo LONGTEXT DEFAULT TRIM(IFNULL(pCarCheckNo, ''));
  IF CHAR_LENGTH(IFNULL(pCarCheckNo, '')) > 30 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '성능번호가 올바르지 않습니다.';
  END IF;
  IF vNo <> '' AND NOT CarCheck.FN_CarCheck_NoValid(vNo) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '성능번호가 올바르지 않습니다.';
  END IF;
END//

-- Links the car record (dealer ShopNo, ledger number BaseNo) with its inspection record; a car that
-- is not the dealer's is refused.
CREATE PROCEDURE SP_JH_CarCheckNoSave(IN pShopNo VARCHAR(10), IN pBaseNo VARCHAR(20),
                                      IN pCarCheckNo LONGTEXT, IN pCarCheckDay LONGTEXT)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF FN_JH_Num(pBaseNo) IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '차량 장부번호가 없습니다.';
  END IF;
  CALL SP_JH_ShopKnown(pShopNo);
  CALL SP_JH_CarCheckNoValid(pCarCheckNo);
  CALL QUORVEN.SP_PastDayCheck(pCarCheckDay, '점검일');
  START TRANSACTION;
  IF NOT EXISTS (SELECT 1 FROM TBL_JH_DemoMaster WHERE ShopNo = pShopNo AND BaseNo = FN_JH_Num(pBaseNo)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  UPDATE TBL_JH_DemoMaster
     SET CarCheckNo = NULLIF(TRIM(pCarCheckNo), ''), CarCheckDay = NULLIF(TRIM(pCarCheckDay), '')
   WHERE ShopNo = pShopNo AND BaseNo = FN_JH_Num(pBaseNo);
  COMMIT;
END//

-- Stores the relay's answer to a transmitted inspection record: the record's result
-- (CarCheck.SP_CarCheck_SendResult) and the transmission state of its car (dealer pShopNo, ledger
-- number pShopBaseNo, holding the number pCarCheckNo), both or neither. The acceptance mark is "Y"
-- for the code "MSG50000" and empty for any other. A record the association does not have is refused;
-- a car holding another number keeps its state.
CREATE PROCEDURE SP_JH_CarCheckSendResultSave(IN pTableGbn VARCHAR(10), IN pCarCheckNo VARCHAR(30),
                                              IN pShopNo VARCHAR(10), IN pBaseNo VARCHAR(20),
                                              IN pShopBaseNo VARCHAR(20), IN pWorkNo VARCHAR(100),
                                              IN pDirectGbn VARCHAR(100), IN pCode VARCHAR(20),
                                              IN pDetail VARCHAR(500), IN pCheckSendDay LONGTEXT)
BEGIN
  DECLARE vYN CHAR(1) DEFAULT IF(pCode = 'MSG50000', 'Y', '');
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL SP_JH_ShopKnown(pShopNo);
  CALL QUORVEN.SP_PastDayCheck(pCheckSendDay, '전송일');
  START TRANSACTION;
  IF NOT EXISTS (SELECT 1 FROM TBL_JH_DemoMaster WHERE ShopNo = pShopNo AND BaseNo = FN_JH_Num(pShopBaseNo)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  UPDATE TBL_JH_DemoMaster SET CheckSendYN = vYN, CheckSendDay = pCheckSendDay
   WHERE CarCheckNo = pCarCheckNo AND ShopNo = pShopNo AND BaseNo = FN_JH_Num(pShopBaseNo);
  CALL CarCheck.SP_CarCheck_SendResult(pTableGbn, pCarCheckNo, pShopNo, pBaseNo, pShopBaseNo, pWorkNo,
                                       pDirectGbn, pCode, pDetail, vYN);
  COMMIT;
END//

DELIMITER ;
