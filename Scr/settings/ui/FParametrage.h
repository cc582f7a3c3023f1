#pragma once
#include "common/ui/AdresseRecherche.h"
#include "common/ui/Form.h"
#include "settings/core/FenetreParametrage.h"

#include <QColor>
#include <QPointer>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TDBAdvEdit;
class TMdParametrage;
class TRadioGroup;

// "Paramétrage": the general settings window, a tree of topics and 27 pages edited through the
// data module TMdParametrage, whose posting of the company record is the save.
class TFrmParametrage : public TForm, public IFenetreParametrage {
    Q_OBJECT
public:
    explicit TFrmParametrage(int page = 0, QWidget* parent = nullptr);
    ~TFrmParametrage() override;

    TMdParametrage* MdParametrage() const { return md_; }

    EtatFenetreParametrage Etat() const override;
    void MontrerControle(const QString& page, const QString& controle) override;
    void ActiverControle(const QString& nom, bool actif) override;
    void AfficherActivite() override;

    // The title of each page when it becomes active (empty: the title is kept).
    static QString TitrePage(int page);
    int PageActive() const;
    void ActiverPage(int page);

    // Page refreshes.
    void AfficherTailleLogo();
    void AfficherNumerotation();
    void AfficherCAPE();
    void AfficherConnexionUrssaf();
    void AfficherMotDePasse();
    void AfficherSauvegarde();
    void AfficherEdition();
    void AfficherCheminsPDF();
    void AfficherMultiLingue();
    void AfficherChoixPeriode();
    void AfficherAssurance();
    void AfficherChoixImpression();
    void AfficherParamIK();
    void AfficherFidelite();
    void ActiverFidelite(int regle, bool actif);
    void AfficherMiseEnPage();
    void AfficherMultiEntites();

    // The activity page's exit: stores the code; false (the message shown) when no valid one.
    bool AdvActiviteExit();
    // The entity may be deleted (no document, purchase or schedule names it); says why not.
    bool VerifSuppEntite();

    QTreeWidget* TreeView;
    QStackedWidget* AdvPrincipale;
    QPushButton* BtnFermer;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;

    int FPage;
    std::array<QString, 12> FCheminsSaisis;
    bool FChoixListeSiege = false, FChoixListeFact = false, FChoixListeCAPE = false;
    bool FCreationLangue = false, FCreationEntite = false;
    QString FNomPolice;
    int FTaillePolice = 10;
    bool FMajPolices = false;

    // Activity letter and states of the activity page.
    QString WLettreActivite;
    bool WBiensRSI = false, WServicesRSI = false, WLiberalRSI = false, WBiensCIPAV = false,
         WLiberalCIPAV = false, WDom = false, WProfReglementee = false, WSSI = false;

public slots:
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();
    void TreeViewClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    template <class T> T* C(const char* nom) const { return findChild<T*>(QString::fromLatin1(nom)); }
    void construire();
    void construireArbre();
    void AdvPrincipaleChange(int page);
    void FormShow();
    void entrer(int page);
    // Pages, one builder each.
    QWidget* pageCoord();
    QWidget* pageImmatriculation();
    QWidget* pageComplement();
    QWidget* pageActivite();
    QWidget* pageLogo();
    QWidget* pageNumerotation();
    QWidget* pageMentions(int page);
    QWidget* pageCAPE();
    QWidget* pageSP();
    QWidget* pageMDP();
    QWidget* pageSvgRest();
    QWidget* pageEditionGeneral();
    QWidget* pagePDF();
    QWidget* pageListe(bool entites);
    QWidget* pageDivers();
    QWidget* pageAssurance();
    QWidget* pageImpression();
    QWidget* pageIK();
    QWidget* pageScanner();
    QWidget* pageFidelite();
    QWidget* pagePromotion();
    QWidget* pageMiseEnPage();
    QWidget* pageDivers2();

    // Shared helpers of the pages.
    void ecrire(TDataSet* ds, const char* colonne, const QVariant& valeur);
    void entrepriseEnEdition();
    void activer(std::initializer_list<const char*> noms, bool actif);
    void chaineTabulation(std::initializer_list<const char*> noms);
    void choisirDossier(int index, const char* libelle);
    void ActiverAdrFacturation(bool actif);
    void reglesImmatriculation();
    void ActiverCAPE(bool actif);
    void ActiverAssurance(bool actif);
    void etatsRSI();
    void etapesLogo(int largeur, int hauteur);
    void chargerApercu();
    void couleurChoisie(int type, int index);
    void choixCouleur(int type, int index);
    void etatsListe(bool entites);
    void actionFormat(int quoi);
    QTextEdit* editeurCourant() const;
    void appliquerPolice(const QString& nom, int taille);
    static int hauteurDocument(QTextEdit* editeur);

    TMdParametrage* md_ = nullptr;
    AdresseRecherche adrSiege_, adrFact_, adrCAPE_;
    std::array<std::optional<QColor>, 7> couleurs_;
    QPointer<QTextEdit> editeurActif_;
    bool apercuLogo_ = false;
    bool fermeture_ = false;
    int pagePrecedente_ = 26;
    bool dansActivite_ = false;
};

// The one settings window (cleared when it closes).
extern QPointer<TFrmParametrage> FrmParametrage;
