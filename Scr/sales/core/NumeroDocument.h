#pragma once
#include "sales/core/Programme.h"
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The refusal of a number typed for a new document of a type (FA, DV, BC, AV, AA, AC, CO, CF)
// when a document already holds it, whatever that document's type: the text names the kind of
// the document found ("Un numéro de facture identique existe déjà, …"); empty when the number is
// free. The deposit invoices, the contracts and the supplier orders hold numbers too.
QString NumeroDejaUtilise(const QString& type, const QString& numero,
                          Programme programme = Programme::BrevalisME);

// The component the number dialogs focus on a refusal.
inline const QString kEdNumFact = QStringLiteral("EdNumFact");

// --- the number of a new document typed by hand (SaisieNumFact)
struct TextesSaisieNumero {
    QString titre;  // the window's caption
    QString entete; // its heading (the program's mark-up)
};
TextesSaisieNumero TextesSaisieNumFact(const QString& type, Programme programme = Programme::BrevalisME);
// "Valider": an empty number, one a document holds, a '/' or a '\' is refused.
Controle ControleNumeroSaisi(const QString& type, const QString& numero,
                             Programme programme = Programme::BrevalisME);

// --- the renumbering of a document (ModifNumFact)
struct TextesModifNumero {
    QString titre;
    QString entete;
};
TextesModifNumero TextesModifNumFact(const QString& type);
// "Valider": an empty number or one any document holds (whatever its type, the deposit
// invoices and supplier orders included: two documents never share a number).
Controle ControleNouveauNumero(const QString& type, const QString& numero);
// Renumbers the document of the type everywhere (MOD_NUM_FACT, committed at once); the text of
// the information box that tells it.
QString RenumeroterDocument(const QString& type, const QString& ancien, const QString& nouveau);

// --- the number of an invoice outside the file (SaisieNumFactOrphelin)
Controle ControleNumeroOrphelin(const QString& numero);

// Whether the documents of a type are numbered by hand (its numbering pattern is "Manuelle"):
// FA, DV, BC, AV, AA, AC, CF and CO each have their flag; any other type is numbered automatically.
bool NumerotationManuelle(const QString& type);

// Inside the transaction that takes new numbers: waits (a while at most) for the numbering that
// a save on another workstation holds, then holds it until the commit, so that two saves never
// take the same number. False when it stayed held too long.
bool VerrouillerNumerotation();
inline const QString kNumerotationOccupee =
    QStringLiteral("La numérotation des documents est occupée par un enregistrement sur un autre poste, "
                   "veuillez enregistrer de nouveau dans quelques instants");

// Inside the transaction, once the numbering is locked: the number typed by hand, refused when a
// document took it meanwhile, or the next one of the type for the date (the numbers pris counted
// as taken). Raises EDatabaseError with the refusal.
QString NumeroSousVerrou(const QString& type, const QString& saisi, const QDate& date,
                         const QStringList& pris = {});
