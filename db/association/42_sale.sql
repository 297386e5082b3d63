-- Sale details prepared for a presented car outside the sale window (a complex's own entry), one row
-- per presentation. The sale window of association 99 with complex 105 and of association 14 with
-- complex 268 copies a row into its inputs of the same names; nothing writes it yet.

CREATE TABLE IF NOT EXISTS TBL_JH_DemoMaster_Detail_Imsi (
  GoodNo            INT NOT NULL,
  BuyCustomerGbn    VARCHAR(10) NULL,
  BuyName           VARCHAR(50) NULL,
  BuyTel            VARCHAR(20) NULL,
  BuyZip            VARCHAR(10) NULL,
  BuyZipaddr        VARCHAR(200) NULL,
  BuyAddr           VARCHAR(200) NULL,
  BuyLawCode        VARCHAR(20) NULL,
  TotInsureCompany  VARCHAR(50) NULL,
  TotInsureStartDay VARCHAR(8) NULL,
  TotInsureEndDay   VARCHAR(8) NULL,
  TotInsureNo       VARCHAR(30) NULL,
  RegiAmt           VARCHAR(15) NULL,
  RegiCommi         VARCHAR(15) NULL,
  SpcInfo           VARCHAR(500) NULL,
  OwnMoveDay        VARCHAR(8) NULL,
  OwnMoveName       VARCHAR(50) NULL,
  CapitalCompany    VARCHAR(50) NULL,
  CapitalAmt        VARCHAR(15) NULL,
  CardCompany       VARCHAR(50) NULL,
  CardAmt           VARCHAR(15) NULL,
  ConDay            VARCHAR(8) NULL,
  ConPay            VARCHAR(15) NULL,
  MidDay            VARCHAR(8) NULL,
  MidPay            VARCHAR(15) NULL,
  LastDay           VARCHAR(8) NULL,
  LastPay           VARCHAR(15) NULL,
  SaleAmt           VARCHAR(15) NULL,
  SaleCommi         VARCHAR(15) NULL,
  BuyCommi          VARCHAR(15) NULL,
  ManageAmt         VARCHAR(15) NULL,
  PRIMARY KEY (GoodNo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
