#include "clients/core/ExportContacts.h"

#include "clients/core/ExportClients.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "platform/os/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace export_contacts {

const QString kSqlContactsExport = QStringLiteral(
    "SELECT C.CLI_RAISOC, K.CLI_CIVILITE, K.CLI_INTERLOCUTEUR, K.CLI_FONCTION, K.CLI_MAIL, "
    "K.CLI_PREF_TEL, K.CLI_TEL, K.CLI_FAX, K.CLI_PREF_PORT, K.CLI_PORT, "
    "A.CLI_ADR1, A.CLI_ADR2, A.CLI_LIEU_DIT, A.CLI_BP, A.CLI_CP, A.CLI_VILLE, A.CLI_PAYS, "
    "T.CLI_PREF_TEL AS CLI_PREF_TEL_CLI, T.CLI_TEL_FIXE, T.CLI_PREF_FAX, T.CLI_FAX AS CLI_FAX_CLI, "
    "T.CLI_PREF_PORT AS CLI_PREF_PORT_CLI, T.CLI_PORT AS CLI_PORT_CLI "
    "FROM CLIENT C "
    "JOIN CONTACT_CLIENT K ON K.CLI_CODE = C.CLI_CODE AND K.CLI_MAIL <> '' "
    "LEFT JOIN CLI_ADR A ON A.CLI_CODE = C.CLI_CODE "
    "LEFT JOIN CLI_TEL T ON T.CLI_CODE = C.CLI_CODE "
    "ORDER BY C.CLI_CODE, K.CLI_INTERLOCUTEUR");

const QString kCrLf = QStringLiteral("\r\n");

// The CSV files open with UTF-8's byte-order mark: without it Outlook and spreadsheets read them
// in the system's code page and garble every accent.
const QByteArray kBomUtf8 = QByteArrayLiteral("\xEF\xBB\xBF");

QString csv(const QStringList& champs) {
    QStringList ecrits;
    ecrits.reserve(champs.size());
    for (const QString& c : champs)
        ecrits << ChampCsv(c, QLatin1Char(','));
    return ecrits.join(QLatin1Char(',')) + kCrLf;
}

// A text value of a vCard line, escaped as RFC 6350 asks (RFC 2426 asks the same of 3.0).
QString vcardTexte(const QString& v) {
    const auto special = [](QChar c) {
        return c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';') ||
               c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    if (std::none_of(v.begin(), v.end(), special))
        return v; // most values: shared, not copied
    QString out;
    out.reserve(v.size());
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\r')) {
            if (i + 1 < v.size() && v[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\n");
        } else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

// One content line appended to out: its name part and its value in UTF-8, folded at 75 octets
// (CR LF and a blank before each piece), never inside a character's octets.
void ligneVCard(QByteArray& out, QLatin1StringView nom, const QString& valeur = {}) {
    const QByteArray octets = QByteArrayView(nom.data(), nom.size()).toByteArray() + valeur.toUtf8();
    const auto suite = [&octets](qsizetype i) {
        return i < octets.size() && (uchar(octets[i]) & 0xC0) == 0x80;
    };
    qsizetype debut = 0;
    qsizetype largeur = 75;
    do {
        qsizetype fin = std::min(debut + largeur, octets.size());
        while (fin > debut + 1 && suite(fin))
            --fin;
        if (debut > 0)
            out += "\r\n ";
        out.append(octets.constData() + debut, fin - debut);
        debut = fin;
        largeur = 74; // the blank that starts a continuation counts
    } while (debut < octets.size());
    out += "\r\n";
}

QByteArray vcard(const ContactExporte& c) {
    QByteArray out;
    out.reserve(320);
    ligneVCard(out, QLatin1StringView("BEGIN:VCARD"));
    ligneVCard(out, QLatin1StringView("VERSION:3.0"));
    // Every text property says its charset, for the readers (Outlook's among them) that take a
    // card without it for their own code page.
    ligneVCard(out, QLatin1StringView("FN;CHARSET=UTF-8:"), vcardTexte(c.nom));
    // The structured name vCard 3.0 requires: family name, given name, additional names, the
    // title as prefix, suffix.
    const auto [famille, prenom] = NomEtPrenom(c.nom);
    ligneVCard(out, QLatin1StringView("N;CHARSET=UTF-8:"),
               QStringList{vcardTexte(famille), vcardTexte(prenom), QString(),
                           vcardTexte(TitreLong(c.civilite)), QString()}
                   .join(QLatin1Char(';')));
    ligneVCard(out, QLatin1StringView("ORG;CHARSET=UTF-8:"), vcardTexte(c.raisonSociale));
    ligneVCard(out, QLatin1StringView("TITLE;CHARSET=UTF-8:"), vcardTexte(c.fonction));
    ligneVCard(out, QLatin1StringView("EMAIL;TYPE=INTERNET;TYPE=HOME:"), vcardTexte(c.mail));
    ligneVCard(out, QLatin1StringView("TEL;TYPE=CELL:"), vcardTexte(TelephoneExport(c.prefPort, c.port)));
    ligneVCard(out, QLatin1StringView("TEL;TYPE=HOME:"), vcardTexte(TelephoneExport(c.prefTel, c.tel)));
    ligneVCard(out, QLatin1StringView("TEL;TYPE=HOME;TYPE=FAX:"),
               vcardTexte(TelephoneExport(c.prefTel, c.fax)));
    // The seven components of RFC 2426 in their order (PO box, extended, street, locality,
    // region, postal code, country): the lieu-dit with its PO box first.
    QStringList adr;
    for (const QString& v : {LieuDitBP(c.lieuDit, c.bp), c.adr2, c.adr1, c.ville, QString(), c.cp, c.pays})
        adr << vcardTexte(v);
    ligneVCard(out, QLatin1StringView("ADR;TYPE=HOME;CHARSET=UTF-8:"), adr.join(QLatin1Char(';')));
    ligneVCard(out, QLatin1StringView("END:VCARD"));
    return out;
}

// RFC 2849's SAFE-STRING: ASCII without NUL, CR and LF, not starting with a blank, ":" or "<";
// a trailing blank is encoded too, since readers drop it.
bool ldifSur(const QString& v) {
    if (v.isEmpty())
        return true;
    const QChar premier = v.front();
    if (premier == QLatin1Char(' ') || premier == QLatin1Char(':') || premier == QLatin1Char('<') ||
        v.back() == QLatin1Char(' '))
        return false;
    for (QChar c : v)
        if (c.unicode() >= 0x80 || c == QChar(0) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    return true;
}

void ligneLdif(QByteArray& out, const char* attribut, const QString& valeur, bool blanc = false) {
    out += attribut;
    if (ldifSur(valeur)) {
        out += blanc ? ": " : ":";
        out += valeur.toLatin1();
    } else {
        out += ":: ";
        out += valeur.toUtf8().toBase64();
    }
    out += "\r\n";
}

// One attribute value of a distinguished name, escaped as RFC 4514 asks.
QString dnValeur(const QString& v) {
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        const bool bordBlanc = c == QLatin1Char(' ') && (i == 0 || i == v.size() - 1);
        if (QLatin1StringView(",+\"\\<>;=").contains(c) || bordBlanc || (i == 0 && c == QLatin1Char('#')))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QByteArray ldif(const ContactExporte& c) {
    const QString titre = TitreLong(c.civilite);
    const QString cn = titre.isEmpty() ? c.nom : titre + QLatin1Char(' ') + c.nom;
    QByteArray out;
    out.reserve(400);
    ligneLdif(out, "dn", QStringLiteral("cn=") + dnValeur(cn) + QStringLiteral(",mail=") + dnValeur(c.mail),
              true);
    for (const char* classe :
         {"top", "person", "organizationalPerson", "inetOrgPerson", "mozillaAbPersonAlpha"})
        out += QByteArray("objectclass: ") + classe + "\r\n";
    ligneLdif(out, "givenName", titre);
    ligneLdif(out, "sn", QString());
    ligneLdif(out, "cn", c.nom);
    ligneLdif(out, "o", c.raisonSociale);
    ligneLdif(out, "mail", c.mail);
    ligneLdif(out, "telephoneNumber", TelephoneExport(c.prefTel, c.tel));
    ligneLdif(out, "fax", TelephoneExport(c.prefTel, c.fax));
    ligneLdif(out, "mobile", TelephoneExport(c.prefPort, c.port));
    ligneLdif(out, "mozillaHomeStreet", c.adr1);
    ligneLdif(out, "mozillaHomeLocalityName", c.ville);
    ligneLdif(out, "mozillaHomePostalCode", c.cp);
    ligneLdif(out, "mozillaHomeCountryName", c.pays);
    ligneLdif(out, "Title", c.fonction);
    out += "\r\n";
    return out;
}

[[noreturn]] void erreurFichier(const QString& chemin, const QString& raison) {
    throw std::runtime_error((QStringLiteral("Impossible d'écrire le fichier ") +
                              QDir::toNativeSeparators(chemin) + QStringLiteral(" : ") + raison)
                                 .toStdString());
}

// The whole file under a temporary name beside it, then renamed over the old one.
void ecrireFichier(const QString& chemin, const QByteArray& octets) {
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit())
        erreurFichier(chemin, f.errorString());
}

// The same for one of thousands of small files: renamed once whole, but not flushed to the disk
// one by one (a flush each costs more than the file).
void ecrireFichierLot(const QString& chemin, const QByteArray& octets) {
    const QString provisoire = chemin + QStringLiteral(".part");
    QFile f(provisoire);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size() ||
        !f.flush()) {
        const QString raison = f.errorString();
        f.remove();
        erreurFichier(chemin, raison);
    }
    f.close();
    // rename(2) replaces the old file in one step, where QFile::rename refuses to.
    if (std::rename(QFile::encodeName(provisoire).constData(), QFile::encodeName(chemin).constData()) != 0) {
        QFile::remove(provisoire);
        erreurFichier(chemin, QString::fromLocal8Bit(std::strerror(errno)));
    }
}

} // namespace export_contacts

using namespace export_contacts;

QString NomFichierContacts(FormatContacts format) {
    switch (format) {
    case FormatContacts::Google:
        return QStringLiteral("Contacts_Google.csv");
    case FormatContacts::Outlook:
        return QStringLiteral("Contacts_OutLook.csv");
    case FormatContacts::VCardUnique:
        return QStringLiteral("Contacts_VCard.vcf");
    case FormatContacts::Ldif:
        return QStringLiteral("Contacts_Mozilla.lidf");
    case FormatContacts::VCardParContact:
        break;
    }
    return {};
}

QVector<ContactExporte> LireContactsExport() {
    QVector<ContactExporte> out;
    TSQuery q;
    q.SetSQL(kSqlContactsExport);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        auto s = [&q](int i) { return q.Field(i).AsString(); };
        ContactExporte c;
        c.raisonSociale = s(0);
        c.civilite = q.Field(1).IsNull() ? -1 : q.Field(1).AsInteger();
        c.nom = s(2);
        c.fonction = s(3);
        c.mail = s(4);
        c.prefTel = s(5);
        c.tel = s(6);
        c.fax = s(7);
        c.prefPort = s(8);
        c.port = s(9);
        c.adr1 = s(10);
        c.adr2 = s(11);
        c.lieuDit = s(12);
        c.bp = s(13);
        c.cp = s(14);
        c.ville = s(15);
        c.pays = s(16);
        c.cliPrefTel = s(17);
        c.cliTel = s(18);
        c.cliPrefFax = s(19);
        c.cliFax = s(20);
        c.cliPrefPort = s(21);
        c.cliPort = s(22);
        out << c;
    }
    q.Close();
    return out;
}

QString TitreLong(int civilite) {
    switch (civilite) {
    case 0:
        return QStringLiteral("Mademoiselle");
    case 1:
        return QStringLiteral("Madame");
    case 2:
        return QStringLiteral("Monsieur");
    default:
        return {};
    }
}

QString TitreCourt(int civilite) {
    switch (civilite) {
    case 0:
        return QStringLiteral("Mlme");
    case 1:
        return QStringLiteral("Me");
    case 2:
        return QStringLiteral("M.");
    default:
        return {};
    }
}

QPair<QString, QString> NomEtPrenom(const QString& nom) {
    const QStringList mots = nom.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (mots.size() < 2)
        return {mots.value(0), QString()};
    // A name written in capitals is the family name ("DUPONT Marie", "Marie DUPONT").
    const auto capitales = [](const QString& m) {
        return std::any_of(m.begin(), m.end(), [](QChar c) { return c.isLetter(); }) && m.size() > 1 &&
               m == m.toUpper();
    };
    qsizetype premier = -1, dernier = -1;
    for (qsizetype i = 0; i < mots.size(); ++i)
        if (capitales(mots[i])) {
            if (premier < 0)
                premier = i;
            dernier = i;
        }
    if (premier >= 0 && (premier > 0 || dernier < mots.size() - 1)) {
        QStringList autres = mots.mid(0, premier) + mots.mid(dernier + 1);
        return {mots.mid(premier, dernier - premier + 1).join(QLatin1Char(' ')),
                autres.join(QLatin1Char(' '))};
    }
    // Otherwise the given names first, the family name last with its particles ("Jean de La Fontaine").
    static const QStringList particules = {
        QStringLiteral("de"), QStringLiteral("du"), QStringLiteral("des"), QStringLiteral("d'"),
        QStringLiteral("le"), QStringLiteral("la"), QStringLiteral("van"), QStringLiteral("von"),
        QStringLiteral("di"), QStringLiteral("da"), QStringLiteral("del")};
    qsizetype debut = mots.size() - 1;
    while (debut > 1 && particules.contains(mots[debut - 1], Qt::CaseInsensitive))
        --debut;
    return {mots.mid(debut).join(QLatin1Char(' ')), mots.mid(0, debut).join(QLatin1Char(' '))};
}

QString LieuDitBP(const QString& lieuDit, const QString& bp) {
    if (!lieuDit.isEmpty() && !bp.isEmpty())
        return lieuDit + QLatin1Char('-') + bp;
    return lieuDit.isEmpty() ? bp : lieuDit;
}

QString TelephoneExport(const QString& prefixe, const QString& numero) {
    if (numero.isEmpty())
        return {};
    if (prefixe.isEmpty())
        return numero;
    if (prefixe == QLatin1String("+33") && numero.startsWith(QLatin1Char('0')))
        return prefixe + numero.mid(1);
    return prefixe + numero;
}

QByteArray ContactsGoogle(const QVector<ContactExporte>& contacts) {
    QString out = QStringLiteral(
        "Name,Given Name,Name Prefix,Group Membership,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - "
        "Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Phone 3 - Type,Phone 3 - Value,Address 1 - "
        "Type,Address 1 - Formatted, Organization 1 - Job Description\r\n");
    for (const ContactExporte& c : contacts) {
        const QString fixe =
            !c.tel.isEmpty() ? TelephoneExport(c.prefTel, c.tel) : TelephoneExport(c.cliPrefTel, c.cliTel);
        const QString fax =
            !c.fax.isEmpty() ? TelephoneExport(c.prefTel, c.fax) : TelephoneExport(c.cliPrefFax, c.cliFax);
        const QString mobile = !c.port.isEmpty() ? TelephoneExport(c.prefPort, c.port)
                                                 : TelephoneExport(c.cliPrefPort, c.cliPort);
        const QString adresse =
            QStringList{c.adr1, c.adr2, c.lieuDit, c.bp, c.cp, c.ville, c.pays}.join(kCrLf);
        out +=
            csv({c.raisonSociale, c.nom, QString(), QStringLiteral("* My Contacts"), QStringLiteral("Home"),
                 c.mail, QStringLiteral("Personnel"), fixe, QStringLiteral("Fax (personnel)"), fax,
                 QStringLiteral("Mobile"), mobile, QStringLiteral("Home"), adresse, c.fonction});
    }
    return kBomUtf8 + out.toUtf8();
}

QByteArray ContactsOutlook(const QVector<ContactExporte>& contacts) {
    QString out = QStringLiteral("Titre,Nom,Adresse Ligne 1,Adresse Ligne 2,Lieu Dit - BP,Code "
                                 "Postal,Ville,Pays,E-mail,Telephone fixe, Fax, Mobile\r\n");
    for (const ContactExporte& c : contacts) {
        out += csv({TitreCourt(c.civilite), c.nom, c.adr1, c.adr2, LieuDitBP(c.lieuDit, c.bp), c.cp, c.ville,
                    c.pays, c.mail, TelephoneExport(c.prefTel, c.tel), TelephoneExport(c.prefTel, c.fax),
                    TelephoneExport(c.prefPort, c.port)});
    }
    return kBomUtf8 + out.toUtf8();
}

QByteArray ContactsVCard(const QVector<ContactExporte>& contacts) {
    QByteArray out;
    out.reserve(contacts.size() * 320);
    for (const ContactExporte& c : contacts)
        out += vcard(c);
    return out;
}

QByteArray ContactsLdif(const QVector<ContactExporte>& contacts) {
    QByteArray out;
    out.reserve(contacts.size() * 400);
    for (const ContactExporte& c : contacts)
        out += ldif(c);
    return out;
}

QString DossierExportContacts() {
    return WorkFolder::file(QStringLiteral("Contacts"));
}

QStringList ExporterContacts(FormatContacts format, const QVector<ContactExporte>& contacts,
                             const QString& dossier) {
    if (!QDir().mkpath(dossier))
        erreurFichier(dossier, QStringLiteral("le dossier ne peut être créé"));
    QStringList ecrits;
    if (format == FormatContacts::VCardParContact) {
        QSet<QString> pris;
        // The next number to try for a name met again: thousands of contacts share a few names.
        QHash<QString, int> suivant;
        const QDir d(dossier);
        for (const ContactExporte& c : contacts) {
            const QString base = QStringLiteral("VCard") + NomFichierSur(c.nom);
            QString nom = base + QStringLiteral(".vcf");
            if (pris.contains(nom.toLower())) {
                int& n = suivant[base.toLower()];
                n = std::max(n, 2);
                do
                    nom = QStringLiteral("%1 (%2).vcf").arg(base).arg(n++);
                while (pris.contains(nom.toLower()));
            }
            pris.insert(nom.toLower());
            const QString chemin = d.filePath(nom);
            ecrireFichierLot(chemin, vcard(c));
            ecrits << chemin;
        }
        return ecrits;
    }
    QByteArray octets;
    switch (format) {
    case FormatContacts::Google:
        octets = ContactsGoogle(contacts);
        break;
    case FormatContacts::Outlook:
        octets = ContactsOutlook(contacts);
        break;
    case FormatContacts::VCardUnique:
        octets = ContactsVCard(contacts);
        break;
    case FormatContacts::Ldif:
        octets = ContactsLdif(contacts);
        break;
    case FormatContacts::VCardParContact:
        break;
    }
    const QString chemin = QDir(dossier).filePath(NomFichierContacts(format));
    ecrireFichier(chemin, octets);
    ecrits << chemin;
    return ecrits;
}
