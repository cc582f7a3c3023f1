#pragma once
#include "common/ui/Form.h"
#include "platform/ui/DatasetTableModel.h"

#include <QStringList>
#include <functional>
#include <vector>

class ActionsListe;
class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class TAdvEdit;
class TDataSet;
class TSDataSource;

// Base of the small reference lists (postal codes, units, families…): a read-only grid on the
// list dataset of the window's data module, optional search boxes over it, the four navigation
// buttons, "Créer" (Ctrl+Insert), "Modifier" (Ctrl+M), "Supprimer" and "Fermer" (Escape). A
// double click creates on an empty list and modifies otherwise; "Modifier" and "Supprimer" are
// enabled only on a list with rows, the navigation buttons by the position, after every move,
// cancel, search and reload.
class TFrmListeReference : public TForm {
    Q_OBJECT
public:
    QTableView* DBGrid1 = nullptr;
    QPushButton* BtnPremier = nullptr;
    QPushButton* BtnPrecedent = nullptr;
    QPushButton* BtnSuivant = nullptr;
    QPushButton* BtnDernier = nullptr;
    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnFermer = nullptr;
    QAction* ActCreer = nullptr;
    QAction* ActModifier = nullptr;
    QAction* ActSupprimer = nullptr;

    void EtatBoutons();
    // Runs at once the search the typing is waiting for, if any.
    void AppliquerRecherche();

protected:
    // raccourciSupprimer: Ctrl+Delete runs "Supprimer" (the lists whose Part gives the shortcut).
    TFrmListeReference(const QString& caption, TSDataSource* source,
                       std::vector<DatasetTableModel::Column> colonnes, bool raccourciSupprimer,
                       QWidget* parent);
    ~TFrmListeReference() override;

    // A search box over the grid, with its caption; every change runs Rechercher(), once the
    // typing pauses for a list given a delay (DifferRecherche).
    void DifferRecherche(int ms);
    TAdvEdit* AjouterRecherche(const char* nom, const QString& libelle, int longueur, const QString& bulle);

    // Reopens the list on its first row (when the window is shown).
    virtual void Ouvrir() = 0;
    virtual void Rechercher() {}
    virtual void Creer() = 0;
    virtual void Modifier() = 0;
    virtual void Supprimer() = 0;

    // Runs an action of the user: a silent abort ends it, a database error is shown; the buttons
    // follow in every case.
    void Executer(const std::function<void()>& action);
    // The confirm-before-deleting setting: true when it is off or the user answers yes.
    static bool ConfirmerSuppression(const QString& question);
    // A button of the window's own in the row of the list's buttons, before "Fermer" (and in the
    // tab order before it).
    void AjouterBouton(QPushButton* bouton);

    void showEvent(QShowEvent* e) override;
    // What else the window's actions depend on, after the kit's rule (EtatBoutons).
    virtual void EtatActions() {}

    TDataSet* ds_;
    DatasetTableModel* model_ = nullptr;

private:
    // The list's own error net: a silent abort ends the step, a database error is shown.
    static void Garde(const std::function<void()>& etape);
    ActionsListe* actions_ = nullptr;
    QHBoxLayout* recherches_ = nullptr;
    QHBoxLayout* boutons_ = nullptr;
    QPushButton* dernierBouton_ = nullptr;
    QList<TAdvEdit*> edits_;
    QTimer* attente_ = nullptr;
};

// Base of the reference editors: the fields in a grid of captions and boxes, "Fermer", "Annuler"
// and "Enregistrer". "Enregistrer" saves through the data module (a refused check keeps the
// window open on its box), reopens the list on the saved row and closes; "Annuler" asks "Etes-vous
// certain de vouloir annuler cette saisie ?" when the confirm-before-cancelling setting is on;
// Escape runs "Annuler"; whatever closes the window without a save drops the pending change.
class TFrmSaisieReference : public TForm {
    Q_OBJECT
public:
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnEnregistrer = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();

protected:
    // enregistrer: the module's save (post, or a write again after a failed one);
    // cles: the key fields the list goes back to.
    TFrmSaisieReference(const QString& caption, TDataSet* ds, std::function<void()> enregistrer,
                        const QStringList& cles, QWidget* parent);

    // A caption and its box on the next row of the grid; the caption is named Lbl + name of the box.
    QLabel* AjouterChamp(const QString& libelle, QWidget* champ, QWidget* aCote = nullptr);
    // The "* Champs obligatoires" note and the buttons; call after the fields.
    void Terminer();
    // Gives the focus to the control named (a refused check).
    void MontrerControle(const QString& nom);

    void done(int r) override;

    TDataSet* ds_;
    bool echapFerme_ = false; // Escape closes without the question of "Annuler"

private:
    std::function<void()> enregistrer_;
    QStringList cles_;
    QGridLayout* champs_ = nullptr;
    int lignes_ = 0;
};
