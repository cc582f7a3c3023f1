/*
 * Checks three settings objects, which read their table when they are constructed, first against
 * emptied tables and then against rows inserted by SQL. The filled objects are next put in the
 * global pointers and registered, so that ReglagesBase() answers from them. The registration and
 * the pointers are undone at the end because the objects are locals of the test.
 */
#include "common/MBaseFactDev.h"
#include "common/QrSigma.h"
#include "common/ReglagesBase.h"
#include "common/VclDeriv.h"
#include "settings/ReglagesObjets.h"
#include "settings/TEntreprise.h"
#include "settings/TParamFidelite.h"
#include "settings/TParamGeneraux.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
// Reaches the module's database by its name, as a TSQuery does, so md must be alive when this is
// called.
void execSql(TMdBaseFactDev& md, const QString& sql) {
    TSQuery q;
    q.SetDatabaseName(md.DbFactDev().DatabaseName());
    q.SetSQL(sql);
    q.ExecSQL();
}
} // namespace

TEST(ParamObjets, EmptyRowsReadAsTheirDefaultsAndRowsAsStored) {
    TestDatabase db;
    TMdBaseFactDev md;
    execSql(md, "DELETE FROM PARAM_FIDELITE");
    execSql(md, "DELETE FROM PARAM_GENE_APPLI");
    {
        // These two live in their own block: they are loaded while the tables are empty, and new
        // ones are built below to read the inserted rows.
        TParamFidelite fid;
        EXPECT_FALSE(fid.FidActif1());
        EXPECT_EQ(fid.FidModeCalc1(), -1);
        EXPECT_EQ(fid.FidRgCalcul1(), -1);
        EXPECT_TRUE(fid.FidRgArrondiSup1());
        EXPECT_EQ(fid.FidModeCalc2(), 0);
        TParamGeneraux pg;
        EXPECT_FALSE(pg.PrefCli());
        EXPECT_EQ(pg.PrefCliNb(), 0);
    }
    execSql(md, "INSERT INTO PARAM_FIDELITE (ID, FID_ACTIF_1, FID_NB_POINTS_1, FID_MONTANT_1, FID_REMISE_1, "
                "FID_RG_ARRONDI_SUP_1, FIG_RG_CALCUL_2) VALUES (1, 'T', 2, 10, 2.5, 't', 1)");
    execSql(md,
            "INSERT INTO PARAM_GENE_APPLI (ID, PREF_CLI, PREF_CLI_VAL, PREF_CLI_NB, NUM_DEP_CLI, REM_FDD) "
            "VALUES (1, 'F', 'C', 7, 500, 'T')");
    // The table is emptied first so that the inserted company is the one row to read.
    execSql(md, "DELETE FROM ENTREPRISE");
    execSql(md, "INSERT INTO ENTREPRISE (ENT_RAISOC) VALUES ('Atelier Lune')");
    TParamFidelite fid;
    EXPECT_TRUE(fid.FidActif1());
    EXPECT_EQ(fid.FidNbPoints1(), 2);
    EXPECT_DOUBLE_EQ(fid.FidRemise1(), 2.5);
    EXPECT_FALSE(fid.FidRgArrondiSup1()); // a flag is true only on exactly "T"
    EXPECT_EQ(fid.FidRgCalcul2(), 1);
    TParamGeneraux pg;
    EXPECT_FALSE(pg.PrefCli());
    EXPECT_EQ(pg.PrefCliVal(), ""); // the prefix is read only when prefixes are on
    EXPECT_EQ(pg.NumDepCli(), 500);
    EXPECT_TRUE(pg.RemFdd());
    TEntreprise ent;
    EXPECT_EQ(ent.EntRaisoc(), "Atelier Lune");

    // Registered, the objects are what the common services read.
    ParamEnt = &ent;
    ParamGene = &pg;
    ParamFid = &fid;
    EnregistrerReglagesObjets();
    EXPECT_EQ(ReglagesBase().EntRaisoc(), "Atelier Lune");
    EXPECT_TRUE(ReglagesBase().FidActif1());
    EXPECT_EQ(ReglagesBase().NumDepCli(), 500);
    // Unregistered before the pointers are cleared, and both before ent, pg and fid go out of
    // scope, so nothing global keeps the address of a dead local.
    EnregistrerReglagesBase(nullptr);
    ParamEnt = nullptr;
    ParamGene = nullptr;
    ParamFid = nullptr;
}
