#include "common/core/TexteRiche.h"

#include "platform/context/ApplicationContext.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Without Qt Gui: paragraphs and line breaks end a line, tags go, the entities QTextDocument
// writes are read back.
class TexteRicheSimple : public ITexteRiche {
public:
    QString EnHtml(const QString& texte) override {
        if (EstTexteRicheQt(texte))
            return texte;
        QStringList paragraphes;
        for (const QString& ligne : texte.split(QLatin1Char('\n')))
            paragraphes << QStringLiteral("<p>") + ligne.toHtmlEscaped() + QStringLiteral("</p>");
        return QStringLiteral("<html><body>") + paragraphes.join(QString()) +
               QStringLiteral("</body></html>");
    }
    QString TexteBrut(const QString& texte) override {
        if (!EstTexteRicheQt(texte))
            return QString(texte).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QString corps = texte;
        static const QRegularExpression tete(QStringLiteral("^.*<body[^>]*>"),
                                             QRegularExpression::DotMatchesEverythingOption |
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression balise(QStringLiteral("<[^>]*>"));
        corps.remove(tete).remove(balise).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        corps.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return corps;
    }
};
} // namespace

bool EstTexteRicheQt(const QString& texte) {
    const QString debut = texte.left(64).trimmed();
    return debut.startsWith(QLatin1String("<!DOCTYPE HTML"), Qt::CaseInsensitive) ||
           debut.startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}

ITexteRiche& TexteRiche() {
    if (AppContext.richText)
        return *AppContext.richText;
    static TexteRicheSimple simple;
    return simple;
}

void InstallerTexteRiche(std::shared_ptr<ITexteRiche> lecteur) {
    AppContext.richText = std::move(lecteur);
}
