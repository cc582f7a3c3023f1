#pragma once
#include "clients/core/ListeClients.h"
#include "common/ui/Form.h"

#include <QList>
#include <QPointer>
#include <functional>

class ActionsListe;
class QAction;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class TAdvEdit;
class TFrmInfosCli;
class TMdClient;
class TPlannerDatePicker;
class TRadioGroup;

// "Clients": the client file with its search entries; creates, modifies and deletes clients,
// changes a client's code, switches a client active or inactive, and starts the card, the
// history, the information window, the export of the file and the mailing to the contacts.
// The window owns the client data module and gives it to the windows it opens (the card, the
// history, the contact and code dialogs).
class TFrmClients : public TForm {
    Q_OBJECT
public:
    explicit TFrmClients(QWidget* parent = nullptr);
    ~TFrmClients() override;

    TMdClient* Md() const { return md_; }

    TRadioGroup* RgStatut = nullptr; // "Tous les clients", "Clients actifs", "Clients inactfs"
    TAdvEdit* EdRechClient = nullptr;
    TAdvEdit* EdRechRaisoc = nullptr;
    TAdvEdit* EdRechCatJur = nullptr;
    TAdvEdit* EdRechCP = nullptr;
    TAdvEdit* EdRechVille = nullptr;
    TAdvEdit* EdRechProspect = nullptr;
    TPlannerDatePicker* EdDateDebut = nullptr;
    QWidget* PnlRecherche = nullptr;
    QTableView* DbgClient = nullptr;

    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnModifCodeCli = nullptr;
    QPushButton* BtnActif = nullptr;
    QPushButton* BtnSuiviNote = nullptr;
    QPushButton* BtnHistorique = nullptr;
    QPushButton* BtnStatistiques = nullptr;
    QPushButton* BtnInfosComp = nullptr;
    QPushButton* BtnImport = nullptr;
    QPushButton* BtnExport = nullptr; // drop-down: MnuExportClient, MnuExportContact
    QPushButton* BtnNumeriser = nullptr;
    QPushButton* BtnEnvoiMail = nullptr;
    QPushButton* BtnCalcDistance = nullptr;
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnFirst = nullptr;
    QPushButton* BtnPrec = nullptr;
    QPushButton* BtnSuiv = nullptr;
    QPushButton* BtnLast = nullptr;
    QAction* ActCreer = nullptr;
    QAction* ActModifier = nullptr;
    QAction* ActSupprimer = nullptr;
    QAction* MnuExportClient = nullptr;
    QAction* MnuExportContact = nullptr;
    QAction* MnuNumeriser = nullptr;
    QAction* MnuRattacher = nullptr;
    QAction* MnuVisualiser = nullptr;

    // Runs the search now with the entries as they stand (a typed entry runs it ~200 ms after the
    // last key).
    void FiltrerClients();
    // The actions by whether the list is empty and by the windows the program has.
    void ActualiserBoutonsClients();
    void ActualiserNavigation();

    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();
    void BtnModifCodeCliClick();
    void BtnActifClick();
    void BtnHistoriqueClick();
    void BtnStatistiquesClick();
    void BtnInfosCompClick();
    void MnuExportClientClick();
    void BtnEnvoiMailClick();
    void BtnCalcDistanceClick();
    void BtnSuiviNoteClick();
    void BtnImportClick();
    void DbgClientDblClick();
    // A click on a column title: the list ordered by that column, the other way on a second click.
    void DbgClientTitleClick(int colonne);

    // The file chosen in the export's save dialog, without the ".csv" the export appends; empty
    // when cancelled. Unset: the save dialog.
    std::function<QString()> ChoixFichierExport;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placerRecherches();
    TFiltreClients filtre() const;
    QStringList codesDeLaListe();
    void ouvrirCarte();
    // Runs a step of a handler; an error is shown (a silent abort shows nothing).
    ActionsListe* actions_ = nullptr;

    TMdClient* md_;
    QTimer* delaiRecherche_;
    TTriClients tri_;
    QPointer<TFrmInfosCli> FrmInfosCli;
    QList<QWidget*> titresRecherche_, champsRecherche_;
};

// The open list window, null when none.
extern QPointer<TFrmClients> FrmClients;
