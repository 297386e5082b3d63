-- Starter catalogue: the common codes the windows list and check (TBL_CommonCode, by three-digit
-- group). Written to run again: a row is replaced by its key (GroupCode, CodeGroupNo, CodeNo).

-- Regions: the cities by CodeGroupNo and CodeGroupName, their areas by CodeNo (group 16 is left
-- out of the city list).
REPLACE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('002', 1, '01', '강서구', '서울', 1, 'Y'), ('002', 1, '02', '마포구', '서울', 2, 'Y'),
       ('002', 1, '03', '영등포구', '서울', 3, 'Y'), ('002', 1, '04', '양천구', '서울', 4, 'Y'),
       ('002', 2, '01', '수원시', '경기', 1, 'Y'), ('002', 2, '02', '고양시', '경기', 2, 'Y'),
       ('002', 2, '03', '부천시', '경기', 3, 'Y'), ('002', 3, '01', '서구', '인천', 1, 'Y'),
       ('002', 3, '02', '남동구', '인천', 2, 'Y'), ('002', 16, '01', '해외', '기타', 1, 'Y');

-- Colours.
REPLACE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('003', 3, '01', '흰색', '색상', 1, 'Y'), ('003', 3, '02', '검정', '색상', 2, 'Y'),
       ('003', 3, '03', '은색', '색상', 3, 'Y'), ('003', 3, '04', '회색', '색상', 4, 'Y'),
       ('003', 3, '05', '빨강', '색상', 5, 'Y'), ('003', 3, '06', '파랑', '색상', 6, 'Y');

-- Jobs of the staff.
REPLACE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('007', 7, '01', '대표', '직무', 1, 'Y'), ('007', 7, '02', '매매', '직무', 2, 'Y'),
       ('007', 7, '03', '관리', '직무', 3, 'Y'), ('007', 7, '04', '경리', '직무', 4, 'Y'),
       ('007', 7, '05', '기타', '직무', 5, 'Y');

-- Insurers of the owner's liability insurance.
REPLACE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('009', 9, '01', '한빛손해보험', '책임보험', 1, 'Y'), ('009', 9, '02', '누리화재', '책임보험', 2, 'Y'),
       ('009', 9, '03', '바람해상', '책임보험', 3, 'Y');

-- Gearboxes.
REPLACE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('010', 10, '01', '오토', '변속기', 1, 'Y'), ('010', 10, '02', '수동', '변속기', 2, 'Y'),
       ('010', 10, '03', '세미오토', '변속기', 3, 'Y'), ('010', 10, '04', 'CVT', '변속기', 4, 'Y'),
       ('010', 10, '05', '기타', '변속기', 5, 'Y');

-- Fuels, in the order the car-data fuel positions assume: 0 가솔린, 1 디젤, 2 LPG, 3 LPG+가솔린,
-- 4 전기, 9 가솔린+전기, 10 디젤+전기, 11 수소+전기.
REPLACE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('011', 11, '01', '가솔린', '연료', 1, 'Y'), ('011', 11, '02', '디젤', '연료', 2, 'Y'),
       ('011', 11, '03', 'LPG', '연료', 3, 'Y'), ('011', 11, '04', 'LPG+가솔린', '연료', 4, 'Y'),
       ('011', 11, '05', '전기', '연료', 5, 'Y'), ('011', 11, '06', 'CNG', '연료', 6, 'Y'),
       ('011', 11, '07', '하이브리드', '연료', 7, 'Y'), ('011', 11, '08', '수소', '연료', 8, 'Y'),
       ('011', 11, '09', '기타', '연료', 9, 'Y'), ('011', 11, '10', '가솔린+전기', '연료', 10, 'Y'),
       ('011', 11, '11', '디젤+전기', '연료', 11, 'Y'), ('011', 11, '12', '수소+전기', '연료', 12, 'Y');

-- Insurers of the inspection warranty.
REPLACE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('014', 14, '101', '서울보증보험', '성능보증보험사', 1, 'Y'), ('014', 14, '102', '한빛화재', '성능보증보험사', 2, 'Y'),
       ('014', 14, '103', '동해손해보험', '성능보증보험사', 3, 'Y');

-- Options of a car (one flag each; out of use: not offered).
REPLACE INTO QUORVEN.TBL_CommonCode (GroupCode, CodeGroupNo, CodeNo, CodeName, CodeGroupName, ListSeq, UseYn)
VALUES ('021', 21, '001', '썬루프', '옵션', 1, 'Y'), ('021', 21, '002', '내비게이션', '옵션', 2, 'Y'),
       ('021', 21, '003', '후방카메라', '옵션', 3, 'Y'), ('021', 21, '004', '가죽시트', '옵션', 4, 'Y'),
       ('021', 21, '005', '열선시트', '옵션', 5, 'Y'), ('021', 21, '006', '스마트키', '옵션', 6, 'Y'),
       ('021', 21, '007', '크루즈컨트롤', '옵션', 7, 'Y'), ('021', 21, '008', '카세트', '옵션', 8, 'N'),
       ('021', 21, '009', '통풍시트', '옵션', 9, 'Y'), ('021', 21, '010', '전동트렁크', '옵션', 10, 'Y');
