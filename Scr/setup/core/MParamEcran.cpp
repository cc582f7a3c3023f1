/*
 * Holds the settings records of a first-run setup wizard, checks what each step typed and saves
 * everything together. Tables are read into cached datasets, and an empty table gets a new record
 * filled with defaults by its new-record handler. The four step checks return the first refusal,
 * or nothing when the step passes, and some of them also write derived values into the records.
 * The opening methods must run before the checks and the save, because those work on records
 * already being edited. A successful save reloads the application's settings objects; leaving
 * without one cancels the contribution data held outside this class.
 */
#include "setup/core/MParamEcran.h"

#include "common/core/ConfigBDE.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Identifiants.h"
#include "db/procedures/Imports.h"
#include "platform/os/Clock.h"
#include "platform/os/SecretStore.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "settings/objects/TParamMEP.h"
#include "settings/objects/TParamTailleLogo.h"
#include "settings/objects/TPrefixe.h"

namespace {
// Flags are stored as the texts "T" and "F", not as booleans, so some checks compare the column
// text with these constants directly.
const QString kT = QStringLiteral("T");
const QString kF = QStringLiteral("F");

// Writes one value into several columns. The value passed matters: QString() stores an empty text,
// while QVariant() leaves the column null, and the new-record handlers below use both on purpose,
// empty for texts and null for dates.
void valeurs(TDataSet& ds, std::initializer_list<const char*> colonnes, const QVariant& v) {
    for (const char* c : colonnes)
        EcrireChamp(ds, c, v);
}

bool drapeau(const TDataSet& ds, const char* colonne) {
    return ChampVrai(ds, colonne);
}

// The SSI year of step 2, whose control is an edit of at most four characters.
int anneeSsi(const TDataSet& ent) {
    return ent.FieldByName(QStringLiteral("ANNEE_SSI")).AsInteger();
}
} // namespace

// Leaves the dataset ready for typing whatever the table holds: an empty table gets a new record,
// which runs its OnNewRecord defaults, and otherwise the first row is put in edit. Closing first
// makes Open run the query again, so the rows shown are the current ones.
void OuvrirEnEdition(TDataSet& ds) {
    ds.Close();
    ds.Open();
    if (ds.IsEmpty())
        ds.Append();
    else
        ds.Edit();
}

TMdParamEcran::TMdParamEcran(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdParamEcran"));
    TblEntreprise = CreerRequeteCache(this, "TblEntreprise", QStringLiteral("SELECT * FROM ENTREPRISE"),
                                      "ENTREPRISE", "ENT_RAISOC");
    QrPrefixe =
        CreerRequeteCache(this, "QrPrefixe", QStringLiteral("SELECT * FROM PREFIXE"), "PREFIXE", "ID");
    QrParamGene = CreerRequeteCache(this, "QrParamGene", QStringLiteral("SELECT * FROM PARAM_GENE_APPLI"),
                                    "PARAM_GENE_APPLI", "ID");
    QrServPers =
        CreerRequeteCache(this, "QrServPers", QStringLiteral("SELECT * FROM SERV_PERS"), "SERV_PERS", "ID");
    QrExercice = CreerRequeteCache(this, "QrExercice", QStringLiteral("SELECT * FROM EXERCICES ORDER BY ID"),
                                   "EXERCICES", "ID");
    TblParam_Edt =
        CreerRequeteCache(this, "TblParam_Edt", QStringLiteral("SELECT * FROM PARAM_EDT"), "PARAM_EDT", "ID");
    // This table is identified by four columns separated by semicolons rather than by an ID. They
    // are the same four that QrParamTailleLogoNewRecord fills, so a new row never lacks one of
    // them.
    QrParamTailleLogo =
        CreerRequeteCache(this, "QrParamTailleLogo", QStringLiteral("SELECT * FROM PARAM_TAILLE_LOGO"),
                          "PARAM_TAILLE_LOGO", "CHEMIN_LOGO_ORIGINE;FORCER_TAILLE;LOGO_HEIGHT;LOGO_WIDTH");
    QrParamMEP = CreerRequeteCache(
        this, "QrParamMEP", QStringLiteral("SELECT * FROM PARAM_MEP_EDT"), "PARAM_MEP_EDT",
        "MEP_CHOIX;MEP_HEADER;MEP_MODPAI;MEP_POLICE_HEADER;MEP_RECAP;MEP_TABLEAU;MEP_VIREMENT");
    QrParamImp =
        CreerRequeteCache(this, "QrParamImp", QStringLiteral("SELECT * FROM IMPRESSION"), "IMPRESSION", "ID");
    QrAccre = CreerRequeteCache(this, "QrAccre", QStringLiteral("SELECT * FROM ACCRE"), "ACCRE", "ANNEE");
    QrPeriode =
        CreerRequeteCache(this, "QrPeriode", QStringLiteral("SELECT * FROM PERIODES"), "PERIODES", "ANNEE");
    // A prefix search: typing 75 returns every postal code that begins with 75, sorted by code and
    // then by town. ChercherCodePostal binds the parameter before each opening.
    QrRechCP = CreerRequete(this, "QrRechCP",
                            QStringLiteral("SELECT CODE_POSTAL, VILLE FROM CODE_POSTAUX WHERE CODE_POSTAL "
                                           "STARTING WITH :CODE_POSTAL ORDER BY CODE_POSTAL, VILLE"));
    // Narrows by both code and town prefixes, so both parameters need a value before it is opened.
    // The sort starts with the town, the reverse of QrRechCP.
    QrListeVille = CreerRequete(this, "QrListeVille",
                                QStringLiteral("SELECT CODE_POSTAL, VILLE FROM CODE_POSTAUX WHERE "
                                               "CODE_POSTAL STARTING WITH :CODE_POSTAL AND VILLE "
                                               "STARTING WITH :VILLE ORDER BY VILLE, CODE_POSTAL"));
    QrCodePostaux = CreerRequete(this, "QrCodePostaux",
                                 QStringLiteral("SELECT CODE_POSTAL, VILLE FROM CODE_POSTAUX WHERE "
                                                "VILLE STARTING WITH :VILLE ORDER BY CODE_POSTAL"));
    // Looks for an exact code, unlike the prefix searches above. ControleEtape2 hands this query
    // to the registration check.
    QrTestCodeNAF = CreerRequete(this, "QrTestCodeNAF",
                                 QStringLiteral("SELECT CODE, LIBELLE FROM CODE_NAF WHERE CODE = :CODE"));

    DsEntreprise = CreerSource(this, "DsEntreprise", TblEntreprise);
    DsPrefixe = CreerSource(this, "DsPrefixe", QrPrefixe);
    DsParamGene = CreerSource(this, "DsParamGene", QrParamGene);
    DsServPers = CreerSource(this, "DsServPers", QrServPers);
    DsParam_Edt = CreerSource(this, "DsParam_Edt", TblParam_Edt);
    DsParamTailleLogo = CreerSource(this, "DsParamTailleLogo", QrParamTailleLogo);
    DsListeVille = CreerSource(this, "DsListeVille", QrListeVille);
    DsCodePostaux = CreerSource(this, "DsCodePostaux", QrCodePostaux);

    // The lambdas capture this, which is sound because the datasets are created with this module
    // as their parent and do not outlive it. QrAccre and QrPeriode get no handler, so a row added
    // to them starts without defaults.
    TblEntreprise->OnNewRecord = [this](TDataSet& ds) { TblEntrepriseNewRecord(ds); };
    QrPrefixe->OnNewRecord = [this](TDataSet& ds) { QrPrefixeNewRecord(ds); };
    QrParamGene->OnNewRecord = [this](TDataSet& ds) { QrParamGeneNewRecord(ds); };
    QrServPers->OnNewRecord = [this](TDataSet& ds) { QrServPersNewRecord(ds); };
    TblParam_Edt->OnNewRecord = [this](TDataSet& ds) { TblParam_EdtNewRecord(ds); };
    QrParamTailleLogo->OnNewRecord = [this](TDataSet& ds) { QrParamTailleLogoNewRecord(ds); };
    QrExercice->OnNewRecord = [this](TDataSet& ds) { QrExerciceNewRecord(ds); };
    QrParamMEP->OnNewRecord = [this](TDataSet& ds) { QrParamMEPNewRecord(ds); };
    QrParamImp->OnNewRecord = [this](TDataSet& ds) { QrParamImpNewRecord(ds); };
    // Labels and validators belong to the fields, which are looked up once the table is open; that
    // is why they are attached here and not directly in the constructor. The handler runs again at
    // each opening, so Ouvrir can close and reopen the table without losing them.
    TblEntreprise->AfterOpen = [this](TDataSet& ds) {
        const std::pair<const char*, const char*> libelles[] = {
            {"ENT_RAISOC", "Raison Sociale"},
            {"ENT_ADR1", "Adresse"},
            {"ENT_ADR2", "Adresse"},
            {"ENT_CP", "Code Postal"},
            {"ENT_VILLE", "Ville"},
            {"ENT_PAYS", "Pays"},
            {"ENT_MAIL", "Mail"},
            {"ENT_SIRET", "SIRET"},
            {"ENT_SIREN", "SIREN"},
            {"ENT_APE", "NAF"},
            {"ENT_NAF", "Code NAF/APE"},
            {"DT_DEBUT_ACT", "Date de début d'activité"},
            {"DATE_DEB_ACCRE", "Date de bénéfice de l'ACCRE"},
            {"ENT_CAISSE", "Activité (Commerçant / Artisan ou Profession Libérale)"},
            {"ENT_CIPAV_PRINC", "Activité principale (oui/non) en activité libérale"},
            {"ENT_ADR_F", "Adresse de facturation spécifique"},
            {"ENT_ADR_CP_FACT", "Code Postale Adresse facturation"},
            {"ENT_ADR_VILLE_FACT", "Commune Adresse de facturation"},
        };
        // Column names are plain ASCII, but the labels contain accented letters stored as UTF-8.
        // Reading "début" as Latin-1 would show two wrong characters in place of the é.
        for (const auto& [colonne, libelle] : libelles)
            ds.FieldByName(QString::fromLatin1(colonne)).SetDisplayLabel(QString::fromUtf8(libelle));
        // These validators react when the field is written, so other data follows the postal code,
        // the SIRET and the start date without waiting for the step's check. Writing one of these
        // columns from code can therefore have effects beyond that column.
        ds.FieldByName(QStringLiteral("ENT_CP")).OnValidate = [this](TField& f) {
            TblEntrepriseENT_CPValidate(f);
        };
        ds.FieldByName(QStringLiteral("ENT_SIRET")).OnValidate = [](TField& f) { SirenDuSiret(f); };
        ds.FieldByName(QStringLiteral("DT_DEBUT_ACT")).OnValidate = [this](TField& f) {
            TblEntrepriseDT_DEBUT_ACTValidate(f);
        };
    };
    QrParamGene->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("SVG_AUTO_NB_JOURS"))
            .SetDisplayLabel(QStringLiteral("Nombre de jours pour rappel de sauvegarde"));
    };
}

TMdParamEcran::~TMdParamEcran() {
    // After a successful save there is nothing to cancel, and without MdBaseFactDev the two
    // queries named below cannot be reached.
    if (enregistre_ || !MdBaseFactDev)
        return;
    // The wizard left before its save: the contribution profile computed at step 2 goes too.
    try {
        // QrPeriodes and QrContFormPro belong to MdBaseFactDev, not to this object, so destroying
        // the module would not drop their pending rows; they have to be cancelled by name. The try
        // block matters because an exception leaving a destructor ends the program.
        ServicesCotisations().AbandonnerProfilCotisations();
        ::Annuler({&MdBaseFactDev->Requete(QStringLiteral("QrPeriodes")),
                   &MdBaseFactDev->Requete(QStringLiteral("QrContFormPro"))});
    } catch (const std::exception&) {
        // Nothing of them was written: what is left in the caches dies with the run.
    }
}

// The four settings tables hold a single record that the user edits straight away. The financial
// years are only opened, since the year to add is created by Enregistrer at the end.
void TMdParamEcran::Ouvrir() {
    for (TSQuery* q : {TblEntreprise, QrPrefixe, QrParamGene, QrServPers})
        OuvrirEnEdition(*q);
    QrExercice->Close();
    QrExercice->Open();
}

void TMdParamEcran::OuvrirEditions() {
    OuvrirEnEdition(*TblParam_Edt);
    // Posting at once keeps the default or existing record in the dataset without leaving it in
    // edit. The dataset is cached, so the row reaches the database only with the final save.
    TblParam_Edt->Post();
    QrParamMEP->Close();
    QrParamMEP->Open();
    QrParamTailleLogo->Close();
    QrParamTailleLogo->Open();
    // A first row is added only when there is none, and it stays open with its defaults until
    // Enregistrer posts it. An existing row is left as read, not put in edit.
    if (QrParamTailleLogo->IsEmpty())
        QrParamTailleLogo->Append();
}

// Returns how many places match and leaves the query open on them, so the caller can read the rows
// after looking at the count: 0 means no match, 1 a single answer, more a choice to offer.
int TMdParamEcran::ChercherCodePostal(const QString& cp) {
    QrRechCP->Close();
    QrRechCP->ParamByName(QStringLiteral("CODE_POSTAL")).SetAsString(cp.toUpper());
    QrRechCP->Open();
    return QrRechCP->RecordCount();
}

int TMdParamEcran::ChercherVille(const QString& ville) {
    QrCodePostaux->Close();
    // The text is upper-cased because STARTING WITH compares letters as they are stored: "par" is
    // searched as "PAR". Rows typed in mixed case would not be found this way.
    QrCodePostaux->ParamByName(QStringLiteral("VILLE")).SetAsString(ville.toUpper());
    QrCodePostaux->Open();
    return QrCodePostaux->RecordCount();
}

// The checks write into their records, and a write needs a dataset in edit. Testing first leaves a
// record already being edited as it is, with what has been typed so far.
void TMdParamEcran::mettreEnEdition(TDataSet& ds) {
    if (!EnEdition(&ds))
        ds.Edit();
}

// ---- New records ----

void TMdParamEcran::TblEntrepriseNewRecord(TDataSet& ds) {
    // Texts start empty rather than null.
    valeurs(ds,
            {"ENT_RAISOC",
             "ENT_DETAIL",
             "ENT_ADR1",
             "ENT_ADR2",
             "ENT_BP",
             "ENT_CP",
             "ENT_VILLE",
             "ENT_PAYS",
             "ENT_TEL",
             "ENT_PORTABLE",
             "ENT_FAX",
             "ENT_WEB",
             "ENT_MAIL",
             "ENT_TYPE",
             "ENT_SIRET",
             "ENT_APE",
             "ENT_NUM_TVA",
             "ENT_NOM_BANQUE",
             "ENT_CODE_BQE",
             "ENT_CODE_GUICHET_BQE",
             "ENT_NUM_COMPTE_BQE",
             "ENT_NUM_CLE_RIB_BQE",
             "ENT_LIEU_DIT",
             "ENT_PREF_TEL",
             "ENT_PREF_FAX",
             "ENT_PREF_PORT",
             "ENT_SIREN",
             "ENT_DETAIL_1",
             "ENT_DETAIL_2",
             "ENT_DETAIL_3",
             "NUM_TVA_INTRA",
             "ENT_CAISSE",
             "ENT_CIPAV_PRINC",
             "ENT_CAPE_RAISOC",
             "ENT_CAPE_SIEGE",
             "NOM_DIRIGEANT",
             "PRENOM_DIRIGEANT",
             "NUM_RCS",
             "NUM_RM",
             "ENT_ASS_RAISOC",
             "ENT_ASS_ADR",
             "ENT_ASS_NUMCONTRAT",
             "ENT_ASS_COUV",
             "NUM_FORMATEUR",
             "ENT_ADR_1_FACT",
             "ENT_ADR_2_FACT",
             "ENT_LIEU_DIT_FACT",
             "ENT_ADR_BP_FACT",
             "ENT_ADR_CP_FACT",
             "ENT_ADR_VILLE_FACT"},
            QString());
    EcrireChamp(ds, "ENT_AUTO_ENTREPRENEUR", kT);
    valeurs(ds,
            {"NAF_FORCER", "CGA", "ACCRE", "PREV_LIB", "ENT_DOM", "EN_COURS_IMMAT_SIRET", "ENQ_SATIF",
             "INFO_TVA", "ENT_CAPE", "ENT_RM", "ENT_RCS", "ENT_ASS_PRO", "ENT_ALSACE", "ENT_MOSELLE",
             "ENT_FORMATEUR", "ENT_MGR", "PROF_REGLEMENTEE", "SSI", "ENT_ADR_F"},
            kF);
    // Null means that no date has been given. ControleEtape2 refuses the step while DT_DEBUT_ACT
    // has no value, so no default is invented here.
    valeurs(ds, {"DT_DEBUT_ACT", "ENT_CAPE_DATE_FIN", "ENT_ASS_DT_CONTRAT"}, QVariant());
    // -1 stands for no activity chosen yet. ControleEtape2 reads this value back as the previous
    // code and replaces it once CodeActivite returns one.
    EcrireChamp(ds, "ACTIVITE", -1);
    EcrireChamp(ds, "CIV_DIRIGEANT", QStringLiteral("-1"));
    // The year counts only when SSI is ticked, and SSI starts at F. With 2019 already filled in,
    // ticking the box passes the lower limit of 2018 without further typing.
    EcrireChamp(ds, "ANNEE_SSI", 2019);
}

void TMdParamEcran::QrPrefixeNewRecord(TDataSet& ds) {
    EcrireChamp(ds, "ID", 1);
    // The eight document kinds get different starting letters, so the kind can be told from the
    // prefix alone. Two kinds sharing one template would lose that distinction.
    const std::pair<const char*, const char*> modeles[] = {
        {"PREF_DEV", "DV-AAAA-"},     {"PREF_FACT", "FA-AAAA-"},    {"PREF_FACT_D", "AC-AAAA-"},
        {"PREF_FACT_AV", "AV-AAAA-"}, {"PREF_FACT_AA", "AA-AAAA-"}, {"PREF_BDC", "BC-AAAA-"},
        {"PREF_BDC_FOU", "CF-AAAA-"}, {"PREF_CONTRAT", "CO-AAAA-"}};
    for (const auto& [colonne, modele] : modeles)
        EcrireChamp(ds, colonne, QString::fromLatin1(modele));
    valeurs(ds,
            {"PREF_CLI", "ENTETE_FACT_LIG1", "ENTETE_FACT_LIG2", "ENTETE_FACT_LIG3", "LIBELLE_DEVIS",
             "LIBELLE_BC", "LIBELLE_CF"},
            QString());
    EcrireChamp(ds, "TVA_NON_APPLI", kT);
    EcrireChamp(ds, "DF_DUR_VAL_DEV", 30);
    EcrireChamp(ds, "DF_DUR_VAL_BDC", 7);
    valeurs(ds, {"DOC_HEIGHT_FACT", "DOC_HEIGHT_DEVIS", "DOC_HEIGHT_BDC", "DOC_HEIGHT_CONTRAT"}, 26);
}

void TMdParamEcran::QrParamGeneNewRecord(TDataSet& ds) {
    valeurs(ds, {"ID", "NUM_DEP_CLI"}, 1);
    valeurs(ds,
            {"OPE_CONF_SUPP", "APP_BULLE_AIDE", "SVG_AUTO", "SVG_AUTO_FERME", "APP_ALERTE_FACT",
             "APP_CREAT_CLI_AUTO", "EDT_MARGE_ADR", "EDT_MARGE_LOGO", "IK_AR", "ART_PU_UNIQUE", "REM_FDP",
             "REM_FDD", "DATE_ENCAISSEMENT", "CALCUL_AUTO", "IMP_COMMENTAIRE"},
            kT);
    valeurs(ds, {"EPURE_NOTE_AUTO",  "SVG_AUTO_RAPPEL",
                 "APP_MDP",          "APP_FRAIS_PORT",
                 "ECO_PART",         "ESCOMPTE",
                 "FRAIS_DOSSIER",    "SOUS_TOT_FACT",
                 "PREF_CLI",         "VIEW_PROSPECT",
                 "GRAPH_3D",         "GRAPH_CUMUL",
                 "NIV_GRIS",         "PARAM_GENE_APPLI_3_DEC",
                 "MULTI_LINGUE",     "MASQUER_TDB_OUVERTURE",
                 "SAI_MAN_CLI_CODE", "SVG_LIMIT",
                 "DUPLI_COM",        "DEV_TO_FACT_COM",
                 "EDT_BORDEREAU",    "MAJ_COMMUNE",
                 "PARAM_IK",         "IK_INTER",
                 "REPLACE_FICHIER",  "FAMILLE",
                 "SOUS_FAMILLE",     "SAISIE_REFERENCE",
                 "CONF_ANNULATION",  "MULTI_ENTITES",
                 "SAI_MAN_CONTRAT",  "GESTION_TS",
                 "TAXE_ADD",         "PROFORMA"},
            kF);
    valeurs(ds,
            {"SVG_AUTO_NB_JOURS", "ID_COULEUR_FACT", "ID_COULEUR_DEV", "ID_COULEUR_AAV", "ID_COULEUR_ACP",
             "ID_COULEUR_AAC", "ID_COULEUR_BDC", "ID_COULEUR_BDC_FOU", "ID_COULEUR_CONTRAT",
             "SVG_LIMIT_JOURS", "METHODE_PARAM_IK", "MONTANT_IK_KM", "MENU_STYLE", "MONTANT_TS",
             "MONTANT_TA"},
            0);
    // The same -1 that ControleEtape4 writes when no prefix length is chosen, so an untouched
    // record and an unticked choice look alike to the checks.
    EcrireChamp(ds, "PREF_CLI_NB", -1);
    EcrireChamp(ds, "NL_TX_PEN", 11.0);
    EcrireChamp(ds, "POURC_ACOMPTE", 30.0);
    EcrireChamp(ds, "TAUX_MARGE", 20.0);
    EcrireChamp(ds, "CHOIX_PERIODE", QStringLiteral("E"));
    EcrireChamp(ds, "CHARTTYPE", QStringLiteral("CtBar"));
    EcrireChamp(ds, "FONT_NAME", QStringLiteral("Arial"));
    EcrireChamp(ds, "PREF_CLI_VAL", QString());
    valeurs(ds, {"SVG_DATE_DERN_SVG", "SVG_DATE_DERN_REST"}, QVariant());
    // This variable lives outside the record, so it has to be set by hand next to
    // SAI_MAN_CLI_CODE, which was just set to F. rafraichirObjets sets it again after the save.
    WSaisieManuelleCli = false;
}

void TMdParamEcran::QrServPersNewRecord(TDataSet& ds) {
    valeurs(ds, {"ID", "SP_JOUR_FACTURATION"}, 1);
    // With SP_CONNEXION_URSSAF and both agreement flags at F, step 3 asks for no identifier,
    // number or date until the user ticks one of the boxes.
    valeurs(ds,
            {"SERV_PERS", "SP_AGR_SIMPLE", "SP_AGR_QUALITE", "SP_CONNEXION_URSSAF", "SP_FACTURATION_MENS",
             "SP_COOPERATIVE_SAP", "SP_ASSOCIATION_SAP"},
            kF);
    valeurs(ds, {"SP_ATTESTATION", "SP_DESCRIPTION_SAP"}, kT);
    valeurs(ds, {"SP_NUM_AGR_SIMPLE", "SP_NUM_AGR_QUALITE", "SP_INTERVENANT", "CLIENT_ID", "CLIENT_SECRET"},
            QString());
    valeurs(ds, {"SP_DATE_AGR_SIMPLE", "SP_DATE_AGR_QUALITE"}, QVariant());
}

void TMdParamEcran::TblParam_EdtNewRecord(TDataSet& ds) {
    EcrireChamp(ds, "ID", 1);
    valeurs(ds, {"TOP_MARGIN", "BOTTOM_MARGIN"}, 5.0);
    valeurs(ds,
            {"LOGO_ENTREPRISE", "BLOCK_ADRESSE", "MEMBRE_CGA", "INSCRIT_RCS", "INSCRIT_RM", "TVA_NON_APPLIC",
             "SIRET_NAF", "ART_441", "IMP_ENT", "IMP_ACOMPTE", "IMP_RGLTHORSACPT", "IMP_DATEEDITION",
             "ASS_PRO", "IMP_INIT_CA"},
            kT);
    valeurs(ds, {"PRE_IMPRIME", "IMP_VIREMENT", "IMP_ARTLIBCOURT", "UTIL_IMP_PDF"}, kF);
    EcrireChamp(ds, "IMP_RIB_IBAN", 0);
    EcrireChamp(ds, "IMPRIMANTE_PDF", QString());
}

void TMdParamEcran::QrParamTailleLogoNewRecord(TDataSet& ds) {
    EcrireChamp(ds, "FORCER_TAILLE", kF);
    EcrireChamp(ds, "LOGO_WIDTH", 150);
    EcrireChamp(ds, "LOGO_HEIGHT", 300);
    EcrireChamp(ds, "CHEMIN_LOGO_ORIGINE", QString());
}

void TMdParamEcran::QrExerciceNewRecord(TDataSet& ds) {
    // The other settings rows use the fixed ID 1, but this table can hold several years, so the
    // number comes from a stored procedure. The dates and the calculation period are not set here:
    // Enregistrer fills them just after adding the row.
    EcrireChamp(ds, "ID", Bdd::NUM_EXERCICE().X);
    valeurs(ds, {"EX_DEFAULT", "EX_CLOTURE"}, kF);
}

void TMdParamEcran::QrParamMEPNewRecord(TDataSet& ds) {
    valeurs(ds, {"MEP_TABLEAU", "MEP_HEADER", "MEP_RECAP", "MEP_MODPAI", "MEP_POLICE_HEADER", "MEP_VIREMENT"},
            kF);
    EcrireChamp(ds, "MEP_CHOIX", 0);
}

void TMdParamEcran::QrParamImpNewRecord(TDataSet& ds) {
    EcrireChamp(ds, "ID", 1);
    EcrireChamp(ds, "IMP_VAL_DEF", QStringLiteral("P"));
    valeurs(ds, {"IMP_ENVOI_MAIL", "IMP_NOIR_ET_BLANC", "PDF_NOIR_ET_BLANC"}, kF);
    EcrireChamp(ds, "PDF_MENTIONS", kT);
}

void TMdParamEcran::TblEntrepriseENT_CPValidate(TField& champ) {
    DrapeauxAlsaceMoselle(champ);
}

void TMdParamEcran::TblEntrepriseDT_DEBUT_ACTValidate(TField& champ) {
    // The start date can be written while no URSSAF page is attached. There is then no control to
    // enable, so the questions are skipped and the date is simply accepted.
    if (!etapeUrssaf_)
        return;
    QuestionsDebutActivite(champ,
                           [this](bool caseSsi, bool annee) { etapeUrssaf_->ActiverSSI(caseSsi, annee); });
}

// ---- Checks ----

Controle TMdParamEcran::ControleEtape1() {
    // Each test stops at the first problem and returns its message, the step and the control
    // concerned. The shared checks know nothing of the wizard, so their results are rebuilt with
    // kEtape1 before they are returned.
    TDataSet& e = *TblEntreprise;
    if (auto c = ControleRaisonSocialeAdresse(e, QStringLiteral("EdEntCP"), QStringLiteral("EdEntVille")))
        return Refus(c->messages, kEtape1, c->controle);
    // The billing address is checked only when its box is ticked. One of the two address lines or
    // the locality is enough, but the postal code and the town are both required.
    if (drapeau(e, "ENT_ADR_F")) {
        if (Vierge(TexteChamp(e, "ENT_ADR_1_FACT")) && Vierge(TexteChamp(e, "ENT_ADR_2_FACT")) &&
            Vierge(TexteChamp(e, "ENT_LIEU_DIT_FACT")))
            return Refus(QStringLiteral("Vous devez renseigner soit une des deux lignes d'adresse ou le lieu "
                                        "dit, veuillez vérifier votre saisie"),
                         kEtape1, QStringLiteral("EdEntAdr1Fact"));
        if (auto c = ChampTexteRequis(e.FieldByName(QStringLiteral("ENT_ADR_CP_FACT")), kEtape1,
                                      QStringLiteral("EdEntCPFact")))
            return c;
        if (auto c = ChampTexteRequis(e.FieldByName(QStringLiteral("ENT_ADR_VILLE_FACT")), kEtape1,
                                      QStringLiteral("EdEntVilleFact")))
            return c;
    }
    // Builds the length message for a given kind of number by filling in %1. The three rules below
    // share it and differ only in that word.
    const auto fixe = [](const char* type) {
        return QStringLiteral(
                   "Vous devez saisir 9 chiffres pour le n° de téléphone %1 lorsque le préfixe est "
                   "+33 (France), veuillez vérifier votre saisie")
            .arg(QString::fromUtf8(type));
    };
    const QString debutFixe =
        QStringLiteral("Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, "
                       "3, 4, 5, 8 ou 9, veuillez vérifier votre saisie");
    // 6 and 7 are left out because they begin mobile numbers, which have their own rule below. A
    // leading 0 is not counted: 01 23 45 67 89 is typed after +33 as 123456789, nine digits
    // starting with 1.
    const QStringList chiffresFixe = {"1", "2", "3", "4", "5", "8", "9"};
    const RegleTelephone regles[] = {
        {"ENT_PREF_TEL", "ENT_TEL", "EdCliPRefTel", "EdEntTel", 9, chiffresFixe, fixe("fixe"), debutFixe},
        {"ENT_PREF_FAX", "ENT_FAX", "EdCliPRefFax", "EdCliFax", 9, chiffresFixe, fixe("du fax"), debutFixe},
        {"ENT_PREF_PORT",
         "ENT_PORTABLE",
         "EdEntPrefPort",
         "EdEntPort",
         9,
         {"6", "7"},
         fixe("portable"),
         QStringLiteral("Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, veuillez "
                        "vérifier votre saisie")},
    };
    // The numbers are checked in the order of the table, and the first bad one ends the step. When
    // the check names no control, the prefix field of that rule is used, so the refusal always
    // points at a field.
    for (const RegleTelephone& r : regles)
        if (auto c = ControleTelephone(e, r))
            return Refus(c->messages, kEtape1, c->controle.isEmpty() ? r.controlePrefixe : c->controle);
    if (auto c =
            ChampTexteRequis(e.FieldByName(QStringLiteral("ENT_MAIL")), kEtape1, QStringLiteral("EdEntMail")))
        return c;
    if (auto c = ControleMail(e))
        return Refus(c->messages, kEtape1, c->controle);
    return std::nullopt;
}

Controle TMdParamEcran::ControleEtape2(const EtatEtapeUrssaf& etat) {
    TDataSet& e = *TblEntreprise;
    // Needed before any test, because this check also writes: the ACRE date and the activity code
    // go into the record along the way. They stay there even if a later test refuses the step.
    mettreEnEdition(e);
    // A business still waiting for its SIRET cannot supply the registration data, so the check
    // runs only when the flag is exactly F.
    if (TexteChamp(e, "EN_COURS_IMMAT_SIRET") == kF) {
        // The wizard's own wording: no full stop after "saisie".
        if (auto c = ControleImmatriculation(e, *QrTestCodeNAF)) {
            // Only messages ending in "saisie." lose their last character; the others are passed
            // on unchanged.
            for (QString& m : c->messages)
                if (m.endsWith(QLatin1String("saisie.")))
                    m.chop(1);
            return Refus(c->messages, kEtape2, c->controle);
        }
    }
    if (auto c = ChampTexteRequis(e.FieldByName(QStringLiteral("DT_DEBUT_ACT")), kEtape2,
                                  QStringLiteral("EdDateDebAct")))
        return c;
    // The ACRE period always starts with the activity.
    EcrireChamp(e, "DATE_DEB_ACCRE", e.FieldByName(QStringLiteral("DT_DEBUT_ACT")).Value());
    if (auto c = ChampTexteRequis(e.FieldByName(QStringLiteral("ENT_CAISSE")), kEtape2))
        return c;
    const QString caisse = TexteChamp(e, "ENT_CAISSE");
    const int precedent = e.FieldByName(QStringLiteral("ACTIVITE")).AsInteger();
    // Combines the fund, the ticked boxes, two flags and the previous code into one activity code.
    // An empty result means the selection is incomplete, and the refusal below is worded according
    // to the fund: "A" asks for the main activity, "T" for the activity alone, anything else for
    // the main activity or not.
    const auto code =
        CodeActivite(caisse, etat.cases, TexteChamp(e, "PROF_REGLEMENTEE"), TexteChamp(e, "SSI"), precedent);
    if (!code) {
        const QString base = QStringLiteral("Vous devez sélectionner votre type d'activité");
        if (caisse == QLatin1String("A"))
            return Refus(base + QStringLiteral(" (activité principale)"), kEtape2);
        if (caisse == QLatin1String("T"))
            return Refus(base, kEtape2);
        return Refus(base + QStringLiteral(" (activité principale ou non)"), kEtape2);
    }
    EcrireChamp(e, "ACTIVITE", *code);
    // Whether CIPAV is the main activity is asked only for fund "C" with the CIPAV box ticked. In
    // the other cases the column may stay empty.
    if (caisse == QLatin1String("C") && etat.cases.liberalCIPAV)
        if (auto c = ChampTexteRequis(e.FieldByName(QStringLiteral("ENT_CIPAV_PRINC")), kEtape2,
                                      QStringLiteral("RGCIPAVActivitePrinc")))
            return c;
    if (drapeau(e, "SSI")) {
        // Zero is tested before the limit so that a missing year gets its own message rather than
        // being called too early. With the box ticked, 0 is reported as missing, 2017 as too
        // early, and 2018 passes.
        if (anneeSsi(e) == 0)
            return Refus(QStringLiteral("L'année de rattachement à la SSI est obligatoire, Veuillez vérifier "
                                        "votre saisie"),
                         kEtape2, QStringLiteral("EdAnneeRattachementSSI"));
        if (anneeSsi(e) < 2018)
            return Refus(QStringLiteral("L'année de rattachement à la SSI ne peut être antérieur à 2018, "
                                        "veuillez vérifier votre saisie"),
                         kEtape2, QStringLiteral("EdAnneeRattachementSSI"));
    }
    // Nothing is final at this point: the service keeps the profile until Enregistrer applies it,
    // or until the destructor abandons it. Each pass through step 2 that gets this far hands over
    // a new profile, so going back and changing the activity is taken into account.
    ProfilCotisations p = ProfilCotisationsEntreprise(e, *code);
    p.caisse = caisse;
    ServicesCotisations().MajProfilCotisations(p);
    if (drapeau(e, "ENT_RM") && Vierge(TexteChamp(e, "NUM_RM")))
        return Refus(
            QStringLiteral("Le numéro d'immatriculation au répertoire des métiers (RM) est obligatoire "
                           "si vous cochez la case \"Inscrit au répertoire des métiers...\", veuillez "
                           "vérifier votre saisie"),
            kEtape2, QStringLiteral("EdNumRM"));
    if (drapeau(e, "ENT_RCS") && Vierge(TexteChamp(e, "NUM_RCS")))
        return Refus(
            QStringLiteral("Le numéro d'immatriculation au registre du commerce et des sociétés (RCS) "
                           "est obligatoire si vous cochez la case \"Inscrit au Registre du commerce "
                           "et des sociétés...\", veuillez vérifier votre saisie"),
            kEtape2, QStringLiteral("EdNumRCS"));
    // A negative value means no choice was made. The period is not written into a record here;
    // Enregistrer receives it as a parameter and turns it into the PER_CALC letter of the
    // financial year.
    if (etat.periode < 0)
        return Refus(
            QStringLiteral("Vous devez préciser la période choisie pour le calcul et le paiement des "
                           "cotisations sociales & fiscales"),
            kEtape2, QStringLiteral("RgPeriode"));
    return std::nullopt;
}

Controle TMdParamEcran::ControleEtape3(const QString& secretSaisi) {
    TDataSet& s = *QrServPers;
    // Both identifiers are required only if the connection box is ticked. For each, emptiness is
    // tested before length, so an empty field is reported as missing and not as having the wrong
    // number of characters.
    if (drapeau(s, "SP_CONNEXION_URSSAF")) {
        const QString obligatoire =
            QStringLiteral("La saisie de votre %1 (fourni par l'URSSAF) est obligatoire si vous cochez la "
                           "case \"Identifiants "
                           "de connexion au service URSSAF de l'avance immédiate de crédit d'impôt");
        const QString longueur =
            QStringLiteral("Le nombre de caractère du %1 saisi est incorrect (36 caractères "
                           "attendus), veuillez vérifier votre saisie");
        const QString id = TexteChamp(s, "CLIENT_ID");
        if (Vierge(id))
            return Refus(obligatoire.arg(QStringLiteral("client-id")), kEtape3, QStringLiteral("EdClientID"));
        if (id.size() != 36)
            return Refus(longueur.arg(QStringLiteral("client-id")), kEtape3, QStringLiteral("EdClientID"));
        // The secret is measured as typed; the record only ever holds its sealed form.
        if (Vierge(secretSaisi))
            return Refus(obligatoire.arg(QStringLiteral("client-secret")), kEtape3,
                         QStringLiteral("EdClientSecret"));
        if (secretSaisi.size() != 36)
            return Refus(longueur.arg(QStringLiteral("client-secret")), kEtape3,
                         QStringLiteral("EdClientSecret"));
        mettreEnEdition(s);
        const QString stocke = TexteChamp(s, "CLIENT_SECRET");
        // The order of the test matters: unseal is called only on a value already recognised as
        // sealed. An unchanged secret is not sealed again, so passing through the step twice
        // leaves the stored value as it was; a different or unsealed one is replaced.
        if (!SecretStore::isSealed(stocke) || SecretStore::unseal(stocke) != secretSaisi)
            EcrireChamp(s, "CLIENT_SECRET", SecretStore::seal(secretSaisi));
    }
    // One rule serves both the declaration and the agreement: if the box is ticked, the number is
    // required first and then the date. The flag, columns, controls and wording come in as
    // arguments, and an unticked box passes at once.
    const auto agrement = [&](const char* drapeauCol, const char* numero, const char* date, const char* edNum,
                              const char* edDate, const QString& quoi, const QString& caseNom) -> Controle {
        if (!drapeau(s, drapeauCol))
            return std::nullopt;
        if (Vierge(TexteChamp(s, numero)))
            return Refus(QStringLiteral("Le numéro %1 est obligatoire si vous cochez la case \"%2\"")
                             .arg(quoi, caseNom),
                         kEtape3, QString::fromLatin1(edNum));
        if (s.FieldByName(QString::fromLatin1(date)).IsNull())
            return Refus(
                QStringLiteral("Le date d'obtention %1 est obligatoire si vous cochez la case \"%2\"")
                    .arg(quoi == QLatin1String("de déclaration") ? QStringLiteral("de la déclaration")
                                                                 : QStringLiteral("de l'agrément"),
                         caseNom),
                kEtape3, QString::fromLatin1(edDate));
        return std::nullopt;
    };
    if (auto c = agrement("SP_AGR_SIMPLE", "SP_NUM_AGR_SIMPLE", "SP_DATE_AGR_SIMPLE", "EdNumAgrSimple",
                          "EdSPDateSimple", QStringLiteral("de déclaration"), QStringLiteral("Déclaration")))
        return c;
    // The last check's result is returned as it is: a refusal if there is one, otherwise the empty
    // result that lets the step pass.
    return agrement("SP_AGR_QUALITE", "SP_NUM_AGR_QUALITE", "SP_DATE_AGR_QUALITE", "EdNumAgrQualite",
                    "EdSPDateQualite", QStringLiteral("d'agrément"), QStringLiteral("Agrément"));
}

Controle TMdParamEcran::ControleEtape4(const EtatEtapeOptions& etat) {
    TDataSet& g = *QrParamGene;
    // The prefix choice is an index, not a length: 0, 1 and 2 give 5, 6 and 7 characters. Any
    // other value, such as -1 for nothing selected, stores -1.
    mettreEnEdition(g);
    // The length chosen goes into the record first: the shared check reads it from there.
    if (etat.rgPrefCli >= 0 && etat.rgPrefCli <= 2)
        EcrireChamp(g, "PREF_CLI_NB", 5 + etat.rgPrefCli);
    else
        EcrireChamp(g, "PREF_CLI_NB", -1);
    if (auto c = ControlePrefixeClient(g, etat.rgPrefCli))
        return Refus(c->messages, kEtape4, c->controle);
    if (auto c = ControleSauvegarde(g))
        return Refus(c->messages, kEtape4, c->controle);
    if (etat.motDePasse) {
        // A first password: there is no former one to ask for.
        const QVariant ancien = g.FieldByName(QStringLiteral("PWD")).Value();
        // The record may already hold a password from an earlier pass through this step. It is
        // cleared so that the shared check does not compare it with the empty former password
        // passed below, and put back on refusal; otherwise a mistyped confirmation would wipe it.
        EcrireChamp(g, "PWD", QVariant());
        if (auto c = ControleNouveauMotDePasse(g, {QString(), etat.nouveau, etat.confirmation})) {
            EcrireChamp(g, "PWD", ancien);
            return Refus(c->messages, kEtape4, c->controle);
        }
    }
    return std::nullopt;
}

// ---- The save ----

std::pair<QDate, QDate> TMdParamEcran::PremierExercice(const QDate& aujourdhui, const QDate& debutActivite) {
    // The year runs from 1 January, or from the start of activity if that is later, to 31
    // December. With today in May 2024, an activity begun in 2022 gives 1 January to 31 December
    // 2024, one starting on 15 September 2024 gives 15 September to 31 December, and one starting
    // on 1 February 2025 gives 1 February to 31 December 2025. An invalid date counts as none.
    QDate debut(aujourdhui.year(), 1, 1);
    if (debutActivite.isValid() && debutActivite > debut)
        debut = debutActivite;
    // An activity starting in a later year opens its own year, never one ending before it starts.
    return {debut, QDate(debut.year(), 12, 31)};
}

// Used twice by Enregistrer, once to post the open records and once to write them, so both passes
// cover the same datasets. It dereferences MdBaseFactDev, which must therefore exist when a save
// starts.
QList<TDataSet*> TMdParamEcran::datasetsEnregistres() const {
    return {TblEntreprise,
            QrPrefixe,
            QrParamGene,
            QrServPers,
            QrAccre,
            QrPeriode,
            QrExercice,
            TblParam_Edt,
            &MdBaseFactDev->Requete(QStringLiteral("QrContFormPro")),
            &MdBaseFactDev->Requete(QStringLiteral("QrPeriodes")),
            QrParamTailleLogo};
}

bool TMdParamEcran::Enregistrer(int periode) {
    TDataSet& e = *TblEntreprise;
    TDataSet& ex = *QrExercice;
    // A retry after a failed save changes the year already added instead of adding another.
    if (exerciceAjoute_)
        ex.Edit();
    else
        ex.Append();
    // Set before the save is attempted, so it stays true if the save fails. The next attempt then
    // edits the row already in the cache, and a new installation does not end up with two first
    // years.
    exerciceAjoute_ = true;
    const auto [debut, fin] =
        PremierExercice(Clock::today(), e.FieldByName(QStringLiteral("DT_DEBUT_ACT")).AsDateTime().date());
    EcrireChamp(ex, "DT_DEB_EX", QDateTime(debut, QTime(0, 0)));
    EcrireChamp(ex, "DT_FIN_EX", QDateTime(fin, QTime(0, 0)));
    // Choice 1 is stored as "M" and any other value as "T". ControleEtape2 refuses a negative
    // period, so an unmade choice should not get this far.
    EcrireChamp(ex, "PER_CALC", periode == 1 ? QStringLiteral("M") : QStringLiteral("T"));
    ex.Post();

    bool ecrit = false;
    try {
        // What is typed in a record still in edit is not yet among the cached changes. Posting
        // each open record first lets the save see it; datasets not in edit are skipped, since
        // Post has nothing to do there.
        for (TDataSet* ds : datasetsEnregistres())
            if (EnEdition(ds))
                ds->Post();
        EtapesEnregistrement etapes;
        // Extra work handed to the save along with the datasets: applying the contribution profile
        // prepared in step 2, the default VAT thresholds, then the loyalty row.
        etapes.apres = [this] {
            ServicesCotisations().AppliquerProfilCotisations();
            Bdd::SEUILS_TVA_DEFAULT();
            // The loyalty row of a new installation: both rules off, as an empty table reads.
            TSQuery fid;
            fid.SetDatabaseName(kNomBasePrincipale);
            fid.SetSQL(QStringLiteral("SELECT COUNT(*) AS NB FROM PARAM_FIDELITE"));
            fid.Open();
            // This return leaves only the lambda, not the save. An existing loyalty row is kept as
            // it is, so running the save again adds no second one.
            if (fid.FieldByName(QStringLiteral("NB")).AsInteger() > 0)
                return;
            Bdd::IMPORT_PARAM_FIDELITE_BrvME({.FID_ACTIF_1 = kF,
                                              .FID_ACTIF_2 = kF,
                                              .FID_DATE_DEBUT_1 = std::nullopt,
                                              .FID_DATE_DEBUT_2 = std::nullopt,
                                              .FID_MODE_CALC_1 = -1,
                                              .FID_MODE_CALC_2 = 0,
                                              .FID_MONTANT_1 = 0.0,
                                              .FID_NB_FACTURES_2 = 0,
                                              .FID_NB_POINTS_1 = 0,
                                              .FID_NB_TOT_POINTS_1 = 0,
                                              .FID_REMISE_1 = 0.0,
                                              .FID_REMISE_2 = 0.0,
                                              .FID_RG_ARRONDI_SUP_1 = kT,
                                              .FID_RG_CALCUL_1 = -1,
                                              .FID_VALIDE_1 = 0,
                                              .FID_VALIDE_2 = 0,
                                              .FIG_RG_CALCUL_2 = 0,
                                              .ID = 1});
        };
        // The leading :: selects the free function that writes the datasets. Without it the name
        // would resolve to this method, which takes only a period.
        ecrit = ::Enregistrer(MdBaseFactDev->DbFactDev(), datasetsEnregistres(), etapes);
    } catch (const std::exception&) {
        // An exception and a false result are treated alike: both lead to the message and the
        // recovery below, and the caller only sees false.
        ecrit = false;
    }
    if (!ecrit) {
        // Posting took the records out of edit, so the four that Ouvrir had opened for typing are
        // put back into that state. The user can then correct a value and try again without going
        // through Ouvrir, which would reread the tables.
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite lors de l'enregistrement de vos données"));
        // Everything stays pending, as typed, for another "Terminer".
        for (TDataSet* ds : {static_cast<TDataSet*>(TblEntreprise), static_cast<TDataSet*>(QrPrefixe),
                             static_cast<TDataSet*>(QrParamGene), static_cast<TDataSet*>(QrServPers)})
            if (ds->Active() && !EnEdition(ds))
                ds->Edit();
        return false;
    }
    // From here on the destructor returns at once, so closing the wizard no longer cancels
    // anything.
    enregistre_ = true;
    // The profile was applied during the save, so the copy kept by the service has served its
    // purpose and must not linger as a pending change.
    ServicesCotisations().AbandonnerProfilCotisations();
    rafraichirObjets();
    return true;
}

// Assigning through the pointer replaces the contents but keeps the object itself, so code already
// holding its address sees the new settings. Objects that do not exist are skipped, not created.
void TMdParamEcran::rafraichirObjets() {
    // The objects are read again from what was just committed: after the save they hold exactly
    // what the next start would read.
    if (ParamGene)
        *ParamGene = TParamGeneraux();
    if (ParamPref)
        *ParamPref = TPrefixe();
    if (ParamEnt)
        *ParamEnt = TEntreprise();
    if (ParamEdt)
        *ParamEdt = TParamEdt();
    if (ParamTailleLogo)
        *ParamTailleLogo = TParamTailleLogo();
    if (ParamMEP)
        *ParamMEP = TParamMEP();
    if (ParamImp)
        *ParamImp = TParamImp();
    if (ParamFid)
        *ParamFid = TParamFidelite();
    WSaisieManuelleCli = false;
}
