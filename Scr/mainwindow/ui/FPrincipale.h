#pragma once
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "mainwindow/core/BarreIcones.h"
#include "mainwindow/core/TableauBordGraphique.h"

#include <QDate>

class QAction;
class QComboBox;
class QGridLayout;
class QImage;
class QRadioButton;
class TPlannerDatePicker;

class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;
struct TIconesMenu;
class ServicesFenetrePrincipale;

// The main program's one long-lived window: its menu bar, its icon bar, the dashboard area (its
// background-picture page until the dashboard comes) and the commands of its menu. While it
// exists it gives the other windows its services (common/core/ServicesPrincipale.h), the lay-out
// of its icon bar and the look of its menu bar.
class TFrmPrincipale : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipale(QWidget* parent = nullptr);
    ~TFrmPrincipale() override;

    // One icon of the bar: its normal and highlighted images and its label.
    struct Icone {
        QToolButton* inactif = nullptr;
        QToolButton* actif = nullptr; // null for the help icon
        QLabel* libelle = nullptr;
    };

    QMenuBar* AdvMainMenu1;
    QWidget* PnlIcone;
    QToolButton* ImgParamInactif;
    QToolButton* ImgParamActif;
    QLabel* LblParam;
    QWidget* AdvPanel1;
    std::array<Icone, 12> Icones; // in the bar's order (mainwindow/core/BarreIcones.h)
    QWidget* PnlRadio;
    QWidget* AdvPanel2;
    QPushButton* BtnRecyclage;
    QPushButton* BtnTdBClassique;
    QPushButton* BtnTdBDetaille;
    QPushButton* BtnTdBClassiqueIna;
    QPushButton* BtnTdbDetailleIna;
    QStackedWidget* AdvTdB;
    QWidget* AdvClassique;
    QWidget* AdvSynthese;
    QWidget* AdvMasquerTdB;
    QLabel* AdvPictureFD;
    QMenu* MenuArticles;                 // "Articles / Stock ...", renamed by the icon bar
    QMenu* MenuDocuments;                // "&Devis / BdC / Factures", renamed likewise
    QMenu* Siteinternet;                 // "Liens internet", built each time it opens
    std::array<QAction*, 20> MenusLiens; // Menu11, Menu21 … Menu201

    // The menu entry of that component name (null when none).
    QAction* Entree(const QString& nom) const;

    // Lays the icon bar and the two renamed menus out for the module flags.
    void AfficherBarreIcones(const TIconesMenu& icones);
    void InitialiserPositionsIcones();
    void ReinitialiserIcones();
    void SauvegarderDonnees();
    // The closing's steps that ask nothing (the chart settings), at an end the user did not
    // choose (a signal); never raises.
    void FermetureSansQuestions();
    void OuvrirParametrage(int page);
    // The whole home page from the database: title, company record, entities, gauges, pension
    // quarters, contribution due date and reminder, the default view, box widths and counts.
    void ActualiserAccueil();

    // The dashboard (pages, period strip, gauges and charts).
    QRadioButton* RBMens;
    QRadioButton* RBTrim;
    QRadioButton* RBAnn;
    QRadioButton* RBExercice;
    QRadioButton* RBPers;
    TPlannerDatePicker* EdDateDebut;
    TPlannerDatePicker* EdDateFin;
    QPushButton* BtnOK;
    QLabel* LblEntite;
    QComboBox* EdEntite;
    QMenu* PopupMois;
    QMenu* PopupTrim;
    QMenu* PopupChart;
    QLabel* LblDateDu;
    QLabel* LblDateAu;
    QWidget* DBSuiviAnn;
    QWidget* DbSuiviVentes;
    QWidget* DbSuiviFactures;
    QWidget* DbSuiviPanierMoyen;
    // The rows of the result charts, one per point.
    std::vector<LigneSuiviAnn> CdsSuiviAnn;
    // The period choices fill the dashboard only once the home page was refreshed.
    bool WTdbActif = false;
    bool WTdbMasque = false;
    // The screen's width over 1024: the boxes' design widths are multiplied by it.
    double WRatioLargeur = 1;
    // A label of the window by its component name (null when none).
    QLabel* Etiquette(const QString& nom) const;

    void ActualiserTableauBord();
    void RemplirTableauBord(const QString& vue, QDate debut, QDate fin);
    void CalculSeuilsCA();
    void FermerPeriodeSaisie();
    void GraphResultat(const QString& vue, const QDate& debut, const QDate& fin);
    void AfficherTopClients(const QDate& debut, const QDate& fin);
    void AfficherTopVentes(const QDate& debut, const QDate& fin);
    void AfficherEcheances();

    // Pictures (JPEG files): scaled down in place to the width when wider; false, with the
    // message shown, when the file cannot be read or rewritten.
    static bool RedimensionnerLogo(const QString& fichier, int largeurMax, int hauteurMax);
    static bool ChargerJpeg(QImage& image, const QString& dossier, const QString& nom);
    static bool EnregistrerJpeg(const QImage& image, const QString& dossier, const QString& nom, int qualite);
    // Bilinear resampling into the target's size, in 16.16 fixed point.
    static void ReechantillonnerBitmap(const QImage& source, QImage& cible);
    // The size in pixels of the text drawn in the font (the default font when null).
    static QSize TailleTexte(const QString& texte, const QFont* police);

public slots:
    // The document openers.
    void ImgDevisInactifClick();
    void ImgBdCInactifClick();
    void ImgFactInactifClick();
    void Facturedavoir1Click();
    void Facturesdacompte1Click();
    void Facturess1Click();
    void BonsdecommandesFounisseurs1Click();
    void DepensesClick();
    void Recette1Click();
    void Virementdecomptecompte1Click();
    void Enattentedevalidation1Click();
    void Enattente1Click();
    void Effectus1Click();
    void Encaissementmultiple1Click();
    void menuduplicationClick();
    // Commands with their own logic.
    void Exercices1Click();
    void Changementdexercice1Click();
    void Restauration1Click();
    void Purgerlesdonnees1Click();
    // "Import vos données de la version Vintra" (or "Altora"): the take-over of an older edition.
    void ImportAncienneVersionClick(bool altora);
    void ImgStockInactifClick();
    void Rinitialiserlesdonnesdustock1Click();
    void ACRE1Click();
    void InitCARecettesClick();
    void InitCADepensesClick();
    void Envoimailingclient1Click();
    void Programmefidlitclients1Click();
    void FusionDevisClick();
    void FusionBdCClick();
    void Validationdefactures1Click();
    void DValidationdefactures1Click();
    void Controledecohrence1Click();
    void AttestationsFiscales1Click();
    void ImgDeclarInactifClick();
    void Dclarationtaxedesjour1Click();
    void Calculatrice1Click();
    void Image1Click();
    void Supprimerlimagedefond1Click();
    void SiteinternetClick();
    void OuvrirLienWeb();
    void Toujoursaudessus1Click();
    void Maretraite1Click();
    // The period strip.
    void RBMensClick();
    void RBTrimClick();
    void RBAnnClick();
    void RBExerciceClick();
    void RBPersClick();
    void BtnOKClick();
    void EdEntiteChange();
    void BtnTdBClassiqueClick();
    void BtnTdBDetailleClick();
    void BtnRecyclageClick();
    void Masquerletableaudebord1Click();
    void MoisClick(int mois);
    void TrimestreClick(int trimestre);
    // The result chart's menu.
    void Vue3D1Click();
    void TypeGraphiqueClick(int code);
    void Voirlescumuls1Click();

protected:
    void FormCreate();
    void FormShow();
    void FormClose();
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct EntreeDisponible {
        QAction* action;
        std::function<bool()> disponible;
    };
    void construireBarre();
    // The dashboard's buttons and entity list on the period strip's row when the window is wide
    // enough for both (with the buttons' captions, else with their pictures only), in their own
    // band under it otherwise.
    void disposerBandeau();
    bool libellesTdB_ = true;
    // Places the icons of the last lay-out within the bar's width.
    void placerBarre();
    std::optional<DispositionBarre> disposition_;
    void construireMenu();
    QAction* entree(QMenu* menu, const QString& nom, const QString& texte, std::function<void()> action,
                    std::function<bool()> disponible = {});
    QAction* entreeFenetre(QMenu* menu, const QString& nom, const QString& texte, const QString& fenetre,
                           int icone = -1);
    QAction* entreeParametrage(QMenu* menu, const QString& nom, const QString& texte, int page);
    void actualiserDisponibles();
    void connecterIcones();
    // Runs the action with the icon highlighted meanwhile, whatever happens.
    void avecIcone(int icone, const std::function<void()>& action);
    void ouvrirDocuments(const char* fenetre, const char* type, const QString& message,
                         const char* motCompagnon, int icone);
    void rafraichirApresDeclaration();
    void construireTableauBord();
    void construireBandeau();
    void construireClassique();
    void construireSynthese();
    void construireJauges(QWidget* parent, QGridLayout* grille);
    void construireGraphiques();
    void dessinerGraphiques(const QString& titre, const QString& legendeX);
    void cocherSeul(QRadioButton* choix);
    void ligneRetraite(const QString& vue, const QDate& debut, const QDate& fin);
    void echeanceCotisations();
    void appliquerLargeurs();
    // Whether the user chose a main activity (false: the home refresh stops).
    bool choisirActivitePrinc(bool& choisie);
    bool remplissageEntites_ = false;
    QString titreGraphique_;
    QString legendeXGraphique_;
    QString legendeXPetits_;

    std::vector<EntreeDisponible> disponibles_;
    std::shared_ptr<ServicesFenetrePrincipale> services_;
    bool premierAffichage_ = true;
};

// Creates the main window and shows it maximised; the start-up runs the event loop until it
// closes.
std::unique_ptr<TFrmPrincipale> CreerFenetrePrincipale();

// Opens an address with the desktop: only http, https and mailto; anything else is refused with
// a message and opens nothing.
bool OuvrirAdresseWeb(const QString& adresse);
