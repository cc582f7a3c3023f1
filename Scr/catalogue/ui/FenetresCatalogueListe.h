#pragma once

// Registers the opener of the article list (TFrmArticles, menu "Articles / Prestations"); called
// once at start-up.
void InstallerFenetresCatalogueListe();
