#pragma once

class QWidget;

// Registers the openers of the article editor (TFrmAjoutModArticles_2); called once at start-up.
// The editor opens on the current article of the article module its caller passes
// (OuvrirFenetre("TFrmAjoutModArticles_2", module)), which the caller has put in insert (creation)
// or edit (modification) state; opened without a module it shows nothing.
void InstallerFenetresCatalogueArticle();

// A new article added to the catalogue from another window (a document line): a module of its
// own on the active articles, a new row, the editor in creation mode. The caller reads its own
// article list again. Available once the editor's opener is registered.
void AjouterArticleCatalogue(QWidget* parent);
bool AjoutArticleDisponible();
