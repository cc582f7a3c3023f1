#include "companion/core/urssaf/FormatsUrssaf.h"

#include <QTime>

namespace {

QString jour(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString FormaterDateJSON(const QDate& date) {
    return jour(date) + QStringLiteral("T00:00:00Z");
}

QString FormaterDateJSONInfosDdeDebut(const QDate& date) {
    return FormaterDateJSON(date);
}

QString FormaterDateJSONInfosDdeFin(const QDate& date) {
    return jour(date) + QStringLiteral("T23:59:59Z");
}

QString FormaterDateJSONTime(const QDate& date, const QString& heure) {
    QTime t = QTime::fromString(heure.left(8), QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime(0, 0);
    const int secondes = t.msecsSinceStartOfDay() / 1000 + 1;
    const QDate d = secondes >= 86400 ? date.addDays(1) : date;
    const QTime apres = QTime(0, 0).addSecs(secondes % 86400);
    return jour(d) + QLatin1Char('T') + apres.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('Z');
}

ActivationClient ActivationClient::Depuis(const QString& activation, const QDate& aujourdhui) {
    ActivationClient a;
    const QString j = activation.left(10);
    const QDate d = QDate::fromString(j, QStringLiteral("dd/MM/yyyy"));
    a.jour = (j.isEmpty() || j == QLatin1String("30/12/1899") || !d.isValid()) ? aujourdhui : d;
    a.heure = activation.mid(11, 8);
    if (a.heure.isEmpty())
        a.heure = QStringLiteral("00:00:00");
    return a;
}

QString DateServiceJSON(const QDate& date, const QDate& debutEmploi, const ActivationClient& activation) {
    if (debutEmploi <= activation.jour && date <= activation.jour)
        return FormaterDateJSONTime(date, activation.heure);
    return FormaterDateJSON(date);
}

QString FormaterCodeNature(const QString& code) {
    const QString c = code.trimmed();
    if (c.startsWith(QLatin1Char('0')))
        return c.mid(1, 2);
    return c;
}

QString CodeActiviteJSON(const QString& code) {
    const QString c = code.trimmed();
    return c == QLatin1String("100A00") ? QStringLiteral("100A001") : c;
}

QString UniteJSON(const QString& unite) {
    const QString u = unite.trimmed().toUpper();
    return u == QLatin1String("HR") ? QStringLiteral("HEURE") : u;
}

QDate ExtraireDateJSON(const QString& texte) {
    return QDate::fromString(texte.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString MasquerCoordonnee(const QString& texte) {
    const QString t = texte.trimmed();
    if (t.size() <= 7)
        return QString(t.size(), QLatin1Char('*'));
    return t.left(4) + QString(t.size() - 7, QLatin1Char('*')) + t.right(3);
}
