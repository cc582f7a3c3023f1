#pragma once
#include "settings/core/ControlesSaisie.h"
#include "setup/core/LigneAssistant.h"

#include <QString>
#include <array>
#include <vector>

class TMdParametrage;

// The translation of the printed documents' texts into one language: one row of LANGUAGE, typed
// in the six steps of the translation assistant on the current row of the settings module's
// QrLanguage (the settings page has appended it or put it into edit).

// One column of LANGUAGE as a step shows it.
struct ColonneLangue {
    int etape;           // 1 to 6
    const char* groupe;  // the caption of its group on the step
    const char* colonne; // LANGUAGE's column
    const char* libelle; // the step's label: the French text it translates
    const char* requis;  // the text the required-field message names; null when optional
    const char* bulle;   // its hint; null when none
    bool pied;           // a rich-text footer (steps 5 and 6)
};

// Every column the steps edit, step by step, in the order of their groups and of the checks.
const std::vector<ColonneLangue>& ColonnesLangue();

// The footers and the columns of their printed heights: invoices, quotes, orders, contracts.
struct PiedLangue {
    const char* colonne;
    const char* hauteur;
};
inline constexpr std::array<PiedLangue, 4> kPiedsLangue = {{{"ML_PIED_FACT", "DOC_HEIGHT_FACT"},
                                                            {"ML_PIED_DEVIS", "DOC_HEIGHT_DEVIS"},
                                                            {"ML_PIED_BDC", "DOC_HEIGHT_BDC"},
                                                            {"ML_PIED_CONTRAT", "DOC_HEIGHT_CONTRAT"}}};

inline const QString kCodeLangueExistant =
    QStringLiteral("Le code langue saisi existe déjà, veuillez modifier votre saisie");

class TAssistantLangue {
public:
    // creation: the page appended the row ("Créer"); the code is then typed and checked.
    TAssistantLangue(TMdParametrage& md, bool creation);

    TMdParametrage& Module() const { return md_; }
    TDataSet& Ligne() const { return ligne_.Ligne(); }
    bool Creation() const { return ligne_.Creation(); }

    // The checks of "Etape Suivante" on a step: its required columns in order, blanks counting
    // as empty; on step 1 then the code, upper case and not taken (creation only).
    Controle ControleEtape(int etape);
    // The code as typed, when the focus leaves it: taken by another language (stored or pending).
    Controle ControleCode(const QString& code);
    // "Terminer": the four heights (invoices, quotes, orders, contracts) stored, the row posted
    // into the pending changes (the company record is then marked changed).
    void Terminer(const std::array<int, 4>& hauteurs);
    // Any end before "Terminer": this row as it was.
    void Annuler() { ligne_.Annuler(); }

private:
    TMdParametrage& md_;
    LigneAssistant ligne_;
};
