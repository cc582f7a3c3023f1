#pragma once
#include "common/core/MBaseFactDev.h"
#include "support/ContextGuard.h"
#include "support/TestDatabase.h"

#include <QStringList>

// A new database of the program with the central data module open on it, as the program has it.
struct BaseCentrale {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
};

// The yearly rate tables the contribution profile writes.
inline const QStringList kTablesTaux = {"PERIODES", "PERIODES_CHANGEMENT", "CONT_FORM_PRO",
                                        "ACCRE",    "ACCRE_2020",          "SEUILS_TVA"};
