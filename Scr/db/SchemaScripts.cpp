#include "db/SchemaScripts.h"

#include "platform/data/DbTypes.h"

#include <QDir>
#include <QRegularExpression>

namespace {

QStringList scriptsOf(const QString& folder, const QStringList& patterns) {
    QDir dir(QStringLiteral(":/db/") + folder);
    QStringList files = dir.entryList(patterns, QDir::Files, QDir::Name);
    for (QString& f : files)
        f = dir.filePath(f);
    return files;
}

QString firstWord(const QString& statement) {
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z]+)"));
    const auto m = re.match(statement);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

} // namespace

QStringList schemaScriptFiles() {
    const QStringList sql = {QStringLiteral("*.sql")};
    return scriptsOf(QStringLiteral("schema"), sql) + scriptsOf(QStringLiteral("procedures"), sql) +
           scriptsOf(QStringLiteral("seed"), {QStringLiteral("*.sql"), QStringLiteral("*.tsv")});
}

bool isSeedDataFile(const QString& path) {
    return path.endsWith(QStringLiteral(".tsv"), Qt::CaseInsensitive);
}

SeedData parseSeedData(const QString& text, const QString& fileName) {
    SeedData data;
    int lineNo = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (data.table.isEmpty()) {
            if (line.startsWith(u'#') || line.trimmed().isEmpty())
                continue;
            const QStringList header = line.toString().split(u'\t');
            if (header.size() < 2)
                throw EDatabaseError(
                    QStringLiteral("Fichier %1, ligne %2 : la table et ses colonnes sont attendues")
                        .arg(fileName)
                        .arg(lineNo));
            data.table = header.first();
            data.columns = header.mid(1);
            continue;
        }
        if (line.isEmpty())
            continue;
        QStringList fields;
        for (QStringView f : line.split(u'\t'))
            fields.append(f.isEmpty() ? QString() : f.toString());
        if (fields.size() != data.columns.size())
            throw EDatabaseError(QStringLiteral("Fichier %1, ligne %2 : %3 champs au lieu de %4")
                                     .arg(fileName)
                                     .arg(lineNo)
                                     .arg(fields.size())
                                     .arg(data.columns.size()));
        data.rows.append(std::move(fields));
    }
    if (data.table.isEmpty())
        throw EDatabaseError(QStringLiteral("Fichier %1 : aucune table indiquée").arg(fileName));
    return data;
}

bool isDataDefinition(const QString& statement) {
    static const QStringList ddl = {QStringLiteral("CREATE"),   QStringLiteral("ALTER"),
                                    QStringLiteral("RECREATE"), QStringLiteral("DROP"),
                                    QStringLiteral("DECLARE"),  QStringLiteral("COMMENT"),
                                    QStringLiteral("GRANT"),    QStringLiteral("REVOKE")};
    return ddl.contains(firstWord(statement));
}

bool isCommitStatement(const QString& statement) {
    static const QRegularExpression re(QStringLiteral("^\\s*COMMIT(\\s+WORK)?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

QList<SqlScriptStatement> splitSqlScript(const QString& script, const QString& scriptName) {
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<SqlScriptStatement> out;
    QString terminator = QStringLiteral(";");
    QString current;
    int line = 1;
    int startLine = 0; // line of the first significant character of `current`
    const qsizetype n = script.size();
    auto fail = [&](const QString& what, int at) {
        throw EDatabaseError(QStringLiteral("Script %1, ligne %2 : %3").arg(scriptName).arg(at).arg(what));
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') { // line comment, dropped
            while (i < n && script[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') { // block comment, dropped
            const int at = line;
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                fail(QStringLiteral("commentaire non terminé"), at);
            line += int(QStringView(script).mid(i, end + 2 - i).count(u'\n'));
            i = end + 2;
            current += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"') { // literal or quoted identifier, kept whole
            const int at = line;
            if (startLine == 0)
                startLine = line;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    fail(QStringLiteral("texte entre guillemets non terminé"), at);
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) { // doubled quote
                        j += 2;
                        continue;
                    }
                    break;
                }
                if (script[j] == u'\n')
                    ++line;
                ++j;
            }
            current += QStringView(script).mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(terminator)) {
            i += terminator.size();
            const QString text = current.trimmed();
            current.clear();
            if (!text.isEmpty()) {
                const auto m = setTerm.match(text);
                if (m.hasMatch())
                    terminator = m.captured(1);
                else
                    out.append({text, startLine});
            }
            startLine = 0;
            continue;
        }
        if (c == u'\n')
            ++line;
        else if (startLine == 0 && !c.isSpace())
            startLine = line;
        current += c;
        ++i;
    }
    if (!current.trimmed().isEmpty())
        fail(QStringLiteral("instruction sans terminateur « %1 »").arg(terminator), startLine);
    return out;
}

QStringList tableDefinitionItems(const QString& createTable) {
    const qsizetype debut = createTable.indexOf(QLatin1Char('('));
    const qsizetype fin = createTable.lastIndexOf(QLatin1Char(')'));
    QStringList r;
    if (debut < 0 || fin <= debut)
        return r;
    int profondeur = 0;
    QString courant;
    for (qsizetype i = debut + 1; i < fin; ++i) {
        const QChar c = createTable[i];
        if (c == QLatin1Char('('))
            ++profondeur;
        else if (c == QLatin1Char(')'))
            --profondeur;
        if (c == QLatin1Char(',') && profondeur == 0) {
            r << courant.trimmed();
            courant.clear();
        } else {
            courant += c;
        }
    }
    if (!courant.trimmed().isEmpty())
        r << courant.trimmed();
    return r;
}
