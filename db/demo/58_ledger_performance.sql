-- Sales performance and bought-in cars of the demo dealer 1001: the dealership's own sales paid in
-- cash (one without a card amount), with instalment credit and with a card, brokered sales of the three
-- kinds, and cars bought from their consigning owners (purchase rows "상사매입"), one with an issued tax
-- invoice on its purchase row. Days lie in the current month; resident numbers are enciphered under the
-- run script's cipher settings.

SET @m = DATE_FORMAT(CURDATE(), '%Y%m');

INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, FrameNo, CarKind, JesiModelName, YYMM, Km, ShowDay, ShowEmpNo,
     ShowEmpName, ShowAmt, SaleGbn, SaleName, SaleCustomerGbn, SaleJumin, SaleZipAddr, SaleAddr, SaleNo, SaleDay,
     BuyGbn, BuyName, BuyCustomerGbn, BuyJumin, BuyZipAddr, BuyAddr, SaleEmpNo, SaleEmpName, SaleAmt,
     SalePayGbn, CardAmt, CapitalAmt, SaleCommi, BuyCommi, RegiCommi, ConNo, TaxGbn, CheckSendYN, InDate)
VALUES
    -- bought from its owner, then sold for cash; no card amount stored
    ('80', '1001', 5801, '상사매입', '58라5801', 'KMHLD41CDNA005801', '승용', '누비', '2019', '72000',
     CONCAT(@m, '01'), 2, '이서준', '9000000', '고객', '윤매도', '개인', 'N0GhL5SW+5AV3fW7Gx/QBpA=', '외국인',
     'Unit 5, 22 Harbour St, Sydney', 58010, CONCAT(@m, '01'), '상사', '한빛모터스', '법인', NULL, NULL, NULL, 2,
     '이서준', '9000000', NULL, NULL, NULL, NULL, NULL, NULL, NULL, '발급', 'N', NOW()),
    ('80', '1001', 5801, '미이전', '58라5801', 'KMHLD41CDNA005801', '승용', '누비', '2019', '72000',
     CONCAT(@m, '01'), 2, '이서준', '9500000', '상사', '한빛모터스', '법인', NULL, NULL, NULL, 58011,
     CONCAT(@m, '02'), '고객', '강구매', '개인', 'YJaFrjieHEKWcI7OrRFjlP4=', '경기도 고양시 일산동구 중앙로 1200',
     '5층', 2, '이서준', '11000000', '현금', NULL, NULL, NULL, NULL, '250000', 'C-5801', '미발급', 'Y',
     NOW()),
    -- the dealer's own cars: instalment and card
    ('80', '1001', 5802, '매도', '58마5802', 'KMHLD41CDNA005802', '승용', '가람', '2021', '41000',
     CONCAT(@m, '01'), 3, '박지우', '15000000', '상사', '한빛모터스', '법인', NULL, NULL, NULL, 58020,
     CONCAT(@m, '02'), '고객', '서구매', '개인', 'jGGsPuqRNb+tvh5DHcFyxrg=', '인천광역시 연수구 송도과학로 32', NULL,
     3, '박지우', '17800000', '현금+할부', '0', '12000000', NULL, NULL, '300000', 'C-5802', NULL, 'N', NOW()),
    ('80', '1001', 5803, '매도', '58바5803', 'KMHLD41CDNA005803', '승합', '바람밴', '2018', '98000',
     CONCAT(@m, '01'), 3, '박지우', '7000000', '상사', '한빛모터스', '법인', NULL, NULL, NULL, 58030,
     CONCAT(@m, '02'), '고객', '오세린', '개인', 'qVWze0uiJpXxkPqxBQNKxdY=', '서울특별시 마포구 월드컵로 12', '301호',
     3, '박지우', '7600000', '현금+카드', '3000000', NULL, NULL, NULL, '200000', 'C-5803', NULL, 'N', NOW()),
    -- brokered sales: cash, instalment, card
    ('80', '1001', 5804, '매도', '58사5804', 'KMHLD41CDNA005804', '승용', '소나기', '2020', '55000',
     CONCAT(@m, '01'), 2, '이서준', '13000000', '고객', '홍위탁', '개인', 'qVWze0uiJpXxkPqxBQNKxdY=',
     '서울특별시 마포구 월드컵로 12', '301호', 58040, CONCAT(@m, '02'), '고객', '강유진', '개인',
     'YJaFrjieHEKWcI7OrRFjlP4=', '부산광역시 해운대구 센텀로 7', NULL, 2, '이서준', '13000000', '현금', '0', '0',
     '200000', '150000', '250000', 'C-5804', NULL, 'N', NOW()),
    ('80', '1001', 5805, '미이전', '58아5805', 'KMHLD41CDNA005805', '승용', '누비', '2022', '21000',
     CONCAT(@m, '01'), 4, '최민서', '16000000', '고객', '정민호', '개인', 'N0GhL5SW+5AV3fW7Gx/QBpA=', '외국인',
     'Unit 5, 22 Harbour St, Sydney', 58050, CONCAT(@m, '02'), '고객', '윤도현', '개인', 'jGGsPuqRNb+tvh5DHcFyxrg=',
     '대구광역시 중구 국채보상로 10', '2층', 4, '최민서', '16000000', '현금+할부', NULL, '10000000', '300000', NULL,
     '250000', 'C-5805', NULL, 'N', NOW()),
    ('80', '1001', 5806, '매도', '58자5806', 'KMHLD41CDNA005806', '승용', '가람', '2017', '120000',
     CONCAT(@m, '01'), 4, '최민서', '6000000', '고객', '문채원', '개인', NULL, '광주광역시 서구 상무대로 5', NULL,
     58060, CONCAT(@m, '02'), '고객', '배성훈', '개인', 'qVWze0uiJpXxkPqxBQNKxdY=', '대전광역시 서구 둔산로 100',
     NULL, 4, '최민서', '6000000', '현금+카드', '6000000', NULL, '100000', '100000', '200000', 'C-5806', NULL,
     'N', NOW()),
    -- bought from its owner and presented: listed by the bought-in cars of the period
    ('80', '1001', 5807, '상사매입', '58차5807', 'KMHLD41CDNA005807', '승용', '소나기', '2019', '66000',
     CONCAT(@m, '01'), 2, '이서준', '8800000', '고객', '한지민', '개인', 'N0GhL5SW+5AV3fW7Gx/QBpA=',
     '서울특별시 강서구 중앙로 90', NULL, 58070, CONCAT(@m, '01'), '상사', '한빛모터스', '법인', NULL, NULL, NULL, 2,
     '이서준', '8800000', NULL, NULL, NULL, NULL, NULL, NULL, NULL, '미발급', 'N', NOW()),
    ('80', '1001', 5807, '제시(상사)', '58차5807', 'KMHLD41CDNA005807', '승용', '소나기', '2019', '66000',
     CONCAT(@m, '01'), 2, '이서준', '9900000', '상사', '한빛모터스', '법인', NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', NOW());
