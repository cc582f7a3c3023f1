#pragma once
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QPushButton;
class QTableView;
class QWidget;
class TDataSet;

// The create / modify / delete handlers of a list, written once. Each is an action of the window
// (ActCreer, ActModifier, ActSupprimer) with its window-wide shortcut, triggered by its button; it
// runs the window's handler under the error net (the data-aware one unless the window gives its
// own), then the window's state update (Apres). A double click on the grid creates on an empty
// list and modifies otherwise. Etat enables "Modifier" and "Supprimer" (actions and buttons) only
// on a list with rows; the window adds what else its state depends on.
//
//   actions_ = new ActionsListe(this, [this] { return md_->Qr; });
//   actions_->Creer([this] { Creer(); }, BtnCreer);
//   actions_->Modifier([this] { Modifier(); }, BtnModifier);
//   actions_->Supprimer([this] { Supprimer(); }, BtnSupprimer, {});
//   actions_->Apres = [this] { EtatBoutons(); };
//   actions_->DoubleClic(grille);
class ActionsListe : public QObject {
    Q_OBJECT
public:
    ActionsListe(QWidget* fenetre, std::function<TDataSet*()> liste);

    static QKeySequence ToucheCreer() { return QKeySequence(Qt::CTRL | Qt::Key_Insert); }
    static QKeySequence ToucheModifier() { return QKeySequence(Qt::CTRL | Qt::Key_M); }
    static QKeySequence ToucheSupprimer() { return QKeySequence(Qt::CTRL | Qt::Key_Delete); }

    // The handler's action, triggered by bouton (when given) and by its shortcut (none when
    // empty). An action is triggered only while enabled.
    QAction* Creer(std::function<void()> gestionnaire, QPushButton* bouton,
                   const QKeySequence& touche = ToucheCreer());
    QAction* Modifier(std::function<void()> gestionnaire, QPushButton* bouton,
                      const QKeySequence& touche = ToucheModifier());
    QAction* Supprimer(std::function<void()> gestionnaire, QPushButton* bouton,
                       const QKeySequence& touche = ToucheSupprimer());
    // The double click: anywhere in the grid (zoneVide: its empty area included), "Créer" on an
    // empty list, "Modifier" otherwise; DoubleClicPersonnel (run under the net) replaces that choice.
    void DoubleClic(QTableView* grille, bool zoneVide = true);
    std::function<void()> DoubleClicPersonnel;

    // Runs one of the window's steps as the handlers run: under the net, then Apres.
    void Executer(const std::function<void()>& etape);
    // Modifier and Supprimer by the list having rows.
    void Etat();

    // After each handler, whether it succeeded or not.
    std::function<void()> Apres;
    // How a handler runs; unset: under the data-aware error net (DataAware::Guarded).
    std::function<void(const std::function<void()>&)> Garde;

    QAction* ActCreer = nullptr;
    QAction* ActModifier = nullptr;
    QAction* ActSupprimer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QAction* action(const char* nom, const QString& texte, std::function<void()> gestionnaire,
                    QPushButton* bouton, const QKeySequence& touche);
    bool vide() const;
    void doubleClic();
    void proteger(const std::function<void()>& etape);

    QWidget* fenetre_;
    std::function<TDataSet*()> liste_;
    QPointer<QTableView> grille_;
    QPushButton* boutonModifier_ = nullptr;
    QPushButton* boutonSupprimer_ = nullptr;
};
