#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include "sales/core/FusionDocuments.h"

class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSource;

// The quotes (TFrmSelDevisFusion) or customer orders (TFrmSelBdCFusion) of one client, listed
// in the central module's CdsListeDevis, to tick and merge into one new invoice. The two windows
// are one class; SorteFusion holds what tells them apart.
class TFrmSelDevisFusion : public TForm {
    Q_OBJECT
public:
    // liste: the central module's CdsListeDevis, which the main menu filled, with its source.
    TFrmSelDevisFusion(const SorteFusion& sorte, TClientDataSet& liste, TDataSource& source,
                       QWidget* parent = nullptr);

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
    TFrmSelBdCFusion(TClientDataSet& liste, TDataSource& source, QWidget* parent = nullptr)
        : TFrmSelDevisFusion(SorteFusionBdC(), liste, source, parent) {}
};
