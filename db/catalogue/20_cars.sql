-- Starter catalogue: makers, cars and models (no grades yet), the registration-certificate names
-- of those cars, and new-car prices (thousands of won) with the rate rows of the tax base for ages 0
-- to 20 of their rate groups and both uses. Written to run again: rows with a key of their own are
-- replaced by it, a registration name is kept by (CarCode, JesiModelName, NumCC), and the prices of
-- the car types listed are written afresh, all in one transaction.

START TRANSACTION;

REPLACE INTO QUORVEN.TBL_Car_Maker (MakerCode, MakerName, UseYN, OrderSeq) VALUES
    ('1', '한결자동차', 'Y', 1), ('2', '누리모터스', 'Y', 2), ('3', '바람자동차', 'Y', 3),
    ('9', '단종상사', 'N', 9);
REPLACE INTO QUORVEN.TBL_Car_Name (CarCode, CarName, MakerCode, UseYN) VALUES
    ('101', '한결 소나기', '1', 'Y'), ('102', '한결 누비', '1', 'Y'), ('103', '한결 옛차', '1', 'N'),
    ('201', '누리 가람', '2', 'Y'), ('301', '바람 트럭', '3', 'Y');
REPLACE INTO QUORVEN.TBL_Car_Model (ModelCode, ModelName, CarCode, UseYN) VALUES
    ('10101', '소나기 2.0 가솔린', '101', 'Y'), ('10102', '소나기 1.6 하이브리드', '101', 'Y'),
    ('10201', '누비 1.0', '102', 'Y'), ('20101', '가람 2.5', '201', 'Y'), ('30101', '트럭 1톤', '301', 'Y');

INSERT INTO QUORVEN.TBL_Car_JesiModel (JesiModelName, CarCode, CarName, CarKind, NumCC) VALUES
    ('소나기', '101', '한결 소나기', '승용', 1999), ('소나기 하이브리드', '101', '한결 소나기', '승용', 1598),
    ('누비', '102', '한결 누비', '승용', 998), ('가람', '201', '누리 가람', '승용', 2497),
    ('바람트럭', '301', '바람 트럭', '화물', 2497)
ON DUPLICATE KEY UPDATE CarName = VALUES(CarName), CarKind = VALUES(CarKind);

DELETE FROM QUORVEN.TBL_Car_Tax
 WHERE CarType IN ('HS20-G', 'HS20-G1', 'HS16-H', 'HN10', 'NG25', 'VX30-D', 'VX20-G', 'HV12', 'VM15', 'BT10',
                   'BT10-D', 'CP20');
INSERT INTO QUORVEN.TBL_Car_Tax (CarPrice, Kind, CarType, CarName, ModelName, Country, TaxCode) VALUES
    (23456, '승용', 'HS20-G', '한결 소나기 2.0 가솔린 스마트', '소나기 2.0 가솔린', '국산', 'P2'),
    (26900, '승용', 'HS20-G1', '한결 소나기 2.0 가솔린 프리미엄', '소나기 2.0 가솔린', '국산', 'P2'),
    (29800, '승용', 'HS16-H', '한결 소나기 1.6 하이브리드', '소나기 1.6 하이브리드', '국산', 'P1'),
    (13500, '승용', 'HN10', '한결 누비 1.0 베이직', '누비 1.0', '국산', 'P1'),
    (10000, '승용', 'NG25', '', '누리 가람 2.5', '국산', 'P2'),
    (68500, '승용', 'VX30-D', '바렌 X3 3.0 디젤', '바렌 X3', '외산', 'P3'),
    (54200, '승용', 'VX20-G', '바렌 X2 2.0 가솔린', '바렌 X2', '외산', 'P2'),
    (31500, '승합', 'HV12', '한결 나들이 12인승', '나들이 12인승', '국산', 'V1'),
    (41200, '승합', 'VM15', '바렌 미니버스 15인승', '바렌 미니버스', '외산', 'V1'),
    (18700, '화물', 'BT10', '바람 트럭 1톤 카고', '트럭 1톤', '국산', 'T1'),
    (21300, '화물', 'BT10-D', '바람 트럭 1톤 더블캡', '트럭 1톤', '국산', 'T1'),
    (32000, '분리캠퍼', 'CP20', '바람 캠퍼 2인용', '캠퍼 2인용', '국산', 'C1');

-- Residual rates falling with age; private passenger cars per origin (imports lower).
REPLACE INTO QUORVEN.TBL_Car_Tax_Rate (CodeGroupNo, UseKind, CodeNo, Country, ToYear, RemainRate, RegiRate,
                                      GetRate, LocMoveRate, SubMoveRate)
WITH RECURSIVE Ages (ToYear) AS (SELECT 0 UNION ALL SELECT ToYear + 1 FROM Ages WHERE ToYear < 20),
Groups (CodeGroupNo, UseKind, CodeNo, Country, Base, RegiRate, GetRate, LocMoveRate, SubMoveRate) AS (
    SELECT '승용', '비영업용', 'P1', '국산', 0.7250, 0.020000, 0.050000, 0.040000, 0.090000 UNION ALL
    SELECT '승용', '비영업용', 'P1', '외산', 0.6810, 0.020000, 0.050000, 0.040000, 0.090000 UNION ALL
    SELECT '승용', '비영업용', 'P2', '국산', 0.7250, 0.020000, 0.050000, 0.050000, 0.120000 UNION ALL
    SELECT '승용', '비영업용', 'P2', '외산', 0.6810, 0.020000, 0.050000, 0.050000, 0.120000 UNION ALL
    SELECT '승용', '비영업용', 'P3', '국산', 0.7250, 0.020000, 0.050000, 0.060000, 0.200000 UNION ALL
    SELECT '승용', '비영업용', 'P3', '외산', 0.6810, 0.020000, 0.050000, 0.060000, 0.200000 UNION ALL
    SELECT '승용', '영업용', 'P1', '', 0.7250, 0.010000, 0.030000, 0.000000, 0.000000 UNION ALL
    SELECT '승용', '영업용', 'P2', '', 0.7250, 0.010000, 0.030000, 0.000000, 0.000000 UNION ALL
    SELECT '승용', '영업용', 'P3', '', 0.7250, 0.010000, 0.030000, 0.000000, 0.000000 UNION ALL
    SELECT '승합', '비영업용', 'V1', '', 0.7000, 0.020000, 0.030000, 0.000000, 200.000000 UNION ALL
    SELECT '승합', '영업용', 'V1', '', 0.7000, 0.010000, 0.030000, 0.000000, 0.000000 UNION ALL
    SELECT '화물', '비영업용', 'T1', '', 0.7000, 0.020000, 0.030000, 0.000000, 150.000000 UNION ALL
    SELECT '화물', '영업용', 'T1', '', 0.7000, 0.010000, 0.030000, 0.000000, 0.000000 UNION ALL
    SELECT '분리캠퍼', '비영업용', 'C1', '', 0.6500, 0.020000, 0.030000, 0.000000, 100.000000 UNION ALL
    SELECT '분리캠퍼', '영업용', 'C1', '', 0.6500, 0.010000, 0.030000, 0.000000, 0.000000)
SELECT g.CodeGroupNo, g.UseKind, g.CodeNo, g.Country, a.ToYear,
       GREATEST(0.1000, ROUND(g.Base * POW(0.88, a.ToYear), 4)), g.RegiRate, g.GetRate, g.LocMoveRate,
       g.SubMoveRate
FROM Groups g CROSS JOIN Ages a;

COMMIT;
