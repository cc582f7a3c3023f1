#pragma once

// Registers the catalogue's reference lists that the main window opens by name: "TFrmUnite"
// (menu entry "Unités"), "TFrmFamille" ("Famille"), "TFrmSousFamille" ("Sous-Famille") and
// "TFrmEcoPart" ("Eco-participation").
void InstallerFenetresCatalogueReferences();
