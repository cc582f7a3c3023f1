/*
 * Checks and saves the records of an options window as one unit hinged on the company record.
 * Editing the general settings, the numbering or the first fiscal year puts the company record
 * into edit, and posting that record starts the save. Its before-post runs the checks and fills
 * the yearly rates into the period cache; its after-post posts the other edited records, hands six
 * cached tables to the common save and then refreshes the settings objects in memory. A refusal
 * throws EAbort, which Enregistrer turns into false. FActiviteAccre carries the activity from the
 * checks to the save.
 */
#include "settings/core/MOptions.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "common/core/VclDeriv.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/FenetreParametrage.h"
#include "settings/core/RafraichirParametres.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "settings/objects/ValeursLigne.h"

#include <utility>

namespace {
// Without the leading 0 the older window never knew: ten digits for a French number.
const RegleTelephone kTelephonesOptions[] = {
    {"ENT_PREF_TEL",
     "ENT_TEL",
     QString(),
     QString(),
     10,
     {"01", "02", "03", "04", "05", "08", "09"},
     QStringLiteral(
         "Vous n'avez pas saisi 10 chiffres pour le n° de téléphone fixe, veuillez vérifier votre saisie"),
     QStringLiteral(
         "Un numéro de téléphone fixe français (+33) doit commencer par 01, 02, 03, 04, 05, 08 ou 09, "
         "veuillez vérifier votre saisie")},
    {"ENT_PREF_FAX",
     "ENT_FAX",
     QString(),
     QString(),
     10,
     {"01", "02", "03", "04", "05", "08", "09"},
     QStringLiteral(
         "Vous n'avez pas saisi 10 chiffres pour le n° de téléphone du fax, veuillez vérifier votre "
         "saisie"),
     QStringLiteral(
         "Un numéro de téléphone fixe français (+33) doit commencer par 01, 02, 03, 04, 05, 08 ou 09, "
         "veuillez vérifier votre saisie")},
    {"ENT_PREF_PORT",
     "ENT_PORTABLE",
     QString(),
     QString(),
     10,
     {"06", "07"},
     QStringLiteral(
         "Vous n'avez pas saisi 10 chiffres pour le n° de téléphone portable, veuillez vérifier votre "
         "saisie"),
     QStringLiteral(
         "Un numéro de téléphone portable français (+33) doit commencer par 06 ou 07, veuillez vérifier "
         "votre saisie")},
};

// The rates of one year for one activity: contributions and income tax on goods and services,
// the exempt quarters and the two sub-period rates of an overseas start.
struct TauxAnnee {
    // Everything starts at zero and MajPeriodes writes every member, so a rate that tauxActivite
    // leaves alone is stored as 0 and replaces what the year held before.
    double biensCotis = 0, biensImpots = 0, servCotis = 0, servImpots = 0;
    int nbExo = 0, nbTrimPremPer = 0;
    double cotServPer1 = 0, cotServPer2 = 0, impServPer = 0, cotBiensPer = 0, impBiensPer = 0;
};

// The rates the activity had in 2012 and earlier (avant2013) or in 2013; none for a code that
// has none.
std::optional<TauxAnnee> tauxActivite(int code, bool avant2013, bool cipavPrinc) {
    // Picks between the two scales of contribution rates: v(12.0, 14.0) gives 12.0 for 2012 and
    // earlier and 14.0 for 2013. The income tax rates are plain numbers because they are the same
    // in both.
    const auto v = [avant2013](double a, double b) { return avant2013 ? a : b; };
    TauxAnnee t;
    switch (code) {
    case 0:
    case 5:
        t.biensCotis = v(12.0, 14.0);
        t.biensImpots = 1.0;
        break;
    case 1:
    case 2:
        t.biensCotis = v(12.0, 14.0);
        t.biensImpots = 1.0;
        t.servCotis = v(21.3, 24.6);
        t.servImpots = code == 1 ? 1.7 : 2.2;
        break;
    case 3:
    case 4:
        t.servCotis = v(21.3, 24.6);
        t.servImpots = code == 3 ? 1.7 : 2.2;
        break;
    case 6:
        // With cipavPrinc the goods take the same contribution rate as the services, 21.3 in 2013
        // instead of 14.0. This is the one code where that flag changes a rate.
        t.biensCotis = cipavPrinc ? v(18.3, 21.3) : v(12.0, 14.0);
        t.biensImpots = 1.0;
        t.servCotis = v(18.3, 21.3);
        t.servImpots = 2.2;
        break;
    case 7:
        t.servCotis = v(18.3, 21.3);
        t.servImpots = 2.2;
        break;
    // These four share the goods rates and the 24 exempt quarters; only 11 and 12 also get service
    // rates, so 10 and 15 keep theirs at zero.
    case 10:
    case 15:
    case 11:
    case 12:
        t.biensCotis = v(8.0, 9.4);
        t.biensImpots = 1.0;
        t.nbExo = 24;
        if (code == 11 || code == 12) {
            t.servCotis = v(14.2, 16.4);
            t.servImpots = code == 11 ? 1.7 : 2.2;
        }
        break;
    case 13:
        t.servCotis = v(14.2, 16.4);
        t.servImpots = 1.7;
        t.nbExo = 24;
        break;
    case 14:
        t.servCotis = v(12.2, 14.2);
        t.servImpots = 2.2;
        t.nbExo = 24;
        break;
    // For these two the service contributions are given only by sub-period, 7.1 then 14.2 in 2013,
    // and servCotis stays at zero. Code 16 adds goods, whose sub-period rates repeat its ordinary
    // ones; code 17 has no goods rates but fills servImpots.
    case 16:
    case 17:
        t.nbExo = 24;
        t.nbTrimPremPer = 8;
        t.cotServPer1 = v(6.1, 7.1);
        t.cotServPer2 = v(12.2, 14.2);
        t.impServPer = 2.2;
        if (code == 16) {
            t.biensCotis = v(8.0, 9.4);
            t.biensImpots = 1.0;
            t.cotBiensPer = t.biensCotis;
            t.impBiensPer = t.biensImpots;
        } else {
            t.servImpots = 2.2;
        }
        break;
    default:
        // Different from a set of zeros: MajPeriodes skips the row on nullopt, so the year keeps
        // its stored rates.
        return std::nullopt;
    }
    return t;
}
} // namespace

TMdOptions::TMdOptions(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdOptions"));
    // The columns this window writes: every other column of the company record keeps its value.
    TblEntreprise = CreerRequeteCache(this, "TblEntreprise", QStringLiteral("SELECT * FROM ENTREPRISE"),
                                      "ENTREPRISE", "ENT_RAISOC",
                                      "ENT_RAISOC;ENT_DETAIL;ENT_ADR1;ENT_ADR2;ENT_BP;ENT_CP;ENT_VILLE;ENT_"
                                      "PAYS;ENT_TEL;ENT_FAX;ENT_WEB;ENT_MAIL;"
                                      "ENT_TYPE;ENT_SIRET;ENT_APE;ENT_NUM_TVA;ENT_NOM_BANQUE;ENT_CODE_BQE;"
                                      "ENT_CODE_GUICHET_BQE;ENT_NUM_COMPTE_BQE;"
                                      "ENT_NUM_CLE_RIB_BQE;ENT_AUTO_ENTREPRENEUR;ENT_LIEU_DIT;ENT_PREF_TEL;"
                                      "ENT_PREF_FAX;ENT_PREF_PORT;ENT_PORTABLE;"
                                      "ENT_SIREN;ENT_NAF;ENT_DETAIL_1;ENT_DETAIL_2;ENT_DETAIL_3;NAF_FORCER;"
                                      "CGA;NUM_TVA_INTRA;DT_DEBUT_ACT;ACCRE;"
                                      "PREV_LIB;DATE_DEB_ACCRE;ACTIVITE;EN_COURS_IMMAT_SIRET;ENT_DOM;ENT_"
                                      "CAISSE;ENT_CIPAV_PRINC;ENQ_SATIF;ENT_CAPE;"
                                      "ENT_CAPE_RAISOC;ENT_CAPE_SIEGE;ENT_CAPE_DATE_FIN;ENT_RM;ENT_RCS");
    QrParamGene = CreerRequeteCache(
        this, "QrParamGene", QStringLiteral("SELECT * FROM PARAM_GENE_APPLI"), "PARAM_GENE_APPLI", "ID",
        "OPE_CONF_SUPP;APP_BULLE_AIDE;EPURE_NOTE_AUTO;SVG_AUTO;SVG_AUTO_FERME;SVG_AUTO_RAPPEL;SVG_AUTO_NB_"
        "JOURS;"
        "APP_ALERTE_FACT;APP_CREAT_CLI_AUTO;APP_MDP;ID;SVG_DATE_DERN_SVG;SVG_DATE_DERN_REST;APP_FRAIS_PORT;"
        "ECO_PART;"
        "ESCOMPTE;FRAIS_DOSSIER;NL_TX_PEN;SOUS_TOT_FACT;PWD;PREF_CLI;PREF_CLI_VAL;PREF_CLI_NB;NUM_DEP_CLI;"
        "VIEW_PROSPECT;CHOIX_PERIODE;POURC_ACOMPTE;CHARTTYPE;GRAPH_3D;GRAPH_CUMUL;NIV_GRIS;ID_COULEUR_FACT;"
        "ID_COULEUR_DEV;ID_COULEUR_AAV;ID_COULEUR_ACP;ID_COULEUR_AAC;ID_COULEUR_BDC;ID_COULEUR_BDC_FOU");
    QrPrefixe =
        CreerRequeteCache(this, "QrPrefixe", QStringLiteral("SELECT * FROM PREFIXE"), "PREFIXE", "ID",
                          "PREF_CLI;PREF_DEV;PREF_FACT;ENTETE_FACT_LIG1;ENTETE_FACT_LIG2;ENTETE_FACT_LIG3;"
                          "TVA_NON_APPLI;ID;DF_DUR_VAL_DEV;PIED_FACT;PIED_DEVIS;PREF_FACT_D;PREF_FACT_AV;"
                          "PREF_FACT_AA;PREF_BDC;PREF_BDC_FOU;DF_DUR_VAL_BDC;PIED_BDC");
    QrExercice = CreerRequeteCache(
        this, "QrExercice",
        QStringLiteral("SELECT ID, DT_DEB_PREM_EX, DT_FIN_PREM_EX, DT_DEB_EX_ENCOURS, "
                       "DT_FIN_EX_ENCOURS FROM EXERCICES ORDER BY ID"),
        "EXERCICES", "ID", "DT_DEB_PREM_EX;DT_FIN_PREM_EX;DT_DEB_EX_ENCOURS;DT_FIN_EX_ENCOURS");
    QrPeriode = CreerRequeteCache(
        this, "QrPeriode", QStringLiteral("SELECT * FROM PERIODES ORDER BY ANNEE"), "PERIODES", "ANNEE",
        "ANNEE;BIENS_COTIS;BIENS_IMPOTS;SERV_SEUIL;SERV_COTIS;SERV_IMPOTS;BIENS_SEUIL;"
        "TX_CONT_FP;NB_EXO;NB_TRIM_PREM_PER;TX_COT_SERV_PER1;TX_IMP_SERV_PER1;"
        "TX_COT_SERV_PER2;TX_IMP_SERV_PER2;TX_COT_BIENS_PER1;TX_IMP_BIENS_PER1;"
        "TX_COT_BIENS_PER2;TX_IMP_BIENS_PER2");
    TblParam_Edt =
        CreerRequeteCache(this, "TblParam_Edt", QStringLiteral("SELECT * FROM PARAM_EDT"), "PARAM_EDT", "ID",
                          "ID;TOP_MARGIN;BOTTOM_MARGIN;PRE_IMPRIME;LOGO_ENTREPRISE;BLOCK_ADRESSE;MEMBRE_CGA;"
                          "INSCRIT_RCS;INSCRIT_RM;TVA_NON_APPLIC;SIRET_NAF;ART_441;IMP_VIREMENT");
    QrTestCodeNAF = CreerRequete(this, "QrTestCodeNAF",
                                 QStringLiteral("SELECT CODE, LIBELLE FROM CODE_NAF WHERE CODE = :CODE"));
    const RequetesCP cp = CreerRequetesCP(this);
    QrRechCP = cp.QrRechCP;
    QrListeVille = cp.QrListeVille;
    QrCodePostaux = cp.QrCodePostaux;
    DsEntreprise = CreerSource(this, "DsEntreprise", TblEntreprise);
    DsParamGene = CreerSource(this, "DsParamGene", QrParamGene);
    DsPrefixe = CreerSource(this, "DsPrefixe", QrPrefixe);
    DsListeVille = CreerSource(this, "DsListeVille", QrListeVille);
    DsCodePostaux = CreerSource(this, "DsCodePostaux", QrCodePostaux);
    // Comes last because it attaches handlers to the datasets and the source created above.
    lier();
}

TMdOptions::~TMdOptions() = default;

void TMdOptions::lier() {
    TblEntreprise->BeforePost = [this](TDataSet& ds) { TblEntrepriseBeforePost(ds); };
    TblEntreprise->AfterPost = [this](TDataSet& ds) { TblEntrepriseAfterPost(ds); };
    TblEntreprise->AfterScroll = [this](TDataSet& ds) { TblEntrepriseAfterScroll(ds); };
    // Cancelling brings the former values back without moving to another row, so the window is
    // brought up to date by the same handler as after a scroll.
    TblEntreprise->AfterCancel = [this](TDataSet& ds) { TblEntrepriseAfterScroll(ds); };
    TblEntreprise->OnNewRecord = [this](TDataSet& ds) { TblEntrepriseNewRecord(ds); };
    // Attached at each opening, so the SIRET check is still in place after Ouvrir has closed and
    // reopened the record.
    TblEntreprise->AfterOpen = [this](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("ENT_SIRET")).OnValidate = [this](TField& f) {
            TblEntrepriseENT_SIRETValidate(f);
        };
    };
    DsEntreprise->OnStateChange = [this](TDataSource& s) { DsEntrepriseStateChange(s); };
    // Shared by the records that have no save of their own. Enregistrer returns false unless the
    // company record is in edit, so a change made only in the general settings, the numbering or
    // the fiscal year would not be saved without this hook.
    const auto enEditionEntreprise = [this](TDataSet&) { mettreEntrepriseEnEdition(); };
    QrParamGene->AfterEdit = enEditionEntreprise;
    QrParamGene->AfterPost = enEditionEntreprise;
    QrParamGene->BeforePost = [this](TDataSet& ds) { QrParamGeneBeforePost(ds); };
    QrParamGene->OnNewRecord = [this](TDataSet& ds) { QrParamGeneNewRecord(ds); };
    QrPrefixe->AfterEdit = enEditionEntreprise;
    QrExercice->AfterInsert = enEditionEntreprise;
    QrExercice->AfterEdit = enEditionEntreprise;
    QrExercice->AfterPost = enEditionEntreprise;
    QrExercice->BeforePost = [this](TDataSet& ds) { QrExerciceBeforePost(ds); };
    QrExercice->AfterOpen = [](TDataSet& ds) {
        for (const char* c : {"DT_DEB_PREM_EX", "DT_FIN_PREM_EX", "DT_DEB_EX_ENCOURS", "DT_FIN_EX_ENCOURS"})
            LierDateJour(ds.FieldByName(QString::fromLatin1(c)));
    };
    TblParam_Edt->OnNewRecord = [this](TDataSet& ds) { TblParam_EdtNewRecord(ds); };
}

void TMdOptions::mettreEntrepriseEnEdition() {
    // The save posts QrParamGene and QrExercice, whose after-post hooks lead here. The flag keeps
    // those posts from putting the company record back into edit while it is being saved.
    if (!FEnregistrement && TblEntreprise->Active())
        TblEntreprise->Edit();
}

EtatFenetreOptions TMdOptions::etatFenetre() const {
    // With no window attached the checks and the save work on a default state, so the module does
    // not need a window to run.
    return fenetre_ ? fenetre_->Etat() : EtatFenetreOptions{};
}

void TMdOptions::refuser(const EchecControle& echec) {
    for (const QString& m : echec.messages)
        MessageDlgErreur(m);
    // Thrown from a before-post handler, this stops the post, so the after-post that saves is not
    // reached. Messages have already been shown; callers need only catch EAbort and stay silent.
    throw EAbort();
}

void TMdOptions::Ouvrir() {
    // Only the three records shown at once are read here. The periods are reopened by MajPeriodes
    // and the print settings by Enregistrer, each just before use.
    for (TSQuery* q : {TblEntreprise, QrParamGene, QrPrefixe}) {
        q->Close();
        q->Open();
    }
    // Must follow a fresh read: while the mark is set, ControleParamGene checks the password typed
    // in the window.
    FMdpModifie = false;
}

bool TMdOptions::Enregistrer() {
    try {
        // Read again so that the test for an empty table and the values posted come from the
        // current row, not from an earlier attempt.
        TblParam_Edt->Close();
        TblParam_Edt->Open();
        if (TblParam_Edt->IsEmpty())
            TblParam_Edt->Append();
        else
            TblParam_Edt->Edit();
        // This post happens even when the company record turns out not to be in edit; it goes to
        // the cache only, and the row reaches the database with the save that the next post
        // starts.
        TblParam_Edt->Post();
        if (!EnEdition(TblEntreprise))
            return false;
        // Runs the whole chain before returning: TblEntrepriseBeforePost checks, then
        // TblEntrepriseAfterPost saves and refreshes.
        TblEntreprise->Post();
    } catch (const EAbort&) {
        // The refusal has already shown its messages in refuser, so nothing more is displayed
        // here.
        return false;
    }
    return true;
}

void TMdOptions::AnnulerModifications() {
    Annuler({QrParamGene, TblEntreprise, QrPrefixe});
}

// --- defaults and field rules

void TMdOptions::TblEntrepriseNewRecord(TDataSet& ds) {
    ValeursNouvelleEntreprise(ds, true);
}

void TMdOptions::TblParam_EdtNewRecord(TDataSet& ds) {
    ValeursNouveauParamEdt(ds, true);
}

void TMdOptions::QrParamGeneNewRecord(TDataSet& ds) {
    EcrireChamp(ds, "PREF_CLI", QStringLiteral("F"));
    EcrireChamp(ds, "PREF_CLI_VAL", QString());
    EcrireChamp(ds, "PREF_CLI_NB", -1);
    EcrireChamp(ds, "NUM_DEP_CLI", 1);
    EcrireChamp(ds, "CHOIX_PERIODE", QStringLiteral("A"));
    for (const char* c : {"ID_COULEUR_FACT", "ID_COULEUR_DEV", "ID_COULEUR_ACP", "ID_COULEUR_AAV",
                          "ID_COULEUR_AAC", "ID_COULEUR_BDC", "ID_COULEUR_BDC_FOU"})
        EcrireChamp(ds, c, 0);
}

void TMdOptions::TblEntrepriseENT_SIRETValidate(TField& champ) {
    SirenDuSiret(champ);
}

void TMdOptions::TblEntrepriseAfterScroll(TDataSet& ds) {
    if (!fenetre_)
        return;
    // The two options exclude each other in the window: the one that is set disables the check box
    // of the other.
    if (ChampVrai(ds, "ACCRE"))
        fenetre_->ActiverControle(QStringLiteral("CbxEntDom"), false);
    if (ChampVrai(ds, "ENT_DOM"))
        fenetre_->ActiverControle(QStringLiteral("CbxACCRE"), false);
    fenetre_->AfficherActivite();
}

void TMdOptions::DsEntrepriseStateChange(TDataSource&) {
    if (!fenetre_)
        return;
    // Both buttons follow the edit state of the company record alone, which is enough because
    // edits of the linked records put it into edit too.
    const bool actifs = EnEdition(TblEntreprise);
    fenetre_->ActiverControle(QStringLiteral("BtnEnregistrer"), actifs);
    fenetre_->ActiverControle(QStringLiteral("BtnAnnuler"), actifs);
}

// --- checks

void TMdOptions::QrParamGeneBeforePost(TDataSet&) {
    if (FEnregistrement)
        return; // checked with the company record
    // Reached when the general settings are posted on their own, outside a save; the same check
    // runs from TblEntrepriseBeforePost when the company record is posted first.
    if (auto echec = ControleParamGene())
        refuser(*echec);
}

void TMdOptions::QrExerciceBeforePost(TDataSet&) {
    if (FEnregistrement)
        return;
    if (auto echec = ControleExercice())
        refuser(*echec);
}

void TMdOptions::TblEntrepriseBeforePost(TDataSet&) {
    // The records the window's save posts before the company record are checked first, and
    // nothing is posted before every check passed.
    if (EnEdition(QrExercice))
        if (auto echec = ControleExercice())
            refuser(*echec);
    if (EnEdition(QrParamGene))
        if (auto echec = ControleParamGene())
            refuser(*echec);
    // Kept last because it does more than check: it writes the activity and the ACRE date into the
    // company record and rewrites the period cache, which must wait until the other records have
    // passed.
    if (auto echec = ControleEntreprise())
        refuser(*echec);
}

Controle TMdOptions::ControleExercice() {
    if (PremierExerciceInverse(*QrExercice))
        return Refus(
            QStringLiteral("La date de début du premier exercice ne peut être postérieure a la date de fin"));
    return std::nullopt;
}

Controle TMdOptions::ControleParamGene() {
    TDataSet& gene = *QrParamGene;
    if (auto c = ControleSauvegarde(gene))
        return SansPlace(c);
    if (auto c = ControlePrefixeClient(gene, etatFenetre().rgPrefCli))
        return SansPlace(c);
    // A new password is examined only if it was typed since the window opened and the password
    // option is on; otherwise the stored one stays as it is and cannot block a save.
    if (FMdpModifie && ChampVrai(gene, "APP_MDP"))
        if (auto c = ControleNouveauMotDePasse(gene, etatFenetre().motDePasse))
            return SansPlace(c);
    return std::nullopt;
}

// Goes from simple field rules to the activity, and returns at the first failure. The company
// record must be in edit, since some steps write to it.
Controle TMdOptions::ControleEntreprise() {
    TDataSet& ent = *TblEntreprise;
    const EtatFenetreOptions etat = etatFenetre();
    // Cleared before the first check so that a refused attempt cannot leave the activity of an
    // earlier one for the save to use.
    FActiviteAccre.reset();
    if (auto c = ControleRaisonSocialeAdresse(ent, QString(), QString()))
        return SansPlace(c);
    for (const RegleTelephone& regle : kTelephonesOptions)
        if (auto c = ControleTelephone(ent, regle))
            return SansPlace(c);
    if (auto c = ControleMail(ent))
        return SansPlace(c);
    if (auto c = ControleImmatriculation(ent, *QrTestCodeNAF))
        return SansPlace(c);
    if (ChampVrai(ent, "ENT_CAPE")) {
        for (const char* c : {"ENT_CAPE_RAISOC", "ENT_CAPE_SIEGE"})
            if (auto r = ChampTexteRequis(ent.FieldByName(QString::fromLatin1(c))))
                return r;
        const TField& fin = ent.FieldByName(QStringLiteral("ENT_CAPE_DATE_FIN"));
        if (fin.IsNull() || !fin.AsDateTime().isValid())
            return Refus(
                QStringLiteral("La date du terme du Contrat d'Appui au Projet d'Entreprise est obligatoire"));
    }
    // The ACRE date is not entered separately: whatever it held is replaced by the start date of
    // the activity.
    EcrireChamp(ent, "DATE_DEB_ACCRE", ent.FieldByName(QStringLiteral("DT_DEBUT_ACT")).Value());
    // Has to be filled before the next step, because the activity code is worked out from this
    // value together with the choices in the window and the code already stored.
    if (auto c = ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_CAISSE"))))
        return c;
    const QString caisse = TexteChamp(ent, "ENT_CAISSE");
    const auto code =
        CodeActiviteOptions(caisse, etat.activite, ent.FieldByName(QStringLiteral("ACTIVITE")).AsInteger());
    if (!code)
        return Refus(QStringLiteral("Vous devez sélectionner votre type d'activité"));
    // Written during the before-post, so the new code is part of the very post being checked.
    EcrireChamp(ent, "ACTIVITE", *code);
    // The CIPAV question matters only for a liberal activity outside caisse "R"; elsewhere the
    // field may stay empty.
    if (caisse != QLatin1String("R") && etat.activite.liberalCIPAV)
        if (auto c = ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_CIPAV_PRINC"))))
            return c;
    // Only the older window's own codes (up to 17) have a family here.
    const FamilleActivite famille = *code <= 17 ? FamilleCode(*code) : FamilleActivite::Mixte;
    // The last step that can refuse. It stands before MajPeriodes so that a refusal leaves the
    // yearly rates untouched.
    if (auto c = ConfirmerFacturesExistantes(famille))
        return c;
    MajPeriodes(*code);
    return std::nullopt;
}

void TMdOptions::MajPeriodes(int activite) {
    // The ACRE defaults are written by the save, in its transaction.
    FActiviteAccre = activite;
    // Reopened so that the loop starts from freshly read rows rather than from those of an earlier
    // attempt.
    QrPeriode->Close();
    QrPeriode->Open();
    const bool cipavPrinc = ChampVrai(*TblEntreprise, "ENT_CIPAV_PRINC");
    THandlerGuard garde;
    // Keeps bound controls from following the cursor through every year; the guard's scope covers
    // the whole loop.
    garde.DisableControls(*QrPeriode);
    for (QrPeriode->First(); !QrPeriode->Eof(); QrPeriode->Next()) {
        const int annee = QrPeriode->FieldByName(QStringLiteral("ANNEE")).AsInteger();
        // The table knows the rates of 2013 and before; later years keep the rates of their
        // own tables.
        if (annee > 2013)
            continue;
        // For activity 1, the row of 2012 gets 12.0 for goods and 21.3 for services, and the row
        // of 2013 gets 14.0 and 24.6. A row of 2014 has already been skipped.
        const auto taux = tauxActivite(activite, annee <= 2012, cipavPrinc);
        if (!taux)
            continue;
        TDataSet& p = *QrPeriode;
        p.Edit();
        // Only the service contributions differ between the two sub-periods; the other sub-period
        // rates are written twice. For code 16 in 2013 that gives 7.1 then 14.2 for services, and
        // 9.4 in both goods columns. The threshold columns and TX_CONT_FP are not listed and keep
        // their values.
        const std::pair<const char*, QVariant> colonnes[] = {
            {"BIENS_COTIS", taux->biensCotis},
            {"BIENS_IMPOTS", taux->biensImpots},
            {"SERV_COTIS", taux->servCotis},
            {"SERV_IMPOTS", taux->servImpots},
            {"NB_EXO", taux->nbExo},
            {"NB_TRIM_PREM_PER", taux->nbTrimPremPer},
            {"TX_COT_SERV_PER1", taux->cotServPer1},
            {"TX_COT_SERV_PER2", taux->cotServPer2},
            {"TX_IMP_SERV_PER1", taux->impServPer},
            {"TX_IMP_SERV_PER2", taux->impServPer},
            {"TX_COT_BIENS_PER1", taux->cotBiensPer},
            {"TX_COT_BIENS_PER2", taux->cotBiensPer},
            {"TX_IMP_BIENS_PER1", taux->impBiensPer},
            {"TX_IMP_BIENS_PER2", taux->impBiensPer},
        };
        for (const auto& [colonne, valeur] : colonnes)
            EcrireChamp(p, colonne, valeur);
        // Posts into the cache; the database sees these rows only when TblEntrepriseAfterPost
        // passes QrPeriode to the save.
        p.Post();
    }
}

// --- the save

void TMdOptions::TblEntrepriseAfterPost(TDataSet&) {
    TDataSet& ent = *TblEntreprise;
    // Taken before the save starts, so the refresh afterwards uses the folders as they stood when
    // the user asked to save.
    const EtatFenetreOptions etat = etatFenetre();
    std::array<TColor, 7> couleurs{};
    const bool enregistre = EnregistrerModule(ent, FEnregistrement, [&] {
        // These may still hold edits in progress, which have to reach their caches before the
        // tables are saved. Their checks have already passed in TblEntrepriseBeforePost. The
        // periods and print settings are missing here because MajPeriodes and Enregistrer posted
        // them earlier.
        for (TSQuery* q : {QrExercice, QrParamGene, QrPrefixe})
            if (EnEdition(q))
                q->Post();
        EtapesEnregistrement etapes;
        // Captures by reference: couleurs is filled here, inside the save, and read by
        // rafraichirObjets once the save has succeeded. FActiviteAccre has a value only if the
        // checks reached MajPeriodes.
        etapes.apres = [&] {
            if (FActiviteAccre)
                ServicesCotisations().AccreDef(*FActiviteAccre, TexteChamp(ent, "ENT_CIPAV_PRINC"),
                                               TexteChamp(ent, "ENT_CAISSE"));
            couleurs = LireCouleursGeneraux(*QrParamGene);
        };
        // The leading :: is required, since inside this class the plain name would find the member
        // function that takes no arguments.
        return ::Enregistrer(MdBaseFactDev->DbFactDev(),
                             {TblEntreprise, QrPrefixe, QrParamGene, QrExercice, QrPeriode, TblParam_Edt},
                             etapes);
    });
    // After a failed save the objects in memory keep their former values, in step with the
    // database.
    if (enregistre)
        rafraichirObjets(etat, couleurs);
}

void TMdOptions::rafraichirObjets(const EtatFenetreOptions& etat, const std::array<TColor, 7>& couleurs) {
    // Each settings object is optional: one that does not exist is skipped and the others are
    // still refreshed.
    if (ParamGene) {
        RafraichirParamGenerauxBase(*ParamGene, *QrParamGene);
        ParamGene->SetChoixPeriode(TexteChamp(*QrParamGene, "CHOIX_PERIODE"));
        AppliquerCouleurs(*ParamGene, couleurs);
    }
    if (ParamEnt)
        RafraichirEntrepriseBase(*ParamEnt, *TblEntreprise);
    if (ParamPref)
        RafraichirNumerotation(*ParamPref, *QrPrefixe, false);
    // With pre-printed paper these three mentions are left as they are in memory, even though the
    // row itself was saved.
    if (ParamEdt && !ParamEdt->PreImprime()) {
        const ValeursLigne d(*TblParam_Edt);
        // Membership comes from the company record just saved, unlike the two registrations, which
        // come from the print settings row.
        ParamEdt->SetMembreCga(ChampVrai(*TblEntreprise, "CGA"));
        ParamEdt->SetInscritRcs(d.Flag("INSCRIT_RCS"));
        ParamEdt->SetInscritRm(d.Flag("INSCRIT_RM"));
    }
    QStringList dossiers;
    for (const QString& d : etat.cheminsSaisis)
        dossiers << d;
    // Runs whichever settings objects exist. The folders come from the window state and are not
    // part of the cached tables, so they are stored only here, after a successful save.
    EnregistrerChemins(dossiers);
}
