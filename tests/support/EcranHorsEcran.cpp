/*
 * Writes a one-screen JSON description into a temporary folder and names it in QT_QPA_PLATFORM,
 * which Qt reads when the application object is made. Lire() turns a text such as a command-line
 * value into a size.
 */
#include "support/EcranHorsEcran.h"

#include <QFile>
#include <QRegularExpression>

EcranHorsEcran::EcranHorsEcran(const QSize& taille) {
    const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
    if (!plateforme.isEmpty() && plateforme != "offscreen")
        return;
    const QString fichier = dossier_.filePath(QStringLiteral("ecran.json"));
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(
        QStringLiteral(R"({"screens":[{"name":"ecran","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
            .arg(taille.width())
            .arg(taille.height())
            .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", QFile::encodeName(QStringLiteral("offscreen:configfile=") + fichier));
}

QSize EcranHorsEcran::Lire(const QString& texte) {
    // Each side takes three to five digits, so "99x768" gives an empty size.
    const auto m = QRegularExpression(QStringLiteral("^(\\d{3,5})[xX×](\\d{3,5})$")).match(texte.trimmed());
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}
