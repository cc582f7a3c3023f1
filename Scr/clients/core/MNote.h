#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class EDatabaseError;
class TClientDataSet;
class TDataSet;
class TSDataSource;
class TSQuery;
enum class TUpdateKind;

// The box of the note entry that a refused note focuses.
inline const QString kEdDateEcheanceNote = QStringLiteral("EdDateEcheance");

// The notes list's query texts: every note, and the notes whose reminder is on by due date (the
// start of the day's); each joins the client's name and civility and leaves "%s" for the search
// conditions (each beginning with " AND ", their values bound).
inline const QString kModeleToutesNotes =
    QStringLiteral("SELECT N.*, C.CLI_RAISOC, C.CIVILITE FROM CLI_NOTES N JOIN CLIENT C ON C.CLI_CODE = "
                   "N.CLI_CODE WHERE 1 = 1 %s ORDER BY N.CLI_CODE");
inline const QString kModeleNotesRappel = QStringLiteral(
    " Select N.*, C.CLI_RAISOC , C.CIVILITE  From CLI_NOTES N, CLIENT C  Where N.CLI_CODE = C.CLI_CODE  "
    "And CLI_NOTE_RAPPEL = 'T' %s  order By CLI_NOTE_DATE_ECHEANCE ");

inline const QString kMsgNoteExiste =
    QStringLiteral("Une note existe déjà pour ce client, vous ne pouvez pas en créer une nouvelle");

// The rules of a client's note that the notes list and the client card share.
// The values of a new note of the client: status and priority 0, no text, no reminder, created
// now to the second.
void ValeursNouvelleNote(TDataSet& note, const QString& codeClient);
// Before a note is posted: a reminder needs its due date.
Controle ControleNote(TDataSet& note);
// A note inserted while the client got one on another workstation: told with kMsgNoteExiste;
// true when the error was that one (the save stops).
bool NoteDejaCreee(const EDatabaseError& erreur, TUpdateKind genre);

// The one-note print row (CdsImpNotes of the notes list and of the client data module): its
// columns, and its one row from the client, its address (null: none) and the note.
void CreerChampsImpNote(TClientDataSet& cds);
void RemplirLigneImpNote(TClientDataSet& cds, const QString& codeClient, const QString& raisonSociale,
                         int civilite, TDataSet* adresse, TDataSet& note);
// The rows of the notes report (CdsImpSelNote of the central data module) from the notes
// query of the selection window: one per client code of `codes`, in that order, or every note
// when `codes` is empty; the address from CLI_ADR. The number of rows.
int RemplirImpSelNote(const QStringList& codes);
// The address columns of a print row from an address row (null or empty: blanks); the
// lieu-dit's column name is the print row's.
void RemplirAdresseImp(TClientDataSet& cds, TDataSet* adresse, const char* colonneLieuDit);

// The notes list's data module (TMdNote): the notes under a template, the test of a client's
// note, the client's delivery address and contacts, and the one-note print row. Each post or
// deletion is written at once in a transaction of its own.
class TMdNote : public QObject {
    Q_OBJECT
public:
    explicit TMdNote(const QString& modele = kModeleToutesNotes, QObject* parent = nullptr);
    ~TMdNote() override;

    TSQuery* TblSuiviNote;    // the notes under the template
    TSQuery* QrRechNote;      // the note of :CLI_CODE
    TSQuery* TblCliAdr;       // CLI_ADR of :CLI_CODE
    TSQuery* QrContactClient; // the contacts of :CLI_CODE with their display texts
    TClientDataSet* CdsImpNotes;
    TSDataSource* DsSuiviNote;
    TSDataSource* DsContactClient;

    // Where a refused check takes the user: the entry focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;

    // Reopens the list on its first row: client codes containing `code` (upper-cased) and names
    // containing `nom` (lower-cased), typed texts taken literally; empty texts add nothing.
    void Filtrer(const QString& code = {}, const QString& nom = {});
    // The client has a note already.
    bool NoteExiste(const QString& codeClient);
    // "Créer" of the list for the client picked: refused with kMsgNoteExiste when it has a note;
    // else a note inserted with its defaults and the client's name shown. False when refused.
    bool CreerNote(const QString& codeClient, const QString& raisonSociale);
    // The entry's save: the note in insert or edit is posted (checks and write).
    void Enregistrer();
    // Deletes the current note and writes it (the question under OPE_CONF_SUPP is the window's).
    void Supprimer();
    // Reopens the contacts of the current note's client.
    void OuvrirContacts();
    // The print row of the current note: its client's code, name and civility, the delivery
    // address, the text, the reminder and dates.
    void RemplirImpNotes();

private:
    void ecrire();
    QString modele_;
};
