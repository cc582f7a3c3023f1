// REGLEMENT_TS: a tourist-tax declaration recorded all or nothing, its refusals, and two posts
// declaring overlapping periods at once.
#include "ProcTestSupport.h"
#include "platform/data/FirebirdDriver.h"

#include <QDate>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

QVariantMap declaration(const char* du, const char* au, const char* paye, double ts, double add) {
    return {{"PERIODE_DU", QDate::fromString(du, Qt::ISODate).startOfDay(Qt::UTC)},
            {"PERIODE_AU", QDate::fromString(au, Qt::ISODate).startOfDay(Qt::UTC)},
            {"DATE_RGLT", QDate::fromString(paye, Qt::ISODate).startOfDay(Qt::UTC)},
            {"NUITEES_ADULTES", 12},
            {"NUITEES_MOINS_18", 3},
            {"NUITEES_SAISONNIERS", 0},
            {"NUITEES_URGENCES", 1},
            {"NUITEES_AUTRES_EXO", 2},
            {"MONTANT_TS", ts},
            {"MNT_TAXE_ADD", add},
            {"MNT_TOTAL", ts + add},
            {"ID_EXERCICE", 1},
            {"ENTITE_RAISOC", "Gîte des Lavandes"},
            {"AC_REF", "Reversement Taxe de Séjour"},
            {"AC_NATURE", QStringLiteral("Reversement Taxe de Séjour période : %1-%2").arg(du, au)},
            {"RBA_NOM", "Compte courant"},
            {"AC_PAIEMENT", "VIR"}};
}

struct ReglementTs : ::testing::Test {
    ProcDb t;
    void SetUp() override {
        t.exec("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE) VALUES (1, '2024-01-01', "
               "'2024-12-31', "
               "'F')");
        // The documents of the first quarter: which are paid over.
        const char* const documents[] = {
            "('F1', 'FA', 'T', '2024-02-10', 20, 2)", // paid in the period
            "('A1', 'AV', 'T', '2024-03-05', 4, 0)",  // a credit note paid in the period
            "('F2', 'FA', 'F', '2024-02-11', 9, 0)",  // not paid
            "('F3', 'FA', 'T', '2024-04-02', 9, 0)",  // paid after the period
            "('F4', 'FA', 'T', '2024-02-12', 0, 0)",  // no tax
        };
        for (const char* d : documents)
            t.exec(QStringLiteral("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, REGLEE, DATE_RGLT, MNT_TOT_TS, "
                                  "MNT_TAXE_ADITIONNELLE, ID_EXERCICE) VALUES %1")
                       .arg(QString::fromLatin1(d).chopped(1) + QStringLiteral(", 1)")));
    }
    int nb(const char* table) {
        return t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
};

TEST_F(ReglementTs, RecordsTheDeclarationItsNumbersItsExpensesAndTheDocumentsPaidOver) {
    t.call("REGLEMENT_TS", declaration("2024-01-01", "2024-03-31", "2024-04-15", 16, 2));
    const auto r =
        t.rows("SELECT ID, CAST(DATE_RGLT AS DATE), MNT_TAXE_SEJOUR, MNT_TAXE_ADD, ID_AC_TS, ID_MNT_TAXE_ADD "
               "FROM RGLT_TAXE_SEJOUR");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toInt(), 1);
    EXPECT_EQ(r[0][1].toDate(), QDate(2024, 4, 15));
    EXPECT_EQ(r[0][2].toDouble(), 16);
    EXPECT_EQ(r[0][3].toDouble(), 2);
    const auto detail =
        t.rows("SELECT NUITEES_ADULTES, NUITEES_MOINS_18, NUITEES_URGENCES, NUITEES_AUTRES_EXO, "
               "MONTANT_TS, MONTANT_TAXE_ADD FROM RGLT_TAXE_SEJOUR_DETAIL");
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_EQ((std::vector<int>{detail[0][0].toInt(), detail[0][1].toInt(), detail[0][2].toInt(),
                                detail[0][3].toInt()}),
              (std::vector<int>{12, 3, 1, 2}));
    // One expense per tax, linked, dated on the payment, with what the dialog gave.
    const auto achats =
        t.rows("SELECT A.ID, A.AC_MONTANT, A.AC_TYPE_DEP, A.AC_REF, A.AC_PAIEMENT, A.RBA_NOM, "
               "CAST(A.AC_DATE AS DATE), A.ENTITE_RAISOC FROM ACHAT A ORDER BY A.AC_MONTANT DESC");
    ASSERT_EQ(achats.size(), 2u);
    EXPECT_EQ(achats[0][0], r[0][4]);
    EXPECT_EQ(achats[1][0], r[0][5]);
    EXPECT_EQ(achats[0][1].toDouble(), 16);
    for (const auto& a : achats) {
        EXPECT_EQ(a[2].toString().trimmed(), "TAXE SEJ");
        EXPECT_EQ(a[3].toString(), "Reversement Taxe de Séjour");
        EXPECT_EQ(a[4].toString(), "VIR");
        EXPECT_EQ(a[5].toString(), "Compte courant");
        EXPECT_EQ(a[6].toDate(), QDate(2024, 4, 15));
        EXPECT_EQ(a[7].toString(), "Gîte des Lavandes");
    }
    EXPECT_EQ(t.scalar("SELECT LIB_TYP_DEP FROM TYPE_DEPENSE WHERE CODE_TYP_DEP = 'TAXE SEJ'").toString(),
              "Reversement taxe de séjour");
    QStringList reversees;
    for (const auto& d : t.rows("SELECT TRIM(DF_NUM) FROM TAXE_SEJOUR WHERE REVERSEE = 'T' ORDER BY DF_NUM"))
        reversees << d[0].toString();
    EXPECT_EQ(reversees, QStringList({"A1", "F1"}));

    // A tax of zero books no expense; the next declaration takes the next number.
    t.call("REGLEMENT_TS", declaration("2024-04-01", "2024-06-30", "2024-07-10", 9, 0));
    EXPECT_EQ(t.scalar("SELECT MAX(ID) FROM RGLT_TAXE_SEJOUR").toInt(), 2);
    EXPECT_EQ(nb("ACHAT"), 3);
    EXPECT_TRUE(t.scalar("SELECT ID_MNT_TAXE_ADD FROM RGLT_TAXE_SEJOUR WHERE ID = 2").isNull());
}

TEST_F(ReglementTs, RefusesAPeriodSharingADayAndAPaymentOutsideTheYear) {
    t.call("REGLEMENT_TS", declaration("2024-01-01", "2024-03-31", "2024-04-15", 16, 2));
    const struct {
        const char* du;
        const char* au;
        const char* paye;
        const char* texte;
    } cas[] = {
        {"2024-03-31", "2024-06-30", "2024-07-10", "comprises dans une déclaration déjà existante"},
        {"2023-12-01", "2024-01-01", "2024-02-10", "comprises dans une déclaration déjà existante"},
        {"2024-04-01", "2024-06-30", "2025-01-03", "comprise dans la période de l'exercice comptable"},
    };
    for (const auto& c : cas) {
        try {
            t.call("REGLEMENT_TS", declaration(c.du, c.au, c.paye, 5, 1));
            ADD_FAILURE() << c.du << " recorded";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.texte))) << e.what();
        }
        // Nothing of it stays.
        EXPECT_EQ(nb("RGLT_TAXE_SEJOUR"), 1) << c.du;
        EXPECT_EQ(nb("RGLT_TAXE_SEJOUR_DETAIL"), 1) << c.du;
        EXPECT_EQ(nb("ACHAT"), 2) << c.du;
    }
}

// Two posts declaring overlapping periods at once: the second waits for the first and is refused.
TEST_F(ReglementTs, TwoPostsAtOnceRecordOneDeclaration) {
    auto premier = t.autre();
    auto second = t.autre();
    const auto executer = [](FbDriver::FbConnection& c, const QVariantMap& d) {
        // The procedure's inputs by name.
        const QString sql =
            QStringLiteral("EXECUTE PROCEDURE REGLEMENT_TS(:AC_NATURE, :AC_PAIEMENT, :AC_REF, :DATE_RGLT, "
                           ":ENTITE_RAISOC, :ID_EXERCICE, :MNT_TAXE_ADD, :MNT_TOTAL, :MONTANT_TS, "
                           ":NUITEES_ADULTES, :NUITEES_AUTRES_EXO, :NUITEES_MOINS_18, :NUITEES_SAISONNIERS, "
                           ":NUITEES_URGENCES, :PERIODE_AU, :PERIODE_DU, :RBA_NOM)");
        auto st = c.prepare(sql);
        for (auto it = d.begin(); it != d.end(); ++it)
            st->setParam(it.key(), it.value());
        st->execute();
    };
    premier->startTransaction();
    executer(*premier, declaration("2024-01-01", "2024-03-31", "2024-04-15", 16, 2));
    QString refus;
    std::thread autrePoste([&] {
        try {
            executer(*second, declaration("2024-02-01", "2024-04-30", "2024-05-02", 7, 0));
        } catch (const std::exception& e) {
            refus = QString::fromUtf8(e.what());
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    premier->commit();
    autrePoste.join();
    EXPECT_FALSE(refus.isEmpty());
    EXPECT_EQ(nb("RGLT_TAXE_SEJOUR"), 1);
    EXPECT_EQ(t.scalar("SELECT CAST(PERIODE_DU AS DATE) FROM RGLT_TAXE_SEJOUR").toDate(), QDate(2024, 1, 1));
}

} // namespace
