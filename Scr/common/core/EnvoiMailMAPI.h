#pragma once
#include <QString>
#include <QStringList>

// Recipient classes of a message handed to the mail program.
enum ClasseDestinataire { MAPI_TO = 1, MAPI_CC = 2, MAPI_BCC = 3 };

// Hands one message to the user's default mail program, which shows it for editing and
// sending: subject, body, one recipient of the given class (its address, or its name when the
// address is empty and the name is an address; several addresses may be joined with ";"; a
// recipient known by name only opens the message without it), the attachments in the order
// given. The mail program is reached through xdg-email with a list of arguments, never through
// a shell. The sender cannot be chosen there: the mail program uses its own account, so the
// sender's name and address are not passed; the last argument is not used either.
// Shows nothing: true when the mail program took the message, false on any failure (no mail
// program, an address that could be read as an option or carry its own parameters, a missing
// attachment, a refusal); the callers decide what to say.
bool EnvoiMailMAPI(const QString& sujet, const QString& corps, const QString& nomExpediteur,
                   const QString& adresseExpediteur, const QString& nomDestinataire,
                   const QString& adresseDestinataire, const QStringList& piecesJointes,
                   int classeDestinataire, int inutilise = 0);

// The side of the mail data module that ChargerMessages drives: its "loading" flag, and the load
// of its message list from a file (the list is emptied, then read back when the file exists).
// The module installs itself in the application context (localMail) while it exists.
class IMessagerieLocale {
public:
    virtual ~IMessagerieLocale() = default;
    virtual void SetChargement(bool enCours) = 0;
    virtual void ChargerListe(const QString& fichier) = 0;
};
// Reloads the mail data module's message list from "messages.dat" in the work folder (the
// per-user folder that stands for the program's folder, which the program cannot write), with
// the module's loading flag set meanwhile and cleared again also when the read fails; the error
// then reaches the caller. Nothing happens while no mail data module exists.
void ChargerMessages();
