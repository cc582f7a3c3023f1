#include "common/core/MotifRecherche.h"

namespace {
// No column is this wide: a longer text pasted into a search box finds what its beginning finds,
// and the pattern stays within the width ConditionMotif casts it to.
constexpr qsizetype kLongueurRecherche = 490;

QString echapperMotif(const QString& texte) {
    QString escaped;
    escaped.reserve(texte.size() + 8);
    for (QChar c : texte.left(kLongueurRecherche)) {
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

QString ConditionMotif(const QString& expression, const QString& parametre) {
    // The pattern cast wider than the column: "%" + a code as long as the column still fits.
    return QStringLiteral(
               "%1 COLLATE UNICODE_CI_AI LIKE CAST(:%2 AS VARCHAR(1000) CHARACTER SET UTF8) ESCAPE '!'")
        .arg(expression, parametre);
}
