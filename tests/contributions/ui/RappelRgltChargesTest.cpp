// The monthly reminder box and the payment window it leads to, driven offscreen on a real
// database whose contribution procedures have fixed bodies.
#include "Fixture.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/PlannerDatePicker.h"
#include "contributions/core/ProceduresCharges.h"
#include "contributions/ui/RappelsRetraite.h"
#include "settings/core/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/FocusChain.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QDate kDebutRappel(2024, 3, 1);
const QDate kFinRappel(2024, 3, 31);

template <class T> T* rrEnfant(QWidget* w, const char* nom) {
    T* c = w->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
}

TEST(RappelRgltCharges, EachAnswerOfTheBox) {
    TempHome home;
    // How the box ends, and the answer the main window gets.
    const std::pair<const char*, int> cas[] = {
        {"BtnRgltEff", 0}, {"BtnPasDeCharges", 1}, {"BtnMeRappeler", 2}, {"Escape", 2}, {"close", 0}};
    for (const auto& [fin, reponse] : cas) {
        inNextModal([fin](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "Information");
            EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
            const QString message = rrEnfant<QLabel>(box, "LblMessage")->text();
            EXPECT_TRUE(message.contains("il vous reste moins de 10 jours pour régler vos cotisations "
                                         "(période du 01/03/2024 au 31/03/2024), vous pouvez soit  :"))
                << message.toStdString();
            EXPECT_FALSE(message.contains("%S"));
            EXPECT_TRUE(message.contains("[Rien à déclarer]"));
            EXPECT_TRUE(message.contains("marquer le réglement comme effectué via le menu 'Comptabilité'"));
            const std::pair<const char*, const char*> boutons[] = {{"BtnRgltEff", "Règlement effectué"},
                                                                   {"BtnPasDeCharges", "Rien à déclarer"},
                                                                   {"BtnMeRappeler", "Me le rappeler"}};
            for (const auto& [nom, texte] : boutons) {
                auto* b = rrEnfant<QPushButton>(box, nom);
                EXPECT_EQ(b->text(), texte);
                EXPECT_FALSE(b->toolTip().isEmpty()) << nom;
            }
            if (QLatin1String(fin) == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (QLatin1String(fin) == QLatin1String("close"))
                box->close();
            else
                rrEnfant<QPushButton>(box, fin)->click();
        });
        EXPECT_EQ(RappelRgltCharges(kDebutRappel, kFinRappel), reponse) << fin;
    }
}

// The payment window on a company of the fixture, in the fiscal year 2024, on 25 April 2024.
struct Paiement : ::testing::Test {
    Exercice2024 ex{QDateTime(QDate(2024, 4, 25), QTime(9, 30))};
    std::unique_ptr<TEntreprise> ent;
    ScopedMember<TEntreprise*> paramEnt{ParamEnt, nullptr};

    void SetUp() override {
        EcrireParametresValides();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T')");
        ent = std::make_unique<TEntreprise>();
        ParamEnt = ent.get();
        // Goods 12.5 and services 13.5 of contributions, 0.6 and 0.5 of income tax, chamber fees
        // 1.5 and 2.5; the training contribution 3.5.
        DefinirChargesPeriode(kDebutRappel, kFinRappel, {1200, 3400, 12.5, 13.5, 0.6, 0.5, 1.5, 2.5}, 3.5);
    }
    // Opens the window for March 2024 and lets `drive` work it.
    void ouvrir(const std::function<void(QWidget*)>& drive) {
        inNextModal(drive);
        OuvrirPaiementMensuel(kDebutRappel, kFinRappel);
    }
    int nbReglements() { return ValeurSql("SELECT COUNT(*) FROM RGLT_CHARGES").toInt(); }
};

TEST_F(Paiement, ProposesTheAmountsToDeclareWithTheIncomeTaxUnderItsOption) {
    // contributions 12 + 14, income tax 1 + 0 (halves to the even euro), training 4, fees 2 + 2
    const struct {
        bool prevLib;
        const char* libelle;
        const char* cotisations;
        const char* saisie;
    } cas[] = {{true, "Cotis. sociales & fiscales", "27,00", "27,00"},
               {false, "Cotisations sociales", "26,00", "26,00"}};
    for (const auto& c : cas) {
        ent->SetPrevLib(c.prevLib);
        ouvrir([&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Réglement mensuel des cotisations");
            EXPECT_EQ(rrEnfant<QLabel>(w, "LblPeriodeDu")->text(), "01/03/2024");
            EXPECT_EQ(rrEnfant<QLabel>(w, "LblPeriodeAu")->text(), "31/03/2024");
            EXPECT_EQ(rrEnfant<QLabel>(w, "LblCharges")->text(), c.libelle);
            EXPECT_EQ(rrEnfant<QLabel>(w, "LblChargesRglt")->text(), c.libelle);
            EXPECT_EQ(rrEnfant<QLabel>(w, "LblMntChrgs")->text(), c.cotisations);
            EXPECT_EQ(rrEnfant<QLabel>(w, "LblMntCFP")->text(), "4,00");
            EXPECT_EQ(rrEnfant<QLabel>(w, "LblMntFraisChambre")->text(), "4,00");
            EXPECT_EQ(rrEnfant<TAdvEdit>(w, "EdMntChrg")->text(), c.saisie);
            EXPECT_EQ(rrEnfant<TAdvEdit>(w, "EdMntCfp")->text(), "4,00");
            EXPECT_EQ(rrEnfant<TAdvEdit>(w, "EdMntFC")->text(), "4,00");
            auto* date = rrEnfant<TPlannerDatePicker>(w, "EdDateDebut");
            EXPECT_EQ(date->Date(), QDate(2024, 4, 25));
            EXPECT_EQ(w->focusWidget(), date);
            EXPECT_EQ(
                tabOrder(rrEnfant<TAdvEdit>(w, "EdMntChrg"), 6),
                QStringList({"EdMntChrg", "EdMntCfp", "EdMntFC", "EdDateDebut", "BtnNouveau", "BtnFermer"}));
            QTest::keyClick(w, Qt::Key_Escape);
        });
    }
    EXPECT_EQ(nbReglements(), 0);
}

TEST_F(Paiement, ConfirmRecordsTheAmountsTypedOnTheDateChosen) {
    ouvrir([](QWidget* w) {
        rrEnfant<TAdvEdit>(w, "EdMntChrg")->setText("31,40");
        rrEnfant<TAdvEdit>(w, "EdMntCfp")->setText("0");
        rrEnfant<TPlannerDatePicker>(w, "EdDateDebut")->setDate(QDate(2024, 4, 20));
        rrEnfant<QPushButton>(w, "BtnNouveau")->click();
        EXPECT_FALSE(w->isVisible());
    });
    const char* const periode =
        " FROM RGLT_CHARGES WHERE PERIODE_DU = '2024-03-01' AND PERIODE_AU = '2024-03-31'";
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT CAST(DATE_RGLT AS DATE)") + periode).toDate(),
              QDate(2024, 4, 20));
    EXPECT_DOUBLE_EQ(ValeurSql(QStringLiteral("SELECT MNT_CHARGES") + periode).toDouble(), 31.4);
    EXPECT_DOUBLE_EQ(ValeurSql(QStringLiteral("SELECT MNT_CONT_FP") + periode).toDouble(), 0);
    EXPECT_DOUBLE_EQ(ValeurSql(QStringLiteral("SELECT MNT_FRAIS_CHAMBRE") + periode).toDouble(), 4);
    // The two amounts paid are expenses of the fiscal year on the payment date.
    EXPECT_EQ(
        ValeurSql("SELECT LIST(TRIM(AC_TYPE_DEP) || '=' || CAST(AC_MONTANT AS NUMERIC(9, 2)), ';') FROM "
                  "(SELECT AC_TYPE_DEP, AC_MONTANT FROM ACHAT WHERE ID_EXERCICE = 1 AND "
                  "AC_DATE = '2024-04-20' ORDER BY ID)")
            .toString(),
        "CHRGES SOC=31.40;TAXE_FC=4.00");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST_F(Paiement, RefusesAMissingDateOrOneOutsideTheFiscalYear) {
    const struct {
        QString texte;
        bool message;
    } cas[] = {{"", false}, {"31/12/2023", true}, {"02/01/2025", true}};
    for (const auto& c : cas) {
        MessageSeam::clear();
        ouvrir([&](QWidget* w) {
            auto* date = rrEnfant<TPlannerDatePicker>(w, "EdDateDebut");
            date->setText(c.texte);
            rrEnfant<QPushButton>(w, "BtnNouveau")->setFocus();
            rrEnfant<QPushButton>(w, "BtnNouveau")->click();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->focusWidget(), date) << c.texte.toStdString();
            rrEnfant<QPushButton>(w, "BtnFermer")->click();
        });
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  c.message
                      ? QStringList{"La date de l'opération doit être comprise dans la période de l'exercice "
                                    "comptable - veuillez changer d'exercice avant d'effectuer le règlement"}
                      : QStringList{})
            << c.texte.toStdString();
    }
    EXPECT_EQ(nbReglements(), 0);
}

TEST_F(Paiement, AProcedureMissingShowsNoWindowAndRecordsNothing) {
    // A database where CHARGES_IMPOTS is still the one of a new installation.
    MdBaseFactDev->DbFactDev().Connection().executeSql(
        "CREATE OR ALTER PROCEDURE CHARGES_IMPOTS (DATE_DEB TIMESTAMP, DATE_FIN TIMESTAMP, ENTITE_RAISOC "
        "VARCHAR(64)) RETURNS (MNT_CHRG_SOC_BIENS DOUBLE PRECISION, MNT_CHRG_SOC_SERV DOUBLE PRECISION, "
        "MNT_IMP_BIENS DOUBLE PRECISION, MNT_IMP_SERV DOUBLE PRECISION, MNT_FC_BIENS DOUBLE PRECISION, "
        "MNT_FC_SERV DOUBLE PRECISION, MNT_BIENS_REGLEE DOUBLE PRECISION, MNT_SERV_REGLEE DOUBLE PRECISION) "
        "AS "
        "BEGIN EXCEPTION PROCEDURE_NON_DISPONIBLE 'procédure non disponible : CHARGES_IMPOTS'; END");
    EXPECT_ANY_THROW(OuvrirPaiementMensuel(kDebutRappel, kFinRappel));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Standard, "procédure non disponible"));
    const QWidgetList fenetres = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(fenetres.begin(), fenetres.end(), [](QWidget* w) { return w->isVisible(); }));
    EXPECT_EQ(nbReglements(), 0);
}

} // namespace
