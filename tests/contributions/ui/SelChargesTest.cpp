// The declaration list window: its periods and columns, the caption of "Déclarer" following the
// current row, the navigation buttons, and the three ways to the payment of the selected period.
#include "Fixture.h"
#include "Saisie.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "contributions/core/CombinaisonCotisations.h"
#include "contributions/core/MSelCharges.h"
#include "contributions/core/ProceduresCharges.h"
#include "contributions/ui/FDetailCot.h"
#include "contributions/ui/FPaiementMensuel2.h"
#include "contributions/ui/FSelCharges.h"
#include "db/procedures/Cotisations.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <class T> T* scEnfant(QWidget* w, const char* nom) {
    T* c = w->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
}

// A monthly fiscal year 2024 on 20 March 2024: January, February and March, February paid.
struct SelCharges : ::testing::Test {
    Exercice2024 ex{QDateTime(QDate(2024, 3, 20), QTime(9, 30))};
    std::unique_ptr<TEntreprise> ent;
    ScopedMember<TEntreprise*> paramEnt{ParamEnt, nullptr};

    void SetUp() override {
        EcrireParametresValides();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("INSERT INTO RGLT_CHARGES (PERIODE_DU, PERIODE_AU, DATE_RGLT) VALUES ('2024-02-01', "
                    "'2024-02-29', '2024-03-12')");
        ent = std::make_unique<TEntreprise>();
        ParamEnt = ent.get();
        // The one-pass procedure over fixed bodies: January's contributions 12.5 and 13.5.
        DefinirChargesPeriode({2024, 1, 1}, {2024, 3, 31}, {0, 0, 12.5, 13.5, 0, 0, 0, 0});
    }
    void ouvrir(const std::function<void(QWidget*)>& drive) {
        inNextModal(drive);
        OuvrirSelCharges();
    }
    // The payment window of the list's row (0 for January), driven by `drive`; `apres` then sees
    // the list.
    void payer(int ligne, const std::function<void(QWidget*)>& drive,
               const std::function<void(QWidget*)>& apres = {}) {
        ouvrir([&](QWidget* liste) {
            scEnfant<QPushButton>(liste, "BtnFirst")->click();
            for (int i = 0; i < ligne; ++i)
                scEnfant<QPushButton>(liste, "BtnSuiv")->click();
            inNextModal(drive);
            scEnfant<QPushButton>(liste, "BtnDeclarer")->click();
            if (apres)
                apres(liste);
            QTest::keyClick(liste, Qt::Key_Escape);
        });
    }
    static QVariant reglement(const char* du, const char* colonne) {
        return ValeurSql(QStringLiteral("SELECT %1 FROM RGLT_CHARGES WHERE PERIODE_DU = '%2'")
                             .arg(QLatin1String(colonne), QLatin1String(du)));
    }
};

void taperDate(QWidget* w, const QString& texte) {
    auto* e = scEnfant<TDBPlannerDatePicker>(w, "EdDateRglt");
    e->setFocus();
    e->selectAll();
    if (texte.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, texte);
}

TEST_F(SelCharges, ListsThePeriodsWithTheirAmountsAndPaymentState) {
    ouvrir([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Déclaration des cotisations sociales et fiscales");
        auto* g = scEnfant<QTableView>(w, "DbgModePaiement");
        QStringList titres;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            titres << g->model()
                          ->headerData(c, Qt::Horizontal)
                          .toString()
                          .replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_EQ(titres, QStringList({"Période du", "Période au", "Date rglt exigée", "Cotis. Sociales",
                                       "C.F.P.", "Frais Chambre", "Cotis. Sociales", "C.F.P.",
                                       "Frais Chambre", "Déclaration", "Réglées le..."}));
        ASSERT_EQ(g->model()->rowCount(), 3);
        const struct {
            const char* du;
            const char* exigee;
            const char* cotisations;
            Qt::CheckState declaree;
            const char* reglee;
        } lignes[] = {{"01/01/2024", "29/02/2024", "26,00", Qt::Unchecked, ""},
                      {"01/02/2024", "31/03/2024", "0,00", Qt::Checked, "12/03/2024"},
                      {"01/03/2024", "30/04/2024", "0,00", Qt::Unchecked, ""}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cellule(g, i, 0), lignes[i].du);
            EXPECT_EQ(cellule(g, i, 2), lignes[i].exigee);
            EXPECT_EQ(cellule(g, i, 3), lignes[i].cotisations);
            EXPECT_EQ(cellule(g, i, 6), "0,00");
            EXPECT_EQ(g->model()->data(g->model()->index(i, 9), Qt::CheckStateRole).toInt(),
                      lignes[i].declaree)
                << i;
            EXPECT_EQ(cellule(g, i, 10), lignes[i].reglee);
        }
        EXPECT_EQ(scEnfant<QLabel>(w, "LblADeclarer")->text(), "Cotisations à déclarer");
        EXPECT_EQ(scEnfant<QLabel>(w, "LblDeclarees")->text(), "Cotisations déclarées");
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(SelCharges, TheCaptionAndTheNavigationFollowTheCurrentRow) {
    ouvrir([](QWidget* w) {
        auto* declarer = scEnfant<QPushButton>(w, "BtnDeclarer");
        const auto etat = [w] {
            QString s;
            for (const char* b : {"BtnFirst", "BtnPrec", "BtnSuiv", "BtnLast"})
                s += scEnfant<QPushButton>(w, b)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return s;
        };
        const struct {
            const char* bouton;
            const char* legende;
            const char* navigation;
        } pas[] = {{nullptr, "Déclarer", "0011"},
                   {"BtnSuiv", "Modifier", "1111"},
                   {"BtnLast", "Déclarer", "1100"},
                   {"BtnPrec", "Modifier", "1111"},
                   {"BtnFirst", "Déclarer", "0011"}};
        for (const auto& p : pas) {
            if (p.bouton)
                scEnfant<QPushButton>(w, p.bouton)->click();
            EXPECT_EQ(declarer->text(), p.legende) << (p.bouton ? p.bouton : "show");
            EXPECT_EQ(etat(), p.navigation) << (p.bouton ? p.bouton : "show");
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(SelCharges, DeclareDoubleClickAndEnterOpenThePaymentOfTheSelectedRow) {
    QStringList ouvertures;
    const auto noter = [&ouvertures](QWidget* p) {
        ouvertures << scEnfant<QLabel>(p, "LblPeriodeDu")->text();
        QTest::keyClick(p, Qt::Key_Escape);
    };
    ouvrir([&](QWidget* w) {
        auto* g = scEnfant<QTableView>(w, "DbgModePaiement");
        inNextModal(noter);
        scEnfant<QPushButton>(w, "BtnDeclarer")->click();
        scEnfant<QPushButton>(w, "BtnLast")->click();
        g->setFocus();
        inNextModal(noter);
        QTest::keyClick(g, Qt::Key_Return);
        scEnfant<QPushButton>(w, "BtnPrec")->click();
        inNextModal(noter);
        emit g->doubleClicked(g->model()->index(1, 0));
        EXPECT_EQ(g->model()->rowCount(), 3);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(ouvertures, QStringList({"01/01/2024", "01/03/2024", "01/02/2024"}));
    EXPECT_FALSE(FrmSelCharges);
}

// The refusals, each leaving the window open and nothing recorded.
TEST_F(SelCharges, PaymentRefusesWithoutADateOutsideTheYearAndAsksForZeroAmounts) {
    const struct {
        const char* date;
        bool reponse; // to a confirmation box
        const char* erreur;
        const char* question;
        const char* focus;
        const char* montant = nullptr; // typed over the amount offered
    } cas[] = {
        {"", false, "La date de règlement est obligatoire, veuillez vérifier votre saisie.", nullptr,
         "EdDateRglt"},
        {"05/01/2025", false,
         "La date de l'opération doit être comprise dans la période de l'exercice comptable - veuillez "
         "changer "
         "d'exercice avant d'effectuer le règlement",
         nullptr, "EdDateRglt"},
        {"20/03/2024", false, nullptr, "Vous avez déclaré 0,00 € en cotisations sociales.", "EdArtNP", "0"},
    };
    for (const auto& c : cas) {
        MessageSeam::clear();
        MessageSeam::queueAnswer(c.reponse);
        payer(0, [&](QWidget* p) {
            // The amounts paid start at the amounts to declare.
            EXPECT_EQ(scEnfant<QLineEdit>(p, "EdArtNP")->text(), scEnfant<QLabel>(p, "LblMntChrgs")->text());
            EXPECT_NE(scEnfant<QLabel>(p, "LblMntChrgs")->text(), "0,00");
            if (c.montant)
                taper(p, "EdArtNP", QString::fromLatin1(c.montant));
            taperDate(p, QString::fromUtf8(c.date));
            scEnfant<QPushButton>(p, "BtnNouveau")->click();
            EXPECT_TRUE(p->isVisible()) << c.date;
            EXPECT_EQ(p->focusWidget() ? p->focusWidget()->objectName() : QString(), c.focus) << c.date;
            QTest::keyClick(p, Qt::Key_Escape);
        });
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), c.erreur ? QStringList{c.erreur} : QStringList{})
            << c.date;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
                  c.question ? QStringList{c.question} : QStringList{})
            << c.date;
        EXPECT_FALSE(reglement("2024-01-01", "DATE_RGLT").isValid()) << c.date;
    }
}

// A first record: January's contributions with a question answered yes, March's none to declare
// without one; the row reads declared, the dashboard is owed a refresh.
TEST_F(SelCharges, PaymentRecordsAFirstPaymentOfThePeriod) {
    ScopedMember<bool> maj{AppContext.principale.WMajTdB, false};
    const struct {
        int ligne;
        const char* du;
        const char* montant;
        int questions;
    } cas[] = {{0, "2024-01-01", "0", 1}, {2, "2024-03-01", "0", 0}, {0, "2024-01-01", "26", 0}};
    for (const auto& c : cas) {
        ExecuterSql("DELETE FROM RGLT_CHARGES WHERE PERIODE_DU <> '2024-02-01'");
        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        AppContext.principale.WMajTdB = false;
        payer(
            c.ligne,
            [&](QWidget* p) {
                taperDate(p, QStringLiteral("20/03/2024"));
                taper(p, "EdArtNP", QString::fromLatin1(c.montant));
                scEnfant<QPushButton>(p, "BtnNouveau")->click();
                EXPECT_FALSE(p->isVisible()) << c.du;
            },
            [&](QWidget* liste) {
                EXPECT_EQ(scEnfant<QPushButton>(liste, "BtnDeclarer")->text(), "Modifier") << c.du;
                auto* g = scEnfant<QTableView>(liste, "DbgModePaiement");
                EXPECT_EQ(cellule(g, c.ligne, 10), "20/03/2024") << c.du;
            });
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk).size(), c.questions) << c.du;
        EXPECT_EQ(reglement(c.du, "DATE_RGLT").toDateTime().date(), QDate(2024, 3, 20)) << c.du;
        EXPECT_EQ(
            ValeurSql(QStringLiteral("SELECT SUM(A.AC_MONTANT) FROM ACHAT A JOIN RGLT_CHARGES R ON A.ID = "
                                     "R.ID_AC_CHRG WHERE R.PERIODE_DU = '%1'")
                          .arg(QLatin1String(c.du)))
                .toDouble(),
            QString::fromLatin1(c.montant).toDouble())
            << c.du;
        EXPECT_TRUE(AppContext.principale.WMajTdB) << c.du;
    }
}

// February is recorded already: "no" puts the row back and records nothing, "yes" replaces the
// record, but not into a closed year; "Fermer" puts back the amounts and the date typed.
TEST_F(SelCharges, PaymentOfARecordedPeriodUpdatesOnlyWhenAskedAndInAnOpenYear) {
    const struct {
        const char* nom;
        bool oui;
        bool clos;
        bool fermer;
        QDate enregistree;
        const char* erreur;
    } cas[] = {
        {"no", false, false, false, {2024, 3, 12}, nullptr},
        {"yes", true, false, false, {2024, 3, 15}, nullptr},
        {"yes, closed year",
         true,
         true,
         false,
         {2024, 3, 12},
         "L'exercice pour la mise à jour de ces cotisations est cloturé, aucune mise à jour possible"},
        {"Fermer", false, false, true, {2024, 3, 12}, nullptr},
    };
    for (const auto& c : cas) {
        ExecuterSql("UPDATE EXERCICES SET EX_CLOTURE = :C", {{"C", c.clos ? "T" : "F"}});
        ExecuterSql("DELETE FROM RGLT_CHARGES");
        ExecuterSql("INSERT INTO RGLT_CHARGES (PERIODE_DU, PERIODE_AU, DATE_RGLT) VALUES ('2024-02-01', "
                    "'2024-02-29', '2024-03-12')");
        MessageSeam::clear();
        MessageSeam::queueAnswer(c.oui);
        payer(
            1,
            [&](QWidget* p) {
                taperDate(p, QStringLiteral("15/03/2024"));
                taper(p, "EdArtNP", QStringLiteral("55"));
                if (c.fermer) {
                    scEnfant<QPushButton>(p, "BtnFermer")->click();
                    return;
                }
                scEnfant<QPushButton>(p, "BtnNouveau")->click();
                if (p->isVisible())
                    QTest::keyClick(p, Qt::Key_Escape);
            },
            [&](QWidget* liste) {
                auto* g = scEnfant<QTableView>(liste, "DbgModePaiement");
                const bool garde = c.oui && !c.clos;
                EXPECT_EQ(cellule(g, 1, 6), garde ? "55,00" : "0,00") << c.nom;
                EXPECT_EQ(cellule(g, 1, 10), garde ? "15/03/2024" : "12/03/2024") << c.nom;
            });
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
                  c.fermer ? QStringList{}
                           : QStringList{"Des cotisations ont déjà été déclarées pour ce mois"})
            << c.nom;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), c.erreur ? QStringList{c.erreur} : QStringList{})
            << c.nom;
        EXPECT_EQ(reglement("2024-02-01", "DATE_RGLT").toDateTime().date(), c.enregistree) << c.nom;
    }
}

// The user settings in a folder of the test's own, the database where it is.
struct ReglagesTemporaires {
    QTemporaryDir dossier;
    QByteArray ancien = qgetenv("BRV_SETTINGS_DIR");
    ReglagesTemporaires() { qputenv("BRV_SETTINGS_DIR", dossier.path().toUtf8()); }
    ~ReglagesTemporaires() { qputenv("BRV_SETTINGS_DIR", ancien); }
};

TEST_F(SelCharges, DeclareOnTheInternetOpensThePortalOverHttpsOnly) {
    ReglagesTemporaires reglages;
    QStringList liens;
    ScopedMember<std::function<void(const QString&)>> lien{AppContext.openLink,
                                                           [&liens](const QString& l) { liens << l; }};
    const struct {
        const char* site; // the setting; empty: the default
        const char* lien;
    } cas[] = {{"", "https://www.autoentrepreneur.urssaf.fr/portail/accueil.html"},
               {"https://recette.urssaf.example/", "https://recette.urssaf.example/portail/accueil.html"},
               {"http://www.autoentrepreneur.urssaf.fr", nullptr}};
    for (const auto& c : cas) {
        UserSettings::open()->setValue(QStringLiteral("Editeur/PortailDeclaration"),
                                       QString::fromLatin1(c.site));
        liens.clear();
        MessageSeam::clear();
        payer(0, [](QWidget* p) {
            scEnfant<QPushButton>(p, "BtnDeclarationInternet")->click();
            EXPECT_TRUE(p->isVisible());
            QTest::keyClick(p, Qt::Key_Escape);
        });
        EXPECT_EQ(liens, c.lien ? QStringList{c.lien} : QStringList{}) << c.site;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), c.lien ? 0 : 1) << c.site;
    }
}

TEST_F(SelCharges, TheDetailsLayoutFollowsTheStartOfActivity) {
    const std::pair<QDate, TFrmDetailCot::Disposition> cas[] = {
        {{}, TFrmDetailCot::Disposition::Avant2020},
        {{2019, 12, 31}, TFrmDetailCot::Disposition::Avant2020},
        {{2020, 1, 1}, TFrmDetailCot::Disposition::Depuis2020}};
    for (const auto& [debut, disposition] : cas) {
        ent->SetDtDebutAct(debut.isValid() ? QDateTime(debut, QTime()) : QDateTime());
        EXPECT_EQ(TFrmDetailCot::DispositionEntreprise(), disposition) << debut.toString().toStdString();
    }
}

// The detail of January from the list: its lines are the amounts the list declares, the tax
// lines only under the flat-rate option; the lines of another activity greyed.
TEST_F(SelCharges, DetailLinesAddUpToTheListsRowAndGreyWhatTheActivityLacks) {
    // contributions 12.5 / 13.5, income tax 0.6 / 0.5, chamber fees 1.5 / 2.5, training 3.5
    DefinirChargesPeriode({2024, 1, 1}, {2024, 1, 31}, {1200, 3400, 12.5, 13.5, 0.6, 0.5, 1.5, 2.5}, 3.5);
    // What the list declares for the month: 12 + 14 + 1 + 0, 4, 2 + 2.
    const MontantsADeclarer m =
        CalculerMontantsADeclarer({2024, 1, 1}, {2024, 1, 31}, QStringLiteral("TOUTES"));
    EXPECT_EQ(m.cotisations + m.impot + m.contFormPro + m.fraisChambre, 35);
    const struct {
        int activite;
        bool prevLib;
        QStringList grises;
        const char* total;
        const char* impotBiens;
    } cas[] = {
        {21, true, {}, "35,00 €", "1 €"},
        {21, false, {"ImpBiens", "ImpServ"}, "34,00 €", "- €"},
        {0, false, {"CaServ", "CotServ", "ImpServ", "FcServ", "ImpBiens"}, "34,00 €", "- €"},
        {15, true, {"CaServ", "CotServ", "ImpServ", "FcServ", "FcBiens"}, "35,00 €", "1 €"},
        {7, true, {"CaBiens", "CotBiens", "ImpBiens", "FcBiens", "FcServ"}, "35,00 €", "1 €"},
        {6, true, {"FcBiens"}, "35,00 €", "1 €"},
    };
    for (const auto& c : cas) {
        ent->SetActivite(c.activite);
        ent->SetPrevLib(c.prevLib);
        ouvrir([&](QWidget* liste) {
            inNextModal([&](QWidget* d) {
                auto* detail = qobject_cast<TFrmDetailCot*>(d);
                ASSERT_NE(detail, nullptr);
                EXPECT_EQ(detail->LblPeriodeDu->text(), "01/01/2024");
                const std::pair<const char*, const char*> montants[] = {
                    {"CaBiens", "1 200,00 €"}, {"CotBiens", "12 €"}, {"CotServ", "14 €"}, {"ImpServ", "- €"},
                    {"FcBiens", "2 €"},        {"FcServ", "2 €"},    {"Cfp", "4 €"}};
                for (const auto& [nom, texte] : montants)
                    EXPECT_EQ(detail->Lignes[nom].montant->text(), QString::fromUtf8(texte))
                        << c.activite << " " << nom;
                EXPECT_EQ(detail->Lignes["ImpBiens"].montant->text(), QString::fromUtf8(c.impotBiens))
                    << c.activite;
                EXPECT_EQ(detail->Lignes["Total"].montant->text(), QString::fromUtf8(c.total)) << c.activite;
                QStringList grises;
                for (const auto& [nom, l] : detail->Lignes)
                    if (!l.montant->isEnabled())
                        grises << nom;
                QStringList attendus = c.grises;
                attendus.sort();
                EXPECT_EQ(grises, attendus) << c.activite;
                // Without ACRE the ranges are empty and greyed.
                EXPECT_TRUE(detail->LblAcre[0]->text().isEmpty());
                EXPECT_FALSE(detail->LblAcre[0]->isEnabled());
                QTest::keyClick(d, Qt::Key_Escape);
            });
            scEnfant<QPushButton>(liste, "BtnAfficherDetail")->click();
            QTest::keyClick(liste, Qt::Key_Escape);
        });
    }
}

// "Période suivante" moves the list too and stops on its last row; from the payment the detail
// has no navigation.
TEST_F(SelCharges, DetailNavigatesTheListExceptFromThePayment) {
    ouvrir([&](QWidget* liste) {
        inNextModal([](QWidget* d) {
            auto* detail = qobject_cast<TFrmDetailCot*>(d);
            ASSERT_NE(detail, nullptr);
            QStringList vus;
            for (int i = 0; i < 3; ++i) {
                detail->BtnSuivant->click();
                vus << detail->LblPeriodeDu->text();
            }
            EXPECT_EQ(vus, QStringList({"01/02/2024", "01/03/2024", "01/03/2024"}));
            detail->BtnPrecedent->click();
            EXPECT_EQ(detail->LblPeriodeDu->text(), "01/02/2024");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        scEnfant<QPushButton>(liste, "BtnAfficherDetail")->click();
        EXPECT_EQ(scEnfant<QTableView>(liste, "DbgModePaiement")->currentIndex().row(), 1);
        EXPECT_EQ(scEnfant<QPushButton>(liste, "BtnDeclarer")->text(), "Modifier");
        QTest::keyClick(liste, Qt::Key_Escape);
    });
    payer(0, [](QWidget* p) {
        inNextModal([](QWidget* d) {
            auto* detail = qobject_cast<TFrmDetailCot*>(d);
            ASSERT_NE(detail, nullptr);
            EXPECT_FALSE(detail->BtnSuivant->isVisible());
            EXPECT_FALSE(detail->BtnPrecedent->isVisible());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        scEnfant<QPushButton>(p, "BtnDetail")->click();
        QTest::keyClick(p, Qt::Key_Escape);
    });
}

// With ACRE, the ranges from the start of activity: three years before 2020, one period after.
TEST_F(SelCharges, DetailShowsTheAcrePeriodsOfItsLayout) {
    ent->SetAccre(true);
    const struct {
        QDate debut;
        int plages;
    } cas[] = {{{2019, 6, 1}, 3}, {{2020, 6, 1}, 1}};
    for (const auto& c : cas) {
        ent->SetDtDebutAct(QDateTime(c.debut, QTime()));
        ExecuterSql("UPDATE ENTREPRISE SET DT_DEBUT_ACT = :D, DATE_DEB_ACCRE = NULL",
                    {{"D", WallClock(c.debut)}});
        const auto fins = Bdd::ACCRE_DATES();
        const QDate f[] = {fins.DATE_FIN_1.date(), fins.DATE_FIN_2.date(), fins.DATE_FIN_3.date()};
        ouvrir([&](QWidget* liste) {
            inNextModal([&](QWidget* d) {
                auto* detail = qobject_cast<TFrmDetailCot*>(d);
                ASSERT_NE(detail, nullptr);
                QDate du = c.debut;
                for (int i = 0; i < 3; ++i) {
                    if (i >= c.plages) {
                        EXPECT_EQ(detail->LblAcre[i], nullptr);
                        continue;
                    }
                    EXPECT_EQ(detail->LblAcre[i]->text(),
                              QStringLiteral("Du %1 au %2")
                                  .arg(du.toString("dd/MM/yyyy"), f[i].toString("dd/MM/yyyy")));
                    du = f[i].addDays(1);
                }
                QTest::keyClick(d, Qt::Key_Escape);
            });
            scEnfant<QPushButton>(liste, "BtnAfficherDetail")->click();
            QTest::keyClick(liste, Qt::Key_Escape);
        });
    }
}

} // namespace
