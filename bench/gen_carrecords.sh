#!/usr/bin/env bash
# Fills one association database with car records for bench_carrecord: DEALERS dealers "B001"...
# listed in TBL_JH_ShopInfo, with RECORDS records in all, their listings in QUORVEN and the dealers'
# ledger counters.
# Rows of earlier runs for these dealers are removed first.
#   bench/gen_carrecords.sh [--dir DIR] [--db VXDATA] [--dealers 200] [--records 1000000]
# DIR is the test-env directory of a running server of its own (scripts/test-env start --dir DIR):
# the rows take fixed GoodNo and DemoNo values from 1 up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/var/bench"; db=VXDATA; dealers=200; records=1000000
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) dir=$2; shift 2 ;;
    --db) db=$2; shift 2 ;;
    --dealers) dealers=$2; shift 2 ;;
    --records) records=$2; shift 2 ;;
    *) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
[[ "$db" =~ ^[A-Z]+$ && "$dealers" =~ ^[0-9]+$ && "$records" =~ ^[0-9]+$ ]] || { echo "bad arguments" >&2; exit 2; }
sql() { "$root/scripts/db" sql --dir "$dir/db" "$db"; }
per=$(( (records + dealers - 1) / dealers ))
chunk=100000

echo "removing earlier bench rows"
sql <<SQL
DELETE FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___';
DELETE FROM QUORVEN.TBL_Car_DemoMaster WHERE ShopNo LIKE 'B___';
DELETE FROM TBL_JH_NumberSeq WHERE ShopNo LIKE 'B___';
DELETE FROM TBL_JH_ShopInfo WHERE ShopNo LIKE 'B___';
INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName, State, Area, Tel)
SELECT CONCAT('B', LPAD(seq, 3, '0')), '80', CONCAT('벤치상사', seq), '영업', '대구', '053-000-0000'
  FROM seq_1_to_$dealers;
SQL

# Record s belongs to dealer (s-1) % D + 1 as its k-th car, k = (s-1) DIV D + 1. Per 20 cars of a
# dealer: one dealer purchase ("상사매입" row k and the dealer's row k+1 with the same BaseNo), ten
# sold and transferred, two returned, two consigned, one dealer-owned, two sold not transferred,
# one register row. Days spread over five years in the order of k. The listing filters' values are
# common (가솔린, 흰색, 오토, 60,000 km and more, a photo, 대구), less common (디젤, 검정) and rare: the
# consigned and dealer-owned cars among each dealer's first 40 (the oldest) alone are LPG, 빨강,
# 수동, of 2005, under 5,000 km, without a photo, a price or an inspection number, and listed in 경북.
# Each record has a plate of its own ("000가0001" on), as a register's plates nearly all are.
start=1
while [ "$start" -le "$records" ]; do
  end=$(( start + chunk - 1 )); [ "$end" -gt "$records" ] && end=$records
  echo "records $start..$end"
  sql <<SQL
SET @D = $dealers;
INSERT INTO TBL_JH_DemoMaster
  (GoodNo, GovNo, ShopNo, BaseNo, DemoNo, State, OldCarNo, NewCarNo, FrameNo, CarKind, JesiModelCode,
   JesiModelName, CarCode, CarName, ModelCode, ModelName, GradeCode, GradeName, YYMM, Color, FirstDay,
   CheckStartDay, CheckEndDay, CarType, EnginType, Gas, AutoGbn, Km, Numcc, CarOption, CarDetailOption, ShowDay,
   ShowEmpNo, ShowEmpName, ShowAmt, ExpAmt, SagoMemo, DemoYN, SaleGbn, SaleCustomerNo, SaleName,
   SaleCustomerGbn, SaleJumin, SaleTel, SaleZip, SaleZipAddr, SaleAddr, SaleNo, SaleDay, BuyGbn, BuyCustomerNo,
   BuyName, BuyCustomerGbn, BuyJumin, BuyTel, BuyZipAddr, BuyAddr, SaleEmpNo, SaleEmpName, SaleAmt, ConDay,
   ConPay, RegiDay, RegiAmt, ReturnNo, ReturnDay, ReturnGbn, CarCheckNo, CarCheckDay, RegiPayYN, InDate)
SELECT s, '80', shop, IF(r = 2, k - 1, k), IF(r = 2, s - @D, s), st,
       CONCAT(LPAD(s DIV 10000 % 1000, 3, '0'), '가', LPAD(s % 10000, 4, '0')),
       IF(st = '매도', CONCAT(LPAD(k % 90 + 10, 2, '0'), '나', LPAD(s % 9000, 4, '0')), NULL),
       CONCAT('KMHBENCH', LPAD(s, 9, '0')), '승용', 100 + k % 50, CONCAT('쏘나타 ', k % 7), 10 + k % 30,
       '쏘나타', 20 + k % 40, '쏘나타 DN8', 30 + k % 9, '프리미엄', IF(rare, '2005', CAST(2010 + k % 14 AS CHAR)),
       IF(rare, '빨강', IF(s % 5 = 1, '검정', '흰색')),
       DATE_FORMAT(day0 - INTERVAL 3 YEAR, '%Y%m%d'), DATE_FORMAT(day0, '%Y%m%d'),
       DATE_FORMAT(day0 + INTERVAL 2 YEAR, '%Y%m%d'), 'DN8-BENCH', 'G4KM',
       IF(rare, 'LPG', IF(s % 5 = 0, '디젤', '가솔린')), IF(rare, '수동', '오토'),
       IF(rare, CAST(1000 + s % 4000 AS CHAR), CAST(60000 + s * 7919 % 150000 AS CHAR)), '1999', '0101010101010101010101', '내비게이션,후방카메라,썬루프',
       DATE_FORMAT(day0, '%Y%m%d'), 1 + k % 5, CONCAT('사원', k % 5), CAST(15000000 + (s % 100) * 100000 AS CHAR),
       CAST(16000000 + (s % 100) * 100000 AS CHAR), '무사고', 'Y', IF(r IN (2, 17), '상사', '고객'),
       IF(r IN (2, 17), -1, k), IF(r IN (2, 17), '벤치상사', CONCAT('차주', k)), '개인',
       'Tq0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJz', '010-1234-5678', '42000', '대구광역시 수성구 달구벌대로',
       CONCAT(k, '번지'), IF(sold, k, NULL), IF(sold, DATE_FORMAT(day0 + INTERVAL 20 DAY, '%Y%m%d'), NULL),
       IF(sold, IF(r = 1, '상사', '고객'), NULL), IF(sold, IF(r = 1, -1, k + 100000), NULL),
       IF(sold, CONCAT('매수인', k), NULL), IF(sold, '개인', NULL),
       IF(sold, 'Tq9876543210abcdefghijklmnopqrstuvwxyzABCDEFGHIJz', NULL), IF(sold, '010-8765-4321', NULL),
       IF(sold, '대구광역시 중구 국채보상로', NULL), IF(sold, CONCAT(k, '호'), NULL), IF(sold, 1 + k % 5, NULL),
       IF(sold, CONCAT('사원', k % 5), NULL), IF(sold, CAST(15500000 + (s % 100) * 100000 AS CHAR), NULL),
       IF(sold, DATE_FORMAT(day0 + INTERVAL 20 DAY, '%Y%m%d'), NULL), IF(sold, '1000000', NULL),
       IF(st = '매도', DATE_FORMAT(day0 + INTERVAL 30 DAY, '%Y%m%d'), NULL), IF(st = '매도', '350000', NULL),
       IF(st = '반환', k, NULL), IF(st = '반환', DATE_FORMAT(day0 + INTERVAL 10 DAY, '%Y%m%d'), NULL),
       IF(st = '반환', '차주반환', NULL), CONCAT('C', s), DATE_FORMAT(day0, '%Y%m%d'), IF(k % 3 = 0, 'Y', 'N'),
       day0 + INTERVAL (s % 86400) SECOND
FROM (SELECT g.*, st IN ('상사매입', '매도') OR (st = '미이전' AND r <> 2) AS sold,
             k <= 40 AND r IN (15, 16, 17) AS rare FROM (
      SELECT seq AS s, CONCAT('B', LPAD((seq - 1) % @D + 1, 3, '0')) AS shop, (seq - 1) DIV @D + 1 AS k,
             ((seq - 1) DIV @D + 1) % 20 AS r,
             DATE('2021-01-01') + INTERVAL (((seq - 1) DIV @D + 1) * 1826 DIV $per) DAY AS day0,
             CASE
               WHEN ((seq - 1) DIV @D + 1) % 20 = 1 THEN '상사매입'
               WHEN ((seq - 1) DIV @D + 1) % 20 = 2 THEN
                 ELT((((seq - 1) DIV @D + 1) DIV 20) % 3 + 1, '제시(상사)', '미이전', '매도')
               WHEN ((seq - 1) DIV @D + 1) % 20 BETWEEN 3 AND 12 THEN '매도'
               WHEN ((seq - 1) DIV @D + 1) % 20 IN (13, 14) THEN '반환'
               WHEN ((seq - 1) DIV @D + 1) % 20 IN (15, 16) THEN '제시(고객)'
               WHEN ((seq - 1) DIV @D + 1) % 20 = 17 THEN '제시(상사)'
               WHEN ((seq - 1) DIV @D + 1) % 20 = 19 THEN '원부'
               ELSE '미이전'
             END AS st
        FROM seq_${start}_to_${end}) g) g2;
SQL
  start=$(( end + 1 ))
done

echo "listings"
sql <<SQL
INSERT INTO QUORVEN.TBL_Car_DemoMaster
  (GovDB, DemoNo, GovNo, ShopNo, GoodNo, BaseNo, DemoType, DemoYN, LastProcess, DemoDay, SaleDay, OldCarNo, CarKind,
   JesiModelName, CarCode, CarName, ModelCode, ModelName, YYMM, FirstDay, AutoGbn, Gas, Color, Km, Numcc,
   DemoAmt, SagoMemo, CarOption, EmpNo, EmpName, ImageFlag, City, Area, CarCheckNo, InDate)
SELECT DATABASE(), DemoNo, GovNo, ShopNo, GoodNo, BaseNo,
       CASE WHEN State LIKE '제시%' THEN '광고제시' WHEN State = '원부' THEN '원부' ELSE '팔린매물' END,
       DemoYN, '제시입력', ShowDay, SaleDay, OldCarNo, CarKind, JesiModelName, CarCode, CarName, ModelCode,
       ModelName, YYMM, FirstDay, AutoGbn, Gas, Color, Km, Numcc, IF(Gas = 'LPG', 0, ShowAmt DIV 10000),
       SagoMemo, CarOption, ShowEmpNo, ShowEmpName, IF(Gas = 'LPG', '', 'YYYNN'), IF(Gas = 'LPG', '경북', '대구'),
       IF(Gas = 'LPG', '포항시', '수성구'), IF(Gas = 'LPG', NULL, CarCheckNo), InDate
  FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' AND DemoNo = GoodNo;
INSERT INTO TBL_JH_NumberSeq (ShopNo, NumGbn, NumYear, LastNo)
SELECT ShopNo, 'BaseNo', 0, MAX(BaseNo) FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' GROUP BY ShopNo;
ANALYZE TABLE TBL_JH_DemoMaster, TBL_JH_ShopInfo, QUORVEN.TBL_Car_DemoMaster;
SELECT State, COUNT(*) FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' GROUP BY State;
SQL
