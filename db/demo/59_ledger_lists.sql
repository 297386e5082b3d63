-- Demo rows of the ledger's stock, scrap and export lists and of the dealer-management lists (dealer
-- 1001): a car sold for scrapping, one sold for export, and a dealer-owned car sold to a customer
-- with a new plate, card payment, transfer fee and management fee. The association's stamp and
-- chairman come from its document row (40_notices.sql).
SET @d = CURDATE();
INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, NewCarNo, FrameNo, CarKind, JesiModelName, CarType, YYMM, FirstDay,
     Gas, AutoGbn, Km, Color, ShowDay, ShowEmpNo, ShowEmpName, ShowAmt, JesiBigo, SaleGbn, SaleName,
     SaleCustomerGbn, SaleTel, SaleZipAddr, SaleAddr, SaleNo, SaleDay, BuyGbn, BuyName, BuyCustomerGbn, BuyTel,
     BuyZipAddr, BuyAddr, SaleEmpNo, SaleEmpName, SaleAmt, SaleCommi, BuyCommi, ManageAmt, SalePayGbn, CardAmt,
     CardCompany, RegiCommi, SpcInfo, TaxGbn, RegiPayYN, InDate)
VALUES
    -- the dealer's car sold to a scrapyard
    ('80', '1001', 5901, '매도', '59가5901', NULL, 'KMHLD41CDNA005901', '승용', '누비', '소형', '2009', '20090412',
     '가솔린', '수동', '241000', '흰색', DATE_FORMAT(@d - INTERVAL 3 MONTH, '%Y%m%d'), 2, '이서준', '80',
     '폐차 예정', '상사', '한빛모터스', '법인', '02-555-1001', '서울특별시 강서구 중앙로 100', '중앙단지 A동 101호',
     59010, DATE_FORMAT(@d - INTERVAL 20 DAY, '%Y%m%d'), '고객', '푸른폐차산업', '폐차', '031-555-5901',
     '경기도 김포시 고촌읍 폐차로 1', NULL, 2, '이서준', '95', NULL, NULL, NULL, '현금', NULL, NULL, NULL, NULL,
     '미발급', 'N', NOW() - INTERVAL 20 DAY),
    -- a consigned car sold to an exporter
    ('80', '1001', 5902, '매도', '59나5902', NULL, 'KMHLD41CDNA005902', '승용', '가람', '대형', '2014', '20140920',
     '경유', '오토', '188000', '검정', DATE_FORMAT(@d - INTERVAL 2 MONTH, '%Y%m%d'), 3, '박지우', '620',
     NULL, '고객', '장수민', '개인', '010-5555-5902', '외국인', 'Almaty, Abai ave. 10', 59020,
     DATE_FORMAT(@d - INTERVAL 10 DAY, '%Y%m%d'), '고객', '실크로드무역', '수출', '032-555-5902',
     '인천광역시 연수구 송도동', '수출단지 3동', 3, '박지우', '700', '150000', '100000', '30000', '현금', NULL, NULL,
     NULL, '수출 말소 예정', '미발급', 'N', NOW() - INTERVAL 10 DAY),
    -- the dealer's car sold to a customer by card, its new plate registered
    ('80', '1001', 5903, '매도', '59다5903', '123가5903', 'KMHLD41CDNA005903', '승용', '소나기 프리미엄', '중형',
     '2020', '20200115', '가솔린', '오토', '52000', '은색', DATE_FORMAT(@d - INTERVAL 40 DAY, '%Y%m%d'), 1, '김한빛',
     '2100', '무사고', '상사', '한빛모터스', '법인', '02-555-1001', '서울특별시 강서구 중앙로 100',
     '중앙단지 A동 101호', 59030, DATE_FORMAT(@d - INTERVAL 15 DAY, '%Y%m%d'), '고객', '조하람', '개인',
     '010-5555-5903', '서울특별시 마포구 성미산로 20', '2층', 1, '김한빛', '2350', NULL, NULL, '50000', '현금+카드',
     '1000', '한빛카드', '33000', '보증 1개월', '발급', 'N', NOW() - INTERVAL 15 DAY);
