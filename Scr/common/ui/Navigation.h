#pragma once
#include "platform/ui/DatasetTableModel.h"

#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QBoxLayout;
class QPushButton;
class QTableView;
class QWidget;
class TDataSet;
class TDataSource;

// The read-only grid of a list, named nom: one row chosen at a time, no row header, the last
// column taking the width left. Its model is over source, with the columns given.
QTableView* CreerGrille(QWidget* parent, const char* nom, TDataSource* source,
                        std::vector<DatasetTableModel::Column> colonnes);

// The one navigation rule of a grid's four buttons, by its dataset's position: all disabled when
// it is absent, closed or empty; first and previous on the first row; next and last on the last
// one. Only the rows already read count (never RecordCount, which reads every row), so that a long
// list is not read to its end for the buttons.
void EtatNavigation(const TDataSet* ds, QPushButton* first, QPushButton* prec, QPushButton* suiv,
                    QPushButton* last);

// The four navigation buttons of a grid: each moves the list (under the data-aware error net,
// nothing done on a closed list), then calls apres; Etat applies the one rule.
struct BoutonsNavigation {
    QPushButton* first = nullptr;
    QPushButton* prec = nullptr;
    QPushButton* suiv = nullptr;
    QPushButton* last = nullptr;

    struct Options {
        // The component names, first to last.
        std::array<QString, 4> noms = {QStringLiteral("BtnFirst"), QStringLiteral("BtnPrec"),
                                       QStringLiteral("BtnSuiv"), QStringLiteral("BtnLast")};
        // The hints, first to last; none by default.
        std::array<QString, 4> bulles;
        // A fixed size, or a fixed width only (taille's height 0); an empty size leaves the
        // button's own.
        QSize taille = {40, 30};
        // Whatever else the window gives each button (a minimum width, its colours), once made.
        std::function<void(QPushButton*)> forme;
        // How a move runs; unset: under the data-aware error net (DataAware::Guarded).
        std::function<void(const std::function<void()>&)> garde;
    };
    // The names BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier followed by suffixe.
    static std::array<QString, 4> NomsFrancais(const QString& suffixe = {});
    // The hints "Premier enregistrement", "Enregistrement précédent"…
    static std::array<QString, 4> BullesEnregistrement();

    // Made in parent, on the list liste gives at each move (it may be made later than the buttons).
    static BoutonsNavigation Creer(QWidget* parent, std::function<TDataSet*()> liste,
                                   std::function<void()> apres, const Options& options);
    static BoutonsNavigation Creer(QWidget* parent, TDataSet* ds, std::function<void()> apres,
                                   const Options& options);
    static BoutonsNavigation Creer(QWidget* parent, TDataSet* ds, std::function<void()> apres);

    // The one rule (EtatNavigation) on ds.
    void Etat(const TDataSet* ds) const;
    // The four buttons, first to last, at the end of the row.
    void AjouterA(QBoxLayout* ligne) const;
    std::array<QPushButton*, 4> Boutons() const { return {first, prec, suiv, last}; }
};
