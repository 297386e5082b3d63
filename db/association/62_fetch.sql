-- Inspection import: the car record takes the number and day of the imported record, and its
-- registration day, VIN, engine type and validity days where the exchange window had none.

DELIMITER //

-- A NULL value leaves that column as it is. A car that is not the dealer's is refused.
CREATE PROCEDURE SP_JH_CarCheckImportSave(IN pShopNo VARCHAR(10), IN pBaseNo VARCHAR(20),
                                          IN pCarCheckNo LONGTEXT, IN pCarCheckDay LONGTEXT,
                                          IN pFirstDay LONGTEXT, IN pFrameNo VARCHAR(30),
                                          IN pEnginType VARCHAR(50), IN pCheckStartDay LONGTEXT,
                                          IN pCheckEndDay LONGTEXT)
  COMMENT 'Safe to run again: one UPDATE, which sets the same values again.'
BEGIN
  IF FN_JH_Num(pBaseNo) IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '차량 장부번호가 없습니다.';
  END IF;
  CALL SP_JH_ShopKnown(pShopNo);
  CALL SP_JH_CarCheckNoValid(pCarCheckNo);
  CALL QUORVEN.SP_PastDayCheck(pCarCheckDay, '점검일');
  CALL QUORVEN.SP_PastDayCheck(pFirstDay, '최초등록일');
  CALL QUORVEN.SP_DayCheck(pCheckStartDay, '검사유효기간 시작일', FALSE);
  CALL QUORVEN.SP_DayCheck(pCheckEndDay, '검사유효기간 종료일', FALSE);
  IF NOT EXISTS (SELECT 1 FROM TBL_JH_DemoMaster WHERE ShopNo = pShopNo AND BaseNo = FN_JH_Num(pBaseNo)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  UPDATE TBL_JH_DemoMaster
     SET CarCheckNo = NULLIF(TRIM(pCarCheckNo), ''),
         CarCheckDay = NULLIF(TRIM(pCarCheckDay), ''),
         FirstDay = IF(pFirstDay IS NULL, FirstDay, NULLIF(TRIM(pFirstDay), '')),
         FrameNo = IF(pFrameNo IS NULL, FrameNo, NULLIF(TRIM(pFrameNo), '')),
         EnginType = IF(pEnginType IS NULL, EnginType, NULLIF(TRIM(pEnginType), '')),
         CheckStartDay = IF(pCheckStartDay IS NULL, CheckStartDay, NULLIF(TRIM(pCheckStartDay), '')),
         CheckEndDay = IF(pCheckEndDay IS NULL, CheckEndDay, NULLIF(TRIM(pCheckEndDay), ''))
   WHERE ShopNo = pShopNo AND BaseNo = FN_JH_Num(pBaseNo);
END//

DELIMITER ;
