#include "sales/ui/FAjoutClient.h"

#include "sales/core/MFactures.h"

struct TFrmAjoutClientFact::Controles {};

TFrmAjoutClientFact::TFrmAjoutClientFact(TMdFactures& md, bool premiereSaisie, QWidget* parent)
    : TForm(parent), c_(new Controles), md_(&md), premiereSaisie_(premiereSaisie) {
    setObjectName(QStringLiteral("FrmAjoutClientFact"));
    setWindowTitle(QStringLiteral("Saisir les données du client"));
}

TFrmAjoutClientFact::~TFrmAjoutClientFact() {
    delete c_;
}

void TFrmAjoutClientFact::BtnEnregistrerClick() {
    accept();
}
void TFrmAjoutClientFact::BtnAnnulerClick() {
    reject();
}
void TFrmAjoutClientFact::BtnRazClientClick() {}

bool AjoutClientFact(TMdFactures& md, bool premiereSaisie, QWidget* parent) {
    TFrmAjoutClientFact fenetre(md, premiereSaisie, parent);
    return fenetre.exec() == QDialog::Accepted;
}
