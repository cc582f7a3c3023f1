#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdRecette;
class TSDBLookupComboBox;

// "Saisir ou modifier une recette": a receipt entered by hand, or the few things a saved receipt
// lets change (its payment, nature, bank, references, tick and entity). Opened on the book's
// current row, already inserted or in edit.
class TFrmAjoutModRec : public TForm {
    Q_OBJECT
public:
    TFrmAjoutModRec(TMdRecette& md, bool creation, QWidget* parent = nullptr);
    ~TFrmAjoutModRec() override;

    QLabel* LblDateDeb;
    QLabel* LblDateFin;
    TDBPlannerDatePicker* EdRcDate;
    TSDBLookupComboBox* EdRcTypRec;
    QPushButton* BtnAjoutDepense;
    TDBAdvEdit* EdReference;
    TSDBLookupComboBox* EdCliCode;
    QPushButton* BtnAideClient;
    TDBAdvEdit* EdRcNature;
    TSDBLookupComboBox* EdRbaNom;
    QPushButton* BtnAjoutBanque;
    TSDBLookupComboBox* EdModePaiement;
    QPushButton* BtnAjoutModPaiement;
    TDBAdvEdit* EdReferencePAi;
    TDBAdvEdit* EdRcMontant;
    QCheckBox* CbxPointe;
    QCheckBox* CbxEntite;
    TDBAdvEdit* EdAideEntite;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnEnregistrer;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnAideClientClick();
    void BtnAjoutDepenseClick();
    void CbxEntiteClick();
    // Which controls the mode and the tick leave usable.
    void MajSaisie();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TMdRecette* md_;
    bool creation_;
    bool enregistre_ = false;
};
