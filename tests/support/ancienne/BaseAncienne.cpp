#include "support/ancienne/BaseAncienne.h"

#include "platform/data/FirebirdDriver.h"
#include "platform/data/FirebirdServices.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <stdexcept>

using FbDriver::FbConnection;

namespace {

QString lireRessource(const QString& nom) {
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + nom).toStdString());
    return QString::fromUtf8(f.readAll());
}

// The key columns of today's tables: never empty, so that no two rows of an older table fall on
// the same row of the current database.
const QHash<QString, QSet<QString>>& clesActuelles() {
    static const QHash<QString, QSet<QString>> cles = [] {
        QHash<QString, QSet<QString>> c;
        const QJsonObject m =
            QJsonDocument::fromJson(lireRessource(QStringLiteral(":/db/schema/manifest.json")).toUtf8())
                .object();
        for (const auto& t : m.value(QStringLiteral("tables")).toArray())
            for (const auto& k : t.toObject().value(QStringLiteral("key")).toArray())
                c[t.toObject().value(QStringLiteral("name")).toString()].insert(k.toString());
        return c;
    }();
    return cles;
}

const QSet<QString> kUneLigne = {QStringLiteral("ENTREPRISE"),        QStringLiteral("PARAM_GENE_APPLI"),
                                 QStringLiteral("PARAM_MAIL"),        QStringLiteral("PARAM_MEP_EDT"),
                                 QStringLiteral("SERV_PERS"),         QStringLiteral("PARAM_EDT"),
                                 QStringLiteral("PARAM_TAILLE_LOGO"), QStringLiteral("IMPRESSION"),
                                 QStringLiteral("PARAM_EMONETIC"),    QStringLiteral("PREFIXE")};
const QSet<QString> kParClient = {QStringLiteral("CLIENT"), QStringLiteral("CLI_ADR"),
                                  QStringLiteral("CLI_ADR_FACT"), QStringLiteral("CLI_ADR_SIEGE"),
                                  QStringLiteral("CLI_TEL")};
const char* const kTypesDocuments[] = {"FA", "DV", "BC", "AV"};

QString codeClient(int i) {
    return QStringLiteral("CL%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}
QString numeroDocument(int j) {
    return QStringLiteral("%1-%2")
        .arg(QLatin1String(kTypesDocuments[j % 4]))
        .arg(j + 1, 8, 10, QLatin1Char('0'));
}

uint empreinte(const QString& colonne) {
    return qHash(colonne) % 97;
}

class Remplisseur {
public:
    Remplisseur(FbConnection& db, const OptionsBaseAncienne& o) : db_(db), o_(o) {}

    void remplir(const TableAncienne& table) {
        const int n = lignes(table.nom);
        if (n == 0)
            return;
        QStringList params;
        for (const QString& c : table.colonnes)
            params << QLatin1Char(':') + c;
        auto ins = db_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table.nom, table.colonnes.join(QStringLiteral(", ")),
                                        params.join(QStringLiteral(", "))));
        std::vector<FbDriver::FbColumn> types;
        {
            auto sel = db_.prepare(QStringLiteral("SELECT %1 FROM %2")
                                       .arg(table.colonnes.join(QStringLiteral(", ")), table.nom));
            types = sel->columns();
        }
        // A short text key holds so many different values only (a language code, two digits).
        int lignes = n;
        const QSet<QString> cle = clesActuelles().value(table.nom);
        for (const auto& c : types)
            if (c.type == TFieldType::ftString && c.size < 5 && cle.size() == 1 && cle.contains(c.name))
                lignes = std::min(lignes, c.size <= 1 ? 2 : int(std::pow(10, c.size)) - 1);
        for (int i = 0; i < lignes; ++i) {
            for (size_t c = 0; c < types.size(); ++c)
                ins->setParam(int(c), valeur(table.nom, types[c], i));
            ins->execute();
        }
    }

private:
    int lignes(const QString& table) const {
        if (kUneLigne.contains(table))
            return 1;
        if (kParClient.contains(table))
            return o_.clients;
        if (table == QLatin1String("FACTDEV") || table == QLatin1String("FACTOPT"))
            return o_.documents;
        if (table == QLatin1String("LIGNE_DF"))
            return o_.documents * o_.lignesParDocument;
        if (table == QLatin1String("RECETTE"))
            return o_.recettes;
        return o_.lignes;
    }

    QVariant particuliere(const QString& table, const QString& col, int i, bool* trouve) const {
        *trouve = true;
        if (table == QLatin1String("ENTREPRISE")) {
            if (col == QLatin1String("ENT_RAISOC"))
                return kRaisonAncienne;
            if (col == QLatin1String("ENT_DOM"))
                return QStringLiteral("T");
            if (col == QLatin1String("ENT_CP"))
                return QStringLiteral("97200");
            if (col == QLatin1String("ENT_VILLE"))
                return QStringLiteral("Fort-de-France");
            if (col == QLatin1String("ENT_MGR"))
                return QStringLiteral("T");
            if (col == QLatin1String("SSI") || col == QLatin1String("PROF_REGLEMENTEE"))
                return QStringLiteral("T");
        }
        if (table == QLatin1String("PARAM_MAIL")) {
            if (col == QLatin1String("ID"))
                return 0; // the desktop mail program
            if (col == QLatin1String("PASSWORD_SMTP"))
                return kMotDePasseSmtpAncien;
            if (col == QLatin1String("PASSWORD_POP3"))
                return kMotDePassePop3Ancien;
        }
        if (table == QLatin1String("PARAM_GENE_APPLI")) {
            if (col == QLatin1String("ID"))
                return 5;
            if (col == QLatin1String("IMP_COMMENTAIRE"))
                return QStringLiteral("F");
            if (col == QLatin1String("PWD"))
                return QString(); // no application password
            if (col == QLatin1String("APP_MDP"))
                return QStringLiteral("F");
        }
        // The civilities that the clients, suppliers and documents name exist (codes of five
        // characters at most).
        if (col == QLatin1String("CODE_CIV") || col == QLatin1String("COD_CIV")) {
            const int n = col == QLatin1String("CODE_CIV") ? i : i % std::max(1, o_.lignes);
            return QStringLiteral("C%1").arg(n % 9999 + 1);
        }
        if (table == QLatin1String("COULEUR_FACT") && col == QLatin1String("COULEUR")) {
            // The colours as the older editions wrote them: by name, in hexadecimal, in decimal.
            static const char* const couleurs[] = {"clNavy", "$00C08040", "32768", "clTeal",
                                                   "$000080FF"};
            return QLatin1String(couleurs[i % 5]);
        }
        if (table == QLatin1String("LANGUAGE") && col.startsWith(QLatin1String("ML_PIED_")))
            return QStringLiteral(
                       "Pied de page n° %1 : Société à responsabilité limitée & Cie\r\n"
                       "TVA non applicable, art. 293 B du CGI\r\nPénalités de retard : 10 € par jour")
                .arg(i + 1);
        if (col == QLatin1String("CLI_CODE"))
            return codeClient(kParClient.contains(table) ? i : i % std::max(1, o_.clients));
        if (table == QLatin1String("FACTDEV") || table == QLatin1String("FACTOPT") ||
            table == QLatin1String("LIGNE_DF")) {
            const int j = table == QLatin1String("LIGNE_DF") ? i / std::max(1, o_.lignesParDocument) : i;
            if (col == QLatin1String("DF_NUM"))
                return numeroDocument(j);
            if (col == QLatin1String("DF_TYPE"))
                return QLatin1String(kTypesDocuments[j % 4]);
            if (col == QLatin1String("DF_LIG"))
                return i % std::max(1, o_.lignesParDocument) + 1;
        }
        if (table == QLatin1String("RECETTE") && col == QLatin1String("DF_NUM"))
            return numeroDocument(i % std::max(1, o_.documents));
        *trouve = false;
        return {};
    }

    QVariant valeur(const QString& table, const FbDriver::FbColumn& c, int i) const {
        bool trouve = false;
        const QVariant v = particuliere(table, c.name, i, &trouve);
        if (trouve)
            return v;
        const bool cle = clesActuelles().value(table).contains(c.name) || c.name == QLatin1String("ID") ||
                         c.name.startsWith(QLatin1String("ID_")) || c.name == QLatin1String("DF_NUM") ||
                         c.name == QLatin1String("DF_TYPE");
        // One row in three is empty, one in three has the zero date in its dates.
        if (!cle && i % 3 == 2)
            return {};
        const uint h = empreinte(c.name);
        switch (c.type) {
        case TFieldType::ftString: {
            if (c.size <= 1)
                return (i + int(h)) % 2 ? QStringLiteral("F") : QStringLiteral("T");
            const QString chiffres = QString::number(i + 1);
            if (c.size <= chiffres.size() + 1)
                return chiffres.rightJustified(c.size, QLatin1Char('0')).right(c.size);
            const QString t = QStringLiteral("%1 é&à %2").arg(c.name.left(8).toLower(), chiffres);
            return t.size() <= c.size ? t : t.left(c.size - chiffres.size()) + chiffres;
        }
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
            // identifiers follow the rows; other numbers stay small enough for any column
            return cle ? i + 1 : i % 1000 + 1;
        case TFieldType::ftFloat:
            return (i + 1) * 10.25 + h / 100.0;
        case TFieldType::ftDateTime:
            if (!cle && i % 3 == 1)
                return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
            return QDateTime(QDate(2016, 1, 4).addDays(i * 13 + int(h % 28)),
                             QTime(i % 2 ? 8 : 0, i % 2 ? 30 : 0));
        case TFieldType::ftMemo:
            return QStringLiteral("Première ligne de %1 n° %2 & Cie\r\nDeuxième ligne : « accentuée »")
                .arg(c.name.toLower())
                .arg(i + 1);
        default:
            return {};
        }
    }

    FbConnection& db_;
    const OptionsBaseAncienne& o_;
};

} // namespace

std::vector<TableAncienne> TablesAnciennes(FbConnection& db) {
    std::vector<TableAncienne> tables;
    auto st = db.prepare(QStringLiteral("SELECT TRIM(F.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) "
                                        "FROM RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R "
                                        "ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                                        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                                        "ORDER BY R.RDB$RELATION_ID, F.RDB$FIELD_POSITION"));
    QVariant ligne[2];
    st->open();
    while (st->fetch(ligne)) {
        if (tables.empty() || tables.back().nom != ligne[0].toString())
            tables.push_back({ligne[0].toString(), {}});
        tables.back().colonnes << ligne[1].toString();
    }
    return tables;
}

void CreerBaseAncienne(const QString& chemin, const OptionsBaseAncienne& options) {
    auto db = FbConnection::create({chemin});
    db->executeSql(QStringLiteral("ALTER DATABASE SET DEFAULT CHARACTER SET WIN1252"));
    db->executeScript(lireRessource(QStringLiteral(":/ancienne/vintra.sql")));
    if (options.altora)
        db->executeScript(lireRessource(QStringLiteral(":/ancienne/altora.sql")));
    Remplisseur r(*db, options);
    db->startTransaction();
    for (const TableAncienne& t : TablesAnciennes(*db))
        r.remplir(t);
    db->commit();
    db->close();
}

void SauvegarderBaseAncienne(const QString& base, const QString& fbk) {
    FbServices::backup({}, base, {{fbk, 0}});
}

QStringList ContenuTable(FbConnection& db, const QString& table, const QStringList& colonnes, bool ancienne) {
    QStringList lignes;
    auto st = db.prepare(QStringLiteral("SELECT %1 FROM %2").arg(colonnes.join(QStringLiteral(", ")), table));
    std::vector<QVariant> ligne(colonnes.size());
    st->open();
    while (st->fetch(ligne.data())) {
        QStringList champs;
        for (const QVariant& v : ligne) {
            if (!v.isValid()) {
                champs << QStringLiteral("(vide)");
            } else if (v.typeId() == QMetaType::QDateTime) {
                const QDateTime d = v.toDateTime();
                champs << (ancienne && d.date() == QDate(1899, 12, 30) && d.time() == QTime(0, 0)
                               ? QStringLiteral("(vide)")
                               : d.toString(Qt::ISODateWithMs));
            } else if (v.typeId() == QMetaType::Double) {
                champs << QString::number(v.toDouble(), 'g', 17);
            } else {
                champs << v.toString();
            }
        }
        lignes << champs.join(QLatin1Char('|'));
    }
    lignes.sort();
    return lignes;
}
