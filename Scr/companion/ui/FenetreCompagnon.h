#pragma once
#include "common/ui/Form.h"

#include <QFrame>
#include <QKeySequence>
#include <QList>

class QAction;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace sap {

// The collapsible side menu of the companion's windows ("SV"): its actions as category buttons
// ("catMenuItems", 40 pixels high), captions shown while it is open (190 pixels wide), a strip
// of icons when it is closed (compact).
class TMenuLateral : public QFrame {
    Q_OBJECT
public:
    static constexpr int kLargeurOuverte = 190;
    static constexpr int kLargeurCompacte = 48;

    explicit TMenuLateral(QWidget* parent);
    // The categories, each a group of actions, separated by a gap.
    void AjouterCategories(const QList<QList<QAction*>>& categories);
    // Every button removed (a descendant window placing its own categories).
    void Vider();
    bool Ouvert() const { return ouvert_; }
    void Ouvrir();
    void Fermer();
    void Basculer();
    // The button of an action.
    QToolButton* Bouton(const QAction* action) const;

signals:
    void Bascule(bool ouvert);

private:
    void disposer();
    QWidget* items_;
    QVBoxLayout* liste_;
    QList<QToolButton*> boutons_;
    bool ouvert_ = true;
};

// What a window or a column gives up or takes back when the side menu opens or closes: 140
// pixels at the screen's resolution (96 dots per inch: 140).
int LargeurMenuEcran(const QWidget* w);

// The skeleton of the companion's windows: the title bar "pnlToolbar" (the accent colour, 50
// pixels) with the menu button "imgMenu" and the title "lblTitle", the side menu "SV" and the
// action list "ActionList1", the window's own controls in Contenu(). The look is given at the
// first show (InitComposant).
class TFenetreCompagnon : public TForm {
    Q_OBJECT
public:
    QFrame* pnlToolbar = nullptr;
    QToolButton* imgMenu = nullptr;
    QLabel* lblTitle = nullptr;
    TMenuLateral* SV = nullptr;
    QObject* ActionList1 = nullptr;

    // The window's title, in its caption and its title bar.
    void Titre(const QString& titre);
    QWidget* Contenu() const { return contenu_; }
    // The action of that name of the action list; null when there is none.
    QAction* Action(const QString& nom) const;

    // The side menu opened or closed ("imgMenu").
    virtual void imgMenuClick();
    // The side menu opened or closed with the window wider or narrower by its width
    // (LargeurMenuEcran), so that the content keeps its size.
    void BasculerMenuEtLargeur();

protected:
    explicit TFenetreCompagnon(QWidget* parent = nullptr);
    // An action of the list, its picture from the black image list (none for an empty name). Its
    // shortcut works once the action is placed in the side menu; one left out is for a
    // descendant to place.
    QAction* CreerAction(const char* nom, const QString& texte, const QString& image = {},
                         const QKeySequence& raccourci = {});
    // The side menu's categories, in place of those a base placed; the shortcuts of the actions
    // placed then work, and only theirs.
    void Menu(const QList<QList<QAction*>>& categories);
    void showEvent(QShowEvent* e) override;

private:
    QWidget* contenu_ = nullptr;
};

// The skeleton of the edit windows (TFrmAjoutDataRef, TFrmHSaisieCode): their action list, the
// same in both; each places in its side menu those it uses, and only those placed have their
// shortcut.
class TFenetreSaisie : public TFenetreCompagnon {
    Q_OBJECT
public:
    QAction* ActCloturer = nullptr;    // Ctrl+C
    QAction* ActSauvegarder = nullptr; // Ctrl+Inser
    QAction* ActAnnuler = nullptr;     // Ctrl+M
    QAction* ActValidation = nullptr;
    QAction* ActFermer = nullptr;
    QAction* ActSupprimer = nullptr;

protected:
    explicit TFenetreSaisie(QWidget* parent = nullptr);
};

} // namespace sap
