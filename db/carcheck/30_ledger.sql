-- Inspection records of the years before the 2018 forms, station and dealer entries; the dealer ledger
-- looks them up before a sold car's documents are printed.
CREATE TABLE IF NOT EXISTS TBL_CarCheck (
  Seq         INT NOT NULL AUTO_INCREMENT,
  BaseNo      VARCHAR(100) NULL,
  ShopNo      VARCHAR(100) NULL,
  CarCheckNo  VARCHAR(100) NULL,
  CarCheckDay VARCHAR(100) NULL,
  InDate      DATETIME NULL,
  PRIMARY KEY (Seq),
  KEY IX_CarCheck_Base (ShopNo, BaseNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_CarCheck_Direct (
  Seq         INT NOT NULL AUTO_INCREMENT,
  BaseNo      VARCHAR(100) NULL,
  ShopNo      VARCHAR(100) NULL,
  CarCheckNo  VARCHAR(100) NULL,
  CarCheckDay VARCHAR(100) NULL,
  DirectGbn   VARCHAR(100) NULL,
  InDate      DATETIME NULL,
  PRIMARY KEY (Seq),
  KEY IX_CarCheckDirect_Base (ShopNo, BaseNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
