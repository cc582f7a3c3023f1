/*
 * Converts colours between the texts of the COULEUR column and TColor values, and finds a
 * document's colour from its identifier. Both conversions scan the same name table from the top
 * and fall back on numbers. LireCouleurFact joins the database read to StringToColor, and
 * LireCouleursDocuments repeats it for each document column of a settings row.
 */
#include "settings/objects/CouleurFact.h"

#include "platform/data/DbTypes.h"
#include "settings/objects/LigneParametres.h"

namespace {
// valeur holds red in its low byte and blue in its third: clRed is 0x0000FF, clBlue 0xFF0000.
struct NomCouleur {
    const char* nom;
    TColor valeur;
};

// The standard colour set: the fixed colours, then the system colours (the system colour index
// behind a high byte of $FF), then "none" and "default".
const NomCouleur kNomsCouleurs[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};
} // namespace

// Names are tried first, in any case, then numbers: "clred", "$0000FF", "0x0000FF" and "255" all
// give 0x0000FF.
TColor StringToColor(const QString& texte) {
    for (const NomCouleur& c : kNomsCouleurs)
        if (texte.compare(QLatin1String(c.nom), Qt::CaseInsensitive) == 0)
            return c.valeur;
    // An integer of 32 bits, signed or not: negative values are the system colours written out.
    QString t = texte.trimmed();
    // The sign is taken off before the base is chosen, so it may precede a hexadecimal number too:
    // "-$10" is read as -16.
    const bool negatif = t.startsWith(QLatin1Char('-'));
    if (negatif || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // ok stays false when no branch below applies, so an empty text or an unknown name ends in the
    // error.
    bool ok = false;
    qulonglong n = 0;
    if (t.startsWith(QLatin1Char('$')))
        n = t.mid(1).toULongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = t.mid(2).toULongLong(&ok, 16);
    else if (!t.isEmpty() && t.at(0).isDigit())
        n = t.toULongLong(&ok, 10);
    // Reading into 64 bits lets a number too large for 32 be refused instead of wrapped. A
    // negative one may go down to -0x80000000.
    if (!ok || n > 0xFFFFFFFFull || (negatif && n > 0x80000000ull))
        throw EDatabaseError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte));
    // Unsigned subtraction gives the 32-bit two's complement: "-16777211" becomes 0xFF000005,
    // which is clWindow.
    return negatif ? TColor(0u - quint32(n)) : TColor(n);
}

QString ColorToString(TColor couleur, NomsCouleurs noms) {
    // Only the fixed colours by name in COULEUR: a system colour is written as its number.
    for (const NomCouleur& c : kNomsCouleurs) {
        // Unless noms is Tous, values above 0xFFFFFF get no name: clWindow is written "$FF000005",
        // a form StringToColor reads back to the same value.
        if (c.valeur == couleur && (noms == NomsCouleurs::Tous || c.valeur <= 0xFFFFFF))
            return QString::fromLatin1(c.nom);
    }
    return QStringLiteral("$%1").arg(quint32(couleur), 8, 16, QLatin1Char('0')).toUpper();
}

// The default colour covers a missing row only; a row whose text is not a colour raises
// EDatabaseError.
TColor LireCouleurFact(int id) {
    LigneParametres ligne(QStringLiteral("SELECT COULEUR FROM COULEUR_FACT WHERE ID = :ID"), {{"ID", id}});
    return ligne.Vide() ? kCouleurFactDefaut : StringToColor(ligne.Texte("COULEUR"));
}

// The pointers must follow the order of colonnes, and none may be null. Each colour is stored as
// soon as it is read, so an error partway leaves the earlier ones already changed.
void LireCouleursDocuments(const LigneParametres& ligne, const std::array<TColor*, 8>& couleurs) {
    static const char* const colonnes[8] = {"ID_COULEUR_FACT", "ID_COULEUR_CONTRAT", "ID_COULEUR_DEV",
                                            "ID_COULEUR_BDC",  "ID_COULEUR_ACP",     "ID_COULEUR_AAV",
                                            "ID_COULEUR_AAC",  "ID_COULEUR_BDC_FOU"};
    for (size_t i = 0; i < couleurs.size(); ++i)
        *couleurs[i] = LireCouleurFact(ligne.Entier(colonnes[i]));
}
