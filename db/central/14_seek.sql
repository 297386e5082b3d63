-- Registration-certificate model names: the names as written on registration certificates, each
-- tied to an advertised car of TBL_Car_Name. A row is identified by (CarCode, JesiModelName, NumCC).

CREATE TABLE IF NOT EXISTS TBL_Car_JesiModel (
    JesiModelCode INT          NOT NULL AUTO_INCREMENT,
    JesiModelName VARCHAR(100) NOT NULL,
    CarCode       VARCHAR(10)  NOT NULL,
    CarName       VARCHAR(100) NULL,
    CarKind       VARCHAR(20)  NULL,
    NumCC         INT          NOT NULL DEFAULT 0,
    PRIMARY KEY (JesiModelCode),
    UNIQUE KEY UK_Car_JesiModel (CarCode, JesiModelName, NumCC),
    KEY IX_Car_JesiModel_Name (JesiModelName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
