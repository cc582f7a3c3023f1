#pragma once
#include "common/core/MBaseFactDev.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

// A company whose settings pass every check, with the central data module open on its database
// and the settings objects loaded, as the program has them when a menu opens a rate window.
struct BaseCotisations {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    BaseCotisations() {
        EcrireParametresValides();
        CreerObjetsParametres();
    }
};
