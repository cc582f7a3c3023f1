/*
 * Checks the revenue figures against a small database whose amounts can be added up by hand:
 * rankings by client, by payment mode and by article or family, then the totals of each month.
 * Each test first creates a BaseCA, which opens a test database, makes its module the global one
 * and adds clients and payment modes. Its static helpers write through that global, so they work
 * only while a BaseCA is alive. The monthly test also replaces two stored procedures with ones
 * whose results follow from the dates they receive.
 */
#include "books/core/ChiffreAffaires.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "contributions/core/ProceduresCharges.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The members are built in this order and destroyed in reverse: the database exists before the
// module that uses it, and the global pointer is set last and given up first.
struct BaseCA {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    BaseCA() {
        // The settings are written before the parameter objects are created, so that these start
        // from valid values.
        EcrireParametresValides();
        CreerObjetsParametres();
        // The doubled quote is SQL escaping; the stored name is L'Atelier. With the ampersand of
        // the second client, it checks that labels come out exactly as stored.
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'L''Atelier')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C2', 'Bois & Co')");
        // Works whether or not the database already holds this mode, and fixes the label that the
        // tests compare.
        ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('CHQ', 'Chèque') MATCHING "
                    "(CODE)");
        ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement') MATCHING "
                    "(CODE)");
        // Makes sure that XX is a mode without a label, which the ranking by mode depends on.
        ExecuterSql("DELETE FROM TYPE_PAIEMENT WHERE CODE = 'XX'");
    }
    // A null client is stored as NULL. The time is 17:30, so a receipt of the last day lies after
    // that day's midnight and would be lost if the period ended at 00:00. The exercise and
    // ORDER_ID are always 1, so id alone must differ between the receipts of a test.
    static void recette(int id, const char* client, const char* date, const char* type, const char* mode,
                        double m) {
        ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, RC_DATE, RC_TYP_REC, "
                    "RC_PAIEMENT, RC_MONTANT) VALUES (1, :ID, 1, :C, :D, :T, :P, :M)",
                    {{"ID", id},
                     {"C", client ? QVariant(QString::fromLatin1(client)) : QVariant()},
                     {"D", QDateTime(QDate::fromString(QString::fromLatin1(date), Qt::ISODate), QTime(17, 30))},
                     {"T", QString::fromLatin1(type)},
                     {"P", QString::fromLatin1(mode)},
                     {"M", m}});
    }
    // By default the document is validated and not cancelled, the state in which the product
    // ranking takes it.
    static void document(const char* num, const char* type, const char* client, const char* date,
                         const char* valide = "T", const char* annulee = "F") {
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_VALIDE, DF_ANNULEE) VALUES "
                    "(:N, :T, :C, :D, :V, :A)",
                    {{"N", QString::fromLatin1(num)},
                     {"T", QString::fromLatin1(type)},
                     {"C", QString::fromLatin1(client)},
                     {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
                     {"V", QString::fromLatin1(valide)},
                     {"A", QString::fromLatin1(annulee)}});
    }
    // The default discount is zero. A null article is stored as NULL, for a free line, and typeArt
    // can then give the kind that no article supplies.
    static void ligne(const char* num, const char* type, int lig, const char* art, double pu, double qte,
                      const char* typeRemise = "A", double remise = 0, const char* typeArt = nullptr) {
        ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_PU, ART_QTE, DF_TYPE_REMISE, "
                    "DF_REMISE, TYPE_ART) VALUES (:N, :T, :L, :A, :PU, :Q, :TR, :R, :TA)",
                    {{"N", QString::fromLatin1(num)},
                     {"T", QString::fromLatin1(type)},
                     {"L", lig},
                     {"A", art ? QVariant(QString::fromLatin1(art)) : QVariant()},
                     {"PU", pu},
                     {"Q", qte},
                     {"TR", QString::fromLatin1(typeRemise)},
                     {"R", remise},
                     {"TA", typeArt ? QVariant(QString::fromLatin1(typeArt)) : QVariant()}});
    }
};

// The last day belongs to the period: the tests put a receipt and an invoice on 31 March that must
// count, and others on 1 April that must not.
const QDate kDebut(2024, 1, 1), kFin(2024, 3, 31);

TEST(ChiffreAffaires, ClientsRankedWithTheirInvoicesAndNoInternalTypes) {
    BaseCA b;
    // C1: two receipts, the last at the end day's evening; C2 one; one without client; the
    // internal types and a receipt after the period count nowhere.
    BaseCA::recette(1, "C1", "2024-01-05", "RECETTE", "CHQ", 300);
    BaseCA::recette(2, "C1", "2024-03-31", "RECETTE", "VIR", 200.5);
    BaseCA::recette(3, "C2", "2024-02-01", "RECETTE", "CHQ", 999.5);
    // Has neither a client nor a known mode: it gets a line of its own among the clients, labelled
    // " - ", but none among the modes.
    BaseCA::recette(4, nullptr, "2024-02-02", "RECETTE", "XX", 100);
    // Large amounts, so that an internal type let through would change both the total and the
    // order.
    BaseCA::recette(5, "C2", "2024-02-03", "GAINSDIV", "CHQ", 5000);
    BaseCA::recette(6, "C2", "2024-02-03", "PERTE", "CHQ", 7000);
    BaseCA::recette(7, "C1", "2024-04-01", "RECETTE", "CHQ", 8000);
    // These three are not validated and yet count as C1's invoices, since the expected number is
    // 3. The invoice of May and the crednote note below do not count.
    for (const char* n : {"FA1", "FA2", "FA3"})
        BaseCA::document(n, "FA", "C1", "2024-02-10", "F");
    BaseCA::document("FA4", "FA", "C1", "2024-05-10");
    BaseCA::document("AV1", "AV", "C1", "2024-02-10");
    // Comes to 1 600.
    const double total = 300 + 200.5 + 999.5 + 100;

    const ClassementCA c = CAParClient(kDebut, kFin);
    EXPECT_DOUBLE_EQ(c.total, total);
    struct Attendu {
        const char* libelle;
        double montant;
        int nombre;
    };
    // Sorted by falling amount. C1 has 300 + 200.5 = 500.5. C2 comes first with no invoice at all,
    // because the amounts come from receipts and the number from invoices. The shares of 1 600 are
    // 62.47, 31.28 and 6.25.
    const Attendu attendus[] = {{"C2 - Bois & Co", 999.5, 0}, {"C1 - L'Atelier", 500.5, 3}, {" - ", 100, 0}};
    ASSERT_EQ(c.lignes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.lignes[i].libelle, QString::fromUtf8(attendus[i].libelle));
        EXPECT_DOUBLE_EQ(c.lignes[i].montant, attendus[i].montant);
        EXPECT_EQ(c.lignes[i].nombre, attendus[i].nombre) << attendus[i].libelle;
        EXPECT_DOUBLE_EQ(c.lignes[i].pourcentage, arrondi(attendus[i].montant * 100 / total, 2));
    }

    // By mode: the unknown mode stays in the total only.
    const ClassementCA m = CAParModePaiement(kDebut, kFin);
    EXPECT_DOUBLE_EQ(m.total, total);
    // The two lines add up to 1 500, and the missing 100 is the receipt in mode XX. Shares are
    // still taken over 1 600, so they do not reach 100 %: the transfer has 12.53.
    ASSERT_EQ(m.lignes.size(), 2);
    EXPECT_EQ(m.lignes[0].libelle, "CHQ - Chèque");
    EXPECT_DOUBLE_EQ(m.lignes[0].montant, 1299.5);
    // Here the number counts receipts, 300 and 999.5, and not invoices as in the ranking by
    // client.
    EXPECT_EQ(m.lignes[0].nombre, 2);
    EXPECT_EQ(m.lignes[1].libelle, "VIR - Virement");
    EXPECT_DOUBLE_EQ(m.lignes[1].pourcentage, arrondi(200.5 * 100 / total, 2));
}

TEST(ChiffreAffaires, AZeroTotalGivesZeroShares) {
    BaseCA b;
    BaseCA::recette(1, "C1", "2024-01-05", "RECETTE", "CHQ", 100);
    // Cancels the first receipt, so the total is 0 while both clients still have a line. The share
    // must then be 0 and not the result of a division by zero.
    BaseCA::recette(2, "C2", "2024-01-06", "RECETTE", "CHQ", -100);
    const ClassementCA c = CAParClient(kDebut, kFin);
    EXPECT_DOUBLE_EQ(c.total, 0);
    ASSERT_EQ(c.lignes.size(), 2);
    for (const LigneCA& l : c.lignes)
        EXPECT_DOUBLE_EQ(l.pourcentage, 0) << l.libelle.toStdString();
    // With no receipt in the period there is no line at all.
    EXPECT_TRUE(CAParModePaiement(QDate(2030, 1, 1), QDate(2030, 1, 31)).lignes.isEmpty());
}

TEST(ChiffreAffaires, ProductsByKind) {
    BaseCA b;
    // Each article lacks something different: PLANCHE has a family and a subfamily, POSE only a
    // family, CONSEIL neither. Together with the lines without an article, they reach every "not
    // given" label.
    ExecuterSql("INSERT INTO FAMILLE (CODE_FAMILLE, LIB_FAM) VALUES ('BOIS', 'Bois')");
    ExecuterSql("INSERT INTO SOUS_FAMILLE (CODE_FAMILLE, CODE_SOUS_FAMILLE, LIB_SOUS_FAM) VALUES ('BOIS', "
                "'CHENE', 'Chêne')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, FAMILLE, SOUS_FAMILLE, TYPE_ART) VALUES "
                "('PLANCHE', 'Planche', 'BOIS', 'CHENE', 'Biens')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, FAMILLE, TYPE_ART) VALUES ('POSE', 'Pose', "
                "'BOIS', 'Services')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART) VALUES ('CONSEIL', 'Conseil', "
                "'Services')");
    BaseCA::document("FA1", "FA", "C1", "2024-01-10");
    // 10 × 5 = 50, less 10 per cent.
    BaseCA::ligne("FA1", "FA", 1, "PLANCHE", 10, 5, "P", 10); // 45
    // 100 × 2 = 200, less 20 for the line as a whole; taken per unit, the discount would leave
    // 160.
    BaseCA::ligne("FA1", "FA", 2, "POSE", 100, 2, "M", 20);   // 180
    // No article, but a kind and an amount: it forms the "Non Renseigné" line with 30 and a
    // quantity of 1.
    BaseCA::ligne("FA1", "FA", 3, nullptr, 30, 1, "A", 0, "Services");
    // Must add neither an amount nor a quantity to that line.
    BaseCA::ligne("FA1", "FA", 4, nullptr, 0, 0); // a text line
    BaseCA::document("FA2", "FA", "C2", "2024-03-31");
    BaseCA::ligne("FA2", "FA", 1, "CONSEIL", 70, 1);
    BaseCA::ligne("FA2", "FA", 2, "PLANCHE", 10, 1);
    BaseCA::document("AV1", "AV", "C1", "2024-02-01");
    // A credit note takes back both the amount and the quantity, so PLANCHE ends at 45 + 10 - 20 =
    // 35 and 5 + 1 - 2 = 4 units.
    BaseCA::ligne("AV1", "AV", 1, "PLANCHE", 10, 2); // -20, -2
    // Left out: a draft, a cancelled invoice, an invoice after the period, a quote.
    BaseCA::document("FA3", "FA", "C1", "2024-01-11", "F");
    // Each line left out is worth 1 000 against a total of 315, so one let through would show at
    // once.
    BaseCA::ligne("FA3", "FA", 1, "PLANCHE", 1000, 1);
    BaseCA::document("FA4", "FA", "C1", "2024-01-12", "T", "T");
    BaseCA::ligne("FA4", "FA", 1, "PLANCHE", 1000, 1);
    BaseCA::document("FA5", "FA", "C1", "2024-04-01");
    BaseCA::ligne("FA5", "FA", 1, "PLANCHE", 1000, 1);
    BaseCA::document("DE1", "DE", "C1", "2024-01-12");
    BaseCA::ligne("DE1", "DE", 1, "PLANCHE", 1000, 1);
    const double total = 45 + 180 + 30 + 70 + 10 - 20;

    // The family and subfamily are empty strings for the kinds of ranking that do not group by
    // them.
    struct Attendu {
        const char* libelle;
        const char* famille;
        const char* sousFamille;
        double montant, qte;
    };
    struct Cas {
        GenreCA genre;
        std::vector<Attendu> lignes;
    };
    // The same 315 grouped four ways. BOIS has 180 + 35 = 215 as a family and splits into those
    // two amounts by subfamily. CONSEIL and the free line make 70 + 30 = 100 without a family;
    // with POSE, which has no subfamily, they make 280. Lines are sorted by amount even across
    // families, so the two BOIS lines are not next to each other.
    const Cas cas[] = {
        {GenreCA::Article,
         {{"POSE - Pose", "", "", 180, 2},
          {"CONSEIL - Conseil", "", "", 70, 1},
          {"PLANCHE - Planche", "", "", 35, 4},
          {"Non Renseigné", "", "", 30, 1}}},
        {GenreCA::Famille,
         {{"BOIS - Bois", "BOIS - Bois", "", 215, 6}, {"Non renseignée", "Non renseignée", "", 100, 2}}},
        {GenreCA::FamilleSousFamille,
         {{"BOIS - Bois", "BOIS - Bois", "Non renseignée", 180, 2},
          {"Non renseignée", "Non renseignée", "Non renseignée", 100, 2},
          {"BOIS - Bois", "BOIS - Bois", "CHENE - Chêne", 35, 4}}},
        {GenreCA::SousFamille,
         {{"Non renseignée", "", "Non renseignée", 280, 4}, {"CHENE - Chêne", "", "CHENE - Chêne", 35, 4}}},
    };
    for (const Cas& c : cas) {
        const ClassementCA r = CAParArticle(kDebut, kFin, c.genre);
        EXPECT_DOUBLE_EQ(r.total, total) << int(c.genre);
        // Ends the test on a wrong count, so that the loop below cannot index past the lines
        // returned.
        ASSERT_EQ(r.lignes.size(), qsizetype(c.lignes.size())) << int(c.genre);
        for (size_t i = 0; i < c.lignes.size(); ++i) {
            const LigneCA& l = r.lignes[qsizetype(i)];
            const Attendu& a = c.lignes[i];
            EXPECT_EQ(l.libelle, QString::fromUtf8(a.libelle)) << int(c.genre) << ' ' << i;
            EXPECT_EQ(l.famille, QString::fromUtf8(a.famille)) << int(c.genre) << ' ' << i;
            EXPECT_EQ(l.sousFamille, QString::fromUtf8(a.sousFamille)) << int(c.genre) << ' ' << i;
            EXPECT_DOUBLE_EQ(l.montant, a.montant) << int(c.genre) << ' ' << i;
            EXPECT_DOUBLE_EQ(l.qte, a.qte) << int(c.genre) << ' ' << i;
            EXPECT_DOUBLE_EQ(l.pourcentage, arrondi(a.montant * 100 / total, 2));
        }
    }
}

// CHARGES_IMPOTS gives, for a whole month of "TOUTES" only, month × 100 + 0.50 of goods and the
// year's last two digits of services; CHARGES_IMPOTS_AVOIR_FACT takes 1 000 of goods back in
// February 2024; every other procedure gives nothing.
void chargesParMois() {
    const QDate aucune(1900, 1, 1);
    DefinirChargesPeriode(aucune, aucune, {});
    // Firebird starts output parameters at NULL, so each is set to 0 explicitly.
    QString zeros;
    for (const char* s : {"MNT_CHRG_SOC_BIENS", "MNT_CHRG_SOC_SERV", "MNT_IMP_BIENS", "MNT_IMP_SERV",
                          "MNT_FC_BIENS", "MNT_FC_SERV"})
        zeros += QStringLiteral("  %1 = 0;\n").arg(QString::fromLatin1(s));
    // True when the start is the first of a month and the day after the end is one month later:
    // for 1 to 29 February 2024, both sides give 1 March. The casts drop the time of day. A part
    // of a month fails the condition and yields 0, which shows whether the caller widened the
    // period.
    const QString moisEntier = QStringLiteral(
        "ENTITE_RAISOC = 'TOUTES' AND EXTRACT(DAY FROM DATE_DEB) = 1 AND DATEADD(1 DAY TO CAST(DATE_FIN AS "
        "DATE)) = DATEADD(1 MONTH TO CAST(DATE_DEB AS DATE))");
    // Both procedures share this signature except for the names of their last two outputs, filled
    // in through %1 and %2. Their bodies have no SUSPEND, so they return values to EXECUTE
    // PROCEDURE and no rows to a SELECT.
    const QString entete = QStringLiteral(
        "(DATE_DEB TIMESTAMP, DATE_FIN TIMESTAMP, ENTITE_RAISOC VARCHAR(64))\nRETURNS (MNT_CHRG_SOC_BIENS "
        "DOUBLE PRECISION, MNT_CHRG_SOC_SERV DOUBLE PRECISION, MNT_IMP_BIENS DOUBLE PRECISION, MNT_IMP_SERV "
        "DOUBLE PRECISION, MNT_FC_BIENS DOUBLE PRECISION, MNT_FC_SERV DOUBLE PRECISION, %1 DOUBLE PRECISION, "
        "%2 DOUBLE PRECISION)\nAS\nBEGIN\n");
    // The final arg applies only to the last literal, since a member call binds tighter than +.
    // The header must therefore have its own placeholders filled before it is joined.
    MdBaseFactDev->DbFactDev().Connection().executeSql(
        QStringLiteral("CREATE OR ALTER PROCEDURE CHARGES_IMPOTS ") +
        entete.arg(QStringLiteral("MNT_BIENS_REGLEE"), QStringLiteral("MNT_SERV_REGLEE")) + zeros +
        QStringLiteral("  MNT_BIENS_REGLEE = 0; MNT_SERV_REGLEE = 0;\n  IF (%1) THEN BEGIN\n"
                       "    MNT_BIENS_REGLEE = EXTRACT(MONTH FROM DATE_DEB) * 100 + 0.5;\n"
                       "    MNT_SERV_REGLEE = EXTRACT(YEAR FROM DATE_DEB) - 2000;\n  END\nEND")
            .arg(moisEntier));
    MdBaseFactDev->DbFactDev().Connection().executeSql(
        QStringLiteral("CREATE OR ALTER PROCEDURE CHARGES_IMPOTS_AVOIR_FACT ") +
        entete.arg(QStringLiteral("AVOIR_RBT_BIENS"), QStringLiteral("AVOIR_RBT_SERV")) + zeros +
        QStringLiteral("  AVOIR_RBT_BIENS = 0; AVOIR_RBT_SERV = 0;\n  IF (%1 AND CAST(DATE_DEB AS DATE) = "
                       "'2024-02-01') THEN\n    AVOIR_RBT_BIENS = 1000;\nEND")
            .arg(moisEntier));
}

TEST(ChiffreAffaires, EachMonthOfThePeriodWholeAsDeclared) {
    BaseCA b;
    chargesParMois();
    // Starts and ends in the middle of a month, and crosses a year. The whole of November and of
    // February must still be asked for, or their figures would be 0.
    const QList<CAMois> mois = CAParMois(QDate(2023, 11, 15), QDate(2024, 2, 10), QStringLiteral("TOUTES"));
    struct Attendu {
        const char* mois;
        double biens, services;
    };
    // Whole euros, an exact half to the even neighbour; February's credit note makes it negative.
    const Attendu attendus[] = {
        {"11/2023", 1100, 23}, {"12/2023", 1200, 23}, {"01/2024", 100, 24}, {"02/2024", -800, 24}};
    // One line per month, in order. The goods come as 1 100.50, 1 200.50 and 100.50, which give 1
    // 100, 1 200 and 100; rounding halves up would give 1 101 for November. February has 200.50
    // less 1 000, hence -800.
    ASSERT_EQ(mois.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mois[i].mois, QString::fromLatin1(attendus[i].mois));
        EXPECT_DOUBLE_EQ(mois[i].biens, attendus[i].biens) << attendus[i].mois;
        EXPECT_DOUBLE_EQ(mois[i].services, attendus[i].services) << attendus[i].mois;
        EXPECT_DOUBLE_EQ(mois[i].total, attendus[i].biens + attendus[i].services) << attendus[i].mois;
    }
    // Another entity reaches the procedures as it is; an end before the start computes nothing.
    for (const CAMois& m : CAParMois(QDate(2024, 1, 1), QDate(2024, 1, 31), QStringLiteral("L'Atelier")))
        EXPECT_DOUBLE_EQ(m.total, 0);
    EXPECT_TRUE(CAParMois(QDate(2024, 3, 1), QDate(2024, 2, 1), QStringLiteral("TOUTES")).isEmpty());
}

} // namespace
