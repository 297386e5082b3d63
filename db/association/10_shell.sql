-- Association database, shell objects: dealer profiles and their complexes and branches,
-- employees, logins, notices, fee accounts; the views V_Shop and V_AccMisu; the procedures
-- SP_JH_CheckUser and SP_JH_DocReadCheck.
-- Day columns hold "YYYYMMDD" texts (empty or NULL when not set), months "YYYYMM".

-- Branches; GovSubNo '1' is the head office, and notices of branch '1' reach every branch.
CREATE TABLE IF NOT EXISTS TBL_JH_GovSubInfo (
    GovSubNo   VARCHAR(4)  NOT NULL,
    GovSubName VARCHAR(50) NOT NULL,
    PRIMARY KEY (GovSubNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Dealer complexes.
CREATE TABLE IF NOT EXISTS TBL_JH_DanjiInfo (
    DanjiNo   VARCHAR(6)   NOT NULL,
    Area      VARCHAR(20)  NULL,
    DanjiName VARCHAR(100) NOT NULL,
    ShortName VARCHAR(50)  NULL,
    UseYn     CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (DanjiNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Dealer profiles. State '영업' = in business; UseYN 'N' = program use suspended by the association.
-- PrgPass is the enciphered login password; it is compared byte for byte.
-- TopJuminNo is enciphered.
CREATE TABLE IF NOT EXISTS TBL_JH_ShopInfo (
    ShopNo         VARCHAR(10)  NOT NULL,
    GovNo          VARCHAR(4)   NOT NULL,
    GovSubNo       VARCHAR(4)   NULL,
    DanjiNo        VARCHAR(6)   NULL,
    PrgID          VARCHAR(20)  NULL,
    PrgPass        VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NULL,
    UseYN          CHAR(1)      NOT NULL DEFAULT 'Y',
    State          VARCHAR(10)  NULL,
    ShopName       VARCHAR(100) NOT NULL,
    ShopShortName  VARCHAR(50)  NULL,
    ShopGbn        VARCHAR(10)  NULL,
    CorporateNo    VARCHAR(20)  NULL,
    WorkNo         VARCHAR(20)  NULL,
    PermitNo       VARCHAR(20)  NULL,
    StartDay       VARCHAR(8)   NULL,
    EndDay         VARCHAR(8)   NULL,
    LedgerYear     VARCHAR(8)   NULL,
    TopName        VARCHAR(50)  NULL,
    TopJuminNo     VARCHAR(255) NULL,
    Position       VARCHAR(50)  NULL,
    Tel            VARCHAR(20)  NULL,
    Fax            VARCHAR(20)  NULL,
    City           VARCHAR(20)  NULL,
    Area           VARCHAR(20)  NULL,
    Zip            VARCHAR(10)  NULL,
    ZipAddr        VARCHAR(200) NULL,
    Addr           VARCHAR(200) NULL,
    CheckYN        CHAR(1)      NULL,
    PhotoCheckYN   CHAR(1)      NULL,
    ConNoYN        CHAR(1)      NULL,
    WonbuYN        CHAR(1)      NULL,
    RegiCommi      BIGINT       NOT NULL DEFAULT 0,
    DcRate         INT          NOT NULL DEFAULT 0,
    WarrantyStrDay VARCHAR(8)   NULL,
    WarrantyEndDay VARCHAR(8)   NULL,
    VatYN          CHAR(1)      NULL,
    SvVatYN        CHAR(1)      NULL,
    RgVatYN        CHAR(1)      NULL,
    MaVatYN        CHAR(1)      NULL,
    BusiType       VARCHAR(50)  NULL,
    BusiItem       VARCHAR(50)  NULL,
    TopMarjin      INT          NOT NULL DEFAULT 0,
    LeftMarjin     INT          NOT NULL DEFAULT 0,
    SMSYN          CHAR(1)      NULL,
    SMSHand        VARCHAR(20)  NULL,
    BankNo         VARCHAR(100) NULL,
    PRIMARY KEY (ShopNo),
    KEY IX_ShopInfo_Gov (GovNo, GovSubNo),
    KEY IX_ShopInfo_Danji (DanjiNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Outside addresses of dealer-complex offices.
CREATE TABLE IF NOT EXISTS TBL_JH_ShopIP (
    DanjiNo VARCHAR(6)  NOT NULL,
    IP      VARCHAR(45) NOT NULL,
    PRIMARY KEY (DanjiNo, IP)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_JH_ShopSaleInfo (
    ShopNo     VARCHAR(10)  NOT NULL,
    SaleMgPass VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NULL,
    PRIMARY KEY (ShopNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per dealer and installation, written at login, Status '종료' at log-out.
CREATE TABLE IF NOT EXISTS TBL_JH_LogInCom (
    ShopNo       VARCHAR(10)  NOT NULL,
    PrgID        VARCHAR(100) NOT NULL,
    Status       VARCHAR(10)  NOT NULL,
    LastLogTime  DATETIME     NOT NULL,
    PrgVer       VARCHAR(100) NULL,
    ComName      VARCHAR(100) NULL,
    ComputerName VARCHAR(100) NULL,
    UseIP        VARCHAR(100) NULL,
    OutIP        VARCHAR(100) NULL,
    PRIMARY KEY (ShopNo, PrgID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Employees of the dealers. Active: RetireDay empty. JuminNo is enciphered.
CREATE TABLE IF NOT EXISTS TBL_JH_Employee (
    ShopNo          VARCHAR(10)  NOT NULL,
    EmpNo           INT          NOT NULL,
    GovNo           VARCHAR(4)   NOT NULL,
    EmpName         VARCHAR(50)  NOT NULL,
    Position        VARCHAR(50)  NULL,
    EmpJob          VARCHAR(50)  NULL,
    JuminNo         VARCHAR(255) NULL,
    BirthDay        VARCHAR(8)   NULL,
    MobileNum       VARCHAR(20)  NULL,
    PhoneNum        VARCHAR(20)  NULL,
    TelLine         VARCHAR(10)  NULL,
    Email           VARCHAR(100) NULL,
    Zip             VARCHAR(10)  NULL,
    ZipAddr         VARCHAR(200) NULL,
    Addr            VARCHAR(200) NULL,
    LicenseNo       VARCHAR(30)  NULL,
    DriveNo         VARCHAR(30)  NULL,
    InDay           VARCHAR(8)   NULL,
    RetireDay       VARCHAR(8)   NULL,
    RetireGbn       VARCHAR(20)  NULL,
    RetireReason    VARCHAR(200) NULL,
    WarrantyGbn     VARCHAR(20)  NULL,
    WarrantyCompany VARCHAR(100) NULL,
    WarrantyStrDay  VARCHAR(8)   NULL,
    WarrantyEndDay  VARCHAR(8)   NULL,
    InsureStrDay    VARCHAR(8)   NULL,
    InsureEndDay    VARCHAR(8)   NULL,
    BlackListYN     CHAR(1)      NULL,
    DemoUseYN       CHAR(1)      NULL,
    InDate          DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (ShopNo, EmpNo),
    KEY IX_Employee_Gov (GovNo, ShopNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Employee cards; the current card is the row with the highest Seq.
CREATE TABLE IF NOT EXISTS TBL_JH_LicenseLog (
    ShopNo   VARCHAR(10) NOT NULL,
    EmpNo    INT         NOT NULL,
    Seq      INT         NOT NULL,
    IssueDay VARCHAR(8)  NULL,
    LiStrDay VARCHAR(8)  NULL,
    LiEndDay VARCHAR(8)  NULL,
    InDate   DATETIME    NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (ShopNo, EmpNo, Seq)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Recipient groups of notices.
CREATE TABLE IF NOT EXISTS TBL_JH_DocGroup (
    GroupID   INT          NOT NULL,
    GroupName VARCHAR(100) NOT NULL,
    PRIMARY KEY (GroupID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_JH_DocSubGroup (
    GroupID INT         NOT NULL,
    ShopNo  VARCHAR(10) NOT NULL,
    PRIMARY KEY (GroupID, ShopNo),
    KEY IX_DocSubGroup_Shop (ShopNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Letters ('공문') and notices ('공지'); released when CfmDay is set.
CREATE TABLE IF NOT EXISTS TBL_JH_DocMail (
    MailID     INT          NOT NULL AUTO_INCREMENT,
    GovNo      VARCHAR(4)   NOT NULL,
    GovSubNo   VARCHAR(4)   NOT NULL DEFAULT '1',
    GroupID    INT          NOT NULL,
    YY         VARCHAR(4)   NULL,
    DocNo      VARCHAR(20)  NULL,
    DocGbn     VARCHAR(10)  NOT NULL,
    ExecDay    VARCHAR(8)   NULL,
    DocTitle   VARCHAR(200) NOT NULL,
    Recv       VARCHAR(200) NULL,
    Receiver   VARCHAR(200) NULL,
    Ref        VARCHAR(200) NULL,
    PsChairMan VARCHAR(50)  NULL,
    AddFile    VARCHAR(200) NULL,
    Content    MEDIUMTEXT   NULL,
    CfmDay     VARCHAR(8)   NULL,
    UseYN      CHAR(1)      NOT NULL DEFAULT 'Y',
    InDate     DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (MailID),
    KEY IX_DocMail_Group (GroupID),
    CONSTRAINT CK_DocMail_DocGbn CHECK (DocGbn IN ('공문', '공지'))
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Read marks, one per dealer and notice.
CREATE TABLE IF NOT EXISTS TBL_JH_DocReadCheck (
    ShopNo VARCHAR(10) NOT NULL,
    MailID INT         NOT NULL,
    InDate DATETIME    NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (ShopNo, MailID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Letterhead per association and branch; DocStamp and DocLogo are bitmaps.
CREATE TABLE IF NOT EXISTS TBL_JH_DocInfo (
    GovNo      VARCHAR(4)   NOT NULL,
    GovSubNo   VARCHAR(4)   NOT NULL,
    DocNoType  VARCHAR(50)  NULL,
    DocPyoa    VARCHAR(200) NULL,
    DocTitle   VARCHAR(200) NULL,
    Addr       VARCHAR(200) NULL,
    Addr2      VARCHAR(200) NULL,
    PsGovName  VARCHAR(100) NULL,
    PsChairMan VARCHAR(50)  NULL,
    Damdang    VARCHAR(200) NULL,
    DocStamp   MEDIUMBLOB   NULL,
    DocLogo    MEDIUMBLOB   NULL,
    PRIMARY KEY (GovNo, GovSubNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Account customers of the association (a dealer may have more than one).
CREATE TABLE IF NOT EXISTS TBL_JH_AccCustom (
    CustNo   INT          NOT NULL AUTO_INCREMENT,
    ShopNo   VARCHAR(10)  NULL,
    CustName VARCHAR(100) NOT NULL,
    TopName  VARCHAR(50)  NULL,
    Tel      VARCHAR(20)  NULL,
    Zip      VARCHAR(10)  NULL,
    ZipAddr  VARCHAR(200) NULL,
    Addr     VARCHAR(200) NULL,
    UseYN    CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (CustNo),
    KEY IX_AccCustom_Shop (ShopNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Accounts (1 membership fee, 2 sales charge, 3 transfer certificates, ...) and their items.
CREATE TABLE IF NOT EXISTS TBL_JH_AccCode (
    AccNo   INT          NOT NULL,
    AccName VARCHAR(100) NOT NULL,
    AccGbn  VARCHAR(20)  NULL,
    AccDesc VARCHAR(200) NULL,
    UseYN   CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (AccNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS TBL_JH_AccDetail (
    AccNo      INT          NOT NULL,
    DetailNo   INT          NOT NULL,
    DetailName VARCHAR(100) NOT NULL,
    UseYN      CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (AccNo, DetailNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Amounts charged to (positive) or paid by (negative) an account customer, per month and item.
CREATE TABLE IF NOT EXISTS TBL_JH_AccMisu (
    Seq      INT         NOT NULL AUTO_INCREMENT,
    CustNo   INT         NOT NULL,
    InMonth  CHAR(6)     NOT NULL,
    AccNo    INT         NOT NULL,
    DetailNo INT         NOT NULL DEFAULT 0,
    InAmt    BIGINT      NOT NULL DEFAULT 0,
    UseYN    CHAR(1)     NOT NULL DEFAULT 'Y',
    InDate   DATETIME    NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (Seq),
    KEY IX_AccMisu_Cust (CustNo, InMonth)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Dealer profile with the names of its complex and branch.
CREATE VIEW V_Shop AS
SELECT S.GovNo, S.GovSubNo, G.GovSubName, S.DanjiNo, D.DanjiName, D.ShortName, S.ShopNo, S.PrgID,
       S.PrgPass, S.UseYN, S.State, S.ShopName, S.ShopShortName, S.ShopGbn, S.CorporateNo, S.WorkNo,
       S.PermitNo, S.StartDay, S.EndDay, S.LedgerYear, S.TopName, S.TopJuminNo, S.Position, S.Tel, S.Fax,
       S.City, S.Area, S.Zip, S.ZipAddr, S.Addr, S.CheckYN, S.PhotoCheckYN, S.ConNoYN, S.WonbuYN,
       S.RegiCommi, S.DcRate, S.WarrantyStrDay, S.WarrantyEndDay, S.VatYN, S.SvVatYN, S.RgVatYN,
       S.MaVatYN, S.BusiType, S.BusiItem, S.TopMarjin, S.LeftMarjin, S.SMSYN, S.SMSHand, S.BankNo
FROM TBL_JH_ShopInfo S
LEFT JOIN TBL_JH_DanjiInfo D ON D.DanjiNo = S.DanjiNo
LEFT JOIN TBL_JH_GovSubInfo G ON G.GovSubNo = S.GovSubNo;

-- Fee rows with their account and item names; a row whose codes are missing keeps its amount.
CREATE VIEW V_AccMisu AS
SELECT M.Seq, M.CustNo, M.InMonth, M.AccNo, M.DetailNo, C.AccName, T.DetailName, M.InAmt, M.UseYN
FROM TBL_JH_AccMisu M
LEFT JOIN TBL_JH_AccCode C ON C.AccNo = M.AccNo
LEFT JOIN TBL_JH_AccDetail T ON T.AccNo = M.AccNo AND T.DetailNo = M.DetailNo;

DELIMITER //

-- Login of a dealer installation; one result row, the first column a code when refused:
--   'SENO'   no profile for SubShopNo, or its State is not '영업'
--   'USENO'  the profile's UseYN is 'N'
--   'PASSNO' ShopPass differs from the stored PrgPass, or none is stored
-- checked in this order. Otherwise the V_Shop profile (without PrgPass) with AlramMonth and
-- AlramDay (whole months and days from today to WarrantyEndDay) and nDoc (unread notices, the
-- reach of the notice list), and the (SubShopNo, PrgID) row of TBL_JH_LogInCom is written.
-- ShopNo (the registered dealer), DanjiNo and DPrgPass take no part in the check.
-- Refused with 45000: no SubShopNo, no ShopPass, no PrgID.
-- Parameters shadow columns of the same name, so every column is qualified.
CREATE PROCEDURE SP_JH_CheckUser(
    IN ShopNo VARCHAR(100),
    IN SubShopNo VARCHAR(100),
    IN ShopPass VARCHAR(255),
    IN ComName VARCHAR(100),
    IN PrgVer VARCHAR(100),
    IN PrgID VARCHAR(100),
    IN ComputerName VARCHAR(100),
    IN UseIP VARCHAR(100),
    IN DanjiNo VARCHAR(100),
    IN OutIp VARCHAR(100),
    IN DPrgPass VARCHAR(255))
  COMMENT 'Safe to run again: its one write is the login row, an upsert.'
BEGIN
    DECLARE vFound INT DEFAULT 0;
    DECLARE vState VARCHAR(10);
    DECLARE vUseYN CHAR(1);
    DECLARE vPrgPass VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
    DECLARE vGovSubNo VARCHAR(4);

    IF SubShopNo IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SP_JH_CheckUser: SubShopNo is missing';
    END IF;
    IF ShopPass IS NULL OR ShopPass = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SP_JH_CheckUser: ShopPass is missing';
    END IF;
    IF PrgID IS NULL OR PrgID = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SP_JH_CheckUser: PrgID is missing';
    END IF;

    SELECT COUNT(*), MAX(S.State), MAX(S.UseYN), MAX(S.PrgPass), MAX(S.GovSubNo)
      INTO vFound, vState, vUseYN, vPrgPass, vGovSubNo
      FROM TBL_JH_ShopInfo S
     WHERE S.ShopNo = SubShopNo;

    IF vFound = 0 OR vState IS NULL OR vState <> '영업' THEN
        SELECT 'SENO' AS ResultCode;
    ELSEIF vUseYN = 'N' THEN
        SELECT 'USENO' AS ResultCode;
    ELSEIF vPrgPass IS NULL OR vPrgPass = '' OR vPrgPass <> ShopPass COLLATE utf8mb4_nopad_bin THEN
        SELECT 'PASSNO' AS ResultCode;
    ELSE
        INSERT INTO TBL_JH_LogInCom
            (ShopNo, PrgID, Status, LastLogTime, PrgVer, ComName, ComputerName, UseIP, OutIP)
        VALUES (SubShopNo, PrgID, '접속', NOW(), PrgVer, ComName, ComputerName, UseIP, OutIp)
        ON DUPLICATE KEY UPDATE
            TBL_JH_LogInCom.Status = '접속',
            TBL_JH_LogInCom.LastLogTime = NOW(),
            TBL_JH_LogInCom.PrgVer = PrgVer,
            TBL_JH_LogInCom.ComName = ComName,
            TBL_JH_LogInCom.ComputerName = ComputerName,
            TBL_JH_LogInCom.UseIP = UseIP,
            TBL_JH_LogInCom.OutIP = OutIp;

        SELECT V.GovNo, V.GovSubNo, V.GovSubName, V.DanjiNo, V.DanjiName, V.ShortName, V.ShopNo,
               V.PrgID, V.UseYN, V.State, V.ShopName, V.ShopShortName, V.ShopGbn, V.CorporateNo,
               V.WorkNo, V.PermitNo, V.StartDay, V.EndDay, V.LedgerYear, V.TopName, V.TopJuminNo,
               V.Position, V.Tel, V.Fax, V.City, V.Area, V.Zip, V.ZipAddr, V.Addr, V.CheckYN,
               V.PhotoCheckYN, V.ConNoYN, V.WonbuYN, V.RegiCommi, V.DcRate, V.WarrantyStrDay,
               V.WarrantyEndDay, V.VatYN, V.SvVatYN, V.RgVatYN, V.MaVatYN, V.BusiType, V.BusiItem,
               V.TopMarjin, V.LeftMarjin, V.SMSYN, V.SMSHand, V.BankNo,
               CASE WHEN V.WarrantyEndDay REGEXP '^[0-9]{8}$'
                    THEN TIMESTAMPDIFF(MONTH, CURDATE(), CAST(V.WarrantyEndDay AS DATE)) END AS AlramMonth,
               CASE WHEN V.WarrantyEndDay REGEXP '^[0-9]{8}$'
                    THEN TIMESTAMPDIFF(DAY, CURDATE(), CAST(V.WarrantyEndDay AS DATE)) END AS AlramDay,
               (SELECT COUNT(*)
                  FROM TBL_JH_DocMail M
                  JOIN TBL_JH_DocSubGroup G ON G.GroupID = M.GroupID AND G.ShopNo = V.ShopNo
                 WHERE M.GovSubNo IN ('1', vGovSubNo)
                   AND M.UseYN = 'Y'
                   AND IFNULL(M.CfmDay, '') <> ''
                   AND NOT EXISTS (SELECT 1 FROM TBL_JH_DocReadCheck R
                                    WHERE R.ShopNo = V.ShopNo AND R.MailID = M.MailID)) AS nDoc
          FROM V_Shop V
         WHERE V.ShopNo = SubShopNo;
    END IF;
END //

-- Unread letters and notices of a dealer, within the reach of the notice list:
-- one row (GongMunCnt, GongJiCnt). Refused with 45000 for an unknown dealer.
CREATE PROCEDURE SP_JH_DocReadCheck(IN ShopNo VARCHAR(100))
BEGIN
    DECLARE vFound INT DEFAULT 0;
    DECLARE vGovSubNo VARCHAR(4);

    SELECT COUNT(*), MAX(S.GovSubNo) INTO vFound, vGovSubNo
      FROM TBL_JH_ShopInfo S
     WHERE S.ShopNo = ShopNo;
    IF vFound = 0 THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SP_JH_DocReadCheck: unknown ShopNo';
    END IF;

    SELECT COUNT(CASE WHEN M.DocGbn = '공문' THEN 1 END) AS GongMunCnt,
           COUNT(CASE WHEN M.DocGbn = '공지' THEN 1 END) AS GongJiCnt
      FROM TBL_JH_DocMail M
      JOIN TBL_JH_DocSubGroup G ON G.GroupID = M.GroupID AND G.ShopNo = ShopNo
     WHERE M.GovSubNo IN ('1', vGovSubNo)
       AND M.UseYN = 'Y'
       AND IFNULL(M.CfmDay, '') <> ''
       AND NOT EXISTS (SELECT 1 FROM TBL_JH_DocReadCheck R
                        WHERE R.ShopNo = ShopNo AND R.MailID = M.MailID);
END //

DELIMITER ;
