/*
 * Drives four reference modules (units, families, sub-families and eco contributions) through
 * their datasets and checks which rows they accept, refuse, complete or delete. Each test builds a
 * References fixture, inserts its own rows by direct SQL where it needs some, then hooks the
 * module up with brancher, which opens it. Fields are filled on an inserted or edited row and
 * posted through poster, which turns a refusal into the error text and the focused control, and a
 * success into two empty strings. Final states are mostly read back by SQL, so they prove what was
 * stored and not just what the dataset holds.
 */
#include "catalogue/core/MEcoPart.h"
#include "catalogue/core/MFamille.h"
#include "catalogue/core/MSousFamille.h"
#include "catalogue/core/MUnite.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/data/DbTypes.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
// The catalogue's reference modules on a real database with the delivered units and codes.
struct References {
    TestDatabase base;
    TMdBaseFactDev central;
    // Members are built in declaration order and destroyed in reverse, so the database and the
    // central module exist before this line uses them and outlast it. Keep the order of these
    // members.
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    // Control names the module asked to show, in call order. The callback set in brancher fills it
    // and poster empties it before each attempt.
    QStringList focus;

    References() {
        EcrireParametresValides();
        CreerObjetsParametres();
    }
    // The callback captures this fixture, so the fixture must outlive the module; the tests
    // declare t before md for that reason. Messages are cleared after opening, so that nothing
    // shown while opening counts in a later check.
    void brancher(TMdReference& md) {
        md.MontrerControle = [this](const QString& nom) { focus << nom; };
        md.Ouvrir();
        MessageSeam::clear();
    }
    // Posts the new or edited row: the error shown and the box focused when refused.
    std::pair<QString, QString> poster(TMdReference& md) {
        MessageSeam::clear();
        focus.clear();
        try {
            md.Enregistrer();
        } catch (const EAbort&) {
            // A refusal arrives as EAbort, with its text already recorded by the message seam. All
            // error texts and focus requests are joined, so a second message or a second focused
            // control would make the comparison fail instead of passing unnoticed.
            const QStringList m = shownTexts(MessageSeam::Kind::Erreur);
            return {m.join(QStringLiteral(" | ")), focus.join(QStringLiteral(","))};
        }
        // Reached when Enregistrer returns normally. Exceptions other than EAbort are not caught
        // and fail the test.
        return {};
    }
    // Assigns the values in list order without posting. The dataset must already be inserting or
    // editing, and fields not listed keep their value, which lets a test correct a refused row one
    // field at a time.
    static void champs(TDataSet& ds, std::initializer_list<std::pair<const char*, QVariant>> valeurs) {
        for (const auto& [nom, v] : valeurs)
            ds.FieldByName(QString::fromLatin1(nom)).SetValue(v);
    }
    static int nb(const char* sql) { return ValeurSql(QString::fromUtf8(sql)).toInt(); }
};

// %1 takes the field's name as the module words it: units show the raw column name, such as CODE,
// while the other modules show a label, such as "Code Famille".
const QString kObligatoire = QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire");
} // namespace

// The codes HR and Forfait are not inserted here: they come from the delivered units. Typing "hr"
// must collide with HR, which shows that the comparison ignores case. The first row shows that a
// code made of one space counts as missing.
TEST(MdUnite, RequiredFieldsThenADuplicateInAnyCase) {
    References t;
    TMdUnite md;
    t.brancher(md);
    struct Case {
        const char* code;
        const char* libelle;
        QString message;
        const char* controle;
    } cases[] = {
        {" ", "Kilo", kObligatoire.arg("CODE"), "EdCode"},
        {"KG", "", kObligatoire.arg("LIBELLE"), "EdLibelle"},
        {"hr", "Heures",
         QStringLiteral("Une unité avec un code identique a déjà été paramétrée,<B> création "
                        "impossible, veuillez vérifier votre saisie</B>"),
         "EdCode"},
        {"Forfait", "Forfait",
         QStringLiteral("Une unité avec un code identique a déjà été paramétrée,<B> "
                        "création impossible, veuillez vérifier votre saisie</B>"),
         "EdCode"},
    };
    for (const Case& c : cases) {
        md.Tbl->Insert();
        References::champs(*md.Tbl,
                           {{"CODE", QString::fromUtf8(c.code)}, {"LIBELLE", QString::fromUtf8(c.libelle)}});
        EXPECT_EQ(t.poster(md), std::make_pair(c.message, QString::fromLatin1(c.controle))) << c.code;
        // A refused row is still being inserted, so it is dropped before the next case starts from
        // a new one.
        md.Tbl->Cancel();
    }
    // KG was refused above for its missing label. Accepting it now, with a count of 1, shows that
    // the refused attempt left nothing behind.
    md.Tbl->Insert();
    References::champs(*md.Tbl, {{"CODE", "KG"}, {"LIBELLE", "Kilogramme"}});
    EXPECT_EQ(t.poster(md), std::make_pair(QString(), QString()));
    EXPECT_EQ(References::nb("SELECT COUNT(*) FROM UNITE WHERE CODE = 'KG'"), 1);
    // a modification is not compared with the other units
    ASSERT_TRUE(md.Tbl->Locate("CODE", "KG"));
    // The code stays KG, so a duplicate check that also ran on modifications would find the row
    // itself and refuse it.
    md.Tbl->Edit();
    References::champs(*md.Tbl, {{"LIBELLE", "Kilo"}});
    EXPECT_EQ(t.poster(md), std::make_pair(QString(), QString()));
    EXPECT_EQ(ValeurSql("SELECT LIBELLE FROM UNITE WHERE CODE = 'KG'").toString(), "Kilo");
}

// Each protected unit is held by a different table: L by an article, the delivered HR by a
// document line and M by a stock movement. M2 is held by none and is the control case that can be
// deleted, leaving 3 of the 4 codes.
TEST(MdUnite, AUnitUsedByAnArticleALineOrAStockMovementStays) {
    References t;
    ExecuterSql("INSERT INTO UNITE (CODE, LIBELLE) VALUES ('L', 'Litre')");
    ExecuterSql("INSERT INTO UNITE (CODE, LIBELLE) VALUES ('M', 'Mètre')");
    ExecuterSql("INSERT INTO UNITE (CODE, LIBELLE) VALUES ('M2', 'Mètre carré')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, UNITE) VALUES ('A1', 'L')");
    ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, UNITE) VALUES ('FA1', 'FA', 1, 'HR')");
    ExecuterSql("INSERT INTO STOCK (ART_CODE, UNITE) VALUES ('A2', 'M')");
    TMdUnite md;
    t.brancher(md);
    for (const char* utilisee : {"L", "HR", "M"}) {
        ASSERT_TRUE(md.Tbl->Locate("CODE", utilisee));
        MessageSeam::clear();
        EXPECT_FALSE(md.Supprimer()) << utilisee;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Cette unité est utilisé dans l'application, <B>suppression impossible</B>"});
    }
    ASSERT_TRUE(md.Tbl->Locate("CODE", "M2"));
    EXPECT_TRUE(md.Supprimer());
    EXPECT_EQ(References::nb("SELECT COUNT(*) FROM UNITE WHERE CODE IN ('L', 'HR', 'M', 'M2')"), 3);
}

// One inserted row is kept through three refusals and corrected step by step, which fixes the
// order of the checks: duplicate code, missing code, then missing label.
TEST(MdFamille, DuplicateBeforeRequiredNewDefaultsAndDeletionKeepsTheArticles) {
    References t;
    ExecuterSql("INSERT INTO FAMILLE (CODE_FAMILLE, LIB_FAM) VALUES ('BOIS', 'Bois')");
    ExecuterSql("INSERT INTO SOUS_FAMILLE (CODE_FAMILLE, CODE_SOUS_FAMILLE, LIB_SOUS_FAM) VALUES ('BOIS', "
                "'CHENE', 'Chêne')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, FAMILLE, SOUS_FAMILLE) VALUES ('PLANCHE', 'BOIS', 'CHENE')");
    TMdFamille md;
    t.brancher(md);
    md.Tbl->Insert();
    // Read straight after Insert, before any field is filled, so the value can only come from the
    // new row's defaults.
    EXPECT_EQ(md.Tbl->FieldByName("ART_GESTION_STOCK").AsString(), "F");
    References::champs(*md.Tbl, {{"CODE_FAMILLE", "BOIS"}});
    EXPECT_EQ(t.poster(md),
              std::make_pair(QStringLiteral("Le code saisi existe déjà, veuillez vérifier votre saisie"),
                             QStringLiteral("EdCodeFamille")))
        << "the duplicate comes before the missing label";
    References::champs(*md.Tbl, {{"CODE_FAMILLE", ""}});
    EXPECT_EQ(t.poster(md),
              std::make_pair(kObligatoire.arg("Code Famille"), QStringLiteral("EdCodeFamille")));
    References::champs(*md.Tbl, {{"CODE_FAMILLE", "METAL"}});
    EXPECT_EQ(t.poster(md), std::make_pair(kObligatoire.arg("Libellé famille"), QStringLiteral("EdLibelle")));
    References::champs(*md.Tbl, {{"LIB_FAM", "Métal"}});
    EXPECT_EQ(t.poster(md), std::make_pair(QString(), QString()));
    // Joins the four defaults into one string: F, then mode 0, margin 0 and coefficient -1, giving
    // "F0/0/-1". The zero decimals are removed so that the check does not depend on how the
    // database prints its numbers.
    EXPECT_EQ(ValeurSql("SELECT ART_GESTION_STOCK || MARGE_COEF || '/' || MARGE_DEFAUT || '/' || COEF_DEFAUT "
                        "FROM FAMILLE WHERE CODE_FAMILLE = 'METAL'")
                  .toString()
                  .remove(QStringLiteral(".000000000000000")),
              "F0/0/-1");

    ASSERT_TRUE(md.Tbl->Locate("CODE_FAMILLE", "BOIS"));
    // Confirms that the family has a sub-family before the deletion; without one, the zero count
    // of sub-families below would prove nothing.
    EXPECT_TRUE(TMdFamille::ASousFamilles("BOIS"));
    md.Supprimer();
    EXPECT_EQ(References::nb("SELECT COUNT(*) FROM FAMILLE WHERE CODE_FAMILLE = 'BOIS'"), 0);
    EXPECT_EQ(References::nb("SELECT COUNT(*) FROM SOUS_FAMILLE WHERE CODE_FAMILLE = 'BOIS'"), 0);
    EXPECT_EQ(References::nb("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = 'PLANCHE' AND FAMILLE IS NULL "
                             "AND SOUS_FAMILLE IS NULL"),
              1)
        << "the article stays, without family";
}

// Each row starts with margin 12 and mode 7, a mode no case expects, so the function must write it
// itself. Coefficient 0 keeps the margin 12 with mode 0; coefficient 1 gives mode 1 and clears the
// margin. Anything else tried, 2.5 or null, ends as mode 0, margin 0 and coefficient -1.
TEST(MdFamille, TheDefaultCalculationIsNormalisedByItsCoefficient) {
    References t;
    TMdFamille md;
    t.brancher(md);
    struct Case {
        QVariant coef;
        int mode;
        double marge, coefAttendu;
    } cases[] = {{0.0, 0, 12.0, 0}, {1.0, 1, 0, 1}, {2.5, 0, 0, -1}, {QVariant(), 0, 0, -1}};
    for (const Case& c : cases) {
        md.Tbl->Insert();
        References::champs(*md.Tbl, {{"COEF_DEFAUT", c.coef}, {"MARGE_DEFAUT", 12.0}, {"MARGE_COEF", 7}});
        TMdFamille::NormaliserCalcul(*md.Tbl);
        EXPECT_EQ(md.Tbl->FieldByName("MARGE_COEF").AsInteger(), c.mode) << c.coef.toString().toStdString();
        EXPECT_EQ(md.Tbl->FieldByName("MARGE_DEFAUT").AsFloat(), c.marge) << c.coef.toString().toStdString();
        EXPECT_EQ(md.Tbl->FieldByName("COEF_DEFAUT").AsFloat(), c.coefAttendu)
            << c.coef.toString().toStdString();
        // The row is never posted, so the cases do not leave families in the table.
        md.Tbl->Cancel();
    }
}

// A sub-family is identified by its family and code together. BRUT is refused in BOIS, where it
// exists, and accepted in METAL, so the final count for that code is 2.
TEST(MdSousFamille, APairOnceInItsFamilyAndAFamilyRequired) {
    References t;
    ExecuterSql("INSERT INTO FAMILLE (CODE_FAMILLE, LIB_FAM) VALUES ('BOIS', 'Bois')");
    ExecuterSql("INSERT INTO FAMILLE (CODE_FAMILLE, LIB_FAM) VALUES ('METAL', 'Métal')");
    ExecuterSql("INSERT INTO SOUS_FAMILLE (CODE_FAMILLE, CODE_SOUS_FAMILLE, LIB_SOUS_FAM) VALUES ('BOIS', "
                "'BRUT', 'Brut')");
    TMdSousFamille md;
    t.brancher(md);
    md.Tbl->Insert();
    References::champs(*md.Tbl, {{"CODE_SOUS_FAMILLE", "BRUT"}, {"LIB_SOUS_FAM", "Brut"}});
    EXPECT_EQ(t.poster(md), std::make_pair(kObligatoire.arg("Code famille"), QStringLiteral("CbFamille")));
    References::champs(*md.Tbl, {{"CODE_FAMILLE", "BOIS"}});
    EXPECT_EQ(t.poster(md),
              std::make_pair(QStringLiteral("Le code saisi existe déjà, veuillez vérifier votre saisie"),
                             QStringLiteral("EdCodeSousFamille")));
    // Moving to METAL makes the pair new, so the check gets past the duplicate and reaches the
    // emptied label.
    References::champs(*md.Tbl, {{"CODE_FAMILLE", "METAL"}, {"LIB_SOUS_FAM", ""}});
    EXPECT_EQ(t.poster(md),
              std::make_pair(kObligatoire.arg("Libellé sous-famille"), QStringLiteral("EdLibelle")));
    References::champs(*md.Tbl, {{"LIB_SOUS_FAM", "Brut"}});
    EXPECT_EQ(t.poster(md), std::make_pair(QString(), QString())) << "the same code in another family";
    EXPECT_EQ(References::nb("SELECT COUNT(*) FROM SOUS_FAMILLE WHERE CODE_SOUS_FAMILLE = 'BRUT'"), 2);
}

// The amount must differ from zero but may be negative: 0 is refused as missing and -1.5 is
// stored. The reserved code is tried both as the delivered AUCUN and as the lower-case row
// inserted here.
TEST(MdEcoPart, AmountNotZeroDuplicatesAndTheReservedCodeInAnyCase) {
    References t;
    ExecuterSql("INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('aucun', 'Aucun (minuscules)', 1)");
    ExecuterSql(
        "INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('DEEE1', 'Petit électroménager', 0.5)");
    ExecuterSql("INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('DEEE2', 'Gros électroménager', 6)");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ECO_PART) VALUES ('FRIGO', 'DEEE2')");
    TMdEcoPart md;
    t.brancher(md);
    struct Case {
        const char* code;
        const char* libelle;
        double montant;
        QString message;
        const char* controle;
    } cases[] = {
        {"", "X", 1, kObligatoire.arg("Code"), "EdCode"},
        {"MEUBLE", "", 1, kObligatoire.arg("Libellé"), "EdLibelle"},
        {"MEUBLE", "Meubles", 0, kObligatoire.arg("Montant éco participation"), "EdMontant"},
        {"DEEE1", "Encore", 2, QStringLiteral("Le code existe déjà, veuillez vérifier votre saisie"),
         "EdCode"},
        {"MEUBLE", "Reprise", -1.5, QString(), ""},
    };
    for (const Case& c : cases) {
        md.Tbl->Insert();
        References::champs(*md.Tbl, {{"CODE", QString::fromUtf8(c.code)},
                                     {"LIBELLE", QString::fromUtf8(c.libelle)},
                                     {"MONTANT", c.montant}});
        EXPECT_EQ(t.poster(md), std::make_pair(c.message, QString::fromLatin1(c.controle))) << c.code;
        // The last case is accepted and leaves the insert state, so there is nothing to cancel;
        // the refused ones are still inserting.
        if (md.Tbl->State() == TDataSetState::dsInsert)
            md.Tbl->Cancel();
    }
    EXPECT_EQ(ValeurSql("SELECT MONTANT FROM ECO_PART WHERE CODE = 'MEUBLE'").toDouble(), -1.5);

    // No article inserted here uses either spelling, and the message differs from the one for a
    // code in use: the refusal comes from the code itself.
    for (const char* reserve : {"AUCUN", "aucun"}) {
        md.Filtrer();
        ASSERT_TRUE(md.Tbl->Locate("CODE", reserve));
        MessageSeam::clear();
        EXPECT_FALSE(md.Supprimer());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Il vous est impossible de supprimer ce code"});
    }
    ASSERT_TRUE(md.Tbl->Locate("CODE", "DEEE2"));
    MessageSeam::clear();
    EXPECT_FALSE(md.Supprimer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{
                  "Cette éco-participation est utilisée dans l'application, <B>suppression impossible</B>"});
    ASSERT_TRUE(md.Tbl->Locate("CODE", "DEEE1"));
    EXPECT_TRUE(md.Supprimer());
    // AUCUN, aucun, DEEE2 and MEUBLE remain; DEEE1, used by no article, is the one that went.
    EXPECT_EQ(References::nb("SELECT COUNT(*) FROM ECO_PART"), 4);
}
