#include "printing/ui/FEFactureImages.h"

#include "platform/report/ReportFonts.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kEchelle = 3;

QImage fiToile(int largeur, int hauteur) {
    QImage img(largeur * kEchelle, hauteur * kEchelle, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // The report's 96 dots per inch: a font's points give its size in the report's units, and the
    // painter's scale alone makes the picture three times finer (a finer resolution here would
    // count in the fonts a second time).
    img.setDotsPerMeterX(int(96.0 / 0.0254));
    img.setDotsPerMeterY(int(96.0 / 0.0254));
    return img;
}

// A sheet of paper with its folded corner, in a square of side c at (x, y).
void fiFeuille(QPainter& p, qreal x, qreal y, qreal l, qreal h) {
    QPainterPath f;
    const qreal pli = l * 0.3;
    f.moveTo(x, y);
    f.lineTo(x + l - pli, y);
    f.lineTo(x + l, y + pli);
    f.lineTo(x + l, y + h);
    f.lineTo(x, y + h);
    f.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(40, 40, 40), 2 * kEchelle / 3.0));
    p.drawPath(f);
}

QImage fiTampon(TamponDocument tampon) {
    struct Style {
        const char* mot;
        QColor carre;
    };
    static const Style kStyles[] = {
        {"PAYÉ", QColor(0x3A, 0x9B, 0xD9)},
        {"DUPLICATA", QColor(0x2E, 0x9E, 0x4F)},
        {"1ère RELANCE", QColor(0xD6, 0x2F, 0x2F)},
        {"2ème RELANCE", QColor(0xD6, 0x2F, 0x2F)},
        {"DERNIÈRE RELANCE", QColor(0xB0, 0x1E, 0x1E)},
        {"ANNULÉE", QColor(0x6E, 0x6E, 0x6E)},
    };
    const Style& s = kStyles[int(tampon)];
    QImage img = fiToile(296, 70);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kEchelle, kEchelle);
    // the rule and the word
    p.fillRect(QRectF(6, 8, 2, 54), s.carre);
    QFont f = rpt::reportFont(QStringLiteral("Tahoma"), 15, true);
    if (tampon == TamponDocument::Relance3)
        f.setPointSizeF(12.5);
    p.setFont(f);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(QRectF(16, 0, 200, 70), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(s.mot));
    // the square and its symbol
    const QRectF carre(226, 0, 70, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(s.carre);
    p.drawRoundedRect(carre, 6, 6);
    switch (tampon) {
    case TamponDocument::Paye: {
        fiFeuille(p, 244, 12, 34, 46);
        p.setPen(QColor(0x3A, 0x9B, 0xD9));
        p.setFont(rpt::reportFont(QStringLiteral("Tahoma"), 17, true));
        p.drawText(QRectF(244, 16, 34, 42), Qt::AlignCenter, QStringLiteral("€"));
        break;
    }
    case TamponDocument::Duplicata:
        fiFeuille(p, 238, 10, 30, 40);
        fiFeuille(p, 252, 20, 30, 40);
        break;
    case TamponDocument::Relance1:
    case TamponDocument::Relance2: {
        p.setPen(Qt::white);
        p.setFont(rpt::reportFont(QStringLiteral("Tahoma"), 30, true));
        p.drawText(carre, Qt::AlignCenter,
                   tampon == TamponDocument::Relance1 ? QStringLiteral("1") : QStringLiteral("2"));
        break;
    }
    case TamponDocument::Relance3: {
        fiFeuille(p, 244, 12, 34, 46);
        p.setPen(QColor(0xB0, 0x1E, 0x1E));
        p.setFont(rpt::reportFont(QStringLiteral("Tahoma"), 20, true));
        p.drawText(QRectF(244, 16, 34, 42), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case TamponDocument::Annulee: {
        // the sheet struck through
        fiFeuille(p, 244, 12, 34, 46);
        p.setPen(QPen(QColor(0x6E, 0x6E, 0x6E), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(250, 22), QPointF(272, 48));
        p.drawLine(QPointF(272, 22), QPointF(250, 48));
        break;
    }
    }
    return img;
}

QImage fiServicesPersonne() {
    QImage img = fiToile(60, 51);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kEchelle, kEchelle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x6F, 0xB2));
    p.drawRoundedRect(QRectF(1, 1, 58, 49), 8, 8);
    // a house
    QPainterPath maison;
    maison.moveTo(30, 6);
    maison.lineTo(45, 19);
    maison.lineTo(41, 19);
    maison.lineTo(41, 30);
    maison.lineTo(19, 30);
    maison.lineTo(19, 19);
    maison.lineTo(15, 19);
    maison.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(maison);
    p.setPen(Qt::white);
    p.setFont(rpt::reportFont(QStringLiteral("Tahoma"), 5.2, true));
    p.drawText(QRectF(2, 32, 56, 9), Qt::AlignCenter, QStringLiteral("Services"));
    p.drawText(QRectF(2, 40, 56, 9), Qt::AlignCenter, QStringLiteral("à la personne"));
    return img;
}

QImage fiCiseaux() {
    QImage img = fiToile(16, 12);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kEchelle, kEchelle);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1, 1, 5, 4));
    p.drawEllipse(QRectF(1, 7, 5, 4));
    p.drawLine(QPointF(5.5, 4.5), QPointF(15, 9));
    p.drawLine(QPointF(5.5, 7.5), QPointF(15, 3));
    return img;
}

} // namespace

// Each picture is drawn once: the layouts of a batch ask for them by the thousand.
QImage ImageTampon(TamponDocument tampon) {
    static QImage tampons[6];
    QImage& t = tampons[int(tampon)];
    if (t.isNull())
        t = fiTampon(tampon);
    return t;
}

QImage ImageServicesPersonne() {
    static const QImage image = fiServicesPersonne();
    return image;
}

QImage ImageCiseaux() {
    static const QImage image = fiCiseaux();
    return image;
}
