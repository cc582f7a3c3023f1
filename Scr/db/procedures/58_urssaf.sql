-- The account state of the clients registered for the URSSAF immediate advance, as the status
-- calls of the web client store it.

SET TERM ^ ;

-- The state the URSSAF gives a client's account, on the client of that identifier. An account
-- still activated whose answer carries no activation moment keeps the one it had.
CREATE OR ALTER PROCEDURE SAP_MAJ_STATUT_CLIENT (
  ID_CLIENT VARCHAR(50),
  STATUT_DP VARCHAR(2),
  STATUT_CODE_DP VARCHAR(20),
  STATUT_MESSAGE_DP VARCHAR(230),
  DATE_DP TIMESTAMP)
AS
BEGIN
  IF (COALESCE(TRIM(ID_CLIENT), '') = '') THEN
    EXIT;
  UPDATE CLI_SAP C
  SET C.STATUT_DP = :STATUT_DP,
      C.STATUT_CODE_DP = :STATUT_CODE_DP,
      C.STATUT_MESSAGE_DP = :STATUT_MESSAGE_DP,
      C.DATE_DP = CASE WHEN :DATE_DP IS NULL AND :STATUT_DP = 'OK' THEN C.DATE_DP ELSE :DATE_DP END
  WHERE C.ID_CLIENT_URSSAF = :ID_CLIENT;
END^

-- A client the URSSAF no longer knows (unsubscribed): the identifier goes, so that the client
-- can be registered again; the record stays, with the state that says why.
CREATE OR ALTER PROCEDURE SAP_MAJ_STATUT_CLIENT_DESINS (
  CLI_CODE VARCHAR(7))
AS
BEGIN
  UPDATE CLI_SAP C
  SET C.ID_CLIENT_URSSAF = '',
      C.STATUT_DP = 'KO',
      C.STATUT_CODE_DP = 'PARTICULIER_INCONNU',
      C.STATUT_MESSAGE_DP = 'Désinscrit du service de l''avance immédiate',
      C.DATE_DP = NULL
  WHERE C.CLI_CODE = :CLI_CODE;
END^

SET TERM ; ^
