#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The revenue statistics: every receipt of the revenue book over every fiscal year, for one
// revenue type or all and one client or all, with a negative row for each credit note of a paid
// invoice or deposit invoice, each credit note counted once however many receipts paid its
// document (deducted once a receipt, a credit note on an invoice paid in two cheques would come
// off the total twice); the total, and the initial turnover of the current fiscal year (of the
// entity chosen), which the printed grand total adds whatever the selection.
struct FiltreStatRecette {
    QString typeRecette;  // empty: every type
    QString client;       // a client's code; empty: every client
    QString raisonClient; // the chosen client's name, printed on its rows
    QString entite = QStringLiteral("TOUTES");
};

struct LigneStatRecette {
    int exercice = 0;
    QString codeType, libelleType;
    double montant = 0;
    QString nature;
    int id = 0; // the receipt's
    QString cliCode, cliRaisoc;
    QDate periodeDu, periodeAu, date;
};

struct StatRecette {
    // In the order the reports print them: year, date, type, client.
    QList<LigneStatRecette> lignes;
    double total = 0;   // receipts less credit notes
    double initial = 0; // the initial turnover of the current fiscal year
    bool vide() const { return lignes.isEmpty(); }
};

StatRecette CalculerStatRecette(const FiltreStatRecette& filtre);
