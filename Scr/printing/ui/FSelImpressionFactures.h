#pragma once
#include "common/ui/Form.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>

class AttenteGuard;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDonneesLot;
class THTMLabel;
class TMdBaseFactDev;
class TRadioGroup;
class TSQuery;
struct PeriodeLot;

// "Sélection des critères pour impression des factures": the PDF file of every invoice, deposit
// invoice, credit note and credit note on a deposit of one calendar year, for all clients or for
// the clients ticked, each into the folder of its type (number + ".pdf", "(n)" added unless files
// may be replaced), in colour whatever the PDF settings and without the duplicate stamp. The run
// writes nothing to the database. A waiting window shows the document under way and a bar over
// the year's documents; its "Annuler" stops the run after the current document. The run ends with
// the count of files written and the invoice folder opened; the documents of a type whose layout
// is not there (EditionsPdfDocuments.h) are counted apart and told. An error ends the run in the
// error box: the files written stay, nothing more is said.
class TFrmSelImpressionFactures : public TForm {
    Q_OBJECT
public:
    // The lines of the invoices and credit notes go into the central module's CdsLigFact.
    explicit TFrmSelImpressionFactures(TMdBaseFactDev& central, QWidget* parent = nullptr);
    ~TFrmSelImpressionFactures() override;

    THTMLabel* LblEntete;
    QFrame* PnlSel;
    QLabel* LblAnnee;
    QComboBox* CbxAnnee;
    TRadioGroup* RGSelectionClient;
    QTreeWidget* LstClient;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    TSQuery* TblClient; // the distinct CLI_CODE, CLI_RAISOC, CIVILITE of CLIENT

    // Shows the list (ticks cleared) in "Sélectionner les clients", hides it otherwise, and sizes
    // the panel and the window to it.
    void AppliquerSelectionClients();
    void RemplirListeClients();
    // True while a run goes on.
    bool EnCours() const { return enCours_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    class Lectures;
    struct Bilan {
        int ecrits = 0;  // files written
        int absents = 0; // documents whose type has no layout yet
        int fait = 0;    // documents gone through, for the bar
        bool arret = false;
        QElapsedTimer affiche; // since the waiting window was last repainted
        Lectures* lectures = nullptr;
    };

    void FormShow();
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void LstClientCheckboxClick(QTreeWidgetItem* item);
    void tailler(bool liste);
    QStringList clientsChoisis() const;
    void genererClient(const QString& cliCode, const PeriodeLot& periode, AttenteGuard& attente,
                       Bilan& bilan);
    // The document under way and the bar, repainted at most ten times a second (a repaint per
    // document would cost a batch a tenth of its time).
    void afficher(AttenteGuard& attente, Bilan& bilan, const QString& texte);
    // After a document: the button "Annuler" of the waiting window heard.
    void suivant(AttenteGuard& attente, Bilan& bilan);

    TMdBaseFactDev& central_;
    TDonneesLot* donnees_;
    bool enCours_ = false;
    bool montre_ = false;
};

// The one window while it is open (the form opener's global reference).
inline QPointer<TFrmSelImpressionFactures> FrmSelImpressionFactures;

// Registers the opener of the window, TFrmSelImpressionFactures, on the central module.
void InstallerImpressionFactures();
