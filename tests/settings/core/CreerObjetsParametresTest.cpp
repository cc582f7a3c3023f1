/*
 * Exercises CreerObjetsParametres, which fills ten global pointers in a fixed order from the
 * principal database. One test follows a complete start, up to the release of AppContext that
 * frees the objects. The other breaks the load at chosen points and checks how far creation got,
 * the EAbort thrown, the WArretAppli flag and the single error box. Both read the pointers through
 * presents(), whose order must stay that of creation.
 */
#include "common/core/MBaseFactDev.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "settings/objects/TParamMEP.h"
#include "settings/objects/TParamScan.h"
#include "settings/objects/TParamTailleLogo.h"
#include "settings/objects/TPrefixe.h"
#include "support/MessageSeamHelpers.h"
#include "support/PrincipalTestDatabase.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Which of the ten objects exist, in their order of creation.
std::vector<bool> presents() {
    return {ParamEnt != nullptr,  ParamEdt != nullptr,       ParamGene != nullptr, ParamPref != nullptr,
            ParamChem != nullptr, ParamImp != nullptr,       ParamMEP != nullptr,  ParamScan != nullptr,
            ParamFid != nullptr,  ParamTailleLogo != nullptr};
}

TEST(CreerObjetsParametres, TheTenObjectsAreMadeAndFreedWithTheContext) {
    PrincipalTestDatabase base{PrincipalTestDatabase::Parametres::Absents};
    base.db().Connection().executeSql("INSERT INTO ENTREPRISE (ENT_RAISOC) VALUES ('Atelier Lune')");
    CreerObjetsParametres();
    EXPECT_EQ(presents(), std::vector<bool>(10, true));
    EXPECT_EQ(ParamEnt->EntRaisoc(), "Atelier Lune");
    EXPECT_FALSE(WArretAppli);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    // Releasing the context is what frees the objects; the pointers must also be null again, since
    // presents() tests nothing else.
    AppContext.release();
    EXPECT_EQ(presents(), std::vector<bool>(10, false));
}

// A failed load stops the start with its reason: the objects made before it stay (and are freed
// with the context), it and those after it are not made.
TEST(CreerObjetsParametres, AnObjectThatCannotBeLoadedStopsTheStart) {
    // premierManquant is the index, in the order of presents(), of the first object not made.
    struct Cas {
        const char* quoi;
        const char* panne; // what breaks the database; null: no database at all
        int premierManquant;
        const char* raison;
    };
    // Index 2 is ParamGene, so the bad colour leaves ParamEnt and ParamEdt; index 7 is ParamScan,
    // so the dropped column leaves the seven before it. The colour is expected with its angle
    // brackets escaped, because the message is itself markup.
    const Cas cas[] = {
        {"no principal connection", nullptr, 0, ""},
        {"a colour text that is no colour", "UPDATE COULEUR_FACT SET COULEUR = 'bleu<B>' WHERE ID = 0", 2,
         "'bleu&lt;B&gt;'"},
        {"a scanner table without its resolution", "ALTER TABLE PARAM_SCAN DROP DPI", 7, "DPI"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Both are optional because a case builds one or the other: a database to break, or just a
        // temporary home when there must be no connection.
        std::optional<PrincipalTestDatabase> base;
        std::optional<TempHome> home;
        if (c.panne) {
            base.emplace(PrincipalTestDatabase::Parametres::Absents);
            base->db().Connection().executeSql(QString::fromUtf8(c.panne));
        } else {
            home.emplace();
        }
        EXPECT_THROW(CreerObjetsParametres(), EAbort);
        std::vector<bool> attendus(10, false);
        for (int i = 0; i < c.premierManquant; ++i)
            attendus[size_t(i)] = true;
        EXPECT_EQ(presents(), attendus);
        EXPECT_TRUE(WArretAppli);
        const QStringList erreurs = shownTexts(MessageSeam::Kind::Erreur);
        // An ASSERT, since the checks below index the first error.
        ASSERT_EQ(erreurs.size(), 1);
        EXPECT_TRUE(erreurs[0].startsWith("Les paramètres de l'application n'ont pas pu être chargés :<BR>"))
            << erreurs[0].toStdString();
        EXPECT_TRUE(erreurs[0].contains(QString::fromUtf8(c.raison))) << erreurs[0].toStdString();
        EXPECT_TRUE(erreurs[0].endsWith("Brevalis ME va être fermé.")) << erreurs[0].toStdString();
    }
}

} // namespace
