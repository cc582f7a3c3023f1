#pragma once
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/urssaf/DemandesPaiement.h"
#include "companion/ui/FListeDetail.h"
#include "companion/ui/urssaf/FDdeLstFacturesSP.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TClientUrssaf;
class TDBAdvEdit;
class TModuleUrssafBase;
class TSDBText;

// "Transmettre vos demandes de paiement": the stored payment requests, one line per invoice,
// with their filters; a request created, modified or shown on the detail page (ten invoice rows);
// deleted while the URSSAF holds none of its invoices; sent to the URSSAF, the selected one or
// all those not sent; and the URSSAF's answers about an invoice on the history page.
namespace sap {
class TFrmDdePaiement : public TFrmListeDetail {
    Q_OBJECT
public:
    explicit TFrmDdePaiement(QWidget* parent = nullptr);
    ~TFrmDdePaiement() override;

    TMdDdePaiement& Donnees() const { return *md_; }
    TDemandesPaiement& Regles() const { return *regles_; }
    TClientUrssaf& Client() const { return *client_; }

    // The picker of a client for "CREER" (the eligible clients, SelectClientSAPDDE); nothing when
    // cancelled.
    std::function<std::optional<ClientSAPChoisi>(QWidget* parent)> ChoisirClient;
    // The invoice picker of a row's magnifier: the invoice chosen (its number, client and date).
    std::function<std::optional<FactureDemandeChoisie>(const QString& cliCode, QWidget* parent)>
        ChoisirFacture;

    // The window's fields.
    bool Nouveau_ = false;
    bool WModification = false;
    bool ModeVisu = false;
    int NbLignes = 1;
    QString Cli_Code;
    int _idDemandeModif = 0;

    // The list page.
    QRadioButton* RbTous;
    QRadioButton* RbPayees;
    QRadioButton* RbNonPayees;
    QLineEdit* EdRechClient;
    QLineEdit* EdRechNomNaissance;
    QLineEdit* EdRechPrenoms;
    // The detail page: the client, the ten rows and their buttons.
    TSDBText* LblCliCode;
    TSDBText* LblNomNaissance;
    TSDBText* LblPrenoms;
    TSDBText* LblNomUsage;
    struct Ligne {
        TDBAdvEdit* EdNumFact = nullptr;
        QToolButton* BtnLoupe = nullptr;
        TDBAdvEdit* EdDateFacture = nullptr;
        TDBAdvEdit* EdDateDebEmploi = nullptr;
        TDBAdvEdit* EdDateFinEmploi = nullptr;
        TDBAdvEdit* EdMontant = nullptr;
        TDBAdvEdit* EdAcptVerse = nullptr;
        TDBAdvEdit* EdStatut = nullptr;
        QToolButton* BtnSupprimerLigne = nullptr;
        std::array<QWidget*, 9> Controles() const;
    };
    std::array<Ligne, kEmplacementsDemande> Lignes;
    QPushButton* BtnAddLigne;
    QPushButton* BtnDeleteLigne;
    QPushButton* BtnRafraichir;
    // The history page.
    QWidget* AdvHistorique;
    QTableView* DbgHistorique;
    TSDBText* LblHistoClient;
    TSDBText* LblHistoNomNaissance;
    TSDBText* LblHistoPrenoms;
    TSDBText* DBTStatut;
    TSDBText* DBTLibStatut;
    TSDBText* DBTErrCode;
    TSDBText* DBTErrMessage;
    QPlainTextEdit* MemoErrDescription;
    BoutonsNavigation NavigationHisto;
    QPushButton* BtnRefresh;
    QPushButton* BtnRetourListeHisto;
    QAction* ActEnvoyerDde;
    QAction* ActHistorique;

    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();
    void ActHistoriqueExecute();
    void ActEnvoyerDdeExecute();
    void BtnEnregistrerClick();
    void BtnAnnulerClick() override;
    void BtnRetourListeClick() override;
    void BtnAddLigneClick();
    void BtnDeleteLigneClick();
    void BtnLoupe(int n);
    void SupprimerLigne(int n);
    void BtnRafraichirClick();
    void BtnRefreshClick();
    void Recherche();
    void imgMenuClick() override;
    // The rows of the detail page shown by their use, each enabled by its status.
    void AffichageOuverture();
    void ActiverSelonStatut(int n, int codeStatut);
    ModeDemande Mode() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Titre2(const QString& titre);
    void TabPageChange();
    void CreerPageListe();
    void CreerPageDetail();
    void CreerPageHistorique();
    void Trier(int colonne);
    void EtatBoutons();
    bool PageListe() const;

    TMdDdePaiement* md_;
    std::unique_ptr<TDemandesPaiement> regles_;
    std::unique_ptr<TModuleUrssafBase> module_;
    std::unique_ptr<TClientUrssaf> client_;
    int triColonne_ = -1;
    bool triDescendant_ = true;
    bool montre_ = false;
};
} // namespace sap
