#include "common/core/MotifRecherche.h"

namespace {
QString echapperMotif(const QString& texte) {
    QString escaped;
    escaped.reserve(texte.size() + 8);
    for (QChar c : texte) {
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return escaped;
}
} // namespace

QString MotifContient(const QString& texte) {
    return QLatin1Char('%') + echapperMotif(texte) + QLatin1Char('%');
}

QString MotifCommencePar(const QString& texte) {
    return echapperMotif(texte) + QLatin1Char('%');
}
