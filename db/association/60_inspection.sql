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

-- Links the car record (dealer ShopNo, ledger number BaseNo) with its inspection record.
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
  UPDATE TBL_JH_DemoMaster
     SET CarCheckNo = NULLIF(TRIM(pCarCheckNo), ''), CarCheckDay = NULLIF(TRIM(pCarCheckDay), '')
   WHERE ShopNo = pShopNo AND BaseNo = FN_JH_Num(pBaseNo);
  COMMIT;
END//

DELIMITER ;
