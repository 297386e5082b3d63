-- Demo rows of the sale window: two cars of dealer 1001 presented by customers, one to report as sold
-- and one for the dealership to buy (the dealership's own buyer row -1 comes with the dealer records'
-- demo rows), and the contract forms issued to the dealer (the demo dealer uses contract numbers).

INSERT INTO VXDATA.TBL_JH_ConNoIssue (GovNo, ShopNo, StartConNo, EndConNo, IssueDay, InDate)
VALUES ('80', '1001', 10000001, 10000100, DATE_FORMAT(CURDATE() - INTERVAL 30 DAY, '%Y%m%d'), NOW());

INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, FrameNo, CarKind, JesiModelName, YYMM, FirstDay, CarType, Km,
     ShowDay, ShowEmpNo, ShowEmpName, ShowAmt, SaleGbn, SaleCustomerNo, SaleName, SaleCustomerGbn, SaleTel,
     SaleZipAddr, SaleAddr, CarCheckNo, CarCheckDay, InDate)
VALUES ('80', '1001', 5201, '제시(고객)', '52가5201', 'KMHSALE0000005201', '승용', '소나기', '2021', '20210310',
        'HS20-G', '38000', DATE_FORMAT(CURDATE() - INTERVAL 12 DAY, '%Y%m%d'), 2, '이서준', '14500000', '고객',
        801, '강민재', '개인', '010-7000-0801', '서울특별시 영등포구 여의대로 8', '801호', '5201',
        DATE_FORMAT(CURDATE() - INTERVAL 12 DAY, '%Y%m%d'), NOW()),
       ('80', '1001', 5202, '제시(고객)', '52나5202', 'KMHSALE0000005202', '승용', '누비', '2019', '20190520',
        '', '61000', DATE_FORMAT(CURDATE() - INTERVAL 6 DAY, '%Y%m%d'), 3, '박지우', '8200000', '고객', 802,
        '윤서아', '개인', '010-7000-0802', '경기도 성남시 분당구 판교로 2', '2층', '5202',
        DATE_FORMAT(CURDATE() - INTERVAL 6 DAY, '%Y%m%d'), NOW());
