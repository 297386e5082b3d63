-- Record edit demo of dealer 1001: a presented customer car whose plates went out for an inspection
-- and a polish and are now in custody, so that the edit window's plate tab lists its history.

SET @y = DATE_FORMAT(CURDATE(), '%Y');

INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, FrameNo, CarKind, JesiModelName, YYMM, FirstDay, EnginType, Gas,
     AutoGbn, Km, Numcc, ShowDay, ShowEmpNo, ShowEmpName, ShowAmt, ExpAmt, SaleGbn, SaleName, SaleCustomerGbn,
     SaleCustomerNo, SaleTel, SaleZipAddr, SaleAddr, DemoYN, RegGbn, InDate)
VALUES ('80', '1001', 6301, '제시(고객)', '31수6301', 'KMHEDT0000006301', '승용', '소나기', '2022', '20220412',
        'G4NA', '가솔린', '오토', '23400', '1999', CONCAT(@y, '0205'), 2, '이서준', '18900000', '19500000',
        '고객', '문위탁', '개인', 0, '010-2100-6301', '서울특별시 강서구 공항대로 200', '1203호', 'Y',
        '알선위탁', NOW());

SET @g = LAST_INSERT_ID();

INSERT INTO VXDATA.TBL_JH_CarPlate (BaseNo, GoodNo, ShopNo, InDay, PlateGbn, PlateDetail, EmpName, ShopName,
                                    PermitNo, ZipAddr, TopName, InDate)
VALUES (6301, @g, '1001', CONCAT(@y, '0210'), '불출', '검사', '이서준', '한빛모터스', '01-2020-000123',
        '서울특별시 강서구 중앙로 100', '김한빛', NOW() - INTERVAL 3 DAY),
       (6301, @g, '1001', CONCAT(@y, '0214'), '불출', '광택', '박지우', '한빛모터스', '01-2020-000123',
        '서울특별시 강서구 중앙로 100', '김한빛', NOW() - INTERVAL 2 DAY),
       (6301, @g, '1001', CONCAT(@y, '0220'), '영치', NULL, '이서준', '한빛모터스', '01-2020-000123',
        '서울특별시 강서구 중앙로 100', '김한빛', NOW() - INTERVAL 1 DAY);
