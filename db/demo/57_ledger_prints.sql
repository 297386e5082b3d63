-- Demo rows of the ledger's prints for dealer 1001: presented cars past their deadlines (an expired
-- periodic inspection, a truck held three years, an old performance-inspection record), and a car the
-- dealer bought from its owner and sold on this month with its registration by the dealer, so that the
-- statutory ledgers show a previous owner, commissions and a registration. Resident numbers are
-- enciphered under the run script's cipher settings.

SET @d = CURDATE();
SET @m = DATE_FORMAT(CURDATE(), '%Y%m');

INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, FrameNo, CarKind, JesiModelName, YYMM, FirstDay, CheckStartDay,
     CheckEndDay, Gas, AutoGbn, Km, Numcc, ShowDay, ShowEmpNo, ShowEmpName, ShowAmt, ExpAmt, SaleGbn, SaleName,
     SaleCustomerGbn, SaleJumin, SaleZipAddr, SaleAddr, SaleNo, SaleDay, BuyGbn, BuyName, BuyCustomerGbn,
     BuyJumin, BuyZipAddr, BuyAddr, SaleEmpNo, SaleEmpName, SaleAmt, SaleCommi, BuyCommi, ManageAmt, RegiDay,
     RegiCommi, RegiGbn, CarCheckNo, CarCheckDay, CheckSendYN, InDate)
VALUES
    -- presented, its periodic inspection expired three weeks ago, its performance record 130 days old
    ('80', '1001', 5701, '제시(상사)', '57가5701', 'KMHLD41CDNA005701', '승용', '누비', '2017', '20170405',
     DATE_FORMAT(@d - INTERVAL 2 YEAR - INTERVAL 21 DAY, '%Y%m%d'), DATE_FORMAT(@d - INTERVAL 21 DAY, '%Y%m%d'),
     '가솔린', '오토', '98000', '1591', DATE_FORMAT(@d - INTERVAL 5 MONTH, '%Y%m%d'), 2, '이서준', '6200000',
     '6900000', '상사', '한빛모터스', '법인', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2018-5701', DATE_FORMAT(@d - INTERVAL 130 DAY, '%Y%m%d'),
     'N', NOW() - INTERVAL 5 MONTH),
    -- a consigned truck presented three years ago: the stock tax exemption is lost
    ('80', '1001', 5702, '제시(고객)', '57나5702', 'KMFZSN7HP5U005702', '화물', '바람트럭 1톤', '2015', '20150820',
     DATE_FORMAT(@d - INTERVAL 3 MONTH, '%Y%m%d'), DATE_FORMAT(@d + INTERVAL 9 MONTH, '%Y%m%d'), '경유', '수동',
     '187000', '2497', DATE_FORMAT(@d - INTERVAL 3 YEAR, '%Y%m%d'), 4, '최민서', '8000000', '8500000', '고객',
     '송화물', '개인', 'qVWze0uiJpXxkPqxBQNKxdY=', '서울특별시 마포구 월드컵로 12', '301호', NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N',
     NOW() - INTERVAL 3 YEAR),
    -- bought by the dealer from its owner on the 1st (the purchase row, registered by the dealer) ...
    ('80', '1001', 5703, '상사매입', '57다5703', 'KMHLD41CDNA005703', '승용', '가람', '2019', '20190211',
     '20230211', DATE_FORMAT(@d + INTERVAL 14 MONTH, '%Y%m%d'), '경유', '오토', '64000', '1999', CONCAT(@m, '01'),
     3, '박지우', '14000000', NULL, '고객', '임전주', '개인', 'N0GhL5SW+5AV3fW7Gx/QBpA=', '부산광역시 해운대구 센텀로 7',
     '1102호', 57030, CONCAT(@m, '01'), '상사', '한빛모터스', '법인', NULL, NULL, NULL, 3, '박지우', '14000000', NULL,
     NULL, NULL, CONCAT(@m, '01'), '40000', '이전대행', NULL, NULL, 'N', NOW()),
    -- ... and sold on to a customer on the 2nd, with its management cost
    ('80', '1001', 5703, '미이전', '57다5703', 'KMHLD41CDNA005703', '승용', '가람', '2019', '20190211',
     '20230211', DATE_FORMAT(@d + INTERVAL 14 MONTH, '%Y%m%d'), '경유', '오토', '64000', '1999', CONCAT(@m, '01'),
     3, '박지우', '14000000', '15900000', '상사', '한빛모터스', '법인', NULL, NULL, NULL, 57031, CONCAT(@m, '02'),
     '고객', '노구입', '개인', 'YJaFrjieHEKWcI7OrRFjlP4=', '대전광역시 유성구 대학로 99', '2동 101호', 3, '박지우',
     '15650000', NULL, NULL, '120000', NULL, NULL, NULL, '2018-5703', CONCAT(@m, '01'), 'Y', NOW());
