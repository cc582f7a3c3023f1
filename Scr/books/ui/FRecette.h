#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>

class ActionsListe;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TFrmAjoutModRec;
class TMdRecette;
class TPlannerDatePicker;

// "Recettes": the revenue book over a date range, its total with the initial turnover of the
// range, the receipts entered by hand (created, modified, deleted), the ticks of the rows
// reconciled with the bank, and the printed book.
class TFrmRecette : public TForm {
    Q_OBJECT
public:
    explicit TFrmRecette(QWidget* parent = nullptr);
    ~TFrmRecette() override;

    TMdRecette* MdRecette() const { return md_; }

    QComboBox* EdEntite;
    QLabel* LblEntite;
    TPlannerDatePicker* EdDateDebut;
    TPlannerDatePicker* EdDateFin;
    TAdvEdit* EdRechRef;
    QPushButton* BtnRechercher;
    QCheckBox* CbxHorsDebours;
    QTableView* DbgRecette;
    QLabel* LblTotal;
    QLabel* LblMontantInit;
    QPushButton* BtnStatistiques;
    QPushButton* BtnSupprimer;
    QPushButton* BtnNumeriser;
    QPushButton* BtnRattacher;
    QPushButton* BtnVisuDoc;
    QPushButton* BtnImprimer;
    QPushButton* BtnPointer;
    BoutonsNavigation Navigation;
    QPushButton* BtnCreer;
    QPushButton* BtnModifier;
    QPushButton* BtnFermer;
    QAction* ActCreer;
    QAction* ActModifier;
    QAction* ActSupprimer;

    void BtnRechercherClick();
    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();
    void BtnPointerClick();
    void BtnStatistiquesClick();
    void BtnImprimerClick();
    // Loads the book of the range, entity, search and disbursement choice shown.
    void ChargerRecettes();
    void MajBoutons();
    void MajNavigation();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void ouvrirSaisie(bool creation);
    ActionsListe* actions_ = nullptr;
    TMdRecette* md_;
    QPointer<TFrmAjoutModRec> FrmAjoutModRec;
};
