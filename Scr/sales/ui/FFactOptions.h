#pragma once
#include "common/ui/Form.h"
#include "sales/core/ContexteDocument.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TDataSource;
class TDBAdvEdit;
class TMdFactures;

// "Options factures": the document's file fees, discount for early payment and carriage, and
// whether the global discount covers the fees and the carriage (TblFactOpt of the module the
// editor passes). Each option is offered only when its general setting is on (carriage and file
// fees also need an activity that sells goods) and the document is not open for viewing only.
// "Valider" posts the options (a rate above 100 % is refused), "Annuler" (Escape) asks and drops
// the changes, "Fermer" drops them without asking. Nothing is written to the database.
class TFrmFactOptions : public TForm, public IOptionsDocument {
    Q_OBJECT
public:
    explicit TFrmFactOptions(TMdFactures& md, QWidget* parent = nullptr);
    ~TFrmFactOptions() override;

    TDBAdvEdit* EdFraisDossier = nullptr;
    TDBAdvEdit* EdEscompte = nullptr;
    QLabel* LblMntEscompte = nullptr;
    TDBAdvEdit* EdFDP = nullptr;
    QCheckBox* CbxFDP = nullptr;
    QCheckBox* CbxFDD = nullptr;
    QLabel* LblTotal = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

    void AfficherTotalOptions(double total) override;
    void EtatOptionsChange(bool enSaisie) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void miseEnPlace();

    TMdFactures* md_;
    TDataSource* dsFactOpt_;
};

// Shows the options of the module's current document; the window's modal result.
int OuvrirOptionsFacture(TMdFactures& md, QWidget* parent = nullptr);
