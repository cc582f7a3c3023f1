/*
 * Puts a tabbed settings window behind the small IFenetreOptions interface, so that the data
 * module deals with the window without knowing its widgets. Etat hands out the window's state by
 * value, ActiverControle reaches a control by its name and AfficherActivite redraws from the
 * record, while the window keeps a pointer to the module in md_. Each page has its own private
 * builder returning a QWidget*. Edits meet in shared members: the folder copies, the address
 * helper and the pick-list flag. TForm has to stay the first base, because Qt's moc requires the
 * QObject branch to come first.
 */
#pragma once
#include "common/ui/AdresseRecherche.h"
#include "common/ui/Form.h"
#include "settings/core/FenetreParametrage.h"

#include <array>

// Forward declarations are enough for these types, since the class holds pointers to them.
// AdresseRecherche is a member by value and TForm is a base class, so both need their full
// definition through an include.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdOptions;
class TRadioGroup;
class TSDBText;

// "Options / Paramétrage": the older settings window, behind a menu entry that stays hidden. It
// edits through its data module TMdOptions the company's identity and activity, the numbering,
// footers and colours of the documents, the client codes, the general options, the password,
// the backups and the document folders; its save is the module's.
class TFrmOptions : public TForm, public IFenetreOptions {
    Q_OBJECT
public:
    explicit TFrmOptions(QWidget* parent = nullptr);
    ~TFrmOptions() override;

    // Hands out the window's own pointer, which is null until the constructor has set it. It gives
    // no ownership to the caller.
    TMdOptions* MdOptions() const { return md_; }

    // What the module reads and asks of the window.
    EtatFenetreOptions Etat() const override;
    // The control is named by a string, so renaming a widget's object name also means changing the
    // names its callers pass.
    void ActiverControle(const QString& nom, bool actif) override;
    // Draws the activity groups from the company record (on the "Coordonnées" page only).
    void AfficherActivite() override;

    // Pages.
    QTabWidget* AdVOfficePager1;
    // The public widget pointers from here down have no initialiser, unlike md_. Each one must be
    // assigned while the pages are built, before any handler, event or call from the module reads
    // it.
    QTabWidget* AdvParamFactDev;
    QTabWidget* AdvOptions;
    QWidget* AdvOfficePage1;
    QWidget* AdvOfficePage2;
    QWidget* AdvPageChemins;
    QWidget* AdvCoordonnees;
    QWidget* AdvLogoCouleur;
    QWidget* AdvDevis;
    QWidget* AdvFactures;
    QWidget* AdvAcompte;
    QWidget* AdvClient;
    QWidget* AdvGeneral;
    QWidget* AdvSauvegarde;

    // "Coordonnées".
    TDBAdvEdit* EdRaisoc;
    TDBAdvEdit* EdEntAdr1;
    TDBAdvEdit* DBAdvEdit2;
    TDBAdvEdit* DBAdvEdit3;
    TDBAdvEdit* DBAdvEdit4;
    TDBAdvEdit* EdEntCP;
    QComboBox* EdListCP;
    TDBAdvEdit* EdEntVille;
    QComboBox* EdListVille;
    TDBAdvEdit* EdCliPRefTel;
    TDBAdvEdit* EdEntTel;
    TDBAdvEdit* EdEntPrefPort;
    TDBAdvEdit* EdEntPort;
    TDBAdvEdit* EdCliPRefFax;
    TDBAdvEdit* EdCliFax;
    TDBAdvEdit* EdEntMail;
    TDBAdvEdit* EdSiteWeb;
    QCheckBox* CbxEnCoursImmat;
    TDBAdvEdit* EdSIRET;
    QToolButton* AdvToolButton1;
    TDBAdvEdit* EdSiren;
    TDBAdvEdit* EdNAF;
    QToolButton* BtnAide;
    TSDBText* DBText1;
    QCheckBox* DBAdvOfficeCheckBox1;
    QCheckBox* DBAdvOfficeCheckBox13;
    QCheckBox* DBAdvOfficeCheckBox14;
    TDBPlannerDatePicker* EdDateDebAct;
    QCheckBox* CbxACCRE;
    QCheckBox* CbxPrevLib;
    QCheckBox* CbxEntDom;
    TRadioGroup* RGEntCaisse;
    QWidget* GBRSI;
    QCheckBox* CbxRSIBiens;
    QCheckBox* CbxRSIServ;
    QCheckBox* CbxRSIAL;
    QWidget* GBCIPAV;
    QCheckBox* CbxCIPAVBiens;
    QCheckBox* CbxCIPAVAL;
    TRadioGroup* RGCIPAVActivitePrinc;
    QCheckBox* CbxEntCAPE;
    TDBAdvEdit* EdEntCAPERaisoc;
    TDBAdvEdit* EdEntCAPESiege;
    TDBPlannerDatePicker* EdDateFinCAPE;

    // "Logo & Couleurs ".
    QLabel* AdvPicture;
    QPushButton* BtnCharger;
    QPushButton* BtnSupprimer;
    TRadioGroup* RGCouleurFA;
    TRadioGroup* RgCouleurDV;
    TRadioGroup* RgCouleurAC;
    TRadioGroup* RgCouleurAV;
    TRadioGroup* RgCouleurAA;
    TRadioGroup* RGCouleurBC;
    TRadioGroup* RGCouleurBCFour;

    // "Devis & BdC", "Factures", "Acomptes".
    TRadioGroup* RgPrefDevis;
    TDBAdvEdit* EdNbJoursValidDevis;
    QTextEdit* DBRichEdit1;
    TDBAdvEdit* DBAdvEdit5;
    TRadioGroup* RgPrefBdC;
    TDBAdvEdit* DBAdvEdit6;
    QTextEdit* DBRichEdit3;
    TRadioGroup* RgPrefBdcFour;
    TDBAdvEdit* DBAdvEdit19;
    TDBAdvEdit* DBAdvEdit20;
    TDBAdvEdit* DBAdvEdit21;
    QTextEdit* DBRichEdit2;
    TRadioGroup* RgPrefixeFacture;
    TRadioGroup* RgPrefixeFactureAV;
    QCheckBox* CbxAppAlerteFact;
    QCheckBox* CbxEcoPart;
    QCheckBox* CbxEscompte;
    QCheckBox* CbxAppFraisPort;
    QCheckBox* CbxFraisDossier;
    QCheckBox* CbxSousTotFact;
    TDBAdvEdit* EdRemise;
    TRadioGroup* RgPrefixeFactureD;
    TRadioGroup* RgPrefixeAA;

    // "Clients".
    QCheckBox* CbxPrefCli;
    TDBAdvEdit* EdPrefCodCli;
    TRadioGroup* RgPrefCli;
    TDBAdvEdit* DBAdvEdit1;

    // "Général", "Sauvegarde".
    QCheckBox* CbxAppBulleAide;
    QCheckBox* CbxEpureNoteAuto;
    QCheckBox* CbxOpeConfSupp;
    QCheckBox* CbxAppCreatCliAuto;
    QCheckBox* CbxViewProspect;
    QCheckBox* CbxAppMdp;
    QLineEdit* EdAncienMdp;
    QLineEdit* EdNewMdp;
    QLineEdit* EdConfMdp;
    TRadioGroup* RGVueTab;
    QCheckBox* CbxSvgAuto;
    QCheckBox* CbxSvgAutoFerme;
    QCheckBox* CbxSvgRappel;
    TDBAdvEdit* EdNbJours;
    TSDBText* LblDateDernSvg;
    TSDBText* LblDateDernRest;
    QLabel* LblChemSauveg;
    QPushButton* HTMLButton7;

    // "Chemins PDF".
    QPushButton* BtnDEvis;
    QPushButton* HTMLButton1;
    QPushButton* HTMLButton2;
    QPushButton* HTMLButton3;
    QPushButton* HTMLButton4;
    QPushButton* HTMLButton5;
    QPushButton* HTMLButton6;
    QPushButton* HTMLButton8;
    QPushButton* HTMLButton9;
    // The nine labels of this page and LblChemSauveg on the backup page make ten, as many as
    // FCheminsSaisis has entries; the browse buttons add up the same way, nine here and
    // HTMLButton7 there. A further folder therefore needs a button, a label and a larger array
    // together.
    QLabel* LblChemDevis;
    QLabel* LblChemFacture;
    QLabel* LblChemAvoir;
    QLabel* LblChemAcompte;
    QLabel* LblChemAAcompte;
    QLabel* LblChemResultat;
    QLabel* LblChemContact;
    QLabel* LblChemBdc;
    QLabel* LblChemBdCFour;

    QPushButton* BtnEnregistrer;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;

    // The window's working copies of the ten document folders (quotes, invoices, credit notes,
    // deposit invoices, deposit credit notes, results, contacts, backups, customer orders,
    // supplier orders), written by the save.
    std::array<QString, 10> FCheminsSaisis;
    // The postcode or the town was taken from a pick list.
    bool FChoixListeSiege = false;
    // Held by value, so it lives exactly as long as the window and needs no deletion.
    AdresseRecherche adrSiege_;

public slots:
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;
    // By Qt's rule, returning true stops the event before it reaches the object and false lets it
    // through, so events that are merely observed must not return true.
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void construirePages();
    QWidget* pageCoordonnees();
    QWidget* pageLogoCouleurs();
    QWidget* pageDevis();
    QWidget* pageFactures();
    QWidget* pageAcomptes();
    QWidget* pageClients();
    QWidget* pageGeneral();
    QWidget* pageSauvegarde();
    QWidget* pageChemins();
    void relier();

    void FormShow();
    void AdVOfficePager1Change();
    void AdvParamFactDevChange();
    void AdvOptionsChange();
    void rafraichirGeneral();
    void selectionPeriode();
    void afficherChemins();
    // The folder's index and the label to refresh are both arguments, so that one routine can
    // serve several browse buttons. With ten entries in FCheminsSaisis, the valid indexes run from
    // 0 to 9.
    void choisirDossier(int index, QLabel* libelle);
    void chargerLogo();

    // These handlers are ordinary private methods, not slots. They have to be connected by member
    // pointer or lambda from inside the class, because the string form with SLOT() would not find
    // them.
    void RGEntCaisseClick(int index);
    void CbxRSIServClick();
    void CbxRSIALClick();
    void CbxCIPAVALClick();
    void RGCIPAVActivitePrincClick(int index);
    void CbxEntDomClick();
    void CbxACCREClick();
    void CbxPrevLibClick();
    void CbxEnCoursImmatClick();
    void CbxEntCAPEClick();
    void CbxSvgAutoClick();
    void CbxSvgAutoFermeClick();
    void CbxSvgRappelClick();
    void BtnAideClick();
    void BtnChargerClick();
    void BtnSupprimerClick();

    void entrepriseEnEdition();
    QString champ(const char* colonne) const;
    // The QVariant lets one method take text, booleans, numbers and dates alike; the column is
    // given by name, so a misspelt one is not caught when compiling.
    void ecrire(const char* colonne, const QVariant& valeur);
    void activerSSI(bool actif);

    TMdOptions* md_ = nullptr;
    bool affichageEnCours_ = false;
};
