-- Checks shared by the procedures of every database on the server (the associations' and the
-- inspection records'). Comment 'inner': no account may run them on their own.

DELIMITER //

-- Refuses the day ("YYYYMMDD") of something that has happened (a transfer, sale, purchase,
-- presentation, inspection, registration) when it is no date or lies after the server's today;
-- empty passes. The day is taken as sent, of any length, so that a value too wide for its column
-- gets this message too. pLabel names the day.
CREATE PROCEDURE SP_PastDayCheck(IN pDay LONGTEXT, IN pLabel VARCHAR(50)) COMMENT 'inner'
BEGIN
  DECLARE vText LONGTEXT DEFAULT IFNULL(pDay, '');
  DECLARE vYear INT;
  DECLARE vMonth INT;
  DECLARE vDate INT;
  DECLARE vDay DATE;
  DECLARE vMessage VARCHAR(200);
  IF TRIM(vText) <> '' OR CHAR_LENGTH(vText) > 8 THEN
    IF vText REGEXP '^[0-9]{8}$' THEN
      SET vYear = LEFT(vText, 4), vMonth = MID(vText, 5, 2), vDate = RIGHT(vText, 2);
      IF vYear >= 1 AND vMonth BETWEEN 1 AND 12 AND vDate BETWEEN 1 AND
         CASE WHEN vMonth IN (4, 6, 9, 11) THEN 30
              WHEN vMonth = 2 THEN IF(vYear % 4 = 0 AND (vYear % 100 <> 0 OR vYear % 400 = 0), 29, 28)
              ELSE 31 END THEN
        SET vDay = STR_TO_DATE(vText, '%Y%m%d');
      END IF;
    END IF;
    IF vDay IS NULL THEN
      SET vMessage = CONCAT(pLabel, '에 올바른 날짜를 입력해 주세요.');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
    END IF;
    IF vDay > CURDATE() THEN
      SET vMessage = CONCAT(pLabel, '에 오늘 이후의 날짜는 입력할 수 없습니다.');
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vMessage;
    END IF;
  END IF;
END//

DELIMITER ;
