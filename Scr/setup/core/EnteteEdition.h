#pragma once
#include "platform/core/Couleur.h"

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <span>

// The layout of the printed header that the header designer (TFrmParamEdt) edits: where each
// element of the header stands on the page preview and how it is written. It lives in the user
// settings (settings/core/ParamLogo.h), one group per element ("Entreprise", "Ent Adr Lig 1",
// "Tableau Référence"…), every value a text: numbers in decimal, switches "1"/"0", colours by
// name ("clWindowText", "clNone") or as "$" and eight hexadecimal digits. Positions and sizes are
// pixels of the preview (96 per inch, from the page's top-left corner); a width of -1 is the
// text's own; font sizes are points. A value never written reads as its default; the first write
// of an element creates its group. A file that cannot be written raises EEnregistrementEntete.
// No printed layout reads it: the designer keeps it for the user.

// The standard colours the layout names.
inline constexpr TColor kClWindowText = 0xFF000008;
inline constexpr TColor kClNone = 0x1FFFFFFF;

// One element: a label, the logo or the vertical line beside it.
struct ElementEntete {
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0; // -1: the width of its text
    int FontSize = 0;
    QString FontName;
    QString Libelle; // the caption elements only
    TColor FontColor = kClWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Visible = true;
    bool Personnalise = false; // "Figer les valeurs pour l'élément": stored and shown only
};

// Hatches and borders of a framed block, as the style dialog numbers them (0: none chosen).
enum class TrameCadre {
    Aucune = 0,
    Vide,
    Croix,
    DiagonaleCroisee,
    DiagonaleDroite,
    DiagonaleGauche,
    Horizontale,
    Pleine,
    Verticale
};
enum class BordureCadre { Aucune = 0, Vide, Tiret, TiretPoint, Pointille, Continue };

// One framed block: a row of the reference table or the client-address frame.
struct StyleCadre {
    int Top = 0, Left = 0, Height = 0, Width = 0;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 0;
    TColor FontColor = kClWindowText;
    bool Bold = true, Italic = true, Underline = true;
    TColor Fond = kClWindowText;
    int Trame = 0;
    TColor CouleurTrame = kClWindowText;
    int Bordure = 0;
    TColor CouleurBordure = kClWindowText;
    bool CoinsArrondis = true;
};

// The reference table: a header row and the value row under it, five columns (number, date,
// client, payment, due date).
struct TableauReference {
    int Top = 0, Left = 0, Height = 0, Width = 0; // the header row's; the value row lies under it
    StyleCadre Entete;
    StyleCadre Ligne;
    std::array<QString, 5> Libelles = {QStringLiteral("Numéro"), QStringLiteral("Date"),
                                       QStringLiteral("Client"), QStringLiteral("Règlement"),
                                       QStringLiteral("Echéance")};
    std::array<bool, 5> Affiche = {true, true, true, true, true};
    bool Visible = true;
    bool Personnalise = true;
};

// The groups of the elements that carry a section of their own.
namespace SectionsEntete {
inline const QString VerticaleLogo = QStringLiteral("Verticale Logo");
inline const QString Logo = QStringLiteral("Logo");
inline const QString Entreprise = QStringLiteral("Entreprise");
inline const QString TableauReference = QStringLiteral("Tableau Référence");
inline const QString AdresseClient = QStringLiteral("Adresse Client");
// Activity lines 1 to 3.
QString Activite(int ligne);
} // namespace SectionsEntete

// The values an element keeps, and the thirty elements of the designer's list in its order.
enum class JeuEntete {
    Aucun,    // nothing stored (the RCS/RM mention, the comment caption, the paid stamp)
    Position, // the vertical line
    Logo,
    Police,  // a text
    Libelle, // a text and its caption
    Tableau, // the reference table
    Adresse, // the client-address frame
};
struct DefinitionElementEntete {
    const char* entree;  // in the designer's list
    const char* section; // nullptr for the elements without values
    JeuEntete jeu;
    const char* controle; // its control on the preview
};
std::span<const DefinitionElementEntete> ElementsEntete();

// An element of the font set (defaults: left 6, top 196, height 14, width 100, "Arial" 11 bold,
// window text, visible), and of the caption set ("Libellé" besides, default empty).
ElementEntete LireElementPolice(const QString& section);
ElementEntete LireElementLibelle(const QString& section);
// The four sizes of an element (defaults of the font set) into e.
void LireDimensionsElement(const QString& section, ElementEntete& e);
// The vertical line: its position (0 each), visible and fixed by default.
ElementEntete LireImageVerticale();
// The logo: its position (0 each), visible, not fixed, and its kind "Type Logo" (default 0; only
// a layout prepared outside the program has another).
ElementEntete LireLogo(int* typeLogo = nullptr);
// A logo never placed (no size) at the place where the designer shows it: top and left 10,
// 120 by 80 pixels; a logo placed as it is.
ElementEntete PlaceLogo(ElementEntete logo);
// The fixed switch of an element read alone: by default true for the logo and the vertical line,
// false for the texts.
bool LirePersonnalise(const QString& section);
std::array<bool, 5> LireAffichageTableauReference();
// The reference table with its header row (the value row is LireLigneTableauReference's).
TableauReference LireTableauReference();
// The value row of the reference table, its position included.
StyleCadre LireLigneTableauReference();

void EcrireElementPolice(const QString& section, const ElementEntete& e);
void EcrireElementLibelle(const QString& section, const ElementEntete& e);
void EcrirePositionElement(const QString& section, int top, int left, int height, int width, bool visible,
                           bool personnalise);
void EcrireDimensionsElement(const QString& section, int top, int left, int height, int width);
// The header row, the captions and the switches; the value row (its position that of the table).
void EcrireTableauReference(const TableauReference& t, bool visible, bool personnalise);
void EcrireLigneTableauReference(const TableauReference& t, bool visible, bool personnalise);
void EcrireAdresseClient(const StyleCadre& cadre, bool visible, bool personnalise);

// What the default layout places, from the company and its header lines.
struct SocieteEntete {
    std::array<QString, 3> lignesActivite; // ENTETE_FACT_LIG1 to ENTETE_FACT_LIG3, as stored
    QString adr1, adr2, lieuDit, bp, cp, ville, tel, fax, portable, mail, web;
};
// The company row and the header lines of the numbering settings, through the shared queries.
SocieteEntete LireSocieteEntete();
// True when the element was ever written (its group exists).
bool ElementEcrit(const QString& section);
// The width in pixels of a text in an element's font, as the preview lays it out (MesurerTexte).
using LargeurTexte = std::function<int(const QString& texte, const ElementEntete& police)>;

// The default layout of the company's elements around the stored logo (a shown logo never placed
// at its designer's place, PlaceLogo): the name and the activity
// lines beside it (only when the logo is shown), the address, the numbers, e-mail and web site
// under it, each shown when the company has it. Returns them by section, for the designer's
// preview, and writes each element placed unless `ecrire` is false (the preview of a header never
// laid out shows the default without storing it).
std::map<QString, ElementEntete> DispositionEnteteDefaut(const SocieteEntete& societe,
                                                         const LargeurTexte& largeur, bool ecrire = true);
// The same from the company of the database ("Défaut" of the designer's header page).
std::map<QString, ElementEntete> InitEnteteDefaut(const LargeurTexte& largeur);
