#pragma once
#include "printing/ui/FEFacturesAE3.h"

// The goods and services print layout made for a PDF that looks like the paper print: the same
// fill, the company's contact values wider.
class TFrmEFactureAE3IMPPDF : public TFrmEFactureAE3 {
    Q_OBJECT
public:
    TFrmEFactureAE3IMPPDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                          TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)

        : TFrmEFactureAE3(ClasseEdition::AE3_IMPPDF, owner, entete, options, taxeSejour, client, noirEtBlanc,
                          central) {}
};
