-- Demo rows of the dealer, staff and customer windows (dealer 1001 of VXDATA, association 80).
-- Days are relative to the day of loading, so that the expiry colours show.

-- Employees for each colour and filter: a card ending in 10 and in 20 days, a guarantee ending in
-- 12 days, dealer insurance ending tomorrow, a retirement without a day, and one without dates.
INSERT INTO VXDATA.TBL_JH_Employee
    (ShopNo, EmpNo, GovNo, EmpName, Position, EmpJob, BirthDay, MobileNum, PhoneNum, TelLine, Email, Zip,
     ZipAddr, Addr, LicenseNo, DriveNo, InDay, RetireDay, RetireGbn, RetireReason, WarrantyGbn, WarrantyCompany,
     WarrantyStrDay, WarrantyEndDay, InsureStrDay, InsureEndDay, BlackListYN, DemoUseYN)
VALUES ('1001', 11, '80', '한도윤', '사원', '매매', '19920214', '010-2000-0011', '02-555-2011', '211',
        'doyun@example.invalid', '07501', '서울특별시 강서구 중앙로 101', '2층', '80-1001-11', '11-20-123456-11',
        '20240102', NULL, NULL, NULL, '보험증권', '서울보증', '20250101',
        DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'), '20250101',
        DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'), 'N', 'Y'),
       ('1001', 12, '80', '오세린', '사원', '매매', '19930517', '010-2000-0012', NULL, NULL, NULL, NULL, NULL, NULL,
        '80-1001-12', NULL, '20240301', NULL, NULL, NULL, '인보증', '오세린 외 1', '20250101',
        DATE_FORMAT(CURDATE() + INTERVAL 12 DAY, '%Y%m%d'), '20250101',
        DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'), 'N', 'Y'),
       ('1001', 13, '80', '유지안', '주임', '매매', '19910820', '010-2000-0013', NULL, NULL, NULL, NULL, NULL, NULL,
        '80-1001-13', NULL, '20240415', NULL, NULL, NULL, '조합공제', '서울조합', '20250101',
        DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'), '20250101',
        DATE_FORMAT(CURDATE() + INTERVAL 1 DAY, '%Y%m%d'), 'N', 'Y'),
       ('1001', 14, '80', '서준호', '사원', '탁송', '19890303', '010-2000-0014', NULL, NULL, NULL, NULL, NULL, NULL,
        '80-1001-14', NULL, '20230701', NULL, '퇴사', '개인사정', '보험증권', NULL, NULL, NULL, NULL, NULL, 'N',
        'N'),
       ('1001', 15, '80', '임채원', '사원', '매매', '19970909', '010-2000-1234', NULL, NULL, NULL, NULL, NULL, NULL,
        '80-1001-15', NULL, '20250601', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', 'Y');

INSERT INTO VXDATA.TBL_JH_LicenseLog (ShopNo, EmpNo, Seq, IssueDay, LiStrDay, LiEndDay)
VALUES ('1001', 11, 1, '20240102', '20240102', DATE_FORMAT(CURDATE() + INTERVAL 10 DAY, '%Y%m%d')),
       ('1001', 12, 1, '20240301', '20240301', DATE_FORMAT(CURDATE() + INTERVAL 20 DAY, '%Y%m%d')),
       ('1001', 13, 1, '20240415', '20240415', DATE_FORMAT(CURDATE() + INTERVAL 300 DAY, '%Y%m%d'));

-- Guarantors: an earlier and a current pair for employee 12, one guarantor for employee 4.
INSERT INTO VXDATA.TBL_JH_EmpWarranty
    (ShopNo, EmpNo, Seq, Wa1Name, Wa1StrDay, Wa1EndDay, Wa1Tel, Wa1Zip, Wa1ZipAddr, Wa1Addr, Wa2Name, Wa2StrDay,
     Wa2EndDay, Wa2Tel, Wa2Zip, Wa2ZipAddr, Wa2Addr)
VALUES ('1001', 12, 1, '오민수', '20230101', '20231231', '010-3000-0001', '07502', '서울특별시 강서구 공항대로 1',
        '101동', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
       ('1001', 12, 2, '오민수', '20250101', DATE_FORMAT(CURDATE() + INTERVAL 12 DAY, '%Y%m%d'), '010-3000-0001',
        '07502', '서울특별시 강서구 공항대로 1', '101동', '김유나', '20250101',
        DATE_FORMAT(CURDATE() + INTERVAL 12 DAY, '%Y%m%d'), '010-3000-0002', '07503',
        '서울특별시 양천구 목동로 2', '202호'),
       ('1001', 4, 1, '최영호', '20230403', DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'), '010-3000-0004',
        '07504', '서울특별시 마포구 월드컵로 4', '4층', NULL, NULL, NULL, NULL, NULL, NULL, NULL);

-- Customers of the dealer, and the dealership's own buyer row (-1).
INSERT INTO VXDATA.TBL_JH_Custom
    (GovNo, ShopNo, CustomNo, CustomName, CustomGbn, JuminNo, Tel, Hand, Fax, Mail, Zip, ZipAddr, Addr, LawCode,
     DealType, DealDay, GoodNo, EmpNo, Bigo, InDate)
VALUES ('80', '1001', -1, '한빛모터스', '법인', NULL, '02-555-1001', NULL, NULL, NULL, '07501',
        '서울특별시 강서구 중앙로 100', '중앙단지 A동 101호', '1150010100', '상사매입', NULL, NULL, NULL, NULL, NOW()),
       ('80', '1001', 801, '강민재', '개인', NULL, '02-700-0801', '010-7000-0801', NULL, 'minjae@example.invalid',
        '07201', '서울특별시 영등포구 여의대로 8', '801호', '1156011000', '구매',
        DATE_FORMAT(CURDATE() - INTERVAL 20 DAY, '%Y%m%d'), NULL, 2, '재구매 고객', NOW()),
       ('80', '1001', 802, '윤서아', '개인', NULL, '031-700-0802', '010-7000-0802', NULL, NULL, '13501',
        '경기도 성남시 분당구 판교로 2', '2층', NULL, '판매', DATE_FORMAT(CURDATE() - INTERVAL 5 DAY, '%Y%m%d'),
        NULL, 3, NULL, NOW()),
       ('80', '1001', 803, '(주)한강렌터카', '법인', NULL, '02-700-0803', NULL, '02-700-0804', NULL, '04501',
        '서울특별시 중구 세종대로 3', '10층', NULL, '구매', DATE_FORMAT(CURDATE() - INTERVAL 60 DAY, '%Y%m%d'),
        NULL, 2, '법인 거래처', NOW());

-- The association's own address, under the printed statistics.
INSERT INTO VXDATA.TBL_JH_GovInfo (GovNo, GovName, JesiBtnYN, Zip, ZipAddr, Addr, Tel, Fax)
VALUES ('80', '서울자동차매매사업조합', 'Y', '07200', '서울특별시 영등포구 당산로 80', '조합회관 3층', '02-800-8000',
        '02-800-8001')
ON DUPLICATE KEY UPDATE GovNo = GovNo;

-- Other dealers of the association, in business and closed, with their staff.
INSERT INTO VXDATA.TBL_JH_ShopInfo
    (ShopNo, GovNo, GovSubNo, DanjiNo, UseYN, State, ShopName, ShopShortName, ShopGbn, WorkNo, TopName, Tel, Fax,
     City, Area, Zip, ZipAddr, Addr)
VALUES ('1002', '80', '2', '01', 'Y', '영업', '푸른자동차상사', '푸른', '개인', '1023456789', '남궁현', '02-555-1201',
        '02-555-1202', '서울', '강서구', '07501', '서울특별시 강서구 중앙로 100', '중앙단지 B동 201호'),
       ('1003', '80', '2', '01', 'Y', '영업', '동녘오토', '동녘', '법인', '1034567890', '문하람', '02-555-1301',
        NULL, '서울', '양천구', '07901', '서울특별시 양천구 신정로 3', '1층'),
       ('1004', '80', '2', '01', 'Y', '폐업', '옛길모터스', '옛길', '개인', '1045678901', '배옛길', '02-555-1401',
        NULL, '서울', '강서구', '07501', '서울특별시 강서구 중앙로 100', '중앙단지 C동 301호');

INSERT INTO VXDATA.TBL_JH_Employee
    (ShopNo, EmpNo, GovNo, EmpName, Position, EmpJob, MobileNum, LicenseNo, InDay, RetireDay, RetireGbn,
     DemoUseYN)
VALUES ('1002', 1, '80', '남궁현', '대표', '대표', '010-5000-1234', '80-1002-01', '20190101', NULL, NULL, 'Y'),
       ('1002', 2, '80', '진소율', '사원', '매매', '010-5000-5678', '80-1002-02', '20220301', NULL, NULL, 'Y'),
       ('1002', 3, '80', '진가람', '사원', '매매', '010-5000-9999', '80-1002-03', '20200301', '20230101', '퇴사',
        'N'),
       ('1003', 1, '80', '문하람', '대표', '대표', '010-6000-1234', '80-1003-01', '20180101', NULL, NULL, 'Y'),
       ('1004', 1, '80', '배옛길', '대표', '대표', '010-6100-4321', '80-1004-01', '20150101', NULL, NULL, 'Y');

INSERT INTO VXDATA.TBL_JH_LicenseLog (ShopNo, EmpNo, Seq, IssueDay, LiStrDay, LiEndDay)
VALUES ('1002', 1, 1, '20190101', '20190101', DATE_FORMAT(CURDATE() + INTERVAL 300 DAY, '%Y%m%d')),
       ('1002', 2, 1, '20220301', '20220301', DATE_FORMAT(CURDATE() + INTERVAL 10 DAY, '%Y%m%d')),
       ('1003', 1, 1, '20180101', '20180101', DATE_FORMAT(CURDATE() + INTERVAL 100 DAY, '%Y%m%d'));

-- Dealers and staff of the central registry, in other associations too.
INSERT INTO QUORVEN.TBL_ShopInfo
    (GovNo, ShopNo, DanjiNo, ShopName, ShopShortName, ShopGbn, State, City, Area, TopName, WorkNo, Tel, Fax, Zip,
     ZipAddr, Addr)
VALUES ('80', '1002', '01', '푸른자동차상사', '푸른', '개인', '영업', '서울', '강서구', '남궁현', '1023456789',
        '02-555-1201', '02-555-1202', '07501', '서울특별시 강서구 중앙로 100', '중앙단지 B동 201호'),
       ('80', '1003', '01', '동녘오토', '동녘', '법인', '영업', '서울', '양천구', '문하람', '1034567890',
        '02-555-1301', NULL, '07901', '서울특별시 양천구 신정로 3', '1층'),
       ('11', '5101', NULL, '청림카센터', '청림카', '개인', '영업', '청림', '북구', '고청림', '5101234567',
        '052-555-5101', NULL, '44001', '청림시 북구 산업로 51', '1층'),
       ('99', '9901', NULL, '새길오토갤러리', '새길오토', '법인', '영업', '새길', '중앙구', '도새길', '9901234567',
        '044-555-9901', NULL, '30001', '새길시 중앙구 한길로 99', '2층');

INSERT INTO QUORVEN.TBL_Employee
    (GovNo, ShopNo, EmpNo, EmpName, Position, EmpJob, MobileNum, LicenseNo, LiEndDay, InDay, RetireDay)
VALUES ('80', '1002', 1, '남궁현', '대표', '대표', '010-5000-1234', '80-1002-01',
        DATE_FORMAT(CURDATE() + INTERVAL 300 DAY, '%Y%m%d'), '20190101', NULL),
       ('80', '1002', 2, '진소율', '사원', '매매', '010-5000-5678', '80-1002-02',
        DATE_FORMAT(CURDATE() + INTERVAL 10 DAY, '%Y%m%d'), '20220301', NULL),
       ('11', '5101', 1, '고청림', '대표', '대표', '010-5100-1234', '11-5101-01',
        DATE_FORMAT(CURDATE() + INTERVAL 8 DAY, '%Y%m%d'), '20170101', NULL),
       ('99', '9901', 1, '도새길', '대표', '대표', '010-9900-1111', '99-9901-01',
        DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'), '20160101', NULL);

-- Sold and bought cars of the demo dealer over the last months: own sales, a brokered sale, a
-- dealer purchase, a sale returned afterwards, and a car of dealer 1002 sold through 1001.
INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, CarKind, JesiModelName, YYMM, ShowDay, ShowEmpNo, ShowEmpName, SaleGbn,
     SaleName, SaleZipAddr, SaleAddr, SaleNo, SaleDay, BuyName, BuyZipAddr, BuyAddr, SaleEmpNo, SaleEmpName,
     OutShopNo, OutShopName, OutEmpName, InDate)
VALUES ('80', '1001', 8101, '매도', '12가8101', '승용', '아반떼 1.6', '2019',
        DATE_FORMAT(CURDATE() - INTERVAL 70 DAY, '%Y%m%d'), 2, '이서준', '상사', '전차주일', '서울특별시 강서구 화곡로 1',
        '1호', 81, DATE_FORMAT(CURDATE() - INTERVAL 60 DAY, '%Y%m%d'), '강민재', '서울특별시 영등포구 여의대로 8',
        '801호', 2, '이서준', NULL, NULL, NULL, NOW()),
       ('80', '1001', 8102, '매도', '34나8102', 'SUV', '투싼 2.0', '2020',
        DATE_FORMAT(CURDATE() - INTERVAL 65 DAY, '%Y%m%d'), 3, '박지우', '고객', '전차주이', '서울특별시 양천구 목동로 5',
        NULL, 82, DATE_FORMAT(CURDATE() - INTERVAL 58 DAY, '%Y%m%d'), '윤서아', '외국인', 'Seoul Itaewon-ro 5', 3,
        '박지우', NULL, NULL, NULL, NOW()),
       ('80', '1001', 8103, '미이전', '56다8103', '승용', '쏘나타 2.0', '2021',
        DATE_FORMAT(CURDATE() - INTERVAL 40 DAY, '%Y%m%d'), 2, '이서준', '상사', '전차주삼', '경기도 부천시 길주로 3',
        '3층', 83, DATE_FORMAT(CURDATE() - INTERVAL 30 DAY, '%Y%m%d'), '(주)한강렌터카', '서울특별시 중구 세종대로 3',
        '10층', 2, '이서준', NULL, NULL, NULL, NOW()),
       ('80', '1001', 8104, '상사매입', '78라8104', '승합', '스타리아', '2022',
        DATE_FORMAT(CURDATE() - INTERVAL 25 DAY, '%Y%m%d'), 3, '박지우', '상사', '매도인사', '인천광역시 서구 봉오대로 4',
        '4동', 84, DATE_FORMAT(CURDATE() - INTERVAL 25 DAY, '%Y%m%d'), '한빛모터스', NULL, NULL, 3, '박지우', NULL,
        NULL, NULL, NOW()),
       ('80', '1001', 8105, '반환', '90마8105', '승용', 'K5 2.0', '2018',
        DATE_FORMAT(CURDATE() - INTERVAL 20 DAY, '%Y%m%d'), 2, '이서준', '상사', '전차주오', NULL, NULL, 85,
        DATE_FORMAT(CURDATE() - INTERVAL 15 DAY, '%Y%m%d'), '조하늘', '서울특별시 강서구 공항대로 9', NULL, 2, '이서준',
        NULL, NULL, NULL, NOW()),
       ('80', '1002', 8106, '매도', '11바8106', '승용', '그랜저 3.0', '2020',
        DATE_FORMAT(CURDATE() - INTERVAL 12 DAY, '%Y%m%d'), 2, '진소율', '고객', '전차주육', NULL, NULL, 86,
        DATE_FORMAT(CURDATE() - INTERVAL 10 DAY, '%Y%m%d'), '표다온', '서울특별시 마포구 월드컵로 6', '6층', 2, '진소율',
        '1001', '한빛모터스', '이서준', NOW());

-- Listings of employee 2: one still advertised and one sold.
INSERT INTO QUORVEN.TBL_Car_DemoMaster
    (GovNo, GovDB, ShopNo, BaseNo, DemoType, DemoYN, LastProcess, DemoDay, SaleDay, OldCarNo, JesiModelName, EmpNo,
     EmpName, InDate)
VALUES ('80', 'VXDATA', '1001', 8107, '광고제시', 'Y', '제시', DATE_FORMAT(CURDATE() - INTERVAL 9 DAY, '%Y%m%d'),
        NULL, '22사8107', '모닝 1.0', 2, '이서준', NOW()),
       ('80', 'VXDATA', '1001', 8101, '팔린매물', 'Y', '매도', DATE_FORMAT(CURDATE() - INTERVAL 70 DAY, '%Y%m%d'),
        DATE_FORMAT(CURDATE() - INTERVAL 60 DAY, '%Y%m%d'), '12가8101', '아반떼 1.6', 2, '이서준', NOW());
