#pragma once

// What the common dialogs read of the general settings and numbering prefixes. A settings object
// that does not exist (its load failed at start-up) leaves the values the dialogs were designed
// with.
struct TOptionsFenetres {
    bool FAppBulleAide = true;     // tooltips shown
    int FPrefCliNb = 7;            // length of client codes
    int FLgNumFA = 13;             // length of invoice numbers
    int FLgNumCF = 13;             // length of supplier-order numbers
    bool FSaisieReference = false; // reference entry shown for quotes, orders and invoices
};

// The current values, from the settings objects of the application context; read each time a
// dialog opens.
TOptionsFenetres OptionsFenetres();
