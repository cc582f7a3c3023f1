-- What a database of the upper edition (Altora) holds besides the entry edition's tables
-- (vintra.sql, applied first): the company's later columns, the comment switch of the general
-- settings, and the payments of contributions and the bank commission rules.

ALTER TABLE ENTREPRISE
  ADD ANNEE_SSI              SMALLINT,
  ADD ENT_ADR_1_FACT         VARCHAR(38),
  ADD ENT_ADR_2_FACT         VARCHAR(38),
  ADD ENT_ADR_BP_FACT        VARCHAR(15),
  ADD ENT_ADR_CP_FACT        VARCHAR(10),
  ADD ENT_ADR_F              VARCHAR(1),
  ADD ENT_ADR_VILLE_FACT     VARCHAR(54),
  ADD ENT_LIEU_DIT_FACT      VARCHAR(38),
  ADD ENT_MGR                VARCHAR(1),
  ADD INFO_TVA               VARCHAR(1),
  ADD PROF_REGLEMENTEE       VARCHAR(1),
  ADD SSI                    VARCHAR(1);

ALTER TABLE PARAM_GENE_APPLI ADD IMP_COMMENTAIRE VARCHAR(1);

CREATE TABLE RGLT_CHARGES (
  ID                       INTEGER,
  DATE_RGLT                TIMESTAMP,
  PERIODE_DU               TIMESTAMP,
  PERIODE_AU               TIMESTAMP,
  MNT_CHARGES              DOUBLE PRECISION,
  ID_AC_CHRG               INTEGER,
  MNT_CONT_FP              DOUBLE PRECISION,
  ID_AC_CONT_FORM          INTEGER,
  MNT_FRAIS_CHAMBRE        DOUBLE PRECISION,
  ID_AC_FRAIS_CHAMBRE      INTEGER
);

CREATE TABLE COMMISSION_BQE (
  CODE                     VARCHAR(10),
  COMM_FIXE                VARCHAR(1),
  COMM_FIXE_MNT            DOUBLE PRECISION,
  COMM_FIXE_UNITE          VARCHAR(1),
  COMM_VARIABLE            VARCHAR(1),
  FOU_CODE                 VARCHAR(7),
  TYPE_DEPENSE_COMM        VARCHAR(10)
);

CREATE TABLE COMMISSION_BQE_VAR (
  CODE                     VARCHAR(10),
  COMM_VAR_DE              DOUBLE PRECISION,
  COMM_VAR_A               DOUBLE PRECISION,
  COMM_VAR_VALEUR          DOUBLE PRECISION,
  COMM_VAR_UNITE           VARCHAR(1),
  COMM_FIXE_VALEUR         DOUBLE PRECISION,
  COMM_FIXE                VARCHAR(1)
);
