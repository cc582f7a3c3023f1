#pragma once
// What the source files of the sales documents' rules share; no unit outside them includes it.
#include "platform/data/Dataset.h"
#include "settings/core/ControlesSaisie.h"

#include <QString>
#include <span>

namespace FacturesInterne {

// One query of the module: its text (values are bound parameters; a "%s" slot takes only a
// program-built condition and opens empty) and, when it saves through cached updates, the table
// it writes, its key columns and the columns written (null: every column of the table).
struct DefRequete {
    const char* nom;
    const char* sql;
    const char* table = nullptr;
    const char* cles = nullptr;
    const char* colonnes = nullptr;
};

// One in-memory dataset and its fields (ChampsMemoire.h).
struct DefCds {
    const char* nom;
    const char* champs;
};

std::span<const DefRequete> Requetes();
std::span<const DefCds> Cds();
const DefRequete* DefinitionRequete(const QString& nom);
const DefCds* DefinitionCds(const QString& nom);

// The columns of a document header that the module writes (every column of the record but the
// total, which is the server's): FACTDEV.
extern const char* const kColonnesDocument;
// The client columns of a document's header, which the copies of a document carry.
extern const char* const kColonnesClientDocument;
// The list's text for the quotes and the orders (all fiscal years), in place of the list of a
// year that TblFactures is defined with; its "%s" takes the same filter on the row X.
extern const char* const kSqlListeDevis;

// A new contact, in memory or stored: every text empty, no civility chosen, no mail sent.
void ValeursContact(TDataSet& ds);
// The checks of a typed-in client's contact before it is posted (a document's, a contract's);
// the name's label is the dataset's.
Controle ControleContact(TDataSet& contact);

inline bool enSaisie(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// Puts an open row in edit unless it is already being edited or inserted.
inline void mettreEnSaisie(TDataSet& ds) {
    if (ds.Active() && !enSaisie(ds))
        ds.Edit();
}

// A text of the program, written in UTF-8 in the sources.
inline QString u(const char* texte) {
    return QString::fromUtf8(texte);
}

inline constexpr const char* kFormatMontant = "### ##0.00;-### ##0.00;0.00";
inline constexpr const char* kFormatEuros = "### ##0.00 €;-### ##0.00 €;0.00 €";

inline QString texte(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QString::fromLatin1(champ)).AsString();
}
inline double reel(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QString::fromLatin1(champ)).AsFloat();
}
inline int entier(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QString::fromLatin1(champ)).AsInteger();
}
inline void ecrire(TDataSet& ds, const char* champ, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(champ)).SetValue(valeur);
}
inline bool vrai(const TDataSet& ds, const char* champ) {
    return texte(ds, champ) == QLatin1String("T");
}
inline QString flag(bool v) {
    return v ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace FacturesInterne
