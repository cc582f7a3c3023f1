#pragma once
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The client contacts exported to other address books (TMdExportContact, TFrmExportContact):
// a Google CSV, an Outlook CSV, one vCard 3.0 file of every contact, one vCard file per contact
// and an LDIF file for Netscape and Thunderbird. Only contacts with an e-mail address leave;
// clients in code order, each client's contacts by name; the address of a contact is its
// client's delivery address.

// One exported contact with its client's name, delivery address and own phones.
struct ContactExporte {
    QString raisonSociale;
    int civilite = -1; // 0 "Mle", 1 "Mme", 2 "M.", -1 none
    QString nom, fonction, mail;
    QString prefTel, tel, fax, prefPort, port;
    QString adr1, adr2, lieuDit, bp, cp, ville, pays;
    // The client's own phones (CLI_TEL), the Google file's fallback.
    QString cliPrefTel, cliTel, cliPrefFax, cliFax, cliPrefPort, cliPort;
};

enum class FormatContacts { Google, Outlook, VCardUnique, VCardParContact, Ldif };

// The file names of the formats (the per-contact vCards are named after each contact).
QString NomFichierContacts(FormatContacts format);

// Every contact to export, in file order, read at once.
QVector<ContactExporte> LireContactsExport();

// Value rules shared by the formats.
QString TitreLong(int civilite);
QString TitreCourt(int civilite);
QString LieuDitBP(const QString& lieuDit, const QString& bp);
// A contact's one name field as the family name and the given names of a vCard's N: the words in
// capitals when some are, else the last word with the particles before it; a single word is the
// family name.
QPair<QString, QString> NomEtPrenom(const QString& nom);
// A prefix and a number: the number alone without prefix; behind "+33" the national number
// without its leading 0 ("0612345678" and "612345678" both give "+33612345678").
QString TelephoneExport(const QString& prefixe, const QString& numero);

// The files' bytes, every line ended by CR LF: the CSV files in UTF-8 behind its byte-order mark,
// fields quoted as RFC 4180 says; the vCards in UTF-8, charset declared, values escaped as
// RFC 6350 says; LDIF in ASCII, any other value base64-encoded UTF-8 as RFC 2849 says. Values
// are read back as stored, commas, semicolons and line breaks included.
QByteArray ContactsGoogle(const QVector<ContactExporte>& contacts);
QByteArray ContactsOutlook(const QVector<ContactExporte>& contacts);
QByteArray ContactsVCard(const QVector<ContactExporte>& contacts);
QByteArray ContactsLdif(const QVector<ContactExporte>& contacts);

// Writes the format into dossier (created when missing): each file first under a temporary name,
// renamed once whole, replacing a file of the same name. The per-contact vCards are named
// "VCard" + the contact's name made safe, " (2)", " (3)"… for names met again. Raises
// std::runtime_error with a French message when a file cannot be written. Returns the files
// written.
QStringList ExporterContacts(FormatContacts format, const QVector<ContactExporte>& contacts,
                             const QString& dossier);
// The folder of the exports: "Contacts" in the work folder.
QString DossierExportContacts();
