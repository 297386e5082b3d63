-- Demo rows of the intake window: one register-based record with its register lookup, so that both
-- kinds of intake can be tried (the codes it lists and the registration names of the demo cars are in
-- db/catalogue; the dealer's own customer row -1 comes with the dealer records' demo rows).

-- A car looked up in the register: its lookup and the register-based record made from it.
INSERT INTO VXDATA.TBL_JH_WonbuRec (ShopNo, OldCarNo, Vin, YYMM, Km, InDate)
VALUES ('1001', '45나6789', 'KNHGR41CDNA000045', '2021', 42000, NOW() - INTERVAL 1 DAY);
CALL VXDATA.SP_JH_WonbuGoDemoMaster1('80', '1001', '45나6789', '2', '이서준', '승용', '소나기', '흰색',
                                    'KNHGR41CDNA000045', '20250310', '20270309', '20210310', '42000', '2021',
                                    'HG20-G', 'G4NA');
