/*
 * Asks for a period and prints the revenue book for it, optionally without disbursements. The base
 * dialog supplies the dates and their handling; this class adds one box and turns the input into a
 * filter for ImprimerLivreRecettes.
 */
#include "books/ui/FSelectionDate.h"

#include "books/core/LivreRecettes.h"
#include "books/ui/EtatRecette.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QPushButton>

TFrmSelectionDate::TFrmSelectionDate(QWidget* parent) : TFrmSelection(parent) {
    setObjectName(QStringLiteral("FrmSelectionDate"));
    HTMLabel1->setHTMLText(
        QStringLiteral("Sélection de la période de visualisation <B>du livre des recettes</B>"));
    CbxHorsDebours = new QCheckBox(QStringLiteral("Hors débours"), this);
    CbxHorsDebours->setObjectName(QStringLiteral("CbxHorsDebours"));
    CbxHorsDebours->setGeometry(40, 132, 150, 22);
    CbxHorsDebours->setToolTip(QStringLiteral(
        "Cochez cette case si vous souhaitez visualiser le livre des recettes sans les débours"));
    // Places the added box between the end date and the button, since a widget created after the
    // base's controls would otherwise come last.
    setTabOrder(EdDateFin, CbxHorsDebours);
    setTabOrder(CbxHorsDebours, BtnOui);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSelectionDate::BtnOuiClick() {
    TFrmSelection::BtnOuiClick();
    // Only the dates and the disbursement choice are set; whatever else the filter holds keeps its
    // default.
    FiltreLivreRecettes f;
    f.debut = EdDateDebut->Date();
    f.fin = EdDateFin->Date();
    f.horsDebours = CbxHorsDebours->isChecked();
    ImprimerLivreRecettes(this, f);
}
