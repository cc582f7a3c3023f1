/*
 * Asks what to do when a line's amount falls below its tariff's minimum and returns the answer as
 * a number. Both the button and Escape accept the dialog; they differ in that Escape first moves
 * the selection to the choice without minimum. ChoixTarif then reads the selected index, so the
 * order of the radio buttons is the meaning of the result.
 */
#include "sales/ui/FMessageTarif.h"

#include "common/ui/Bouton.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "sales/core/LigneDocument.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmMessageTarif::TFrmMessageTarif(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmMessageTarif"));
    setWindowTitle(QStringLiteral("Confirmation"));
    EntreeValide([this] { BtnValiderClick(); });
    EchapAppelle([this] { Echap(); });

    auto* texte = new QLabel(
        QStringLiteral("Le tarif appliqué est inférieur au forfait défini, quelle opération souhaitez-vous "
                       "effectuer ?"),
        this);
    texte->setObjectName(QStringLiteral("LblMessage"));
    texte->setWordWrap(true);
    RgChoix = new TRadioGroup(QStringLiteral("RgChoix"), QString(),
                              {QStringLiteral("Appliquer le tarif minimum sans changer la quantité saisie"),
                               QStringLiteral("Appliquer le tarif minimum sur une base forfaitaire (Qte = 1, "
                                              "Unité=Forfait, Prix unitaire=Tarif minimum)"),
                               QStringLiteral("Ne pas appliquer le tarif minimum ")},
                              this);
    // The flat rate is ticked at the start, so pressing Enter straight away returns 1.
    RgChoix->SetItemIndex(kChoixTarifForfait);
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Valider votre choix"))
                     .taille(110, 34)
                     .gris();
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmMessageTarif::BtnValiderClick);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addWidget(texte);
    v->addWidget(RgChoix);
    v->addStretch();
    v->addLayout(bas);
    resize(640, 230);
    // The tab order starts from the button ticked by default, index 1.
    setTabOrder(RgChoix->Item(1), BtnValider);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmMessageTarif::BtnValiderClick() {
    accept();
}

void TFrmMessageTarif::Echap() {
    // The choice must be moved before accept, since ChoixTarif reads it after exec returns.
    RgChoix->SetItemIndex(kChoixTarifSans);
    accept();
}

int ChoixTarif(QWidget* parent) {
    TFrmMessageTarif fenetre(parent);
    const int resultat = fenetre.exec();
    const int choix = fenetre.RgChoix->ItemIndex();
    // An index of -1 means nothing is ticked. That case and a rejected dialog both fall back on
    // the flat rate: closing the window with choice 0 ticked still returns 1.
    return resultat == QDialog::Accepted && choix >= 0 ? choix : kChoixTarifForfait;
}
