#include "deposits/core/AcomptesFixture.h"

#include <gtest/gtest.h>

namespace {

QString val(const char* sql) {
    return ValeurSql(QString::fromUtf8(sql)).toString();
}

// The invoice FA1 of 1000 with its unpaid deposit AC-1 of 300, cashed through the window's rules.
struct CaisseAcompte : Acomptes {
    CaisseAcompte() {
        document("FA1", {{1000}});
        acompte("AC-1", "FA1", 300, "T");
        ExecuterSql("EXECUTE PROCEDURE MAJ_ACOMPTE_FACTURE('FA1')");
    }
    std::optional<double> encaisser(TEncaissementAcompte& e, bool oui = true) {
        MessageSeam::clear();
        TEncaissementAcompte::Questions q;
        q.horsExercice = [oui] { return oui; };
        q.factureReglee = [oui] { return oui; };
        return e.Encaisser(q);
    }
    // FACTACT, RECETTE, FACTDEV (FA1), CLI_AVOIR and ACHAT as one text each.
    static QString lignes() {
        return val("SELECT LIST(DF_NUM || ':' || CAST(DF_MONTANT AS INTEGER) || DF_REGLEE || DF_VALIDE || "
                   "':' || "
                   "RECETTE_ID, ',') FROM (SELECT * FROM FACTACT ORDER BY DF_NUM)") +
               QStringLiteral(" | ") +
               val("SELECT LIST(ID || ':' || DF_NUM || ':' || CAST(RC_MONTANT AS INTEGER) || ':' || "
                   "RC_TYP_REC, ',') "
                   "FROM (SELECT * FROM RECETTE ORDER BY ID)") +
               QStringLiteral(" | ") +
               val("SELECT DF_REGLEE || ':' || CAST(COALESCE(DF_ACOMPTE, 0) AS INTEGER) FROM FACTDEV WHERE "
                   "DF_NUM "
                   "= 'FA1'") +
               QStringLiteral(" | ") +
               val("SELECT LIST(DF_AVOIR || ':' || CAST(MNT_REMBOURSE AS INTEGER) || DF_RBT, ',') FROM "
                   "(SELECT * "
                   "FROM CLI_AVOIR ORDER BY DF_AVOIR)") +
               QStringLiteral(" | ") +
               val("SELECT LIST(DF_NUM_AV || ':' || CAST(AC_MONTANT AS INTEGER) || ':' || DF_NUM_RBT, ',') "
                   "FROM "
                   "(SELECT * FROM ACHAT WHERE AC_TYPE_DEP = 'AVOIR' ORDER BY ID)");
    }
};

} // namespace

TEST(EncaissementAcompte, CreditNotesAreUsedInListOrderUntilTheAmountIsUsedUp) {
    const std::vector<AvoirOuvert> deux = {{"FA0", "AV1", 100}, {"FA0", "AV2", 50}};
    struct Cas {
        double montant;
        std::vector<UsageAvoir> attendu;
    };
    const Cas cas[] = {
        {120, {{"FA0", "AV1", 100, true}, {"FA0", "AV2", 20, false}}},
        {150, {{"FA0", "AV1", 100, true}, {"FA0", "AV2", 50, true}}},
        {400, {{"FA0", "AV1", 100, true}, {"FA0", "AV2", 50, true}}},
        {60, {{"FA0", "AV1", 60, false}}},
        {0, {}},
        {-20, {}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RepartirAvoirs(deux, c.montant), c.attendu) << c.montant;
}

TEST(EncaissementAcompte, TheCashInWritesEveryRowInOneTransaction) {
    CaisseAcompte f;
    Reglements::avoir("AV1", "FA0", 100);
    Reglements::avoir("AV2", "FA0", 50);
    f.recetteAcompte("AC-1", "FA1", 120, 1000);
    TEncaissementAcompte e(f.cdsRecette(), f.cdsAvoir(), true);
    e.Preparer();
    ASSERT_TRUE(e.AvoirsSelectionnables());
    f.cocher({true, true});
    ASSERT_EQ(f.encaisser(e), 120);
    // Paying less than asked lowers the deposit to what was cashed; the credit notes: the first
    // in full, the second for 20; one expense row each, under its own identifier.
    const QString id = val("SELECT ID FROM RECETTE");
    EXPECT_EQ(CaisseAcompte::lignes(),
              QStringLiteral("AC-1:120TT:%1 | %1:AC-1:120:RECETTE | F:120 | AV1:100T,AV2:20F | "
                             "AV1:100:AC-1,AV2:20:AC-1")
                  .arg(id));
    EXPECT_EQ(val("SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'AV1'") +
                  val("SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'AV2'"),
              "TF");
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(DISTINCT ID) FROM ACHAT"), 2);
    // No commission row for the mode: no commission and no message about one.
    EXPECT_FALSE(shownContains(MessageSeam::Kind::Info, QStringLiteral("commission")));
}

TEST(EncaissementAcompte, TheInvoicesTotalBoundsTheCashIn) {
    CaisseAcompte f;
    Reglements::recu(5, "FA1", 700);
    // 700 paid already: 300 completes the invoice, which becomes paid once confirmed.
    f.recetteAcompte("AC-1", "FA1", 310, 1000);
    TEncaissementAcompte e(f.cdsRecette(), f.cdsAvoir(), true);
    e.Preparer();
    EXPECT_EQ(f.encaisser(e), std::nullopt);
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Erreur, QStringLiteral("est supérieur au montant de la facture")));
    EXPECT_EQ(e.ControleAFocaliser(), "EdRcMontant");
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM RECETTE WHERE TYPE_DF = 'AC'"), 0);

    f.saisir({{"RC_MONTANT", 300.0}});
    EXPECT_EQ(f.encaisser(e, false), std::nullopt); // "no" to the invoice becoming paid
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM RECETTE WHERE TYPE_DF = 'AC'"), 0);
    EXPECT_EQ(f.encaisser(e), 300);
    EXPECT_EQ(val("SELECT DF_REGLEE || DF_VALIDE || DF_TYPE_PAIEMENT FROM FACTDEV WHERE DF_NUM = 'FA1'"),
              "TTCHQ");
}

TEST(EncaissementAcompte, AStandAloneDepositIsNotBoundedByAnInvoice) {
    CaisseAcompte f;
    Acomptes::acompte("AC-2", "NUM_TEMPO", 5000, "T", "F", "F", "M");
    Reglements::avoir("AV1", "FA0", 100);
    f.recetteAcompte("AC-2", "NUM_TEMPO", 4000, 0);
    TEncaissementAcompte e(f.cdsRecette(), f.cdsAvoir(), true);
    e.Preparer();
    f.cocher({true});
    // Below the credit note: the credit note is used for the amount, although no invoice total.
    f.saisir({{"RC_MONTANT", 60.0}});
    ASSERT_EQ(f.encaisser(e), 60);
    EXPECT_EQ(val("SELECT CAST(DF_MONTANT AS INTEGER) || DF_REGLEE FROM FACTACT WHERE DF_NUM = 'AC-2'"),
              "60T");
    EXPECT_EQ(val("SELECT CAST(MNT_REMBOURSE AS INTEGER) || DF_RBT FROM CLI_AVOIR"), "60F");
    EXPECT_EQ(val("SELECT CAST(AC_MONTANT AS INTEGER) || ':' || CAST(AC_DATE AS DATE) FROM ACHAT"),
              "60:2024-03-15");
}

TEST(EncaissementAcompte, ANewDepositIsNumberedInsideTheTransaction) {
    CaisseAcompte f;
    // The number shown was taken meanwhile: the next one free.
    Acomptes::acompte("AC-00001", "FA1", 10, "T", "T");
    f.recetteAcompte("AC-00001", "FA1", 200, 1000);
    TEncaissementAcompte e(f.cdsRecette(), f.cdsAvoir(), true);
    e.Preparer();
    ASSERT_EQ(f.encaisser(e), 200);
    EXPECT_EQ(e.NumeroAcompte(), "AC-00002");
    EXPECT_EQ(val("SELECT CREATION || DESCRIPTION || CLI_CP FROM FACTACT WHERE DF_NUM = 'AC-00002'"),
              "AAcompte sur facture FA1");
    EXPECT_EQ(val("SELECT RC_REF FROM RECETTE"), "Acompte N°AC-00002");
    // 300 + 10 + 200
    EXPECT_EQ(val("SELECT CAST(DF_ACOMPTE AS INTEGER) FROM FACTDEV WHERE DF_NUM = 'FA1'"), "510");
}

TEST(EncaissementAcompte, AFailureLeavesNothingWrittenNorPending) {
    CaisseAcompte f;
    Reglements::avoir("AV1", "FA0", 100);
    ExecuterSql(
        "CREATE TRIGGER TST_REFUS_ACHAT FOR ACHAT ACTIVE BEFORE INSERT POSITION 99 AS BEGIN EXCEPTION "
        "TST_REFUS; END");
    f.recetteAcompte("AC-1", "FA1", 150, 1000);
    TEncaissementAcompte e(f.cdsRecette(), f.cdsAvoir(), true);
    e.Preparer();
    f.cocher({true});
    const QString avant = CaisseAcompte::lignes();
    EXPECT_ANY_THROW(f.encaisser(e));
    EXPECT_EQ(CaisseAcompte::lignes(), avant);
    EXPECT_FALSE(MdBaseFactDev->Requete(QStringLiteral("QrNewRecette")).UpdatesPending());
    EXPECT_FALSE(MdBaseFactDev->Requete(QStringLiteral("QrFactureAC")).UpdatesPending());
    // Once the cause is gone the same cash-in goes through, written once.
    ExecuterSql("DROP TRIGGER TST_REFUS_ACHAT");
    ASSERT_EQ(f.encaisser(e), 150);
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM RECETTE"), 1);
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM ACHAT"), 1);
}

// A commission for the mode: booked with the cash-in and told; when its own writing fails, the
// cash-in is kept and the error shown.
TEST(EncaissementAcompte, TheCommissionOfTheModeIsBookedWithTheCashIn) {
    for (const bool refusee : {false, true}) {
        CaisseAcompte f;
        ExecuterSql(
            "INSERT INTO COMMISSION_BQE (CODE, COMM_FIXE, COMM_FIXE_MNT, COMM_FIXE_UNITE, COMM_VARIABLE, "
            "FOU_CODE, TYPE_DEPENSE_COMM) VALUES ('CHQ', 'T', 1.5, 'M', 'F', 'F000001', 'FRAIS BQE')");
        if (refusee)
            ExecuterSql("CREATE TRIGGER TST_REFUS_COMMISSION FOR ACHAT ACTIVE BEFORE INSERT POSITION 99 AS "
                        "BEGIN IF (NEW.AC_NATURE = 'Commission bancaire') THEN EXCEPTION TST_REFUS; END");
        f.recetteAcompte("AC-1", "FA1", 300, 1000);
        TEncaissementAcompte e(f.cdsRecette(), f.cdsAvoir(), true);
        e.Preparer();
        ASSERT_EQ(f.encaisser(e), 300) << refusee;
        EXPECT_EQ(val("SELECT DF_REGLEE FROM FACTACT WHERE DF_NUM = 'AC-1'"), "T") << refusee;
        EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM RECETTE"), 1) << refusee;
        EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM ACHAT WHERE AC_NATURE = 'Commission bancaire'"),
                  refusee ? 0 : 1);
        if (refusee) {
            const QStringList erreurs = shownTexts(MessageSeam::Kind::Erreur);
            ASSERT_EQ(erreurs.size(), 1);
            EXPECT_TRUE(erreurs[0].startsWith(
                QStringLiteral("Une erreur s'est produite lors du calcul de la commission")));
        } else {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
                      QStringList{QStringLiteral(
                          "Une commission bancaire de 1,50 € a été ajouté dans le livre des dépenses")});
        }
    }
}

TEST(EncaissementAcompte, RefusalsNameTheirField) {
    CaisseAcompte f;
    struct Cas {
        const char* champ;
        QVariant valeur;
        const char* message;
        const char* controle;
    };
    const Cas cas[] = {
        {"RC_DATE", QVariant(), "Le champ \"<B>Date de réglement</B>\" est obligatoire", "EdDatePaiement"},
        {"RC_DATE", QDate(2024, 2, 1),
         "La date de paiement ne peut pas être antérieure à la date de la facture, veuillez vérifier votre "
         "saisie",
         "EdDatePaiement"},
        {"RC_PAIEMENT", QStringLiteral(" "), "Le champ \"<B>Mode de paiement</B>\" est obligatoire",
         "EdModePaiement"},
        {"RBA_NOM", QString(), "Le champ \"<B>Poste de trésorerie</B>\" est obligatoire", "EdBanque"},
        {"RC_MONTANT", 0.0, "Le champ \"<B>Montant du règlement</B>\" est obligatoire", "EdRcMontant"},
        {"RC_MONTANT", -50.0, "Le montant du règlement ne peut être négatif, veuillez vérifier votre saisie",
         "EdRcMontant"},
    };
    for (const Cas& c : cas) {
        f.recetteAcompte("AC-1", "FA1", 100, 1000);
        f.saisir({{c.champ, c.valeur}});
        TEncaissementAcompte e(f.cdsRecette(), f.cdsAvoir(), true);
        e.Preparer();
        EXPECT_EQ(f.encaisser(e), std::nullopt) << c.message;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(e.ControleAFocaliser(), QString::fromLatin1(c.controle));
    }
    // Outside the fiscal year: only after a "yes".
    f.recetteAcompte("AC-1", "FA1", 100, 1000);
    f.saisir({{"RC_DATE", QDate(2025, 1, 3)}});
    TEncaissementAcompte e(f.cdsRecette(), f.cdsAvoir(), true);
    e.Preparer();
    EXPECT_EQ(f.encaisser(e, false), std::nullopt);
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM RECETTE"), 0);
    // Cancelled: the pending receipt is gone, nothing written.
    e.AbandonnerRecette();
    EXPECT_TRUE(f.cdsRecette().IsEmpty());
    EXPECT_EQ(val("SELECT DF_REGLEE FROM FACTACT WHERE DF_NUM = 'AC-1'"), "F");
}
