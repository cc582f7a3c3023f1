#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TMdBordereau;

// "Bordereaux de remise de chèques": the cheque remittance slips, newest first, created and
// modified in the slip window (TFrmBordereauDet) and deleted at once after the optional question.
class TFrmBordereau : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmBordereau(QWidget* parent = nullptr);
    TMdBordereau* Module() const { return md_; }

    QPointer<QDialog> FrmBordereauDet;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmBordereau(TMdBordereau* md, QWidget* parent);
    void OuvrirBordereau(bool creation);
    TMdBordereau* md_;
};
