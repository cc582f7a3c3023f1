#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QString>

class TMdFactures;

// The editor's save (BtnEnregistrerClick of TFrmAjoutModFactures_Light) without its window: every
// check and question first, in the order the user meets them, then the document module's one
// save transaction, which numbers a new document. Nothing is asked while that transaction is
// open, and nothing is written before it: a refusal or a failed transaction leaves every change
// pending (the document back under "NUM_TEMPORAIRE"), for a corrected save.
//
// The dialogs come from the module's context (ContexteDocument): SaisieNumFact (a manual number),
// SelectDateFactAC (the date of a new invoice's deposit invoice), SaisieCodeClient (the code of a
// client typed in the document when codes are typed by hand). A refusal is told in the error box
// and the control it names is focused through the editor (IEditeurDocument::MontrerControle).

// Component names of the editor's controls that a refused save focuses.
inline const QString kEdDateFacture = QStringLiteral("EdDateFacture");
inline const QString kEdAcompte = QStringLiteral("EdAcompte");
inline const QString kBtnSelectClient = QStringLiteral("BtnSelectClient");

// What the editor knows of its document beyond the module.
struct EtatEditeurDocument {
    // A credit note's reference invoice (FNumFactureOrigine), and the invoice number typed for a
    // credit note on an invoice outside the database (FNumFactureSaisie, FAvoirSansFacture).
    QString numFactureOrigine;
    QString numFactureSaisie;
    bool avoirSansFacture = false;
    // The code this editor gave the client its save creates: kept when a save fails, so that the
    // next one writes the client again under the same code without asking it again.
    QString codeClientCree;
};

enum class ResultatEnregistrement {
    Enregistre, // written, numbered, the server's totals made
    Refuse,     // a check or a question stopped it, or the transaction failed: nothing written
};

// The whole save. A database error that the module does not turn into a refusal is raised, with
// everything pending as after a refusal.
ResultatEnregistrement EnregistrerDocument(TMdFactures& md, EtatEditeurDocument& etat);

// The checks of the header before anything is asked (client, date, invoice date in the fiscal
// year, total not below zero): the first failure, with the control to focus.
Controle ControleEnTeteDocument(TMdFactures& md);

// A new invoice or credit note takes the next number of its numbering, or the one typed by hand
// (`saisi`): out of the chronological order of its numbering, it is refused with the document
// that stands in the way, and offered today's date when today fits (DF_DATE set on "Oui").
// False when it stays refused.
bool DateChronologiqueNouveau(TMdFactures& md, const QString& saisi);

// A client code that names a stored client (REC_CLIENT); false for an empty code.
bool ClientExiste(const QString& code);

// The client typed in the document made into a new client in the module's caches (CLIENT, its
// three addresses, its phones and the document's contacts), under a new code: typed through
// SaisieCodeClient with manual codes, else the next free one. False, after its message, when no
// code was typed.
bool PreparerNouveauClient(TMdFactures& md, EtatEditeurDocument& etat);
