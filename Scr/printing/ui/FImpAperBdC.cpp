/*
 * Runs the supplier order's print dialog and returns its answer.
 */
#include "printing/ui/FImpAperBdC.h"

TFrmImpAperBdC::TFrmImpAperBdC(QWidget* parent) : TFrmImpAper(true, parent) {}

std::optional<TChoixImpression> ChoixImpressionBdC(QWidget* parent) {
    TFrmImpAperBdC frm(parent);
    return frm.Demander();
}
