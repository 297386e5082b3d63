-- Documents of the demo dealer 1001: dated copies of its profile, and two cars to print from: a
-- brokered sale (seller and buyer customers, the buyer registering the transfer himself) and a car
-- the dealer bought and sold on. Resident numbers are enciphered under the run script's cipher
-- settings; days lie in the current year.

SET @y = DATE_FORMAT(CURDATE(), '%Y');

UPDATE VXDATA.TBL_JH_ShopInfo SET TopJuminNo = 'GHxWT8TFeCGhusB7+XHvcvQ='
 WHERE ShopNo = '1001' AND TopJuminNo IS NULL;

INSERT INTO VXDATA.TBL_JH_ShopInfoLog (ShopNo, LogDay, InDate, ShopName, TopName, WorkNo, TopJuminNo, PermitNo, Addr)
VALUES ('1001', '20200302', '2020-03-02 09:00:00', '한빛자동차상사', '김한빛', '1012345678',
        'GHxWT8TFeCGhusB7+XHvcvQ=', '01-2020-000123', '서울특별시 강서구 중앙로 90'),
       ('1001', '20230701', '2023-07-01 09:00:00', '한빛모터스', '김한빛', '1012345678',
        'GHxWT8TFeCGhusB7+XHvcvQ=', '01-2020-000123', '서울특별시 강서구 중앙로 100 중앙단지 A동 101호');

INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, NewCarNo, FrameNo, CarKind, JesiModelName, YYMM, FirstDay,
     EnginType, Gas, AutoGbn, Km, Numcc, ShowDay, ShowEmpNo, ShowEmpName, ShowAmt, SaleGbn, SaleName,
     SaleCustomerGbn, SaleJumin, SaleTel, SaleZipAddr, SaleAddr, SaleNo, SaleDay, BuyGbn, BuyName,
     BuyCustomerGbn, BuyJumin, BuyTel, BuyZipAddr, BuyAddr, BuyLawCode, SaleEmpNo, SaleEmpName, SaleAmt,
     TotInsureCompany, TotInsureStartDay, TotInsureEndDay, RegGbn, RegiReason, RegiGbn, RegiType, InDate)
VALUES ('80', '1001', 6001, '매도', '23허4501', NULL, 'KMHDOC0000006001', '승용', '아반떼 CN7 1.6', '2021',
        '20210315', 'G4FL', '휘발유', '오토', '41200', '1598', CONCAT(@y, '0110'), 2, '이서준', '16500000',
        '고객', '홍위탁', '개인', 'qVWze0uiJpXxkPqxBQNKxdY=', '010-2100-6001', '서울특별시 마포구 월드컵로 12',
        '301호', 6001, CONCAT(@y, '0301'), '고객', '강구매', '개인', 'YJaFrjieHEKWcI7OrRFjlP4=',
        '010-3100-6001', '경기도 고양시 일산동구 중앙로 1200', '5층', '4128510400', 2, '이서준', '16500000',
        '한빛손해보험', CONCAT(@y, '0301'), CONCAT(@y + 1, '0228'), '알선', '매매', '본인이전', '매매', NOW()),
       ('80', '1001', 6002, '상사매입', '45루7802', NULL, 'KMHDOC0000006002', '승용', '쏘나타 DN8 2.0', '2020',
        '20200610', 'G4NA', 'LPG', '오토', '68000', '1999', CONCAT(@y, '0115'), 3, '박지우', '12100000',
        '고객', '윤매도', '개인', 'N0GhL5SW+5AV3fW7Gx/QBpA=', '010-2100-6002', '외국인',
        'Unit 5, 22 Harbour St, Sydney', 6002, CONCAT(@y, '0115'), '상사', '한빛모터스', '법인', NULL,
        '02-555-1001', '서울특별시 강서구 중앙로 100', '중앙단지 A동 101호', NULL, 3, '박지우', '12100000',
        NULL, NULL, NULL, '매입', '매매', '등록대행', '매매', NOW()),
       ('80', '1001', 6002, '매도', '45루7802', NULL, 'KMHDOC0000006002', '승용', '쏘나타 DN8 2.0', '2020',
        '20200610', 'G4NA', 'LPG', '오토', '68000', '1999', CONCAT(@y, '0120'), 3, '박지우', '14300000',
        '상사', '한빛모터스', '법인', NULL, '02-555-1001', '서울특별시 강서구 중앙로 100', '중앙단지 A동 101호',
        6003, CONCAT(@y, '0405'), '고객', '서구매', '개인', 'jGGsPuqRNb+tvh5DHcFyxrg=', '010-3100-6002',
        '인천광역시 연수구 송도과학로 32', NULL, '2818510600', 3, '박지우', '14300000', '한빛손해보험',
        CONCAT(@y, '0405'), CONCAT(@y + 1, '0404'), '상사', '매매', '등록대행', '매매', NOW());
