-- Dated copies of a dealer's profile: the copy with the newest LogDay not after a deal's day (then the
-- newest InDate) gives the dealer's name, representative, numbers and address as they were that day.
-- TopJuminNo is enciphered as in TBL_JH_ShopInfo.
CREATE TABLE IF NOT EXISTS TBL_JH_ShopInfoLog (
  Seq        INT NOT NULL AUTO_INCREMENT,
  ShopNo     VARCHAR(10) NOT NULL,
  LogDay     VARCHAR(8) NOT NULL,
  InDate     DATETIME NOT NULL,
  ShopName   VARCHAR(100) NULL,
  TopName    VARCHAR(50) NULL,
  WorkNo     VARCHAR(20) NULL,
  TopJuminNo VARCHAR(255) NULL,
  PermitNo   VARCHAR(20) NULL,
  Addr       VARCHAR(200) NULL,
  PRIMARY KEY (Seq),
  KEY IX_ShopInfoLog_Day (ShopNo, LogDay, InDate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
