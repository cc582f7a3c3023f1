#pragma once
#include "printing/ui/FEFacture.h"

// The goods and services layout for print and preview: the lines grouped into goods then services
// (CdsLigFact on its index "Biens"), the column captions over each group and its subtotal under it.
class TFrmEFactureAE3 : public TFrmEFacture {
    Q_OBJECT
public:
    TFrmEFactureAE3(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                    TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)

        : TFrmEFacture(ClasseEdition::AE3, owner, entete, options, taxeSejour, client, noirEtBlanc, central) {
    }

protected:
    TFrmEFactureAE3(ClasseEdition classe, QObject* owner, TDataSet& entete, TDataSet& options,
                    TDataSet& taxeSejour, TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)

        : TFrmEFacture(classe, owner, entete, options, taxeSejour, client, noirEtBlanc, central) {}
};
