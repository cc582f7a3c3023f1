#pragma once
#include "printing/ui/FEFacture.h"

// The goods and services layout's PDF twin.
class TFrmFacturesAE3_PDF : public TFrmEFacture {
    Q_OBJECT
public:
    TFrmFacturesAE3_PDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                        TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)

        : TFrmEFacture(ClasseEdition::AE3_PDF, owner, entete, options, taxeSejour, client, noirEtBlanc,
                       central) {}
};
