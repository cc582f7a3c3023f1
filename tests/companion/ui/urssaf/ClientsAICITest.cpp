// The registered clients' window offscreen on a real database and the URSSAF's test peer: the
// list, its colours and readable states, the literal search and the server's sort, the detail
// page, the refresh of the list or of the client shown (with the option of the accounts not
// activated), its refusals, the mail to the service desk, the progress window, and the URSSAF
// services the main window and the settings reach.
#include "companion/ui/urssaf/FAttenteAICI.h"
#include "companion/ui/urssaf/FClientsAICI.h"
#include "companion/ui/urssaf/InstallationUrssaf.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Ouvreurs.h"
#include "companion/core/CommandesCompagnon.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/urssaf/MClientAICI.h"
#include "platform/os/SecretStore.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/net/PairUrssaf.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QColor>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace sap;
using MessageSeam::Kind;

namespace {

using Point = PairUrssaf::Point;

// Four registered clients in every state and one never registered, the user's credentials those
// the peer knows. At the peer: CL001 still activated, CL002 now activated, CL003 unknown (400),
// CL004 waiting for its activation.
struct ClientsInscrits {
    TestDatabase db;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    PairUrssaf pair;

    ClientsInscrits() {
        pair.Installer(2);
        ExecuterSql("UPDATE OR INSERT INTO SERV_PERS (ID, CLIENT_ID, CLIENT_SECRET) VALUES (1, :I, :S) "
                    "MATCHING (ID)",
                    {{"I", PairUrssaf::kClientId}, {"S", SecretStore::seal(PairUrssaf::kSecret)}});
        client("CL001", "Dupont Marie", "ID-1", "OK", "APPAREILLAGE_VALIDE", 2);
        client("CL002", "L'Hôtel des Bains", "ID-2", "KO", "PARTICULIER_BLOQUE", 1);
        client("CL003", "Martin 100%", "ID-3", "", "CODE_INCONNU", 2);
        client("CL004", "Lalande Pierre", "ID-4", "", "APPAREILLAGE_NF", 1);
        client("CL005", "Jamais inscrit", "", "", "", 2);
        pair.AjouterClient("ID-1", "OK", "APPAREILLAGE_VALIDE", "Compte activé le 05/01/2024 10:12:30");
        pair.AjouterClient("ID-2", "OK", "APPAREILLAGE_VALIDE", "Compte activé le 12/02/2024 16:40:05");
        pair.AjouterClient("ID-4", "KO", "APPAREILLAGE_NF", "En attente de l'activation");
        MessageSeam::clear();
    }

    static void client(const char* code, const char* nom, const char* id, const char* etat,
                       const char* codeEtat, int civilite) {
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, CLI_ADR_F, "
                    "CLI_ADR_FACT) VALUES (:C, 'PP', :N, 2, 'T', 0, 0)",
                    {{"C", QLatin1String(code)}, {"N", QString::fromUtf8(nom)}});
        ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES (:C, '44000', 'NANTES')",
                    {{"C", QLatin1String(code)}});
        ExecuterSql(
            "INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, CIVILITE, NOMNAISSANCE, PRENOMS, "
            "NOMUSAGE, STATUT_DP, STATUT_CODE_DP, STATUT_MESSAGE_DP) VALUES (:C, :I, :V, :N, 'Marie', "
            ":N, :E, :K, 'Message')",
            {{"C", QLatin1String(code)},
             {"I", QLatin1String(id)},
             {"V", civilite},
             {"N", QString::fromUtf8(nom)},
             {"E", QLatin1String(etat)},
             {"K", QLatin1String(codeEtat)}});
    }
    static QString etat(const char* code) {
        return ValeurSql("SELECT COALESCE(STATUT_DP, '') || '|' || COALESCE(STATUT_CODE_DP, '') FROM CLI_SAP "
                         "WHERE CLI_CODE = :C",
                         {{"C", QLatin1String(code)}})
            .toString();
    }
};

struct Fenetre : ClientsInscrits {
    std::unique_ptr<TFrmClientsAICI> w;
    QStringList memos;

    Fenetre() {
        w = std::make_unique<TFrmClientsAICI>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->MemoImport = [this](const QString& titre, const QString&) { memos << titre; };
        w->show();
        QApplication::processEvents();
    }
    QStringList codes() const {
        QStringList l;
        TDataSet& q = *w->Md->QrClient;
        for (q.First(); !q.Eof(); q.Next())
            l << TexteChamp(q, "CLI_CODE");
        q.First();
        return l;
    }
    // Each row as its code, its account box, its readable state and its text colour.
    QStringList lignes() const {
        QStringList l;
        QAbstractItemModel* m = w->DbgListe->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QColor c = m->index(r, 1).data(Qt::ForegroundRole).value<QColor>();
            l << m->index(r, 0).data().toString() + ' ' +
                     (m->index(r, 2).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "x" : "o") + ' ' +
                     m->index(r, 4).data().toString() + ' ' + c.name();
        }
        return l;
    }
};

} // namespace

// Only the clients with an URSSAF identifier, by code, green when their account is activated and
// red otherwise, their state read from its stored code.
TEST(ClientsAICI, ListsTheRegisteredClientsGreenWhenActivatedRedOtherwise) {
    Fenetre f;
    EXPECT_EQ(f.w->windowTitle(), "Liste des clients inscrits");
    EXPECT_EQ(f.w->lblTitle->text(), "Clients inscrits");
    EXPECT_EQ(f.lignes(), (QStringList{"CL001 x 1- Compte activé #008000",
                                       "CL002 o 4 - Compte bloqué #ff0000", "CL003 o  #ff0000",
                                       "CL004 o 3- En attente activation par le particulier #ff0000"}));
    QStringList entetes;
    for (int c = 0; c < f.w->DbgListe->model()->columnCount(); ++c)
        entetes << f.w->DbgListe->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(entetes,
              (QStringList{"Code", "Nom / Prénom", "Compte part. OK", "Date activation", "Etat du compte"}));
    // the side menu: the window's three actions, then "FERMER"
    EXPECT_EQ(f.w->SV->Bouton(f.w->ActCreer), nullptr);
    EXPECT_NE(f.w->SV->Bouton(f.w->ActMettreAJour), nullptr);
    EXPECT_FALSE(f.w->ActEnvoyerMailUrssaf->isEnabled()) << "the desk mail is not registered";
}

// Both boxes matched literally and whatever the case, at most seven characters each; the headers
// sort on the server by the stored field, the first click of the window descending.
TEST(ClientsAICI, SearchesLiterallyAndSortsByTheStoredField) {
    Fenetre f;
    const struct {
        const char *code, *nom;
        QStringList attendus;
    } cas[] = {
        {"", "l'", {"CL002"}},
        {"", "L'%", {}},
        {"", "100%", {"CL003"}},
        {"", "hôtel", {"CL002"}},
        {"l00", "", {"CL001", "CL002", "CL003", "CL004"}},
        {"4", "la", {"CL004"}},
        {"5", "", {}},
    };
    for (const auto& c : cas) {
        f.w->EdRechClient->setText(QString::fromUtf8(c.code));
        f.w->EdRechRaisoc->setText(QString::fromUtf8(c.nom));
        EXPECT_EQ(f.codes(), c.attendus) << c.code << "|" << c.nom;
    }
    f.w->EdRechClient->clear();
    f.w->EdRechRaisoc->clear();
    QTest::keyClicks(f.w->EdRechRaisoc, "abcdefghij");
    EXPECT_EQ(f.w->EdRechRaisoc->text(), "abcdefg");
    f.w->EdRechRaisoc->clear();
    // "Etat du compte" sorts by the stored code: PARTICULIER_BLOQUE, CODE_INCONNU, APPAREILLAGE_*
    f.w->DbgListeCanSort(4);
    EXPECT_EQ(f.codes(), (QStringList{"CL002", "CL003", "CL001", "CL004"}));
    f.w->DbgListeCanSort(4);
    EXPECT_EQ(f.codes(), (QStringList{"CL004", "CL001", "CL003", "CL002"}));
    // the account box by the stored state, whichever column was clicked before: descending
    f.w->DbgListeCanSort(2);
    EXPECT_EQ(f.codes().first(), "CL001");
}

// The detail page shows the client's registration, every field read only, under its title; back
// on the list the title says so.
TEST(ClientsAICI, TheDetailPageShowsTheRegistrationReadOnly) {
    Fenetre f;
    Pilote p{f.w.get()};
    f.w->Md->QrClient->Locate("CLI_CODE", "CL002");
    f.w->ActDetail->trigger();
    EXPECT_EQ(f.w->TabPage->currentWidget(), f.w->AdvDetail);
    EXPECT_EQ(f.w->lblTitle->text(), "Etat du compte de votre client : L'Hôtel des Bains");
    EXPECT_TRUE(f.w->RbMonsieur->isChecked());
    EXPECT_FALSE(f.w->RbMadame->isEnabled());
    auto* nom = p.w<QLineEdit>("EdNomNaissance");
    EXPECT_EQ(nom->text(), "L'Hôtel des Bains");
    EXPECT_FALSE(nom->isEnabled());
    EXPECT_EQ(p.w<QLineEdit>("EdStatutCodeDP")->text(), "PARTICULIER_BLOQUE");
    EXPECT_FALSE(f.w->BtnEnregistrer->isVisibleTo(f.w.get()));
    EXPECT_TRUE(
        f.w->LblNoteMail->text().startsWith("Lorsque l'adresse mail de votre client a été mal saisie"));
    f.w->BtnRetourListe->click();
    EXPECT_EQ(f.w->TabPage->currentWidget(), f.w->AdvListe);
    EXPECT_EQ(f.w->lblTitle->text(), "Etat des comptes de vos clients particuliers inscrits à l'AICI");
}

// "METTRE A JOUR" on the list asks the URSSAF for every listed client with one token, stores the
// states it gives (an unknown client "KO"), shows the new states and offers the log of the
// changes; the bar ends at 100.
TEST(ClientsAICI, ARefreshOfTheListStoresEveryStateAndOffersItsLog) {
    Fenetre f;
    MessageSeam::queueAnswer(true);
    f.w->ActMettreAJour->trigger();
    EXPECT_EQ(f.pair.Appels(Point::Jeton), 1);
    EXPECT_EQ(f.pair.Appels(Point::Statut), 4);
    EXPECT_EQ(ClientsInscrits::etat("CL002"), "OK|APPAREILLAGE_VALIDE");
    EXPECT_EQ(ClientsInscrits::etat("CL003"), "KO|PARTICULIER_INCONNU");
    EXPECT_EQ(ClientsInscrits::etat("CL004"), "KO|APPAREILLAGE_NF");
    EXPECT_EQ(ClientsInscrits::etat("CL005"), "|");
    EXPECT_EQ(f.lignes().value(1), "CL002 x 1- Compte activé #008000");
    EXPECT_EQ(shownTexts(Kind::InfoAsk), QStringList{"Voulez-vous afficher les résultats du traitement ?"});
    EXPECT_EQ(f.memos, QStringList{"résultat de la mise à jour de vos comptes clients"});
    EXPECT_FALSE(f.w->scStyledForm1->isVisible());

    // nothing changes the second time
    MessageSeam::clear();
    f.w->ActMettreAJour->trigger();
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{"Aucun changement de statut pour vos clients"});
}

// With the option of the accounts not activated, an activated client is left alone and the bar
// still counts it; on the detail page the client shown is asked whatever the option, with no
// final message.
TEST(ClientsAICI, TheOptionSkipsTheActivatedAccountsButNotTheClientShown) {
    Fenetre f;
    ExecuterSql("UPDATE SAP_PARAM SET SAP_COMPTE_KO = 'T'");
    f.w->ActMettreAJour->trigger();
    EXPECT_EQ(f.pair.Appels(Point::Statut), 3) << "CL001 is activated";
    EXPECT_EQ(ClientsInscrits::etat("CL001"), "OK|APPAREILLAGE_VALIDE");

    MessageSeam::clear();
    f.w->Md->QrClient->Locate("CLI_CODE", "CL001");
    f.w->ActDetail->trigger();
    f.w->ActMettreAJour->trigger();
    EXPECT_EQ(f.pair.Appels(Point::Statut), 4);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

// No client id, or a token refused: the error box and nothing asked nor stored; a client the
// URSSAF refuses (403) ends the run where it stands, the states already stored kept, the window
// no longer dimmed and no final message.
TEST(ClientsAICI, ARefusalStopsTheRefreshWithWhatWasStoredKept) {
    Fenetre f;
    ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = ''");
    f.w->ActMettreAJour->trigger();
    EXPECT_EQ(
        shownTexts(Kind::Erreur),
        QStringList{"Vous devez renseigner dans le paramétrage des services à la personne votre client-id "
                    "et client-secret fournis par l'Urssaf"});
    ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = 'inconnu'");
    MessageSeam::clear();
    f.w->ActMettreAJour->trigger();
    EXPECT_EQ(
        shownTexts(Kind::Erreur),
        QStringList{"Erreur code : 401 Unauthorized ERR-SAPMAJCPT-CLI Abandon de la mise à jour des comptes "
                    "client"});
    EXPECT_EQ(f.pair.Appels(Point::Statut), 0);

    ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = :I", {{"I", PairUrssaf::kClientId}});
    MessageSeam::clear();
    PairUrssaf::Reponse ok;
    ok.corps =
        R"({"idClient":"ID-1","statut":{"etat":"OK","code":"APPAREILLAGE_VALIDE","description":"Compte activé le 05/01/2024 10:12:30"}})";
    f.pair.Programmer(Point::Statut, ok);
    PairUrssaf::Reponse refus;
    refus.statut = 403;
    f.pair.Programmer(Point::Statut, refus);
    f.w->ActMettreAJour->trigger();
    EXPECT_EQ(f.pair.Appels(Point::Statut), 2);
    EXPECT_EQ(ClientsInscrits::etat("CL001"), "OK|APPAREILLAGE_VALIDE");
    EXPECT_EQ(ClientsInscrits::etat("CL002"), "KO|PARTICULIER_BLOQUE");
    const QStringList boites = shownTexts(Kind::Erreur);
    ASSERT_EQ(boites.size(), 1);
    EXPECT_TRUE(boites.first().startsWith("Le service API Urssaf indique une erreur : 403"))
        << boites.first().toStdString();
    EXPECT_TRUE(shownTexts(Kind::Info).isEmpty());
    EXPECT_FALSE(f.w->scStyledForm1->isVisible());
    EXPECT_TRUE(f.w->DbgListe->updatesEnabled());
}

// "ENVOYER MAIL URSSAF", once the desk mail is registered, opens it on the current client with
// its subject and document type, from either page.
TEST(ClientsAICI, TheDeskMailOpensOnTheCurrentClient) {
    QList<MailUrssafClient> ouverts;
    {
        Fenetre f;
        EnregistrerOuvreur<MailUrssafClient>(Ouvreurs::EnvoyerMailUrssaf,
                                             [&](QWidget*, MailUrssafClient* m) { ouverts << *m; });
        f.w->Recherche();
        ASSERT_TRUE(f.w->ActEnvoyerMailUrssaf->isEnabled());
        f.w->Md->QrClient->Locate("CLI_CODE", "CL004");
        f.w->ActEnvoyerMailUrssaf->trigger();
        f.w->ActDetail->trigger();
        f.w->ActEnvoyerMailUrssaf->trigger();
        EnregistrerOuvreur(Ouvreurs::EnvoyerMailUrssaf, Ouvreur{});
    }
    ASSERT_EQ(ouverts.size(), 2);
    EXPECT_EQ(ouverts[1].cliCode, "CL004");
    EXPECT_EQ(ouverts[0].objet, "Erreur adresse mail inscription client particulier");
    EXPECT_EQ(ouverts[0].typeDocument, "UR");
}

// The progress window: 640 × 154 without a title bar, its bar in whole percents, the counts as
// the run gives them.
TEST(AttenteAICI, ShowsTheCountsAndABarInPercents) {
    TFrmAttenteAICI w;
    w.Progress(300);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.size(), QSize(640, 154));
    EXPECT_EQ(w.ProgressBar->maximum(), 100);
    EXPECT_EQ(w.ProgressBar->value(), 0);
    w.StepProgress(33);
    w.Avancement("100", "300");
    EXPECT_EQ(w.ProgressBar->text(), "33%");
    EXPECT_EQ(w.LblAvancement->text() + '/' + w.LblTotal->text(), "100/300");
}

// What the companion registers: its look-ups, this window and the services; the services' token
// for the settings' connection test, and the main window's start-up refresh, where a client the
// URSSAF no longer knows is unsubscribed and said so.
TEST(ServicesUrssafCompagnon, TheConnectionTestAndTheStartUpRefresh) {
    ClientsInscrits base;
    InstallerFenetresUrssaf();
    const auto retrait = qScopeGuard([] {
        EnregistrerServicesUrssaf(nullptr);
        for (const QString& o : {Ouvreurs::AideClientSAP, Ouvreurs::AideClientSAPDDE, Ouvreurs::ClientsAICI})
            EnregistrerOuvreur(o, Ouvreur{});
    });
    for (const QString& o : {Ouvreurs::AideClientSAP, Ouvreurs::AideClientSAPDDE, Ouvreurs::ClientsAICI})
        EXPECT_TRUE(OuvreurDisponible(o)) << o.toStdString();
    IServicesUrssaf* s = ServicesUrssaf();
    ASSERT_NE(s, nullptr);
    const QString jeton = s->accestoken(PairUrssaf::kClientId, PairUrssaf::kSecret);
    EXPECT_EQ(jeton, base.pair.DernierJeton());
    EXPECT_EQ(s->accestoken(PairUrssaf::kClientId, "mauvais"), "Erreur code : 401 Unauthorized");

    QStringList journaux;
    MessageSeam::queueAnswer(true); // "Voulez-vous mettre à jour le statut des comptes de vos clients ?"
    MessageSeam::queueAnswer(true); // the results
    const int changes = ActualiserStatutsClients({{}, [&](const QString& f) { journaux << f; }});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(ClientsInscrits::etat("CL002"), "OK|APPAREILLAGE_VALIDE");
    // unsubscribed: its identifier goes, so that it may be registered again
    EXPECT_EQ(
        ValeurSql("SELECT COALESCE(ID_CLIENT_URSSAF, '') FROM CLI_SAP WHERE CLI_CODE = 'CL003'").toString(),
        "");
    EXPECT_TRUE(
        shownContains(Kind::Info, "Votre client N°CL003 s'est désinscrit du service de l'avance immédiate"));
    ASSERT_EQ(journaux.size(), 1);
    EXPECT_TRUE(QFileInfo(journaux.first()).fileName().startsWith("log_maj_statut_client-"));
}
