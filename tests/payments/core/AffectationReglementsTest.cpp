#include "payments/core/AffectationReglements.h"
#include "payments/core/ReglementsFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Affectation : Reglements {
    TClientDataSet& cdsRglt() { return central.Cds(QStringLiteral("CdsRgltRecette")); }

    // The waiting payments listed for the invoice, the amounts typed against them in list order
    // (largest waiting payment first), then "Encaisser".
    TAffectationReglements::Resultat affecter(const char* num, std::vector<double> montants,
                                              std::vector<bool> reponses = {}) {
        TAffectationReglements a(cdsRecette(), cdsRglt(), TAffectationReglements::Facture,
                                 QStringLiteral("FA"), {}, QString::fromLatin1(num), QStringLiteral("CL001"));
        a.Remplir();
        TClientDataSet& l = cdsRglt();
        l.First();
        for (double m : montants) {
            l.Edit();
            l.FieldByName(QStringLiteral("MNT_RGLT_AFF")).SetValue(m);
            l.Post();
            l.Next();
        }
        MessageSeam::clear();
        for (bool r : reponses)
            MessageSeam::queueAnswer(r);
        return a.Encaisser();
    }
    // "montant:DF_NUM" of the client's RECETTE rows, largest first.
    static QString recettes() {
        return texte(
            QStringLiteral("SELECT LIST(M || ':' || DF_NUM, ' ') FROM (SELECT CAST(RC_MONTANT AS "
                           "NUMERIC(18, 2)) AS M, DF_NUM FROM RECETTE ORDER BY RC_MONTANT DESC, DF_NUM)"));
    }
};

TEST(AffectationReglements, AllocatedInCents_ReceiptsAndWhatStaysWaiting) {
    struct Cas {
        const char* nom;
        double total;
        std::vector<double> attente;
        std::vector<double> affecte;
        TAffectationReglements::Resultat resultat;
        const char* recettes;
        const char* reglee;
        const char* erreur;
    } table[] = {
        {"a third of 100.00",
         100,
         {100.00},
         {33.33},
         TAffectationReglements::Resultat::Affecte,
         "66.67:TEMPO 33.33:FA-2024-0001",
         "F",
         ""},
        {"0.10 and 0.20 settle 0.30",
         0.30,
         {0.10, 0.20},
         {0.20, 0.10},
         TAffectationReglements::Resultat::Affecte,
         "0.20:FA-2024-0001 0.10:FA-2024-0001",
         "T",
         ""},
        {"one cent over the rest",
         0.30,
         {0.20, 0.20},
         {0.20, 0.11},
         TAffectationReglements::Resultat::Reste,
         "0.20:TEMPO 0.20:TEMPO",
         "F",
         "Le montant affecté est supérieur au montant déjà réglé ou à régler, veuillez vérifier votre "
         "saisie"},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        Affectation a;
        a.document("FA-2024-0001", {{c.total}});
        int id = 0;
        for (double m : c.attente)
            a.recu(++id, "TEMPO", m);
        a.preparer("FA-2024-0001", c.total, c.total);
        EXPECT_EQ(a.affecter("FA-2024-0001", c.affecte), c.resultat);
        EXPECT_EQ(Affectation::recettes(), QString::fromLatin1(c.recettes));
        EXPECT_EQ(Affectation::texte(QStringLiteral("SELECT DF_REGLEE || DF_VALIDE FROM FACTDEV")),
                  QString::fromLatin1(c.reglee) + QLatin1Char('T'));
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).join(QString()), QString::fromUtf8(c.erreur));
    }
}

TEST(AffectationReglements, TheRemainderKeepsTheWaitingPaymentsDateModeAndItsOwnNumber) {
    Affectation a;
    a.document("FA-2024-0001", {{100}});
    a.recu(5, "TEMPO", 100);
    a.preparer("FA-2024-0001", 100, 100);
    ASSERT_EQ(a.affecter("FA-2024-0001", {60}), TAffectationReglements::Resultat::Affecte);
    EXPECT_EQ(
        Affectation::texte(
            QStringLiteral("SELECT RC_REF || '|' || RC_NATURE FROM RECETTE WHERE DF_NUM = 'FA-2024-0001'")),
        QStringLiteral("Facture N°FA-2024-0001|Règlement N°5 - Client : CL001 - Facture : FA-2024-0001"));
    EXPECT_EQ(Affectation::texte(QStringLiteral(
                  "SELECT RC_REF || '|' || RC_PAIEMENT || '|' || CAST(RC_DATE AS "
                  "DATE) || '|' || IIF(ID > 5, 'T', 'F') FROM RECETTE WHERE DF_NUM = 'TEMPO'")),
              QStringLiteral("Reglement en attente affectation|CHQ|2024-03-05|T"));
}

TEST(AffectationReglements, ALeftWaitingPaymentIsAskedAndADeclineWritesNothing) {
    Affectation a;
    a.document("FA-2024-0001", {{100}});
    a.recu(1, "TEMPO", 40);
    a.recu(2, "TEMPO", 30);
    a.preparer("FA-2024-0001", 100, 100);
    EXPECT_EQ(a.affecter("FA-2024-0001", {40}, {false}), TAffectationReglements::Resultat::Reste);
    EXPECT_EQ(Affectation::recettes(), QStringLiteral("40.00:TEMPO 30.00:TEMPO"));
    EXPECT_EQ(a.affecter("FA-2024-0001", {40}, {true}), TAffectationReglements::Resultat::Affecte);
    EXPECT_EQ(Affectation::recettes(), QStringLiteral("40.00:FA-2024-0001 30.00:TEMPO"));
}

TEST(AffectationReglements, AnAmountAboveItsWaitingPaymentIsRefusedOnEntry) {
    Affectation a;
    a.document("FA-2024-0001", {{100}});
    a.recu(1, "TEMPO", 10);
    a.preparer("FA-2024-0001", 100, 100);
    TAffectationReglements af(a.cdsRecette(), a.cdsRglt(), TAffectationReglements::Facture,
                              QStringLiteral("FA"), {}, QStringLiteral("FA-2024-0001"),
                              QStringLiteral("CL001"));
    af.Remplir();
    TClientDataSet& l = a.cdsRglt();
    l.Edit();
    l.FieldByName(QStringLiteral("MNT_RGLT_AFF")).SetValue(10.01);
    MessageSeam::clear();
    EXPECT_THROW(l.Post(), EAbort);
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{QStringLiteral("Le montant affecté est supérieur au montant du règlement effectué par "
                                   "votre client, veuillez vérifier votre saisie")});
    l.Cancel();
}

// The client's own deposit of that amount: another client's unpaid deposit of the same amount is
// neither taken without a word nor offered (the client's money never settles another's invoice).
TEST(AffectationReglements, AWaitingDepositPaymentSettlesTheOneDepositOfItsAmount) {
    Affectation a;
    a.document("FA-2024-0001", {{200}});
    ExecuterSql(
        "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, DF_REGLEE, DF_VALIDE, "
        "DF_ANNULEE, ID_EXERCICE) VALUES ('AC-0001', 'CL001', 'FA-2024-0001', '2024-03-02', 50, 'F', 'T', "
        "'F', 1)");
    ExecuterSql(
        "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, DF_REGLEE, DF_VALIDE, "
        "DF_ANNULEE, ID_EXERCICE) VALUES ('AC-0002', 'CL002', 'FA-2024-0009', '2024-03-05', 50, 'F', 'T', "
        "'F', 1)");
    a.recu(1, "TEMPO_ACPT", 50, "AC");
    a.preparer("FA-2024-0001", 200, 200);
    ASSERT_EQ(a.affecter("FA-2024-0001", {50}), TAffectationReglements::Resultat::Affecte);
    EXPECT_EQ(Affectation::texte(QStringLiteral(
                  "SELECT DF_REGLEE || RECETTE_ID || DF_FACT_ASS FROM FACTACT WHERE DF_NUM = 'AC-0001'")),
              QStringLiteral("T1FA-2024-0001"));
    EXPECT_EQ(Affectation::recettes(), QStringLiteral("50.00:AC-0001"));
    EXPECT_EQ(Affectation::texte(QStringLiteral("SELECT DF_REGLEE FROM FACTACT WHERE DF_NUM = 'AC-0002'")),
              QStringLiteral("F"));
}

} // namespace
