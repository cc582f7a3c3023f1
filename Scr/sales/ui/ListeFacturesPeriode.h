#pragma once
#include "sales/core/ListeDocuments.h"

#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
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
