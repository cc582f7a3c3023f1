#pragma once
#include "clients/ui/FicheClientPage.h"

class QCheckBox;
class QToolButton;

// "Compléments": the client's web site and activity, its phones, its discount, payment mode and
// loyalty eligibility.
class TPageClientComplements : public TPageFicheSimple {
    Q_OBJECT
public:
    explicit TPageClientComplements(IFicheClient& fiche);

    void Ouvrir() override;
    QList<QWidget*> OrdreTabulation() const override;

private:
    void BtnAjoutModePaiementClick();

    TDataSource* dsClient_;
    TDataSource* dsTel_;
    TDataSource* dsTypePaiement_;

    TDBAdvEdit* EdSiteWeb;
    TDBAdvEdit* EdActivite;
    TDBAdvEdit* EdCliPRefTel;
    TDBAdvEdit* EdCliTel;
    TDBAdvEdit* EdPrefPort;
    TDBAdvEdit* EdCliPort;
    TDBAdvEdit* EdCliPRefFax;
    TDBAdvEdit* EdCliFax;
    TDBAdvEdit* EdRemise;
    TSDBLookupComboBox* EdModePaiement;
    QToolButton* BtnAjoutModePaiement;
    QCheckBox* CbxPrgFidelite;
};
