#pragma once
#include <functional>

// What the common dialogs read of the general settings and numbering prefixes. The settings
// objects belong to a later subsystem: the program registers at start-up a function giving their
// current values, read each time a dialog opens.
struct TOptionsFenetres {
    bool FAppBulleAide = true;     // tooltips shown
    int FPrefCliNb = 7;            // length of client codes
    int FLgNumFA = 13;             // length of invoice numbers
    int FLgNumCF = 13;             // length of supplier-order numbers
    bool FSaisieReference = false; // reference entry shown for quotes, orders and invoices
};

void SetOptionsFenetresProvider(std::function<TOptionsFenetres()> provider);
TOptionsFenetres OptionsFenetres();
