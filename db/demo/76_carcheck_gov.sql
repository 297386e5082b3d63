-- The demo inspection records and valuations are those of association vxshop (dealer 1001).
UPDATE CarCheck.TBL_CarCheck_2018 SET GovDB = 'VXDATA' WHERE ShopNo = '1001' AND GovDB IS NULL;
UPDATE CarCheck.TBL_CarCheck_Direct_2018 SET GovDB = 'VXDATA' WHERE ShopNo = '1001' AND GovDB IS NULL;
UPDATE CarCheck.TBL_CarCheck_Invest SET GovDB = 'VXDATA' WHERE ShopNo = '1001' AND GovDB IS NULL;
UPDATE CarCheck.TBL_CarCheck_Invest_Direct SET GovDB = 'VXDATA' WHERE ShopNo = '1001' AND GovDB IS NULL;
