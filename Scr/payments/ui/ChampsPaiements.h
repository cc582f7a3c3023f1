#pragma once
#include "common/ui/Navigation.h"
#include "payments/core/LargeursColonnes.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QTableView;
class QWidget;
class TDataSource;
class QPushButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;

// An amount box of the payments' windows bound to its column: at most `entiers` integer digits
// and `decimales` decimals typed, right-aligned, with a sign only when `signe`; a click into it
// selects the amount whole.
TDBAdvEdit* ChampMontant(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int entiers,
                         int decimales, bool signe);

// The number, client-name and reference columns of a list set to the widths of the numbers'
// length (a width of 0 keeps the window's own), the reference shown or hidden as they say.
void AppliquerLargeurs(QTableView* grille, const LargeursNumero& largeurs, const char* numero = "DF_NUM",
                       const char* nom = "CLI_RAISOC", const char* reference = "DF_REF");

// The entity choice "Entité" of the payments' lists: "TOUTES", then the company and every entity
// with the multi-entity setting on, starting on the main window's choice; hidden with the setting
// off. ligne holds the label and the choice at its right end.
struct ChoixEntite {
    QLabel* libelle;
    QComboBox* choix;
    QHBoxLayout* ligne;
};
ChoixEntite CreerChoixEntite(QWidget* parent);

// The four navigation buttons of a payments' list, BtnPremier to BtnDernier with their hints.
BoutonsNavigation NavigationListe(QWidget* parent, TDataSet* ds, std::function<void()> apres);

// The payment date box of the cash-in windows bound to its column: the keys typed go through
// DateKey, a date left in it is checked (ControleDate).
TDBPlannerDatePicker* ChampDatePaiement(QWidget* parent, const char* nom, TDataSource* ds,
                                        const char* colonne, const QString& bulle);
// The "Sélection" and "Tous"/"Aucun" buttons of the credit notes a cash-in deducts (tous: the
// "Tous" button, whose caption follows).
void SelectionnerUnAvoir(TDataSet& avoirs, QPushButton* tous);
void SelectionnerTousAvoirs(TDataSet& avoirs, QPushButton* tous);
