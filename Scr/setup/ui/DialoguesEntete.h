#pragma once
#include "platform/core/Couleur.h"

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QWidget;

// The controls the header designer's dialogs share.
namespace DialoguesEntete {

// A place or a size in millimetres, two decimals with the comma, shown from preview pixels and
// read back as pixels (truncated); a value left as shown reads back as the pixels it was given.
QDoubleSpinBox* ChampMm(QWidget* parent, const char* nom);
void DonnerMm(QDoubleSpinBox* champ, int pixels);
int LirePixels(const QDoubleSpinBox* champ);

// The fonts of the screen, but "Default" and the vertical ones ("@…"); the one asked for stays in
// the list (selected) even where the screen has no such font, so that opening and validating
// changes nothing.
void RemplirPolices(QComboBox* liste, const QString& choisie);

// A button showing a colour, which the colour dialog changes.
class TBoutonCouleur : public QPushButton {
    Q_OBJECT
public:
    TBoutonCouleur(QWidget* parent, const char* nom);
    TColor Couleur() const { return couleur_; }
    void SetCouleur(TColor couleur);

signals:
    void Changee(TColor couleur);

private:
    void choisir();
    TColor couleur_ = 0;
};

// Opens the dialog on the values and, on "Valider", gives them the dialog's: true then. The
// dialog shows them (Donner) and reads them back (Lire); it is freed in every case.
template <class Dialogue, class Valeurs> bool Parametrer(Valeurs& valeurs, QWidget* parent) {
    Dialogue d(parent);
    d.Donner(valeurs);
    if (d.exec() != QDialog::Accepted)
        return false;
    valeurs = d.Lire();
    return true;
}

// "Valider" and "Annuler" at the bottom right: "Annuler" rejects the dialog, "Valider" accepts it
// unless the dialog connects a check of its own (connecterValider false).
QHBoxLayout* LigneValider(QDialog* dialogue, QPushButton*& valider, QPushButton*& annuler,
                          bool connecterValider = true);

// The four edits of a block's place (Y, X) and size (width, height).
struct ChampsPlace {
    QDoubleSpinBox *y, *x, *largeur, *hauteur;
    template <class Bloc> void Donner(const Bloc& b) const {
        DonnerMm(y, b.Top);
        DonnerMm(x, b.Left);
        DonnerMm(largeur, b.Width);
        DonnerMm(hauteur, b.Height);
    }
    template <class Bloc> void Lire(Bloc& b) const {
        b.Top = LirePixels(y);
        b.Left = LirePixels(x);
        b.Width = LirePixels(largeur);
        b.Height = LirePixels(hauteur);
    }
};

} // namespace DialoguesEntete
