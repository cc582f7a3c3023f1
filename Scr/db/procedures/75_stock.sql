-- Stock movements. Each STOCK row carries the article's level after it (SUIVI_STOCK): the level
-- of the article's movement of highest ID, plus the quantity for an "Entree", minus it for any
-- other type; the first movement of an article starts from 0. The database sets it on every
-- insert, whoever writes the row, so that two workstations moving one article never compute it
-- from the same level: the insert first takes the article's lock (its STOCK_VERROU row, apart
-- from the article's own row, so that editing the article is not blocked), then draws the ID and
-- reads the level. Connections are read committed without wait: a second transaction moving the
-- same article before the first ends meets a lock conflict at once, and its save is rolled back
-- and tried again by the program.

CREATE OR ALTER EXCEPTION STOCK_VERROUILLE 'Enregistrement verrouillé par un autre poste';

SET TERM ^ ;

-- The stock lock of one article, held until the end of the caller's transaction. The lock row of
-- an article that never moved is made in a transaction of its own, committed at once, so that
-- two first movements of one article meet on one row.
CREATE OR ALTER PROCEDURE VERROUILLER_STOCK (
  ART_CODE VARCHAR(15))
AS
BEGIN
  IF (ART_CODE IS NULL) THEN
    EXIT;
  UPDATE STOCK_VERROU V SET V.ART_CODE = V.ART_CODE WHERE V.ART_CODE = :ART_CODE;
  IF (ROW_COUNT > 0) THEN
    EXIT;
  BEGIN
    IN AUTONOMOUS TRANSACTION DO
      INSERT INTO STOCK_VERROU (ART_CODE)
      SELECT :ART_CODE FROM RDB$DATABASE
      WHERE NOT EXISTS (SELECT 1 FROM STOCK_VERROU V WHERE V.ART_CODE = :ART_CODE);
    WHEN ANY DO
    BEGIN
      -- made meanwhile by another transaction: its lock decides below
    END
  END
  UPDATE STOCK_VERROU V SET V.ART_CODE = V.ART_CODE WHERE V.ART_CODE = :ART_CODE;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION STOCK_VERROUILLE;
END^

-- The lock rows of the articles that have none (articles made before their rows were made with
-- them): a transaction that reads from a snapshot sees only the rows of its start, so the row
-- must be there before the first movement.
CREATE OR ALTER PROCEDURE COMPLETER_VERROUS_STOCK
AS
BEGIN
  INSERT INTO STOCK_VERROU (ART_CODE)
  SELECT A.ART_CODE FROM ARTICLES A
  WHERE A.ART_CODE IS NOT NULL AND NOT EXISTS (SELECT 1 FROM STOCK_VERROU V WHERE V.ART_CODE = A.ART_CODE);
END^

-- An article comes with its stock lock, in the transaction that makes it (or gives it a new
-- code): its first movement finds the row whatever the isolation of its transaction.
CREATE OR ALTER TRIGGER AI_ARTICLES_VERROU_STOCK FOR ARTICLES ACTIVE AFTER INSERT OR UPDATE POSITION 20 AS
BEGIN
  IF (NEW.ART_CODE IS NOT NULL AND (INSERTING OR OLD.ART_CODE IS DISTINCT FROM NEW.ART_CODE)
      AND NOT EXISTS (SELECT 1 FROM STOCK_VERROU V WHERE V.ART_CODE = NEW.ART_CODE)) THEN
    INSERT INTO STOCK_VERROU (ART_CODE) VALUES (NEW.ART_CODE);
END^

-- The level of the article after its latest movement; 0 without any.
CREATE OR ALTER FUNCTION NIVEAU_STOCK (
  ART_CODE VARCHAR(15))
RETURNS DOUBLE PRECISION
AS
BEGIN
  RETURN COALESCE((SELECT FIRST 1 S.SUIVI_STOCK FROM STOCK S WHERE S.ART_CODE = :ART_CODE
                   ORDER BY S.ART_CODE DESC, S.ID DESC), 0);
END^

CREATE OR ALTER TRIGGER BI_STOCK FOR STOCK ACTIVE BEFORE INSERT POSITION 0 AS
  DECLARE VARIABLE V BIGINT;
  DECLARE VARIABLE M BIGINT;
BEGIN
  -- The take-over of an older version's data copies its movements as they were, identifiers and
  -- levels included.
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'REPRISE_STOCK') IS NOT DISTINCT FROM 'T') THEN
    EXIT;
  EXECUTE PROCEDURE VERROUILLER_STOCK(NEW.ART_CODE);
  -- drawn under the lock, so that the article's movements are numbered in the order they are made
  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN
  BEGIN
    V = NEXT VALUE FOR SEQ_STOCK;
    IF (EXISTS(SELECT 1 FROM STOCK WHERE ID = :V)) THEN
    BEGIN
      SELECT MAX(ID) FROM STOCK INTO :M;
      V = GEN_ID(SEQ_STOCK, M - V + 1);
    END
    NEW.ID = V;
  END
  IF (NEW.ART_CODE IS NOT NULL) THEN
    NEW.SUIVI_STOCK = NIVEAU_STOCK(NEW.ART_CODE)
                      + IIF(NEW.TYPE_STOCK IS NOT DISTINCT FROM 'Entree', 1, -1) * COALESCE(NEW.STOCK_QTE, 0);
END^

-- The articles of a list: each code preceded by its length in characters, in two digits
-- ("02A105B-204"), so that a code may hold any character.
CREATE OR ALTER PROCEDURE ARTICLES_LISTE_STOCK (
  LISTE VARCHAR(8191))
RETURNS (
  ART_CODE VARCHAR(15))
AS
  DECLARE VARIABLE P INTEGER = 1;
  DECLARE VARIABLE N INTEGER;
BEGIN
  WHILE (P < COALESCE(CHAR_LENGTH(LISTE), 0)) DO
  BEGIN
    N = CAST(SUBSTRING(LISTE FROM P FOR 2) AS INTEGER);
    ART_CODE = SUBSTRING(LISTE FROM P + 2 FOR N);
    SUSPEND;
    P = P + 2 + N;
  END
END^

-- Each article with a level that is not the running sum of its movements in ID order, with its
-- number of movements; read without any lock. The movements are read in one pass in the order
-- they lie in the file and sorted, not article by article along an index: after many levels
-- were written, a reading also clears their old versions, and clearing them page after page
-- writes each page once, where jumping from article to article writes the same pages again
-- and again.
CREATE OR ALTER PROCEDURE ARTICLES_STOCK_FAUX
RETURNS (
  ART_CODE VARCHAR(15),
  MOUVEMENTS INTEGER)
AS
  DECLARE VARIABLE CODE VARCHAR(15);
  DECLARE VARIABLE TYPE_STOCK VARCHAR(6);
  DECLARE VARIABLE QTE DOUBLE PRECISION;
  DECLARE VARIABLE LU DOUBLE PRECISION;
  DECLARE VARIABLE CUMUL DOUBLE PRECISION = 0;
  DECLARE VARIABLE FAUX SMALLINT = 0;
BEGIN
  MOUVEMENTS = 0;
  FOR SELECT S.ART_CODE, S.TYPE_STOCK, COALESCE(S.STOCK_QTE, 0), S.SUIVI_STOCK FROM STOCK S
      WHERE S.ART_CODE IS NOT NULL
      PLAN SORT (S NATURAL)
      ORDER BY S.ART_CODE, S.ID
      INTO :CODE, :TYPE_STOCK, :QTE, :LU
  DO
  BEGIN
    IF (MOUVEMENTS > 0 AND CODE IS DISTINCT FROM ART_CODE) THEN
    BEGIN
      IF (FAUX = 1) THEN
        SUSPEND;
      CUMUL = 0;
      FAUX = 0;
      MOUVEMENTS = 0;
    END
    ART_CODE = CODE;
    MOUVEMENTS = MOUVEMENTS + 1;
    CUMUL = CUMUL + IIF(TYPE_STOCK IS NOT DISTINCT FROM 'Entree', QTE, -QTE);
    IF (LU IS DISTINCT FROM CUMUL) THEN
      FAUX = 1;
  END
  IF (FAUX = 1) THEN
    SUSPEND;
END^

-- The levels of the articles of a list (ARTICLES_LISTE_STOCK) written again as the running sum
-- of their movements in ID order, under their locks taken in the list's order; a level already
-- right is left as it is. The rows are written in ID order, the order they lie in the file, in
-- one statement: article by article, the same pages would be written again for each article.
CREATE OR ALTER PROCEDURE RECALCULER_STOCK_ARTICLES (
  LISTE VARCHAR(8191))
AS
  DECLARE VARIABLE CODE VARCHAR(15);
BEGIN
  FOR SELECT L.ART_CODE FROM ARTICLES_LISTE_STOCK(:LISTE) L INTO :CODE DO
    EXECUTE PROCEDURE VERROUILLER_STOCK(:CODE);
  MERGE INTO STOCK S
  USING (SELECT W.ID, W.CUMUL
         FROM (SELECT T.ID,
                      SUM(IIF(T.TYPE_STOCK IS NOT DISTINCT FROM 'Entree', COALESCE(T.STOCK_QTE, 0),
                              -COALESCE(T.STOCK_QTE, 0))) OVER (PARTITION BY T.ART_CODE ORDER BY T.ID) AS CUMUL
               FROM ARTICLES_LISTE_STOCK(:LISTE) L JOIN STOCK T ON T.ART_CODE = L.ART_CODE) W
         ORDER BY W.ID) R
  ON S.ID = R.ID
  WHEN MATCHED AND S.SUIVI_STOCK IS DISTINCT FROM R.CUMUL THEN
    UPDATE SET S.SUIVI_STOCK = R.CUMUL;
END^

-- The levels of one article written again as the running sum of its movements in ID order,
-- under its lock; a level already right is left as it is. A first reading without the lock
-- finds whether any level is wrong: an article whose levels are all right (the usual case, since
-- every insert sets its level) is left without a write, so that recalculating the whole stock
-- costs reads only and holds back no other workstation.
CREATE OR ALTER PROCEDURE RECALCULER_STOCK (
  ART_CODE VARCHAR(15))
AS
  DECLARE VARIABLE TYPE_STOCK VARCHAR(6);
  DECLARE VARIABLE QTE DOUBLE PRECISION;
  DECLARE VARIABLE LU DOUBLE PRECISION;
  DECLARE VARIABLE CUMUL DOUBLE PRECISION = 0;
  DECLARE VARIABLE FAUX SMALLINT = 0;
BEGIN
  FOR SELECT S.TYPE_STOCK, COALESCE(S.STOCK_QTE, 0), S.SUIVI_STOCK FROM STOCK S
      WHERE S.ART_CODE = :ART_CODE ORDER BY S.ID
      INTO :TYPE_STOCK, :QTE, :LU
  DO
  BEGIN
    CUMUL = CUMUL + IIF(TYPE_STOCK IS NOT DISTINCT FROM 'Entree', QTE, -QTE);
    IF (LU IS DISTINCT FROM CUMUL) THEN
    BEGIN
      FAUX = 1;
      LEAVE;
    END
  END
  IF (FAUX = 1) THEN
    EXECUTE PROCEDURE RECALCULER_STOCK_ARTICLES(LPAD(CHAR_LENGTH(:ART_CODE), 2, '0') || :ART_CODE);
END^

-- The value of the whole stock: each article's level after its latest movement, when above 0,
-- at its purchase price; to the cent.
CREATE OR ALTER PROCEDURE VALEUR_STOCK
RETURNS (
  VAL_STOCK DOUBLE PRECISION)
AS
BEGIN
  -- From the articles that have a price, each level read on the article index: the movements of
  -- an article without a price, or no longer in the catalogue, are worth nothing, and a pass over
  -- every movement to find the articles that moved costs twice as much.
  SELECT ARRONDI(COALESCE(SUM(IIF(N.NIVEAU > 0, N.NIVEAU, 0) * N.PRIX), 0), 2)
  FROM (SELECT NIVEAU_STOCK(A.ART_CODE) AS NIVEAU, A.ART_PRIX_ACHAT AS PRIX
        FROM ARTICLES A WHERE A.ART_PRIX_ACHAT <> 0) N
  INTO :VAL_STOCK;
END^

-- What a supplier order has entered into the stock of one article: the quantities of its
-- reception movements.
CREATE OR ALTER PROCEDURE STOCK_RECH_BDC (
  ART_CODE VARCHAR(15),
  DF_NUM VARCHAR(15))
RETURNS (
  RECEPTION DOUBLE PRECISION)
AS
BEGIN
  RECEPTION = COALESCE((SELECT SUM(S.STOCK_QTE) FROM STOCK S
                        WHERE S.ART_CODE = :ART_CODE AND S.DF_NUM = :DF_NUM
                          AND S.TYPE_MAJ = 'BdC Fournisseur'), 0);
END^

-- The stock follows what the saved supplier order says was received: for each stock-managed good
-- of the order (its lines, and the articles it has entered before, whose lines may be gone), the
-- quantity received on its lines less what the order has entered already; a difference writes one
-- "Entree" of it (negative when less is received now), dated with the reception (to the minute,
-- now without one), at the price of the lines weighted by their received quantities. Run by the
-- order's save, in its transaction, after the lines: a save that changes nothing received writes
-- nothing, and a save tried again writes once.
CREATE OR ALTER PROCEDURE ENTRER_STOCK_BDC (
  DF_NUM VARCHAR(15),
  DATE_RECEPTION TIMESTAMP)
AS
  DECLARE VARIABLE ART VARCHAR(15);
  DECLARE VARIABLE UNITE VARCHAR(7);
  DECLARE VARIABLE ACHAT DOUBLE PRECISION;
  DECLARE VARIABLE RECU DOUBLE PRECISION;
  DECLARE VARIABLE VALEUR DOUBLE PRECISION;
  DECLARE VARIABLE DEJA DOUBLE PRECISION;
  DECLARE VARIABLE DELTA DOUBLE PRECISION;
  DECLARE VARIABLE PRIX DOUBLE PRECISION;
  DECLARE VARIABLE MOMENT TIMESTAMP;
BEGIN
  -- to the minute
  MOMENT = COALESCE(DATE_RECEPTION, CURRENT_TIMESTAMP);
  MOMENT = CAST(LEFT(CAST(MOMENT AS VARCHAR(24)), 16) || ':00' AS TIMESTAMP);
  -- The order's own articles, found from its lines and its movements (not by testing every
  -- article of the catalogue), in code order: two saves moving the same articles take their
  -- locks in the same order.
  FOR SELECT A.ART_CODE, A.UNITE, A.ART_PRIX_ACHAT
      FROM (SELECT L.ART_CODE FROM LIGNE_CF L WHERE L.DF_NUM = :DF_NUM AND L.DF_TYPE = 'CF'
            UNION
            SELECT S.ART_CODE FROM STOCK S WHERE S.DF_NUM = :DF_NUM AND S.TYPE_MAJ = 'BdC Fournisseur') C
      JOIN ARTICLES A ON A.ART_CODE = C.ART_CODE
      WHERE A.ART_GESTION_STOCK = 'T' AND A.TYPE_ART = 'Biens'
      ORDER BY A.ART_CODE
      INTO :ART, :UNITE, :ACHAT
  DO
  BEGIN
    SELECT COALESCE(SUM(COALESCE(L.ART_NB_RECU, 0)), 0),
           COALESCE(SUM(COALESCE(L.ART_NB_RECU, 0) * COALESCE(L.ART_PU, 0)), 0)
    FROM LIGNE_CF L WHERE L.DF_NUM = :DF_NUM AND L.DF_TYPE = 'CF' AND L.ART_CODE = :ART
    INTO :RECU, :VALEUR;
    EXECUTE PROCEDURE STOCK_RECH_BDC(:ART, :DF_NUM) RETURNING_VALUES :DEJA;
    DELTA = ARRONDI(RECU - DEJA, 6);
    IF (DELTA <> 0) THEN
    BEGIN
      IF (RECU <> 0) THEN
        PRIX = VALEUR / RECU;
      ELSE
        -- nothing received any more: back out at the price it came in
        PRIX = COALESCE((SELECT SUM(S.STOCK_QTE * S.PRIX_UNIT) / NULLIF(SUM(S.STOCK_QTE), 0) FROM STOCK S
                         WHERE S.ART_CODE = :ART AND S.DF_NUM = :DF_NUM AND S.TYPE_MAJ = 'BdC Fournisseur'),
                        ACHAT, 0);
      INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, DF_NUM, DATE_MAJ, TYPE_MAJ, PRIX_UNIT, UNITE)
      VALUES (:ART, 'Entree', :DELTA, :DF_NUM, :MOMENT, 'BdC Fournisseur', :PRIX, :UNITE);
    END
  END
END^

SET TERM ; ^
