/*
 * Exercises a supplier order from its entry to its payment, against a test database: line amounts,
 * checks of the save, numbering, duplication, renumbering, deletion and export. Most tests build a
 * Commandes, open an order with nouvelle(), add lines with ligne() and save with enregistrer(),
 * then read the tables back by SQL. A new order bears kNumTemporaire until a save, or a payment
 * that saves it first, gives it a number. Refusals come back as a pair, the message and a name
 * such as "EdDateFacture", and the tests compare both or the message alone.
 */
#include "purchases/core/BaseBdc.h"

#include "common/core/MBaseFactDev.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Suppressions.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/office/Workbook.h"

#include <QFileInfo>

TEST(MdBdcFournisseur, LineAmountsAndTheirDiscounts) {
    struct Cas {
        const char* type;
        double remise;
        double net, montantRemise;
    };
    // The gross is 2.5 x 10.005 = 25.0125, so 25.01; rounding the price first would have made it
    // 25.025. Ten percent leaves 22.509, so 22.51, and takes off 2.50. The last case takes off the
    // unrounded gross: it is accepted, although a little above 25.01, and leaves exactly 0.
    const Cas cas[] = {
        {"A", 0, 25.01, 0}, {"P", 10, 22.51, 2.50}, {"M", 5, 20.01, 5}, {"M", 25.0125, 0, 25.01}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.remise));
        Commandes t;
        t.nouvelle();
        t.ligne("", 2.5, 10.005, c.type, c.remise);
        EXPECT_DOUBLE_EQ(reel(t.l(), "DF_MNT_LIG"), 25.01);
        EXPECT_DOUBLE_EQ(reel(t.l(), "DF_MNT_LIG_TTC"), c.net);
        EXPECT_NEAR(reel(t.l(), "DF_MNT_REMISE"), c.montantRemise, 1e-9);
        // With a single line the running total of the order is that line's net amount, so it must
        // follow the discount too.
        EXPECT_DOUBLE_EQ(MdBaseFactDev->FTotalLignes, c.net);
    }
}

TEST(MdBdcFournisseur, AnAmountDiscountAboveTheGrossIsRefusedAtTheTypeAndAtThePost) {
    Commandes t;
    t.nouvelle();
    const QString message =
        Num("En appliquant une remise d'un montant de 30,00€ pour un montant brut TTC de 25,01€, "
            "le montant de la ligne de facture serait négatif. Opération impossible");
    // Filled field by field and left unposted, because the refusals looked for here come while the
    // line is being entered.
    t.l().Append();
    EcrireChamp(t.l(), "ART_DESIGNATION", QStringLiteral("Libre"));
    EcrireChamp(t.l(), "ARt_QTE", 2.5);
    EcrireChamp(t.l(), "ART_PU", 10.005);
    // Accepted as it stands: under type A the value takes nothing off, so 30 only becomes too much
    // once the type turns to M.
    EcrireChamp(t.l(), "DF_REMISE", 30.0);
    EXPECT_EQ(t.essayer([&] { EcrireChamp(t.l(), "DF_TYPE_REMISE", QStringLiteral("M")); }).first, message);
    EXPECT_EQ(TexteChamp(t.l(), "DF_TYPE_REMISE"), QStringLiteral("A")) << "the type stays";
    // The value typed after the type: refused when the line is posted.
    EcrireChamp(t.l(), "DF_REMISE", 5.0);
    // With 5 the type M passes. The 30 written next is not checked on its own, which leaves the
    // post as the last barrier.
    EcrireChamp(t.l(), "DF_TYPE_REMISE", QStringLiteral("M"));
    EcrireChamp(t.l(), "DF_REMISE", 30.0);
    EXPECT_EQ(t.essayer([&] { t.l().Post(); }), Refuse(message, "EdMntRemise"));
    // A refused post leaves the line in insertion, with its values still there to be corrected.
    EXPECT_EQ(t.l().State(), TDataSetState::dsInsert);
}

TEST(MdBdcFournisseur, AnArticleLineTakesTheArticleAndComesBackToItsPriceWithTheQuantity) {
    Commandes t;
    t.nouvelle();
    t.l().Append();
    EXPECT_EQ(t.essayer([&] { EcrireChamp(t.l(), "ART_CODE", QStringLiteral("ZZ")); }).first,
              Num("Cet Article n'existe pas"));
    EcrireChamp(t.l(), "ART_CODE", QStringLiteral("A1"));
    EXPECT_EQ(TexteChamp(t.l(), "ART_REF_FOURNISSEUR"), QStringLiteral("REF-A1"));
    EXPECT_EQ(TexteChamp(t.l(), "ART_DESIGNATION_TXT"), QStringLiteral("Article A1"));
    EXPECT_DOUBLE_EQ(reel(t.l(), "ART_PU"), 10.01) << "two decimals";
    EcrireChamp(t.l(), "ART_PU", 9.0);
    // Writing the quantity reads the article's price again, so the 9.00 typed just before is lost
    // and the amount is 2 x 10.01 = 20.02.
    EcrireChamp(t.l(), "ARt_QTE", 2.0);
    EXPECT_DOUBLE_EQ(reel(t.l(), "ART_PU"), 10.01);
    EXPECT_DOUBLE_EQ(reel(t.l(), "DF_MNT_LIG"), 20.02);
    // With three decimals the price keeps its 10.005, but the amount is still rounded to the cent:
    // 3 x 10.005 = 30.015 gives 30.02.
    ParamGene->Set3Dec(true);
    EcrireChamp(t.l(), "ARt_QTE", 3.0);
    EXPECT_DOUBLE_EQ(reel(t.l(), "ART_PU"), 10.005);
    EXPECT_DOUBLE_EQ(reel(t.l(), "DF_MNT_LIG"), 30.02);
    // ParamGene is not part of the fixture, so the setting is put back by hand for the tests that
    // follow.
    ParamGene->Set3Dec(false);
}

TEST(MdBdcFournisseur, TheChecksOfTheSaveInTheirOrder) {
    struct Cas {
        const char* nom;
        // Spoils or changes one thing on an order that would otherwise be accepted, so the result
        // can only come from that change.
        std::function<void(Commandes&)> preparer;
        std::pair<QString, QString> attendu;
    };
    const QString dates = Num(
        "La date du bon de commande doit être compris entre le 01/01/2024 et le 31/12/2024 veuillez vérifier "
        "votre saisie");
    // The last day of the year is still accepted, and a reference made of spaces counts as
    // missing.
    const Cas cas[] = {
        {"the day before the year", [](Commandes& t) { EcrireChamp(t.b(), "DF_DATE", QDate(2023, 12, 31)); },
         Refuse(dates, "EdDateFacture")},
        {"the day after the year", [](Commandes& t) { EcrireChamp(t.b(), "DF_DATE", QDate(2025, 1, 1)); },
         Refuse(dates, "EdDateFacture")},
        {"the last day of the year", [](Commandes& t) { EcrireChamp(t.b(), "DF_DATE", QDate(2024, 12, 31)); },
         kAccepte},
        {"a blank reference", [](Commandes& t) { EcrireChamp(t.b(), "DF_REF", QStringLiteral("  ")); },
         Refuse(Obligatoire("Référence du bon de commande fournisseur"), "EdReference")},
        {"no line",
         [](Commandes& t) {
             // SupprimerLigne works on the current line, so the only line is made current first.
             t.aller(1);
             t.md.SupprimerLigne();
         },
         Refuse(Num("Vous devez renseigner au moins une ligne sur le bon de commande"), "DbgFactDev")},
        {"no delivery", [](Commandes& t) { EcrireChamp(t.b(), "BDC_LIV", QString()); },
         Refuse(Num("Vous devez renseigner l'adresse de livraison"), "RgLivraison")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Commandes t;
        t.nouvelle();
        t.ligne("A1", 2);
        c.preparer(t);
        EXPECT_EQ(t.enregistrer(), c.attendu);
        // An accepted save writes one order, one line and one delivery row, 3 in all. A refused
        // one must leave all three tables empty, not just the order's.
        EXPECT_EQ(t.nb("SELECT COUNT(*) FROM FOU_BDC") + t.nb("SELECT COUNT(*) FROM LIGNE_CF") +
                      t.nb("SELECT COUNT(*) FROM BDC_LIV"),
                  c.attendu == kAccepte ? 3 : 0);
    }
}

TEST(MdBdcFournisseur, TheSaveNumbersTheOrderAndWritesItsLinesByRank) {
    Commandes t;
    t.nouvelle();
    t.ligne("A1", 2);
    t.ligne("", 1, 5);
    t.ligne("A2", 3);
    // The lines start as A1, the free line, A2. Of the three moves only the middle one has an
    // effect, and the order becomes the free line, A1, A2.
    t.aller(1);
    t.md.DeplacerLigne(-1); // the first line does not go up
    t.aller(2);
    t.md.DeplacerLigne(-1);
    t.aller(3);
    t.md.DeplacerLigne(+1); // the last line does not go down
    EcrireChamp(t.b(), "DF_TYPE_REMISE", QStringLiteral("P"));
    EcrireChamp(t.b(), "DF_REMISE", 10.0);
    ASSERT_EQ(t.enregistrer(), kAccepte);
    const QString numero = t.md.NumeroCourant();
    EXPECT_NE(numero, kNumTemporaire);
    // Automatic numbering must never open the number dialog.
    EXPECT_TRUE(t.numerosDemandes.isEmpty());
    // DF_LIG and DF_NB_LIG must agree after the moves. The free line's empty code is turned into
    // "-", since a null would make its whole entry vanish from the list.
    EXPECT_EQ(ValeurSql("SELECT LIST(DF_LIG || ':' || DF_NB_LIG || ':' || COALESCE(NULLIF(ART_CODE, ''), "
                        "'-'), ' ') FROM (SELECT "
                        "* FROM LIGNE_CF ORDER BY DF_NB_LIG)")
                  .toString(),
              QStringLiteral("1:1:- 2:2:A1 3:3:A2"));
    // 5 + 20.02 + 12: the discount follows the lines.
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT MNT_REMISE FROM FOU_BDC").toDouble(), 3.70);
    // The lines make 37.02; ten percent is 3.702, stored as 3.70, and 33.32 is left.
    EXPECT_DOUBLE_EQ(t.md.MontantNetBdc(), 33.32);
    EXPECT_EQ(ValeurSql("SELECT BDC_LIV_RAISOC || '|' || BDC_LIV_VILLE FROM BDC_LIV WHERE DF_NUM = :N",
                        {{"N", numero}})
                  .toString(),
              QStringLiteral("Atelier Lune|PARIS"));
}

TEST(MdBdcFournisseur, ANumberThatCannotBeHadStopsTheSaveWithNothingWritten) {
    Commandes t;
    // A global setting, not one of the fixture, which is why the test puts it back at its end.
    WSaisieManuelleCF = true;
    t.nouvelle();
    t.ligne("A1", 2);
    // No number is ready for the dialog, so it is left empty. The save stops without a message,
    // because giving up is not an error.
    EXPECT_EQ(t.enregistrer(), std::make_pair(QString(), QString()));
    EXPECT_EQ(t.numerosDemandes, QStringList{QStringLiteral("CF")});
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM FOU_BDC"), 0);
    // The order must keep its temporary number, otherwise the next save would not ask for one
    // again.
    EXPECT_EQ(t.md.NumeroCourant(), kNumTemporaire);
    // The number typed, and taken meanwhile elsewhere: told, the order still to be numbered.
    t.numeroTape = QStringLiteral("CF-MAIN");
    ExecuterSql("INSERT INTO FOU_BDC (DF_NUM, DF_TYPE, FOU_CODE) VALUES ('CF-MAIN', 'CF', '0000002')");
    EXPECT_EQ(t.enregistrer().first,
              Num("Le numéro du bon de commande fournisseur que vous avez saisi existe déjà, "
                  "veuillez vérifier votre saisie"));
    EXPECT_EQ(t.md.NumeroCourant(), kNumTemporaire);
    t.numeroTape = QStringLiteral("CF-MAIN2");
    EXPECT_EQ(t.enregistrer(), kAccepte);
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM LIGNE_CF WHERE DF_NUM = 'CF-MAIN2'"), 1);
    WSaisieManuelleCF = false;
}

TEST(MdBdcFournisseur, AnAutomaticNumberTakenMeanwhileGivesTheNextOne) {
    Commandes t;
    t.nouvelle();
    t.ligne("A1", 2);
    // Reading the next number does not reserve it: the save below starts from the same one and
    // finds it taken.
    const QString attendu = *MdBaseFactDev->NumeroSuivantType(QStringLiteral("CF"), QDate(2024, 6, 15));
    // Another workstation is saving an order under the number this save is about to draw.
    const auto poste = t.base.attach();
    // Left uncommitted on purpose: the save cannot read this row and meets it only as a conflict
    // when it writes its own.
    poste->startTransaction();
    poste->executeSql(
        QStringLiteral("INSERT INTO FOU_BDC (DF_NUM, DF_TYPE, FOU_CODE) VALUES ('%1', 'CF', '0000002')")
            .arg(attendu));
    ASSERT_EQ(t.enregistrer(), kAccepte);
    // Committed only after the save, on the same thread: a save that waited for this transaction
    // to end would never return.
    poste->commit();
    EXPECT_NE(t.md.NumeroCourant(), attendu);
    // Both orders are there, so the new number was not had by overwriting the other workstation's
    // row.
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM FOU_BDC"), 2);
    EXPECT_EQ(
        ValeurSql("SELECT COUNT(*) FROM LIGNE_CF WHERE DF_NUM = :N", {{"N", t.md.NumeroCourant()}}).toInt(),
        1);
}

TEST(MdBdcFournisseur, DuplicationCopiesTheOrderAfresh) {
    Commandes t;
    t.nouvelle();
    // Already 64 characters long, so the duplication mark is cut off entirely from the copy's
    // reference and can be read only in DF_COM.
    EcrireChamp(t.b(), "DF_REF", QString(64, QLatin1Char('R')));
    EcrireChamp(t.b(), "DF_TEXTE_LIBRE", QStringLiteral("<p>Commentaire</p>"));
    t.ligne("A1", 2);
    t.ligne("A2", 3);
    ASSERT_EQ(t.enregistrer(), kAccepte);
    const QString source = t.md.NumeroCourant();
    // The source is made received, confirmed and paid, so that a copy taking over any of these
    // states would show.
    ExecuterSql("UPDATE LIGNE_CF SET ART_NB_RECU = ART_QTE");
    ExecuterSql("UPDATE FOU_BDC SET DF_CONFIRME = 'T', DF_RECEP_TOT = 'T', DF_REGLEE = 'T'");
    ExecuterSql("DELETE FROM BDC_LIV");
    // Opened again because the rows were changed by SQL behind the module's back.
    t.ouvrir();
    ASSERT_TRUE(t.md.DupliquerBdc(source));
    const QString copie = t.md.NumeroCourant();
    ASSERT_NE(copie, source);
    const QString marque = QStringLiteral(" [Duplication BdC N°") + source + QStringLiteral("]");
    EXPECT_EQ(TexteChamp(t.b(), "DF_REF"), (QString(64, QLatin1Char('R')) + marque).left(64));
    EXPECT_EQ(TexteChamp(t.b(), "DF_COM"), marque);
    // Nothing before the three F means that the civility code and the free text are blank in the
    // copy, although the source had a comment.
    EXPECT_EQ(
        ValeurSql(
            "SELECT COALESCE(COD_CIV, '') || COALESCE(DF_TEXTE_LIBRE, '') || DF_CONFIRME || DF_RECEP_TOT || "
            "DF_REGLEE FROM FOU_BDC WHERE DF_NUM = :N",
            {{"N", copie}})
            .toString(),
        QStringLiteral("FFF"));
    // "0/2" says that both lines were copied and that their received quantities went back to zero.
    EXPECT_EQ(
        ValeurSql(
            "SELECT CAST(SUM(ART_NB_RECU) AS INTEGER) || '/' || COUNT(*) FROM LIGNE_CF WHERE DF_NUM = :N",
            {{"N", copie}})
            .toString(),
        QStringLiteral("0/2"));
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM BDC_LIV WHERE DF_NUM = :N", {{"N", copie}}).toInt(), 1)
        << "an address row, empty";
}

TEST(MdBdcFournisseur, ThePaymentMustBeTheNetAmountWithinTheYear) {
    struct Cas {
        const char* nom;
        QDate date;
        double montant;
        QString message;
    };
    // The lines make 37.02 and the net is 33.32. One cent under the net is refused as a mismatch,
    // while 37.03, one cent over the lines, has a message of its own.
    const Cas cas[] = {
        {"the net amount", QDate(2024, 6, 20), 33.32, QString()},
        {"one cent less", QDate(2024, 6, 20), 33.31,
         Num("Le montant saisi ne correspond pas au montant attendu, veuillez vérifier votre saisie")},
        {"above the lines", QDate(2024, 6, 20), 37.03,
         Num("Le montant saisi est supérieur au montant du bon de commande fournisseur, veuillez vérifier "
             "votre "
             "saisie")},
        {"last year", QDate(2023, 12, 31), 33.32,
         Num("La date de l'opération doit être comprise dans la période de l'exercice comptable")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Commandes t;
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('BQ', 'Banque')");
        t.nouvelle();
        t.ligne("A1", 2);
        t.ligne("", 1, 5);
        t.ligne("A2", 3);
        EcrireChamp(t.b(), "DF_TYPE_REMISE", QStringLiteral("P"));
        EcrireChamp(t.b(), "DF_REMISE", 10.0);
        // Never saved: the payment numbers it first.
        ASSERT_TRUE(t.md.NouveauReglement());
        EXPECT_NE(t.md.NumeroCourant(), kNumTemporaire);
        // The payment opens with the net amount already proposed; the case then writes its own
        // amount over it.
        EXPECT_DOUBLE_EQ(reel(*t.md.TblAchat, "AC_MONTANT"), 33.32);
        EcrireChamp(*t.md.TblAchat, "AC_DATE", c.date);
        EcrireChamp(*t.md.TblAchat, "RBA_NOM", QStringLiteral("BQ"));
        EcrireChamp(*t.md.TblAchat, "AC_PAIEMENT", QStringLiteral("CB"));
        EcrireChamp(*t.md.TblAchat, "AC_MONTANT", c.montant);
        EXPECT_EQ(t.essayer([&] { t.md.EnregistrerReglement(); }).first, c.message);
        // A refused payment must leave no row behind.
        EXPECT_EQ(t.nb("SELECT COUNT(*) FROM ACHAT"), c.message.isEmpty() ? 1 : 0);
        if (c.message.isEmpty()) {
            // Saving the payment also marks the order as paid, on the payment's date and not on
            // the order's.
            EXPECT_EQ(
                ValeurSql("SELECT DF_REGLEE || ' ' || CAST(DF_DATE_REGLEE AS DATE) FROM FOU_BDC").toString(),
                QStringLiteral("T 2024-06-20"));
            EXPECT_EQ(ValeurSql("SELECT AC_NATURE FROM ACHAT").toString(),
                      QStringLiteral("Règlement Bdc N°") + t.md.NumeroCourant());
        }
    }
}

// Another workstation's expense took the payment's identifier between the dialog and the save:
// the save draws the next one and the other expense stays as it was.
TEST(MdBdcFournisseur, APaymentIdentifierTakenMeanwhileIsDrawnAgain) {
    Commandes t;
    ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('BQ', 'Banque')");
    t.nouvelle();
    t.ligne("A1", 2);
    ASSERT_EQ(t.enregistrer(), kAccepte);
    ASSERT_TRUE(t.md.NouveauReglement());
    // The identifier is given when the payment is opened, not when it is saved, and that gap lets
    // another workstation take it.
    const int id = t.md.TblAchat->FieldByName(QStringLiteral("ID")).AsInteger();
    const int exercice = t.md.TblAchat->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger();
    ExecuterSql(
        "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_NATURE, AC_MONTANT) VALUES (:E, :I, 'Autre poste', 1)",
        {{"E", exercice}, {"I", id}});
    EcrireChamp(*t.md.TblAchat, "AC_DATE", QDate(2024, 6, 20));
    EcrireChamp(*t.md.TblAchat, "RBA_NOM", QStringLiteral("BQ"));
    EcrireChamp(*t.md.TblAchat, "AC_PAIEMENT", QStringLiteral("CB"));
    EXPECT_EQ(t.essayer([&] { t.md.EnregistrerReglement(); }).first, QString());
    // The other expense keeps its identifier, nature and amount. The payment goes to id + 1 with 2
    // x 10.01 = 20.02.
    EXPECT_EQ(ValeurSql("SELECT LIST(ID || ' ' || AC_NATURE || ' ' || AC_MONTANT, ' | ') FROM (SELECT * FROM "
                        "ACHAT ORDER BY ID)")
                  .toString(),
              QStringLiteral("%1 Autre poste 1.000000000000000 | %2 Règlement Bdc N°%3 20.02000000000000")
                  .arg(id)
                  .arg(id + 1)
                  .arg(t.md.NumeroCourant()));
    // Drawing the identifier again must not lose the second half of the save, the order marked as
    // paid.
    EXPECT_EQ(ValeurSql("SELECT DF_REGLEE FROM FOU_BDC").toString(), QStringLiteral("T"));
}

TEST(MdBdcFournisseur, RenumberingMovesThePaymentToo) {
    Commandes t;
    ExecuterSql("INSERT INTO FOU_BDC (DF_NUM, DF_TYPE, FOU_CODE) VALUES ('CF-1', 'CF', '0000001')");
    ExecuterSql("INSERT INTO LIGNE_CF (DF_NUM, DF_TYPE, DF_LIG) VALUES ('CF-1', 'CF', 1)");
    ExecuterSql("INSERT INTO ACHAT (ID_EXERCICE, ID, DF_NUM, AC_MONTANT) VALUES (1, 1, 'CF-1', 10)");
    ExecuterSql("INSERT INTO DOCUMENTS (ID, DF_NUM, DF_TYPE) VALUES (1, 'CF-1', 'CF')");
    Bdd::MOD_NUM_FACT({.ANC_NUM_FACT = QStringLiteral("CF-1"),
                       .NEW_NUM_FACT = QStringLiteral("CF-9"),
                       .DF_TYPE = QStringLiteral("CF")});
    // UNION ALL keeps the repeats, so three times CF-9 proves that the order, its line and its
    // payment were each renumbered; a plain UNION would show one value whatever the count.
    EXPECT_EQ(
        ValeurSql(
            "SELECT LIST(DF_NUM) FROM (SELECT DF_NUM FROM FOU_BDC UNION ALL SELECT DF_NUM FROM LIGNE_CF "
            "UNION ALL SELECT DF_NUM FROM ACHAT)")
            .toString(),
        QStringLiteral("CF-9,CF-9,CF-9"));
    // Deleting the order takes its attached files' rows with it.
    Bdd::SUPP_BDC_FOU({.NUM_BDC = QStringLiteral("CF-9"), .EXERCICE = 1});
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM FOU_BDC") + t.nb("SELECT COUNT(*) FROM LIGNE_CF"), 0);
}

// The workbook for the supplier's site: its references and the quantities as the user writes them.
TEST(MdBdcFournisseur, TheB2BWorkbookListsTheReferencesAndQuantities) {
    Commandes t;
    t.nouvelle();
    t.ligne("A1", 2.5);
    t.ligne("", 1, 5);
    t.ligne("A2", 12);
    // Placed on the middle line so that an export leaving the cursor at either end would be
    // noticed.
    t.aller(2);
    QList<std::pair<int, int>> etapes;
    // A given moment makes the file name predictable, with zeros filled in: 9:05:07 gives 090507.
    // The second export below is one second later and so has a name of its own.
    const QDateTime moment(QDate(2024, 6, 15), QTime(9, 5, 7));
    const QString chemin = t.md.ExporterB2B(t.base.home().home(), true, moment, [&](int fait, int total) {
        etapes << std::pair{fait, total};
    });
    EXPECT_EQ(QFileInfo(chemin).fileName(), QStringLiteral("export_B2B-20240615-090507.xlsx"));
    // The free line has no reference but keeps its row, with an empty cell. Quantities are texts
    // with a decimal comma and no useless decimals, "2,5" and "12".
    EXPECT_EQ(office::ReadFirstSheet(chemin),
              (QVector<QStringList>{
                  {Num("Référence"), Num("Quantité")}, {"REF-A1", "2,5"}, {"", "1"}, {"REF-A2", "12"}}));
    // One step for each line, told as lines done out of the total; the title row is not counted.
    EXPECT_EQ(etapes, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(reel(t.l(), "DF_NB_LIG"), 2) << "the current line stays";
    // Without titles the lines start the sheet.
    EXPECT_EQ(
        office::ReadFirstSheet(t.md.ExporterB2B(t.base.home().home(), false, moment.addSecs(1))).first(),
        (QStringList{"REF-A1", "2,5"}));
}
