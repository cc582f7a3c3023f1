/*
 * Checks saving from the settings window, once for success and once for refusal, through two
 * tables of cases. In the first, a row changes one page, saves, checks the settings object or the
 * database, then reopens the window to see the value again. In the second, a row enters something
 * invalid and the save must give one message, show the page at fault and leave the parameter
 * tables as they were. The rows carry their actions as functions, so the loops at the end of the
 * tests hold the common order of steps.
 */
#include "common/ui/RadioGroup.h"
#include "settings/core/TChemins.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamEdt.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TParamImp.h"
#include "settings/core/TParamMEP.h"
#include "settings/core/TParamScan.h"
#include "settings/core/TParamTailleLogo.h"
#include "settings/core/TPrefixe.h"
#include "settings/ui/FenetreParametrageFixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

// What a control shows, as one text: an edit its text, a box "T" or "F", a footer its plain text,
// a label its text.
QString affiche(QWidget* w) {
    // The five classes do not derive from one another, so the order of the tests is free. Another
    // kind of control, or a null pointer, falls through to "?", which makes the comparison fail
    // visibly.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->currentText();
    return QStringLiteral("?");
}

// Types at the cursor without selecting what is there. The cases compare the whole text shown
// afterwards, so they count on a footer that starts empty.
void taperTexte(const FenetreParam& f, const char* nom, const QString& texte) {
    auto* t = f.w<QTextEdit>(nom);
    t->setFocus();
    QTest::keyClicks(t, texte);
}

// Fills in the whole block, after ticking the box that puts it in use. Dates are typed day first,
// as 31/01/2025 shows.
void remplirCAPE(const FenetreParam& f) {
    f.cocher("CbxCAPE");
    f.taper("EdCAPERaisoc", "BGE Paris");
    f.taper("EdCAPEAdr1", "8 rue Oberkampf");
    f.taper("EdCAPECP", "75011");
    f.taper("EdCAPEVille", "PARIS");
    f.taper("EdCAPEEmail", "cape@bge.fr");
    f.taper("EdCAPEDateDebut", "01/02/2024");
    f.taper("EdCAPEDatefin", "31/01/2025");
}

// One row of the save test. The loop calls changer, saves, calls objetAJour and reopens the
// window, then compares the text of controle with attendu.
struct CasPage {
    int page;
    const char* nom;
    std::function<void(const FenetreParam&)> changer;
    const char* controle; // shown again after reopening
    QString attendu;
    // Called after the save and before the window is reopened, so it tests what the save itself
    // left behind. Some rows query the database here instead of an object.
    std::function<bool()> objetAJour; // the settings object holds the value
    // The default lets a row leave it out; an empty function is then handed to the fixture.
    std::function<void()> avant = {}; // before the window opens
};

} // namespace

TEST(FrmParametrageEnregistrement, OneChangePerPageIsSavedShownAgainAndHeldInMemory) {
    QTemporaryDir dossier;
    // The form expected both in the label and in the settings object: native separators and one at
    // the end, for example /tmp/x chosen and /tmp/x/ kept.
    const QString factures = QDir::toNativeSeparators(dossier.path()) + QDir::separator();
    // Pages are given by number, from 0 to 26 without 10 and 21. The number serves both to open
    // the window and to reopen it after the save.
    const CasPage cas[] = {
        {0, "coordonnées", [](const FenetreParam& f) { f.taper("EdRaisoc", "Atelier Soleil"); }, "EdRaisoc",
         "Atelier Soleil", [] { return ParamEnt->EntRaisoc() == "Atelier Soleil"; }},
        {1, "immatriculation",
         [](const FenetreParam& f) {
             // The box comes before the number that goes with it, and the number is the value
             // looked for after reopening.
             f.cocher("CbxEntFormateur");
             f.taper("EdNumFormateur", "11756543275");
         },
         "EdNumFormateur", "11756543275", [] { return ParamEnt->NumFormateur() == "11756543275"; }},
        {2, "activité", [](const FenetreParam& f) { f.cocher("CbxTS"); }, "CbxTS", "T",
         [] { return ParamGene->GestionTs(); }},
        {3, "logo",
         [](const FenetreParam& f) {
             // Forces the size and gives a width; the check wants both, since a width of 200 alone
             // would not prove that the box was saved.
             f.cocher("CbxForcerTailleLogo");
             f.taper("EdLogoWidth", "200");
         },
         "EdLogoWidth", "200",
         [] { return ParamTailleLogo->ForcerTaille() && ParamTailleLogo->LogoWidth() == 200; }},
        {4, "numérotation", [](const FenetreParam& f) { f.cocher("CbxSaisieManuelleCC"); },
         "CbxSaisieManuelleCC", "T", [] { return ParamGene->SaiManCliCode(); }},
        {5, "mentions des devis", [](const FenetreParam& f) { f.taper("EdNbJoursValidDevis", "45"); },
         "EdNbJoursValidDevis", "45", [] { return ParamPref->DurValDev() == 45; }},
        {6, "mentions des factures",
         [](const FenetreParam& f) { taperTexte(f, "rvefact", "Penalites de retard : 3 fois"); }, "rvefact",
         "Penalites de retard : 3 fois",
         [] {
             // Looks for part of the text only, so the check does not depend on what may surround
             // it in the column.
             return ValeurSql("SELECT PIED_FACT FROM PREFIXE").toString().contains("Penalites de retard");
         }},
        {7, "mentions des commandes", [](const FenetreParam& f) { f.taper("DBAdvEdit1", "15"); },
         "DBAdvEdit1", "15", [] { return ParamPref->DurValBdc() == 15; }},
        {8, "CAPE", remplirCAPE, "EdCAPERaisoc", "BGE Paris",
         [] {
             // Restricted to the record marked as in use, which is the one the ticked box stands
             // for.
             return ValeurSql("SELECT CAPE_RAISOC FROM CAPE WHERE CAPE_UTIL = 'T'").toString() == "BGE Paris";
         }},
        {9, "services à la personne", [](const FenetreParam& f) { f.cocher("CbxSPFacturationMensuelle"); },
         "CbxSPFacturationMensuelle", "T", [] { return ParamEnt->SpFacturationMens(); }},
        {11, "sauvegarde",
         [](const FenetreParam& f) {
             // Ticks two boxes, but the reopened window and the object are checked for the first
             // one alone.
             f.cocher("CbxSvgAuto");
             f.cocher("CbxSvgAutoFerme");
         },
         "CbxSvgAuto", "T", [] { return ParamGene->SvgAuto(); }},
        {12, "éditions", [](const FenetreParam& f) { f.taper("EdTopMargin", "8"); }, "EdTopMargin", "8",
         [] { return ParamEdt->TopMargin() == 8; }},
        {13, "PDF", [](const FenetreParam& f) { f.w<QPushButton>("BtnFactures")->click(); }, "LblChemFacture",
         factures, [factures] { return ParamChem->WChemFacture() == factures; }},
        {14, "multi-lingue", [](const FenetreParam& f) { f.cocher("CbxMultiLingue"); }, "CbxMultiLingue", "T",
         [] { return ParamGene->MultiLingue(); }},
        {15, "options générales", [](const FenetreParam& f) { f.cocher("CbxReplaceFichier"); },
         "CbxReplaceFichier", "T", [] { return ParamGene->ReplaceFichier(); }},
        {16, "assurance",
         [](const FenetreParam& f) {
             // Declaring an insurance makes its details count: the refusal test shows that a
             // missing insurer's name blocks the save, so the contract is filled in completely.
             f.cocher("CbxEntAssPro");
             f.taper("EdAssRaisoc", "Mutuelle des Artisans");
             f.taper("EdAssAdresse", "1 place de la Bourse, Paris");
             f.taper("EdAssDtDebContrat", "01/01/2024");
             f.taper("EdAssNumContrat", "RC-2024-001");
             f.taper("EdAssCouvContrat", "France");
         },
         "EdAssRaisoc", "Mutuelle des Artisans",
         [] { return ParamEnt->EntAssPro() && ParamEnt->EntAssRaisoc() == "Mutuelle des Artisans"; }},
        {17, "impression", [](const FenetreParam& f) { f.cocher("DBAdvOfficeCheckBox8"); },
         "DBAdvOfficeCheckBox8", "T", [] { return ParamImp->ImpEnvoiMail(); }},
        {18, "indemnités kilométriques",
         [](const FenetreParam& f) {
             // The box is ticked and the type chosen before the amount, which must come back as 1
             // per kilometre.
             f.cocher("CbxParamIK");
             f.w<TRadioGroup>("RGTypeIK")->Item(0)->click();
             f.taper("EdArtQte", "1");
         },
         "EdArtQte", "1", [] { return ParamGene->ParamIk() && ParamGene->MontantIkKm() == 1; }},
        {19, "scanner", [](const FenetreParam& f) { f.taper("DBAdvEdit6", "300"); }, "DBAdvEdit6", "300",
         [] { return ParamScan->Dpi() == 300; }},
        {20, "fidélité",
         [](const FenetreParam& f) {
             // Programme 2 alone is ticked, because a save with both programmes active is refused.
             f.cocher("CbxFidActif2");
             f.taper("EdFidDateDebut2", "01/03/2024");
             f.taper("EdFidNbFactures2", "5");
             auto* mode = f.w<QComboBox>("EdModeCalc2");
             mode->setCurrentIndex(0);
             // setCurrentIndex does not emit activated, so the signal is sent by hand for the
             // window to treat the mode as chosen by a user.
             emit mode->activated(0);
             f.taper("EdFidRemise2", "10");
         },
         "EdFidNbFactures2", "5", [] { return ParamFid->FidActif2() && ParamFid->FidNbFactures2() == 5; }},
        {22, "mise en page", [](const FenetreParam& f) { f.cocher("CbxEncadrerTabRef"); },
         "CbxEncadrerTabRef", "T", [] { return ParamMEP->MepHeader(); }},
        {23, "options des documents", [](const FenetreParam& f) { f.cocher("DBAdvOfficeCheckBox10"); },
         "DBAdvOfficeCheckBox10", "T", [] { return ParamGene->Escompte(); }},
        {24, "multi-entités", [](const FenetreParam& f) { f.cocher("CbxMultiEntite"); }, "CbxMultiEntite",
         "T", [] { return ParamGene->MultiEntites(); }},
        {25, "mentions des contrats",
         [](const FenetreParam& f) { taperTexte(f, "RveContrat", "Resiliation sous un mois"); }, "RveContrat",
         "Resiliation sous un mois",
         [] { return ValeurSql("SELECT PIED_CONTRAT FROM PREFIXE").toString().contains("Resiliation"); }},
        {26, "compléments", [](const FenetreParam& f) { f.taper("EdCpltLig1", "Artisan d'art"); },
         "EdCpltLig1", "Artisan d'art",
         [] { return ValeurSql("SELECT ENTETE_FACT_LIG1 FROM PREFIXE").toString() == "Artisan d'art"; }},
    };
    for (const CasPage& c : cas) {
        SCOPED_TRACE(c.nom);
        FenetreParam f(c.page, c.avant);
        // In place before the change is made, because the button of the PDF row asks for a folder
        // during its click.
        ScopedMember<std::function<QString(QWidget*, const QString&, const QString&)>> dossiers{
            AppContext.folderChoice,
            [&](QWidget*, const QString&, const QString&) { return dossier.path(); }};
        c.changer(f);
        f.enregistrer();
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
            << shownTexts(MessageSeam::Kind::Erreur).join(" / ").toStdString();
        // A disabled button means that the window sees no change left to save.
        EXPECT_FALSE(f.frm->BtnEnregistrer->isEnabled());
        EXPECT_TRUE(c.objetAJour());
        // Opening again makes the window fill its controls afresh, so the text compared next is no
        // longer the one that was typed.
        f.ouvrir(c.page);
        EXPECT_EQ(affiche(f.w<QWidget>(c.controle)), c.attendu);
    }
}

namespace {

// The tables compared before and after a refused save. A table missing from this list could change
// without the test noticing.
const QStringList kTablesParametres = {
    "ENTREPRISE", "PARAM_GENE_APPLI", "PREFIXE",      "PARAM_EDT",         "SERV_PERS",
    "CAPE",       "PARAM_FIDELITE",   "COULEUR_FACT", "PARAM_TAILLE_LOGO", "ENTITE"};

// One row of the refusal test: saisir enters the fault, then the save must show message, bring up
// pageMontree and focus controle.
struct CasRefus {
    const char* nom;
    int page; // the window opens on another page than the faulty one
    std::function<void(const FenetreParam&)> saisir;
    QString message;
    int pageMontree;
    const char* controle; // focused; nullptr: the focus is not moved
    // Prepares the database for faults that are stored rather than typed; it runs before the
    // window is opened.
    std::function<void()> avant = {};
};

} // namespace

// The checks cover the whole form and not the page on view. Most rows go back to page 0 after
// entering the fault, so the save has to find it and bring its page to the front.
TEST(FrmParametrageEnregistrement, ARefusedSaveShowsItsMessagePageAndControlAndWritesNothing) {
    const CasRefus cas[] = {
        {"téléphone fixe en 6", 26,
         [](const FenetreParam& f) {
             f.frm->ActiverPage(0);
             // With the prefix +33 the number is typed without its leading 0, so the first digit
             // is the 6 the message leaves out of its list.
             f.taper("EdCliPRefTel", "+33");
             f.taper("EdEntTel", "612345678");
         },
         "Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, veuillez "
         "vérifier "
         "votre saisie",
         0, "EdEntTel"},
        {"SIRET incorrect", 26,
         [](const FenetreParam& f) {
             f.frm->ActiverPage(1);
             // One less than the valid 73282932000009. By the Luhn sum a SIRET must total a
             // multiple of 10: ending in 9 it gives 50, ending in 8 it gives 49.
             f.taper("EdSIRET", "73282932000008");
         },
         "Le numéro de SIRET est incorrect, veuillez vérifier votre saisie.", 1, "EdSIRET"},
        {"RC PRO sans assureur", 0,
         [](const FenetreParam& f) {
             // Everything about the contract is entered except the insurer's name, so that this is
             // the one thing to complain about.
             f.frm->ActiverPage(16);
             f.cocher("CbxEntAssPro");
             f.taper("EdAssAdresse", "1 place de la Bourse");
             f.taper("EdAssDtDebContrat", "01/01/2024");
             f.taper("EdAssNumContrat", "RC-1");
             f.taper("EdAssCouvContrat", "France");
             f.frm->ActiverPage(0);
         },
         "La raison sociale de l'assureur lorsque vous déclarez posséder une RC PRO est obligatoire, "
         "veuillez "
         "vérifier votre saisie",
         16, "EdAssRaisoc"},
        {"Perso. sans couleur", 0,
         [](const FenetreParam& f) {
             f.frm->ActiverPage(3);
             // Picks the "Perso." entry and no colour; the focus is then expected on the selector
             // where the colour is chosen.
             f.w<TRadioGroup>("RGCouleurFA")->Item(5)->click();
             f.frm->ActiverPage(0);
         },
         "Si vous sélectionnez \"Perso.\" pour la couleur de vos factures, vous devez sélectionner une "
         "couleur "
         "via le bouton de sélection",
         3, "AdvSelColorFA"},
        {"mot de passe de 5 caractères", 0,
         [](const FenetreParam& f) {
             f.frm->ActiverPage(10);
             f.cocher("CbxAppMdp");
             // Five characters where six are required. Both edits get the same text, so that a
             // mismatch cannot be the reason for the refusal.
             f.taper("EdNewMdp", "abcde");
             f.taper("EdConfMdp", "abcde");
             f.frm->ActiverPage(0);
         },
         "Le mot de passe doit faire au minimum 6 caractères, veuillez vérifier votre saisie", 10,
         "EdNewMdp"},
        {"deux règles de fidélité", 0,
         [](const FenetreParam& f) {
             f.frm->ActiverPage(20);
             // Either programme is valid alone; the fault is having both, and the focus goes to
             // the first.
             f.cocher("CbxFidActif1");
             f.cocher("CbxFidActif2");
             f.frm->ActiverPage(0);
         },
         "Vous ne pouvez pas mettre en oeuvre les 2 programmes fidelité simultanément", 20, "CbxFidActif1"},
        {"trou dans le barème", 0, [](const FenetreParam& f) { f.taper("EdRaisoc", "Atelier Soleil"); },
         "Vous n'avez pas défini d'intervalle entre 10 Kms et 10,49 Kms Veuillez vérifier votre saisie", 18,
         nullptr,
         [] {
             // The first range ends at 9.99 and the second starts at 10.5. The message names the
             // hole between them, one hundredth inside each end: 10 to 10,49. The row itself just
             // edits the company name, so there is a change to save while the fault is already
             // stored.
             ExecuterSql("UPDATE PARAM_GENE_APPLI SET PARAM_IK = 'T', METHODE_PARAM_IK = 1");
             ExecuterSql(
                 "INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (0, 9.99, 'F', 0.5)");
             ExecuterSql(
                 "INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (10.5, 20, 'F', 0.4)");
         }},
    };
    for (const CasRefus& c : cas) {
        SCOPED_TRACE(c.nom);
        FenetreParam f(c.page, c.avant);
        // Taken once the window is open, so the rows inserted by the preparation belong to the
        // reference and do not count as a change.
        const QString avant = ContenuTables(kTablesParametres);
        c.saisir(f);
        // Drops whatever entering the values or changing page may have shown, so the one message
        // expected below comes from the save.
        MessageSeam::clear();
        f.enregistrer();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.message});
        EXPECT_EQ(f.frm->PageActive(), c.pageMontree);
        // The row without a control makes no demand on the focus, and a null name could not be
        // compared.
        if (c.controle) {
            EXPECT_EQ(f.focus(), c.controle);
        }
        // The user must be able to correct the entry, so a refused save leaves the window open.
        EXPECT_TRUE(f.frm->isVisible());
        EXPECT_EQ(ContenuTables(kTablesParametres), avant);
    }
}
