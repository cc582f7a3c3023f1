#include "common/core/ServicesPrincipale.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/PrincipalTestDatabase.h"

#include <gtest/gtest.h>

namespace {
class Compteur : public IServicesPrincipale {
public:
    int jauges = 0;
    int tableaux = 0;
    void CalculSeuilsCA() override { ++jauges; }
    void ActualiserTableauBord() override { ++tableaux; }
};
} // namespace

// The dashboard is computed again only when a window flagged a change and automatic calculation
// is on; without a main window nothing happens.
TEST(ServicesPrincipale, TheDashboardIsRefreshedOnlyAfterAFlaggedChangeWithAutomaticCalculation) {
    PrincipalTestDatabase base; // and its context, with the settings objects loaded
    TParamGeneraux& param = *AppContext.parametres.ParamGene;
    RafraichirTableauBordSiModifie(); // nothing registered, nothing flagged: no effect, no crash
    auto compteur = std::make_shared<Compteur>();
    InstallerServicesPrincipale(compteur);
    struct Cas {
        bool modifie;
        bool calculAuto;
        int attendu;
    };
    for (const Cas c : {Cas{false, true, 0}, Cas{true, false, 0}, Cas{true, true, 1}}) {
        compteur->jauges = compteur->tableaux = 0;
        AppContext.principale.WMajTdB = c.modifie;
        param.SetCalculAuto(c.calculAuto);
        RafraichirTableauBordSiModifie();
        EXPECT_EQ(compteur->jauges, c.attendu);
        EXPECT_EQ(compteur->tableaux, c.attendu);
    }
    EXPECT_EQ(ServicesPrincipale().EntiteCourante(), "TOUTES");
}
