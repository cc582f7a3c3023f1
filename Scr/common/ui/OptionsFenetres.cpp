/*
 * Collects the dialogs' options into one struct, starting from its default values; each settings
 * object is tested separately, so one can be null without losing the other's values.
 */
#include "common/ui/OptionsFenetres.h"

#include "settings/core/TParamGeneraux.h"
#include "settings/core/TPrefixe.h"

TOptionsFenetres OptionsFenetres() {
    TOptionsFenetres o;
    if (const TParamGeneraux* pg = ParamGene) {
        o.FAppBulleAide = pg->AppBulleAide();
        o.FPrefCliNb = pg->PrefCliNb();
        o.FSaisieReference = pg->SaisieReference();
    }
    if (const TPrefixe* pref = ParamPref) {
        o.FLgNumFA = pref->LgNumFA();
        o.FLgNumCF = pref->LgNumCF();
    }
    return o;
}
