-- Inspection records: the car record takes the number and day of its stored inspection record.

DELIMITER //

-- Links the car record (dealer ShopNo, ledger number BaseNo) with its inspection record.
CREATE PROCEDURE SP_JH_CarCheckNoSave(IN pShopNo VARCHAR(10), IN pBaseNo VARCHAR(20),
                                      IN pCarCheckNo VARCHAR(30), IN pCarCheckDay VARCHAR(8))
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF FN_JH_Num(pBaseNo) IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '차량 장부번호가 없습니다.';
  END IF;
  START TRANSACTION;
  UPDATE TBL_JH_DemoMaster
     SET CarCheckNo = NULLIF(TRIM(pCarCheckNo), ''), CarCheckDay = NULLIF(TRIM(pCarCheckDay), '')
   WHERE ShopNo = pShopNo AND BaseNo = FN_JH_Num(pBaseNo);
  COMMIT;
END//

DELIMITER ;
