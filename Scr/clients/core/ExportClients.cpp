#include "clients/core/ExportClients.h"

#include "common/core/QrSigma.h"

#include <QFile>
#include <QHash>
#include <array>
#include <stdexcept>
#include <vector>

namespace {
// Code points of the bytes 0x80 to 0x9F in Windows-1252 (0: the byte is unassigned); the other
// bytes are those of Latin-1.
constexpr std::array<char16_t, 32> kOctets1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char Octet1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (size_t i = 0; i < kOctets1252.size(); ++i)
        if (kOctets1252[i] != 0 && kOctets1252[i] == c)
            return char(0x80 + i);
    return '?';
}

const QStringList kTitresExport = {QStringLiteral("Code client"),
                                   QStringLiteral("Raison sociale"),
                                   QStringLiteral("SIRET"),
                                   QStringLiteral("Num TVA intra"),
                                   QStringLiteral("Adr. siège inconnue"),
                                   QStringLiteral("Adresse siège ligne 1"),
                                   QStringLiteral("Adresse siège ligne 2"),
                                   QStringLiteral("Adresse siège lieu dit"),
                                   QStringLiteral("Adresse siège Boite postale"),
                                   QStringLiteral("Adresse siège Code postal forcé"),
                                   QStringLiteral("Adresse siège code postal"),
                                   QStringLiteral("Adresse siège ville"),
                                   QStringLiteral("Adresse siège pays"),
                                   QStringLiteral("Autre adresse facturation"),
                                   QStringLiteral("Adr. Fact. inconnue"),
                                   QStringLiteral("Adresse facturation ligne 1"),
                                   QStringLiteral("Adresse facturation ligne 2"),
                                   QStringLiteral("Adresse facturation lieu dit"),
                                   QStringLiteral("Adresse facturation Boite postale"),
                                   QStringLiteral("Adresse facturation Code postal forcé"),
                                   QStringLiteral("Adresse facturation code postal"),
                                   QStringLiteral("Adresse facturation ville"),
                                   QStringLiteral("Adresse facturation pays"),
                                   QStringLiteral("Autre adresse livraison"),
                                   QStringLiteral("Adr. livraison inconnue"),
                                   QStringLiteral("Adresse livraison ligne 1"),
                                   QStringLiteral("Adresse livraison ligne 2"),
                                   QStringLiteral("Adresse livraison lieu dit"),
                                   QStringLiteral("Adresse livraison Boite postale"),
                                   QStringLiteral("Adresse livraison Code postal forcé"),
                                   QStringLiteral("Adresse livraison code postal"),
                                   QStringLiteral("Adresse livraison ville"),
                                   QStringLiteral("Adresse livraison pays")};

// The client with its three addresses, in the order of the columns; a flag column is marked by
// a leading "?" (a "T"/"F" flag) or "#" (a number, "Oui" when not 0). The satellite rows are
// outer-joined: a client without one of them gets empty fields and "Non".
const QString kSqlExportClients = QStringLiteral(
    "SELECT C.CLI_CODE, C.CLI_RAISOC, C.SIRET, C.NUM_TVA_INTRA, "
    "S.ADR_INCONNUE, S.CLI_ADR1, S.CLI_ADR2, S.CLI_LIEU_DIT, S.CLI_BP, S.ADR_FORCEE, S.CLI_CP, "
    "S.CLI_VILLE, S.CLI_PAYS, C.CLI_ADR_FACT, "
    "F.ADR_INCONNUE, F.CLI_ADR1_FACT, F.CLI_ADR2_FACT, F.CLI_LIEU_DIT_FACT, F.CLI_BP_FACT, "
    "F.ADR_FORCEE, F.CLI_CP_FACT, F.CLI_VILLE_FACT, F.CLI_PAYS_FACT, C.CLI_ADR_F, "
    "L.ADR_INCONNUE, L.CLI_ADR1, L.CLI_ADR2, L.CLI_LIEU_DIT, L.CLI_BP, L.ADR_FORCEE, L.CLI_CP, "
    "L.CLI_VILLE, L.CLI_PAYS "
    "FROM CLIENT C "
    "LEFT JOIN CLI_ADR_SIEGE S ON S.CLI_CODE = C.CLI_CODE "
    "LEFT JOIN CLI_ADR_FACT F ON F.CLI_CODE = C.CLI_CODE "
    "LEFT JOIN CLI_ADR L ON L.CLI_CODE = C.CLI_CODE "
    "WHERE %1");
enum class GenreExport { Texte, Drapeau, Nombre };
constexpr std::array<GenreExport, 33> kGenresExport = {
    GenreExport::Texte, GenreExport::Texte, GenreExport::Texte, GenreExport::Texte,  GenreExport::Drapeau,
    GenreExport::Texte, GenreExport::Texte, GenreExport::Texte, GenreExport::Texte,  GenreExport::Drapeau,
    GenreExport::Texte, GenreExport::Texte, GenreExport::Texte, GenreExport::Nombre, GenreExport::Drapeau,
    GenreExport::Texte, GenreExport::Texte, GenreExport::Texte, GenreExport::Texte,  GenreExport::Drapeau,
    GenreExport::Texte, GenreExport::Texte, GenreExport::Texte, GenreExport::Nombre, GenreExport::Drapeau,
    GenreExport::Texte, GenreExport::Texte, GenreExport::Texte, GenreExport::Texte,  GenreExport::Drapeau,
    GenreExport::Texte, GenreExport::Texte, GenreExport::Texte};
const QString kSqlExportContacts = QStringLiteral(
    "SELECT CLI_CODE, CLI_CIVILITE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_MAIL, CLI_TEL, CLI_FAX, "
    "CLI_PORT FROM CONTACT_CLIENT WHERE %1 ORDER BY CLI_CODE, CLI_INTERLOCUTEUR");

const QString kSqlAdressesMailing =
    QStringLiteral("SELECT CLI_CODE, CLI_MAIL FROM CONTACT_CLIENT WHERE %1 AND CLI_MAIL <> '' "
                   "ORDER BY CLI_CODE, CLI_INTERLOCUTEUR");

// Clients read per group of codes: a few statements for the whole file, each through the keys.
constexpr int kCodesParLecture = 200;
// Beyond it, the whole tables are read once.
constexpr int kListeLongue = 2000;

QString ValeurExport(const TField& f, GenreExport genre) {
    switch (genre) {
    case GenreExport::Drapeau:
        return f.AsString() == QLatin1String("T") ? QStringLiteral("Oui") : QStringLiteral("Non");
    case GenreExport::Nombre:
        return !f.IsNull() && f.AsInteger() != 0 ? QStringLiteral("Oui") : QStringLiteral("Non");
    case GenreExport::Texte:
        break;
    }
    return f.IsNull() ? QString() : f.AsString();
}

[[noreturn]] void ErreurExport(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

class FichierExport {
public:
    explicit FichierExport(const QString& chemin) : file_(chemin) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ErreurExport(QStringLiteral("Impossible de créer le fichier ") + chemin + QStringLiteral(" : ") +
                         file_.errorString());
    }
    void Ligne(const QString& ligne) {
        QByteArray octets = EnWindows1252(ligne);
        octets.append("\r\n", 2);
        if (file_.write(octets) != octets.size())
            ErreurExport(QStringLiteral("ErreurExport d'écriture dans le fichier ") + file_.fileName() +
                         QStringLiteral(" : ") + file_.errorString());
    }
    void Fermer() {
        if (!file_.flush())
            ErreurExport(QStringLiteral("ErreurExport d'écriture dans le fichier ") + file_.fileName() +
                         QStringLiteral(" : ") + file_.errorString());
        file_.close();
    }

private:
    QFile file_;
};

// Opens sql for the codes as bound parameters :C0, :C1…; with no codes, for every client.
void OuvrirPourCodes(TSQuery& q, const QString& sql, const QString& colonne, const QStringList& codes) {
    QStringList marques;
    for (int i = 0; i < codes.size(); ++i)
        marques << QStringLiteral(":C%1").arg(i);
    const QString condition = codes.isEmpty()
                                  ? QStringLiteral("1 = 1")
                                  : QStringLiteral("%1 IN (%2)").arg(colonne, marques.join(QLatin1Char(',')));
    q.Close();
    q.SetSQL(sql.arg(condition));
    for (int i = 0; i < codes.size(); ++i)
        q.ParamByName(QStringLiteral("C%1").arg(i)).SetAsString(codes[i]);
    q.Open();
}
} // namespace

QByteArray EnWindows1252(const QString& texte) {
    // One octet a character, written in place: the exports encode every field of thousands of
    // rows. A character beyond the 16-bit plane (a surrogate pair) is none of the code page's.
    QByteArray octets(texte.size(), Qt::Uninitialized);
    char* o = octets.data();
    const QChar* t = texte.constData();
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(t[i + 1].unicode())) {
            ++i;
            *o++ = '?';
        } else {
            *o++ = Octet1252(c);
        }
    }
    octets.truncate(o - octets.constData());
    return octets;
}

QString ChampCsv(const QString& valeur, QChar separateur) {
    if (!valeur.contains(separateur) && !valeur.contains(QLatin1Char('"')) &&
        !valeur.contains(QLatin1Char('\r')) && !valeur.contains(QLatin1Char('\n')))
        return valeur;
    QString v = valeur;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

void ExporterFichierClient(const QStringList& codes, const QString& chemin, QChar separateur) {
    FichierExport fichier(chemin);
    const auto joindre = [separateur](const QStringList& champs) {
        QStringList ecrits;
        ecrits.reserve(champs.size());
        for (const QString& c : champs)
            ecrits << ChampCsv(c, separateur);
        return ecrits.join(separateur);
    };
    fichier.Ligne(joindre(kTitresExport));
    TSQuery clients;
    TSQuery contacts;
    // A long list is read in one pass over the tables, a short one through the keys of its clients.
    const bool toutLire = codes.size() > kListeLongue;
    for (int debut = 0; debut < codes.size(); debut += toutLire ? int(codes.size()) : kCodesParLecture) {
        const QStringList groupe = toutLire ? codes : codes.mid(debut, kCodesParLecture);
        QHash<QString, QStringList> lignes;
        lignes.reserve(groupe.size());
        OuvrirPourCodes(clients, kSqlExportClients, QStringLiteral("C.CLI_CODE"),
                        toutLire ? QStringList() : groupe);
        for (clients.First(); !clients.Eof(); clients.Next()) {
            QStringList champs;
            champs.reserve(int(kGenresExport.size()) + 7);
            for (size_t i = 0; i < kGenresExport.size(); ++i)
                champs << ValeurExport(clients.Field(int(i)), kGenresExport[i]);
            lignes.insert(champs.first(), champs);
        }
        OuvrirPourCodes(contacts, kSqlExportContacts, QStringLiteral("CLI_CODE"),
                        toutLire ? QStringList() : groupe);
        for (contacts.First(); !contacts.Eof(); contacts.Next()) {
            auto it = lignes.find(contacts.Field(0).AsString());
            if (it == lignes.end())
                continue;
            for (int i = 1; i <= 7; ++i)
                *it << ValeurExport(contacts.Field(i), GenreExport::Texte);
        }
        for (const QString& code : groupe) {
            auto it = lignes.constFind(code);
            if (it != lignes.constEnd()) // a client deleted since the list was read has no line
                fichier.Ligne(joindre(*it));
        }
    }
    clients.Close();
    contacts.Close();
    fichier.Fermer();
}

QStringList AdressesContacts(const QStringList& codes) {
    QStringList adresses;
    TSQuery q;
    for (int debut = 0; debut < codes.size(); debut += kCodesParLecture) {
        const QStringList groupe = codes.mid(debut, kCodesParLecture);
        QHash<QString, QStringList> parClient;
        OuvrirPourCodes(q, kSqlAdressesMailing, QStringLiteral("CLI_CODE"), groupe);
        for (q.First(); !q.Eof(); q.Next()) {
            const QString adresse = q.Field(1).AsString().trimmed();
            if (!adresse.isEmpty())
                parClient[q.Field(0).AsString()] << adresse;
        }
        for (const QString& code : groupe)
            adresses += parClient.value(code);
    }
    return adresses;
}
