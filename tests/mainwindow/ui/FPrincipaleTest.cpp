// The main window on a test database: its menu as the user sees it, the entries that wait for a
// later subsystem, its openers' fiscal-year rule, its closing, its web links, the invoice lists.
#include "mainwindow/ui/FPrincipale.h"
#include "mainwindow/ui/ProgrammeBrevalisME.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/ServicesCotisations.h"
#include "common/core/ServicesLivres.h"
#include "common/ui/Ouvreurs.h"
#include "mainwindow/core/ExerciceCourant.h"
#include "common/core/ValidationFactures.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/PrincipalTestDatabase.h"

#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextStream>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The visible entries of the bar that cannot be used, as "Menu > Entry" paths without access keys.
QStringList entreesIndisponibles(TFrmPrincipale& f) {
    QStringList r;
    std::function<void(QMenu*, const QString&)> parcourir = [&](QMenu* m, const QString& chemin) {
        emit m->aboutToShow();
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString texte =
                chemin + QStringLiteral(" > ") + a->text().remove(QRegularExpression("&(?!&)"));
            if (a->menu())
                parcourir(a->menu(), texte);
            else if (!a->isEnabled())
                r << texte;
        }
    };
    for (QAction* a : f.AdvMainMenu1->actions())
        if (a->menu() && a->isVisible())
            parcourir(a->menu(), a->text().remove(QRegularExpression("&(?!&)")));
    return r;
}

QStringList listeReadme() {
    QFile f(QStringLiteral(BRV_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList r;
    bool dedans = false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString l = in.readLine();
        if (l.startsWith(QStringLiteral("### Menu entries not yet available")))
            dedans = true;
        else if (dedans && l.startsWith(QStringLiteral("#")))
            break;
        else if (dedans && l.startsWith(QStringLiteral("- ")))
            r << l.mid(2).remove(QLatin1Char('`'));
    }
    return r;
}

class Principale : public ::testing::Test {
protected:
    void SetUp() override {
        EcrireParametresValides();
        ChargerObjetsParametres();
    }
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 20), QTime(14, 2, 9), Qt::UTC)};
};

} // namespace

TEST_F(Principale, MenuBarAsDesignedAndTheReadmeListsEveryEntryNotYetAvailable) {
    TFrmPrincipale f;
    QStringList hauts;
    for (QAction* a : f.AdvMainMenu1->actions())
        if (a->isVisible())
            hauts << a->text();
    EXPECT_EQ(hauts, QStringList({"&Dossier", "&Paramétrage général", "Paramétrage Paiement",
                                  "Articles / Stock ...", "&Devis / BdC / Factures", "Comptabilité",
                                  "Etats / Editions", "&Affichage", "Actualités", "A Propos"}));
    for (const char* cache :
         {"Envoimail1", "Rgledepromotion1", "Application1", "ParamEdt1",
          "Exporterfichier"
          "Client1",
          "Scannerundocument1", "Livredebanque1", "Toujoursaudessus1", "Barredoutils1", "Agenda2"})
        ASSERT_TRUE(f.Entree(QLatin1String(cache))) << cache;
    EXPECT_FALSE(f.Entree("Envoimail1")->isVisible());
    EXPECT_FALSE(f.AdvMainMenu1->findChild<QMenu*>("Agenda1")->menuAction()->isVisible());
    EXPECT_EQ(f.Entree("Masquerletableaudebord1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    // With no window registered, every entry that opens one is disabled.
    EXPECT_TRUE(entreesIndisponibles(f).contains("Dossier > Exercices"));
    // With the program's windows registered, exactly the README's list stays disabled (the ACRE
    // entry also needs a company with ACRE).
    InstallerFenetresBrevalisME();
    ParamEnt->SetAccre(true);
    EXPECT_EQ(entreesIndisponibles(f).join("\n").toStdString(), listeReadme().join("\n").toStdString());
    // An opener registered later enables its entry the next time the menu opens.
    EnregistrerOuvreur("TFrmBanque", [](QWidget*) {});
    EXPECT_FALSE(entreesIndisponibles(f).contains(
        "Paramétrage général > Postes de trésorerie (Mes comptes bancaires)"));
    EnregistrerOuvreur("TFrmBanque", {});
}

TEST_F(Principale, SettingsEntriesOpenTheirPage) {
    std::vector<int> pages;
    EnregistrerOuvreurPage("TFrmParametrage", [&](QWidget*, int page) { pages.push_back(page); });
    TFrmPrincipale f;
    for (const char* nom : {"Coordonnes1", "MentionsContrats1", "Complmentsdinformations1", "Multilingue1"})
        f.Entree(QLatin1String(nom))->trigger();
    EXPECT_EQ(pages, std::vector<int>({0, 25, 26, 14}));
    EnregistrerOuvreurPage("TFrmParametrage", {});
}

TEST_F(Principale, OpenersChooseTheFirstOpenYearByStartOrTheDefaultOneAndSayWhenNoneIsOpen) {
    ExecuterSql("DELETE FROM EXERCICES");
    TFrmPrincipale f;
    QStringList ouverts;
    EnregistrerOuvreur("TFrmFactures", [&](QWidget*) { ouverts << AppContext.commun.WTypeDoc; });
    ScopedMember annee(AppContext.livres.WExercice, 0);
    f.ImgDevisInactifClick();
    EXPECT_TRUE(ouverts.isEmpty());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList({"Aucun exercice ouvert - <B>Saisie de factures ou devis impossible</B>"}));
    MessageSeam::clear();
    f.Recette1Click(); // its message has no bold marks
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList({"Aucun exercice ouvert - Saisie des achats impossible"}));

    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                "(3, '2025-01-01', '2025-12-31', 'F', 'F')");
    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                "(2, '2024-01-01', '2024-12-31', 'F', 'F')");
    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                "(1, '2023-01-01', '2023-12-31', 'F', 'F')");
    f.ImgFactInactifClick(); // none flagged, the choice is cancelled (no books registered)
    EXPECT_EQ(AppContext.livres.WExercice, 0);
    ExecuterSql("UPDATE EXERCICES SET EX_DEFAULT = 'T' WHERE ID = 3");
    f.ImgFactInactifClick();
    EXPECT_EQ(AppContext.livres.WExercice, 3);
    EXPECT_EQ(ouverts, QStringList({"FA"}));
    f.ActualiserAccueil();
    EXPECT_EQ(f.windowTitle(),
              "Brevalis me Altora + 2024-Update-3.08 - Exercice : du 01/01/2025 au 31/12/2025");
    // Once chosen, the year stays, even closed meanwhile; the icon is back to normal.
    ExecuterSql("UPDATE EXERCICES SET EX_CLOTURE = 'T' WHERE ID = 3");
    f.Facturedavoir1Click();
    EXPECT_EQ(ouverts, QStringList({"FA", "AV"}));
    EXPECT_TRUE(f.findChild<QWidget*>("ImgFactActif")->isHidden());
    EnregistrerOuvreur("TFrmFactures", {});
}

// Each icon of the bar runs its menu entry's command: with the entry's window there, a click opens
// it; without it the icon is disabled and a click opens nothing.
TEST_F(Principale, EachIconOpensTheWindowOfItsMenuEntryOrIsDisabledWithIt) {
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_GESTION_STOCK) VALUES ('A1', 'Vis', 'T')");
    ExecuterSql("DELETE FROM EXERCICES");
    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                "(1, '2024-01-01', '2024-12-31', 'F', 'T')");
    QStringList ouverts;
    // The declarations open through the contributions' services, which record it here.
    struct Declarations : IServicesCotisations {
        QStringList* ouverts;
        void OuvrirSelCharges() override { *ouverts << QStringLiteral("TFrmSelCharges"); }
    };
    auto declarations = std::make_shared<Declarations>();
    declarations->ouverts = &ouverts;
    InstallerServicesCotisations(declarations);
    const struct {
        const char* icone;
        const char* fenetre;
    } icones[] = {
        {"ImgArtInactif", "TFrmArticles"},      {"ImgStockInactif", "TFrmStock"},
        {"ImgClientInactif", "TFrmClients"},    {"ImgCCInactif", "TFrmContactClient"},
        {"ImgFourInactif", "TFrmFournisseurs"}, {"ImgDevisInactif", "TFrmFactures"},
        {"ImgBdcInactif", "TFrmFactures"},      {"ImgFactInactif", "TFrmFactures"},
        {"ImgDepenseInactif", "TFrmAchats2"},   {"ImgTacheInactif", "TFrmTodoList"},
        {"ImgDeclarInactif", "TFrmSelCharges"},
    };
    for (const bool disponible : {true, false}) {
        for (const auto& c : icones) {
            SCOPED_TRACE(std::string(c.icone) + (disponible ? " disponible" : " indisponible"));
            ScopedMember annee(AppContext.livres.WExercice, 0); // the documents' openers choose the open year
            const QString fenetre = QLatin1String(c.fenetre);
            if (disponible)
                EnregistrerOuvreur(fenetre, [&ouverts, fenetre](QWidget*) { ouverts << fenetre; });
            TFrmPrincipale f;
            auto* icone = f.findChild<QToolButton*>(QLatin1String(c.icone));
            ASSERT_TRUE(icone);
            ouverts.clear();
            icone->click();
            EXPECT_EQ(icone->isEnabled(), disponible);
            EXPECT_EQ(ouverts, disponible ? QStringList{fenetre} : QStringList{});
            EnregistrerOuvreur(fenetre, {});
        }
    }
    EXPECT_TRUE(MessageSeam::shown().empty());
    InstallerServicesCotisations(nullptr);
}

// Every icon shows its picture, the program's own (no desktop theme needed), and its highlighted
// picture differs from it.
TEST_F(Principale, EveryIconShowsItsPictureAndItsHighlightedOne) {
    TFrmPrincipale f;
    const auto image = [](QToolButton* b) { return b->icon().pixmap(QSize(64, 64)).toImage(); };
    const auto peinte = [](const QImage& i) {
        int opaques = 0;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                opaques += qAlpha(i.pixel(x, y)) > 128;
        return opaques > i.width() * i.height() / 10;
    };
    std::vector<std::pair<QToolButton*, QToolButton*>> icones{{f.ImgParamInactif, f.ImgParamActif}};
    for (const TFrmPrincipale::Icone& ico : f.Icones)
        icones.emplace_back(ico.inactif, ico.actif);
    for (const auto& [inactif, actif] : icones) {
        SCOPED_TRACE(inactif->objectName().toStdString());
        EXPECT_TRUE(peinte(image(inactif)));
        if (actif) {
            EXPECT_NE(image(actif), image(inactif));
        }
    }
}

TEST_F(Principale, TransferNeedsTwoBankAccountsBeforeAnyYearQuestion) {
    ExecuterSql("DELETE FROM BANQUE");
    ExecuterSql("INSERT INTO BANQUE (RBA_NOM) VALUES ('Banque A')");
    ScopedMember annee(AppContext.livres.WExercice, 0);
    int ouvertures = 0;
    EnregistrerOuvreur("TFrmLstVirement", [&](QWidget*) { ++ouvertures; });
    TFrmPrincipale f;
    f.Virementdecomptecompte1Click();
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList(
            {"Il faut au moins avoir déclaré deux comptes bancaires pour pouvoir effectué un virement "}));
    EXPECT_EQ(ouvertures, 0) << "the list of transfers is there, and does not open";
    // a second post and a current year: the list opens
    ExecuterSql("INSERT INTO BANQUE (RBA_NOM) VALUES ('Banque B')");
    ScopedMember exercice(AppContext.livres.WExercice, 1);
    MessageSeam::clear();
    f.Virementdecomptecompte1Click();
    EXPECT_EQ(ouvertures, 1);
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    EnregistrerOuvreur("TFrmLstVirement", {});
}

TEST_F(Principale, ClosingWritesTheChartOptionsAndRecordsTheSurveyAnswer) {
    ExecuterSql(
        "UPDATE PARAM_GENE_APPLI SET CHARTTYPE = 'CtStackedBar', SVG_AUTO = 'F', SVG_AUTO_RAPPEL = 'F'");
    ExecuterSql("UPDATE ENTREPRISE SET ENQ_SATIF = 'F'");
    ParamEnt->SetEnqSatif(false);
    ParamGene->SetSvgAuto(false);
    ParamGene->SetSvgAutoRappel(false);
    struct Cas {
        quint8 code;
        bool graph3D;
        const char* attendu;
        bool oui, nePlus;
        const char* enquete;
    };
    const Cas cas[] = {
        {kChartLigne, true, "ctLine", false, false,
         "F"},                                   // written as the settings read it back; "Non": asked again
        {42, false, "ctLine", false, true, "T"}, // unknown code: chart type kept
    };
    for (const Cas& c : cas) {
        ParamGene->SetChartType(c.code);
        ParamGene->SetGraph3D(c.graph3D);
        MessageSeam::queueAnswer(c.oui, c.nePlus);
        {
            TFrmPrincipale f;
            f.close();
        }
        EXPECT_EQ(ValeurSql("SELECT CHARTTYPE FROM PARAM_GENE_APPLI").toString(), c.attendu);
        EXPECT_EQ(ValeurSql("SELECT GRAPH_3D FROM PARAM_GENE_APPLI").toString(), c.graph3D ? "T" : "F");
        EXPECT_EQ(ValeurSql("SELECT ENQ_SATIF FROM ENTREPRISE").toString(), c.enquete);
    }
    MessageSeam::clear();
    { // answered: never asked again
        TFrmPrincipale f;
        f.close();
    }
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::InfoAskEnq).isEmpty());
}

TEST_F(Principale, TheLinksSubmenuShowsTheFirstTwentyMarkedLinksInDescendingCodeOrder) {
    for (int i = 1; i <= 25; ++i)
        ExecuterSql(QStringLiteral("INSERT INTO LIEN_WEB (CODE_LIEN, LIBELLE, LIEN, MENU, TAG) VALUES "
                                   "(:C, :L, 'https://exemple.fr', :M, :T)"),
                    {{"C", QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'))},
                     {"L", QStringLiteral("Lien %1").arg(i)},
                     {"M", i == 23 ? "F" : "T"},
                     {"T", i}});
    TFrmPrincipale f;
    f.SiteinternetClick();
    QStringList vus;
    for (QAction* a : f.MenusLiens)
        vus << (a->isVisible() ? a->text() : QStringLiteral("-"));
    QStringList attendus;
    for (int i = 25; i > 5; --i)
        attendus << (i == 23 ? QStringLiteral("-") : QStringLiteral("Lien %1").arg(i));
    EXPECT_EQ(vus, attendus);
}

TEST_F(Principale, ValidationListsKeepToTheYearTheEntityAndUnpaidInvoices) {
    ParamGene->SetMultiEntites(true);
    ScopedMember annee(AppContext.livres.WExercice, 7);
    const auto facture = [](const char* num, const char* valide, const char* reglee, int ex,
                            const char* entite) {
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_VALIDE, DF_ANNULEE, DF_REGLEE, ID_EXERCICE, "
                    "ENTITE_RAISOC, CLI_CODE, CLI_RAISOC, DF_DATE) VALUES (:N, 'FA', :V, 'F', :R, :E, :ENT, "
                    "'C000001', 'Client', '2024-02-01')",
                    {{"N", num}, {"V", valide}, {"R", reglee}, {"E", ex}, {"ENT", entite}});
    };
    facture("FA-1", "F", "F", 7, "L'Atelier");
    facture("FA-2", "F", "F", 7, "Autre");
    facture("FA-3", "F", "T", 7, "L'Atelier"); // paid
    facture("FA-4", "F", "F", 6, "L'Atelier"); // another year
    facture("FA-5", "T", "F", 7, "L'Atelier");
    facture("FA-6", "T", "F", 7, "L'Atelier"); // a receipt on it
    ExecuterSql("INSERT INTO RECETTE (ID, ORDER_ID, ID_EXERCICE, DF_NUM) VALUES (1, 1, 7, 'FA-6')");
    const auto numeros = [] {
        QStringList r;
        TClientDataSet& cds = MdBaseFactDev->Cds("CdsFactValid");
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName("DF_NUM").AsString() + cds.FieldByName("SELECTION").AsString();
        return r;
    };
    EXPECT_TRUE(ChargerFacturesNonValidees("L'Atelier"));
    EXPECT_EQ(numeros(), QStringList({"FA-1F"}));
    EXPECT_TRUE(ChargerFacturesNonValidees("TOUTES"));
    EXPECT_EQ(numeros(), QStringList({"FA-1F", "FA-2F"}));
    EXPECT_TRUE(ChargerFacturesValidees("L'Atelier"));
    EXPECT_EQ(numeros(), QStringList({"FA-5F"}));
    ParamGene->SetMultiEntites(false);
    EXPECT_TRUE(ChargerFacturesNonValidees("Autre")); // the entity counts only with several entities
    EXPECT_EQ(numeros().size(), 2);
    AppContext.livres.WExercice = 0;
    EXPECT_FALSE(ChargerFacturesNonValidees("TOUTES"));
    EXPECT_FALSE(ChargerFacturesValidees("TOUTES"));
}
