#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>

class ActionsListe;
class QAction;
class QPushButton;
class QTableView;
class TFrmAjoutModEx;
class TMdExercice;

// "Exercices comptable": the accounting periods, newest first, created and modified through the
// period dialog. It cannot be closed while no period is open.
class TFrmExercices : public TForm {
    Q_OBJECT
public:
    explicit TFrmExercices(QWidget* parent = nullptr);
    ~TFrmExercices() override;

    TMdExercice* MdExercice() const { return md_; }

    QTableView* DbgExercice = nullptr;
    BoutonsNavigation Navigation;
    QPushButton* BtnCreer;
    QPushButton* BtnModifier;
    QPushButton* BtnCloturer;
    QPushButton* BtnGenerer;
    QPushButton* BtnFermer;
    QAction* ActCreer;
    QAction* ActModifier;
    QAction* ActCloturer;

    void ActCreerExecute();
    void ActModifierExecute();
    void DbgExerciceDblClick();
    // "Clôturer Exercice" (Ctrl+C) on an open period; "Générer Documents" on a closed one.
    void ActCloturerExecute();
    void BtnGenererDocumentsClick();
    // The buttons by the list and the period it is on.
    void EtatBoutons();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ouvrirPeriode();
    void travailCloture(bool cloturer);

    ActionsListe* actions_ = nullptr;
    TMdExercice* md_;
    QPointer<TFrmAjoutModEx> FrmAjoutModEx;
};
