// The article import window: the boxes the company's activity, the settings and the columns
// chosen enable, and the import from the article list, a workbook read or refused.
#include "catalogue/ui/FArticles.h"
#include "catalogue/ui/FImpDataArticles.h"
#include "common/core/MBaseFactDev.h"
#include "platform/context/ApplicationContext.h"
#include "platform/office/Workbook.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared and destroyed in the reverse order, so the
// database is there before central and outlives it, and module, which holds central's address,
// goes before central does.
struct BaseFenetre {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    using Choix = std::function<QString(QWidget*, const QString&, const QString&)>;
    // Starts with an empty chooser. Only the test that imports from the list puts a function of
    // its own there.
    ScopedMember<Choix> choix{AppContext.importFileChoice, Choix()};
    BaseFenetre() {
        EcrireParametresValides();
        // The tests call setters through ParamEnt and ParamGene, so these objects must be created
        // before a test body goes on.
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2025-01-01', '2025-12-31', 'F', 'T', 'M')");
        // Cleared last, so that a test which expects no message at all is not disturbed by the
        // set-up.
        MessageSeam::clear();
    }
    // Kept out of the constructor because one test needs a database without any supplier. The
    // doubled quote is SQL's way to write a single apostrophe.
    static void fournisseur() {
        ExecuterSql(
            "INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('0000001', 'Grossiste d''Anjou')");
    }
};

} // namespace

TEST(FenetreImportArticles, TheCompanysActivitySetsTheTypeAndStockBoxes) {
    BaseFenetre b;
    BaseFenetre::fournisseur();
    // Each row gives an activity, the default type expected and two flags. Activity 5 fixes the
    // type to "Biens" but leaves the supplier and stock boxes open, 3 fixes "Services" and closes
    // them too, while 21 and 99 leave the type empty and everything open.
    const struct {
        int activite;
        const char* type;
        bool typeLibre, fournisseurLibre;
    } cas[] = {
        {5, "Biens", false, true}, {21, "", true, true}, {3, "Services", false, false}, {99, "", true, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.activite);
        // The activity is set before the window is built, and each pass builds a new window.
        ParamEnt->SetActivite(c.activite);
        TFrmImpDataArticles w(QStringLiteral("articles.xlsx"), {{"A1", "Lampe"}});
        w.show();
        EXPECT_EQ(w.CBProdDefaut->currentText(), c.type);
        EXPECT_EQ(w.CBProdDefaut->isEnabled(), c.typeLibre);
        EXPECT_EQ(w.Colonne("SETypeArt")->isEnabled(), c.typeLibre);
        // The list's type is spelled out because the pointers are of different widget classes,
        // from which none could be deduced.
        for (QWidget* x : std::initializer_list<QWidget*>{
                 w.Colonne("SEFouCode"), w.CbFouDefaut, w.Colonne("SEGestionStock"), w.CbxGestionStock,
                 w.Colonne("SEQuantiteStock"), w.EdStockLimiteDefaut})
            EXPECT_EQ(x->isEnabled(), c.fournisseurLibre) << x->objectName().toStdString();
    }
    EXPECT_TRUE(shownBoxes().isEmpty());
}

TEST(FenetreImportArticles, AColumnChosenDisablesAndClearsItsDefaultAndTheSettingsGateTheTariffCost) {
    BaseFenetre b;
    // Set before the window is built, as the last part of the test needs the option that attaches
    // a purchase price to the tariff to be enabled.
    ParamGene->SetArtPuUnique(false);
    TFrmImpDataArticles w(QStringLiteral("articles.xlsx"), {{"A1", "Lampe"}});
    w.show();
    // No supplier at all: the supplier boxes are off and the user is told.
    EXPECT_FALSE(w.CbFouDefaut->isEnabled());
    EXPECT_FALSE(w.Colonne("SERefFournisseur")->isEnabled());
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "Vos fournisseurs n'ont pas été créés"));

    w.EdPrixVenteDefaut->setText(QStringLiteral("12,5"));
    // QLineEdit does not emit editingFinished on setText, so the signal is sent by hand to have
    // "12,5" formatted as "12,50".
    emit w.EdPrixVenteDefaut->editingFinished();
    EXPECT_EQ(w.EdPrixVenteDefaut->text(), "12,50");
    // A column above 0 takes over from the default, whose "12,50" is reset to "0,00". Going back
    // to 0 only frees the box again.
    w.Colonne("SEPrixVente")->setValue(3);
    EXPECT_FALSE(w.EdPrixVenteDefaut->isEnabled());
    EXPECT_EQ(w.EdPrixVenteDefaut->text(), "0,00");
    w.Colonne("SEPrixVente")->setValue(0);
    EXPECT_TRUE(w.EdPrixVenteDefaut->isEnabled());

    w.Colonne("SELibTarif")->setValue(4);
    EXPECT_FALSE(w.EdLibTarifDefaut->isEnabled());
    EXPECT_EQ(w.EdLibTarifDefaut->text(), "");
    w.Colonne("SELibTarif")->setValue(0);
    // Unlike the price, the label gets its standard text back once no column is chosen.
    EXPECT_EQ(w.EdLibTarifDefaut->text(), "Tarif normal");

    MessageSeam::clear();
    w.Colonne("SEArtCode")->setValue(-2);
    // The full list of errors is compared, so putting the value back to 0 must not raise a second
    // message.
    EXPECT_EQ(w.Colonne("SEArtCode")->value(), 0);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"La valeur ne peut être inférieure à 0, veuillez vérifier votre saisie."});
    MessageSeam::clear();
    w.EdStockLimiteDefaut->setText(QStringLiteral("-1"));
    emit w.EdStockLimiteDefaut->editingFinished();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Valeur inférieure à 0 non autorisée, veuillez vérifier votre saisie"});

    // The tariff's own cost follows its option, and is off with one purchase price per article.
    EXPECT_TRUE(w.CbxRattacherPrixAchat->isEnabled());
    EXPECT_FALSE(w.EdPRixAchatTarifDefaut->isEnabled());
    w.CbxRattacherPrixAchat->setChecked(true);
    EXPECT_TRUE(w.EdPRixAchatTarifDefaut->isEnabled());
    EXPECT_TRUE(w.Colonne("SEValPrixAchatTarif")->isEnabled());
    ParamGene->SetArtPuUnique(true);
    // The option is changed first and a second window built after it. The first window is not
    // expected to follow the change.
    TFrmImpDataArticles unique(QStringLiteral("articles.xlsx"), {{"A1", "Lampe"}});
    unique.show();
    EXPECT_FALSE(unique.CbxRattacherPrixAchat->isEnabled());
    EXPECT_FALSE(unique.Colonne("SEValPrixAchatTarif")->isEnabled());
    ParamGene->SetArtPuUnique(false);
}

TEST(FenetreImportArticles, TheListImportsAWorkbookAndRefusesAnUnreadableOneWithoutWindow) {
    BaseFenetre b;
    BaseFenetre::fournisseur();
    const QString dossier = b.base.home().root();
    // Plain text under an xlsx name, so the refusal has to come from the content and not from the
    // extension.
    QFile texte(dossier + "/faux.xlsx");
    ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
    texte.write("Réf;Libellé\n");
    texte.close();
    office::WorkbookWriter w;
    w.setGrid({{"Réf", "Libellé", "Prix"}, {"LAMPE", "Lampe de bureau", "25"}, {"VIS", "Vis inox", "0,5"}});
    w.save(dossier + "/articles.xlsx");

    TFrmArticles liste;
    liste.show();
    ASSERT_TRUE(liste.BtnImport->isEnabled());
    QString fichier = dossier + "/faux.xlsx";
    // The path is captured by reference, so assigning fichier later sends the same function to the
    // other workbook.
    AppContext.importFileChoice = [&fichier](QWidget*, const QString& titre, const QString&) {
        EXPECT_EQ(titre, "Sélection du fichier");
        return fichier;
    };
    MessageSeam::clear();
    liste.BtnImport->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Le fichier <B>faux.xlsx</B> n'est pas un classeur Excel lisible (xlsx ou xls), "
                          "importation impossible"});

    fichier = dossier + "/articles.xlsx";
    MessageSeam::clear();
    bool vue = false;
    // Queued before the click, because the click does not return until the modal window is closed.
    inNextModal([&vue](QWidget* fenetre) {
        auto* imp = qobject_cast<TFrmImpDataArticles*>(fenetre);
        // A failed ASSERT leaves only this lambda, not the test. The flag vue then stays false and
        // the check after the click reports it.
        ASSERT_NE(imp, nullptr);
        vue = true;
        EXPECT_EQ(imp->windowTitle(), "Import Articles/Prestations");
        imp->BtnImporter->click(); // no column yet
        // The first of the three rows holds headings, which leaves two articles to import.
        imp->CbxEnteteFichier->setChecked(true);
        imp->Colonne("SEArtCode")->setValue(1);
        imp->Colonne("SEDescr")->setValue(2);
        imp->Colonne("SEPrixVente")->setValue(3);
        imp->CBProdDefaut->setCurrentText(QStringLiteral("Biens"));
        imp->BtnImporter->click();
        // Ends the modal window, so that the click on the list's button returns and the checks
        // below can run.
        imp->BtnFermer->click();
    });
    liste.BtnImport->click();
    EXPECT_TRUE(vue);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Vous devez renseigner un numéro de colonne pour la référence de vos "
                          "articles/prestations, importation impossible"});
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Traitement Terminé avec succès"});
    // The cell holds the text "0,5", so this also checks that the decimal comma is understood.
    EXPECT_EQ(ValeurSql("SELECT ART_PRIX_BRUT FROM ART_TARIF WHERE ART_CODE = 'VIS'").toDouble(), 0.5);
    EXPECT_EQ(liste.Module()->TblArticles->RecordCount(), 2) << "the list opened again";
}
