-- Record edit, plate custody, transfer and return: changes to the car-record procedures.

DELIMITER //

-- Transfer of ownership. A sold car ("미이전" with SaleNo) becomes "매도". The dealer's own row of a
-- bought car (no SaleNo) is the transfer into the dealer's name: the transfer is written on the
-- purchase row, the dealer's row becomes "제시(상사)" under the new plate and, being presented
-- again, gets its listing back ("광고제시"; the listed price stays as it was).
DROP PROCEDURE IF EXISTS SP_JH_SaleMoveSave//
CREATE PROCEDURE SP_JH_SaleMoveSave(
  IN pOldGoodNo VARCHAR(20), IN pGoodNo VARCHAR(20), IN pSaleNo VARCHAR(20), IN pOldCarNo VARCHAR(20),
  IN pNewCarNo VARCHAR(20), IN pRegiday VARCHAR(8), IN pRegiAmt VARCHAR(15), IN pRegiCommi VARCHAR(15),
  IN pRegiMan VARCHAR(50), IN pRegiGbn VARCHAR(10), IN pSpcInfo TEXT, IN pRegiType VARCHAR(10),
  IN pSaleGbn VARCHAR(10), IN pDemoNo VARCHAR(20), IN pGovNo VARCHAR(10), IN pBaseNo VARCHAR(20),
  IN pComName VARCHAR(100))
BEGIN
  DECLARE vGoodNo INT;
  DECLARE vShop VARCHAR(10);
  DECLARE vBaseNo INT;
  DECLARE vState VARCHAR(10);
  DECLARE vSaleNo INT;
  DECLARE vOldGoodNo INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  START TRANSACTION;
  SELECT GoodNo, ShopNo, BaseNo, State, SaleNo INTO vGoodNo, vShop, vBaseNo, vState, vSaleNo
    FROM TBL_JH_DemoMaster
   WHERE GoodNo = FN_JH_Num(pGoodNo) AND BaseNo = FN_JH_Num(pBaseNo) AND GovNo = pGovNo FOR UPDATE;
  IF vGoodNo IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  IF vState <> '미이전' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '이전처리를 할 수 없는 상태의 차량입니다.';
  END IF;
  IF vSaleNo IS NOT NULL THEN
    UPDATE TBL_JH_DemoMaster
       SET State = '매도', RegiDay = pRegiday, NewCarNo = pNewCarNo, RegiAmt = pRegiAmt, RegiCommi = pRegiCommi,
           RegiMan = pRegiMan, RegiGbn = pRegiGbn, SpcInfo = pSpcInfo, RegiType = pRegiType, InDate = NOW()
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
           RegiMan = pRegiMan, RegiGbn = pRegiGbn, SpcInfo = pSpcInfo, RegiType = pRegiType, InDate = NOW()
     WHERE GoodNo = vOldGoodNo;
    UPDATE TBL_JH_DemoMaster
       SET State = '제시(상사)', OldCarNo = IFNULL(NULLIF(TRIM(pNewCarNo), ''), OldCarNo), InDate = NOW()
     WHERE GoodNo = vGoodNo;
    CALL SP_JH_ListingSave(vGoodNo, '광고제시', '이전처리', 0);
  END IF;
  COMMIT;
END//

DELIMITER ;
