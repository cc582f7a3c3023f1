#include "common/core/MBaseFactDev.h"
#include "db/procedures/Cotisations.h"
#include "purchases/core/BaseDepenses.h"
#include "purchases/core/LivreAchats.h"
#include "purchases/core/MAchat.h"
#include "purchases/core/MTypeDepense.h"

#include <gtest/gtest.h>

namespace {
struct Depenses : BaseDepenses {
    TMdAchat md;
    Depenses() { brancherModule(md); }
    TDataSet& tbl() const { return *md.TblAchat; }
    double charger(const QString& entite = QStringLiteral("TOUTES"), const QString& recherche = {},
                   const QDate& du = QDate(2024, 1, 1), const QDate& au = QDate(2024, 12, 31)) {
        FiltreDepenses f;
        f.debut = du;
        f.fin = au;
        f.entite = entite;
        f.recherche = recherche;
        return md.Charger(f);
    }
    QStringList refs() {
        QStringList r;
        for (tbl().First(); !tbl().Eof(); tbl().Next())
            r << tbl().FieldByName(QStringLiteral("AC_REF")).AsString();
        tbl().First();
        return r;
    }
    // A new expense with every required value, changed by the case.
    void nouvelle(std::initializer_list<std::pair<const char*, QVariant>> valeurs = {}) {
        tbl().Insert();
        champs(tbl(), {{"AC_DATE", QDateTime(QDate(2024, 3, 2), QTime(0, 0))},
                       {"AC_TYPE_DEP", "LOYER"},
                       {"AC_REF", "BAIL-03"},
                       {"AC_NATURE", "Loyer de mars"},
                       {"RBA_NOM", "BQ"},
                       {"AC_PAIEMENT", "CHQ"},
                       {"AC_MONTANT", 450.0}});
        champs(tbl(), valeurs);
    }
    std::pair<QString, QString> poster() {
        return essayer([&] { tbl().Post(); });
    }
};
} // namespace

TEST(MdAchat, TheChecksOfAnExpenseInTheirOrderAndAmountsAccepted) {
    struct Cas {
        const char* nom;
        std::initializer_list<std::pair<const char*, QVariant>> valeurs;
        QDate periodeListe;
        std::pair<QString, QString> attendu;
    };
    const QString horsExercice =
        QStringLiteral("La date de l'opération doit être comprise dans la période de l'exercice comptable");
    const Cas cas[] = {
        {"no date", {{"AC_DATE", QVariant()}}, {}, Refuse(Obligatoire("Date achat"), "EdAcDate")},
        {"the day after the year",
         {{"AC_DATE", QDateTime(QDate(2025, 1, 1), QTime(0, 0))}},
         {},
         Refuse(horsExercice, "EdAcDate")},
        {"the day before the year, the list showing 2023",
         {{"AC_DATE", QDateTime(QDate(2023, 12, 31), QTime(0, 0))}},
         QDate(2023, 1, 1),
         Refuse(horsExercice, "EdAcDate")},
        {"a blank type",
         {{"AC_TYPE_DEP", "  "}},
         {},
         Refuse(Obligatoire("Type d'achat ou dépense"), "EdTypeDepense")},
        {"a blank reference", {{"AC_REF", " "}}, {}, Refuse(Obligatoire("Référence"), "EdAcRef")},
        {"a blank nature", {{"AC_NATURE", ""}}, {}, Refuse(Obligatoire("Nature"), "EdAcNature")},
        {"no bank account",
         {{"RBA_NOM", QVariant()}},
         {},
         Refuse(Obligatoire("Compte bancaire"), "EdRbaNom")},
        {"no payment mode",
         {{"AC_PAIEMENT", ""}},
         {},
         Refuse(Obligatoire("Mode de paiement"), "EdAcPaiement")},
        {"a zero amount", {{"AC_MONTANT", 0.0}}, {}, Refuse(Obligatoire("Montant"), "EdAcMontant")},
        {"a refund of -50", {{"AC_MONTANT", -50.0}}, {}, kAccepte},
        {"the last day of the year",
         {{"AC_DATE", QDateTime(QDate(2024, 12, 31), QTime(0, 0))}},
         {},
         kAccepte},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Depenses f;
        if (c.periodeListe.isValid())
            f.charger(QStringLiteral("TOUTES"), {}, c.periodeListe, c.periodeListe.addYears(1).addDays(-1));
        else
            f.charger();
        f.nouvelle(c.valeurs);
        EXPECT_EQ(f.poster(), c.attendu);
        EXPECT_EQ(f.nb("SELECT COUNT(*) FROM ACHAT"), c.attendu == kAccepte ? 1 : 0);
    }
}

TEST(MdAchat, ANewExpenseTakesItsDefaultsAndIsWrittenWhole) {
    Depenses f;
    Depense(2, 1, QDate(2024, 2, 1), 10);
    f.charger();
    f.nouvelle({{"AC_FOU_CODE", "0000001"}});
    EXPECT_EQ(f.tbl().FieldByName("ID").AsInteger(), 2);
    ASSERT_EQ(f.poster(), kAccepte);
    EXPECT_EQ(
        ValeurSql("SELECT ID_EXERCICE || '|' || AC_POINTE || AC_DETAIL || GEN_AUTO_ECH || '|' || ID_ECHEANCE "
                  "|| '|' || AC_FOU_CODE || '|' || ENTITE_RAISOC || '|' || COALESCE(DF_NUM, '') FROM ACHAT "
                  "WHERE ID = 2")
            .toString(),
        QStringLiteral("2|FFF|0|0000001|%1|").arg(Societe()));
}

TEST(MdAchat, ANumberTakenMeanwhileByAnotherWorkstationIsDrawnAgainSilently) {
    Depenses f;
    f.charger();
    f.nouvelle();
    const int numero = f.tbl().FieldByName("ID").AsInteger();
    // Another workstation saves its expense under the same number first.
    Depense(2, numero, QDate(2024, 3, 1), 99);
    ASSERT_EQ(f.poster(), kAccepte);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(f.nb("SELECT COUNT(*) FROM ACHAT"), 2);
    EXPECT_EQ(ValeurSql("SELECT ID FROM ACHAT WHERE AC_REF = 'BAIL-03'").toInt(), numero + 1);
}

TEST(MdAchat, TheListShowsExpensesAndExpenseTypedReceiptsOfTheWholeRange) {
    Depenses f;
    Depense(2, 1, QDate(2024, 1, 1), 100);
    Depense(2, 2, QDate(2024, 12, 31), 40); // at 15:45 on the last day
    Depense(2, 3, QDate(2024, 5, 1), 70, QStringLiteral("AVOIR"));
    Depense(1, 1, QDate(2023, 12, 31), 5);
    RecetteDepense(1, QDate(2024, 4, 1), 30, QStringLiteral("FOURNITURE"));
    RecetteDepense(2, QDate(2024, 4, 2), 11, QStringLiteral("DEBOURS"));
    RecetteDepense(3, QDate(2024, 4, 3), 12, QStringLiteral("RECETTE"));
    const double somme = f.charger();
    EXPECT_EQ(f.refs(), (QStringList{"REF-2-2", "RBT", "REF-2-1"})) << "newest first, no credit note";
    EXPECT_DOUBLE_EQ(somme, 110);
    ASSERT_TRUE(f.tbl().Locate("AC_REF", "RBT"));
    EXPECT_DOUBLE_EQ(f.tbl().FieldByName("AC_MONTANT").AsFloat(), -30);
    EXPECT_EQ(f.tbl().FieldByName(kChampTiers).AsString(), "Atelier Dubois");
    EXPECT_FALSE(f.md.LigneModifiable()) << "a receipt row is read-only here";
}

TEST(MdAchat, TheListFiltersByEntityAndByATypedNameTakenLiterally) {
    Depenses f;
    Depense(2, 1, QDate(2024, 1, 2), 1, QStringLiteral("FOURNITURE"), QStringLiteral("0000001"));
    Depense(2, 2, QDate(2024, 1, 3), 2, QStringLiteral("FOURNITURE"), QStringLiteral("0000002"),
            QStringLiteral("CB"), QStringLiteral("Boutique"));
    Depense(2, 3, QDate(2024, 1, 4), 4, QStringLiteral("FOURNITURE"), {}, QStringLiteral("CB"), Societe());
    RecetteDepense(1, QDate(2024, 1, 5), 8, QStringLiteral("FOURNITURE"), QStringLiteral("Boutique"));
    struct Cas {
        const char* nom;
        QString entite, recherche;
        QStringList attendu;
    };
    const Cas cas[] = {
        {"every entity", "TOUTES", {}, {"RBT", "REF-2-3", "REF-2-2", "REF-2-1"}},
        {"the company: also the rows without entity", Societe(), {}, {"REF-2-3", "REF-2-1"}},
        {"another entity: its expenses and receipts", "Boutique", {}, {"RBT", "REF-2-2"}},
        {"a quote", "TOUTES", "d'anj", {"REF-2-1"}},
        {"a percent sign is no wildcard", "TOUTES", "100%", {"REF-2-2"}},
        {"a lone percent sign", "TOUTES", "%", {"REF-2-2"}},
        {"the client's name of a receipt", "TOUTES", "dubois", {"RBT"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        f.charger(c.entite, c.recherche);
        EXPECT_EQ(f.refs(), c.attendu);
    }
}

TEST(MdAchat, DeletionRefusesGeneratedExpensesAndTakesWhatHangsOnTheOthers) {
    Depenses f;
    Depense(2, 1, QDate(2024, 2, 1), 10, QStringLiteral("ACHATS"), QStringLiteral("0000001"),
            QStringLiteral("CB"), {}, QStringLiteral("CF-0001"));
    Depense(2, 2, QDate(2024, 2, 2), 20);
    ExecuterSql("INSERT INTO ECHEANCIER_DETAIL (ECHEANCE_ID, EXERCICE, AC_ID) VALUES (7, 2, 2)");
    ExecuterSql("INSERT INTO DOCUMENTS (ID, ID_EXERCICE, ID_ACHAT, LIBELLE) VALUES (1, 2, 2, 'Facture')");
    ExecuterSql("INSERT INTO DOCUMENTS (ID, ID_EXERCICE, ID_RECETTE, LIBELLE) VALUES (2, 2, 2, 'Recu')");
    f.charger();
    ASSERT_TRUE(f.tbl().Locate("AC_REF", "REF-2-1"));
    EXPECT_FALSE(f.md.Supprimer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Suppression de cette opération interdite"});
    ASSERT_TRUE(f.tbl().Locate("AC_REF", "REF-2-2"));
    EXPECT_EQ(f.tbl().FieldByName("NB_DOC").AsInteger(), 1);
    EXPECT_TRUE(f.md.Supprimer());
    EXPECT_EQ(f.nb("SELECT COUNT(*) FROM ACHAT"), 1);
    EXPECT_EQ(f.nb("SELECT COUNT(*) FROM ECHEANCIER_DETAIL"), 0);
    EXPECT_EQ(f.nb("SELECT COUNT(*) FROM DOCUMENTS"), 1) << "the receipt's document stays";
    EXPECT_EQ(f.refs(), QStringList{"REF-2-1"});
}

// An expense of a closed year (the list shows any range of dates) is neither deleted, ticked
// nor changed, and no expense is written into the closed year: each refusal in French, the
// book's total as it was.
TEST(MdAchat, AClosedYearsExpenseStaysAsItIs) {
    Depenses f;
    Depense(1, 1, QDate(2023, 12, 13), 5.71);
    ExecuterSql("UPDATE EXERCICES SET EX_CLOTURE = 'T' WHERE ID = 1");
    const QString refus = QStringLiteral("Vous ne pouvez pas modifier les éléments d'un exercice clôturé");
    const auto charger = [&] {
        f.charger(QStringLiteral("TOUTES"), {}, QDate(2023, 1, 1), QDate(2024, 12, 31));
        ASSERT_TRUE(f.tbl().Locate("AC_REF", "REF-1-1"));
        MessageSeam::clear();
    };
    charger();
    EXPECT_THROW(f.md.Supprimer(), EAbort);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{refus});
    charger();
    EXPECT_THROW(f.md.Pointer(), EAbort);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{refus});
    charger();
    f.tbl().Edit();
    f.tbl().FieldByName("AC_MONTANT").SetAsFloat(1);
    EXPECT_EQ(f.poster(), (std::pair<QString, QString>{refus, {}}));
    f.tbl().Cancel();
    // a new expense dated in the closed year
    f.nouvelle({{"AC_DATE", QDateTime(QDate(2023, 12, 20), QTime(0, 0))}});
    EXPECT_EQ(f.poster(), (std::pair<QString, QString>{refus, {}}));
    f.tbl().Cancel();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) || '|' || CAST(SUM(AC_MONTANT) AS NUMERIC(9,2)) || '|' || "
                        "MIN(AC_POINTE) FROM ACHAT")
                  .toString(),
              "1|5.71|F");
}

// A contribution payment books expenses with the declared period as reference and the direct
// debit as mode: each is saved again from the book without a word.
TEST(MdAchat, AContributionPaymentsExpensesAreSavedAgainAsTheyAre) {
    Depenses f;
    Bdd::RGLT_CHRG({.DATE_DU = QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                    .DATE_AU = QDateTime(QDate(2024, 3, 31), QTime(0, 0)),
                    .DATE_R = QDateTime(QDate(2024, 4, 30), QTime(0, 0)),
                    .ID_EXERCICE = 2,
                    .MNT_CHRG = 1440,
                    .MNT_CONT_FORM = 12.5,
                    .MNT_FRAIS_CHAMBRE = 0});
    f.charger();
    ASSERT_EQ(f.refs(), (QStringList{"Déclaration du 01/01/2024 au 31/03/2024",
                                     "Déclaration du 01/01/2024 au 31/03/2024"}));
    for (f.tbl().First(); !f.tbl().Eof(); f.tbl().Next()) {
        EXPECT_EQ(f.tbl().FieldByName("AC_PAIEMENT").AsString(), "PREL");
        f.tbl().Edit();
        f.tbl().FieldByName("AC_NUM_PIECE").SetAsString(QStringLiteral("URSSAF T1"));
        EXPECT_EQ(f.poster(), kAccepte);
    }
    EXPECT_EQ(f.nb("SELECT COUNT(*) FROM ACHAT WHERE AC_NUM_PIECE = 'URSSAF T1'"), 2);
}

TEST(MdAchat, PointerFlipsTheTickAndDuplicateStartsAFreshExpense) {
    Depenses f;
    Depense(2, 1, QDate(2024, 2, 1), 10, QStringLiteral("LOYER"), QStringLiteral("0000001"));
    ExecuterSql("UPDATE ACHAT SET GEN_AUTO_ECH = 'T', ID_ECHEANCE = 4, AC_NUM_PIECE = 'CHQ 12'");
    f.charger();
    f.md.Pointer();
    EXPECT_EQ(ValeurSql("SELECT AC_POINTE FROM ACHAT").toString(), "T");
    f.md.Pointer();
    EXPECT_EQ(ValeurSql("SELECT AC_POINTE FROM ACHAT").toString(), "F");

    f.md.Dupliquer();
    ASSERT_EQ(f.tbl().State(), TDataSetState::dsInsert);
    EXPECT_EQ(f.tbl().FieldByName("ID").AsInteger(), 2);
    ASSERT_EQ(f.poster(), kAccepte);
    EXPECT_EQ(
        ValeurSql(
            "SELECT AC_REF || '|' || AC_FOU_CODE || '|' || AC_TYPE_DEP || '|' || AC_NUM_PIECE || '|' || "
            "CAST(AC_MONTANT AS NUMERIC(9,2)) || '|' || AC_POINTE || GEN_AUTO_ECH || '|' || ID_ECHEANCE "
            "FROM ACHAT WHERE ID = 2")
            .toString(),
        "REF-2-1|0000001|LOYER|CHQ 12|10.00|FF|0");
}

TEST(MdAchat, TheBookKeepsAnExpenseWhosePaymentModeIsUnknownAndAgreesWithTheCentralTotal) {
    Depenses f;
    Depense(2, 1, QDate(2024, 2, 1), 10.5, QStringLiteral("FOURNITURE"), QStringLiteral("0000001"));
    Depense(2, 2, QDate(2024, 2, 2), 20, QStringLiteral("FOURNITURE"), {}, QStringLiteral("VIEUX"));
    Depense(2, 3, QDate(2024, 2, 3), 70, QStringLiteral("AVOIR"));
    FiltreDepenses filtre;
    filtre.debut = QDate(2024, 1, 1);
    filtre.fin = QDate(2024, 12, 31);
    TSQuery livre;
    PreparerLivreAchats(livre, filtre);
    livre.Open();
    QStringList lignes;
    for (; !livre.Eof(); livre.Next())
        lignes << livre.FieldByName("AC_REF").AsString() + "|" + livre.FieldByName("LIBELLE").AsString();
    EXPECT_EQ(lignes, (QStringList{"REF-2-1|Carte bancaire", "REF-2-2|VIEUX"}));
    EXPECT_DOUBLE_EQ(SommeDepenses(livre), 30.5);
    TSQuery& total = f.central.Requete(QStringLiteral("QrTotalAchat"));
    QString sql = total.SQL();
    total.SetSQL(sql.replace(QStringLiteral("%s"), QString()));
    total.ParamByName("DATE_DEB").SetValue(QDateTime(filtre.debut, QTime(0, 0)));
    total.ParamByName("DATE_FIN").SetValue(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    total.Open();
    EXPECT_DOUBLE_EQ(total.Fields()[0]->AsFloat(), 30.5);
    filtre.recherche = QStringLiteral("gros");
    PreparerLivreAchats(livre, filtre);
    livre.Open();
    EXPECT_EQ(livre.FieldByName("AC_REF").AsString(), "REF-2-1") << "names starting with the text";
}

TEST(MdAchat, StatisticsLeaveRefundsOutAndNameTheExpensesWithoutSupplier) {
    Depenses f;
    Depense(1, 1, QDate(2023, 5, 1), 15, QStringLiteral("LOYER"), QStringLiteral("0000001"));
    Depense(2, 1, QDate(2024, 2, 1), 10, QStringLiteral("FOURNITURE"));
    Depense(2, 2, QDate(2024, 2, 2), 20, QStringLiteral("FOURNITURE"), {}, QStringLiteral("CB"), {}, {},
            QStringLiteral("RB-1"));
    Depense(2, 3, QDate(2024, 2, 3), 30, QStringLiteral("AVOIR"));
    TSQuery stats;
    PreparerStatAchats(stats, {});
    stats.Open();
    QStringList lignes;
    for (; !stats.Eof(); stats.Next())
        lignes << QStringLiteral("%1|%2|%3|%4")
                      .arg(stats.FieldByName("EXERCICE").AsString(),
                           stats.FieldByName("CODE_TYPE_DEP").AsString(),
                           stats.FieldByName("FOU_CODE").AsString(),
                           stats.FieldByName("FOU_RAISOC").AsString());
    EXPECT_EQ(lignes, (QStringList{"1|LOYER|0000001|Grossiste d'Anjou", "2|FOURNITURE|0000000|Non précisé"}));
    PreparerStatAchats(stats, {.type = QStringLiteral("LOYER"), .fournisseur = QStringLiteral("0000001")});
    stats.Open();
    EXPECT_EQ(stats.FieldByName("ID").AsInteger(), 1);
}

TEST(MdAchat, TheStatisticsInitialAmountIsEveryYearsAndOnlyWithoutFilter) {
    Depenses f;
    for (int annee : {2023, 2024})
        ExecuterSql("UPDATE OR INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, DEP_03) VALUES (:A, :E, :D) "
                    "MATCHING (ANNEE, ENTITE_RAISOC)",
                    {{"A", annee}, {"E", Societe()}, {"D", annee == 2023 ? 100.0 : 25.5}});
    struct Cas {
        FiltreStatAchats filtre;
        double attendu;
    };
    const Cas cas[] = {{{}, 125.5},
                       {{.type = QStringLiteral("LOYER"), .fournisseur = {}}, 0},
                       {{.type = {}, .fournisseur = QStringLiteral("0000001")}, 0}};
    for (const Cas& c : cas)
        EXPECT_DOUBLE_EQ(MontantInitialStatAchats(c.filtre), c.attendu);
    EXPECT_DOUBLE_EQ(MontantInitialDepenses(QDate(2024, 1, 1), QDate(2024, 12, 31), "TOUTES"), 25.5);
}

TEST(MdAchat, TheDashboardCountsAnExpenseByTheCodeOfItsType) {
    Depenses f;
    Depense(2, 1, QDate(2024, 2, 1), 100, QStringLiteral("LOYER"));
    Depense(2, 2, QDate(2024, 2, 2), 40, QStringLiteral("CHRGES SOC"));
    const auto r = Bdd::TABLEAU_BORD_FILTRE({.DATE_DEB = QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                                             .DATE_FIN = QDateTime(QDate(2024, 12, 31), QTime(0, 0)),
                                             .ENTITE_RAISOC = QStringLiteral("TOUTES"),
                                             .CLI_CODE = std::nullopt});
    EXPECT_DOUBLE_EQ(r.MNT_ACHAT, 100);
    EXPECT_DOUBLE_EQ(r.MNT_CHARGES_SOCIALES, 40);
}

namespace {
struct Types : BaseDepenses {
    TMdTypeDepense md;
    Types() {
        brancher(md);
        md.Ouvrir();
    }
    TDataSet& tbl() const { return *md.QrTypeDepense; }
};
} // namespace

TEST(MdTypeDepense, TheChecksOfANewTypeInTheirOrder) {
    struct Cas {
        const char* nom;
        const char* code;
        const char* libelle;
        std::pair<QString, QString> attendu;
    };
    const Cas cas[] = {
        {"an existing code", "LOYER", "Autre",
         Refuse(QStringLiteral("Le type de dépense saisi existe déjà, veuillez vérifier votre saisie"),
                "EdCodeTypDep")},
        {"a blank code", " ", "Libellé", Refuse(Obligatoire("Code"), "EdCodeTypDep")},
        {"a blank label", "ASSUR", "  ", Refuse(Obligatoire("Libellé"), "EdLibelleTypDep")},
        {"a new code", "ASSUR", "Assurances", kAccepte},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Types f;
        const int avant = f.nb("SELECT COUNT(*) FROM TYPE_DEPENSE");
        f.tbl().Insert();
        f.champs(f.tbl(), {{"CODE_TYP_DEP", c.code}, {"LIB_TYP_DEP", c.libelle}});
        EXPECT_EQ(f.poster(f.md), c.attendu);
        EXPECT_EQ(f.nb("SELECT COUNT(*) FROM TYPE_DEPENSE"), avant + (c.attendu == kAccepte ? 1 : 0));
        if (c.attendu == kAccepte) {
            EXPECT_EQ(
                ValeurSql("SELECT SUPP_POSS || SAISIE_ACHAT FROM TYPE_DEPENSE WHERE CODE_TYP_DEP = 'ASSUR'")
                    .toString(),
                "TT");
        }
    }
}

TEST(MdTypeDepense, OnlyAnUnusedTypeOfTheUserIsDeleted) {
    Types f;
    Depense(2, 1, QDate(2024, 2, 1), 10, QStringLiteral("LOYER"));
    const QString refus =
        QStringLiteral("Ce type de recette est utilisé dans l'application, <B>suppression impossible</B>");
    for (const char* code : {"ACHATS", "CHRGES SOC", "LOYER"}) {
        SCOPED_TRACE(code);
        MessageSeam::clear();
        ASSERT_TRUE(f.tbl().Locate("CODE_TYP_DEP", QString::fromLatin1(code)));
        EXPECT_FALSE(f.md.Supprimer());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{refus});
    }
    ASSERT_TRUE(f.tbl().Locate("CODE_TYP_DEP", "TELECOM"));
    EXPECT_TRUE(f.md.Supprimer());
    EXPECT_EQ(f.nb("SELECT COUNT(*) FROM TYPE_DEPENSE WHERE CODE_TYP_DEP IN ('TELECOM', 'LOYER', 'ACHATS')"),
              2);
}
