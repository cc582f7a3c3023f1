// The dashboard strip and the home refresh on a test database, with a fixed clock: the checks of
// a typed period, the fixed choices' dates, the contribution due date and last month's reminder,
// and the VAT notice.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "common/ui/PlannerDatePicker.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/data/DbValues.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class FauxCotisations : public IServicesCotisations {
public:
    int reponse = 2;
    int rappels = 0;
    int avis = 0;
    bool neplus = false;
    std::vector<std::pair<QDate, QDate>> paiements;
    int RappelRgltCharges(const QDate&, const QDate&) override {
        ++rappels;
        return reponse;
    }
    void OuvrirPaiementMensuel(const QDate& d, const QDate& f) override { paiements.emplace_back(d, f); }
    bool InfoSeuilTVA() override {
        ++avis;
        return neplus;
    }
};

struct Tdb : ::testing::Test {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    std::shared_ptr<FauxCotisations> cotisations = std::make_shared<FauxCotisations>();

    void exerciceEt(const char* perCalc) {
        EcrireParametresValides();
        ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE_PRINC = 'C'");
        ExecuterSql(QStringLiteral(
                        "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                        "VALUES (1, :D, :F, 'F', 'T', '%1')")
                        .arg(QLatin1String(perCalc)),
                    {{"D", WallClock(QDate(2024, 1, 1))}, {"F", WallClock(QDate(2024, 12, 31))}});
        CreerObjetsParametres();
        InstallerServicesCotisations(cotisations);
    }
    void TearDown() override { InstallerServicesCotisations(nullptr); }
    static QString texte(TFrmPrincipale& f, const char* nom) {
        return f.Etiquette(QLatin1String(nom))->text();
    }
};

QDateTime le(int a, int m, int j) {
    return QDateTime(QDate(a, m, j), QTime(9, 0), Qt::UTC);
}

} // namespace

// Each refused typed period says why and puts the focus where the fault is; the dashboard keeps
// its period.
TEST_F(Tdb, TypedPeriodChecksInOrderWithTheirFocus) {
    exerciceEt("T");
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 3, 20)};
    TFrmPrincipale f;
    f.show();
    const QString avant = f.LblDateDu->text();
    f.RBPers->click();
    EXPECT_EQ(f.EdDateDebut->text(), QStringLiteral("01/01/2024"));
    EXPECT_TRUE(f.BtnOK->isVisible());
    struct Cas {
        const char* du;
        const char* au;
        const char* message;
        bool focusDebut;
    };
    const Cas cas[] = {
        {" ", "31/12/2024",
         "<B>La date de début de période</B> est obligatoire, veuillez vérifier votre saisie", true},
        {"01/01/2024", "", "<B>La date de fin de période</B> est obligatoire, veuillez vérifier votre saisie",
         false},
        {"32/01/2024", "31/12/2024",
         "Le format de la date de début doit être jj/mm/yyyy, veuillez vérifier votre saisie", true},
        {"01/01/2024", "3112",
         "Le format de la date de fin doit être jj/mm/yyyy, veuillez vérifier votre saisie", false},
        {"31/12/2024", "01/01/2024",
         "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie", true},
    };
    for (const Cas& c : cas) {
        MessageSeam::clear();
        f.EdDateDebut->setText(QString::fromUtf8(c.du));
        f.EdDateFin->setText(QString::fromUtf8(c.au));
        f.BtnOKClick();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.message)}) << c.du;
        EXPECT_EQ(f.focusWidget(), c.focusDebut ? static_cast<QWidget*>(f.EdDateDebut) : f.EdDateFin)
            << c.message;
        EXPECT_EQ(f.LblDateDu->text(), avant);
    }
    f.EdDateDebut->setText(QStringLiteral("05/02/2024"));
    f.EdDateFin->setText(QStringLiteral("05/02/2024"));
    f.BtnOKClick();
    EXPECT_EQ(f.LblDateDu->text(), QStringLiteral("05/02/2024"));
    EXPECT_EQ(f.LblDateAu->text(), QStringLiteral("05/02/2024"));
}

TEST_F(Tdb, FixedChoicesCoverTheirMonthOrQuarter) {
    exerciceEt("T");
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 7, 1)};
    TFrmPrincipale f;
    f.MoisClick(2);
    EXPECT_EQ(f.LblDateDu->text() + f.LblDateAu->text(), QStringLiteral("01/02/202429/02/2024"));
    EXPECT_EQ(f.CdsSuiviAnn.size(), 29u);
    f.RBTrim->click();
    EXPECT_EQ(f.LblDateDu->text() + f.LblDateAu->text(), QStringLiteral("01/07/202430/09/2024"));
    EXPECT_TRUE(f.RBTrim->isChecked());
    EXPECT_FALSE(f.RBMens->isChecked());
}

// Before the home refresh a choice only moves the radio buttons.
TEST_F(Tdb, ChoicesFillNothingBeforeTheHomeRefresh) {
    exerciceEt("T");
    TFrmPrincipale f;
    f.WTdbActif = false;
    f.LblDateDu->clear();
    f.RBAnn->click();
    EXPECT_TRUE(f.RBAnn->isChecked());
    EXPECT_TRUE(f.LblDateDu->text().isEmpty());
}

// Monthly declarations: last month's reminder comes in the last ten days of the month only;
// "Rien à déclarer" records a zero payment, after which it does not come again.
TEST_F(Tdb, MonthlyReminderNearTheMonthsEndAndNothingToDeclare) {
    exerciceEt("M");
    {
        ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 5, 15)};
        TFrmPrincipale f;
        EXPECT_EQ(texte(f, "LblPeriode"), QStringLiteral("Mensuelle"));
        EXPECT_EQ(cotisations->rappels, 0);
    }
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 5, 25)};
    cotisations->reponse = 1;
    TFrmPrincipale f;
    EXPECT_EQ(texte(f, "LblDateEcheance"), QStringLiteral("31/05/2024"));
    EXPECT_EQ(cotisations->rappels, 1);
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT PERIODE_DU, PERIODE_AU, MNT_CHARGES FROM RGLT_CHARGES"));
    q.Open();
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.FieldByName(QStringLiteral("PERIODE_DU")).AsDateTime().date(), QDate(2024, 4, 1));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PERIODE_AU")).AsDateTime().date(), QDate(2024, 4, 30));
    EXPECT_EQ(q.FieldByName(QStringLiteral("MNT_CHARGES")).AsFloat(), 0);
    f.ActualiserAccueil();
    EXPECT_EQ(cotisations->rappels, 1);

    // "Règlement effectué" opens the payment window on last month.
    ScopedMember<QDateTime> juin{AppContext.fixedNow, le(2024, 6, 24)};
    cotisations->reponse = 0;
    f.ActualiserAccueil();
    ASSERT_EQ(cotisations->paiements.size(), 1u);
    EXPECT_EQ(cotisations->paiements[0], std::pair(QDate(2024, 5, 1), QDate(2024, 5, 31)));
}

TEST_F(Tdb, QuarterlyDueDateInMarchIsTheEndOfApril) {
    exerciceEt("T");
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 3, 12)};
    TFrmPrincipale f;
    EXPECT_EQ(texte(f, "LblPeriode"), QStringLiteral("Trimestrielle"));
    EXPECT_EQ(texte(f, "LblDateEcheance"), QStringLiteral("30/04/2024"));
    EXPECT_EQ(cotisations->rappels, 0);
}

// Past 90 % of a threshold the notice comes once a refresh; ticked, it is recorded and never
// comes again.
TEST_F(Tdb, VatNoticeOnceThenNeverOnceTicked) {
    exerciceEt("T");
    ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE = 2, INFO_TVA = 'F'");
    CreerObjetsParametres();
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, "
        "ENTITE_RAISOC) VALUES (1, 1, 1, :D, 300000, 'TEMPO', 'FA', 'RECETTE', '')",
        {{"D", WallClock(QDate(2024, 2, 10))}});
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 3, 12)};
    TFrmPrincipale f;
    EXPECT_EQ(cotisations->avis, 1);
    EXPECT_EQ(texte(f, "LblRealiseServ"), QStringLiteral("300 000,00 €"));
    EXPECT_EQ(f.Etiquette(QStringLiteral("LblPourcServ"))->palette().color(QPalette::WindowText),
              QColor(255, 0, 0));
    cotisations->neplus = true;
    f.CalculSeuilsCA();
    EXPECT_EQ(cotisations->avis, 2);
    EXPECT_TRUE(ParamEnt->InfoTva());
    f.CalculSeuilsCA();
    EXPECT_EQ(cotisations->avis, 2);
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT INFO_TVA FROM ENTREPRISE"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("INFO_TVA")).AsString(), QStringLiteral("T"));
}
