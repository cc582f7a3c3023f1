// The registration and payment-request windows offscreen on a real database and the URSSAF's
// test peer: their side menus; a refused registration keeps its field and writes nothing, a registration
// through the window closes it; a request created, typed, saved, then opened to modify or to view; the
// refusals of an empty list; what is refused while the main program runs and what is not; the
// follow-up's period; the invoice picker's check and its detail button.
#include "companion/core/urssaf/DemandesFixture.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "companion/core/urssaf/MInscrireClient.h"
#include "companion/ui/urssaf/FAjoutCommune.h"
#include "companion/ui/urssaf/FDdeLstFacturesSP.h"
#include "companion/ui/urssaf/FDdePaiement.h"
#include "companion/ui/urssaf/FInfosDdePaiement.h"
#include "companion/ui/urssaf/FInscrireClient.h"
#include "companion/ui/urssaf/FRechercheINSEE.h"
#include "platform/os/ProgramLock.h"
#include "support/ProcessusAide.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace sap;
using MessageSeam::Kind;
using Point = PairUrssaf::Point;

namespace {

// Gathers the texts of the error and information boxes in the order they were shown; boxes of any
// other kind are left out. The tests compare the whole list, so an extra or missing box fails them
// as surely as a wrong text. What it returns goes back to the last MessageSeam::clear().
QStringList dfBoites() {
    QStringList l;
    for (const MessageSeam::Shown& s : MessageSeam::shown())
        if (s.kind == Kind::Erreur || s.kind == Kind::Info)
            l << s.text;
    return l;
}

struct FenetresDemandes : BaseDemandesPaiement, ::testing::Test {
    // The payment-request window, its client picker answering C000001.
    std::unique_ptr<TFrmDdePaiement> Demandes() {
        auto w = std::make_unique<TFrmDdePaiement>();
        // The unique_ptr owns the window. Left to delete itself on close, it would be freed twice,
        // and the tests could not read it after closing.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Replaces the modal look-up, which would otherwise wait for a user when "CREER" is
        // triggered. The answer also fixes whose invoices are accepted: one of C000002 is another
        // client's.
        w->ChoisirClient = [](QWidget*) {
            return std::optional<ClientSAPChoisi>({"C000001", "DUPONT Marie"});
        };
        return w;
    }
};

// The captions of the side menu's buttons, in their order.
QStringList MenuLateral(const TFenetreCompagnon& w) {
    // The order is that of the object tree walked by findChildren, not of positions on screen.
    // Only buttons whose object name starts with "Cat" count, so any other tool button in the menu
    // goes unnoticed here.
    QStringList l;
    for (const QToolButton* b : w.SV->findChildren<QToolButton*>())
        if (b->objectName().startsWith(QLatin1String("Cat")))
            l << b->text();
    return l;
}

} // namespace

// Each window's side menu holds its base's actions and its own, in the order of their groups.
TEST_F(FenetresDemandes, EachSideMenuWithItsBasesActionsAndItsOwn) {
    // Comes first because the next two windows are built from its Donnees(). Locals are destroyed
    // in reverse order, so those two are gone before it.
    TFrmInscrireClient inscription(QStringLiteral("LEROY Anne"), QStringLiteral("C000004"));
    TFrmRechercheINSEE insee(inscription.Donnees(), inscription.Client());
    TFrmAjoutCommune commune(inscription.Donnees());
    TFrmInfosDdePaiement infos;
    TFrmDdeLstFacturesSP factures(QStringLiteral("C000001"));
    const auto demandes = Demandes();
    // The table only points to the windows above, which must outlive the loop.
    const struct {
        const TFenetreCompagnon* w;
        QStringList menu;
    } cas[] = {
        {&inscription, {"INSCRIRE CLIENT", "ANNULER", "RECHERCHE INSEE", "FERMER"}},
        {&insee, {"AFFECTER", "ANNULER", "RECHERCHER", "FERMER"}},
        {&commune, {"SAUVEGARDER", "ANNULER", "FERMER"}},
        {&infos, {"METTRE A JOUR", "FERMER"}},
        {&factures, {"VALIDER", "ANNULER", "VERIFIER", "VISUALISER"}},
        {demandes.get(), {"CREER", "MODIFIER", "SUPPRIMER", "TRANSMETTRE DEMANDE", "HISTORIQUE", "FERMER"}},
    };
    // EXPECT rather than ASSERT: one wrong menu does not hide the others, and the object name
    // tells which window failed.
    for (const auto& c : cas)
        EXPECT_EQ(MenuLateral(*c.w), c.menu) << c.w->objectName().toStdString();
}

// The main program's half: it holds its lock until it is killed.
TEST(ProgrammePrincipalDemandes, DISABLED_TientSonVerrou) {
    // Run as a separate process by the test of what is refused while the main program runs; the
    // DISABLED_ prefix keeps it out of an ordinary run. The result stays in a named variable so
    // that the lock lasts through the sleep instead of ending with this statement.
    const auto verrou = ProgramLock::acquire(QStringLiteral("Brevalis_ME.exe"));
    std::printf(verrou ? "verrou pris\n" : "verrou refuse\n");
    // Standard output is buffered when it is not a terminal. Without the flush the parent would
    // still be waiting for "verrou pris" while this process sleeps.
    std::fflush(stdout);
    // An upper bound: if the parent stops before killing this process, it ends by itself after a
    // minute.
    QThread::sleep(60);
}

TEST_F(FenetresDemandes, ARefusedRegistrationKeepsItsFieldAndARegistrationClosesTheWindow) {
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, CIVILITE, ACTIF) VALUES ('C000004', 'LEROY Anne', "
                "2, 'T')");
    TFrmInscrireClient w(QStringLiteral("LEROY Anne"), QStringLiteral("C000004"));
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    Pilote p{&w};
    p.montrer();
    EXPECT_EQ(w.windowTitle(), "Inscrire client");
    EXPECT_EQ(w.ActSauvegarder->text(), "INSCRIRE CLIENT");
    EXPECT_EQ(p.w<QLineEdit>("EdSAPPaysNaiss")->text(), "FRANCE");
    EXPECT_TRUE(w.EdSAPCommuneNaiss->isEnabled());
    p.clic("RbCliCiv2");
    // The digit is the one planted mistake. Everything typed after it is acceptable, as the second
    // attempt shows by succeeding with this field alone changed.
    p.taper("EdSAPNomNaiss", QStringLiteral("LEROY2"));
    p.taper("EdSAPNomUsage", QStringLiteral("LEROY"));
    p.taper("EdSAPPrenoms", QStringLiteral("Anne"));
    p.taper("EdSAPDateNaiss", QStringLiteral("01061980"));
    p.quitter("EdSAPDateNaiss");
    p.taper("EdSAPCommuneNaiss", QStringLiteral("NANTES"));
    // Only the name NANTES is typed; the codes of the birthplace, read back from CLI_SAP at the
    // end, are found by the window.
    p.quitter("EdSAPCommuneNaiss");
    p.taper("EdSAPTelPort", QStringLiteral("0612345678"));
    p.taper("EdSAPMail", QStringLiteral("anne.leroy@exemple.fr"));
    // The confirmation is typed, never pasted.
    QApplication::clipboard()->setText(QStringLiteral("anne.leroy@exemple.fr"));
    // The key press below names no field, so the focus must first be put on the box meant to
    // receive it.
    w.EdConfirmerMail->setFocus();
    p.touche(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.EdConfirmerMail->text(), "");
    p.taper("EdConfirmerMail", QStringLiteral("anne.leroy@exemple.fr"));
    p.taper("EdSAPNumVoie", QStringLiteral("12"));
    p.taper("EdSAPLibelleVoie", QStringLiteral("DES LILAS"));
    p.taper("EdCodePostal", QStringLiteral("44000"));
    // The town is filled in from the postal code once its field is left: 44000 gives NANTES
    // without EdVille being typed.
    p.quitter("EdCodePostal");
    EXPECT_EQ(w.EdVille->text(), "NANTES");
    p.taper("EdSAPIBAN", QStringLiteral("FR7630006000011234567890189"));
    p.taper("EdSAPBIC", QStringLiteral("AGRIFRPP"));
    p.taper("EdSAPTitulaire", QStringLiteral("Anne Leroy"));
    // Drops whatever the typing may have shown, so that the list below holds only what saving
    // says.
    MessageSeam::clear();
    w.ActSauvegarder->trigger();
    EXPECT_EQ(dfBoites(),
              QStringList{QStringLiteral("Le nom de naissance ne doit pas comporter de chiffres, ni de "
                                         "caractères spéciaux à l’exception de l'apostrophe ('), du tiret "
                                         "(-) et de l’espace ( ). Il ne doit ni commencer ni finir par un "
                                         "caractère spécial. Veuillez vérifier votre saisie")});
    EXPECT_EQ(p.focus(), "EdSAPNomNaiss");
    EXPECT_TRUE(w.isVisible());
    // The refusal comes before any effect: no row is written, and the peer has received no
    // registration call.
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM CLI_SAP WHERE CLI_CODE = 'C000004'"), 0);
    EXPECT_EQ(pair.Appels(Point::Inscription), 0);

    p.taper("EdSAPNomNaiss", QStringLiteral("LEROY"));
    MessageSeam::clear();
    w.ActSauvegarder->trigger();
    // On failure the boxes shown are printed, since they hold the reason for the refusal.
    EXPECT_FALSE(w.Identifiant().isEmpty()) << dfBoites().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Three parts are joined by slashes: the identifier given to the client, the commune of the
    // address, then the birth department and commune run together. With no separator between these
    // last two, 44109 is checked as a whole and not where it is split.
    EXPECT_EQ(ValeurSql("SELECT ID_CLIENT_URSSAF || '/' || CODECOMMUNE || '/' || DEPARTEMENTNAISSANCE || "
                        "CODECOMMUNENAISSANCE FROM CLI_SAP WHERE CLI_CODE = 'C000004'")
                  .toString(),
              w.Identifiant() + QStringLiteral("/44109/44109"));
}

TEST_F(FenetresDemandes, ARequestCreatedTypedSavedThenOpened) {
    FactureMars("FA-1");
    FactureMars("FA-2");
    {
        // "CREER" asks for the client in the eligible clients' look-up; cancelled, nothing more.
        TFrmDdePaiement sans;
        // This window is a local object, so closing must not delete it. It is built directly,
        // without the helper's client picker, to let the real look-up open.
        sans.setAttribute(Qt::WA_DeleteOnClose, false);
        Pilote(&sans).montrer();
        QString vu;
        // Must be set before the trigger, which does not return until the modal window is closed.
        // The reference to vu stays valid because it is declared in the same block.
        inNextModal([&vu](QWidget* m) {
            vu = m->objectName();
            m->close();
        });
        sans.ActCreer->trigger();
        EXPECT_EQ(vu, "FrmAideClientSAPDDE");
        EXPECT_EQ(sans.TabPage->currentWidget(), sans.AdvListe);
    }
    auto w = Demandes();
    Pilote p{w.get()};
    p.montrer();
    // An empty list: each action says so.
    MessageSeam::clear();
    // The four expected texts follow the order of these triggers.
    w->ActModifier->trigger();
    w->ActSupprimer->trigger();
    w->ActHistorique->trigger();
    w->ActEnvoyerDde->trigger();
    EXPECT_EQ(
        dfBoites(),
        (QStringList{
            "Aucune demande de paiement ne peut être modifiée",
            "Aucune demande de paiement ne peut être Supprimée",
            "Aucune demande existante, visualisation de l'historique impossible",
            "Aucune demande de paiement ne peut être transmise, veuillez créer une demande de paiement"}));

    w->ActCreer->trigger();
    EXPECT_EQ(w->TabPage->currentWidget(), w->AdvDetail);
    EXPECT_EQ(w->lblTitle->text(), "Demandes de paiement - Création");
    // Lignes counts from 0 while the object names count from 1: Lignes[0].EdNumFact is the box
    // called EdNumFact_1. A new request shows a single row.
    EXPECT_TRUE(w->Lignes[0].EdNumFact->isVisible());
    EXPECT_FALSE(w->Lignes[1].EdNumFact->isVisible());
    EXPECT_FALSE(w->BtnRafraichir->isEnabled());
    // From the detail page, no other request is created.
    MessageSeam::clear();
    w->ActCreer->trigger();
    EXPECT_EQ(dfBoites(),
              QStringList{"Vous devez enregistrer ou annuler vos modifications avant de créer une nouvelle "
                          "demande de paiement"});
    // An invoice of another client typed: refused, the focus kept in its box.
    FactureMars("FA-9", "C000002");
    // FA-9 does exist in the database, but for C000002, and the request is for C000001. The window
    // answers as for an unknown invoice.
    MessageSeam::clear();
    p.taper("EdNumFact_1", QStringLiteral("FA-9"));
    // The number is checked on leaving the box, so typing alone would prove nothing.
    p.quitter("EdNumFact_1");
    EXPECT_EQ(dfBoites(),
              QStringList{"Aucune référence à cette facture trouvée dans l'application de gestion, "
                          "utilisez le bouton \"Loupe\" pour sélectionner la facture à intégrer"});
    EXPECT_EQ(p.focus(), "EdNumFact_1");
    p.taper("EdNumFact_1", QStringLiteral("FA-1"));
    p.quitter("EdNumFact_1");
    // Amount and date come from the invoice once its number is accepted; neither is typed.
    EXPECT_EQ(w->Lignes[0].EdMontant->text(), "55,00");
    EXPECT_EQ(w->Lignes[0].EdDateDebEmploi->text(), "04/03/2024");
    p.clic("BtnAddLigne");
    EXPECT_TRUE(w->Lignes[1].EdNumFact->isVisible());
    p.taper("EdNumFact_2", QStringLiteral("FA-2"));
    p.quitter("EdNumFact_2");
    p.clic("BtnEnregistrer");
    EXPECT_EQ(w->TabPage->currentWidget(), w->AdvListe);
    EXPECT_EQ(w->lblTitle->text(), "Demandes de paiement");
    // The window does not hand back the new number, so the highest one is taken as the request
    // just saved.
    const int id = ValeurSql("SELECT MAX(ID) FROM SAP_DDE_PAIEMENT").toInt();
    // Each row reads as order, invoice and status: "2:FA-2/1" is the second row, invoice FA-2,
    // status 1.
    EXPECT_EQ(Lignes(id), "1:FA-1/1 2:FA-2/1");
    // The list holds one record per invoice row, not per request: one request with two invoices
    // gives 2.
    EXPECT_EQ(w->Donnees().TblDdePaiement->RecordCount(), 2);

    // Not sent: it may be modified.
    EXPECT_EQ(w->ActModifier->text(), "MODIFIER");
    w->ActModifier->trigger();
    EXPECT_EQ(w->lblTitle->text(), "Demandes de paiement - Modification");
    EXPECT_EQ(w->NbLignes, 2);
    EXPECT_TRUE(w->Lignes[1].EdNumFact->isEnabled());
    EXPECT_TRUE(w->BtnRafraichir->isEnabled());
    p.clic("BtnRetourListe");
    EXPECT_EQ(w->TabPage->currentWidget(), w->AdvListe);

    // Taken in by the URSSAF: shown only, its rows read only.
    ExecuterSql("UPDATE SAP_DDE_PAIEMENT SET STATUTDEMANDE = 20 WHERE ID = :I AND ORDER_ID = 2", {{"I", id}});
    // The status was changed behind the window's back, so the list must be read again before the
    // button's caption can follow. One row at 20 is enough to lock the whole request: the first
    // row is still at 1, yet its box is disabled below.
    w->Recherche();
    EXPECT_EQ(w->ActModifier->text(), "VISUALISER");
    w->ActModifier->trigger();
    EXPECT_EQ(w->lblTitle->text(), "Demandes de paiement - Visualisation");
    EXPECT_FALSE(w->Lignes[0].EdNumFact->isEnabled());
    EXPECT_FALSE(w->BtnEnregistrer->isEnabled());
    EXPECT_TRUE(w->BtnRafraichir->isEnabled());
    p.clic("BtnRetourListe");
    // Answers must be queued before the action that may ask for them. Even with a yes waiting, the
    // deletion is refused.
    MessageSeam::queueAnswer(true);
    w->ActSupprimer->trigger();
    // Only the last box is compared because the list was not cleared since the refusal of FA-9,
    // whose text is still in it.
    EXPECT_EQ(dfBoites().last(),
              "Suppression impossible d'une demande de paiement qui a été intégrée au système "
              "d'information de l'Urssaf");
    EXPECT_EQ(Lignes(id), "1:FA-1/1 2:FA-2/20");
}

TEST_F(FenetresDemandes, WhileTheMainProgramRunsWhatIsRefusedAndWhatIsNot) {
    FactureMars("FA-1");
    // Request 4 gives the list something to act on. With an empty list, the actions below could be
    // refused for that reason instead.
    Ligne_(4, 1, "FA-1", 1);
    auto w = Demandes();
    Pilote p{w.get()};
    p.montrer();
    TFrmInfosDdePaiement infos;
    infos.setAttribute(Qt::WA_DeleteOnClose, false);
    // A valid period, so that the follow-up's refusal can only come from the running program and
    // not from its dates.
    infos.EdDateDebut->setDate(QDate(2024, 3, 1));
    infos.EdDateFin->setDate(QDate(2024, 3, 31));
    // Started once the payment-request window is already shown: the refusals below therefore
    // depend on the state at the moment of each action, not at opening.
    ProcessusAide principal(QStringLiteral("ProgrammePrincipalDemandes.DISABLED_TientSonVerrou"));
    // Waits until the other process really holds the lock; triggering earlier would be a race. It
    // is an ASSERT because the rest means nothing without the lock.
    ASSERT_TRUE(principal.attendre("verrou pris"));
    MessageSeam::clear();
    w->ActCreer->trigger();
    w->ActModifier->trigger();
    w->ActEnvoyerDde->trigger();
    infos.ActRechercher->trigger();
    infos.Lancertraitementtracererreurs1->trigger();
    // Expected twice, since both of the follow-up's actions give the same refusal.
    const QString suivi =
        QStringLiteral("Vous devez fermer l'application de gestion avant de lancer la mise à jour du "
                       "statut des demandes de paiement");
    EXPECT_EQ(
        dfBoites(),
        (QStringList{
            "Vous devez fermer l'application de gestion avant de créer une nouvelle demande de paiement",
            "Vous devez fermer l'application de gestion avant de modifier une demande de paiement",
            "Vous devez fermer l'application de gestion avant de transmettre une demande de paiement", suivi,
            suivi}));
    EXPECT_EQ(w->TabPage->currentWidget(), w->AdvListe);
    // Counts cannot be negative, so a zero sum means that none of the three points was called, not
    // even for a token.
    EXPECT_EQ(pair.Appels(Point::Paiement) + pair.Appels(Point::Recherche) + pair.Appels(Point::Jeton), 0);
    // The history and the deletion are not refused.
    MessageSeam::clear();
    // This text is the action's own answer for a request never sent, which shows that it went past
    // the point where the others were refused.
    w->ActHistorique->trigger();
    EXPECT_EQ(dfBoites(),
              QStringList{"Aucun historique pour cette demande de paiement, vous devez transmettre votre "
                          "demande avant d'en visualiser l'historique"});
    MessageSeam::queueAnswer(true);
    w->ActSupprimer->trigger();
    EXPECT_EQ(Lignes(4), "");
    // Cuts the helper's minute of sleep short, and the wait below makes sure it does not outlive
    // the test.
    principal.signaler(SIGKILL);
    ASSERT_TRUE(principal.fin(10000));
}

TEST_F(FenetresDemandes, TheFollowUpsPeriodAndThePickersCheck) {
    TFrmInfosDdePaiement infos;
    infos.setAttribute(Qt::WA_DeleteOnClose, false);
    Pilote pi{&infos};
    pi.montrer();
    // Opened on 15 April: from 15 March.
    EXPECT_EQ(infos.EdDateDebut->Date(), QDate(2024, 3, 15));
    EXPECT_EQ(infos.EdDateFin->Date(), QDate(2024, 4, 15));
    // 1 March falls before the start still set to 15 March, so the period is reversed.
    infos.EdDateFin->setDate(QDate(2024, 3, 1));
    MessageSeam::clear();
    pi.clic("BtnRechercher");
    EXPECT_EQ(
        dfBoites(),
        QStringList{"La date de fin est antérieure à la date de début, veuillez vérifier votre saisie"});
    // The end date is still 1 March. Only the missing start is reported, without a second box
    // about the order of the dates.
    infos.EdDateDebut->setText(QString());
    MessageSeam::clear();
    pi.clic("BtnRechercher");
    EXPECT_EQ(dfBoites(),
              QStringList{"La date de début de période est obligatoire, veuillez vérifier votre saisie"});

    // The mismatch is deliberate: the invoice line bills 2 hours, while its one intervention of 4
    // March lasts 1.5.
    Facture("FA-1", "C000001", QDate(2024, 3, 31),
            {{2, 20, "HR", {{QDate(2024, 3, 4), QDate(2024, 3, 4), 1.5}}}});
    TFrmDdeLstFacturesSP picker(QStringLiteral("C000001"));
    picker.setAttribute(Qt::WA_DeleteOnClose, false);
    Pilote pp{&picker};
    pp.montrer();
    // The default period is the whole of 2024, which takes in the invoice of 31 March; hence the
    // single record expected next.
    EXPECT_EQ(picker.EdDateDebut->Date(), QDate(2024, 1, 1));
    EXPECT_EQ(picker.EdDateFin->Date(), QDate(2024, 12, 31));
    ASSERT_EQ(picker.QrSelect->RecordCount(), 1);
    // The invoice detail's opener is not registered here: nothing to show.
    EXPECT_FALSE(picker.ActVisualiser->isEnabled());
    MessageSeam::clear();
    picker.ActVerifier->trigger();
    // Counts boxes of every kind, unlike dfBoites(), and must be an ASSERT because the next line
    // reads the first element.
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Contrôle terminé avec des erreurs");
    // Brings the intervention from 1.5 to the 2 hours billed. The test does not reopen the picker,
    // so the second check passes only if it takes the new duration from the database.
    ExecuterSql("UPDATE INTERVENTIONS SET INT_DUREE = 2 WHERE DF_NUM = 'FA-1'");
    MessageSeam::clear();
    picker.ActVerifier->trigger();
    EXPECT_EQ(dfBoites(), QStringList{"Aucune erreur détectée pour la facture N° FA-1"});
}
