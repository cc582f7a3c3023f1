/*
 * Checks the turnover reports and the windows around them: headings and columns by kind of article
 * report, the client ranking from preview to PDF text, the date checks of the selection window,
 * and the monthly grid. The ranking is computed from a database holding a single receipt, while
 * the article reports and the monthly grid get figures built in the test itself. A click that
 * opens a modal window blocks until that window closes, so the code that will answer it is set up
 * before the click. Error messages are collected by MessageSeam, which is cleared before the cases
 * that read it.
 */
#include "books/ui/FChiffreAffaires.h"
#include "books/ui/FResultatCA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamImp.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "books/ui/ApercuLivres.h"
#include "support/ui/ModalDriver.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// One fiscal year, one client and one receipt of 250, so the ranking has a single row whose share
// is the whole.
struct BaseCAFenetre {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    // The ranking test types no dates and expects this period, both in the file name and in the
    // printed heading.
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    BaseCAFenetre() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'L''Atelier')");
        ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_DATE, RC_TYP_REC, "
                    "RC_MONTANT) VALUES (1, 1, 1, 'C1', '2024-02-01', 'RECETTE', 250)");
        // The PDF goes under the fixture's own folder, so a test run does not write among real
        // results.
        ParamChem->SetChemResultat(base.home().root() + QStringLiteral("/Resultats/"));
        ParamGene->SetReplaceFichier(false);
        ParamImp->SetPdfNoirEtBlanc(false);
        InstallerEtatsCA();
        MessageSeam::clear();
    }
    // The registrations are made through free functions and would outlast the fixture, so empty
    // ones take the place of the three codes.
    ~BaseCAFenetre() {
        for (const char* c : {"CL", "MO", "FAM"})
            EnregistrerEtatPdf(QString::fromLatin1(c), {});
    }
};

// Gathers the texts in page order; a name printed nowhere gives an empty list, and a name printed
// twice gives two entries.
QStringList textesEtat(const rpt::PreparedReport& p, const QString& nom) {
    QStringList t;
    for (const rpt::PreparedPage& page : p.pages)
        for (const rpt::DisplayItem& it : page.items)
            if (it.name == nom)
                t << it.text;
    return t;
}


TEST(TFrmECAArticle, EachKindKeepsItsColumnsAndHeading) {
    BaseCAFenetre b;
    ClassementCA c;
    // The total is set to zero although the row holds 12.5, to reach the case where a share cannot
    // be computed by dividing.
    c.total = 0;
    LigneCA l;
    l.libelle = QStringLiteral("BOIS - Bois");
    l.famille = QStringLiteral("BOIS - Bois");
    l.sousFamille = QStringLiteral("CHENE - Chêne");
    l.montant = 12.5;
    l.qte = 3;
    // The same single row serves the four kinds; it fills the family and sub-family as well, so a
    // heading that is absent comes from the kind and not from missing data.
    c.lignes << l;
    struct Cas {
        int genre;
        const char* intitule;
        QStringList colonnes;
    };
    // The first number is the kind handed to the report. Only kind 2 has two column headings.
    const Cas cas[] = {
        {0, "CHIFFRE D'AFFAIRE PAR PRODUIT / PRESTATION", {"Produit / Prestation"}},
        {1, "CHIFFRE D'AFFAIRE PAR FAMILLE DE PRODUIT / PRESTATION", {"Famille"}},
        {2, "CHIFFRE D'AFFAIRE PAR FAMILLE ET SOUS-FAMILLE DE PRODUIT / PRESTATION", {"Famille", "Sous-Famille"}},
        {3, "CHIFFRE D'AFFAIRE PAR SOUS-FAMILLE DE PRODUIT / PRESTATION", {"Sous-Famille"}},
    };
    for (const Cas& k : cas) {
        TFrmECAArticle etat(nullptr, false, c, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), k.genre);
        const rpt::PreparedReport& p = etat.QrECA->prepare();
        EXPECT_EQ(textesEtat(p, "LblTitre"), QStringList{QString::fromUtf8(k.intitule)});
        QStringList colonnes;
        // Both possible headings are looked up each time; one that is not printed adds nothing, so
        // kinds with one column give a list of one.
        for (int i = 1; i <= 2; ++i)
            colonnes << textesEtat(p, QStringLiteral("LblColonne%1").arg(i));
        EXPECT_EQ(colonnes, k.colonnes) << k.genre;
        // A zero total: a share of 0 %, not a division by zero.
        EXPECT_EQ(textesEtat(p, "QRDBText3"), QStringList{"0,00%"}) << k.genre;
        EXPECT_EQ(textesEtat(p, "QRDBText2"), QStringList{"12,50"}) << k.genre;
        EXPECT_EQ(textesEtat(p, "LblDateDebut"), QStringList{"01/01/2024"});
    }
}

TEST(TFrmSelCAClient, PreviewAndPdfOfTheRanking) {
    BaseCAFenetre b;
    TFrmSelCAClient sel;
    sel.show();
    // The helper answers the print choice, then has the preview write its PDF and closes it, all
    // during this click. If either window is not the expected one the path stays empty and the
    // next check fails.
    const QString chemin = ApercuPuisPdf([&] { sel.BtnOui->click(); });
    // Only the end of the path is compared, since the folder before it belongs to the fixture.
    EXPECT_TRUE(chemin.endsWith("CA par client-01012024-31122024.pdf")) << chemin.toStdString();
    const QString texte = TextePdfLivres(chemin);
    // The helper turns each run of blanks into one space, so a table row can be searched as one
    // string. The share is 250 / 250 = 100,00%.
    for (const char* attendu : {"CHIFFRE D'AFFAIRE PAR CLIENT", "Période sélectionnée du : 01/01/2024 au 31/12/2024",
                                "C1 - L'Atelier 250,00 0 100,00%"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    // The blanks around the page numbers are optional, because text extraction may or may not put
    // a space between neighbouring elements.
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("Page n° ?1 ?/ ?1")))) << texte.toStdString();
    EXPECT_EQ(sel.result(), QDialog::Accepted);
}

TEST(TFrmSelCAArticle, ChecksItsDatesAndStaysOpen) {
    BaseCAFenetre b;
    struct Cas {
        const char* debut;
        const char* fin;
        const char* message;
    };
    // Start missing, end missing, then both present but reversed. One exact message is expected
    // for each, so a second message would fail the case too.
    const Cas cas[] = {
        {"", "31/12/2024", "La date de début de période est obligatoire, veuillez vérifier votre saisie"},
        {"01/01/2024", "", "La date de fin de période est obligatoire, veuillez vérifier votre saisie"},
        {"31/12/2024", "01/01/2024",
         "La date de début ne peut être postérieure à la date de fin, veuillez vérifier votre saisie"},
    };
    for (const Cas& c : cas) {
        // The collected messages are shared by the whole program, so the previous case's message
        // must go first.
        MessageSeam::clear();
        TFrmSelCAArticle sel(1);
        sel.show();
        sel.EdDateDebut->setText(QString::fromUtf8(c.debut));
        sel.EdDateFin->setText(QString::fromUtf8(c.fin));
        sel.BtnOui->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.message)}) << c.debut;
        EXPECT_TRUE(sel.isVisible());
    }
    // Before the first fiscal year is allowed here; a cancelled print choice keeps the dialog.
    MessageSeam::clear();
    TFrmSelCAArticle sel(2);
    sel.show();
    sel.EdDateDebut->setText(QStringLiteral("01/01/2020"));
    sel.EdDateFin->setText(QStringLiteral("31/12/2024"));
    // Set up before the click below, which does not return until the print choice is closed.
    inNextModal([](QWidget* w) {
        auto* d = qobject_cast<TFrmImpAper*>(w);
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    sel.BtnOui->click();
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    EXPECT_TRUE(sel.isVisible());
    // Cancelling the print choice must not count as accepting the selection window.
    EXPECT_NE(sel.result(), QDialog::Accepted);
}

TEST(TFrmResultatCA, MonthsTotalsAndNavigation) {
    BaseCAFenetre b;
    // The middle month is all zeros and the last is negative in goods. The totals are 1100 + 0 -
    // 12.5 = 1087.50, 23 + 0 + 0.25 = 23.25 and 1123 + 0 - 12.25 = 1110.75.
    const QList<CAMois> mois{{"11/2023", 1100, 23, 1123}, {"12/2023", 0, 0, 0}, {"01/2024", -12.5, 0.25, -12.25}};
    TFrmResultatCA f(mois, QDate(2023, 11, 15), QDate(2024, 1, 10));
    f.show();
    EXPECT_EQ(f.windowTitle(), "Chiffres d'affaires sur la période du 15/11/2023 au 10/01/2024");
    const QAbstractItemModel* m = f.DbgCA->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "11/2023");
    // Row 1, column 3 is the total of 12/2023. The blank is a matter of the grid alone: the total
    // label of an empty list still reads 0,00.
    EXPECT_EQ(m->data(m->index(1, 3)).toString(), "") << "a zero shows nothing in the grid";
    EXPECT_EQ(f.LblTotalBiens->text(), "1 087,50");
    EXPECT_EQ(f.LblTotalServ->text(), "23,25");
    EXPECT_EQ(f.LblTotal->text(), "1 110,75");
    // The grid opens on its first row, so going to the first is disabled until the current row
    // moves.
    EXPECT_FALSE(f.Navigation.first->isEnabled());
    EXPECT_TRUE(f.Navigation.last->isEnabled());
    f.Navigation.last->click();
    EXPECT_TRUE(f.Navigation.first->isEnabled());
    EXPECT_FALSE(f.Navigation.suiv->isEnabled());
    // With no month there is nowhere to move, so all the navigation buttons are disabled.
    TFrmResultatCA vide({}, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(vide.LblTotal->text(), "0,00");
    for (QPushButton* b2 : vide.Navigation.Boutons())
        EXPECT_FALSE(b2->isEnabled());
}

} // namespace
