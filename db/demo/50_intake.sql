-- Demo rows of the intake window: the common codes it lists, registration names of the demo cars and
-- one register-based record with its register lookup, so that both kinds of intake can be tried (the
-- dealer's own customer row -1 comes with the dealer records' demo rows).

-- Colours, insurers, gearboxes, fuels (in the order the car-data fuel positions assume: 0 가솔린,
-- 1 디젤, 2 LPG, 3 LPG+가솔린, 4 전기, 9 가솔린+전기, 10 디젤+전기, 11 수소+전기) and options.
INSERT IGNORE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('003', 3, '01', '흰색', '색상', 1, 'Y'), ('003', 3, '02', '검정', '색상', 2, 'Y'),
       ('003', 3, '03', '은색', '색상', 3, 'Y'), ('003', 3, '04', '회색', '색상', 4, 'Y'),
       ('003', 3, '05', '빨강', '색상', 5, 'Y'), ('003', 3, '06', '파랑', '색상', 6, 'Y'),
       ('009', 9, '01', '한빛손해보험', '책임보험', 1, 'Y'), ('009', 9, '02', '누리화재', '책임보험', 2, 'Y'),
       ('009', 9, '03', '바람해상', '책임보험', 3, 'Y'),
       ('010', 10, '01', '오토', '변속기', 1, 'Y'), ('010', 10, '02', '수동', '변속기', 2, 'Y'),
       ('010', 10, '03', '세미오토', '변속기', 3, 'Y'), ('010', 10, '04', 'CVT', '변속기', 4, 'Y'),
       ('010', 10, '05', '기타', '변속기', 5, 'Y'),
       ('011', 11, '01', '가솔린', '연료', 1, 'Y'), ('011', 11, '02', '디젤', '연료', 2, 'Y'),
       ('011', 11, '03', 'LPG', '연료', 3, 'Y'), ('011', 11, '04', 'LPG+가솔린', '연료', 4, 'Y'),
       ('011', 11, '05', '전기', '연료', 5, 'Y'), ('011', 11, '06', 'CNG', '연료', 6, 'Y'),
       ('011', 11, '07', '하이브리드', '연료', 7, 'Y'), ('011', 11, '08', '수소', '연료', 8, 'Y'),
       ('011', 11, '09', '기타', '연료', 9, 'Y'), ('011', 11, '10', '가솔린+전기', '연료', 10, 'Y'),
       ('011', 11, '11', '디젤+전기', '연료', 11, 'Y'), ('011', 11, '12', '수소+전기', '연료', 12, 'Y'),
       ('021', 21, '001', '썬루프', '옵션', 1, 'Y'), ('021', 21, '002', '내비게이션', '옵션', 2, 'Y'),
       ('021', 21, '003', '후방카메라', '옵션', 3, 'Y'), ('021', 21, '004', '가죽시트', '옵션', 4, 'Y'),
       ('021', 21, '005', '열선시트', '옵션', 5, 'Y'), ('021', 21, '006', '스마트키', '옵션', 6, 'Y'),
       ('021', 21, '007', '크루즈컨트롤', '옵션', 7, 'Y'), ('021', 21, '008', '카세트', '옵션', 8, 'N'),
       ('021', 21, '009', '통풍시트', '옵션', 9, 'Y'), ('021', 21, '010', '전동트렁크', '옵션', 10, 'Y');

-- Registration-certificate names of the demo cars.
INSERT INTO QUORVEN.TBL_Car_JesiModel (JesiModelName, CarCode, CarName, CarKind, NumCC) VALUES
    ('소나기', '101', '한결 소나기', '승용', 1999), ('소나기 하이브리드', '101', '한결 소나기', '승용', 1598),
    ('누비', '102', '한결 누비', '승용', 998), ('가람', '201', '누리 가람', '승용', 2497),
    ('바람트럭', '301', '바람 트럭', '화물', 2497);

-- A car looked up in the register: its lookup and the register-based record made from it.
INSERT INTO VXDATA.TBL_JH_WonbuRec (ShopNo, OldCarNo, Vin, YYMM, Km, InDate)
VALUES ('1001', '45나6789', 'KNHGR41CDNA000045', '2021', 42000, NOW() - INTERVAL 1 DAY);
CALL VXDATA.SP_JH_WonbuGoDemoMaster1('80', '1001', '45나6789', '2', '이서준', '승용', '소나기', '흰색',
                                    'KNHGR41CDNA000045', '20250310', '20270309', '20210310', '42000', '2021',
                                    'HG20-G', 'G4NA');
