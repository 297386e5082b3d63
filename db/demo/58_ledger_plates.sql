-- Contract-form and plate demo of dealer 1001: a sold car with its plates kept and given back and a
-- contract by an employee with an address, a car not yet transferred whose plates are still kept,
-- and a car the dealer bought in with its presentation since.
SET @d = CURDATE();
INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, FrameNo, CarKind, JesiModelName, YYMM, Km, ShowDay, ShowEmpNo,
     ShowEmpName, ShowAmt, SaleGbn, SaleName, SaleCustomerGbn, SaleNo, SaleDay, BuyGbn, BuyName, BuyCustomerGbn,
     SaleEmpNo, SaleEmpName, SaleAmt, ConNo, ConDay, MidDay, LastDay, OwnMoveDay, CarCheckNo, SpcInfo, CheckSendYN,
     InDate)
VALUES
    ('80', '1001', 5851, '매도', '58가5851', 'KMHLD41CDNA005851', '승용', '누비', '2020', '85000',
     DATE_FORMAT(@d - INTERVAL 40 DAY, '%Y%m%d'), 11, '한도윤', '1320', '고객', '임수아', '개인', 58510,
     DATE_FORMAT(@d - INTERVAL 10 DAY, '%Y%m%d'), '상사', '이웃자동차', '법인', 11, '한도윤', '1400', 'A-0001',
     DATE_FORMAT(@d - INTERVAL 12 DAY, '%Y%m%d'), NULL, DATE_FORMAT(@d - INTERVAL 10 DAY, '%Y%m%d'), NULL,
     '2018-5851', '잔금 지급과 함께 서류 인도, 성능점검기록부 사본 첨부', 'N', NOW() - INTERVAL 10 DAY),
    ('80', '1001', 5852, '미이전', '58나5852', 'KMHLD41CDNA005852', '승용', '가람', '2023', '850',
     DATE_FORMAT(@d - INTERVAL 25 DAY, '%Y%m%d'), 3, '박지우', '2900', '고객', '조하람', '개인', 58520,
     DATE_FORMAT(@d - INTERVAL 3 DAY, '%Y%m%d'), '고객', '백서윤', '개인', 3, '박지우', '3050', 'A-0002',
     DATE_FORMAT(@d - INTERVAL 5 DAY, '%Y%m%d'), DATE_FORMAT(@d - INTERVAL 4 DAY, '%Y%m%d'),
     DATE_FORMAT(@d - INTERVAL 3 DAY, '%Y%m%d'), DATE_FORMAT(@d - INTERVAL 3 DAY, '%Y%m%d'), '2018-5852', NULL,
     'N', NOW() - INTERVAL 3 DAY),
    ('80', '1001', 5853, '상사매입', '58다5853', 'KMHLD41CDNA005853', '승합', '바람밴', '2018', '97000',
     DATE_FORMAT(@d - INTERVAL 30 DAY, '%Y%m%d'), 2, '이서준', '1100', '고객', '남궁민', '개인', 58530,
     DATE_FORMAT(@d - INTERVAL 20 DAY, '%Y%m%d'), '상사', '한빛모터스', '법인', 2, '이서준', '1050', 'A-0003',
     NULL, NULL, NULL, NULL, NULL, NULL, 'N', NOW() - INTERVAL 20 DAY),
    ('80', '1001', 5853, '제시(상사)', '58다5853', 'KMHLD41CDNA005853', '승합', '바람밴', '2018', '97000',
     DATE_FORMAT(@d - INTERVAL 20 DAY, '%Y%m%d'), 2, '이서준', '1150', '상사', '한빛모터스', '법인', NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N',
     NOW() - INTERVAL 20 DAY + INTERVAL 1 HOUR);

-- Plates kept on presentation and given back at the sale (5851); kept only (5852).
INSERT INTO VXDATA.TBL_JH_CarPlate (BaseNo, GoodNo, ShopNo, InDay, PlateGbn, PlateDetail, EmpName, ShopName,
                                    InDate)
SELECT BaseNo, GoodNo, ShopNo, DATE_FORMAT(@d - INTERVAL 39 DAY, '%Y%m%d'), '영치', '앞뒤 2매 보관/', '한도윤',
       '한빛모터스', NOW() - INTERVAL 39 DAY
  FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = '1001' AND BaseNo = 5851
UNION ALL
SELECT BaseNo, GoodNo, ShopNo, DATE_FORMAT(@d - INTERVAL 9 DAY, '%Y%m%d'), '불출', '이전등록 반환', '이서준',
       '한빛모터스', NOW() - INTERVAL 9 DAY
  FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = '1001' AND BaseNo = 5851
UNION ALL
SELECT BaseNo, GoodNo, ShopNo, DATE_FORMAT(@d - INTERVAL 24 DAY, '%Y%m%d'), '영치', '앞뒤 2매 보관', '박지우',
       '한빛모터스', NOW() - INTERVAL 24 DAY
  FROM VXDATA.TBL_JH_DemoMaster WHERE ShopNo = '1001' AND BaseNo = 5852;
