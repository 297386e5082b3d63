-- Demo data of the local default.
--   association  vxshop (database VXDATA), GovNo '80', city '서울'
--   dealer       1001 "한빛모터스", short name "한빛", installation PrgID 'VX1001-01'
--   password     PrgPass stays NULL here; the run script stores the enciphered demo password
--   GovPass      'local', the association password part that scripts/db load gives by default
-- Employee and insurance days are relative to the day of loading.

-- An association the set-up made keeps its row, and with it the password part its account was made with.
INSERT INTO QUORVEN.TBL_GovInfo (GovID, GovNo, GovName, GovShortName, GovServerURL, City, GovPass, UseYN)
VALUES ('usshop',  '11', '청림자동차매매사업조합', '청림', 'http://127.0.0.1/', '청림', 'local', 'Y'),
       ('bsshop',  '12', '해안자동차매매사업조합', '해안', 'http://127.0.0.1/', '해안', 'local', 'Y'),
       ('csshop',  '13', '남강자동차매매사업조합', '남강', 'http://127.0.0.1/', '남강', 'local', 'Y'),
       ('dgshop',  '14', '달구자동차매매사업조합', '달구', 'http://127.0.0.1/', '달구', 'local', 'Y'),
       ('djshop',  '16', '한밭자동차매매사업조합', '한밭', 'http://127.0.0.1/', '한밭', 'local', 'Y'),
       ('gjshop',  '30', '빛고을자동차매매사업조합', '빛고을', 'http://127.0.0.1/', '빛고을', 'local', 'Y'),
       ('jsshop',  '31', '서원자동차매매사업조합', '서원', 'http://127.0.0.1/', '서원', 'local', 'Y'),
       ('knshop',  '45', '동해자동차매매사업조합', '동해', 'http://127.0.0.1/', '동해', 'local', 'Y'),
       ('ksshop',  '55', '가온자동차매매사업조합', '가온', 'http://127.0.0.1/', '가온', 'local', 'Y'),
       ('vxshop',  '80', '서울자동차매매사업조합', '서울', 'http://127.0.0.1/', '서울', 'local', 'Y'),
       ('sagshop', '99', '새길자동차매매사업조합', '새길', 'http://127.0.0.1/', '새길', 'local', 'Y')
ON DUPLICATE KEY UPDATE GovID = GovID;

INSERT INTO QUORVEN.TBL_VER_Sangsa (Version, MakeDay, Content)
VALUES ('260101-01', DATE_FORMAT(CURDATE(), '%Y%m%d'), '데모 버전');

INSERT INTO QUORVEN.TBL_DanjiInfo (GovNo, DanjiNo, DanjiName, ShortName)
VALUES ('80', '01', '서울중앙자동차매매단지', '중앙단지');

INSERT INTO QUORVEN.TBL_ShopInfo
    (GovNo, ShopNo, DanjiNo, ShopName, ShopShortName, ShopGbn, State, City, Area, TopName, WorkNo, Tel, Fax,
     Zip, ZipAddr, Addr)
VALUES ('80', '1001', '01', '한빛모터스', '한빛', '법인', '영업', '서울', '강서구', '김한빛', '1012345678',
        '02-555-1001', '02-555-1002', '07501', '서울특별시 강서구 중앙로 100', '중앙단지 A동 101호');

INSERT INTO VXDATA.TBL_JH_GovSubInfo (GovSubNo, GovSubName)
VALUES ('1', '본부'),
       ('2', '강서지부');

INSERT INTO VXDATA.TBL_JH_DanjiInfo (DanjiNo, Area, DanjiName, ShortName, UseYn)
VALUES ('01', '강서구', '서울중앙자동차매매단지', '중앙단지', 'Y');

INSERT INTO VXDATA.TBL_JH_ShopInfo
    (ShopNo, GovNo, GovSubNo, DanjiNo, PrgID, PrgPass, UseYN, State, ShopName, ShopShortName, ShopGbn,
     CorporateNo, WorkNo, PermitNo, StartDay, LedgerYear, TopName, Position, Tel, Fax, City, Area, Zip,
     ZipAddr, Addr, CheckYN, PhotoCheckYN, ConNoYN, WonbuYN, RegiCommi, DcRate, WarrantyStrDay,
     WarrantyEndDay, VatYN, SvVatYN, RgVatYN, MaVatYN, BusiType, BusiItem, TopMarjin, LeftMarjin, SMSYN)
VALUES ('1001', '80', '2', '01', 'VX1001-01', NULL, 'Y', '영업', '한빛모터스', '한빛', '법인',
        '1101111234567', '1012345678', '01-2020-000123', '20200302', '20200302', '김한빛', '이사',
        '02-555-1001', '02-555-1002', '서울', '강서구', '07501', '서울특별시 강서구 중앙로 100',
        '중앙단지 A동 101호', 'N', 'N', 'Y', 'Y', 33000, 5,
        DATE_FORMAT(CURDATE() - INTERVAL 1 YEAR + INTERVAL 1 DAY, '%Y%m%d'),
        DATE_FORMAT(CURDATE() + INTERVAL 1 YEAR, '%Y%m%d'),
        'Y', 'Y', 'N', 'N', '도소매', '중고자동차', 0, 0, 'N');

-- Employees: a representative, one card ending in a week, one card already ended, one whose
-- dealer insurance ends in ten days, and one who has left.
INSERT INTO VXDATA.TBL_JH_Employee
    (ShopNo, EmpNo, GovNo, EmpName, Position, EmpJob, BirthDay, MobileNum, LicenseNo, InDay, RetireDay,
     RetireGbn, WarrantyGbn, WarrantyStrDay, WarrantyEndDay, InsureStrDay, InsureEndDay, BlackListYN,
     DemoUseYN)
VALUES ('1001', 1, '80', '김한빛', '대표', '대표', '19700315', '010-1000-0001', '80-1001-01', '20200302',
        NULL, NULL, '보험증권', '20250101', DATE_FORMAT(CURDATE() + INTERVAL 300 DAY, '%Y%m%d'),
        '20250101', DATE_FORMAT(CURDATE() + INTERVAL 300 DAY, '%Y%m%d'), 'N', 'Y'),
       ('1001', 2, '80', '이서준', '과장', '매매', '19850704', '010-1000-0002', '80-1001-02', '20210510',
        NULL, NULL, '보험증권', '20250101', DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'),
        '20250101', DATE_FORMAT(CURDATE() + INTERVAL 90 DAY, '%Y%m%d'), 'N', 'Y'),
       ('1001', 3, '80', '박지우', '대리', '매매', '19900122', '010-1000-0003', '80-1001-03', '20220801',
        NULL, NULL, '조합공제', '20250101', DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'),
        '20250101', DATE_FORMAT(CURDATE() + INTERVAL 120 DAY, '%Y%m%d'), 'N', 'Y'),
       ('1001', 4, '80', '최민서', '사원', '매매', '19951130', '010-1000-0004', '80-1001-04', '20230403',
        NULL, NULL, '인보증', '20250101', DATE_FORMAT(CURDATE() + INTERVAL 200 DAY, '%Y%m%d'),
        '20250101', DATE_FORMAT(CURDATE() + INTERVAL 10 DAY, '%Y%m%d'), 'N', 'Y'),
       ('1001', 5, '80', '정하윤', '사원', '매매', '19880909', '010-1000-0005', '80-1001-05', '20210104',
        '20240630', '퇴사', '보험증권', '20230101', '20240630', '20230101', '20240630', 'N', 'N');

-- Employee cards; the highest Seq is the current one.
INSERT INTO VXDATA.TBL_JH_LicenseLog (ShopNo, EmpNo, Seq, IssueDay, LiStrDay, LiEndDay)
VALUES ('1001', 1, 1, '20200302', '20200302', '20220301'),
       ('1001', 1, 2, '20220302', '20220302', DATE_FORMAT(CURDATE() + INTERVAL 400 DAY, '%Y%m%d')),
       ('1001', 2, 1, '20210510', '20210510', DATE_FORMAT(CURDATE() + INTERVAL 7 DAY, '%Y%m%d')),
       ('1001', 3, 1, '20220801', '20220801', DATE_FORMAT(CURDATE() - INTERVAL 5 DAY, '%Y%m%d')),
       ('1001', 4, 1, '20230403', '20230403', DATE_FORMAT(CURDATE() + INTERVAL 365 DAY, '%Y%m%d')),
       ('1001', 5, 1, '20210104', '20210104', '20240630');
