-- The dealer's permit number in the central dealer table; the inspection-record transmission sends it.
ALTER TABLE TBL_ShopInfo ADD COLUMN IF NOT EXISTS PermitNo VARCHAR(30) NULL AFTER WorkNo;
