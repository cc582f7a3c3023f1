/*
 * Checks which suppliers count as in stock alert and what the automatic generation of their orders
 * writes, against a test database. Each test builds its own Alertes, whose constructor seeds
 * suppliers, articles and stock movements and empties the message log last. The stock levels
 * decide the suppliers listed, the list goes to GenererBdcFournisseurs, and the rows of FOU_BDC,
 * LIGNE_CF and BDC_LIV are read back by SQL. Progress comes through a callback and the outcome
 * through the returned count and an information message, which must agree.
 */
#include "purchases/core/GenerationBdc.h"
#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/Query.h"
#include "purchases/core/BaseAchats.h"
#include "purchases/core/MBdcFournisseur.h"
#include "settings/objects/TPrefixe.h"

#include <gtest/gtest.h>

namespace {
// The supplier 0000001 with A1 at its limit (5), A2 below a limit of 0 (-3), A3 below (2 of 5),
// A4 a little above (5.01 of 5) and A5 in alert but without alert; 0000002 without an address
// row and B1 in alert; 0000003 with only the inactive I1 in alert; 0000004 without articles.
struct Alertes : BaseAchats {
    Exercice2024 exercice;
    QStringList numerosDemandes;
    QStringList numerosTapes;
    // Stands in for the number dialog: each request is noted by its type and takes the next number
    // of numerosTapes. Once that list is empty the answer is an empty string, as when the dialog
    // is left without a number. Declared after the two lists its lambda uses, it is destroyed
    // before them.
    ScopedMember<std::function<QString(const QString&)>> dialogue{
        DialoguesBdcFenetres().SaisieNumFact, [this](const QString& type) {
            numerosDemandes << type;
            return numerosTapes.isEmpty() ? QString() : numerosTapes.takeFirst();
        }};

    Alertes() {
        fournisseur(QStringLiteral("0000001"), QStringLiteral("Grossiste"));
        fournisseur(QStringLiteral("0000002"), QStringLiteral("Sans adresse"));
        ExecuterSql("DELETE FROM FOU_ADR WHERE FOU_CODE = '0000002'");
        fournisseur(QStringLiteral("0000003"), QStringLiteral("Inactif"));
        fournisseur(QStringLiteral("0000004"), QStringLiteral("Sans articles"));
        article("A1", "0000001", 10.005, 5, 5);
        article("A2", "0000001", 4, 0, -3);
        article("A3", "0000001", 2.5, 5, 2);
        article("A4", "0000001", 1, 5, 5.01);
        article("A5", "0000001", 1, 5, 1, false);
        article("B1", "0000002", 3, 10, 7.5);
        article("I1", "0000003", 3, 10, 0, true, false);
        // Emptied after the seeding, because the tests compare the whole list of messages and not
        // just its end.
        MessageSeam::clear();
    }
    // An article with an alert limit and the level of its movements.
    static void article(const char* code, const char* fou, double prix, double limite, double niveau,
                        bool alerte = true, bool actif = true) {
        Article(QString::fromLatin1(code), QString::fromLatin1(fou), prix, true, QStringLiteral("Biens"),
                actif);
        ExecuterSql("UPDATE ARTICLES SET ART_ALERTE_STOCK = :A, ART_STOCK_LIMITE = :L WHERE ART_CODE = :C",
                    {{"A", alerte ? QStringLiteral("T") : QStringLiteral("F")},
                     {"L", limite},
                     {"C", QString::fromLatin1(code)}});
        // The level reached by two movements, the latest one deciding.
        ExecuterSql(
            "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ) VALUES (:C, 'Entree', 100, "
            "'Saisie manuelle')",
            {{"C", QString::fromLatin1(code)}});
        // The exit takes the 100 of the entry down to the wanted level: 94.99 goes out for a level
        // of 5.01, and 103 for a level of -3.
        ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ) VALUES (:C, 'Sortie', :Q, "
                    "'Facture')",
                    {{"C", QString::fromLatin1(code)}, {"Q", 100 - niveau}});
    }
    // Keeps the order and the repeats of the list, so a comparison also catches a supplier offered
    // twice.
    static QStringList codes(const QList<FournisseurGeneration>& liste) {
        QStringList c;
        for (const auto& f : liste)
            c << f.code;
        return c;
    }
    // Puts every order into one text, as "supplier: rank article quantityxprice=amount", with ", "
    // between lines and " / " between orders. The sorted inner selects feed LIST, which has no
    // ordering of its own. The numbers come out as the server writes its doubles, hence the long
    // decimals expected below.
    static QString commandes() {
        return ValeurSql(
                   "SELECT LIST(T, ' / ') FROM (SELECT B.FOU_CODE || ': ' || (SELECT LIST(L.DF_NB_LIG || ' ' "
                   "|| "
                   "L.ART_CODE || ' ' || L.ARt_QTE || 'x' || L.ART_PU || '=' || L.DF_MNT_LIG, ', ') FROM "
                   "(SELECT * FROM LIGNE_CF L WHERE L.DF_NUM = B.DF_NUM ORDER BY L.DF_NB_LIG) L) AS T FROM "
                   "FOU_BDC B ORDER BY B.DF_NUM)")
            .toString();
    }
};
} // namespace

TEST(AlertesStock, TheActiveArticlesAtOrBelowTheirLimitAreInAlertEachSupplierOfferedOnce) {
    Alertes t;
    QStringList liste;
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrAlerteStock"));
    q.Close();
    for (q.Open(); !q.Eof(); q.Next())
        liste << TexteChamp(q, "ART_CODE");
    EXPECT_EQ(liste, (QStringList{"A1", "A2", "A3", "B1"}));
    // Three articles of 0000001 are in alert and still give a single entry.
    EXPECT_EQ(Alertes::codes(FournisseursEnAlerte()), (QStringList{"0000001", "0000002"}));
    EXPECT_EQ(Alertes::codes(TousFournisseurs()), (QStringList{"0000001", "0000002", "0000003", "0000004"}));
}

// The ordered quantity is limit - level + 1: A1 gives 5 - 5 + 1 = 1, A2 gives 0 + 3 + 1 = 4, A3
// gives 5 - 2 + 1 = 4 and B1 gives 10 - 7.5 + 1 = 3.5. A1 is priced 10.005 in its record and
// ordered at 10.01.
TEST(AlertesStock, EachSupplierInAlertGetsOneOrderOfItsArticles) {
    Alertes t;
    QList<std::pair<int, int>> barre;
    bool termine = false;
    // All four suppliers are handed over; those with nothing to order are passed over without
    // stopping the run or adding to the count.
    EXPECT_EQ(GenererBdcFournisseurs(TousFournisseurs(),
                                     [&](const ProgressionGeneration& p) {
                                         // The total is the number of suppliers received, not of
                                         // orders written, and the closing call carries it too.
                                         EXPECT_EQ(p.total, 4);
                                         if (p.termine) {
                                             // The progress window goes before the count is told.
                                             EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty());
                                             termine = true;
                                         } else {
                                             // The expected positions spread the suppliers from 0
                                             // to 100: with four of them, 0/3, 1/3, 2/3 and 3/3
                                             // give 0, 33, 67 and 100 after rounding. The closing
                                             // call is kept out of this list.
                                             barre << std::pair{p.fournisseur, p.position};
                                         }
                                     }),
              2);
    EXPECT_TRUE(termine);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("2 bons de commande fournisseur générés")});
    // Each supplier once, then again when its order is written.
    EXPECT_EQ(barre, (QList<std::pair<int, int>>{{1, 0}, {1, 0}, {2, 33}, {2, 33}, {3, 67}, {4, 100}}));
    // The quantity brings the level one above the limit, at the purchase price to the cent; the
    // lines are numbered from 1 in each order.
    EXPECT_EQ(Alertes::commandes(),
              QStringLiteral("0000001: 1 A1 1.000000000000000x10.01000000000000=10.01000000000000, "
                             "2 A2 4.000000000000000x4.000000000000000=16.00000000000000, "
                             "3 A3 4.000000000000000x2.500000000000000=10.00000000000000 / "
                             "0000002: 1 B1 3.500000000000000x3.000000000000000=10.50000000000000"));
    // Reads each order's header with its delivery row. The second supplier has no address row, so
    // its order must carry the substitute address instead of nulls: a single null would empty the
    // whole concatenation, and LIST would leave that order out. "FFFFFEA" is the five state flags
    // at F, then BDC_LIV at E and the discount type at A.
    EXPECT_EQ(
        ValeurSql("SELECT LIST(FOU_ADR1 || ' ' || FOU_CP || ' ' || FOU_VILLE || ' ' || DF_REF || ' ' || "
                  "DF_DATE || ' ' || DF_CONFIRME || DF_ANNULEE || DF_RECEP_PART || DF_RECEP_TOT || DF_REGLEE "
                  "|| BDC_LIV || DF_TYPE_REMISE || ' ' || L.BDC_LIV_RAISOC, ' / ') FROM (SELECT * FROM "
                  "FOU_BDC ORDER BY DF_NUM) B JOIN BDC_LIV L ON L.DF_NUM = B.DF_NUM")
            .toString(),
        QStringLiteral("1 rue du Port 44000 NANTES Bon de commande Atelier Lune 2024-06-15 00:00:00.0000 "
                       "FFFFFEA Atelier Lune / Adresse inconnue 00000 Ville Inconnue Bon de commande Atelier "
                       "Lune 2024-06-15 00:00:00.0000 FFFFFEA Atelier Lune"));
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM STOCK WHERE TYPE_MAJ = 'BdC Fournisseur'"), 0) << "nothing received";
}

// Covers the wordings for none and for one; the plural is checked by the test above. The message
// is told even when the list is empty.
TEST(AlertesStock, TheCountTellsWhatWasWritten) {
    const struct {
        QStringList fournisseurs;
        int generes;
        const char* message;
    } cas[] = {
        {{}, 0, "Aucun bon de commande fournisseur généré"},
        {{"0000003", "0000004"}, 0, "Aucun bon de commande fournisseur généré"},
        {{"0000002"}, 1, "1 bon de commande fournisseur généré"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.message);
        Alertes t;
        // Built by hand and not from FournisseursEnAlerte, so that suppliers with nothing to order
        // go through the generation as well.
        QList<FournisseurGeneration> liste;
        for (const QString& f : c.fournisseurs)
            liste.append({f, f, QString()});
        // Starts outside the range of the bar, so a callback that is never called cannot pass for
        // a full one.
        int position = -1;
        EXPECT_EQ(
            GenererBdcFournisseurs(liste, [&](const ProgressionGeneration& p) { position = p.position; }),
            c.generes);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(t.nb("SELECT COUNT(*) FROM FOU_BDC"), c.generes);
        if (c.fournisseurs.size() == 1) {
            EXPECT_EQ(position, 100) << "a single supplier fills the bar";
        }
    }
}

TEST(AlertesStock, AStoppedGenerationKeepsTheOrdersWritten) {
    {
        // Numbers typed by hand: the dialog left at the second supplier.
        Alertes t;
        ScopedMember<bool> manuel{WSaisieManuelleCF, true};
        // One number for two suppliers: the second request gets an empty answer, which ends the
        // run without undoing CF-A.
        t.numerosTapes = QStringList{QStringLiteral("CF-A")};
        EXPECT_EQ(GenererBdcFournisseurs(FournisseursEnAlerte()), 1);
        EXPECT_EQ(t.numerosDemandes, (QStringList{"CF", "CF"}));
        EXPECT_EQ(ValeurSql("SELECT LIST(DF_NUM || ' ' || FOU_CODE) FROM FOU_BDC").toString(),
                  QStringLiteral("CF-A 0000001"));
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
                  QStringList{QStringLiteral("1 bon de commande fournisseur généré")});
    }
    {
        // The second supplier's save fails: its transaction rolled back and told, the generation stopped.
        Alertes t;
        {
            // The trigger is set up through a connection of its own, held only for this block,
            // before the generation starts.
            const auto ddl = t.base.attach();
            ddl->executeSql(QStringLiteral("CREATE EXCEPTION TST_ECHEC_GEN 'refusé'"));
            // Raises for 0000002 alone, so the first order is written normally and the failure
            // falls in the middle of the run.
            ddl->executeSql(
                QStringLiteral("CREATE TRIGGER TST_ECHEC_GEN FOR FOU_BDC BEFORE INSERT AS BEGIN IF "
                               "(NEW.FOU_CODE = '0000002') THEN EXCEPTION TST_ECHEC_GEN; END"));
        }
        EXPECT_EQ(GenererBdcFournisseurs(FournisseursEnAlerte()), 1);
        EXPECT_EQ(ValeurSql("SELECT LIST(FOU_CODE) FROM FOU_BDC").toString(), QStringLiteral("0000001"));
        // The three lines are A1, A2 and A3 of the first supplier; neither B1 nor a second
        // delivery row may outlive the rollback.
        EXPECT_EQ(t.nb("SELECT COUNT(*) FROM LIGNE_CF"), 3);
        EXPECT_EQ(t.nb("SELECT COUNT(*) FROM BDC_LIV"), 1);
        const auto boites = shownBoxes();
        ASSERT_EQ(boites.size(), 2);
        // Looked for inside the text and not compared whole, as the database error may wrap the
        // word in text of its own. The error comes first, then the count of what was kept.
        EXPECT_TRUE(boites[0].second.contains(QStringLiteral("refusé"))) << boites[0].second.toStdString();
        EXPECT_EQ(boites[1],
                  std::pair(MessageSeam::Kind::Info, QStringLiteral("1 bon de commande fournisseur généré")));
    }
}
