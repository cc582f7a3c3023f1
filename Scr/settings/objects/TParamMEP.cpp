/*
 * Copies the page-layout options from the first PARAM_MEP_EDT row into the members.
 */
#include "settings/objects/TParamMEP.h"

#include "settings/objects/LigneParametres.h"

TParamMEP::TParamMEP() {
    LigneParametres l(QStringLiteral("SELECT MEP_TABLEAU, MEP_HEADER, MEP_RECAP, MEP_MODPAI, MEP_CHOIX, "
                                     "MEP_POLICE_HEADER, MEP_VIREMENT FROM PARAM_MEP_EDT"));
    // Reading on without a row would turn off FMepPoliceHeader, the one flag that starts as true.
    if (l.Vide())
        return; // the values of an empty table
    FMepTableau = l.Flag("MEP_TABLEAU");
    FMepHeader = l.Flag("MEP_HEADER");
    FMepRecap = l.Flag("MEP_RECAP");
    FMepModpai = l.Flag("MEP_MODPAI");
    FMepChoix = l.Entier("MEP_CHOIX");
    FMepPoliceHeader = l.Flag("MEP_POLICE_HEADER");
    FMepVirement = l.Flag("MEP_VIREMENT");
}
