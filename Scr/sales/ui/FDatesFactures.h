#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include "sales/ui/ListeFacturesPeriode.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TPlannerDatePicker;
class TSDataSource;
class TSQuery;

// "Sélection des factures entre 2 dates": the invoices and credit notes dated in a period (or paid
// in it, when asked), filtered by state and entity, printed as the report "DF" where it is
// registered and exported to a workbook with its log. The window changes no document.
class TFrmDatesFactures : public TForm {
    Q_OBJECT
public:
    explicit TFrmDatesFactures(QWidget* parent = nullptr);
    ~TFrmDatesFactures() override;

    void BtnRechercherClick();
    void BtnExportClick();
    void BtnImprimerClick();
    void BtnFermerClick();
    // The list again with the boxes and the pickers' dates as they stand (no date check).
    void Filtrer();

    TSQuery* TblFactures = nullptr;
    TPlannerDatePicker* EdDateDebut = nullptr;
    TPlannerDatePicker* EdDateFin = nullptr;
    QCheckBox* CbxToutesLesFactures = nullptr;
    QCheckBox* CbxFacturesReglees = nullptr;
    QCheckBox* CbxFacturesValidees = nullptr;
    QCheckBox* CbxFacturesAnnulees = nullptr;
    QCheckBox* CbxFacturesNonReglees = nullptr;
    QCheckBox* CbxFacturesRegleesPeriode = nullptr;
    QLabel* LblEntite = nullptr;
    QComboBox* EdEntite = nullptr;
    QTableView* DbgFD = nullptr;
    QPushButton* BtnRechercher = nullptr;
    QPushButton* BtnExport = nullptr;
    QLabel* LblExport = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QLabel* LblImprimer = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void MajBoutons();
    QDate dateDe(TPlannerDatePicker* p) const;

    TSDataSource* source_ = nullptr;
    std::unique_ptr<ListeFacturesPeriode::CasesEtat> cases_;
    bool montree_ = false;
};
