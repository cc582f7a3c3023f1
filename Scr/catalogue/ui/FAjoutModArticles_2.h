#pragma once
#include "catalogue/core/MArticles.h"
#include "common/ui/Form.h"

#include <QPointer>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAdvEdit;
class TDBAdvEdit;
class TEditeurDesignation;
class TRadioGroup;
class TSDBLookupComboBox;

// "Article / Prestation": creates or modifies the current article of the module's TblArticles,
// which the caller has put in insert or edit state, with its tariffs, supplier, stock settings,
// picture, personal-services settings and family. It writes nothing itself: "Enregistrer" posts
// the article, whose checks and save are the data module's.
class TFrmAjoutModArticles_2 : public TForm, public TEditeurArticle {
    Q_OBJECT
public:
    // mode 1 creation, 0 modification; a supplier code and an article type to impose (empty:
    // none): a supplier order's line imposes "Biens" and its supplier.
    TFrmAjoutModArticles_2(TMdArticles& md, QWidget* parent = nullptr, int mode = 1,
                           const QString& fouImpose = QString(), const QString& typeImpose = QString());
    ~TFrmAjoutModArticles_2() override;

    // TEditeurArticle
    QString CodeSaisi() const override;
    double QuantiteStockInitiale() const override;
    int UniteSAPInitiale() const override { return FUniteSAPInitiale; }
    void MontrerControle(const QString& page, const QString& controle) override;
    void AnnulerResultatModal() override { setResult(0); }
    void ActualiserControles() override;
    void ActualiserTarifs() override;
    void ActiverActiviteSAP(bool actif) override;

    // Pages and navigation.
    QTreeWidget* TvMenu;
    QStackedWidget* AdvPrincipale;
    QWidget* PageGeneral;
    QWidget* PageTarifs;
    QWidget* PageFournisseur;
    QWidget* PageStock;
    QWidget* PageImage;
    QWidget* PageServPers;
    QWidget* PageFamille;

    // General page.
    QLineEdit* EdCodeArticle;
    TDBAdvEdit* EdLibCourt;
    TEditeurDesignation* EdDesignation;
    TSDBLookupComboBox* CbTypeArt;
    TSDBLookupComboBox* CbEcoPart;
    TSDBLookupComboBox* CbUnite;
    QToolButton* BtnAjoutUnite;
    QLabel* LblPrixAchat;
    QLabel* LblEuro;
    TDBAdvEdit* EdPrixAchat;
    TDBAdvEdit* EdLienWeb;
    QCheckBox* ChkFacturable;
    QCheckBox* ChkActif;

    // Tariffs page.
    QTableView* GrdTarifs;
    QPushButton* BtnCreerTarif;
    QPushButton* BtnModifierTarif;
    QPushButton* BtnSupprimerTarif;
    QPushButton* BtnFirst;
    QPushButton* BtnPrec;
    QPushButton* BtnSuiv;
    QPushButton* BtnLast;

    // Supplier page.
    TSDBLookupComboBox* CbFournisseur;
    QToolButton* BtnAjoutFournisseur;
    TDBAdvEdit* EdRefFournisseur;

    // Stock page.
    QLabel* LblAvertStock;
    QCheckBox* ChkGestionStock;
    QCheckBox* ChkAlerteStock;
    QLabel* LblStockLimite;
    TDBAdvEdit* EdStockLimite;
    QLabel* LblQteInit;
    TAdvEdit* EdQteInit;

    // Picture page.
    QLabel* ImgArticle;
    QPushButton* BtnChargerImage;
    QPushButton* BtnSupprimerImage;

    // Personal-services page.
    QLabel* LblAvertSAP;
    QCheckBox* ChkServPers;
    QLabel* LblIntervenant;
    TSDBLookupComboBox* CbIntervenant;
    QToolButton* BtnAjoutIntervenant;
    QLabel* LblUniteSAP;
    TRadioGroup* RgUniteSAP;
    QLabel* LblNbHeures;
    TDBAdvEdit* EdNbHeuresForfait;
    QCheckBox* ChkSapApiTiers;
    QLabel* LblCodeNature;
    TDBAdvEdit* EdCodeNature;
    QToolButton* BtnAideNature;
    QLabel* LblCodeActivite;
    TDBAdvEdit* EdCodeActivite;
    QToolButton* BtnAideActivite;
    QCheckBox* ChkDescriptionSAP;

    // Family page.
    TSDBLookupComboBox* CbFamille;
    QToolButton* BtnAjoutFamille;
    TSDBLookupComboBox* CbSousFamille;
    QToolButton* BtnAjoutSousFamille;

    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;

    // Handlers.
    void FormShow();
    void TvMenuClick(QTreeWidgetItem* noeud);
    void AfficherPage(int index);
    void AfficherLibellePrix();
    void AfficherTarifs();
    void AfficherStock();
    void AfficherServicesPersonne();
    void AfficherImage();
    void ChargerSousFamilles();
    void EtatBoutonsTarif();
    void EtatNavigation();
    void BtnCreerTarifClick();
    void BtnModifierTarifClick();
    void BtnSupprimerTarifClick();
    void ChkGestionStockClick();
    void ChkAlerteStockClick();
    void ChkServPersClick();
    void RgUniteSAPClick(int index);
    void ChkSapApiTiersClick();
    void BtnAjoutUniteClick();
    void BtnAjoutFamilleClick();
    void BtnAjoutSousFamilleClick();
    void BtnAjoutFournisseurClick();
    void BtnAjoutIntervenantClick();
    void BtnAideNatureClick();
    void BtnAideActiviteClick();
    void BtnChargerImageClick();
    void BtnSupprimerImageClick();
    void InsererImageDesignation();
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

    // The picture file chosen by "Charger" and the designation's picture dialog (tests replace it).
    std::function<QString(const QString& titre)> ChoisirFichierImage;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMdArticles* md_; // the article module the editor works on, given by its opener
    QWidget* ConstruirePageGeneral();
    QWidget* ConstruirePageTarifs();
    QWidget* ConstruirePageFournisseur();
    QWidget* ConstruirePageStock();
    QWidget* ConstruirePageImage();
    QWidget* ConstruirePageServPers();
    QWidget* ConstruirePageFamille();
    void OrdreTabulation();
    void AppliquerReglesType(bool apresDefilement);
    void ReglesServicesPersonne();
    void ActiverStock(bool actif);
    void ActiverServPers(bool actif);
    void ReglerTypeParActivite();
    void OuvrirFenetreTarif();
    void AjoutReference(const QString& fenetre, TSDBLookupComboBox* liste);
    void AfficherFichierImage();
    TField& Champ(const QString& nom) const;
    void Editer() const;
    bool EnSaisie() const;
    // Drops the article's pending changes; the article query is reopened on its code afterwards
    // when `repositionner`.
    void AbandonnerSaisie(bool repositionner);

    int FMode;
    QString FFouImpose;
    QString FTypeImpose;
    int FUniteSAPInitiale = 0;
    bool FImageACharger = true;
    bool FFermetureTraitee = false;
};

// The open article editor, while there is one.
extern QPointer<TFrmAjoutModArticles_2> FrmAjoutModArticles_2;
