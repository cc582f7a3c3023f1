/*
 * Tests the postal-code list: what Post checks, how a changed key is written and when a row may be
 * deleted. The fixture opens a database, makes its central module current, stores one address that
 * uses 75011 PARIS and filters the list to codes beginning with 750. Tests then edit through the
 * dataset and count rows in the table itself, while MessageSeam holds the messages and focus the
 * controls pointed out to the user.
 */
#include "clients/core/MCodePostaux.h"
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
// The postal-code module on a real database: the delivered rows, and a client living at
// 75011 PARIS so that this pair is in use.
struct CodesPostaux {
    // Members are built in this order and destroyed in reverse, so the database and the central
    // module exist before md and outlive it.
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    TMdCodePostaux md;
    QStringList focus;

    CodesPostaux() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0001', '75011', 'PARIS')");
        // Stands in for the window: the name of each control the module wants to show is recorded,
        // so a test can check where the user is sent.
        md.MontrerControle = [this](const QString& nom) { focus << nom; };
        md.Filtrer({QStringLiteral("C.CODE_POSTAL STARTING WITH '750'")});
        MessageSeam::clear();
    }
    TDataSet& tbl() const { return *md.TblCodePostaux; }
    // Fills the three fields of a row already in insert or edit and leaves the Post to the caller,
    // because several tests expect that Post to fail.
    void saisir(const QString& cp, const QString& ville, const QString& pays = QStringLiteral("FR")) const {
        tbl().FieldByName(QStringLiteral("CODE_POSTAL")).SetAsString(cp);
        tbl().FieldByName(QStringLiteral("VILLE")).SetAsString(ville);
        tbl().FieldByName(QStringLiteral("PAYS")).SetAsString(pays);
    }
    // Counts in the table, not in the filtered dataset, so a row that is only pending does not
    // count as stored.
    static int nb(const char* cp, const char* ville) {
        return ValeurSql("SELECT COUNT(*) FROM CODE_POSTAUX WHERE CODE_POSTAL = :CP AND VILLE = :V",
                         {{"CP", QString::fromUtf8(cp)}, {"V", QString::fromUtf8(ville)}})
            .toInt();
    }
};
} // namespace

// The first three cases each leave one required field blank, two spaces counting as blank. The
// fourth types "paris" against the delivered PARIS, so the duplicate check ignores case.
TEST(MdCodePostaux, ChecksInOrderThenDuplicatesOfNewRowsOnly) {
    CodesPostaux t;
    struct Case {
        const char* cp;
        const char* ville;
        const char* pays;
        const char* message;
        const char* controle;
    } cases[] = {
        {"  ", "X", "FR", "Le champ \"<B>CODE_POSTAL</B>\" est obligatoire", "EdCodePostal"},
        {"75001", "", "FR", "Le champ \"<B>Commune</B>\" est obligatoire", "EdVille"},
        {"75001", "X", "", "Le champ \"<B>Pays</B>\" est obligatoire", "CbPays"},
        {"75001", "paris", "FR",
         "Le code postal et la ville saisis existent déjà, veuillez vérifier votre saisie", "EdCodePostal"},
    };
    for (const Case& c : cases) {
        t.tbl().Insert();
        EXPECT_EQ(t.tbl().FieldByName("PAYS").AsString(), "FR") << "a new row is in France";
        t.saisir(QString::fromUtf8(c.cp), QString::fromUtf8(c.ville), QString::fromUtf8(c.pays));
        MessageSeam::clear();
        t.focus.clear();
        EXPECT_THROW(t.tbl().Post(), EAbort) << c.message;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(t.focus, QStringList{QString::fromUtf8(c.controle)});
        EXPECT_EQ(t.tbl().State(), TDataSetState::dsInsert) << "the row stays in its edit state";
        // The refused row is still in insert, so it is dropped before the next case starts its
        // own.
        t.tbl().Cancel();
    }
    // Postal code 75001 already exists with another town. Only the pair has to be new, so PARIS
    // 1ER is accepted, and its Post writes it at once.
    t.tbl().Insert();
    t.saisir("75001", "PARIS 1ER");
    t.tbl().Post();
    EXPECT_EQ(CodesPostaux::nb("75001", "PARIS 1ER"), 1);
    EXPECT_FALSE(t.tbl().UpdatesPending());
}

TEST(MdCodePostaux, AnEditedCommuneIsWrittenUnderItsOldKeyWithoutTheDuplicateCheck) {
    CodesPostaux t;
    ExecuterSql("INSERT INTO CODE_POSTAUX (CODE_POSTAL, VILLE, PAYS) VALUES ('75001', 'PARIS BIS', 'FR')");
    // Called without a condition, Filtrer reloads the list, which brings in the row just inserted
    // by SQL.
    t.md.Filtrer();
    ASSERT_TRUE(t.tbl().Locate(QStringLiteral("CODE_POSTAL;VILLE"), QVariantList{"75001", "PARIS BIS"}));
    t.tbl().Edit();
    t.tbl().FieldByName("VILLE").SetAsString("PARIS");
    t.tbl().FieldByName("CODE_INSEE").SetAsString("75101");
    // the same pair as another row: this window does not compare an edited row with the others,
    // the database refuses the duplicate key and nothing is written
    EXPECT_ANY_THROW(t.tbl().Post());
    EXPECT_EQ(CodesPostaux::nb("75001", "PARIS BIS"), 1);
    // The reload leaves the refused edit behind and starts again from the stored row, still PARIS
    // BIS.
    t.md.Filtrer();
    ASSERT_TRUE(t.tbl().Locate(QStringLiteral("CODE_POSTAL;VILLE"), QVariantList{"75001", "PARIS BIS"}));
    t.tbl().Edit();
    t.tbl().FieldByName("VILLE").SetAsString("PARIS TER");
    t.tbl().Post();
    // The update has to look for the row under its old town, PARIS BIS, although the field now
    // says PARIS TER. The row is renamed, not copied, and the neighbouring PARIS is untouched.
    EXPECT_EQ(CodesPostaux::nb("75001", "PARIS BIS"), 0);
    EXPECT_EQ(CodesPostaux::nb("75001", "PARIS TER"), 1);
    EXPECT_EQ(CodesPostaux::nb("75001", "PARIS"), 1);
}

TEST(MdCodePostaux, APairInUseIsNotDeleted) {
    CodesPostaux t;
    ASSERT_TRUE(t.tbl().Locate(QStringLiteral("CODE_POSTAL;VILLE"), QVariantList{"75011", "PARIS"}));
    EXPECT_FALSE(t.md.Supprimer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Ce code postal est utilisé dans l'application, <B>suppression impossible</B>"});
    EXPECT_EQ(CodesPostaux::nb("75011", "PARIS"), 1);

    // Same town, but no address uses it with 75012: use is judged on the pair, so this row can go,
    // and the deletion is written at once.
    ASSERT_TRUE(t.tbl().Locate(QStringLiteral("CODE_POSTAL;VILLE"), QVariantList{"75012", "PARIS"}));
    EXPECT_TRUE(t.md.Supprimer());
    EXPECT_EQ(CodesPostaux::nb("75012", "PARIS"), 0);
    EXPECT_FALSE(t.tbl().UpdatesPending());
}
