/*
 * Asks the user to confirm a deposit correction that releases a payment, and hands the answer back
 * as a boolean. Both buttons end the modal loop with accept(), so the answer travels in corriger_
 * and not in the dialog's result code. ConfirmerCorrectionAcompte builds the window, runs it and
 * reads that flag.
 */
#include "deposits/ui/FConfCorrection.h"

#include "common/ui/Bouton.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TFrmConfCorrection::TFrmConfCorrection(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmConfCorrection"));
    setWindowTitle(QStringLiteral("Confirmation"));
    resize(540, 200);
    // Escape leaves corriger_ at its initial false, so it counts as giving up.
    EchapFerme(Fermeture::Reject);

    LblMessage = new THTMLabel(this);
    LblMessage->setObjectName(QStringLiteral("LblMessage"));
    LblMessage->setWordWrap(true);
    LblMessage->setHTMLText(QStringLiteral(
        "La correction de cette facture d'acompte <B>désaffecte le règlement</B> qui lui est associé."
        "<BR><BR>Cliquez sur <B>[CORRIGER]</B> pour confirmer le passage en mode correction, ou sur "
        "<B>[ANNULER]</B> pour abandonner la correction.<BR><BR>La facture est tracée avant le passage "
        "en mode correction."));
    BtnCorriger = Bouton(this, "BtnCorriger", QStringLiteral("Corriger"))
                      .bulle(QStringLiteral("Cliquer sur ce bouton pour corriger la saisie"))
                      .taille(120, 34)
                      .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la correction"))
                     .taille(120, 34)
                     .gris();
    // The flag is set before accept(), because the caller reads it as soon as exec() returns.
    connect(BtnCorriger, &QPushButton::clicked, this, [this] {
        corriger_ = true;
        accept();
    });
    connect(BtnAnnuler, &QPushButton::clicked, this, [this] {
        corriger_ = false;
        accept();
    });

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
    // Releasing payments is not the default: Enter on the window gives up.
    BtnAnnuler->setFocus();
    // With no ParamGene the second argument is simply false; the pointer is not read.
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

// The value of exec() is not used: it is Accepted for "Annuler" as well, and Corriger() alone
// tells the two buttons apart.
bool ConfirmerCorrectionAcompte(QWidget* parent) {
    TFrmConfCorrection fenetre(parent);
    fenetre.exec();
    return fenetre.Corriger();
}
