#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdRetraite;

// "Paramétrage validation des trimestres de retraite": the yearly turnover validating 1 to 4
// pension quarters for the company's main activity. There is no deletion.
class TFrmRetraite : public TFrmListeAnnuelle {
    Q_OBJECT
public:
    explicit TFrmRetraite(QWidget* parent = nullptr);
    TMdRetraite* MdRetraite() const;
    QTableView* GrdRetraite;

protected:
    void OuvrirListe() override;
    void OuvrirDialogue() override;
};

extern QPointer<TFrmRetraite> FrmRetraite;
