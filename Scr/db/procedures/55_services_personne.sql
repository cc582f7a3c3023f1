-- Attached documents and personal services: the identifier of a new attachment, the
-- interventions kept in step with their invoice lines, and the yearly amounts of the
-- fiscal certificates.
--
-- Dates are compared by whole days: a bound is the day itself, whatever time a row
-- carries on it.

SET TERM ^ ;

-- The identifier the table's trigger would give a new attachment, taken beforehand so that
-- the row can be found again once written. Rows copied from an older edition keep their
-- numbers: a number already taken moves the sequence past the highest one.
CREATE OR ALTER PROCEDURE ID_DOCUMENT
RETURNS (
  X INTEGER)
AS
  DECLARE VARIABLE M BIGINT;
BEGIN
  X = NEXT VALUE FOR SEQ_DOCUMENTS;
  IF (EXISTS (SELECT 1 FROM DOCUMENTS D WHERE D.ID = :X)) THEN
  BEGIN
    SELECT MAX(D.ID) FROM DOCUMENTS D INTO :M;
    X = GEN_ID(SEQ_DOCUMENTS, M - X + 1);
  END
END^

-- The same for a new intervention, which the invoice detail finds again once written.
CREATE OR ALTER PROCEDURE ID_INTERVENTION
RETURNS (
  X INTEGER)
AS
  DECLARE VARIABLE M BIGINT;
BEGIN
  X = NEXT VALUE FOR SEQ_INTERVENTIONS;
  IF (EXISTS (SELECT 1 FROM INTERVENTIONS I WHERE I.ID = :X)) THEN
  BEGIN
    SELECT MAX(I.ID) FROM INTERVENTIONS I INTO :M;
    X = GEN_ID(SEQ_INTERVENTIONS, M - X + 1);
  END
END^

-- Whether a payment mode's receipts count for the tax certificates. A mode carries its own
-- flag; one added before the flag existed counts unless it is cash, which never opens a right
-- to the tax credit.
CREATE OR ALTER FUNCTION MODE_PAIEMENT_SP (
  LIBELLE VARCHAR(20),
  PARAMS_SP VARCHAR(1))
RETURNS VARCHAR(1)
AS
BEGIN
  IF (PARAMS_SP IS NOT NULL) THEN
    RETURN PARAMS_SP;
  IF (UPPER(LIBELLE) STARTING WITH 'ESP') THEN
    RETURN 'F';
  RETURN 'T';
END^

-- The part of a document's lines (net of their own discounts) that are personal services
-- giving right to the tax advantage (nature 270 does not); 0 for a document without amount.
CREATE OR ALTER FUNCTION PART_SERVICES_PERSONNE (
  DF_NUM VARCHAR(15),
  DF_TYPE VARCHAR(2))
RETURNS DOUBLE PRECISION
AS
  DECLARE VARIABLE TOTAL DOUBLE PRECISION;
  DECLARE VARIABLE SP DOUBLE PRECISION;
BEGIN
  SELECT SUM(LIGNE_DF_NET(L.ART_PU, L.ART_QTE, L.DF_TYPE_REMISE, L.DF_REMISE)),
         SUM(IIF(L.SERV_PERS = 'T' AND COALESCE(L.CODE_NATURE, '') <> '270',
                 LIGNE_DF_NET(L.ART_PU, L.ART_QTE, L.DF_TYPE_REMISE, L.DF_REMISE), 0))
  FROM LIGNE_DF L WHERE L.DF_NUM = :DF_NUM AND L.DF_TYPE = :DF_TYPE
  INTO :TOTAL, :SP;
  IF (TOTAL IS NULL OR ABS(TOTAL) < 0.005) THEN
    RETURN 0;
  RETURN SP / TOTAL;
END^

-- The interventions of the personal-services lines of invoices follow their line: the
-- invoice's client, the article's unit and the line's monthly flag ("D": the line is not
-- invoiced monthly). Only rows that differ are written, so that a second run changes
-- nothing; no intervention is made here (a line without any is for the checks to report).
CREATE OR ALTER PROCEDURE MAJ_INTERVENTIONS
AS
  DECLARE VARIABLE NUM VARCHAR(15);
  DECLARE VARIABLE LIG SMALLINT;
  DECLARE VARIABLE CLIENT VARCHAR(7);
  DECLARE VARIABLE UNITE SMALLINT;
  DECLARE VARIABLE MENSUEL VARCHAR(1);
BEGIN
  -- Driven by the lines, each reaching its interventions through the invoice index: a scan
  -- of every intervention joined back to its line and invoice is several times slower, and
  -- this runs at each opening of the invoice list.
  FOR SELECT L.DF_NUM, L.DF_LIG, F.CLI_CODE, A.UNIT_J_H, IIF(L.SP_TYPE_FACT = 'D', 'F', 'T')
      FROM LIGNE_DF L
      JOIN FACTDEV F ON F.DF_NUM = L.DF_NUM AND F.DF_TYPE = L.DF_TYPE
      LEFT JOIN ARTICLES A ON A.ART_CODE = L.ART_CODE
      WHERE L.DF_TYPE = 'FA' AND L.SERV_PERS = 'T'
      INTO :NUM, :LIG, :CLIENT, :UNITE, :MENSUEL
  DO
    UPDATE INTERVENTIONS I
    SET CLI_CODE = :CLIENT, UNIT_J_H = COALESCE(:UNITE, I.UNIT_J_H), SP_FACTURATION_MENS = :MENSUEL
    WHERE I.DF_NUM = :NUM AND I.DF_TYPE = 'FA' AND I.DF_LIG = :LIG
      AND (I.CLI_CODE IS DISTINCT FROM :CLIENT
           OR I.UNIT_J_H IS DISTINCT FROM COALESCE(:UNITE, I.UNIT_J_H)
           OR I.SP_FACTURATION_MENS IS DISTINCT FROM :MENSUEL);
END^

-- The same for the lines of one invoice: the check of that invoice needs no more.
CREATE OR ALTER PROCEDURE MAJ_INTERVENTIONS_FACTURE (
  DF_NUM VARCHAR(15))
AS
  DECLARE VARIABLE LIG SMALLINT;
  DECLARE VARIABLE CLIENT VARCHAR(7);
  DECLARE VARIABLE UNITE SMALLINT;
  DECLARE VARIABLE MENSUEL VARCHAR(1);
BEGIN
  FOR SELECT L.DF_LIG, F.CLI_CODE, A.UNIT_J_H, IIF(L.SP_TYPE_FACT = 'D', 'F', 'T')
      FROM LIGNE_DF L
      JOIN FACTDEV F ON F.DF_NUM = L.DF_NUM AND F.DF_TYPE = L.DF_TYPE
      LEFT JOIN ARTICLES A ON A.ART_CODE = L.ART_CODE
      WHERE L.DF_NUM = :DF_NUM AND L.DF_TYPE = 'FA' AND L.SERV_PERS = 'T'
      INTO :LIG, :CLIENT, :UNITE, :MENSUEL
  DO
    UPDATE INTERVENTIONS I
    SET CLI_CODE = :CLIENT, UNIT_J_H = COALESCE(:UNITE, I.UNIT_J_H), SP_FACTURATION_MENS = :MENSUEL
    WHERE I.DF_NUM = :DF_NUM AND I.DF_TYPE = 'FA' AND I.DF_LIG = :LIG
      AND (I.CLI_CODE IS DISTINCT FROM :CLIENT
           OR I.UNIT_J_H IS DISTINCT FROM COALESCE(:UNITE, I.UNIT_J_H)
           OR I.SP_FACTURATION_MENS IS DISTINCT FROM :MENSUEL);
END^

-- The amount before tax of a personal-services invoice, the base of a discount in euros:
-- that of every document.
CREATE OR ALTER PROCEDURE CALCUL_MONTANT_HT_SAP (
  DF_NUM VARCHAR(15),
  DF_TYPE VARCHAR(2))
RETURNS (
  MONTANT_HT DOUBLE PRECISION)
AS
BEGIN
  EXECUTE PROCEDURE CALCUL_MONTANT_HT(:DF_NUM, :DF_TYPE) RETURNING_VALUES :MONTANT_HT;
END^

-- Whether an invoice's payment by the URSSAF arrived between the two days: the transfer of
-- its immediate-advance request, or, without a request, its settlement by "VIR-URSSAF".
CREATE OR ALTER FUNCTION VIREMENT_URSSAF_ENTRE (
  CLI_CODE VARCHAR(7),
  DF_NUM VARCHAR(15),
  DU TIMESTAMP,
  AU TIMESTAMP)
RETURNS BOOLEAN
AS
  DECLARE VARIABLE VIREMENT TIMESTAMP;
  DECLARE VARIABLE REGLEE TIMESTAMP;
  DECLARE VARIABLE PAIEMENT VARCHAR(20);
BEGIN
  IF (EXISTS (SELECT 1 FROM SAP_DDE_PAIEMENT S
              WHERE S.CLI_CODE = :CLI_CODE AND S.NUMFACTURECLIENT = :DF_NUM)) THEN
  BEGIN
    SELECT FIRST 1 S.DATEVIREMENT FROM SAP_DDE_PAIEMENT S
    WHERE S.CLI_CODE = :CLI_CODE AND S.NUMFACTURECLIENT = :DF_NUM
    ORDER BY S.ID, S.ORDER_ID
    INTO :VIREMENT;
    RETURN COALESCE(VIREMENT >= CAST(DU AS DATE) AND VIREMENT < CAST(AU AS DATE) + 1, FALSE);
  END
  SELECT F.DF_DATE_REGLEE, F.DF_TYPE_PAIEMENT FROM FACTDEV F
  WHERE F.DF_NUM = :DF_NUM AND F.DF_TYPE = 'FA'
  INTO :REGLEE, :PAIEMENT;
  RETURN COALESCE(PAIEMENT = 'VIR-URSSAF' AND REGLEE >= CAST(DU AS DATE) AND REGLEE < CAST(AU AS DATE) + 1, FALSE);
END^

-- The client's yearly amount of personal services outside the immediate advance: the
-- receipts of the year of invoices and deposit invoices (never of a disbursement invoice),
-- paid by a mode that counts, for the personal-services part of the document they pay.
-- A receipt of DATE_ANNEE_1 to DATE_ANNEE_2 (1 to 15 January of the year) for services of
-- earlier years paid by the URSSAF belongs to the certificate of those years.
CREATE OR ALTER PROCEDURE CALCUL_MONTANT_SP_AUTRE (
  CLI_CODE VARCHAR(7),
  ANNEE INTEGER,
  DATE_ANNEE_1 TIMESTAMP,
  DATE_ANNEE_2 TIMESTAMP)
RETURNS (
  MONTANT DOUBLE PRECISION)
AS
  DECLARE VARIABLE DEBUT DATE;
  DECLARE VARIABLE NUM VARCHAR(15);
  DECLARE VARIABLE TYP VARCHAR(2);
  DECLARE VARIABLE RC_DATE TIMESTAMP;
  DECLARE VARIABLE RC_MONTANT DOUBLE PRECISION;
  DECLARE VARIABLE DOC_NUM VARCHAR(15);
  DECLARE VARIABLE DOC_TYPE VARCHAR(2);
  DECLARE VARIABLE DERNIER TIMESTAMP;
BEGIN
  MONTANT = 0;
  DEBUT = CAST(ANNEE || '-01-01' AS DATE);
  FOR SELECT R.DF_NUM, R.TYPE_DF, R.RC_DATE, R.RC_MONTANT
      FROM RECETTE R
      JOIN TYPE_PAIEMENT T ON T.CODE = R.RC_PAIEMENT
      JOIN PARAMS P ON P.ZON_CODE = 'TYPE_PAIEMENT' AND P.DIF_LIB = T.PAIEMENT
      WHERE R.RC_CLI_CODE = :CLI_CODE AND R.TYPE_DF IN ('FA', 'AC')
        AND R.RC_DATE >= :DEBUT AND R.RC_DATE < DATEADD(1 YEAR TO :DEBUT)
        AND MODE_PAIEMENT_SP(P.DIF_LIB, P.PARAMS_SP) = 'T'
        AND NOT EXISTS (SELECT 1 FROM FACTDEV D WHERE D.DF_NUM = R.DF_NUM AND D.DF_DEBOURS = 'T')
      INTO :NUM, :TYP, :RC_DATE, :RC_MONTANT
  DO
  BEGIN
    DOC_NUM = NULL;
    DOC_TYPE = NULL;
    IF (TYP = 'AC') THEN
      SELECT FIRST 1 F.DF_NUM, F.DF_TYPE FROM FACTACT A JOIN FACTDEV F ON F.DF_NUM = A.DF_FACT_ASS
      WHERE A.DF_NUM = :NUM ORDER BY IIF(F.DF_TYPE = 'FA', 0, 1)
      INTO :DOC_NUM, :DOC_TYPE;
    ELSE
    BEGIN
      DOC_NUM = NUM;
      DOC_TYPE = 'FA';
    END
    IF (DOC_NUM IS NOT NULL) THEN
    BEGIN
      DERNIER = NULL;
      IF (RC_DATE >= CAST(DATE_ANNEE_1 AS DATE) AND RC_DATE < CAST(DATE_ANNEE_2 AS DATE) + 1) THEN
      BEGIN
        SELECT MAX(I.DATE_PRESTA) FROM INTERVENTIONS I
        WHERE I.DF_NUM = :DOC_NUM AND I.DF_TYPE = :DOC_TYPE
        INTO :DERNIER;
        IF (DERNIER IS NULL) THEN
          SELECT F.DF_DATE FROM FACTDEV F WHERE F.DF_NUM = :DOC_NUM AND F.DF_TYPE = :DOC_TYPE
          INTO :DERNIER;
      END
      IF (NOT (DERNIER IS NOT NULL AND DERNIER < :DEBUT
               AND VIREMENT_URSSAF_ENTRE(:CLI_CODE, :DOC_NUM, :DATE_ANNEE_1, :DATE_ANNEE_2))) THEN
        MONTANT = MONTANT + COALESCE(RC_MONTANT, 0) * PART_SERVICES_PERSONNE(:DOC_NUM, :DOC_TYPE);
    END
  END
  MONTANT = ARRONDI(MONTANT, 2);
END^

-- The client's amount for services of DATE_PRESTA_1 to DATE_PRESTA_2 paid through the URSSAF
-- immediate advance: the personal-services part of each validated invoice not settled by the
-- end of the period, with services in it and a request accepted (30, 50 or 70) whose transfer
-- arrived between DATE_ANNEE_1 and DATE_ANNEE_2. Each invoice counts once.
CREATE OR ALTER PROCEDURE CALCUL_MONTANT_SP_AICI (
  CLI_CODE VARCHAR(7),
  ANNEE INTEGER,
  DATE_PRESTA_1 TIMESTAMP,
  DATE_PRESTA_2 TIMESTAMP,
  DATE_ANNEE_1 TIMESTAMP,
  DATE_ANNEE_2 TIMESTAMP)
RETURNS (
  MONTANT DOUBLE PRECISION)
AS
  DECLARE VARIABLE NUM VARCHAR(15);
BEGIN
  MONTANT = 0;
  FOR SELECT F.DF_NUM FROM FACTDEV F
      WHERE F.CLI_CODE = :CLI_CODE AND F.DF_TYPE = 'FA' AND F.DF_VALIDE = 'T'
        AND (F.DF_DATE_REGLEE IS NULL OR F.DF_DATE_REGLEE >= CAST(:DATE_PRESTA_2 AS DATE) + 1)
        AND EXISTS (SELECT 1 FROM SAP_DDE_PAIEMENT S
                    WHERE S.CLI_CODE = F.CLI_CODE AND S.NUMFACTURECLIENT = F.DF_NUM
                      AND S.STATUTDEMANDE IN (30, 50, 70)
                      AND S.DATEVIREMENT >= CAST(:DATE_ANNEE_1 AS DATE)
                      AND S.DATEVIREMENT < CAST(:DATE_ANNEE_2 AS DATE) + 1)
        AND EXISTS (SELECT 1 FROM LIGNE_DF L
                    JOIN INTERVENTIONS I ON I.DF_NUM = L.DF_NUM AND I.DF_TYPE = L.DF_TYPE
                                        AND I.DF_LIG = L.DF_LIG AND I.ART_CODE = L.ART_CODE
                    WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = F.DF_TYPE AND L.SERV_PERS = 'T'
                      AND COALESCE(L.CODE_NATURE, '') <> '270'
                      AND I.DATE_PRESTA >= CAST(:DATE_PRESTA_1 AS DATE)
                      AND I.DATE_PRESTA < CAST(:DATE_PRESTA_2 AS DATE) + 1)
      INTO :NUM
  DO
    MONTANT = MONTANT + COALESCE(FACTDEV_NET(:NUM, 'FA'), 0) * PART_SERVICES_PERSONNE(:NUM, 'FA');
  MONTANT = ARRONDI(MONTANT, 2);
END^

-- The personal-services natures are numbered as URSSAF numbers them for its immediate advance:
-- "010" to "260" in the order of article D. 7231-1 of the Code du travail, "270" the services
-- that are not eligible. An earlier edition of this program numbered them in the order of an
-- older list of that article ("010" its housework): NATURE_SAP_URSSAF gives the published code of
-- each of its codes, for the same nature.
CREATE OR ALTER FUNCTION NATURE_SAP_URSSAF (
  CODE VARCHAR(3))
RETURNS VARCHAR(3)
AS
BEGIN
  RETURN CASE TRIM(CODE)
    WHEN '010' THEN '060' WHEN '020' THEN '070' WHEN '030' THEN '080' WHEN '040' THEN '090'
    WHEN '050' THEN '100' WHEN '060' THEN '110' WHEN '070' THEN '120' WHEN '080' THEN '130'
    WHEN '090' THEN '140' WHEN '100' THEN '150' WHEN '110' THEN '160' WHEN '120' THEN '170'
    WHEN '130' THEN '180' WHEN '140' THEN '190' WHEN '150' THEN '200' WHEN '160' THEN '210'
    WHEN '170' THEN '220' WHEN '180' THEN '040' WHEN '190' THEN '050' WHEN '200' THEN '250'
    WHEN '210' THEN '010' WHEN '220' THEN '020' WHEN '230' THEN '030' WHEN '240' THEN '030'
    WHEN '250' THEN '030' WHEN '260' THEN '050' ELSE CODE END;
END^

-- A database whose table of natures still has the earlier numbering: the codes its articles and
-- its sales and contract lines carry take the published numbers, each keeping its nature, and
-- the table is emptied for the bringing up to date to load the published one (a payment request
-- keeps the codes it was sent with). Nothing is done on a table of the published numbering.
CREATE OR ALTER PROCEDURE NATURES_SAP_URSSAF
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM SAP_ACTIVITES S
                  WHERE S.CODE_REF_NATURE = '010'
                    AND S.NATURE_PRESTATION_LIB_COURT = 'Entretien de la maison et travaux ménagers')) THEN
    EXIT;
  UPDATE ARTICLES A SET A.SAP_CODE_NATURE = NATURE_SAP_URSSAF(A.SAP_CODE_NATURE)
  WHERE COALESCE(TRIM(A.SAP_CODE_NATURE), '') <> '';
  UPDATE LIGNE_DF L SET L.CODE_NATURE = NATURE_SAP_URSSAF(L.CODE_NATURE)
  WHERE COALESCE(TRIM(L.CODE_NATURE), '') <> '';
  UPDATE LIGNE_CO L SET L.CODE_NATURE = NATURE_SAP_URSSAF(L.CODE_NATURE)
  WHERE COALESCE(TRIM(L.CODE_NATURE), '') <> '';
  DELETE FROM SAP_ACTIVITES;
END^

SET TERM ; ^
