/*
 * Asks for a period and prints the purchase book for it, adding only the print step to the shared
 * period dialog.
 */
#include "purchases/ui/FSelectionDateAC.h"

#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "purchases/core/LivreAchats.h"
#include "purchases/ui/EtatAchat.h"
#include "settings/objects/TParamGeneraux.h"

TFrmSelectionDateAC::TFrmSelectionDateAC(QWidget* parent) : TFrmSelection(parent) {
    setObjectName(QStringLiteral("FrmSelectionDateAC"));
    HTMLabel1->setHTMLText(
        QStringLiteral("Sélection de la période de visualisation <B>du livre des achats</B>"));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSelectionDateAC::BtnOuiClick() {
    // The base runs first, and nothing tests a result after it: only an exception from it prevents
    // the print. The filter's other fields keep their defaults.
    TFrmSelection::BtnOuiClick();
    FiltreDepenses f;
    f.debut = EdDateDebut->Date();
    f.fin = EdDateFin->Date();
    try {
        ImprimerLivreAchats(this, f);
    } catch (...) {
        // The period was right: the dialog closes, and the failure reaches the user.
        setResult(QDialog::Accepted);
        throw;
    }
}
