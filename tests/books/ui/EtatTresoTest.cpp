/*
 * Fills a test database with two accounts and four movements, has the data module gather them for
 * one account or for "Tous" over 2024, and compares what the cash book reports print with totals
 * worked out by hand. The texts are read by element name from the prepared pages in memory, so
 * these tests write no PDF. A report is handed the module's data set and totals as they stand, so
 * Construire has to run before the report is made, and again before another selection is reported.
 */
#include "books/ui/EtatTreso.h"
#include "books/core/MTreso.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TParamEdt.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Post A with receipts and expenses over two months; post C whose expense is negative (a fee
// given back).
struct LivreTreso {
    // Declared first, so the database is there before the modules are built and is still there
    // while they are destroyed.
    TestDatabase base;
    TMdBaseFactDev central;
    // Declared after central, so it is destroyed before it, while the object the global pointer
    // was given is still alive.
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    TMdTreso md;

    // The 100 opening balance of A counts as a receipt in the results below: A shows 100 + 300 =
    // 400, and all accounts together 100 + 300 + 500 = 900.
    LivreTreso() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, SOLDE_INITIAL) VALUES ('A', 'Compte A', 100)");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, SOLDE_INITIAL) VALUES ('C', 'Caisse', 0)");
        mouvement("RECETTE", 1, "A", "2024-01-10", 300);
        mouvement("ACHAT", 1, "A", "2024-02-05", 80.5);
        mouvement("RECETTE", 2, "C", "2024-03-01", 500);
        mouvement("ACHAT", 2, "C", "2024-03-02", -50);
    }
    static void mouvement(const char* table, int id, const char* compte, const char* date, double montant) {
        // Wrapping one side in a QByteArray compares the characters; two plain char pointers would
        // compare their addresses.
        const bool recette = QByteArray(table) == "RECETTE";
        ExecuterSql(
            recette
                ? QStringLiteral(
                      "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RBA_NOM, RC_DATE, "
                      "RC_TYP_REC, RC_MONTANT, RC_NATURE) VALUES (1, :ID, 1, :C, :D, 'RECETTE', :M, 'Vente')")
                : QStringLiteral(
                      "INSERT INTO ACHAT (ID_EXERCICE, ID, RBA_NOM, AC_DATE, AC_MONTANT, AC_NATURE, "
                      "DF_NUM_RBT) VALUES (1, :ID, :C, :D, :M, 'Frais', '')"),
            {{"ID", id},
             {"C", QString::fromLatin1(compte)},
             {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
             {"M", montant}});
    }
};

// Every printed text of the elements of that name, page after page.
QStringList textes(const rpt::PreparedReport& p, const QString& nom) {
    // A name that no page prints gives an empty list, which is how the tests check that a line is
    // left out.
    QStringList t;
    for (const rpt::PreparedPage& page : p.pages)
        for (const rpt::DisplayItem& it : page.items)
            if (it.name == nom)
                t << it.text;
    return t;
}

// The period takes in all four movements, so the expected totals leave none out.
const QDate kDebut(2024, 1, 1), kFin(2024, 12, 31);

TEST(EtatTreso, TheLayoutFollowsThePostAndTheSubtotals) {
    LivreTreso l;
    struct Cas {
        const char* compte;
        bool sousTotaux;
        const char* code;
        double recettes, depenses;
    };
    // "Tous" expects 80.5 - 50 = 30.5 of expenses, the negative one being deducted; "C" alone
    // expects its own -50. The layout code changes with the account choice and with the subtotals.
    const Cas cas[] = {{"Tous", true, "T1", 900, 30.5},
                       {"Tous", false, "T2", 900, 30.5},
                       {"C", true, "T3", 500, -50},
                       {"C", false, "T4", 500, -50}};
    for (const Cas& c : cas) {
        l.md.Construire(QString::fromLatin1(c.compte), kDebut, kFin);
        const LivreTresoConstruit livre = CreerLivreTreso(
            l.md, QString::fromLatin1(c.compte), QStringLiteral("Caisse"), c.sousTotaux, false, kDebut, kFin);
        EXPECT_EQ(livre.code, c.code);
        EXPECT_DOUBLE_EQ(livre.etat->FTotalRecettes, c.recettes) << c.code;
        EXPECT_DOUBLE_EQ(livre.etat->FTotalDepenses, c.depenses) << c.code;
        // Compares two booleans, so the report must be a TFrmETreso for T1 and must not be one for
        // the other codes.
        EXPECT_EQ(livre.code == "T1", dynamic_cast<TFrmETreso*>(livre.etat.get()) != nullptr);
    }
    EXPECT_EQ(NomFichierTreso("T1", {}, kDebut, kFin), "Tresorerie.pdf-01012024-31122024.pdf");
    EXPECT_EQ(NomFichierTreso("T3", "C", kDebut, kFin), "Tresorerie-C-01012024-31122024.pdf");
}

TEST(EtatTreso, FootersBalanceReceiptsLessExpensesEvenWhenNegative) {
    LivreTreso l;
    l.md.Construire(QStringLiteral("Tous"), kDebut, kFin);
    TFrmETreso_2 etat(nullptr, false, kDebut, kFin, l.md.TotalRecettes, l.md.TotalDepenses, *l.md.CdsTreso);
    const rpt::PreparedReport& p = etat.QrTreso->prepare();
    ASSERT_EQ(p.pageCount(), 2) << "each post on its own page";
    EXPECT_EQ(textes(p, "LblTotalCompte"), (QStringList{"TOTAL : A - Compte A", "TOTAL : C - Caisse"}));
    EXPECT_EQ(textes(p, "QRExprRecCompte"), (QStringList{"400,00", "500,00"}));
    EXPECT_EQ(textes(p, "QRExprDepCompte"), (QStringList{"80,50", "-50,00"}));
    // A gives 400 - 80.5 = 319.50; C gives 500 - (-50) = 550.00, so a negative expense raises the
    // balance.
    EXPECT_EQ(textes(p, "LblSoldeGroupeCompte"), (QStringList{"319,50", "550,00"}));

    // One post by month.
    l.md.Construire(QStringLiteral("A"), kDebut, kFin);
    // This report takes the totals of the chosen account, where the one above took those of all
    // accounts.
    TFrmETreso_3 mois(nullptr, false, kDebut, kFin, l.md.TotalRecettesCompte, l.md.TotalDepensesCompte,
                      QStringLiteral("A"), QStringLiteral("Compte A"), *l.md.CdsTreso);
    const rpt::PreparedReport& pm = mois.QrTreso->prepare();
    EXPECT_EQ(textes(pm, "LblTotalMois"), (QStringList{"TOTAL : Janvier - 2024", "TOTAL : Février - 2024"}));
    // A month's balance stands alone: January is 100 + 300 = 400, and February, with no receipt,
    // is 0 - 80.5 rather than a running balance.
    EXPECT_EQ(textes(pm, "LblSoldeGroupeMois"), (QStringList{"400,00", "-80,50"}));
    EXPECT_EQ(textes(pm, "LblBanque"), QStringList{"A - Compte A"});
}

TEST(EtatTreso, TheInitialLineFollowsTheSetting) {
    LivreTreso l;
    ExecuterSql("UPDATE OR INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_01, SERV_01, DEP_01) VALUES "
                "(2024, 'X', 100, 20, 30) MATCHING (ANNEE, ENTITE_RAISOC)");
    l.md.Construire(QStringLiteral("Tous"), kDebut, kFin);
    struct Cas {
        bool imprimer;
        QStringList initial, totaux;
    };
    // The initial line is 100 + 20 = 120 of receipts against 30 of expenses, so 90. Once printed
    // it also enters the totals: 900 + 120 = 1020, 30.5 + 30 = 60.5, balance 959.5.
    const Cas cas[] = {
        {false, {}, {"900,00", "30,50", "869,50"}},
        {true, {"120,00", "30,00", "90,00"}, {"1 020,00", "60,50", "959,50"}},
    };
    for (const Cas& c : cas) {
        // The setting is no argument of the report, so it is put in the shared ParamEdt before the
        // report is built. The data and the totals passed stay the same for both cases.
        ParamEdt->SetImpInitCa(c.imprimer);
        TFrmETreso etat(nullptr, kDebut, kFin, l.md.TotalRecettes, l.md.TotalDepenses, l.md.SoldeFinal(),
                        false, *l.md.CdsTreso);
        const rpt::PreparedReport& p = etat.QrTreso->prepare();
        QStringList initial, totaux;
        // An element that is not printed adds nothing, so the list stays empty when the setting is
        // off.
        for (const char* n : {"LblMontantInitRec", "LblMontantInitDep", "LblSoldeInit"})
            initial << textes(p, QString::fromLatin1(n));
        for (const char* n : {"LblRecette", "LblDepense", "LblSolde"})
            totaux << textes(p, QString::fromLatin1(n));
        EXPECT_EQ(initial, c.initial) << c.imprimer;
        EXPECT_EQ(totaux, c.totaux) << c.imprimer;
        EXPECT_EQ(textes(p, "LblInit").size(), c.imprimer ? 1 : 0);
    }
}

} // namespace
