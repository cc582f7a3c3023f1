#pragma once
#include "common/core/ServicesDocuments.h"
#include "common/ui/Form.h"
#include "sales/core/ContexteDocument.h"
#include "sales/core/ListeDocuments.h"
#include "sales/core/MFactures.h"

#include <QPointer>
#include <map>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class TAdvEdit;

// "Devis", "Bons de commandes", "Factures", "Avoir": the list of the sales documents of the
// current type (WTypeDoc, set by the main window's opener), which the window never changes. Its
// state boxes, entity and search fields filter the list; the grid of its type shows it, coloured
// by state; the commands act on the selected document (their state rules: ListeDocuments.h, the
// work: CommandesListe.h and the document module). The window makes the document module, hands
// documents to the editor through it and frees it when it closes.
class TFrmFactures : public TForm, public IListeDocuments {
    Q_OBJECT
public:
    explicit TFrmFactures(QWidget* parent = nullptr);
    ~TFrmFactures() override;

    TMdFactures& Md() const { return *md_; }
    const QString& Type() const { return type_; }
    // The grid of the type (DbgFD, DbgDevis or DbgBdC).
    QTableView* Grille() const { return grille_; }

    // --- filters
    QWidget* PnlCases = nullptr;
    QCheckBox* CbxToutesLesFactures = nullptr;
    QCheckBox* CbxFacturesReglees = nullptr;
    QCheckBox* CbxFacturesValidees = nullptr;
    QCheckBox* CbxFacturesAnnulees = nullptr;
    QCheckBox* CbxFacturesNonReglees = nullptr;
    QLabel* LblEntite = nullptr;
    QComboBox* EdEntite = nullptr;
    QWidget* PnlRecherche = nullptr;
    TAdvEdit* EdRechNum = nullptr;
    TAdvEdit* EdRechRaisoc = nullptr;
    TAdvEdit* EdRechRef = nullptr;
    // --- the grids, one shown
    QTableView* DbgFD = nullptr;
    QTableView* DbgDevis = nullptr;
    QTableView* DbgBdC = nullptr;
    QPushButton* BtnFirst = nullptr;
    QPushButton* BtnPrec = nullptr;
    QPushButton* BtnSuiv = nullptr;
    QPushButton* BtnLast = nullptr;
    // --- the glass buttons
    QPushButton* BtnNouveau = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnVisualiser = nullptr;
    QPushButton* BtnDupliquer = nullptr;
    QPushButton* BtnModifierNumFact = nullptr;
    QPushButton* BtnModifierClient = nullptr;
    QPushButton* BtnQuitter = nullptr;
    // --- the commands on the selected document, each with its label
    QToolButton* BtnConfirmer = nullptr;
    QLabel* LblConfirmer = nullptr;
    QToolButton* BtnFacturer = nullptr;
    QLabel* LblFacturer = nullptr;
    QToolButton* BtnRefus = nullptr;
    QLabel* LblRefus = nullptr;
    QToolButton* BtnCorriger = nullptr;
    QLabel* LblCorriger = nullptr;
    QToolButton* BtnAvoir = nullptr;
    QLabel* LblAvoir = nullptr;
    QToolButton* BtnEncaisser = nullptr;
    QLabel* LblEncaisser = nullptr;
    QToolButton* BtnSupprimer = nullptr;
    QLabel* LblSupprimer = nullptr;
    QToolButton* BtnImprimer = nullptr;
    QLabel* LblImprimer = nullptr;
    QToolButton* BtnImpRelance = nullptr;
    QLabel* LblImpRelance = nullptr;
    QToolButton* BtnEnvoiMail = nullptr;
    QLabel* LblEnvoiMail = nullptr;
    QToolButton* BtnNumeriser = nullptr;
    QLabel* LblNumeriser = nullptr;
    QMenu* PmDocuments = nullptr;
    QAction* MenuItem1 = nullptr;           // "Numériser document"
    QAction* MenuItem2 = nullptr;           // "Rattacher document"
    QAction* Visualiserdocument1 = nullptr; // "Visualiser document"
    QAction* MenuItem5 = nullptr;           // "Exporter sous Excel les lignes du document"
    // --- the actions
    QAction* ActCreer = nullptr;
    QAction* ActModifier = nullptr;
    QAction* ActVisualiser = nullptr;
    QAction* ActDupliquer = nullptr;
    QAction* ActSupprimer = nullptr;

    // IListeDocuments
    void MajBoutons() override;
    QString EntiteFiltre() const override;
    bool ToutesLesFactures() const override;

    void MajNavigation();
    // The list again with the boxes, the entity and the search fields as they stand (the search
    // fields run it a moment after the last key).
    void Filtrer();
    // The list reopened on the document of this number (the current one when empty), or on the
    // first row when it left the list.
    void Rafraichir(const QString& numero = {});

    // --- the handlers (FFactures.cpp: set-up, filters, hand-overs; FFacturesCommandes.cpp: the rest)
    void ActCreerExecute();
    void ActModifierExecute();
    void ActVisualiserExecute();
    void ActSupprimerExecute();
    void ActDupliquerExecute();
    void BtnConfirmerClick();
    void BtnFacturerClick();
    void BtnRefusClick();
    void BtnCorrigerClick();
    void BtnAvoirClick();
    void BtnEncaisserClick();
    void BtnImprimerClick();
    void BtnImpRelanceClick();
    void BtnEnvoiMailClick();
    void BtnModifierNumFactClick();
    void BtnModifierClientClick();
    void MenuItem1Click();
    void MenuItem2Click();
    void Visualiserdocument1Click();
    void MenuItem5Click();
    void BtnFirstClick();
    void BtnLastClick();
    void DbgDblClick();
    // A click on a column title: the list ordered by that column (case ignored), the other way on
    // a second click.
    void TitreClick(int colonne);

    // The last rows read at once by "Dernier enregistrement" (the list's end, however long).
    static constexpr int kDernieres = 500;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Tuile {
        QToolButton* bouton = nullptr;
        QLabel* libelle = nullptr;
    };
    Tuile tuile(const char* nomBouton, const char* nomLibelle, const QString& symbole, const QString& libelle,
                const QString& bulle);
    void creerCases();
    void creerRecherche();
    void creerGrilles();
    void creerCommandes();
    // The state boxes in the order they show (and take the focus).
    QList<QCheckBox*> OrdreCases() const;
    void disposer();
    void FormShow();
    void ReglerColonnes();
    void TitresEntiers();
    void CliquerCase(ListeDocuments::Case c);
    void appliquerCases();
    void ouvrir(bool dernieres);
    QString champ(const char* nom) const;
    RattachementDocument rattachement(bool avecRecette) const;
    // The hand-overs: the editor opened on the document prepared.
    void ouvrirEditeur();
    void ModifierDocument();
    void CreerFacture(bool fidelite);
    void ExporterLignes();
    void Relancer(int niveau);
    // The commands' widgets (the button, its label, its action) by the state rules' names.
    void appliquer(ListeDocuments::Commande c, const ListeDocuments::EtatCommande& etat);
    void disponibilites();

    QString type_;
    QPointer<TMdFactures> md_;
    QTableView* grille_ = nullptr;
    std::vector<QTableView*> grilles_;
    ListeDocuments::Cases cases_;
    OrdreListe ordre_;
    bool finDeListe_ = false; // the list holds only its last rows ("Dernier enregistrement")
    QTimer* delaiRecherche_ = nullptr;
    std::map<ListeDocuments::Commande, std::vector<QObject*>> commandes_;
    bool montree_ = false;
};

// The open list window, null when none.
extern QPointer<TFrmFactures> FrmFactures;
