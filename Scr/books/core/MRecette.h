#pragma once
#include "books/core/LivreRecettes.h"

#include <QObject>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// The revenue book's data module: the book of a range (TblRecette, receipts and credit notes),
// the entry of a receipt by hand with its defaults, checks and one-transaction save, the
// deletion of a hand-entered receipt and the tick of a row reconciled with the bank.
class TMdRecette : public QObject {
    Q_OBJECT
public:
    explicit TMdRecette(QObject* parent = nullptr);

    TSQuery* TblRecette;
    TSDataSource* DsRecette;
    TSQuery* QrTypePaiement;
    TSQuery* QrClient;
    TSQuery* QrBanque;
    TSQuery* QrTypeRecette; // its text set by the receipt dialog (TexteTypesRecette)
    TSQuery* QrRechRecette;
    TSQuery* TblAchat;
    TSDataSource* DsTypePaiement;
    TSDataSource* DsClient;
    TSDataSource* DsBanque;
    TSDataSource* DsTypeRecette;

    // Where a refused check takes the user: the dialog focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;
    // After a move or a cancel of the book: the window's buttons.
    std::function<void()> EtatBoutons;

    // Loads the book of that filter on its first row; the sum of its rows.
    double Charger(const FiltreLivreRecettes& filtre);
    // The filter of the last load.
    const FiltreLivreRecettes& Filtre() const { return filtre_; }
    // The next free receipt number of the current period.
    static int ProchainIdRecette();
    // The revenue types a receipt may take: the user's own for a new one, every type otherwise
    // (so that the types of the receipts the payments write show).
    static QString TexteTypesRecette(bool creation);

    // Deletes the current row when it is a receipt entered by hand, else says why; true when
    // deleted.
    bool Supprimer();
    // Ticks the current row as reconciled: a receipt, or the one expense row of a credit note.
    void Pointer();

    // The rows' kinds.
    static bool LigneAvoir(const TDataSet& ds);
    static bool SaisieManuelle(const TDataSet& ds);

private:
    void Controler(TDataSet& ds);
    void NouvelleRecette(TDataSet& ds);
    FiltreLivreRecettes filtre_;
};
