// The client import: a sheet whose rows meet the checks, corrections and refusals, read as
// cells, then as an .xlsx workbook and as an .xls one (made by LibreOffice); the log, the
// counters and the rows written.
#include "clients/core/ImportClients.h"
#include "common/core/MBaseFactDev.h"
#include "db/BasePrincipale.h"
#include "platform/data/Database.h"
#include "platform/office/Workbook.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ConversionLibreOffice.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// What a test of the import needs around it: a database, the module behind the global pointer and
// the settings. Each test that imports declares its own, so the clients and the log of one never
// meet those of another. The guard comes after central, whose address it holds.
struct BaseImport {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    BaseImport() {
        // Written before the settings objects are created, so that these find valid parameters.
        EcrireParametresValides();
        CreerObjetsParametres();
    }
    // Kept in the test's own folder, with the database's home.
    QString log() { return base.home().root() + QStringLiteral("/import.log"); }
};

// Columns: code, civility, category, SIRET, VAT, name, activity, web, phone, prospect, billing
// line 1, line 2, postal code, town, country, contact 1 civility, name, e-mail, phone.
ColonnesImport colonnes() {
    // Column numbers count from 1, and 0 stands for a column the sheet does not have.
    ColonnesImport c;
    c.entete = true;
    c.code = 1;
    c.civilite = 2;
    c.catJur = 3;
    c.siret = 4;
    c.tva = 5;
    c.raisoc = 6;
    c.activite = 7;
    c.siteWeb = 8;
    c.telFixe = 9;
    c.prospect = 10;
    c.fact.adr1 = 11;
    c.fact.adr2 = 12;
    c.fact.cp = 13;
    c.fact.ville = 14;
    c.fact.pays = 15;
    // Filled by position: civility, name, a column left out, e-mail, phone, and two more left out.
    c.contacts[0] = {16, 17, 0, 18, 19, 0, 0};
    return c;
}

// No check in the expected log objects to this length; the row still ends in error, after its
// checks.
const QString kVille60(60, QLatin1Char('V'));
// One character over the 60 allowed for a company name.
const QString kNom61 = QString(61, QLatin1Char('N'));

QVector<QStringList> feuille() {
    return {
        {"Code", "Civ", "Cat", "SIRET", "TVA", "Nom", "Activité", "Web", "Tel", "Prospect", "Adr1", "Adr2",
         "CP", "Ville", "Pays", "CCiv", "CNom", "CMail", "CTel"},
        {"CL001", "M.", "SARL", "73282932000074", "", "Dupont SA", "Plomberie", "", "04.74.22.33.44", "Salon",
         "1 rue A", "", "01000", "Bourg-en-Bresse", "FR", "Mme", "Marie", "marie@dupont.fr",
         "06 12 34 56 78"},
        {"CL0010001", "Mme", "", "", "", "Trop long", "", "", "", "", "2 rue B", "", "75011", "PARIS", "", "",
         "", "", ""},
        {"", "Docteur", "ZZZZZ", "732 829 320 00074", "", "Sans Code", "", "", "+33 4 74 22 33 44", "",
         "3 rue C", "", "99999", "Nulle-Part", "Groland", "", "Paul", "pas-une-adresse", ""},
        {" CL001 ", "me", "", "", "", "Dupont et Fils", "", "", "", "", "4 rue D", "", "69001", "lyon", "",
         "Mme", "Marie", "", "0478000000"},
        {"CL006", "MR", "", "", "", kNom61, "", "", "", "", "5 rue E", "", "", "", "", "", "", "", ""},
        {"CL007", "M.", "", "", "", "Ville longue", "", "", "", "", "6 rue F", "", "99998", kVille60, "", "",
         "", "", ""},
        {"CL008", "M", "", "", "", "Martin", "", "", "", "", "7 rue G", "", "75011", "PARIS", "France", "",
         "", "", ""},
    };
}

// The log without its dated lines.
QStringList lignesLog(const QString& chemin) {
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns nothing.
    // If the file is missing, the list comes out empty.
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString l = in.readLine();
        // These lines change at each run, so they cannot be compared.
        if (!l.contains(QLatin1String("DU TRAITEMENT D'IMPORT DES CLIENTS")))
            out << l;
    }
    return out;
}

// The spacing is uneven and the last item ends with a space: it is compared character by character
// with the log.
const QString kCiv =
    QStringLiteral("MONSIEUR, M, M., MR, MR.,MADEMOISELLE, MLE, MLE., MLLE, MADAME, MME, ME.,ME ");

// A blank country cell that the postal code did not give.
const QString kSansPays =
    QStringLiteral("Information ligne : %1 Le pays pour l'adresse de facturation n'est pas "
                   "référencé sous ce format dans l'application,  - Aucun pays positionné pour "
                   "l'adresse de facturation");

QStringList logAttendu() {
    // The rule that opens and closes the log, found twice at each end once lignesLog has removed
    // the dated lines.
    const QString t(75, QLatin1Char('-'));
    return {
        t,
        t,
        "Information ligne : 2 Le prospect pour le client Salon n'existe pas dans l'application - Celui-ci a "
        "été "
        "créé lors de l'importation",
        "Erreur ligne : 3 La longeur du code client CL0010001 ne peut être supérieure à 7 caractères - "
        "Importation "
        "de cette ligne impossible",
        "Information ligne : 4 La civilité est inconnue dans l'application, les valeurs autorisées sont : " +
            kCiv + "Docteur - Aucune civilité positionnée pour ce client",
        "Information ligne : 4 La Catégorie juridique ZZZZZ n'est pas référencée dans l'application - la "
        "catégorie "
        "juridique positionnée est 'IMP' pour \"Importation\"",
        "Information ligne : 4 La longeur du N° de SIRET 732 829 320 00074 doit être égale à 14 caractères - "
        "le N° "
        "de SIRET ne sera pas importée pour ce client ",
        "Information ligne : 4 La longeur pour le téléphone du client +33 4 74 22 33 44 est supérieure à 10 "
        "caractères - La valeur de cette colonne ne sera pas importée pour ce client",
        "Information ligne : 4 Le couple code postal / ville (Adresse de facturation) n'est pas référencé "
        "dans "
        "Tessaly  - La ligne est importée avec un forçage sur le code postal, pensez à vérifier votre "
        "fichier "
        "client",
        "Information ligne : 4 Le pays pour l'adresse de facturation n'est pas référencé sous ce format dans "
        "l'application, Groland - Aucun pays positionné pour l'adresse de facturation",
        "Information ligne : 4 L' \"e-mail\" du contact #1 client est incorrect, celui-ci ne sera pas "
        "importée ",
        "Erreur ligne : 6 La longeur de la raison sociale du client " + kNom61 +
            " ne peut être supérieure à 60 caractères - Importation de cette ligne impossible",
        "Erreur ligne : 6 Aucune ville trouvée pour le code postal (Adresse de facturation)  - Importation "
        "de "
        "cette ligne impossible",
        kSansPays.arg(6),
        "Information ligne : 7 Le couple code postal / ville (Adresse de facturation) n'est pas référencé "
        "dans "
        "Tessaly  - La ligne est importée avec un forçage sur le code postal, pensez à vérifier votre "
        "fichier "
        "client",
        kSansPays.arg(7),
        "Une erreur s'est produite sur la ligne 7",
        "",
        "Nombre de clients dans le fichier : 7",
        "Nombre de clients créés           : 3",
        "Nombre de clients mis à jour      : 1",
        "Nombre de clients en erreur       : 4",
        "Nombre de clients traités         : 7",
        "",
        t,
        t};
}

} // namespace

// Fills the columns one at a time, so that each call stops at the next check. The focus names the
// field the form should put the cursor in.
TEST(ImportClients, StartChecksInTheirOrder) {
    ColonnesImport c;
    // Without a code column the user is asked and not refused; the second argument tells that the
    // answer was yes.
    auto d = ControleDepartImport(c, false);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->question);
    EXPECT_EQ(d->focus, "SECodeCli");
    // With the question answered, the checks go on to the name.
    d = ControleDepartImport(c, true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->focus, "SERaisoc");
    // A last name is enough where there is no company name, and further down a locality is enough
    // in place of a first address line.
    c.nom = 2;
    EXPECT_EQ(ControleDepartImport(c, true)->focus, "SEFactAdr1");
    c.fact.lieuDit = 3;
    EXPECT_EQ(ControleDepartImport(c, true)->messages.front(),
              "Vous devez renseigner un numéro de colonne pour le code postal du client");
    c.fact.cp = 4;
    // The third contact, as the array counts from 0 and the form's fields from 1. A contact with a
    // name needs a civility column.
    c.contacts[2].nom = 5;
    d = ControleDepartImport(c, true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->focus, "SECont3Civ");
    EXPECT_TRUE(d->messages.front().contains("pour la civilité dès lors"));
    c.contacts[2].civilite = 6;
    // An empty result lets the import start. The town has no column here and is not asked for.
    EXPECT_FALSE(ControleDepartImport(c, true));
}

// The three forms of the closing message: none, one, and several with the thousands set apart. The
// space that ends the first text is part of it.
TEST(ImportClients, BilanCountsTheErrors) {
    EXPECT_EQ(BilanImportClients(0), "Traitement Terminé avec succès ");
    EXPECT_EQ(BilanImportClients(1), "Traitement Terminé - 1 erreur détectée");
    EXPECT_EQ(BilanImportClients(1234), "Traitement Terminé - 1 234 erreurs détectées");
}

TEST(ImportClients, RowsGiveTheirLogLinesCountersAndClients) {
    BaseImport b;
    // The percentages given to the progress bar.
    QList<int> barre;
    // The callback also receives the counters so far, unused here.
    const CompteursImport n =
        ImporterClients(colonnes(), feuille(), b.log(), [&](const CompteursImport&, int p) { barre << p; });
    EXPECT_EQ(lignesLog(b.log()), logAttendu());
    EXPECT_EQ(n.crees, 3);
    EXPECT_EQ(n.majs, 1);
    EXPECT_EQ(n.erreurs, 4);
    EXPECT_EQ(n.traites, 7);
    EXPECT_EQ(n.infos, 9);
    // The bar must end full; the steps before that are not fixed by the test.
    EXPECT_EQ(barre.back(), 100);
    // The inner query sorts the codes, so that the joined text does not depend on the order of
    // storage.
    EXPECT_EQ(ValeurSql("SELECT LIST(CLI_CODE, ',') FROM (SELECT CLI_CODE FROM CLIENT ORDER BY CLI_CODE)")
                  .toString(),
              "CL001,CL002,CL008");
    EXPECT_EQ(
        ValeurSql(
            "SELECT CLI_RAISOC || '|' || COD_CIV || '|' || CIVILITE FROM CLIENT WHERE CLI_CODE = 'CL001'")
            .toString(),
        "Dupont et Fils|SARL|2");
    // The reference's town, the country of the postal code as PAYS names it, the phone cleaned.
    EXPECT_EQ(ValeurSql("SELECT CLI_CP || ' ' || CLI_VILLE || ' ' || CLI_PAYS FROM CLI_ADR_SIEGE "
                        "WHERE CLI_CODE = 'CL001'")
                  .toString(),
              "69001 LYON France");
    // The sheet says "lyon"; the town is written as the reference spells it.
    EXPECT_EQ(ValeurSql("SELECT CLI_VILLE FROM CLI_ADR WHERE CLI_CODE = 'CL001'").toString(), "LYON");
    EXPECT_EQ(ValeurSql("SELECT CLI_TEL_FIXE FROM CLI_TEL WHERE CLI_CODE = 'CL001'").toString(),
              "0474223344");
    EXPECT_EQ(ValeurSql("SELECT CLI_CIVILITE || ENVOI_FACT || CLI_PORT || CLI_TEL FROM CONTACT_CLIENT "
                        "WHERE CLI_CODE = 'CL001'")
                  .toString(),
              "1T0478000000");
    // The forced town, the flag, "IMP" for an unknown category, the civility 0 and no mail recipient
    // for the contact whose cells said nothing valid.
    EXPECT_EQ(
        ValeurSql("SELECT S.CLI_VILLE || ' ' || S.ADR_FORCEE || ' ' || C.COD_CIV || ' ' || C.SIRET || '.' "
                  "FROM CLIENT C JOIN CLI_ADR_SIEGE S ON S.CLI_CODE = C.CLI_CODE WHERE C.CLI_CODE = 'CL002'")
            .toString(),
        "Nulle-Part T IMP .");
    // Paul is imported in spite of his wrong e-mail, which costs him the sending of invoices and
    // not his place.
    EXPECT_EQ(ValeurSql("SELECT CLI_CIVILITE || ENVOI_FACT FROM CONTACT_CLIENT WHERE CLI_CODE = 'CL002'")
                  .toString(),
              "0F");
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM PROSPECT WHERE LIBELLE = 'Salon'").toInt(), 1);
}

// No header is declared and there is no code column, which also shows the smallest set of columns
// an import runs with.
TEST(ImportClients, HeaderAndFirstLineChooseTheStart) {
    BaseImport b;
    ColonnesImport c;
    c.raisoc = 1;
    c.fact.adr1 = 2;
    c.fact.cp = 3;
    c.fact.ville = 4;
    c.premiereLigne = 2; // the sheet's third line
    const QVector<QStringList> f = {
        {"A", "1 rue", "75011", "PARIS"}, {"B", "1 rue", "75011", "PARIS"}, {"C", "1 rue", "75011", "PARIS"}};
    // The progress callback can be left out.
    const CompteursImport n = ImporterClients(c, f, b.log());
    // The total counts the rows from the starting line on, not those of the whole sheet.
    EXPECT_EQ(n.total, 1);
    EXPECT_EQ(n.crees, 1);
    EXPECT_EQ(ValeurSql("SELECT CLI_RAISOC FROM CLIENT").toString(), "C");
}

// The rows go in by batches: a call the server refuses after it wrote the client leaves nothing
// of that row, and the rows around it are written; 450 rows cross two commits.
TEST(ImportClients, ARowRefusedMidwayLeavesNothingAndTheRowsAroundItAreWritten) {
    // A refusal by the server and not by the import's own checks: the row must pass those and fail
    // once part of it is written.
    BaseImport b;
    // The contact is written after the client and its addresses: refuse it there.
    ExecuterSql("CREATE TRIGGER TEST_REFUS_CONTACT FOR CONTACT_CLIENT BEFORE INSERT AS BEGIN IF "
                "(NEW.CLI_INTERLOCUTEUR = 'Refusé') THEN NEW.CLI_CODE = NULL; END");
    ColonnesImport c;
    c.code = 1;
    c.raisoc = 2;
    c.fact.adr1 = 3;
    c.fact.cp = 4;
    c.fact.ville = 5;
    c.contacts[0] = {6, 7, 0, 0, 0, 0, 0};
    QVector<QStringList> f;
    // Codes from R001 to R450, padded so that they keep one length. Row 300 alone carries the name
    // the trigger refuses, with many rows on both sides of it that must survive.
    for (int i = 1; i <= 450; ++i)
        f << QStringList{QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')),
                         QStringLiteral("Client %1").arg(i),
                         "1 rue",
                         "75011",
                         "PARIS",
                         "M.",
                         i == 300 ? "Refusé" : "Paul"};
    const CompteursImport n = ImporterClients(c, f, b.log());
    EXPECT_EQ(n.crees, 449);
    EXPECT_EQ(n.erreurs, 1);
    // Without a header the line number is the row's own.
    EXPECT_TRUE(lignesLog(b.log()).contains("Une erreur s'est produite sur la ligne 300"));
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLIENT").toInt(), 449);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CONTACT_CLIENT").toInt(), 449);
    // The client, its addresses and its phones go in before the contact, so these are the tables
    // where a piece of the row could remain.
    for (const char* table : {"CLIENT", "CLI_ADR_SIEGE", "CLI_ADR_FACT", "CLI_ADR", "CLI_TEL"})
        EXPECT_EQ(
            ValeurSql(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CLI_CODE = 'R300'").arg(QLatin1String(table)))
                .toInt(),
            0)
            << table;
    // The last row comes after the refusal and in a batch that is not full, which must be
    // committed too.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLIENT WHERE CLI_CODE = 'R450'").toInt(), 1);
    // No transaction may stay open once the import returns.
    EXPECT_FALSE(Session::FindDatabase(kNomBasePrincipale)->InTransaction());
}

// Ties the file readers to the import: if both formats give the same cells, and these cells the
// same log as the sheet held in memory, the checks made on that sheet hold for files.
TEST(ImportClients, WorkbooksXlsxAndXlsImportAlike) {
    BaseImport b;
    const QString dossier = b.base.home().root();
    office::WorkbookWriter w;
    w.setGrid(feuille());
    const QString xlsx = dossier + QStringLiteral("/clients.xlsx");
    w.save(xlsx);
    // An older .xls workbook of the same sheet.
    const QString xls = ConvertirParLibreOffice(xlsx, QStringLiteral("xls"));
    // Asserted so that a failed conversion is reported as such, with its path, and not as a
    // reading error.
    ASSERT_TRUE(QFile::exists(xls)) << xls.toStdString();
    EXPECT_EQ(office::ReadImportSheet(xls), office::ReadImportSheet(xlsx));
    // Each row as long as its last filled cell.
    QVector<QStringList> attendue = feuille();
    for (QStringList& l : attendue)
        while (!l.isEmpty() && l.back().isEmpty())
            l.removeLast();
    EXPECT_EQ(office::ReadImportSheet(xlsx), attendue);
    // The rows are now shorter than the highest column number, and a cell beyond the end must
    // count as blank: the log is the same as with full rows.
    ImporterClients(colonnes(), office::ReadImportSheet(xls), b.log());
    EXPECT_EQ(lignesLog(b.log()), logAttendu());
}

// The name ends in .xls but the content is plain text, so the reader has to judge by what is
// inside.
TEST(ImportClients, AnUnreadableWorkbookSaysSoInFrench) {
    BaseImport b;
    const QString faux = b.base.home().root() + QStringLiteral("/faux.xls");
    QFile f(faux);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas un classeur");
    // Closed before reading, so that the text is really on disk and not in a buffer.
    f.close();
    try {
        office::ReadImportSheet(faux);
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const office::EWorkbookError& e) {
        // The message is meant for the user, so its wording is checked, and the whole text is
        // printed if it differs.
        EXPECT_TRUE(e.message().contains("ne peut être lu")) << e.message().toStdString();
    }
}
