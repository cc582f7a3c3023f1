#pragma once
#include "printing/ui/FEFacture.h"

// The plain layout of quotes, orders and invoices for print and preview: the lines in entry order
// (CdsLigFact on its index "Ligne").
class TFrmEFactureAE2 : public TFrmEFacture {
    Q_OBJECT
public:
    TFrmEFactureAE2(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                    TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)

        : TFrmEFacture(ClasseEdition::AE2, owner, entete, options, taxeSejour, client, noirEtBlanc, central) {
    }

protected:
    // For the PDF that looks like the paper print, which only changes the design.
    TFrmEFactureAE2(ClasseEdition classe, QObject* owner, TDataSet& entete, TDataSet& options,
                    TDataSet& taxeSejour, TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)

        : TFrmEFacture(classe, owner, entete, options, taxeSejour, client, noirEtBlanc, central) {}
};
