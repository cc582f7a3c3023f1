#pragma once
#include "clients/ui/ListeClients.h"
#include "common/ui/Form.h"

#include <QPointer>
#include <functional>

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
// The window owns the client data module (MdClient while it is open).
class TFrmClients : public TForm {
    Q_OBJECT
public:
    explicit TFrmClients(QWidget* parent = nullptr);
    ~TFrmClients() override;

    TMdClient* Md() const { return md_; }

    TRadioGroup* RgStatut; // "Tous les clients", "Clients actifs", "Clients inactfs"
    TAdvEdit* EdRechClient;
    TAdvEdit* EdRechRaisoc;
    TAdvEdit* EdRechCatJur;
    TAdvEdit* EdRechCP;
    TAdvEdit* EdRechVille;
    TAdvEdit* EdRechProspect;
    TPlannerDatePicker* EdDateDebut;
    QTableView* DbgClient;

    QPushButton* BtnCreer;
    QPushButton* BtnModifier;
    QPushButton* BtnSupprimer;
    QPushButton* BtnModifCodeCli;
    QPushButton* BtnActif;
    QPushButton* BtnSuiviNote;
    QPushButton* BtnHistorique;
    QPushButton* BtnStatistiques;
    QPushButton* BtnInfosComp;
    QPushButton* BtnImport;
    QPushButton* BtnExport; // drop-down: MnuExportClient, MnuExportContact
    QPushButton* BtnNumeriser;
    QPushButton* BtnEnvoiMail;
    QPushButton* BtnCalcDistance;
    QPushButton* BtnFermer;
    QPushButton* BtnFirst;
    QPushButton* BtnPrec;
    QPushButton* BtnSuiv;
    QPushButton* BtnLast;
    QAction* ActCreer;
    QAction* ActModifier;
    QAction* ActSupprimer;
    QAction* MnuExportClient;
    QAction* MnuExportContact;
    QAction* MnuNumeriser;
    QAction* MnuRattacher;
    QAction* MnuVisualiser;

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
    void DbgClientDblClick();
    // A click on a column title: the list ordered by that column, the other way on a second click.
    void DbgClientTitleClick(int colonne);

    // The file chosen in the export's save dialog, without the ".csv" the export appends; empty
    // when cancelled. Unset: the save dialog.
    std::function<QString()> ChoixFichierExport;

protected:
    void showEvent(QShowEvent* e) override;
    bool FormKeyDown(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TFiltreClients filtre() const;
    QStringList codesDeLaListe();
    void ouvrirCarte();
    // Runs a step of a handler; an error is shown (a silent abort shows nothing).
    void garde(const std::function<void()>& etape);

    TMdClient* md_;
    QTimer* delaiRecherche_;
    TTriClients tri_;
    QPointer<TFrmInfosCli> FrmInfosCli;
};

// The open list window, null when none.
extern QPointer<TFrmClients> FrmClients;
