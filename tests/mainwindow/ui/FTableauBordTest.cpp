// The dashboard strip and the home refresh on a test database, with a fixed clock: the checks of
// a typed period, the fixed choices' dates, the contribution due date and last month's reminder,
// and the VAT notice.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "common/ui/PlannerDatePicker.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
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
    std::optional<int> activite; // the main-activity choice; none: cancelled
    std::optional<int> annee;    // the pension year; none: cancelled
    int choixActivite = 0;
    int fenetresRetraite = 0;
    std::optional<int> SelectActivitePrinc() override {
        ++choixActivite;
        return activite;
    }
    std::optional<int> SelectAnneeRetraite() override { return annee; }
    void OuvrirMaRetraite() override { ++fenetresRetraite; }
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

namespace {

void recette(int id, const QDate& d, double montant, const char* entite) {
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, "
        "ENTITE_RAISOC) VALUES (1, :I, 1, :D, :M, 'TEMPO', 'FA', 'RECETTE', :E)",
        {{"I", id}, {"D", WallClock(d)}, {"M", montant}, {"E", entite}});
}

double caEncaisse() {
    return MdBaseFactDev->Cds(QStringLiteral("CdsTablBord"))
        .FieldByName(QStringLiteral("MNT_TOT_FACT_R"))
        .AsFloat();
}

} // namespace

// Choosing another entity redoes the figures and the charts of the view shown for that entity;
// with a typed period it goes through the period's checks again.
TEST_F(Tdb, EntityChangeRedoesTheFiguresOfTheView) {
    exerciceEt("T");
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET MULTI_ENTITES = 'T'");
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Boutique')");
    CreerObjetsParametres();
    recette(1, QDate(2024, 3, 5), 100, "Boutique");
    recette(2, QDate(2024, 3, 6), 40, "");
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 3, 20)};
    TFrmPrincipale f;
    f.RBMens->click();
    EXPECT_DOUBLE_EQ(caEncaisse(), 140);
    const int boutique = f.EdEntite->findText(QStringLiteral("Boutique"));
    ASSERT_GT(boutique, 0);
    f.EdEntite->setCurrentIndex(boutique);
    EXPECT_DOUBLE_EQ(caEncaisse(), 100);
    // the payments, allocated to no invoice, in the month's cumulated turnover
    ASSERT_FALSE(f.CdsSuiviAnn.empty());
    EXPECT_DOUBLE_EQ(f.CdsSuiviAnn.back().cumMntCa, 100);

    f.RBPers->click();
    f.EdDateDebut->setText(QStringLiteral("01/03/2024"));
    f.EdDateFin->setText(QStringLiteral("3103"));
    MessageSeam::clear();
    f.EdEntite->setCurrentIndex(0);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral(
                  "Le format de la date de fin doit être jj/mm/yyyy, veuillez vérifier votre saisie")});
    EXPECT_DOUBLE_EQ(caEncaisse(), 100);
    f.EdDateFin->setText(QStringLiteral("05/03/2024"));
    f.EdEntite->setCurrentIndex(boutique);
    f.EdEntite->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(caEncaisse(), 100);
    EXPECT_EQ(f.LblDateAu->text(), QStringLiteral("05/03/2024"));
}

// Without a current fiscal year the gauges show the undefined state of the activity's lines.
TEST_F(Tdb, GaugesUndefinedWithoutAFiscalYear) {
    exerciceEt("T");
    struct Cas {
        int activite;
        bool biens, services;
    };
    for (const Cas& c : {Cas{0, true, false}, Cas{3, false, true}, Cas{1, true, true}}) {
        ExecuterSql(QStringLiteral("UPDATE ENTREPRISE SET ACTIVITE = %1").arg(c.activite));
        CreerObjetsParametres();
        ScopedMember<int> aucun{WExercice, 0};
        TFrmPrincipale f;
        f.show();
        for (const char* n : {"LblCABiens", "LblTVABiens", "LblCAServ", "LblTVAServices"})
            EXPECT_EQ(texte(f, n), QStringLiteral("Non défini")) << n;
        for (const char* n : {"LblRealiseBien", "LblRealiseServ"})
            EXPECT_EQ(texte(f, n), QStringLiteral("-")) << n;
        for (const char* n : {"LblPourcBiens", "LblPourcTVABiens", "LblPourcServ", "LblPourcTVAServices"})
            EXPECT_EQ(texte(f, n), QStringLiteral("N/A")) << n;
        EXPECT_EQ(f.Etiquette(QStringLiteral("LblCABiens"))->isVisible(), c.biens) << c.activite;
        EXPECT_EQ(f.Etiquette(QStringLiteral("LblCAServ"))->isVisible(), c.services) << c.activite;
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("Aucun exercice ouvert")));
    }
}

// "Ma retraite": the year's thresholds and the turnover cashed in it fill CdsMaRetraite and open
// its window; a year without thresholds says so and opens nothing; without a main activity the
// question comes first, and a choice made there is saved.
TEST_F(Tdb, MaRetraiteFillsItsRowOrSaysTheYearIsMissing) {
    exerciceEt("T");
    ExecuterSql("DELETE FROM RETRAITE WHERE ANNEE = 2024");
    ExecuterSql("INSERT INTO RETRAITE (ANNEE, ACTIVITE, VAL_1_TRIM, VAL_2_TRIM, VAL_3_TRIM, VAL_4_TRIM) "
                "VALUES (2024, 'C', 1000, 2000, 3000, 4000)");
    recette(1, QDate(2024, 3, 5), 2000, "");
    recette(2, QDate(2024, 11, 5), 1000, "");
    recette(3, QDate(2025, 1, 2), 500, "");
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 3, 20)};
    TFrmPrincipale f;
    cotisations->annee = 2024;
    MessageSeam::clear();
    f.Maretraite1Click();
    EXPECT_TRUE(MessageSeam::shown().empty());
    ASSERT_EQ(cotisations->fenetresRetraite, 1);
    TClientDataSet& r = MdBaseFactDev->Cds(QStringLiteral("CdsMaRetraite"));
    ASSERT_EQ(r.RecordCount(), 1);
    const auto v = [&](const char* n) { return r.FieldByName(QLatin1String(n)).AsFloat(); };
    EXPECT_EQ(r.FieldByName(QStringLiteral("ANNEE")).AsInteger(), 2024);
    EXPECT_DOUBLE_EQ(v("VAL_1_TRIM"), 1000);
    EXPECT_DOUBLE_EQ(v("VAL_4_TRIM"), 4000);
    EXPECT_DOUBLE_EQ(v("MNT_CA"), 3000);
    EXPECT_DOUBLE_EQ(v("MNT_RETENU"), 3000);
    EXPECT_EQ(r.FieldByName(QStringLiteral("TRIM_ACQUIS")).AsInteger(), 3);
    EXPECT_DOUBLE_EQ(v("MNT_ECART"), 1000);

    // Run again: still one row, the new year's.
    cotisations->annee = 2023;
    ExecuterSql("DELETE FROM RETRAITE WHERE ANNEE = 2023");
    ExecuterSql("INSERT INTO RETRAITE (ANNEE, ACTIVITE, VAL_1_TRIM, VAL_2_TRIM, VAL_3_TRIM, VAL_4_TRIM) "
                "VALUES (2023, 'C', 10, 20, 30, 40)");
    f.Maretraite1Click();
    ASSERT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName(QStringLiteral("TRIM_ACQUIS")).AsInteger(), 0);
    EXPECT_DOUBLE_EQ(v("MNT_ECART"), 40);

    // A year without thresholds.
    cotisations->annee = 2024;
    ExecuterSql("DELETE FROM RETRAITE WHERE ANNEE = 2024");
    f.Maretraite1Click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("L'année n'a pas été paramétré, affichage du résultat impossible")});
    EXPECT_EQ(cotisations->fenetresRetraite, 2);

    // No year chosen: nothing at all.
    MessageSeam::clear();
    cotisations->annee.reset();
    f.Maretraite1Click();
    EXPECT_TRUE(MessageSeam::shown().empty());
    EXPECT_EQ(cotisations->fenetresRetraite, 2);
}

TEST_F(Tdb, MaRetraiteAsksTheMainActivityFirst) {
    exerciceEt("T");
    ExecuterSql("INSERT INTO RETRAITE (ANNEE, ACTIVITE, VAL_1_TRIM, VAL_2_TRIM, VAL_3_TRIM, VAL_4_TRIM) "
                "VALUES (2030, 'L', 1, 2, 3, 4)");
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, 3, 20)};
    TFrmPrincipale f;
    ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE_PRINC = ''");
    ParamEnt->SetActivitePrinc(QString());
    cotisations->annee = 2030;

    // Declined: the thresholds are looked up without an activity and none are found.
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    f.Maretraite1Click();
    EXPECT_EQ(cotisations->choixActivite, 0);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("L'année n'a pas été paramétré, affichage du résultat impossible")});

    // Accepted, then the dialog cancelled: the command stops there.
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    f.Maretraite1Click();
    EXPECT_EQ(cotisations->choixActivite, 1);
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    EXPECT_EQ(cotisations->fenetresRetraite, 0);

    // Accepted and "L" chosen (the third line): saved, then the year's result.
    cotisations->activite = 2;
    MessageSeam::queueAnswer(true);
    f.Maretraite1Click();
    EXPECT_EQ(ParamEnt->ActivitePrinc(), QStringLiteral("L"));
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ACTIVITE_PRINC FROM ENTREPRISE"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("ACTIVITE_PRINC")).AsString(), QStringLiteral("L"));
    EXPECT_EQ(cotisations->fenetresRetraite, 1);
}

// Receipts of mixed invoices are split into goods and services to the cent, the two parts adding
// up to each receipt: 100,00 on an invoice one third goods gives 33,33 + 66,67, 10,01 on one half
// goods 5,01 + 5,00 (not 5,01 + 5,01), so that the grid's goods and services and "Réalisé" add up
// to the turnover. Neither invoice is paid in full: "Factures en attente de paiement" holds each
// at its whole amount, what it received is on "Acomptes ou paiements partiels".
TEST_F(Tdb, MixedReceiptsSplitToTheCentAddUpToTheTurnover) {
    exerciceEt("T");
    ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE = 1");
    CreerObjetsParametres();
    const struct {
        const char* num;
        double biens, services, recu;
        int mois;
    } factures[] = {{"FA-2024-00001", 100, 200, 100, 2}, {"FA-2024-00002", 10.01, 10.01, 10.01, 3}};
    int id = 1;
    for (const auto& f : factures) {
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, "
                    "DF_ANNULEE, ENTITE_RAISOC) VALUES (:N, 'FA', :D, :M, 'T', 'F', 'F', '')",
                    {{"N", f.num}, {"D", WallClock(QDate(2024, f.mois, 1))}, {"M", f.biens + f.services}});
        int ligne = 1;
        for (const auto& [kind, pu] : {std::pair{"Biens", f.biens}, std::pair{"Services", f.services}})
            ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE) "
                        "VALUES (:N, 'FA', :L, :K, :P, 1)",
                        {{"N", f.num}, {"L", ligne++}, {"K", kind}, {"P", pu}});
        ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
                    "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, :I, 1, :D, :M, :N, 'FA', 'RECETTE', '')",
                    {{"I", id++}, {"D", WallClock(QDate(2024, f.mois, 5))}, {"M", f.recu}, {"N", f.num}});
    }
    const struct {
        int mois;
        std::vector<std::pair<const char*, const char*>> grille;
    } vues[] = {
        {2,
         {{"DbFACT_VAL", "1"},
          {"DbMNT_FACT_VAL", "300,00"},
          {"DbACPT_PP", "1"},
          {"DbACPT_PP_MNT", "100,00"},
          {"DbACPT_PP_BIENS", "33,33"},
          {"DbACPT_PP_SERV", "66,67"}}},
        {3,
         {{"DbFACT_VAL", "1"},
          {"DbMNT_FACT_VAL", "20,02"},
          {"DbACPT_PP", "1"},
          {"DbACPT_PP_MNT", "10,01"},
          {"DbACPT_PP_BIENS", "5,01"},
          {"DbACPT_PP_SERV", "5,00"},
          {"DbMNT_TOT_BIENS_R", "5,01"},
          {"DbMNT_TOT_SERV_R", "5,00"}}},
    };
    for (const auto& v : vues) {
        ScopedMember<QDateTime> horloge{AppContext.fixedNow, le(2024, v.mois, 20)};
        TFrmPrincipale f;
        f.show();
        f.RBMens->click();
        for (const auto& [nom, attendu] : v.grille)
            EXPECT_EQ(texte(f, nom), QString::fromUtf8(attendu)) << v.mois << " " << nom;
        // The fiscal year's gauges: goods and services together, then services alone.
        EXPECT_EQ(texte(f, "LblRealiseBien"), QStringLiteral("110,01 €"));
        EXPECT_EQ(texte(f, "LblRealiseServ"), QStringLiteral("71,67 €"));
    }
}
