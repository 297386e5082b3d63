-- Dealer ledger: the association's switches, its stock blocks, and the two flags the ledger sets on a
-- car record.

-- The association itself: whether its dealers see "제시입력" in the ledger, and its address line.
CREATE TABLE IF NOT EXISTS TBL_JH_GovInfo (
  GovNo     VARCHAR(4) NOT NULL,
  GovName   VARCHAR(100) NULL,
  JesiBtnYN CHAR(1) NULL,
  Zip       VARCHAR(10) NULL,
  ZipAddr   VARCHAR(200) NULL,
  Addr      VARCHAR(200) NULL,
  Tel       VARCHAR(30) NULL,
  Fax       VARCHAR(30) NULL,
  PRIMARY KEY (GovNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Cars the association holds in its own stock: while a block has no OutDate the car cannot be sold.
CREATE TABLE IF NOT EXISTS TBL_JH_JegoInOut (
  Seq     INT NOT NULL AUTO_INCREMENT,
  BaseNo  INT NOT NULL,
  ShopNo  VARCHAR(10) NOT NULL,
  InDate  DATETIME NULL,
  OutDate DATETIME NULL,
  PRIMARY KEY (Seq),
  KEY IX_JegoInOut_Base (ShopNo, BaseNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DELIMITER //

-- "매물등록(광고등록동의)": the listing consent on every row of the car (dealer ShopNo, ledger number
-- BaseNo) and on its listing DemoNo, both or neither. A car that is not the dealer's is refused.
CREATE PROCEDURE SP_JH_LedgerListingConsent(IN pShopNo VARCHAR(10), IN pGovNo VARCHAR(4), IN pBaseNo VARCHAR(20),
                                            IN pDemoNo VARCHAR(20))
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL SP_JH_ShopKnown(pShopNo);
  START TRANSACTION;
  UPDATE TBL_JH_DemoMaster SET DemoYN = 'Y', InDate = QUORVEN.FN_ServerNow()
   WHERE GovNo = pGovNo AND BaseNo = FN_JH_Num(pBaseNo) AND ShopNo = pShopNo;
  IF ROW_COUNT() = 0 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '대장을 찾을 수 없습니다.';
  END IF;
  UPDATE QUORVEN.TBL_Car_DemoMaster
     SET DemoType = '광고제시', DemoYN = 'Y', LastProcess = '제시대장관리광고동의', InDate = QUORVEN.FN_ServerNow()
   WHERE GovNo = pGovNo AND DemoNo = FN_JH_Num(pDemoNo) AND GovDB = DATABASE() AND ShopNo = pShopNo;
  COMMIT;
END//

-- "취득세 납부": the acquisition tax paid on every row of the car; answers the number of rows changed.
CREATE PROCEDURE SP_JH_LedgerRegiPaid(IN pShopNo VARCHAR(10), IN pGovNo VARCHAR(4), IN pBaseNo VARCHAR(20))
BEGIN
  DECLARE vRows INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL SP_JH_ShopKnown(pShopNo);
  START TRANSACTION;
  UPDATE TBL_JH_DemoMaster SET RegiPayYN = 'Y', InDate = QUORVEN.FN_ServerNow()
   WHERE GovNo = pGovNo AND BaseNo = FN_JH_Num(pBaseNo) AND ShopNo = pShopNo;
  SET vRows = ROW_COUNT();
  COMMIT;
  SELECT vRows AS Updated;
END//

DELIMITER ;
