#include "books/core/MTreso.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Two posts: A (1 000.00 at the start) and B (nothing), with movements before, inside and after
// the year 2024.
struct Tresorerie {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};

    Tresorerie() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, SOLDE_INITIAL) VALUES ('A', 'Compte A', 1000)");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, SOLDE_INITIAL) VALUES ('B', 'Compte B', NULL)");
        // Before the year.
        recette(1, "A", "2023-12-15 00:00", "GAINSDIV", 100, "Gain");
        achat(1, "A", "2023-12-16", 30, "'AV1'", "Remboursement");
        achat(2, "A", "2023-12-17", 20, "NULL", "Cotisations");
        virement(1, "A", "B", "2023-12-20", 50, "Virement ancien");
        // Inside.
        recette(2, "A", "2024-01-05 00:00", "RECETTE", 200.10, "Facture FA1");
        recette(3, "A", "2024-01-06 00:00", "GAINSDIV", 5, "Ecart");
        recette(4, "A", "2024-01-07 00:00", "PERTE", -1, "Perte"); // a loss is stored below zero
        achat(3, "A", "2024-02-01", 40.05, "NULL", "Echéance de prêt");
        achat(4, "A", "2024-02-02", 10, "'AV2'", "Remboursement avoir");
        virement(2, "A", "B", "2024-02-10", 100, "Virement A vers B");
        recette(5, "B", "2024-12-31 15:00", "RECETTE", 12.345, "Vente du soir");
        // After.
        recette(6, "A", "2025-01-01 00:00", "RECETTE", 999, "Plus tard");
    }
    static void recette(int id, const char* compte, const char* date, const char* type, double montant,
                        const char* nature) {
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RBA_NOM, RC_DATE, RC_TYP_REC, RC_MONTANT, "
            "RC_NATURE) VALUES (1, :ID, 1, :C, :D, :T, :M, :N)",
            {{"ID", id},
             {"C", QString::fromLatin1(compte)},
             {"D", QDateTime::fromString(QString::fromLatin1(date), "yyyy-MM-dd HH:mm")},
             {"T", QString::fromLatin1(type)},
             {"M", montant},
             {"N", QString::fromUtf8(nature)}});
    }
    static void achat(int id, const char* compte, const char* date, double montant, const char* rbt,
                      const char* nature) {
        ExecuterSql(
            QStringLiteral("INSERT INTO ACHAT (ID_EXERCICE, ID, RBA_NOM, AC_DATE, AC_MONTANT, AC_NATURE, "
                           "DF_NUM_RBT) VALUES (1, :ID, :C, :D, :M, :N, %1)")
                .arg(QString::fromLatin1(rbt)),
            {{"ID", id},
             {"C", QString::fromLatin1(compte)},
             {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
             {"M", montant},
             {"N", QString::fromUtf8(nature)}});
    }
    static void virement(int id, const char* deb, const char* cred, const char* date, double montant,
                         const char* nature) {
        ExecuterSql("INSERT INTO VIREMENT (ID_EXERCICE, ID_VIREMENT, RBA_NOM_DEB, RBA_NOM_CRED, DATE_VIR, "
                    "VIR_MONTANT, VIR_NATURE) VALUES (1, :ID, :DEB, :CRED, :D, :M, :N)",
                    {{"ID", id},
                     {"DEB", QString::fromLatin1(deb)},
                     {"CRED", QString::fromLatin1(cred)},
                     {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
                     {"M", montant},
                     {"N", QString::fromUtf8(nature)}});
    }
    static QStringList lignes(TClientDataSet& cds) {
        QStringList l;
        for (cds.First(); !cds.Eof(); cds.Next())
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                         .arg(cds.FieldByName("RBA_NOM").AsString(), cds.FieldByName("NUM_BANQUE").AsString(),
                              cds.FieldByName("ID").AsString(), cds.FieldByName("MOIS_LIBAN").AsString(),
                              cds.FieldByName("RC_DATE").AsDateTime().date().toString("dd/MM"))
                         .arg(cds.FieldByName("RECETTE").AsFloat())
                         .arg(cds.FieldByName("DEPENSE").AsFloat())
                         .arg(cds.FieldByName("SOLDE").AsFloat()) +
                     " " + cds.FieldByName("RC_NATURE").AsString();
        return l;
    }
};

TEST(Tresorerie, OpeningBalancesCountWhatTheListLeavesOut) {
    Tresorerie t;
    struct Cas {
        const char* compte;
        double initial;
        const char* date;
        double recettes, depenses, solde;
    };
    const Cas cas[] = {
        // Gains before the day count; the refund expense does not; the null refund number does.
        {"A", 1000, "2024-01-01", 100, 70, 1030},
        {"B", 0, "2024-01-01", 50, 0, 50},
        {"A", 1000, "2023-01-01", 0, 0, 1000},
        {"B", 0, "2025-01-01", 162.35, 0, 162.35},
    };
    for (const Cas& c : cas) {
        const QDate d = QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate);
        const QString compte = QString::fromLatin1(c.compte);
        EXPECT_DOUBLE_EQ(RecetteAnterieure(compte, d), c.recettes) << c.compte << c.date;
        EXPECT_DOUBLE_EQ(DepenseAnterieure(compte, d), c.depenses) << c.compte << c.date;
        EXPECT_DOUBLE_EQ(SoldeCompteAu(compte, c.initial, d), c.solde) << c.compte << c.date;
    }
}

TEST(Tresorerie, TheBookOfEveryPostToTheCent) {
    Tresorerie t;
    TMdTreso md;
    md.Construire(QStringLiteral("Tous"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(Tresorerie::lignes(*md.CdsTreso),
              (QStringList{"A 1 1 2024-01 01/01 1030 0 1030 Solde du compte au 01/01/2024",
                           "A 1 2 2024-01 05/01 200.1 0 1230.1 Facture FA1",
                           "A 1 3 2024-01 06/01 5 0 1235.1 Ecart", "A 1 4 2024-01 07/01 0 1 1234.1 Perte",
                           "A 1 5 2024-02 01/02 0 40.05 1194.05 Echéance de prêt",
                           "A 1 6 2024-02 10/02 0 100 1094.05 Virement A vers B",
                           "B 2 1 2024-01 01/01 50 0 50 Solde du compte au 01/01/2024",
                           "B 2 2 2024-02 10/02 100 0 150 Virement A vers B",
                           "B 2 3 2024-12 31/12 12.345 0 162.35 Vente du soir"}));
    EXPECT_DOUBLE_EQ(md.TotalRecettes, 1397.45);
    EXPECT_DOUBLE_EQ(md.TotalDepenses, 141.05);
    EXPECT_DOUBLE_EQ(md.SoldeFinal(), 162.35);
    // Built again, the same book.
    md.Construire(QStringLiteral("Tous"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(Tresorerie::lignes(*md.CdsTreso).size(), 9);

    // One post: its own totals; a zero opening balance is neither in nor out.
    md.Construire(QStringLiteral("B"), QDate(2023, 1, 1), QDate(2023, 12, 31));
    EXPECT_EQ(Tresorerie::lignes(*md.CdsTreso),
              (QStringList{"B 1 1 2023-01 01/01 0 0 0 Solde du compte au 01/01/2023",
                           "B 1 2 2023-12 20/12 50 0 50 Virement ancien"}));
    EXPECT_DOUBLE_EQ(md.TotalRecettesCompte, 50);
    EXPECT_DOUBLE_EQ(md.TotalDepensesCompte, 0);
}

// "Tous" is read in one statement, one post in its own: the same rows, post after post, with the
// same running balances and totals. Rows of one day and one number from several tables run in
// table order (receipt, expense, credited, debited transfer); a post without movements has its
// opening row; a post that is not in the list of posts is left out.
TEST(Tresorerie, EveryPostsBookIsThePostsOwnBookOneAfterTheOther) {
    Tresorerie t;
    ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, SOLDE_INITIAL) VALUES ('C', 'Compte C', -20.5)");
    Tresorerie::recette(7, "A", "2024-03-03 00:00", "RECETTE", 10, "Recette 7");
    Tresorerie::achat(7, "A", "2024-03-03", 5.5, "NULL", "Achat 7");
    Tresorerie::virement(7, "B", "A", "2024-03-03", 2.25, "Virement 7");
    Tresorerie::recette(8, "Z", "2024-03-04 00:00", "RECETTE", 70, "Compte inconnu");
    Tresorerie::achat(8, "A", "2024-12-31", 0.3, "NULL", "Dernier jour");
    const auto lignes = [](TClientDataSet& cds) {
        QStringList l;
        for (cds.First(); !cds.Eof(); cds.Next())
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                         .arg(cds.FieldByName("RBA_NOM").AsString(), cds.FieldByName("RBA_LIB").AsString(),
                              cds.FieldByName("ID").AsString(), cds.FieldByName("MOIS_LIB").AsString(),
                              cds.FieldByName("RC_DATE").AsDateTime().date().toString("dd/MM"),
                              QString::number(cds.FieldByName("RECETTE").AsFloat(), 'g', 17),
                              QString::number(cds.FieldByName("DEPENSE").AsFloat(), 'g', 17),
                              QString::number(cds.FieldByName("SOLDE").AsFloat(), 'g', 17)) +
                     " " + cds.FieldByName("RC_NATURE").AsString();
        return l;
    };
    TMdTreso md;
    const QDate debut(2024, 1, 1), fin(2024, 12, 31);
    md.Construire(QStringLiteral("Tous"), debut, fin);
    const QStringList tous = lignes(*md.CdsTreso);
    QStringList numeros;
    for (md.CdsTreso->First(); !md.CdsTreso->Eof(); md.CdsTreso->Next())
        numeros << md.CdsTreso->FieldByName("NUM_BANQUE").AsString();
    const double recettes = md.TotalRecettes, depenses = md.TotalDepenses, final = md.SoldeFinal();
    QStringList unParUn;
    double r = 0, d = 0;
    for (const char* compte : {"A", "B", "C"}) {
        md.Construire(QString::fromLatin1(compte), debut, fin);
        unParUn << lignes(*md.CdsTreso);
        r = arrondi(r + md.TotalRecettes, 2);
        d = arrondi(d + md.TotalDepenses, 2);
    }
    EXPECT_EQ(tous, unParUn);
    EXPECT_EQ(recettes, r);
    EXPECT_EQ(depenses, d);
    EXPECT_EQ(final, md.SoldeFinal());
    EXPECT_EQ(numeros,
              (QStringList{"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "2", "2", "2", "2", "3"}));
    EXPECT_EQ(tous.mid(6, 3), (QStringList{"A Compte A 7 Mars 03/03 10 0 1104.05 Recette 7",
                                           "A Compte A 8 Mars 03/03 0 5.5 1098.55 Achat 7",
                                           "A Compte A 9 Mars 03/03 2.25 0 1100.8 Virement 7"}));
    EXPECT_EQ(tous.last(),
              QStringLiteral("C Compte C 1 Janvier 01/01 0 20.5 -20.5 Solde du compte au 01/01/2024"));
}

// A year's book ends where the next one opens and where the post stands: every movement the
// opening balance counts is a row of the book, sundry gains and losses included.
TEST(Tresorerie, TheClosingBalanceOfAYearIsTheOpeningOfTheNext) {
    Tresorerie t;
    TMdTreso md;
    for (const char* compte : {"A", "B"}) {
        const QString c = QString::fromLatin1(compte);
        const double initial = c == QLatin1String("A") ? 1000 : 0;
        for (int annee : {2023, 2024}) {
            md.Construire(c, QDate(annee, 1, 1), QDate(annee, 12, 31));
            EXPECT_DOUBLE_EQ(md.SoldeFinal(), SoldeCompteAu(c, initial, QDate(annee + 1, 1, 1)))
                << compte << annee;
            md.Construire(c, QDate(annee + 1, 1, 1), QDate(annee + 1, 12, 31));
            md.CdsTreso->First();
            EXPECT_DOUBLE_EQ(md.CdsTreso->FieldByName("SOLDE").AsFloat(),
                             SoldeCompteAu(c, initial, QDate(annee + 1, 1, 1)))
                << compte << annee;
        }
    }
    md.Construire(QStringLiteral("A"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_DOUBLE_EQ(md.SoldeFinal(), 1094.05);
}

TEST(GraphTreso, DailyBalancesFromTheFirstDayToTheLast) {
    const QDate d1(2024, 1, 1), d2(2024, 1, 2), d3(2024, 1, 31);
    struct Cas {
        const char* nom;
        QList<std::pair<QDate, double>> mouvements;
        QDate fin;
        QList<PointTreso> points;
    };
    const Cas cas[] = {
        {"two on one day", {{d2, 10}, {d2, -3.5}}, d3, {{d1, 100}, {d2, 106.5}, {d3, 106.5}}},
        {"none", {}, d3, {{d1, 100}, {d3, 100}}},
        {"one day, none", {}, d1, {{d1, 100}}},
        {"on the first day", {{d1, 0.1}, {d3, 0.2}}, d3, {{d1, 100.1}, {d3, 100.3}}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(SoldesJournaliers(100, c.mouvements, d1, c.fin), c.points) << c.nom;
}

TEST(GraphTreso, EveryPostAndTheirDailySum) {
    Tresorerie t;
    TMdTreso md;
    const QDate debut(2024, 1, 1), fin(2024, 12, 31);
    const GraphTreso g = ConstruireGraphTreso(md, QStringLiteral("Tous"), debut, fin);
    ASSERT_EQ(g.series.size(), 3);
    EXPECT_EQ(g.series[0].titre, "Cumul");
    EXPECT_EQ(g.series[1].titre, "A - Compte A");
    EXPECT_EQ(g.series[2].titre, "B - Compte B");
    // A: 1 000 + the gain before - the expense before - the transfer (the refund is none); then
    // the invoice, the gain, the loss, the loan and the transfer (the refund of the year is no
    // movement of the post).
    EXPECT_EQ(g.series[1].points, (QList<PointTreso>{{debut, 1030},
                                                     {QDate(2024, 1, 5), 1230.1},
                                                     {QDate(2024, 1, 6), 1235.1},
                                                     {QDate(2024, 1, 7), 1234.1},
                                                     {QDate(2024, 2, 1), 1194.05},
                                                     {QDate(2024, 2, 10), 1094.05},
                                                     {fin, 1094.05}}));
    EXPECT_EQ(g.series[2].points, (QList<PointTreso>{{debut, 50}, {QDate(2024, 2, 10), 150}, {fin, 162.35}}));
    const QList<double> cumul{1080, 1280.1, 1285.1, 1284.1, 1244.05, 1244.05, 1256.4};
    ASSERT_EQ(g.series[0].points.size(), cumul.size());
    for (int i = 0; i < cumul.size(); ++i)
        EXPECT_DOUBLE_EQ(g.series[0].points[i].solde, cumul[i]) << i;
    EXPECT_DOUBLE_EQ(g.mini, 50);
    EXPECT_DOUBLE_EQ(g.maxi, 1285.1);
    // One post: its series alone, the minimum from its own first balance.
    const GraphTreso a = ConstruireGraphTreso(md, QStringLiteral("A"), debut, fin);
    ASSERT_EQ(a.series.size(), 1);
    EXPECT_DOUBLE_EQ(a.mini, 1030);
    EXPECT_DOUBLE_EQ(a.maxi, 1235.1);
}

} // namespace
