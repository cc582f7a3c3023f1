#pragma once
#include "platform/core/Couleur.h"
#include "settings/core/ControlesSaisie.h"
#include "settings/core/LogosEntites.h"
#include "setup/core/LigneAssistant.h"

#include <QString>
#include <array>
#include <optional>

class TMdParametrage;

// A trading entity: one row of ENTITE, typed in the five steps of the entities' assistant on the
// current row of the settings module's QrEntites (the settings page has appended it or put it
// into edit), and its logo, staged in the module until the settings save.

inline const QString kNomCommercialExistant =
    QStringLiteral("Le nom commercial saisi existe déjà, veuillez modifier votre saisie");
inline const QString kCourrielErrone =
    QStringLiteral("Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie");

// The footers of the steps 3 to 5 and the columns of their printed heights.
struct PiedEntite {
    const char* colonne;
    const char* hauteur;
};
inline constexpr std::array<PiedEntite, 3> kPiedsEntite = {
    {{"PIED_FACT", "DOC_HEIGHT_FACT"}, {"PIED_DEVIS", "DOC_HEIGHT_DEVIS"}, {"PIED_BDC", "DOC_HEIGHT_BDC"}}};

class TAssistantEntite {
public:
    // creation: the page appended the row ("Créer"); the trading name is then typed and checked.
    // In modification the name is locked, and so is the name of the logo file.
    TAssistantEntite(TMdParametrage& md, bool creation);

    TMdParametrage& Module() const { return md_; }
    TDataSet& Ligne() const { return ligne_.Ligne(); }
    bool Creation() const { return ligne_.Creation(); }
    QString Nom() const;

    // Step 1's "Etape Suivante": the trading name required (its blanks removed), the e-mail when
    // typed, then the name not taken (creation only).
    Controle ControleEtape1();
    // The name as typed, when the focus leaves it: taken by another entity (stored or pending).
    Controle ControleNom(const QString& nom);

    // Step 2's colours, for the seven types of kTypesCouleur: the item the column's identifier
    // selects (5 for the type's custom colour, -1 for none), the item chosen (the row into edit),
    // and the custom colour the settings hold for the type, unsaved changes of their colour
    // page included (none when there is none).
    int ItemCouleur(int type) const;
    void ChoisirCouleur(int type, int item);
    std::optional<TColor> CouleurPerso(int type) const;

    // Step 2's logo, staged: a new one (the reduced picture prepared in NouveauFichierLogo) or its
    // removal. CHEM_LOGO follows; the module keeps it for the save at "Terminer".
    QString NouveauFichierLogo();
    void ChargerLogo(const QString& fichierReduit);
    void SupprimerLogo();
    // The picture step 2 shows (empty: none).
    QString ApercuLogo() const;
    bool ALogo() const { return !ApercuLogo().isEmpty(); }

    // "Terminer": the three heights (invoices, quotes, orders) stored, the row posted into the
    // pending changes, the logo staged under the trading name.
    void Terminer(const std::array<int, 3>& hauteurs);
    // Any end before "Terminer": this row and its logo as they were.
    void Annuler();

private:
    QString fichierLogo() const;

    TMdParametrage& md_;
    LigneAssistant ligne_;
    TLogosEntites::Changement logo_;
};
