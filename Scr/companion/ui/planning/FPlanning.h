#pragma once
#include "companion/core/planning/FacturationPlanning.h"
#include "companion/core/planning/MPlanning.h"
#include "companion/ui/FAjoutDataRef.h"
#include "companion/ui/planning/SaisieRendezVous.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QScrollArea;
class TGrillePlanning;

namespace sap {

// The appointment planner "Planning de mon activité": the week or the day of the appointments of
// PLANNING, a calendar, and the actions to add, change, delete, export and invoice them. It stays
// open beside the main window (not modal, maximised) and owns the planning data module.
class TFrmPlanning : public TFenetreCompagnon {
    Q_OBJECT
public:
    explicit TFrmPlanning(QWidget* parent = nullptr);
    ~TFrmPlanning() override;

    QAction* ActAjouter = nullptr;
    QAction* ActModifier = nullptr;
    QAction* ActSupprimer = nullptr;
    QAction* ActExporter = nullptr;
    QAction* ActFacturer = nullptr;
    QAction* ActFermer = nullptr;
    TGrillePlanning* Planning = nullptr;
    QScrollArea* ZonePlanning = nullptr;
    QCalendarWidget* PlannerCalendar = nullptr;
    QLabel* LblDateDuJour = nullptr;
    QPushButton* BtnVueSemaine = nullptr;
    QPushButton* BtnVueJour = nullptr;
    QPushButton* BtnVueMois = nullptr;
    QPushButton* BtnVueRessource = nullptr;

    TMdPlanning& Module() { return *md_; }
    // The first and last day of the period chosen for invoicing.
    QDate wDateDeb, wDateFin;

    // The dialogs the window runs: the appointment dialog and the invoicing's own; the real ones
    // unless a test sets them.
    DialogueRendezVous Dialogue;
    DialoguesFacturationPlanning Facturation;

    void VueSemaine();
    void VueJour();
    void AllerAu(const QDate& jour);
    // Reads the rows of the days shown and draws them again.
    void Actualiser();
    // The appointment dialog on the current row, saved or cancelled; false when cancelled.
    bool CreationRdvSimple(bool creation, const QDateTime& debut = {}, const QDateTime& fin = {});
    void CoherencePlanning();

    void ActAjouterExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();
    void ActExporterExecute();
    void ActFacturerExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The selected item's row made current in TblPlanning; the item.
    std::optional<ItemPlanning> courant();
    void deplacer(const ItemPlanning& item, const QDateTime& debut, const QDateTime& fin);
    void ombrer(bool oui);

    TMdPlanning* md_;
    bool semaine_ = true;
    bool ouvert_ = false;
};

// Registers the planner's opener (one window at a time, maximised, beside the main window) and
// its export's.
void InstallerFenetresPlanning();
inline QPointer<TFrmPlanning> FrmPlanning;

// The texts of the planner's refusals.
QString MessageSelectionRendezVous(const QString& bouton);
inline const QString kQuestionModifierSerie =
    QStringLiteral("Voulez-vous modifier la série ou seulement ce rendez-vous ?");
inline const QString kQuestionSupprimerSerie =
    QStringLiteral("Voulez-vous supprimer la série ou seulement ce rendez-vous ?");
inline const QString kQuestionSupprimerRendezVous =
    QStringLiteral("Voulez-vous supprimer ce rendez-vous du planning ?");

} // namespace sap
