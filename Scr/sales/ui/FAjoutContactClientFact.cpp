#include "sales/ui/FAjoutContactClientFact.h"

#include "sales/core/MFactures.h"

struct TFrmAjoutContactClientFact::Controles {};

TFrmAjoutContactClientFact::TFrmAjoutContactClientFact(TMdFactures& md, QWidget* parent)
    : TForm(parent), c_(new Controles), md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutContactClientFact"));
    setWindowTitle(QStringLiteral("Ajouter contact client"));
}

TFrmAjoutContactClientFact::~TFrmAjoutContactClientFact() {
    delete c_;
}

void TFrmAjoutContactClientFact::MontrerControle(const QString&) {}
void TFrmAjoutContactClientFact::BtnEnregistrerClick() {
    accept();
}
void TFrmAjoutContactClientFact::BtnAnnulerClick() {
    reject();
}
void TFrmAjoutContactClientFact::BtnFermerClick() {
    reject();
}

int SaisieContactClientFact(TMdFactures& md, QWidget* parent) {
    TFrmAjoutContactClientFact fenetre(md, parent);
    return fenetre.exec();
}
