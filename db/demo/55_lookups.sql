-- Demo register lookups and point bookings of dealer 1001 (association vxshop), in the last weeks.

INSERT INTO VXDATA.TBL_JH_Point (ShopNo, InDay, Indate, AmtGbn, PrgGbn, Point, InAmt, Bigo, InGbn, OldCarNo, TotalPoint)
VALUES ('1001', DATE_FORMAT(CURDATE() - INTERVAL 20 DAY, '%Y%m%d'), NOW() - INTERVAL 20 DAY, '충전', '원부조회', 5000,
        50000, '포인트 충전', '계좌이체', '', 5000),
       ('1001', DATE_FORMAT(CURDATE() - INTERVAL 10 DAY, '%Y%m%d'), NOW() - INTERVAL 10 DAY, '사용', '원부조회', 0, 0,
        'KMHDEMO0000000001', '', '12가3456', 5000),
       ('1001', DATE_FORMAT(CURDATE() - INTERVAL 5 DAY, '%Y%m%d'), NOW() - INTERVAL 5 DAY, '사용', '매도신고', -300, 0,
        '', '', '34나5678', 4700);

INSERT INTO VXDATA.TBL_JH_WonbuRec
    (ShopNo, ProgID, OldCarNo, Vin, TakeYn, EmpNo, IP, Bigo, ChkStrDay, ChkEndDay, FirstDay, JesiModelName, Color,
     YY, CarType, EnginType, Persons, YYMM, Km, SPMNNO, InDate)
VALUES ('1001', 'VX1001-01', '12가3456', 'KMHDEMO0000000001', 'Y', '2', '127.0.0.1', '정상', '20250302', '20270301',
        '20210302', '쏘나타', '흰색', '2021', 'DN8-2.0', 'G4KM', '5', '202102', 45678, 'A1', NOW() - INTERVAL 10 DAY),
       ('1001', 'VX1001-01', '99다9999', '', 'Y', '3', '127.0.0.1', '해당 차량이 없습니다.', NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NOW() - INTERVAL 3 DAY);
