#include "companion/ui/FenetreCompagnon.h"

#include "common/ui/RelierGarde.h"
#include "companion/ui/ImagesCompagnon.h"
#include "companion/ui/StyleCompagnon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace sap {

int LargeurMenuEcran(const QWidget* w) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return 140 * dpi / 96;
}

TMenuLateral::TMenuLateral(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("SV"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xA3, 0xC9, 0xC7));
    setPalette(p);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    items_ = new QWidget(this);
    items_->setObjectName(QStringLiteral("catMenuItems"));
    items_->setAttribute(Qt::WA_StyledBackground, true);
    liste_ = new QVBoxLayout(items_);
    liste_->setContentsMargins(0, 4, 0, 4);
    liste_->setSpacing(0);
    l->addWidget(items_);
    l->addStretch();
    disposer();
}

void TMenuLateral::AjouterCategories(const QList<QList<QAction*>>& categories) {
    bool premiere = boutons_.isEmpty();
    for (const QList<QAction*>& categorie : categories) {
        if (!premiere)
            liste_->addSpacing(12);
        premiere = false;
        for (QAction* a : categorie) {
            auto* b = new QToolButton(items_);
            b->setObjectName(QStringLiteral("Cat") + a->objectName());
            b->setDefaultAction(a);
            b->setIconSize(QSize(24, 24));
            b->setCursor(Qt::PointingHandCursor);
            b->setAutoRaise(true);
            liste_->addWidget(b);
            boutons_ << b;
        }
    }
    disposer();
}

void TMenuLateral::Vider() {
    for (QToolButton* b : std::as_const(boutons_))
        delete b;
    boutons_.clear();
    while (QLayoutItem* item = liste_->takeAt(0))
        delete item;
}

void TMenuLateral::disposer() {
    const int largeur = ouvert_ ? kLargeurOuverte : kLargeurCompacte;
    setFixedWidth(largeur);
    for (QToolButton* b : boutons_) {
        b->setToolButtonStyle(ouvert_ ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        b->setFixedSize(largeur, 40);
        // A long caption ("SUIVI DEMANDES PAIEMENT") is written smaller rather than cut.
        QFont f = font();
        const int place = kLargeurOuverte - b->iconSize().width() - 20;
        while (f.pointSizeF() > 6.5 && QFontMetrics(f).horizontalAdvance(b->text()) > place)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        b->setFont(f);
    }
}

void TMenuLateral::Ouvrir() {
    if (ouvert_)
        return;
    ouvert_ = true;
    disposer();
    emit Bascule(true);
}

void TMenuLateral::Fermer() {
    if (!ouvert_)
        return;
    ouvert_ = false;
    disposer();
    emit Bascule(false);
}

void TMenuLateral::Basculer() {
    if (ouvert_)
        Fermer();
    else
        Ouvrir();
}

QToolButton* TMenuLateral::Bouton(const QAction* action) const {
    for (QToolButton* b : boutons_)
        if (b->defaultAction() == action)
            return b;
    return nullptr;
}

TFenetreCompagnon::TFenetreCompagnon(QWidget* parent) : TForm(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);
    pnlToolbar = new QFrame(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    pnlToolbar->setFixedHeight(50);
    pnlToolbar->setAutoFillBackground(true);
    QPalette pb = pnlToolbar->palette();
    pb.setColor(QPalette::Window, QColor(0xCB, 0x75, 0x75));
    pnlToolbar->setPalette(pb);
    auto* barre = new QHBoxLayout(pnlToolbar);
    barre->setContentsMargins(10, 9, 10, 9);
    barre->setSpacing(12);
    imgMenu = new QToolButton(pnlToolbar);
    imgMenu->setObjectName(QStringLiteral("imgMenu"));
    imgMenu->setFixedSize(32, 32);
    imgMenu->setIcon(ImageMenu());
    imgMenu->setIconSize(QSize(28, 28));
    imgMenu->setAutoRaise(true);
    imgMenu->setCursor(Qt::PointingHandCursor);
    imgMenu->setToolTip(QStringLiteral("Afficher ou masquer le menu"));
    // Its look is the title bar's, not a button's.
    imgMenu->setProperty("role", QStringLiteral("menu"));
    imgMenu->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    barre->addWidget(imgMenu);
    lblTitle = new QLabel(pnlToolbar);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    barre->addWidget(lblTitle, 1);
    racine->addWidget(pnlToolbar);

    auto* corps = new QHBoxLayout;
    corps->setContentsMargins(0, 0, 0, 0);
    corps->setSpacing(0);
    SV = new TMenuLateral(this);
    corps->addWidget(SV);
    contenu_ = new QWidget(this);
    contenu_->setObjectName(QStringLiteral("PnlContenu"));
    corps->addWidget(contenu_, 1);
    racine->addLayout(corps, 1);
    RelierGarde(imgMenu, &QToolButton::clicked, this, &TFenetreCompagnon::imgMenuClick);
}

void TFenetreCompagnon::Titre(const QString& titre) {
    setWindowTitle(titre);
    lblTitle->setText(titre);
}

QAction* TFenetreCompagnon::Action(const QString& nom) const {
    return ActionList1->findChild<QAction*>(nom, Qt::FindDirectChildrenOnly);
}

void TFenetreCompagnon::imgMenuClick() {
    SV->Basculer();
}

void TFenetreCompagnon::BasculerMenuEtLargeur() {
    const int delta = LargeurMenuEcran(this);
    const bool ouvert = SV->Ouvert();
    const int largeur = width();
    SV->Basculer();
    // The menu's new width counts in the window's least width before the window changes its own.
    if (layout())
        layout()->activate();
    resize(largeur + (ouvert ? -delta : delta), height());
}

QAction* TFenetreCompagnon::CreerAction(const char* nom, const QString& texte, const QString& image,
                                        const QKeySequence& raccourci) {
    auto* a = new QAction(texte, ActionList1);
    a->setObjectName(QLatin1String(nom));
    if (!image.isEmpty())
        a->setIcon(ImageNoire(image));
    if (!raccourci.isEmpty()) {
        a->setProperty("raccourci", raccourci);
        a->setToolTip(texte + QStringLiteral(" (") + raccourci.toString(QKeySequence::NativeText) +
                      QStringLiteral(")"));
    }
    return a;
}

void TFenetreCompagnon::Menu(const QList<QList<QAction*>>& categories) {
    SV->Vider();
    SV->AjouterCategories(categories);
    for (const QList<QAction*>& categorie : categories)
        for (QAction* a : categorie) {
            const QKeySequence raccourci = a->property("raccourci").value<QKeySequence>();
            if (raccourci.isEmpty() || a->property("raccourciPose").toBool())
                continue;
            a->setProperty("raccourciPose", true);
            const QKeyCombination c = raccourci[0];
            // Only while the action is in the menu: a descendant may leave out one of its base's.
            Raccourci(
                c.key(), c.keyboardModifiers(),
                [a] {
                    if (a->isEnabled())
                        a->trigger();
                },
                [this, a] { return SV->Bouton(a) != nullptr; });
        }
}

void TFenetreCompagnon::showEvent(QShowEvent* e) {
    InitComposant(this);
    TForm::showEvent(e);
}

TFenetreSaisie::TFenetreSaisie(QWidget* parent) : TFenetreCompagnon(parent) {
    ActCloturer = CreerAction("ActCloturer", QStringLiteral("CLÔTURER EXERCICE"), {},
                              QKeySequence(Qt::CTRL | Qt::Key_C));
    ActSauvegarder =
        CreerAction("ActSauvegarder", QStringLiteral("SAUVEGARDER"),
                    QStringLiteral("icone-sauvegarder-black"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActAnnuler = CreerAction("ActAnnuler", QStringLiteral("ANNULER"), QStringLiteral("icone-annuler-black"),
                             QKeySequence(Qt::CTRL | Qt::Key_M));
    ActValidation = CreerAction("ActValidation", QStringLiteral("VALIDATION ECRITURES"));
    ActFermer = CreerAction("ActFermer", QStringLiteral("FERMER"), QStringLiteral("icone-on-off-black"));
    ActSupprimer = CreerAction("ActSupprimer", QStringLiteral("SUPPRIMER"));
}

} // namespace sap
