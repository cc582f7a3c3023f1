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

namespace {

TEST(ListeReglementEffectues, PaymentsOfTheYearWithDepositsAndCreditNotes) {
    Reglements r;
    TMdListeReglement md;
    r.document("FA-2024-0001", {{120}}); // paid: its own payment
    r.document("FA-2024-0002", {{100}}); // partly paid: dated by its latest payment
    r.document("FA-2024-0003", {{80}});  // paid by a credit note only: not listed
    r.document("FA-2024-0004", {{300}}); // a deposit cashed, not paid yet
    r.document("FA-2024-0005", {{150}}); // paid by its deposit alone
    ExecuterSql(
        "UPDATE FACTDEV SET DF_REGLEE = 'T', DF_DATE_REGLEE = '2024-03-10' WHERE DF_NUM IN ('FA-2024-0001', "
        "'FA-2024-0003')");
    ExecuterSql("UPDATE FACTDEV SET ENTITE_RAISOC = 'L''Atelier' WHERE DF_NUM = 'FA-2024-0002'");
    r.recu(1, "FA-2024-0001", 100);
    r.recu(2, "FA-2024-0002", 15);
    r.recu(4, "FA-2024-0002", 25);
    ExecuterSql("UPDATE RECETTE SET RC_DATE = '2024-03-12' WHERE ID = 4");
    for (const char* avoir :
         {"'FA-2024-0001', 'AV-0001', 'T', 20, 20", "'FA-2024-0003', 'AV-0002', 'T', 80, 80"})
        ExecuterSql(QStringLiteral("INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, DF_RBT, MNT_AVOIR, "
                                   "MNT_REMBOURSE) VALUES ('CL001', %1)")
                        .arg(QString::fromLatin1(avoir)));
    ExecuterSql(
        "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, DF_REGLEE, DF_VALIDE, "
        "DF_ANNULEE, ID_EXERCICE) VALUES ('AC-0001', 'CL001', 'FA-2024-0004', '2024-03-02', 90, 'T', 'T', "
        "'F', 1)");
    r.recu(3, "AC-0001", 90, "AC");
    ExecuterSql(
        "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, DF_REGLEE, DF_VALIDE, "
        "DF_ANNULEE, ID_EXERCICE) VALUES ('AC-0002', 'CL001', 'FA-2024-0005', '2024-03-03', 150, 'T', 'T', "
        "'F', 1)");
    r.recu(5, "AC-0002", 150, "AC");
    ExecuterSql(
        "UPDATE FACTDEV SET DF_REGLEE = 'T', DF_DATE_REGLEE = '2024-03-03' WHERE DF_NUM = 'FA-2024-0005'");
    ExecuterSql("UPDATE RECETTE SET ENTITE_RAISOC = 'Atelier Lune'");

    const auto t = md.OuvrirEffectues(1, QStringLiteral("TOUTES"));
    QStringList l;
    TSQuery& f = *md.CdsRgltEff;
    for (f.First(); !f.Eof(); f.Next())
        l << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(f.FieldByName(QStringLiteral("DF_NUM")).AsString(),
                      f.FieldByName(QStringLiteral("RC_DATE")).AsDate().toString(Qt::ISODate))
                 .arg(f.FieldByName(QStringLiteral("DF_TOT_FACT")).AsFloat())
                 .arg(f.FieldByName(QStringLiteral("DF_MNT_REGLE")).AsFloat())
                 .arg(f.FieldByName(QStringLiteral("DF_MNT_AVOIR_FACT")).AsFloat());
    EXPECT_EQ(l, QStringList({"FA-2024-0002|2024-03-12|100|40|0", "FA-2024-0001|2024-03-10|120|100|20"}));
    EXPECT_DOUBLE_EQ(t.facture, 220);
    EXPECT_DOUBLE_EQ(t.reglements(), 140);
    EXPECT_DOUBLE_EQ(t.avoirs(), 20);
    EXPECT_DOUBLE_EQ(t.total(), 160);
    // every deposit cashed, its invoice paid or not, with its invoice's total
    QStringList acomptes;
    TSQuery& a = *md.CdsRgltAcpt;
    for (a.First(); !a.Eof(); a.Next())
        acomptes << QStringLiteral("%1|%2|%3|%4")
                        .arg(a.FieldByName(QStringLiteral("DF_NUM")).AsString(),
                             a.FieldByName(QStringLiteral("DF_FACT_ASS")).AsString())
                        .arg(a.FieldByName(QStringLiteral("DF_TOT_FACT")).AsFloat())
                        .arg(a.FieldByName(QStringLiteral("DF_MNT_REGLE")).AsFloat());
    EXPECT_EQ(acomptes, QStringList({"AC-0001|FA-2024-0004|300|90", "AC-0002|FA-2024-0005|150|150"}));
    EXPECT_DOUBLE_EQ(t.acomptes, 240);

    // one entity; a deposit stays once its invoice is paid
    EXPECT_DOUBLE_EQ(md.OuvrirEffectues(1, QStringLiteral("L'Atelier")).reglements(), 40);
    EXPECT_TRUE(md.CdsRgltAcpt->IsEmpty());
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T' WHERE DF_NUM = 'FA-2024-0004'");
    EXPECT_DOUBLE_EQ(md.OuvrirEffectues(1, QStringLiteral("TOUTES")).acomptes, 240);
}

} // namespace
