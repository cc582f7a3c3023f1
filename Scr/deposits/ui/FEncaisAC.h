#pragma once
#include "common/ui/Form.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TEncaissementAcompte;
class TSDataSource;
class TSDBLookupComboBox;
class TSQuery;

// "Encaisser le paiement de l'acompte": the payment of one deposit on the central module's
// pending receipt (CdsRecette, prepared by TMdFactures::ReglerAcompte), with the client's open
// credit notes to deduct; "Encaisser" records it in one transaction.
class TFrmEncaisAC : public TForm {
    Q_OBJECT
public:
    TFrmEncaisAC(TClientDataSet& recette, TClientDataSet& avoirs, bool seul, QWidget* parent = nullptr);
    ~TFrmEncaisAC() override;

    QLabel* LblClient;
    QLabel* LblFacture;
    QLabel* LblReference;
    QLabel* LblNature;
    QLabel* LblMntFacture;
    QLabel* LblMntAcompte;
    QLabel* LblAcompteRegle;
    QLabel* LblPaiementPartiel;
    QLabel* LblAvoirClient;
    QLabel* LblReste;
    TDBPlannerDatePicker* EdDatePaiement;
    TSDBLookupComboBox* EdModePaiement;
    TSDBLookupComboBox* EdBanque;
    QPushButton* BtnAjoutBanque;
    TDBAdvEdit* EdRcMontant;
    QTableView* DbgAvoir;
    QPushButton* BtnSelUn;
    QPushButton* BtnTous;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;

    double MontantEncaisse() const { return encaisse_; }
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnSelUnClick();
    void BtnTousClick();
    void BtnAjoutBanqueClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afficherMontants();

    std::unique_ptr<TEncaissementAcompte> enc_;
    TClientDataSet& recette_;
    TClientDataSet& avoirs_;
    TSDataSource* dsRecette_;
    TSDataSource* dsAvoir_;
    TSQuery* QrTypePaiement;
    TSQuery* QrBanque;
    double encaisse_ = 0;
    bool prepare_ = false;
};

// The window shown modally on the pending deposit receipt: the amount cashed, 0 when cancelled.
double EncaisserAcompte(bool seul, QWidget* parent = nullptr);
