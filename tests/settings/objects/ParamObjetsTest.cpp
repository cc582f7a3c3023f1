/*
 * Checks that settings objects turn database rows into the values the rest of the application
 * uses. Each test empties a settings table, reads the defaults from fresh objects, then inserts
 * rows and builds new objects to compare with them. The first test goes on to install those
 * objects in the ParamEnt, ParamGene and ParamFid pointers and drives TMdBaseFactDev through them.
 * The second covers document numbering, where results come both from TPrefixe and from the
 * WSaisieManuelle flags outside it.
 */
#include "common/core/MBaseFactDev.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
// Borrows the database name of md's own connection, so the statement reaches the same data that md
// works on.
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
        TParamFidelite fid;
        // With no row, the defaults are not uniform: calculation mode 1 gives -1 but mode 2 gives
        // 0, and rounding up is on although the rule itself is off.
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
    // PREF_CLI is 'F' while PREF_CLI_VAL still holds 'C', which shows that a stored prefix is
    // ignored once prefixes are off.
    execSql(md,
            "INSERT INTO PARAM_GENE_APPLI (ID, PREF_CLI, PREF_CLI_VAL, PREF_CLI_NB, NUM_DEP_CLI, REM_FDD) "
            "VALUES (1, 'F', 'C', 7, 500, 'T')");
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

    // In the application context, the objects are what the common services read.
    ScopedMember entreprise(ParamEnt, &ent);
    // The settings objects are declared before these ScopedMember guards, so they are destroyed
    // after them and outlive the guards' use of their addresses.
    ScopedMember generaux(ParamGene, &pg);
    ScopedMember fidelite(ParamFid, &fid);
    TSQuery& acompte = md.Requete("QrFactureAC");
    acompte.ParamByName("DF_NUM").SetAsString("AC-X");
    acompte.Open();
    // Appending is enough to fill the company name from ParamEnt; Cancel then drops the row
    // unsaved.
    acompte.Append();
    EXPECT_EQ(acompte.FieldByName("ENTITE_RAISOC").AsString(), "Atelier Lune");
    acompte.Cancel();
    const auto remise = md.RemiseFidelite("C1", "FA-1", "A", 0, "FA"); // rule 1 is on: its reward
    ASSERT_TRUE(remise);
    EXPECT_EQ(remise->type, "P");
    EXPECT_DOUBLE_EQ(remise->valeur, 2.5);
    // NUM_DEP_CLI 500 comes out zero-padded to seven characters, with no 'C' in front.
    EXPECT_EQ(md.NouveauCodeClient(), "0000500");
}

TEST(ParamObjets, NumberingSettingsGiveLengthsAndManualEntryPerType) {
    TestDatabase db;
    TMdBaseFactDev md;
    execSql(md, "DELETE FROM PREFIXE");
    {
        TPrefixe vide; // no row: no manual numbering, lengths of 5
        EXPECT_EQ(vide.LgNumFA(), 5);
        EXPECT_EQ(vide.LgNumCO(), 5);
        EXPECT_FALSE(WSaisieManuelleFA);
        EXPECT_EQ(vide.DurValDev(), 0);
    }
    // Every type set to "Saisie Manuelle" (stored "Manuelle"), then to each computed pattern.
    const struct {
        const char* suffixe;
        bool manuelle;
        int longueur;
    } cas[] = {{"", true, 15},
               {"-AAAA-", false, 13},
               {"-AAAAMM-", false, 15},
               {"-MMAAAA-", false, 15},
               {"-", false, 8}};
    // The order must match the PREF_ columns of the INSERT and both result arrays below, since
    // they are paired by index only: AC goes to PREF_FACT_D, for instance.
    const char* const codes[] = {"FA", "DV", "BC", "AV", "AA", "AC", "CF", "CO"};
    // The manual case comes first, so a flag left true from it would fail the next case.
    for (const auto& c : cas) {
        QStringList valeurs;
        for (const char* code : codes)
            valeurs << (c.manuelle ? QString("'Manuelle'") : QString("'%1%2'").arg(code, c.suffixe));
        execSql(md, "DELETE FROM PREFIXE");
        execSql(md,
                QString("INSERT INTO PREFIXE (ID, PREF_FACT, PREF_DEV, PREF_BDC, PREF_FACT_AV, PREF_FACT_AA, "
                        "PREF_FACT_D, PREF_BDC_FOU, PREF_CONTRAT, DF_DUR_VAL_DEV, LIBELLE_DEVIS) "
                        "VALUES (1, %1, 30, '  Devis estimatif  ')")
                    .arg(valeurs.join(", ")));
        TPrefixe p;
        const int longueurs[] = {p.LgNumFA(), p.LgNumDV(), p.LgNumBC(), p.LgNumAV(),
                                 p.LgNumAA(), p.LgNumAC(), p.LgNumCF(), p.LgNumCO()};
        const bool manuelles[] = {WSaisieManuelleFA, WSaisieManuelleDV, WSaisieManuelleBC, WSaisieManuelleAV,
                                  WSaisieManuelleAA, WSaisieManuelleAC, WSaisieManuelleCF, WSaisieManuelleCO};
        for (int i = 0; i < 8; ++i) {
            // A computed number is its pattern plus five characters: "FA-AAAA-" has 8, giving 13,
            // and "FA-" has 3, giving 8. Manual entry gives a flat 15.
            EXPECT_EQ(longueurs[i], c.longueur) << codes[i] << c.suffixe;
            EXPECT_EQ(manuelles[i], c.manuelle) << codes[i] << c.suffixe;
        }
        EXPECT_EQ(p.DurValDev(), 30);
        // The label was stored with two spaces at each end, and they are trimmed on reading.
        EXPECT_EQ(p.LibelleDevis(), "Devis estimatif");
    }
    // The word is case-sensitive: in lower case it is a pattern of 8 characters.
    EXPECT_EQ(TPrefixe::LongueurNumero("manuelle"), 13);
}
