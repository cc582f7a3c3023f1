#include "catalogue/ui/FAjoutModArticles_2.h"
#include "CatalogueFixture.h"
#include "catalogue/ui/FArtTarif.h"
#include "catalogue/ui/FSAPSelCodeActivite.h"
#include "catalogue/ui/FenetresCatalogueArticle.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "settings/core/TEntreprise.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/ui/FocusChain.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Editeur : CatalogueFixture {
    std::unique_ptr<TFrmAjoutModArticles_2> frm;

    // The editor on a new article, shown as the list's "Créer" shows it.
    void ouvrirCreation(int activite = 0) {
        ParamEnt->SetActivite(activite);
        nouvelArticle();
        frm = std::make_unique<TFrmAjoutModArticles_2>(*md, nullptr, 1);
        frm->show();
    }
    void ouvrirModification(const QString& code) {
        modifierArticle(code);
        frm = std::make_unique<TFrmAjoutModArticles_2>(*md, nullptr, 0);
        frm->show();
    }
    void page(const char* noeud) {
        for (int i = 0; i < frm->TvMenu->topLevelItemCount(); ++i)
            if (frm->TvMenu->topLevelItem(i)->text(0) == QString::fromUtf8(noeud))
                frm->TvMenuClick(frm->TvMenu->topLevelItem(i));
    }
    // The general page of a goods article filled in.
    void saisirGeneral(const QString& code) {
        Taper(frm.get(), "EdCodeArticle", code);
        Taper(frm.get(), "EdLibCourt", QStringLiteral("Lampe de bureau"));
        Taper(frm.get(), "TexteDesignation", QStringLiteral("Lampe de bureau LED, bras articule"));
        Taper(frm.get(), "EdPrixAchat", QStringLiteral("10"));
    }
    // "Créer          Tarif", the tariff dialog filled in and saved.
    void creerTarif(const QString& libelle) {
        page("Tarifs");
        inNextModal([libelle](QWidget* w) {
            Taper(w, "EdLibTarif", libelle);
            Cliquer(w, "BtnEnregistrer");
        });
        Cliquer(frm.get(), "BtnCreerTarif");
    }
    static int nombre(const char* sql) { return ValeurSql(QString::fromLatin1(sql)).toInt(); }
};

struct EditeurTest : ::testing::Test, Editeur {};

TEST_F(EditeurTest, GoodsArticleWithTwoTariffsAndInitialStockIsSavedOnce) {
    ouvrirCreation();
    saisirGeneral(QStringLiteral("LAMPE"));
    creerTarif(QStringLiteral("Public"));
    creerTarif(QStringLiteral("Revendeur"));
    EXPECT_EQ(tar().RecordCount(), 2);
    EXPECT_TRUE(frm->BtnModifierTarif->isEnabled());
    page("Gestion de stock");
    Cliquer(frm.get(), "ChkGestionStock");
    ASSERT_TRUE(frm->EdQteInit->isEnabled());
    Taper(frm.get(), "EdQteInit", QStringLiteral("5"));
    Cliquer(frm.get(), "BtnEnregistrer");

    EXPECT_EQ(frm->result(), QDialog::Accepted)
        << shownTexts(MessageSeam::Kind::Erreur).join('\n').toStdString();
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = 'LAMPE'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'LAMPE'"), 2);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM STOCK"), 1);
    EXPECT_EQ(ValeurSql("SELECT TYPE_MAJ FROM STOCK").toString(), QStringLiteral("Initialisation Stock"));
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT STOCK_QTE FROM STOCK").toDouble(), 5);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SUIVI_STOCK FROM STOCK").toDouble(), 5);

    // Opened again, the quantity is shown read-only and the next save adds nothing.
    ouvrirModification(QStringLiteral("LAMPE"));
    EXPECT_FALSE(frm->EdCodeArticle->isEnabled());
    EXPECT_EQ(frm->EdCodeArticle->text(), QStringLiteral("LAMPE"));
    page("Gestion de stock");
    EXPECT_FALSE(frm->EdQteInit->isEnabled());
    EXPECT_EQ(frm->EdQteInit->text(), QStringLiteral("5,00"));
    Cliquer(frm.get(), "BtnEnregistrer");
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM STOCK"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'LAMPE'"), 2);
}

TEST_F(EditeurTest, InitialStockAfterAReceptionContinuesTheRunningLevel) {
    articleEnregistre(QStringLiteral("VIS"), true);
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, DATE_MAJ, TYPE_MAJ, SUIVI_STOCK) "
                "VALUES ('VIS', 'Entree', 3, '2025-03-01', 'Réception BdC', 3)");
    ouvrirModification(QStringLiteral("VIS"));
    page("Gestion de stock");
    ASSERT_TRUE(frm->EdQteInit->isEnabled());
    Taper(frm.get(), "EdQteInit", QStringLiteral("5"));
    Cliquer(frm.get(), "BtnEnregistrer");
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT SUIVI_STOCK FROM STOCK WHERE TYPE_MAJ = 'Initialisation Stock'").toDouble(), 8);
}

// Each refused check shows its text, brings its page forward and focuses its control; nothing is
// written and the editor stays open.
struct CasControle {
    const char* nom;
    std::function<void(Editeur&)> preparer;
    const char* message;
    QString page;
    QString controle;
};

struct EditeurControles : ::testing::TestWithParam<CasControle>, Editeur {};

TEST_P(EditeurControles, RefusalTakesTheUserToItsControl) {
    const CasControle& cas = GetParam();
    ouvrirCreation(cas.nom == std::string("TypeVide") ? 1 : 0);
    art().FieldByName(QStringLiteral("TYPE_ART")).SetAsString(QStringLiteral("Biens"));
    saisirGeneral(QStringLiteral("LAMPE"));
    creerTarif(QStringLiteral("Public"));
    page("Généralités");
    cas.preparer(*this);
    MessageSeam::clear();
    Cliquer(frm.get(), "BtnEnregistrer");

    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QString::fromUtf8(cas.message)))
        << shownBoxes().size() << " " << shownTexts(MessageSeam::Kind::Erreur).join('|').toStdString();
    EXPECT_EQ(frm->AdvPrincipale->currentWidget()->objectName(), cas.page);
    if (!cas.controle.isEmpty()) {
        const QWidget* focus = frm->focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->objectName() == cas.controle ||
                    focus->parentWidget()->objectName() == cas.controle)
            << focus->objectName().toStdString();
    }
    EXPECT_NE(frm->result(), QDialog::Accepted);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE <> 'EXISTE'"), 0);
}

void servicePersonne(Editeur& e) {
    e.art().FieldByName(QStringLiteral("TYPE_ART")).SetAsString(QStringLiteral("Services"));
    e.page("Serv. à la personne");
    Cliquer(e.frm.get(), "ChkServPers");
}

INSTANTIATE_TEST_SUITE_P(
    Article, EditeurControles,
    ::testing::Values(
        CasControle{"CodeVide", [](Editeur& e) { e.frm->EdCodeArticle->clear(); }, "Code Article",
                    kPageGeneral, kEdCodeArticle},
        CasControle{"CodeExistant",
                    [](Editeur& e) {
                        ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART) "
                                    "VALUES ('EXISTE', 'Lampe', 'Biens')");
                        e.frm->EdCodeArticle->setText(QStringLiteral("EXISTE"));
                    },
                    "L'article saisi existe déjà, veuillez vérifier votre saisie", kPageGeneral,
                    kEdCodeArticle},
        CasControle{"LibelleVide", [](Editeur& e) { Taper(e.frm.get(), "EdLibCourt", QStringLiteral("  ")); },
                    "Libellé de l'article", kPageGeneral, kEdLibCourt},
        CasControle{"TypeVide", [](Editeur& e) { e.art().FieldByName(QStringLiteral("TYPE_ART")).Clear(); },
                    "Type de l'article", kPageGeneral, kCbTypeArt},
        CasControle{"SansTarif",
                    [](Editeur& e) {
                        e.page("Tarifs");
                        Cliquer(e.frm.get(), "BtnSupprimerTarif");
                        e.page("Généralités");
                    },
                    "Vous devez renseigner au moins un tarif", kPageTarifs, QString()},
        CasControle{"SansIntervenant", servicePersonne, "Intervenant Services à la Personne ", kPageServPers,
                    kCbIntervenant},
        CasControle{"ForfaitSansHeures",
                    [](Editeur& e) {
                        servicePersonne(e);
                        e.art().FieldByName(QStringLiteral("INT_CODE")).SetAsString(QStringLiteral("I01"));
                        e.frm->RgUniteSAPClick(2);
                    },
                    "Vous devez renseigner l'équivalent en heure(s) du forfait", kPageServPers,
                    kEdNbHeuresForfait}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(EditeurTest, FailingTariffWriteLeavesNothingWritten) {
    ExecuterSql("CREATE EXCEPTION E_TARIF_REFUSE 'Ecriture du tarif refusée'");
    ExecuterSql("CREATE TRIGGER T_TARIF_REFUSE FOR ART_TARIF BEFORE INSERT AS BEGIN "
                "EXCEPTION E_TARIF_REFUSE; END");
    ouvrirCreation();
    saisirGeneral(QStringLiteral("LAMPE"));
    creerTarif(QStringLiteral("Public"));
    Cliquer(frm.get(), "BtnEnregistrer");
    EXPECT_NE(frm->result(), QDialog::Accepted);
    EXPECT_FALSE(shownBoxes().isEmpty());
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ARTICLES"), 0);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ART_TARIF"), 0);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM STOCK"), 0);
    // The entry stays pending in the editor: saving again tries again, and succeeds once the
    // tariff can be written.
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(tar().RecordCount(), 1);
    Cliquer(frm.get(), "BtnEnregistrer");
    EXPECT_NE(frm->result(), QDialog::Accepted);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ARTICLES"), 0);
    ExecuterSql("DROP TRIGGER T_TARIF_REFUSE");
    Cliquer(frm.get(), "BtnEnregistrer");
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = 'LAMPE'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'LAMPE'"), 1);
}

// The type box by the company's activity: goods and service codes lock it on their type, a mixed
// code leaves the choice.
struct CasActivite {
    int activite;
    QString type;
    bool boite;
};
struct EditeurActivite : ::testing::TestWithParam<CasActivite>, Editeur {};

TEST_P(EditeurActivite, TypeBoxFollowsTheActivity) {
    ouvrirCreation(GetParam().activite);
    EXPECT_EQ(art().FieldByName(QStringLiteral("TYPE_ART")).AsString(), GetParam().type);
    EXPECT_EQ(frm->CbTypeArt->isEnabled(), GetParam().boite);
    EXPECT_EQ(frm->CbTypeArt->currentText(), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Article, EditeurActivite,
                         ::testing::Values(CasActivite{0, QStringLiteral("Biens"), false},
                                           CasActivite{3, QStringLiteral("Services"), false},
                                           CasActivite{1, QString(), true}));

TEST_F(EditeurTest, TypeChangeBothWays) {
    ouvrirCreation(1);
    const auto choisir = [this](const QString& type) {
        const int i = frm->CbTypeArt->findText(type);
        ASSERT_GE(i, 0);
        frm->CbTypeArt->setCurrentIndex(i);
        emit frm->CbTypeArt->activated(i);
    };
    const auto texte = [this](const char* nom) {
        return art().FieldByName(QString::fromLatin1(nom)).AsString();
    };
    choisir(QStringLiteral("Biens"));
    EXPECT_EQ(frm->LblPrixAchat->text(), QStringLiteral("Prix d'achat ou Prix unitaire *"));
    EXPECT_TRUE(frm->CbEcoPart->isEnabled());
    EXPECT_TRUE(frm->ChkGestionStock->isEnabled());
    EXPECT_FALSE(frm->ChkServPers->isEnabled());
    page("Gestion de stock");
    Cliquer(frm.get(), "ChkGestionStock");
    Cliquer(frm.get(), "ChkAlerteStock");
    Taper(frm.get(), "EdStockLimite", QStringLiteral("4"));

    choisir(QStringLiteral("Services"));
    EXPECT_EQ(texte("ECO_PART"), QStringLiteral("AUCUN"));
    EXPECT_EQ(texte("ART_GESTION_STOCK"), QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(art().FieldByName(QStringLiteral("ART_STOCK_LIMITE")).AsFloat(), 0);
    EXPECT_EQ(frm->LblPrixAchat->text(), QStringLiteral("Frais associés à la prestation"));
    EXPECT_FALSE(frm->CbEcoPart->isEnabled());
    EXPECT_FALSE(frm->ChkGestionStock->isEnabled());
    EXPECT_TRUE(frm->ChkFacturable->isHidden());
    EXPECT_TRUE(frm->ChkServPers->isEnabled());

    // Ticking the personal service on a unit never chosen selects "Heure".
    page("Serv. à la personne");
    Cliquer(frm.get(), "ChkServPers");
    EXPECT_EQ(art().FieldByName(QStringLiteral("UNIT_J_H")).AsInteger(), 0);
    EXPECT_TRUE(frm->CbIntervenant->isEnabled());
    art().FieldByName(QStringLiteral("INT_CODE")).SetAsString(QStringLiteral("I01"));

    choisir(QStringLiteral("Biens"));
    EXPECT_EQ(texte("SERV_PERS"), QStringLiteral("F"));
    EXPECT_EQ(texte("INT_CODE").trimmed(), QString());
    EXPECT_FALSE(frm->ChkServPers->isEnabled());
    EXPECT_FALSE(frm->ChkFacturable->isHidden());
}

// The help buttons of the personal-services codes open the picker themselves: nothing has to
// be installed first.
TEST_F(EditeurTest, TheNatureHelpFillsTheCodesFromThePicker) {
    ouvrirCreation(1);
    const int i = frm->CbTypeArt->findText(QStringLiteral("Services"));
    frm->CbTypeArt->setCurrentIndex(i);
    emit frm->CbTypeArt->activated(i);
    page("Serv. à la personne");
    Cliquer(frm.get(), "ChkServPers");
    ASSERT_TRUE(frm->ChkSapApiTiers->isChecked()) << "a new personal service is eligible";
    ASSERT_TRUE(frm->BtnAideNature->isEnabled());
    ChoisirNatureSAP(QStringLiteral("210"));
    frm->BtnAideNature->click();
    EXPECT_EQ(art().FieldByName(QStringLiteral("SAP_CODE_NATURE")).AsString(), QStringLiteral("210"));
}

TEST_F(EditeurTest, UntickingTheStockControlsClearsThem) {
    ouvrirCreation();
    page("Gestion de stock");
    Cliquer(frm.get(), "ChkGestionStock");
    Cliquer(frm.get(), "ChkAlerteStock");
    EXPECT_TRUE(frm->EdStockLimite->isEnabled());
    Taper(frm.get(), "EdStockLimite", QStringLiteral("4"));
    Cliquer(frm.get(), "ChkAlerteStock");
    EXPECT_FALSE(frm->EdStockLimite->isEnabled());
    EXPECT_DOUBLE_EQ(art().FieldByName(QStringLiteral("ART_STOCK_LIMITE")).AsFloat(), 0);
    Cliquer(frm.get(), "ChkGestionStock");
    EXPECT_EQ(art().FieldByName(QStringLiteral("ART_ALERTE_STOCK")).AsString(), QStringLiteral("F"));
    EXPECT_FALSE(frm->ChkAlerteStock->isEnabled());
    EXPECT_FALSE(frm->EdQteInit->isEnabled());
}

TEST_F(EditeurTest, TariffWithoutTypeIsRefusedOnTheGeneralPage) {
    ouvrirCreation(1);
    page("Tarifs");
    Cliquer(frm.get(), "BtnCreerTarif");
    EXPECT_TRUE(shownContains(
        MessageSeam::Kind::Erreur,
        QStringLiteral("Vous devez renseigner le type de l'article avant de mettre en place le tarif")));
    EXPECT_EQ(frm->AdvPrincipale->currentWidget(), frm->PageGeneral);
    EXPECT_EQ(tar().RecordCount(), 0);
}

TEST_F(EditeurTest, LeavingDropsTheEntry) {
    ouvrirCreation();
    saisirGeneral(QStringLiteral("LAMPE"));
    // "Fermer" asks whatever the setting; "non" keeps the editor open.
    MessageSeam::queueAnswer(false);
    Cliquer(frm.get(), "BtnFermer");
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(art().State(), TDataSetState::dsInsert);
    MessageSeam::queueAnswer(true);
    Cliquer(frm.get(), "BtnFermer");
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(art().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM ARTICLES"), 0);
}

TEST_F(EditeurTest, AddButtonsWaitForTheirWindows) {
    ouvrirCreation();
    EXPECT_FALSE(frm->BtnAjoutUnite->isEnabled());
    EXPECT_FALSE(frm->BtnAjoutFournisseur->isEnabled());
    int ouvertures = 0;
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModUnite"), [&](QWidget*) {
        ++ouvertures;
        ExecuterSql("INSERT INTO UNITE (CODE, LIBELLE) VALUES ('CARTON', 'Carton')");
    });
    const auto retrait = qScopeGuard([] { EnregistrerOuvreur(QStringLiteral("TFrmAjoutModUnite"), {}); });
    ouvrirCreation();
    ASSERT_TRUE(frm->BtnAjoutUnite->isEnabled());
    Cliquer(frm.get(), "BtnAjoutUnite");
    EXPECT_EQ(ouvertures, 1);
    // The look-up is read again: the new unit is offered.
    EXPECT_GE(frm->CbUnite->findText(QStringLiteral("CARTON")), 0);
}

TEST_F(EditeurTest, OpenerShowsTheEditorOnTheCurrentArticle) {
    InstallerFenetresCatalogueArticle();
    const auto retrait =
        qScopeGuard([] { EnregistrerOuvreur(QStringLiteral("TFrmAjoutModArticles_2"), {}); });
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("TFrmAjoutModArticles_2")));
    nouvelArticle();
    bool vu = false;
    inNextModal([&vu](QWidget* w) {
        auto* editeur = qobject_cast<TFrmAjoutModArticles_2*>(w);
        vu = editeur && editeur->EdCodeArticle->isEnabled();
        MessageSeam::queueAnswer(true);
        Cliquer(w, "BtnFermer");
    });
    EXPECT_TRUE(OuvrirFenetre(QStringLiteral("TFrmAjoutModArticles_2"), *md));
    EXPECT_TRUE(vu);
    EXPECT_EQ(FrmAjoutModArticles_2, nullptr);
}

TEST_F(EditeurTest, PictureIsLoadedShrunkAndDeleted) {
    QTemporaryDir dossier;
    const QString source = dossier.filePath(QStringLiteral("lampe.jpg"));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(source, "JPG"));
    ouvrirCreation();
    frm->ChoisirFichierImage = [source](const QString&) { return source; };
    page("Image");
    Cliquer(frm.get(), "BtnChargerImage");
    const QString chemin = art().FieldByName(QStringLiteral("ART_CHEM_IMAGE")).AsString();
    EXPECT_TRUE(chemin.startsWith(TMdArticles::DossierImages())) << chemin.toStdString();
    EXPECT_EQ(QImage(chemin).width(), 150);
    EXPECT_FALSE(frm->ImgArticle->isHidden());
    EXPECT_TRUE(QFile::exists(source));

    MessageSeam::queueAnswer(true);
    Cliquer(frm.get(), "BtnSupprimerImage");
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::InfoAsk, QStringLiteral("Voulez-vous supprimer le fichier ")));
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_EQ(art().FieldByName(QStringLiteral("ART_CHEM_IMAGE")).AsString(), QString());
    EXPECT_TRUE(frm->ImgArticle->isHidden());
}

TEST_F(EditeurTest, TabOrderOfTheGeneralPage) {
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModUnite"), [](QWidget*) {});
    const auto retrait = qScopeGuard([] { EnregistrerOuvreur(QStringLiteral("TFrmAjoutModUnite"), {}); });
    ouvrirCreation(1);
    frm->activateWindow();
    EXPECT_EQ(
        tabOrder(frm->EdCodeArticle, 11),
        (QStringList{"EdCodeArticle", "EdLibCourt", "TexteDesignation", "CbTypeArt", "CbEcoPart", "CbUnite",
                     "BtnAjoutUnite", "EdPrixAchat", "EdLienWeb", "ChkFacturable", "ChkActif"}));
}

TEST_F(EditeurTest, CaptionFollowsTheTree) {
    ouvrirCreation();
    page("Image");
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Image produit"));
    EXPECT_EQ(frm->AdvPrincipale->currentWidget(), frm->PageImage);
    page("Famille / Sous-Famille");
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Famille / Sous-famille"));
}

} // namespace
