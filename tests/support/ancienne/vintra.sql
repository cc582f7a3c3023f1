-- The tables of a database of the entry edition (Vintra), as the older edition kept them:
-- every column that the take-over reads, with the type and width of the same column in today's
-- schema (a text, or the type its value is read with, where today's table has no such column).
-- Kept apart from the import's own step lists, so that a name wrong in either fails the tests.
-- The tests apply it to a new database whose default character set is WIN1252, as the older
-- editions made theirs; no key, so that a test can store what an older program let through
-- (empty codes, zero dates).


CREATE TABLE ENTREPRISE (
  ENT_RAISOC               VARCHAR(64),
  ENT_DETAIL               VARCHAR(64),
  ENT_ADR1                 VARCHAR(38),
  ENT_ADR2                 VARCHAR(38),
  ENT_BP                   VARCHAR(15),
  ENT_CP                   VARCHAR(10),
  ENT_VILLE                VARCHAR(54),
  ENT_PAYS                 VARCHAR(54),
  ENT_TEL                  VARCHAR(10),
  ENT_FAX                  VARCHAR(10),
  ENT_WEB                  VARCHAR(64),
  ENT_MAIL                 VARCHAR(64),
  ENT_TYPE                 VARCHAR(30),
  ENT_SIRET                VARCHAR(64),
  ENT_APE                  VARCHAR(10),
  ENT_NUM_TVA              VARCHAR(64),
  ENT_NOM_BANQUE           VARCHAR(20),
  ENT_CODE_BQE             VARCHAR(5),
  ENT_CODE_GUICHET_BQE     VARCHAR(5),
  ENT_NUM_COMPTE_BQE       VARCHAR(11),
  ENT_NUM_CLE_RIB_BQE      VARCHAR(2),
  ENT_AUTO_ENTREPRENEUR    VARCHAR(1),
  ENT_LIEU_DIT             VARCHAR(38),
  ENT_PREF_TEL             VARCHAR(5),
  ENT_PREF_FAX             VARCHAR(5),
  ENT_PREF_PORT            VARCHAR(5),
  ENT_PORTABLE             VARCHAR(10),
  ENT_SIREN                VARCHAR(9),
  ENT_NAF                  VARCHAR(5),
  ENT_DETAIL_1             VARCHAR(40),
  ENT_DETAIL_2             VARCHAR(40),
  ENT_DETAIL_3             VARCHAR(40),
  NAF_FORCER               VARCHAR(1),
  CGA                      VARCHAR(1),
  NUM_TVA_INTRA            VARCHAR(13),
  DT_DEBUT_ACT             TIMESTAMP,
  ACCRE                    VARCHAR(1),
  PREV_LIB                 VARCHAR(1),
  DATE_DEB_ACCRE           TIMESTAMP,
  ACTIVITE                 SMALLINT,
  EN_COURS_IMMAT_SIRET     VARCHAR(1),
  ENT_DOM                  VARCHAR(1),
  ENT_CAISSE               VARCHAR(1),
  ENT_CIPAV_PRINC          VARCHAR(1),
  ENQ_SATIF                VARCHAR(1),
  ENT_CAPE                 VARCHAR(1),
  ENT_CAPE_RAISOC          VARCHAR(30),
  ENT_CAPE_SIEGE           VARCHAR(30),
  ENT_CAPE_DATE_FIN        TIMESTAMP,
  ENT_RCS                  VARCHAR(1),
  ENT_RM                   VARCHAR(1),
  ENT_SIREN_CAPE           VARCHAR(9),
  CIV_DIRIGEANT            VARCHAR(20),
  PRENOM_DIRIGEANT         VARCHAR(26),
  NOM_DIRIGEANT            VARCHAR(54),
  ENT_ASS_PRO              VARCHAR(1),
  ENT_ASS_RAISOC           VARCHAR(30),
  ENT_ASS_ADR              VARCHAR(150),
  ENT_ASS_DT_CONTRAT       TIMESTAMP,
  ENT_ASS_NUMCONTRAT       VARCHAR(30),
  ENT_ASS_COUV             VARCHAR(40),
  NUM_RCS                  VARCHAR(60),
  NUM_RM                   VARCHAR(30),
  ENT_ALSACE               VARCHAR(1),
  ENT_MOSELLE              VARCHAR(1),
  ENT_FORMATEUR            VARCHAR(1),
  NUM_FORMATEUR            VARCHAR(20),
  LATITUDE                 VARCHAR(20),
  LONGITUDE                VARCHAR(20),
  ADR_FORCEE               VARCHAR(1),
  ACTIVITE_PRINC           VARCHAR(1)
);

CREATE TABLE PARAM_GENE_APPLI (
  OPE_CONF_SUPP            VARCHAR(1),
  APP_BULLE_AIDE           VARCHAR(1),
  EPURE_NOTE_AUTO          VARCHAR(1),
  SVG_AUTO                 VARCHAR(1),
  SVG_AUTO_FERME           VARCHAR(1),
  SVG_AUTO_RAPPEL          VARCHAR(1),
  SVG_AUTO_NB_JOURS        INTEGER,
  APP_ALERTE_FACT          VARCHAR(1),
  APP_CREAT_CLI_AUTO       VARCHAR(1),
  APP_MDP                  VARCHAR(1),
  ID                       INTEGER,
  SVG_DATE_DERN_SVG        TIMESTAMP,
  SVG_DATE_DERN_REST       TIMESTAMP,
  APP_FRAIS_PORT           VARCHAR(1),
  ECO_PART                 VARCHAR(1),
  ESCOMPTE                 VARCHAR(1),
  FRAIS_DOSSIER            VARCHAR(1),
  NL_TX_PEN                DOUBLE PRECISION,
  SOUS_TOT_FACT            VARCHAR(1),
  PWD                      VARCHAR(255),
  PREF_CLI                 VARCHAR(1),
  PREF_CLI_VAL             VARCHAR(2),
  PREF_CLI_NB              SMALLINT,
  NUM_DEP_CLI              SMALLINT,
  VIEW_PROSPECT            VARCHAR(1),
  CHOIX_PERIODE            VARCHAR(1),
  POURC_ACOMPTE            DOUBLE PRECISION,
  CHARTTYPE                VARCHAR(20),
  GRAPH_3D                 VARCHAR(1),
  GRAPH_CUMUL              VARCHAR(1),
  NIV_GRIS                 VARCHAR(1),
  ID_COULEUR_FACT          INTEGER,
  ID_COULEUR_DEV           INTEGER,
  ID_COULEUR_AAV           INTEGER,
  ID_COULEUR_ACP           INTEGER,
  ID_COULEUR_AAC           INTEGER,
  ID_COULEUR_BDC           INTEGER,
  ID_COULEUR_BDC_FOU       INTEGER,
  PARAM_GENE_APPLI_3_DEC   VARCHAR(1),
  MULTI_LINGUE             VARCHAR(1),
  EDT_MARGE_LOGO           VARCHAR(1),
  SAI_MAN_CLI_CODE         VARCHAR(1),
  EDT_MARGE_ADR            VARCHAR(1),
  DEV_TO_FACT_COM          VARCHAR(1),
  DUPLI_COM                VARCHAR(1),
  SVG_LIMIT                VARCHAR(1),
  SVG_LIMIT_JOURS          SMALLINT,
  EDT_BORDEREAU            VARCHAR(1),
  PARAM_IK                 VARCHAR(1),
  MAJ_COMMUNE              VARCHAR(1),
  METHODE_PARAM_IK         SMALLINT,
  MONTANT_IK_KM            DOUBLE PRECISION,
  DATE_ENCAISSEMENT        VARCHAR(1),
  CALCUL_AUTO              VARCHAR(1),
  REPLACE_FICHIER          VARCHAR(1),
  TAUX_MARGE               DOUBLE PRECISION,
  REM_FDP                  VARCHAR(1),
  REM_FDD                  VARCHAR(1),
  ART_PU_UNIQUE            VARCHAR(1),
  IK_AR                    VARCHAR(1),
  IK_INTER                 VARCHAR(1),
  SAISIE_EN_MASSE          VARCHAR(1),
  SAISIE_REFERENCE         VARCHAR(1),
  CONF_ANNULATION          VARCHAR(1),
  MASQUER_TDB_OUVERTURE    VARCHAR(1),
  FAMILLE                  VARCHAR(1),
  SOUS_FAMILLE             VARCHAR(1),
  SAI_MAN_CONTRAT          VARCHAR(1),
  MULTI_ENTITES            VARCHAR(1),
  ID_COULEUR_CONTRAT       INTEGER,
  MENU_STYLE               SMALLINT,
  FONT_NAME                VARCHAR(30),
  PROFORMA                 VARCHAR(1)
);

CREATE TABLE EXERCICES (
  ID                       INTEGER,
  DT_DEB_EX                TIMESTAMP,
  DT_FIN_EX                TIMESTAMP,
  EX_CLOTURE               VARCHAR(1),
  EX_DEFAULT               VARCHAR(1),
  PER_CALC                 VARCHAR(1)
);

CREATE TABLE BANQUE (
  RBA_NOM                  VARCHAR(20),
  RBA_DOMICI               VARCHAR(40),
  RBA_BANQUE               VARCHAR(5),
  RBA_GUICHET              VARCHAR(5),
  RBA_COMPTE               VARCHAR(11),
  RBA_CLERIB               VARCHAR(2),
  RBA_NOM_CONS             VARCHAR(60),
  RBA_ADR1                 VARCHAR(38),
  RBA_ADR2                 VARCHAR(38),
  RBA_LIEU_DIT             VARCHAR(38),
  RBA_BP                   VARCHAR(10),
  RBA_CP                   VARCHAR(10),
  RBA_VILLE                VARCHAR(38),
  RBA_PAYS                 VARCHAR(30),
  RBA_DEFAUT               VARCHAR(1),
  RBA_PREF_TEL_FIXE        VARCHAR(5),
  RBA_TEL_FIXE             VARCHAR(10),
  RBA_PREF_FAX_FIXE        VARCHAR(5),
  RBA_FAX_FIXE             VARCHAR(10),
  SOLDE_INITIAL            DOUBLE PRECISION,
  RBA_LIB                  VARCHAR(30),
  RBA_IBAN                 VARCHAR(27),
  RBA_BIC                  VARCHAR(11),
  RBA_TITU                 VARCHAR(60),
  BANQUE                   VARCHAR(30),
  ADR_FORCEE               VARCHAR(1)
);

CREATE TABLE FAMILLE (
  CODE_FAMILLE             VARCHAR(7),
  LIB_FAM                  VARCHAR(40),
  MARGE_COEF               SMALLINT,
  MARGE_DEFAUT             DOUBLE PRECISION,
  COEF_DEFAUT              DOUBLE PRECISION,
  ART_GESTION_STOCK        VARCHAR(1)
);

CREATE TABLE SOUS_FAMILLE (
  CODE_FAMILLE             VARCHAR(7),
  CODE_SOUS_FAMILLE        VARCHAR(7),
  LIB_SOUS_FAM             VARCHAR(40)
);

CREATE TABLE IMPRESSION (
  ID                       SMALLINT,
  IMP_VAL_DEF              VARCHAR(1),
  IMP_ENVOI_MAIL           VARCHAR(1),
  IMP_NOIR_ET_BLANC        VARCHAR(1),
  PDF_MENTIONS             VARCHAR(1),
  PDF_NOIR_ET_BLANC        VARCHAR(1)
);

CREATE TABLE INIT_CA (
  ANNEE                    SMALLINT,
  BIENS_01                 DOUBLE PRECISION,
  BIENS_02                 DOUBLE PRECISION,
  BIENS_03                 DOUBLE PRECISION,
  BIENS_04                 DOUBLE PRECISION,
  BIENS_05                 DOUBLE PRECISION,
  BIENS_06                 DOUBLE PRECISION,
  BIENS_07                 DOUBLE PRECISION,
  BIENS_08                 DOUBLE PRECISION,
  BIENS_09                 DOUBLE PRECISION,
  BIENS_10                 DOUBLE PRECISION,
  BIENS_11                 DOUBLE PRECISION,
  BIENS_12                 DOUBLE PRECISION,
  SERV_01                  DOUBLE PRECISION,
  SERV_02                  DOUBLE PRECISION,
  SERV_03                  DOUBLE PRECISION,
  SERV_04                  DOUBLE PRECISION,
  SERV_05                  DOUBLE PRECISION,
  SERV_06                  DOUBLE PRECISION,
  SERV_07                  DOUBLE PRECISION,
  SERV_08                  DOUBLE PRECISION,
  SERV_09                  DOUBLE PRECISION,
  SERV_10                  DOUBLE PRECISION,
  SERV_11                  DOUBLE PRECISION,
  SERV_12                  DOUBLE PRECISION,
  FACT_01                  SMALLINT,
  FACT_02                  SMALLINT,
  FACT_03                  SMALLINT,
  FACT_04                  SMALLINT,
  FACT_05                  SMALLINT,
  FACT_06                  SMALLINT,
  FACT_07                  SMALLINT,
  FACT_08                  SMALLINT,
  FACT_09                  SMALLINT,
  FACT_10                  SMALLINT,
  FACT_11                  SMALLINT,
  FACT_12                  SMALLINT,
  DEP_01                   DOUBLE PRECISION,
  DEP_02                   DOUBLE PRECISION,
  DEP_03                   DOUBLE PRECISION,
  DEP_04                   DOUBLE PRECISION,
  DEP_05                   DOUBLE PRECISION,
  DEP_06                   DOUBLE PRECISION,
  DEP_07                   DOUBLE PRECISION,
  DEP_08                   DOUBLE PRECISION,
  DEP_09                   DOUBLE PRECISION,
  DEP_10                   DOUBLE PRECISION,
  DEP_11                   DOUBLE PRECISION,
  DEP_12                   DOUBLE PRECISION
);

CREATE TABLE INTERVENANT (
  INT_CODE                 VARCHAR(7),
  INT_CIV                  VARCHAR(5),
  INT_NOM                  VARCHAR(54),
  INT_PRENOM               VARCHAR(26),
  INT_ADR1                 VARCHAR(38),
  INT_ADR2                 VARCHAR(38),
  INT_LIEU_DIT             VARCHAR(38),
  INT_BP                   VARCHAR(15),
  INT_CP                   VARCHAR(10),
  INT_VILLE                VARCHAR(54),
  INT_PAYS                 VARCHAR(54),
  INT_TEL                  VARCHAR(10),
  INT_PORTABLE             VARCHAR(10),
  INT_FAX                  VARCHAR(10),
  INT_MAIL                 VARCHAR(100)
);

CREATE TABLE LIEN_WEB (
  CODE_LIEN                VARCHAR(15),
  LIBELLE                  VARCHAR(40),
  LIEN                     VARCHAR(255),
  MENU                     VARCHAR(1),
  TAG                      SMALLINT
);

CREATE TABLE PARAM_MAIL (
  ID                       SMALLINT,
  ADR_MAIL                 VARCHAR(60),
  SMTP_SERVEUR             VARCHAR(60),
  NAME                     VARCHAR(60),
  USER_NAME_SMTP           VARCHAR(60),
  PASSWORD_SMTP            VARCHAR(255),
  LOGIN_SECURE_SMTP        VARCHAR(1),
  PORT_SMTP                SMALLINT,
  SSL_SMTP                 VARCHAR(1),
  ENVOI_IMMEDIAT           VARCHAR(1),
  USER_NAME_POP3           VARCHAR(60),
  PASSWORD_POP3            VARCHAR(255),
  POP3_SERVEUR             VARCHAR(60),
  LOGIN_SECURE_POP3        VARCHAR(1),
  PORT_POP3                SMALLINT,
  SSL_POP3                 VARCHAR(1),
  COPY_SUR_SERVEUR_POP     VARCHAR(1),
  TIMEOUT                  SMALLINT,
  SSL                      VARCHAR(1)
);

CREATE TABLE PARAM_MEP_EDT (
  MEP_TABLEAU              VARCHAR(1),
  MEP_HEADER               VARCHAR(1),
  MEP_RECAP                VARCHAR(1),
  MEP_MODPAI               VARCHAR(1),
  MEP_POLICE_HEADER        VARCHAR(1),
  MEP_CHOIX                SMALLINT,
  MEP_VIREMENT             VARCHAR(1)
);

CREATE TABLE SERV_PERS (
  ID                       SMALLINT,
  SERV_PERS                VARCHAR(1),
  SP_AGR_SIMPLE            VARCHAR(1),
  SP_NUM_AGR_SIMPLE        VARCHAR(35),
  SP_DATE_AGR_SIMPLE       TIMESTAMP,
  SP_AGR_QUALITE           VARCHAR(1),
  SP_NUM_AGR_QUALITE       VARCHAR(35),
  SP_DATE_AGR_QUALITE      TIMESTAMP,
  SP_INTERVENANT           VARCHAR(7),
  SP_ATTESTATION           VARCHAR(1)
);

CREATE TABLE TYPE_DEPENSE (
  CODE_TYP_DEP             VARCHAR(10),
  LIB_TYP_DEP              VARCHAR(30),
  SUPP_POSS                VARCHAR(1),
  SAISIE_ACHAT             VARCHAR(1)
);

CREATE TABLE TYPE_PAIEMENT (
  CODE                     VARCHAR(10),
  LIBELLE                  VARCHAR(30),
  PAIEMENT                 VARCHAR(20),
  JOURS                    INTEGER,
  FIN_MOIS                 VARCHAR(1),
  CHOIX                    SMALLINT,
  RECETTE                  VARCHAR(1)
);

CREATE TABLE TYPE_RECETTE (
  CODE_TYP_REC             VARCHAR(10),
  LIB_TYP_REC              VARCHAR(30),
  SUPP_POSS                VARCHAR(1)
);

CREATE TABLE UNITE (
  CODE                     VARCHAR(7),
  LIBELLE                  VARCHAR(30)
);

CREATE TABLE CIVILITES (
  CODE_CIV                 VARCHAR(5),
  LIB_CIV                  VARCHAR(50),
  CIV_PRO                  SMALLINT,
  SUPP_POSS                VARCHAR(1)
);

CREATE TABLE COULEUR_FACT (
  ID                       INTEGER,
  COULEUR                  VARCHAR(10)
);

CREATE TABLE LISTE_BANQUE (
  BANQUE                   VARCHAR(30)
);

CREATE TABLE PARAM_EDT (
  ID                       SMALLINT,
  TOP_MARGIN               DOUBLE PRECISION,
  BOTTOM_MARGIN            DOUBLE PRECISION,
  PRE_IMPRIME              VARCHAR(1),
  LOGO_ENTREPRISE          VARCHAR(1),
  BLOCK_ADRESSE            VARCHAR(1),
  MEMBRE_CGA               VARCHAR(1),
  INSCRIT_RCS              VARCHAR(1),
  INSCRIT_RM               VARCHAR(1),
  TVA_NON_APPLIC           VARCHAR(1),
  SIRET_NAF                VARCHAR(1),
  ART_441                  VARCHAR(1),
  IMP_VIREMENT             VARCHAR(1),
  IMP_RIB_IBAN             SMALLINT,
  ASS_PRO                  VARCHAR(1),
  IMP_ENT                  VARCHAR(1),
  IMP_ACOMPTE              VARCHAR(1),
  IMP_RGLTHORSACPT         VARCHAR(1),
  IMP_DATEEDITION          VARCHAR(1),
  IMP_ARTLIBCOURT          VARCHAR(1),
  UTIL_IMP_PDF             VARCHAR(1),
  IMPRIMANTE_PDF           VARCHAR(100),
  IMP_INIT_CA              VARCHAR(1)
);

CREATE TABLE PARAM_TAILLE_LOGO (
  FORCER_TAILLE            VARCHAR(1),
  LOGO_WIDTH               INTEGER,
  LOGO_HEIGHT              INTEGER,
  CHEMIN_LOGO_ORIGINE      VARCHAR(255)
);

CREATE TABLE LANGUAGE (
  CODE_LANG                VARCHAR(2),
  LIBELLE_LANG             VARCHAR(20),
  ENT_PHONE                VARCHAR(20),
  ENT_PORT                 VARCHAR(20),
  ENT_MAIL                 VARCHAR(20),
  ENT_WEB                  VARCHAR(20),
  REF_NUMERO               VARCHAR(20),
  REF_DATE                 VARCHAR(10),
  REF_CODE_CLIENT          VARCHAR(20),
  REF_REGLEMENT            VARCHAR(20),
  REF_ECHEANCE             VARCHAR(20),
  REF_REFERENCE            VARCHAR(20),
  REF_COMMENTAIRE          VARCHAR(20),
  COL_DESIGNATION          VARCHAR(20),
  COL_QTE_HR               VARCHAR(20),
  COL_PU                   VARCHAR(20),
  COL_TOTBRUT              VARCHAR(20),
  COL_REMISE               VARCHAR(20),
  COL_MONTANT              VARCHAR(20),
  RECAP_TOTAL              VARCHAR(20),
  RECAP_FDD                VARCHAR(20),
  RECAP_FDP                VARCHAR(20),
  RECAP_REMISE             VARCHAR(20),
  RECAP_TOT_NET            VARCHAR(20),
  RECAP_RGLT_ACPT          VARCHAR(40),
  RECAP_AVOIR              VARCHAR(20),
  RECAP_NETAPAYER          VARCHAR(20),
  MOD_MODPAI               VARCHAR(20),
  MOD_DATEPAI              VARCHAR(20),
  MOD_TX_PEN               VARCHAR(50),
  NOM_FACTURE              VARCHAR(40),
  NOM_DEVIS                VARCHAR(40),
  NOM_AVOIR                VARCHAR(40),
  NOM_ACOMPTE              VARCHAR(40),
  NOM_AVOIR_ACOMPTE        VARCHAR(40),
  NOM_BDC                  VARCHAR(40),
  NOM_BDC_FOUR             VARCHAR(40),
  ENT_FAX                  VARCHAR(20),
  COL_REFERENCE            VARCHAR(20),
  ML_DATE_CACHET           VARCHAR(100),
  ML_CACHET                VARCHAR(100),
  ML_40E                   VARCHAR(250),
  ML_TVA_NON_APPLIC        VARCHAR(100),
  MOD_MODALITES            VARCHAR(50),
  RECAP_ACOMPTE_DEMANDE    VARCHAR(50),
  ML_PIED_FACT             BLOB SUB_TYPE TEXT,
  ML_PIED_DEVIS            BLOB SUB_TYPE TEXT,
  ML_PIED_BDC              BLOB SUB_TYPE TEXT,
  RECAP_SOLDE              VARCHAR(20),
  RECAP_ACOMPTE_VERSE      VARCHAR(50),
  REGLEE_LE                VARCHAR(20),
  REF_DEDUCTION_AVOIR      VARCHAR(40),
  MOD_A_RECEPTION          VARCHAR(30),
  DATE_LIVRAISON           VARCHAR(30),
  DATE_VALIDITE            VARCHAR(30),
  TITRE_RECAPITULATIF      VARCHAR(30),
  DOC_HEIGHT_FACT          INTEGER,
  DOC_HEIGHT_DEVIS         INTEGER,
  DOC_HEIGHT_BDC           INTEGER,
  FORMAT_DATE              VARCHAR(10),
  FORMAT_FLOAT             VARCHAR(30),
  AV_MNT_AVOIR             VARCHAR(30),
  AV_A_REMBOURSER          VARCHAR(30),
  AV_MNT_REMBOURSE         VARCHAR(30),
  MOD_DATE_REMB            VARCHAR(30),
  CIV_MLE                  VARCHAR(20),
  CIV_MME                  VARCHAR(20),
  CIV_MR                   VARCHAR(20),
  AV_MOD_REMB              VARCHAR(30),
  SS_TOT_BIENS             VARCHAR(50),
  SS_TOT_SERVICES          VARCHAR(50),
  ECHEANCE                 VARCHAR(20),
  HEADER_BIENS             VARCHAR(50),
  HEADER_SERVICES          VARCHAR(50),
  ML_RCS                   VARCHAR(150),
  ML_NOT_RCS               VARCHAR(150),
  ML_RM                    VARCHAR(150),
  ML_NOT_RM                VARCHAR(150),
  BANQUE                   VARCHAR(20),
  COMPTE                   VARCHAR(20),
  GUICHET                  VARCHAR(20),
  DOMICILIATION            VARCHAR(20),
  CLE                      VARCHAR(10),
  EDITE_LE                 VARCHAR(20),
  PAGE                     VARCHAR(10),
  ASS_PRO                  VARCHAR(40),
  NUM_CONTRAT              VARCHAR(40),
  COUV_GEO                 VARCHAR(40),
  MENTION_REMISE           VARCHAR(60),
  QUANTITE                 VARCHAR(20),
  UNITE                    VARCHAR(20),
  RECAP_REMISE_FID         VARCHAR(30),
  NUM_BDC_CLIENT           VARCHAR(50),
  ADR_SIEGE                VARCHAR(50),
  ADR_FACTURATION          VARCHAR(50)
);

CREATE TABLE PREFIXE (
  PREF_CLI                 VARCHAR(5),
  PREF_DEV                 VARCHAR(10),
  PREF_FACT                VARCHAR(10),
  ENTETE_FACT_LIG1         VARCHAR(50),
  ENTETE_FACT_LIG2         VARCHAR(50),
  ENTETE_FACT_LIG3         VARCHAR(50),
  TVA_NON_APPLI            VARCHAR(1),
  ID                       INTEGER,
  DF_DUR_VAL_DEV           INTEGER,
  PIED_FACT                BLOB SUB_TYPE TEXT,
  PIED_DEVIS               BLOB SUB_TYPE TEXT,
  PREF_FACT_D              VARCHAR(10),
  PREF_FACT_AV             VARCHAR(10),
  PREF_FACT_AA             VARCHAR(10),
  PREF_BDC                 VARCHAR(10),
  PREF_BDC_FOU             VARCHAR(10),
  DF_DUR_VAL_BDC           SMALLINT,
  PIED_BDC                 BLOB SUB_TYPE TEXT,
  DOC_HEIGHT_FACT          INTEGER,
  DOC_HEIGHT_DEVIS         INTEGER,
  DOC_HEIGHT_BDC           INTEGER,
  LIBELLE_DEVIS            VARCHAR(40),
  LIBELLE_BC               VARCHAR(40),
  LIBELLE_CF               VARCHAR(40),
  PREF_CONTRAT             VARCHAR(10)
);

CREATE TABLE ARTICLES (
  ART_CODE                 VARCHAR(15),
  ART_DESIGNATION          BLOB SUB_TYPE TEXT,
  ART_PRIX_ACHAT           DOUBLE PRECISION,
  DF_TYPE_TVA              VARCHAR(1),
  DF_NB_LIG                INTEGER,
  TYPE_ART                 VARCHAR(8),
  ECO_PART                 VARCHAR(15),
  ART_LIBCOURT             VARCHAR(100),
  FOU_CODE                 VARCHAR(7),
  ART_REF_FOURNISSEUR      VARCHAR(100),
  ART_STOCK                DOUBLE PRECISION,
  ART_STOCK_LIMITE         DOUBLE PRECISION,
  ART_GESTION_STOCK        VARCHAR(1),
  SERV_PERS                VARCHAR(1),
  INT_CODE                 VARCHAR(7),
  UNIT_J_H                 SMALLINT,
  ART_FACTURABLE           VARCHAR(1),
  UNITE                    VARCHAR(7),
  ART_ALERTE_STOCK         VARCHAR(1),
  ACTIF                    VARCHAR(1),
  ART_CHEM_IMAGE           VARCHAR(255),
  ART_LIEN_WEB             VARCHAR(255),
  FAMILLE                  VARCHAR(7),
  SOUS_FAMILLE             VARCHAR(7),
  SAP_CODE_NATURE          VARCHAR(3),
  SAP_CODE_ACTIVITE        VARCHAR(7),
  SAP_API_TIERS            VARCHAR(1)
);

CREATE TABLE ART_TARIF (
  ART_CODE                 VARCHAR(15),
  ART_TAR_ID               INTEGER,
  ART_TAR_LIB              VARCHAR(60),
  ART_MARGE_BRUT           DOUBLE PRECISION,
  ART_PRIX_VENTE           DOUBLE PRECISION,
  ART_PRIX_BRUT            DOUBLE PRECISION,
  ART_TAR_DEFAUT           VARCHAR(1),
  MARGE_NET_EUROS          DOUBLE PRECISION,
  MARGE_NETTE              DOUBLE PRECISION,
  MNT_A_ZERO               VARCHAR(1),
  PRIX_REVIENT             DOUBLE PRECISION,
  APPLIQUER_FORFAIT        VARCHAR(1),
  ART_PRIX_FORFAIT         DOUBLE PRECISION
);

CREATE TABLE STOCK (
  ID                       INTEGER,
  ART_CODE                 VARCHAR(15),
  TYPE_STOCK               VARCHAR(6),
  STOCK_QTE                DOUBLE PRECISION,
  DF_NUM                   VARCHAR(15),
  DATE_MAJ                 TIMESTAMP,
  TYPE_MAJ                 VARCHAR(30),
  SUIVI_STOCK              DOUBLE PRECISION,
  PRIX_UNIT                DOUBLE PRECISION,
  UNITE                    VARCHAR(7)
);

CREATE TABLE CLIENT (
  CLI_CODE                 VARCHAR(7),
  COD_CIV                  VARCHAR(5),
  CLI_RAISOC               VARCHAR(60),
  CLI_ACTIVITE             VARCHAR(60),
  CLI_SITE_WEB             VARCHAR(40),
  CLI_REMISE               DOUBLE PRECISION,
  CLI_ADR_F                SMALLINT,
  DF_TYPE_PAIEMENT         VARCHAR(20),
  CIVILITE                 INTEGER,
  CODE_PROSPECT            VARCHAR(30),
  ACTIF                    VARCHAR(1),
  SIRET                    VARCHAR(14),
  NUM_TVA_INTRA            VARCHAR(20)
);

CREATE TABLE CLI_ADR_FACT (
  CLI_CODE                 VARCHAR(7),
  CLI_ADR1_FACT            VARCHAR(38),
  CLI_ADR2_FACT            VARCHAR(38),
  CLI_LIEU_DIT_FACT        VARCHAR(38),
  CLI_BP_FACT              VARCHAR(15),
  CLI_CP_FACT              VARCHAR(10),
  CLI_VILLE_FACT           VARCHAR(54),
  CLI_PAYS_FACT            VARCHAR(54),
  ADR_INCONNUE             VARCHAR(1),
  ADR_FORCEE               VARCHAR(1)
);

CREATE TABLE CLI_ADR (
  CLI_CODE                 VARCHAR(7),
  CLI_ADR1                 VARCHAR(38),
  CLI_ADR2                 VARCHAR(38),
  CLI_LIEU_DIT             VARCHAR(38),
  CLI_BP                   VARCHAR(15),
  CLI_CP                   VARCHAR(10),
  CLI_VILLE                VARCHAR(54),
  CLI_PAYS                 VARCHAR(54),
  CLI_LAT                  VARCHAR(20),
  CLI_LONG                 VARCHAR(20),
  CLI_KMS                  DOUBLE PRECISION,
  CLI_TEMPS_TRAJET         VARCHAR(40),
  CODE_CANTON              SMALLINT,
  ADR_INCONNUE             VARCHAR(1),
  ADR_FORCEE               VARCHAR(1)
);

CREATE TABLE CLI_ADR_SIEGE (
  CLI_CODE                 VARCHAR(7),
  CLI_ADR1                 VARCHAR(38),
  CLI_ADR2                 VARCHAR(38),
  CLI_LIEU_DIT             VARCHAR(38),
  CLI_BP                   VARCHAR(15),
  CLI_CP                   VARCHAR(10),
  CLI_VILLE                VARCHAR(54),
  CLI_PAYS                 VARCHAR(54),
  CLI_LAT                  VARCHAR(20),
  CLI_LONG                 VARCHAR(20),
  CLI_KMS                  DOUBLE PRECISION,
  CLI_TEMPS_TRAJET         VARCHAR(40),
  CODE_CANTON              SMALLINT,
  ADR_INCONNUE             VARCHAR(1),
  ADR_FORCEE               VARCHAR(1)
);

CREATE TABLE PROSPECT (
  LIBELLE                  VARCHAR(30),
  CLIENT_ASSOCIES          SMALLINT,
  MONTANT                  DOUBLE PRECISION,
  CLIENT_FACTURES          SMALLINT
);

CREATE TABLE CLI_AVOIR (
  CLI_CODE                 VARCHAR(7),
  DF_NUM                   VARCHAR(15),
  DF_AVOIR                 VARCHAR(15),
  MNT_AVOIR                DOUBLE PRECISION,
  MNT_REMBOURSE            DOUBLE PRECISION,
  DF_RBT                   VARCHAR(1)
);

CREATE TABLE CLI_NOTES (
  CLI_CODE                 VARCHAR(7),
  STATUS                   SMALLINT,
  PRIORITE                 SMALLINT,
  CLI_COMMENTAIRE          BLOB SUB_TYPE TEXT,
  CLI_NOTE_RAPPEL          VARCHAR(1),
  CLI_NOTE_DATE_ECHEANCE   TIMESTAMP,
  CLI_NOTE_DATE_CREAT      TIMESTAMP,
  CLI_NOTE_DATE_MOD        TIMESTAMP
);

CREATE TABLE CLI_SUIV (
  CLI_CODE                 VARCHAR(7),
  CLI_TYPE_SUIVI           SMALLINT,
  CLI_RESUME               VARCHAR(60),
  CLI_COMMENTAIRE          BLOB SUB_TYPE TEXT,
  STATUS                   SMALLINT,
  CLI_SUIV_DATE_CREAT      TIMESTAMP,
  CLI_SUIV_DATE_MOD        TIMESTAMP,
  CLI_SUIV_TPS_PASSE       VARCHAR(5),
  CLI_SUIV_FACT            VARCHAR(1),
  CLI_SUIV_DF_NUM          VARCHAR(15),
  CLI_SUIV_TPS_UNIT        VARCHAR(7),
  ID                       INTEGER
);

CREATE TABLE CLI_TEL (
  CLI_CODE                 VARCHAR(7),
  CLI_PREF_TEL             VARCHAR(5),
  CLI_TEL_FIXE             VARCHAR(10),
  CLI_PREF_FAX             VARCHAR(5),
  CLI_FAX                  VARCHAR(10),
  CLI_PORT                 VARCHAR(10),
  CLI_PREF_PORT            VARCHAR(5)
);

CREATE TABLE CONTACT_CLIENT (
  CLI_CODE                 VARCHAR(7),
  CLI_INTERLOCUTEUR        VARCHAR(50),
  CLI_FONCTION             VARCHAR(50),
  CLI_MAIL                 VARCHAR(100),
  CLI_TEL                  VARCHAR(10),
  CLI_FAX                  VARCHAR(10),
  CLI_PORT                 VARCHAR(10),
  CLI_PREF_TEL             VARCHAR(5),
  CLI_PREF_PORT            VARCHAR(5),
  CLI_CIVILITE             SMALLINT,
  ENVOI_FACT               VARCHAR(1)
);

CREATE TABLE MAIL (
  ID_MAIL                  SMALLINT,
  CLI_CODE                 VARCHAR(7),
  EXP_MAIL                 VARCHAR(60),
  DEST_MAIL_CC             VARCHAR(200),
  DEST_MAIL_CCI            VARCHAR(200),
  DATE_MAIL                TIMESTAMP,
  OBJECT_MAIL              VARCHAR(200),
  CORPS_MAIL               BLOB SUB_TYPE TEXT
);

CREATE TABLE MAIL_CLIENT (
  MESSAGE_ID               INTEGER,
  CLI_CODE                 VARCHAR(7),
  DATE_MAIL                TIMESTAMP,
  FROM_MAIL                VARCHAR(50),
  SUBJECT                  VARCHAR(200),
  RECEPT                   VARCHAR(1)
);

CREATE TABLE FOURNISSEUR (
  FOU_CODE                 VARCHAR(7),
  COD_CIV                  VARCHAR(5),
  FOU_RAISOC               VARCHAR(60),
  FOU_ACTIVITE             VARCHAR(60),
  FOU_SITE_WEB             VARCHAR(40),
  DF_TYPE_PAIEMENT         VARCHAR(20),
  NUM_CLIENT               VARCHAR(15)
);

CREATE TABLE CONTACT_FOURNISSEUR (
  FOU_CODE                 VARCHAR(7),
  FOU_INTERLOCUTEUR        VARCHAR(50),
  FOU_FONCTION             VARCHAR(50),
  FOU_MAIL                 VARCHAR(100),
  FOU_TEL                  VARCHAR(10),
  FOU_FAX                  VARCHAR(10),
  FOU_PORT                 VARCHAR(10),
  FOU_PREF_TEL             VARCHAR(5),
  FOU_PREF_PORT            VARCHAR(5),
  FOU_CIVILITE             SMALLINT,
  ENVOI_BDC                VARCHAR(1)
);

CREATE TABLE FOU_ADR (
  FOU_CODE                 VARCHAR(7),
  FOU_ADR1                 VARCHAR(38),
  FOU_ADR2                 VARCHAR(38),
  FOU_LIEU_DIT             VARCHAR(38),
  FOU_BP                   VARCHAR(15),
  FOU_CP                   VARCHAR(10),
  FOU_VILLE                VARCHAR(54),
  FOU_PAYS                 VARCHAR(54),
  ADR_FORCEE               VARCHAR(1),
  ADR_INCONNUE             VARCHAR(1)
);

CREATE TABLE FOU_TEL (
  FOU_CODE                 VARCHAR(7),
  FOU_PREF_TEL             VARCHAR(5),
  FOU_TEL_FIXE             VARCHAR(10),
  FOU_PREF_FAX             VARCHAR(5),
  FOU_FAX                  VARCHAR(10),
  FOU_PORT                 VARCHAR(10),
  FOU_PREF_PORT            VARCHAR(5)
);

CREATE TABLE FOU_BDC (
  DF_NUM                   VARCHAR(15),
  DF_REF                   VARCHAR(64),
  DF_DATE                  TIMESTAMP,
  FOU_CODE                 VARCHAR(7),
  FOU_RAISOC               VARCHAR(60),
  FOU_ADR1                 VARCHAR(38),
  FOU_ADR2                 VARCHAR(38),
  FOU_LIEU_DIT             VARCHAR(38),
  FOU_BP                   VARCHAR(15),
  FOU_CP                   VARCHAR(10),
  FOU_VILLE                VARCHAR(54),
  FOU_PAYS                 VARCHAR(54),
  DF_COM                   VARCHAR(255),
  COD_CIV                  VARCHAR(5),
  DF_CONFIRME              VARCHAR(1),
  DF_DATE_CONF             TIMESTAMP,
  DF_ANNULEE               VARCHAR(1),
  DF_TEXTE_LIBRE           BLOB SUB_TYPE TEXT,
  DF_DATE_ECHEANCE         TIMESTAMP,
  BDC_LIV                  VARCHAR(1),
  DF_TYPE                  VARCHAR(2),
  DF_RECEP_PART            VARCHAR(1),
  DF_RECEP_TOT             VARCHAR(1),
  DF_DATE_RECEP_TOT        TIMESTAMP,
  DF_DATE_REGLEE           TIMESTAMP,
  DF_REGLEE                VARCHAR(1),
  DF_TYPE_REMISE           VARCHAR(1),
  DF_REMISE                DOUBLE PRECISION,
  MNT_REMISE               DOUBLE PRECISION
);

CREATE TABLE BDC_LIV (
  DF_NUM                   VARCHAR(15),
  BDC_LIV_ADR1             VARCHAR(38),
  BDC_LIV_ADR2             VARCHAR(38),
  BDC_LIV_LIEU_DIT         VARCHAR(38),
  BDC_LIV_BP               VARCHAR(15),
  BDC_LIV_CP               VARCHAR(10),
  BDC_LIV_VILLE            VARCHAR(54),
  BDC_LIV_PAYS             VARCHAR(54),
  BDC_LIV_RAISOC           VARCHAR(60),
  BDC_LIV_CLI_CODE         VARCHAR(7)
);

CREATE TABLE FACTDEV (
  DF_NUM                   VARCHAR(15),
  DF_TYPE                  VARCHAR(2),
  DF_REF                   VARCHAR(64),
  DF_DATE                  TIMESTAMP,
  DF_REMISE                DOUBLE PRECISION,
  DF_ACOMPTE               DOUBLE PRECISION,
  CLI_CODE                 VARCHAR(7),
  CLI_RAISOC               VARCHAR(60),
  CLI_ADR1                 VARCHAR(38),
  CLI_ADR2                 VARCHAR(38),
  CLI_LIEU_DIT             VARCHAR(38),
  CLI_BP                   VARCHAR(15),
  CLI_CP                   VARCHAR(10),
  CLI_VILLE                VARCHAR(54),
  CLI_PAYS                 VARCHAR(54),
  DF_COM                   VARCHAR(255),
  DF_TYPE_REMISE           VARCHAR(1),
  TVA_NON_APPLIC           VARCHAR(1),
  COD_CIV                  VARCHAR(5),
  DF_REGLEE                VARCHAR(1),
  MNT_REMISE               DOUBLE PRECISION,
  DF_DATE_REGLEE           TIMESTAMP,
  RECETTE_ID               INTEGER,
  DF_TYPE_PAIEMENT         VARCHAR(20),
  ID_EXERCICE              INTEGER,
  DF_MONTANT               DOUBLE PRECISION,
  DF_VALIDE                VARCHAR(1),
  DF_ANNULEE               VARCHAR(1),
  DF_FA_AV_ASS             VARCHAR(15),
  CIVILITE                 INTEGER,
  DF_DEV_FACT              VARCHAR(1),
  AVOIR_DEVIS              VARCHAR(1),
  DF_TEXTE_LIBRE           BLOB SUB_TYPE TEXT,
  DF_DATE_ECHEANCE         TIMESTAMP,
  ACPT_DV_FORC             VARCHAR(1),
  DF_DEBOURS               VARCHAR(1),
  INT_CODE                 VARCHAR(7),
  DF_DEV_BDC               VARCHAR(1),
  NUM_BDC_CLIENT           VARCHAR(30),
  CLI_ADR_FACT             SMALLINT,
  CLI_ADR1_FACT            VARCHAR(38),
  CLI_ADR2_FACT            VARCHAR(38),
  CLI_LIEU_DIT_FACT        VARCHAR(38),
  CLI_BP_FACT              VARCHAR(15),
  CLI_CP_FACT              VARCHAR(10),
  CLI_VILLE_FACT           VARCHAR(54),
  CLI_PAYS_FACT            VARCHAR(54)
);

CREATE TABLE FACTACT (
  DF_NUM                   VARCHAR(15),
  DF_FACT_ASS              VARCHAR(15),
  CLI_CODE                 VARCHAR(7),
  BANQUE                   VARCHAR(30),
  DF_MODE_PAIEMENT         VARCHAR(20),
  DF_MONTANT               DOUBLE PRECISION,
  DF_DATE_ACT              TIMESTAMP,
  RECETTE_ID               INTEGER,
  DF_REGLEE                VARCHAR(1),
  DF_DATE_REGLEE           TIMESTAMP,
  DF_VALIDE                VARCHAR(1),
  DF_ANNULEE               VARCHAR(1),
  DF_AC_AV_ASS             VARCHAR(15),
  DESCRIPTION              VARCHAR(255),
  TYPE_ART                 VARCHAR(8),
  NUM_BDC_CLIENT           VARCHAR(30),
  CIVILITE                 SMALLINT,
  ID_EXERCICE              SMALLINT,
  CREATION                 VARCHAR(1),
  CLI_ADR1                 VARCHAR(38),
  CLI_ADR2                 VARCHAR(38),
  CLI_LIEU_DIT             VARCHAR(38),
  CLI_BP                   VARCHAR(15),
  CLI_CP                   VARCHAR(10),
  CLI_VILLE                VARCHAR(54),
  CLI_PAYS                 VARCHAR(54),
  CLI_ADR_FACT             SMALLINT,
  CLI_ADR1_FACT            VARCHAR(38),
  CLI_ADR2_FACT            VARCHAR(38),
  CLI_LIEU_DIT_FACT        VARCHAR(38),
  CLI_BP_FACT              VARCHAR(15),
  CLI_CP_FACT              VARCHAR(10),
  CLI_VILLE_FACT           VARCHAR(54),
  CLI_PAYS_FACT            VARCHAR(54)
);

CREATE TABLE FACTOPT (
  DF_NUM                   VARCHAR(15),
  DF_TYPE                  VARCHAR(2),
  DF_FRAIS_PORT            DOUBLE PRECISION,
  DF_FRAIS_DOSSIER         DOUBLE PRECISION,
  DF_ESCOMPTE              DOUBLE PRECISION,
  REM_FDP                  VARCHAR(1),
  REM_FDD                  VARCHAR(1)
);

CREATE TABLE INTERVENTIONS (
  DF_NUM                   VARCHAR(15),
  DF_TYPE                  VARCHAR(2),
  ART_CODE                 VARCHAR(15),
  DF_LIG                   SMALLINT,
  INT_CODE                 VARCHAR(7),
  CLI_CODE                 VARCHAR(7),
  DATE_PRESTA              TIMESTAMP,
  UNIT_J_H                 SMALLINT,
  INT_DUREE                DOUBLE PRECISION
);

CREATE TABLE LIEN_DEV_BDC (
  ID                       INTEGER,
  NUM_DEVIS                VARCHAR(15),
  NUM_BDC                  VARCHAR(15)
);

CREATE TABLE LIEN_DEV_FACT (
  ID                       INTEGER,
  NUM_DEVIS                VARCHAR(15),
  NUM_FACT                 VARCHAR(15)
);

CREATE TABLE LIGNE_CF (
  DF_NUM                   VARCHAR(15),
  DF_TYPE                  VARCHAR(2),
  DF_LIG                   SMALLINT,
  ART_CODE                 VARCHAR(15),
  ART_QTE                  DOUBLE PRECISION,
  ART_PU                   DOUBLE PRECISION,
  DF_MNT_LIG               DOUBLE PRECISION,
  DF_TYPE_TVA              VARCHAR(1),
  DF_SAUT_LG               VARCHAR(1),
  ART_DESIGNATION          BLOB SUB_TYPE TEXT,
  DF_NB_LIG                INTEGER,
  REF_FOURNISSEUR          VARCHAR(100),
  ART_NB_RECU              DOUBLE PRECISION,
  ART_DESIGNATION_TXT      BLOB SUB_TYPE TEXT,
  UNITE                    VARCHAR(7),
  DF_TYPE_REMISE           VARCHAR(1),
  DF_REMISE                DOUBLE PRECISION
);

CREATE TABLE LIGNE_DF (
  DF_NUM                   VARCHAR(15),
  DF_TYPE                  VARCHAR(2),
  DF_LIG                   SMALLINT,
  ART_CODE                 VARCHAR(15),
  ART_QTE                  DOUBLE PRECISION,
  ART_PU                   DOUBLE PRECISION,
  DF_MNT_LIG               DOUBLE PRECISION,
  DF_TYPE_TVA              VARCHAR(1),
  DF_REMISE                DOUBLE PRECISION,
  DF_TYPE_REMISE           VARCHAR(1),
  DF_SAUT_LG               VARCHAR(1),
  ART_DESIGNATION          BLOB SUB_TYPE TEXT,
  DF_NB_LIG                INTEGER,
  TYPE_ART                 VARCHAR(8),
  CODE_EP                  VARCHAR(15),
  MNT_EP                   DOUBLE PRECISION,
  ART_DESIGNATION_TXT      BLOB SUB_TYPE TEXT,
  SERV_PERS                VARCHAR(1),
  MNT_A_ZERO               VARCHAR(1),
  UNITE                    VARCHAR(7),
  TAR_ID                   SMALLINT,
  ART_LIEN_WEB             VARCHAR(255),
  ART_LIBCOURT             VARCHAR(100),
  CODE_ACTIVITE            VARCHAR(7),
  CODE_NATURE              VARCHAR(3)
);

CREATE TABLE RELANCE (
  DF_NUM                   VARCHAR(15),
  NUMERO_ENVOI             SMALLINT,
  DATE_RELANCE             TIMESTAMP,
  ENVOI_MAIL               VARCHAR(1)
);

CREATE TABLE PARAM_EMONETIC (
  COMPANY_ID               VARCHAR(50),
  NAME                     VARCHAR(50),
  IDENTIFIER               VARCHAR(14),
  COEFIRSTNAME             VARCHAR(30),
  CEOLASTNAME              VARCHAR(30),
  PHONE                    VARCHAR(20),
  EMAIL                    VARCHAR(100),
  STREET                   VARCHAR(50),
  STREET2                  VARCHAR(50),
  ZIPCODE                  VARCHAR(10),
  CITY                     VARCHAR(50),
  COUNTRY                  VARCHAR(50),
  STATUT                   VARCHAR(20)
);

CREATE TABLE EMONETIC_DOCUMENTS (
  COMPANY_ID               VARCHAR(50),
  ID                       INTEGER,
  STATUT_DOC               SMALLINT,
  TYPE_DOC                 SMALLINT,
  VALIDITY_DOC             TIMESTAMP
);

CREATE TABLE EMONETIC_IBAN (
  COMPANY_ID               VARCHAR(50),
  ID                       INTEGER,
  STATUT_IBAN              SMALLINT,
  RBA_NOM                  VARCHAR(20),
  DATA_IBAN                VARCHAR(27),
  SWIFT_IBAN               VARCHAR(11),
  HOLDER_IBAN              VARCHAR(50),
  CGV                      VARCHAR(1)
);

CREATE TABLE EMONETIC_INVOICE (
  COMPANY_ID               VARCHAR(50),
  CUSTOMER_INVOICE_ID      VARCHAR(50),
  INVOICE_ID               VARCHAR(50),
  DATE_CREATED             TIMESTAMP,
  ACCEPTANCE               VARCHAR(1),
  INVOICE_STATUT           SMALLINT,
  INVOICE_TYPE             SMALLINT,
  CUSTOMER_NAME            VARCHAR(50),
  CUSTOMER_EMAIL           VARCHAR(200),
  CUSTOMER_PHONE           VARCHAR(20),
  AMOUNT                   DOUBLE PRECISION,
  URL                      VARCHAR(200),
  DF_NUM                   VARCHAR(15),
  DF_TYPE                  VARCHAR(2),
  DF_NUM_RATTACHEE         VARCHAR(15)
);

CREATE TABLE EMONETIC_PAYMENTS (
  COMPANY_ID               VARCHAR(50),
  TRANSACTION_ID           VARCHAR(50),
  INVOICE_ID               VARCHAR(100),
  DATE_TRANSACTION         TIMESTAMP,
  AMOUNT_TRANSACTION       DOUBLE PRECISION,
  COMMISSION_TRANSACTION   DOUBLE PRECISION
);

CREATE TABLE ACHAT (
  ID_EXERCICE              SMALLINT,
  ID                       INTEGER,
  AC_REF                   VARCHAR(40),
  AC_FOU_CODE              VARCHAR(7),
  AC_NATURE                VARCHAR(60),
  AC_MONTANT               DOUBLE PRECISION,
  AC_PAIEMENT              VARCHAR(20),
  AC_DATE                  TIMESTAMP,
  AC_DETAIL                VARCHAR(1),
  AC_POINTE                VARCHAR(1),
  RBA_NOM                  VARCHAR(20),
  AC_NUM_PIECE             VARCHAR(20),
  AC_TYPE_DEP              VARCHAR(10),
  DF_NUM                   VARCHAR(15),
  DF_NUM_AV                VARCHAR(15),
  DF_NUM_RBT               VARCHAR(15),
  GEN_AUTO_ECH             VARCHAR(1),
  ID_ECHEANCE              INTEGER
);

CREATE TABLE BORDEREAU (
  RBA_CODE                 VARCHAR(20),
  DATE_REMISE              TIMESTAMP,
  BQE_1                    VARCHAR(30),
  EMETTEUR_1               VARCHAR(40),
  MNT_1                    DOUBLE PRECISION,
  BQE_2                    VARCHAR(30),
  EMETTEUR_2               VARCHAR(40),
  MNT_2                    DOUBLE PRECISION,
  BQE_3                    VARCHAR(30),
  EMETTEUR_3               VARCHAR(40),
  MNT_3                    DOUBLE PRECISION,
  BQE_4                    VARCHAR(30),
  EMETTEUR_4               VARCHAR(40),
  MNT_4                    DOUBLE PRECISION,
  BQE_5                    VARCHAR(30),
  EMETTEUR_5               VARCHAR(40),
  MNT_5                    DOUBLE PRECISION,
  BQE_6                    VARCHAR(30),
  EMETTEUR_6               VARCHAR(40),
  MNT_6                    DOUBLE PRECISION,
  BQE_7                    VARCHAR(30),
  EMETTEUR_7               VARCHAR(40),
  MNT_7                    DOUBLE PRECISION,
  BQE_8                    VARCHAR(30),
  EMETTEUR_8               VARCHAR(40),
  MNT_8                    DOUBLE PRECISION,
  BQE_9                    VARCHAR(30),
  EMETTEUR_9               VARCHAR(40),
  MNT_9                    DOUBLE PRECISION,
  BQE_10                   VARCHAR(30),
  EMETTEUR_10              VARCHAR(40),
  MNT_10                   DOUBLE PRECISION,
  BQE_11                   VARCHAR(30),
  EMETTEUR_11              VARCHAR(40),
  MNT_11                   DOUBLE PRECISION,
  BQE_12                   VARCHAR(30),
  EMETTEUR_12              VARCHAR(40),
  MNT_12                   DOUBLE PRECISION,
  BQE_13                   VARCHAR(30),
  EMETTEUR_13              VARCHAR(40),
  MNT_13                   DOUBLE PRECISION,
  BQE_14                   VARCHAR(30),
  EMETTEUR_14              VARCHAR(40),
  MNT_14                   DOUBLE PRECISION,
  BQE_15                   VARCHAR(30),
  EMETTEUR_15              VARCHAR(40),
  MNT_15                   DOUBLE PRECISION,
  BQE_16                   VARCHAR(30),
  EMETTEUR_16              VARCHAR(40),
  MNT_16                   DOUBLE PRECISION,
  BQE_17                   VARCHAR(30),
  EMETTEUR_17              VARCHAR(40),
  MNT_17                   DOUBLE PRECISION,
  BQE_18                   VARCHAR(30),
  EMETTEUR_18              VARCHAR(40),
  MNT_18                   DOUBLE PRECISION,
  BQE_19                   VARCHAR(30),
  EMETTEUR_19              VARCHAR(40),
  MNT_19                   DOUBLE PRECISION,
  BQE_20                   VARCHAR(30),
  EMETTEUR_20              VARCHAR(40),
  MNT_20                   DOUBLE PRECISION,
  IMP_RIB_IBAN             SMALLINT,
  REMISE_BQE               VARCHAR(1),
  POINTE                   VARCHAR(1),
  FACTURE_1                VARCHAR(15),
  FACTURE_2                VARCHAR(15),
  FACTURE_3                VARCHAR(15),
  FACTURE_4                VARCHAR(15),
  FACTURE_5                VARCHAR(15),
  FACTURE_6                VARCHAR(15),
  FACTURE_7                VARCHAR(15),
  FACTURE_8                VARCHAR(15),
  FACTURE_9                VARCHAR(15),
  FACTURE_10               VARCHAR(15),
  FACTURE_11               VARCHAR(15),
  FACTURE_12               VARCHAR(15),
  FACTURE_13               VARCHAR(15),
  FACTURE_14               VARCHAR(15),
  FACTURE_15               VARCHAR(15),
  FACTURE_16               VARCHAR(15),
  FACTURE_17               VARCHAR(15),
  FACTURE_18               VARCHAR(15),
  FACTURE_19               VARCHAR(15),
  FACTURE_20               VARCHAR(15),
  REMIS                    VARCHAR(1),
  ID                       INTEGER
);

CREATE TABLE ECHEANCIER (
  ID                       INTEGER,
  PERIODE                  VARCHAR(2),
  DATE_DEBUT               TIMESTAMP,
  DATE_FIN                 TIMESTAMP,
  AC_TYPE_DEP              VARCHAR(10),
  AC_REF                   VARCHAR(40),
  AC_FOU_CODE              VARCHAR(7),
  AC_NATURE                VARCHAR(60),
  RBA_NOM                  VARCHAR(20),
  AC_PAIEMENT              VARCHAR(20),
  AC_MONTANT               DOUBLE PRECISION,
  DATE_DERN_ECHEANCE       TIMESTAMP
);

CREATE TABLE ECHEANCIER_DETAIL (
  EXERCICE                 INTEGER,
  AC_ID                    INTEGER,
  ECHEANCE_ID              INTEGER,
  PERIODE                  VARCHAR(2)
);

CREATE TABLE RECETTE (
  ID_EXERCICE              SMALLINT,
  ID                       INTEGER,
  ORDER_ID                 INTEGER,
  TYPE_DF                  VARCHAR(2),
  RC_CLI_CODE              VARCHAR(7),
  RC_MONTANT               DOUBLE PRECISION,
  RC_PAIEMENT              VARCHAR(20),
  RC_DETAIL                VARCHAR(1),
  RC_POINTE                VARCHAR(1),
  RC_DATE                  TIMESTAMP,
  RBA_NOM                  VARCHAR(20),
  RC_NUM_PIECE             VARCHAR(20),
  RC_TYP_REC               VARCHAR(10),
  DF_NUM                   VARCHAR(15),
  RC_REF                   VARCHAR(50),
  RC_NATURE                VARCHAR(60)
);

CREATE TABLE VIREMENT (
  ID_EXERCICE              SMALLINT,
  ID_VIREMENT              SMALLINT,
  DATE_VIR                 TIMESTAMP,
  RBA_NOM_DEB              VARCHAR(20),
  RBA_NOM_CRED             VARCHAR(20),
  VIR_MONTANT              DOUBLE PRECISION,
  VIR_NATURE               VARCHAR(60)
);
