#include "payments/core/MFacturesReglees.h"

#include "common/core/AccesChamps.h"
#include "common/core/UPaiCom1.h"
#include "payments/core/EncaissementFacture.h"
#include "payments/core/LargeursColonnes.h"
#include "payments/core/ReglementsFixture.h"
#include "payments/core/SelectionListe.h"
#include "platform/data/ClientDataSet.h"
#include "settings/objects/TParamFidelite.h"

#include <gtest/gtest.h>

namespace {

// --- the spread of the amount received

TEST(RepartirReglement, EachModeOverTheTickedRests) {
    struct Cas {
        const char* nom;
        int mode;
        std::vector<double> restes;
        double recu;
        std::vector<double> attendu;
    };
    const Cas table[] = {
        {"equal, 100 over three", kRepartitionEgale, {50, 50, 50}, 100, {33.33, 33.33, 33.34}},
        {"equal, the share above a rest", kRepartitionEgale, {10, 80, 80}, 120, {10, 40, 70}},
        {"equal, 60 over three big ones: the last never negative",
         kRepartitionEgale,
         {40, 40, 40},
         60,
         {20, 20, 20}},
        {"equal, the last capped at its rest", kRepartitionEgale, {100, 100, 5}, 150, {50, 50, 5}},
        {"equal, one cent over two", kRepartitionEgale, {1, 1}, 0.01, {0.01, 0}},
        {"equal, nothing received", kRepartitionEgale, {10, 20}, 0, {0, 0}},
        {"settle: each rest", kSolderFactures, {12.5, 80}, 92.5, {12.5, 80}},
        {"manual: 0 each", kSaisieManuelle, {12.5, 80}, 92.5, {0, 0}},
    };
    for (const Cas& c : table) {
        const std::vector<double> l = RepartirReglement(c.mode, c.restes, c.recu);
        ASSERT_EQ(l.size(), c.attendu.size()) << c.nom;
        double somme = 0;
        for (size_t i = 0; i < l.size(); ++i) {
            EXPECT_DOUBLE_EQ(l[i], c.attendu[i]) << c.nom << " line " << i;
            EXPECT_GE(l[i], 0) << c.nom;
            EXPECT_LE(l[i], c.restes[i]) << c.nom;
            somme += l[i];
        }
        if (c.mode == kRepartitionEgale) {
            EXPECT_LE(arrondi(somme, 2), c.recu) << c.nom;
        }
    }
}

// Widths by the numbers' length; for another length the window's own widths (0) and the
// reference column still shown or hidden by the setting.
TEST(LargeursColonnes, TheNumberColumnWidensWithTheNumbers) {
    struct Cas {
        ListeCreances liste;
        int longueur;
        bool reference;
        LargeursNumero attendu;
    };
    const Cas table[] = {
        {ListeCreances::AttenteValidation, 8, true, {100, 240, 330, true}},
        {ListeCreances::AttenteValidation, 13, false, {115, 555, 0, false}},
        {ListeCreances::AttenteValidation, 15, true, {130, 210, 330, true}},
        {ListeCreances::FacturesEchues, 13, true, {140, 138, 0, false}},
        {ListeCreances::DevisEchus, 8, true, {90, 193, 371, true}},
        {ListeCreances::DevisEchus, 15, false, {150, 504, 0, false}},
        {ListeCreances::FacturesReglees, 8, true, {100, 173, 181, true}},
        {ListeCreances::FacturesReglees, 15, false, {130, 324, 0, false}},
        {ListeCreances::FacturesReglees, 10, true, {0, 0, 0, true}},
        {ListeCreances::FacturesReglees, 10, false, {0, 0, 0, false}},
        {ListeCreances::AttentePaiement, 8, false, {100, 410, 0, false}},
        {ListeCreances::AttentePaiement, 13, true, {115, 175, 220, true}},
        {ListeCreances::AttentePaiement, 15, true, {130, 160, 220, true}},
        {ListeCreances::AttentePaiement, 12, true, {0, 0, 0, true}},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(std::to_string(int(c.liste)) + "/" + std::to_string(c.longueur) + "/" +
                     std::to_string(c.reference));
        const LargeursNumero r = LargeursColonnes(c.liste, c.longueur, c.reference);
        EXPECT_EQ(r.numero, c.attendu.numero);
        EXPECT_EQ(r.nom, c.attendu.nom);
        EXPECT_EQ(r.reference, c.attendu.reference);
        EXPECT_EQ(r.avecReference, c.attendu.avecReference);
    }
}

// --- the wizard on the database

struct Assistant : Reglements {
    TMdFacturesReglees md;
    QStringList avoirsProposes;

    Assistant() {
        ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement')");
    }
    static void acompte(const char* num, const char* facture, double montant) {
        ExecuterSql("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_DATE_ACT, DF_MONTANT, DF_VALIDE, "
                    "DF_REGLEE, DF_ANNULEE, ID_EXERCICE) VALUES (:N, :F, 'CL001', '2024-03-02', :M, 'T', "
                    "'F', 'F', 1)",
                    {{"N", QString::fromLatin1(num)}, {"F", QString::fromLatin1(facture)}, {"M", montant}});
    }
    TMdFacturesReglees::TotauxSelection charger(bool prendre = true,
                                                const QString& entite = QStringLiteral("TOUTES")) {
        return md.ChargerFactures(1, entite, [this, prendre](const QString& num, double credit) {
            avoirsProposes << num + QStringLiteral(":") + QString::number(credit);
            return prendre;
        });
    }
    void cocher(std::initializer_list<const char*> nums) {
        for (const char* n : nums) {
            ASSERT_TRUE(md.CdsFactures->Locate(QStringLiteral("DF_NUM"), QString::fromLatin1(n))) << n;
            BasculerSelection(*md.CdsFactures);
        }
    }
    void reglement(double recu, int mode, bool commission = false) {
        TClientDataSet& r = *md.CdsRepartition;
        r.Edit();
        champs(r, {{"MNT_TOTAL", recu},
                   {"CHOIX_REPART", mode},
                   {"DATE_PAIEMENT", QDate(2024, 3, 15)},
                   {"DF_TYPE_PAIEMENT", QStringLiteral("VIR")},
                   {"RBA_NOM", QStringLiteral("BQ2")},
                   {"NATURE_RGLT", QStringLiteral("Règlement groupé")},
                   {"REF_RGLT", QStringLiteral("VIR-88")}});
        if (commission)
            champs(r, {{"COMMISSION", QStringLiteral("T")},
                       {"MNT_COMMISSION", 1.5},
                       {"NATURE_COMM", QStringLiteral("Frais de virement")},
                       {"REF_COMM", QStringLiteral("FR-1")},
                       {"AC_TYP_DEP", QStringLiteral("FBANC")}});
        r.Post();
    }
    void montant(const char* num, double rc) {
        ASSERT_TRUE(md.CdsFacturesEtp3->Locate(QStringLiteral("DF_NUM"), QString::fromLatin1(num))) << num;
        md.CdsFacturesEtp3->Edit();
        champs(*md.CdsFacturesEtp3, {{"RC_MONTANT", rc}});
        md.CdsFacturesEtp3->Post();
    }
    QStringList lignes() {
        QStringList l;
        TClientDataSet& e = *md.CdsFacturesEtp3;
        for (e.First(); !e.Eof(); e.Next())
            l << TexteChamp(e, "DF_NUM") + QStringLiteral("=") +
                     QString::number(e.FieldByName(QStringLiteral("RC_MONTANT")).AsFloat());
        return l;
    }
    // "Terminer" confirmed, the gap dialog answered.
    bool terminer(int ecart = kChoixCorriger) {
        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        return md.Terminer([ecart](const QString&, const QString&) { return ecart; });
    }
    static QString recettes() {
        return texte(
            QStringLiteral("SELECT LIST(ID || ':' || TYPE_DF || ':' || DF_NUM || ':' || CAST(RC_MONTANT AS "
                           "NUMERIC(12, 2)) || ':' || RC_PAIEMENT || ':' "
                           "|| RBA_NOM || ':' || RC_REF, ' ') FROM (SELECT * FROM RECETTE ORDER BY ID)"));
    }
    static QString facture(const char* num,
                           const char* colonnes = "DF_REGLEE || DF_VALIDE || COALESCE(RECETTE_ID, '')") {
        return texte(QStringLiteral("SELECT %1 FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_NUM = '%2'")
                         .arg(QString::fromLatin1(colonnes), QString::fromLatin1(num)));
    }
};

TEST(MdFacturesReglees, TheListTheSelectionAndTheTotals) {
    Assistant a;
    a.document("FA-2024-0001", {{120}});
    a.document("FA-2024-0002", {{80.5}}, "FA", "T");
    a.avoir("AV-0001", "FA-2023-0009", 30, 10);
    a.recu(1, "FA-2024-0001", 20);
    a.acompte("AC-0001", "FA-2024-0001", 15);
    const auto t = a.charger();
    EXPECT_EQ(a.avoirsProposes, QStringList{QStringLiteral("FA-2024-0002:-20")})
        << "only the invoice that applies credit notes is asked";
    EXPECT_DOUBLE_EQ(t.montant, 215.5);
    EXPECT_DOUBLE_EQ(t.regle, 20);
    EXPECT_DOUBLE_EQ(t.avoir, -20);
    EXPECT_DOUBLE_EQ(t.reste, 175.5);
    ASSERT_TRUE(a.md.CdsFactures->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-0001")));
    EXPECT_EQ(TexteChamp(*a.md.CdsFactures, "DF_TYPE_LIB"), QStringLiteral("Acompte"));
    EXPECT_EQ(TexteChamp(*a.md.CdsFactures, "DF_REF"),
              QStringLiteral("Facture acompte sur facture N° FA-2024-0001"));

    MessageSeam::clear();
    EXPECT_FALSE(a.md.PreparerReglement());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{
                  QStringLiteral("Vous devez sélectionner au moins une facture avant de cliquer sur \"Etape "
                                 "Suivante\", Veuillez vérifier votre saisie")});
    a.cocher({"FA-2024-0001", "AC-0001"});
    MessageSeam::clear();
    EXPECT_FALSE(a.md.PreparerReglement()) << "the deposit would be cashed twice";
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral(
                  "La facture FA-2024-0001 et sa facture d'acompte AC-0001 ne peuvent pas être "
                  "encaissées par le même règlement, veuillez vérifier votre saisie")});
    a.cocher({"AC-0001", "FA-2024-0002"});
    ASSERT_TRUE(a.md.PreparerReglement());
    EXPECT_DOUBLE_EQ(a.md.TotalSelection(), 160.5);
    EXPECT_EQ(a.md.NombreSelection(), 2);
    EXPECT_DOUBLE_EQ(a.md.CdsRepartition->FieldByName(QStringLiteral("MNT_TOTAL")).AsFloat(), 160.5);
}

TEST(MdFacturesReglees, StepTwoRefusals_TheMessageAndTheControl) {
    Assistant a;
    a.document("FA-2024-0001", {{120}});
    a.charger();
    a.cocher({"FA-2024-0001"});
    ASSERT_TRUE(a.md.PreparerReglement());
    struct Cas {
        std::initializer_list<std::pair<const char*, QVariant>> valeurs;
        QString message;
        const char* controle;
    };
    const QString si = QStringLiteral("Si vous cochez la case \"Imputer une commission sur ce règlement\", ");
    const Cas table[] = {
        {{{"MNT_TOTAL", 120.01}},
         QStringLiteral(
             "Le montant encaissé à répartir ne peut être supérieur au total des factures sélectionnées, "
             "veuillez vérifier votre saisie"),
         "EdMntTotal"},
        {{{"DATE_PAIEMENT", QVariant()}}, Obligatoire("Date de règlement"), "EdDatePaiement"},
        {{{"DF_TYPE_PAIEMENT", QStringLiteral("  ")}}, Obligatoire("Mode de Paiement"), "EdModePaiement"},
        {{{"RBA_NOM", QString()}}, Obligatoire("Poste de trésorerie"), "EdBanque"},
        {{{"NATURE_RGLT", QString()}}, Obligatoire("Nature règlement"), "EdNatureRglt"},
        {{{"REF_RGLT", QString()}}, Obligatoire("Référence règlement"), "EdRefRglt"},
        {{{"COMMISSION", QStringLiteral("T")}, {"MNT_COMMISSION", 0.0}},
         si + QStringLiteral("le montant de la commission doit être supérieur à 0.00"),
         "EdMntCommission"},
        {{{"COMMISSION", QStringLiteral("T")}, {"MNT_COMMISSION", 2.0}, {"NATURE_COMM", QString()}},
         si + QStringLiteral("le nature de la commission est obligatoire"),
         "EdNatureComm"},
        {{{"COMMISSION", QStringLiteral("T")},
          {"MNT_COMMISSION", 2.0},
          {"NATURE_COMM", QStringLiteral("Frais")},
          {"AC_TYP_DEP", QString()}},
         si + QStringLiteral("le type de dépense associé à la commission est obligatoire"),
         "EdTypeDepense"},
    };
    for (const Cas& c : table) {
        a.reglement(120, kSolderFactures);
        a.md.CdsRepartition->Edit();
        Assistant::champs(*a.md.CdsRepartition, c.valeurs);
        a.md.CdsRepartition->Post();
        MessageSeam::clear();
        EXPECT_EQ(a.md.VerifierReglement(), QString::fromLatin1(c.controle));
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.message});
    }
    a.reglement(120, kSolderFactures, true);
    EXPECT_EQ(a.md.VerifierReglement(), QString());

    // A date outside the fiscal year is confirmed first.
    a.md.CdsRepartition->Edit();
    Assistant::champs(*a.md.CdsRepartition, {{"DATE_PAIEMENT", QDate(2025, 1, 2)}});
    a.md.CdsRepartition->Post();
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    EXPECT_EQ(a.md.VerifierReglement(), QStringLiteral("EdDatePaiement"));
    EXPECT_EQ(
        MessageSeam::shown().last().text,
        QStringLiteral("La date de paiement de la facture n'est pas comprise dans la période de l'exercice"));
    MessageSeam::queueAnswer(true);
    EXPECT_EQ(a.md.VerifierReglement(), QString());
}

TEST(MdFacturesReglees, SettledInOneRun_ConsecutiveReceiptsTheDepositAndTheCommission) {
    Assistant a;
    a.recu(7, "FA-2023-0001", 10);
    a.document("FA-2024-0001", {{120}});
    a.document("FA-2024-0002", {{80.5}});
    a.document("FA-2024-0003", {{300}});
    a.acompte("AC-0001", "FA-2024-0003", 50);
    a.charger();
    a.cocher({"FA-2024-0001", "FA-2024-0002", "AC-0001"});
    ASSERT_TRUE(a.md.PreparerReglement());
    a.reglement(250.5, kSolderFactures, true);
    ASSERT_EQ(a.md.VerifierReglement(), QString());
    a.md.ConstruireLignes();
    EXPECT_EQ(a.lignes(), (QStringList{QStringLiteral("FA-2024-0001=120"),
                                       QStringLiteral("FA-2024-0002=80.5"), QStringLiteral("AC-0001=50")}));
    ASSERT_TRUE(a.terminer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("Traitement terminé avec succès")});
    EXPECT_EQ(Assistant::recettes(),
              QStringLiteral("7:FA:FA-2023-0001:10.00:CHQ:BQ1:Réf 8:FA:FA-2024-0001:120.00:VIR:BQ2:VIR-88 "
                             "9:FA:FA-2024-0002:80.50:VIR:BQ2:VIR-88 10:AC:AC-0001:50.00:VIR:BQ2:VIR-88"));
    EXPECT_EQ(Assistant::facture("FA-2024-0001"), QStringLiteral("TT8"));
    EXPECT_EQ(Assistant::facture("FA-2024-0002"), QStringLiteral("TT9"));
    EXPECT_EQ(Assistant::facture("FA-2024-0003"), QStringLiteral("FT"))
        << "the deposit's invoice is not paid";
    EXPECT_EQ(
        Assistant::texte(QStringLiteral(
            "SELECT DF_REGLEE || ':' || CAST(DF_DATE_REGLEE AS DATE) || ':' || RECETTE_ID FROM FACTACT")),
        QStringLiteral("T:2024-03-15:10"));
    EXPECT_EQ(
        Assistant::texte(QStringLiteral(
            "SELECT LIST(CAST(AC_MONTANT AS NUMERIC(12, 2)) || ':' || AC_TYPE_DEP || ':' || AC_NATURE || "
            "':' || RBA_NOM || ':' || GEN_AUTO_ECH) FROM ACHAT")),
        QStringLiteral("1.50:FBANC:Frais de virement:BQ2:T"));
    EXPECT_TRUE(a.md.Enregistre());
}

TEST(MdFacturesReglees, StepThreeRefusalsAndTheGapChoices) {
    Assistant a;
    a.document("FA-2024-0001", {{120}});
    a.document("FA-2024-0002", {{80}});
    a.charger();
    a.cocher({"FA-2024-0001", "FA-2024-0002"});
    ASSERT_TRUE(a.md.PreparerReglement());
    a.reglement(150, kSaisieManuelle);
    a.md.ConstruireLignes();

    a.montant("FA-2024-0001", 120.01);
    EXPECT_FALSE(a.terminer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral(
                  "Le montant du règlement de la facture FA-2024-0001 est supérieur au montant "
                  "restant à régler, veuillez vérifier votre saisie")});
    a.montant("FA-2024-0001", 120);
    a.montant("FA-2024-0002", 40);
    EXPECT_FALSE(a.terminer(kChoixPaiementPartiel));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{
                  QStringLiteral("Le montant total des encaissements est supérieur au montant du règlement, "
                                 "veuillez vérifier votre saisie")})
        << "160 cashed on 150 received, though each line is within its invoice";
    EXPECT_EQ(Assistant::nb("SELECT COUNT(*) FROM RECETTE"), 0);

    // 30 on the second invoice: its gap of 50 closed by a discount, the first settled.
    a.montant("FA-2024-0002", 30);
    ASSERT_TRUE(a.terminer(kChoixRemise));
    EXPECT_EQ(Assistant::facture("FA-2024-0001", "DF_REGLEE"), QStringLiteral("T"));
    EXPECT_EQ(Assistant::facture("FA-2024-0002", "DF_REGLEE || ':' || CAST(MNT_REMISE AS NUMERIC(12, 2))"),
              QStringLiteral("T:50.00"));
    EXPECT_DOUBLE_EQ(Assistant::reel(QStringLiteral("SELECT SUM(RC_MONTANT) FROM RECETTE")), 150);
}

TEST(MdFacturesReglees, TheSecondInvoiceFailing_TheFirstStaysPaid) {
    Assistant a;
    a.document("FA-2024-0001", {{120}});
    a.document("FA-2024-0002", {{80}});
    ExecuterSql("CREATE EXCEPTION E_FACTURE_TEST 'facture refusée'");
    ExecuterSql("CREATE TRIGGER T_FACTURE_TEST FOR RECETTE BEFORE INSERT AS BEGIN IF (NEW.DF_NUM = "
                "'FA-2024-0002') THEN EXCEPTION E_FACTURE_TEST; END");
    a.charger();
    a.cocher({"FA-2024-0001", "FA-2024-0002"});
    ASSERT_TRUE(a.md.PreparerReglement());
    a.reglement(200, kSolderFactures, true);
    a.md.ConstruireLignes();
    try {
        a.terminer();
    } catch (const std::exception&) {
        // the failure reaches the window's error box
    }
    EXPECT_EQ(Assistant::facture("FA-2024-0001", "DF_REGLEE"), QStringLiteral("T"));
    EXPECT_EQ(Assistant::facture("FA-2024-0002", "DF_REGLEE"), QStringLiteral("F"));
    EXPECT_EQ(Assistant::recettes().count(QStringLiteral("FA-2024-0002")), 0);
    EXPECT_EQ(Assistant::nb("SELECT COUNT(*) FROM ACHAT"), 0) << "no commission for a run that stopped";
    EXPECT_FALSE(shownContains(MessageSeam::Kind::Info, QStringLiteral("Traitement terminé avec succès")));

    // Nothing of the failed attempt waits: paid again once the cause is gone, once.
    ExecuterSql("DROP TRIGGER T_FACTURE_TEST");
    a.charger();
    a.cocher({"FA-2024-0002"});
    ASSERT_TRUE(a.md.PreparerReglement());
    a.reglement(80, kSolderFactures);
    a.md.ConstruireLignes();
    ASSERT_TRUE(a.terminer());
    EXPECT_EQ(Assistant::nb("SELECT COUNT(*) FROM RECETTE WHERE DF_NUM = 'FA-2024-0002'"), 1);
    EXPECT_EQ(Assistant::nb("SELECT COUNT(*) FROM RECETTE"), 2);
}

TEST(MdFacturesReglees, TheClientCreditTaken_CreditNotesUsedAndNeverCountedTwice) {
    Assistant a;
    a.document("FA-2023-0009", {{200}});
    a.avoir("AV-0001", "FA-2023-0009", 30);
    a.document("FA-2024-0001", {{120}}, "FA", "T");
    a.charger();
    a.cocher({"FA-2024-0001"});
    ASSERT_TRUE(a.md.PreparerReglement());
    EXPECT_DOUBLE_EQ(a.md.TotalSelection(), 90);
    a.reglement(90, kSolderFactures);
    a.md.ConstruireLignes();
    ASSERT_TRUE(a.terminer());
    EXPECT_EQ(Assistant::facture("FA-2024-0001", "DF_REGLEE"), QStringLiteral("T"));
    EXPECT_DOUBLE_EQ(
        Assistant::reel(QStringLiteral("SELECT RC_MONTANT FROM RECETTE WHERE DF_NUM = 'FA-2024-0001'")), 90);
    EXPECT_EQ(Assistant::texte(QStringLiteral(
                  "SELECT DF_RBT || ':' || CAST(MNT_REMBOURSE AS NUMERIC(12, 2)) FROM CLI_AVOIR")),
              QStringLiteral("T:30.00"));
    EXPECT_EQ(Assistant::texte(QStringLiteral("SELECT AC_TYPE_DEP || ':' || CAST(AC_MONTANT AS NUMERIC(12, "
                                              "2)) || ':' || DF_NUM_RBT FROM ACHAT")),
              QStringLiteral("AVOIR:30.00:FA-2024-0001"));
}

TEST(MdFacturesReglees, ACreditAboveTheRest_TheCreditNotesAloneSettleTheInvoice) {
    Assistant a;
    a.document("FA-2023-0009", {{200}});
    a.avoir("AV-0001", "FA-2023-0009", 150);
    a.document("FA-2024-0001", {{120}}, "FA", "T");
    a.charger();
    a.cocher({"FA-2024-0001"});
    ASSERT_TRUE(a.md.PreparerReglement());
    EXPECT_DOUBLE_EQ(a.md.TotalSelection(), 0) << "never a negative rest";
    a.reglement(0, kSolderFactures);
    a.md.ConstruireLignes();
    EXPECT_EQ(a.lignes(), QStringList{QStringLiteral("FA-2024-0001=0")});
    ASSERT_TRUE(a.terminer());
    EXPECT_EQ(Assistant::facture("FA-2024-0001", "DF_REGLEE"), QStringLiteral("T"));
    EXPECT_EQ(Assistant::nb("SELECT COUNT(*) FROM RECETTE"), 0);
    EXPECT_EQ(Assistant::texte(QStringLiteral(
                  "SELECT DF_RBT || ':' || CAST(MNT_REMBOURSE AS NUMERIC(12, 2)) FROM CLI_AVOIR")),
              QStringLiteral("F:120.00"))
        << "only what the invoice needed is used";
}

// The credit of each line typed at step 3: within the client's open credit notes and within
// what the line's invoice waits for, kept negative, the line's rest and amount following it; the
// credit notes used in their order up to that credit only.
TEST(MdFacturesReglees, StepThreeCreditTypedPerLine_CheckedThenUsedUpToItsAmount) {
    Assistant a;
    a.document("FA-2023-0009", {{200}});
    a.avoir("AV-0001", "FA-2023-0009", 30);
    a.avoir("AV-0002", "FA-2023-0009", 50);
    a.document("FA-2024-0001", {{120}}, "FA", "T");
    a.document("FA-2024-0002", {{60}}, "FA", "T");
    a.charger();
    a.cocher({"FA-2024-0001", "FA-2024-0002"});
    ASSERT_TRUE(a.md.PreparerReglement());
    a.reglement(140, kSolderFactures);
    a.md.ConstruireLignes();
    EXPECT_EQ(a.lignes(), (QStringList{QStringLiteral("FA-2024-0001=40"), QStringLiteral("FA-2024-0002=0")}));

    TClientDataSet& e = *a.md.CdsFacturesEtp3;
    struct Cas {
        const char* facture;
        double saisi;
        const char* refus; // empty: taken
        double avoir, reste;
    };
    const QString dessus =
        QStringLiteral("Le montant du règlement de la facture FA-2024-0002 est supérieur au montant "
                       "restant à régler, veuillez vérifier votre saisie");
    const Cas table[] = {
        {"FA-2024-0001", 80.01, "ouvert", -80, 40}, // above the open credit notes
        {"FA-2024-0001", -90, "ouvert", -80, 40},   // either sign
        {"FA-2024-0002", 60.01, "ligne", -80, 0},   // above what the invoice waits for; the list took all 80
        {"FA-2024-0001", 40, "", -40, 80},          // typed positive, kept as a credit
        {"FA-2024-0002", 0, "", 0, 60},             // no credit on this one
    };
    for (const Cas& c : table) {
        ASSERT_TRUE(e.Locate(QStringLiteral("DF_NUM"), QString::fromLatin1(c.facture)));
        MessageSeam::clear();
        e.Edit();
        bool refuse = false;
        try {
            a.champs(e, {{"MNT_AVOIR", c.saisi}});
        } catch (const EAbort&) {
            refuse = true;
        }
        e.Post();
        const QString quoi = QString::fromLatin1(c.facture) + QStringLiteral(" ") + QString::number(c.saisi);
        EXPECT_EQ(refuse, *c.refus != 0) << quoi.toStdString();
        if (QByteArray(c.refus) == "ouvert") {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{MessageAvoirSuperieurRestant()});
        } else if (QByteArray(c.refus) == "ligne") {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{dessus});
        }
        EXPECT_DOUBLE_EQ(e.FieldByName(QStringLiteral("MNT_AVOIR")).AsFloat(), c.avoir) << quoi.toStdString();
        EXPECT_DOUBLE_EQ(e.FieldByName(QStringLiteral("DF_RESTE")).AsFloat(), c.reste) << quoi.toStdString();
        EXPECT_DOUBLE_EQ(e.FieldByName(QStringLiteral("RC_MONTANT")).AsFloat(), c.reste)
            << quoi.toStdString();
    }
    EXPECT_EQ(a.lignes(),
              (QStringList{QStringLiteral("FA-2024-0001=80"), QStringLiteral("FA-2024-0002=60")}));

    ASSERT_TRUE(a.terminer());
    EXPECT_EQ(Assistant::texte(
                  QStringLiteral("SELECT LIST(DF_NUM || '=' || CAST(RC_MONTANT AS NUMERIC(12, 2)), ' ') "
                                 "FROM (SELECT * FROM RECETTE ORDER BY ID)")),
              QStringLiteral("FA-2024-0001=80.00 FA-2024-0002=60.00"));
    EXPECT_EQ(Assistant::facture("FA-2024-0001", "DF_REGLEE"), QStringLiteral("T"));
    EXPECT_EQ(Assistant::facture("FA-2024-0002", "DF_REGLEE"), QStringLiteral("T"));
    EXPECT_EQ(Assistant::texte(
                  QStringLiteral("SELECT LIST(DF_AVOIR || ':' || DF_RBT || ':' || CAST(MNT_REMBOURSE AS "
                                 "NUMERIC(12, 2)), ' ') FROM (SELECT * FROM CLI_AVOIR ORDER BY DF_AVOIR)")),
              QStringLiteral("AV-0001:T:30.00 AV-0002:F:10.00"))
        << "40 of credit: the first note whole, 10 of the second";
    EXPECT_EQ(Assistant::texte(
                  QStringLiteral("SELECT LIST(DF_NUM_AV || ':' || CAST(AC_MONTANT AS NUMERIC(12, 2)) || "
                                 "':' || DF_NUM_RBT, ' ') FROM (SELECT * FROM ACHAT ORDER BY ID)")),
              QStringLiteral("AV-0001:30.00:FA-2024-0001 AV-0002:10.00:FA-2024-0001"));
}

// An amount above the invoice once its credit is deducted: the question in this wizard's own
// words; yes cashes only what the credit leaves.
TEST(MdFacturesReglees, AboveTheInvoiceWithItsCredit_TheQuestionThenOnlyWhatIsDue) {
    Assistant a;
    a.document("FA-2023-0009", {{200}});
    a.avoir("AV-0001", "FA-2023-0009", 30);
    a.document("FA-2024-0001", {{120}}, "FA", "T");
    a.charger();
    a.cocher({"FA-2024-0001"});
    ASSERT_TRUE(a.md.PreparerReglement());
    a.reglement(100, kSaisieManuelle);
    a.md.ConstruireLignes();
    a.montant("FA-2024-0001", 100);
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(true);
    ASSERT_TRUE(a.md.Terminer([](const QString&, const QString&) { return kChoixCorriger; }));
    QStringList questions;
    for (const MessageSeam::Shown& m : MessageSeam::shown())
        if (m.kind == MessageSeam::Kind::InfoAsk)
            questions << m.text + QStringLiteral(" / ") + m.question;
    EXPECT_EQ(questions,
              (QStringList{QStringLiteral("Confirmez-vous le règlement de ces factures ? / "),
                           QStringLiteral(
                               "ATTENTION, le montant du réglement saisi est supérieur à celui de la facture "
                               "déduction faite des avoirs sélectionnés / Confirmez vous votre saisie ?")}));
    EXPECT_DOUBLE_EQ(
        Assistant::reel(QStringLiteral("SELECT RC_MONTANT FROM RECETTE WHERE DF_NUM = 'FA-2024-0001'")), 90);
    EXPECT_EQ(Assistant::texte(QStringLiteral(
                  "SELECT DF_RBT || ':' || CAST(MNT_REMBOURSE AS NUMERIC(12, 2)) FROM CLI_AVOIR")),
              QStringLiteral("T:30.00"));
}

// The reward each listed invoice would bring under the first loyalty rule (1 point per 10.00,
// 100 points for 5 %, the client holding 90): the invoice's own total less its discount counts.
TEST(MdFacturesReglees, TheLoyaltyEstimateOfEachListedInvoice) {
    Assistant a;
    struct Regle {
        Regle() {
            ParamFid->SetFidActif1(true);
            ParamFid->SetFidNbPoints1(1);
            ParamFid->SetFidMontant1(10);
            ParamFid->SetFidNbTotPoints1(100);
            ParamFid->SetFidModeCalc1(0);
            ParamFid->SetFidRemise1(5);
            ParamFid->SetFidRgCalcul1(0);
        }
        ~Regle() { ParamFid->SetFidActif1(false); }
    } regle;
    ExecuterSql("UPDATE CLIENT SET PRG_FIDELITE = 'T' WHERE CLI_CODE = 'CL001'");
    ExecuterSql("UPDATE CLIENT SET PRG_FIDELITE = 'F' WHERE CLI_CODE = 'CL002'");
    Reglements::pointsFideliteFixes(90);
    a.document("FA-2024-0001", {{100}});
    a.document("FA-2024-0002", {{50}});
    a.document("FA-2024-0003", {{120}});
    ExecuterSql("UPDATE FACTDEV SET DF_TYPE_REMISE = 'M', DF_REMISE = 30 WHERE DF_NUM = 'FA-2024-0003'");
    a.document("FA-2024-0004", {{500}}, "FA", "F", "CL002");
    a.charger();
    struct Cas {
        const char* facture;
        const char*
            attendu; // REM_FID:POINTS_FID:DF_TYPE_REMISE_FID:DF_UNIT_REM_FID:DF_REMISE_FID:MNT_REMISE_FID
    };
    const Cas table[] = {
        {"FA-2024-0001", "T:100:P:%:5:5"}, // 10 points reach the 100
        {"FA-2024-0002", "F:0:A::0:0"},    // 5 points: 95
        {"FA-2024-0003", "F:0:A::0:0"},    // 120 less a discount of 30: 9 points
        {"FA-2024-0004", "F:0:A::0:0"},    // a client outside the programme
    };
    TClientDataSet& l = *a.md.CdsFactures;
    for (const Cas& c : table) {
        ASSERT_TRUE(l.Locate(QStringLiteral("DF_NUM"), QString::fromLatin1(c.facture))) << c.facture;
        QStringList v;
        for (const char* f : {"REM_FID", "POINTS_FID", "DF_TYPE_REMISE_FID", "DF_UNIT_REM_FID",
                              "DF_REMISE_FID", "MNT_REMISE_FID"})
            v << l.FieldByName(QString::fromLatin1(f)).AsString();
        EXPECT_EQ(v.join(QStringLiteral(":")), QString::fromUtf8(c.attendu)) << c.facture;
    }

    // Without the rule the invoice's own flag stays.
    ParamFid->SetFidActif1(false);
    ExecuterSql("UPDATE FACTDEV SET REM_FID = 'T' WHERE DF_NUM = 'FA-2024-0002'");
    a.charger();
    ASSERT_TRUE(l.Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-0002")));
    EXPECT_EQ(TexteChamp(l, "REM_FID"), QStringLiteral("T"));
}

} // namespace
