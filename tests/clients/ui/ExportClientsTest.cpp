/*
 * Exports clients from a small database and compares the raw bytes of the file, so that code page,
 * quoting and CRLF line ends are all part of what is checked. The rows have to be written before
 * the export, which is handed only codes, a path and a separator. The last case needs no database
 * and checks the character conversion alone.
 */
#include "clients/core/ExportClients.h"
#include "clients/ui/ClientsListeFixture.h"
#include "support/PrincipalTestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives a marker text, which tells a missing export from an empty
// one.
QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Three clients whose values need every rule of the file: a contact name holding the
// separator, a quote and a line break in an address, characters outside ASCII (one missing from
// the code page), an own invoicing address with a forced postcode, a client without an invoicing
// row and without contacts.
void EcrireTroisClients() {
    ClientEcrit a;
    a.code = QStringLiteral("00001");
    a.raisoc = QStringLiteral("L'ATELIER DU BOIS");
    a.siret = QStringLiteral("12345678900011");
    a.tva = QStringLiteral("FR12345678901");
    a.adr1 = QStringLiteral("12 rue des Écoles");
    a.cp = QStringLiteral("69001");
    a.ville = QStringLiteral("LYON");
    EcrireClient(a);
    EcrireContact(a.code, QStringLiteral("Martin"), -1, QString());
    EcrireContact(a.code, QStringLiteral("Dupont; Jean"), 2, QStringLiteral("jean@bois.fr"),
                  QStringLiteral("0145"));

    ClientEcrit b;
    b.code = QStringLiteral("00002");
    b.raisoc = QStringLiteral("Café « Zoé » €");
    b.adr1 = QStringLiteral("Bât. \"B\"");
    b.adr2 = QStringLiteral("Escalier 3\nporte 2");
    b.cp = QStringLiteral("13001");
    b.ville = QStringLiteral("MARSEILLE");
    // EcrireClient leaves the invoicing row out here because EcrireAdresse writes it below with an
    // address of its own.
    b.adrFact = 1;
    b.avecAdresseFact = false;
    EcrireClient(b);
    EcrireAdresse("CLI_ADR_FACT", b, QStringLiteral("_FACT"), QStringLiteral("Łódź plac 1"), QString(),
                  QStringLiteral("00-950"), QStringLiteral("ŁÓDŹ"), QStringLiteral("T"));

    ClientEcrit c;
    c.code = QStringLiteral("00003");
    c.raisoc = QStringLiteral("SANS FACTURATION");
    c.avecAdresseFact = false;
    EcrireClient(c);
}

TEST(ExportFichierClient, FileMatchesGoldenBytesInListOrder) {
    PrincipalTestDatabase base;
    EcrireTroisClients();
    const QString chemin = base.home().root() + QStringLiteral("/clients.csv");
    // The list order 2, 1, 3 differs from the order of writing and of the codes, so a file sorted
    // either way fails.
    ExporterFichierClient({QStringLiteral("00002"), QStringLiteral("00001"), QStringLiteral("00003")}, chemin,
                          QLatin1Char(';'));
    EXPECT_EQ(Lire(chemin), Lire(QStringLiteral(BRV_CLIENTS_DONNEES "/export_clients.csv")));
}

TEST(ExportFichierClient, EmptyListWritesTitleLineOnlyAndEmptiesAnExistingFile) {
    PrincipalTestDatabase base;
    const QString chemin = base.home().root() + QStringLiteral("/vide.csv");
    {
        // The block closes the file before the export opens it. Any x left from the 5000 would
        // break the endsWith check below.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    ExporterFichierClient({}, chemin, QLatin1Char(','));
    const QByteArray octets = Lire(chemin);
    // \xe8 is è as one Windows-1252 byte; the escape ends at the g, which is no hex digit.
    EXPECT_TRUE(octets.startsWith("Code client,Raison sociale,SIRET,Num TVA intra,Adr. si\xe8ge inconnue,"));
    EXPECT_TRUE(octets.endsWith(",Adresse livraison pays\r\n"));
    EXPECT_EQ(octets.count("\r\n"), 1);
}

TEST(ExportFichierClient, CommaSeparatorQuotesCommasAndLeavesSemicolons) {
    PrincipalTestDatabase base;
    ClientEcrit a;
    a.code = QStringLiteral("00001");
    a.raisoc = QStringLiteral("DUPONT, FILS & CIE");
    EcrireClient(a);
    EcrireContact(a.code, QStringLiteral("Jean; Paul"), 1, QString());
    const QString chemin = base.home().root() + QStringLiteral("/virgules.csv");
    ExporterFichierClient({a.code}, chemin, QLatin1Char(','));
    // Cutting at the line feed leaves the carriage return on each line, hence the \r expected at
    // the end.
    const QList<QByteArray> lignes = Lire(chemin).split('\n');
    ASSERT_GE(lignes.size(), 2);
    EXPECT_TRUE(lignes[1].startsWith("00001,\"DUPONT, FILS & CIE\",,,Non,"));
    EXPECT_TRUE(lignes[1].endsWith(",1,Jean; Paul,G\xe9rant,,,,\r"));
}

TEST(ExportFichierClient, UnwritableFileRaisesFrenchMessage) {
    PrincipalTestDatabase base;
    try {
        ExporterFichierClient({}, base.home().root() + QStringLiteral("/absent/clients.csv"),
                              QLatin1Char(';'));
        // FAIL() makes a call that raises nothing count as a failure.
        FAIL() << "aucune erreur";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).startsWith(QStringLiteral("Impossible de créer le fichier ")));
    }
}

TEST(ExportFichierClient, Windows1252CoversTheUpperControlRange) {
    // Codes 81, 8D, 8F, 90 and 9D are skipped because Windows-1252 assigns them no character.
    struct Cas {
        QString texte;
        QByteArray octets;
    } cas[] = {
        {QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ"), "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e"},
        {QStringLiteral("‘’“”•–—˜™š›œžŸ"), "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f"},
        {QStringLiteral("àéîõü ÿ\u00a0"), "\xe0\xe9\xee\xf5\xfc \xff\xa0"},
        {QStringLiteral("\u0081Ł😀"), "???"}, // C1 control and characters the code page lacks
    };
    // In the last row 😀 takes two units of the QString but gives one question mark, so three
    // characters give three.
    for (const Cas& c : cas)
        EXPECT_EQ(EnWindows1252(c.texte), c.octets) << c.texte.toStdString();
}

} // namespace
