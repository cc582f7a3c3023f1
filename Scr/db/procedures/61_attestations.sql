-- The fiscal certificates' mails of the companion (SAP_ENVOI_MAIL_AF): a row written without its
-- tick is not ticked, and the ticked rows still waiting are deleted at the user's word; a mail
-- sent is never deleted, whatever its tick.

SET TERM ^ ;

CREATE OR ALTER TRIGGER BI_SAP_ENVOI_MAIL_AF_SELECTION FOR SAP_ENVOI_MAIL_AF ACTIVE BEFORE INSERT POSITION 1 AS
BEGIN
  IF (NEW.SELECTION IS NULL OR NEW.SELECTION <> 'T') THEN
    NEW.SELECTION = 'F';
END^

CREATE OR ALTER PROCEDURE SAP_SUPP_ENVOI_MAIL
AS
BEGIN
  DELETE FROM SAP_ENVOI_MAIL_AF WHERE SELECTION = 'T' AND DATE_ENVOI_MAIL IS NULL;
END^

SET TERM ; ^
