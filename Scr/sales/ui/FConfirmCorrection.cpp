/*
 * Asks whether to correct an invoice that has payments and turns the answer into a number. The
 * window changes no data: its message announces what follows, and the caller has to act on a
 * result of 0. Escape and the initial focus both lean towards giving up.
 */
#include "sales/ui/FConfirmCorrection.h"

#include "common/ui/Bouton.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TFrmConfirmCorrection::TFrmConfirmCorrection(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmConfirmCorrection"));
    setWindowTitle(QStringLiteral("Confirmation"));
    resize(520, 170);
    EchapFerme(Fermeture::Reject);

    LblMessage = new THTMLabel(this);
    LblMessage->setObjectName(QStringLiteral("LblMessage"));
    LblMessage->setWordWrap(true);
    LblMessage->setHTMLText(QStringLiteral(
        "Des règlements ont été enregistrés sur cette facture.<BR><BR>La corriger <B>désaffecte ces "
        "règlements</B> et ouvre la facture en modification."));
    BtnCorriger = Bouton(this, "BtnCorriger", QStringLiteral("Corriger"))
                      .bulle(QStringLiteral("Désaffecter les règlements et corriger la facture"))
                      .taille(120, 34)
                      .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Abandonner la correction"))
                     .taille(120, 34)
                     .gris();
    connect(BtnCorriger, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnCorriger);
    bas->addWidget(BtnAnnuler);
    bas->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(LblMessage, 1);
    layout->addLayout(bas);
    setTabOrder(BtnCorriger, BtnAnnuler);
    // The focus starts on the refusal although BtnCorriger comes first in the tab order, so that a
    // key pressed too soon does not confirm.
    BtnAnnuler->setFocus();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

int ConfirmCorrection(QWidget* parent) {
    TFrmConfirmCorrection fenetre(parent);
    // The result runs opposite to exec(): Accepted, which is 1 in Qt, becomes 0, and Rejected,
    // which is 0, becomes 1. Testing it as a boolean would therefore read a refusal as a yes.
    return fenetre.exec() == QDialog::Accepted ? 0 : 1;
}
