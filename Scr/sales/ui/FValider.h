#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TDataSet;
class TDataSource;

// "Validation de factures": the draft invoices of the current fiscal year listed by the main
// window in the central module's CdsFactValid, ticked one by one ("Sélection") or all ("Tous"),
// then validated with their stock out by "Lancer", each in its own transaction. TFrmDeValider
// is the same window on the validated invoices with nothing paid, made drafts again.
class TFrmValider : public TForm {
    Q_OBJECT
public:
    // liste: CdsFactValid, filled for the entity of the main window.
    explicit TFrmValider(TDataSet& liste, QWidget* parent = nullptr);

    void BtnSelUnClick();
    void BtnTousClick();
    void ActCreerExecute(); // "Lancer"
    void EdEntiteChange();
    void BtnFermerClick();

    QLabel* LblTitre = nullptr;
    QWidget* PnlEntite = nullptr;
    QLabel* LblEntite = nullptr;
    QComboBox* EdEntite = nullptr;
    QTableView* DbgExercice = nullptr;
    QPushButton* BtnSelUn = nullptr;
    QPushButton* BtnTous = nullptr;
    QPushButton* BtnNouveau = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

protected:
    TFrmValider(TDataSet& liste, bool devalider, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

private:
    void MajNavigation();
    void MajTous();
    // The list read again for the entity shown; false when it is empty.
    bool Recharger();

    TDataSet* liste_;
    TDataSource* source_;
    bool devalider_;
    bool traitees_ = false; // at least one invoice validated (or made a draft) here
    bool fermee_ = false;
};

// "Dé-validation des factures (aucun encaissement perçu sur ces factures)".
class TFrmDeValider : public TFrmValider {
    Q_OBJECT
public:
    explicit TFrmDeValider(TDataSet& liste, QWidget* parent = nullptr);
};
