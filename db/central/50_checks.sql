-- Checks shared by the procedures of every database on the server (the associations' and the
-- inspection records'). Comment 'inner': no account may run them on their own.

DELIMITER //

-- The server's own now, from its clock in its own time zone, whatever the connection set: a
-- session's @@timestamp moves NOW(), CURDATE() and UTC_TIMESTAMP(), its time_zone moves those and
-- SYSDATE(). Every day and number year a procedure checks or stores, and every row time stamp it
-- writes, comes from here. SYSDATE() reads the clock only while the server runs without
-- --sysdate-is-now.
CREATE FUNCTION FN_ServerNow() RETURNS DATETIME(6) NOT DETERMINISTIC COMMENT 'inner'
BEGIN
  DECLARE vZone VARCHAR(64) DEFAULT @@session.time_zone;
  DECLARE vNow DATETIME(6);
  -- The program's connections keep the server's zone: nothing to switch.
  IF vZone = @@global.time_zone THEN
    RETURN SYSDATE(6);
  END IF;
  SET @@session.time_zone = @@global.time_zone;
  SET vNow = SYSDATE(6);
  SET @@session.time_zone = vZone;
  RETURN vNow;
END//

CREATE FUNCTION FN_ServerToday() RETURNS DATE NOT DETERMINISTIC COMMENT 'inner'
  RETURN DATE(FN_ServerNow())//

-- A text without the white space around it (blanks, tabs, line breaks, no-break and ideographic
-- spaces); TRIM() removes blanks only.
CREATE FUNCTION FN_Trimmed(pText LONGTEXT) RETURNS LONGTEXT DETERMINISTIC COMMENT 'inner'
  RETURN REGEXP_REPLACE(pText, '^[\\s\\x{00A0}\\x{3000}]+|[\\s\\x{00A0}\\x{3000}]+\\z', '')//

-- Refuses a day ("YYYYMMDD") that is no calendar day from 1900 to ten years after the server's
-- today and, with pPast, one after the server's today (the day of something that has happened: a
-- transfer, sale, purchase, presentation, inspection, registration); empty passes. The day is taken
-- as sent, of any length, so that a value too wide for its column gets this message too. pLabel
-- names the day. Patterns end in \z: "$" also matches before a final line break.
CREATE PROCEDURE SP_DayCheck(IN pDay LONGTEXT, IN pLabel VARCHAR(50), IN pPast BOOLEAN) COMMENT 'inner'
BEGIN
  DECLARE vText LONGTEXT DEFAULT IFNULL(pDay, '');
  DECLARE vToday DATE;
  DECLARE vYear INT;
  DECLARE vMonth INT;
  DECLARE vDate INT;
  DECLARE vDay DATE;
  DECLARE vMessage VARCHAR(200);
  IF TRIM(vText) <> '' OR CHAR_LENGTH(vText) > 8 THEN
    -- Read only for a day given: most days a save sends are empty.
    SET vToday = FN_ServerToday();
    IF vText REGEXP '^[0-9]{8}\\z' THEN
      SET vYear = LEFT(vText, 4), vMonth = MID(vText, 5, 2), vDate = RIGHT(vText, 2);
      IF vYear >= 1900 AND vMonth BETWEEN 1 AND 12 AND vDate BETWEEN 1 AND
         CASE WHEN vMonth IN (4, 6, 9, 11) THEN 30
              WHEN vMonth = 2 THEN IF(vYear % 4 = 0 AND (vYear % 100 <> 0 OR vYear % 400 = 0), 29, 28)
              ELSE 31 END THEN
        SET vDay = STR_TO_DATE(vText, '%Y%m%d');
      END IF;
    END IF;
    IF vDay IS NOT NULL AND pPast AND vDay > vToday THEN
      SET vMessage = CONCAT(pLabel, '에 오늘 이후의 날짜는 입력할 수 없습니다.');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
    END IF;
    IF vDay IS NULL OR vDay > vToday + INTERVAL 10 YEAR THEN
      SET vMessage = CONCAT(pLabel, '에 올바른 날짜를 입력해 주세요.');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
    END IF;
  END IF;
END//

-- The day of something that has happened: SP_DayCheck with pPast.
CREATE PROCEDURE SP_PastDayCheck(IN pDay LONGTEXT, IN pLabel VARCHAR(50)) COMMENT 'inner'
  CALL SP_DayCheck(pDay, pLabel, TRUE)//

-- Refuses an amount (won), a mileage (km), a count or an engine size that is not a whole number from
-- 0 to pMax, whatever the window sent, and leaves it in pValue as plain digits. Blanks around it and
-- grouping commas in groups of three and leading zeros are dropped; empty (or only blanks) means not given
-- and leaves ''. The value is taken as sent, of any length: one longer than pMax written with its
-- commas is refused too, so that it never reaches a column too narrow for it. pLabel names the value.
CREATE PROCEDURE SP_AmountCheck(INOUT pValue LONGTEXT, IN pMax BIGINT, IN pLabel VARCHAR(30)) COMMENT 'inner'
BEGIN
  DECLARE vText LONGTEXT DEFAULT TRIM(IFNULL(pValue, ''));
  DECLARE vMessage VARCHAR(200);
  IF CHAR_LENGTH(IFNULL(pValue, '')) > CHAR_LENGTH(FORMAT(pMax, 0))
     OR (vText <> '' AND (NOT (vText REGEXP '^[0-9]{1,18}\\z' OR vText REGEXP '^[0-9]{1,3}(,[0-9]{3}){1,5}\\z')
                          OR CAST(REPLACE(vText, ',', '') AS UNSIGNED) > pMax)) THEN
    SET vMessage = CONCAT(pLabel, ' 값이 올바르지 않습니다. (0 ~ ', FORMAT(pMax, 0), ')');
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
  END IF;
  IF pValue IS NOT NULL THEN
    SET pValue = IF(vText = '', '', CAST(CAST(REPLACE(vText, ',', '') AS UNSIGNED) AS CHAR));
  END IF;
END//

DELIMITER ;
