-- Register lookups: the columns of the detailed lookup's log, the simple lookup's log, and the
-- indexes of the point history.

ALTER TABLE TBL_JH_WonbuRec
  ADD COLUMN IF NOT EXISTS ProgID        VARCHAR(20)  NULL,
  ADD COLUMN IF NOT EXISTS TakeYn        CHAR(1)      NULL,
  ADD COLUMN IF NOT EXISTS EmpNo         VARCHAR(20)  NULL,
  ADD COLUMN IF NOT EXISTS IP            VARCHAR(45)  NULL,
  ADD COLUMN IF NOT EXISTS Bigo          VARCHAR(500) NULL,
  ADD COLUMN IF NOT EXISTS ChkStrDay     VARCHAR(8)   NULL,
  ADD COLUMN IF NOT EXISTS ChkEndDay     VARCHAR(8)   NULL,
  ADD COLUMN IF NOT EXISTS FirstDay      VARCHAR(10)  NULL,
  ADD COLUMN IF NOT EXISTS JesiModelName VARCHAR(100) NULL,
  ADD COLUMN IF NOT EXISTS Color         VARCHAR(30)  NULL,
  ADD COLUMN IF NOT EXISTS YY            VARCHAR(10)  NULL,
  ADD COLUMN IF NOT EXISTS CarType       VARCHAR(50)  NULL,
  ADD COLUMN IF NOT EXISTS EnginType     VARCHAR(50)  NULL,
  ADD COLUMN IF NOT EXISTS Persons       VARCHAR(10)  NULL,
  ADD COLUMN IF NOT EXISTS SPMNNO        VARCHAR(50)  NULL,
  -- Where a lookup came from; this program leaves it empty ("PC" in association 12's history).
  ADD COLUMN IF NOT EXISTS Gbn           VARCHAR(20)  NULL,
  MODIFY COLUMN InDate DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  ADD KEY IF NOT EXISTS IX_WonbuRec_History (ShopNo, TakeYn, InDate);

-- The simple lookup's log: one row per register answer.
CREATE TABLE IF NOT EXISTS TBL_JH_WonbuRecSe (
  Seq           BIGINT NOT NULL AUTO_INCREMENT,
  ShopNo        VARCHAR(10)  NOT NULL,
  ProgID        VARCHAR(20)  NULL,
  OldCarNo      VARCHAR(30)  NULL,
  Vin           VARCHAR(30)  NULL,
  EmpNo         VARCHAR(20)  NULL,
  IP            VARCHAR(45)  NULL,
  TakeYn        CHAR(1)      NULL,
  Bigo          VARCHAR(500) NULL,
  ChkStrDay     VARCHAR(8)   NULL,
  ChkEndDay     VARCHAR(8)   NULL,
  YY            VARCHAR(10)  NULL,
  Km            INT          NULL,
  FirstDay      VARCHAR(10)  NULL,
  JesiModelName VARCHAR(100) NULL,
  Color         VARCHAR(30)  NULL,
  CarType       VARCHAR(50)  NULL,
  InDate        DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (Seq),
  KEY IX_WonbuRecSe_Shop (ShopNo, InDate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Point history by dealer and day.
ALTER TABLE TBL_JH_Point ADD KEY IF NOT EXISTS IX_Point_ShopDay (ShopNo, InDay);
