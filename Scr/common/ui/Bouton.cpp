#include "common/ui/Bouton.h"

#include "common/ui/ColorerBouton.h"

Bouton::Bouton(QWidget* parent, const char* nom, const QString& texte) : b_(new QPushButton(texte, parent)) {
    b_->setObjectName(QString::fromLatin1(nom));
    b_->setAutoDefault(false);
}

Bouton& Bouton::bulle(const QString& texte) {
    if (!texte.isEmpty())
        b_->setToolTip(texte);
    return *this;
}

Bouton& Bouton::taille(int largeur, int hauteur) {
    b_->setFixedSize(largeur, hauteur);
    return *this;
}

Bouton& Bouton::largeur(int largeur) {
    b_->setFixedWidth(largeur);
    return *this;
}

Bouton& Bouton::minimum(int largeur, int hauteur) {
    if (hauteur > 0)
        b_->setMinimumSize(largeur, hauteur);
    else
        b_->setMinimumWidth(largeur);
    return *this;
}

Bouton& Bouton::gris() {
    ColorerBoutonSurvol(b_, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    return *this;
}

Bouton& Bouton::accent() {
    ColorerBoutonSurvol(b_, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    return *this;
}

QToolButton* BoutonOutil(QWidget* parent, const char* nom, const QString& texte, const QString& bulle) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setText(texte);
    if (!bulle.isEmpty())
        b->setToolTip(bulle);
    return b;
}
