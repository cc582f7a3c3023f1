#include "companion/ui/planning/GrillePlanning.h"

#include "platform/os/Clock.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kSecondesCase = 1800;

int caseDe(const QTime& t) {
    return t.msecsSinceStartOfDay() / 1000 / kSecondesCase;
}

} // namespace

QColor CouleurWindows(int valeur) {
    return QColor(valeur & 0xFF, (valeur >> 8) & 0xFF, (valeur >> 16) & 0xFF);
}

int ValeurWindows(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

TGrillePlanning::TGrillePlanning(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Planning"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(sizeHint());
}

QSize TGrillePlanning::sizeHint() const {
    return QSize(kLargeurHeures + jours_ * 60, kHauteurEntete + kCases * kHauteurCase + 1);
}

void TGrillePlanning::setJours(const QDate& premier, int jours) {
    premier_ = premier;
    jours_ = std::max(1, jours);
    selJour_ = -1;
    setMinimumSize(sizeHint());
    disposer();
}

void TGrillePlanning::setItems(const QList<ItemPlanning>& items) {
    // The selection follows its item when it is still shown.
    const std::optional<ItemPlanning> avant = ItemSelectionne();
    items_ = items;
    choisi_ = -1;
    if (avant)
        SelectionnerItem(avant->cle, avant->debut);
    disposer();
}

void TGrillePlanning::disposer() {
    places_.clear();
    for (const ItemPlanning& i : items_) {
        Place p;
        p.jour = int(premier_.daysTo(i.debut.date()));
        p.debutCase = caseDe(i.debut.time());
        // An item ending on another day, or before it starts, is drawn to the end of its day or
        // over one half-hour.
        p.finCase = i.fin.date() == i.debut.date()
                        ? std::max(p.debutCase + 1, (caseDe(i.fin.time().addSecs(-1)) + 1))
                        : (i.fin > i.debut ? kCases : p.debutCase + 1);
        places_ << p;
    }
    // Items of a day that overlap share its width.
    for (int j = 0; j < jours_; ++j) {
        QList<int> idx;
        for (int k = 0; k < places_.size(); ++k)
            if (places_[k].jour == j)
                idx << k;
        std::sort(idx.begin(), idx.end(),
                  [&](int a, int b) { return places_[a].debutCase < places_[b].debutCase; });
        QList<int> finVoies;
        QList<int> groupe;
        int finGroupe = -1;
        const auto clore = [&] {
            for (int k : groupe)
                places_[k].voies = int(finVoies.size());
            groupe.clear();
            finVoies.clear();
        };
        for (int k : idx) {
            Place& p = places_[k];
            if (p.debutCase >= finGroupe)
                clore();
            int v = 0;
            while (v < finVoies.size() && finVoies[v] > p.debutCase)
                ++v;
            if (v == finVoies.size())
                finVoies << p.finCase;
            else
                finVoies[v] = p.finCase;
            p.voie = v;
            groupe << k;
            finGroupe = std::max(finGroupe, p.finCase);
        }
        clore();
    }
    update();
}

double TGrillePlanning::largeurJour() const {
    return double(width() - kLargeurHeures) / jours_;
}

int TGrillePlanning::colonne(int x) const {
    if (x < kLargeurHeures)
        return -1;
    return std::clamp(int((x - kLargeurHeures) / largeurJour()), 0, jours_ - 1);
}

int TGrillePlanning::caseA(int y) const {
    return std::clamp((y - kHauteurEntete) / kHauteurCase, 0, kCases - 1);
}

QPoint TGrillePlanning::PointCase(const QDate& jour, int c) const {
    const int j = int(premier_.daysTo(jour));
    return QPoint(kLargeurHeures + int((j + 0.5) * largeurJour()),
                  kHauteurEntete + c * kHauteurCase + kHauteurCase / 2);
}

QRect TGrillePlanning::RectItem(int index) const {
    if (index < 0 || index >= places_.size())
        return {};
    const Place& p = places_[index];
    if (p.jour < 0 || p.jour >= jours_)
        return {};
    const double l = largeurJour() / p.voies;
    const int x = kLargeurHeures + int(p.jour * largeurJour() + p.voie * l) + 1;
    const int y = kHauteurEntete + p.debutCase * kHauteurCase + 1;
    return QRect(x, y, std::max(8, int(l) - 3), (p.finCase - p.debutCase) * kHauteurCase - 2);
}

QRect TGrillePlanning::RectSuppression(int index) const {
    const QRect r = RectItem(index);
    return r.isNull() ? QRect() : QRect(r.right() - 13, r.top() + 2, 12, 12);
}

int TGrillePlanning::indexA(const QPoint& p) const {
    // the last drawn lies on top
    for (int k = int(items_.size()) - 1; k >= 0; --k)
        if (RectItem(k).contains(p))
            return k;
    return -1;
}

std::optional<ItemPlanning> TGrillePlanning::ItemSelectionne() const {
    if (choisi_ < 0 || choisi_ >= items_.size())
        return std::nullopt;
    return items_[choisi_];
}

void TGrillePlanning::SelectionnerItem(const QString& cle, const QDateTime& debut) {
    choisi_ = -1;
    for (int k = 0; k < items_.size(); ++k)
        if (items_[k].cle == cle && (!debut.isValid() || items_[k].debut == debut))
            choisi_ = k;
    update();
}

std::optional<std::pair<QDateTime, QDateTime>> TGrillePlanning::SelectionCellules() const {
    if (selJour_ < 0)
        return std::nullopt;
    const QDate jour = premier_.addDays(selJour_);
    const int a = std::min(selDebut_, selFin_);
    const int b = std::max(selDebut_, selFin_) + 1;
    const QDateTime debut(jour, QTime(0, 0).addSecs(a * kSecondesCase), Qt::UTC);
    const QDateTime fin = b == kCases ? QDateTime(jour.addDays(1), QTime(0, 0), Qt::UTC)
                                      : QDateTime(jour, QTime(0, 0).addSecs(b * kSecondesCase), Qt::UTC);
    return std::make_pair(debut, fin);
}

void TGrillePlanning::SelectionnerCellules(const QDate& jour, int premiereCase, int derniereCase) {
    selJour_ = int(premier_.daysTo(jour));
    selDebut_ = premiereCase;
    selFin_ = derniereCase;
    update();
}

void TGrillePlanning::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)
        return;
    const QPoint p = e->position().toPoint();
    if (p.y() < visibleRegion().boundingRect().top() + kHauteurEntete)
        return;
    depart_ = p;
    decalageCases_ = 0;
    const int k = indexA(p);
    if (k >= 0) {
        choisi_ = k;
        selJour_ = -1;
        update();
        emit ItemChoisi();
        if (e->button() == Qt::LeftButton && RectSuppression(k).contains(p)) {
            geste_ = Geste::Aucun;
            emit SupprimerItem();
            return;
        }
        geste_ = e->button() != Qt::LeftButton       ? Geste::Aucun
                 : p.y() >= RectItem(k).bottom() - 4 ? Geste::Taille
                                                     : Geste::Deplacement;
        return;
    }
    choisi_ = -1;
    const int j = colonne(p.x());
    if (j < 0 || p.y() < kHauteurEntete) {
        geste_ = Geste::Aucun;
        update();
        return;
    }
    selJour_ = j;
    selDebut_ = selFin_ = caseA(p.y());
    geste_ = e->button() == Qt::LeftButton ? Geste::Selection : Geste::Aucun;
    update();
    emit ItemChoisi();
}

void TGrillePlanning::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (geste_ == Geste::Selection) {
        selFin_ = caseA(p.y());
        update();
    } else if (geste_ == Geste::Deplacement || geste_ == Geste::Taille) {
        decalageCases_ = (p.y() - depart_.y()) / kHauteurCase;
        update();
    } else {
        const int k = indexA(p);
        setCursor(k >= 0 && p.y() >= RectItem(k).bottom() - 4 ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }
}

void TGrillePlanning::mouseReleaseEvent(QMouseEvent* e) {
    const Geste g = std::exchange(geste_, Geste::Aucun);
    const QPoint p = e->position().toPoint();
    if ((g == Geste::Deplacement || g == Geste::Taille) && choisi_ >= 0) {
        const int cases = (p.y() - depart_.y()) / kHauteurCase;
        const int jours = g == Geste::Deplacement ? colonne(p.x()) - colonne(depart_.x()) : 0;
        decalageCases_ = 0;
        if (cases == 0 && jours == 0) {
            update();
            return;
        }
        const ItemPlanning item = items_[choisi_];
        const qint64 pas = qint64(cases) * kSecondesCase;
        QDateTime debut = item.debut;
        QDateTime fin = item.fin;
        if (g == Geste::Deplacement) {
            debut = debut.addDays(jours).addSecs(pas);
            fin = fin.addDays(jours).addSecs(pas);
        } else {
            fin = std::max(fin.addSecs(pas), debut.addSecs(kSecondesCase));
        }
        emit ItemDeplace(item, debut, fin);
        return;
    }
    update();
}

void TGrillePlanning::mouseDoubleClickEvent(QMouseEvent* e) {
    const int k = indexA(e->position().toPoint());
    if (k >= 0) {
        choisi_ = k;
        emit ItemDoubleClic();
    } else if (selJour_ >= 0) {
        emit CellulesDoubleClic();
    }
}

void TGrillePlanning::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), QColor(0xF2, 0xF2, 0xF2));
    const double lj = largeurJour();
    const QLocale fr(QLocale::French, QLocale::France);
    // the working hours, the half-hours, the days
    g.fillRect(QRect(kLargeurHeures, kHauteurEntete + 16 * kHauteurCase, width() - kLargeurHeures,
                     24 * kHauteurCase),
               Qt::white);
    for (int c = 0; c <= kCases; ++c) {
        const int y = kHauteurEntete + c * kHauteurCase;
        g.setPen(c % 2 ? QColor(0xE4, 0xE4, 0xE4) : QColor(0xC8, 0xC8, 0xC8));
        g.drawLine(kLargeurHeures, y, width(), y);
        if (c % 2 == 0 && c < kCases) {
            g.setPen(QColor(0x50, 0x50, 0x50));
            g.drawText(QRect(0, y, kLargeurHeures - 6, kHauteurCase), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("%1:00").arg(c / 2));
        }
    }
    for (int j = 0; j < jours_; ++j) {
        const int x = kLargeurHeures + int(j * lj);
        g.setPen(QColor(0xB0, 0xB0, 0xB0));
        g.drawLine(x, 0, x, height());
    }
    g.setFont(font());
    // the cells selected
    if (selJour_ >= 0 && selJour_ < jours_) {
        const int a = std::min(selDebut_, selFin_);
        const int b = std::max(selDebut_, selFin_) + 1;
        g.fillRect(QRect(kLargeurHeures + int(selJour_ * lj) + 1, kHauteurEntete + a * kHauteurCase,
                         int(lj) - 1, (b - a) * kHauteurCase),
                   QColor(0x99, 0xC9, 0xEF, 160));
    }
    // the items
    for (int k = 0; k < items_.size(); ++k) {
        QRect r = RectItem(k);
        if (r.isNull())
            continue;
        if (k == choisi_ && decalageCases_ != 0) {
            if (geste_ == Geste::Taille)
                r.setBottom(std::max(r.top() + kHauteurCase - 2, r.bottom() + decalageCases_ * kHauteurCase));
            else
                r.translate(0, decalageCases_ * kHauteurCase);
        }
        const ItemPlanning& i = items_[k];
        const QColor fond = CouleurWindows(i.couleur);
        const QColor texte = TexteBlancSur(i.couleur) ? Qt::white : Qt::black;
        g.setPen(k == choisi_ ? QPen(QColor(0x1E, 0x5A, 0xA8), 2) : QPen(QColor(0x80, 0x80, 0x80)));
        g.setBrush(fond);
        g.drawRoundedRect(r, 3, 3);
        QRect t = r.adjusted(4, 2, -16, -2);
        if (i.serie) {
            // the recurrence mark: a circling arrow
            const QRect m(r.left() + 3, r.top() + 3, 11, 11);
            g.setPen(QPen(texte, 1.5));
            g.setBrush(Qt::NoBrush);
            g.drawArc(m, 30 * 16, 280 * 16);
            QPainterPath fleche;
            fleche.moveTo(m.right() + 1, m.top() + 2);
            fleche.lineTo(m.right() - 3, m.top() + 1);
            fleche.lineTo(m.right(), m.top() + 6);
            g.fillPath(fleche, texte);
            t.setLeft(t.left() + 14);
        }
        g.setPen(texte);
        QFont f = font();
        f.setBold(true);
        g.setFont(f);
        const QString heures = i.debut.time().toString(QStringLiteral("HH:mm")) + QStringLiteral("-") +
                               i.fin.time().toString(QStringLiteral("HH:mm"));
        QRect titre;
        g.drawText(t, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, heures + QLatin1Char(' ') + i.sujet,
                   &titre);
        // the notes under the title, when there is room left
        const QRect reste = t.adjusted(0, titre.height() + 1, 0, 0);
        if (reste.height() >= QFontMetrics(font()).height()) {
            g.setFont(font());
            g.drawText(reste, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, i.notes);
        }
        g.setFont(font());
        // the delete button
        const QRect s = RectSuppression(k).translated(0, r.top() - RectItem(k).top());
        g.setPen(QPen(texte, 1.5));
        g.drawLine(s.topLeft() + QPoint(2, 2), s.bottomRight() - QPoint(2, 2));
        g.drawLine(s.topRight() + QPoint(-2, 2), s.bottomLeft() + QPoint(2, -2));
    }
    // The days' captions stay at the top of what is shown, over the rows scrolled under them.
    const int haut = visibleRegion().boundingRect().top();
    g.fillRect(QRect(0, haut, width(), kHauteurEntete), QColor(0xE8, 0xEE, 0xF6));
    const QDate aujourdhui = Clock::today();
    for (int j = 0; j < jours_; ++j) {
        const int x = kLargeurHeures + int(j * lj);
        const QDate d = premier_.addDays(j);
        QFont f = font();
        f.setBold(d == aujourdhui);
        g.setFont(f);
        g.setPen(QColor(0xB0, 0xB0, 0xB0));
        g.drawLine(x, haut, x, haut + kHauteurEntete);
        g.setPen(Qt::black);
        g.drawText(QRect(x, haut, int(lj), kHauteurEntete), Qt::AlignCenter | Qt::TextWordWrap,
                   fr.toString(d, QStringLiteral("dddd d/MM/yyyy")));
    }
    g.setFont(font());
    g.setPen(QColor(0xB0, 0xB0, 0xB0));
    g.drawLine(0, haut + kHauteurEntete, width(), haut + kHauteurEntete);
}
