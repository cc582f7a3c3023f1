#include "printing/ui/FImpAperBdC.h"

TFrmImpAperBdC::TFrmImpAperBdC(QWidget* parent) : TFrmImpAper(true, parent) {}
