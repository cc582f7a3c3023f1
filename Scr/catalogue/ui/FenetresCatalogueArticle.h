#pragma once

// Registers the openers of the article editor (TFrmAjoutModArticles_2); called once at start-up.
// The editor opens on the current article of the article module its caller passes
// (OuvrirFenetre("TFrmAjoutModArticles_2", module)), which the caller has put in insert (creation)
// or edit (modification) state; opened without a module it shows nothing.
void InstallerFenetresCatalogueArticle();
