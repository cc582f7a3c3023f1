#pragma once
#include "printing/ui/FEFacturesAE2.h"

// The plain print layout made for a PDF that looks like the paper print: the same fill, a design
// with larger address, client and footer texts.
class TFrmEFactureAE2_IMPPDF : public TFrmEFactureAE2 {
    Q_OBJECT
public:
    TFrmEFactureAE2_IMPPDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                           TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)

        : TFrmEFactureAE2(ClasseEdition::AE2_IMPPDF, owner, entete, options, taxeSejour, client, noirEtBlanc,
                          central) {}
};
