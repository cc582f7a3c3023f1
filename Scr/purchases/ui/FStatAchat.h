#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class THTMLabel;

// "Sélectionner les postes à visualiser": the expense statistics of every fiscal year, by expense
// type and supplier ("Tous" or one), with or without the subtotals of each fiscal year.
class TFrmStatAchat : public TForm {
    Q_OBJECT
public:
    explicit TFrmStatAchat(QWidget* parent = nullptr);

    THTMLabel* HTMLabel1;
    QComboBox* CbPosteDepense;
    QComboBox* CbFournisseur;
    QCheckBox* CbxSousTotal;
    QPushButton* BtnOui;
    QPushButton* BtnFermer;

    void BtnOuiClick();

protected:
    void showEvent(class QShowEvent* e) override;
};

// Opens the statistics window modally.
void AfficherStatAchat(QWidget* parent);
