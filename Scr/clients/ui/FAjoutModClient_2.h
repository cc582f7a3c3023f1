#pragma once
#include "clients/core/MClient.h"
#include "common/ui/AdresseRecherche.h"
#include "common/ui/Form.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QTextEdit;
class QToolButton;
class TDataSet;
class TDataSource;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdClient;
class TRadioGroup;
class TSDBLookupComboBox;
class TSDBText;

// "Fiche Client": creates or modifies one client with everything attached to it, on the client
// data module of the list window, which its opener passes and which the list puts in insert ("Créer") or edit
// ("Modifier") state before opening the card. The pages have no tabs: the side list LstMenu
// chooses them. The save posts the satellite rows and last the client row, whose post writes
// everything in one transaction.
class TFrmAjoutModClient_2 : public TForm, public ICarteClient {
    Q_OBJECT
public:
    explicit TFrmAjoutModClient_2(TMdClient& md, QWidget* parent = nullptr);
    ~TFrmAjoutModClient_2() override;

    // The four navigation buttons of one grid.
    struct Navigation {
        QPushButton* premier = nullptr;
        QPushButton* precedent = nullptr;
        QPushButton* suivant = nullptr;
        QPushButton* dernier = nullptr;
    };

    // Side list and pages.
    QListWidget* LstMenu;
    QStackedWidget* PcPages;
    QWidget* AdvGeneral;
    QWidget* AdvAdresseFact;
    QWidget* AdvAdrLivraison;
    QWidget* AdvComplements;
    QWidget* AdvContact;
    QWidget* AdvCliSAP;
    QWidget* AdvHistorique;
    QWidget* AdvSuiviAss;
    QWidget* AdvNotes;
    QWidget* AdvDocuments;
    QWidget* AdvFidelite;

    // "Adresse": identity and head office.
    TSDBText* DBTCodeClient;
    TSDBLookupComboBox* EdCatJur;
    QToolButton* BtnAjoutCatJur;
    TRadioGroup* RgCivilite;
    TSDBLookupComboBox* EdProspect;
    QLabel* LblSolde;
    TDBAdvEdit* EdSiret;
    TDBAdvEdit* EdTVAIntra;
    QToolButton* BtnAideSiret;
    TSDBLookupComboBox* EdOrigine;
    QToolButton* BtnAjoutOrigine;
    TDBAdvEdit* EdAnneeCreation;
    QCheckBox* CbxActif;
    TDBAdvEdit* EdRaisoc;
    TDBAdvEdit* EdAdresseLig1;
    TDBAdvEdit* EdAdresseLig2;
    TDBAdvEdit* EdLieuDit;
    TDBAdvEdit* EdBP;
    TDBAdvEdit* EdCodePostal;
    QComboBox* EdListCP;
    TDBAdvEdit* EdVille;
    QComboBox* EdListVille;
    TSDBLookupComboBox* EdPays;
    QCheckBox* CbxAdrInconnue;
    QCheckBox* CbxForcerCP;
    TSDBText* DBTKms;
    TSDBText* DBTTempsTrajet;

    // "Adr. Facturation".
    TRadioGroup* RgAdrFact;
    TDBAdvEdit* EdCliAdrFact1;
    TDBAdvEdit* EdCliAdrFact2;
    TDBAdvEdit* EdLieuDitFact;
    TDBAdvEdit* EdBPFact;
    TDBAdvEdit* EdCPFact;
    QComboBox* EdListCPFact;
    TDBAdvEdit* EdVilleFact;
    QComboBox* EdListVilleFact;
    TSDBLookupComboBox* EdPaysFact;
    QCheckBox* CbxForcerCPFact;

    // "Adr. livraison".
    TRadioGroup* RgAdrLiv;
    TDBAdvEdit* EdCliAdrLiv1;
    TDBAdvEdit* EdCliAdrLiv2;
    TDBAdvEdit* EdLieuDitLiv;
    TDBAdvEdit* EdBPLiv;
    TDBAdvEdit* EdCPLiv;
    QComboBox* EdListCPLiv;
    TDBAdvEdit* EdVilleLiv;
    QComboBox* EdListVilleLiv;
    TSDBLookupComboBox* EdPaysLiv;
    QCheckBox* CbxForcerCPLiv;

    // "Compléments".
    TDBAdvEdit* EdSiteWeb;
    TDBAdvEdit* EdActivite;
    TDBAdvEdit* EdCliPRefTel;
    TDBAdvEdit* EdCliTel;
    TDBAdvEdit* EdPrefPort;
    TDBAdvEdit* EdCliPort;
    TDBAdvEdit* EdCliPRefFax;
    TDBAdvEdit* EdCliFax;
    TDBAdvEdit* EdRemise;
    TSDBLookupComboBox* EdModePaiement;
    QToolButton* BtnAjoutModePaiement;
    QCheckBox* CbxPrgFidelite;

    // "Contacts".
    QTableView* GrdContacts;
    QPushButton* BtnCreerContact;
    QPushButton* BtnModifierContact;
    QPushButton* BtnSupprimerContact;
    Navigation NavContacts;

    // "Service à la Personne".
    QCheckBox* CbxSAPActif;
    QLabel* LblIdUrssaf;
    TRadioGroup* CbxCivilite;
    TDBAdvEdit* EdSAPNomNiass;
    TDBAdvEdit* EdSAPNomUsage;
    TDBAdvEdit* EdSAPPrenoms;
    TDBPlannerDatePicker* EdSAPDateNaiss;
    TDBAdvEdit* EdSAPPaysNaiss;
    QToolButton* BtnSAPPaysNaiss;
    QLabel* LblSAPCommuneNaiss;
    TDBAdvEdit* EdSAPCommuneNaiss;
    QToolButton* BtnSAPCommuneNaiss;
    TDBAdvEdit* EdSAPTelPort;
    TDBAdvEdit* EdSAPMail;
    TDBAdvEdit* EdSAPNumVoie;
    TSDBLookupComboBox* EdSAPLettreVoie;
    TSDBLookupComboBox* EdSAPTypeVoie;
    TDBAdvEdit* EdSAPLibelleVoie;
    TDBAdvEdit* EdSAPComplement;
    TDBAdvEdit* EdSAPLieuDit;
    TDBAdvEdit* EdSAPCP;
    QComboBox* EdSAPListCP;
    TDBAdvEdit* EdSAPCommune;
    QComboBox* EdSAPListCommune;
    TSDBText* DBTStatutDP;
    TSDBText* DBTDateDP;
    TSDBText* DBTStatutCodeDP;
    TSDBText* DBTStatutMessageDP;

    // "Historique".
    QWidget* PnlTableauBord;
    QLabel* LblPeriode;
    QLabel* LblDateDeb;
    QLabel* LblAu;
    QLabel* LblDateFin;
    QLabel* LblTitreImpayes;
    QTableView* GrdHistorique;
    QLabel* LblSoldeHisto;
    QPushButton* BtnImprimerHisto;
    QPushButton* BtnHistoPeriode;
    QPushButton* BtnApercu;
    Navigation NavHistorique;

    // "Suivi / Assistance".
    QTableView* GrdSuivis;
    QPushButton* BtnCreerSuivi;
    QPushButton* BtnModifierSuivi;
    QPushButton* BtnSupprimerSuivi;
    Navigation NavSuivis;

    // "Notes".
    TSDBText* DBTDateCreatNote;
    TSDBText* DBTDateModNote;
    TDBPlannerDatePicker* EdDateEcheance;
    QCheckBox* CbxRappel;
    QWidget* PnlMiseEnForme;
    QToolButton* BtnGras;
    QToolButton* BtnItalique;
    QToolButton* BtnSouligne;
    QToolButton* BtnAlignGauche;
    QToolButton* BtnAlignCentre;
    QToolButton* BtnAlignDroite;
    QToolButton* BtnAlignJustifie;
    QToolButton* BtnPuces;
    QToolButton* BtnCouleurTexte;
    QToolButton* BtnImage;
    QFontComboBox* CbxPolice;
    QComboBox* CbxTaille;
    QTextEdit* EdNote;
    QPushButton* BtnImprimerNote;

    // "Documents".
    TDBAdvEdit* EdRechTypeDoc;
    TDBAdvEdit* EdRechLibelleDoc;
    QTableView* GrdDocuments;
    QPushButton* BtnVisualiser;
    QPushButton* BtnNumeriser;
    QPushButton* BtnRattacher;
    QPushButton* BtnSupprimerDoc;
    Navigation NavDocuments;

    // "Programme fidelité".
    QLabel* LblFactTotal;
    QLabel* LblPointsTotal;
    QLabel* LblMontantTotal;
    QLabel* LblFactDroits;
    QLabel* LblPointsDroits;
    QLabel* LblMontantDroits;
    QTableView* GrdFidelite;
    Navigation NavFidelite;

    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;

    // The history period of the page "Historique" and the balance it last gave.
    QDateTime FDateDebHisto;
    QDateTime FDateFinHisto;
    bool FImpayesSeuls = false;
    double FSoldeHisto = 0;
    // The designed text of the documents query, the template of every documents search.
    QString FSqlDocuments;
    // The last action on the follow-ups was a creation.
    bool FModeSuiviCreation = false;

    // Postcode and town resolved from the reference (a single match or a choice in a list), per
    // block.
    bool FCPSiegeResolu = false;
    bool FCPLivResolu = false;
    bool FCPFactResolu = false;
    bool FCPSAPResolu = false;

    // Entry steps of the pages.
    void AfficherHistorique();
    void ChargerNote();
    void ChargerFidelite();
    void ChargerPageSAP();
    void ActiverSaisieSAP(bool actif);
    void FiltrerDocuments();

    // Shows a page and focuses one of its controls, by their component names (the entry checks).
    void MontrerControle(const QString& page, const QString& controle) override;
    int CiviliteSAP() const override;
    void ActiverCommuneNaissance(bool actif) override;

    // The client list's buttons follow a saved client.
    void ActualiserBoutonsContacts();
    void ActualiserBoutonsSuivis();
    void ActualiserBoutonsFidelite();

public slots:
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Construction, one routine per page (each in the file of its page).
    void construire();
    QWidget* pageAdresse();
    QWidget* pageAdresseFact();
    QWidget* pageAdresseLivraison();
    QWidget* pageComplements();
    QWidget* pageContacts();
    QWidget* pageSAP();
    QWidget* pageHistorique();
    QWidget* pageSuivis();
    QWidget* pageNotes();
    QWidget* pageDocuments();
    QWidget* pageFidelite();
    Navigation barreNavigation(QWidget* parent, const char* suffixe,
                               TDataSet* (TFrmAjoutModClient_2::*liste)() const);
    void actualiserNavigation(const Navigation& n, TDataSet* ds) const;
    void relierAdresses();
    void relierPages();
    void relierSAP();
    void construireRecherchesCP();
    void rendreRecherchesCP();
    void ChargerNoteAffichage();
    void LienSaisi();
    bool filtreNote(QObject* objet, QEvent* e);
    void relierHistorique();
    void BtnImprimerHistoClick();
    void BtnApercuClick();
    void ActualiserBoutonsHistorique(bool historique);
    void ordreTabulation();

    void FormCreate();
    void FormShow();
    void LstMenuChange(int index);
    void PcPagesChange();
    void AfficherSolde();
    void AppliquerChoixAdresse(bool facturation, int index);
    void CbxAdrInconnueClick();
    void ActiverAdresseSiege(bool actif);
    void CbxForcerClick(AdresseRecherche& a, QCheckBox* force);
    void BtnAideSiretClick();
    void BtnAjoutModePaiementClick();
    void BtnCreerContactClick();
    void BtnModifierContactClick();
    void BtnSupprimerContactClick();
    void BtnSAPPaysNaissClick();
    void BtnSAPCommuneNaissClick();
    void CbxSAPActifClick();
    void CbxCiviliteClick(int index);
    void BtnHistoPeriodeClick();
    void AfficherPeriode();
    bool calculerHistorique();
    void BtnVisualiserClick();
    void BtnSupprimerDocClick();
    void ActualiserBoutonsDocuments();
    void CbxRappelClick();
    void ActiverMiseEnForme(bool actif);
    void BtnImageClick();
    void AppliquerTaille();
    void ajusterTaille();
    void annulerSaisies();
    bool enregistrer();

    TDataSet* contacts() const;
    TDataSet* suivis() const;
    TDataSet* documents() const;
    TDataSet* fidelite() const;
    TDataSet* factClient() const;

    TMdClient* md_ = nullptr;
    TDataSource* dsClient_;
    TDataSource* dsSiege_;
    TDataSource* dsAdr_;
    TDataSource* dsAdrFact_;
    TDataSource* dsTel_;
    TDataSource* dsContacts_;
    TDataSource* dsSAP_;
    TDataSource* dsNote_;
    TDataSource* dsSuivis_;
    TDataSource* dsDocuments_;
    TDataSource* dsFidelite_;
    TDataSource* dsFactClient_;
    TDataSource* dsCatJur_;
    TDataSource* dsProspect_;
    TDataSource* dsOrigine_;
    TDataSource* dsPays_;
    TDataSource* dsTypePaiement_;
    TDataSource* dsLettreVoie_;
    TDataSource* dsTypeVoie_;
    TDataSource* dsListeVille_;
    TDataSource* dsCodePostaux_;
    QStringList sqlCP_; // the module's postcode queries as designed, given back at the end
    RequetesCodesPostaux recherchesCP_;
    AdresseRecherche adrSiege_;
    AdresseRecherche adrLiv_;
    AdresseRecherche adrFact_;
    AdresseRecherche adrSAP_;
    bool affichage_ = false;
    bool construit_ = false; // the window-wide filter sees events before the controls exist
    bool enregistre_ = false;
};

// The one open client card (cleared when it closes).
extern QPointer<TFrmAjoutModClient_2> FrmAjoutModClient_2;
