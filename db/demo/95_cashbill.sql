-- Cash receipts of the demo dealer 1001 at the stand-in service (which holds the same three
-- documents in its demo answers): a sale amount and a seller's commission, and the revocation of
-- that commission's receipt. The identity number 010-1234-5678 is enciphered under the run script's
-- cipher settings.
INSERT INTO VXDATA.TBL_JH_CashBillSend_Log
    (MgKey, ShopNo, YYYY, KeyNo, State, SyncNo, SaleGbn, WorkNo, CashSendGbn, IdentityNum, TotalAmt, AmtTax,
     ItemName, CustomerName, BillGbn, DocGbn, OldMgKey, ReplyMsg)
VALUES (CONCAT('1001', YEAR(CURDATE()), '0000001'), '1001', YEAR(CURDATE()), '0000001', '발행 완료', '', '매매',
        '1012345678', '소득공제용', 'TZnx5mics/iosIauA7hFtw==', '11000000', '1000000', '12가3456', '박구매', '판매금액', '일반', '', '발행 완료'),
       (CONCAT('1001', YEAR(CURDATE()), '0000002'), '1001', YEAR(CURDATE()), '0000002', '발행 완료', '', '알선위탁',
        '1012345678', '지출증빙용', 'TZnx5mics/iosIauA7hFtw==', '330000', '30000', '34나5678', '최판매', '매도인수수료', '일반', '', '발행 완료'),
       (CONCAT('1001', YEAR(CURDATE()), '0000003'), '1001', YEAR(CURDATE()), '0000003', '발행 완료', '', '알선위탁',
        '1012345678', '지출증빙용', 'TZnx5mics/iosIauA7hFtw==', '330000', '30000', '34나5678', '최판매', '매도인수수료', '취소',
        CONCAT('1001', YEAR(CURDATE()), '0000002'), '발행 완료');

INSERT INTO VXDATA.TBL_JH_NumberSeq (ShopNo, NumGbn, NumYear, LastNo) VALUES ('1001', 'CashBill', YEAR(CURDATE()), 3);
