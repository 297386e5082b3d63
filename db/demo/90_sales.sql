-- Sales-management ledger of the demo dealer 1001: a brokered sale, a bought and sold car, and a
-- bought car still presented, in the current year; then both books synchronised as the ledger's
-- "SYNC" does, and the deals completed with a few amounts.

SET @y = DATE_FORMAT(CURDATE(), '%Y');

INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, NewCarNo, FrameNo, JesiModelName, YYMM, Gas, AutoGbn, Km,
     ShowDay, ShowEmpName, ShowAmt, SaleGbn, SaleName, SaleCustomerGbn, SaleTel, SaleNo, SaleDay, BuyGbn,
     BuyName, BuyCustomerGbn, BuyTel, SaleEmpNo, SaleEmpName, SaleAmt, SaleCommi, BuyCommi, OwnMoveDay, InDate)
VALUES ('80', '1001', 9001, '매도', '12가3456', '34나5678', 'KMHDEMO0000009001', '아반떼 1.6', '2019', '휘발유',
        '오토', '52000', CONCAT(@y, '0105'), '김한빛', '15000000', '고객', '박위탁', '개인', '010-2000-9001',
        9001, CONCAT(@y, '0210'), '고객', '최구매', '개인', '010-3000-9001', 1, '김한빛', '15000000', '300000',
        '200000', CONCAT(@y, '0215'), NOW()),
       ('80', '1001', 9002, '상사매입', '56다7890', NULL, 'KMHDEMO0000009002', '쏘나타 2.0', '2020', 'LPG',
        '오토', '81000', CONCAT(@y, '0102'), '김한빛', '11000000', '고객', '이매도', '개인', '010-2000-9002',
        9002, CONCAT(@y, '0105'), '상사', '한빛모터스', '법인', '02-555-1001', NULL, NULL, '11000000', NULL,
        NULL, NULL, NOW()),
       ('80', '1001', 9002, '매도', '56다7890', '78라1234', 'KMHDEMO0000009002', '쏘나타 2.0', '2020', 'LPG',
        '오토', '81000', CONCAT(@y, '0105'), '김한빛', '13200000', '상사', '한빛모터스', '법인', '02-555-1001',
        9003, CONCAT(@y, '0301'), '고객', '정고객', '개인', '010-3000-9002', 1, '김한빛', '13200000', NULL,
        NULL, CONCAT(@y, '0305'), NOW()),
       ('80', '1001', 9003, '상사매입', '90마1234', NULL, 'KMHDEMO0000009003', '그랜저 3.0', '2018', '휘발유',
        '오토', '99000', CONCAT(@y, '0210'), '김한빛', '9900000', '고객', '한매도', '개인', '010-2000-9003',
        9004, CONCAT(@y, '0220'), '상사', '한빛모터스', '법인', '02-555-1001', NULL, NULL, '9900000', NULL,
        NULL, NULL, NOW()),
       ('80', '1001', 9003, '제시(상사)', '90마1234', NULL, 'KMHDEMO0000009003', '그랜저 3.0', '2018', '휘발유',
        '오토', '99000', CONCAT(@y, '0220'), '김한빛', '12000000', '상사', '한빛모터스', '법인', '02-555-1001',
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NOW());

INSERT INTO VXDATA.TBL_JH_ShopSaleInfo (ShopNo, SaleMgPass, ShopParkAmt, ShopCommi, CustRegiAmt, MeipRegiAmt,
                                        SaleVatRate)
VALUES ('1001', NULL, 50000, 100000, 30000, 20000, 0)
ON DUPLICATE KEY UPDATE ShopParkAmt = 50000, ShopCommi = 100000, CustRegiAmt = 30000, MeipRegiAmt = 20000;

CALL VXDATA.SP_JH_Sale_Manager_Sync('1001', '한빛모터스', CONCAT(@y, '01'), CONCAT(@y, '12'), '판매');
CALL VXDATA.SP_JH_Sale_Manager_Sync('1001', '한빛모터스', CONCAT(@y, '01'), CONCAT(@y, '12'), '매입');

UPDATE VXDATA.TBL_JH_Sale_Manager
   SET CarRepairAmt = 250000, CarRepairGbn = '세금계산서', CarCheckAmt = 44000, CarCheckGbn = '현금영수증',
       MeipAmtGbn = '세금계산서', SaleAmtGbn = '현금영수증', MeipTax = ROUND(IFNULL(MeipAmt, 0) / 11),
       SaleTax = ROUND(IFNULL(SaleAmt, 0) / 11), Bigo = '데모 거래'
 WHERE ShopNo = '1001' AND BaseNo IN (9001, 9002, 9003);
