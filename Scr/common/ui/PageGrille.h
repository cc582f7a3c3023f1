#pragma once
#include "common/ui/Navigation.h"

#include <QWidget>
#include <functional>

class ActionsListe;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TDataSet;
class TDataSource;

// A page showing one list, as the pages of the big editors do (a client's contacts, follow-ups,
// history, documents): what the page puts above it, the read-only grid, the row of its buttons and
// the navigation bar under it. The navigation follows the one rule (EtatNavigation); the list's
// create / modify / delete handlers are one ActionsListe (Actions()).
//
// The page makes its parts in the order they are read, which is their tab order:
//
//   Colonne()->addWidget(titre);                       // above the grid
//   Grille("GrdContacts", source, colonnes);
//   BtnCreer = Bouton("BtnCreerContact", texte);        // the buttons, left to right
//   Navigation(QStringLiteral("Contact"));              // after them, at the row's right end
//   Actions()->Creer([this] { … }, BtnCreer, {});
class TPageGrille : public QWidget {
    Q_OBJECT
public:
    // nom: the page's object name; liste: the list shown, asked at each use (a list made later,
    // the history's rows, is found then).
    TPageGrille(const char* nom, std::function<TDataSet*()> liste, QWidget* parent = nullptr);

    QTableView* GrilleListe() const { return grille_; }
    TDataSet* Liste() const { return liste_ ? liste_() : nullptr; }
    // The navigation buttons by the one rule.
    void EtatNavigation() const;
    // The list's create / modify / delete handlers, made on first use.
    ActionsListe* Actions();

protected:
    // The page's column: what it puts above the grid goes here first.
    QVBoxLayout* Colonne() const { return colonne_; }
    // The grid, taking the height left.
    QTableView* Grille(const char* nom, TDataSource* source, std::vector<DatasetTableModel::Column> colonnes);
    // A button of the row under the grid, after those made before.
    QPushButton* Bouton(const char* nom, const QString& texte);
    // The navigation bar, named BtnPremier<suffixe>…, 36 pixels wide, after the buttons: at the
    // row's right end, or right after them (apresBoutons), the row's end left to the page
    // (Bas()). Each move updates the bar, then runs apres.
    const BoutonsNavigation& Navigation(const QString& suffixe, bool apresBoutons = false,
                                        std::function<void()> apres = {});
    QHBoxLayout* Bas();

private:
    std::function<TDataSet*()> liste_;
    QVBoxLayout* colonne_;
    QHBoxLayout* bas_ = nullptr;
    QTableView* grille_ = nullptr;
    BoutonsNavigation navigation_;
    ActionsListe* actions_ = nullptr;
};
