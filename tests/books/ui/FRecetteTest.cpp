#include "books/ui/FRecette.h"
#include "books/core/LivreRecettes.h"
#include "books/core/MRecette.h"
#include "books/ui/EtatRecette.h"
#include "books/ui/FAjoutModRec.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "printing/ui/FEditionOther.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamImp.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TempHome.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The revenue book of 2024 on a real database: receipts of a payment and entered by hand, a
// credit note, and the initial turnover of February.
struct LivreFenetre {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};

    LivreFenetre() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Atelier Dubois')");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('BQ', 'Compte courant')");
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, CLI_RAISOC, DF_DEBOURS) "
                    "VALUES ('FA1', 'FA', 1, 'C1', 'Atelier Dubois', 'F')");
        ExecuterSql("UPDATE OR INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_02, SERV_02) VALUES (2024, "
                    ":E, 100, 0.5) "
                    "MATCHING (ANNEE, ENTITE_RAISOC)",
                    {{"E", ParamEnt->EntRaisoc()}});
        MessageSeam::clear();
    }
    static void recette(int id, const char* type, const QDate& date, double montant, const char* ref) {
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, TYPE_DF, DF_NUM, RC_DATE, RC_TYP_REC, RC_REF, "
            "RC_CLI_CODE, RC_MONTANT, RC_POINTE, RBA_NOM, RC_PAIEMENT, RC_NATURE) VALUES (1, :ID, 1, :TYPE, "
            "'FA1', :DATE, 'RECETTE', :REF, 'C1', :MNT, 'F', 'BQ', 'CHQ', 'Prestation')",
            {{"ID", id},
             {"TYPE", QString::fromLatin1(type)},
             {"DATE", QDateTime(date, QTime(0, 0))},
             {"REF", QString::fromLatin1(ref)},
             {"MNT", montant}});
    }
    static void livreSimple() {
        recette(1, "FA", QDate(2024, 3, 10), 200.25, "FA1");
        recette(2, "SA", QDate(2024, 4, 2), 49.99, "VENTE");
        ExecuterSql("INSERT INTO ACHAT (ID_EXERCICE, ID, DF_NUM, AC_DATE, AC_TYPE_DEP, AC_REF, AC_MONTANT, "
                    "AC_POINTE) VALUES (1, 1, 'FA1', '2024-05-01', 'AVOIR', 'AV1', 20, 'F')");
    }
};

TEST(TFrmRecette, ListsTheBookWithItsTotalAndRowActions) {
    LivreFenetre f;
    LivreFenetre::livreSimple();
    TFrmRecette frm;
    Pilote p{&frm};
    p.montrer();
    EXPECT_EQ(frm.windowTitle(), "Recettes");
    EXPECT_EQ(frm.DbgRecette->model()->rowCount(), 3);
    EXPECT_EQ(frm.LblMontantInit->text(), "100,50");
    EXPECT_EQ(frm.LblTotal->text(), "330,74"); // 200.25 + 49.99 - 20 + 100.50
    TDataSet& t = *frm.MdRecette()->TblRecette;
    ASSERT_TRUE(t.Locate("RC_REF", "AV1"));
    EXPECT_FALSE(frm.BtnModifier->isEnabled()) << "a credit-note row is no receipt";
    EXPECT_TRUE(frm.BtnPointer->isEnabled());
    ASSERT_TRUE(t.Locate("RC_REF", "FA1"));
    EXPECT_TRUE(frm.BtnModifier->isEnabled());
    frm.BtnSupprimer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Suppression de cette opération interdite"});
    for (QPushButton* b : {frm.BtnNumeriser, frm.BtnRattacher, frm.BtnVisuDoc})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(frm.BtnStatistiques->isEnabled());

    // A range without rows: the initial turnover alone, every row action off.
    frm.EdDateDebut->setDate(QDate(2024, 6, 1));
    frm.BtnRechercher->click();
    EXPECT_EQ(frm.DbgRecette->model()->rowCount(), 0);
    EXPECT_EQ(frm.LblTotal->text(), "0,00");
    for (QPushButton* b : {frm.BtnModifier, frm.BtnSupprimer, frm.BtnPointer, frm.BtnImprimer})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    frm.EdDateDebut->setDate(QDate(2024, 2, 1));
    frm.EdDateFin->setDate(QDate(2024, 1, 1));
    MessageSeam::clear();
    frm.BtnRechercher->click();
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{"La date de fin est antérieure à la date de début, veuillez vérifier votre saisie"});
}

TEST(TFrmRecette, AReceiptEnteredByHandIsSavedAndCounted) {
    LivreFenetre f;
    ParamEnt->SetBanqueDefaut(QStringLiteral("BQ"));
    ScopedMember<bool> tdb(AppContext.principale.WMajTdB, false);
    TFrmRecette frm;
    Pilote p{&frm};
    p.montrer();
    inNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFrmAjoutModRec*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Saisir ou modifier une recette");
        EXPECT_EQ(dlg->LblDateFin->text(), "31/12/2024");
        Pilote d{dlg};
        dlg->BtnEnregistrer->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(d.focus(), "EdRcDate");
        d.taper("EdRcDate", QStringLiteral("14/07/2024"));
        d.quitter("EdRcDate");
        TDataSet& t = *qobject_cast<TFrmRecette*>(dlg->parentWidget())->MdRecette()->TblRecette;
        t.FieldByName("RC_TYP_REC").SetAsString("RECETTE");
        d.taper("EdReference", QStringLiteral("MARCHE"));
        d.taper("EdRcNature", QStringLiteral("Vente au marche"));
        t.FieldByName("RC_PAIEMENT").SetAsString("CHQ");
        d.taper("EdRcMontant", QStringLiteral("-12,5"));
        d.quitter("EdRcMontant");
        MessageSeam::clear();
        dlg->BtnEnregistrer->click();
        EXPECT_FALSE(dlg->isVisible()) << shownTexts(MessageSeam::Kind::Erreur).join(" | ").toStdString();
        if (dlg->isVisible())
            dlg->reject();
    });
    frm.BtnCreer->click();
    EXPECT_EQ(ValeurSql("SELECT RC_REF || '|' || CAST(RC_MONTANT AS NUMERIC(9, 2)) || '|' || RBA_NOM || '|' "
                        "|| TYPE_DF FROM RECETTE")
                  .toString(),
              "MARCHE|-12.50|BQ|SA");
    EXPECT_TRUE(AppContext.principale.WMajTdB);
    EXPECT_EQ(frm.LblTotal->text(), "88,00");
}

QString textePdfLivre(const QString& chemin) {
    QProcess pr;
    pr.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    pr.waitForFinished(60000);
    return QString::fromUtf8(pr.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("\\s+")), " ");
}

QString texteLivreDe(const rpt::PreparedPage& page, const QString& nom) {
    for (const rpt::DisplayItem& it : page.items)
        if (it.name == nom)
            return it.text;
    return {};
}

// The book of 2024, all receipts.
FiltreLivreRecettes annee2024() {
    FiltreLivreRecettes filtre;
    filtre.debut = QDate(2024, 1, 1);
    filtre.fin = QDate(2024, 12, 31);
    return filtre;
}
void ouvrirLivre(TSQuery& livre, const FiltreLivreRecettes& filtre) {
    PreparerLivreRecettes(livre, filtre);
    livre.Open();
}

TEST(EtatRecette, ABookOfThreePagesCountsItsPagesInPreviewAndPdf) {
    LivreFenetre f;
    for (int i = 1; i <= 70; ++i)
        LivreFenetre::recette(i, "SA", QDate(2024, 1, 1).addDays(i), 10, "R");
    ParamChem->SetChemResultat(f.base.home().root() + QStringLiteral("/Resultats/"));
    ParamGene->SetReplaceFichier(false);
    ParamImp->SetPdfNoirEtBlanc(false);
    InstallerEtatRecette();
    const FiltreLivreRecettes filtre = annee2024();
    TSQuery livre;
    ouvrirLivre(livre, filtre);
    TFrmERecette etat(nullptr, 800.5, 100.5, false, filtre.debut, filtre.fin, livre);
    const rpt::PreparedReport& pages = etat.QrRecette->prepare();
    ASSERT_EQ(pages.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texteLivreDe(pages.pages[i], "LblPage"), "Page n°");
        EXPECT_EQ(texteLivreDe(pages.pages[i], "QRSysData2"), QString::number(i + 1));
        EXPECT_EQ(texteLivreDe(pages.pages[i], "LblNbPages"), "/ 3");
        EXPECT_EQ(texteLivreDe(pages.pages[i], "QRLabel5"), "Date") << "the column titles on page " << i + 1;
    }
    EXPECT_EQ(texteLivreDe(pages.pages[2], "LblTotal"), "800,50");

    TValeursEtat v;
    v.CodeEtat = QStringLiteral("R");
    v.DateDebut = QDateTime(filtre.debut, QTime(0, 0));
    v.DateFin = QDateTime(filtre.fin, QTime(0, 0));
    v.MontantInitial = 100.5;
    v.MontantTotal = 800.5;
    v.Donnees = static_cast<TDataSet*>(&livre);
    QString chemin;
    inNextModal([&chemin](QWidget* w) {
        auto* apercu = qobject_cast<TFrmEditionOther*>(w);
        ASSERT_NE(apercu, nullptr);
        chemin = apercu->ExporterPdf();
        apercu->close();
    });
    PrevisualiserValeurs(*etat.Etat(), v);
    EXPECT_TRUE(chemin.endsWith("Livre des recettes-01012024-31122024.pdf")) << chemin.toStdString();
    const QString texte = textePdfLivre(chemin);
    for (const char* attendu : {"Livre des recettes", "Période sélectionnée du : 01/01/2024 au 31/12/2024",
                                "Montant initial sur la période 100,50 €", "Total 800,50 €"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("Page n° ?%1 ?/ ?3").arg(k)))) << k;
    // each receipt's mode by its label, never its code
    EXPECT_EQ(texte.count(QStringLiteral("Chèque")), 70);
    EXPECT_FALSE(texte.contains(QStringLiteral("CHQ")));
    EnregistrerEtatPdf(QStringLiteral("R"), {});
}

// Long texts stay within their columns: wrapped, the row growing, and a word longer than its
// column cut where the column ends; the page drawn by poppler shows each column apart.
TEST(EtatRecette, LongTextsStayWithinTheirColumns) {
    LivreFenetre f;
    LivreFenetre::recette(1, "FA", QDate(2024, 3, 10), 245.83, "FA-2024-00043");
    ExecuterSql("UPDATE RECETTE SET RC_NATURE = :N, RC_PAIEMENT = 'Carte bancaire' WHERE ID = 1",
                {{"N", QStringLiteral("Solde de la facture FA-2024-00043 après acompte et avoir")}});
    LivreFenetre::recette(2, "SA", QDate(2024, 3, 11), 10, "R");
    ExecuterSql("UPDATE RECETTE SET RC_NATURE = :N WHERE ID = 2",
                {{"N", QStringLiteral("Vente-comptoir-sans-aucune-espace-entre-les-mots-ni-pause")}});
    const FiltreLivreRecettes filtre = annee2024();
    TSQuery livre;
    ouvrirLivre(livre, filtre);
    TFrmERecette etat(nullptr, 255.83, 0, false, filtre.debut, filtre.fin, livre);
    const rpt::PreparedReport& pages = etat.QrRecette->prepare();
    ASSERT_EQ(pages.pageCount(), 1);
    qreal paiement = 0; // where the payment column starts on the page
    for (const rpt::DisplayItem& it : pages.pages[0].items)
        if (it.name == QLatin1String("QRDBText6"))
            paiement = it.rect.left();
    ASSERT_GT(paiement, 0);
    int natures = 0;
    for (const rpt::DisplayItem& it : pages.pages[0].items) {
        if (it.band != QLatin1String("DetailBand1") || it.kind != rpt::DisplayItem::Kind::Text)
            continue;
        const QFontMetricsF fm(it.font);
        for (const QString& ligne : it.text.split(QLatin1Char('\n')))
            for (const QString& morceau :
                 fm.boundingRect(it.rect, it.alignment | Qt::TextWordWrap, ligne).width() <=
                         it.rect.width() + 0.5
                     ? QStringList{}
                     : QStringList{ligne})
                ADD_FAILURE() << it.name.toStdString()
                              << " runs out of its column: " << morceau.toStdString();
        if (it.name == QLatin1String("QRDBText4")) {
            ++natures;
            EXPECT_GT(it.rect.height(), 16) << "the row grows for the lines it needs";
            EXPECT_LE(it.rect.right(), paiement) << "the nature ends before the payment column";
        }
    }
    EXPECT_EQ(natures, 2);
    // Nothing of the text is lost.
    QString nature;
    for (const rpt::DisplayItem& it : pages.pages[0].items)
        if (it.name == QLatin1String("QRDBText4"))
            nature += it.text;
    EXPECT_TRUE(nature.remove(QLatin1Char('\n'))
                    .contains("Vente-comptoir-sans-aucune-espace-entre-les-mots-ni-pause"));
    // The page as poppler reads it: the nature's words and the payment apart.
    const QString pdf = testOutputFolder() + QStringLiteral("/livre-recettes-colonnes.pdf");
    rpt::writePdf(pages, pdf);
    const QString texte = textePdfLivre(pdf);
    EXPECT_TRUE(texte.contains("Carte bancaire")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Solde de la facture")) << texte.toStdString();
    QProcess png;
    png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf,
                                           testOutputFolder() + QStringLiteral("/livre-recettes-colonnes")});
    png.waitForFinished(60000);
}

TEST(EtatRecette, AnEmptyBookPrintsNothing) {
    LivreFenetre f;
    FiltreLivreRecettes filtre;
    filtre.debut = QDate(2024, 1, 1);
    filtre.fin = QDate(2024, 12, 31);
    EXPECT_FALSE(ImprimerLivreRecettes(nullptr, filtre));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Aucune recette pour la période définie"});
}

} // namespace
