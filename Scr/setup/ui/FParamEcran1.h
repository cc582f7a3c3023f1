#pragma once
#include "common/ui/AdresseRecherche.h"
#include "common/ui/Form.h"
#include "setup/core/MParamEcran.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TRadioGroup;

// The first-run wizard: one modal dialog whose steps are the pages of PcPages (hiding a dialog
// would end its modal loop), each page named after the step's window and giving the dialog its
// caption. A page shown again keeps what was typed; the set-up is written only by step 4's
// "Terminer".
class TFrmParamEcran1 : public TForm, private IEtapeUrssaf {
    Q_OBJECT
public:
    explicit TFrmParamEcran1(QWidget* parent = nullptr);
    ~TFrmParamEcran1() override;

    TMdParamEcran* MdParamEcran() const { return md_; }
    // The page shown (its object name).
    QString EtapeCourante() const;
    // A backup was restored or the set-up was saved.
    bool Restaure() const { return restaure_; }
    // An older edition's data were taken over.
    bool Importe() const { return importe_; }

    QStackedWidget* PcPages;
    QWidget *PageEtape1, *PageEtape2, *PageEtape3, *PageEtape4, *PageEtape6;

    // Step 1
    TDBAdvEdit *EdRaisoc, *EdCliPRefTel, *EdEntTel, *EdCliPRefFax, *EdCliFax, *EdEntPrefPort, *EdEntPort;
    TDBAdvEdit *EdEntMail, *EdSiteWeb, *EdEntAdr1, *EdEntADr2, *EdLieuDit, *EdBoitePostale, *EdEntCP,
        *EdEntVille;
    QComboBox *EdListCP, *EdListVille;
    QGroupBox *GbxAdrSiege, *GbxAdrFact;
    QCheckBox* CbxAdrFacturation;
    TDBAdvEdit *EdEntAdr1Fact, *EdEntAdr2Fact, *EdLieuDitFact, *EdEntBPFact, *EdEntCPFact, *EdEntVilleFact;
    QComboBox *LstEntCPFact, *LstEntVilleFact;
    QLabel *LblAdrFact, *LblLieuDitFact, *LblBPFact, *LBlCPVilleFact;
    QPushButton *BtnSuivant1, *BtnImporterVintra, *BtnImporterAltora, *BtnRestaurer;

    // Step 2
    QCheckBox *CbxEnCoursImmat, *CbxAccre, *CbxCGA, *CbxPrevLib, *CbxEntDOM, *CbxEntMGR, *CbxAlsace,
        *CbxMoselle, *CbxRCS, *CbxRM, *CbxSSI;
    TDBAdvEdit *EdSIRET, *EdSIREN, *EdNAF, *EdNumRCS, *EdNumRM, *EdAnneeRattachementSSI;
    QLabel *lblLibelleNAF, *LblNumRCS, *LblNumRM, *LblAnneeRattachementSSI;
    TDBPlannerDatePicker* EdDateDebAct;
    TRadioGroup *RGEntCaisse, *RGCIPAVActivitePrinc, *RgPeriode;
    QGroupBox *GBRSI, *GBCIPAV;
    QCheckBox *CbxRSIBiens, *CbxRSIServ, *CbxRSIAL, *CbxCIPAVBiens, *CbxCIPAVAL, *CbxProfRglt;
    QPushButton *BtnSuivant2, *BtnPrec2, *Btnaideactivite, *BtnAideSIRET, *BtnAide;

    // Step 3
    QCheckBox *CbxSPAgrSimple, *CbxSPAgrQualite, *CbxConnexionUrssaf, *CbxSPFacturationMensuelle,
        *DBAdvOfficeCheckBox2, *CbxAssociationSAP;
    TDBAdvEdit *EdNumAgrSimple, *EdNumAgrQualite, *EdClientID;
    QLineEdit* EdClientSecret;
    TDBPlannerDatePicker *EdSPDateSimple, *EdSPDateQualite;
    QLabel *Label42, *Label43, *Label1, *Label2, *LblClientID, *LblClientSecret;
    QPushButton *BtnSuivant3, *BtnPrec3;

    // Step 4
    QLabel *AdvPicture, *Label72;
    QPushButton *BtnInsererLogo, *BtnAppliquer, *BtnSuivant4, *BtnPrec4;
    QCheckBox *CbxForcerTailleLogo, *CbxAppMdp, *CbxSvgAuto, *CbxSvgAutoFerme, *CbxSvgRappel, *CbxPU3Dec,
        *CbxPrefCli;
    TDBAdvEdit *EdLogoWidth, *EdLogoHeight, *EdNbJours, *EdPrefCodCli, *DBAdvEdit4;
    QLineEdit *EdNewMdp, *EdConfMdp;
    TRadioGroup* RgPrefCli;

    // Last step
    QLineEdit *EdCodePostal, *EdMail, *EdSecteur;
    QComboBox* CbxTrouve;
    QCheckBox* CbxCGU;
    QLabel *Label5, *HTMLabel1;
    QPushButton* BtnSuivant6;

    // The handlers, named as the steps' windows name them.
    void BtnSuivantClick();  // step 1
    void BtnSuivant2Click(); // step 2
    void BtnSuivant3Click(); // step 3
    void BtnSuivant4Click(); // step 4: the save
    void BtnSuivant6Click(); // the last step: the end of the wizard
    void BtnRestaurerClick();
    void BtnImporterClick(bool altora);
    void BtnInsererLogoClick();
    void BtnAppliquerClick();
    void EdEntCPExit();
    void EdEntVilleExit();
    void EdEntCPFactExit();
    void EdEntVilleFactExit();
    // The logo file chosen in the picture dialog (a seam for the tests); empty: cancelled.
    std::function<QString()> ChoisirLogo;
    // The backup chosen in the file dialog (a seam for the tests); empty: cancelled.
    std::function<QString()> ChoisirSauvegarde;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* construireEtape1();
    QWidget* construireEtape2();
    QWidget* construireEtape3();
    QWidget* construireEtape4();
    QWidget* construireEtape6();
    void afficher(QWidget* page);
    void refuser(const EchecControle& echec);
    bool ProfessionLiberale() const override;
    void ActiverSSI(bool caseSsi, bool annee) override;
    void activerAdresseFacturation(bool actif);
    void rgEntCaisseClick(int index);
    void majEtape3();
    void majEtape4();
    void rendreLogo(const QString& source, int largeur, int hauteur);
    void tailleLogo(int& largeur, int& hauteur) const;
    void ecrire(TDataSet& ds, const char* colonne, const QVariant& v);
    void brancherRecherche(AdresseRecherche& b);
    void rechercheCP(AdresseRecherche& b);
    void rechercheVille(AdresseRecherche& b);

    TMdParamEcran* md_;
    bool etape3_ = false; // the personal-services step was asked for
    bool etape4_ = false; // step 4 was reached
    bool fin_ = false;    // the last step closes the wizard
    bool restaure_ = false;
    bool importe_ = false;
    // The head-office and billing blocks, each with its own look-up flag.
    bool siegeResolu_ = false, factResolu_ = false;
    AdresseRecherche siege_, fact_;
};

extern QPointer<TFrmParamEcran1> FrmParamEcran1;
