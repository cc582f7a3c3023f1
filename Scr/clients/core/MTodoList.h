#pragma once
#include "settings/core/MReference.h"

// The boxes of the task entry that a refused task focuses.
inline const QString kEdDateEcheanceTache = QStringLiteral("EdDateEcheance");
inline const QString kEdSujetTache = QStringLiteral("EdSujet");
inline const QString kEdDetailTache = QStringLiteral("EdDetail");
inline const QString kCbStatutTache = QStringLiteral("CbStatut");
inline const QString kEdDateFinTache = QStringLiteral("EdDateFin");

// The status of a finished task, and the one an unfinished task gets back.
inline constexpr int kStatutTermine = 3;
inline constexpr int kStatutEnCours = 2;

// The user's tasks (NOTES, TMdTodoList) by due date, with their priority and status labels. A new
// task takes the next task number on seven digits, priority 2, status 0, not finished; a number
// another workstation took meanwhile gives the task the next one. Each change is written at once.
class TMdTodoList : public TMdReference {
    Q_OBJECT
public:
    explicit TMdTodoList(QObject* parent = nullptr);

    TSQuery* QrNotes;    // the tasks, with LIB_PRIORITE and LIB_STATUT
    TSQuery* QrStatut;   // STATUT by ID
    TSQuery* QrPriorite; // PRIORITE by ID
    TSDataSource* DsStatut;
    TSDataSource* DsPriorite;

    // The checks of a task before its post, in their order (dates compared by day).
    Controle Controler(TDataSet& ds) override;
    // A new task's number is drawn again as it is written.
    void ControleAccepte(TDataSet& ds) override;
    // "Terminé" ticked or unticked: the status follows (3; from 3 back to 2), the end date goes
    // when unticked.
    void CocherTerminee(bool terminee);
    // A status chosen: the finished flag follows it, the end date goes with it.
    void ChoisirStatut(int statut);
    // Deletes the current task and writes the deletion.
    void Supprimer();

protected:
    void Ecrire() override;

private:
    bool numeroPris_ = false;     // the last write met the task's number taken
    bool renumerotation_ = false; // the pending task is being given another number
};

// The number of a task as stored: the number on seven digits, zero-filled.
QString NumeroTache(int numero);
