#include "common/ui/Images.h"

#include "platform/context/ApplicationContext.h"
#include "platform/os/WorkFolder.h"

#include "common/core/MessageDlg.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr QImage::Format kFormat24 = QImage::Format_BGR888;

// a × b / c rounded to the nearest integer, halves away from zero (all operands are positive here).
std::int64_t imMulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::int64_t p = a * b;
    return p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
}

QString imChemin(const QString& dossier, const QString& nom) {
    return dossier.isEmpty() ? nom : QDir(dossier).filePath(nom);
}

} // namespace

bool ChargerJpeg(QImage& bitmap, const QString& dossier, const QString& nom) {
    if (nom.isEmpty())
        return false;
    QImageReader lecteur(imChemin(dossier, nom), "jpeg");
    lecteur.setAutoDetectImageFormat(false);
    QImage image;
    if (!lecteur.read(&image) || image.isNull()) {
        MessageDlgErreur(
            QStringLiteral("La taille de votre image est trop importante, veuillez la redimensionner "
                           "avant de la charger dans Brevalis me"));
        return false;
    }
    bitmap = image.convertToFormat(kFormat24);
    return true;
}

bool EnregistrerJpeg(const QImage& bitmap, const QString& dossier, const QString& nom, int qualite) {
    if (!dossier.isEmpty() && !QDir().mkpath(dossier))
        throw std::runtime_error(
            QStringLiteral("Impossible de créer le dossier %1").arg(dossier).toStdString());
    const QString chemin = imChemin(dossier, nom);
    QImageWriter ecrivain(chemin, "jpeg");
    ecrivain.setQuality(qualite);
    if (!ecrivain.write(bitmap.convertToFormat(kFormat24)))
        throw std::runtime_error(
            QStringLiteral("Impossible d'écrire %1 : %2").arg(chemin, ecrivain.errorString()).toStdString());
    return true;
}

void ReechantillonnerBitmap(QImage& source, QImage& cible) {
    if (source.format() != kFormat24)
        source = source.convertToFormat(kFormat24);
    if (cible.format() != kFormat24)
        cible = cible.convertToFormat(kFormat24);
    const int ws = source.width(), hs = source.height();
    const int wt = cible.width(), ht = cible.height();
    if (ws == wt && hs == ht) {
        cible = source.copy();
        return;
    }
    if (ws <= 0 || hs <= 0 || wt <= 0 || ht <= 0)
        return;
    const std::int64_t pasX = imMulDiv(ws - 1, 65536, wt);
    const std::int64_t pasY = imMulDiv(hs - 1, 65536, ht);
    // The rounded steps may carry the last row or column one past the source's edge on large
    // enlargements; the neighbours read are kept inside the picture.
    auto borne = [](std::int64_t v, int max) { return static_cast<int>(v > max ? max : v); };
    for (int j = 0; j < ht; ++j) {
        const std::int64_t sy = j * pasY;
        const int r1 = borne(sy / 65536, hs - 1);
        const int r2 = r1 < hs - 1 ? r1 + 1 : r1;
        const std::int64_t wr1 = 65536 - (sy % 65536);
        const std::int64_t wr2 = (sy % 65536) + 1;
        const uchar* l1 = source.constScanLine(r1);
        const uchar* l2 = source.constScanLine(r2);
        uchar* out = cible.scanLine(j);
        for (int i = 0; i < wt; ++i) {
            const std::int64_t sx = i * pasX;
            const int c = borne(sx / 65536, ws - 1);
            const int c1 = c < ws - 1 ? c + 1 : c;
            const std::int64_t f = sx % 65536;
            const std::int64_t a = imMulDiv(f, wr1, 65536);
            const std::int64_t b = imMulDiv(f, wr2, 65536);
            for (int k = 0; k < 3; ++k) {
                const std::int64_t somme = (wr1 - a) * l1[c * 3 + k] + a * l1[c1 * 3 + k] +
                                           (wr2 - b) * l2[c * 3 + k] + b * l2[c1 * 3 + k];
                out[i * 3 + k] = static_cast<uchar>(somme >> 16);
            }
        }
    }
}

bool RedimensionnerLogo(const QString& fichier, int largeurMax, int hauteurMax) {
    Q_UNUSED(hauteurMax);
    const QFileInfo info(fichier);
    const QString dossier = info.absolutePath();
    const QString nom = info.fileName();
    QImage image;
    if (!ChargerJpeg(image, dossier, nom))
        return false;
    const QString copie = QDir(dossier).filePath(info.completeBaseName() + QStringLiteral(".$$$"));
    bool copieFaite = false;
    try {
        if (image.width() <= largeurMax)
            return true;
        const int hauteur = static_cast<int>(imMulDiv(largeurMax, image.height(), image.width()));
        QImage cible(largeurMax, qMax(1, hauteur), kFormat24);
        ReechantillonnerBitmap(image, cible);
        QFile::remove(copie);
        if (!QFile::rename(fichier, copie))
            throw std::runtime_error("rename");
        copieFaite = true;
        if (EnregistrerJpeg(cible, dossier, nom, 100))
            QFile::remove(copie);
        return true;
    } catch (const std::exception&) {
        if (copieFaite) {
            QFile::remove(fichier);
            QFile::rename(copie, fichier);
        }
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite lors du chargement de votre logo"));
        return false;
    }
}

QString FichierLogoEntreprise() {
    return WorkFolder::file(QStringLiteral("logo.jpg"));
}

bool InstallerLogoEntreprise(const QString& source, int largeurMax, int hauteurMax) {
    const QString logo = FichierLogoEntreprise(), tmp = WorkFolder::file(QStringLiteral("logo.tmp"));
    if (QFile::exists(logo)) {
        QFile::remove(tmp);
        QFile::copy(logo, tmp);
    }
    // The chosen picture is written as it is; the resizing reads it as a JPEG.
    QFile::remove(logo);
    QFile::copy(source, logo);
    QFile(logo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (RedimensionnerLogo(logo, largeurMax, hauteurMax)) {
        QFile::remove(tmp);
        return true;
    }
    if (QFile::exists(tmp)) {
        QFile::remove(logo);
        QFile::rename(tmp, logo);
    }
    return false;
}

QString NomImageIntegree(const QImage& image) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(octets.toBase64());
}

QString ChoisirImageAInserer(QWidget* parent) {
    if (AppContext.pictureChoice)
        return AppContext.pictureChoice(parent);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Sélection l'image à insérer"),
                                        QDir::rootPath(),
                                        QStringLiteral("Images (*.png *.jpeg *.jpg *.bmp)"));
}
