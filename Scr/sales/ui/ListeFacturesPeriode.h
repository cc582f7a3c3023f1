#pragma once
#include "sales/core/ListeDocuments.h"

#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QTableView;
class QWidget;
class TDataSource;
class TPlannerDatePicker;
class TSQuery;

// What the invoice lists of a period share (the invoices between two dates, those with a tourist
// tax): their date pickers, the five state boxes and their couplings, the entity list and the
// grid of the invoices in the colours of their state.
namespace ListeFacturesPeriode {

// A date of the period: the date key filter as it is typed, the date check on leaving it.
TPlannerDatePicker* DatePeriode(QWidget* parent, const char* nom, const QString& bulle);

// The five state boxes under their component names, "Afficher toutes les factures" ticked and
// the others disabled; a click couples the others (CliquerCasePeriode), then calls apres, all
// under the error net of the window fenetre.
class CasesEtat {
public:
    CasesEtat(QWidget* parent, QWidget* fenetre, std::function<void()> apres);
    const ListeDocuments::Cases& Etat() const { return cases_; }
    // The boxes side by side, in their order.
    QHBoxLayout* Rangee() const;

    QCheckBox* Toutes;
    QCheckBox* Reglees;
    QCheckBox* Validees;
    QCheckBox* Annulees;
    QCheckBox* NonReglees;

private:
    void appliquer();
    ListeDocuments::Cases cases_;
};

// "Entité" and its list: "TOUTES", the company and its entities, on the main window's entity;
// both hidden without multi-entity documents.
struct ListeEntites {
    QLabel* libelle;
    QComboBox* liste;
    // The entity chosen, "TOUTES" when none.
    QString Choisie() const;
};
ListeEntites CreerListeEntites(QWidget* parent);

// The criteria panel PnlCriteres: "Du" and "Au" with their pickers in the columns 0 to 3 of its
// grid (column 4 stretching), the entity and "Rechercher" in the columns 5 to 7, the state boxes
// across colonnes columns of the second row; a click on a box calls filtrer. The window places
// its own controls in the other columns. libellesLies: "Du" and "Au" name their pickers as buddies.
struct Criteres {
    QWidget* panneau;
    QGridLayout* grille;
    TPlannerDatePicker* debut;
    TPlannerDatePicker* fin;
    std::unique_ptr<CasesEtat> cases;
    ListeEntites entites;
    QPushButton* rechercher;
};
Criteres CreerCriteres(QWidget* fenetre, std::function<void()> filtrer, int colonnes, bool libellesLies);

// The criteria's controls under the window's component members, EdDateDebut to BtnRechercher;
// the state boxes' owner is handed back.
template <class Fenetre> std::unique_ptr<CasesEtat> AttacherCriteres(Fenetre& f, Criteres& c) {
    f.EdDateDebut = c.debut;
    f.EdDateFin = c.fin;
    f.CbxToutesLesFactures = c.cases->Toutes;
    f.CbxFacturesReglees = c.cases->Reglees;
    f.CbxFacturesValidees = c.cases->Validees;
    f.CbxFacturesAnnulees = c.cases->Annulees;
    f.CbxFacturesNonReglees = c.cases->NonReglees;
    f.LblEntite = c.entites.libelle;
    f.EdEntite = c.entites.liste;
    f.BtnRechercher = c.rechercher;
    return std::move(c.cases);
}

// The window's column of such a list: its title, the criteria, the grid taking the height left,
// the bottom row, within 6-pixel margins.
void DisposerListe(QWidget* fenetre, QLabel* titre, QWidget* criteres, QTableView* grille, QLayout* bas);

// The read-only grid DbgFD over source: the number (titled titreNumero), client code, name,
// reference (only where documents take one), date, amount, valid, paid, paid on, cancelled.
QTableView* GrilleFactures(QWidget* parent, TDataSource* source, const QString& titreNumero);

// The first showing of such a list: the fiscal year's dates in the pickers, the stored totals
// brought up to date (the list opens on them as they are when that fails), the list opened by
// ouvrir under the error net, the focus on the start date.
void MontrerPeriode(TPlannerDatePicker* debut, TPlannerDatePicker* fin, const std::function<void()>& ouvrir);

// Opens liste on sql, whose %s takes the filter's condition, for the pickers' dates as they stand
// (no date check: a date not typed lists nothing), the whole last day included, on its first row.
void OuvrirPeriode(TSQuery& liste, const QString& sql, const ListeDocuments::Filtre& filtre,
                   const TPlannerDatePicker* debut, const TPlannerDatePicker* fin);

} // namespace ListeFacturesPeriode
