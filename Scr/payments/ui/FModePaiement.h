#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TMdModePaiement;

// "Mode de paiement": the payment modes, created, modified and deleted (a used mode stays), and
// the bank commission of the current mode ("Commission bancaire").
class TFrmModePaiement : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmModePaiement(QWidget* parent = nullptr);
    TMdModePaiement* Module() const { return md_; }

    QPushButton* BtnCommission;
    QPointer<QDialog> FrmAjoutModPai;
    QPointer<QDialog> FrmCommissionBQE;

    void BtnCommissionClick();

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmModePaiement(TMdModePaiement* md, QWidget* parent);
    void OuvrirSaisie(int mode);
    TMdModePaiement* md_;
};
