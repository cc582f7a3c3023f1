-- A client's figures: the dashboard of one client over a period, its balance, and the articles
-- it bought.
--
-- The balance of a period is what the client holds in credit notes not yet refunded less what it
-- still owes on its validated invoices not yet paid, both dated in the period and not cancelled.
-- Each document counts for its rest: an invoice for its amount less what was received on it (its
-- own receipts and those of its deposits), a credit note for its amount less what was refunded
-- or set off from it. The client card shows the balance of the whole history (from 01/01/2009),
-- the history window that of its period: both read this one function.

SET TERM ^ ;

CREATE OR ALTER FUNCTION SOLDE_CLIENT_PERIODE (
  CLI_CODE VARCHAR(7),
  DATE_DEB TIMESTAMP,
  DATE_FIN TIMESTAMP)
RETURNS DOUBLE PRECISION
AS
  DECLARE DEBUT DATE;
  DECLARE APRES DATE;
  DECLARE AVOIRS DOUBLE PRECISION;
  DECLARE DU DOUBLE PRECISION;
BEGIN
  DEBUT = CAST(DATE_DEB AS DATE);
  APRES = DATEADD(1 DAY TO CAST(DATE_FIN AS DATE));
  SELECT COALESCE(SUM(IIF(F.DF_TYPE = 'AV',
                          MAXVALUE(COALESCE(F.DF_MONTANT, 0)
                                   - COALESCE((SELECT SUM(C.MNT_REMBOURSE) FROM CLI_AVOIR C
                                               WHERE C.DF_AVOIR = F.DF_NUM), 0), 0), 0)), 0),
         COALESCE(SUM(IIF(F.DF_TYPE = 'FA',
                          MAXVALUE(COALESCE(F.DF_MONTANT, 0) - RECU_DOCUMENT(F.DF_NUM)
                                   - RECU_ACOMPTES(F.DF_NUM), 0), 0)), 0)
  FROM FACTDEV F
  WHERE F.CLI_CODE = :CLI_CODE AND F.DF_TYPE IN ('FA', 'AV')
    AND F.DF_DATE >= :DEBUT AND F.DF_DATE < :APRES
    AND F.DF_ANNULEE IS DISTINCT FROM 'T' AND F.DF_REGLEE IS DISTINCT FROM 'T'
    AND (F.DF_TYPE = 'AV' OR F.DF_VALIDE = 'T')
  INTO :AVOIRS, :DU;
  RETURN ARRONDI(AVOIRS - DU, 2);
END^

-- The balance of the client card: the whole history, from 01/01/2009 to now.
CREATE OR ALTER PROCEDURE SOLDE_CLIENT (
  CLI_CODE VARCHAR(7))
RETURNS (
  MONTANT DOUBLE PRECISION)
AS
BEGIN
  MONTANT = SOLDE_CLIENT_PERIODE(CLI_CODE, TIMESTAMP '2009-01-01 00:00:00', CURRENT_TIMESTAMP);
END^

-- What a client bought on its documents of one type ("FA": validated invoices, "AV": credit
-- notes), none cancelled, replacing the client's rows of that type in ART_CLIENT (one row per
-- article) and ART_CLIENT_FFE (one row of costs, fees, cash discounts and global discounts).
-- Each line takes its share of its document's global discount and cash discount in proportion to
-- its net amount. The article rows of credit notes are negative, so that adding the rows of both
-- types gives what the client kept; the cost rows stay positive (the reader subtracts them).
CREATE OR ALTER PROCEDURE ARTICLES_CLIENT (
  CLI_CODE VARCHAR(7),
  DF_TYPE VARCHAR(2))
AS
  DECLARE NUM VARCHAR(15);
  DECLARE TYPE_REMISE VARCHAR(1);
  DECLARE REMISE DOUBLE PRECISION;
  DECLARE FP DOUBLE PRECISION;
  DECLARE FD DOUBLE PRECISION;
  DECLARE X DOUBLE PRECISION;
  DECLARE REM_FDP VARCHAR(1);
  DECLARE REM_FDD VARCHAR(1);
  DECLARE HT DOUBLE PRECISION;
  DECLARE E DOUBLE PRECISION;
  DECLARE R DOUBLE PRECISION;
  DECLARE SIGNE DOUBLE PRECISION;
  DECLARE TOT_FDP DOUBLE PRECISION = 0;
  DECLARE TOT_FDD DOUBLE PRECISION = 0;
  DECLARE TOT_ESC DOUBLE PRECISION = 0;
  DECLARE TOT_REM DOUBLE PRECISION = 0;
  DECLARE NB INTEGER = 0;
BEGIN
  DELETE FROM ART_CLIENT A WHERE A.CLI_CODE = :CLI_CODE AND A.DF_TYPE = :DF_TYPE;
  DELETE FROM ART_CLIENT_FFE A WHERE A.CLI_CODE = :CLI_CODE AND A.DF_TYPE = :DF_TYPE;
  IF (DF_TYPE NOT IN ('FA', 'AV')) THEN
    EXIT;
  SIGNE = IIF(DF_TYPE = 'AV', -1, 1);

  FOR SELECT F.DF_NUM, F.DF_TYPE_REMISE, COALESCE(F.DF_REMISE, 0),
             COALESCE(O.DF_FRAIS_PORT, 0), COALESCE(O.DF_FRAIS_DOSSIER, 0),
             COALESCE(O.DF_ESCOMPTE, 0), COALESCE(O.REM_FDP, ''), COALESCE(O.REM_FDD, '')
      FROM FACTDEV F
      LEFT JOIN FACTOPT O ON O.DF_NUM = F.DF_NUM AND O.DF_TYPE = F.DF_TYPE
      WHERE F.CLI_CODE = :CLI_CODE AND F.DF_TYPE = :DF_TYPE AND F.DF_ANNULEE IS DISTINCT FROM 'T'
        AND (F.DF_TYPE = 'AV' OR F.DF_VALIDE = 'T')
      INTO :NUM, :TYPE_REMISE, :REMISE, :FP, :FD, :X, :REM_FDP, :REM_FDD
  DO
  BEGIN
    HT = FACTDEV_HT(NUM, DF_TYPE);
    E = ARRONDI(HT * X / 100, 2);
    R = REMISE_GLOBALE(TYPE_REMISE, REM_FDD, REM_FDP, X, FP, FD, REMISE, HT);
    NB = NB + 1;
    TOT_FDP = TOT_FDP + FP;
    TOT_FDD = TOT_FDD + FD;
    TOT_ESC = TOT_ESC + E;
    TOT_REM = TOT_REM + R;

    MERGE INTO ART_CLIENT A
    USING (SELECT COALESCE(L.ART_CODE, '') AS ART_CODE,
                  SUM(COALESCE(L.ART_QTE, 0)) AS QTE,
                  MIN(L.ART_PU) AS PU_MIN, MAX(L.ART_PU) AS PU_MAX,
                  SUM(LIGNE_DF_BRUT(L.ART_PU, L.ART_QTE)) AS BRUT,
                  SUM(LIGNE_DF_NET(L.ART_PU, L.ART_QTE, L.DF_TYPE_REMISE, L.DF_REMISE)) AS NET
           FROM LIGNE_DF L
           WHERE L.DF_NUM = :NUM AND L.DF_TYPE = :DF_TYPE AND L.TYPE_ART IN ('Biens', 'Services')
           GROUP BY 1) L
    ON A.CLI_CODE = :CLI_CODE AND A.DF_TYPE = :DF_TYPE AND A.ART_CODE = L.ART_CODE
    WHEN MATCHED THEN UPDATE SET
      A.ART_QUANTITE = A.ART_QUANTITE + :SIGNE * L.QTE,
      A.ART_PU_MIN = MINVALUE(A.ART_PU_MIN, L.PU_MIN),
      A.ART_PU_MAX = MAXVALUE(A.ART_PU_MAX, L.PU_MAX),
      A.MNT_BRUT = ARRONDI(A.MNT_BRUT + :SIGNE * L.BRUT, 2),
      A.ART_REMISE = ARRONDI(A.ART_REMISE + :SIGNE * (L.BRUT - L.NET), 2),
      A.MNT_REMISE_GLO = ARRONDI(A.MNT_REMISE_GLO + :SIGNE * IIF(:HT = 0, 0, :R * L.NET / :HT), 2),
      A.ART_MNT_ESC = ARRONDI(A.ART_MNT_ESC + :SIGNE * IIF(:HT = 0, 0, :E * L.NET / :HT), 2),
      A.DF_MNT_TOT = ARRONDI(A.DF_MNT_TOT + :SIGNE * (L.NET - IIF(:HT = 0, 0, (:R + :E) * L.NET / :HT)), 2),
      A.NOMBRE_FACT = A.NOMBRE_FACT + IIF(:DF_TYPE = 'FA', 1, 0),
      A.NOMBRE_AVOIR = A.NOMBRE_AVOIR + IIF(:DF_TYPE = 'AV', 1, 0)
    WHEN NOT MATCHED THEN INSERT (CLI_CODE, DF_TYPE, ART_CODE, ART_QUANTITE, ART_PU_MIN, ART_PU_MAX, MNT_BRUT,
                                  ART_REMISE, MNT_REMISE_GLO, ART_MNT_ESC, DF_MNT_TOT, NOMBRE_FACT, NOMBRE_AVOIR)
      VALUES (:CLI_CODE, :DF_TYPE, L.ART_CODE, :SIGNE * L.QTE, L.PU_MIN, L.PU_MAX, ARRONDI(:SIGNE * L.BRUT, 2),
              ARRONDI(:SIGNE * (L.BRUT - L.NET), 2), ARRONDI(:SIGNE * IIF(:HT = 0, 0, :R * L.NET / :HT), 2),
              ARRONDI(:SIGNE * IIF(:HT = 0, 0, :E * L.NET / :HT), 2),
              ARRONDI(:SIGNE * (L.NET - IIF(:HT = 0, 0, (:R + :E) * L.NET / :HT)), 2),
              IIF(:DF_TYPE = 'FA', 1, 0), IIF(:DF_TYPE = 'AV', 1, 0));
  END

  IF (NB > 0) THEN
    INSERT INTO ART_CLIENT_FFE (CLI_CODE, DF_TYPE, MNT_FDP, MNT_FDD, MNT_ESCOMPTE, DF_MNT_TOT_REM, NB_FACT)
    VALUES (:CLI_CODE, :DF_TYPE, ARRONDI(:TOT_FDP, 2), ARRONDI(:TOT_FDD, 2), ARRONDI(:TOT_ESC, 2),
            ARRONDI(:TOT_REM, 2), :NB);
END^

SET TERM ; ^
