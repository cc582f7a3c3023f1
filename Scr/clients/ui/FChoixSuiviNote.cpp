#include "clients/ui/FChoixSuiviNote.h"

#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmChoixSuiviNote::TFrmChoixSuiviNote(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmChoixSuiviNote"));
    setWindowTitle(QStringLiteral("Sélectionner le type de suivi "));
    setFixedSize(420, 190);
    EntreeValide([this] { accept(); });
    EchapFerme(Fermeture::Reject);

    RgChoix = new TRadioGroup(QStringLiteral("RgChoix"), QString(),
                              {QStringLiteral("Suivi / Assistance / Rapport d'intervention "),
                               QStringLiteral("Note / Commentaire ")},
                              this);
    RgChoix->SetItemIndex(1);
    RgChoix->setToolTip(QStringLiteral("Choisir le type de suivi à saisir pour ce client"));

    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Valider votre choix"))
                     .taille(110, 34)
                     .gris();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler et fermer la fenêtre"))
                     .taille(110, 34)
                     .gris();
    connect(BtnValider, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(RgChoix, 1);
    layout->addLayout(bas);
    setTabOrder(RgChoix, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

std::optional<int> ChoixSuiviNote() {
    TFrmChoixSuiviNote fenetre;
    if (fenetre.exec() != QDialog::Accepted)
        return std::nullopt;
    return fenetre.RgChoix->ItemIndex();
}
