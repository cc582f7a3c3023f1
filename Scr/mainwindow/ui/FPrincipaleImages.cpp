// Pictures of the main window and of the windows that store logos: JPEG files scaled down to a
// width, and the size of a text on the screen.
#include "mainwindow/ui/FPrincipale.h"

#include "common/core/MessageDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QWidget>
#include <cmath>

namespace {
// A product then a division, rounded to the nearest integer.
qint64 fiMulDiv(qint64 a, qint64 b, qint64 c) {
    return qint64(std::llround(double(a) * double(b) / double(c)));
}
} // namespace

bool TFrmPrincipale::ChargerJpeg(QImage& image, const QString& dossier, const QString& nom) {
    if (nom.isEmpty())
        return false;
    QImageReader lecteur(QDir(dossier).filePath(nom), "jpeg");
    QImage lue;
    if (!lecteur.read(&lue)) {
        MessageDlgErreur(
            QStringLiteral("La taille de votre image est trop importante, veuillez la redimensionner "
                           "avant de la charger dans Brevalis me"));
        return false;
    }
    image = lue.convertToFormat(QImage::Format_RGB888);
    return true;
}

bool TFrmPrincipale::EnregistrerJpeg(const QImage& image, const QString& dossier, const QString& nom,
                                     int qualite) {
    QDir().mkpath(dossier);
    QImageWriter ecrivain(QDir(dossier).filePath(nom), "jpeg");
    ecrivain.setQuality(qualite);
    if (!ecrivain.write(image))
        throw std::runtime_error(ecrivain.errorString().toStdString());
    return true;
}

void TFrmPrincipale::ReechantillonnerBitmap(const QImage& sourceBrute, QImage& cible) {
    const QImage source = sourceBrute.convertToFormat(QImage::Format_RGB888);
    cible = cible.convertToFormat(QImage::Format_RGB888);
    const qint64 ws = source.width(), hs = source.height(), wt = cible.width(), ht = cible.height();
    if (ws == wt && hs == ht) {
        cible = source;
        return;
    }
    const qint64 pasX = fiMulDiv(ws - 1, 65536, wt);
    const qint64 pasY = fiMulDiv(hs - 1, 65536, ht);
    for (qint64 j = 0; j < ht; ++j) {
        const qint64 sy = j * pasY;
        const qint64 r1 = sy / 65536;
        const qint64 r2 = r1 < hs - 1 ? r1 + 1 : r1;
        const qint64 wr1 = 65536 - (sy % 65536);
        const qint64 wr2 = (sy % 65536) + 1;
        const uchar* l1 = source.constScanLine(int(r1));
        const uchar* l2 = source.constScanLine(int(r2));
        uchar* dest = cible.scanLine(int(j));
        for (qint64 i = 0; i < wt; ++i) {
            const qint64 sx = i * pasX;
            const qint64 c = sx / 65536;
            const qint64 c2 = c + 1 < ws ? c + 1 : c; // the last column has no right neighbour
            const qint64 f = sx % 65536;
            const qint64 a = fiMulDiv(f, wr1, 65536);
            const qint64 b = fiMulDiv(f, wr2, 65536);
            for (int k = 0; k < 3; ++k) {
                const qint64 somme = (wr1 - a) * l1[c * 3 + k] + a * l1[c2 * 3 + k] +
                                     (wr2 - b) * l2[c * 3 + k] + b * l2[c2 * 3 + k];
                dest[i * 3 + k] = uchar(std::min<qint64>(255, somme >> 16));
            }
        }
    }
}

bool TFrmPrincipale::RedimensionnerLogo(const QString& fichier, int largeurMax, int hauteurMax) {
    (void)hauteurMax; // only the width is bounded: a tall picture keeps its proportions
    const QFileInfo info(fichier);
    QImage image;
    if (!ChargerJpeg(image, info.absolutePath(), info.fileName()))
        return false;
    try {
        if (image.width() <= largeurMax)
            return true;
        const int hauteur = int(std::lround(double(largeurMax) * image.height() / image.width()));
        QImage cible(largeurMax, std::max(1, hauteur), QImage::Format_RGB888);
        ReechantillonnerBitmap(image, cible);
        const QString sauve =
            info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".$$$");
        QFile::remove(sauve);
        if (!QFile::rename(fichier, sauve))
            throw std::runtime_error("rename");
        bool ecrit = false;
        try {
            ecrit = EnregistrerJpeg(cible, info.absolutePath(), info.fileName(), 100);
        } catch (...) {
            QFile::remove(fichier);
            QFile::rename(sauve, fichier);
            throw;
        }
        if (ecrit)
            QFile::remove(sauve);
        return true;
    } catch (...) {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite lors du chargement de votre logo"));
        return false;
    }
}

QSize TFrmPrincipale::TailleTexte(const QString& texte, const QFont* police) {
    const QFontMetrics m(police ? *police : QFont());
    const QRect r = m.boundingRect(QRect(0, 0, 0, 0), Qt::TextExpandTabs, texte);
    return QSize(r.right() + 1, r.bottom() + 1);
}
