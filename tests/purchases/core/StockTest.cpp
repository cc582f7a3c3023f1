#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "purchases/core/AchatsInterne.h"
#include "purchases/core/BaseAchats.h"
#include "purchases/core/BaseBdc.h"
#include "purchases/core/MStock.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ProcessusAide.h"

#include "db/procedures/Catalogue.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/Query.h"

#include <QDateTime>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// The stock module on a database with the goods A1 (purchase price 10.005) and A2 (4) of the
// supplier 0000001, the service S1, the good N1 without stock management and the inactive good
// I1.
struct Stock : BaseAchats {
    Exercice2024 exercice;
    TMdStock md;
    Stock() {
        fournisseur(QStringLiteral("0000001"));
        Article(QStringLiteral("A1"), QStringLiteral("0000001"), 10.005);
        Article(QStringLiteral("A2"), QStringLiteral("0000001"), 4);
        Article(QStringLiteral("S1"), QStringLiteral("0000001"), 30, true, QStringLiteral("Services"));
        Article(QStringLiteral("N1"), QStringLiteral("0000001"), 2, false);
        Article(QStringLiteral("I1"), QStringLiteral("0000001"), 7, true, QStringLiteral("Biens"), false);
        brancherModule(md);
    }
    TDataSet& m() const { return *md.TblDetailStock; }
    // A movement written as the invoices and credit notes write theirs: a level of its own that
    // the database replaces.
    static void mouvement(const char* code, const char* type, double qte, double prix = 1,
                          const char* origine = "Facture") {
        ExecuterSql(
            "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ, PRIX_UNIT, SUIVI_STOCK, DATE_MAJ) "
            "VALUES (:C, :T, :Q, :O, :P, 999, '2024-05-02 08:00')",
            {{"C", QString::fromLatin1(code)},
             {"T", QString::fromLatin1(type)},
             {"Q", qte},
             {"O", QString::fromLatin1(origine)},
             {"P", prix}});
    }
    static QString niveaux(const char* code) {
        return ValeurSql(
                   "SELECT LIST(CAST(SUIVI_STOCK AS INTEGER), ' ') FROM (SELECT SUIVI_STOCK FROM STOCK WHERE "
                   "ART_CODE = :C ORDER BY ID)",
                   {{"C", QString::fromLatin1(code)}})
            .toString();
    }
    // A list row's columns as text: empty for a null.
    QString ligne(const char* code) {
        if (!md.TblStock->Locate(QStringLiteral("ART_CODE"), QString::fromLatin1(code)))
            return QStringLiteral("absent");
        QStringList t;
        for (const char* c : {"ENTREE", "SORTIE", "SOMME", "PRIX_ENTREE", "PRIX_SORTIE"}) {
            const TField& f = md.TblStock->FieldByName(QString::fromLatin1(c));
            t << (f.IsNull() ? QString() : QString::number(f.AsFloat(), 'g', 6));
        }
        return t.join(QLatin1Char(';'));
    }
    QStringList liste() {
        QStringList codes;
        for (md.TblStock->First(); !md.TblStock->Eof(); md.TblStock->Next())
            codes << TexteChamp(*md.TblStock, "ART_CODE");
        return codes;
    }
    // A manual movement of the article, typed.
    void saisir(const char* code, const char* type, double qte) {
        md.Filtrer({.actifs = CriteresStock::Actifs::Tous});
        ASSERT_TRUE(md.TblStock->Locate(QStringLiteral("ART_CODE"), QString::fromLatin1(code)));
        md.NouveauMouvement();
        EcrireChamp(m(), "TYPE_STOCK", QString::fromLatin1(type));
        EcrireChamp(m(), "STOCK_QTE", qte);
    }
};
} // namespace

// Whoever writes a movement, its level is the article's latest level plus or minus its quantity.
TEST(Stock, TheDatabaseKeepsEachArticlesRunningLevel) {
    Stock t;
    Stock::mouvement("A1", "Sortie", 3);
    Stock::mouvement("A2", "Entree", 10);
    Stock::mouvement("A1", "Entree", 5);
    Stock::mouvement("A1", "Perte", 1); // anything but an entry lowers it
    Stock::mouvement("A2", "Sortie", 4);
    Stock::mouvement("A1", "Entree", 2);
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("-3 2 1 3"));
    EXPECT_EQ(Stock::niveaux("A2"), QStringLiteral("10 6"));

    // The recalculation writes back levels that were spoilt, for the listed articles only.
    ExecuterSql("UPDATE STOCK SET SUIVI_STOCK = 0");
    t.md.Filtrer({.code = QStringLiteral("a1")});
    ASSERT_EQ(t.liste(), QStringList{QStringLiteral("A1")});
    t.md.TblStock->First();
    t.md.Recalculer();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("Le recalcul du stock s'est terminé avec succès")});
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("-3 2 1 3"));
    EXPECT_EQ(Stock::niveaux("A2"), QStringLiteral("0 0"));
    // Only its latest level spoilt, the earlier ones right.
    ExecuterSql(
        "UPDATE STOCK SET SUIVI_STOCK = 7 WHERE ID = (SELECT MAX(ID) FROM STOCK WHERE ART_CODE = 'A1')");
    t.md.Recalculer();
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("-3 2 1 3"));
}

// The levels written back are exactly those the inserts computed, to the last bit, for codes
// of every length and character and for fractions that do not add up exactly in binary; the
// types other than "Entree", an empty type and an empty quantity follow the rule too.
TEST(Stock, TheRecalculationWritesBackTheInsertsOwnLevelsForEveryListedArticle) {
    Stock t;
    const QStringList codes{QStringLiteral("B"), QStringLiteral("B'2;03"), QStringLiteral("ÉTAU-Ø"),
                            QStringLiteral("123456789012345"), QStringLiteral("B 𝄞")};
    for (const QString& code : codes)
        Article(code, QStringLiteral("0000001"), 1);
    const char* const types[] = {"Entree", "Sortie", "Entree", "Perte", "Entree", "Sortie"};
    const double quantites[] = {0.1, 0.7, 0.2, 1.3, 0.3, 0.05};
    for (int i = 0; i < 24; ++i) {
        const QString& code = codes[i % codes.size()];
        ExecuterSql(
            "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ) VALUES (:C, :T, :Q, 'Facture')",
            {{"C", code}, {"T", QString::fromLatin1(types[i % 6])}, {"Q", quantites[i % 6] * (1 + i)}});
    }
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE) VALUES ('B', NULL, 2.5)");
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE) VALUES ('B', 'Entree', NULL)");
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE) VALUES ('B', 'Entree', 0.1)");
    const auto niveaux = [] {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT ID, SUIVI_STOCK FROM STOCK ORDER BY ID"));
        q.Open();
        QList<std::pair<int, double>> n;
        for (; !q.Eof(); q.Next())
            n.append({q.FieldByName(QStringLiteral("ID")).AsInteger(),
                      q.FieldByName(QStringLiteral("SUIVI_STOCK")).AsFloat()});
        return n;
    };
    const auto avant = niveaux();
    ASSERT_EQ(avant.size(), 27);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ARTICLES_STOCK_FAUX").toInt(), 0);

    ExecuterSql("UPDATE STOCK SET SUIVI_STOCK = -1");
    ExecuterSql("UPDATE STOCK SET SUIVI_STOCK = NULL WHERE ID = (SELECT MIN(ID) FROM STOCK)");
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ARTICLES_STOCK_FAUX").toInt(), codes.size());
    EXPECT_EQ(ValeurSql("SELECT MOUVEMENTS FROM ARTICLES_STOCK_FAUX WHERE ART_CODE = 'B'").toInt(), 8);
    t.md.Filtrer({.actifs = CriteresStock::Actifs::Tous});
    t.md.Recalculer();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("Le recalcul du stock s'est terminé avec succès")});
    const auto apres = niveaux();
    ASSERT_EQ(apres.size(), avant.size());
    for (qsizetype i = 0; i < avant.size(); ++i) {
        EXPECT_EQ(apres[i].first, avant[i].first);
        EXPECT_EQ(apres[i].second, avant[i].second) << "mouvement " << avant[i].first;
    }
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ARTICLES_STOCK_FAUX").toInt(), 0);
}

// The lots: cut before the movements pass the bound (an article above it alone), before the
// list passes the database's 8 191 characters, counted as characters; each code behind its
// length.
TEST(Stock, TheRecalculationsLotsKeepToTheirBounds) {
    EXPECT_TRUE(LotsRecalculStock({}, 10).isEmpty());
    EXPECT_EQ(LotsRecalculStock({{"A1", 4}, {"B'2", 5}, {"C", 2}, {"D", 30}, {"E", 1}}, 10),
              (QStringList{"02A103B'2", "01C", "01D", "01E"}));
    EXPECT_EQ(LotsRecalculStock({{"A", 10}, {"B", 10}}, 10), (QStringList{"01A", "01B"}));
    EXPECT_EQ(LotsRecalculStock({{QStringLiteral("𝄞x"), 1}}, 10), QStringList{QStringLiteral("02𝄞x")});
    // 15-character codes take 17 characters each: 481 fit, the 482nd opens a second lot.
    QList<std::pair<QString, int>> longs;
    for (int i = 0; i < 500; ++i)
        longs.append({QStringLiteral("%1").arg(i, 15, 10, QLatin1Char('0')), 1});
    const QStringList lots = LotsRecalculStock(longs, 100000);
    ASSERT_EQ(lots.size(), 2);
    EXPECT_EQ(lots[0].size(), 481 * 17);
    EXPECT_EQ(lots[1].size(), 19 * 17);
    EXPECT_TRUE(lots[1].startsWith(QStringLiteral("15000000000000481")));
    // With astral characters the UTF-16 length is larger than the database's count.
    QList<std::pair<QString, int>> astraux;
    for (int i = 0; i < 500; ++i)
        astraux.append({QStringLiteral("𝄞%1").arg(i, 14, 10, QLatin1Char('0')), 1});
    EXPECT_EQ(LotsRecalculStock(astraux, 100000).first().toUcs4().size(), 481 * 17);
}

// Another workstation holds an article's stock lock: levels all right take no lock and pass;
// a wrong level of it waits a moment, then is told, its whole lot left unwritten; once the
// other workstation ends, the recalculation writes it.
TEST(Stock, TheRecalculationWaitsForTheArticlesStockLock) {
    Stock t;
    Stock::mouvement("A1", "Entree", 10);
    Stock::mouvement("A2", "Entree", 4);
    const auto poste = t.base.attach();
    poste->startTransaction();
    poste->executeSql(
        QStringLiteral("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE) VALUES ('A1', 'Entree', 5)"));
    t.md.Filtrer();
    t.md.Recalculer();
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());

    ExecuterSql("UPDATE STOCK SET SUIVI_STOCK = 0");
    EXPECT_THROW(t.md.Recalculer(), EAbort);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Enregistrement verrouillé par un autre poste")});
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("0"));
    EXPECT_EQ(Stock::niveaux("A2"), QStringLiteral("0"));
    poste->commit();
    t.md.Recalculer();
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("10 15"));
    EXPECT_EQ(Stock::niveaux("A2"), QStringLiteral("4"));
}

TEST(Stock, TheListSumsEachArticlesMovementsUnderItsSearch) {
    Stock t;
    Stock::mouvement("A1", "Entree", 10, 2, "BdC Fournisseur");
    Stock::mouvement("A1", "Entree", 30, 4, "Saisie manuelle");
    Stock::mouvement("A1", "Entree", 5, 3, "Avoir facture");
    Stock::mouvement("A1", "Sortie", 4, 6);
    Stock::mouvement("A1", "Sortie", 1, 11);
    Stock::mouvement("A2", "Sortie", 2, 5);
    Stock::mouvement("N1", "Sortie", 1);
    Stock::mouvement("S1", "Sortie", 1);
    Stock::mouvement("I1", "Entree", 2);
    ExecuterSql("UPDATE ARTICLES SET ART_LIBCOURT = 'L''étau 100%' WHERE ART_CODE = 'A2'");
    t.md.Filtrer();
    // The returns of credit notes raise the stock, not the entries; an article with only exits
    // has no entries at all, an average entry price of 0 and a stock below zero.
    EXPECT_EQ(t.ligne("A1"), QStringLiteral("40;5;40;3.44444;7"));
    EXPECT_EQ(t.ligne("A2"), QStringLiteral(";2;-2;0;5"));
    // Any article that moved is listed, stock-managed good or not; the radio group keeps to the
    // active ones by default.
    EXPECT_EQ(t.liste(), (QStringList{"A1", "A2", "N1", "S1"}));

    const struct {
        CriteresStock criteres;
        QStringList codes;
    } cas[] = {
        {{.actifs = CriteresStock::Actifs::Tous}, {"A1", "A2", "I1", "N1", "S1"}},
        {{.actifs = CriteresStock::Actifs::Inactifs}, {"I1"}},
        {{.code = QStringLiteral(" a ")}, {"A1", "A2"}},
        {{.libelle = QStringLiteral("L'ÉTAU")}, {"A2"}},
        {{.libelle = QStringLiteral("' OR 1=1 --")}, {}},
        {{.libelle = QStringLiteral("100%")}, {"A2"}},
        {{.libelle = QStringLiteral("0%")}, {"A2"}},
        {{.libelle = QStringLiteral("%")}, {"A2"}},
        {{.libelle = QStringLiteral("_")}, {}},
        {{.code = QStringLiteral("1"), .libelle = QStringLiteral("article")}, {"A1", "N1", "S1"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE((c.criteres.code + QLatin1Char('|') + c.criteres.libelle).toStdString());
        t.md.Filtrer(c.criteres);
        EXPECT_EQ(t.liste(), c.codes);
    }
}

TEST(Stock, TheValueCountsTheLevelsAboveZeroAtTheirPurchasePrice) {
    Stock t;
    EXPECT_DOUBLE_EQ(t.md.ValeurStock(), 0);
    EXPECT_EQ(TMdStock::TexteValeurStock(0), QStringLiteral("-"));
    Stock::mouvement("A1", "Entree", 3);  // 3 × 10.005
    Stock::mouvement("A2", "Entree", 10); // 6 × 4 once 4 are out
    Stock::mouvement("A2", "Sortie", 4);
    Stock::mouvement("I1", "Sortie", 5); // below zero: no value
    EXPECT_DOUBLE_EQ(t.md.ValeurStock(), 54.02);
    EXPECT_EQ(TMdStock::TexteValeurStock(1234.5), QStringLiteral("1 234,50 €"));
    EXPECT_EQ(TMdStock::TexteValeurStock(-3), QStringLiteral("-3,00 €"));
}

TEST(Stock, AManualMovementIsCheckedThenWrittenWithTheDatabasesLevel) {
    Stock t;
    Stock::mouvement("A1", "Entree", 10);
    t.saisir("A1", "", 0);
    // Its defaults: the article's purchase price and unit, now to the minute.
    EXPECT_EQ(TexteChamp(t.m(), "TYPE_MAJ"), kSaisieManuelle);
    EXPECT_DOUBLE_EQ(reel(t.m(), "PRIX_UNIT"), 10.005);
    EXPECT_EQ(TexteChamp(t.m(), "UNITE"), QStringLiteral("U"));
    EXPECT_EQ(t.m().FieldByName(QStringLiteral("DATE_MAJ")).AsDateTime(),
              QDateTime(QDate(2024, 6, 15), QTime(10, 30), Qt::UTC));

    const struct {
        const char* type;
        double qte, prix;
        std::pair<QString, QString> attendu;
    } cas[] = {
        {"", 2, 1, Refuse(Obligatoire("Type de stock"), "EdTypeStock")},
        {"Sortie", 0, 1, Refuse(Obligatoire("Quantité"), "EdQuantite")},
        {"Sortie", 2, 0, Refuse(Obligatoire("Prix unitaire"), "EdPrixUnit")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu.first.toStdString());
        EcrireChamp(t.m(), "TYPE_STOCK", QString::fromLatin1(c.type));
        EcrireChamp(t.m(), "STOCK_QTE", c.qte);
        EcrireChamp(t.m(), "PRIX_UNIT", c.prix);
        MessageSeam::clear();
        t.focus.clear();
        EXPECT_FALSE(t.md.EnregistrerMouvement());
        EXPECT_EQ(std::make_pair(shownTexts(MessageSeam::Kind::Erreur).join(QStringLiteral(" | ")),
                                 t.focus.join(QLatin1Char(','))),
                  c.attendu);
        EXPECT_TRUE(AchatsInterne::enSaisie(t.m())) << "the row stays as typed";
        EXPECT_EQ(t.nb("SELECT COUNT(*) FROM STOCK"), 1);
    }
    EcrireChamp(t.m(), "STOCK_QTE", 2.5);
    EcrireChamp(t.m(), "PRIX_UNIT", 10.005);
    EXPECT_DOUBLE_EQ(t.md.NiveauApres(), 7.5);
    // Another workstation moves the article meanwhile: the level follows it, not the preview.
    Stock::mouvement("A1", "Entree", 1);
    ASSERT_TRUE(t.md.EnregistrerMouvement());
    EXPECT_EQ(
        ValeurSql("SELECT TYPE_STOCK || ' ' || STOCK_QTE || ' ' || SUIVI_STOCK || ' ' || TYPE_MAJ || ' ' || "
                  "PRIX_UNIT || ' ' || UNITE || ' ' || DATE_MAJ || COALESCE(DF_NUM, '') FROM STOCK "
                  "ORDER BY ID DESC ROWS 1")
            .toString(),
        QStringLiteral("Sortie 2.500000000000000 8.500000000000000 Saisie manuelle 10.00500000000000 U "
                       "2024-06-15 10:30:00.0000"));
    EXPECT_FALSE(t.m().UpdatesPending());
}

TEST(Stock, TheInitialisationOffersTheStockManagedActiveGoodsWithoutMovements) {
    Stock t;
    Stock::mouvement("A2", "Entree", 1);
    ASSERT_TRUE(t.md.NouvelleInitialisation());
    QStringList offerts;
    for (t.md.QrArticle->First(); !t.md.QrArticle->Eof(); t.md.QrArticle->Next())
        offerts << TexteChamp(*t.md.QrArticle, "ART_CODE");
    EXPECT_EQ(offerts, QStringList{QStringLiteral("A1")});
    EXPECT_EQ(TexteChamp(t.m(), "TYPE_MAJ") + TexteChamp(t.m(), "TYPE_STOCK") + TexteChamp(t.m(), "ART_CODE"),
              QStringLiteral("Initialisation StockEntree"));
    EcrireChamp(t.m(), "STOCK_QTE", 12.0);
    EXPECT_FALSE(t.md.EnregistrerMouvement());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{Obligatoire("Produit")});
    EXPECT_EQ(t.focus, QStringList{QStringLiteral("EdProduit")});
    // The price is the purchase price of the article picked.
    EcrireChamp(t.m(), "ART_CODE", QStringLiteral("A1"));
    EXPECT_DOUBLE_EQ(reel(t.m(), "PRIX_UNIT"), 10.005);
    t.md.Filtrer();
    ASSERT_TRUE(t.md.EnregistrerMouvement());
    EXPECT_EQ(TexteChamp(*t.md.TblStock, "ART_CODE"), QStringLiteral("A1")) << "the list shows the article";
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("12"));

    MessageSeam::clear();
    EXPECT_FALSE(t.md.NouvelleInitialisation());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("Tous les articles avec une gestion de stock ont été initialisé ")});
    EXPECT_FALSE(AchatsInterne::enSaisie(t.m()));
}

// Another workstation's movement of the article, not yet committed, holds its stock lock: the
// save is tried again for a moment, then told, nothing written and the entry kept.
TEST(Stock, AMovementWaitsForTheArticlesStockLock) {
    Stock t;
    Stock::mouvement("A1", "Entree", 10);
    t.saisir("A1", "Sortie", 1);
    const auto poste = t.base.attach();
    poste->startTransaction();
    poste->executeSql(
        QStringLiteral("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE) VALUES ('A1', 'Entree', 5)"));
    // A movement of another article passes meanwhile.
    Stock::mouvement("A2", "Entree", 1);
    EXPECT_FALSE(t.md.EnregistrerMouvement());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Enregistrement verrouillé par un autre poste")});
    EXPECT_TRUE(AchatsInterne::enSaisie(t.m()) || t.m().UpdatesPending());
    poste->commit();
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("10 15"));
    ASSERT_TRUE(t.md.EnregistrerMouvement());
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("10 15 14"));
}

// The first movement of an article from a transaction that reads a snapshot (isql's SET
// TRANSACTION SNAPSHOT), nobody else connected: its lock row came with the article, so the
// movement passes at its first try; an article made before (the bringing up to date gives it its
// row) likewise.
TEST(Stock, AFirstMovementReadingASnapshotTakesTheLockAtItsFirstTry) {
    Stock t;
    ExecuterSql("DELETE FROM STOCK_VERROU WHERE ART_CODE = 'A2'");
    Bdd::COMPLETER_VERROUS_STOCK();
    for (const char* code : {"A1", "A2"}) {
        SCOPED_TRACE(code);
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail"), t.base.path()});
        ASSERT_TRUE(isql.waitForStarted(10000));
        isql.write(
            QStringLiteral("SET TRANSACTION SNAPSHOT NO WAIT;\nINSERT INTO STOCK (ART_CODE, TYPE_STOCK, "
                           "STOCK_QTE) VALUES ('%1', 'Entree', 3);\nCOMMIT;\n")
                .arg(QLatin1String(code))
                .toUtf8());
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(60000));
        EXPECT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
    }
    EXPECT_EQ(Stock::niveaux("A1"), QStringLiteral("3"));
    EXPECT_EQ(Stock::niveaux("A2"), QStringLiteral("3"));
}

// Run alone in a child process, on the parent's database (the inherited work folder): manual
// movements of A1 through the stock module, alternately 3 in and 1 out.
TEST(StockAide, DISABLED_MouvementsManuels) {
    ScopedContext contexte;
    MessageSeam::install();
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    CreerObjetsParametres();
    TMdStock md;
    md.Filtrer({.code = QStringLiteral("A1")});
    ASSERT_FALSE(md.TblStock->IsEmpty());
    int refus = 0;
    for (int i = 0; i < 500; ++i) {
        md.NouveauMouvement();
        EcrireChamp(*md.TblDetailStock, "TYPE_STOCK", QString::fromLatin1(i % 2 ? "Sortie" : "Entree"));
        EcrireChamp(*md.TblDetailStock, "STOCK_QTE", i % 2 ? 1.0 : 3.0);
        // Told that the other workstation held the lock too long: saved again, as the user would.
        while (!md.EnregistrerMouvement() && refus < 50)
            ++refus;
    }
    ASSERT_LT(refus, 50);
    std::printf("refus %d\n", refus);
}

// Two workstations move one article at once, one by hand, the other receiving an order piece by
// piece: the levels still run without a gap.
TEST(Stock, TwoWorkstationsMovingOneArticleKeepItsLevelsRunning) {
    Commandes t;
    Stock::mouvement("A1", "Entree", 1);
    t.nouvelle();
    t.ligne("A1", 500);
    ASSERT_EQ(t.enregistrer(), kAccepte);
    const QString numero = t.md.NumeroCourant();
    ProcessusAide aide(QStringLiteral("StockAide.DISABLED_MouvementsManuels"));
    for (int recu = 1; recu <= 250; ++recu) {
        t.modifier(numero);
        t.recu(1, recu * 2);
        t.md.ReceptionPartielle(QDate(2024, 6, 18));
        for (int essai = 0; t.enregistrer() != kAccepte; ++essai)
            ASSERT_LT(essai, 50)
                << shownTexts(MessageSeam::Kind::Erreur).join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(aide.fin(300000));
    ASSERT_EQ(aide.code(), 0) << aide.sortie().toStdString() << aide.erreurs().toStdString();
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM STOCK WHERE ART_CODE = 'A1'"), 1 + 250 + 500);
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT FIRST 1 SUIVI_STOCK FROM STOCK WHERE ART_CODE = 'A1' ORDER BY ID DESC").toDouble(),
        1 + 500 + 250 * 3 - 250 * 1);
    const QString avant = Stock::niveaux("A1");
    Bdd::RECALCULER_STOCK({.ART_CODE = QStringLiteral("A1")});
    EXPECT_EQ(Stock::niveaux("A1"), avant) << "every level already was the running sum";
}
