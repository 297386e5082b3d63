-- Central catalogue of the shell: associations, program versions, the dealer and employee
-- registry of all associations, common codes.
-- Day columns hold "YYYYMMDD" texts (empty or NULL when not set).

-- One row per association; GovID is the association's database account.
CREATE TABLE IF NOT EXISTS TBL_GovInfo (
    GovID        VARCHAR(20)  NOT NULL,
    GovNo        VARCHAR(4)   NOT NULL,
    GovName      VARCHAR(100) NOT NULL,
    GovShortName VARCHAR(50)  NOT NULL,
    GovServerURL VARCHAR(200) NULL,
    City         VARCHAR(20)  NULL,
    GovPass      VARCHAR(100) NULL,
    UseYN        CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (GovID),
    UNIQUE KEY UK_GovInfo_GovNo (GovNo),
    KEY IX_GovInfo_Short (UseYN, GovShortName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Released program versions; the row with the highest Seq is the current one.
CREATE TABLE IF NOT EXISTS TBL_VER_Sangsa (
    Seq     INT          NOT NULL AUTO_INCREMENT,
    Version VARCHAR(20)  NOT NULL,
    MakeDay VARCHAR(8)   NULL,
    Content TEXT         NULL,
    InDate  DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (Seq)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_DanjiInfo (
    GovNo     VARCHAR(4)   NOT NULL,
    DanjiNo   VARCHAR(6)   NOT NULL,
    DanjiName VARCHAR(100) NULL,
    ShortName VARCHAR(50)  NULL,
    PRIMARY KEY (GovNo, DanjiNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_ShopInfo (
    GovNo         VARCHAR(4)   NOT NULL,
    ShopNo        VARCHAR(10)  NOT NULL,
    DanjiNo       VARCHAR(6)   NULL,
    ShopName      VARCHAR(100) NOT NULL,
    ShopShortName VARCHAR(50)  NULL,
    ShopGbn       VARCHAR(10)  NULL,
    State         VARCHAR(10)  NULL,
    City          VARCHAR(20)  NULL,
    Area          VARCHAR(20)  NULL,
    TopName       VARCHAR(50)  NULL,
    WorkNo        VARCHAR(20)  NULL,
    Tel           VARCHAR(20)  NULL,
    Fax           VARCHAR(20)  NULL,
    Zip           VARCHAR(10)  NULL,
    ZipAddr       VARCHAR(200) NULL,
    Addr          VARCHAR(200) NULL,
    PRIMARY KEY (GovNo, ShopNo),
    KEY IX_ShopInfo_Shop (ShopNo),
    KEY IX_ShopInfo_Danji (GovNo, DanjiNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_Employee (
    GovNo     VARCHAR(4)   NOT NULL,
    ShopNo    VARCHAR(10)  NOT NULL,
    EmpNo     INT          NOT NULL,
    DanjiNo   VARCHAR(6)   NULL,
    EmpName   VARCHAR(50)  NOT NULL,
    Position  VARCHAR(50)  NULL,
    EmpJob    VARCHAR(50)  NULL,
    BirthDay  VARCHAR(8)   NULL,
    MobileNum VARCHAR(20)  NULL,
    LicenseNo VARCHAR(30)  NULL,
    LiEndDay  VARCHAR(8)   NULL,
    InDay     VARCHAR(8)   NULL,
    RetireDay VARCHAR(8)   NULL,
    PRIMARY KEY (GovNo, ShopNo, EmpNo),
    KEY IX_Employee_Shop (ShopNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Provisional employees, not yet in the registry; they carry their dealer's name.
CREATE TABLE IF NOT EXISTS TBL_Employee_Imsi (
    GovNo     VARCHAR(4)   NOT NULL,
    ShopNo    VARCHAR(10)  NOT NULL,
    EmpNo     INT          NOT NULL,
    ShopName  VARCHAR(100) NULL,
    EmpName   VARCHAR(50)  NOT NULL,
    Position  VARCHAR(50)  NULL,
    BirthDay  VARCHAR(8)   NULL,
    MobileNum VARCHAR(20)  NULL,
    LicenseNo VARCHAR(30)  NULL,
    LiEndDay  VARCHAR(8)   NULL,
    RetireDay VARCHAR(8)   NULL,
    PRIMARY KEY (GovNo, ShopNo, EmpNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Code lists by three-digit group ("002" areas under their city in CodeGroupName, "007" jobs, ...).
CREATE TABLE IF NOT EXISTS TBL_CommonCode (
    GroupCode     CHAR(3)      NOT NULL,
    CodeGroupNo   INT          NOT NULL DEFAULT 0,
    CodeNo        VARCHAR(10)  NOT NULL,
    CodeName      VARCHAR(100) NOT NULL,
    CodeGroupName VARCHAR(100) NULL,
    ListSeq       INT          NOT NULL DEFAULT 0,
    UseYn         CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (GroupCode, CodeGroupNo, CodeNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
