#pragma once
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include <QTableView>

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

// The fiscal year 2024 (number 1) current, the central data module open on a new database, and
// the clock stopped at maintenant: as the program has it when the declarations are worked on.
struct Exercice2024 {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDate> debutEx{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> finEx{WDtFinEx, QDate(2024, 12, 31)};
    ScopedMember<QDateTime> horloge;
    explicit Exercice2024(const QDateTime& maintenant) : horloge(AppContext.fixedNow, maintenant) {}
};

// The text of a cell of a grid (or another role of it).
inline QString cellule(QTableView* g, int ligne, int colonne, int role = Qt::DisplayRole) {
    return g->model()->data(g->model()->index(ligne, colonne), role).toString();
}
