/*
 * Builds the queries and data sources behind the settings window, binds their events and carries
 * out the window's commands on them. A change in a bound dataset reaches
 * mettreEntrepriseEnEdition, so the state of the company record tells whether there is something
 * to save, and DsEntrepriseStateChange turns it into enabled or disabled buttons. Enregistrer
 * posts that record: its before-post runs the checks, and a failed one goes through refuser, whose
 * EAbort stops the post and comes back as false. Ouvrir has to run first, since it opens the main
 * datasets and resets the password mark, the typed secret and the remembered trading name.
 */
#include "settings/core/MParametrage.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

#include "common/core/ConfigBDE.h"
#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "platform/core/DatePicture.h"
#include "platform/os/SecretStore.h"
#include "settings/core/FenetreParametrage.h"
#include "settings/core/LogosEntites.h"

#include <algorithm>

namespace {
// The datasets whose changes put the company record into edit, and on which events.
enum EvEdition : int { ApresEdition = 1, ApresEnvoi = 2, ApresInsertion = 4, ApresSuppression = 8 };

} // namespace

// The order matters: the queries come first, then the sources that take them as argument, then
// lier, whose handlers use both. The queries made by CreerRequeteCache name a table and its key
// columns so that their rows can be written back; those made by CreerRequete are given neither.
TMdParametrage::TMdParametrage(QObject* parent)
    : QObject(parent), FLogosEntites(std::make_unique<TLogosEntites>()) {
    setObjectName(QStringLiteral("MdParametrage"));
    // Every column of the settings tables: the window edits them all. Keys as the rows are
    // found again when they are written; the tables without a primary key are keyed on all
    // their columns.
    TblEntreprise = CreerRequeteCache(this, "TblEntreprise", QStringLiteral("SELECT * FROM ENTREPRISE"),
                                      "ENTREPRISE", "ENT_RAISOC");
    QrPrefixe =
        CreerRequeteCache(this, "QrPrefixe", QStringLiteral("SELECT * FROM PREFIXE"), "PREFIXE", "ID");
    QrParamGene = CreerRequeteCache(this, "QrParamGene", QStringLiteral("SELECT * FROM PARAM_GENE_APPLI"),
                                    "PARAM_GENE_APPLI", "ID");
    QrLibNAF =
        CreerRequete(this, "QrLibNAF", QStringLiteral("SELECT CODE, LIBELLE FROM CODE_NAF ORDER BY CODE"));
    // The three town and postcode look-ups are made together by one helper; the module only keeps
    // their pointers under its own names.
    const RequetesCP cp = CreerRequetesCP(this);
    QrRechCP = cp.QrRechCP;
    QrListeVille = cp.QrListeVille;
    QrCodePostaux = cp.QrCodePostaux;
    QrExercice = CreerRequeteCache(
        this, "QrExercice",
        QStringLiteral("SELECT ID, DT_DEB_PREM_EX, DT_FIN_PREM_EX, DT_DEB_EX_ENCOURS, "
                       "DT_FIN_EX_ENCOURS FROM EXERCICES ORDER BY ID"),
        "EXERCICES", "ID", "DT_DEB_PREM_EX;DT_FIN_PREM_EX;DT_DEB_EX_ENCOURS;DT_FIN_EX_ENCOURS");
    TblParam_Edt =
        CreerRequeteCache(this, "TblParam_Edt", QStringLiteral("SELECT * FROM PARAM_EDT"), "PARAM_EDT", "ID");
    QrTestCodeNAF = CreerRequete(this, "QrTestCodeNAF",
                                 QStringLiteral("SELECT CODE, LIBELLE FROM CODE_NAF WHERE CODE = :CODE"));
    QrCAPE = CreerRequeteCache(this, "QrCAPE", QStringLiteral("SELECT * FROM CAPE"), "CAPE", "CAPE_RAISOC");
    QrServPers =
        CreerRequeteCache(this, "QrServPers", QStringLiteral("SELECT * FROM SERV_PERS"), "SERV_PERS", "ID");
    QrIntervenant =
        CreerRequete(this, "QrIntervenant",
                     QStringLiteral("SELECT INT_CODE, COALESCE(INT_PRENOM, '') || ' - ' || "
                                    "COALESCE(INT_NOM, '') AS PRENOM_NOM FROM INTERVENANT ORDER BY "
                                    "INT_CODE"));
    QrCouleurFact = CreerRequeteCache(this, "QrCouleurFact",
                                      QStringLiteral("SELECT ID, COULEUR FROM COULEUR_FACT ORDER BY ID"),
                                      "COULEUR_FACT", "ID");
    QrLanguage =
        CreerRequeteCache(this, "QrLanguage", QStringLiteral("SELECT * FROM LANGUAGE ORDER BY CODE_LANG"),
                          "LANGUAGE", "CODE_LANG");
    // What no assistant step edits stays as it was: null on a new translation or entity.
    QrLanguage->SetControlNull(false);
    QrRechCodeLang =
        CreerRequete(this, "QrRechCodeLang",
                     QStringLiteral("SELECT CODE_LANG FROM LANGUAGE WHERE CODE_LANG = :CODE_LANG"));
    QrParamImp =
        CreerRequeteCache(this, "QrParamImp", QStringLiteral("SELECT * FROM IMPRESSION"), "IMPRESSION", "ID");
    // The key is the pair of bounds, so changing the flag or the amount of a bracket, as
    // ChangerMethodeIK does with IND_FORF, leaves its key as it was.
    QrParamIK = CreerRequeteCache(
        this, "QrParamIK",
        QStringLiteral("SELECT IND_DE, IND_A, IND_FORF, MONTANT_KM FROM PARAM_IK ORDER BY IND_DE"),
        "PARAM_IK", "IND_DE;IND_A");
    QrParamScan = CreerRequeteCache(this, "QrParamScan", QStringLiteral("SELECT * FROM PARAM_SCAN"),
                                    "PARAM_SCAN", "DPI;INTENT;SCAN_AREA");
    QrParamFidelite = CreerRequeteCache(
        this, "QrParamFidelite", QStringLiteral("SELECT * FROM PARAM_FIDELITE"), "PARAM_FIDELITE", "ID");
    // A placeholder page edits it; nothing writes it.
    QrParamPromo = CreerRequete(this, "QrParamPromo", QStringLiteral("SELECT * FROM PARAM_PROMO"));
    // The query names no table or key to write to, so caching keeps what the page edits in memory.
    QrParamPromo->SetCachedUpdates(true);
    QrRechFidClient =
        CreerRequete(this, "QrRechFidClient", QStringLiteral("SELECT COUNT(*) AS NB FROM FID_CLIENT"));
    QrParamMEP = CreerRequeteCache(
        this, "QrParamMEP", QStringLiteral("SELECT * FROM PARAM_MEP_EDT"), "PARAM_MEP_EDT",
        "MEP_CHOIX;MEP_HEADER;MEP_MODPAI;MEP_POLICE_HEADER;MEP_RECAP;MEP_TABLEAU;MEP_VIREMENT");
    QrEntites =
        CreerRequeteCache(this, "QrEntites", QStringLiteral("SELECT * FROM ENTITE ORDER BY ENTITE_RAISOC"),
                          "ENTITE", "ENTITE_RAISOC");
    QrEntites->SetControlNull(false);
    QrRechEntite = CreerRequete(this, "QrRechEntite",
                                QStringLiteral("SELECT ENTITE_RAISOC FROM ENTITE WHERE ENTITE_RAISOC = "
                                               ":ENTITE_RAISOC"));
    QrVerifSuppEntite = CreerRequete(this, "QrVerifSuppEntite",
                                     QStringLiteral("SELECT DF_NUM, DF_TYPE FROM FACTDEV WHERE "
                                                    "ENTITE_RAISOC = :ENTITE_RAISOC"));
    QrVerifSuppEntite2 = CreerRequete(this, "QrVerifSuppEntite2",
                                      QStringLiteral("SELECT ID_EXERCICE, ID FROM ACHAT WHERE "
                                                     "ENTITE_RAISOC = :ENTITE_RAISOC"));
    QrVerifSuppEntite3 = CreerRequete(this, "QrVerifSuppEntite3",
                                      QStringLiteral("SELECT ID FROM ECHEANCIER WHERE "
                                                     "ENTITE_RAISOC = :ENTITE_RAISOC"));
    QrParamTailleLogo =
        CreerRequeteCache(this, "QrParamTailleLogo", QStringLiteral("SELECT * FROM PARAM_TAILLE_LOGO"),
                          "PARAM_TAILLE_LOGO", "CHEMIN_LOGO_ORIGINE;FORCER_TAILLE;LOGO_HEIGHT;LOGO_WIDTH");
    // sommeInitCA builds the column names from a prefix and a two-digit month, SERV_01 to SERV_12
    // here and BIENS_01 to BIENS_12 below. Renaming or dropping a column in either list breaks
    // that sum. The order by year decides which row it reads, the first one.
    QrRechServInitCA = CreerRequete(
        this, "QrRechServInitCA",
        QStringLiteral(
            "SELECT SERV_01, SERV_02, SERV_03, SERV_04, SERV_05, SERV_06, SERV_07, SERV_08, SERV_09, "
            "SERV_10, SERV_11, SERV_12 FROM INIT_CA ORDER BY ANNEE"));
    QrRechBiensInitCA = CreerRequete(
        this, "QrRechBiensInitCA",
        QStringLiteral(
            "SELECT BIENS_01, BIENS_02, BIENS_03, BIENS_04, BIENS_05, BIENS_06, BIENS_07, BIENS_08, "
            "BIENS_09, BIENS_10, BIENS_11, BIENS_12 FROM INIT_CA ORDER BY ANNEE"));

    DsEntreprise = CreerSource(this, "DsEntreprise", TblEntreprise);
    DsPrefixe = CreerSource(this, "DsPrefixe", QrPrefixe);
    DsParamGene = CreerSource(this, "DsParamGene", QrParamGene);
    DsCodePostaux = CreerSource(this, "DsCodePostaux", QrCodePostaux);
    DsListeVille = CreerSource(this, "DsListeVille", QrListeVille);
    DsExercice = CreerSource(this, "DsExercice", QrExercice);
    DsParam_Edt = CreerSource(this, "DsParam_Edt", TblParam_Edt);
    DsCAPE = CreerSource(this, "DsCAPE", QrCAPE);
    DsServPers = CreerSource(this, "DsServPers", QrServPers);
    DsIntervenant = CreerSource(this, "DsIntervenant", QrIntervenant);
    DsLanguage = CreerSource(this, "DsLanguage", QrLanguage);
    DsParamImp = CreerSource(this, "DsParamImp", QrParamImp);
    DsParamIK = CreerSource(this, "DsParamIK", QrParamIK);
    DsParamScan = CreerSource(this, "DsParamScan", QrParamScan);
    DsParamFidelite = CreerSource(this, "DsParamFidelite", QrParamFidelite);
    DsParamPromo = CreerSource(this, "DsParamPromo", QrParamPromo);
    DsParamMEP = CreerSource(this, "DsParamMEP", QrParamMEP);
    DsEntites = CreerSource(this, "DsEntites", QrEntites);
    DsParamTailleLogo = CreerSource(this, "DsParamTailleLogo", QrParamTailleLogo);
    // Last, because lier dereferences the datasets and DsEntreprise straight away.
    lier();
}

// Defined here and not in the header because TLogosEntites is only declared there, and the
// unique_ptr needs the complete type to delete it.
TMdParametrage::~TMdParametrage() = default;

// Binds dataset events to the module's methods. The lambdas hold a bare this, which works because
// the datasets are created with the module as their owner. Handlers on single fields wait for
// AfterOpen, as there is no field to bind before that.
void TMdParametrage::lier() {
    TblEntreprise->BeforePost = [this](TDataSet& ds) { TblEntrepriseBeforePost(ds); };
    TblEntreprise->AfterPost = [this](TDataSet& ds) { TblEntrepriseAfterPost(ds); };
    TblEntreprise->AfterScroll = [this](TDataSet& ds) { TblEntrepriseAfterScroll(ds); };
    TblEntreprise->OnNewRecord = [this](TDataSet& ds) { TblEntrepriseNewRecord(ds); };
    // The fields exist once the query is open; they are kept (with their handlers) when it is
    // opened again.
    TblEntreprise->AfterOpen = [this](TDataSet& ds) {
        const std::pair<const char*, const char*> libelles[] = {
            {"ENT_RAISOC", "Raison Sociale"},
            {"ENT_CP", "Code Postal"},
            {"ENT_VILLE", "Ville"},
            {"ENT_ADR_CP_FACT", "Code Postal adresse facturation"},
            {"ENT_ADR_VILLE_FACT", "Commune Adresse de facturation"},
            {"ENT_SIRET", "SIRET"},
            {"ENT_NAF", "NAF / APE"},
            {"DT_DEBUT_ACT", "Date début activité"},
        };
        // Labels are decoded as UTF-8 because of accents such as the one in "Date début activité";
        // the column names are plain ASCII.
        for (const auto& [colonne, libelle] : libelles)
            ds.FieldByName(QString::fromLatin1(colonne)).SetDisplayLabel(QString::fromUtf8(libelle));
        ds.FieldByName(QStringLiteral("ENT_CP")).OnValidate = [this](TField& f) {
            TblEntrepriseENT_CPValidate(f);
        };
        ds.FieldByName(QStringLiteral("ENT_SIRET")).OnValidate = [this](TField& f) {
            TblEntrepriseENT_SIRETValidate(f);
        };
        ds.FieldByName(QStringLiteral("DT_DEBUT_ACT")).OnValidate = [this](TField& f) {
            TblEntrepriseDT_DEBUT_ACTValidate(f);
        };
    };
    DsEntreprise->OnStateChange = [this](TDataSource& s) { DsEntrepriseStateChange(s); };

    // Each mask lists the events that put the company record into edit. QrExercice has 1 + 2 + 4 =
    // 7, so it reacts to edit, post and insert but not to delete; QrCouleurFact has 1 and reacts
    // to edit alone. A dataset added to the window needs a line here, or its changes won't enable
    // the save by themselves.
    const std::pair<TSQuery*, int> edition[] = {
        {QrPrefixe, ApresEdition | ApresEnvoi},
        {QrParamGene, ApresEdition | ApresEnvoi},
        {QrParamScan, ApresEdition | ApresEnvoi},
        {QrCAPE, ApresEdition | ApresEnvoi},
        {QrServPers, ApresEdition | ApresEnvoi},
        {QrExercice, ApresEdition | ApresEnvoi | ApresInsertion},
        {QrCouleurFact, ApresEdition},
        {TblParam_Edt, ApresEdition},
        {QrParamImp, ApresEdition},
        {QrParamMEP, ApresEdition},
        {QrParamPromo, ApresEdition},
        {QrParamFidelite, ApresEdition},
        {QrLanguage, ApresEdition | ApresEnvoi | ApresSuppression},
        {QrEntites, ApresEdition | ApresEnvoi | ApresSuppression},
        // The scale is cached like the rest: a row posted or deleted waits for the save.
        {QrParamIK, ApresEdition | ApresEnvoi | ApresSuppression},
    };
    for (const auto& [q, evenements] : edition) {
        auto enEditionEntreprise = [this](TDataSet&) { mettreEntrepriseEnEdition(); };
        if (evenements & ApresEdition)
            q->AfterEdit = enEditionEntreprise;
        // A new row of a dataset without the insert flag, such as QrLanguage or QrParamIK, counts
        // as a change from here on, once it is posted. An insertion that is given up therefore
        // leaves the company record alone.
        if (evenements & ApresEnvoi)
            q->AfterPost = enEditionEntreprise;
        if (evenements & ApresInsertion)
            q->AfterInsert = enEditionEntreprise;
        if (evenements & ApresSuppression)
            q->AfterDelete = enEditionEntreprise;
    }

    // The same check runs from TblEntrepriseBeforePost; this one covers a post of the fiscal year
    // made on its own.
    QrExercice->BeforePost = [this](TDataSet& ds) { QrExerciceBeforePost(ds); };
    QrExercice->AfterOpen = [](TDataSet& ds) {
        LierDateJour(ds.FieldByName(QStringLiteral("DT_DEB_PREM_EX")));
    };
    TblParam_Edt->OnNewRecord = [this](TDataSet& ds) { TblParam_EdtNewRecord(ds); };
    QrEntites->OnNewRecord = [this](TDataSet& ds) { QrEntitesNewRecord(ds); };
    QrParamIK->OnNewRecord = [this](TDataSet& ds) { QrParamIKNewRecord(ds); };
    QrParamFidelite->BeforePost = [this](TDataSet& ds) { QrParamFideliteBeforePost(ds); };
}

// Does nothing while FEnregistrement is set: the save posts the dependent datasets, whose
// AfterPost leads here, and would otherwise put the company record back into edit during its own
// save. Does nothing either while the company table is closed, as there is no record to edit.
void TMdParametrage::mettreEntrepriseEnEdition() {
    if (!FEnregistrement && TblEntreprise->Active())
        TblEntreprise->Edit();
}

// Without a window the checks get a default-built state, so they need no null test of their own.
EtatFenetreParametrage TMdParametrage::etatFenetre() const {
    return fenetre_ ? fenetre_->Etat() : EtatFenetreParametrage{};
}

// Shows the messages one by one, then takes the user to the control, then throws. The message list
// may be empty, as when the user has just answered no to a question: nothing more is shown, but
// the control is still pointed out and the post still stopped. Called from a before-post handler,
// the EAbort leaves the record in edit.
void TMdParametrage::refuser(const EchecControle& echec) {
    for (const QString& m : echec.messages)
        MessageDlgErreur(m);
    if (fenetre_ && (!echec.page.isEmpty() || !echec.controle.isEmpty()))
        fenetre_->MontrerControle(echec.page, echec.controle);
    throw EAbort();
}

// Closing before opening makes each query run again, so a second call shows the stored rows and
// not those of the previous showing.
void TMdParametrage::Ouvrir() {
    for (TSQuery* q : {TblEntreprise, QrIntervenant, QrParamGene, QrPrefixe, QrCouleurFact, QrCAPE,
                       QrServPers, TblParam_Edt, QrLanguage, QrEntites, QrParamImp, QrParamMEP,
                       QrParamTailleLogo, QrParamIK, QrParamScan, QrParamFidelite}) {
        q->Close();
        q->Open();
        // The company record goes into edit as soon as it is open, so Enregistrer finds something
        // to post even if the user changes nothing.
        if (q == TblEntreprise)
            q->Edit();
    }
    // Comes after the loop because it reads the rows of QrParamIK, and leaves the list empty if
    // that query is closed.
    RemplirBaremeIK();
    FMdpModifie = false;
    FClientSecretSaisi.reset();
    FRaisocInitiale = TexteChamp(*TblEntreprise, "ENT_RAISOC");
}

// Returns true only when Post came back normally. With no edit in progress there is nothing to
// post, and the answer is false without a message.
bool TMdParametrage::Enregistrer() {
    if (!EnEdition(TblEntreprise))
        return false;
    try {
        // The whole save hangs on this call through the before-post and after-post handlers. Only
        // EAbort is turned into false, since its message has been shown by then; other exceptions
        // go up to the caller.
        TblEntreprise->Post();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

void TMdParametrage::AnnulerModifications() {
    ::Annuler({TblEntreprise, QrPrefixe, QrParamGene, QrServPers, QrCAPE, QrParamIK, QrParamScan,
               QrParamFidelite, QrParamTailleLogo});
    // What follows is pending state held outside the dataset rows, which cancelling the datasets
    // can't reach: the typed secret, the turnover reset the user agreed to, the logos and the
    // contribution profile. Left in place, it would be picked up by the next save.
    FClientSecretSaisi.reset();
    FReinitCA.clear();
    FLogosEntites->Abandonner();
    ServicesCotisations().AbandonnerProfilCotisations();
}

// The field receives only the sealed text. The typed text is kept in memory beside it because
// ControleEntreprise checks its length, which the sealed form doesn't give. An empty entry is kept
// too, and then counts as a missing secret instead of falling back on the stored one.
void TMdParametrage::SaisirClientSecret(const QString& enClair) {
    QrServPers->Edit();
    EcrireChamp(*QrServPers, "CLIENT_SECRET", SecretStore::seal(enClair));
    FClientSecretSaisi = enClair;
}

void TMdParametrage::ChoisirPolice(const QString& nom) {
    // Edit has to come before the write, and through AfterEdit it also puts the company record
    // into edit.
    QrParamGene->Edit();
    EcrireChamp(*QrParamGene, "FONT_NAME", nom);
}

// Ignores a method outside 0 to 2 or a closed scale, before anything is touched. Otherwise the new
// method and the rows change together, so that the flag of the rows agrees with METHODE_PARAM_IK.
void TMdParametrage::ChangerMethodeIK(int methode) {
    if (methode < 0 || methode > 2 || !QrParamIK->Active())
        return;
    QrParamGene->Edit();
    EcrireChamp(*QrParamGene, "METHODE_PARAM_IK", methode);
    THandlerGuard garde;
    garde.DisableControls(*QrParamIK);
    if (methode == 0) {
        QrParamIK->First();
        // Delete leaves the cursor on a remaining row, so the loop needs no Next and ends when the
        // dataset is empty.
        while (!QrParamIK->IsEmpty())
            QrParamIK->Delete();
        FBaremeIK_.clear();
    } else {
        // Method 2 gives "T" and method 1 gives "F"; QrParamIKNewRecord follows the same coding
        // for rows added later.
        const QString forfait = methode == 2 ? QStringLiteral("T") : QStringLiteral("F");
        for (QrParamIK->First(); !QrParamIK->Eof(); QrParamIK->Next()) {
            // Rows that already carry the right flag are skipped, so they aren't marked as
            // modified and written for nothing.
            if (TexteChamp(*QrParamIK, "IND_FORF") == forfait)
                continue;
            QrParamIK->Edit();
            EcrireChamp(*QrParamIK, "IND_FORF", forfait);
            QrParamIK->Post();
        }
        QrParamIK->First();
        RemplirBaremeIK();
    }
    // Called directly as well, so that the company record is in edit even when no row of the scale
    // had to change.
    mettreEntrepriseEnEdition();
}

// Rebuilds the list from the dataset, without the rounding ControleBareme applies. The number is 0
// while the rows are read and is set once they are sorted: brackets starting at 5000.01 and 0
// become numbers 2 and 1.
void TMdParametrage::RemplirBaremeIK() {
    FBaremeIK_.clear();
    if (!QrParamIK->Active())
        return;
    // The walk moves the cursor of the dataset the window shows, so the position is kept and put
    // back, and the controls are disabled meanwhile to keep them from following each row.
    const TBookmark position = QrParamIK->GetBookmark();
    THandlerGuard garde;
    garde.DisableControls(*QrParamIK);
    for (QrParamIK->First(); !QrParamIK->Eof(); QrParamIK->Next())
        FBaremeIK_.push_back({0, QrParamIK->FieldByName(QStringLiteral("IND_DE")).AsFloat(),
                              QrParamIK->FieldByName(QStringLiteral("IND_A")).AsFloat(),
                              TexteChamp(*QrParamIK, "IND_FORF") == QLatin1String("T"),
                              QrParamIK->FieldByName(QStringLiteral("MONTANT_KM")).AsFloat()});
    // The bookmark is tested first because there may be no row to return to, for instance when the
    // last one has been deleted.
    if (QrParamIK->BookmarkValid(position))
        QrParamIK->GotoBookmark(position);
    // Sorted again because rows added or changed in the cache need not stand where the query's
    // ORDER BY would put them. The stable sort keeps brackets with the same start in their dataset
    // order.
    std::stable_sort(FBaremeIK_.begin(), FBaremeIK_.end(),
                     [](const IntervalleIK& a, const IntervalleIK& b) { return a.de < b.de; });
    for (size_t i = 0; i < FBaremeIK_.size(); ++i)
        FBaremeIK_[i].numero = int(i) + 1;
}

// --- 2.122 defaults and field rules

void TMdParametrage::TblEntrepriseNewRecord(TDataSet& ds) {
    ValeursNouvelleEntreprise(ds, false);
}

void TMdParametrage::TblParam_EdtNewRecord(TDataSet& ds) {
    ValeursNouveauParamEdt(ds, false);
}

// Gives a new entity empty texts, zero colour identifiers and document heights of 64. Columns not
// named here stay null, which the constructor allows with SetControlNull(false).
void TMdParametrage::QrEntitesNewRecord(TDataSet& ds) {
    for (const char* c : {"ENTITE_RAISOC", "ENT_WEB", "ENT_MAIL", "CHEM_LOGO", "PIED_FACT", "PIED_DEVIS",
                          "PIED_BDC", "ENTETE_FACT_LIG1", "ENTETE_FACT_LIG2", "ENTETE_FACT_LIG3"})
        EcrireChamp(ds, c, QString());
    for (const char* c : {"ID_COULEUR_FACT", "ID_COULEUR_DEV", "ID_COULEUR_AAV", "ID_COULEUR_ACP",
                          "ID_COULEUR_AAC", "ID_COULEUR_BDC", "ID_COULEUR_BDC_FOU", "ID_COULEUR_CONTRAT"})
        EcrireChamp(ds, c, 0);
    for (const char* c : {"DOC_HEIGHT_FACT", "DOC_HEIGHT_DEVIS", "DOC_HEIGHT_BDC"})
        EcrireChamp(ds, c, 64);
}

// Only method 1 gives "F". Method 2, method 0 and closed general settings all give "T". Both
// bounds start at 0, so they have to be filled in for the bracket to cover a distance.
void TMdParametrage::QrParamIKNewRecord(TDataSet& ds) {
    EcrireChamp(ds, "IND_DE", 0.0);
    EcrireChamp(ds, "IND_A", 0.0);
    const bool parKm = QrParamGene->Active() &&
                       QrParamGene->FieldByName(QStringLiteral("METHODE_PARAM_IK")).AsInteger() == 1;
    EcrireChamp(ds, "IND_FORF", parKm ? QStringLiteral("F") : QStringLiteral("T"));
    EcrireChamp(ds, "MONTANT_KM", 0.0);
}

// Each of the two flags disables the other's box. Nothing here enables a box again, so the handler
// relies on the window for that.
void TMdParametrage::TblEntrepriseAfterScroll(TDataSet& ds) {
    if (!fenetre_)
        return;
    if (TexteChamp(ds, "ACCRE") == QLatin1String("T"))
        fenetre_->ActiverControle(QStringLiteral("CbxEntDom"), false);
    if (TexteChamp(ds, "ENT_DOM") == QLatin1String("T"))
        fenetre_->ActiverControle(QStringLiteral("CbxACCRE"), false);
    fenetre_->AfficherActivite();
}

// Both buttons follow the company record alone, which is enough because changes in the other
// datasets put that record into edit.
void TMdParametrage::DsEntrepriseStateChange(TDataSource&) {
    if (!fenetre_)
        return;
    const bool actifs = EnEdition(TblEntreprise);
    fenetre_->ActiverControle(QStringLiteral("BtnEnregistrer"), actifs);
    fenetre_->ActiverControle(QStringLiteral("BtnAnnuler"), actifs);
}

void TMdParametrage::TblEntrepriseENT_CPValidate(TField& champ) {
    DrapeauxAlsaceMoselle(champ);
}

void TMdParametrage::TblEntrepriseENT_SIRETValidate(TField& champ) {
    SirenDuSiret(champ);
}

// The window is tested before the questions are asked, because the callback uses fenetre_ without
// a test of its own. Its first flag drives the SSI box, the second the year field and its label,
// which have to change together.
void TMdParametrage::TblEntrepriseDT_DEBUT_ACTValidate(TField& champ) {
    if (!fenetre_)
        return;
    QuestionsDebutActivite(champ, [this](bool boite, bool annee) {
        fenetre_->ActiverControle(QStringLiteral("CbxSSI"), boite);
        fenetre_->ActiverControle(QStringLiteral("LblAnneeRattachementSSI"), annee);
        fenetre_->ActiverControle(QStringLiteral("EdAnneeRattachementSSI"), annee);
    });
}

void TMdParametrage::QrExerciceBeforePost(TDataSet&) {
    if (auto echec = ControleExercice())
        refuser(*echec);
}

void TMdParametrage::QrParamFideliteBeforePost(TDataSet&) {
    if (auto echec = ControleFidelite())
        refuser(*echec);
}

// Unlike the other checks this one isn't tied to a post: the EAbort from refuser stops whatever
// the caller was doing, and the source decides which rows are judged.
void TMdParametrage::ControleBaremeIK(SourceBareme source) {
    if (auto echec = ControleBareme(source))
        refuser(*echec);
}

// Only the first failure is reported, since refuser throws. The loyalty and fiscal-year records
// are checked only while in edit, so untouched ones can't block the save of something else.
void TMdParametrage::TblEntrepriseBeforePost(TDataSet&) {
    // The other records' own checks first, so that the whole form is known to pass before
    // anything is posted: a refusal leaves every dataset in edit with what was typed.
    if (EnEdition(QrParamFidelite))
        if (auto echec = ControleFidelite())
            refuser(*echec);
    if (EnEdition(QrExercice))
        if (auto echec = ControleExercice())
            refuser(*echec);
    // Comes last because, unlike the two checks above, it also writes into the records and asks
    // the user questions.
    if (auto echec = ControleEntreprise())
        refuser(*echec);
}
