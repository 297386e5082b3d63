-- Demo cars of dealer 1001 for the inspection entry from the ledger: one with the station record,
-- one with a dealer record and its two photos (served by the stand-in's photo host), one whose
-- record an agency holds (fetch it with "연계정보(점검기록부) 불러오기"), and one without a record.

INSERT INTO VXDATA.TBL_JH_DemoMaster
    (GovNo, ShopNo, BaseNo, State, OldCarNo, FrameNo, CarKind, JesiModelName, YYMM, FirstDay, CheckStartDay,
     CheckEndDay, EnginType, Gas, AutoGbn, Km, ShowDay, ShowEmpNo, ShowEmpName, CarCheckNo, InDate)
VALUES ('80', '1001', 7201, '제시(상사)', '72가7201', 'KMHEU41DBKA000001', '승용', '소나타 2.0', '2019',
        '20190315', '20250315', '20270314', 'G4NA', '휘발유', '오토', '68000', DATE_FORMAT(CURDATE(), '%Y%m%d'),
        2, '이서준', '2026120101', NOW()),
       ('80', '1001', 7202, '제시(상사)', '72가7202', 'KMHD341ABKU000003', '승용', '소나타 2.0', '2019',
        '20190315', '20250315', '20270314', 'G4NA', '휘발유', '오토', '91000', DATE_FORMAT(CURDATE(), '%Y%m%d'),
        2, '이서준', '2612157202', NOW()),
       ('80', '1001', 7203, '제시(상사)', '72가7203', NULL, '승용', '그랜저 IG 3.0', '2020', NULL, NULL, NULL,
        NULL, '경유', '오토', '45210', DATE_FORMAT(CURDATE(), '%Y%m%d'), 2, '이서준', '2612150003', NOW()),
       ('80', '1001', 7204, '제시(상사)', '72가7204', 'KNAPH81ABLA000004', '승용', '넥쏘', '2021', '20210610', NULL,
        NULL, NULL, '수소전기', '오토', '23000', DATE_FORMAT(CURDATE(), '%Y%m%d'), 2, '이서준', NULL, NOW());

-- The dealer record of car 7202: the demo dealer record under this car's keys, with both photos (the
-- copy keyed, as a cluster with wsrep_mode REQUIRED_PRIMARY_KEY wants every table).
CREATE TEMPORARY TABLE CarCheck.tmp_fetch_demo (PRIMARY KEY (Seq)) AS
  SELECT * FROM CarCheck.TBL_CarCheck_Direct_2018 WHERE CarCheckNo = '1026120303' AND BaseNo = '9003' LIMIT 1;
UPDATE CarCheck.tmp_fetch_demo
   SET Seq = 0, BaseNo = '7202', ShopBaseNo = '7202', CarCheckNo = '2612157202', OldCarCheckNo = '2612157202',
       OldCarNo = '72가7202', PhotoFlag = '11', InDate = NOW();
INSERT INTO CarCheck.TBL_CarCheck_Direct_2018 SELECT * FROM CarCheck.tmp_fetch_demo;
DROP TEMPORARY TABLE CarCheck.tmp_fetch_demo;
