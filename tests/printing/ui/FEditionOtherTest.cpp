// The report preview: its window, its entry routines and the PDF table, whose files are named by
// report code in the results folder.
#include "EtatsFixture.h"

#include "catalogue/core/MArticles.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/ApercuEtats.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "printing/ui/FEAlerteFactures.h"
#include "printing/ui/FEArticles_Tous.h"
#include "printing/ui/FEditionOther.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QAbstractButton* btnEtat(QWidget* w, const char* nom) {
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(nom));
    EXPECT_NE(b, nullptr) << nom;
    return b;
}

TEST(FEditionOther, OnePage_CaptionHintsZoomLimitsPrintEscapeAndTheReportOutlivesIt) {
    Etats f;
    TClientDataSet& liste = Etats::listeEchues(3);
    TFrmEAlerteFactures etat(nullptr, false, liste);
    bool vu = false;
    Etats::apercu(*etat.QrEFactures, ValeursEtat("AF", static_cast<TDataSet*>(&liste)),
                  [&](TFrmEditionOther* w) {
                      vu = true;
                      EXPECT_EQ(w->windowTitle(), "Prévisualisation - page 1/1");
                      for (const char* n : {"BtPremier", "BtPrec", "BtSuiv", "BtDernier"})
                          EXPECT_FALSE(btnEtat(w, n)->isEnabled()) << n;
                      const std::pair<const char*, const char*> bulles[] = {
                          {"BtPremier", "Premier enregistrement"}, {"BtPrec", "Enregistrement précédent"},
                          {"BtSuiv", "Enregistrement suivant"},    {"BtDernier", "Dernier enregistrement"},
                          {"BtnPdf", "Exporter au format PDF"},    {"BtnImprimer", "Imprimer le document"},
                          {"BtZoomMoins", "Zoom moins"},           {"BtZoomPlus", "Zoom plus"},
                          {"AdvGlowButton6", "Ajuster à l'écran"}, {"BtZoom100", "Vue 100%"},
                          {"AdvGlowButton12", "Plein écran"},      {"BtnQuitter", "Fermer la fenêtre"}};
                      for (const auto& [n, bulle] : bulles)
                          EXPECT_EQ(btnEtat(w, n)->toolTip(), QString::fromUtf8(bulle)) << n;
                      // from 100, nine presses reach 10 and switch "Zoom moins" off; ten presses up reach 200
                      for (int i = 0; i < 9; ++i)
                          btnEtat(w, "BtZoomMoins")->click();
                      EXPECT_EQ(w->preview()->zoom(), 10);
                      EXPECT_FALSE(btnEtat(w, "BtZoomMoins")->isEnabled());
                      btnEtat(w, "BtZoom100")->click();
                      for (int i = 0; i < 10; ++i)
                          btnEtat(w, "BtZoomPlus")->click();
                      EXPECT_EQ(w->preview()->zoom(), 200);
                      EXPECT_FALSE(btnEtat(w, "BtZoomPlus")->isEnabled());
                      EXPECT_TRUE(btnEtat(w, "BtZoomMoins")->isEnabled());
                      btnEtat(w, "BtnImprimer")->click();
                      ASSERT_EQ(f.imprimantes.travaux.size(), 1);
                      EXPECT_EQ(f.imprimantes.travaux[0].printerName, "Atelier");
                      EXPECT_EQ(f.imprimantes.travaux[0].documentName, "Alertes factures");
                      QTest::keyClick(w, Qt::Key_Escape);
                      EXPECT_FALSE(w->isVisible());
                  });
    EXPECT_TRUE(vu);
    EXPECT_EQ(WNbPages, 1);
    // the caller's layout is still whole: it prepares again
    EXPECT_EQ(etat.QrEFactures->prepare().pageCount(), 1);
}

TEST(FEditionOther, ManyPages_NavigationAndCaption) {
    Etats f;
    TClientDataSet& liste = Etats::listeEchues(90);
    TFrmEAlerteFactures etat(nullptr, false, liste);
    Etats::apercu(*etat.QrEFactures, ValeursEtat("AF"), [&](TFrmEditionOther* w) {
        const int n = w->preview()->pageCount();
        ASSERT_GE(n, 2);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Prévisualisation - page 1/%1").arg(n));
        EXPECT_TRUE(btnEtat(w, "BtSuiv")->isEnabled());
        btnEtat(w, "BtDernier")->click();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Prévisualisation - page %1/%1").arg(n));
        EXPECT_FALSE(btnEtat(w, "BtDernier")->isEnabled());
        btnEtat(w, "BtPrec")->click();
        EXPECT_EQ(w->preview()->pageNumber(), n - 1);
        btnEtat(w, "BtPremier")->click();
        EXPECT_FALSE(btnEtat(w, "BtPrec")->isEnabled());
    });
}

// Each code's file, written twice from the same preview: unique names take "(1)", fixed ones
// replace their file; the results folder is made on the first file.
TEST(FEditionOther, PdfTable_FileNamesByCodeAndRule) {
    Etats f;
    f.articles();
    TMdArticles md;
    md.OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :C"),
                      {{QStringLiteral("C"), QStringLiteral("VIS/12")}});
    md.OuvrirTarifs();
    md.OuvrirArticlesEdition();
    TClientDataSet& liste = Etats::listeEchues(2);
    TSQuery factures;
    factures.SetSQL(
        QStringLiteral("SELECT * FROM FACTDEV WHERE DF_TYPE IN ('FA', 'AV') ORDER BY DF_DATE DESC"));
    factures.Open();
    TSQuery& stock = MdBaseFactDev->Requete(QStringLiteral("QrAlerteStock"));
    stock.Close();
    stock.Open();
    TClientDataSet documents, tableau;
    documents.CreateField(QStringLiteral("DF_NUM"), TFieldType::ftString, 15);
    tableau.CreateField(QStringLiteral("DEVIS"), TFieldType::ftInteger);
    documents.CreateDataSet();
    tableau.CreateDataSet();
    const THistoClientImpression histo{QStringLiteral("CL001"),
                                       QStringLiteral("Dupont et Fils"),
                                       QDateTime(QDate(2009, 1, 1), QTime(0, 0)),
                                       QDateTime(QDate(2024, 12, 31), QTime(0, 0)),
                                       false,
                                       0,
                                       &documents,
                                       &tableau};
    TFrmEArticles_Tous apercu(nullptr, false, *md.TblArticlesEdition); // what the preview shows

    const struct Cas {
        const char* code;
        std::any donnees;
        QString texte;
        QStringList fichiers; // after two presses
    } cas[] = {
        {"AS", static_cast<TDataSet*>(&stock), {}, {"Alerte Stock.pdf"}},
        {"DF", static_cast<TDataSet*>(&factures), {}, {"Factures entre 2 dates.pdf"}},
        {"AF", static_cast<TDataSet*>(&liste), {}, {"Alerte Devis Factures.pdf"}},
        {"AT",
         &md,
         QStringLiteral("VIS/12"),
         {"Fiche Article - VIS_12(1).pdf", "Fiche Article - VIS_12.pdf"}},
        {"TA",
         static_cast<TDataSet*>(md.TblArticlesEdition),
         {},
         {"Liste Articles - (1).pdf", "Liste Articles - .pdf"}},
        {"HC", histo, {}, {"Historique Client(1).pdf", "Historique Client.pdf"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        QDir(f.resultats).removeRecursively();
        MessageSeam::clear();
        TValeursEtat v = ValeursEtat(c.code, c.donnees, c.texte);
        v.DateDebut = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        v.DateFin = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
        v.CodeClient = QStringLiteral("CL001");
        Etats::apercu(*apercu.QrEArticles, v, [](TFrmEditionOther* w) {
            btnEtat(w, "BtnPdf")->click();
            btnEtat(w, "BtnPdf")->click();
        });
        EXPECT_EQ(f.fichiers(), c.fichiers);
        const QStringList infos = shownTexts(MessageSeam::Kind::Info);
        ASSERT_EQ(infos.size(), 2);
        EXPECT_EQ(infos[0],
                  "La génération du fichier " + f.resultats + c.fichiers.last() + " a été effectué");
        for (const QString& fichier : f.fichiers())
            VerifierQpdf(f.resultats + fichier);
    }
    // the user lets files be replaced: a unique name is written again
    ParamGene->SetReplaceFichier(true);
    QDir(f.resultats).removeRecursively();
    const TValeursEtat v = ValeursEtat("HC", histo);
    f.pdf(*apercu.QrEArticles, v);
    f.pdf(*apercu.QrEArticles, v);
    EXPECT_EQ(f.fichiers(), QStringList{"Historique Client.pdf"});
}

TEST(FEditionOther, PdfTable_UnknownCodeOrNoDataRefusedWithoutAFile) {
    Etats f;
    TClientDataSet& liste = Etats::listeEchues(1);
    TFrmEAlerteFactures etat(nullptr, false, liste);
    for (const TValeursEtat& v :
         {ValeursEtat("ZZ"), ValeursEtat("RM", {}, QStringLiteral("12")), ValeursEtat("AF")}) {
        SCOPED_TRACE(v.CodeEtat.toStdString());
        MessageSeam::clear();
        Etats::apercu(*etat.QrEFactures, v, [](TFrmEditionOther* w) { btnEtat(w, "BtnPdf")->click(); });
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kExportPdfIndisponible});
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(f.resultats));
    }
    // a code registered elsewhere is written under its own name
    EnregistrerEtatPdf(
        QStringLiteral("RM"),
        {NomFichierEtat::Unique,
         [](const TValeursEtat& v) { return "Bordereau Remise de chèques - " + v.Texte + ".pdf"; },
         [&](QObject* owner, const TValeursEtat&, bool) {
             auto e = std::make_unique<TFrmEAlerteFacturesPDF>(owner, false, liste);
             rpt::Report* r = e->Etat();
             return EditionConstruite{std::move(e), r};
         }});
    f.pdf(*etat.QrEFactures, ValeursEtat("RM", {}, QStringLiteral("12")));
    EnregistrerEtatPdf(QStringLiteral("RM"), {});
    EXPECT_EQ(f.fichiers(), QStringList{"Bordereau Remise de chèques - 12.pdf"});
}

} // namespace
