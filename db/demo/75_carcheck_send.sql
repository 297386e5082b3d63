-- Permit number of the demo dealer, sent with its inspection records.
UPDATE QUORVEN.TBL_ShopInfo SET PermitNo = '2023-000101' WHERE ShopNo = '1001';
