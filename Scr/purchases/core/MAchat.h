#pragma once
#include "purchases/core/LivreAchats.h"

#include <QObject>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// The expenses book's data module: the list of a range (TblAchat: the expenses, and the receipts
// recorded under an expense type, which stay read-only here), the entry of an expense with its
// defaults, checks and one-transaction save, its duplicate, tick and deletion.
class TMdAchat : public QObject {
    Q_OBJECT
public:
    explicit TMdAchat(QObject* parent = nullptr);

    TSQuery* TblAchat;
    TSDataSource* DsAchat;
    TSQuery* QrTypePaiement;
    TSQuery* QrFournisseur;
    TSQuery* QrBanque;
    TSQuery* QrTypDepense; // its text set by the editor (TexteTypesDepense)
    TSDataSource* DsTypePaiement;
    TSDataSource* DsFournisseur;
    TSDataSource* DsBanque;
    TSDataSource* DsTypDepense;

    // Where a refused check takes the user: the editor focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;
    // After a move or a cancel of the list: the window's buttons.
    std::function<void()> EtatBoutons;

    // Loads the list of that filter on its first row; the sum of its rows' amounts.
    double Charger(const FiltreDepenses& filtre);
    const FiltreDepenses& Filtre() const { return filtre_; }
    // The expense types an expense may take: those open for entry for a new one, every type
    // otherwise (so that the types the program writes show).
    static QString TexteTypesDepense(bool creation);
    // The entity of a new expense: the company's, or the one the main window shows.
    static QString EntiteNouvelle();

    // The current row may be changed here: an expense, not a receipt.
    bool LigneModifiable() const;
    // Deletes the current expense unless it comes from a document or is a receipt (then says
    // so); true when deleted.
    bool Supprimer();
    // Flips the tick of the current expense and saves it.
    void Pointer();
    // A new row (new number) with the current expense's values, left inserted for the editor.
    void Dupliquer();
    // The refresh after the documents of the current row changed: the list again, on that row.
    void Rafraichir();

private:
    void Controler(TDataSet& ds);
    void NouvelleDepense(TDataSet& ds);
    void Ecrire();
    FiltreDepenses filtre_;
    bool ecriture_ = false;
    bool numeroPris_ = false;
};
