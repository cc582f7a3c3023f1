#pragma once
#include "common/ui/Form.h"
#include "platform/ui/DatasetTableModel.h"

#include <QHash>
#include <vector>

class ActionsListe;
class QAction;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TDBAdvEdit;
class TMdTableAnnuelle;

// The list window of a yearly table: its grid (or grids), "Créer", "Modifier", "Supprimer" and
// "Fermer" with their actions and shortcuts, the four navigation buttons; the window owns the
// data module it is given. Each table's window adds its grids, panels and notes, its dialog, and
// what its deletion checks.
class TFrmListeAnnuelle : public TForm {
    Q_OBJECT
public:
    struct Options {
        QString nom;   // the object name, FrmAccre…
        QString titre; // the caption
        QSize taille;
        bool suppression = true;
        // Clears WMajTdB when created, and refreshes the main window at close when it is set.
        bool rafraichitPrincipale = true;
    };
    TFrmListeAnnuelle(TMdTableAnnuelle* md, const Options& options, QWidget* parent);
    ~TFrmListeAnnuelle() override;

    TMdTableAnnuelle* Md() const { return md_; }

    QPushButton* BtnCreer;
    QPushButton* BtnModifier;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnFermer;
    QPushButton* BtnFirst;
    QPushButton* BtnPrec;
    QPushButton* BtnSuiv;
    QPushButton* BtnLast;
    QAction* ActCreer;
    QAction* ActModifier;
    QAction* ActSupprimer = nullptr;

    virtual void EtatNavigation();
    virtual void EtatBoutons();

protected:
    // What sits above the buttons.
    QVBoxLayout* Contenu() const { return contenu_; }
    QTableView* CreerGrille(const QString& nom, std::vector<DatasetTableModel::Column> colonnes,
                            const QString& hint = {});
    QLabel* Note(const QString& nom, const QString& texte);

    // Opens the list (the base: close, open, first row).
    virtual void OuvrirListe();
    // The edit dialog on the row put into insert or edit, shown modally.
    virtual void OuvrirDialogue() = 0;
    // Whether "Créer" and "Modifier" may start (the refusal told by the window); the base: yes.
    virtual bool PeutSaisir() { return true; }
    // After the checks of "Supprimer"; the base asks nothing and deletes.
    virtual void Supprimer();
    virtual void FormShow();

    void showEvent(QShowEvent* e) override;
    void done(int r) override;

    void Creer();
    void Modifier();
    // The deletion question when the settings ask for one; false on "no".
    bool ConfirmerSuppression(const QString& question);
    // Refuses the deletion of a year with documents dated in it, else asks question + the year +
    // " ?" and deletes the row; true when it was deleted.
    bool SupprimerAnneeSansDocuments(const QString& question);

private:
    ActionsListe* actions_ = nullptr;
    TMdTableAnnuelle* md_;
    Options options_;
    QVBoxLayout* contenu_;
    std::vector<QTableView*> grilles_;
    bool montre_ = false;
};

// The add/modify dialog of a yearly table's row: its edits bound to the list's query, the year
// editable only for a new row, and "Fermer", "Annuler", "Enregistrer" along the bottom.
class TFrmSaisieAnnuelle : public TForm {
    Q_OBJECT
public:
    struct Options {
        QString nom;
        QString titre;
        QSize taille;
        bool echapAnnule = true;    // Escape asks as "Annuler" does; otherwise it closes as "Fermer"
        bool majTableauBord = true; // the save sets WMajTdB
    };
    TFrmSaisieAnnuelle(TMdTableAnnuelle* md, const Options& options, QWidget* parent);
    ~TFrmSaisieAnnuelle() override;

    TDBAdvEdit* EdAnnee = nullptr;
    QCheckBox* CbxForcer = nullptr;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnEnregistrer;

    // The edit of a column, null when none.
    TDBAdvEdit* EditDe(const QString& colonne) const { return edits_.value(colonne); }

protected:
    TMdTableAnnuelle* Md() const { return md_; }
    // The zone above the buttons.
    QVBoxLayout* Contenu() const { return contenu_; }
    // A number edit bound to a column.
    TDBAdvEdit* Champ(const QString& nom, const QString& colonne, int entiers, int decimales);
    // The year, four digits.
    TDBAdvEdit* ChampAnnee(const QString& nom = QStringLiteral("EdAnnee"));
    // The force box on a "T"/"F" column.
    QCheckBox* CaseForcer(const QString& nom, const QString& texte, const QString& colonne,
                          const QString& hint);
    // Enables or disables the amounts that the force box governs.
    void ActiverMontants(bool actif);
    QList<TDBAdvEdit*> montants_;

    virtual void FormShow();
    // When the force box is clicked; the base enables or disables the amounts.
    virtual void ForcerClick(bool coche);
    // After the post, before the dialog closes.
    virtual void ApresEnregistrement() {}

    void showEvent(QShowEvent* e) override;
    void done(int r) override;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

private:
    void AnnulerSaisie();
    TMdTableAnnuelle* md_;
    Options options_;
    QVBoxLayout* contenu_;
    QHash<QString, TDBAdvEdit*> edits_;
};
