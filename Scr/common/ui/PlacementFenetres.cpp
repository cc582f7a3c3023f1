#include "common/ui/PlacementFenetres.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

constexpr const char* kPlacee = "brvPlaceeDansEcran";
constexpr const char* kMinimumAvantDefilement = "brvMinimumAvantDefilement";

// The frame the desktop draws around a window: the platform's when it told it already, else the
// usual title bar and borders (none on the offscreen platform, which draws no frame).
QMargins pfCadre(const QWidget* w) {
    if (const QWindow* fenetre = w->windowHandle(); fenetre && !fenetre->frameMargins().isNull())
        return fenetre->frameMargins();
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    return {2, 30, 2, 2};
}

bool pfConcernee(const QWidget* w) {
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

class PlacementFenetres : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (pfConcernee(w) && !w->property(kPlacee).toBool()) {
                w->setProperty(kPlacee, true);
                PlacerDansEcran(w);
            }
        }
        return false;
    }
};

// A window that cannot shrink to the area gets its content in a scroll area: it opens at the size
// of the area, every control reachable.
// Controls placed by hand keep their places on a content of the window's designed size, which
// the scroll area shows.
void pfDefilerPlaces(QWidget* w) {
    w->setProperty(kMinimumAvantDefilement, TailleMinimale(w));
    const QSize dessinee = w->size().expandedTo(w->minimumSize());
    auto* defilement = new QScrollArea(w);
    defilement->setObjectName(QStringLiteral("ScrFenetre"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(false);
    auto* contenu = new QWidget;
    contenu->setObjectName(w->objectName() + QStringLiteral("Contenu"));
    contenu->setFixedSize(dessinee);
    const QList<QWidget*> enfants = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* enfant : enfants) {
        if (enfant == defilement || enfant->isWindow())
            continue;
        // hidden only when its window hid it: a control not yet shown is hidden until its window shows
        const bool visible = !(enfant->isHidden() && enfant->testAttribute(Qt::WA_WState_ExplicitShowHide));
        const QRect place = enfant->geometry();
        enfant->setParent(contenu);
        enfant->setGeometry(place);
        enfant->setVisible(visible);
    }
    defilement->setWidget(contenu);
    contenu->show(); // not hidden, so that the window's own code sees its controls as shown
    auto* cadre = new QVBoxLayout(w);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(defilement);
    defilement->show();
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void pfDefiler(QWidget* w) {
    if (qobject_cast<QMainWindow*>(w))
        return; // a main window lays its own parts out
    QLayout* disposition = w->layout();
    if (!disposition) {
        pfDefilerPlaces(w);
        return;
    }
    w->setProperty(kMinimumAvantDefilement, TailleMinimale(w));
    // The scroll area and its content are in the window before the controls move into it, so
    // that every control stays inside the window all along.
    auto* defilement = new QScrollArea(w);
    defilement->setObjectName(QStringLiteral("ScrFenetre"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    auto* contenu = new QWidget;
    contenu->setObjectName(w->objectName() + QStringLiteral("Contenu"));
    defilement->setWidget(contenu);
    contenu->show(); // not hidden, so that the window's own code sees its controls as shown
    const QList<QWidget*> enfants = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    contenu->setLayout(disposition); // takes the layout and the controls it holds
    // the controls placed outside the layout go along, where they were
    for (QWidget* enfant : enfants) {
        if (enfant == defilement || enfant->isWindow() || enfant->parentWidget() != w)
            continue;
        // hidden only when its window hid it: a control not yet shown is hidden until its window shows
        const bool visible = !(enfant->isHidden() && enfant->testAttribute(Qt::WA_WState_ExplicitShowHide));
        enfant->setParent(contenu);
        enfant->setVisible(visible);
    }
    auto* cadre = new QVBoxLayout(w);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(defilement);
    defilement->show();
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

void InstallerPlacementFenetres() {
    static PlacementFenetres* filtre = nullptr;
    if (filtre || !qApp)
        return;
    filtre = new PlacementFenetres(qApp);
    qApp->installEventFilter(filtre);
}

QRect ZoneDisponible(const QWidget* fenetre) {
    const QWidget* parent = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
    QScreen* ecran = parent && parent->isVisible() ? parent->screen() : nullptr;
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 600);
}

QSize TailleMinimale(const QWidget* fenetre) {
    QSize m = fenetre->minimumSizeHint();
    if (const QLayout* l = fenetre->layout(); l && l->sizeConstraint() != QLayout::SetNoConstraint)
        m = m.expandedTo(l->totalMinimumSize());
    return m.expandedTo(fenetre->minimumSize());
}

QSize MinimumAvantDefilement(const QWidget* fenetre) {
    return fenetre->property(kMinimumAvantDefilement).toSize();
}

bool PlusGrandeQueLEcran(const QWidget* fenetre) {
    const QRect zone = ZoneDisponible(fenetre).marginsRemoved(pfCadre(fenetre));
    const QSize m = TailleMinimale(fenetre);
    return m.width() > zone.width() || m.height() > zone.height();
}

void PlacerDansEcran(QWidget* w) {
    const QMargins cadre = pfCadre(w);
    const QRect zone = ZoneDisponible(w);
    const QRect place = zone.marginsRemoved(cadre);
    w->ensurePolished();
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The desktop maximises it; without a window manager to do so, it takes the area itself.
        if (PlusGrandeQueLEcran(w))
            pfDefiler(w);
        const Qt::WindowStates etat = w->windowState();
        w->setGeometry(place); // which leaves the maximised state: given back at once
        w->setWindowState(etat);
        return;
    }
    const QSize voulue = w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
    if (PlusGrandeQueLEcran(w))
        pfDefiler(w);
    QSize taille = voulue;
    taille = taille.boundedTo(place.size()).expandedTo(TailleMinimale(w)).boundedTo(w->maximumSize());
    w->resize(taille);
    // Centred, or where its caller put it; in both cases its frame within the area (a window's
    // position is that of its frame).
    QPoint coin = w->testAttribute(Qt::WA_Moved)
                      ? w->pos() + QPoint(cadre.left(), cadre.top())
                      : place.center() - QPoint(taille.width() / 2, taille.height() / 2);
    coin.setX(std::max(place.left(), std::min(coin.x(), place.right() + 1 - taille.width())));
    coin.setY(std::max(place.top(), std::min(coin.y(), place.bottom() + 1 - taille.height())));
    w->move(coin - QPoint(cadre.left(), cadre.top()));
}
