#include "mainwindow/core/ChoixExercice.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/ServicesLivres.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

const QString kFinDepassee = QStringLiteral("La date de fin de l'exercice est dépassée");
const QString kAucunOuvert = QStringLiteral("Aucun exercice ouvert - veuillez créer un exercice comptable");

// The books' selection dialog and fiscal-years window as the start-up meets them.
struct LivresFactices : IServicesLivres {
    std::optional<int> choix; // the year the user picks; none: cancelled
    int selections = 0;
    int fenetres = 0;
    std::function<void()> creerDansFenetre; // what the user does in the fiscal-years window
    bool SelectExercice(int& id, QDate& debut, QDate& fin) override {
        ++selections;
        if (!choix)
            return false;
        id = *choix;
        debut = QDate(2030, 1, 1); // the dialog's own dates, not reread by the choice
        fin = QDate(2030, 12, 31);
        return true;
    }
    bool OuvrirExercices() override {
        ++fenetres;
        if (creerDansFenetre)
            creerDansFenetre();
        return true;
    }
};

void Exercice(int id, const char* debut, const char* fin, const char* cloture = "F",
              const char* defaut = "F") {
    ExecuterSql(QStringLiteral("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) "
                               "VALUES (:ID, :DEB, :FIN, :CLO, :DEF)"),
                {{"ID", id},
                 {"DEB", QDateTime(QDate::fromString(debut, "dd/MM/yyyy"), QTime(0, 0), Qt::UTC)},
                 {"FIN", QDateTime(QDate::fromString(fin, "dd/MM/yyyy"), QTime(0, 0), Qt::UTC)},
                 {"CLO", cloture},
                 {"DEF", defaut}});
}

class ChoixExerciceTest : public ::testing::Test {
protected:
    void SetUp() override {
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
        CreerObjetsParametres();
        ExecuterSql(QStringLiteral("DELETE FROM EXERCICES"));
        InstallerServicesLivres(livres);
        MessageSeam::clear();
    }
    void TearDown() override { InstallerServicesLivres(nullptr); }
    void Horloge(const QDate& d, const QTime& t) { AppContext.fixedNow = QDateTime(d, t); }

    TestDatabase db; // and the test's own context, which owns the data module
    std::shared_ptr<LivresFactices> livres = std::make_shared<LivresFactices>();
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 6, 1), QTime(9, 0))};
    ScopedMember<int> exercice{WExercice, 99};
};

} // namespace

TEST_F(ChoixExerciceTest, TheOnlyOpenYearIsTakenAndItsEndCheckedFromTheDayAfter) {
    Exercice(1, "01/01/2022", "31/12/2022", "T"); // closed years never count
    Exercice(2, "01/01/2023", "31/12/2023");
    struct Cas {
        QDate jour;
        QTime heure;
        bool message;
    } cas[] = {
        {QDate(2023, 12, 31), QTime(0, 0), false},
        {QDate(2023, 12, 31), QTime(23, 59, 59), false},
        {QDate(2024, 1, 1), QTime(0, 0, 1), true},
        {QDate(2024, 3, 15), QTime(10, 0), true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE((c.jour.toString("dd/MM/yyyy") + " " + c.heure.toString()).toStdString());
        MessageSeam::clear();
        Horloge(c.jour, c.heure);
        ChoixExercice();
        EXPECT_EQ(WExercice, 2);
        EXPECT_EQ(WDtDebEx, QDate(2023, 1, 1));
        EXPECT_EQ(WDtFinEx, QDate(2023, 12, 31));
        EXPECT_EQ(shownContains(MessageSeam::Kind::Info, kFinDepassee), c.message);
    }
    EXPECT_EQ(livres->selections, 0);
}

TEST_F(ChoixExerciceTest, SeveralOpenYearsTakeTheEarliestDefaultWithoutAskingOrEndCheck) {
    // Inserted out of order: the earliest start of the flagged years wins.
    Exercice(7, "01/01/2023", "31/12/2023", "F", "T");
    Exercice(3, "01/01/2021", "31/12/2021", "F", "T");
    Exercice(5, "01/01/2022", "31/12/2022");
    ChoixExercice();
    EXPECT_EQ(WExercice, 3);
    EXPECT_EQ(WDtFinEx, QDate(2021, 12, 31));
    EXPECT_EQ(livres->selections, 0);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST_F(ChoixExerciceTest, SeveralOpenYearsWithoutDefaultAskTheUser) {
    Exercice(1, "01/01/2023", "31/12/2023");
    Exercice(2, "01/01/2024", "31/12/2024");
    livres->choix = 2;
    EXPECT_EQ(ChoisirExerciceOuvert(), IssueChoixExercice::Choisi);
    EXPECT_EQ(WExercice, 2);
    EXPECT_EQ(WDtDebEx, QDate(2030, 1, 1));
    EXPECT_EQ(livres->selections, 1);

    // Cancelled: the choice leaves the year alone, the start of the day ends with none.
    livres->choix.reset();
    EXPECT_EQ(ChoisirExerciceOuvert(), IssueChoixExercice::Annule);
    EXPECT_EQ(WExercice, 2);
    ChoixExercice();
    EXPECT_EQ(WExercice, 0);
    EXPECT_FALSE(WDtDebEx.isValid());
    EXPECT_FALSE(WDtFinEx.isValid());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST_F(ChoixExerciceTest, NoOpenYearOpensTheFiscalYearsWindowThenChoosesAgain) {
    Exercice(1, "01/01/2023", "31/12/2023", "T");
    EXPECT_EQ(ChoisirExerciceOuvert(), IssueChoixExercice::AucunOuvert);
    EXPECT_EQ(WExercice, 99);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());

    // The window closed without a new year: none is current and the day goes on.
    ChoixExercice();
    EXPECT_EQ(WExercice, 0);
    EXPECT_EQ(livres->fenetres, 1);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kAucunOuvert});

    // The user creates one there: it becomes the current year.
    MessageSeam::clear();
    livres->creerDansFenetre = [] { Exercice(2, "01/01/2024", "31/12/2024"); };
    ChoixExercice();
    EXPECT_EQ(WExercice, 2);
    EXPECT_EQ(WDtFinEx, QDate(2024, 12, 31));
    EXPECT_EQ(livres->fenetres, 2);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kAucunOuvert});
    EXPECT_FALSE(shownContains(MessageSeam::Kind::Info, kFinDepassee));
}
