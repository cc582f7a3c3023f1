// The contact exports: golden bytes of each format, and each file read back by a reader nobody
// here wrote (Python's csv, python3-vobject, python3-ldap's LDIF parser), value by value.
#include "clients/core/ExportContacts.h"
#include "support/ParametresFixture.h"
#include "support/PrincipalTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void client(const QString& code, const QString& raisoc, const QStringList& adr) {
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, ACTIF) VALUES (:C, 'PP', :R, 'T')",
                {{"C", code}, {"R", raisoc}});
    ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, "
                "CLI_PAYS) VALUES (:C, :A1, :A2, :L, :B, :CP, :V, :P)",
                {{"C", code},
                 {"A1", adr[0]},
                 {"A2", adr[1]},
                 {"L", adr[2]},
                 {"B", adr[3]},
                 {"CP", adr[4]},
                 {"V", adr[5]},
                 {"P", adr[6]}});
    ExecuterSql(
        "INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_FAX, CLI_FAX, CLI_PREF_PORT, "
        "CLI_PORT) VALUES (:C, '+33', '478000000', '', '', '', '')",
        {{"C", code}});
}

void contact(const QString& code, const QString& nom, int civ, const QString& mail, const QString& fonction,
             const QString& prefTel, const QString& tel, const QString& fax, const QString& prefPort,
             const QString& port) {
    ExecuterSql(
        "INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_CIVILITE, CLI_MAIL, CLI_FONCTION, "
        "CLI_PREF_TEL, CLI_TEL, CLI_FAX, CLI_PREF_PORT, CLI_PORT, ENVOI_FACT) "
        "VALUES (:C, :N, :CIV, :M, :F, :PT, :T, :FX, :PP, :P, 'F')",
        {{"C", code},
         {"N", nom},
         {"CIV", civ},
         {"M", mail},
         {"F", fonction},
         {"PT", prefTel},
         {"T", tel},
         {"FX", fax},
         {"PP", prefPort},
         {"P", port}});
}

// Accents, "," and ";" in names, functions and addresses, quotes, a line break, Cyrillic and
// emoji, "a/b" in a name, a contact without title or e-mail, a lieu-dit with its PO box, "+33"
// numbers stored with and without their 0.
const QString kSociete1 = QStringLiteral("Dupont, Frères & Cie; Lyon");
const QString kSociete3 = QStringLiteral("Ёлка Ψ \U0001F384");
const QString kNom1 = QStringLiteral("Zoé \"Zaza\" Müller");
const QString kNom3 = QStringLiteral("Ёлка ПЕТРОВА \U0001F600");
const QString kFonction1 = QStringLiteral("Gérante, associée; fondatrice");
const QString kFonction3 = QStringLiteral("Директор, отдел; продаж");
const QString kAdr2 = QStringLiteral("Rés. Les Tilleuls; bât. A\nEntrée 2");

void ecrireJeu() {
    client("C1", kSociete1, {"3, rue de l'Église", kAdr2, "LES PINS", "BP 12", "69001", "LYON", "France"});
    contact("C1", kNom1, 1, "zoe@dupont.fr", kFonction1, "+33", "478123456", "478123457", "+33",
            "0612345678");
    contact("C1", "Sans Mail", 2, "", "", "", "", "", "", "");
    client("C2", "Atelier a/b", {"1 avenue Foch", "Bât. C", "", "", "75016", "PARIS", "France"});
    contact("C2", "a/b", -1, "ab@atelier.fr", "", "", "", "", "+32", "470000000");
    client("C3", kSociete3, {"ул. Ленина, 5", "", "", "", "101000", "Москва", "Россия"});
    contact("C3", kNom3, 2, "elka@example.ru", kFonction3, "", "", "", "", "");
}

QVector<ContactExporte> jeu(PrincipalTestDatabase&) {
    ecrireJeu();
    return LireContactsExport();
}

// Runs a Python script on a file; its standard output is JSON.
QJsonDocument python(const QString& script, const QString& fichier) {
    QProcess p;
    // Debian's own interpreter, which has the readers the setup installs.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, fichier});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput());
}

QString golden(const char* nom) {
    return QStringLiteral(BRV_CLIENTS_CORE_DONNEES "/") + QString::fromLatin1(nom);
}

} // namespace

TEST(ExportContacts, ValueRules) {
    EXPECT_EQ(TelephoneExport("+33", "0612345678"), "+33612345678");
    EXPECT_EQ(TelephoneExport("+33", "612345678"), "+33612345678");
    EXPECT_EQ(TelephoneExport("+32", "0470000000"), "+320470000000");
    EXPECT_EQ(TelephoneExport("", "0612345678"), "0612345678");
    EXPECT_EQ(TelephoneExport("+33", ""), "");
    EXPECT_EQ(LieuDitBP("LES PINS", "BP 12"), "LES PINS-BP 12");
    EXPECT_EQ(LieuDitBP("", "BP 12"), "BP 12");
    EXPECT_EQ(TitreLong(-1), "");
    EXPECT_EQ(TitreCourt(0), "Mlme");
    using NP = QPair<QString, QString>;
    EXPECT_EQ(NomEtPrenom("Marie Dupont"), NP("Dupont", "Marie"));
    EXPECT_EQ(NomEtPrenom("DUPONT Marie-Claire"), NP("DUPONT", "Marie-Claire"));
    EXPECT_EQ(NomEtPrenom("Jean de La Fontaine"), NP("de La Fontaine", "Jean"));
    EXPECT_EQ(NomEtPrenom("  Dupont  "), NP("Dupont", ""));
    EXPECT_EQ(NomEtPrenom(""), NP("", ""));
}

TEST(ExportContacts, EveryFormatMatchesItsGoldenBytes) {
    PrincipalTestDatabase base;
    const auto contacts = jeu(base);
    ASSERT_EQ(contacts.size(), 3); // the contact without e-mail stays out
    const QString dossier = base.home().root() + QStringLiteral("/Contacts");
    struct Cas {
        FormatContacts format;
        const char* fichier;
    };
    for (const Cas c : {Cas{FormatContacts::Google, "Contacts_Google.csv"},
                        Cas{FormatContacts::Outlook, "Contacts_OutLook.csv"},
                        Cas{FormatContacts::VCardUnique, "Contacts_VCard.vcf"},
                        Cas{FormatContacts::Ldif, "Contacts_Mozilla.lidf"}}) {
        const QStringList ecrits = ExporterContacts(c.format, contacts, dossier);
        ASSERT_EQ(ecrits.size(), 1);
        EXPECT_EQ(lire(ecrits[0]), lire(golden(c.fichier))) << c.fichier;
    }
    // The folder holds the finished files only, never a temporary one.
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files).size(), 4);
}

TEST(ExportContacts, OneVCardPerContactUnderSafeUniqueNames) {
    PrincipalTestDatabase base;
    ecrireJeu();
    contact("C2", "Zoé \"Zaza\" Müller", 1, "zoe@atelier.fr", "", "", "", "", "", "");
    const QString dossier = base.home().root() + QStringLiteral("/Contacts");
    const QStringList ecrits =
        ExporterContacts(FormatContacts::VCardParContact, LireContactsExport(), dossier);
    QStringList noms;
    for (const QString& e : ecrits)
        noms << QFileInfo(e).fileName();
    EXPECT_EQ(noms, QStringList({"VCardZoé _Zaza_ Müller.vcf", "VCardZoé _Zaza_ Müller (2).vcf",
                                 "VCarda_b.vcf", "VCard" + kNom3 + ".vcf"}));
    EXPECT_TRUE(lire(ecrits[1]).contains("EMAIL;TYPE=INTERNET;TYPE=HOME:zoe@atelier.fr\r\n"));
}

TEST(ExportContacts, NoContactGivesHeaderOnlyOrEmptyFiles) {
    PrincipalTestDatabase base;
    const QString dossier = base.home().root() + QStringLiteral("/Contacts");
    EXPECT_EQ(lire(ExporterContacts(FormatContacts::Outlook, {}, dossier)[0]).count("\r\n"), 1);
    EXPECT_TRUE(lire(ExporterContacts(FormatContacts::Ldif, {}, dossier)[0]).isEmpty());
    EXPECT_TRUE(ExporterContacts(FormatContacts::VCardParContact, {}, dossier).isEmpty());
}

// Every value read back by the readers other programs use equals the value stored.
TEST(ExportContacts, OtherProgramsReadBackEveryValue) {
    PrincipalTestDatabase base;
    const auto contacts = jeu(base);
    ASSERT_EQ(contacts.size(), 3);
    const QString dossier = base.home().root() + QStringLiteral("/Contacts");
    const auto texte = [](const QJsonValue& v) { return v.toString(); };
    const auto liste = [](const QJsonValue& v) {
        QStringList l;
        for (const QJsonValue& x : v.toArray())
            l << x.toString();
        return l;
    };
    const QString lireCsv = QStringLiteral(
        "import csv,json,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),strict=True))\n"
        "print(json.dumps(rows))");

    const auto google =
        python(lireCsv, ExporterContacts(FormatContacts::Google, contacts, dossier)[0]).array();
    ASSERT_EQ(google.size(), 4);
    for (const QJsonValue& r : google)
        EXPECT_EQ(r.toArray().size(), 15);
    EXPECT_EQ(liste(google[0]).first(), "Name") << "the byte-order mark is no part of the first title";
    const QStringList g1 = liste(google[1]);
    EXPECT_EQ(g1[0], kSociete1);
    EXPECT_EQ(g1[1], kNom1);
    EXPECT_EQ(g1[7], "+33478123456");
    EXPECT_EQ(g1[11], "+33612345678");
    EXPECT_EQ(g1[13], "3, rue de l'Église\r\n" + kAdr2 + "\r\nLES PINS\r\nBP 12\r\n69001\r\nLYON\r\nFrance");
    EXPECT_EQ(g1[14], kFonction1);
    // A contact without a fixed number takes its client's.
    EXPECT_EQ(liste(google[2])[7], "+33478000000");
    EXPECT_EQ(liste(google[3])[0], kSociete3);
    EXPECT_EQ(liste(google[3])[1], kNom3);
    EXPECT_EQ(liste(google[3])[14], kFonction3);

    const auto outlook =
        python(lireCsv, ExporterContacts(FormatContacts::Outlook, contacts, dossier)[0]).array();
    ASSERT_EQ(outlook.size(), 4);
    for (const QJsonValue& r : outlook)
        EXPECT_EQ(r.toArray().size(), 12);
    const QStringList o1 = liste(outlook[1]);
    EXPECT_EQ(o1.mid(0, 9), QStringList({"Me", kNom1, "3, rue de l'Église", kAdr2, "LES PINS-BP 12", "69001",
                                         "LYON", "France", "zoe@dupont.fr"}));
    EXPECT_EQ(o1[10], "+33478123457");
    EXPECT_EQ(liste(outlook[2])[0], "");
    EXPECT_EQ(liste(outlook[3]).mid(0, 3), QStringList({"M.", kNom3, "ул. Ленина, 5"}));

    const auto vcards =
        python(QStringLiteral(
                   "import vobject,json,sys\n"
                   "out=[]\n"
                   "for c in vobject.readComponents(open(sys.argv[1],encoding='utf-8',newline='').read(),"
                   "validate=True):\n"
                   "  a=c.adr.value\n"
                   "  n=c.n.value\n"
                   "  out.append({'fn':c.fn.value,'n':[n.family,n.given,n.additional,n.prefix,n.suffix],\n"
                   "   'org':c.org.value,'title':c.title.value,'email':c.email.value,\n"
                   "   'charset':c.fn.params.get('CHARSET'),\n"
                   "   'tels':[[t.params.get('TYPE'),t.value] for t in c.tel_list],\n"
                   "   'adr':[a.box,a.extended,a.street,a.city,a.region,a.code,a.country]})\n"
                   "print(json.dumps(out))"),
               ExporterContacts(FormatContacts::VCardUnique, contacts, dossier)[0])
            .array();
    ASSERT_EQ(vcards.size(), 3);
    const QJsonObject v1 = vcards[0].toObject();
    EXPECT_EQ(texte(v1["fn"]), kNom1);
    EXPECT_EQ(liste(v1["n"]), QStringList({"Müller", "Zoé \"Zaza\"", "", "Madame", ""}));
    EXPECT_EQ(liste(v1["org"]), QStringList({kSociete1}));
    EXPECT_EQ(texte(v1["title"]), kFonction1);
    EXPECT_EQ(liste(v1["charset"]), QStringList({"UTF-8"}));
    EXPECT_EQ(texte(v1["email"]), "zoe@dupont.fr");
    EXPECT_EQ(liste(v1["tels"].toArray()[0]).last(), "+33612345678");
    EXPECT_EQ(liste(v1["tels"].toArray()[2]).last(), "+33478123457");
    EXPECT_EQ(liste(v1["adr"]),
              QStringList({"LES PINS-BP 12", kAdr2, "3, rue de l'Église", "LYON", "", "69001", "France"}));
    const QJsonObject v2 = vcards[1].toObject();
    EXPECT_EQ(texte(v2["fn"]), "a/b");
    EXPECT_EQ(liste(v2["n"]), QStringList({"a/b", "", "", "", ""}));
    EXPECT_EQ(texte(v2["title"]), "");
    EXPECT_EQ(liste(v2["tels"].toArray()[0]).last(), "+32470000000");
    const QJsonObject v3 = vcards[2].toObject();
    EXPECT_EQ(texte(v3["fn"]), kNom3);
    EXPECT_EQ(liste(v3["n"]), QStringList({"ПЕТРОВА", "Ёлка \U0001F600", "", "Monsieur", ""}));
    EXPECT_EQ(liste(v3["org"]), QStringList({kSociete3}));
    EXPECT_EQ(texte(v3["title"]), kFonction3);
    EXPECT_EQ(liste(v3["adr"])[2], "ул. Ленина, 5");

    const auto ldif =
        python(QStringLiteral("import json,sys\n"
                              "from ldif import LDIFRecordList\n"
                              "r=LDIFRecordList(open(sys.argv[1],'rb'))\n"
                              "r.parse()\n"
                              "print(json.dumps([[dn,{k:[x.decode('utf-8') for x in v] for k,v in e.items()}]"
                              " for dn,e in r.all_records]))"),
               ExporterContacts(FormatContacts::Ldif, contacts, dossier)[0])
            .array();
    ASSERT_EQ(ldif.size(), 3);
    EXPECT_EQ(texte(ldif[0].toArray()[0]), "cn=Madame Zoé \\\"Zaza\\\" Müller,mail=zoe@dupont.fr");
    const QJsonObject l1 = ldif[0].toArray()[1].toObject();
    EXPECT_EQ(liste(l1["cn"]), QStringList({kNom1}));
    EXPECT_EQ(liste(l1["o"]), QStringList({kSociete1}));
    EXPECT_EQ(liste(l1["givenName"]), QStringList({"Madame"}));
    EXPECT_EQ(liste(l1["mozillaHomeStreet"]), QStringList({"3, rue de l'Église"}));
    EXPECT_EQ(liste(l1["mobile"]), QStringList({"+33612345678"}));
    EXPECT_EQ(liste(l1["Title"]), QStringList({kFonction1}));
    EXPECT_EQ(l1["objectclass"].toArray().size(), 5);
    // No title: the name alone in the DN.
    EXPECT_EQ(texte(ldif[1].toArray()[0]), "cn=a/b,mail=ab@atelier.fr");
    EXPECT_EQ(texte(ldif[2].toArray()[0]), "cn=Monsieur " + kNom3 + ",mail=elka@example.ru");
    const QJsonObject l3 = ldif[2].toArray()[1].toObject();
    EXPECT_EQ(liste(l3["cn"]), QStringList({kNom3}));
    EXPECT_EQ(liste(l3["o"]), QStringList({kSociete3}));
    EXPECT_EQ(liste(l3["Title"]), QStringList({kFonction3}));
    EXPECT_EQ(liste(l3["mozillaHomeLocalityName"]), QStringList({"Москва"}));
}
