#pragma once
#include "common/ui/Form.h"

#include <QColor>
#include <QObject>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QTextTable;

// The editing actions of a rich text, shared by the texts that offer them (a designation, a mail
// being written): each a QAction of the text, its shortcut working while the text has the focus,
// and all of them in the text's context menu. Cut Ctrl+X, copy Ctrl+C, paste Ctrl+V, undo
// Ctrl+Z, redo Ctrl+Y, select all Ctrl+A; the background colour of the selection; the paragraph
// ("Paragraphe": alignment, indents, spacing); bullets and numbering, each on and off again;
// indent one step more or less; a table of two rows and two columns inserted; a link to a web or
// mail address; the properties of the picture or the table under the cursor (Alt+Enter), disabled
// elsewhere. Read-only, the text keeps only copy and select all.
class TActionsTexteRiche : public QObject {
    Q_OBJECT
public:
    explicit TActionsTexteRiche(QTextEdit* texte);

    QAction* Couper = nullptr;
    QAction* Copier = nullptr;
    QAction* Coller = nullptr;
    QAction* Annuler = nullptr;
    QAction* Retablir = nullptr;
    QAction* ToutSelectionner = nullptr;
    QAction* CouleurFond = nullptr;
    QAction* Paragraphe = nullptr;
    QAction* Puces = nullptr;
    QAction* Numerotation = nullptr;
    QAction* RetraitPlus = nullptr;
    QAction* RetraitMoins = nullptr;
    QAction* Tableau = nullptr;
    QAction* Lien = nullptr;
    QAction* Proprietes = nullptr;

    // The actions enabled by what the text allows now (its selection, its undo, read-only, what
    // lies under the cursor).
    void MajEtats();
    // Off: the formatting actions (colour, paragraph, lists, indent, table) disabled, as in a
    // message written in plain text.
    void SetMiseEnForme(bool active);
    // The context menu: the editing actions, then the formatting ones.
    void RemplirMenu(QMenu& menu);

    // Where the colours and the link's address come from; unset: the colour dialog and an input
    // box. Tests set them.
    std::function<QColor(QWidget* parent, const QColor& initiale)> choixCouleur;
    std::function<QString(QWidget* parent, bool& ok)> choixLien;

    // The actions' own work, for the toolbars that offer some of them as buttons.
    void BasculerListe(int style);
    void ChangerRetrait(int pas);
    void InsererTableau();
    void InsererLien();
    void ChoisirCouleur(bool fond);
    void ModifierParagraphe();
    void ModifierProprietes();
    // A picture or a table under the cursor, whose properties Alt+Enter opens.
    bool ProprietesPossibles() const;

signals:
    // A colour was put on the selection (the toolbar's colour button follows it).
    void CouleurAppliquee(const QColor& couleur, bool fond);

private:
    QAction* action(const char* nom, const QString& texte, const QKeySequence& touches);

    QTextEdit* texte_;
    bool miseEnForme_ = true;
};

// "Paragraphe": the alignment, the left indent and the first line's, and the spacing before and
// after the paragraph under the cursor (in pixels of the text).
class TFrmParagrapheTexte : public TForm {
    Q_OBJECT
public:
    explicit TFrmParagrapheTexte(QWidget* parent = nullptr);

    QComboBox* CbAlignement = nullptr;
    QSpinBox* SeRetraitGauche = nullptr;
    QSpinBox* SeRetraitPremiereLigne = nullptr;
    QSpinBox* SeEspaceAvant = nullptr;
    QSpinBox* SeEspaceApres = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;
};

// "Propriétés de l'image": its width and height, the proportions kept when asked.
class TFrmProprietesImage : public TForm {
    Q_OBJECT
public:
    TFrmProprietesImage(int largeur, int hauteur, QWidget* parent = nullptr);

    QSpinBox* SeLargeur = nullptr;
    QSpinBox* SeHauteur = nullptr;
    QCheckBox* CbProportions = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

private:
    double rapport_ = 1;
    bool suit_ = false;
};

// "Propriétés du tableau": its rows and columns (a row or column taken away loses what it held),
// its border and the space inside its cells.
class TFrmProprietesTableau : public TForm {
    Q_OBJECT
public:
    explicit TFrmProprietesTableau(const QTextTable& tableau, QWidget* parent = nullptr);

    QSpinBox* SeLignes = nullptr;
    QSpinBox* SeColonnes = nullptr;
    QSpinBox* SeBordure = nullptr;
    QSpinBox* SeMarge = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;
};
