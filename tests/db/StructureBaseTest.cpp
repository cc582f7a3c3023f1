// The structure a restore is checked against: what the scripts make, as a new database holds it,
// and each piece that a restore cut short leaves out, named when it is missing.
#include "db/StructureBase.h"

#include "ProcTestSupport.h"
#include "platform/data/FirebirdDriver.h"

#include <gtest/gtest.h>

TEST(StructureBase, ANewDatabaseHoldsAllTheScriptsMakeAndEachMissingPieceIsNamed) {
    const StructureBase& s = StructureScripts();
    EXPECT_TRUE(s.clesPrimaires.contains("FACTDEV"));
    EXPECT_TRUE(s.nonNuls.value("FACTDEV").contains("DF_NUM"));
    EXPECT_TRUE(s.index.contains("IX_MAJ_MONTANT_NOTES"));
    EXPECT_TRUE(s.procedures.contains("MAJ_MONTANT"));
    EXPECT_TRUE(s.fonctions.contains("ARRONDI"));
    EXPECT_TRUE(s.triggers.contains("MAJ_MONTANT_VALIDATION"));
    EXPECT_TRUE(s.sequences.contains("SEQ_MAJ_MONTANT_FACTDEV"));
    EXPECT_GT(s.clesPrimaires.size(), 90);

    struct Cas {
        const char* modification;
        const char* nomme;
    } cas[] = {
        {"ALTER INDEX IX_LIGNE_DF_ART_CODE INACTIVE", "index inactifs : IX_LIGNE_DF_ART_CODE"},
        {"DROP INDEX IX_LIGNE_DF_ART_CODE", "index manquants ou inactifs : IX_LIGNE_DF_ART_CODE"},
        {"ALTER TABLE PERIODICITE DROP CONSTRAINT PK_PERIODICITE", "clés primaires manquantes : PERIODICITE"},
        {"ALTER TABLE PERIODICITE ALTER COLUMN PERIODE DROP NOT NULL",
         "colonnes obligatoires sans contrainte : PERIODICITE.PERIODE"},
        {"DROP TRIGGER MAJ_MONTANT_VALIDATION", "déclencheurs manquants : MAJ_MONTANT_VALIDATION"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modification);
        ProcDb t;
        VerifierStructureBase(t.db());
        if (QString(c.modification).contains("DROP NOT NULL"))
            t.exec("ALTER TABLE PERIODICITE DROP CONSTRAINT PK_PERIODICITE"); // a key's column keeps it
        t.exec(c.modification);
        try {
            VerifierStructureBase(t.db());
            ADD_FAILURE() << "not refused";
        } catch (const EBaseIncomplete& e) {
            EXPECT_TRUE(e.message().startsWith("La base de données est incomplète ("))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.nomme))) << e.message().toStdString();
        }
    }
}
