#include "payments/core/EncaissementFacture.h"
#include "payments/core/ReglementsFixture.h"
#include "payments/core/SelectionListe.h"
#include "settings/objects/TPrefixe.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// --- the decision

// The decision's boxes recorded and answered by the test, without a database.
struct SeamBoites {
    SeamBoites() { MessageSeam::install(); }
    ~SeamBoites() { MessageSeam::uninstall(); }
};

struct CasDecision {
    const char* nom;
    MontantsEncaissement m;
    int inferieur;
    int superieur;
    std::optional<DecisionEncaissement> attendu;
    const char* erreur = "";
};

DecisionEncaissement cas(int n, double remise = 0, double taux = 0, double avoir = 0, double plafond = 0,
                         std::optional<double> montant = std::nullopt) {
    return {n, remise, taux, avoir, plafond, montant};
}

TEST(DeciderEncaissement, EachAmountAndAnswerGivesItsCase) {
    SeamBoites seam;
    // montant, reste, avoir client, crédit coché, à couvrir, avoir coché
    const CasDecision table[] = {
        {"the rest exactly", {120, 120, 0, 0, 120, false}, 0, 0, cas(9)},
        {"less, partial payment", {50, 120, 0, 0, 120, false}, kChoixPaiementPartiel, 0, cas(7)},
        {"less, discount of the gap", {100, 120, 0, 0, 120, false}, kChoixRemise, 0, cas(8, 20)},
        {"less, early-payment discount", {114, 120, 0, 0, 120, false}, kChoixEscompte, 0, cas(11, 0, 5)},
        {"less, corrected", {100, 120, 0, 0, 120, false}, kChoixCorriger, 0, std::nullopt},
        {"more, credit note of the excess",
         {130.5, 120, 0, 0, 120, false},
         0,
         kChoixAvoir,
         cas(10, 0, 0, 10.5)},
        {"more, corrected", {130, 120, 0, 0, 120, false}, 0, kChoixCorriger, std::nullopt},
        {"the client's credit counts as expected money", {150, 120, 30, 0, 120, false}, 0, 0, cas(9)},
        {"money and credit notes cover the rest", {40, 40, 0, 80, 120, true}, 0, 0, cas(5)},
        {"money and credit notes short, partial",
         {20, 40, 0, 80, 120, true},
         kChoixPaiementPartiel,
         0,
         cas(4)},
        {"money and credit notes short, no discount",
         {20, 40, 0, 80, 120, true},
         kChoixRemise,
         0,
         std::nullopt,
         "Vous ne pouvez pas générer une remise globale sur cette facture"},
        {"money and credit notes short, no early-payment discount",
         {20, 40, 0, 80, 120, true},
         kChoixEscompte,
         0,
         std::nullopt,
         "Vous ne pouvez pas générer un escompte sur cette facture"},
        {"the rest in money, the credit notes only for what it leaves",
         {40, 40, 0, 100, 120, true},
         0,
         0,
         cas(6, 0, 0, 0, 80)},
        {"credit notes alone, short, partial", {0, 120, 0, 80, 120, true}, kChoixPaiementPartiel, 0, cas(1)},
        {"credit notes alone, short, no discount",
         {0, 120, 0, 80, 120, true},
         kChoixRemise,
         0,
         std::nullopt,
         "Vous ne pouvez pas générer un remise sur cette facture"},
        {"credit notes alone, exactly", {0, 120, 0, 120, 120, true}, 0, 0, cas(2)},
        {"credit notes alone, more: used up to the rest",
         {0, 120, 0, 150, 120, true},
         0,
         0,
         cas(3, 0, 0, 0, 120)},
        {"to the cent", {40.1, 40.1, 0, 0.2, 40.3, true}, 0, 0, cas(5)},
    };
    for (const CasDecision& c : table) {
        SCOPED_TRACE(c.nom);
        MessageSeam::clear();
        const auto d = DeciderEncaissement(c.m, {[&] { return c.inferieur; }, [&] { return c.superieur; }});
        if (c.attendu && d) {
            EXPECT_EQ(d->cas, c.attendu->cas);
            EXPECT_NEAR(d->remise, c.attendu->remise, 1e-9);
            EXPECT_NEAR(d->taux, c.attendu->taux, 1e-9);
            EXPECT_NEAR(d->avoir, c.attendu->avoir, 1e-9);
            EXPECT_NEAR(d->plafond, c.attendu->plafond, 1e-9);
            EXPECT_EQ(d->montant, c.attendu->montant);
        } else {
            EXPECT_EQ(d.has_value(), c.attendu.has_value());
        }
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).join(QString()), QString::fromUtf8(c.erreur));
    }
}

TEST(DeciderEncaissement, MoreMoneyThanTheCreditNotesLeave_AskedThenCut) {
    // 60 typed with 100 of credit notes for 120: confirmed, the money is cut to what the credit
    // notes leave, and the credit notes only cover the rest of it.
    const MontantsEncaissement m{60, 40, 0, 100, 120, true};
    SeamBoites seam;
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(DeciderEncaissement(m, {}));
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].question, QStringLiteral("Confirmez vous votre saisie ?"));

    MessageSeam::queueAnswer(true);
    EXPECT_EQ(DeciderEncaissement(m, {}), cas(6, 0, 0, 0, 100, 20.0));
    // the credit notes alone settle it: nothing in money
    MessageSeam::queueAnswer(true);
    EXPECT_EQ(DeciderEncaissement({60, 0, 0, 150, 120, true}, {}), cas(3, 0, 0, 0, 120, 0.0));
}

// --- the recording

struct Paiement : Reglements {
    std::unique_ptr<TEncaissementFacture> enc;

    // "Encaisser" on the payment record, the credit notes named ticked, the dialogs answered.
    std::optional<double> encaisser(int inferieur = kChoixCorriger, int superieur = kChoixCorriger,
                                    std::initializer_list<const char*> avoirs = {}) {
        enc = std::make_unique<TEncaissementFacture>(cdsRecette(), cdsAvoir(), true);
        enc->Preparer();
        TClientDataSet& a = cdsAvoir();
        for (const char* num : avoirs) {
            EXPECT_TRUE(a.Locate(QStringLiteral("NUM_AVOIR"), QString::fromLatin1(num))) << num;
            BasculerSelection(a);
        }
        MessageSeam::clear();
        AppContext.principale.WMajTdB = false;
        return enc->Encaisser({[=] { return inferieur; }, [=] { return superieur; }});
    }
    static QString facture(const char* colonne, const char* num = "FA-2024-0001") {
        return texte(QStringLiteral("SELECT %1 FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_NUM = '%2'")
                         .arg(QString::fromLatin1(colonne), QString::fromLatin1(num)));
    }
    static double total(const char* num = "FA-2024-0001", const char* type = "FA") {
        ExecuterSql("EXECUTE PROCEDURE MAJ_MONTANT");
        return reel(QStringLiteral("SELECT DF_MONTANT FROM FACTDEV WHERE DF_TYPE = '%1' AND DF_NUM = '%2'")
                        .arg(QString::fromLatin1(type), QString::fromLatin1(num)));
    }
    static double recus(const char* num = "FA-2024-0001") {
        return reel(QStringLiteral("SELECT COALESCE(SUM(RC_MONTANT), 0) FROM RECETTE WHERE DF_NUM = '%1'")
                        .arg(QString::fromLatin1(num)));
    }
    // The invoices the receipts' consistency check lists.
    static QString incoherences() {
        ExecuterSql("EXECUTE PROCEDURE CONTROLE_RECETTE");
        return texte(
            QStringLiteral("SELECT LIST(DF_NUM || '=' || MNT_FACTURE || '/' || MNT_RECETTE, ' ') FROM "
                           "COHERENCE_RECETTE"));
    }
};

TEST(EncaissementFacture, TheRestPaid_AReceiptAndThePaidInvoiceTogether) {
    Paiement p;
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET GESTION_TS = 'T'");
    CreerObjetsParametres();
    p.document("FA-2024-0001", {{100}});
    ExecuterSql("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS, REGLEE) VALUES "
                "('FA-2024-0001', 'FA', 1, 20, 'F')");
    ASSERT_DOUBLE_EQ(p.total(), 120);
    p.preparer("FA-2024-0001", 120, 120);
    const int id = p.cdsRecette().FieldByName(QStringLiteral("ID")).AsInteger();

    EXPECT_EQ(p.encaisser(), 120.0);
    EXPECT_EQ(p.texte(QStringLiteral(
                  "SELECT ID || ':' || ORDER_ID || ':' || RC_MONTANT || ':' || RBA_NOM || ':' || "
                  "RC_TYP_REC || ':' || RC_PAIEMENT FROM RECETTE WHERE DF_NUM = 'FA-2024-0001'")),
              QStringLiteral("%1:1:120.0000000000000:BQ1:RECETTE:CHQ").arg(id));
    EXPECT_EQ(Paiement::facture("DF_REGLEE || DF_VALIDE || DF_TYPE_PAIEMENT || RECETTE_ID"),
              QStringLiteral("TTCHQ%1").arg(id));
    EXPECT_EQ(Paiement::facture("CAST(DF_DATE_REGLEE AS DATE)"), QStringLiteral("2024-03-15"));
    EXPECT_EQ(p.texte(QStringLiteral("SELECT REGLEE || CAST(DATE_RGLT AS DATE) FROM TAXE_SEJOUR")),
              QStringLiteral("T2024-03-15"));
    EXPECT_TRUE(AppContext.principale.WMajTdB);
    EXPECT_EQ(Paiement::incoherences(), QString());
}

TEST(EncaissementFacture, RefusedEntries_TheMessageTheControlAndNothingWritten) {
    struct Cas {
        const char* nom;
        std::initializer_list<std::pair<const char*, QVariant>> saisie;
        const char* message;
        const char* controle;
    } table[] = {
        {"no date",
         {{"RC_DATE", QVariant()}},
         "Le champ \"<B>Date de réglement</B>\" est obligatoire",
         "EdDatePaiement"},
        {"before the invoice",
         {{"RC_DATE", QDate(2024, 2, 28)}},
         "La date de paiement ne peut pas être antérieure à la date de la facture, veuillez vérifier votre "
         "saisie",
         "EdDatePaiement"},
        {"no mode",
         {{"RC_PAIEMENT", QString()}},
         "Le champ \"<B>Mode de paiement</B>\" est obligatoire",
         "EdModePaiement"},
        {"no post",
         {{"RBA_NOM", QStringLiteral(" ")}},
         "Le champ \"<B>Poste de trésorerie</B>\" est obligatoire",
         "EdBanque"},
        {"outside the fiscal year, not confirmed", {{"RC_DATE", QDate(2025, 1, 2)}}, "", "EdDatePaiement"},
        {"less, corrected", {{"RC_MONTANT", 100.0}}, "", "EdMontant"},
    };
    Paiement p;
    p.document("FA-2024-0001", {{120}});
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        p.preparer("FA-2024-0001", 120, 120);
        p.saisir(c.saisie);
        EXPECT_FALSE(p.encaisser());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).join(QString()), QString::fromUtf8(c.message));
        EXPECT_EQ(p.enc->ControleAFocaliser(), QString::fromLatin1(c.controle));
        EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM RECETTE"), 0);
        EXPECT_EQ(Paiement::facture("DF_REGLEE"), QStringLiteral("F"));
        EXPECT_FALSE(AppContext.principale.WMajTdB);
    }
}

TEST(EncaissementFacture, LessThanTheRest_PartialDiscountOrEarlyPaymentDiscount) {
    // 120 of lines, 20 already received: 100 left, 95 paid.
    struct Cas {
        const char* nom;
        int choix;
        const char* reglee;
        double total; // the invoice's total afterwards, computed again from its lines
    } table[] = {
        {"partial payment", kChoixPaiementPartiel, "F", 120},
        {"discount of the gap", kChoixRemise, "T", 115},
        {"early-payment discount", kChoixEscompte, "T", 115},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        Paiement p;
        p.document("FA-2024-0001", {{120}});
        p.recu(1, "FA-2024-0001", 20);
        p.preparer("FA-2024-0001", 100, 120);
        p.saisir({{"RC_MONTANT", 95.0}});
        EXPECT_EQ(p.encaisser(c.choix), 95.0);
        EXPECT_DOUBLE_EQ(Paiement::recus(), 115);
        EXPECT_EQ(Paiement::facture("DF_REGLEE || DF_VALIDE"),
                  QString::fromLatin1(c.reglee) + QLatin1Char('T'));
        EXPECT_DOUBLE_EQ(Paiement::total(), c.total);
        EXPECT_EQ(Paiement::incoherences(), QString());
    }
}

TEST(EncaissementFacture, EarlyPaymentDiscount_TheRateAndTheFixedTotal) {
    Paiement p;
    p.document("FA-2024-0001", {{120}});
    p.recu(1, "FA-2024-0001", 20);
    p.preparer("FA-2024-0001", 100, 120);
    p.saisir({{"RC_MONTANT", 95.0}});
    ASSERT_TRUE(p.encaisser(kChoixEscompte));
    // 5 % of what was left; on the lines it would give 114, not the 115 received
    EXPECT_NEAR(Paiement::reel("SELECT DF_ESCOMPTE FROM FACTOPT WHERE DF_NUM = 'FA-2024-0001'"), 5, 1e-9);
    EXPECT_DOUBLE_EQ(Paiement::reel("SELECT MNT_TOT_ESCOMPTE FROM FACTDEV WHERE DF_NUM = 'FA-2024-0001'"),
                     115);
    // a later change of the lines leaves the paid total alone
    ExecuterSql("UPDATE LIGNE_DF SET ART_PU = 130 WHERE DF_NUM = 'FA-2024-0001'");
    EXPECT_DOUBLE_EQ(Paiement::total(), 115);
}

TEST(EncaissementFacture, DiscountWithALoyaltyReward_TheTotalIsWhatWasReceived) {
    Paiement p;
    ExecuterSql("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'T', FID_MODE_CALC_1 = 0, FID_REMISE_1 = 10, "
                "FID_NB_POINTS_1 = 1, FID_MONTANT_1 = 10, FID_NB_TOT_POINTS_1 = 100, FID_RG_CALCUL_1 = 0");
    CreerObjetsParametres();
    Paiement::pointsFideliteFixes(150);
    p.document("FA-2024-0001", {{100}});
    ExecuterSql("UPDATE FACTDEV SET REM_FID = 'T' WHERE DF_NUM = 'FA-2024-0001'");
    ASSERT_DOUBLE_EQ(p.total(), 90); // 10 % of reward
    p.preparer("FA-2024-0001", 90, 90);
    p.saisir({{"RC_MONTANT", 80.0}, {"REM_FID", QStringLiteral("T")}});
    ASSERT_EQ(p.encaisser(kChoixRemise), 80.0);
    // the reward stays the 10 it gave, in euros: a percentage of the discounted base would give 9
    EXPECT_EQ(Paiement::facture("DF_TYPE_REMISE || DF_REMISE || DF_TYPE_REMISE_FID || DF_REMISE_FID"),
              QStringLiteral("M10.00000000000000M10.00000000000000"));
    EXPECT_DOUBLE_EQ(Paiement::total(), 80);
    EXPECT_EQ(Paiement::incoherences(), QString());
}

TEST(EncaissementFacture, MoreThanTheRest_ACreditNoteOfTheExcessWhoseLinesAddUp) {
    Paiement p;
    p.document("FA-2024-0001", {{70, "Biens"}, {50, "Services"}});
    p.preparer("FA-2024-0001", 120, 120);
    p.saisir({{"RC_MONTANT", 130.0}});
    ASSERT_EQ(p.encaisser(kChoixCorriger, kChoixAvoir), 130.0);
    EXPECT_EQ(Paiement::facture("DF_REGLEE"), QStringLiteral("T"));
    const QString av =
        p.texte(QStringLiteral("SELECT DF_AVOIR FROM CLI_AVOIR WHERE DF_NUM = 'FA-2024-0001'"));
    ASSERT_FALSE(av.isEmpty());
    EXPECT_TRUE(av.startsWith(QStringLiteral("AV-"))) << av.toStdString();
    EXPECT_EQ(p.texte(QStringLiteral("SELECT DF_RBT || MNT_AVOIR || ':' || MNT_REMBOURSE FROM CLI_AVOIR")),
              QStringLiteral("F10.00000000000000:0.000000000000000"));
    EXPECT_EQ(
        p.texte(QStringLiteral("SELECT DF_REF || '/' || DF_FA_AV_ASS || '/' || CLI_CP FROM FACTDEV WHERE "
                               "DF_TYPE = 'AV'")),
        QStringLiteral("Avoir sur facture FA-2024-0001/FA-2024-0001/69001"));
    // 10 split 50/120 to the services, the goods taking the rest: 5.83 + 4.17
    EXPECT_EQ(p.texte(QStringLiteral(
                  "SELECT LIST(TYPE_ART || '=' || ART_PU, ' ') FROM (SELECT TYPE_ART, ART_PU FROM "
                  "LIGNE_DF WHERE DF_TYPE = 'AV' ORDER BY DF_LIG)")),
              QStringLiteral("Biens=5.830000000000000 Services=4.170000000000000"));
    EXPECT_DOUBLE_EQ(Paiement::total(av.toLatin1().constData(), "AV"), 10);
    EXPECT_EQ(Paiement::incoherences(), QString());
}

TEST(EncaissementFacture, OverPaymentOfFeesOnly_OneLineOfTheCreditNotesAmount) {
    Paiement p;
    p.document("FA-2024-0001", {});
    ExecuterSql("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE) VALUES "
                "('FA-2024-0001', 'FA', 0, 40, 0)");
    ASSERT_DOUBLE_EQ(p.total(), 40);
    p.preparer("FA-2024-0001", 40, 40);
    p.saisir({{"RC_MONTANT", 45.0}});
    ASSERT_TRUE(p.encaisser(kChoixCorriger, kChoixAvoir));
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'AV'"), 1);
    const QString av = p.texte(QStringLiteral("SELECT DF_AVOIR FROM CLI_AVOIR"));
    EXPECT_DOUBLE_EQ(Paiement::total(av.toLatin1().constData(), "AV"), 5);
}

TEST(EncaissementFacture, CreditNoteNumberLeftUnchosen_NothingWrittenAndTheScreenStays) {
    Paiement p;
    ScopedMember<bool> manuel{WSaisieManuelleAV, true};
    p.document("FA-2024-0001", {{120}});
    p.preparer("FA-2024-0001", 120, 120);
    p.saisir({{"RC_MONTANT", 130.0}});
    EXPECT_FALSE(p.encaisser(kChoixCorriger, kChoixAvoir));
    EXPECT_EQ(p.enc->ControleAFocaliser(), QStringLiteral("EdMontant"));
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM RECETTE"), 0);
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM CLI_AVOIR"), 0);
    // typed the second time
    p.enc->SaisieNumAvoir = [] { return QStringLiteral("AV-MAIN-1"); };
    ASSERT_TRUE(p.enc->Encaisser({{}, [] { return kChoixAvoir; }}));
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM RECETTE"), 1);
    EXPECT_EQ(p.texte(QStringLiteral("SELECT DF_AVOIR FROM CLI_AVOIR")), QStringLiteral("AV-MAIN-1"));
}

// Two credit notes of the client, 30 and 50 (of 60, 10 already used), for an invoice of 120 that
// applies credit notes.
struct PaiementAvoirs : Paiement {
    PaiementAvoirs() {
        document("FA-2023-0009", {{200}});
        avoir("AV-0001", "FA-2023-0009", 30);
        avoir("AV-0002", "FA-2023-0009", 60, 10);
        document("FA-2024-0001", {{120}}, "FA", "T");
        preparer("FA-2024-0001", 40, 120, 80);
    }
    static QString credits() {
        return texte(
            QStringLiteral("SELECT LIST(DF_AVOIR || ':' || DF_RBT || ':' || MNT_REMBOURSE, ' ') FROM (SELECT "
                           "* FROM CLI_AVOIR ORDER BY DF_AVOIR)"));
    }
    static QString remboursements() {
        return texte(QStringLiteral(
            "SELECT LIST(DF_NUM_AV || '=' || AC_MONTANT || '>' || DF_NUM_RBT, ' ') FROM (SELECT "
            "* FROM ACHAT WHERE AC_TYPE_DEP = 'AVOIR' ORDER BY DF_NUM_AV)"));
    }
};

TEST(EncaissementFacture, CreditNotes_EachCaseUsesWhatTheRestNeedsAndNoMore) {
    struct Cas {
        const char* nom;
        double montant;
        std::initializer_list<const char*> avoirs;
        int inferieur;
        const char* reglee;
        const char* credits;
        const char* remboursements;
    } table[] = {
        {"money and both credit notes exactly",
         40,
         {"AV-0001", "AV-0002"},
         0,
         "T",
         "AV-0001:T:30.00000000000000 AV-0002:T:60.00000000000000",
         "AV-0001=30.00000000000000>FA-2024-0001 AV-0002=50.00000000000000>FA-2024-0001"},
        {"short, partial: both used, the invoice stays unpaid",
         10,
         {"AV-0001", "AV-0002"},
         kChoixPaiementPartiel,
         "F",
         "AV-0001:T:30.00000000000000 AV-0002:T:60.00000000000000",
         "AV-0001=30.00000000000000>FA-2024-0001 AV-0002=50.00000000000000>FA-2024-0001"},
        {"credit notes alone, short: used, unpaid",
         0,
         {"AV-0001"},
         kChoixPaiementPartiel,
         "F",
         "AV-0001:T:30.00000000000000 AV-0002:F:10.00000000000000",
         "AV-0001=30.00000000000000>FA-2024-0001"},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.nom);
        PaiementAvoirs p;
        p.saisir({{"RC_MONTANT", c.montant}});
        EXPECT_EQ(p.encaisser(c.inferieur, 0, c.avoirs), c.montant);
        EXPECT_EQ(Paiement::facture("DF_REGLEE || DF_VALIDE"),
                  QString::fromLatin1(c.reglee) + QLatin1Char('T'));
        EXPECT_EQ(PaiementAvoirs::credits(), QString::fromLatin1(c.credits));
        EXPECT_EQ(PaiementAvoirs::remboursements(), QString::fromLatin1(c.remboursements));
        EXPECT_EQ(Paiement::incoherences(), QString());
    }
}

TEST(EncaissementFacture, CreditNotesBeyondTheRest_OnlyWhatIsNeededAndAPartlyUsedOneStaysOpen) {
    // 120 to cover by credit notes alone, from 30 + 50 + 70: the third is used for 40 of 70 and
    // stays open; the rest of the list after the budget is left as it is.
    PaiementAvoirs p;
    p.avoir("AV-0003", "FA-2023-0009", 70);
    p.avoir("AV-0004", "FA-2023-0009", 15);
    p.preparer("FA-2024-0001", 120, 120, 165);
    p.saisir({{"RC_MONTANT", 0.0}});
    EXPECT_EQ(p.encaisser(0, 0, {"AV-0001", "AV-0002", "AV-0003", "AV-0004"}), 0.0);
    EXPECT_EQ(Paiement::facture("DF_REGLEE"), QStringLiteral("T"));
    EXPECT_EQ(PaiementAvoirs::credits(),
              QStringLiteral("AV-0001:T:30.00000000000000 AV-0002:T:60.00000000000000 "
                             "AV-0003:F:40.00000000000000 AV-0004:F:0.000000000000000"));
    EXPECT_EQ(p.texte(QStringLiteral("SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'AV-0003'")),
              QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(Paiement::reel("SELECT SUM(AC_MONTANT) FROM ACHAT WHERE AC_TYPE_DEP = 'AVOIR'"), 120);
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM RECETTE"), 0);
    EXPECT_EQ(Paiement::incoherences(), QString());
}

TEST(EncaissementFacture, AmountEqualToTheRestWithCreditNotes_OnlyWhatTheMoneyLeaves) {
    // 40 of money is the rest; the credit notes cover the other 80 only, though 90 are ticked
    PaiementAvoirs p;
    p.avoir("AV-0003", "FA-2023-0009", 10);
    p.saisir({{"RC_MONTANT", 40.0}});
    EXPECT_EQ(p.encaisser(0, 0, {"AV-0001", "AV-0002", "AV-0003"}), 40.0);
    EXPECT_EQ(Paiement::facture("DF_REGLEE"), QStringLiteral("T"));
    EXPECT_DOUBLE_EQ(Paiement::reel("SELECT SUM(AC_MONTANT) FROM ACHAT WHERE AC_TYPE_DEP = 'AVOIR'"), 80);
    EXPECT_EQ(p.texte(QStringLiteral("SELECT DF_RBT FROM CLI_AVOIR WHERE DF_AVOIR = 'AV-0003'")),
              QStringLiteral("F"));
    EXPECT_EQ(Paiement::incoherences(), QString());
}

TEST(EncaissementFacture, InvoiceApplyingCreditNotesWithNoneTicked_Refused) {
    PaiementAvoirs p;
    EXPECT_FALSE(p.encaisser());
    EXPECT_EQ(p.enc->ControleAFocaliser(), QStringLiteral("GrdAvoir"));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QStringLiteral("\"Appliquer avoir(s)\"")));
    EXPECT_TRUE(p.enc->AvoirsSelectionnables());
    EXPECT_EQ(p.cdsAvoir().RecordCount(), 2);
    EXPECT_DOUBLE_EQ(p.cdsAvoir().FieldByName(QStringLiteral("MNT_A_REGLER")).AsFloat(), 30);
}

TEST(EncaissementFacture, CreditNoteOfAnEarlierYear_SettledThisYear) {
    PaiementAvoirs p;
    ExecuterSql("UPDATE FACTDEV SET ID_EXERCICE = 0 WHERE DF_NUM = 'AV-0001'");
    p.saisir({{"RC_MONTANT", 90.0}});
    ASSERT_TRUE(p.encaisser(0, 0, {"AV-0001"}));
    EXPECT_EQ(p.texte(QStringLiteral("SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'AV-0001'")),
              QStringLiteral("T"));
}

// --- the commission

struct PaiementCommission : Paiement {
    PaiementCommission() {
        ExecuterSql(
            "INSERT INTO COMMISSION_BQE (CODE, COMM_FIXE, COMM_FIXE_MNT, COMM_FIXE_UNITE, COMM_VARIABLE, "
            "FOU_CODE, TYPE_DEPENSE_COMM) VALUES ('CHQ', 'T', 1.5, 'M', 'F', 'F000001', 'FRAIS BQE')");
        document("FA-2024-0001", {{120}});
        preparer("FA-2024-0001", 120, 120);
    }
    static int commissions() {
        return nb("SELECT COUNT(*) FROM ACHAT WHERE AC_NATURE = 'Commission bancaire'");
    }
};

TEST(EncaissementFacture, Commission_BookedWithThePaymentAndTold) {
    PaiementCommission p;
    ASSERT_TRUE(p.encaisser());
    EXPECT_EQ(PaiementCommission::commissions(), 1);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral(
                  "Une commission bancaire de 1,50 € a été ajouté dans le livre des dépenses")});
}

// A client paying by card: the mode is stored by its code, its commission found; a label of
// more than ten characters an older edition left in a mode column is cashed without commission,
// never refused with the engine's text.
TEST(EncaissementFacture, ByCard_TheCodesCommissionAndALongLabelCashedWithoutOne) {
    struct Cas {
        const char* mode;
        int commissions;
    };
    for (const Cas& c : {Cas{"CB", 1}, Cas{"Carte bancaire", 0}}) {
        SCOPED_TRACE(c.mode);
        PaiementCommission p;
        ExecuterSql("UPDATE COMMISSION_BQE SET CODE = 'CB'");
        p.saisir({{"RC_PAIEMENT", QString::fromUtf8(c.mode)}});
        ASSERT_EQ(p.encaisser(), 120.0);
        EXPECT_EQ(Paiement::facture("DF_REGLEE"), QStringLiteral("T"));
        EXPECT_EQ(PaiementCommission::commissions(), c.commissions);
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
            << shownTexts(MessageSeam::Kind::Erreur).join(' ').toStdString();
    }
}

TEST(EncaissementFacture, CommissionOfNothing_NoMessage) {
    PaiementCommission p;
    ExecuterSql("UPDATE COMMISSION_BQE SET COMM_FIXE_MNT = 0");
    ASSERT_TRUE(p.encaisser());
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty());
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM RECETTE"), 1);
}

TEST(EncaissementFacture, CommissionFailing_ThePaymentKeptAndTheErrorShownAfter) {
    PaiementCommission p;
    ExecuterSql("CREATE EXCEPTION E_COMMISSION_TEST 'commission refusée'");
    ExecuterSql("CREATE TRIGGER T_COMMISSION_TEST FOR ACHAT BEFORE INSERT AS BEGIN IF (NEW.AC_NATURE = "
                "'Commission bancaire') THEN EXCEPTION E_COMMISSION_TEST; END");
    ASSERT_EQ(p.encaisser(), 120.0);
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM RECETTE"), 1);
    EXPECT_EQ(Paiement::facture("DF_REGLEE"), QStringLiteral("T"));
    EXPECT_EQ(PaiementCommission::commissions(), 0);
    const QStringList erreurs = shownTexts(MessageSeam::Kind::Erreur);
    ASSERT_EQ(erreurs.size(), 1);
    EXPECT_TRUE(
        erreurs[0].startsWith(QStringLiteral("Une erreur s'est produite lors du calcul de la commission")));
    EXPECT_TRUE(erreurs[0].contains(QStringLiteral("commission refusée"))) << erreurs[0].toStdString();
}

TEST(EncaissementFacture, WriteFailing_NothingStoredAndTheNextAttemptWritesOnce) {
    PaiementCommission p;
    ExecuterSql("CREATE EXCEPTION E_RECETTE_TEST 'recette refusée'");
    ExecuterSql(
        "CREATE TRIGGER T_RECETTE_TEST FOR RECETTE BEFORE INSERT AS BEGIN EXCEPTION E_RECETTE_TEST; END");
    // the refused row is told, and the screen stays on the payment
    EXPECT_FALSE(p.encaisser());
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Standard, QStringLiteral("recette refusée")))
        << shownTexts(MessageSeam::Kind::Standard).join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM RECETTE"), 0);
    EXPECT_EQ(Paiement::facture("DF_REGLEE"), QStringLiteral("F"));
    EXPECT_EQ(PaiementCommission::commissions(), 0);
    EXPECT_FALSE(AppContext.principale.WMajTdB);

    ExecuterSql("DROP TRIGGER T_RECETTE_TEST");
    ASSERT_EQ(p.enc->Encaisser({}), 120.0);
    EXPECT_EQ(Paiement::nb("SELECT COUNT(*) FROM RECETTE"), 1);
    EXPECT_EQ(PaiementCommission::commissions(), 1);
}

// --- the multi-invoice payment's invoices

TEST(EncaissementFacture, MultiInvoicePayment_ReceiptNumberedInItsTransaction) {
    Paiement p;
    p.document("FA-2024-0001", {{120}});
    p.document("FA-2024-0002", {{80}});
    p.recu(7, "FA-2023-0001", 10);
    RecetteSaisie r;
    r.exercice = 1;
    r.typeDf = QStringLiteral("FA");
    r.cliCode = QStringLiteral("CL001");
    r.nature = QStringLiteral("Règlement multiple");
    r.reference = QStringLiteral("Virement 12");
    r.paiement = QStringLiteral("VIR");
    r.banque = QStringLiteral("BQ2");
    r.date = QDate(2024, 3, 15);
    r.entite = QStringLiteral("Atelier Lune");
    QList<int> ids;
    for (const auto& [num, montant] : {std::pair{"FA-2024-0001", 120.0}, std::pair{"FA-2024-0002", 80.0}}) {
        r.dfNum = QString::fromLatin1(num);
        r.montant = r.reste = r.totalFacture = montant;
        TEncaissementFacture e(r, {QStringLiteral("Virement 12")});
        e.Enregistrer(cas(9), {});
        ids << e.IdRecette();
    }
    EXPECT_EQ(ids, (QList<int>{8, 9}));
    EXPECT_EQ(
        p.texte(QStringLiteral("SELECT LIST(ID || ':' || ORDER_ID || ':' || DF_NUM, ' ') FROM (SELECT * FROM "
                               "RECETTE WHERE ID > 7 ORDER BY ID)")),
        QStringLiteral("8:1:FA-2024-0001 9:1:FA-2024-0002"));
    EXPECT_EQ(Paiement::facture("RECETTE_ID", "FA-2024-0002"), QStringLiteral("9"));
}

} // namespace
