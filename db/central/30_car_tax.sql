-- New-car prices per model and type, and the rate rows of the tax base and the transfer taxes.

-- CarPrice is the new-car price in thousands of won.
CREATE TABLE IF NOT EXISTS TBL_Car_Tax (
    CarTaxNo  INT          NOT NULL AUTO_INCREMENT,
    CarPrice  INT          NOT NULL DEFAULT 0,
    Kind      VARCHAR(10)  NOT NULL,
    CarType   VARCHAR(50)  NOT NULL DEFAULT '',
    CarName   VARCHAR(200) NOT NULL DEFAULT '',
    ModelName VARCHAR(200) NOT NULL DEFAULT '',
    Country   VARCHAR(10)  NOT NULL DEFAULT '국산',
    TaxCode   VARCHAR(10)  NOT NULL,
    PRIMARY KEY (CarTaxNo),
    KEY IX_Car_Tax_Type (CarType),
    KEY IX_Car_Tax_Model (ModelName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per kind (CodeGroupNo), use, rate group (CodeNo), origin and age in whole years (ToYear).
-- Country is set for private passenger cars and empty for the others. SubMoveRate is the subway
-- bond rate of a passenger car, for the other kinds a bond amount in thousands of won.
CREATE TABLE IF NOT EXISTS TBL_Car_Tax_Rate (
    CodeGroupNo VARCHAR(10)   NOT NULL,
    UseKind     VARCHAR(10)   NOT NULL,
    CodeNo      VARCHAR(10)   NOT NULL,
    Country     VARCHAR(10)   NOT NULL DEFAULT '',
    ToYear      INT           NOT NULL,
    RemainRate  DECIMAL(9,6)  NOT NULL DEFAULT 0,
    RegiRate    DECIMAL(9,6)  NOT NULL DEFAULT 0,
    GetRate     DECIMAL(9,6)  NOT NULL DEFAULT 0,
    LocMoveRate DECIMAL(9,6)  NOT NULL DEFAULT 0,
    SubMoveRate DECIMAL(12,6) NOT NULL DEFAULT 0,
    PRIMARY KEY (CodeGroupNo, UseKind, CodeNo, Country, ToYear)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
