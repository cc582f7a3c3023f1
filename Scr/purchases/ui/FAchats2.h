#pragma once
#include "common/core/ServicesDocuments.h"
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>
#include <functional>

class ActionsListe;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TFrmAjoutModAchat;
class TMdAchat;
class TPlannerDatePicker;

// "Dépenses (achats)": the expenses over a date range with the receipts recorded under an
// expense type, their total with the initial expenses of the range; expenses created, modified,
// duplicated, ticked and deleted; the statistics and the printed purchase book.
class TFrmAchats2 : public TForm {
    Q_OBJECT
public:
    explicit TFrmAchats2(QWidget* parent = nullptr);
    ~TFrmAchats2() override;

    TMdAchat* MdAchat() const { return md_; }

    QLabel* LblEntite;
    QComboBox* EdEntite;
    TPlannerDatePicker* EdDateDebut;
    TPlannerDatePicker* EdDateFin;
    TAdvEdit* EdRecherche;
    QPushButton* BtnRechercher;
    QTableView* GrdAchats;
    QLabel* LblTotal;
    QLabel* LblMontantInit;
    QPushButton* BtnSupprimer;
    QPushButton* BtnStatAchat;
    QPushButton* BtnNumeriser;
    QPushButton* BtnAjouterDoc;
    QPushButton* BtnVisuDoc;
    QPushButton* BtnPointe;
    QPushButton* BtnImprimer;
    BoutonsNavigation Navigation;
    QPushButton* BtnCreer;
    QPushButton* BtnModifier;
    QPushButton* BtnDupliquer;
    QPushButton* BtnFermer;
    QAction* ActCreer;
    QAction* ActModifier;
    QAction* ActSupprimer;

    void BtnRechercherClick();
    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();
    void BtnDupliquerClick();
    void BtnPointeClick();
    void BtnStatAchatClick();
    void BtnImprimerClick();
    void BtnNumeriserClick();
    void BtnAjouterDocClick();
    void BtnVisuDocClick();
    void ChargerDepenses();
    void MajBoutons();
    void EtatNavigation();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void ouvrirSaisie(bool creation);
    // The current expense as the record of its attachments.
    RattachementDocument rattachement() const;
    // One of the attachment windows on the current expense, then the list again on it.
    void documents(const std::function<void(const RattachementDocument&)>& fenetre);
    ActionsListe* actions_ = nullptr;
    TMdAchat* md_;
    QPointer<TFrmAjoutModAchat> FrmAjoutModAchat;
};
