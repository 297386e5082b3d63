-- Demo catalogue: a few makers with cars and models.
INSERT INTO QUORVEN.TBL_Car_Maker (MakerCode, MakerName, UseYN, OrderSeq) VALUES
    ('01', '한결자동차', 'Y', 1), ('02', '누리모터스', 'Y', 2), ('03', '바람자동차', 'Y', 3),
    ('09', '단종상사', 'N', 9);
INSERT INTO QUORVEN.TBL_Car_Name (CarCode, CarName, MakerCode, UseYN) VALUES
    ('0101', '한결 소나기', '01', 'Y'), ('0102', '한결 누비', '01', 'Y'), ('0103', '한결 옛차', '01', 'N'),
    ('0201', '누리 가람', '02', 'Y'), ('0301', '바람 트럭', '03', 'Y');
INSERT INTO QUORVEN.TBL_Car_Model (ModelCode, ModelName, CarCode, UseYN) VALUES
    ('010101', '소나기 2.0 가솔린', '0101', 'Y'), ('010102', '소나기 1.6 하이브리드', '0101', 'Y'),
    ('010201', '누비 1.0', '0102', 'Y'), ('020101', '가람 2.5', '0201', 'Y'), ('030101', '트럭 1톤', '0301', 'Y');
