-- Demo rows of the dealer ledger: dealer 1001's cars in every state, a car the dealer bought from its
-- consigning owner, a car under an association stock block, and inspection records of each source.
SET @d = CURDATE();
INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, NewCarNo, FrameNo, CarKind, JesiModelName, CarType, YYMM, FirstDay,
     CheckStartDay, CheckEndDay, Gas, AutoGbn, Km, Color, ShowDay, ShowEmpNo, ShowEmpName, ShowAmt, InsureCompany,
     InsureEndDay, SaleGbn, SaleName, SaleCustomerGbn, SaleNo, SaleDay, BuyGbn, BuyName, BuyCustomerGbn, SaleEmpNo,
     SaleEmpName, SaleAmt, ReturnNo, ReturnDay, ReturnGbn, CarCheckNo, CarCheckDay, CheckSendYN, RegiPayYN, InDate)
VALUES
    -- stock held two years: overdue colour
    ('80', '1001', 5601, '제시(상사)', '56가5601', NULL, 'KMHLD41CDNA005601', '승용', '소나기', '중형', '2019',
     '20190305', '20240305', DATE_FORMAT(@d + INTERVAL 10 MONTH, '%Y%m%d'), '가솔린', '오토', '81000', '흰색',
     DATE_FORMAT(@d - INTERVAL 24 MONTH, '%Y%m%d'), 2, '이서준', '1450', '한빛손해보험',
     DATE_FORMAT(@d + INTERVAL 6 MONTH, '%Y%m%d'), '상사', '한빛모터스', '개인', NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', NOW() - INTERVAL 24 MONTH),
    -- consigned car whose periodic inspection ends within a month: red
    ('80', '1001', 5602, '제시(고객)', '56나5602', NULL, 'KMHLD41CDNA005602', '승용', '누비', '소형', '2020',
     '20200410', '20240420', DATE_FORMAT(@d + INTERVAL 12 DAY, '%Y%m%d'), '가솔린', '오토', '54000', '은색',
     DATE_FORMAT(@d - INTERVAL 20 DAY, '%Y%m%d'), 3, '박지우', '980', '누리화재',
     DATE_FORMAT(@d + INTERVAL 9 MONTH, '%Y%m%d'), '고객', '정민호', '개인', NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, '2018-5602', DATE_FORMAT(@d - INTERVAL 15 DAY, '%Y%m%d'), NULL, 'N',
     NOW() - INTERVAL 20 DAY),
    -- consigned car with an old inspection record: maroon
    ('80', '1001', 5603, '제시(고객)', '56다5603', NULL, 'KMHLD41CDNA005603', '승용', '가람', '대형', '2018',
     '20180720', '20240720', DATE_FORMAT(@d + INTERVAL 8 MONTH, '%Y%m%d'), '경유', '오토', '112000', '검정',
     DATE_FORMAT(@d - INTERVAL 4 MONTH, '%Y%m%d'), 2, '이서준', '2100', '바람해상',
     DATE_FORMAT(@d + INTERVAL 2 MONTH, '%Y%m%d'), '고객', '한지민', '개인', NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, '2018-5603', DATE_FORMAT(@d - INTERVAL 110 DAY, '%Y%m%d'), NULL, 'N',
     NOW() - INTERVAL 4 MONTH),
    -- sold, not yet transferred: its dealer inspection record was sent
    ('80', '1001', 5604, '미이전', '56라5604', NULL, 'KMHLD41CDNA005604', '승용', '소나기 하이브리드', '중형',
     '2021', '20210115', '20250115', DATE_FORMAT(@d + INTERVAL 14 MONTH, '%Y%m%d'), '가솔린+전기', '오토',
     '38000', '파랑', DATE_FORMAT(@d - INTERVAL 2 MONTH, '%Y%m%d'), 3, '박지우', '2650', '누리화재',
     DATE_FORMAT(@d + INTERVAL 10 MONTH, '%Y%m%d'), '고객', '오세린', '개인', 56040,
     DATE_FORMAT(@d - INTERVAL 5 DAY, '%Y%m%d'), '고객', '윤도현', '개인', 3, '박지우', '2790', NULL, NULL, NULL,
     '2018-5604', DATE_FORMAT(@d - INTERVAL 50 DAY, '%Y%m%d'), 'Y', 'N', NOW() - INTERVAL 5 DAY),
    -- bought by the dealer from its consigning owner (the purchase row), and its presentation since
    ('80', '1001', 5605, '상사매입', '56마5605', NULL, 'KMHLD41CDNA005605', '화물', '바람트럭', '화물', '2017',
     '20170611', '20240611', DATE_FORMAT(@d + INTERVAL 4 MONTH, '%Y%m%d'), '경유', '수동', '143000', '흰색',
     DATE_FORMAT(@d - INTERVAL 7 MONTH, '%Y%m%d'), 4, '최민서', '1200', NULL, NULL, '고객', '배성훈', '개인', 56050,
     DATE_FORMAT(@d - INTERVAL 6 MONTH, '%Y%m%d'), '상사', '한빛모터스', '법인', 4, '최민서', '1150', NULL, NULL,
     NULL, NULL, NULL, NULL, 'N', NOW() - INTERVAL 6 MONTH),
    ('80', '1001', 5605, '제시(상사)', '56마5605', NULL, 'KMHLD41CDNA005605', '화물', '바람트럭', '화물', '2017',
     '20170611', '20240611', DATE_FORMAT(@d + INTERVAL 4 MONTH, '%Y%m%d'), '경유', '수동', '143000', '흰색',
     DATE_FORMAT(@d - INTERVAL 6 MONTH, '%Y%m%d'), 4, '최민서', '1390', NULL, NULL, '상사', '한빛모터스', '법인',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N',
     NOW() - INTERVAL 6 MONTH + INTERVAL 1 HOUR),
    -- sold and transferred
    ('80', '1001', 5606, '매도', '56바5606', '11거5606', 'KMHLD41CDNA005606', '승용', '누비', '소형', '2019',
     '20190901', '20230901', DATE_FORMAT(@d + INTERVAL 3 MONTH, '%Y%m%d'), '가솔린', '오토', '61000', '빨강',
     DATE_FORMAT(@d - INTERVAL 3 MONTH, '%Y%m%d'), 2, '이서준', '890', NULL, NULL, '고객', '서하늘', '개인', 56060,
     DATE_FORMAT(@d - INTERVAL 2 MONTH, '%Y%m%d'), '고객', '강유진', '개인', 2, '이서준', '950', NULL, NULL, NULL,
     '2018-5606', DATE_FORMAT(@d - INTERVAL 80 DAY, '%Y%m%d'), 'Y', 'N', NOW() - INTERVAL 2 MONTH),
    -- returned to its owner
    ('80', '1001', 5607, '반환', '56사5607', NULL, 'KMHLD41CDNA005607', '승용', '가람', '대형', '2016',
     '20160303', '20230303', DATE_FORMAT(@d + INTERVAL 5 MONTH, '%Y%m%d'), '경유', '오토', '151000', '회색',
     DATE_FORMAT(@d - INTERVAL 5 MONTH, '%Y%m%d'), 5, '정하윤', '1300', NULL, NULL, '고객', '문채원', '개인', NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, 56070, DATE_FORMAT(@d - INTERVAL 1 MONTH, '%Y%m%d'), '상사반환',
     NULL, NULL, NULL, 'N', NOW() - INTERVAL 1 MONTH),
    -- under an association stock block: the sale report refuses it
    ('80', '1001', 5608, '제시(상사)', '56아5608', NULL, 'KMHLD41CDNA005608', '승용', '소나기', '중형', '2022',
     '20220808', '20240808', DATE_FORMAT(@d + INTERVAL 11 MONTH, '%Y%m%d'), '가솔린', '오토', '23000', '흰색',
     DATE_FORMAT(@d - INTERVAL 1 MONTH, '%Y%m%d'), 1, '김한빛', '2480', '한빛손해보험',
     DATE_FORMAT(@d + INTERVAL 11 MONTH, '%Y%m%d'), '상사', '한빛모터스', '개인', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', NOW() - INTERVAL 1 MONTH);

INSERT INTO VXDATA.TBL_JH_JegoInOut (BaseNo, ShopNo, InDate, OutDate)
VALUES (5608, '1001', NOW() - INTERVAL 10 DAY, NULL), (5601, '1001', NOW() - INTERVAL 300 DAY, NOW() - INTERVAL 200 DAY);

-- Inspection records: the station's, a dealer's own entry, and the older tables.
INSERT INTO CarCheck.TBL_CarCheck_2018 (BaseNo, DirectGbn, CarCheckNo, CarCheckDay, ShopNo, OldCarNo, InDate)
VALUES ('5602', '조합', '2018-5602', DATE_FORMAT(@d - INTERVAL 15 DAY, '%Y%m%d'), '1001', '56나5602',
        NOW() - INTERVAL 15 DAY),
       ('5603', '조합', '2018-5603', DATE_FORMAT(@d - INTERVAL 110 DAY, '%Y%m%d'), '1001', '56다5603',
        NOW() - INTERVAL 110 DAY);
INSERT INTO CarCheck.TBL_CarCheck_Direct_2018 (BaseNo, DirectGbn, CompanyCode, CarCheckNo, CarCheckDay, ShopNo,
                                               OldCarNo, InDate)
VALUES ('5604', '제시매도', 2, '2018-5604', DATE_FORMAT(@d - INTERVAL 50 DAY, '%Y%m%d'), '1001', '56라5604',
        NOW() - INTERVAL 50 DAY);
INSERT INTO CarCheck.TBL_CarCheck (BaseNo, ShopNo, CarCheckNo, CarCheckDay, InDate)
VALUES ('5606', '1001', '2018-5606', DATE_FORMAT(@d - INTERVAL 80 DAY, '%Y%m%d'), NOW() - INTERVAL 80 DAY);
INSERT INTO CarCheck.TBL_CarCheck_Direct (BaseNo, ShopNo, CarCheckNo, CarCheckDay, DirectGbn, InDate)
VALUES ('5607', '1001', '2018-5607', DATE_FORMAT(@d - INTERVAL 5 MONTH, '%Y%m%d'), '엔카', NOW() - INTERVAL 5 MONTH);
