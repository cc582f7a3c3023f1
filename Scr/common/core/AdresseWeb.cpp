#include "common/core/AdresseWeb.h"

#include <QRegularExpression>

QUrl CibleAdresse(const QString& mot) {
    static const QRegularExpression courriel(QStringLiteral("^[^@\\s:/]+@[^@\\s]+\\.[^@\\s]+$"));
    if (mot.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        mot.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
        mot.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return QUrl(mot, QUrl::StrictMode);
    if (mot.startsWith(QLatin1String("www."), Qt::CaseInsensitive) && mot.size() > 4)
        return QUrl(QStringLiteral("http://") + mot, QUrl::StrictMode);
    if (courriel.match(mot).hasMatch())
        return QUrl(QStringLiteral("mailto:") + mot, QUrl::StrictMode);
    return {};
}
