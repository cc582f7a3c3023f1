// The languages of the documents, the language choice, and the documents of another trading entity.
#include "EditionFixture.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/ApercuEtats.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "printing/ui/FSelLangue.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void elLangue(const char* code, const char* libelle, const char* facture) {
    ExecuterSql(
        "INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG, NOM_FACTURE, REF_NUMERO, COL_DESIGNATION, "
        "RECAP_NETAPAYER, RECAP_TOTAL, MOD_MODALITES, EDITE_LE, PAGE, ML_PIED_FACT, DOC_HEIGHT_FACT, "
        "ML_TVA_NON_APPLIC, ML_RM) VALUES (:C, :L, :F, 'Number', 'Description', 'Amount due', 'Total', "
        "'Terms of payment', 'Printed on', 'Page ', '<p>Thank you for your business</p>', 40, "
        "'VAT not applicable', 'Trades register')",
        {{"C", QString::fromLatin1(code)},
         {"L", QString::fromLatin1(libelle)},
         {"F", QString::fromLatin1(facture)}});
}

TEST(EditionLangues, OneLanguage_TranslatedWithoutAQuestion) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    ParamGene->SetMultiLingue(true);
    elLangue("EN", "Anglais", "INVOICE");
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue p = Page(f.preparer(*e));
    EXPECT_EQ(p.texte("LblFactDev"), "INVOICE");
    EXPECT_EQ(p.texte("LblNumero"), "Number");
    EXPECT_EQ(p.texte("LblDesignation"), "Description");
    EXPECT_EQ(p.texte("LblNetAPayer"), "Amount due");
    EXPECT_EQ(p.texte("LblModalite"), "Terms of payment");
    EXPECT_EQ(p.texte("LblEdite"), "Printed on 15/03/2024");
    EXPECT_EQ(p.texte("QrTVANonApplic"), "VAT not applicable");
    EXPECT_EQ(p.texte("LblSiret"), "Trades register - 456 - SIRET 12345678900011 - NAF 9602A");
    EXPECT_EQ(e->FHauteurPiedFact, 40);
    EXPECT_TRUE(p.item("EdPiedDePage")->html.contains(QStringLiteral("Thank you")));
    // An empty column gives an empty caption: no fall-back to French.
    EXPECT_EQ(p.texte("LblDate"), "");
}

TEST(EditionLangues, TwoLanguages_TheChoiceDialog) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    ParamGene->SetMultiLingue(true);
    elLangue("EN", "Anglais", "INVOICE");
    elLangue("DE", "Allemand", "RECHNUNG");
    // Navigation, then Enter on the list chooses the row.
    bool vu = false;
    inNextModal([&vu](QWidget* w) {
        vu = true;
        // a failed check leaves the dialog: closed rather than hanging the test
        struct Fermer {
            QWidget* w;
            ~Fermer() {
                if (w->isVisible())
                    static_cast<QDialog*>(w)->reject();
            }
        } fermer{w};
        EXPECT_EQ(w->objectName(), "FrmSelLangue");
        EXPECT_EQ(w->windowTitle(), "Choix de la langue");
        auto* premier = w->findChild<QPushButton*>("BtnFirst");
        auto* precedent = w->findChild<QPushButton*>("BtnPrec");
        auto* suivant = w->findChild<QPushButton*>("BtnSuiv");
        auto* dernier = w->findChild<QPushButton*>("BtnLast");
        ASSERT_TRUE(premier && precedent && suivant && dernier);
        EXPECT_FALSE(premier->isEnabled());
        EXPECT_FALSE(precedent->isEnabled());
        EXPECT_TRUE(suivant->isEnabled());
        EXPECT_EQ(w->findChild<QPushButton*>("BtnOk")->toolTip(), "Valider votre sélection");
        EXPECT_EQ(premier->toolTip(), "Premier enregistrement");
        suivant->click();
        EXPECT_TRUE(premier->isEnabled());
        EXPECT_FALSE(dernier->isEnabled());
        auto* grille = w->findChild<QTableView*>("DbgExercice");
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        grille->setFocus();
        ASSERT_TRUE(grille->hasFocus());
        QTest::keyClick(grille, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible()) << "Enter on the list chooses the row";
    });
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    EXPECT_TRUE(vu);
    EXPECT_EQ(Page(f.preparer(*e)).texte("LblFactDev"), "RECHNUNG");
    // Escape: in French, with the company's footer.
    ExecuterSql("UPDATE PREFIXE SET PIED_FACT = :P",
                {{"P", QStringLiteral("<p>Merci de votre confiance</p>")}});
    inNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    auto fr = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue p = Page(f.preparer(*fr));
    EXPECT_EQ(p.texte("LblFactDev"), "FACTURE");
    EXPECT_EQ(p.texte("LblNumero"), "Numéro");
    EXPECT_TRUE(p.item("EdPiedDePage")->html.contains(QStringLiteral("Merci de votre confiance")));
}

TEST(EditionLangues, AnotherEntity_ItsNameLinesFooterColourAndLogo) {
    Edition f;
    ParamGene->SetMultiLingue(true);
    elLangue("EN", "Anglais", "INVOICE");
    elLangue("DE", "Allemand", "RECHNUNG");
    ExecuterSql(
        "INSERT INTO ENTITE (ENTITE_RAISOC, ENT_MAIL, ENT_WEB, ENTETE_FACT_LIG1, PIED_FACT, DOC_HEIGHT_FACT, "
        "ID_COULEUR_FACT) VALUES ('Studio Soleil', 'studio@soleil.fr', '', 'Photographie', "
        "'<p>Studio Soleil, photographe</p>', 30, 3)");
    const QString num = f.creer({{.designation = QStringLiteral("Portrait"), .pu = 150}});
    f.modifier(num, QStringLiteral("ENTITE_RAISOC = 'Studio Soleil'"));
    QImage img(97, 94, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    ASSERT_TRUE(img.save(WorkFolder::file(QStringLiteral("logo.jpg")), "JPEG"));
    // Only the company's logo exists: no logo. No language question: an entity prints in French.
    auto twin = f.edition(num, ClasseEdition::AE3_PDF);
    const PageLue p = Page(f.preparer(*twin));
    ASSERT_TRUE(ParamEntite && ParamEntite->Existe());
    EXPECT_FALSE(p.imprime("AdvPicture"));
    EXPECT_EQ(p.texte("LblFactDev"), "FACTURE");
    EXPECT_EQ(p.texte("LblEntRaisoc"), "Studio Soleil EI");
    EXPECT_EQ(p.texte("LblActiviteLig1"), "Photographie");
    EXPECT_EQ(p.texte("LblCourriel"), "studio@soleil.fr");
    EXPECT_FALSE(p.imprime("LblSiteWeb")); // the entity has no web site: none printed
    EXPECT_TRUE(p.item("EdPiedDePage")->html.contains(QStringLiteral("Studio Soleil, photographe")));
    EXPECT_EQ(twin->FHauteurPiedFact, 30);
    EXPECT_EQ(p.item("QRPDFShape8")->brush.color(), QColor(0xD6, 0xF0, 0xD6));
    bool ligne = false;
    for (const rpt::DisplayItem& it : p.page->items)
        ligne = ligne || (it.name == "EdDesignation" && it.html.contains(QStringLiteral("Portrait")));
    EXPECT_TRUE(ligne);
    // The plain print layout keeps the company's e-mail; the entity's own logo file prints.
    ASSERT_TRUE(img.save(WorkFolder::file(QStringLiteral("logo_Studio Soleil.jpg")), "JPEG"));
    auto print = f.edition(num, ClasseEdition::AE2);
    const PageLue q = Page(f.preparer(*print));
    EXPECT_EQ(q.texte("LblCourriel"), "contact@lune.fr");
    EXPECT_TRUE(q.imprime("AdvPicture"));
    // A name differing only in letter case is another entity, without its row: French, no footer.
    f.modifier(num, QStringLiteral("ENTITE_RAISOC = 'studio soleil'"));
    auto autre = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue r = Page(f.preparer(*autre));
    EXPECT_FALSE(ParamEntite->Existe());
    EXPECT_EQ(r.texte("LblFactDev"), "FACTURE");
    EXPECT_EQ(r.texte("LblEntRaisoc"), "Atelier Lune EI");
    EXPECT_FALSE(r.imprime("EdPiedDePage"));
}

} // namespace

// The sample business's latest invoice of its own, written as a PDF with an English translation
// and read back by pdftotext: every caption of the translation in place of the French one; with a
// second translation the language is asked, and "Annuler" prints the French texts.
TEST(EditionLangues, TheSampleBusinessInvoiceReadsInEnglish) {
    TempHome home;
    TSDataBase db;
    OptionsJeuDonnees o;
    CreerBaseJeuDonnees(o);
    OuvrirBasePrincipale(db);
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET MULTI_LINGUE = 'T'");
    ExecuterSql("INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG, NOM_FACTURE, REF_NUMERO, REF_DATE, "
                "REF_CODE_CLIENT, REF_REGLEMENT, COL_REFERENCE, COL_DESIGNATION, COL_PU, COL_MONTANT, "
                "RECAP_NETAPAYER, MOD_MODALITES, MOD_MODPAI, EDITE_LE, PAGE) VALUES ('EN', 'Anglais', "
                "'INVOICE', 'Number', 'Issued', 'Customer', 'Payment', 'Ref.', 'Description', 'Unit price', "
                "'Amount', 'Amount due', 'Terms of payment', 'Payment method', 'Printed on', 'Page')");
    CreerObjetsParametres();
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module(MdBaseFactDev, &central);
    InstallerSortiesDocuments();
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT FIRST 1 F.DF_NUM, F.ID_EXERCICE, F.CLI_CODE FROM FACTDEV F JOIN ENTREPRISE E "
                       "ON E.ENT_RAISOC = F.ENTITE_RAISOC WHERE F.DF_TYPE = 'FA' ORDER BY F.DF_DATE DESC"));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    const TDocumentApercu facture{q.Fields()[0]->AsString(), QStringLiteral("FA"), q.Fields()[1]->AsInteger(),
                                  q.Fields()[2]->AsString()};
    ScopedMember<int> exercice(WExercice, facture.IdExercice);

    const QString anglais = TextePdf(EcrirePdfDocument(facture));
    for (const char* legende :
         {"INVOICE", "Number", "Issued", "Customer", "Payment", "Description", "Unit price", "Amount due",
          "Terms of payment", "Payment method", "Printed on"})
        EXPECT_TRUE(anglais.contains(QString::fromLatin1(legende))) << legende << "\n"
                                                                    << anglais.toStdString();
    for (const char* francais : {"FACTURE", "Désignation", "Net à payer", "Modalités", "Edité le"})
        EXPECT_FALSE(anglais.contains(QString::fromUtf8(francais))) << francais;

    elLangue("DE", "Allemand", "RECHNUNG");
    QStringList proposees;
    inNextModal([&proposees](QWidget* w) {
        auto* grille = w->findChild<QTableView*>("DbgExercice");
        for (int r = 0; grille && r < grille->model()->rowCount(); ++r)
            proposees << grille->model()->index(r, 1).data().toString();
        static_cast<QDialog*>(w)->reject();
    });
    const QString francais = TextePdf(EcrirePdfDocument(facture));
    proposees.sort();
    EXPECT_EQ(proposees, QStringList({"Allemand", "Anglais"}));
    EXPECT_TRUE(francais.contains(QStringLiteral("FACTURE"))) << francais.toStdString();
    EXPECT_TRUE(francais.contains(QStringLiteral("Net à payer")));
    EXPECT_FALSE(francais.contains(QStringLiteral("Amount due")));
}
