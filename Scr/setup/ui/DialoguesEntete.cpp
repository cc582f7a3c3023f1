#include "setup/ui/DialoguesEntete.h"

#include "common/core/Sablier.h"
#include "common/ui/Bouton.h"
#include "setup/core/PlacementEntete.h"
#include "setup/ui/ApercuEntete.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

namespace DialoguesEntete {

QDoubleSpinBox* ChampMm(QWidget* parent, const char* nom) {
    auto* c = new QDoubleSpinBox(parent);
    c->setObjectName(QLatin1String(nom));
    c->setLocale(QLocale(QLocale::French, QLocale::France));
    c->setDecimals(2);
    c->setRange(0, 999.99);
    c->setSingleStep(0.5);
    c->setSuffix(QStringLiteral(" mm"));
    c->setValue(0);
    c->setFixedWidth(110);
    return c;
}

void DonnerMm(QDoubleSpinBox* champ, int pixels) {
    champ->setValue(MmDepuisPixels(pixels));
    // Two decimals of a millimetre lose part of a pixel: a value left as shown gives back its own
    // pixels, so that opening a dialog and validating it moves nothing.
    champ->setProperty("pixels", pixels);
    champ->setProperty("montre", champ->value());
}

int LirePixels(const QDoubleSpinBox* champ) {
    if (champ->property("montre").isValid() && champ->property("montre").toDouble() == champ->value())
        return champ->property("pixels").toInt();
    return PixelsDepuisMm(champ->value());
}

void RemplirPolices(QComboBox* liste, const QString& choisie) {
    HourglassGuard sablier;
    liste->clear();
    QStringList polices;
    for (const QString& f : QFontDatabase::families())
        if (f.compare(QLatin1String("Default"), Qt::CaseInsensitive) != 0 && !f.startsWith(QLatin1Char('@')))
            polices << f;
    if (!choisie.isEmpty() && !polices.contains(choisie))
        polices.prepend(choisie);
    liste->addItems(polices);
    const int i = liste->findText(choisie);
    liste->setCurrentIndex(i >= 0 ? i : 0);
}

TBoutonCouleur::TBoutonCouleur(QWidget* parent, const char* nom) : QPushButton(parent) {
    setObjectName(QLatin1String(nom));
    setFixedSize(110, 26);
    connect(this, &QPushButton::clicked, this, &TBoutonCouleur::choisir);
    SetCouleur(kClWindowText);
}

void TBoutonCouleur::SetCouleur(TColor couleur) {
    couleur_ = couleur;
    QPixmap p(84, 14);
    p.fill(CouleurEcran(couleur).alpha() == 0 ? QColor(Qt::white) : CouleurEcran(couleur));
    QPainter g(&p);
    g.setPen(Qt::darkGray);
    g.drawRect(p.rect().adjusted(0, 0, -1, -1));
    if (couleur == kClNone)
        g.drawLine(0, p.height() - 1, p.width() - 1, 0);
    setIcon(QIcon(p));
    setIconSize(p.size());
    emit Changee(couleur);
}

void TBoutonCouleur::choisir() {
    const QColor c = QColorDialog::getColor(CouleurEcran(couleur_), this, QStringLiteral("Couleur"));
    if (c.isValid())
        SetCouleur(CouleurLayout(c));
}

QHBoxLayout* LigneValider(QDialog* dialogue, QPushButton*& valider, QPushButton*& annuler,
                          bool connecterValider) {
    valider = Bouton(dialogue, "BtnValider", QStringLiteral("Valider")).minimum(100, 32).accent();
    annuler = Bouton(dialogue, "BtnAnnuler", QStringLiteral("Annuler")).minimum(100, 32).gris();
    QObject::connect(annuler, &QPushButton::clicked, dialogue, &QDialog::reject);
    if (connecterValider)
        QObject::connect(valider, &QPushButton::clicked, dialogue, &QDialog::accept);
    auto* l = new QHBoxLayout;
    l->addStretch();
    l->addWidget(annuler);
    l->addWidget(valider);
    return l;
}

} // namespace DialoguesEntete
