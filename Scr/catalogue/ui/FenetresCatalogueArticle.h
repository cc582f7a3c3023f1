#pragma once

// Registers the openers of the article editor (TFrmAjoutModArticles_2); called once at start-up.
// The editor opens on the current article of MdArticles, which the caller has put in insert
// (creation) or edit (modification) state.
void InstallerFenetresCatalogueArticle();
