#pragma once
#include "common/ui/Form.h"
#include "contributions/core/CombinaisonCotisations.h"

#include <QDate>

class QLabel;
class QPushButton;
class TAdvEdit;
class TPlannerDatePicker;

// "Réglement mensuel des cotisations": the amounts the program computes for a month beside the
// amounts the user paid, and the payment date; "Confirmer" records the payment of the period.
class TFrmPaiementMensuel : public TForm {
    Q_OBJECT
public:
    TFrmPaiementMensuel(QWidget* parent, const QDate& debut, const QDate& fin);

    QDate DateDebut;
    QDate DateFin;

    QLabel* LblPeriodeDu;
    QLabel* LblPeriodeAu;
    QLabel* LblCharges;
    QLabel* LblMntChrgs;
    QLabel* LblMntCFP;
    QLabel* LblMntFraisChambre;
    QLabel* LblChargesRglt;
    TAdvEdit* EdMntChrg;
    TAdvEdit* EdMntCfp;
    TAdvEdit* EdMntFC;
    TPlannerDatePicker* EdDateDebut;
    QPushButton* BtnNouveau;
    QPushButton* BtnFermer;

    void BtnNouveauClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    MontantsADeclarer montants_;
};
