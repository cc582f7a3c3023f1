#pragma once
#include "clients/core/MClient.h"
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>
#include <functional>

class ActionsListe;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TAdvEdit;
class TDBAdvEdit;
class TDataSource;
class TEditeurDesignation;
class TMdClient;
class TSDBLookupComboBox;
class TSDBText;

// "Suivi client N°…": the follow-ups of the client current in the client data module, which the
// caller has opened for it (OuvrirSuivis). Each change is written at once.
class TFrmSuiviClient : public TForm {
    Q_OBJECT
public:
    explicit TFrmSuiviClient(TMdClient& md, QWidget* parent = nullptr);
    ~TFrmSuiviClient() override;

    QTableView* GrdSuivis = nullptr;
    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

    void EtatBoutons();
    void BtnCreerClick();
    void BtnModifierClick();
    void BtnSupprimerClick();

private:
    TMdClient* md_;
    ActionsListe* actions_ = nullptr;
    std::function<void()> rafraichirAvant_;
};

// "Ajout / Modification de suivi client": the follow-up the caller put in insert (creation) or
// edit state, its type, status, time spent, summary and rich comment; its print and mailing.
class TFrmAjoutModSuivi : public TForm, public IFenetreClient {
    Q_OBJECT
public:
    TFrmAjoutModSuivi(TMdClient& md, bool creation, QWidget* parent = nullptr);
    ~TFrmAjoutModSuivi() override;

    void MontrerControle(const QString& page, const QString& controle) override;

    TSDBText* DBTxtNumero = nullptr;
    TSDBText* DBTxtDateCreat = nullptr;
    TSDBText* DBTxtDateMod = nullptr;
    TSDBLookupComboBox* CbTypeSuivi = nullptr;
    QToolButton* BtnAjoutTypeSuivi = nullptr;
    TSDBLookupComboBox* CbStatut = nullptr;
    TDBAdvEdit* EdTempsPasse = nullptr;
    TDBAdvEdit* EdResume = nullptr;
    TEditeurDesignation* EdCommentaire = nullptr;
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnEnregistrer = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnImprimerClick();
    void BtnAjoutTypeSuiviClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TMdClient* md_;
    bool creation_;
    TDataSource* dsSuivi_;
    bool montre_ = false;
};

// "Saisir le titre du rapport": the title box, "Valider" (Enter); Escape closes.
class TFrmNomRapport : public TForm {
    Q_OBJECT
public:
    explicit TFrmNomRapport(QWidget* parent = nullptr);

    TAdvEdit* EdTitre = nullptr;
    QPushButton* BtnValider = nullptr;

    void BtnValiderClick();
};

// The title of a report: true with the title typed on "Valider", false otherwise.
bool SaisirTitreRapport(QString& titre, QWidget* parent = nullptr);

// Prints (or previews) the current follow-up of the client data module with a title asked, and
// mails it as a PDF to the client's contacts that receive the invoices when asked.
void ImprimerSuiviClient(QWidget* parent, TMdClient& md);
