#include "sales/ui/FComment.h"

#include "sales/core/MFactures.h"

TFrmComment::TFrmComment(TMdFactures& md, QWidget* parent) : TForm(parent), md_(&md), dsFactures_(nullptr) {
    setObjectName(QStringLiteral("FrmComment"));
    setWindowTitle(QStringLiteral("Commentaire"));
}

void TFrmComment::BtnValiderClick() {
    accept();
}

void TFrmComment::BtnAnnulerClick() {
    reject();
}

void TFrmComment::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
}

int OuvrirCommentaire(TMdFactures& md, QWidget* parent) {
    TFrmComment fenetre(md, parent);
    return fenetre.exec();
}
