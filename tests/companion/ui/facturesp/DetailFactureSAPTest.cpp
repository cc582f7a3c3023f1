// The companion's detail of a personal-services invoice offscreen on a real database: the
// discounted totals and the automatic intervention; the check, its log and the close rules; the
// single-date editor's checks and its worker box, the period editor's none; the opener of the
// payment requests' screens.
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/ui/facturesp/FDetailFactureSP.h"
#include "companion/ui/facturesp/FModInterSP.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "platform/data/DbTypes.h"
#include "platform/os/WorkFolder.h"
#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

using namespace sap;
using SP = ServicesPersonne;

namespace {

std::unique_ptr<TFrmDetailFactureSP> ouvrir(const QString& num, bool visu = false) {
    auto w = std::make_unique<TFrmDetailFactureSP>(nullptr, QStringLiteral("CL002"), num,
                                                   QStringLiteral("FA"), QDate(2024, 3, 1), visu);
    w->show();
    QApplication::processEvents();
    return w;
}

QString cellule(QTableView* g, int ligne, int colonne) {
    return g->model()->index(ligne, colonne).data().toString();
}

// The lines of the checks' log (the clock being fixed, every check of a test writes the same one).
QStringList journal() {
    const QStringList logs =
        QDir(WorkFolder::path()).entryList({QStringLiteral("log_erreurs_SP-*.log")}, QDir::Files, QDir::Time);
    if (logs.isEmpty())
        return {};
    return QString::fromUtf8(SP::contenu(WorkFolder::path() + u'/' + logs.first()))
        .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

} // namespace

TEST(DetailFactureSAP, DiscountedTotalsAndTheAutomaticInterventionOfIN00001) {
    ServicesPersonne sp;
    // the invoice names another worker: the companion's automatic one is "IN00001" all the same
    SP::facture(QStringLiteral("F1"), {.intervenant = QStringLiteral("IN00002")});
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 3, .pu = 10, .typeRemise = QStringLiteral("P"), .remise = 10});
    SP::ligne(QStringLiteral("F1"), 2,
              {.article = QStringLiteral("JARDIN"),
               .qte = 2,
               .pu = 15.5,
               .typeRemise = QStringLiteral("M"),
               .remise = 1});
    SP::ligne(QStringLiteral("F1"), 3, {.qte = 2, .pu = 12.345, .typeRemise = QStringLiteral("")});
    const auto w = ouvrir(QStringLiteral("F1"));
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral("Détail de la facture F1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Détail de la facture"));
    QTableView* l = w->DbgDetailFacture;
    ASSERT_EQ(l->model()->rowCount(), 3);
    EXPECT_EQ(cellule(l, 0, 8), QStringLiteral("27,00"));
    EXPECT_EQ(cellule(l, 0, 6), QStringLiteral("En %"));
    EXPECT_EQ(cellule(l, 1, 8), QStringLiteral("30,00"));
    EXPECT_EQ(cellule(l, 1, 6), QStringLiteral("En €uros"));
    EXPECT_EQ(cellule(l, 2, 8), QStringLiteral("24,69")); // its stored gross, to the cent
    EXPECT_EQ(cellule(l, 2, 6), QString());
    // the first line got its intervention on opening, written at once
    TSQuery& i = *w->Donnees().TblInterventions;
    ASSERT_EQ(i.RecordCount(), 1);
    EXPECT_EQ(TexteChamp(i, "INT_CODE"), QStringLiteral("IN00001"));
    EXPECT_EQ(TexteChamp(i, "CLI_CODE"), QStringLiteral("CL002"));
    EXPECT_EQ(cellule(w->DbgListe, 0, 0), QStringLiteral("IN00001"));
    EXPECT_EQ(cellule(w->DbgListe, 0, 2), QStringLiteral("Marie"));
    EXPECT_EQ(cellule(w->DbgListe, 0, 5), QStringLiteral("3,00"));
    const auto champ = [](const char* c) {
        return ValeurSql(
            QStringLiteral("SELECT %1 FROM INTERVENTIONS WHERE DF_NUM = 'F1'").arg(QLatin1String(c)));
    };
    EXPECT_EQ(champ("DATE_PRESTA").toDateTime().date(), QDate(2024, 3, 1));
    EXPECT_TRUE(champ("DATE_PRESTA_DEBUT").isNull());
    EXPECT_TRUE(champ("SP_FACTURATION_MENS").toString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(champ("INT_DUREE").toDouble(), 3);
    // the navigation: the line buttons move the lines and read each one's interventions
    w->NavigationLignes.last->click();
    EXPECT_FALSE(w->NavigationLignes.suiv->isEnabled());
    EXPECT_TRUE(w->NavigationLignes.first->isEnabled());
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM INTERVENTIONS WHERE DF_NUM = 'F1'").toInt(), 2);
    EXPECT_EQ(w->Navigation.first->toolTip(), QStringLiteral("Aller au premier enregistrement de la liste"));
}

TEST(DetailFactureSAP, TheCheckLogsEachLineAtTheCentAndTheCloseRulesAsk) {
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 3.5});
    SP::intervention(QStringLiteral("F1"), 1, QStringLiteral("MENAGE"), {.duree = 2});
    SP::intervention(QStringLiteral("F1"), 1, QStringLiteral("MENAGE"), {.duree = 1.25});
    // three intervals of 20 minutes make an hour
    SP::ligne(QStringLiteral("F1"), 2, {.qte = 1});
    for (int k = 0; k < 3; ++k)
        SP::intervention(QStringLiteral("F1"), 2, QStringLiteral("MENAGE"), {.duree = 1.0 / 3});
    const auto w = ouvrir(QStringLiteral("F1"));

    // "FERMER", the log declined, the closing declined: the window stays, no second question
    MessageSeam::queueAnswer(false);
    MessageSeam::queueAnswer(false);
    w->ActFermer->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(MessageSeam::shown().size(), 2);
    EXPECT_EQ(MessageSeam::shown()[0].text, QStringLiteral("Contrôle terminé avec des erreurs"));
    EXPECT_EQ(MessageSeam::shown()[1].text, kQuestionFermerErreursGestion);
    EXPECT_FALSE(w->BtnFermeture);
    const QStringList log = journal();
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0], QString(75, u'-'));
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" FICHIERS DES ERREURS SUR LES SERVICES A LA PERSONNE  ")));
    EXPECT_EQ(log[3],
              QStringLiteral("Ligne N° : 1 - Prestation : MENAGE La quantité indiquée sur la ligne de "
                             "facture est de : 3,50 alors que la somme totale des interventions "
                             "déclarée pour cette ligne de facture est de 3,25"));
    EXPECT_TRUE(log[4].startsWith(QStringLiteral(
        "1 erreur détectée, veuillez la corriger dans l'application de gestion ou contacter Brevalis à ")));

    // the title bar's close, declined: it stays
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    MessageSeam::queueAnswer(false);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(MessageSeam::shown().size(), 2);
    EXPECT_EQ(MessageSeam::shown()[1].text, kQuestionFermerSansCorriger);

    // "FERMER" answered yes: closed at once, the close asking nothing more
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    MessageSeam::queueAnswer(true);
    w->ActFermer->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(MessageSeam::shown().size(), 2);

    // mended, the check passes and the window closes without a question
    ExecuterSql("UPDATE INTERVENTIONS SET INT_DUREE = 1.5 WHERE DF_NUM = 'F1' AND INT_DUREE = 1.25");
    const auto w2 = ouvrir(QStringLiteral("F1"));
    MessageSeam::clear();
    w2->close();
    QApplication::processEvents();
    EXPECT_FALSE(w2->isVisible());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(journal().last(), QStringLiteral("Aucune erreur détectée"));
}

TEST(DetailFactureSAP, TheSingleDateEditorChecksItsWorkerDateAndDurationThePeriodEditorNothing) {
    ServicesPersonne sp;
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 2});
    SP::intervention(QStringLiteral("F1"), 1, QStringLiteral("MENAGE"), {.duree = 2});
    SP::ligne(QStringLiteral("F1"), 2, {.qte = 2, .typeFact = QStringLiteral("M")});
    SP::intervention(
        QStringLiteral("F1"), 2, QStringLiteral("MENAGE"),
        {.duree = 2, .date = QDate(2024, 3, 31), .debut = QDate(2024, 3, 1), .mensuel = QStringLiteral("T")});
    const auto w = ouvrir(QStringLiteral("F1"));
    TSQuery& i = *w->Donnees().TblInterventions;

    const struct {
        const char* nom;
        const char* intervenant;
        bool date;
        double duree;
        QString message;
        const char* focus;
    } cas[] = {
        {"no_worker", "", true, 1,
         QStringLiteral("La sélection d'un intervenant est obligatoire, veuillez "
                        "vérifier votre saisie"),
         "EdIntervenant"},
        {"no_date", "IN00002", false, 1,
         QStringLiteral("La date d'intervention est obligatoire, veuillez vérifier votre saisie"),
         "EdDatePresta"},
        {"zero_duration", "IN00002", true, 0,
         QStringLiteral("La durée de l'intervention doit être supérieure à 0.00"), "EdDuree"},
        {"unknown_worker", "ZZ", true, 1, QString(), "EdIntervenant"},
        {"accepted", "IN00002", true, 1.75, QString(), nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        MessageSeam::clear();
        bool encoreOuvert = false;
        QString focus;
        inNextModal([&](QWidget* d) {
            auto* e = qobject_cast<TFrmModInterSP*>(d);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->lblTitle->text(), QStringLiteral("Modifier l'intervention"));
            EXPECT_FALSE(e->EdDateFinPrestation);
            e->EdIntervenant->setEditText(QString::fromLatin1(c.intervenant));
            if (!c.date)
                EcrireChamp(i, "DATE_PRESTA", QVariant());
            EcrireChamp(i, "INT_DUREE", c.duree);
            e->ActSauvegarder->trigger();
            QApplication::processEvents();
            encoreOuvert = e->isVisible();
            if (QWidget* f = QApplication::focusWidget())
                focus = f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName()
                                                                       : f->objectName();
            if (encoreOuvert) {
                if (QString::fromLatin1(c.nom) == u"unknown_worker") {
                    EXPECT_EQ(e->EdIntervenant->toolTip(), kMessageIntervenantHorsListe);
                }
                MessageSeam::queueAnswer(true); // "ANNULER": the entry dropped
                e->ActAnnuler->trigger();
            }
        });
        w->ModifierIntervention();
        if (!c.focus) {
            EXPECT_FALSE(encoreOuvert);
            EXPECT_DOUBLE_EQ(
                ValeurSql("SELECT INT_DUREE FROM INTERVENTIONS WHERE DF_NUM = 'F1' AND DF_LIG = 1")
                    .toDouble(),
                1.75);
            EXPECT_EQ(
                ValeurSql("SELECT INT_CODE FROM INTERVENTIONS WHERE DF_NUM = 'F1' AND DF_LIG = 1").toString(),
                QStringLiteral("IN00002"));
            continue;
        }
        EXPECT_TRUE(encoreOuvert);
        EXPECT_EQ(focus, QString::fromLatin1(c.focus));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{c.message});
        }
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList{kQuestionAnnulerSaisie});
        EXPECT_DOUBLE_EQ(
            ValeurSql("SELECT INT_DUREE FROM INTERVENTIONS WHERE DF_NUM = 'F1' AND DF_LIG = 1").toDouble(),
            2);
    }

    // the period editor posts a duration of 0 and no worker: it checks nothing
    w->NavigationLignes.suiv->click();
    inNextModal([&](QWidget* d) {
        auto* e = qobject_cast<TFrmModInterSP_M*>(d);
        ASSERT_TRUE(e);
        ASSERT_TRUE(e->EdDateFinPrestation);
        EcrireChamp(i, "INT_DUREE", 0.0);
        e->ActSauvegarder->trigger();
    });
    MessageSeam::clear();
    w->ModifierIntervention();
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT INT_DUREE FROM INTERVENTIONS WHERE DF_NUM = 'F1' AND DF_LIG = 2").toDouble(), 0);
}

TEST(DetailFactureSAP, ThePaymentRequestsScreensOpenItByItsOpener) {
    ServicesPersonne sp;
    InstallerDetailFactureSP();
    SP::facture(QStringLiteral("F1"));
    SP::ligne(QStringLiteral("F1"), 1, {.qte = 2});
    FactureSAPChoisie f{QStringLiteral("CL001"), QStringLiteral("F1"), QStringLiteral("FA"),
                        QDate(2024, 3, 1), true};
    ASSERT_TRUE(OuvreurDisponible(Ouvreurs::DetailFactureSP));
    bool vu = false;
    inNextModal([&](QWidget* d) {
        auto* w = qobject_cast<TFrmDetailFactureSP*>(d);
        ASSERT_TRUE(w);
        vu = w->Visu && w->NumFact == u"F1";
        w->ActFermer->trigger();
    });
    EXPECT_TRUE(OuvrirFenetre(Ouvreurs::DetailFactureSP, f, nullptr));
    EXPECT_TRUE(vu);
    EnregistrerOuvreur(Ouvreurs::DetailFactureSP, Ouvreur{});
}
