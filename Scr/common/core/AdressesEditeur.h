#pragma once
#include "common/core/ServicesSysteme.h" // AdresseAutorisee

#include <QString>

// The outside addresses the programs open (the maker's pages, the user manuals, the survey)
// and the calculator the main program starts: settings of the group "Editeur" of the user settings key, each
// with its default.
enum class AdresseEditeur {
    SiteWeb,               // "SiteWeb": the maker's home page
    Blog,                  // "Blog"
    ReseauSocial1,         // "ReseauSocial1"
    ReseauSocial2,         // "ReseauSocial2"
    Enquete,               // "Enquete": the satisfaction survey
    ArticleSAP,            // "ArticleSAP": the article on the immediate advance
    ManuelBrevalis,        // "ManuelBrevalis": the four user manuals
    ManuelDebours,         // "ManuelDebours"
    ManuelSAP,             // "ManuelSAP"
    ManuelAvanceImmediate, // "ManuelAvanceImmediate"
};
QString Adresse(AdresseEditeur adresse);

// The calculator program ("Editeur/Calculatrice"), started by its path without a shell.
QString ProgrammeCalculatrice();

// The text as the user typed it, read as an address: "www.site.fr" is taken as http.
QUrl AdresseDepuisTexte(const QString& texte);
