#include "books/core/MInitCA.h"
#include "books/ui/FInitCA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/Dataset.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct BaseInitCAFenetre {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    BaseInitCAFenetre() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("DELETE FROM INIT_CA");
        ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('L''Atelier Sud')");
        ExecuterSql("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_01, DEP_01) VALUES (2024, 'L''Atelier Sud', 70, 9)");
        MessageSeam::clear();
    }
};

TEST(TFrmInitCA, TheSingleScreensWriteTheCompanysRowOnly) {
    BaseInitCAFenetre b;
    const QString societe = ParamEnt->EntRaisoc();
    struct Cas {
        int activite;
        bool biens, services;
    };
    for (const Cas c : {Cas{5, true, false}, Cas{7, false, true}, Cas{1, true, true}}) {
        ParamEnt->SetActivite(c.activite);
        TFrmInitCA f;
        f.show();
        ASSERT_EQ(f.Biens.size(), 12);
        EXPECT_EQ(f.Biens[0]->isEnabled(), c.biens) << c.activite;
        EXPECT_EQ(f.Services[11]->isEnabled(), c.services) << c.activite;
        EXPECT_EQ(f.EdAnnee->text(), "2024");
        f.BtnAnnuler->click();
    }
    AppContext.principale.WMajTdB = false;
    TFrmInitCA f;
    Pilote pf{&f};
    pf.montrer();
    pf.taper("EdBiens2", QStringLiteral("100,50"));
    pf.taper("EdServ2", QStringLiteral("20"));
    pf.taper("EdFact2", QStringLiteral("3"));
    pf.quitter("EdFact2");
    EXPECT_TRUE(AppContext.principale.WMajTdB);
    f.BtnEnregistrer->click();
    EXPECT_FALSE(f.isVisible());
    // The expenses screen: the same company row (its entity never left empty).
    TFrmInitCADep d;
    Pilote pd{&d};
    pd.montrer();
    ASSERT_EQ(d.Biens.size(), 12);
    EXPECT_TRUE(d.Services.isEmpty());
    pd.taper("EdDep2", QStringLiteral("15"));
    pd.quitter("EdDep2");
    d.BtnEnregistrer->click();
    EXPECT_EQ(ValeurSql("SELECT CAST(BIENS_02 AS NUMERIC(9, 2)) || '|' || CAST(SERV_02 AS NUMERIC(9, 2)) || '|' || FACT_02 "
                        "|| '|' || CAST(DEP_02 AS NUMERIC(9, 2)) FROM INIT_CA "
                        "WHERE ANNEE = 2024 AND ENTITE_RAISOC = :E",
                        {{"E", societe}})
                  .toString(),
              "100.50|20.00|3|15.00");
    EXPECT_EQ(ValeurSql("SELECT CAST(BIENS_01 AS NUMERIC(9, 2)) || '|' || CAST(DEP_01 AS NUMERIC(9, 2)) FROM INIT_CA WHERE "
                        "ENTITE_RAISOC = 'L''Atelier Sud'")
                  .toString(),
              "70.00|9.00");
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM INIT_CA").toInt(), 2);
}

TEST(TFrmInitCAEnt, ASecondRowOfAnEntityAndYearIsRefusedFromBothDialogs) {
    BaseInitCAFenetre b;
    for (const bool depenses : {false, true}) {
        MessageSeam::clear();
        std::unique_ptr<TFrmInitCAEnt> liste =
            depenses ? std::make_unique<TFrmInitCADepEnt>() : std::make_unique<TFrmInitCAEnt>();
        liste->show();
        EXPECT_TRUE(liste->BtnModifier->isEnabled());
        bool vu = false;
        inNextModal([&vu, depenses](QWidget* w) {
            auto* s = qobject_cast<TFrmSaisieInitCA*>(w);
            ASSERT_NE(s, nullptr);
            vu = true;
            EXPECT_EQ(s->windowTitle(), depenses ? "Initialisation des dépenses"
                                                 : "Initialisation du chiffre d'affaires (recettes)");
            ASSERT_NE(s->EdEntite, nullptr);
            EXPECT_TRUE(s->EdEntite->isEnabled());
            Pilote ps{s};
            ps.taper("EdEntite", QStringLiteral("L'Atelier Sud"));
            ps.quitter("EdEntite");
            s->BtnEnregistrer->click();
            EXPECT_TRUE(s->isVisible()) << "a refused row keeps the dialog open";
            s->BtnAnnuler->click();
        });
        liste->BtnCreer->click();
        EXPECT_TRUE(vu);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Les données pour cette entité et cette année existe déjà, Création impossible"});
    }
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM INIT_CA").toInt(), 1);
    // "Supprimer" without the question (OPE_CONF_SUPP off).
    TFrmInitCAEnt liste;
    liste.show();
    liste.BtnSupprimer->click();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM INIT_CA").toInt(), 0);
    EXPECT_FALSE(liste.BtnModifier->isEnabled());
}

} // namespace
