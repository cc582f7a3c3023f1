#include "sales/ui/FFactOptions.h"

#include "sales/core/MFactures.h"

TFrmFactOptions::TFrmFactOptions(TMdFactures& md, QWidget* parent)
    : TForm(parent), md_(&md), dsFactOpt_(nullptr) {
    setObjectName(QStringLiteral("FrmFactOptions"));
    setWindowTitle(QStringLiteral("Options factures"));
}

TFrmFactOptions::~TFrmFactOptions() = default;

void TFrmFactOptions::BtnEnregistrerClick() {
    accept();
}
void TFrmFactOptions::BtnAnnulerClick() {
    reject();
}
void TFrmFactOptions::BtnFermerClick() {
    reject();
}
void TFrmFactOptions::AfficherTotalOptions(double) {}
void TFrmFactOptions::EtatOptionsChange(bool) {}
void TFrmFactOptions::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
}
void TFrmFactOptions::miseEnPlace() {}

int OuvrirOptionsFacture(TMdFactures& md, QWidget* parent) {
    TFrmFactOptions fenetre(md, parent);
    return fenetre.exec();
}
