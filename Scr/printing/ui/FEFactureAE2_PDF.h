#pragma once
#include "printing/ui/FEFacture.h"

// The plain layout's PDF twin: the company block, logo, name and legal mentions whatever the paper
// settings say.
class TFrmEFactureAE2_PDF : public TFrmEFacture {
    Q_OBJECT
public:
    TFrmEFactureAE2_PDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                        TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)

        : TFrmEFacture(ClasseEdition::AE2_PDF, owner, entete, options, taxeSejour, client, noirEtBlanc,
                       central) {}
};
