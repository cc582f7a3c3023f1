/*
 * Brings the settings held in memory up to date after a save, without building the objects again.
 * The functions that take a dataset read its columns through a ValeursLigne and hand each value to
 * a setter; they write nothing to the database. Folders come instead from a list of texts and go
 * to both ParamChem and the user settings. Colours take two steps, LireCouleursGeneraux then
 * AppliquerCouleurs, which agree only by position in the array.
 */
#include "settings/core/RafraichirParametres.h"

#include "common/core/Numerotation.h"
#include "platform/data/Dataset.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/CouleurFact.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "settings/objects/ValeursLigne.h"

#include <QSettings>
#include <algorithm>

void RafraichirParamGenerauxBase(TParamGeneraux& pg, const TDataSet& ds) {
    const ValeursLigne l(ds);
    pg.SetAppBulleAide(l.Flag("APP_BULLE_AIDE"));
    pg.SetEpureNoteAuto(l.Flag("EPURE_NOTE_AUTO"));
    pg.SetSvgAuto(l.Flag("SVG_AUTO"));
    pg.SetSvgAutoFerme(l.Flag("SVG_AUTO_FERME"));
    pg.SetSvgAutoRappel(l.Flag("SVG_AUTO_RAPPEL"));
    pg.SetSvgAutoNbJours(l.Entier("SVG_AUTO_NB_JOURS"));
    pg.SetSvgDateDernSvg(l.DateHeure("SVG_DATE_DERN_SVG"));
    pg.SetSvgDateDernRest(l.DateHeure("SVG_DATE_DERN_REST"));
    pg.SetOpeConfSupp(l.Flag("OPE_CONF_SUPP"));
    pg.SetAppAlerteFact(l.Flag("APP_ALERTE_FACT"));
    pg.SetAppMdp(l.Flag("APP_MDP"));
    pg.SetAppCreatCliAuto(l.Flag("APP_CREAT_CLI_AUTO"));
    pg.SetAppFraisPort(l.Flag("APP_FRAIS_PORT"));
    pg.SetEcoPart(l.Flag("ECO_PART"));
    pg.SetEscompte(l.Flag("ESCOMPTE"));
    pg.SetFraisDossier(l.Flag("FRAIS_DOSSIER"));
    pg.SetNlTxPen(l.Reel("NL_TX_PEN"));
    pg.SetSousTotFact(l.Flag("SOUS_TOT_FACT"));
    pg.SetPrefCli(l.Flag("PREF_CLI"));
    // The text counts only while its flag is on: with PREF_CLI off an empty text is set, even if
    // the column still holds one.
    pg.SetPrefCliVal(l.Flag("PREF_CLI") ? l.Texte("PREF_CLI_VAL") : QString());
    pg.SetPrefCliNb(l.Entier("PREF_CLI_NB"));
    pg.SetNumDepCli(l.Entier("NUM_DEP_CLI"));
    pg.SetViewProspect(l.Flag("VIEW_PROSPECT"));
    pg.SetPourcAcompte(l.Reel("POURC_ACOMPTE"));
}

// Fields with no setter call here keep the value they had, so a column newly edited by a window
// needs its own line.
void RafraichirEntrepriseBase(TEntreprise& ent, const TDataSet& ds) {
    const ValeursLigne l(ds);
    ent.SetEntAutoEntrepreneur(l.Flag("ENT_AUTO_ENTREPRENEUR"));
    ent.SetAccre(l.Flag("ACCRE"));
    ent.SetEntSiret(l.Texte("ENT_SIRET"));
    ent.SetEntNaf(l.Texte("ENT_NAF"));
    ent.SetPrevLib(l.Flag("PREV_LIB"));
    ent.SetDtDebutAct(l.DateHeure("DT_DEBUT_ACT"));
    ent.SetEntMail(l.Texte("ENT_MAIL"));
    ent.SetEntRaisoc(l.Texte("ENT_RAISOC"));
    ent.SetActivite(l.Entier("ACTIVITE"));
    ent.SetEntDom(l.Flag("ENT_DOM"));
    ent.SetEnqSatif(l.Flag("ENQ_SATIF"));
    ent.SetEntCape(l.Flag("ENT_CAPE"));
    ent.SetEntCapeRaisoc(l.Texte("ENT_CAPE_RAISOC"));
    ent.SetEntCapeSiege(l.Texte("ENT_CAPE_SIEGE"));
    ent.SetEntCapeDateFin(l.DateHeure("ENT_CAPE_DATE_FIN"));
}

// Each pattern has two effects: its length goes into pref, and LongueurNumero sets the global
// manual-entry switch behind the pointer it is given. The column, the setter and the switch of a
// line must therefore name the same document type.
void RafraichirNumerotation(TPrefixe& pref, const TDataSet& ds, bool avecContrats) {
    const ValeursLigne l(ds);
    pref.SetDurValDev(l.Entier("DF_DUR_VAL_DEV"));
    pref.SetDurValBdc(l.Entier("DF_DUR_VAL_BDC"));
    pref.SetLgNumFA(TPrefixe::LongueurNumero(l.Texte("PREF_FACT"), &WSaisieManuelleFA));
    pref.SetLgNumDV(TPrefixe::LongueurNumero(l.Texte("PREF_DEV"), &WSaisieManuelleDV));
    pref.SetLgNumAC(TPrefixe::LongueurNumero(l.Texte("PREF_FACT_D"), &WSaisieManuelleAC));
    pref.SetLgNumAV(TPrefixe::LongueurNumero(l.Texte("PREF_FACT_AV"), &WSaisieManuelleAV));
    pref.SetLgNumAA(TPrefixe::LongueurNumero(l.Texte("PREF_FACT_AA"), &WSaisieManuelleAA));
    pref.SetLgNumBC(TPrefixe::LongueurNumero(l.Texte("PREF_BDC"), &WSaisieManuelleBC));
    pref.SetLgNumCF(TPrefixe::LongueurNumero(l.Texte("PREF_BDC_FOU"), &WSaisieManuelleCF));
    // Without the contracts, both their number length and WSaisieManuelleCO stay as they were.
    if (avecContrats)
        pref.SetLgNumCO(TPrefixe::LongueurNumero(l.Texte("PREF_CONTRAT"), &WSaisieManuelleCO));
}

// Memory is updated before the user settings are opened, so the new folders hold for the current
// run even when the function returns early below.
void EnregistrerChemins(const QStringList& dossiers) {
    struct Chemin {
        const char* valeur;
        void (TChemins::*setter)(const QString&);
    };
    // The position in the list alone ties a folder to its entry: dossiers[0] is "Devis",
    // dossiers[11] is "Contrats". A new folder belongs at the end, as inserting one would shift
    // all those after it.
    static const Chemin chemins[] = {
        {"Devis", &TChemins::SetChemDevis},
        {"Factures", &TChemins::SetChemFacture},
        {"Avoirs", &TChemins::SetChemAvoir},
        {"Acomptes", &TChemins::SetChemAcompte},
        {"Avoirs Acomptes", &TChemins::SetChemAAcompte},
        {"Résultats", &TChemins::SetChemResultat},
        {"Contacts", &TChemins::SetChemContact},
        {"Sauvegarde", &TChemins::SetChemSauveg},
        {"Bons de commandes", &TChemins::SetChemBdC},
        {"Commandes Fournisseurs", &TChemins::SetChemBdCFou},
        {"Exports Excel", &TChemins::SetChemExportXls},
        {"Contrats", &TChemins::SetChemContrat},
    };
    // The shorter of the two lists bounds both loops: ten folders leave "Exports Excel" and
    // "Contrats" untouched, and texts past the twelfth are ignored.
    const qsizetype n = std::min(dossiers.size(), qsizetype(std::size(chemins)));
    if (ParamChem)
        for (qsizetype i = 0; i < n; ++i)
            (ParamChem->*chemins[i].setter)(dossiers[i]);
    auto settings = UserSettings::open();
    if (!settings || settings->status() != QSettings::NoError)
        return;
    settings->beginGroup(QStringLiteral("Chemins"));
    // One value of whatever name directly in the section is enough for all n folders to be
    // written.
    if (settings->childKeys().isEmpty())
        return;
    // The names are read as UTF-8 because "Résultats" has an accent; read as Latin-1 it would
    // become a different key.
    for (qsizetype i = 0; i < n; ++i)
        settings->setValue(QString::fromUtf8(chemins[i].valeur), dossiers[i]);
    settings->endGroup();
    settings->sync();
}

std::array<TColor, 7> LireCouleursGeneraux(const TDataSet& ds) {
    const ValeursLigne l(ds);
    // AppliquerCouleurs relies on this order: ID_COULEUR_ACP is at index 4 and ends in
    // SetCouleurAcp(c[4]). LireCouleursDocuments uses another order, so the two tables are not
    // interchangeable.
    const char* const colonnes[7] = {"ID_COULEUR_FACT",    "ID_COULEUR_DEV", "ID_COULEUR_BDC",
                                     "ID_COULEUR_BDC_FOU", "ID_COULEUR_ACP", "ID_COULEUR_AAV",
                                     "ID_COULEUR_AAC"};
    std::array<TColor, 7> couleurs{};
    // One query per identifier. A colour text that cannot be read raises EDatabaseError here,
    // before any settings object has been touched.
    for (size_t i = 0; i < couleurs.size(); ++i)
        couleurs[i] = LireCouleurFact(l.Entier(colonnes[i]));
    return couleurs;
}

void AppliquerCouleurs(TParamGeneraux& pg, const std::array<TColor, 7>& c) {
    pg.SetCouleurFact(c[0]);
    pg.SetCouleurDev(c[1]);
    pg.SetCouleurBdc(c[2]);
    pg.SetCouleurBdcFou(c[3]);
    pg.SetCouleurAcp(c[4]);
    pg.SetCouleurAav(c[5]);
    pg.SetCouleurAac(c[6]);
}
