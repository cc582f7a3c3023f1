#pragma once
#include "catalogue/core/MArticles.h"
#include "common/core/MBaseFactDev.h"
#include "support/ContextGuard.h"
#include "support/TestDatabase.h"

#include <QString>
#include <memory>

class QWidget;
class TDataSet;

// The article data module on a real database with the company's settings (a trader in goods and
// services), its fiscal year 2025 (identifier 1) and that year's rates, as the editor and the
// calculator open it; the windows of a test are given it.
struct CatalogueFixture {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    std::unique_ptr<TMdArticles> md;

    CatalogueFixture();
    TDataSet& art() const;
    TDataSet& tar() const;
    // A new article in insert state, as the list or a line editor hands it to the editor.
    void nouvelArticle();
    // An existing article in edit state.
    void modifierArticle(const QString& code);
    // A saved goods article with one tariff, through the module alone.
    void articleEnregistre(const QString& code, bool gestionStock);
};

// Clicks a widget found by its object name under the window; fails the test when it is missing.
void Cliquer(QWidget* fenetre, const char* nom);
// Answers the next personal-services code picker: the nature code searched, then "Valider".
void ChoisirNatureSAP(const QString& nature);
// Types into a line edit (or the text of a control) found by name: its text replaced, then left.
void Taper(QWidget* fenetre, const char* nom, const QString& texte);
