#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include "sales/core/FusionDocuments.h"

class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;

// The quotes (TFrmSelDevisFusion) or customer orders (TFrmSelBdCFusion) of one client, listed
// in the central module's CdsListeDevis, to tick and merge into one new invoice. The two windows
// are one class; SorteFusion holds what tells them apart.
class TFrmSelDevisFusion : public TForm {
    Q_OBJECT
public:
    TFrmSelDevisFusion(const SorteFusion& sorte, QWidget* parent = nullptr);

    QTableView* DbgListe;
    BoutonsNavigation Navigation;
    QPushButton* BtnSelUn;
    QPushButton* BtnTous;
    QPushButton* BtnOk;
    QPushButton* BtnAnnuler;
    QLabel* LblNotice;

    void BtnSelUnClick();
    void BtnTousClick();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    const SorteFusion& sorte_;
    TClientDataSet* liste_;
};

// The order window is the quote window with the orders' texts and rules.
class TFrmSelBdCFusion : public TFrmSelDevisFusion {
    Q_OBJECT
public:
    explicit TFrmSelBdCFusion(QWidget* parent = nullptr) : TFrmSelDevisFusion(SorteFusionBdC(), parent) {}
};
