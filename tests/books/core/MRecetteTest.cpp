#include "books/core/MRecette.h"
#include "books/core/LivreRecettes.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// A year 2024 of receipts and credit notes covering every kind the book sorts out.
struct Livre {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    QStringList focus;

    Livre() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'L''Atelier')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C2', 'Boulangerie')");
        // Invoice of C1 (ordinary), invoice of C2 with disbursements.
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, CLI_RAISOC, DF_DEBOURS) "
                    "VALUES ('FA1', 'FA', 1, 'C1', 'L''Atelier', 'F')");
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, CLI_RAISOC, DF_DEBOURS) "
                    "VALUES ('FA2', 'FA', 1, 'C2', 'Boulangerie', 'T')");
        recette(1, "FA", "FA1", "2024-03-10 00:00", "RECETTE", "C1", 100.10, "L'Entité");
        recette(2, "SA", "", "2024-04-01 00:00", "RECETTE", "", 50.05, "Société");
        recette(3, "FA", "FA2", "2024-05-02 00:00", "DEBOURS", "C2", 30.00, "Société");
        recette(4, "SA", "", "2024-05-03 00:00", "GAINSDIV", "", 0.40, "Société");
        recette(5, "SA", "", "2024-05-04 00:00", "PERTE", "", 0.30, "Société");
        // On the last day at an hour: still in the year.
        recette(6, "SA", "", "2024-12-31 17:45", "RECETTE", "C2", 20.00, "Société");
        recette(7, "SA", "", "2025-01-01 00:00", "RECETTE", "", 999.00, "Société");
        // Credit notes: plain (empty and null refund number), refund of a deposit, refund of an
        // invoice credit note (never listed).
        achat(1, "FA1", "2024-06-01", 10.00, "''", "L'Entité");
        achat(2, "FA2", "2024-06-02", 5.00, "NULL", "Société");
        achat(3, "FA1", "2024-06-03", 2.50, "'AC0001'", "L'Entité");
        achat(4, "FA1", "2024-06-04", 7.00, "'AV0001'", "L'Entité");
        // An expense that is no credit note.
        ExecuterSql("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_TYPE_DEP, AC_MONTANT) VALUES (1, 9, "
                    "'2024-06-05', 'FOURNIT', 40)");
        MessageSeam::clear();
    }
    static void recette(int id, const char* type, const char* num, const char* date, const char* typRec,
                        const char* client, double montant, const char* entite) {
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, TYPE_DF, DF_NUM, RC_DATE, RC_TYP_REC, RC_REF, "
            "RC_CLI_CODE, RC_MONTANT, RC_POINTE, ENTITE_RAISOC, RBA_NOM, RC_PAIEMENT, RC_NATURE) VALUES "
            "(1, :ID, 1, :TYPE, :NUM, :DATE, :TYP, :REF, :CLI, :MNT, 'F', :ENT, 'BQ', 'CHQ', 'Nature')",
            {{"ID", id},
             {"TYPE", QString::fromLatin1(type)},
             {"NUM", QString::fromLatin1(num)},
             {"DATE", QDateTime::fromString(QString::fromLatin1(date), "yyyy-MM-dd HH:mm")},
             {"TYP", QString::fromLatin1(typRec)},
             {"REF", QStringLiteral("R%1").arg(id)},
             {"CLI", QString::fromLatin1(client)},
             {"MNT", montant},
             {"ENT", QString::fromUtf8(entite)}});
    }
    static void achat(int id, const char* num, const char* date, double montant, const char* rbt,
                      const char* entite) {
        ExecuterSql(
            QStringLiteral("INSERT INTO ACHAT (ID_EXERCICE, ID, DF_NUM, AC_DATE, AC_TYPE_DEP, AC_REF, "
                           "AC_MONTANT, AC_POINTE, DF_NUM_RBT, ENTITE_RAISOC) VALUES (1, :ID, :NUM, :DATE, "
                           "'AVOIR', :REF, :MNT, 'F', %1, :ENT)")
                .arg(QString::fromLatin1(rbt)),
            {{"ID", id},
             {"NUM", QString::fromLatin1(num)},
             {"DATE", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
             {"REF", QStringLiteral("A%1").arg(id)},
             {"MNT", montant},
             {"ENT", QString::fromUtf8(entite)}});
    }
    // The rows' references and amounts in the book's order of rows read.
    static QStringList lignes(TDataSet& ds) {
        QStringList l;
        ds.First();
        while (!ds.Eof()) {
            l << QStringLiteral("%1=%2")
                     .arg(ds.FieldByName("RC_REF").AsString())
                     .arg(ds.FieldByName(kChampSomme).AsFloat());
            ds.Next();
        }
        l.sort();
        ds.First();
        return l;
    }
};

FiltreLivreRecettes annee() {
    FiltreLivreRecettes f;
    f.debut = QDate(2024, 1, 1);
    f.fin = QDate(2024, 12, 31);
    return f;
}

TEST(LivreRecettes, RowsOfEachFilter) {
    Livre l;
    TMdRecette md;
    struct Cas {
        const char* nom;
        FiltreLivreRecettes filtre;
        QStringList attendu;
    };
    auto avec = [](auto change) {
        FiltreLivreRecettes f = annee();
        change(f);
        return f;
    };
    const QStringList tout{"A1=-10", "A2=-5", "A3=-2.5", "R1=100.1", "R2=50.05", "R3=30", "R6=20"};
    const Cas cas[] = {
        {"the year", annee(), tout},
        {"an entity with a quote",
         avec([](auto& f) { f.entite = QStringLiteral("L'Entité"); }),
         {"A1=-10", "A3=-2.5", "R1=100.1"}},
        {"a search with a quote, any case",
         avec([](auto& f) { f.recherche = QStringLiteral("l'at"); }),
         {"A1=-10", "A3=-2.5", "R1=100.1"}},
        {"a search of nobody", avec([](auto& f) { f.recherche = QStringLiteral("%"); }), {}},
        {"without disbursements",
         avec([](auto& f) { f.horsDebours = true; }),
         {"A1=-10", "A2=-5", "A3=-2.5", "R1=100.1", "R2=50.05", "R6=20"}},
        {"one day", avec([](auto& f) { f.debut = f.fin = QDate(2024, 12, 31); }), {"R6=20"}},
    };
    for (const Cas& c : cas) {
        md.Charger(c.filtre);
        EXPECT_EQ(Livre::lignes(*md.TblRecette), c.attendu) << c.nom;
    }
    // Without disbursements the credit note of the disbursement invoice stays, without its client.
    md.Charger(avec([](auto& f) { f.horsDebours = true; }));
    ASSERT_TRUE(md.TblRecette->Locate("RC_REF", "A2"));
    EXPECT_TRUE(md.TblRecette->FieldByName("CLI_RAISOC").AsString().isEmpty());
    md.Charger(annee());
    ASSERT_TRUE(md.TblRecette->Locate("RC_REF", "A2"));
    EXPECT_EQ(md.TblRecette->FieldByName("CLI_RAISOC").AsString(), "Boulangerie");
}

TEST(LivreRecettes, RowsComeDayByDayWhateverTheirEntryOrder) {
    Livre l;
    // Entered last, dated first; a credit note of May between the receipts of April and June.
    Livre::recette(8, "SA", "", "2024-02-01 00:00", "RECETTE", "", 5.00, "Société");
    Livre::achat(10, "FA1", "2024-04-15", 1.00, "''", "L'Entité");
    TMdRecette md;
    md.Charger(annee());
    QStringList ordre;
    for (md.TblRecette->First(); !md.TblRecette->Eof(); md.TblRecette->Next())
        ordre << md.TblRecette->FieldByName("RC_REF").AsString();
    EXPECT_EQ(ordre, (QStringList{"R8", "R1", "R2", "A10", "R3", "A1", "A2", "A3", "R6"}));
}

TEST(LivreRecettes, TotalAddsTheInitialTurnoverOfTheEntity) {
    Livre l;
    ExecuterSql(
        "INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_02, SERV_02) VALUES (2024, 'Société', 100, 23.45)");
    ExecuterSql("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_02) VALUES (2024, 'L''Entité', 7)");
    TMdRecette md;
    const double somme = md.Charger(annee());
    EXPECT_DOUBLE_EQ(arrondi(somme, 2), arrondi(100.10 + 50.05 + 30 + 20 - 10 - 5 - 2.5, 2));
    EXPECT_DOUBLE_EQ(MontantInitialLivre(QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("TOUTES")),
                     130.45);
    EXPECT_DOUBLE_EQ(MontantInitialLivre(QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("L'Entité")),
                     7);
    EXPECT_DOUBLE_EQ(MontantInitialLivre(QDate(2024, 3, 1), QDate(2024, 12, 31), QStringLiteral("TOUTES")),
                     0);
}

TEST(MdRecette, ANewReceiptItsChecksAndItsSave) {
    Livre l;
    ParamEnt->SetBanqueDefaut(QStringLiteral("BQ"));
    TMdRecette md;
    md.MontrerControle = [&l](const QString& c) { l.focus << c; };
    md.Charger(annee());
    TDataSet& t = *md.TblRecette;
    t.Insert();
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), 8) << "the next free number of the period";
    EXPECT_EQ(t.FieldByName("TYPE_DF").AsString(), "SA");
    EXPECT_EQ(t.FieldByName("RBA_NOM").AsString(), "BQ");
    EXPECT_EQ(t.FieldByName("ENTITE_RAISOC").AsString(), ParamEnt->EntRaisoc());
    const auto poster = [&]() -> QString {
        MessageSeam::clear();
        l.focus.clear();
        try {
            t.Post();
        } catch (const EAbort&) {
            return shownTexts(MessageSeam::Kind::Erreur).join(" | ") + " @" + l.focus.join(",");
        }
        return {};
    };
    const auto obligatoire = [](const char* libelle, const char* c) {
        return QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire @%2")
            .arg(QString::fromUtf8(libelle), QString::fromLatin1(c));
    };
    struct Etape {
        const char* champ;
        QVariant valeur;
        QString refus; // of the post once the field is set
    };
    const QString horsPeriode = QStringLiteral(
        "La date de recette doit être comprise dans la période de l'exercice comptable @EdRcDate");
    EXPECT_EQ(poster(), obligatoire("Date opération", "EdRcDate"));
    const Etape etapes[] = {
        {"RC_DATE", QDateTime(QDate(2025, 1, 1), QTime(0, 0)), horsPeriode},
        {"RC_DATE", QDateTime(QDate(2024, 12, 31), QTime(0, 0)), obligatoire("Type recette", "EdRcTypRec")},
        {"RC_TYP_REC", "RECETTE", obligatoire("Référence opération", "EdReference")},
        {"RC_REF", "   ", obligatoire("Référence opération", "EdReference")},
        {"RC_REF", "Vente marché", obligatoire("Nature opération", "EdRcNature")},
        {"RC_NATURE", "Marché", obligatoire("Mode de paiement", "EdModePaiement")},
        {"RC_PAIEMENT", "ESP", obligatoire("Montant", "EdRcMontant")},
        {"RC_MONTANT", -10.0, QString()},
    };
    for (const Etape& e : etapes) {
        t.FieldByName(QString::fromLatin1(e.champ)).SetValue(e.valeur);
        EXPECT_EQ(poster(), e.refus) << e.champ;
    }
    EXPECT_TRUE(t.FieldByName("RC_REF").AsString() == "Vente marché");
    EXPECT_EQ(ValeurSql("SELECT RC_MONTANT FROM RECETTE WHERE ID_EXERCICE = 1 AND ID = 8 AND ORDER_ID = 1")
                  .toDouble(),
              -10.0);
    // A blank bank is refused under its caption.
    md.Charger(annee());
    ASSERT_TRUE(t.Locate("RC_REF", "R2"));
    t.Edit();
    t.FieldByName("RBA_NOM").SetAsString(QString());
    EXPECT_EQ(poster(), obligatoire("Compte bancaire", "EdRbaNom"));
    t.Cancel();
}

TEST(MdRecette, OnlyHandEnteredReceiptsAreDeletedAndBothTicksAreSaved) {
    Livre l;
    TMdRecette md;
    md.Charger(annee());
    TDataSet& t = *md.TblRecette;
    for (const char* ref : {"R1", "A1"}) {
        MessageSeam::clear();
        ASSERT_TRUE(t.Locate("RC_REF", QString::fromLatin1(ref)));
        EXPECT_FALSE(md.Supprimer()) << ref;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Suppression de cette opération interdite"});
    }
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM RECETTE WHERE ID_EXERCICE = 1 AND ID = 1").toInt(), 1);
    ASSERT_TRUE(t.Locate("RC_REF", "R2"));
    ScopedMember<bool> tdb(AppContext.principale.WMajTdB, false);
    EXPECT_TRUE(md.Supprimer());
    EXPECT_TRUE(AppContext.principale.WMajTdB);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM RECETTE WHERE ID_EXERCICE = 1 AND ID = 2").toInt(), 0);

    // A receipt of a payment is ticked; a credit-note row ticks its one expense row, not the
    // other rows of its invoice's number.
    ASSERT_TRUE(t.Locate("RC_REF", "R1"));
    md.Pointer();
    EXPECT_EQ(ValeurSql("SELECT RC_POINTE FROM RECETTE WHERE ID_EXERCICE = 1 AND ID = 1").toString(), "T");
    ASSERT_TRUE(t.Locate("RC_REF", "A1"));
    md.Pointer();
    EXPECT_EQ(ValeurSql("SELECT LIST(ID || AC_POINTE, ',') FROM (SELECT ID, AC_POINTE FROM ACHAT WHERE "
                        "DF_NUM = 'FA1' ORDER BY ID)")
                  .toString(),
              "1T,3F,4F");
    ASSERT_TRUE(t.Locate("RC_REF", "A1"));
    EXPECT_EQ(t.FieldByName("RC_POINTE").AsString(), "T") << "shown ticked after the reload";
}

} // namespace
