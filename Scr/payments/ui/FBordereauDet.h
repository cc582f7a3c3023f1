#pragma once
#include "common/ui/Form.h"

#include <array>

class QLabel;
class QPushButton;
class QToolButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdBordereau;
class TRadioGroup;
class TSDBLookupComboBox;

// "Borderau de remise de chèques": one slip, the row its list put in insert (creation) or edit:
// the treasury post credited and its bank details, the date, the number, twenty cheque lines in
// two columns with their invoice picker, the count and the total. "Enregistrer" saves and stays,
// "Imprimer" saves what is pending then shows the printed slip; what is not saved goes when the
// window closes.
class TFrmBordereauDet : public TForm {
    Q_OBJECT
public:
    TFrmBordereauDet(TMdBordereau& md, bool creation, QWidget* parent = nullptr);
    ~TFrmBordereauDet() override;

    TSDBLookupComboBox* CbPoste;
    QLabel* DbRbaLib;
    TDBPlannerDatePicker* DtpDateRemise;
    QLabel* DbId;
    QLabel* DbRbaBanque;
    QLabel* DbRbaGuichet;
    QLabel* DbRbaCompte;
    QLabel* DbRbaCleRib;
    QLabel* DbRbaIban;
    QLabel* DbRbaBic;
    QLabel* DbNbrCheque;
    TRadioGroup* RgImpRibIban;
    struct Ligne {
        TSDBLookupComboBox* banque = nullptr;
        TDBAdvEdit* emetteur = nullptr;
        TDBAdvEdit* montant = nullptr;
        TDBAdvEdit* facture = nullptr;
        QToolButton* aide = nullptr;
    };
    std::array<Ligne, 20> Lignes;
    QLabel* DbMntRemise;
    QPushButton* BtnImprimer;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnEnregistrer;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();
    void BtnImprimerClick();
    // The "?" of line n (1 to 20): the invoice chosen fills the line's drawer, invoice and amount.
    void BtnFactureClick(int n);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void MontrerControle(const QString& nom);
    // Changes typed and not saved: asks whether to save them first; false when the window stays
    // (a save refused). "Non" lets them go with the window.
    bool quitterAvecModifications();
    bool fermetureDecidee_ = false;
    // Posts what is pending; false when a check refused it.
    bool Enregistrer();
    TMdBordereau* md_;
    bool creation_;
};
