#include "import/core/EtapesImport.h"

#include "platform/data/DbTypes.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

// The inputs of a step, one after the other, separated by commas:
//   NAME           the source column of that name, as text
//   NAME:m         read as m: n whole number, r real number, d date-time, b text blob, s a
//                  secret (sealed by the secret store before it is written), p the application
//                  password's digest (one of a former kind, which nothing can check, is not
//                  taken over)
//   NAME=VALUE     a constant (=NULL the null value; nothing after "=" the empty text)
//   NAME=@RAISON   the company name of ParamEnt
//   NAME?VALUE     the source column when the older table has it, else VALUE (?@MGR: "T" for a
//                  company of Guadeloupe, Martinique or La Réunion, else "F")
//   NAME<COLUMN    the input NAME takes the source column COLUMN
// A null source value is passed as NULL, and so is the older editions' zero date (30 December
// 1899, their empty date), however the input reads it. The names are those of the older tables'
// columns and of the procedures' inputs; the procedure of a step must have every one of them, and
// the older table every column read without a fall-back (the take-over checks both before it
// writes).

namespace {

// 1 ENTREPRISE
const char kEntreprise[] =
    "ENT_RAISOC=@RAISON, ENT_DETAIL, ENT_ADR1, ENT_ADR2, ENT_BP, ENT_CP, ENT_VILLE, "
    "ENT_PAYS, ENT_TEL, ENT_FAX, ENT_WEB, ENT_MAIL, ENT_TYPE, ENT_SIRET, ENT_APE, "
    "ENT_NUM_TVA, ENT_NOM_BANQUE, ENT_CODE_BQE, ENT_CODE_GUICHET_BQE, ENT_NUM_COMPTE_BQE, "
    "ENT_NUM_CLE_RIB_BQE, ENT_AUTO_ENTREPRENEUR, ENT_LIEU_DIT, ENT_PREF_TEL, ENT_PREF_FAX, "
    "ENT_PREF_PORT, ENT_PORTABLE, ENT_SIREN, ENT_NAF, ENT_DETAIL_1, ENT_DETAIL_2, "
    "ENT_DETAIL_3, NAF_FORCER, CGA, NUM_TVA_INTRA, DT_DEBUT_ACT:d, ACCRE, PREV_LIB, "
    "DATE_DEB_ACCRE:d, ACTIVITE:n, EN_COURS_IMMAT_SIRET, ENT_DOM, ENT_CAISSE, "
    "ENT_CIPAV_PRINC, ENQ_SATIF, ENT_CAPE, ENT_CAPE_RAISOC, ENT_CAPE_SIEGE, "
    "ENT_CAPE_DATE_FIN:d, ENT_RCS, ENT_RM, ENT_SIREN_CAPE, CIV_DIRIGEANT, PRENOM_DIRIGEANT, "
    "NOM_DIRIGEANT, ENT_ASS_PRO, ENT_ASS_RAISOC, ENT_ASS_ADR, ENT_ASS_DT_CONTRAT:d, "
    "ENT_ASS_NUMCONTRAT, ENT_ASS_COUV, NUM_RCS, NUM_RM, ENT_ALSACE, ENT_MOSELLE, "
    "ENT_FORMATEUR, NUM_FORMATEUR, LATITUDE, LONGITUDE, ADR_FORCEE, ACTIVITE_PRINC=, "
    "ENT_MGR?@MGR, PROF_REGLEMENTEE<PROF_RGLT?F, SSI?F, ANNEE_SSI:n?0, ENT_ADR_F?F, "
    "ENT_ADR_1_FACT?, ENT_ADR_2_FACT?, ENT_LIEU_DIT_FACT?, ENT_ADR_BP_FACT?, "
    "ENT_ADR_CP_FACT?, ENT_ADR_VILLE_FACT?";
// 2 PARAM_FIDELITE: the procedure puts the loyalty settings row in place by itself
const char kParamFidelite[] = "";
// 3 PARAM_GENE_APPLI
const char kParamGeneAppli[] =
    "OPE_CONF_SUPP, APP_BULLE_AIDE, EPURE_NOTE_AUTO, SVG_AUTO, SVG_AUTO_FERME, "
    "SVG_AUTO_RAPPEL, SVG_AUTO_NB_JOURS:n, APP_ALERTE_FACT, APP_CREAT_CLI_AUTO, APP_MDP, "
    "ID:n, SVG_DATE_DERN_SVG:d=NULL, SVG_DATE_DERN_REST:d=NULL, APP_FRAIS_PORT, ECO_PART, "
    "ESCOMPTE, FRAIS_DOSSIER, NL_TX_PEN:r, SOUS_TOT_FACT, PWD:p, PREF_CLI, PREF_CLI_VAL, "
    "PREF_CLI_NB:n, NUM_DEP_CLI:n, VIEW_PROSPECT, CHOIX_PERIODE, POURC_ACOMPTE:r, CHARTTYPE, "
    "GRAPH_3D, GRAPH_CUMUL, NIV_GRIS, ID_COULEUR_FACT:n, ID_COULEUR_DEV:n, ID_COULEUR_AAV:n, "
    "ID_COULEUR_ACP:n, ID_COULEUR_AAC:n, ID_COULEUR_BDC:n, ID_COULEUR_BDC_FOU:n, "
    "PARAM_GENE_APPLI_3_DEC, MULTI_LINGUE, EDT_MARGE_LOGO, SAI_MAN_CLI_CODE, EDT_MARGE_ADR, "
    "DEV_TO_FACT_COM, DUPLI_COM, SVG_LIMIT, SVG_LIMIT_JOURS:n, EDT_BORDEREAU, PARAM_IK=F, "
    "MAJ_COMMUNE, METHODE_PARAM_IK:n=0, MONTANT_IK_KM:r=0, DATE_ENCAISSEMENT, CALCUL_AUTO, "
    "REPLACE_FICHIER, TAUX_MARGE:r, REM_FDP, REM_FDD, ART_PU_UNIQUE, IK_AR=F, IK_INTER=F, "
    "SAISIE_EN_MASSE, SAISIE_REFERENCE, CONF_ANNULATION, MASQUER_TDB_OUVERTURE, FAMILLE, "
    "SOUS_FAMILLE, SAI_MAN_CONTRAT, MULTI_ENTITES=F, ID_COULEUR_CONTRAT:n, MENU_STYLE:n, "
    "FONT_NAME, PROFORMA, IMP_COMMENTAIRE=T";
// 4 EXERCICES
const char kExercices[] = "ID:n, DT_DEB_EX:d, DT_FIN_EX:d, EX_CLOTURE, EX_DEFAULT, PER_CALC";
// 5 BANQUE
const char kBanque[] = "RBA_NOM, RBA_DOMICI, RBA_BANQUE, RBA_GUICHET, RBA_COMPTE, RBA_CLERIB, RBA_NOM_CONS, "
                       "RBA_ADR1, RBA_ADR2, RBA_LIEU_DIT, RBA_BP, RBA_CP, RBA_VILLE, RBA_PAYS, RBA_DEFAUT, "
                       "RBA_PREF_TEL_FIXE, RBA_TEL_FIXE, RBA_PREF_FAX_FIXE, RBA_FAX_FIXE, SOLDE_INITIAL:r, "
                       "RBA_LIB, RBA_IBAN, RBA_BIC, RBA_TITU, BANQUE, ADR_FORCEE";
// 6 FAMILLE
const char kFamille[] =
    "CODE_FAMILLE, LIB_FAM, MARGE_COEF:r, MARGE_DEFAUT:r, COEF_DEFAUT:r, ART_GESTION_STOCK";
// 7 SOUS_FAMILLE
const char kSousFamille[] = "CODE_FAMILLE, CODE_SOUS_FAMILLE, LIB_SOUS_FAM";
// 8 IMPRESSION
const char kImpression[] =
    "ID:n, IMP_VAL_DEF, IMP_ENVOI_MAIL, IMP_NOIR_ET_BLANC, PDF_MENTIONS, PDF_NOIR_ET_BLANC";
// 9 INIT_CA
const char kInitCa[] =
    "ANNEE:n, BIENS_01:r, BIENS_02:r, BIENS_03:r, BIENS_04:r, BIENS_05:r, BIENS_06:r, "
    "BIENS_07:r, BIENS_08:r, BIENS_09:r, BIENS_10:r, BIENS_11:r, BIENS_12:r, SERV_01:r, "
    "SERV_02:r, SERV_03:r, SERV_04:r, SERV_05:r, SERV_06:r, SERV_07:r, SERV_08:r, SERV_09:r, "
    "SERV_10:r, SERV_11:r, SERV_12:r, FACT_01:n, FACT_02:n, FACT_03:n, FACT_04:n, FACT_05:n, "
    "FACT_06:n, FACT_07:n, FACT_08:n, FACT_09:n, FACT_10:n, FACT_11:n, FACT_12:n, DEP_01:r, "
    "DEP_02:r, DEP_03:r, DEP_04:r, DEP_05:r, DEP_06:r, DEP_07:r, DEP_08:r, DEP_09:r, "
    "DEP_10:r, DEP_11:r, DEP_12:r, ENTITE_RAISOC=@RAISON";
// 10 INTERVENANT
const char kIntervenant[] =
    "INT_CODE, INT_CIV, INT_NOM, INT_PRENOM, INT_ADR1, INT_ADR2, INT_LIEU_DIT, INT_BP, "
    "INT_CP, INT_VILLE, INT_PAYS, INT_TEL, INT_PORTABLE, INT_FAX, INT_MAIL";
// 11 LIEN_WEB
const char kLienWeb[] = "CODE_LIEN, LIBELLE, LIEN, MENU, TAG:n";
// 12 PARAM_MAIL
const char kParamMail[] =
    "ID:n, ADR_MAIL, SMTP_SERVEUR, NAME, USER_NAME_SMTP, PASSWORD_SMTP:s, LOGIN_SECURE_SMTP, "
    "PORT_SMTP:n, SSL_SMTP, ENVOI_IMMEDIAT, USER_NAME_POP3, PASSWORD_POP3:s, POP3_SERVEUR, "
    "LOGIN_SECURE_POP3, PORT_POP3:n, SSL_POP3, COPY_SUR_SERVEUR_POP, TIMEOUT:n, SSL";
// 13 PARAM_MEP_EDT
const char kParamMepEdt[] = "MEP_TABLEAU, MEP_HEADER, MEP_RECAP, MEP_MODPAI, MEP_POLICE_HEADER, MEP_CHOIX:n, "
                            "MEP_VIREMENT";
// 14 SERV_PERS
const char kServPers[] = "ID:n, SERV_PERS, SP_AGR_SIMPLE, SP_NUM_AGR_SIMPLE, SP_DATE_AGR_SIMPLE:d, "
                         "SP_AGR_QUALITE, SP_NUM_AGR_QUALITE, SP_DATE_AGR_QUALITE:d, SP_INTERVENANT, "
                         "SP_ATTESTATION";
// 15 TYPE_DEPENSE
const char kTypeDepense[] = "CODE_TYP_DEP, LIB_TYP_DEP, SUPP_POSS, SAISIE_ACHAT";
// 16 TYPE_PAIEMENT
const char kTypePaiement[] = "CODE, LIBELLE, PAIEMENT, JOURS:n, FIN_MOIS, CHOIX:n, RECETTE";
// 17 TYPE_RECETTE
const char kTypeRecette[] = "CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS";
// 18 UNITE
const char kUnite[] = "CODE, LIBELLE";
// 19 CIVILITES
const char kCivilites[] = "CODE_CIV, LIB_CIV, CIV_PRO, SUPP_POSS";
// 20 COULEUR_FACT
const char kCouleurFact[] = "ID:n, COULEUR";
// 21 LISTE_BANQUE
const char kListeBanque[] = "BANQUE";
// 22 PARAM_EDT
const char kParamEdt[] =
    "ID:n, TOP_MARGIN:r, BOTTOM_MARGIN:r, PRE_IMPRIME, LOGO_ENTREPRISE, BLOCK_ADRESSE, "
    "MEMBRE_CGA, INSCRIT_RCS, INSCRIT_RM, TVA_NON_APPLIC, SIRET_NAF, ART_441, IMP_VIREMENT, "
    "IMP_RIB_IBAN:n, ASS_PRO, IMP_ENT, IMP_ACOMPTE, IMP_RGLTHORSACPT, IMP_DATEEDITION, "
    "IMP_ARTLIBCOURT, UTIL_IMP_PDF, IMPRIMANTE_PDF, IMP_INIT_CA?T";
// 23 PARAM_TAILLE_LOGO
const char kParamTailleLogo[] = "FORCER_TAILLE, LOGO_WIDTH:n, LOGO_HEIGHT:n, CHEMIN_LOGO_ORIGINE";
// 24 LANGUAGE
const char kLanguage[] =
    "CODE_LANG, LIBELLE_LANG, ENT_PHONE, ENT_PORT, ENT_MAIL, ENT_WEB, REF_NUMERO, REF_DATE, "
    "REF_CODE_CLIENT, REF_REGLEMENT, REF_ECHEANCE, REF_REFERENCE, REF_COMMENTAIRE, "
    "COL_DESIGNATION, COL_QTE_HR, COL_PU, COL_TOTBRUT, COL_REMISE, COL_MONTANT, RECAP_TOTAL, "
    "RECAP_FDD, RECAP_FDP, RECAP_REMISE, RECAP_TOT_NET, RECAP_RGLT_ACPT, RECAP_AVOIR, "
    "RECAP_NETAPAYER, MOD_MODPAI, MOD_DATEPAI, MOD_TX_PEN, NOM_FACTURE, NOM_DEVIS, "
    "NOM_AVOIR, NOM_ACOMPTE, NOM_AVOIR_ACOMPTE, NOM_BDC, NOM_BDC_FOUR, ENT_FAX, "
    "COL_REFERENCE, ML_DATE_CACHET, ML_CACHET, ML_40E, ML_TVA_NON_APPLIC, MOD_MODALITES, "
    "RECAP_ACOMPTE_DEMANDE, ML_PIED_FACT:b, ML_PIED_DEVIS:b, ML_PIED_BDC:b, RECAP_SOLDE, "
    "RECAP_ACOMPTE_VERSE, REGLEE_LE, REF_DEDUCTION_AVOIR, MOD_A_RECEPTION, DATE_LIVRAISON, "
    "DATE_VALIDITE, TITRE_RECAPITULATIF, DOC_HEIGHT_FACT, DOC_HEIGHT_DEVIS, DOC_HEIGHT_BDC, "
    "FORMAT_DATE, FORMAT_FLOAT, AV_MNT_AVOIR, AV_A_REMBOURSER, AV_MNT_REMBOURSE, "
    "MOD_DATE_REMB, CIV_MLE, CIV_MME, CIV_MR, AV_MOD_REMB, SS_TOT_BIENS, SS_TOT_SERVICES, "
    "ECHEANCE, HEADER_BIENS, HEADER_SERVICES, ML_RCS, ML_NOT_RCS, ML_RM, ML_NOT_RM, BANQUE, "
    "COMPTE, GUICHET, DOMICILIATION, CLE, EDITE_LE, PAGE, ASS_PRO, NUM_CONTRAT, COUV_GEO, "
    "MENTION_REMISE, QUANTITE, UNITE, RECAP_REMISE_FID, NUM_BDC_CLIENT, ADR_SIEGE, "
    "ADR_FACTURATION";
// 25 PREFIXE
const char kPrefixe[] =
    "PREF_CLI, PREF_DEV, PREF_FACT, ENTETE_FACT_LIG1, ENTETE_FACT_LIG2, ENTETE_FACT_LIG3, "
    "TVA_NON_APPLI, ID:n, DF_DUR_VAL_DEV:n, PIED_FACT, PIED_DEVIS, PREF_FACT_D, "
    "PREF_FACT_AV, PREF_FACT_AA, PREF_BDC, PREF_BDC_FOU, DF_DUR_VAL_BDC:n, PIED_BDC, "
    "DOC_HEIGHT_FACT:n, DOC_HEIGHT_DEVIS:n, DOC_HEIGHT_BDC:n, LIBELLE_DEVIS, LIBELLE_BC, "
    "LIBELLE_CF, PREF_CONTRAT=CO-AAAA-, PIED_CONTRAT=, DOC_HEIGHT_CONTRAT:n=26";
// 26 ARTICLES
const char kArticles[] =
    "ART_CODE, ART_DESIGNATION, ART_PRIX_ACHAT:r, DF_TYPE_TVA, DF_NB_LIG:n, TYPE_ART, "
    "ECO_PART, ART_LIBCOURT, FOU_CODE, ART_REF_FOURNISSEUR, ART_STOCK:r, ART_STOCK_LIMITE:r, "
    "ART_GESTION_STOCK, SERV_PERS, INT_CODE, UNIT_J_H:n, ART_FACTURABLE, UNITE, "
    "ART_ALERTE_STOCK, ACTIF, ART_CHEM_IMAGE, ART_LIEN_WEB, FAMILLE, SOUS_FAMILLE, "
    "SAP_CODE_NATURE, SAP_CODE_ACTIVITE, SAP_API_TIERS";
// 27 ART_TARIF
const char kArtTarif[] = "ART_CODE, ART_TAR_ID:n, ART_TAR_LIB, ART_MARGE_BRUT:r, ART_PRIX_VENTE:r, "
                         "ART_PRIX_BRUT:r, ART_TAR_DEFAUT, MARGE_NET_EUROS:r, MARGE_NETTE:r, MNT_A_ZERO, "
                         "PRIX_REVIENT:r, APPLIQUER_FORFAIT, ART_PRIX_FORFAIT:r";
// 28 STOCK
const char kStock[] = "ID:n, ART_CODE, TYPE_STOCK, STOCK_QTE:r, DF_NUM, DATE_MAJ:d, TYPE_MAJ, SUIVI_STOCK:r, "
                      "PRIX_UNIT:r, UNITE";
// 29 CLIENT
const char kClient[] =
    "CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ACTIVITE, CLI_SITE_WEB, CLI_REMISE:r, CLI_ADR_F:n, "
    "DF_TYPE_PAIEMENT, CIVILITE:n, CODE_PROSPECT, ACTIF, SIRET, NUM_TVA_INTRA, "
    "CLI_ADR_FACT:n?0";
// 30 CLI_ADR_FACT
const char kCliAdrFact[] =
    "CLI_CODE, CLI_ADR1_FACT, CLI_ADR2_FACT, CLI_LIEU_DIT_FACT, CLI_BP_FACT, CLI_CP_FACT, "
    "CLI_VILLE_FACT, CLI_PAYS_FACT, ADR_INCONNUE, ADR_FORCEE";
// 31 CLI_ADR
const char kCliAdr[] = "CLI_CODE, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS, "
                       "CLI_LAT, CLI_LONG, CLI_KMS:r, CLI_TEMPS_TRAJET, CODE_CANTON:n, ADR_INCONNUE, "
                       "ADR_FORCEE";
// 32 CLI_ADR_SIEGE
const char kCliAdrSiege[] =
    "CLI_CODE, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS, "
    "CLI_LAT, CLI_LONG, CLI_KMS:r, CLI_TEMPS_TRAJET, CODE_CANTON:n, ADR_INCONNUE, "
    "ADR_FORCEE";
// 33 PROSPECT
const char kProspect[] = "LIBELLE, CLIENT_ASSOCIES:n, MONTANT:r, CLIENT_FACTURES:n";
// 34 CLI_AVOIR
const char kCliAvoir[] = "CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR:r, MNT_REMBOURSE:r, DF_RBT";
// 35 CLI_NOTES
const char kCliNotes[] = "CLI_CODE, STATUS:n, PRIORITE:n, CLI_COMMENTAIRE, CLI_NOTE_RAPPEL, "
                         "CLI_NOTE_DATE_ECHEANCE, CLI_NOTE_DATE_CREAT:d, CLI_NOTE_DATE_MOD:d";
// 36 CLI_SUIV
const char kCliSuiv[] = "CLI_CODE, CLI_TYPE_SUIVI:n, CLI_RESUME, CLI_COMMENTAIRE, STATUS:n, "
                        "CLI_SUIV_DATE_CREAT:d, CLI_SUIV_DATE_MOD:d, CLI_SUIV_TPS_PASSE, CLI_SUIV_FACT, "
                        "CLI_SUIV_DF_NUM, CLI_SUIV_TPS_UNIT";
// 37 CLI_TEL
const char kCliTel[] = "CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_FAX, CLI_FAX, CLI_PORT, CLI_PREF_PORT";
// 38 CONTACT_CLIENT
const char kContactClient[] =
    "CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_MAIL, CLI_TEL, CLI_FAX, CLI_PORT, "
    "CLI_PREF_TEL, CLI_PREF_PORT, CLI_CIVILITE:n, ENVOI_FACT";
// 39 MAIL
const char kMail[] = "ID_MAIL:n, CLI_CODE, EXP_MAIL, DEST_MAIL_CC, DEST_MAIL_CCI, DATE_MAIL:d, OBJECT_MAIL, "
                     "CORPS_MAIL";
// 40 MAIL_CLIENT
const char kMailClient[] = "MESSAGE_ID:n, CLI_CODE, DATE_MAIL:d, FROM_MAIL, SUBJECT, RECEPT";
// 41 FOURNISSEUR
const char kFournisseur[] = "FOU_CODE, COD_CIV, FOU_RAISOC, FOU_ACTIVITE, FOU_SITE_WEB, DF_TYPE_PAIEMENT, "
                            "NUM_CLIENT";
// 42 CONTACT_FOURNISSEUR
const char kContactFournisseur[] =
    "FOU_CODE, FOU_INTERLOCUTEUR, FOU_FONCTION, FOU_MAIL, FOU_TEL, FOU_FAX, FOU_PORT, "
    "FOU_PREF_TEL, FOU_PREF_PORT, FOU_CIVILITE:n, ENVOI_BDC";
// 43 FOU_ADR
const char kFouAdr[] = "FOU_CODE, FOU_ADR1, FOU_ADR2, FOU_LIEU_DIT, FOU_BP, FOU_CP, FOU_VILLE, FOU_PAYS, "
                       "ADR_FORCEE, ADR_INCONNUE";
// 44 FOU_TEL
const char kFouTel[] = "FOU_CODE, FOU_PREF_TEL, FOU_TEL_FIXE, FOU_PREF_FAX, FOU_FAX, FOU_PORT, FOU_PREF_PORT";
// 45 FOU_BDC
const char kFouBdc[] = "DF_NUM, DF_REF, DF_DATE:d, FOU_CODE, FOU_RAISOC, FOU_ADR1, FOU_ADR2, FOU_LIEU_DIT, "
                       "FOU_BP, FOU_CP, FOU_VILLE, FOU_PAYS, DF_COM, COD_CIV, DF_CONFIRME, DF_DATE_CONF:d, "
                       "DF_ANNULEE, DF_TEXTE_LIBRE, DF_DATE_ECHEANCE:d, BDC_LIV, DF_TYPE, DF_RECEP_PART, "
                       "DF_RECEP_TOT, DF_DATE_RECEP_TOT:d, DF_DATE_REGLEE:d, DF_REGLEE, DF_TYPE_REMISE, "
                       "DF_REMISE:r, MNT_REMISE:r";
// 46 BDC_LIV
const char kBdcLiv[] = "DF_NUM, BDC_LIV_ADR1, BDC_LIV_ADR2, BDC_LIV_LIEU_DIT, BDC_LIV_BP, BDC_LIV_CP, "
                       "BDC_LIV_VILLE, BDC_LIV_PAYS, BDC_LIV_RAISOC, BDC_LIV_CLI_CODE";
// 47 FACTDEV
const char kFactdev[] =
    "DF_NUM, DF_TYPE, DF_REF, DF_DATE:d, DF_REMISE:r, DF_ACOMPTE:r, CLI_CODE, CLI_RAISOC, "
    "CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS, DF_COM, "
    "DF_TYPE_REMISE, TVA_NON_APPLIC, COD_CIV, DF_REGLEE, MNT_REMISE:r, DF_DATE_REGLEE:d, "
    "RECETTE_ID:n, DF_TYPE_PAIEMENT, ID_EXERCICE:n, DF_MONTANT:r, DF_VALIDE, DF_ANNULEE, "
    "DF_FA_AV_ASS, CIVILITE:n, DF_DEV_FACT, AVOIR_DEVIS, DF_TEXTE_LIBRE, DF_DATE_ECHEANCE:d, "
    "ACPT_DV_FORC, DF_DEBOURS, INT_CODE, DF_DEV_BDC, REM_FID=F, POINTS_FID:n=0, "
    "DF_TYPE_REMISE_FID=A, DF_REMISE_FID:r=0, DF_UNIT_REM_FID=, MNT_REMISE_FID:r=0, "
    "ENTITE_RAISOC=@RAISON, NUM_BDC_CLIENT, CLI_ADR_FACT:n, CLI_ADR1_FACT, CLI_ADR2_FACT, "
    "CLI_LIEU_DIT_FACT, CLI_BP_FACT, CLI_CP_FACT, CLI_VILLE_FACT, CLI_PAYS_FACT";
// 48 FACTACT
const char kFactact[] =
    "DF_NUM, DF_FACT_ASS, CLI_CODE, BANQUE, DF_MODE_PAIEMENT, DF_MONTANT:r, DF_DATE_ACT:d, "
    "RECETTE_ID:n, DF_REGLEE, DF_DATE_REGLEE:d, DF_VALIDE, DF_ANNULEE, DF_AC_AV_ASS, "
    "DESCRIPTION, TYPE_ART, NUM_BDC_CLIENT, CIVILITE:n, ID_EXERCICE:n, CREATION, CLI_ADR1, "
    "CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS, CLI_ADR_FACT:n, "
    "CLI_ADR1_FACT, CLI_ADR2_FACT, CLI_LIEU_DIT_FACT, CLI_BP_FACT, CLI_CP_FACT, "
    "CLI_VILLE_FACT, CLI_PAYS_FACT";
// 49 FACTOPT
const char kFactopt[] =
    "DF_NUM, DF_TYPE, DF_FRAIS_PORT:r, DF_FRAIS_DOSSIER:r, DF_ESCOMPTE:r, REM_FDP, REM_FDD";
// 50 INTERVENTIONS
const char kInterventions[] =
    "DF_NUM, DF_TYPE, ART_CODE, DF_LIG:n, INT_CODE, CLI_CODE, DATE_PRESTA:d, UNIT_J_H:n, "
    "INT_DUREE:r";
// 51 LIEN_DEV_BDC
const char kLienDevBdc[] = "ID:n, NUM_DEVIS, NUM_BDC";
// 52 LIEN_DEV_FACT
const char kLienDevFact[] = "ID:n, NUM_DEVIS, NUM_FACT";
// 53 LIGNE_CF
const char kLigneCf[] =
    "DF_NUM, DF_TYPE, DF_LIG:n, ART_CODE, ART_QTE:r, ART_PU:r, DF_MNT_LIG:r, DF_TYPE_TVA, "
    "DF_SAUT_LG, ART_DESIGNATION, DF_NB_LIG:n, REF_FOURNISSEUR, ART_NB_RECU:r, "
    "ART_DESIGNATION_TXT, UNITE, DF_TYPE_REMISE, DF_REMISE:r";
// 54 LIGNE_DF
const char kLigneDf[] =
    "DF_NUM, DF_TYPE, DF_LIG:n, ART_CODE, ART_QTE:r, ART_PU:r, DF_MNT_LIG:r, DF_TYPE_TVA, "
    "DF_REMISE:r, DF_TYPE_REMISE, DF_SAUT_LG, ART_DESIGNATION, DF_NB_LIG:n, TYPE_ART, "
    "CODE_EP, MNT_EP:r, ART_DESIGNATION_TXT, SERV_PERS, MNT_A_ZERO, UNITE, TAR_ID:n, "
    "ART_LIEN_WEB, ART_LIBCOURT, CODE_ACTIVITE, CODE_NATURE";
// 55 RELANCE
const char kRelance[] = "DF_NUM, NUMERO_ENVOI:n, DATE_RELANCE:d, ENVOI_MAIL";
// 56 PARAM_EMONETIC
const char kParamEmonetic[] =
    "COMPANY_ID, NAME, IDENTIFIER, COEFIRSTNAME, CEOLASTNAME, PHONE, EMAIL, STREET, STREET2, "
    "ZIPCODE, CITY, COUNTRY, STATUT";
// 57 EMONETIC_DOCUMENTS
const char kEmoneticDocuments[] = "COMPANY_ID, ID:n, STATUT_DOC:n, TYPE_DOC:n, VALIDITY_DOC:d";
// 58 EMONETIC_IBAN
const char kEmoneticIban[] =
    "COMPANY_ID, ID:n, STATUT_IBAN:n, RBA_NOM, DATA_IBAN, SWIFT_IBAN, HOLDER_IBAN, CGV";
// 59 EMONETIC_INVOICE
const char kEmoneticInvoice[] =
    "COMPANY_ID, CUSTOMER_INVOICE_ID, INVOICE_ID, DATE_CREATED:d, ACCEPTANCE, "
    "INVOICE_STATUT:n, INVOICE_TYPE:n, CUSTOMER_NAME, CUSTOMER_EMAIL, CUSTOMER_PHONE, "
    "AMOUNT:r, URL, DF_NUM, DF_TYPE, DF_NUM_RATTACHEE";
// 60 EMONETIC_PAYMENTS
const char kEmoneticPayments[] =
    "COMPANY_ID, TRANSACTION_ID, INVOICE_ID, DATE_TRANSACTION:d, AMOUNT_TRANSACTION:r, "
    "COMMISSION_TRANSACTION:r";
// 61 ACHAT
const char kAchat[] =
    "ID_EXERCICE:n, ID:n, AC_REF, AC_FOU_CODE, AC_NATURE, AC_MONTANT:r, AC_PAIEMENT, "
    "AC_DATE:d, AC_DETAIL, AC_POINTE, RBA_NOM, AC_NUM_PIECE, AC_TYPE_DEP, DF_NUM, DF_NUM_AV, "
    "DF_NUM_RBT, GEN_AUTO_ECH, ID_ECHEANCE:n, ENTITE_RAISOC=@RAISON";
// 62 BORDEREAU
const char kBordereau[] =
    "RBA_CODE, DATE_REMISE:d, BQE_1, EMETTEUR_1, MNT_1:r, BQE_2, EMETTEUR_2, MNT_2:r, BQE_3, "
    "EMETTEUR_3, MNT_3:r, BQE_4, EMETTEUR_4, MNT_4:r, BQE_5, EMETTEUR_5, MNT_5:r, BQE_6, "
    "EMETTEUR_6, MNT_6:r, BQE_7, EMETTEUR_7, MNT_7:r, BQE_8, EMETTEUR_8, MNT_8:r, BQE_9, "
    "EMETTEUR_9, MNT_9:r, BQE_10, EMETTEUR_10, MNT_10:r, BQE_11, EMETTEUR_11, MNT_11:r, "
    "BQE_12, EMETTEUR_12, MNT_12:r, BQE_13, EMETTEUR_13, MNT_13:r, BQE_14, EMETTEUR_14, "
    "MNT_14:r, BQE_15, EMETTEUR_15, MNT_15:r, BQE_16, EMETTEUR_16, MNT_16:r, BQE_17, "
    "EMETTEUR_17, MNT_17:r, BQE_18, EMETTEUR_18, MNT_18:r, BQE_19, EMETTEUR_19, MNT_19:r, "
    "BQE_20, EMETTEUR_20, MNT_20:r, IMP_RIB_IBAN, REMISE_BQE, POINTE, FACTURE_1, FACTURE_2, "
    "FACTURE_3, FACTURE_4, FACTURE_5, FACTURE_6, FACTURE_7, FACTURE_8, FACTURE_9, "
    "FACTURE_10, FACTURE_11, FACTURE_12, FACTURE_13, FACTURE_14, FACTURE_15, FACTURE_16, "
    "FACTURE_17, FACTURE_18, FACTURE_19, FACTURE_20, REMIS";
// 63 ECHEANCIER
const char kEcheancier[] =
    "ID:n, PERIODE, DATE_DEBUT:d, DATE_FIN:d, AC_TYPE_DEP, AC_REF, AC_FOU_CODE, AC_NATURE, "
    "RBA_NOM, AC_PAIEMENT, AC_MONTANT:r, DATE_DERN_ECHEANCE:d, ENTITE_RAISOC=@RAISON";
// 64 ECHEANCIER_DETAIL
const char kEcheancierDetail[] = "EXERCICE:n, AC_ID:n, ECHEANCE_ID:n, PERIODE";
// 65 RECETTE
const char kRecette[] = "ID_EXERCICE:n, ID:n, ORDER_ID:n, TYPE_DF, RC_CLI_CODE, RC_MONTANT:r, RC_PAIEMENT, "
                        "RC_DETAIL, RC_POINTE, RC_DATE:d, RBA_NOM, RC_NUM_PIECE, RC_TYP_REC, DF_NUM, RC_REF, "
                        "RC_NATURE, ENTITE_RAISOC=@RAISON";
// 66 VIREMENT
const char kVirement[] =
    "ID_EXERCICE:n, ID_VIREMENT:n, DATE_VIR:d, RBA_NOM_DEB, RBA_NOM_CRED, VIR_MONTANT:r, "
    "VIR_NATURE";

// Altora's company and general settings: the company's later columns are columns of its table
// (the copy of a file without them is refused); its general settings keep their comment switch,
// and take the one settings row's identifier.
const char kEntrepriseAltora[] =
    "ENT_RAISOC=@RAISON, ENT_DETAIL, ENT_ADR1, ENT_ADR2, ENT_BP, ENT_CP, ENT_VILLE, "
    "ENT_PAYS, ENT_TEL, ENT_FAX, ENT_WEB, ENT_MAIL, ENT_TYPE, ENT_SIRET, ENT_APE, "
    "ENT_NUM_TVA, ENT_NOM_BANQUE, ENT_CODE_BQE, ENT_CODE_GUICHET_BQE, ENT_NUM_COMPTE_BQE, "
    "ENT_NUM_CLE_RIB_BQE, ENT_AUTO_ENTREPRENEUR, ENT_LIEU_DIT, ENT_PREF_TEL, ENT_PREF_FAX, "
    "ENT_PREF_PORT, ENT_PORTABLE, ENT_SIREN, ENT_NAF, ENT_DETAIL_1, ENT_DETAIL_2, "
    "ENT_DETAIL_3, NAF_FORCER, CGA, NUM_TVA_INTRA, DT_DEBUT_ACT:d, ACCRE, PREV_LIB, "
    "DATE_DEB_ACCRE:d, ACTIVITE:n, EN_COURS_IMMAT_SIRET, ENT_DOM, ENT_CAISSE, "
    "ENT_CIPAV_PRINC, ENQ_SATIF, ENT_CAPE, ENT_CAPE_RAISOC, ENT_CAPE_SIEGE, "
    "ENT_CAPE_DATE_FIN:d, ENT_RCS, ENT_RM, ENT_SIREN_CAPE, CIV_DIRIGEANT, PRENOM_DIRIGEANT, "
    "NOM_DIRIGEANT, ENT_ASS_PRO, ENT_ASS_RAISOC, ENT_ASS_ADR, ENT_ASS_DT_CONTRAT:d, "
    "ENT_ASS_NUMCONTRAT, ENT_ASS_COUV, NUM_RCS, NUM_RM, ENT_ALSACE, ENT_MOSELLE, "
    "ENT_FORMATEUR, NUM_FORMATEUR, LATITUDE, LONGITUDE, ADR_FORCEE, ACTIVITE_PRINC=, "
    "ENT_MGR, PROF_REGLEMENTEE, SSI, ANNEE_SSI:n, ENT_ADR_F, ENT_ADR_1_FACT, ENT_ADR_2_FACT, "
    "ENT_LIEU_DIT_FACT, ENT_ADR_BP_FACT, ENT_ADR_CP_FACT, ENT_ADR_VILLE_FACT, INFO_TVA";
const char kParamGeneAppliAltora[] =
    "OPE_CONF_SUPP, APP_BULLE_AIDE, EPURE_NOTE_AUTO, SVG_AUTO, SVG_AUTO_FERME, "
    "SVG_AUTO_RAPPEL, SVG_AUTO_NB_JOURS:n, APP_ALERTE_FACT, APP_CREAT_CLI_AUTO, APP_MDP, "
    "ID:n=1, SVG_DATE_DERN_SVG:d=NULL, SVG_DATE_DERN_REST:d=NULL, APP_FRAIS_PORT, ECO_PART, "
    "ESCOMPTE, FRAIS_DOSSIER, NL_TX_PEN:r, SOUS_TOT_FACT, PWD:p, PREF_CLI, PREF_CLI_VAL, "
    "PREF_CLI_NB:n, NUM_DEP_CLI:n, VIEW_PROSPECT, CHOIX_PERIODE, POURC_ACOMPTE:r, CHARTTYPE, "
    "GRAPH_3D, GRAPH_CUMUL, NIV_GRIS, ID_COULEUR_FACT:n, ID_COULEUR_DEV:n, ID_COULEUR_AAV:n, "
    "ID_COULEUR_ACP:n, ID_COULEUR_AAC:n, ID_COULEUR_BDC:n, ID_COULEUR_BDC_FOU:n, "
    "PARAM_GENE_APPLI_3_DEC, MULTI_LINGUE, EDT_MARGE_LOGO, SAI_MAN_CLI_CODE, EDT_MARGE_ADR, "
    "DEV_TO_FACT_COM, DUPLI_COM, SVG_LIMIT, SVG_LIMIT_JOURS:n, EDT_BORDEREAU, PARAM_IK=F, "
    "MAJ_COMMUNE, METHODE_PARAM_IK:n=0, MONTANT_IK_KM:r=0, DATE_ENCAISSEMENT, CALCUL_AUTO, "
    "REPLACE_FICHIER, TAUX_MARGE:r, REM_FDP, REM_FDD, ART_PU_UNIQUE, IK_AR=F, IK_INTER=F, "
    "SAISIE_EN_MASSE, SAISIE_REFERENCE, CONF_ANNULATION, MASQUER_TDB_OUVERTURE, FAMILLE, "
    "SOUS_FAMILLE, SAI_MAN_CONTRAT, MULTI_ENTITES=F, ID_COULEUR_CONTRAT:n, MENU_STYLE:n, "
    "FONT_NAME, PROFORMA, IMP_COMMENTAIRE";
// Altora's three accounting tables.
const char kRgltCharges[] = "ID:n, DATE_RGLT:d, PERIODE_DU:d, PERIODE_AU:d, MNT_CHARGES:r, ID_AC_CHRG:n, "
                            "MNT_CONT_FP:r, ID_AC_CONT_FORM:n, MNT_FRAIS_CHAMBRE:r, ID_AC_FRAIS_CHAMBRE:n";
const char kCommissionBqe[] =
    "CODE, COMM_FIXE, COMM_FIXE_MNT:r, COMM_FIXE_UNITE, COMM_VARIABLE, FOU_CODE, TYPE_DEPENSE_COMM";
const char kCommissionBqeVar[] =
    "CODE, COMM_VAR_DE:r, COMM_VAR_A:r, COMM_VAR_VALEUR:r, COMM_VAR_UNITE, COMM_FIXE_VALEUR:r, "
    "COMM_FIXE";

// Step 13 keeps the caption of step 12. Every step of the entry edition protects its rows.
const EtapeImport kEtapesEntree[] = {
    {1, "Entreprise", "ENTREPRISE", "IMPORT_ENTREPRISE_BrvME", nullptr, FormeEtape::LigneUnique, "ENTREPRISE",
     true, kEntreprise},
    {2, "Paramétrage Fidélité", nullptr, "IMPORT_PARAM_FIDELITE_BrvME", nullptr, FormeEtape::SansSource,
     "PARAM_FIDELITE", true, kParamFidelite},
    {3, "Paramétrage Général", "PARAM_GENE_APPLI", "IMPORT_PARAM_GENE_APPLI_BrvME", nullptr,
     FormeEtape::LigneUnique, "PARAMETRES GENERAUX", true, kParamGeneAppli},
    {4, "Exercices", "EXERCICES", "IMPORT_EXERCICES_BrvME", nullptr, FormeEtape::Lignes, "EXERCICES", true,
     kExercices},
    {5, "Banques", "BANQUE", "IMPORT_BANQUE_BrvME", nullptr, FormeEtape::Lignes, "BANQUE", true, kBanque},
    {6, "Famille", "FAMILLE", "IMPORT_FAMILLE_BrvME", nullptr, FormeEtape::Lignes, "FAMILLE", true, kFamille},
    {7, "Sous-Famille", "SOUS_FAMILLE", "IMPORT_SOUS_FAMILLE_BrvME", nullptr, FormeEtape::Lignes,
     "SOUS-FAMILLE", true, kSousFamille},
    {8, "Impression", "IMPRESSION", "IMPORT_IMPRESSION_BrvME", nullptr, FormeEtape::Lignes, "IMPRESSION",
     true, kImpression},
    {9, "Init. C.A.", "INIT_CA", "IMPORT_INIT_CA_BrvME", nullptr, FormeEtape::Lignes, "INTIALISATION CA",
     true, kInitCa},
    {10, "Intervenants", "INTERVENANT", "IMPORT_INTERVENANT_BrvME", nullptr, FormeEtape::Lignes,
     "INTERVENANTS", true, kIntervenant},
    {11, "Lien Web", "LIEN_WEB", "IMPORT_LIEN_WEB_BrvME", nullptr, FormeEtape::Lignes, "LIEN WEB", true,
     kLienWeb},
    {12, "Param. Mail", "PARAM_MAIL", "IMPORT_PARAM_MAIL_BrvME", nullptr, FormeEtape::LigneUnique,
     "PARAMETRAGE MAIL", true, kParamMail},
    {13, nullptr, "PARAM_MEP_EDT", "IMPORT_PARAM_MEP_EDT_BrvME", nullptr, FormeEtape::LigneUnique,
     "PARAMETRAGE EDITION 1", true, kParamMepEdt},
    {14, "Serv. Pers.", "SERV_PERS", "IMPORT_SERV_PERS_BrvME", nullptr, FormeEtape::Lignes,
     "SERVICE A LA PERSONNE", true, kServPers},
    {15, "Type dépenses", "TYPE_DEPENSE", "IMPORT_TYPE_DEPENSE_BrvME", nullptr, FormeEtape::Lignes,
     "TYPE DEPENSE", true, kTypeDepense},
    {16, "Type Paiement", "TYPE_PAIEMENT", "IMPORT_TYPE_PAIEMENT_BrvME", nullptr, FormeEtape::Lignes,
     "TYPE PAIEMENT", true, kTypePaiement},
    {17, "Type recette", "TYPE_RECETTE", "IMPORT_TYPE_RECETTE_BrvME", nullptr, FormeEtape::Lignes,
     "TYPE RECETTE", true, kTypeRecette},
    {18, "Unité", "UNITE", "IMPORT_UNITE_BrvME", nullptr, FormeEtape::Lignes, "UNITES", true, kUnite},
    {19, "Civilités", "CIVILITES", "IMPORT_CIVILITES_BrvME", nullptr, FormeEtape::Lignes, "CIVILITES", true,
     kCivilites},
    {20, "Couleurs", "COULEUR_FACT", "IMPORT_COULEUR_FACT_BrvME", nullptr, FormeEtape::Lignes, "COULEURS",
     true, kCouleurFact},
    {21, "Liste Banques", "LISTE_BANQUE", "IMPORT_LISTE_BANQUE_BrvME", nullptr, FormeEtape::Lignes,
     "LISTE BANQUES", true, kListeBanque},
    {22, "Param. Editions", "PARAM_EDT", "IMPORT_PARAM_EDT_BrvME", nullptr, FormeEtape::Lignes,
     "PARAMETRAGE EDTION 2", true, kParamEdt},
    {23, "Param. Logo", "PARAM_TAILLE_LOGO", "IMPORT_PARAM_TAILLE_LOGO_BrvME", nullptr, FormeEtape::Lignes,
     "TAILLE LOGO", true, kParamTailleLogo},
    {24, "Langues", "LANGUAGE", "IMPORT_LANGUAGE_BrvME", nullptr, FormeEtape::Lignes, "LANGUAGE", true,
     kLanguage},
    {25, "Prefixes", "PREFIXE", nullptr, "PREFIXE", FormeEtape::Lignes, "PREFIXE", true, kPrefixe},
    {26, "Articles", "ARTICLES", nullptr, "ARTICLES", FormeEtape::Lignes, "ARTICLES-PRESTATIONS", true,
     kArticles},
    {27, "Tarifs", "ART_TARIF", "IMPORT_ART_TARIF_BrvME", nullptr, FormeEtape::Lignes,
     "TARIFS ARTICLES-PRESTATIONS", true, kArtTarif},
    {28, "Stock", "STOCK", "IMPORT_STOCK_BrvME", nullptr, FormeEtape::Lignes, "STOCKS", true, kStock},
    {29, "Clients", "CLIENT", "IMPORT_CLIENT_BrvME", nullptr, FormeEtape::Lignes, "CLIENTS", true, kClient},
    {30, "Adr. Facturation Clients", "CLI_ADR_FACT", "IMPORT_CLI_ADR_FACT_BrvME", nullptr, FormeEtape::Lignes,
     "ADRESSE CLIENTS 1", true, kCliAdrFact},
    {31, "Adr. Livraison Clients", "CLI_ADR", "IMPORT_CLI_ADR_BrvME", nullptr, FormeEtape::Lignes,
     "ADRESSE CLIENTS 2", true, kCliAdr},
    {32, "Adr. Siège Clients", "CLI_ADR_SIEGE", "IMPORT_CLI_ADR_SIEGE_BrvME", nullptr, FormeEtape::Lignes,
     "ADRESSE CLIENTS 2", true, kCliAdrSiege},
    {33, "Prospects", "PROSPECT", "IMPORT_PROSPECT_BrvME", nullptr, FormeEtape::Lignes, "PROSPECTS", true,
     kProspect},
    {34, "Avoirs Clients", "CLI_AVOIR", "IMPORT_CLI_AVOIR_BrvME", nullptr, FormeEtape::Lignes, "CLI_AVOIR",
     true, kCliAvoir},
    {35, "Notes Clients", "CLI_NOTES", nullptr, "CLI_NOTES", FormeEtape::Lignes, "NOTES CLIENTS", true,
     kCliNotes},
    {36, "Suivi Clients", "CLI_SUIV", nullptr, "CLI_SUIV", FormeEtape::Lignes, "SUIVI CLIENTS", true,
     kCliSuiv},
    {37, "Téléphone Clients", "CLI_TEL", "IMPORT_CLI_TEL_BrvME", nullptr, FormeEtape::Lignes,
     "TELEPHONE CLIENTS", true, kCliTel},
    {38, "Contacts Clients", "CONTACT_CLIENT", "IMPORT_CONTACT_CLIENTS_BrvME", nullptr, FormeEtape::Lignes,
     "CONTACTS CLIENTS", true, kContactClient},
    {39, "Param. Mail", "MAIL", nullptr, "MAIL", FormeEtape::Lignes, "MAILS 1", true, kMail},
    {40, "Mails Clients", "MAIL_CLIENT", "IMPORT_MAIL_CLIENT_BrvME", nullptr, FormeEtape::Lignes,
     "CONTACTS CLIENTS", true, kMailClient},
    {41, "Fournisseurs", "FOURNISSEUR", "IMPORT_FOURNISSEUR_BrvME", nullptr, FormeEtape::Lignes,
     "FOURNISSEURS", true, kFournisseur},
    {42, "Contacts Fournisseurs", "CONTACT_FOURNISSEUR", "IMPORT_CONTACT_FOU_BrvME", nullptr,
     FormeEtape::Lignes, "CONTACTS FOURNISSEURS", true, kContactFournisseur},
    {43, "Adr. Fournisseurs", "FOU_ADR", "IMPORT_FOU_ADR", nullptr, FormeEtape::Lignes,
     "ADRESSES FOURNISSEURS", true, kFouAdr},
    {44, "Tél. Fournisseurs", "FOU_TEL", "IMPORT_FOU_TEL", nullptr, FormeEtape::Lignes,
     "TELEPHONE FOURNISSEURS", true, kFouTel},
    {45, "BdC Fournisseurs", "FOU_BDC", nullptr, "FOU_BDC", FormeEtape::Lignes, "BDC FOURNISSEURS", true,
     kFouBdc},
    {46, "BDC Livraison", "BDC_LIV", "IMPORT_BDC_LIV_BrvME", nullptr, FormeEtape::Lignes, "BDC LIVRAISON",
     true, kBdcLiv},
    {47, "Factures", "FACTDEV", nullptr, "FACTDEV", FormeEtape::Lignes, "FACTURES", true, kFactdev},
    {48, "Acomptes", "FACTACT", "IMPORT_FACTACT_BrvME", nullptr, FormeEtape::Lignes, "ACOMPTES", true,
     kFactact},
    {49, "Options Factures", "FACTOPT", "IMPORT_FACTOPT_BrvME", nullptr, FormeEtape::Lignes,
     "OPTIONS FACTURES", true, kFactopt},
    {50, "Interventions", "INTERVENTIONS", "IMPORT_INTERVENTIONS_BrvME", nullptr, FormeEtape::Lignes,
     "INTERVENTIONS", true, kInterventions},
    {51, "Lien devis/BdC", "LIEN_DEV_BDC", "IMPORT_LIEN_DEV_BDC_BrvME", nullptr, FormeEtape::Lignes,
     "DEVIS/BDC", true, kLienDevBdc},
    {52, "Lien Devis/Factures", "LIEN_DEV_FACT", "IMPORT_LIEN_DEV_FACT_BrvME", nullptr, FormeEtape::Lignes,
     "DEVIS/FACTURES", true, kLienDevFact},
    {53, "Ligne Cmd.", "LIGNE_CF", nullptr, "LIGNE_CF", FormeEtape::Lignes, "LIGNES COMMANDES FOURNISSEURS",
     true, kLigneCf},
    {54, "Ligne Cmd. Factures", "LIGNE_DF", nullptr, "LIGNE_DF", FormeEtape::Lignes, "LIGNES", true,
     kLigneDf},
    {55, "Relance", "RELANCE", "IMPORT_RELANCE_BrvME", nullptr, FormeEtape::Lignes, "RELANCE", true,
     kRelance},
    {56, "Param. EMonetic", "PARAM_EMONETIC", "IMPORT_PARAM_EMONETIC_BrvME", nullptr, FormeEtape::Lignes,
     "PARAMETRAGE EMONETIC", true, kParamEmonetic},
    {57, "Doc. eMonetic", "EMONETIC_DOCUMENTS", "IMPORT_EMONETIC_DOCUMENTS_BrvME", nullptr,
     FormeEtape::Lignes, "DOCUMENTS EMONETIC", true, kEmoneticDocuments},
    {58, "IBAN eMonetic", "EMONETIC_IBAN", "IMPORT_EMONETIC_IBAN_BrvME", nullptr, FormeEtape::Lignes,
     "IBAN EMONETIC", true, kEmoneticIban},
    {59, "Factures EMonetic", "EMONETIC_INVOICE", "IMPORT_EMONETIC_INVOICE_BrvME", nullptr,
     FormeEtape::Lignes, "FACTURES EMONETIC", true, kEmoneticInvoice},
    {60, "EMonetic Paiement", "EMONETIC_PAYMENTS", "IMPORT_EMONETIC_PAYMENTS_BrvME", nullptr,
     FormeEtape::Lignes, "PAIEMENTS EMONETIC", true, kEmoneticPayments},
    {61, "Dépenses", "ACHAT", "IMPORT_ACHAT_BrvME", nullptr, FormeEtape::Lignes, "DEPENSES", true, kAchat},
    {62, "Bordereau", "BORDEREAU", "IMPORT_BORDEREAU_BrvME", nullptr, FormeEtape::Lignes, "BORDEREAUX", true,
     kBordereau},
    {63, "Echéancier", "ECHEANCIER", "IMPORT_ECHEANCIER_BrvME", nullptr, FormeEtape::Lignes, "ECHEANCIER",
     true, kEcheancier},
    {64, "Détail Echéancier", "ECHEANCIER_DETAIL", "IMPORT_ECHEANCIER_DETAIL_BrvME", nullptr,
     FormeEtape::Lignes, "DETAIL ECHEANCIER", true, kEcheancierDetail},
    {65, "Recette", "RECETTE", "IMPORT_RECETTE_BrvME", nullptr, FormeEtape::Lignes, "RECETTES", true,
     kRecette},
    {66, "Virement", "VIREMENT", "IMPORT_VIREMENT_BrvME", nullptr, FormeEtape::Lignes, "VIREMENT", true,
     kVirement},
};

// The three steps that only the upper edition has close the accounting group.
const EtapeImport kEtapesSuperieureSeules[] = {
    {67, "Règlement cotisations", "RGLT_CHARGES", "IMPORT_RGLT_CHARGES_BrvME", nullptr, FormeEtape::Lignes,
     "REGLEMENT COTISATIONS", false, kRgltCharges},
    {68, "Comm. BQE", "COMMISSION_BQE", "IMPORT_COMM_BQE_BrvME", nullptr, FormeEtape::Lignes,
     "COMMISSIONS BANQUE", false, kCommissionBqe},
    {69, "Comm. BQE", "COMMISSION_BQE_VAR", "IMPORT_COMM_BQE_VAR_BrvME", nullptr, FormeEtape::Lignes,
     "COMMISSIONS BANQUE VARIABLES", false, kCommissionBqeVar},
};

// The upper edition's steps are the entry edition's, the general settings before the loyalty
// settings, its own company and general settings inputs, then its three steps. Only four steps
// protect their rows: any other failure ends the copy (and, the copy being one transaction,
// undoes it).
std::vector<EtapeImport> etapesSuperieure() {
    std::vector<EtapeImport> etapes(std::begin(kEtapesEntree), std::end(kEtapesEntree));
    std::swap(etapes[1], etapes[2]);
    for (size_t i = 0; i < etapes.size(); ++i) {
        EtapeImport& e = etapes[i];
        e.numero = int(i) + 1;
        const QLatin1String table(e.table ? e.table : "PARAM_FIDELITE");
        e.protegee = table == QLatin1String("PARAM_FIDELITE") || table == QLatin1String("LANGUAGE") ||
                     table == QLatin1String("CLI_ADR_SIEGE") || table == QLatin1String("BORDEREAU");
        if (table == QLatin1String("ENTREPRISE"))
            e.entrees = kEntrepriseAltora;
        if (table == QLatin1String("PARAM_GENE_APPLI"))
            e.entrees = kParamGeneAppliAltora;
    }
    etapes.insert(etapes.end(), std::begin(kEtapesSuperieureSeules), std::end(kEtapesSuperieureSeules));
    return etapes;
}

// The step sizes of the groups: the first six are the same for both editions.
constexpr int kTaillesGroupes[kNbGroupesImport - 1] = {25, 3, 12, 6, 9, 5};

[[noreturn]] void erreurEntree(const EtapeImport& etape, const QString& texte) {
    throw EDatabaseError(
        QStringLiteral("Entrée d'import mal écrite à l'étape %1 : %2").arg(etape.numero).arg(texte));
}

TypeEntree typeEntree(const EtapeImport& etape, QChar marque) {
    switch (marque.unicode()) {
    case 'n':
        return TypeEntree::Entier;
    case 'r':
        return TypeEntree::Reel;
    case 'd':
        return TypeEntree::DateHeure;
    case 'b':
        return TypeEntree::Memo;
    case 's':
        return TypeEntree::Secret;
    case 'p':
        return TypeEntree::Empreinte;
    default:
        erreurEntree(etape, marque);
    }
}

QVariant valeurTexte(TypeEntree type, const QString& texte) {
    if (texte == QLatin1String("NULL"))
        return QVariant();
    switch (type) {
    case TypeEntree::Entier:
        return texte.toInt();
    case TypeEntree::Reel:
        return texte.toDouble();
    default:
        return texte;
    }
}

} // namespace

GroupeImport EtapeImport::groupe() const {
    int debut = 1;
    for (int g = 0; g < kNbGroupesImport - 1; ++g) {
        debut += kTaillesGroupes[g];
        if (numero < debut)
            return GroupeImport(g);
    }
    return GroupeImport::Compta;
}

std::vector<EntreeImport> EtapeImport::Entrees() const {
    std::vector<EntreeImport> resultat;
    for (const QString& brut : QString::fromUtf8(entrees).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString texte = brut.trimmed();
        EntreeImport e;
        qsizetype fin = texte.indexOf(QRegularExpression(QStringLiteral("[:=?<]")));
        e.nom = texte.left(fin < 0 ? texte.size() : fin);
        e.colonne = e.nom;
        texte = fin < 0 ? QString() : texte.mid(fin);
        if (texte.startsWith(QLatin1Char('<'))) {
            fin = texte.indexOf(QRegularExpression(QStringLiteral("[:=?]")));
            e.colonne = texte.mid(1, fin < 0 ? -1 : fin - 1);
            texte = fin < 0 ? QString() : texte.mid(fin);
        }
        if (texte.startsWith(QLatin1Char(':'))) {
            e.type = typeEntree(*this, texte.size() > 1 ? texte.at(1) : QChar());
            texte = texte.mid(2);
        }
        if (texte.startsWith(QLatin1Char('='))) {
            const QString v = texte.mid(1);
            e.origine =
                v == QLatin1String("@RAISON") ? OrigineEntree::RaisonSociale : OrigineEntree::Constante;
            if (e.origine == OrigineEntree::Constante)
                e.valeur = valeurTexte(e.type, v);
        } else if (texte.startsWith(QLatin1Char('?'))) {
            const QString v = texte.mid(1);
            e.origine = OrigineEntree::ParNom;
            e.valeur = v == QLatin1String("@MGR") ? QVariant() : valeurTexte(e.type, v);
            if (v == QLatin1String("@MGR"))
                e.origine = OrigineEntree::OutreMer;
        } else if (!texte.isEmpty()) {
            erreurEntree(*this, brut);
        }
        if (e.nom.isEmpty() || e.colonne.isEmpty())
            erreurEntree(*this, brut);
        resultat.push_back(std::move(e));
    }
    return resultat;
}

QStringList EtapeImport::ColonnesExigees() const {
    QStringList colonnes;
    for (const EntreeImport& e : Entrees())
        if (e.origine == OrigineEntree::Colonne)
            colonnes << e.colonne;
    // The company name is read from the older company row.
    if (table && QLatin1String(table) == QLatin1String("ENTREPRISE") &&
        !colonnes.contains(QStringLiteral("ENT_RAISOC")))
        colonnes.prepend(QStringLiteral("ENT_RAISOC"));
    // "T" for the overseas departments is worked out from the company's own columns.
    for (const EntreeImport& e : Entrees())
        if (e.origine == OrigineEntree::OutreMer)
            for (const char* c : {"ENT_DOM", "ENT_CP"})
                if (!colonnes.contains(QLatin1String(c)))
                    colonnes << QLatin1String(c);
    return colonnes;
}

std::span<const EtapeImport> EtapesEditionEntree() {
    return kEtapesEntree;
}

std::span<const EtapeImport> EtapesEditionSuperieure() {
    static const std::vector<EtapeImport> etapes = etapesSuperieure();
    return etapes;
}

std::vector<int> TaillesGroupes(std::span<const EtapeImport> etapes) {
    std::vector<int> tailles(kNbGroupesImport, 0);
    for (const EtapeImport& e : etapes)
        ++tailles[size_t(e.groupe())];
    return tailles;
}
