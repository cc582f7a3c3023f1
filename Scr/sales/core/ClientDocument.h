#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QString>
#include <QVariant>
#include <span>
#include <utility>
#include <vector>

class ClientSaisi;
class TDataSet;
class TMdFactures;
class TSQuery;

// The client typed in a document and the code of a client created by hand.

// The component the client-code dialog focuses on a refusal.
inline const QString kEdCodeCli = QStringLiteral("EdCodeCli");

// "Valider" of the client-code dialog (SaisieCodeClient): a code (trimmed) that is not empty and
// that no client of the file has.
Controle ControleCodeClientSaisi(const QString& code);

// --- the client entry of a document (TFrmAjoutClientFact)

// The components its refusals focus.
inline const QString kEdCatJur = QStringLiteral("EdCatJur");
inline const QString kEdRaisoc = QStringLiteral("EdRaisoc");
inline const QString kEdAdresseLig1 = QStringLiteral("EdAdresseLig1");
inline const QString kEdCodePostal = QStringLiteral("EdCodePostal");
inline const QString kEdVille = QStringLiteral("EdVille");
inline const QString kEdAdresseLig1_Fact = QStringLiteral("EdAdresseLig1_Fact");
inline const QString kEdCodePostal_Fact = QStringLiteral("EdCodePostal_Fact");
inline const QString kEdVille_Fact = QStringLiteral("EdVille_Fact");

// The pair (postal code, town) as a row of the postcode reference (CODE_POSTAUX), when it is one,
// with the canton and the position the client's address rows take from it.
struct CodePostal {
    bool trouve = false;
    int canton = 0;
    QString latitude, longitude;
};
// qrRechCP2: the look-up of that pair (its parameters CODE_POSTAL and VILLE).
CodePostal ChercherCodePostal(TSQuery& qrRechCP2, const QString& cp, const QString& ville);
CodePostal ChercherCodePostal(TMdFactures& md, const QString& cp, const QString& ville);

// The address columns of the document record: the main address (seven) and the billing one.
std::span<const char* const> ColonnesAdresseClient();
std::span<const char* const> ColonnesAdresseFacturation();

// What the entry's ticks and civility say, besides the record.
struct SaisieClientDocument {
    bool civiliteChoisie = false;
    bool adresseInconnue = false;
    bool forcerCP = false;
    bool autreAdresse = false;
    bool forcerCPFact = false;
};

// "Valider" on the document record (in edit): the legal category, the civility, the name, the
// main address unless unknown (its postcode and town unless forced), the billing address when
// there is another one. Passed, the record gets CLI_ADR_FACT (1 or 0); without another billing
// address its billing columns are emptied and REM_FID is "F". Refused, nothing changes but the
// blanks of the category and the name, emptied.
Controle ValiderClientDocument(TDataSet& document, const SaisieClientDocument& saisie);

// The record's billing address emptied (CLI_ADR_FACT is left to "Valider").
void EffacerAdresseFacturation(TDataSet& document);
// The typed client emptied: its code, category, name, main address and contacts, and unless
// facturation is false its billing address too (CLI_ADR_FACT 0). The civility stays as it is.
void EffacerClientDocument(ClientSaisi& client, bool facturation = true);
// The stored contacts of a client in place of the typed ones. They are taken as they were
// stored: the checks of a contact typed here do not run on them.
void ChargerContactsClient(ClientSaisi& client, const QString& code);
void ChargerContactsClient(TMdFactures& md, const QString& code);
// The first contact of a client typed with a civility (1 "Mle" to 3 "Mr"): a new row of the
// document's contacts, in insert, named after the client, of the same civility, receiving the
// documents by mail. An empty new row otherwise, and for any contact after the first.
void NouveauContactClient(ClientSaisi& client, int civilite);

// The typed client as the entry found it, all of it (code, civility, category, name, addresses,
// the loyalty flag of a document and contacts), put back by Restaurer on a cancel.
class CopieClientDocument {
public:
    explicit CopieClientDocument(ClientSaisi& client);
    void Restaurer(ClientSaisi& client) const;

private:
    std::vector<std::pair<QString, QVariant>> champs_;
    std::vector<std::vector<std::pair<QString, QVariant>>> contacts_;
};
