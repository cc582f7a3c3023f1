// The planning's export window offscreen on a real database: its choices and their defaults, its
// refusals, the lists by period and by client read back by pdftotext under the name of a fixed
// moment, the planner's own picture, and nothing written for a period without appointments.
#include "common/core/QrSigma.h"
#include "common/ui/RadioGroup.h"
#include "companion/core/planning/PlanningFixture.h"
#include "companion/ui/planning/FExporterPlanning.h"
#include "companion/ui/planning/FPlanning.h"
#include "platform/os/WorkFolder.h"
#include "support/MessageSeamHelpers.h"
#include "support/ProcessusAide.h"
#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sap;
using MessageSeam::Kind;

namespace {

struct Export : PlanningBase {
    QStringList ouverts;
    ScopedMember<std::function<bool(const QString&)>> ouvrir{AppContext.openPath, [this](const QString& f) {
                                                                 ouverts << f;
                                                                 return true;
                                                             }};
    std::unique_ptr<TFrmPlanning> planning;
    std::unique_ptr<TFrmExporterPlanning> w;
    Export() {
        ExecuterSql(
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('CL001', '4 rue Haute', "
            "'69001', 'LYON')");
        // Fridays 9:00-10:30 from 1 March, and one appointment of Bernard on the 12th
        PlanningBase::rendezVous("CL001", "AIDE", le(1, 3, 9), 90, 25,
                                 QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=FR"));
        PlanningBase::rendezVous("CL002", "MENAGE", le(12, 3, 14), 60, 40);
        planning = std::make_unique<TFrmPlanning>();
        w = std::make_unique<TFrmExporterPlanning>(*planning->Planning);
        w->Maintenant = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 30, 7)); };
    }
};

} // namespace

TEST(ExportPlanningFenetre, ChoicesDefaultsAndRefusals) {
    Export e;
    TFrmExporterPlanning& w = *e.w;
    EXPECT_EQ(w.RgChoix->ItemIndex(), 1);
    EXPECT_EQ(w.EdAnnee->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(w.EdAnnee->itemText(0), QStringLiteral("2025"));
    EXPECT_EQ(w.EdAnnee->itemText(w.EdAnnee->count() - 1), QStringLiteral("2009"));
    EXPECT_EQ(w.EdNumMoisSem->currentText(), QStringLiteral("Mars"));
    // the only worker chosen, his list closed
    EXPECT_EQ(w.EdSelIntervenant->currentText(), QStringLiteral("Julie - Morel"));
    EXPECT_FALSE(w.EdSelIntervenant->isEnabled());
    w.EdMoisSem->setCurrentIndex(1);
    EXPECT_EQ(w.EdNumMoisSem->count(), 53);
    EXPECT_EQ(w.EdNumMoisSem->currentText(), QStringLiteral("11"));
    // "Planning" closes the list's choices, "Liste" opens them again
    w.RgChoix->SetItemIndex(0);
    w.RgChoixClick();
    EXPECT_FALSE(w.EdAnnee->isEnabled());
    w.RgChoix->SetItemIndex(1);
    w.RgChoixClick();
    EXPECT_TRUE(w.EdAnnee->isEnabled());
    // a week 53 that 2024 lacks
    w.EdNumMoisSem->setCurrentIndex(52);
    w.ActSauvegarder->trigger();
    EXPECT_EQ(w.EdNumMoisSem->toolTip(), QStringLiteral("Valeur non comprise dans la liste"));
    EXPECT_TRUE(e.ouverts.isEmpty());
    // one client, none chosen
    w.EdNumMoisSem->setCurrentIndex(9);
    w.EdSelClient->setCurrentIndex(1);
    EXPECT_EQ(w.LblIntervenant->text(), QStringLiteral("Client sélectionné"));
    MessageSeam::clear();
    w.ActSauvegarder->trigger();
    EXPECT_EQ(shownTexts(Kind::Erreur),
              QStringList{QStringLiteral("Vous devez sélectionner le client avant de générer le planning")});
    // week 10 of 2023 holds nothing: no file
    w.EdSelClient->setCurrentIndex(0);
    w.EdAnnee->setCurrentIndex(w.EdAnnee->findText(QStringLiteral("2023")));
    MessageSeam::clear();
    w.ActSauvegarder->trigger();
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{QStringLiteral("Aucune donnée pour votre sélection")});
    EXPECT_TRUE(e.ouverts.isEmpty());
}

TEST(ExportPlanningFenetre, TheListsByPeriodAndByClientAndThePlannersPicture) {
    Export e;
    TFrmExporterPlanning& w = *e.w;
    w.EdFormat->setCurrentIndex(1);
    w.ActSauvegarder->trigger();
    const QString chemin = WorkFolder::file(QStringLiteral("Planning_15-03-2024-09-30-07.pdf"));
    ASSERT_EQ(e.ouverts, QStringList{chemin});
    const QString periode = TexteDuPdf(chemin);
    for (const char* texte :
         {"Intervenant : Julie - Morel", "Semaine : 9 ( 26/02/2024 => 03/03/2024 )",
          "Semaine : 13 ( 25/03/2024 => 31/03/2024 )", "ven. 1 mars 2024", "09:00 => 10:30 (1 h et 30 min)",
          "Client : Martin Anne - 4 rue Haute 69001 LYON", "Client : Bernard Paul",
          "Activité : Aide à domicile", "Planning, made with love by Brevalis - Page 1"})
        EXPECT_TRUE(periode.contains(QString::fromUtf8(texte))) << texte << "\n" << periode.toStdString();

    e.ouverts.clear();
    w.RbClient->setChecked(true);
    w.EdFormat->setCurrentIndex(0);
    w.Maintenant = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 31, 0)); };
    w.ActSauvegarder->trigger();
    ASSERT_EQ(e.ouverts.size(), 1);
    const QString client = TexteDuPdf(e.ouverts.first());
    // five Fridays of an hour and a half
    for (const char* texte : {"Martin Anne", "01/03/2024 - 09:00 => 10:30 (1 h et 30 min)",
                              "Temps total : 7,50 heure(s)", "Temps total : 1,00 heure(s)"})
        EXPECT_TRUE(client.contains(QString::fromUtf8(texte))) << texte << "\n" << client.toStdString();
    EXPECT_FALSE(client.contains(QStringLiteral("4 rue Haute")));

    // the planner's picture
    e.ouverts.clear();
    w.RgChoix->SetItemIndex(0);
    w.RgChoixClick();
    w.ActSauvegarder->trigger();
    ASSERT_EQ(e.ouverts, QStringList{WorkFolder::file(QStringLiteral("Planning.pdf"))});
    const QString image = TexteDuPdf(e.ouverts.first());
    EXPECT_TRUE(image.contains(QStringLiteral("PLANNING")));
    EXPECT_TRUE(image.contains(QStringLiteral("1"))) << image.toStdString();
}

TEST(ExportPlanningFenetre, ThePlannerOpensItByItsOpener) {
    Export e;
    InstallerFenetresPlanning();
    TFrmPlanning& p = *e.planning;
    p.show();
    QApplication::processEvents();
    ASSERT_TRUE(p.ActExporter->isEnabled());
    bool vu = false;
    inNextModal([&](QWidget* d) {
        vu = qobject_cast<TFrmExporterPlanning*>(d) != nullptr;
        d->close();
    });
    p.ActExporter->trigger();
    EXPECT_TRUE(vu);
    EXPECT_TRUE(p.isEnabled());
}
