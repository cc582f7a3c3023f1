#pragma once
#include <optional>

// The widths of the number, client-name and reference columns of the receivables' lists, by the
// configured length of the document numbers (8, 13 or 15 characters; nothing for any other
// length, the window's own widths then stay). The number column widens with the numbers and the
// name (with the reference when it is shown) shares what is left of the list's width.

struct LargeursNumero {
    int numero = 0;
    int nom = 0;
    int reference = 0; // 0: the reference column is hidden
};

enum class ListeCreances {
    AttenteValidation, // invoices awaiting validation
    FacturesEchues,    // overdue invoices (no reference column)
    DevisEchus,        // quotes past their validity
    FacturesReglees,   // the multi-invoice payment's invoices
    AttentePaiement,   // invoices validated and waiting for their payment
};

// reference: the reference entry setting, which shows the reference column.
std::optional<LargeursNumero> LargeursColonnes(ListeCreances liste, int longueur, bool reference);

// The longest of the lengths of the invoices', deposit invoices' and credit notes' numbers: the
// lists that show the three.
int LongueurNumeroFactures();
