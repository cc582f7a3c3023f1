/*
 * Declares two Qt windows for the user's tasks, a list and an entry form, which both work on a
 * TMdTodoList. The list gives its module out through Module(), and the form takes one by
 * reference, so that module has to outlive the form. Buttons and controls are public pointers,
 * null until they are created.
 */
#pragma once
#include "common/ui/Form.h"

class ActionsListe;
class QCheckBox;
class QPushButton;
class QTableView;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TDataSource;
class TMdTodoList;
class TSDBLookupComboBox;
class TSDBText;

// "Liste des tâches": the user's tasks by due date, their finished flag, dates, subject, detail,
// priority and status.
class TFrmTodoList : public TForm {
    Q_OBJECT
public:
    explicit TFrmTodoList(QWidget* parent = nullptr);
    TMdTodoList* Module() const { return md_; }

    QTableView* GrdTaches = nullptr;
    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnFermer = nullptr;

    void Recharger();
    void EtatBoutons();
    void BtnCreerClick();
    void BtnModifierClick();
    void BtnSupprimerClick();

protected:
    // Qt sends a show event each time the window is shown, not just the first time, so anything
    // done here has to bear being repeated or be guarded by a flag.
    void showEvent(QShowEvent* e) override;

private:
    void saisir();
    TMdTodoList* md_;
    ActionsListe* actions_ = nullptr;
    bool ouvert_ = false;
};

// "Ajout/Modification d'une tâche": the task the list put in insert or edit state.
class TFrmAjoutModTodoList : public TForm {
    Q_OBJECT
public:
    explicit TFrmAjoutModTodoList(TMdTodoList& md, QWidget* parent = nullptr);
    ~TFrmAjoutModTodoList() override;

    TSDBText* DBTxtNumero = nullptr;
    TSDBText* DBTxtDateCreation = nullptr;
    TDBPlannerDatePicker* EdDateEcheance = nullptr;
    TDBAdvEdit* EdSujet = nullptr;
    TDBAdvEdit* EdDetail = nullptr;
    TSDBLookupComboBox* CbPriorite = nullptr;
    TSDBLookupComboBox* CbStatut = nullptr;
    QCheckBox* CbxTerminee = nullptr;
    TDBPlannerDatePicker* EdDateFin = nullptr;
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnEnregistrer = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* e) override;
    // QDialog's accept() and reject() both end in done(), so this one override sees a save and a
    // cancel alike, told apart by r.
    void done(int r) override;

private:
    void etatDateFin();
    TMdTodoList* md_;
    TDataSource* dsTache_;
    bool montre_ = false;
};
