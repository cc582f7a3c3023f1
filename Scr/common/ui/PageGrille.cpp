/*
 * Builds a list page from the top down in one column: the grid, then a row of buttons and
 * navigation. Parts land in the order of the calls, so a button made before the grid would put the
 * row above it. The list is reached through a function, so the state of the bar follows the list
 * returned at that moment.
 */
#include "common/ui/PageGrille.h"

#include "common/ui/ActionsListe.h"
#include "common/ui/ControlesLies.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TPageGrille::TPageGrille(const char* nom, std::function<TDataSet*()> liste, QWidget* parent)
    : QWidget(parent), liste_(std::move(liste)), colonne_(new QVBoxLayout(this)) {
    setObjectName(QString::fromLatin1(nom));
}

QTableView* TPageGrille::Grille(const char* nom, TDataSource* source,
                                std::vector<DatasetTableModel::Column> colonnes) {
    grille_ = CreerGrille(this, nom, source, std::move(colonnes));
    colonne_->addWidget(grille_, 1);
    return grille_;
}

QHBoxLayout* TPageGrille::Bas() {
    // Made at the first button or navigation bar, so a page without them has no empty row.
    if (!bas_) {
        bas_ = new QHBoxLayout;
        colonne_->addLayout(bas_);
    }
    return bas_;
}

QPushButton* TPageGrille::Bouton(const char* nom, const QString& texte) {
    QPushButton* b = ControlesLies::bouton(this, nom, texte);
    Bas()->addWidget(b);
    return b;
}

const BoutonsNavigation& TPageGrille::Navigation(const QString& suffixe, bool apresBoutons,
                                                 std::function<void()> apres) {
    BoutonsNavigation::Options o;
    o.noms = BoutonsNavigation::NomsFrancais(suffixe);
    o.bulles = {QStringLiteral("Premier"), QStringLiteral("Précédent"), QStringLiteral("Suivant"),
                QStringLiteral("Dernier")};
    o.taille = {36, 0};
    navigation_ = BoutonsNavigation::Creer(
        this, liste_,
        [this, apres = std::move(apres)] {
            // The state comes first, so that apres finds the buttons already updated.
            EtatNavigation();
            if (apres)
                apres();
        },
        o);
    // The stretch takes the spare width and pushes the bar to the right end.
    if (!apresBoutons)
        Bas()->addStretch();
    navigation_.AjouterA(Bas());
    return navigation_;
}

void TPageGrille::EtatNavigation() const {
    // Before Navigation has run there is no bar, and nothing to update.
    if (navigation_.first)
        navigation_.Etat(Liste());
}

ActionsListe* TPageGrille::Actions() {
    if (!actions_)
        actions_ = new ActionsListe(this, liste_);
    return actions_;
}
