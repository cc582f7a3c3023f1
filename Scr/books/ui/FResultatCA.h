#pragma once
#include "books/core/ChiffreAffaires.h"
#include "common/ui/FSelection.h"
#include "common/ui/Navigation.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSource;

// The period of the cashed turnover by month: "Valider" checks it, computes each month it
// touches, whole, and shows them (TFrmResultatCA); the dialog closes after.
class TFrmSelectionCA : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelectionCA(QWidget* parent = nullptr);

protected:
    void BtnOuiClick() override;
};

// "Résultat CA sur la période sélectionnée": one row per month, goods, services and total, the
// three totals under the grid, the four navigation buttons and "Fermer".
class TFrmResultatCA : public TForm {
    Q_OBJECT
public:
    TFrmResultatCA(const QList<CAMois>& mois, const QDate& debut, const QDate& fin, QWidget* parent = nullptr);
    ~TFrmResultatCA() override;
    TClientDataSet& CdsChrgImp() const { return *cds_; }
    QTableView* DbgCA;
    QLabel* LblTotalBiens;
    QLabel* LblTotalServ;
    QLabel* LblTotal;
    BoutonsNavigation Navigation;
    QPushButton* BtnFermer;

private:
    std::unique_ptr<TClientDataSet> cds_;
    TDataSource* ds_;
};
