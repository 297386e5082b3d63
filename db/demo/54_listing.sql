-- Demo rows of the listing ledger and editor (the regions of its search panel are in db/catalogue):
-- listings of the demo dealer 1001 (with and without photos, one without a price) with their car records, beside one
-- listing of dealer 1002.

INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, FrameNo, CarKind, JesiModelCode, JesiModelName, CarCode, CarName,
     ModelCode, ModelName, YYMM, FirstDay, CheckStartDay, CheckEndDay, ShowDay, ShowEmpNo, ShowEmpName, SaleGbn,
     SaleName, InDate)
VALUES ('80', '1001', 5401, '제시(상사)', '54가5401', 'KMHLS41CDNA005401', '승용', NULL, '소나기', '101',
        '한결 소나기', '10101', '소나기 2.0 가솔린', '2021', '20210405', '20250405', '20270404',
        DATE_FORMAT(CURDATE() - INTERVAL 6 DAY, '%Y%m%d'), 2, '이서준', '상사', '전차주가', NOW()),
       ('80', '1001', 5402, '제시(고객)', '54나5402', 'KMHLS41CDNA005402', '승용', NULL, '누비', '102', '한결 누비',
        '10201', '누비 1.0', '2019', '20190812', '20250812', '20270811',
        DATE_FORMAT(CURDATE() - INTERVAL 4 DAY, '%Y%m%d'), 3, '박지우', '고객', '전차주나', NOW()),
       ('80', '1001', 5403, '원부', '54다5403', 'KMHLS41CDNA005403', '승용', NULL, '가람', '0', NULL, NULL, NULL,
        '2022', '20220120', '20260120', '20280119', DATE_FORMAT(CURDATE() - INTERVAL 2 DAY, '%Y%m%d'), 2, '이서준',
        '고객', '전차주다', NOW());

INSERT INTO QUORVEN.TBL_Car_DemoMaster
    (GovNo, GovDB, ShopNo, GoodNo, BaseNo, DemoType, DemoYN, LastProcess, DemoDay, ImageFlag, PhotoYN, OldCarNo,
     FrameNo, CarKind, JesiModelName, CarCode, CarName, ModelCode, ModelName, YYMM, FirstDay, AutoGbn, Gas, Color,
     Km, Numcc, DemoAmt, SagoMemo, CarOption, CarDetailOption, LineDemo, CarCheckNo, EmpNo, EmpName, EmpMobileNum,
     City, Area, DanjiNo, DanjiName, ShopName, Tel, InDate)
SELECT '80', 'VXDATA', '1001', R.GoodNo, R.BaseNo, L.DemoType, L.DemoYN, '제시', R.ShowDay, L.ImageFlag,
       L.PhotoYN, R.OldCarNo, R.FrameNo, R.CarKind, R.JesiModelName, R.CarCode, R.CarName, R.ModelCode,
       R.ModelName, R.YYMM, R.FirstDay, L.AutoGbn, L.Gas, L.Color, L.Km, L.Numcc, L.DemoAmt, L.SagoMemo,
       L.CarOption, L.CarDetailOption, L.LineDemo, L.CarCheckNo, R.ShowEmpNo, R.ShowEmpName, L.Mobile, '서울',
       '강서구', '01', '중앙단지', '한빛모터스', '02-555-1001', NOW() - INTERVAL R.BaseNo - 5400 MINUTE
FROM VXDATA.TBL_JH_DemoMaster R
JOIN (SELECT 5401 BaseNo, '광고제시' DemoType, 'Y' DemoYN, 'YYNNNNNNNN' ImageFlag, 'Y' PhotoYN, '오토' AutoGbn,
             '가솔린' Gas, '흰색' Color, 38000 Km, 1999 Numcc, 1850 DemoAmt, '무사고' SagoMemo,
             '1010000000' CarOption, '썬루프,후방카메라' CarDetailOption, '1인신조 풀정비' LineDemo,
             '5401' CarCheckNo, '010-5401-0002' Mobile
      UNION ALL SELECT 5402, '광고제시', 'Y', 'NNNNNNNNNN', 'N', '수동', '가솔린', '빨강', 71000, 998, 0,
             '휀다교환', '0000000000', '', '', '', '010-5402-0003'
      UNION ALL SELECT 5403, '원부', 'N', '', 'N', '오토', '디젤', '검정', 12000, 2497, 2900, '', '0000000000',
             '', '', '', '010-5401-0002') L ON L.BaseNo = R.BaseNo
WHERE R.ShopNo = '1001' AND R.BaseNo BETWEEN 5401 AND 5403;

UPDATE VXDATA.TBL_JH_DemoMaster R
JOIN QUORVEN.TBL_Car_DemoMaster L ON L.GovDB = 'VXDATA' AND L.GoodNo = R.GoodNo
SET R.DemoNo = L.DemoNo
WHERE R.ShopNo = '1001' AND R.BaseNo BETWEEN 5401 AND 5403;

-- The register lookup of the first car gives the editor its inspection mileage.
INSERT INTO VXDATA.TBL_JH_WonbuRec (ShopNo, OldCarNo, Vin, YYMM, Km, InDate)
VALUES ('1001', '54가5401', 'KMHLS41CDNA005401', '2021', 37500, NOW() - INTERVAL 7 DAY);

-- A listing of another dealer, which the ledger shows when every dealer's listings are searched.
INSERT INTO QUORVEN.TBL_Car_DemoMaster
    (GovNo, GovDB, ShopNo, DemoType, DemoYN, LastProcess, DemoDay, ImageFlag, PhotoYN, OldCarNo, CarKind,
     JesiModelName, CarCode, CarName, ModelCode, ModelName, YYMM, FirstDay, AutoGbn, Gas, Color, Km, DemoAmt,
     SagoMemo, CarOption, CarDetailOption, EmpName, EmpMobileNum, City, Area, DanjiNo, DanjiName, ShopName, Tel,
     InDate)
VALUES ('80', 'VXDATA', '1002', '광고제시', 'Y', '제시', DATE_FORMAT(CURDATE() - INTERVAL 3 DAY, '%Y%m%d'), 'YNNNNNNNNN',
        'Y', '54라5404', '승용', '가람', 201, '누리 가람', 20101, '가람 2.5', '2020', '20200615', '오토', 'LPG',
        '은색', 55000, 2100, '무사고', '0100000000', '내비게이션', '진소율', '010-5404-0001', '경기', '부천시', '02',
        '부천단지', '누리자동차', '032-555-1002', NOW());
