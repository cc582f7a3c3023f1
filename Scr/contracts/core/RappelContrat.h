#pragma once
#include <QString>

// The reminder box of a contract falling due ("Question ?"): its heights as its two texts lengthen,
// and the closing of the contract it offers.

struct TailleRappel {
    int hauteurMessage1 = 24; // LblMessage1
    int hautMessage2 = 42;    // LblMessage2's top
    int hauteurMessage2 = 24;
    int hauteurPanneau = 121; // PnlMessage
    int hauteurClient = 218;
};
// The heights for a first text of l1 characters and a second of l2 (the mark-up counted).
TailleRappel TailleRappelContrat(int l1, int l2);

// "Clore le contrat": the contract closed at once (CLORE_CONTRAT, committed); it is announced no
// more.
void CloreContrat(const QString& numContrat);
