#include "payments/core/MListeReglement.h"
#include "payments/core/ReglementsFixture.h"

#include <gtest/gtest.h>

namespace {

// Unpaid invoices of two entities and two years, a deposit on one, a tourist tax on another.
struct Attente : Reglements {
    TMdListeReglement md;
    Attente() {
        document("FA-2024-0001", {{120}});
        document("FA-2024-0002", {{80}});
        document("FA-2023-0009", {{50}});
        document("FA-2024-0003", {{200}});
        document("FA-2024-0004", {{999}}); // paid: not listed
        ExecuterSql("UPDATE FACTDEV SET ENTITE_RAISOC = 'L''Atelier' WHERE DF_NUM = 'FA-2024-0002'");
        ExecuterSql(
            "UPDATE FACTDEV SET ID_EXERCICE = 0, DF_DATE = '2023-11-02' WHERE DF_NUM = 'FA-2023-0009'");
        ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T' WHERE DF_NUM = 'FA-2024-0004'");
        ExecuterSql(
            "INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS, MNT_TAXE_ADITIONNELLE, "
            "REGLEE) VALUES ('FA-2024-0001', 'FA', 1, 4.4, 0.44, 'F')");
        recu(1, "FA-2024-0001", 20.5);
        ExecuterSql("INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, DF_REGLEE, "
                    "DF_VALIDE, DF_ANNULEE, ID_EXERCICE) VALUES ('AC-0001', 'CL001', 'FA-2024-0003', "
                    "'2024-03-02', 60, 'F', 'T', 'F', 1)");
    }
    // "number:type:amount/paid/waiting" of the list, in its order.
    QString lignes() {
        QStringList l;
        TSQuery& q = *md.TblFactures;
        for (q.First(); !q.Eof(); q.Next())
            l << QStringLiteral("%1:%2:%3/%4/%5")
                     .arg(q.FieldByName(QStringLiteral("DF_NUM")).AsString(),
                          q.FieldByName(QStringLiteral("DF_TYPE_LIB")).AsString())
                     .arg(q.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat())
                     .arg(q.FieldByName(QStringLiteral("DF_DEJA_REGLE")).AsFloat())
                     .arg(q.FieldByName(QStringLiteral("DF_RESTE")).AsFloat());
        return l.join(QLatin1Char(' '));
    }
};

TEST(ListeReglementAttente, InvoicesOfEarlierYearsDepositsAndTouristTax_FiguresAndTotals) {
    Attente a;
    const auto t = a.md.OuvrirAttente(1, QStringLiteral("TOUTES"));
    EXPECT_EQ(a.lignes(),
              QStringLiteral("FA-2023-0009:Facture:50/0/50 FA-2024-0001:Facture:124.84/20.5/104.34 "
                             "FA-2024-0002:Facture:80/0/80 FA-2024-0003:Facture:200/0/200 "
                             "AC-0001:Acompte:60/0/60"));
    // the totals are the sums of the rows, to the cent
    EXPECT_DOUBLE_EQ(t.montant, 50 + 124.84 + 80 + 200 + 60);
    EXPECT_DOUBLE_EQ(t.regle, 20.5);
    EXPECT_DOUBLE_EQ(t.reste, 514.84 - 20.5);
    a.md.TblFactures->First();
    EXPECT_EQ(a.md.TblFactures->FieldByName(QStringLiteral("DF_REF")).AsString(),
              QStringLiteral("Travaux FA-2023-0009"));
    ASSERT_TRUE(a.md.TblFactures->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-0001")));
    EXPECT_EQ(a.md.TblFactures->FieldByName(QStringLiteral("DF_REF")).AsString(),
              QStringLiteral("Facture acompte sur facture N° FA-2024-0003"));
}

TEST(ListeReglementAttente, AnEntityWithAnApostropheAndADepositLeavingWithItsPaidInvoice) {
    Attente a;
    const auto t = a.md.OuvrirAttente(1, QStringLiteral("L'Atelier"));
    EXPECT_EQ(a.lignes(), QStringLiteral("FA-2024-0002:Facture:80/0/80"));
    EXPECT_DOUBLE_EQ(t.reste, 80);
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T' WHERE DF_NUM = 'FA-2024-0003'");
    a.md.OuvrirAttente(1, QStringLiteral("Atelier Lune"));
    EXPECT_EQ(a.lignes(),
              QStringLiteral("FA-2023-0009:Facture:50/0/50 FA-2024-0001:Facture:124.84/20.5/104.34"));
    // an empty list: zero totals
    const auto vide = a.md.OuvrirAttente(1, QStringLiteral("Personne"));
    EXPECT_EQ(a.lignes(), QString());
    EXPECT_EQ(vide.montant, 0);
    EXPECT_EQ(vide.reste, 0);
}

} // namespace
