#include "db/SchemaScripts.h"

#include "platform/data/DbTypes.h"

#include <QDir>
#include <QRegularExpression>

namespace {

QStringList scriptsOf(const QString& folder) {
    QDir dir(QStringLiteral(":/db/") + folder);
    QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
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
    return scriptsOf(QStringLiteral("schema")) + scriptsOf(QStringLiteral("procedures")) +
           scriptsOf(QStringLiteral("seed"));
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
