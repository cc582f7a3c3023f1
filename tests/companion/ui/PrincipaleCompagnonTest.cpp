// The companion's main window offscreen: its commands wait for their screens' openers, each check
// refuses with its text, the window is shaded while a screen it opened runs, and Escape or
// "QUITTER" close it through the program's close hook.
#include "companion/ui/FPrincipale.h"

#include "common/core/AdressesEditeur.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/ui/FenetreCompagnon.h"
#include "companion/ui/StyleCompagnon.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "support/ui/OuvreurFactice.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <memory>

namespace {

namespace O = sap::Ouvreurs;

const QStringList kCommandes = {"ActParametrage",         "ActPlanning",       "ActDashBoard",
                                "ActAttestationFiscales", "BtnInscrireClient", "BtnObtenirStatusClient",
                                "BtnTransmettreDDE",      "BtnInfosDDE"};

// Every screen of the main window "opened" by the test, each counting its openings; `pendant`
// runs inside each, the main window's state as the screen sees it.
struct Ecrans {
    std::function<void()> pendant;
    std::vector<std::unique_ptr<OuvreurFactice>> ouvreurs;
    Ecrans() {
        for (const QString& n :
             {O::ParametrageSAP, O::Planning, O::TableauDeBord, O::AttestationsFiscales, O::AideClientSAP,
              O::InscrireClient, O::ClientsAICI, O::DdePaiement, O::InfosDdePaiement})
            ouvreurs.push_back(std::make_unique<OuvreurFactice>(n, [this] {
                if (pendant)
                    pendant();
            }));
    }
    int ouvertures(const QString& n) const {
        static const QStringList noms = {O::ParametrageSAP,       O::Planning,      O::TableauDeBord,
                                         O::AttestationsFiscales, O::AideClientSAP, O::InscrireClient,
                                         O::ClientsAICI,          O::DdePaiement,   O::InfosDdePaiement};
        return ouvreurs[size_t(noms.indexOf(n))]->ouvertures;
    }
};

bool Actif(sap::TFrmPrincipale* w, const QString& nom) {
    if (auto* a = w->findChild<QAction*>(nom))
        return a->isEnabled();
    return w->findChild<QToolButton*>(nom)->isEnabled();
}

void Lancer(sap::TFrmPrincipale* w, const QString& nom) {
    if (auto* a = w->findChild<QAction*>(nom))
        a->trigger();
    else
        w->findChild<QToolButton*>(nom)->click();
    QApplication::processEvents();
}

} // namespace

TEST(PrincipaleCompagnon, CommandsStayDisabledUntilTheirScreensHaveOpeners) {
    ServicesPersonne t;
    auto w = std::make_unique<sap::TFrmPrincipale>();
    EXPECT_EQ(w->windowTitle(), "Brevalis Altora + - Services à la personne / API Tiers de Prestation");
    EXPECT_EQ(w->lblTitle->text(), "Services à la personne - Avance immédiate de crédit d'impôt");
    for (const QString& c : kCommandes)
        EXPECT_FALSE(Actif(w.get(), c)) << c.toStdString();
    EXPECT_TRUE(w->ActAide->isEnabled());
    EXPECT_TRUE(w->ActQuitter->isEnabled());
    {
        Ecrans e;
        w->EtatCommandes();
        for (const QString& c : kCommandes)
            EXPECT_TRUE(Actif(w.get(), c)) << c.toStdString();
    }
    w->EtatCommandes();
    EXPECT_FALSE(Actif(w.get(), "BtnInfosDDE"));
}

TEST(PrincipaleCompagnon, EachCommandChecksFirstAndOpensItsScreenOverTheShadedWindow) {
    ServicesPersonne t;
    Ecrans e;
    auto w = std::make_unique<sap::TFrmPrincipale>();
    Pilote p{w.get()};
    p.montrer();
    bool ombre = false;
    e.pendant = [&] { ombre = w->scStyledForm1->isVisible() && w->scStyledForm1->geometry() == w->rect(); };

    const struct {
        const char* commande;
        QString refus; // empty: the screen opens
        QString ecran;
    } cas[] = {
        {"ActAttestationFiscales",
         "Vous devez paramétrer les Services à la personne pour accéder à l'édition des attestations "
         "fiscales",
         O::AttestationsFiscales},
        {"BtnObtenirStatusClient", "Vous n'avez aucun client inscrit au dispositif d'avance immédiate",
         O::ClientsAICI},
        {"BtnTransmettreDDE",
         "Vous n'avez aucun client ouvrant droit à l'accès au dispositif d'avance immédiate", O::DdePaiement},
        {"BtnInfosDDE", "Aucune demande de paiement n'a été transmise à l'Urssaf, suivi impossible",
         O::InfosDdePaiement},
        {"ActParametrage", {}, O::ParametrageSAP},
        {"ActDashBoard", {}, O::TableauDeBord},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        MessageSeam::clear();
        ombre = false;
        Lancer(w.get(), QString::fromLatin1(c.commande));
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  c.refus.isEmpty() ? QStringList() : QStringList{c.refus});
        EXPECT_EQ(e.ouvertures(c.ecran), c.refus.isEmpty() ? 1 : 0);
        EXPECT_EQ(ombre, c.refus.isEmpty());
        EXPECT_FALSE(w->scStyledForm1->isVisible());
    }

    // Once the data are there, the same commands open their screens.
    ExecuterSql("UPDATE SERV_PERS SET SP_AGR_SIMPLE = 'T'");
    ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, STATUT_DP, ACTIF) VALUES ('CL001', 'u-1', "
                "'OK', 'T')");
    ExecuterSql("INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, IDDEMANDEPAIEMENT) VALUES (1, 1, "
                "'CL001', 'dp-1')");
    MessageSeam::clear();
    for (const auto& c : cas)
        Lancer(w.get(), QString::fromLatin1(c.commande));
    EXPECT_TRUE(MessageSeam::shown().isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join('\n').toStdString();
    for (const auto& c : cas)
        EXPECT_GE(e.ouvertures(c.ecran), 1) << c.commande;

    // The planner stays beside the window, not over it shaded.
    ombre = false;
    Lancer(w.get(), "ActPlanning");
    EXPECT_EQ(e.ouvertures(O::Planning), 1);
    EXPECT_FALSE(ombre);
}

// "Inscrire mes clients": the look-up first, then the registration of the client picked, once
// confirmed; nothing picked, nothing more; without any client, the refusal.
TEST(PrincipaleCompagnon, RegisteringAClientGoesThroughTheLookUpAndTheConfirmation) {
    ServicesPersonne t;
    Ecrans e;
    QString inscrit;
    EnregistrerOuvreur<sap::ClientSAPChoisi>(O::AideClientSAP, [&](QWidget*, sap::ClientSAPChoisi* c) {
        if (!inscrit.isEmpty())
            *c = {inscrit, QStringLiteral("Dupont")};
    });
    EnregistrerOuvreur<sap::ClientSAPChoisi>(O::InscrireClient, [&](QWidget*, sap::ClientSAPChoisi* c) {
        inscrit = QStringLiteral("inscrit ") + c->code;
    });
    auto w = std::make_unique<sap::TFrmPrincipale>();
    Lancer(w.get(), "BtnInscrireClient");
    EXPECT_TRUE(MessageSeam::shown().isEmpty()) << "nothing picked";
    inscrit = QStringLiteral("CL001");
    MessageSeam::queueAnswer(true);
    Lancer(w.get(), "BtnInscrireClient");
    EXPECT_EQ(inscrit, "inscrit CL001");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Confirmez-vous que vous souhaitez inscrire le client Dupont ?"});

    ExecuterSql("DELETE FROM CLIENT");
    MessageSeam::clear();
    Lancer(w.get(), "BtnInscrireClient");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Vous devez créer vos clients dans l'application Brevalis ME Altora + avant de les "
                          "inscrire au service avance immédiate de crédit d'impôt"});
    EnregistrerOuvreur(O::AideClientSAP, Ouvreur{});
    EnregistrerOuvreur(O::InscrireClient, Ouvreur{});
}

TEST(PrincipaleCompagnon, EscapeAndQuitCloseTheWindowThroughTheCloseHookOnce) {
    ServicesPersonne t;
    int fermetures = 0;
    ScopedMember hook(AppContext.compagnon.fermeturePrincipale, std::function<void()>([&] { ++fermetures; }));
    for (const char* commande : {"Escape", "ActQuitter"}) {
        SCOPED_TRACE(commande);
        fermetures = 0;
        QPointer<sap::TFrmPrincipale> w = new sap::TFrmPrincipale;
        Pilote p{w.data()};
        p.montrer();
        if (QByteArray(commande) == "Escape")
            p.touche(Qt::Key_Escape);
        else
            w->ActQuitter->trigger();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "closed and deleted";
        EXPECT_EQ(fermetures, 1);
    }
}

TEST(PrincipaleCompagnon, TheSideMenuWidensTheWindowAndTheHelpOpensTheManual) {
    ServicesPersonne t;
    QStringList liens;
    ScopedMember lien(AppContext.openLink,
                      std::function<void(const QString&)>([&](const QString& u) { liens << u; }));
    auto w = std::make_unique<sap::TFrmPrincipale>();
    Pilote p{w.get()};
    p.montrer();
    EXPECT_FALSE(w->SV->Ouvert()) << "closed at start";
    const int largeur = w->width();
    p.clic("imgMenu");
    EXPECT_TRUE(w->SV->Ouvert());
    EXPECT_EQ(w->width(), largeur + sap::LargeurMenuEcran(w.get()));
    EXPECT_EQ(w->SV->width(), sap::TMenuLateral::kLargeurOuverte);
    p.clic("imgMenu");
    EXPECT_EQ(w->width(), largeur);
    EXPECT_EQ(w->SV->width(), sap::TMenuLateral::kLargeurCompacte);
    w->ActAide->trigger();
    EXPECT_EQ(liens, QStringList{sap::AdresseManuelCompagnon()});
    EXPECT_TRUE(liens.first().startsWith("https://")) << liens.first().toStdString();
}
