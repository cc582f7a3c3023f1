#include "catalogue/ui/FCalcQte.h"
#include "CatalogueFixture.h"
#include "catalogue/core/CalculMargeQte.h"
#include "catalogue/ui/FArtTarif.h"
#include "catalogue/ui/FCodeArt.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/RadioGroup.h"
#include "db/procedures/Catalogue.h"
#include "platform/data/ClientDataSet.h"
#include "platform/office/Workbook.h"
#include "settings/core/TChemins.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The calculator over a goods article bought 10 whose tariff sells at 20, as the tariff dialog
// opens it.
struct Calculateur : ::testing::Test, CatalogueFixture {
    std::unique_ptr<TFrmCalcQte> frm;
    QTemporaryDir exports;

    Calculateur() {
        ParamChem->SetChemExportXls(exports.path());
        nouvelArticle();
        art().FieldByName(QStringLiteral("TYPE_ART")).SetAsString(QStringLiteral("Biens"));
        art().FieldByName(QStringLiteral("ART_LIBCOURT")).SetAsString(QStringLiteral("Lampe"));
        art().FieldByName(QStringLiteral("ART_PRIX_ACHAT")).SetAsFloat(10);
        md->OuvrirTarifs();
        tar().Append();
        tar().FieldByName(QStringLiteral("ART_TAR_LIB")).SetAsString(QStringLiteral("Public"));
        tar().FieldByName(QStringLiteral("ART_PRIX_BRUT")).SetAsFloat(20);
        art().FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("LAMPE/1"));
        frm = std::make_unique<TFrmCalcQte>(*md);
        frm->show();
        MessageSeam::clear();
    }
    void mode(int m) {
        frm->RgMode->SetItemIndex(m);
        frm->RgModeClick(m);
    }
    void lancer(const QString& de, const QString& a, double pas) {
        frm->EdDe->setText(de);
        frm->EdA->setText(a);
        frm->EdVariation->setValue(pas);
        Cliquer(frm.get(), "BtnLancerCalcul");
    }
    TClientDataSet& table() const { return *md->CdsCalculMarge; }
    double valeur(int ligne, const char* champ) const {
        table().SetRecNo(ligne);
        return table().FieldByName(QString::fromLatin1(champ)).AsFloat();
    }
    // The procedure's net price for a gross price and a cost, the contributions as it gives them.
    double prixNet(double cout, double brut) {
        return Bdd::ART_CALCUL_MARGE({.BIENS = QStringLiteral("T"),
                                      .EXERCICE = 1,
                                      .MNT_ECO_PART = 0.0,
                                      .PRIX_BRUT = brut,
                                      .PRIX_UNIT = cout})
            .PRIX_NET;
    }
};

TEST_F(Calculateur, ShowsTheQuantityModeEmpty) {
    EXPECT_EQ(frm->RgMode->ItemIndex(), 0);
    EXPECT_EQ(frm->EdDe->text(), QStringLiteral("1"));
    EXPECT_EQ(frm->EdA->text(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(frm->EdVariation->value(), 1);
    EXPECT_TRUE(table().IsEmpty());
    EXPECT_FALSE(frm->BtnFirst->isEnabled());
    EXPECT_TRUE(frm->LblPrixBrutUnite->isVisible());
    EXPECT_EQ(frm->LblValPrixAchat->text(), QStringLiteral("10,00 €"));
}

TEST_F(Calculateur, QuantityModeGivesOneRowPerQuantity) {
    lancer(QStringLiteral("1"), QStringLiteral("10"), 1);
    ASSERT_EQ(table().RecordCount(), 10);
    EXPECT_DOUBLE_EQ(valeur(1, "ART_QTE"), 1);
    EXPECT_DOUBLE_EQ(valeur(10, "ART_QTE"), 10);
    EXPECT_DOUBLE_EQ(valeur(3, "ART_PRIX_ACHAT"), 30);
    EXPECT_DOUBLE_EQ(valeur(3, "ART_PRIX_BRUT"), 60);
    EXPECT_DOUBLE_EQ(valeur(3, "ART_PRIX_VENTE"), arrondi(prixNet(30, 60), 2));
    EXPECT_TRUE(frm->BtnLast->isEnabled());

    lancer(QStringLiteral("2"), QStringLiteral("2"), 1);
    EXPECT_EQ(table().RecordCount(), 1);
}

TEST_F(Calculateur, PriceAndMarginModes) {
    mode(1);
    EXPECT_EQ(frm->LblDe->text(), QStringLiteral("Prix de vente brut de"));
    EXPECT_FALSE(frm->LblPrixBrutUnite->isVisible());
    EXPECT_EQ(frm->EdDe->text(), QStringLiteral("19"));
    EXPECT_EQ(frm->EdA->text(), QStringLiteral("21"));
    lancer(QStringLiteral("90"), QStringLiteral("110"), 10);
    ASSERT_EQ(table().RecordCount(), 3);
    EXPECT_DOUBLE_EQ(valeur(2, "ART_PRIX_BRUT"), 100);
    EXPECT_DOUBLE_EQ(valeur(2, "ART_QTE"), 1);
    EXPECT_DOUBLE_EQ(valeur(2, "ART_PRIX_VENTE"), arrondi(prixNet(10, 100), 2));

    mode(2);
    EXPECT_TRUE(table().IsEmpty());
    EXPECT_EQ(frm->LblDe->text(), QStringLiteral("Prix de vente net de"));
    lancer(QStringLiteral("50"), QStringLiteral("60"), 10);
    ASSERT_EQ(table().RecordCount(), 2);
    EXPECT_DOUBLE_EQ(valeur(1, "ART_PRIX_VENTE"), 50);
    // The gross price the procedure gives back sells at that net price.
    EXPECT_NEAR(prixNet(10, valeur(1, "ART_PRIX_BRUT")), 50, 0.01);

    mode(3);
    EXPECT_EQ(frm->LblDe->text(), QStringLiteral("Marge brute de"));
    lancer(QStringLiteral("50"), QStringLiteral("100"), 10);
    ASSERT_EQ(table().RecordCount(), 6);
    EXPECT_DOUBLE_EQ(valeur(1, "ART_PRIX_BRUT"), 15);
    EXPECT_DOUBLE_EQ(valeur(6, "ART_PRIX_BRUT"), 20);
    EXPECT_DOUBLE_EQ(valeur(6, "MARGE_BRUT"), 100);
}

TEST_F(Calculateur, OneArticlePriceSendsTheArticleCost) {
    ParamGene->SetArtPuUnique(true);
    tar().FieldByName(QStringLiteral("PRIX_REVIENT")).SetAsFloat(7);
    art().FieldByName(QStringLiteral("ART_PRIX_ACHAT")).SetAsFloat(12);
    mode(1);
    lancer(QStringLiteral("100"), QStringLiteral("100"), 1);
    ASSERT_EQ(table().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(valeur(1, "ART_PRIX_ACHAT"), 12);
    EXPECT_DOUBLE_EQ(valeur(1, "ART_PRIX_VENTE"), arrondi(prixNet(12, 100), 2));
}

// The input messages, each focusing its box and computing nothing.
struct CasSaisie {
    int mode;
    const char* de;
    const char* a;
    double pas;
    const char* message;
    QString controle;
};

struct CalculateurSaisie : Calculateur, ::testing::WithParamInterface<CasSaisie> {};

TEST_P(CalculateurSaisie, RefusedInputComputesNothing) {
    const CasSaisie& cas = GetParam();
    lancer(QStringLiteral("1"), QStringLiteral("2"), 1);
    ASSERT_FALSE(table().IsEmpty());
    mode(cas.mode);
    MessageSeam::clear();
    lancer(QString::fromUtf8(cas.de), QString::fromUtf8(cas.a), cas.pas);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(cas.message)});
    EXPECT_EQ(frm->focusWidget() ? frm->focusWidget()->objectName() : QString(), cas.controle);
    EXPECT_TRUE(table().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Calcul, CalculateurSaisie,
    ::testing::Values(
        CasSaisie{0, "abc", "10", 1,
                  "Vous devez renseigner le champ \"Quantité de\" avec une valeur numérique", kEdDe},
        CasSaisie{0, "1", "dix", 1, "Vous devez renseigner le champ \"A\" avec une valeur numérique", kEdA},
        CasSaisie{3, "0", "10", 1, "La valeur du champ \"marge brute de\" doit être supérieure à 0", kEdDe},
        CasSaisie{0, "1", "0", 1, "La valeur du champ \"A\" doit être supérieure à 0", kEdA},
        CasSaisie{0, "5", "1", 1,
                  "La valeur du champ \"A\" doit être supérieure au champ \"Quantité de\", veuillez vérifier "
                  "votre saisie",
                  kEdDe},
        CasSaisie{0, "1", "10", 0, "La valeur du champ \"Variation\" doit être comprise entre 0,1 et 1",
                  kEdVariation},
        CasSaisie{1, "10", "20", 11, "La valeur du champ \"Variation\" doit être comprise entre 0,1 et 10",
                  kEdVariation}));

TEST_F(Calculateur, ExportWritesTheTableToAWorkbookInTheExportFolder) {
    lancer(QStringLiteral("1"), QStringLiteral("3"), 1);
    Cliquer(frm.get(), "BtnExporter");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, QStringLiteral("Exportation Excel terminée")));
    // The code's "/" cannot take the file out of the folder.
    EXPECT_EQ(frm->FichierExport(),
              QDir(exports.path()).filePath(QStringLiteral("export_calcul_tarif_article_LAMPE_1.xlsx")));
    const QVector<QStringList> lu = office::ReadFirstSheet(frm->FichierExport());
    ASSERT_EQ(lu.size(), 4);
    EXPECT_EQ(lu[0].value(0), QStringLiteral("Quantité"));
    EXPECT_EQ(lu[0].value(4), QStringLiteral("Cotis. sociales / fiscales"));
    EXPECT_EQ(lu[0].value(9), QStringLiteral("Marge nette (€)"));
    EXPECT_EQ(lu[3].value(0), QStringLiteral("3"));
    EXPECT_EQ(lu[3].value(1), QStringLiteral("30"));
    EXPECT_EQ(lu[2].value(2), QStringLiteral("40"));
    EXPECT_EQ(table().RecordCount(), 3);
}

TEST_F(Calculateur, ExportThatCannotBeWrittenSaysSo) {
    lancer(QStringLiteral("1"), QStringLiteral("2"), 1);
    // A folder in place of the workbook: the file cannot be written.
    QDir(exports.path()).mkpath(QStringLiteral("export_calcul_tarif_article_LAMPE_1.xlsx"));
    Cliquer(frm.get(), "BtnExporter");
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{QStringLiteral(
            "Enregistrement de votre fichier impossible, veuillez vérifier que celui-ci n'est pas ouvert")});
    EXPECT_FALSE(shownContains(MessageSeam::Kind::Info, QStringLiteral("Exportation Excel terminée")));
    EXPECT_EQ(table().RecordCount(), 2);
}

// The tariff dialog on the same article.
TEST_F(Calculateur, FreeTariffZeroesItsPricesAndUntickingFreesThem) {
    frm.reset();
    TFrmArtTarif tarif(*md);
    tarif.show();
    EXPECT_TRUE(tarif.EdPrixBrut->isEnabled());
    Cliquer(&tarif, "ChkAppliquerForfait");
    EXPECT_TRUE(tarif.EdPrixForfait->isEnabled());
    Cliquer(&tarif, "ChkOffert");
    const auto num = [this](const char* nom) {
        return tar().FieldByName(QString::fromLatin1(nom)).AsFloat();
    };
    EXPECT_DOUBLE_EQ(num("ART_MARGE_BRUT"), 0);
    EXPECT_DOUBLE_EQ(num("ART_PRIX_BRUT"), 0);
    EXPECT_DOUBLE_EQ(num("ART_PRIX_VENTE"), 0);
    EXPECT_DOUBLE_EQ(num("ART_PRIX_FORFAIT"), 0);
    EXPECT_EQ(tar().FieldByName(QStringLiteral("APPLIQUER_FORFAIT")).AsString(), QStringLiteral("F"));
    EXPECT_FALSE(tarif.EdPrixBrut->isEnabled());
    EXPECT_FALSE(tarif.EdPrixForfait->isEnabled());
    EXPECT_FALSE(tarif.ChkAppliquerForfait->isEnabled());
    Cliquer(&tarif, "ChkOffert");
    EXPECT_TRUE(tarif.EdPrixBrut->isEnabled());
    EXPECT_TRUE(tarif.ChkAppliquerForfait->isEnabled());
    EXPECT_FALSE(tarif.EdPrixForfait->isEnabled());
}

// What the user reads in the dialog and the calculator adds up: gross less eco-part less the three
// contributions shown is the net shown, to the cent, whatever the roundings.
TEST_F(Calculateur, TheContributionsShownAreWhatTheNetIsMadeOf) {
    frm.reset();
    ExecuterSql("INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('LAMPE', 'Lampes', 0.37)");
    art().FieldByName(QStringLiteral("ECO_PART")).SetAsString(QStringLiteral("LAMPE"));
    art().FieldByName(QStringLiteral("MNT_ECO_PART")).SetAsFloat(0.37);
    const auto lu = [](QLineEdit* e) {
        double v = 0;
        EXPECT_TRUE(TAdvEdit::LireNombre(e->text(), &v)) << e->objectName().toStdString();
        return v;
    };
    {
        TFrmArtTarif tarif(*md);
        tarif.show();
        for (const char* brut : {"13", "19,99", "20", "47,13", "101,01"}) {
            SCOPED_TRACE(brut);
            Taper(&tarif, "EdPrixBrut", QString::fromLatin1(brut));
            const double cotisations =
                lu(tarif.EdCotisations) + lu(tarif.EdContForm) + lu(tarif.EdFraisChambre);
            EXPECT_GT(cotisations, 0);
            EXPECT_NEAR(lu(tarif.EdPrixBrut) - lu(tarif.EdMntEcoPart) - cotisations, lu(tarif.EdPrixNet),
                        1e-6);
            EXPECT_NEAR(tar().FieldByName(QStringLiteral("MNT_CHARGES")).AsFloat(), cotisations, 1e-6);
        }
        Cliquer(&tarif, "BtnAnnuler");
    }
    frm = std::make_unique<TFrmCalcQte>(*md);
    frm->show();
    mode(1);
    lancer(QStringLiteral("13"), QStringLiteral("14"), 0.07);
    ASSERT_GT(table().RecordCount(), 10);
    for (int i = 1; i <= table().RecordCount(); ++i) {
        SCOPED_TRACE(valeur(i, "ART_PRIX_BRUT"));
        EXPECT_NEAR(valeur(i, "ART_PRIX_BRUT") - 0.37 - valeur(i, "MNT_CHARGES_SOC") -
                        valeur(i, "MNT_CONT_FORM") - valeur(i, "MNT_FRAIS_CHAMBRE"),
                    valeur(i, "ART_PRIX_VENTE"), 1e-6);
    }
}

TEST_F(Calculateur, CancellingOneTariffKeepsTheOthersChanges) {
    frm.reset();
    tar().Post();
    tar().Append();
    tar().FieldByName(QStringLiteral("ART_TAR_LIB")).SetAsString(QStringLiteral("Revendeur"));
    tar().Post();
    tar().First();
    tar().Edit();
    tar().FieldByName(QStringLiteral("ART_TAR_LIB")).SetAsString(QStringLiteral("Public modifié"));
    tar().Post();
    tar().Last();
    tar().Edit();
    {
        TFrmArtTarif tarif(*md);
        tarif.show();
        Taper(&tarif, "EdLibTarif", QStringLiteral("Annule"));
        Cliquer(&tarif, "BtnAnnuler");
    }
    EXPECT_EQ(tar().FieldByName(QStringLiteral("ART_TAR_LIB")).AsString(), QStringLiteral("Revendeur"));
    tar().First();
    EXPECT_EQ(tar().FieldByName(QStringLiteral("ART_TAR_LIB")).AsString(), QStringLiteral("Public modifié"));
}

// The code dialog of a duplication.
struct CodeArt : ::testing::Test, CatalogueFixture {};

TEST_F(CodeArt, RefusesEmptyExistingAndSlashedCodes) {
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART) VALUES ('A1', 'Lampe', 'Biens')");
    const struct {
        const char* code;
        const char* message;
    } refus[] = {
        {"  ", "Le code Article/Prestation est obligatoire, veuillez vérifier votre saisie"},
        {"A1", "Un code Article/Prestation identique existe déjà, veuillez vérifier votre saisie"},
        {"A/1", "La saisie des caractères '/' ou '\\' est interdite, veuillez modifier votre saisie"},
        {"A\\1", "La saisie des caractères '/' ou '\\' est interdite, veuillez modifier votre saisie"},
    };
    for (const auto& cas : refus) {
        TFrmCodeArt dlg(QStringLiteral("A1"));
        dlg.show();
        MessageSeam::clear();
        dlg.EdCodeArt->setText(QString::fromUtf8(cas.code));
        Cliquer(&dlg, "BtnValider");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(cas.message)})
            << cas.code;
        EXPECT_NE(dlg.result(), QDialog::Accepted) << cas.code;
    }
    inNextModal([](QWidget* w) { Taper(w, "EdCodeArt", QStringLiteral("A2")); });
    EXPECT_EQ(SaisirCodeArticle(QStringLiteral("A1")), QStringLiteral("A2"));
    inNextModal([](QWidget* w) { Cliquer(w, "BtnAnnuler"); });
    EXPECT_EQ(SaisirCodeArticle(QStringLiteral("A1")), QString());
}

} // namespace
