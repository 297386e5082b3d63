-- Central catalogue of makers, cars and models that the search panels and the intake read.

CREATE TABLE IF NOT EXISTS TBL_Car_Maker (
    MakerCode VARCHAR(10)  NOT NULL,
    MakerName VARCHAR(50)  NOT NULL,
    UseYN     CHAR(1)      NOT NULL DEFAULT 'Y',
    OrderSeq  INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (MakerCode),
    KEY IX_Car_Maker_Order (UseYN, OrderSeq)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_Car_Name (
    CarCode   VARCHAR(10)  NOT NULL,
    CarName   VARCHAR(100) NOT NULL,
    MakerCode VARCHAR(10)  NOT NULL,
    ClassCode VARCHAR(10)  NULL,
    StartYear VARCHAR(4)   NULL,
    EndYear   VARCHAR(4)   NULL,
    UseYN     CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (CarCode),
    KEY IX_Car_Name_Maker (MakerCode, UseYN, CarName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_Car_Model (
    ModelCode VARCHAR(10)  NOT NULL,
    ModelName VARCHAR(100) NOT NULL,
    CarCode   VARCHAR(10)  NOT NULL,
    UseYN     CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (ModelCode),
    KEY IX_Car_Model_Car (CarCode, UseYN, ModelName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_Car_Grade (
    GradeCode VARCHAR(10)  NOT NULL,
    GradeName VARCHAR(100) NOT NULL,
    ModelCode VARCHAR(10)  NOT NULL,
    PRIMARY KEY (GradeCode),
    KEY IX_Car_Grade_Model (ModelCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
