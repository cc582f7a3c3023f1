#include "common/ui/ColorerBouton.h"

#include <QAbstractButton>
#include <QEvent>

namespace {
bool colBtnIsPalette(unsigned c) {
    switch (c) {
    case 0x8E12E7:
    case 0x9C5A18:
    case 0x8E12D7:
    case 0xDEBEEE:
    case 0xF2C200:
        return true;
    default:
        return false;
    }
}

class ColBtnHover : public QObject {
public:
    ColBtnHover(QAbstractButton* b, unsigned repos, unsigned survol)
        : QObject(b), repos_(repos), survol_(survol) {
        b->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Enter)
            ColorerBouton(static_cast<QAbstractButton*>(o), survol_);
        else if (e->type() == QEvent::Leave)
            ColorerBouton(static_cast<QAbstractButton*>(o), repos_);
        return false;
    }
    unsigned repos_, survol_;
};
} // namespace

QString CouleurHtml(unsigned c) {
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

QString StyleBoutonVerre(unsigned c) {
    const QString bord = CouleurHtml(c);
    const QString fond = colBtnIsPalette(c) ? bord : QStringLiteral("#ffffff");
    const QString texte = colBtnIsPalette(c) ? QStringLiteral("#ffffff") : CouleurHtml(0x9C5A18);
    // A disabled button loses its colour: a coloured one would look like it could be pressed.
    return QStringLiteral("QAbstractButton { background-color: %1; color: %2; border: 1px solid %3; "
                          "border-radius: 0px; padding: 5px 12px; } "
                          "QAbstractButton:disabled { background-color: #f0f0f0; color: #a0a0a0; "
                          "border: 1px solid #d0d0d0; }")
        .arg(fond, texte, bord);
}

void ColorerBouton(QAbstractButton* bouton, unsigned couleur) {
    if (bouton)
        bouton->setStyleSheet(StyleBoutonVerre(couleur));
}

void ColorerBoutonSurvol(QAbstractButton* bouton, unsigned repos, unsigned survol) {
    ColorerBouton(bouton, repos);
    for (QObject* child : bouton->children())
        if (auto* h = dynamic_cast<ColBtnHover*>(child)) {
            h->repos_ = repos;
            h->survol_ = survol;
            return;
        }
    new ColBtnHover(bouton, repos, survol);
}
