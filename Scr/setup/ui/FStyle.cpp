/*
 * Edits the look of a frame, that is its corners, pattern, background and border, with a live
 * preview. Donner keeps the whole style and fills the controls; the preview lays the controls'
 * values over that copy, and Lire gives them to the caller once the dialog is accepted.
 * Transparency has no field of its own: it is the colour kClNone in CouleurTrame, which the box
 * and the colour button must express together.
 */
#include "setup/ui/FStyle.h"

#include "setup/ui/ApercuEntete.h"
#include "setup/ui/DialoguesEntete.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace DialoguesEntete;

TFrmStyle::TFrmStyle(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmStyle"));
    setWindowTitle(QStringLiteral("Style "));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); });
    CbCoins = new QCheckBox(QStringLiteral("Coins arrondis"), this);
    CbCoins->setObjectName(QStringLiteral("CbCoins"));
    CbxTrame = new QComboBox(this);
    CbxTrame->setObjectName(QStringLiteral("CbxTrame"));
    // The position in the list is the value stored in Trame: "Aucun" is 1, "Plein" 7, "Vertical"
    // 8. Inserting or reordering texts would change the meaning of stored styles, and a longer
    // list needs a higher bound in Donner. The border list below works the same way, from 0 to 5.
    CbxTrame->addItems({QStringLiteral("Sélectionnez un élément"), QStringLiteral("Aucun"),
                        QStringLiteral("Croix"), QStringLiteral("Diagonale croisée"),
                        QStringLiteral("Diagonale Droite"), QStringLiteral("Diagonale Gauche"),
                        QStringLiteral("Horizontal"), QStringLiteral("Plein"), QStringLiteral("Vertical")});
    BtnCouleurFond = new TBoutonCouleur(this, "BtnCouleurFond");
    CbTransparente = new QCheckBox(QStringLiteral("Transparente"), this);
    CbTransparente->setObjectName(QStringLiteral("CbTransparente"));
    CbxBordure = new QComboBox(this);
    CbxBordure->setObjectName(QStringLiteral("CbxBordure"));
    CbxBordure->addItems({QStringLiteral("Sélectionnez un élément"), QStringLiteral("Aucune"),
                          QStringLiteral("Tiret"), QStringLiteral("Tiret et Point"),
                          QStringLiteral("Pointillé"), QStringLiteral("Continu")});
    BtnCouleurTrait = new TBoutonCouleur(this, "BtnCouleurTrait");
    ShpApercu = new TCadreApercu(this, "ShpApercu");
    ShpApercu->setFixedSize(220, 70);

    auto* trame = new QGroupBox(QStringLiteral("Trame de fond"), this);
    auto* ft = new QFormLayout(trame);
    ft->addRow(QStringLiteral("Trame"), CbxTrame);
    auto* fond = new QHBoxLayout;
    fond->addWidget(BtnCouleurFond);
    fond->addWidget(CbTransparente);
    ft->addRow(QStringLiteral("Couleur de fond"), fond);
    auto* bordure = new QGroupBox(QStringLiteral("Style de bordure :"), this);
    auto* fb = new QFormLayout(bordure);
    fb->addRow(QStringLiteral("Style"), CbxBordure);
    fb->addRow(QStringLiteral("Couleur du trait"), BtnCouleurTrait);
    auto* apercu = new QGroupBox(QStringLiteral("Aperçu :"), this);
    auto* la = new QHBoxLayout(apercu);
    la->addStretch();
    la->addWidget(ShpApercu);
    la->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addWidget(CbCoins);
    l->addWidget(trame);
    l->addWidget(bordure);
    l->addWidget(apercu);
    l->addLayout(LigneValider(this, BtnValider, BtnAnnuler));

    connect(CbCoins, &QCheckBox::clicked, this, [this] { appliquerApercu(); });
    // Unlike the clicked of the boxes, this signal also comes when Donner sets the index, so the
    // preview may be drawn with controls only partly filled; the call that ends Donner draws it
    // with all of them.
    connect(CbxTrame, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { appliquerApercu(); });
    connect(CbxBordure, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { appliquerApercu(); });
    connect(BtnCouleurFond, &TBoutonCouleur::Changee, this, [this] { appliquerApercu(); });
    connect(BtnCouleurTrait, &TBoutonCouleur::Changee, this, [this] { appliquerApercu(); });
    connect(CbTransparente, &QCheckBox::clicked, this, &TFrmStyle::transparente);
}

void TFrmStyle::Donner(const StyleCadre& s) {
    style_ = s;
    CbCoins->setChecked(s.CoinsArrondis);
    // A stored value outside the list is brought to its nearest end: 12 becomes 8, -1 becomes 0.
    CbxTrame->setCurrentIndex(qBound(0, s.Trame, 8));
    CbxBordure->setCurrentIndex(qBound(0, s.Bordure, 5));
    BtnCouleurFond->SetCouleur(s.CouleurTrame);
    BtnCouleurTrait->SetCouleur(s.CouleurBordure);
    CbTransparente->setChecked(s.CouleurTrame == kClNone);
    // The colour button is usable only while the background has a colour, the same rule
    // transparente keeps after a click.
    BtnCouleurFond->setEnabled(s.CouleurTrame != kClNone);
    appliquerApercu();
}

void TFrmStyle::Lire(StyleCadre& s) const {
    s.CoinsArrondis = CbCoins->isChecked();
    s.Trame = CbxTrame->currentIndex();
    s.Bordure = CbxBordure->currentIndex();
    // The box decides, not the button: when it is ticked, kClNone is stored whatever colour the
    // button holds.
    s.CouleurTrame = CbTransparente->isChecked() ? kClNone : BtnCouleurFond->Couleur();
    s.CouleurBordure = BtnCouleurTrait->Couleur();
}

// Remembers the background colour while transparency is on. From red, ticking the box saves red,
// gives the button kClNone and disables it; unticking puts red back and enables it.
void TFrmStyle::transparente(bool coche) {
    if (coche) {
        // Without this test kClNone could replace the remembered colour, and unticking would have
        // nothing to give back.
        if (BtnCouleurFond->Couleur() != kClNone)
            fondAvantTransparence_ = BtnCouleurFond->Couleur();
        BtnCouleurFond->SetCouleur(kClNone);
    } else if (BtnCouleurFond->Couleur() == kClNone) {
        BtnCouleurFond->SetCouleur(fondAvantTransparence_);
    }
    BtnCouleurFond->setEnabled(!coche);
    // The click on CbTransparente is wired to this method alone, so the preview has to be redrawn
    // from here.
    appliquerApercu();
}

// Starts from the style given, so that fields without a control here reach the preview too, and
// leaves style_ unchanged. Fond is worked out for the preview alone, as Lire does not write it:
// "Plein" with a red fill gives red, "Plein" with "Transparente" ticked gives kClNone, and so does
// another pattern.
void TFrmStyle::appliquerApercu() {
    StyleCadre s = style_;
    Lire(s);
    // "Plein" paints the background in the fill colour.
    s.Fond = s.Trame == int(TrameCadre::Pleine) ? s.CouleurTrame : kClNone;
    ShpApercu->SetStyle(s);
}

// style is both input and result: it is written only on acceptance, and then only in the five
// fields that Lire sets.
bool ChoisirStyleCadre(StyleCadre& style, QWidget* parent) {
    TFrmStyle d(parent);
    d.Donner(style);
    if (d.exec() != QDialog::Accepted)
        return false;
    d.Lire(style);
    return true;
}
