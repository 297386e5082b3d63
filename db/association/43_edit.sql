-- Record edit window: deleting one plate release or custody event of the dealer. Refuses an event
-- that is not the dealer's (or no longer there), so nothing else can be removed by its number.

DELIMITER //

CREATE PROCEDURE SP_JH_CarPlateDelete(IN pShopNo VARCHAR(10), IN pIdx VARCHAR(20))
BEGIN
  DECLARE vShop VARCHAR(10) DEFAULT pShopNo;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  CALL SP_JH_ShopKnown(vShop);
  DELETE FROM TBL_JH_CarPlate WHERE ShopNo = vShop AND Idx = FN_JH_Num(pIdx);
  IF ROW_COUNT() = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '번호판 관리 이력을 찾을 수 없습니다.';
  END IF;
  COMMIT;
END//

DELIMITER ;
