#include "common/ui/Images.h"
#include "common/core/MessageDlg.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {
QImage imRangee(std::initializer_list<QRgb> pixels, bool verticale = false) {
    const int n = static_cast<int>(pixels.size());
    QImage im(verticale ? 1 : n, verticale ? n : 1, QImage::Format_RGB32);
    int k = 0;
    for (QRgb p : pixels) {
        verticale ? im.setPixel(0, k, p) : im.setPixel(k, 0, p);
        ++k;
    }
    return im;
}

QSize imTaille(const QString& fichier) {
    QImageReader r(fichier);
    return r.size();
}

QString imJpeg(const QString& dossier, const QString& nom, int l, int h) {
    QImage im(l, h, QImage::Format_RGB32);
    im.fill(qRgb(30, 120, 200));
    EXPECT_TRUE(EnregistrerJpeg(im, dossier, nom, 90));
    return QDir(dossier).filePath(nom);
}
} // namespace

// The fixed-point weights are not symmetric (the second row weight carries one more unit), so a
// floating-point bilinear filter gives other bytes: the values are the 16.16 ones.
TEST(ReechantillonnerBitmap, FillsTheTargetWithTheFixedPointWeightsChannelByChannel) {
    QImage src = imRangee({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    QImage cible(3, 1, QImage::Format_BGR888);
    ReechantillonnerBitmap(src, cible);
    EXPECT_EQ(cible.format(), QImage::Format_BGR888);
    EXPECT_EQ(cible.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(cible.pixel(1, 0), qRgb(170, 0, 84));
    EXPECT_EQ(cible.pixel(2, 0), qRgb(85, 0, 170));

    QImage colonne = imRangee({qRgb(0, 0, 0), qRgb(255, 255, 255)}, true);
    QImage haute(1, 3, QImage::Format_BGR888);
    ReechantillonnerBitmap(colonne, haute);
    EXPECT_EQ(haute.pixel(0, 1), qRgb(85, 85, 85));
    EXPECT_EQ(haute.pixel(0, 2), qRgb(170, 170, 170));
}

TEST(ReechantillonnerBitmap, TinyAndSameSizedPictures) {
    // One pixel high: the one source row serves as both rows.
    QImage ligne = imRangee({qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(200, 200, 200)});
    QImage deux(2, 1, QImage::Format_BGR888);
    ReechantillonnerBitmap(ligne, deux);
    EXPECT_EQ(deux.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(deux.pixel(1, 0), qRgb(100, 100, 100));

    // Same size: a copy.
    QImage src = imRangee({qRgb(1, 2, 3), qRgb(4, 5, 6)});
    QImage meme(2, 1, QImage::Format_BGR888);
    ReechantillonnerBitmap(src, meme);
    EXPECT_EQ(meme.pixel(1, 0), qRgb(4, 5, 6));

    // A large enlargement stays inside the source: its last pixel is the source's last one.
    QImage large(1000, 1, QImage::Format_BGR888);
    ReechantillonnerBitmap(src, large);
    EXPECT_EQ(large.pixel(999, 0), qRgb(4, 5, 6));
    QImage point = imRangee({qRgb(9, 8, 7)});
    QImage carre(4, 4, QImage::Format_BGR888);
    ReechantillonnerBitmap(point, carre);
    EXPECT_EQ(carre.pixel(3, 3), qRgb(9, 8, 7));
}

TEST(RedimensionnerLogo, ScalesWiderPicturesToTheWidthAlone) {
    struct Cas {
        int l, h, largeurMax, hauteurMax;
        QSize attendue;
    };
    const Cas cas[] = {
        {1000, 400, 150, 100, {150, 60}},
        {600, 300, 150, 100, {150, 75}},
        {300, 900, 150, 300, {150, 450}},
        {150, 90, 150, 100, {150, 90}},
    };
    TempHome home;
    for (const Cas& c : cas) {
        const QString f = imJpeg(home.root(), QStringLiteral("logo.jpg"), c.l, c.h);
        const QByteArray avant = [&] {
            QFile x(f);
            x.open(QIODevice::ReadOnly);
            return x.readAll();
        }();
        MessageSeam::clear();
        ASSERT_TRUE(RedimensionnerLogo(f, c.largeurMax, c.hauteurMax)) << c.l << "x" << c.h;
        EXPECT_EQ(imTaille(f), c.attendue) << c.l << "x" << c.h;
        EXPECT_FALSE(QFile::exists(home.root() + QStringLiteral("/logo.$$$")));
        EXPECT_TRUE(MessageSeam::shown().isEmpty());
        if (c.l <= c.largeurMax) {
            QFile x(f);
            x.open(QIODevice::ReadOnly);
            EXPECT_EQ(x.readAll(), avant) << "a narrow logo is left as it is";
        }
    }
}

TEST(RedimensionnerLogo, AFileThatIsNotAJpegIsRefusedAndLeftInPlace) {
    TempHome home;
    const QString f = home.root() + QStringLiteral("/logo.jpg");
    QImage png(400, 100, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(f, "PNG"));
    EXPECT_FALSE(RedimensionnerLogo(f, 150, 100));
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
    EXPECT_TRUE(MessageSeam::shown()[0].text.startsWith("La taille de votre image est trop importante"));
    EXPECT_EQ(imTaille(f), QSize(400, 100));
}

TEST(ChargerJpeg, AnEmptyNameGivesFalseSilentlyAndAMissingFolderIsCreatedOnWrite) {
    TempHome home;
    QImage im;
    EXPECT_FALSE(ChargerJpeg(im, home.root(), QString()));
    EXPECT_TRUE(MessageSeam::shown().isEmpty());

    const QString dossier = home.root() + QStringLiteral("/a/b");
    imJpeg(dossier, QStringLiteral("x.jpg"), 20, 10);
    ASSERT_TRUE(ChargerJpeg(im, dossier, QStringLiteral("x.jpg")));
    EXPECT_EQ(im.size(), QSize(20, 10));
    EXPECT_EQ(im.format(), QImage::Format_BGR888);
}
