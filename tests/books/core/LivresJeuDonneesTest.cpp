#include "books/core/ChiffreAffaires.h"
#include "books/core/MTreso.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ParametresFixture.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"

#include <gtest/gtest.h>

#include <memory>

// The books of the sample business (two years, the first closed, its own movements: transfers,
// contribution payments, disbursements, a sundry gain and a loss each year) as a user reads them.
namespace {

struct LivresJeu {
    TempHome home;
    TSDataBase db;
    std::unique_ptr<TMdBaseFactDev> central;
    std::unique_ptr<ScopedMember<TMdBaseFactDev*>> module;
    LivresJeu() {
        OptionsJeuDonnees o;
        o.livres = true;
        CreerBaseJeuDonnees(o);
        OuvrirBasePrincipale(db);
        CreerObjetsParametres();
        central = std::make_unique<TMdBaseFactDev>();
        module = std::make_unique<ScopedMember<TMdBaseFactDev*>>(MdBaseFactDev, central.get());
    }
};

} // namespace

TEST(LivresJeuDonnees, EachYearsTreasuryEndsWhereTheNextOpensAndTheModesMakeTheTurnover) {
    LivresJeu jeu;
    TMdTreso md;
    TSQuery comptes;
    comptes.SetSQL(QStringLiteral("SELECT RBA_NOM, COALESCE(SOLDE_INITIAL, 0) FROM BANQUE ORDER BY RBA_NOM"));
    comptes.Open();
    int nombre = 0;
    for (; !comptes.Eof(); comptes.Next(), ++nombre) {
        const QString compte = comptes.Fields()[0]->AsString();
        const double initial = comptes.Fields()[1]->AsFloat();
        md.Construire(compte, QDate(2023, 1, 1), QDate(2023, 12, 31));
        const double cloture = md.SoldeFinal();
        md.Construire(compte, QDate(2024, 1, 1), QDate(2024, 12, 31));
        md.CdsTreso->First();
        EXPECT_DOUBLE_EQ(md.CdsTreso->FieldByName("SOLDE").AsFloat(), cloture) << compte.toStdString();
        EXPECT_DOUBLE_EQ(cloture, SoldeCompteAu(compte, initial, QDate(2024, 1, 1))) << compte.toStdString();
    }
    EXPECT_GE(nombre, 2);
    // Every receipt's mode is a known one: the modes' rows add up to the receipts of the year.
    for (int annee : {2023, 2024}) {
        const ClassementCA c = CAParModePaiement(QDate(annee, 1, 1), QDate(annee, 12, 31));
        double somme = 0;
        for (const LigneCA& l : c.lignes)
            somme += l.montant;
        EXPECT_GT(c.lignes.size(), 1) << annee;
        EXPECT_NEAR(somme, c.total, 0.005) << annee;
        for (const LigneCA& l : c.lignes)
            EXPECT_FALSE(l.libelle.endsWith(QStringLiteral(" - "))) << l.libelle.toStdString();
    }
}
