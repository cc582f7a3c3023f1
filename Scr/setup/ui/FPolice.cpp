/*
 * Lets the user choose the font of a framed block and see it on a sample text before accepting.
 * Donner loads the controls from a StyleCadre, each change redraws the sample from the controls,
 * and Lire copies them out. The caller's style is written only after the dialog is accepted, so
 * cancelling leaves it untouched.
 */
#include "setup/ui/FPolice.h"

#include "setup/ui/ApercuEntete.h"
#include "setup/ui/DialoguesEntete.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace DialoguesEntete;

TFrmPolice::TFrmPolice(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmPolice"));
    setWindowTitle(QStringLiteral("Police"));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); });
    LstPolice = new QComboBox(this);
    LstPolice->setObjectName(QStringLiteral("LstPolice"));
    LstPolice->setMinimumWidth(220);
    EdTaille = new QSpinBox(this);
    EdTaille->setObjectName(QStringLiteral("EdTaille"));
    // The range also clamps what Donner sets: a stored size of 4 shows as 6, and accepting the
    // dialog then writes 6 back.
    EdTaille->setRange(6, 72);
    EdTaille->setFixedWidth(70);
    BtnCouleur = new TBoutonCouleur(this, "BtnCouleur");
    const auto caseACocher = [this](const char* n, const QString& texte) {
        auto* c = new QCheckBox(texte, this);
        c->setObjectName(QLatin1String(n));
        return c;
    };
    CbGras = caseACocher("CbGras", QStringLiteral("Gras"));
    CbItalique = caseACocher("CbItalique", QStringLiteral("Italique"));
    CbSouligne = caseACocher("CbSouligne", QStringLiteral("Souligné"));
    CbNormal = caseACocher("CbNormal", QStringLiteral("Normal"));
    LblApercu = new QLabel(QStringLiteral("AaBbCcDdEe 0123"), this);
    LblApercu->setObjectName(QStringLiteral("LblApercu"));
    LblApercu->setAlignment(Qt::AlignCenter);
    LblApercu->setMinimumHeight(56);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Police :"), LstPolice);
    f->addRow(QStringLiteral("Taille :"), EdTaille);
    f->addRow(QStringLiteral("Couleur :"), BtnCouleur);
    auto* styles = new QHBoxLayout;
    for (QCheckBox* c : {CbGras, CbItalique, CbSouligne, CbNormal})
        styles->addWidget(c);
    f->addRow(QStringLiteral("Style de police :"), styles);
    auto* apercu = new QGroupBox(QStringLiteral("Aperçu :"), this);
    (new QVBoxLayout(apercu))->addWidget(LblApercu);
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(apercu);
    l->addLayout(LigneValider(this, BtnValider, BtnAnnuler));

    // clicked is not emitted by setChecked, so styleClique can correct CbNormal without calling
    // itself again, and Donner can fill the boxes without starting it.
    for (QCheckBox* c : {CbGras, CbItalique, CbSouligne, CbNormal})
        connect(c, &QCheckBox::clicked, this, [this] { styleClique(); });
    connect(LstPolice, &QComboBox::currentTextChanged, this, [this] { appliquerApercu(); });
    connect(EdTaille, qOverload<int>(&QSpinBox::valueChanged), this, [this] { appliquerApercu(); });
    connect(BtnCouleur, &TBoutonCouleur::Changee, this, [this] { appliquerApercu(); });
}

void TFrmPolice::Donner(const StyleCadre& s) {
    RemplirPolices(LstPolice, s.FontName);
    // A size of zero or less counts as not set and shows as 9.
    EdTaille->setValue(s.FontSize > 0 ? s.FontSize : 9);
    BtnCouleur->SetCouleur(s.FontColor);
    CbGras->setChecked(s.Bold);
    CbItalique->setChecked(s.Italic);
    CbSouligne->setChecked(s.Underline);
    CbNormal->setChecked(!s.Bold && !s.Italic && !s.Underline);
    // Needed even though the list and the size have signals: setChecked emits no clicked, and a
    // spin box given the value it already has emits nothing.
    appliquerApercu();
}

// CbNormal is not read, since it only mirrors the other three boxes.
void TFrmPolice::Lire(StyleCadre& s) const {
    s.FontName = LstPolice->currentText();
    s.FontSize = EdTaille->value();
    s.FontColor = BtnCouleur->Couleur();
    s.Bold = CbGras->isChecked();
    s.Italic = CbItalique->isChecked();
    s.Underline = CbSouligne->isChecked();
}

// Runs after the clicked box has already changed, and works "Normal" out again from the other
// three. With "Gras" ticked, a click on "Normal" is undone at once and the bold stays; with no
// style ticked, unticking "Normal" ticks it again.
void TFrmPolice::styleClique() {
    // "Normal" says that no style is ticked: it cannot be ticked beside one.
    CbNormal->setChecked(!CbGras->isChecked() && !CbItalique->isChecked() && !CbSouligne->isChecked());
    appliquerApercu();
}

void TFrmPolice::appliquerApercu() {
    LblApercu->setFont(PoliceApercu(LstPolice->currentText(), EdTaille->value(), CbGras->isChecked(),
                                    CbItalique->isChecked(), CbSouligne->isChecked()));
    // The palette is a copy, to be set back after the change. WindowText is the role a QLabel
    // draws its text with.
    QPalette p = LblApercu->palette();
    p.setColor(QPalette::WindowText, CouleurEcran(BtnCouleur->Couleur()));
    LblApercu->setPalette(p);
}

bool ChoisirPolice(StyleCadre& police, QWidget* parent) {
    TFrmPolice d(parent);
    d.Donner(police);
    if (d.exec() != QDialog::Accepted)
        return false;
    d.Lire(police);
    return true;
}
