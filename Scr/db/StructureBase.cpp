#include "db/StructureBase.h"

#include "db/CreationBase.h"
#include "db/SchemaScripts.h"
#include "platform/data/FirebirdDriver.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using FbDriver::FbConnection;

QRegularExpression sbMotif(const char* motif) {
    return QRegularExpression(QString::fromLatin1(motif), QRegularExpression::CaseInsensitiveOption |
                                                              QRegularExpression::DotMatchesEverythingOption);
}

QString sbLire(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Script %1 introuvable").arg(file));
    return QString::fromUtf8(f.readAll());
}

void sbTable(StructureBase& s, const QString& table, const QString& texte) {
    static const QRegularExpression colonne = sbMotif("^\"?(\\w+)\"?\\s+(.*)$");
    static const QRegularExpression nonNul = sbMotif("\\bNOT\\s+NULL\\b");
    static const QRegularExpression cle = sbMotif("\\bPRIMARY\\s+KEY\\b");
    for (const QString& element : tableDefinitionItems(texte)) {
        if (cle.match(element).hasMatch())
            s.clesPrimaires.insert(table);
        if (element.startsWith(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) ||
            element.startsWith(QLatin1String("PRIMARY"), Qt::CaseInsensitive) ||
            element.startsWith(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            continue;
        const QRegularExpressionMatch m = colonne.match(element);
        if (m.hasMatch() && nonNul.match(m.captured(2)).hasMatch())
            s.nonNuls[table].insert(m.captured(1).toUpper());
    }
}

StructureBase sbLireScripts() {
    static const QRegularExpression table =
        sbMotif("^\\s*(?:RE)?CREATE\\s+(?:GLOBAL\\s+TEMPORARY\\s+)?TABLE\\s+\"?(\\w+)\"?");
    static const QRegularExpression index = sbMotif(
        "^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+\"?(\\w+)\"?");
    static const QRegularExpression objet =
        sbMotif("^\\s*(?:CREATE(?:\\s+OR\\s+ALTER)?|RECREATE)\\s+(PROCEDURE|FUNCTION|TRIGGER|VIEW|EXCEPTION|"
                "SEQUENCE|GENERATOR)\\s+\"?(\\w+)\"?");
    StructureBase s;
    for (const QString& file : schemaScriptFiles()) {
        if (!EstScriptDefinition(file))
            continue;
        for (const SqlScriptStatement& st : splitSqlScript(sbLire(file), file)) {
            if (const auto m = table.match(st.text); m.hasMatch()) {
                sbTable(s, m.captured(1).toUpper(), st.text);
            } else if (const auto i = index.match(st.text); i.hasMatch()) {
                s.index.insert(i.captured(1).toUpper());
            } else if (const auto o = objet.match(st.text); o.hasMatch()) {
                const QString genre = o.captured(1).toUpper();
                const QString nom = o.captured(2).toUpper();
                if (genre == QLatin1String("PROCEDURE"))
                    s.procedures.insert(nom);
                else if (genre == QLatin1String("FUNCTION"))
                    s.fonctions.insert(nom);
                else if (genre == QLatin1String("TRIGGER"))
                    s.triggers.insert(nom);
                else if (genre == QLatin1String("VIEW"))
                    s.vues.insert(nom);
                else if (genre == QLatin1String("EXCEPTION"))
                    s.exceptions.insert(nom);
                else
                    s.sequences.insert(nom);
            }
        }
    }
    return s;
}

QSet<QString> sbNoms(FbConnection& db, const QString& sql) {
    auto st = db.prepare(sql);
    st->open();
    QSet<QString> r;
    QVariant v;
    while (st->fetch(&v))
        r.insert(v.toString().trimmed().toUpper());
    st->close();
    return r;
}

// "quoi : A, B, C et 4 autres" for the names of attendus missing from presents.
void sbManquants(QStringList& constats, const QString& quoi, const QSet<QString>& attendus,
                 const QSet<QString>& presents) {
    QStringList manquants;
    for (const QString& n : attendus)
        if (!presents.contains(n))
            manquants << n;
    if (manquants.isEmpty())
        return;
    manquants.sort();
    const qsizetype montres = 5;
    QString liste = manquants.mid(0, montres).join(QStringLiteral(", "));
    if (manquants.size() > montres)
        liste += QStringLiteral(" et %1 autres").arg(manquants.size() - montres);
    constats << quoi + QStringLiteral(" : ") + liste;
}

} // namespace

const StructureBase& StructureScripts() {
    static const StructureBase structure = sbLireScripts();
    return structure;
}

bool TablesProgrammePresentes(FbConnection& db) {
    const QSet<QString> presentes = sbNoms(db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"));
    for (const QString& t : TablesProgramme())
        if (!presentes.contains(t))
            return false;
    return true;
}

void VerifierIndexActifs(FbConnection& db) {
    QStringList constats;
    sbManquants(
        constats, QStringLiteral("index inactifs"),
        sbNoms(db,
               QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                              "AND (COALESCE(RDB$INDEX_INACTIVE, 0) <> 0 OR RDB$INDEX_ID IS NULL)")),
        {});
    if (!constats.isEmpty())
        throw EBaseIncomplete(
            QStringLiteral("La base de données est incomplète (%1).").arg(constats.first()));
}

void VerifierStructureBase(FbConnection& db, bool nonNuls) {
    VerifierIndexActifs(db);
    const StructureBase& attendue = StructureScripts();
    QStringList constats;
    sbManquants(constats, QStringLiteral("clés primaires manquantes"), attendue.clesPrimaires,
                sbNoms(db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATION_CONSTRAINTS WHERE "
                                          "RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'")));
    if (nonNuls) {
        QSet<QString> attendus;
        for (auto it = attendue.nonNuls.cbegin(); it != attendue.nonNuls.cend(); ++it)
            for (const QString& c : it.value())
                attendus.insert(it.key() + QLatin1Char('.') + c);
        sbManquants(
            constats, QStringLiteral("colonnes obligatoires sans contrainte"), attendus,
            sbNoms(db, QStringLiteral("SELECT TRIM(RC.RDB$RELATION_NAME) || '.' || TRIM(CC.RDB$TRIGGER_NAME) "
                                      "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$CHECK_CONSTRAINTS CC ON "
                                      "CC.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME WHERE "
                                      "RC.RDB$CONSTRAINT_TYPE = 'NOT NULL'")));
    }
    sbManquants(
        constats, QStringLiteral("index manquants ou inactifs"), attendue.index,
        sbNoms(db, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE "
                                  "COALESCE(RDB$INDEX_INACTIVE, 0) = 0 AND RDB$INDEX_ID IS NOT NULL")));
    sbManquants(constats, QStringLiteral("procédures manquantes"), attendue.procedures,
                sbNoms(db, QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES")));
    sbManquants(constats, QStringLiteral("fonctions manquantes"), attendue.fonctions,
                sbNoms(db, QStringLiteral("SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS")));
    sbManquants(constats, QStringLiteral("déclencheurs manquants"), attendue.triggers,
                sbNoms(db, QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS")));
    sbManquants(constats, QStringLiteral("vues manquantes"), attendue.vues,
                sbNoms(db, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE "
                                          "RDB$VIEW_BLR IS NOT NULL")));
    sbManquants(constats, QStringLiteral("exceptions manquantes"), attendue.exceptions,
                sbNoms(db, QStringLiteral("SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS")));
    sbManquants(constats, QStringLiteral("séquences manquantes"), attendue.sequences,
                sbNoms(db, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS")));
    if (!constats.isEmpty())
        throw EBaseIncomplete(QStringLiteral("La base de données est incomplète (%1).")
                                  .arg(constats.join(QStringLiteral(" ; "))));
}
