#pragma once
#include "payments/ui/FenetreEncaissement.h"

#include <memory>

class QLabel;
class QTableView;
class TClientDataSet;
class TDBAdvEdit;
class TEncaissementAcompte;

// "Encaisser le paiement de l'acompte": the payment of one deposit on the central module's
// pending receipt (CdsRecette, prepared by TMdFactures::ReglerAcompte), with the client's open
// credit notes to deduct; "Encaisser" records it in one transaction.
class TFrmEncaisAC : public TFrmEncaissementBase {
    Q_OBJECT
public:
    TFrmEncaisAC(TClientDataSet& recette, TClientDataSet& avoirs, bool seul, QWidget* parent = nullptr);
    ~TFrmEncaisAC() override;

    QLabel* LblAcompteRegle;
    QLabel* LblPaiementPartiel;
    QLabel* LblAvoirClient;
    TDBAdvEdit* EdRcMontant;
    QTableView* DbgAvoir;

    void BtnEnregistrerClick() override;
    void BtnAnnulerClick() override;

protected:
    void PreparerEncaissement() override;
    bool AvoirsSelectionnables() const override;
    void afficherMontants() override;

private:
    std::unique_ptr<TEncaissementAcompte> enc_;
};

// The window shown modally on the pending deposit receipt: the amount cashed, 0 when cancelled.
double EncaisserAcompte(bool seul, QWidget* parent = nullptr);
