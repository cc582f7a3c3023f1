#pragma once
#include "common/core/ServicesDocuments.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Form.h"

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TMdContrats;
struct BoutonsNavigation;

// "Contrats": every subscription contract with its searches and entity filter, and the commands
// on the selected one: validate it (and invoice its first term), invoice a term, close it with an
// end date, delete, copy or renumber it, change its client, list its invoices. The buttons follow
// the contract's state; its print and mail follow the contract's layout being installed. The
// contract editor and the contract's documents are not there yet: their buttons stay disabled.
class TFrmListeContrats : public TForm {
    Q_OBJECT
public:
    explicit TFrmListeContrats(QWidget* parent = nullptr);
    ~TFrmListeContrats() override;
    TMdContrats* Module() const { return md_; }

    TAdvEdit* EdRechNum = nullptr;
    TAdvEdit* EdRechRaisoc = nullptr;
    TAdvEdit* EdRechRef = nullptr;
    QLabel* LblEntite = nullptr;
    QComboBox* EdEntite = nullptr;
    QTableView* GrdContrats = nullptr;
    QPushButton *BtnCreer, *BtnModifier, *BtnVisualiser, *BtnSupprimer, *BtnConfirmer, *BtnFacturer,
        *BtnCloturer, *BtnModifNum, *BtnModifClient, *BtnFactAssociees, *BtnDupliquer, *BtnImprimer,
        *BtnEnvoiMail, *BtnNumeriser, *BtnRattacher, *BtnVisuDoc, *BtnFermer;

    void FiltrerContrats();
    void MajBoutons();
    void BtnConfirmerClick();
    void BtnFacturerClick();
    void BtnCloturerClick();
    void ActSupprimerExecute();
    void ActDupliquerExecute();
    void BtnModifNumClick();
    void BtnModifClientClick();
    void BtnFactAssocieesClick();
    void BtnImprimerClick();
    void BtnEnvoiMailClick();
    void BtnNumeriserClick();
    void BtnRattacherClick();
    void BtnVisuDocClick();
    void ActCreerExecute();
    void ActModifierExecute();
    void ActVisualiserExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The editor on the contract, in its mode; the list read again on the contract it leaves.
    void OuvrirEditeur(const QString& numero, int mode);
    // The current contract as its outputs and its attachments know it.
    TDocumentApercu DocumentCourant() const;
    RattachementDocument RattachementCourant() const;
    TMdContrats* md_;
    std::unique_ptr<BoutonsNavigation> navigation_;
    bool montree_ = false;
};
