// The planning windows offscreen on a real database: the planner's adding, its detachment of an
// occurrence and its clean-up, the item's delete button; the appointment dialog's checks and
// rule; the period's refusals; the service picker's tariff lines; the review's selection.
#include "common/core/QrSigma.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "companion/core/planning/PlanningFixture.h"
#include "companion/ui/FAideClientSAP.h"
#include "companion/ui/planning/FAidePrestation.h"
#include "companion/ui/planning/FEListeRevue.h"
#include "companion/ui/planning/FPlanning.h"
#include "companion/ui/planning/FRendezVousSimple.h"
#include "companion/ui/planning/FSAPDataFact.h"
#include "companion/ui/planning/FSelFacturationRdV.h"
#include "companion/ui/planning/GrillePlanning.h"
#include "platform/report/Report.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace sap;
using MessageSeam::Kind;

namespace {

const QString kHebdo = QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO");

// The planner on the week of Monday 11 March 2024 (the fixture's today is Friday 15 March).
struct Planificateur : PlanningBase {
    std::unique_ptr<TFrmPlanning> w;
    std::optional<SaisieRendezVous> propose;
    std::function<bool(TMdPlanning&, SaisieRendezVous&)> reponse;

    void ouvrir() {
        w = std::make_unique<TFrmPlanning>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->Dialogue = [this](QWidget*, TMdPlanning& md, SaisieRendezVous& s) {
            propose = s;
            return reponse ? reponse(md, s) : false;
        };
        w->show();
        QApplication::processEvents();
    }
    static int lignes() { return PlanningBase::compter("SELECT COUNT(*) FROM PLANNING"); }
    // Clicks the item of the key starting at debut.
    void cliquer(const QString& cle, const QDateTime& debut) {
        const QList<ItemPlanning>& items = w->Planning->Items();
        for (int k = 0; k < items.size(); ++k)
            if (items[k].cle == cle && items[k].debut == debut) {
                QTest::mouseClick(w->Planning, Qt::LeftButton, {}, w->Planning->RectItem(k).center());
                return;
            }
        ADD_FAILURE() << "no item " << cle.toStdString();
    }
};

// A confirmed dialog on the row: the client, the service and its price.
bool remplir(TMdPlanning& md, SaisieRendezVous&) {
    TDataSet& ds = *md.TblPlanning;
    ds.FieldByName(QStringLiteral("CLI_CODE")).SetAsString(QStringLiteral("CL001"));
    ds.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("AIDE"));
    ds.FieldByName(QStringLiteral("INT_CODE")).SetAsString(QStringLiteral("IN001"));
    ds.FieldByName(QStringLiteral("ART_TARIF")).SetAsFloat(24);
    return true;
}

} // namespace

TEST(FenetrePlanning, AddingFromASelectionProposesItsDayAndTimes) {
    Planificateur p;
    p.ouvrir();
    EXPECT_EQ(p.w->Planning->Premier(), QDate(2024, 3, 11));
    EXPECT_EQ(p.w->Planning->Jours(), 7);
    // Wednesday 13 March, 9:00 to 10:30
    p.w->Planning->SelectionnerCellules(QDate(2024, 3, 13), 18, 20);
    p.w->ActAjouter->trigger();
    ASSERT_TRUE(p.propose);
    EXPECT_EQ(p.propose->date, QDate(2024, 3, 13));
    EXPECT_EQ(p.propose->debut, QTime(9, 0));
    EXPECT_EQ(p.propose->fin, QTime(10, 30));
    EXPECT_EQ(Planificateur::lignes(), 0); // cancelled: nothing
    p.reponse = remplir;
    p.w->ActAjouter->trigger();
    EXPECT_EQ(Planificateur::lignes(), 1);
    EXPECT_EQ(PlanningBase::valeur("SELECT STARTTIME FROM PLANNING").toDateTime().time(), QTime(9, 0));
    ASSERT_EQ(p.w->Planning->Items().size(), 1);
    EXPECT_EQ(p.w->Planning->Items()[0].sujet, QStringLiteral("Aide à domicile"));
}

TEST(FenetrePlanning, TheFirstOfTwoOccurrencesDetachedOrNot) {
    Planificateur p;
    const QString serie =
        PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(11, 3, 10), 60, 30,
                                 QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20240318T000000;BYDAY=MO"));
    p.ouvrir();
    // cancelled: the series stays as it was, no exception added
    p.cliquer(serie, PlanningBase::le(11, 3, 10));
    MessageSeam::queueChoix(1);
    p.w->ActModifier->trigger();
    EXPECT_EQ(PlanningBase::lire(serie).recurrence,
              QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20240318T000000;BYDAY=MO"));
    EXPECT_EQ(Planificateur::lignes(), 1);
    // confirmed: the series starts at its second occurrence, the detached one keeps its date
    p.reponse = [](TMdPlanning&, SaisieRendezVous&) { return true; };
    p.cliquer(serie, PlanningBase::le(11, 3, 10));
    MessageSeam::queueChoix(1);
    p.w->ActModifier->trigger();
    EXPECT_EQ(PlanningBase::lire(serie).debut, PlanningBase::le(18, 3, 10));
    EXPECT_EQ(PlanningBase::compter(
                  "SELECT COUNT(*) FROM PLANNING WHERE RECURRENCY IS NULL AND STARTTIME = '2024-03-11 10:00' "
                  "AND CLI_CODE = 'CL001'"),
              1);
}

TEST(FenetrePlanning, ZeroLengthRowsGoAndTheItemsDeleteButtonDeletes) {
    Planificateur p;
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(12, 3, 9), 0, 20);
    const QString seul = PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(14, 3, 15), 60, 20);
    p.ouvrir();
    EXPECT_EQ(Planificateur::lignes(), 1);
    ASSERT_EQ(p.w->Planning->Items().size(), 1);
    // the item's delete button asks, then deletes
    MessageSeam::queueAnswer(true);
    QTest::mouseClick(p.w->Planning, Qt::LeftButton, {}, p.w->Planning->RectSuppression(0).center());
    EXPECT_TRUE(shownContains(Kind::InfoAsk, kQuestionSupprimerRendezVous));
    EXPECT_EQ(Planificateur::lignes(), 0);
    EXPECT_TRUE(p.w->Planning->Items().isEmpty());
    // nothing selected: the refusal names the button
    MessageSeam::clear();
    p.w->ActModifier->trigger();
    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{MessageSelectionRendezVous(QStringLiteral("Modifier"))});
    (void)seul;
}

TEST(FenetrePlanning, TheDialogChecksAndWritesItsRule) {
    PlanningBase b;
    ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('CL001', '4 rue Haute', "
                "'69001', 'LYON')");
    EnregistrerAidesClientSAP();
    const auto sansAide = qScopeGuard([] { EnregistrerOuvreur(Ouvreurs::AideClientSAP, Ouvreur{}); });
    TMdPlanning md;
    md.OuvrirPlanning();
    md.NouveauRendezVous();
    TFrmRendezVousSimple d(md, {QDate(2024, 4, 16), QTime(9, 0), QTime(10, 0)});
    Pilote p{&d};
    d.ActSauvegarder->trigger();
    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{kMessageClientRendezVous});
    // the client chosen in the immediate advance's look-up of every client
    inNextModal([](QWidget* w) {
        auto* aide = qobject_cast<TFrmAideClientSAP*>(w);
        ASSERT_TRUE(aide);
        ASSERT_TRUE(aide->QrSelect->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("CL001")));
        aide->ActValider->trigger();
    });
    ASSERT_TRUE(p.w<QPushButton>("BtnSelectClient")->isEnabled());
    p.w<QPushButton>("BtnSelectClient")->click();
    EXPECT_EQ(md.TblPlanning->FieldByName(QStringLiteral("CLI_CODE")).AsString(), QStringLiteral("CL001"));
    EXPECT_EQ(p.w<QLabel>("LblNomClient")->text(), QStringLiteral("Martin Anne"));
    EXPECT_EQ(p.w<QLabel>("LblAdresseLig1")->text(), QStringLiteral("4 rue Haute"));
    MessageSeam::clear();
    d.ActSauvegarder->trigger();
    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{kMessagePrestationRendezVous});
    d.PrestationChoisie(QStringLiteral("AIDE"), QStringLiteral("Aide à domicile"), QStringLiteral("IN001"),
                        0);
    // monthly, the third Tuesday
    d.Freq->setCurrentIndex(3);
    emit d.Freq->activated(3);
    p.w<QRadioButton>("RbPremier")->click();
    EXPECT_EQ(p.w<QLabel>("LblTypeRepetition")->text(), QStringLiteral("A lieu le troisième mardi"));
    p.w<QCheckBox>("rUntilDateMA")->setChecked(false);
    MessageSeam::clear();
    d.ActSauvegarder->trigger();
    EXPECT_TRUE(shownTexts(Kind::Erreur).isEmpty()) << shownTexts(Kind::Erreur).join(';').toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(md.TblPlanning->FieldByName(QStringLiteral("RECURRENCY")).AsString(),
              QStringLiteral("RRULE:FREQ=MONTHLY;BYDAY=3TU"));
    EXPECT_DOUBLE_EQ(md.TblPlanning->FieldByName(QStringLiteral("ART_TARIF")).AsFloat(), 0); // 0 is a price
    md.AnnulerPlanning();
}

TEST(FenetrePlanning, ThePeriodIsOneMonthOfDays) {
    PlanningBase b;
    ScopedMember<QDateTime> janvier{AppContext.fixedNow, QDateTime(QDate(2024, 1, 10), QTime(9, 0), Qt::UTC)};
    TFrmSelFacturationRdV d;
    d.ActValiderExecute();
    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{kMessageAucunePeriode});
    d.CbxMoisPrecedent->setChecked(true);
    EXPECT_EQ(d.Periode().debut, QDate(2023, 12, 1));
    EXPECT_EQ(d.Periode().fin, QDate(2023, 12, 31));
    EXPECT_FALSE(d.EdDate->isEnabled());
    d.CbxAutre->setChecked(true);
    EXPECT_FALSE(d.CbxMoisPrecedent->isChecked());
    EXPECT_TRUE(d.EdDate->isEnabled());
    d.EdDate->setDate(QDate(2024, 3, 25));
    d.EdDateFin->setDate(QDate(2024, 4, 5));
    MessageSeam::clear();
    d.ActValiderExecute();
    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{kMessageMoisPeriode});
    d.EdDate->setDate(QDate(2024, 3, 20));
    d.EdDateFin->setDate(QDate(2024, 3, 10));
    MessageSeam::clear();
    d.ActValiderExecute();
    EXPECT_EQ(shownTexts(Kind::Erreur), QStringList{kMessageOrdrePeriode});
    d.EdDateFin->setDate(QDate(2024, 3, 20));
    MessageSeam::clear();
    d.ActValiderExecute();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(FenetrePlanning, TheServicePickerListsATariffALineAndMatchesAQuoteAsItself) {
    PlanningBase b;
    for (int t = 1; t <= 3; ++t)
        ExecuterSql(
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT) "
            "VALUES ('AIDE', :T, :L, :P, 'F')",
            {{"T", t}, {"L", QStringLiteral("Tarif %1").arg(t)}, {"P", 20.0 + t}});
    ExecuterSql("UPDATE ARTICLES SET ART_LIBCOURT = 'Repas d''O''Brien' WHERE ART_CODE = 'MENAGE'");
    TFrmAidePrestation d;
    EXPECT_EQ(d.QrSelect->RecordCount(), 4); // three tariffs of AIDE, MENAGE without any
    d.QrSelect->First();
    d.QrSelect->Next();
    EXPECT_EQ(d.Ligne().tarif, 2);
    EXPECT_DOUBLE_EQ(d.Ligne().prix, 22);
    EXPECT_EQ(d.Ligne().intervenant, QStringLiteral("IN001"));
    d.EdRechLibelle->setText(QStringLiteral("d'o'b"));
    ASSERT_EQ(d.QrSelect->RecordCount(), 1);
    EXPECT_EQ(d.Ligne().code, QStringLiteral("MENAGE"));
    EXPECT_EQ(d.Ligne().tarif, 0);
    d.RbInactifs->setChecked(true);
    EXPECT_EQ(d.QrSelect->RecordCount(), 0);
}

TEST(FenetrePlanning, TheReviewSelectsRowByRowOrAll) {
    PlanningBase b;
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(4, 3, 10), 60, 30);
    PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(5, 3, 10), 60, 30);
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    TFrmSAPDataFact w(PlanningBase::mars(), b.dialogues);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Facturation depuis le planning"));
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Aucun"));
    EXPECT_EQ(w.QrSAPDataFactTemp->RecordCount(), 2);
    EXPECT_EQ(w.DbgListe->model()->rowCount(), 2);
    w.BasculerLigne();
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Tous"));
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE SELECTION = 'F'"), 1);
    w.BtnTous->click();
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE SELECTION = 'T'"), 2);
    w.BtnTous->click();
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE SELECTION = 'T'"), 0);

    // the list: a client's heading, its rows, the selected rows' sums only
    w.BtnSelection->click(); // Bernard, first by name, selected again
    TFrmEListeRevue liste(nullptr, QDate(2024, 3, 1), QDate(2024, 3, 31));
    const rpt::PreparedReport& p = liste.frxListe->prepare();
    ASSERT_EQ(p.pageCount(), 1);
    const rpt::PreparedPage& page = p.pages[0];
    EXPECT_EQ(page.texts(QStringLiteral("LblPeriode")), QStringList{"Période : 01/03/2024 au 31/03/2024"});
    EXPECT_EQ(page.texts(QStringLiteral("MemoClient")),
              (QStringList{"Client : Bernard Paul", "Client : Martin Anne"}));
    EXPECT_EQ(page.texts(QStringLiteral("MemoDebut")), (QStringList{"05/03/2024 10:00", "04/03/2024 10:00"}));
    EXPECT_EQ(page.texts(QStringLiteral("MemoSelection")), (QStringList{"X", ""}));
    EXPECT_EQ(page.texts(QStringLiteral("SumTOTAL_TTC_EDTClient")), (QStringList{"30,00", "0,00"}));
    EXPECT_EQ(page.texts(QStringLiteral("SumINT_DUREE_EDTPeriode")), QStringList{"1,00"});
    EXPECT_EQ(page.texts(QStringLiteral("SysPage")), QStringList{"Made with love by Brevalis - Page 1"});
    // "IMPRIMER" previews it, the current row kept
    ASSERT_TRUE(w.ActImprimer->isEnabled());
    w.QrSAPDataFactTemp->Last();
    bool vu = false;
    inNextModal([&](QWidget* d) {
        vu = d->windowTitle().contains(QStringLiteral("Prévisualisation")) || d->isVisible();
        d->close();
    });
    w.ActImprimer->trigger();
    EXPECT_TRUE(vu);
    EXPECT_EQ(w.QrSAPDataFactTemp->FieldByName(QStringLiteral("CLI_CODE")).AsString(),
              QStringLiteral("CL001"));
}
