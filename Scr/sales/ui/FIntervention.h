#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QPushButton;
class QTableView;
class THTMLabel;
class TMdFactures;
class TDataSource;
class TSQuery;

// "Interventions": the interventions of one personal-services line billed in detail, the
// module's CdsInterventions that the line dialog has filtered on its line. One row per
// intervention: the worker (a list of the workers), the date and the duration, edited in place.
// "Valider" checks them against the line's quantity; "Annuler" (Escape) drops the row being
// typed only.
class TFrmIntervention : public TForm {
    Q_OBJECT
public:
    explicit TFrmIntervention(TMdFactures& md, QWidget* parent = nullptr);
    ~TFrmIntervention() override;

    void BtnAjouterClick();
    void BtnSupprimerClick();
    void BtnValiderClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormShow();
    void ActiverNavigation();

    TMdFactures* md_;
    TDataSource* ds_;
    TSQuery* QrIntervenants;
    TDataSource* dsIntervenants_;
    THTMLabel* LblEntete;
    THTMLabel* LblSaisie;
    QTableView* DbgFactDev;
    QPushButton* BtnAjouter;
    QPushButton* BtnSupprimer;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;
    BoutonsNavigation navigation_;
    int unite_ = 0;
    bool fin_ = false;
};

// Shows the window on the module's current line; its modal result.
int SaisieInterventions(TMdFactures& md, QWidget* parent = nullptr);
