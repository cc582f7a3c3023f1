/*
 * Checks how the settings objects load their values and how their setters change them. An object
 * reads its table, or the user settings for the folders, when it is constructed, so a test has to
 * write the rows first and build the object afterwards. Most tests describe an object as a list of
 * CHAMP entries that the champs helpers check with no row, with a filled row and through the
 * setters. The others cover single rules: dependent fields, colour and chart texts, sealed secrets
 * and the search of an entity by name.
 */
#include "common/core/Numerotation.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ChampsParametres.h"
#include "settings/objects/CouleurFact.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "settings/objects/TParamMEP.h"
#include "settings/objects/TParamScan.h"
#include "settings/objects/TParamTailleLogo.h"
#include "settings/objects/TPrefixe.h"
#include "support/PrincipalTestDatabase.h"

#include <QSettings>
#include <gtest/gtest.h>

using champs::Autres;
using champs::dt;

namespace {

// The test framework builds a new instance for each test, so each one starts from its own database
// and rows changed by one are not seen by the next.
class ObjetsParametres : public ::testing::Test {
protected:
    void SetUp() override {
        // Colours beyond the five of a new database, one of each way of writing them.
        db().executeScript(QStringLiteral("INSERT INTO COULEUR_FACT (ID, COULEUR) VALUES (5, 'clRed');"
                                          "INSERT INTO COULEUR_FACT (ID, COULEUR) VALUES (6, '255');"
                                          "INSERT INTO COULEUR_FACT (ID, COULEUR) VALUES (7, '$00123456');"
                                          "INSERT INTO COULEUR_FACT (ID, COULEUR) VALUES (8, 'clSkyBlue');"));
    }
    FbDriver::FbConnection& db() { return fixture.db().Connection(); }
    PrincipalTestDatabase fixture{PrincipalTestDatabase::Parametres::Absents};
};

constexpr uint kCouleur0 = 0xFFE8D0; // identifier 0 of a new database, what an empty column reads

// A CHAMP entry gives the property, its column, the value stored, the value the getter must return
// for it, and the value returned when there is no row. PREV_LIB, for instance, stores "F", reads
// false, and is true without a row. In this list the last two values differ in each entry, so a
// getter that ignores its column is caught.
TEST_F(ObjetsParametres, TEntreprise_EmptyAndFilledRowsAndEverySetter) {
    using T = TEntreprise;
    // Sealed once and used both as the stored and as the expected value: the object has to hand
    // the sealed text back unchanged.
    const QString scelle = SecretStore::seal(QStringLiteral("secret-urssaf"));
    // Some entries depend on others in the same row. The declaration and approval numbers and
    // dates count only with their SP_AGR flag, and the credentials only with SP_CONNEXION_URSSAF,
    // so these flags are "T" here. SpAgrement has no column of its own and follows from the flags.
    // The two SP_DATE columns are stored with a time, 9:15 and 14:30, and read back as the day
    // alone.
    const std::vector<champs::Champ<T>> liste = {
        CHAMP(T, EntAutoEntrepreneur, "ENTREPRISE.ENT_AUTO_ENTREPRENEUR", "T", true, false),
        CHAMP(T, Accre, "ENTREPRISE.ACCRE", "T", true, false),
        CHAMP(T, PrevLib, "ENTREPRISE.PREV_LIB", "F", false, true),
        CHAMP(T, DtDebutAct, "ENTREPRISE.DT_DEBUT_ACT", dt(2019, 4, 1), dt(2019, 4, 1), QDateTime()),
        CHAMP(T, BanqueDefaut, "BANQUE.RBA_NOM", "Banque du Port", "Banque du Port", ""),
        CHAMP(T, EntMail, "ENTREPRISE.ENT_MAIL", "contact@lune.fr", "contact@lune.fr", ""),
        CHAMP(T, EntRaisoc, "ENTREPRISE.ENT_RAISOC", "Atelier Lune", "Atelier Lune", ""),
        CHAMP(T, Activite, "ENTREPRISE.ACTIVITE", 4, 4, -1),
        CHAMP(T, ExerciceDefaut, "EXERCICES.ID", 3, "3", ""),
        CHAMP(T, EntDom, "ENTREPRISE.ENT_DOM", "T", true, false),
        CHAMP(T, EntMgr, "ENTREPRISE.ENT_MGR", "T", true, false),
        CHAMP(T, EntSiret, "ENTREPRISE.ENT_SIRET", "73282932000074", "73282932000074", ""),
        CHAMP(T, EntNaf, "ENTREPRISE.ENT_NAF", "6201Z", "6201Z", ""),
        CHAMP(T, EnqSatif, "ENTREPRISE.ENQ_SATIF", "T", true, false),
        CHAMP(T, InfoTva, "ENTREPRISE.INFO_TVA", "T", true, false),
        CHAMP(T, EntCape, "ENTREPRISE.ENT_CAPE", "T", true, false),
        CHAMP(T, EntCapeRaisoc, "ENTREPRISE.ENT_CAPE_RAISOC", "Coopérative Sud", "Coopérative Sud", ""),
        CHAMP(T, EntCapeSiege, "ENTREPRISE.ENT_CAPE_SIEGE", "Montpellier", "Montpellier", ""),
        CHAMP(T, EntCapeDateFin, "ENTREPRISE.ENT_CAPE_DATE_FIN", dt(2025, 6, 30), dt(2025, 6, 30),
              QDateTime()),
        CHAMP(T, SpAgrement, nullptr, QVariant(), true, false),
        CHAMP(T, SpAttestation, "SERV_PERS.SP_ATTESTATION", "T", true, false),
        CHAMP(T, SpAgrSimple, "SERV_PERS.SP_AGR_SIMPLE", "T", true, false),
        CHAMP(T, SpAgrQualite, "SERV_PERS.SP_AGR_QUALITE", "T", true, false),
        CHAMP(T, SpNumAgrSimple, "SERV_PERS.SP_NUM_AGR_SIMPLE", "SAP123456789", "SAP123456789", ""),
        CHAMP(T, SpNumAgrQualite, "SERV_PERS.SP_NUM_AGR_QUALITE", "AGR-42", "AGR-42", ""),
        CHAMP(T, SpDateAgrSimple, "SERV_PERS.SP_DATE_AGR_SIMPLE", dt(2020, 2, 3, 9, 15), QDate(2020, 2, 3),
              QDate()),
        CHAMP(T, SpDateAgrQualite, "SERV_PERS.SP_DATE_AGR_QUALITE", dt(2021, 3, 12, 14, 30),
              QDate(2021, 3, 12), QDate()),
        CHAMP(T, SpIntervenant, "SERV_PERS.SP_INTERVENANT", "IN00001", "IN00001", ""),
        CHAMP(T, NumRcs, "ENTREPRISE.NUM_RCS", "RCS Lyon 732 829 320", "RCS Lyon 732 829 320", ""),
        CHAMP(T, NumRm, "ENTREPRISE.NUM_RM", "RM 69 456", "RM 69 456", ""),
        CHAMP(T, EntAssPro, "ENTREPRISE.ENT_ASS_PRO", "T", true, false),
        CHAMP(T, EntAssRaisoc, "ENTREPRISE.ENT_ASS_RAISOC", "Assur Pro", "Assur Pro", ""),
        CHAMP(T, EntAssAdr, "ENTREPRISE.ENT_ASS_ADR", "1 rue du Port, Marseille", "1 rue du Port, Marseille",
              ""),
        CHAMP(T, EntAssNumContrat, "ENTREPRISE.ENT_ASS_NUMCONTRAT", "C-778", "C-778", ""),
        CHAMP(T, EntAssCouv, "ENTREPRISE.ENT_ASS_COUV", "France", "France", ""),
        CHAMP(T, EntAlsace, "ENTREPRISE.ENT_ALSACE", "T", true, false),
        CHAMP(T, EntMoselle, "ENTREPRISE.ENT_MOSELLE", "T", true, false),
        CHAMP(T, EntFormateur, "ENTREPRISE.ENT_FORMATEUR", "T", true, false),
        CHAMP(T, NumFormateur, "ENTREPRISE.NUM_FORMATEUR", "11 75 12345 75", "11 75 12345 75", ""),
        CHAMP(T, ActivitePrinc, "ENTREPRISE.ACTIVITE_PRINC", "A", "A", ""),
        CHAMP(T, SpConnexionUrssaf, "SERV_PERS.SP_CONNEXION_URSSAF", "T", true, false),
        CHAMP(T, ClientId, "SERV_PERS.CLIENT_ID", "client-1", "client-1", ""),
        CHAMP(T, ClientSecret, "SERV_PERS.CLIENT_SECRET", scelle, scelle, ""),
        CHAMP(T, SpFacturationMens, "SERV_PERS.SP_FACTURATION_MENS", "T", true, false),
        CHAMP(T, SpJourFacturation, "SERV_PERS.SP_JOUR_FACTURATION", 15, 15, 1),
        CHAMP(T, SpDescriptionSap, "SERV_PERS.SP_DESCRIPTION_SAP", "F", false, true),
        CHAMP(T, SpCooperativeSap, "SERV_PERS.SP_COOPERATIVE_SAP", "T", true, false),
        CHAMP(T, SpAssociationSap, "SERV_PERS.SP_ASSOCIATION_SAP", "T", true, false),
    };
    // Columns that the rows need but no entry tests. Without RBA_DEFAUT and EX_DEFAULT set to "T"
    // the account and the year would not be picked as the defaults, and BanqueDefaut and
    // ExerciceDefaut would read as empty.
    const Autres autres = {
        {"SERV_PERS", {{"ID", 1}}}, {"BANQUE", {{"RBA_DEFAUT", "T"}}}, {"EXERCICES", {{"EX_DEFAULT", "T"}}}};
    // The object is passed as a function that builds it, because it loads on construction: an
    // instance made too early would keep the values of the empty tables.
    champs::verifierObjet<T>(db(), liste, autres, [] { return T(); });
    // The secret stays sealed in the object; its clear text comes only on demand.
    TEntreprise ent;
    EXPECT_FALSE(ent.ClientSecret().contains("secret-urssaf"));
    EXPECT_EQ(ent.ClientSecretEnClair(), "secret-urssaf");
}

TEST_F(ObjetsParametres, TParamEdt_EmptyAndFilledRowsAndEverySetter) {
    using T = TParamEdt;
    // Most flags are texts where "T" is true. IMP_RIB_IBAN is the exception: a number, with 1 read
    // as false, and true when there is no row.
    const std::vector<champs::Champ<T>> liste = {
        CHAMP(T, BottomMargin, "PARAM_EDT.BOTTOM_MARGIN", 12.5, 12.5, 0.0),
        CHAMP(T, TopMargin, "PARAM_EDT.TOP_MARGIN", 8.25, 8.25, 0.0),
        CHAMP(T, PreImprime, "PARAM_EDT.PRE_IMPRIME", "T", true, false),
        CHAMP(T, LogoEntreprise, "PARAM_EDT.LOGO_ENTREPRISE", "T", true, false),
        CHAMP(T, BlockAdresse, "PARAM_EDT.BLOCK_ADRESSE", "T", true, false),
        CHAMP(T, MembreCga, "PARAM_EDT.MEMBRE_CGA", "T", true, false),
        CHAMP(T, InscritRcs, "PARAM_EDT.INSCRIT_RCS", "T", true, false),
        CHAMP(T, InscritRm, "PARAM_EDT.INSCRIT_RM", "T", true, false),
        CHAMP(T, TvaNonApplic, "PARAM_EDT.TVA_NON_APPLIC", "T", true, false),
        CHAMP(T, SiretNaf, "PARAM_EDT.SIRET_NAF", "T", true, false),
        CHAMP(T, Art441, "PARAM_EDT.ART_441", "T", true, false),
        CHAMP(T, ImpVirement, "PARAM_EDT.IMP_VIREMENT", "T", true, false),
        CHAMP(T, ImpRibIban, "PARAM_EDT.IMP_RIB_IBAN", 1, false, true),
        CHAMP(T, AssPro, "PARAM_EDT.ASS_PRO", "T", true, false),
        CHAMP(T, ImpEnt, "PARAM_EDT.IMP_ENT", "T", true, false),
        CHAMP(T, ImpAcompte, "PARAM_EDT.IMP_ACOMPTE", "T", true, false),
        CHAMP(T, ImpRgltHorsAcpt, "PARAM_EDT.IMP_RGLTHORSACPT", "T", true, false),
        CHAMP(T, ImpDateEdition, "PARAM_EDT.IMP_DATEEDITION", "T", true, false),
        CHAMP(T, ImpArtLibCourt, "PARAM_EDT.IMP_ARTLIBCOURT", "T", true, false),
        CHAMP(T, ImprimantePdf, "PARAM_EDT.IMPRIMANTE_PDF", "PDFCreator", "PDFCreator", ""),
        CHAMP(T, UtilImpPdf, "PARAM_EDT.UTIL_IMP_PDF", "T", true, false),
        CHAMP(T, ImpInitCa, "PARAM_EDT.IMP_INIT_CA", "T", true, false),
    };
    champs::verifierObjet<T>(db(), liste, {{"PARAM_EDT", {{"ID", 1}}}}, [] { return T(); });
}

TEST_F(ObjetsParametres, TParamGeneraux_EmptyAndFilledRowsAndEverySetter) {
    using T = TParamGeneraux;
    // Several entries are converted on loading. CHARTTYPE stores a text and reads as a code,
    // "CtStackedBar" giving 11. The ID_COULEUR columns store an identifier and read as the colour
    // of that row, so 5 and 6 both give 0x0000FF. CHOIX_PERIODE stays the text "T" and is no flag.
    // PREF_CLI_VAL is read only because PREF_CLI is "T" in the same row. 3Dec names its getter
    // apart, since a C++ name cannot begin with a digit.
    const std::vector<champs::Champ<T>> liste = {
        CHAMP(T, OpeConfSupp, "PARAM_GENE_APPLI.OPE_CONF_SUPP", "T", true, false),
        CHAMP(T, AppBulleAide, "PARAM_GENE_APPLI.APP_BULLE_AIDE", "T", true, false),
        CHAMP(T, AppMdp, "PARAM_GENE_APPLI.APP_MDP", "T", true, false),
        CHAMP(T, AppCreatCliAuto, "PARAM_GENE_APPLI.APP_CREAT_CLI_AUTO", "T", true, false),
        CHAMP(T, AppAlerteFact, "PARAM_GENE_APPLI.APP_ALERTE_FACT", "T", true, false),
        CHAMP(T, EpureNoteAuto, "PARAM_GENE_APPLI.EPURE_NOTE_AUTO", "T", true, false),
        CHAMP(T, SvgAuto, "PARAM_GENE_APPLI.SVG_AUTO", "T", true, false),
        CHAMP(T, SvgAutoFerme, "PARAM_GENE_APPLI.SVG_AUTO_FERME", "T", true, false),
        CHAMP(T, SvgAutoRappel, "PARAM_GENE_APPLI.SVG_AUTO_RAPPEL", "T", true, false),
        CHAMP(T, SvgAutoNbJours, "PARAM_GENE_APPLI.SVG_AUTO_NB_JOURS", 7, 7, 0),
        CHAMP(T, SvgDateDernSvg, "PARAM_GENE_APPLI.SVG_DATE_DERN_SVG", dt(2024, 5, 6, 18, 30),
              dt(2024, 5, 6, 18, 30), QDateTime()),
        CHAMP(T, SvgDateDernRest, "PARAM_GENE_APPLI.SVG_DATE_DERN_REST", dt(2024, 1, 2, 8), dt(2024, 1, 2, 8),
              QDateTime()),
        CHAMP(T, AppFraisPort, "PARAM_GENE_APPLI.APP_FRAIS_PORT", "T", true, false),
        CHAMP(T, EcoPart, "PARAM_GENE_APPLI.ECO_PART", "T", true, false),
        CHAMP(T, Escompte, "PARAM_GENE_APPLI.ESCOMPTE", "T", true, false),
        CHAMP(T, FraisDossier, "PARAM_GENE_APPLI.FRAIS_DOSSIER", "T", true, false),
        CHAMP(T, NlTxPen, "PARAM_GENE_APPLI.NL_TX_PEN", 10.5, 10.5, 0.0),
        CHAMP(T, SousTotFact, "PARAM_GENE_APPLI.SOUS_TOT_FACT", "T", true, false),
        CHAMP(T, PrefCli, "PARAM_GENE_APPLI.PREF_CLI", "T", true, false),
        CHAMP(T, PrefCliVal, "PARAM_GENE_APPLI.PREF_CLI_VAL", "CL", "CL", ""),
        CHAMP(T, PrefCliNb, "PARAM_GENE_APPLI.PREF_CLI_NB", 7, 7, 0),
        CHAMP(T, NumDepCli, "PARAM_GENE_APPLI.NUM_DEP_CLI", 500, 500, 0),
        CHAMP(T, ViewProspect, "PARAM_GENE_APPLI.VIEW_PROSPECT", "T", true, false),
        CHAMP(T, ChoixPeriode, "PARAM_GENE_APPLI.CHOIX_PERIODE", "T", "T", ""),
        CHAMP(T, PourcAcompte, "PARAM_GENE_APPLI.POURC_ACOMPTE", 30.0, 30.0, 0.0),
        CHAMP(T, ChartType, "PARAM_GENE_APPLI.CHARTTYPE", "CtStackedBar", 11, 3),
        CHAMP(T, GraphCumul, "PARAM_GENE_APPLI.GRAPH_CUMUL", "T", true, false),
        CHAMP(T, Graph3D, "PARAM_GENE_APPLI.GRAPH_3D", "T", true, false),
        CHAMP(T, CouleurFact, "PARAM_GENE_APPLI.ID_COULEUR_FACT", 1, 0xE7D6FFu, kCouleur0),
        CHAMP(T, CouleurDev, "PARAM_GENE_APPLI.ID_COULEUR_DEV", 2, 0xBAE0FFu, kCouleur0),
        CHAMP(T, CouleurAcp, "PARAM_GENE_APPLI.ID_COULEUR_ACP", 3, 0xD6F0D6u, kCouleur0),
        CHAMP(T, CouleurAav, "PARAM_GENE_APPLI.ID_COULEUR_AAV", 4, 0xE4E3E2u, kCouleur0),
        CHAMP(T, CouleurAac, "PARAM_GENE_APPLI.ID_COULEUR_AAC", 5, 0x0000FFu, kCouleur0),
        CHAMP(T, CouleurBdc, "PARAM_GENE_APPLI.ID_COULEUR_BDC", 6, 0x0000FFu, kCouleur0),
        CHAMP(T, CouleurBdcFou, "PARAM_GENE_APPLI.ID_COULEUR_BDC_FOU", 7, 0x123456u, kCouleur0),
        CHAMP(T, CouleurContrat, "PARAM_GENE_APPLI.ID_COULEUR_CONTRAT", 8, 0xF0CAA6u, kCouleur0),
        CHAMP_LU(T, 3Dec, Get3Dec, "PARAM_GENE_APPLI.PARAM_GENE_APPLI_3_DEC", "T", true, false),
        CHAMP(T, MultiLingue, "PARAM_GENE_APPLI.MULTI_LINGUE", "T", true, false),
        CHAMP(T, ParamIk, "PARAM_GENE_APPLI.PARAM_IK", "T", true, false),
        CHAMP(T, MethodeParamIk, "PARAM_GENE_APPLI.METHODE_PARAM_IK", 1, 1, 0),
        CHAMP(T, MontantIkKm, "PARAM_GENE_APPLI.MONTANT_IK_KM", 0.636, 0.636, 0.0),
        CHAMP(T, IkAr, "PARAM_GENE_APPLI.IK_AR", "T", true, false),
        CHAMP(T, EdtMargeLogo, "PARAM_GENE_APPLI.EDT_MARGE_LOGO", "T", true, false),
        CHAMP(T, EdtMargeAdr, "PARAM_GENE_APPLI.EDT_MARGE_ADR", "T", true, false),
        CHAMP(T, SaiManCliCode, "PARAM_GENE_APPLI.SAI_MAN_CLI_CODE", "T", true, false),
        CHAMP(T, SvgLimit, "PARAM_GENE_APPLI.SVG_LIMIT", "T", true, false),
        CHAMP(T, SvgLimitJours, "PARAM_GENE_APPLI.SVG_LIMIT_JOURS", 90, 90, 0),
        CHAMP(T, DupliCom, "PARAM_GENE_APPLI.DUPLI_COM", "T", true, false),
        CHAMP(T, DevToFactCom, "PARAM_GENE_APPLI.DEV_TO_FACT_COM", "T", true, false),
        CHAMP(T, EdtBordereau, "PARAM_GENE_APPLI.EDT_BORDEREAU", "T", true, false),
        CHAMP(T, MajCommune, "PARAM_GENE_APPLI.MAJ_COMMUNE", "T", true, false),
        CHAMP(T, ArtPuUnique, "PARAM_GENE_APPLI.ART_PU_UNIQUE", "T", true, false),
        CHAMP(T, TauxMarge, "PARAM_GENE_APPLI.TAUX_MARGE", 25.5, 25.5, 0.0),
        CHAMP(T, RemFdd, "PARAM_GENE_APPLI.REM_FDD", "T", true, false),
        CHAMP(T, RemFdp, "PARAM_GENE_APPLI.REM_FDP", "T", true, false),
        CHAMP(T, DateEncaissement, "PARAM_GENE_APPLI.DATE_ENCAISSEMENT", "T", true, false),
        CHAMP(T, ReplaceFichier, "PARAM_GENE_APPLI.REPLACE_FICHIER", "T", true, false),
        CHAMP(T, IkInter, "PARAM_GENE_APPLI.IK_INTER", "T", true, false),
        CHAMP(T, CalculAuto, "PARAM_GENE_APPLI.CALCUL_AUTO", "T", true, false),
        CHAMP(T, SaisieEnMasse, "PARAM_GENE_APPLI.SAISIE_EN_MASSE", "T", true, false),
        CHAMP(T, Famille, "PARAM_GENE_APPLI.FAMILLE", "T", true, false),
        CHAMP(T, SousFamille, "PARAM_GENE_APPLI.SOUS_FAMILLE", "T", true, false),
        CHAMP(T, SaisieReference, "PARAM_GENE_APPLI.SAISIE_REFERENCE", "T", true, false),
        CHAMP(T, ConfAnnulation, "PARAM_GENE_APPLI.CONF_ANNULATION", "T", true, false),
        CHAMP(T, MultiEntites, "PARAM_GENE_APPLI.MULTI_ENTITES", "T", true, false),
        CHAMP(T, MasquerTdbOuverture, "PARAM_GENE_APPLI.MASQUER_TDB_OUVERTURE", "T", true, false),
        CHAMP(T, MenuStyle, "PARAM_GENE_APPLI.MENU_STYLE", 13, 13, 0),
        CHAMP(T, GestionTs, "PARAM_GENE_APPLI.GESTION_TS", "T", true, false),
        CHAMP(T, MontantTs, "PARAM_GENE_APPLI.MONTANT_TS", 1.65, 1.65, 0.0),
        CHAMP(T, TaxeAdd, "PARAM_GENE_APPLI.TAXE_ADD", "T", true, false),
        CHAMP(T, MontantTa, "PARAM_GENE_APPLI.MONTANT_TA", 0.17, 0.17, 0.0),
        CHAMP(T, FontName, "PARAM_GENE_APPLI.FONT_NAME", "DejaVu Sans", "DejaVu Sans", ""),
        CHAMP(T, GenContrat, "PARAM_GENE_APPLI.GEN_CONTRAT", "T", true, false),
        CHAMP(T, GenContratDebut, "PARAM_GENE_APPLI.GEN_CONTRAT_DEBUT", 5, 5, 0),
        CHAMP(T, GenContratFin, "PARAM_GENE_APPLI.GEN_CONTRAT_FIN", 10, 10, 0),
        CHAMP(T, Proforma, "PARAM_GENE_APPLI.PROFORMA", "T", true, false),
        CHAMP(T, ImpCommentaire, "PARAM_GENE_APPLI.IMP_COMMENTAIRE", "T", true, false),
    };
    champs::verifierObjet<T>(db(), liste, {{"PARAM_GENE_APPLI", {{"ID", 1}}}}, [] { return T(); });
    // The hand-typed client codes are also the program's shared flag.
    EXPECT_TRUE(WSaisieManuelleCli);
    db().executeSql("UPDATE PARAM_GENE_APPLI SET SAI_MAN_CLI_CODE = 'F'");
    // Nothing is read from this object: building it is enough to bring the shared flag back to
    // false.
    TParamGeneraux sans;
    EXPECT_FALSE(WSaisieManuelleCli);
}

TEST_F(ObjetsParametres, TPrefixe_EmptyAndFilledRowsAndEverySetter) {
    using T = TPrefixe;
    // The LgNum values are lengths worked out from the prefix: its characters plus 5. "AC-" gives
    // 3 + 5 = 8, "AV-MMAAAA-" gives 10 + 5 = 15 and an absent row 0 + 5 = 5. The exact word
    // "Manuelle" gives 15 instead, while "manuelle" is counted like any prefix, 8 + 5 = 13. The
    // LIBELLE texts lose the spaces around them.
    const std::vector<champs::Champ<T>> liste = {
        CHAMP(T, DurValDev, "PREFIXE.DF_DUR_VAL_DEV", 30, 30, 0),
        CHAMP(T, LgNumFA, "PREFIXE.PREF_FACT", "Manuelle", 15, 5),
        CHAMP(T, LgNumDV, "PREFIXE.PREF_DEV", "DV-AAAA-", 13, 5),
        CHAMP(T, LgNumAC, "PREFIXE.PREF_FACT_D", "AC-", 8, 5),
        CHAMP(T, LgNumAV, "PREFIXE.PREF_FACT_AV", "AV-MMAAAA-", 15, 5),
        CHAMP(T, LgNumAA, "PREFIXE.PREF_FACT_AA", "AA-AAAAMM-", 15, 5),
        CHAMP(T, DurValBdc, "PREFIXE.DF_DUR_VAL_BDC", 15, 15, 0),
        CHAMP(T, LgNumBC, "PREFIXE.PREF_BDC", "BC-", 8, 5),
        CHAMP(T, LgNumCF, "PREFIXE.PREF_BDC_FOU", "CF-AAAA-", 13, 5),
        CHAMP(T, LgNumCO, "PREFIXE.PREF_CONTRAT", "manuelle", 13, 5),
        CHAMP(T, LibelleDevis, "PREFIXE.LIBELLE_DEVIS", "  Devis estimatif ", "Devis estimatif", ""),
        CHAMP(T, LibelleBC, "PREFIXE.LIBELLE_BC", "Bon de commande", "Bon de commande", ""),
        CHAMP(T, LibelleCF, "PREFIXE.LIBELLE_CF", " Commande fournisseur", "Commande fournisseur", ""),
    };
    champs::verifierObjet<T>(db(), liste, {{"PREFIXE", {{"ID", 1}}}}, [] { return T(); });
    // The manual entry flags are globals set when the prefixes are loaded, like the one for the
    // client codes.
    EXPECT_TRUE(WSaisieManuelleFA);
    EXPECT_FALSE(WSaisieManuelleCO); // the word in lower case is a pattern
}

TEST_F(ObjetsParametres, TChemins_FoldersOfTheSettingsKeyAndEverySetter) {
    using T = TChemins;
    // A folder with no key of its own reads as the work folder, so this path is the expected empty
    // value of each entry.
    const QString defaut = WorkFolder::path();
    // Here the second name in an entry is the getter and the text after it is a key of the Chemins
    // section, not a column. "/d/factures" has no final slash on purpose of the comparison: it
    // must come back as stored, with nothing added.
    std::vector<champs::Champ<T>> liste = {
        CHAMP_LU(T, ChemDevis, WChemDevis, "Devis", "/d/devis/", "/d/devis/", defaut),
        CHAMP_LU(T, ChemFacture, WChemFacture, "Factures", "/d/factures", "/d/factures", defaut),
        CHAMP_LU(T, ChemAvoir, WChemAvoir, "Avoirs", "/d/avoirs/", "/d/avoirs/", defaut),
        CHAMP_LU(T, ChemAcompte, WChemAcompte, "Acomptes", "/d/acomptes/", "/d/acomptes/", defaut),
        CHAMP_LU(T, ChemAAcompte, WChemAAcompte, "Avoirs Acomptes", "/d/aa/", "/d/aa/", defaut),
        CHAMP_LU(T, ChemResultat, WChemResultat, "Résultats", "/d/résultats/", "/d/résultats/", defaut),
        CHAMP_LU(T, ChemContact, WChemContact, "Contacts", "/d/contacts/", "/d/contacts/", defaut),
        CHAMP_LU(T, ChemSauveg, WChemSauveg, "Sauvegarde", "/d/sauvegarde/", "/d/sauvegarde/", defaut),
        CHAMP_LU(T, ChemBdC, WChemBdC, "Bons de commandes", "/d/bdc/", "/d/bdc/", defaut),
        CHAMP_LU(T, ChemBdCFou, WChemBdcFou, "Commandes Fournisseurs", "/d/cf/", "/d/cf/", defaut),
        CHAMP_LU(T, ChemExportXls, WChemExportXls, "Exports Excel", "/d/xls/", "/d/xls/", defaut),
        CHAMP_LU(T, ChemContrat, WChemContrat, "Contrats", "/d/contrats/", "/d/contrats/", defaut),
    };
    // Has to run before the keys are written below, since it checks the values read while the
    // section is still empty.
    champs::verifierValeurs(liste, T(), true);
    {
        // The keys and values are taken from the list itself, so a folder added to it is written
        // and checked with no other change. The names are decoded as UTF-8 because some of them,
        // like "Résultats", have accents.
        auto s = UserSettings::open();
        s->beginGroup(QStringLiteral("Chemins"));
        for (const auto& c : liste)
            s->setValue(QString::fromUtf8(c.colonne), c.stocke);
    }
    // Built after the keys are written, because the folders are read on construction. The setters
    // are then checked from these loaded values.
    const T lu;
    champs::verifierValeurs(liste, lu, false);
    champs::verifierSetters(liste, lu);
}

TEST_F(ObjetsParametres, SmallObjects_EmptyAndFilledRowsAndEverySetter) {
    {
        using T = TParamImp;
        // The values without a row are not all zero or false here: ImpValDef is "P" and
        // PdfMentions is true. The latter is therefore stored as "F", the only value that shows
        // the column is read.
        const std::vector<champs::Champ<T>> liste = {
            CHAMP(T, ImpValDef, "IMPRESSION.IMP_VAL_DEF", "I", "I", "P"),
            CHAMP(T, ImpEnvoiMail, "IMPRESSION.IMP_ENVOI_MAIL", "T", true, false),
            CHAMP(T, ImpNoirEtBlanc, "IMPRESSION.IMP_NOIR_ET_BLANC", "T", true, false),
            CHAMP(T, PdfMentions, "IMPRESSION.PDF_MENTIONS", "F", false, true),
            CHAMP(T, PdfNoirEtBlanc, "IMPRESSION.PDF_NOIR_ET_BLANC", "T", true, false),
        };
        champs::verifierObjet<T>(db(), liste, {{"IMPRESSION", {{"ID", 1}}}}, [] { return T(); });
    }
    {
        using T = TParamMEP;
        // No further column is passed for this table, unlike IMPRESSION above, which also gets an
        // ID. MepPoliceHeader is true without a row, so it is tested with "F".
        const std::vector<champs::Champ<T>> liste = {
            CHAMP(T, MepTableau, "PARAM_MEP_EDT.MEP_TABLEAU", "T", true, false),
            CHAMP(T, MepHeader, "PARAM_MEP_EDT.MEP_HEADER", "T", true, false),
            CHAMP(T, MepRecap, "PARAM_MEP_EDT.MEP_RECAP", "T", true, false),
            CHAMP(T, MepModpai, "PARAM_MEP_EDT.MEP_MODPAI", "T", true, false),
            CHAMP(T, MepChoix, "PARAM_MEP_EDT.MEP_CHOIX", 1, 1, 0),
            CHAMP(T, MepPoliceHeader, "PARAM_MEP_EDT.MEP_POLICE_HEADER", "F", false, true),
            CHAMP(T, MepVirement, "PARAM_MEP_EDT.MEP_VIREMENT", "T", true, false),
        };
        champs::verifierObjet<T>(db(), liste, {}, [] { return T(); });
    }
    {
        using T = TParamScan;
        // Without a row the resolution is 300 and the intent 0; the stored 600 and 1 differ from
        // both.
        const std::vector<champs::Champ<T>> liste = {
            CHAMP(T, Dpi, "PARAM_SCAN.DPI", 600, 600, 300),
            CHAMP(T, Intent, "PARAM_SCAN.INTENT", 1, 1, 0),
        };
        champs::verifierObjet<T>(db(), liste, {}, [] { return T(); });
    }
    {
        using T = TParamFidelite;
        // The two rules do not share their empty values: FidModeCalc1 and FidRgCalcul1 read -1
        // without a row, FidModeCalc2 and FidRgCalcul2 read 0. FidRgCalcul2 comes from the column
        // FIG_RG_CALCUL_2, whose spelling differs from its neighbours and has to be kept as it
        // stands.
        const std::vector<champs::Champ<T>> liste = {
            CHAMP(T, FidActif1, "PARAM_FIDELITE.FID_ACTIF_1", "T", true, false),
            CHAMP(T, FidDateDebut1, "PARAM_FIDELITE.FID_DATE_DEBUT_1", dt(2023, 1, 1), dt(2023, 1, 1),
                  QDateTime()),
            CHAMP(T, FidNbPoints1, "PARAM_FIDELITE.FID_NB_POINTS_1", 2, 2, 0),
            CHAMP(T, FidMontant1, "PARAM_FIDELITE.FID_MONTANT_1", 10.0, 10.0, 0.0),
            CHAMP(T, FidNbTotPoints1, "PARAM_FIDELITE.FID_NB_TOT_POINTS_1", 100, 100, 0),
            CHAMP(T, FidModeCalc1, "PARAM_FIDELITE.FID_MODE_CALC_1", 1, 1, -1),
            CHAMP(T, FidRemise1, "PARAM_FIDELITE.FID_REMISE_1", 7.50, 7.5, 0.0),
            CHAMP(T, FidRgCalcul1, "PARAM_FIDELITE.FID_RG_CALCUL_1", 0, 0, -1),
            CHAMP(T, FidActif2, "PARAM_FIDELITE.FID_ACTIF_2", "T", true, false),
            CHAMP(T, FidDateDebut2, "PARAM_FIDELITE.FID_DATE_DEBUT_2", dt(2023, 7, 1), dt(2023, 7, 1),
                  QDateTime()),
            CHAMP(T, FidNbFactures2, "PARAM_FIDELITE.FID_NB_FACTURES_2", 5, 5, 0),
            CHAMP(T, FidModeCalc2, "PARAM_FIDELITE.FID_MODE_CALC_2", 1, 1, 0),
            CHAMP(T, FidRemise2, "PARAM_FIDELITE.FID_REMISE_2", 12.75, 12.75, 0.0),
            CHAMP(T, FidRgCalcul2, "PARAM_FIDELITE.FIG_RG_CALCUL_2", 1, 1, 0),
            CHAMP(T, FidRgArrondiSup1, "PARAM_FIDELITE.FID_RG_ARRONDI_SUP_1", "F", false, true),
            CHAMP(T, FidValide1, "PARAM_FIDELITE.FID_VALIDE_1", 12, 12, 0),
            CHAMP(T, FidValide2, "PARAM_FIDELITE.FID_VALIDE_2", 24, 24, 0),
        };
        champs::verifierObjet<T>(db(), liste, {{"PARAM_FIDELITE", {{"ID", 1}}}}, [] { return T(); });
    }
    {
        using T = TParamTailleLogo;
        // The size without a row is 150 by 300, so the stored 220 by 90 cannot be mistaken for it.
        const std::vector<champs::Champ<T>> liste = {
            CHAMP(T, ForcerTaille, "PARAM_TAILLE_LOGO.FORCER_TAILLE", "T", true, false),
            CHAMP(T, LogoWidth, "PARAM_TAILLE_LOGO.LOGO_WIDTH", 220, 220, 150),
            CHAMP(T, LogoHeight, "PARAM_TAILLE_LOGO.LOGO_HEIGHT", 90, 90, 300),
            CHAMP(T, CheminLogoOrigine, "PARAM_TAILLE_LOGO.CHEMIN_LOGO_ORIGINE", "/images/logo.png",
                  "/images/logo.png", ""),
        };
        champs::verifierObjet<T>(db(), liste, {}, [] { return T(); });
    }
}

TEST_F(ObjetsParametres, TParamEntite_FoundByItsExactNameAndEverySetter) {
    using T = TParamEntite;
    // An entity that is not found has the colour 0, while one that is found with identifier 0 has
    // the colour of that row, kCouleur0; CouleurAcp tests this difference. Identifier 9 has no
    // colour row and gives the grey. Existe has no column: it tells whether the name was found.
    const std::vector<champs::Champ<T>> liste = {
        CHAMP(T, Existe, nullptr, QVariant(), true, false),
        CHAMP(T, EntiteRaisoc, "ENTITE.ENTITE_RAISOC", "L'Atelier d'Olt", "L'Atelier d'Olt", ""),
        CHAMP(T, EntWeb, "ENTITE.ENT_WEB", "https://olt.example", "https://olt.example", ""),
        CHAMP(T, EntMail, "ENTITE.ENT_MAIL", "olt@example.fr", "olt@example.fr", ""),
        CHAMP(T, CouleurFact, "ENTITE.ID_COULEUR_FACT", 1, 0xE7D6FFu, 0u),
        CHAMP(T, CouleurDev, "ENTITE.ID_COULEUR_DEV", 9, 0xE4E3E2u, 0u), // no such colour: the grey
        CHAMP(T, CouleurAav, "ENTITE.ID_COULEUR_AAV", 3, 0xD6F0D6u, 0u),
        CHAMP(T, CouleurAcp, "ENTITE.ID_COULEUR_ACP", 0, kCouleur0, 0u),
        CHAMP(T, CouleurAac, "ENTITE.ID_COULEUR_AAC", 5, 0x0000FFu, 0u),
        CHAMP(T, CouleurBdc, "ENTITE.ID_COULEUR_BDC", 6, 0x0000FFu, 0u),
        CHAMP(T, CouleurBdcFou, "ENTITE.ID_COULEUR_BDC_FOU", 7, 0x123456u, 0u),
        CHAMP(T, CouleurContrat, "ENTITE.ID_COULEUR_CONTRAT", 8, 0xF0CAA6u, 0u),
        CHAMP(T, ChemLogo, "ENTITE.CHEM_LOGO", "/images/olt.png", "/images/olt.png", ""),
        CHAMP(T, EnteteFactLig1, "ENTITE.ENTETE_FACT_LIG1", "Ligne 1", "Ligne 1", ""),
        CHAMP(T, EnteteFactLig2, "ENTITE.ENTETE_FACT_LIG2", "Ligne 2", "Ligne 2", ""),
        CHAMP(T, EnteteFactLig3, "ENTITE.ENTETE_FACT_LIG3", "Ligne 3", "Ligne 3", ""),
    };
    // The name contains two apostrophes, which would break a statement built by joining texts;
    // finding the row shows that it is handed over as a value.
    champs::verifierObjet<T>(db(), liste, {}, [] { return T(QStringLiteral("L'Atelier d'Olt")); });

    // Only the name to the last character finds the entity; the name is never part of the SQL.
    for (const char* autreNom :
         {"l'atelier d'olt", "L'Atelier d'Olt ", " L'Atelier d'Olt", "L'Atelier%", "' OR 1=1 --", ""}) {
        // The names differ from the stored one by case, by a space after or before it, or by a
        // wildcard. The space at the end matters most: an SQL comparison with = ignores trailing
        // spaces, so it would not tell these two names apart by itself.
        const TParamEntite e(QString::fromUtf8(autreNom));
        EXPECT_FALSE(e.Existe()) << autreNom;
        EXPECT_EQ(e.EntiteRaisoc(), "") << autreNom;
        EXPECT_EQ(e.CouleurFact(), 0u) << autreNom;
    }
}

TEST(TParamEntiteSansBase, EmptyNameReadsNothing) {
    TempHome home; // no database at all: any query would fail
    // Made without the database fixture used elsewhere, so the constructor has to settle an empty
    // name before it tries to query.
    const TParamEntite e{QString()};
    EXPECT_FALSE(e.Existe());
    EXPECT_EQ(e.EntMail(), "");
    EXPECT_EQ(e.CouleurContrat(), 0u);
}

// Edge cases of the company record, each from its own rows.
TEST_F(ObjetsParametres, TEntreprise_FlagsCredentialsAndDatesCountOnlyAsTheyShould) {
    // A case is a title for the failure trace, a script of rows and the checks made on the object
    // loaded from them.
    struct Cas {
        const char* quoi;
        const char* lignes;
        std::function<void(const TEntreprise&)> verifier;
    };
    const Cas cas[] = {
        {"a lower-case t is false",
         "INSERT INTO ENTREPRISE (ENT_RAISOC, ENT_DOM, ACCRE) VALUES ('A', 't', 'F')",
         [](const TEntreprise& e) {
             EXPECT_FALSE(e.EntDom());
             EXPECT_FALSE(e.Accre());
             EXPECT_FALSE(e.PrevLib()); // a row with an empty flag: false, not the no-row true
             // A row whose ACTIVITE is empty reads 0; only a table without a row gives -1.
             EXPECT_EQ(e.Activite(), 0);
         }},
        {"credentials without the connection flag",
         "INSERT INTO SERV_PERS (ID, SP_CONNEXION_URSSAF, CLIENT_ID, CLIENT_SECRET) VALUES (1, 'F', 'id', "
         "'sb1:x')",
         [](const TEntreprise& e) {
             EXPECT_FALSE(e.SpConnexionUrssaf());
             // The row does hold 'id' and a secret, but with the connection flag at "F" both are
             // read as empty.
             EXPECT_EQ(e.ClientId(), "");
             EXPECT_EQ(e.ClientSecret(), "");
         }},
        {"declaration number and date without the declaration",
         "INSERT INTO SERV_PERS (ID, SP_AGR_SIMPLE, SP_NUM_AGR_SIMPLE, SP_DATE_AGR_SIMPLE, SP_AGR_QUALITE) "
         "VALUES (1, 'F', 'SAP1', '2020-01-01', 'T')",
         [](const TEntreprise& e) {
             EXPECT_EQ(e.SpNumAgrSimple(), "");
             EXPECT_EQ(e.SpDateAgrSimple(), QDate());
             // The approval flag alone is enough here, since the declaration flag of this row is
             // "F".
             EXPECT_TRUE(e.SpAgrement());
             EXPECT_EQ(e.SpNumAgrQualite(), ""); // approval held, no number stored
         }},
        {"a personal-services row with empty columns", "INSERT INTO SERV_PERS (ID) VALUES (1)",
         [](const TEntreprise& e) {
             // An empty column is not the same as an absent row: the day reads 0 here against 1
             // without a row, and SpDescriptionSap false against true.
             EXPECT_EQ(e.SpJourFacturation(), 0);
             EXPECT_FALSE(e.SpDescriptionSap());
             EXPECT_FALSE(e.SpAgrement());
             EXPECT_TRUE(e.PrevLib()); // ENTREPRISE still empty: its own no-row values
             EXPECT_EQ(e.Activite(), -1);
         }},
        {"the zero date written out",
         "INSERT INTO ENTREPRISE (ENT_RAISOC, DT_DEBUT_ACT) VALUES ('A', '1899-12-30')",
         [](const TEntreprise& e) { EXPECT_EQ(e.DtDebutAct(), QDateTime()); }},
        {"several default accounts and years",
         "INSERT INTO BANQUE (RBA_NOM, RBA_DEFAUT) VALUES ('Zèbre', 'T');"
         "INSERT INTO BANQUE (RBA_NOM, RBA_DEFAUT) VALUES ('Agence', 'T');"
         "INSERT INTO BANQUE (RBA_NOM, RBA_DEFAUT) VALUES ('Autre', 'F');"
         "INSERT INTO EXERCICES (ID, EX_DEFAULT) VALUES (7, 'T');"
         "INSERT INTO EXERCICES (ID, EX_DEFAULT) VALUES (2, 'T');",
         [](const TEntreprise& e) {
             // With several defaults the choice does not follow the order of insertion: "Agence"
             // is taken before "Zèbre", inserted first, and year 2 before year 7. Accounts go by
             // name and years by identifier, the lowest winning.
             EXPECT_EQ(e.BanqueDefaut(), "Agence");
             EXPECT_EQ(e.ExerciceDefaut(), "2");
         }},
        {"no default account nor year",
         "INSERT INTO BANQUE (RBA_NOM, RBA_DEFAUT) VALUES ('Autre', 'F');"
         "INSERT INTO EXERCICES (ID, EX_DEFAULT) VALUES (4, 'F');",
         [](const TEntreprise& e) {
             EXPECT_EQ(e.BanqueDefaut(), "");
             EXPECT_EQ(e.ExerciceDefaut(), "");
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The four tables the object reads are all emptied, because a row left by the previous
        // case would change what an absent row is meant to show.
        db().executeScript(
            "DELETE FROM ENTREPRISE; DELETE FROM SERV_PERS; DELETE FROM BANQUE; DELETE FROM EXERCICES;");
        db().executeScript(QString::fromUtf8(c.lignes));
        // The object is built only now, after the script, and lives just for the checks.
        c.verifier(TEntreprise());
    }
}

TEST_F(ObjetsParametres, TEntreprise_ASecretStoredInClearIsNeverTakenAsOne) {
    db().executeSql(
        "INSERT INTO SERV_PERS (ID, SP_CONNEXION_URSSAF, CLIENT_SECRET) VALUES (1, 'T', 'en-clair')");
    const TEntreprise e; // loading does not open the secret
    // Opening a text that was not sealed raises an error instead of returning it, so a caller
    // cannot take the stored text for a valid secret.
    EXPECT_THROW(e.ClientSecretEnClair(), SecretStore::ESecretError);
}

TEST_F(ObjetsParametres, TParamGeneraux_RowRules) {
    // The names and values are SQL fragments put into a single INSERT, so both lists must have the
    // same number of items in the same order.
    struct Cas {
        const char* quoi;
        const char* colonnes;
        const char* valeurs;
        std::function<void(const TParamGeneraux&)> verifier;
    };
    const Cas cas[] = {
        {"file fees apart from eco-participation", "FRAIS_DOSSIER, ECO_PART", "'F', 'T'",
         [](const TParamGeneraux& p) {
             // The two fee flags are stored with opposite values, here and in the next case, so
             // that a getter reading the other's column fails.
             EXPECT_TRUE(p.EcoPart());
             EXPECT_FALSE(p.FraisDossier());
         }},
        {"eco-participation apart from file fees", "FRAIS_DOSSIER, ECO_PART", "'T', 'F'",
         [](const TParamGeneraux& p) {
             EXPECT_FALSE(p.EcoPart());
             EXPECT_TRUE(p.FraisDossier());
         }},
        {"a prefix stored while prefixes are off", "PREF_CLI, PREF_CLI_VAL", "'F', 'CL'",
         [](const TParamGeneraux& p) { EXPECT_EQ(p.PrefCliVal(), ""); }},
        {"a quote colour with no colour row", "ID_COULEUR_DEV, ID_COULEUR_FACT", "42, 2",
         [](const TParamGeneraux& p) {
             // Three situations in one row: 42 has no colour row and gives the default colour, 2
             // gives its own, and the contract column left empty counts as identifier 0, which
             // does exist.
             EXPECT_EQ(p.CouleurDev(), kCouleurFactDefaut);
             EXPECT_EQ(p.CouleurFact(), 0xBAE0FFu);
             EXPECT_EQ(p.CouleurContrat(), kCouleur0);
         }},
        {"backup dates empty, and before the zero date", "SVG_DATE_DERN_REST", "'1899-12-29 23:00'",
         [](const TParamGeneraux& p) {
             // SVG_DATE_DERN_SVG is not in the INSERT and so is null, while the other date lies
             // one hour before the zero date. Both are read as no date.
             EXPECT_EQ(p.SvgDateDernSvg(), QDateTime());
             EXPECT_EQ(p.SvgDateDernRest(), QDateTime());
         }},
        {"an empty row", "MENU_STYLE", "NULL",
         [](const TParamGeneraux& p) {
             EXPECT_EQ(p.MenuStyle(), 0);
             // An empty CHARTTYPE falls back to the bars, just as an unknown text does.
             EXPECT_EQ(p.ChartType(), kChartBarres);
             EXPECT_FALSE(p.AppMdp());
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The object loads from this table on construction, so each case starts from an empty one
        // and leaves exactly one row to read.
        db().executeSql("DELETE FROM PARAM_GENE_APPLI");
        db().executeSql(QStringLiteral("INSERT INTO PARAM_GENE_APPLI (ID, %1) VALUES (1, %2)")
                            .arg(QString::fromUtf8(c.colonnes), QString::fromUtf8(c.valeurs)));
        c.verifier(TParamGeneraux());
    }
}

// What is read and what is written: the texts of the table, those the closing of older versions
// wrote, and any other text.
TEST(ChartType, TextsReadAndWrittenAgree) {
    // The text is compared exactly. Both spellings of the line and of the histogram are known, but
    // the bars only with a capital C: "ctStackedBar" gives 3, not 11. Any text that is not known,
    // a space at the end included, also gives 3.
    const std::pair<const char*, quint8> lus[] = {
        {"CtBar", 3},       {"CtStackedBar", 11}, {"ctHistogram", 5}, {"ctLine", 1}, {"CtLine", 1},
        {"CtHistogram", 5}, {"ctStackedBar", 3},  {"ctBar", 3},       {"CTLINE", 3}, {"", 3},
        {"Line", 3},        {"CtLine ", 3},
    };
    for (const auto& [texte, code] : lus)
        EXPECT_EQ(CodeChartType(QString::fromUtf8(texte)), code) << texte;
    // The texts written are among those read above, so the four known codes come back unchanged:
    // 11 is written "CtStackedBar" and read as 11. An unknown code such as 200 is written as the
    // bars.
    const std::pair<quint8, const char*> ecrits[] = {
        {kChartBarres, "CtBar"},
        {kChartBarresEmpilees, "CtStackedBar"},
        {kChartHistogramme, "ctHistogram"},
        {kChartLigne, "ctLine"},
        {200, "CtBar"},
    };
    // The code is turned into an int for the message because a quint8 would be printed as a
    // character.
    for (const auto& [code, texte] : ecrits)
        EXPECT_EQ(TexteChartType(code), texte) << int(code);
}

TEST_F(ObjetsParametres, ChartType_TheChoiceSurvivesARestart) {
    for (const quint8 code : {kChartLigne, kChartBarres, kChartHistogramme, kChartBarresEmpilees}) {
        db().executeSql("DELETE FROM PARAM_GENE_APPLI");
        auto ins = db().prepare("INSERT INTO PARAM_GENE_APPLI (ID, CHARTTYPE) VALUES (1, :T)");
        // The text comes from the same function that writes it in the program, and a new
        // TParamGeneraux then reads it, so the two directions are checked together through the
        // column.
        ins->setParam("T", TexteChartType(code));
        ins->execute();
        EXPECT_EQ(TParamGeneraux().ChartType(), code) << int(code);
    }
}

TEST(StringToColor, NamesAndNumbers) {
    // Names are accepted in either case, numbers as decimal or with "$" or "0x" in front, and
    // spaces around the text are ignored. A negative number is taken as its 32 bits: -16777201 is
    // 4294967296 - 16777201 = 4278190095, which is 0xFF00000F, the value of clBtnFace.
    const std::pair<const char*, TColor> cas[] = {
        {"clWhite", 0xFFFFFF},     {"clwhite", 0xFFFFFF},
        {"clRed", 0x0000FF},       {"clBtnFace", 0xFF00000F},
        {"$00E4E3E2", 0xE4E3E2},   {"$e4e3e2", 0xE4E3E2},
        {"0x00FF00", 0x00FF00},    {"255", 255},
        {"-16777201", 0xFF00000F}, {" 12 ", 12},
        {"$FFFFFFFF", 0xFFFFFFFF}, {"clNone", 0x1FFFFFFF},
    };
    for (const auto& [texte, couleur] : cas)
        EXPECT_EQ(StringToColor(QString::fromUtf8(texte)), couleur) << texte;
    // Refused with an error, not read as some default: unknown names, a "$" without digits, digits
    // followed by a letter, a number over 32 bits such as "$1FFFFFFFF", and the web form with "#".
    for (const char* faux : {"", "bleu", "clBleu", "$", "12a", "$1FFFFFFFF", "#FF0000"})
        EXPECT_THROW(StringToColor(QString::fromUtf8(faux)), EDatabaseError) << faux;
}

// A colour row with an unreadable text is treated differently from an absent one: the absent row
// gives the default colour, this one makes the constructor throw.
TEST_F(ObjetsParametres, AColourTextThatIsNoColourStopsTheLoad) {
    db().executeSql("UPDATE COULEUR_FACT SET COULEUR = 'bleu' WHERE ID = 2");
    db().executeSql("INSERT INTO PARAM_GENE_APPLI (ID, ID_COULEUR_DEV) VALUES (1, 2)");
    // Caught by hand because the message is checked too: it has to quote the text at fault so that
    // the row can be found.
    try {
        TParamGeneraux p;
        ADD_FAILURE() << "the colour was accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("'bleu'")) << e.message().toStdString();
    }
}

TEST_F(ObjetsParametres, TParamEdt_BankDetailsChoiceAndPdfPrinter) {
    // Only an empty column or 0 gives true. Any other number tested gives false, so the column is
    // a choice and not a flag where 1 would mean yes.
    const std::pair<const char*, bool> cas[] = {{"NULL", true}, {"0", true}, {"1", false}, {"2", false}};
    for (const auto& [valeur, rib] : cas) {
        db().executeSql("DELETE FROM PARAM_EDT");
        // The value is put into the statement as it is, because NULL has to arrive as the SQL
        // keyword and not as a text.
        db().executeSql(
            QStringLiteral("INSERT INTO PARAM_EDT (ID, IMP_RIB_IBAN, UTIL_IMP_PDF) VALUES (1, %1, 'T')")
                .arg(QString::fromUtf8(valeur)));
        const TParamEdt p;
        EXPECT_EQ(p.ImpRibIban(), rib) << valeur;
        EXPECT_TRUE(p.UtilImpPdf());
        EXPECT_EQ(p.ImprimantePdf(), ""); // the PDF services decide what an unnamed printer means
    }
}

} // namespace
