#include "common/ui/ActionsListe.h"

#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QTableView>

ActionsListe::ActionsListe(QWidget* fenetre, std::function<TDataSet*()> liste)
    : QObject(fenetre), fenetre_(fenetre), liste_(std::move(liste)) {}

QAction* ActionsListe::action(const char* nom, const QString& texte, std::function<void()> gestionnaire,
                              QPushButton* bouton, const QKeySequence& touche) {
    auto* a = new QAction(texte, fenetre_);
    a->setObjectName(QString::fromLatin1(nom));
    if (!touche.isEmpty())
        a->setShortcut(touche);
    a->setShortcutContext(Qt::WindowShortcut);
    fenetre_->addAction(a);
    connect(a, &QAction::triggered, this, [this, a, gestionnaire = std::move(gestionnaire)] {
        if (a->isEnabled())
            Executer(gestionnaire);
    });
    if (bouton)
        connect(bouton, &QPushButton::clicked, a, &QAction::trigger);
    return a;
}

QAction* ActionsListe::Creer(std::function<void()> gestionnaire, QPushButton* bouton,
                             const QKeySequence& touche) {
    ActCreer = action("ActCreer", QStringLiteral("Créer"), std::move(gestionnaire), bouton, touche);
    return ActCreer;
}

QAction* ActionsListe::Modifier(std::function<void()> gestionnaire, QPushButton* bouton,
                                const QKeySequence& touche) {
    ActModifier = action("ActModifier", QStringLiteral("Modifier"), std::move(gestionnaire), bouton, touche);
    boutonModifier_ = bouton;
    return ActModifier;
}

QAction* ActionsListe::Supprimer(std::function<void()> gestionnaire, QPushButton* bouton,
                                 const QKeySequence& touche) {
    ActSupprimer =
        action("ActSupprimer", QStringLiteral("Supprimer"), std::move(gestionnaire), bouton, touche);
    boutonSupprimer_ = bouton;
    return ActSupprimer;
}

void ActionsListe::DoubleClic(QTableView* grille, bool zoneVide) {
    grille_ = grille;
    if (zoneVide)
        grille->viewport()->installEventFilter(this);
    else
        connect(grille, &QTableView::doubleClicked, this, [this] { doubleClic(); });
}

void ActionsListe::doubleClic() {
    if (DoubleClicPersonnel) {
        proteger(DoubleClicPersonnel);
        return;
    }
    QAction* a = vide() ? ActCreer : ActModifier;
    if (a)
        a->trigger();
}

bool ActionsListe::eventFilter(QObject* watched, QEvent* e) {
    if (grille_ && watched == grille_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        doubleClic();
        return true;
    }
    return QObject::eventFilter(watched, e);
}

void ActionsListe::proteger(const std::function<void()>& etape) {
    if (Garde)
        Garde(etape);
    else
        DataAware::Guarded(etape);
}

void ActionsListe::Executer(const std::function<void()>& etape) {
    proteger(etape);
    if (Apres)
        Apres();
}

bool ActionsListe::vide() const {
    const TDataSet* ds = liste_ ? liste_() : nullptr;
    return !ds || !ds->Active() || ds->IsEmpty();
}

void ActionsListe::Etat() {
    const bool lignes = !vide();
    for (QAction* a : {ActModifier, ActSupprimer})
        if (a)
            a->setEnabled(lignes);
    for (QPushButton* b : {boutonModifier_, boutonSupprimer_})
        if (b)
            b->setEnabled(lignes);
}
