#pragma once
#include "sales/ui/EditeurFacturePanneau.h"

class QLineEdit;
class QLabel;
struct AffichageFidelite;

// The editor's loyalty display (PnlFidelite): the client's points before the document, the
// document's and their sum, and the reward's value and unit.
class TPanneauFidelite : public TPanneauEditeur {
    Q_OBJECT
public:
    TPanneauFidelite(IEditeurFacture& editeur, QWidget* parent);

    void Afficher(const AffichageFidelite& a);

private:
    QLabel* LblPointsAcquis;
    QLineEdit* EdPointsAcquis;
    QLabel* LblPointsFacture;
    QLineEdit* EdPointsFacture;
    QLabel* LblTotalPoints;
    QLineEdit* EdTotalPoints;
    QLabel* LblRemFid;
    QLabel* LbVallRemFid;
    QLabel* LblUnitRemFid;
};
