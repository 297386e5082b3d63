-- Inspection records: the car record takes the number and day of its stored inspection record.

DELIMITER //

-- Refuses an inspection number the car record is to keep that is not a plain record number (see
-- CarCheck.FN_CarCheck_NoValid; it also names the record's photo files); empty clears it.
CREATE PROCEDURE SP_JH_CarCheckNoValid(IN pCarCheckNo VARCHAR(30)) COMMENT 'inner'
BEGIN
  IF TRIM(IFNULL(pCarCheckNo, '')) <> '' AND NOT CarCheck.FN_CarCheck_NoValid(TRIM(pCarCheckNo)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '성능번호가 올바르지 않습니다.';
  END IF;
END//

-- Links the car record (dealer ShopNo, ledger number BaseNo) with its inspection record.
CREATE PROCEDURE SP_JH_CarCheckNoSave(IN pShopNo VARCHAR(10), IN pBaseNo VARCHAR(20),
                                      IN pCarCheckNo VARCHAR(30), IN pCarCheckDay VARCHAR(8))
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF FN_JH_Num(pBaseNo) IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '차량 장부번호가 없습니다.';
  END IF;
  CALL SP_JH_ShopKnown(pShopNo);
  CALL SP_JH_CarCheckNoValid(pCarCheckNo);
  START TRANSACTION;
  UPDATE TBL_JH_DemoMaster
     SET CarCheckNo = NULLIF(TRIM(pCarCheckNo), ''), CarCheckDay = NULLIF(TRIM(pCarCheckDay), '')
   WHERE ShopNo = pShopNo AND BaseNo = FN_JH_Num(pBaseNo);
  COMMIT;
END//

DELIMITER ;
