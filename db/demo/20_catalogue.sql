-- Demo catalogue: a few makers with cars and models. Codes are whole numbers (no leading zeros), as
-- the car records store them.
INSERT INTO QUORVEN.TBL_Car_Maker (MakerCode, MakerName, UseYN, OrderSeq) VALUES
    ('1', '한결자동차', 'Y', 1), ('2', '누리모터스', 'Y', 2), ('3', '바람자동차', 'Y', 3),
    ('9', '단종상사', 'N', 9);
INSERT INTO QUORVEN.TBL_Car_Name (CarCode, CarName, MakerCode, UseYN) VALUES
    ('101', '한결 소나기', '1', 'Y'), ('102', '한결 누비', '1', 'Y'), ('103', '한결 옛차', '1', 'N'),
    ('201', '누리 가람', '2', 'Y'), ('301', '바람 트럭', '3', 'Y');
INSERT INTO QUORVEN.TBL_Car_Model (ModelCode, ModelName, CarCode, UseYN) VALUES
    ('10101', '소나기 2.0 가솔린', '101', 'Y'), ('10102', '소나기 1.6 하이브리드', '101', 'Y'),
    ('10201', '누비 1.0', '102', 'Y'), ('20101', '가람 2.5', '201', 'Y'), ('30101', '트럭 1톤', '301', 'Y');
