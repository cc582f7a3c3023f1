#pragma once
#include <QPushButton>
#include <QString>
#include <QToolButton>

// A push button of the program's windows, made in one expression: its component name and caption,
// never the default button (Enter validates nothing by itself), then what the window gives it.
//
//   BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(kFermer).taille(110, 34).gris();
class Bouton {
public:
    Bouton(QWidget* parent, const char* nom, const QString& texte);

    // Its hint (none when empty).
    Bouton& bulle(const QString& texte);
    // A fixed size; a fixed width.
    Bouton& taille(int largeur, int hauteur);
    Bouton& largeur(int largeur);
    // A minimum width, and height when given.
    Bouton& minimum(int largeur, int hauteur = 0);
    // The program's button colours, at rest and under the mouse: the light grey of most buttons,
    // the accent of the main action.
    Bouton& gris();
    Bouton& accent();

    operator QPushButton*() const { return b_; }
    QPushButton* operator->() const { return b_; }

private:
    QPushButton* b_;
};

// A small tool button beside a field ("+", "?"): its component name, caption and hint.
QToolButton* BoutonOutil(QWidget* parent, const char* nom, const QString& texte, const QString& bulle = {});
