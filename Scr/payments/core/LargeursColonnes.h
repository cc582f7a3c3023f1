#pragma once

// The widths of the number, client-name and reference columns of the receivables' lists, by the
// configured length of the document numbers (8, 13 or 15 characters; for any other length the
// window's own widths stay). The number column widens with the numbers and the name (with the
// reference when it is shown) shares what is left of the list's width. Whatever the length, the
// reference column shows only with the reference entry setting on.

struct LargeursNumero {
    int numero = 0;    // 0: the window's own width
    int nom = 0;       // 0: the window's own width
    int reference = 0; // 0: the window's own width, when the column shows
    bool avecReference = false;
};

enum class ListeCreances {
    AttenteValidation, // invoices awaiting validation
    FacturesEchues,    // overdue invoices (no reference column)
    DevisEchus,        // quotes past their validity
    FacturesReglees,   // the multi-invoice payment's invoices
    AttentePaiement,   // invoices validated and waiting for their payment
};

// reference: the reference entry setting, which shows the reference column.
LargeursNumero LargeursColonnes(ListeCreances liste, int longueur, bool reference);

// The longest of the lengths of the invoices', deposit invoices' and credit notes' numbers: the
// lists that show the three.
int LongueurNumeroFactures();
