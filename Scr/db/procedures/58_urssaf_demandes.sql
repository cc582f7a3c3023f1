-- The payment requests of the URSSAF immediate advance as their window keeps them: the number of
-- a new request, whether a request may still be modified, the date of the deposit paid on an
-- invoice, the deletion of a request or of one of its invoices; and the work table of a commune
-- search at INSEE.

-- The numbers of the requests: a sequence, so that two saves at once never share one.
CREATE SEQUENCE SEQ_SAP_DDE_PAIEMENT;

SET TERM ^ ;

-- The next request number. A database whose requests were numbered before the sequence existed
-- carries the sequence past its highest number first.
CREATE OR ALTER PROCEDURE ID_SAP_DDE_PAIEMENT
RETURNS (
  X INTEGER)
AS
  DECLARE VARIABLE M INTEGER;
BEGIN
  X = NEXT VALUE FOR SEQ_SAP_DDE_PAIEMENT;
  SELECT COALESCE(MAX(S.ID), 0) FROM SAP_DDE_PAIEMENT S INTO :M;
  IF (X <= M) THEN
    X = GEN_ID(SEQ_SAP_DDE_PAIEMENT, M - X + 1);
END^

-- "T" while every invoice of the request (its ID, whatever the input's name) is still the
-- program's own: below status 10, which the URSSAF gives once it holds the invoice. A request
-- without any row has nothing left to modify.
CREATE OR ALTER PROCEDURE SAP_MAJ_RECH_ETAT_DDE (
  IDDEMANDEPAIEMENT INTEGER)
RETURNS (
  MODIF_POSSIBLE VARCHAR(1))
AS
BEGIN
  MODIF_POSSIBLE = 'F';
  IF (EXISTS(SELECT 1 FROM SAP_DDE_PAIEMENT S WHERE S.ID = :IDDEMANDEPAIEMENT)
      AND NOT EXISTS(SELECT 1 FROM SAP_DDE_PAIEMENT S
                     WHERE S.ID = :IDDEMANDEPAIEMENT AND COALESCE(S.STATUTDEMANDE, 1) >= 10)) THEN
    MODIF_POSSIBLE = 'T';
END^

-- The date of the last payment received on the invoice: the receipts that MNT_REGLE_AFF counts,
-- those of the invoice itself and those of its deposit invoices not cancelled, losses and
-- sundry gains apart. TROUVE "F" and no date when nothing was received.
CREATE OR ALTER PROCEDURE SAP_RECH_DATE_ACOMPTE_VERSE (
  NUM_FACT VARCHAR(15))
RETURNS (
  TROUVE VARCHAR(1),
  DF_DATE_ACOMPTE_VERSE TIMESTAMP)
AS
  DECLARE VARIABLE D TIMESTAMP;
BEGIN
  SELECT MAX(R.RC_DATE) FROM RECETTE R
  WHERE R.DF_NUM = :NUM_FACT AND COALESCE(R.RC_TYP_REC, '') NOT IN ('PERTE', 'GAINSDIV')
  INTO :DF_DATE_ACOMPTE_VERSE;
  SELECT MAX(R.RC_DATE) FROM FACTACT A JOIN RECETTE R ON R.DF_NUM = A.DF_NUM AND R.TYPE_DF = 'AC'
  WHERE A.DF_FACT_ASS = :NUM_FACT AND A.DF_ANNULEE IS DISTINCT FROM 'T'
    AND COALESCE(R.RC_TYP_REC, '') NOT IN ('PERTE', 'GAINSDIV')
  INTO :D;
  IF (D IS NOT NULL AND (DF_DATE_ACOMPTE_VERSE IS NULL OR D > DF_DATE_ACOMPTE_VERSE)) THEN
    DF_DATE_ACOMPTE_VERSE = D;
  TROUVE = IIF(DF_DATE_ACOMPTE_VERSE IS NULL, 'F', 'T');
END^

-- Every invoice of the request, with its service lines.
CREATE OR ALTER PROCEDURE SAP_SUPP_DDE_PAIEMENT (
  IDENTIFIANT INTEGER)
AS
BEGIN
  DELETE FROM SAP_DDE_PAIEMENT_DETAIL_2 D WHERE D.ID = :IDENTIFIANT;
  DELETE FROM SAP_DDE_PAIEMENT S WHERE S.ID = :IDENTIFIANT;
END^

-- One invoice of the request (its slot), with its service lines.
CREATE OR ALTER PROCEDURE SAP_SUPP_DDE_PAIEMENT_FACT (
  IDENTIFIANT INTEGER,
  ORDER_ID INTEGER)
AS
BEGIN
  DELETE FROM SAP_DDE_PAIEMENT_DETAIL_2 D WHERE D.ID = :IDENTIFIANT AND D.ORDER_ID = :ORDER_ID;
  DELETE FROM SAP_DDE_PAIEMENT S WHERE S.ID = :IDENTIFIANT AND S.ORDER_ID = :ORDER_ID;
END^

-- The communes of the last INSEE search go before the next one.
CREATE OR ALTER PROCEDURE SUPP_SAP_RECHINSEE
AS
BEGIN
  DELETE FROM SAP_RECHINSEE;
END^

SET TERM ; ^
