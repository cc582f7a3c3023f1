#include "db/FusionNotes.h"

#include "platform/data/FirebirdDriver.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

using FbDriver::FbConnection;

namespace {

bool fnHtmlQt(const QString& texte) {
    const QString debut = texte.left(64).trimmed();
    return debut.startsWith(QLatin1String("<!DOCTYPE HTML"), Qt::CaseInsensitive) ||
           debut.startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}

QString fnEnHtml(const QString& texte, const ConversionHtml& enHtml) {
    if (fnHtmlQt(texte))
        return texte;
    if (enHtml)
        return enHtml(texte);
    QStringList paragraphes;
    for (const QString& ligne : QString(texte).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
        paragraphes << QStringLiteral("<p>") + ligne.toHtmlEscaped() + QStringLiteral("</p>");
    return QStringLiteral("<html><body>") + paragraphes.join(QString()) + QStringLiteral("</body></html>");
}

// What stands between <body> and </body>; the whole text without them.
QString fnCorps(const QString& html) {
    static const QRegularExpression corps(QStringLiteral("<body[^>]*>(.*)</body>"),
                                          QRegularExpression::DotMatchesEverythingOption |
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = corps.match(html);
    return m.hasMatch() ? m.captured(1) : html;
}

// Nothing a reader would see: no letter and no picture.
bool fnVide(const QString& texte) {
    if (!fnHtmlQt(texte))
        return texte.trimmed().isEmpty();
    static const QRegularExpression balise(QStringLiteral("<[^>]*>"));
    static const QRegularExpression image(QStringLiteral("<img\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (image.match(texte).hasMatch())
        return false;
    QString c = fnCorps(texte);
    c.remove(balise).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return c.trimmed().isEmpty();
}

} // namespace

NoteClient FusionnerNotes(QVector<NoteClient> notes, const ConversionHtml& enHtml) {
    if (notes.isEmpty())
        return {};
    std::stable_sort(notes.begin(), notes.end(), [](const NoteClient& a, const NoteClient& b) {
        if (a.creation != b.creation)
            return a.creation > b.creation;
        return a.modification > b.modification;
    });
    NoteClient r = notes.front();
    QStringList textes;
    for (const NoteClient& n : notes)
        if (!fnVide(n.texte))
            textes << n.texte;
    if (textes.size() <= 1) {
        if (!textes.isEmpty())
            r.texte = textes.front();
        return r;
    }
    QString html = fnEnHtml(textes.front(), enHtml);
    QString ajout;
    for (qsizetype i = 1; i < textes.size(); ++i)
        ajout += QStringLiteral("<hr />") + fnCorps(fnEnHtml(textes[i], enHtml));
    const qsizetype fin = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (fin < 0)
        html += ajout;
    else
        html.insert(fin, ajout);
    r.texte = html;
    return r;
}

int FusionnerNotesEnDouble(FbConnection& db, const ConversionHtml& enHtml) {
    QStringList codes;
    {
        auto q = db.prepare(QStringLiteral("SELECT CLI_CODE FROM CLI_NOTES WHERE CLI_CODE IS NOT NULL GROUP "
                                           "BY CLI_CODE HAVING COUNT(*) > 1"));
        q->open(true);
        QVariant code;
        while (q->fetch(&code))
            codes << code.toString();
        q->close();
    }
    for (const QString& code : codes) {
        QVector<NoteClient> notes;
        {
            auto q = db.prepare(QStringLiteral(
                "SELECT CLI_COMMENTAIRE, CLI_NOTE_DATE_CREAT, CLI_NOTE_DATE_MOD, CLI_NOTE_DATE_ECHEANCE, "
                "CLI_NOTE_RAPPEL, STATUS, PRIORITE FROM CLI_NOTES WHERE CLI_CODE = :CODE"));
            q->setParam(QStringLiteral("CODE"), code);
            q->open(true);
            std::vector<QVariant> ligne(7);
            while (q->fetch(ligne.data()))
                notes << NoteClient{ligne[0].toString(),   ligne[1].toDateTime(), ligne[2].toDateTime(),
                                    ligne[3].toDateTime(), ligne[4].toString(),   ligne[5].toInt(),
                                    ligne[6].toInt()};
            q->close();
        }
        const NoteClient n = FusionnerNotes(notes, enHtml);
        auto supprimer = db.prepare(QStringLiteral("DELETE FROM CLI_NOTES WHERE CLI_CODE = :CODE"));
        supprimer->setParam(QStringLiteral("CODE"), code);
        supprimer->execute();
        auto inserer = db.prepare(QStringLiteral(
            "INSERT INTO CLI_NOTES (CLI_CODE, CLI_COMMENTAIRE, CLI_NOTE_DATE_CREAT, CLI_NOTE_DATE_MOD, "
            "CLI_NOTE_DATE_ECHEANCE, CLI_NOTE_RAPPEL, STATUS, PRIORITE) "
            "VALUES (:CODE, :TEXTE, :CREAT, :MODIF, :ECHEANCE, :RAPPEL, :STATUS, :PRIORITE)"));
        inserer->setParam(QStringLiteral("CODE"), code);
        inserer->setParam(QStringLiteral("TEXTE"), n.texte);
        inserer->setParam(QStringLiteral("CREAT"), n.creation);
        inserer->setParam(QStringLiteral("MODIF"),
                          n.modification.isValid() ? QVariant(n.modification) : QVariant());
        inserer->setParam(QStringLiteral("ECHEANCE"),
                          n.echeance.isValid() ? QVariant(n.echeance) : QVariant());
        inserer->setParam(QStringLiteral("RAPPEL"), n.rappel);
        inserer->setParam(QStringLiteral("STATUS"), n.status);
        inserer->setParam(QStringLiteral("PRIORITE"), n.priorite);
        inserer->execute();
    }
    return int(codes.size());
}
