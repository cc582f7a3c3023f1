/*
 * Fills the database with clients for the tests of the client list, by direct SQL inserts instead
 * of the client card. A ClientEcrit carries the values of one client, and EcrireClient spreads
 * them over the client, address and phone tables, using EcrireAdresse for each address.
 * EcrireContact adds a contact to a client through its code. For long lists,
 * EcrireClientsNumerotes leaves this path and has the server create the rows in a single block.
 * Everything here inserts and nothing updates or deletes, so a test gives each client its own
 * code.
 */
#pragma once
#include "common/core/MBaseFactDev.h"
#include "common/core/VclDeriv.h"
#include "platform/data/FirebirdDriver.h"
#include "support/ParametresFixture.h"

#include <QString>
#include <QVariant>

// Client rows as the card writes them, for the tests of the client list: the client, its
// head-office, delivery and invoicing addresses and its phones.
struct ClientEcrit {
    // Code and name have no default and must be given; the code ties together the rows written in
    // the other tables.
    QString code;
    QString raisoc;
    QString codCiv = QStringLiteral("PP");
    QString actif = QStringLiteral("T");
    QString cp = QStringLiteral("75011");
    QString ville = QStringLiteral("PARIS");
    QString prospect;
    QString siret;
    QString tva;
    QString adr1 = QStringLiteral("1 rue de la Paix");
    QString adr2;
    int adrFact = 0; // CLI_ADR_FACT
    int adrLiv = 0;  // CLI_ADR_F
    // When false, no row goes into the CLI_ADR_FACT table. The column of the same name in CLIENT
    // still receives adrFact, so a client can be written whose invoicing address is absent.
    bool avecAdresseFact = true;
};

// The suffix is added to the address columns, as the invoicing table names them differently:
// "_FACT" turns CLI_ADR1 into CLI_ADR1_FACT. CLI_CODE and the two ADR_ flags have no suffix in any
// of the tables.
inline void EcrireAdresse(const char* table, const ClientEcrit& c, const QString& suffixe,
                          const QString& adr1, const QString& adr2, const QString& cp, const QString& ville,
                          const QString& forcee = QStringLiteral("F")) {
    const QString s = suffixe;
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // values themselves are bound, which lets an address contain an apostrophe.
    ExecuterSql(QStringLiteral("INSERT INTO %1 (CLI_CODE, CLI_ADR1%2, CLI_ADR2%2, CLI_LIEU_DIT%2, CLI_BP%2, "
                               "CLI_CP%2, CLI_VILLE%2, CLI_PAYS%2, ADR_FORCEE, ADR_INCONNUE) "
                               "VALUES (:C, :A1, :A2, '', '', :CP, :V, 'FRANCE', :F, 'F')")
                    .arg(QString::fromLatin1(table), s),
                {{"C", c.code}, {"A1", adr1}, {"A2", adr2}, {"CP", cp}, {"V", ville}, {"F", forcee}});
}

inline void EcrireClient(const ClientEcrit& c) {
    ExecuterSql(
        "INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ACTIVITE, CLI_SITE_WEB, CLI_REMISE, "
        "CLI_ADR_F, CLI_ADR_FACT, DF_TYPE_PAIEMENT, CIVILITE, CODE_PROSPECT, ACTIF, SIRET, NUM_TVA_INTRA, "
        "PRG_FIDELITE, CLI_ORIGINE, CLI_ANNEE_CREATION) VALUES (:C, :CIV, :R, '', '', 0, :AF, :AFACT, '', "
        "0, :P, :A, :S, :T, 'F', '', 2024)",
        {{"C", c.code},
         {"CIV", c.codCiv},
         {"R", c.raisoc},
         {"AF", c.adrLiv},
         {"AFACT", c.adrFact},
         {"P", c.prospect},
         {"A", c.actif},
         {"S", c.siret},
         {"T", c.tva}});
    // The same address goes to the head office, the delivery and the invoicing tables. A test that
    // needs them to differ has to call EcrireAdresse itself.
    EcrireAdresse("CLI_ADR_SIEGE", c, QString(), c.adr1, c.adr2, c.cp, c.ville);
    EcrireAdresse("CLI_ADR", c, QString(), c.adr1, c.adr2, c.cp, c.ville);
    if (c.avecAdresseFact)
        EcrireAdresse("CLI_ADR_FACT", c, QStringLiteral("_FACT"), c.adr1, c.adr2, c.cp, c.ville);
    // The phone row is written even though its numbers are empty; only the landline prefix has a
    // value.
    ExecuterSql(
        "INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_FAX, CLI_FAX, CLI_PREF_PORT, "
        "CLI_PORT) VALUES (:C, '+33', '', '', '', '', '')",
        {{"C", c.code}});
}

// The contact has a fixed function and receives no invoices by mail, its ENVOI_FACT being "F".
// Only the landline number can be chosen.
inline void EcrireContact(const QString& code, const QString& nom, int civilite, const QString& mail,
                          const QString& tel = QString()) {
    ExecuterSql(
        "INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_MAIL, CLI_PREF_TEL, "
        "CLI_TEL, CLI_FAX, CLI_PREF_PORT, CLI_PORT, CLI_CIVILITE, ENVOI_FACT) "
        "VALUES (:C, :N, 'Gérant', :M, '+33', :T, '', '', '', :CIV, 'F')",
        {{"C", code}, {"N", nom}, {"M", mail}, {"T", tel}, {"CIV", civilite}});
}

// n active clients "00001", "00002"… named "CLIENT 1", "CLIENT 2"…, each with its three addresses,
// written by one statement on the central data module's connection.
inline void EcrireClientsNumerotes(int n) {
    MdBaseFactDev->DbFactDev().Connection().executeSql(
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C VARCHAR(7); BEGIN WHILE (I <= %1) DO BEGIN "
            "C = LPAD(I, 5, '0'); "
            "INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ADR_F, CLI_ADR_FACT, CIVILITE, ACTIF, "
            "PRG_FIDELITE) VALUES (:C, 'PP', 'CLIENT ' || :I, 0, 0, 0, 'T', 'F'); "
            "INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, "
            "ADR_INCONNUE) VALUES (:C, '1 rue de la Paix', '75011', 'PARIS', 'FRANCE', 'F', 'F'); "
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, ADR_INCONNUE) "
            "VALUES (:C, '1 rue de la Paix', '75011', 'PARIS', 'FRANCE', 'F', 'F'); "
            "INSERT INTO CLI_ADR_FACT (CLI_CODE, CLI_ADR1_FACT, CLI_CP_FACT, CLI_VILLE_FACT, CLI_PAYS_FACT, "
            "ADR_FORCEE, ADR_INCONNUE) VALUES (:C, '1 rue de la Paix', '75011', 'PARIS', 'FRANCE', 'F', "
            "'F'); "
            "I = I + 1; END END")
            .arg(n));
}
