-- Log of detailed register lookups, one row per lookup. The intake reads the model year of a VIN
-- from it; the listing windows read the mileage of the newest row of a car.

CREATE TABLE IF NOT EXISTS TBL_JH_WonbuRec (
  Seq      BIGINT NOT NULL AUTO_INCREMENT,
  ShopNo   VARCHAR(10) NOT NULL,
  OldCarNo VARCHAR(20) NULL,
  Vin      VARCHAR(30) NULL,
  YYMM     VARCHAR(10) NULL,
  Km       INT NULL,
  InDate   DATETIME NOT NULL,
  PRIMARY KEY (Seq),
  KEY IX_WonbuRec_Vin (Vin, InDate),
  KEY IX_WonbuRec_Car (ShopNo, OldCarNo, InDate),
  KEY IX_WonbuRec_InDate (InDate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
