#include "mail/ui/IconesMessagerie.h"

#include "mail/core/MessageMime.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

QIcon IconePriorite(int priorite) {
    if (priorite != Mime::PrioriteHaute && priorite != Mime::PrioriteBasse)
        return {};
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    const bool haute = priorite == Mime::PrioriteHaute;
    g.setBrush(haute ? QColor(200, 30, 30) : QColor(40, 90, 200));
    g.drawPolygon(haute ? QPolygon({QPoint(8, 1), QPoint(15, 14), QPoint(1, 14)})
                        : QPolygon({QPoint(1, 2), QPoint(15, 2), QPoint(8, 15)}));
    return QIcon(p);
}
