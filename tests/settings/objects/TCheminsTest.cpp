/*
 * Checks how the folder settings object reads the "Chemins" group of the user settings. Both tests
 * create a TempHome first, then store values if they need some, and build the object last, so that
 * it meets the state the test prepared. The group being there or not decides the fallback: without
 * it the folders read as the work folder, with it a missing entry reads as empty.
 */
#include "settings/objects/TChemins.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/RechercherChemin.h"
#include "support/TempHome.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

void ecrireChemins(const QList<std::pair<QString, QString>>& valeurs) {
    auto s = UserSettings::open();
    s->beginGroup(QStringLiteral("Chemins"));
    for (const auto& [nom, valeur] : valeurs)
        s->setValue(nom, valeur);
    s->endGroup();
    // Writes the values out before TChemins opens the settings for itself.
    s->sync();
}

TEST(TChemins, NoSection_EveryFolderIsTheWorkFolder) {
    TempHome home;
    TChemins c;
    const QString defaut = WorkFolder::path();
    for (const QString& v : {c.WChemDevis(), c.WChemFacture(), c.WChemAvoir(), c.WChemAcompte(),
                             c.WChemAAcompte(), c.WChemResultat(), c.WChemContact(), c.WChemSauveg(),
                             c.WChemBdC(), c.WChemBdcFou(), c.WChemExportXls(), c.WChemContrat()})
        EXPECT_EQ(v, defaut);
    EXPECT_EQ(RechercherChemin("ZZ"), defaut);
}

TEST(TChemins, SectionWithSomeValues_OthersEmptyAndValuesAsStored) {
    TempHome home;
    ecrireChemins({{"Devis", "/docs/devis"},
                   {"Factures", "/docs/factures/"},
                   {"Résultats", ""},
                   {"Sauvegarde", "/sauve/"}});
    TChemins c;
    EXPECT_EQ(c.WChemDevis(), "/docs/devis");
    EXPECT_EQ(c.WChemFacture(), "/docs/factures/");
    EXPECT_EQ(c.WChemResultat(), ""); // stored empty
    EXPECT_EQ(c.WChemAvoir(), "");    // missing
    EXPECT_EQ(c.WChemContrat(), "");
    EXPECT_EQ(c.WChemSauveg(), "/sauve/");
    EXPECT_EQ(RechercherChemin("SVG"), "/sauve/");
    EXPECT_EQ(RechercherChemin("SV"), "/sauve/");
    EXPECT_EQ(RechercherChemin("ZZ"), WorkFolder::path()); // a code outside the table
    EXPECT_EQ(c.CheminCode("FA"), "/docs/factures/");
    EXPECT_EQ(c.CheminCode("SVG"), "/sauve/");
    EXPECT_EQ(c.CheminCode("ZZ"), "");
    // The new folder has to show at once through both the getter and the lookup by code.
    c.SetChemContrat("/docs/contrats/");
    EXPECT_EQ(c.WChemContrat(), "/docs/contrats/");
    EXPECT_EQ(c.CheminCode("CO"), "/docs/contrats/");
}

} // namespace
