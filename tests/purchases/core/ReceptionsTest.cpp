/*
 * Follows purchase orders through their receptions and checks the stock movements that result. In
 * the editor a reception only changes the order held in memory, and the save turns the difference
 * from the last saved state into stock rows; from the list, the reception call writes by itself.
 * Movements read as article, quantity and resulting level, so "A1 3=5" means 3 more A1, now 5. The
 * tests share one sample order and cover the steps of its life, cancelled receptions, the list,
 * and a save that fails.
 */
#include "purchases/core/BaseBdc.h"

namespace {
// An order of A1 (5 and 4 on two lines), A2 (10), a free line, N1 (no stock) and S1 (a service),
// saved: its number.
QString commande(Commandes& t) {
    // The lines get the ranks 1 to 6 in this order, and the tests name them by rank. A1 is on two
    // lines at different prices, so that its movements and its price have to be grouped by
    // article.
    t.nouvelle();
    t.ligne("A1", 5);
    t.ligne("A1", 4, 12.0);
    t.ligne("A2", 10);
    t.ligne("", 1, 5);
    t.ligne("N1", 2);
    t.ligne("S1", 1);
    EXPECT_EQ(t.enregistrer(), kAccepte);
    return t.md.NumeroCourant();
}

// A partial reception of the quantities given by rank, dated, as the editor records it.
void partielle(Commandes& t, std::initializer_list<std::pair<int, double>> quantites, const QDate& date) {
    // The quantity is the total received on the line so far, not what has just arrived: 5 typed
    // after 2 means 3 more.
    for (const auto& [rang, q] : quantites)
        t.recu(rang, q);
    // An ASSERT leaves only this function, which must return void for it; the calling test goes
    // on.
    ASSERT_FALSE(t.md.ControleQuantitesRecues());
    t.md.ReceptionPartielle(date);
}
} // namespace

// Each step of one order's life and the stock rows it writes (article quantity=level).
TEST(Receptions, TheStockFollowsWhatTheSavedOrderSaysWasReceived) {
    Commandes t;
    const QString numero = commande(t);
    ASSERT_EQ(Commandes::stock(), QString()) << "ordering enters nothing";
    struct Etape {
        const char* nom;
        std::function<void()> faire;
        QString mouvements;
    };
    const QDate jour(2024, 6, 18);
    // The steps build on one another, so their order counts. A1 gets 2, then 3 more on its first
    // line, then 3 and 1 on the second: level 9. A2 gets 10, then falls to 7. Deleting the first
    // line takes back its 5, leaving A1 at 4. The last step finds the remaining A1 line complete
    // and adds only the 3 missing A2. The free line, N1 and S1 are received too but never appear.
    const Etape etapes[] = {
        {"a first reception, free line, unmanaged article and service included",
         [&] {
             partielle(t, {{1, 2}, {3, 10}, {4, 1}, {5, 2}, {6, 1}}, jour);
         },
         QStringLiteral("A1 2=2, A2 10=10")},
        {"3 more on the same line",
         [&] {
             partielle(t, {{1, 5}}, jour);
         },
         QStringLiteral("A1 3=5")},
        {"the second line of the same article",
         [&] {
             partielle(t, {{2, 3}}, jour);
         },
         QStringLiteral("A1 3=8")},
        {"then one more on it",
         [&] {
             partielle(t, {{2, 4}}, jour);
         },
         QStringLiteral("A1 1=9")},
        {"a received quantity lowered",
         [&] {
             partielle(t, {{3, 7}}, jour);
         },
         QStringLiteral("A2 -3=7")},
        {"a reception cancelled",
         [&] {
             // The 9 is typed over the 7 already saved, then abandoned, so the following save
             // finds no difference.
             t.recu(3, 9);
             t.md.AnnulerReception();
         },
         QString()},
        {"a received line deleted",
         [&] {
             t.aller(1);
             t.md.SupprimerLigne();
         },
         QStringLiteral("A1 -5=4")},
        {"a save that changes nothing received", [] {}, QString()},
        {"the rest received in full", [&] { t.md.ReceptionTotale(jour.addDays(1)); },
         QStringLiteral("A2 3=10")},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.nom);
        // Remembers the last movement, so that the comparison sees only the rows this step writes.
        const int avant = Commandes::dernierMouvement();
        e.faire();
        ASSERT_EQ(t.enregistrer(), kAccepte);
        EXPECT_EQ(Commandes::stock(avant), e.mouvements);
    }
    EXPECT_EQ(
        ValeurSql(
            "SELECT DF_RECEP_TOT || DF_RECEP_PART || ' ' || CAST(DF_DATE_RECEP_TOT AS DATE) FROM FOU_BDC")
            .toString(),
        QStringLiteral("TT 2024-06-19"));
    // Each row of the order is dated with its reception (the deletion: now), to the minute, at the price
    // of its lines.
    EXPECT_EQ(ValeurSql("SELECT LIST(DISTINCT TYPE_STOCK || ' ' || TYPE_MAJ || ' ' || DF_NUM) FROM STOCK")
                  .toString(),
              QStringLiteral("Entree BdC Fournisseur ") + numero);
    EXPECT_EQ(
        ValeurSql(
            "SELECT COUNT(*) FROM STOCK WHERE EXTRACT(SECOND FROM DATE_MAJ) <> 0 OR CAST(DATE_MAJ AS DATE) "
            "NOT IN ('2024-06-18', '2024-06-19', '2024-06-15')")
            .toInt(),
        0);
    // At the first movement only the line at 10.01 has received anything, so that is the price of
    // the row.
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT PRIX_UNIT FROM STOCK WHERE ART_CODE = 'A1' ORDER BY ID ROWS 1").toDouble(), 10.01);
    // By the movement of quantity 1 the two lines have received 5 and 4, which gives (50.05 + 48)
    // / 9, about 10.89.
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT PRIX_UNIT FROM STOCK WHERE ART_CODE = 'A1' AND STOCK_QTE = 1").toDouble(),
        (5 * 10.01 + 4 * 12.0) / 9)
        << "weighted over the article's lines";
}

TEST(Receptions, CancelledReceptionsWriteNothing) {
    Commandes t;
    const QString numero = commande(t);
    // The editor closed without saving after a reception.
    partielle(t, {{1, 5}, {3, 10}}, QDate(2024, 6, 18));
    t.md.AnnulerBdc();
    EXPECT_EQ(Commandes::stock(), QString());
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM LIGNE_CF WHERE ART_NB_RECU <> 0"), 0);
    // From the list: a total reception before the sending date is refused, nothing changed.
    ExecuterSql("UPDATE FOU_BDC SET DF_CONFIRME = 'T', DF_DATE_CONF = '2024-06-20'");
    // Opened after the UPDATE, so the list reads the sending date of 20 June that makes the 19th
    // too early.
    t.ouvrir();
    ASSERT_TRUE(t.b().Locate(QStringLiteral("DF_NUM"), numero));
    t.md.ChargerLignesBdc();
    EXPECT_EQ(
        t.md.ReceptionTotaleListe(QDate(2024, 6, 19)),
        Refus(Num(
            "La date de livraison de la commande fournisseur ne peut être antérieure à la date d'envoi du "
            "bon de commande, <B>veuillez vérifier votre saisie</B>")));
    EXPECT_EQ(Commandes::stock(), QString());
    EXPECT_EQ(TexteChamp(t.b(), "DF_RECEP_TOT"), QStringLiteral("F"));
    // A partial reception typed then dropped.
    t.recu(1, 3);
    // Puts back the quantities as saved. The date that follows is later than the sending date, so
    // the empty stock comes from there being nothing to receive.
    t.md.RestaurerQuantitesRecues();
    t.md.ReceptionPartielleListe(QDate(2024, 6, 21));
    EXPECT_EQ(Commandes::stock(), QString());
}

TEST(Receptions, TheListReceivesInPartThenInFull) {
    Commandes t;
    const QString numero = commande(t);
    t.ouvrir();
    ASSERT_TRUE(t.b().Locate(QStringLiteral("DF_NUM"), numero));
    t.md.ChargerLignesBdc();
    t.recu(1, 2);
    t.recu(3, 4);
    t.md.ReceptionPartielleListe(QDate(2024, 6, 18));
    EXPECT_EQ(Commandes::stock(), QStringLiteral("A1 2=2, A2 4=4"));
    EXPECT_EQ(ValeurSql("SELECT DF_RECEP_PART || DF_RECEP_TOT FROM FOU_BDC").toString(),
              QStringLiteral("TF"));
    const int avant = Commandes::dernierMouvement();
    ASSERT_TRUE(t.b().Locate(QStringLiteral("DF_NUM"), numero));
    t.md.ChargerLignesBdc();
    // A nullopt means accepted. Of the 9 A1 ordered 2 are in, so 7 enter, and of the 10 A2 the 6
    // left.
    EXPECT_EQ(t.md.ReceptionTotaleListe(QDate(2024, 6, 19)), std::nullopt);
    EXPECT_EQ(Commandes::stock(avant), QStringLiteral("A1 7=9, A2 6=10"));
    // Covers the lines without stock as well: they too are marked as fully received.
    EXPECT_EQ(ValeurSql("SELECT SUM(ART_QTE - ART_NB_RECU) FROM LIGNE_CF").toInt(), 0);
    EXPECT_EQ(
        ValeurSql("SELECT LIST(DISTINCT CAST(DATE_MAJ AS DATE)) FROM STOCK WHERE ID > :A", {{"A", avant}})
            .toString(),
        QStringLiteral("2024-06-19"));
}

TEST(Receptions, AFailedSaveWritesNoStockAndTheNextOneWritesItOnce) {
    Commandes t;
    commande(t);
    {
        const auto ddl = t.base.attach();
        ddl->executeSql(QStringLiteral("CREATE TABLE TST_ECHEC (X INTEGER)"));
        ddl->executeSql(QStringLiteral("CREATE EXCEPTION TST_ECHEC_BDC 'refusé'"));
        // Makes any update of an order fail as long as TST_ECHEC holds a row, so the test switches
        // the failure on with an INSERT and off with a DELETE.
        ddl->executeSql(
            QStringLiteral("CREATE TRIGGER TST_ECHEC_BDC FOR FOU_BDC BEFORE UPDATE AS BEGIN IF (EXISTS "
                           "(SELECT 1 FROM TST_ECHEC)) THEN EXCEPTION TST_ECHEC_BDC; END"));
    }
    ExecuterSql("INSERT INTO TST_ECHEC (X) VALUES (1)");
    partielle(t, {{1, 5}, {3, 10}}, QDate(2024, 6, 18));
    EXPECT_ANY_THROW(t.md.EnregistrerBdc());
    // Neither the stock nor the received quantities keep a trace of the attempt: they are written
    // with the order or not at all.
    EXPECT_EQ(Commandes::stock(), QString());
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM LIGNE_CF WHERE ART_NB_RECU <> 0"), 0);
    EXPECT_TRUE(t.md.ModificationsEnCours()) << "everything still pending";
    ExecuterSql("DELETE FROM TST_ECHEC");
    // The reception is not typed again; the save uses what stayed pending. Levels of 5 and 10 show
    // that the failed attempt was not counted a second time.
    ASSERT_EQ(t.enregistrer(), kAccepte);
    EXPECT_EQ(Commandes::stock(), QStringLiteral("A1 5=5, A2 10=10"));
}
