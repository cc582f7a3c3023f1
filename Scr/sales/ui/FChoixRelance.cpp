/*
 * Asks for a reminder level in a modal window and returns the position of the selected radio
 * button. ChoixRelance runs the window and reads RgRelance while it still exists, so callers never
 * handle the form. Enter and Escape end it as the two buttons do.
 */
#include "sales/ui/FChoixRelance.h"

#include "common/ui/Bouton.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TFrmChoixRelance::TFrmChoixRelance(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmChoixRelance"));
    setWindowTitle(QStringLiteral("Sélection de la relance"));
    resize(340, 200);
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); });

    // The order of these texts is the returned value: "Seconde relance" is second and gives 1.
    // Inserting or moving an entry changes what callers receive.
    RgRelance = new TRadioGroup(QStringLiteral("RgRelance"), QString(),
                                {QStringLiteral("Première relance"), QStringLiteral("Seconde relance"),
                                 QStringLiteral("Dernière relance ")},
                                this);
    RgRelance->setToolTip(QStringLiteral("Sélection de la relance"));
    // With an entry selected from the start, validating at once gives 0 rather than no selection.
    RgRelance->SetItemIndex(0);
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Valider le choix"))
                     .taille(110, 34)
                     .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler votre choix"))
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
    layout->addWidget(RgRelance, 1);
    layout->addLayout(bas);
    setTabOrder(RgRelance, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

std::optional<int> ChoixRelance(QWidget* parent) {
    TFrmChoixRelance fenetre(parent);
    // Anything but an acceptance gives an empty optional, so a cancel can't be mistaken for level
    // 0.
    if (fenetre.exec() != QDialog::Accepted)
        return std::nullopt;
    return fenetre.RgRelance->ItemIndex();
}
