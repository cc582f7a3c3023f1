#include "contracts/ui/FAjoutLigContrat.h"

#include "catalogue/ui/FSAPSelCodeActivite.h"
#include "catalogue/ui/FSelArticles.h"
#include "catalogue/ui/FenetresCatalogueArticle.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contracts/ui/ListesContrat.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Field.h"
#include "sales/ui/FMessageTarif.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString lc(const char* t) {
    return QString::fromUtf8(t);
}

int DecimalesPrix() {
    return ParamGene && ParamGene->Get3Dec() ? 3 : 2;
}

const char* const kTypesRemise[][2] = {{"A", "Aucune"}, {"M", "En €uros"}, {"P", "En %"}};

} // namespace

TFrmAjoutLigContrat::TFrmAjoutLigContrat(TContratEdition& contrat, std::optional<int> index, QWidget* parent)
    : TForm(parent), c_(contrat), index_(index),
      l_(index ? contrat.lignes.at(std::size_t(*index)) : contrat.NouvelleLigne()), poste_(l_) {
    setObjectName(lc("FrmAjoutLigContrat"));
    setWindowTitle(lc("Ajout / Modification d'une ligne de contrat"));

    EdArtCode = new TAdvEdit(this);
    EdArtCode->setObjectName(ChampsContrat::ArtCode);
    EdArtCode->setMaxLength(15);
    EdArtCode->setFixedWidth(150);
    EdArtCode->setToolTip(lc("Saisir le code de l'article ou de la prestation"));
    BtnAideArtCode =
        BoutonOutil(this, "BtnAideArtCode", lc("?"), lc("Rechercher un article ou une prestation"));
    BtnAjoutArticle = Bouton(this, "BtnAjoutArticle", lc("Ajouter un article")).minimum(130, 28).gris();
    BtnAjoutArticle->setToolTip(lc("Créer un nouvel article dans le catalogue"));
    EdDesignation = new TEditeurDesignation(this);
    EdDesignation->setObjectName(ChampsContrat::Designation);
    EdDesignation->Texte()->setObjectName(lc("EdDesignationTexte"));
    EdDesignation->Texte()->setToolTip(index ? lc("Saisir le texte correspondant à la ligne de contrat")
                                             : lc("Saisir la désignation de la ligne"));
    EdDesignation->setMinimumHeight(150);
    EdLibCourt = new QLineEdit(this);
    EdLibCourt->setObjectName(lc("EdLibCourt"));
    EdLibCourt->setMaxLength(100);
    EdTarif = new QComboBox(this);
    EdTarif->setObjectName(lc("EdTarif"));
    EdTarif->setToolTip(lc("Sélectionner le tarif de l'article"));
    // a tariff's name is read whole
    EdTarif->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    EdTarif->setMinimumWidth(180);
    EdTypeArt = new QComboBox(this);
    EdTypeArt->setObjectName(ChampsContrat::TypeArt);
    EdTypeArt->setToolTip(index ? lc("Sélectionner Biens ou Services pour la ligne de contrat")
                                : lc("Sélectionner Biens ou Services"));
    RemplirListeCodes(
        EdTypeArt,
        lc("SELECT DIF_LIB, DIF_LIB AS LIBELLE FROM PARAMS WHERE ZON_CODE = 'TYPE_ART' ORDER BY 1"), true);
    LblUnite = new QLabel(lc("Unité"), this);
    EdUnite = new QComboBox(this);
    EdUnite->setObjectName(lc("EdUnite"));
    RemplirListeCodes(
        EdUnite, lc("SELECT CODE, CODE || ' - ' || COALESCE(LIBELLE, '') FROM UNITE ORDER BY CODE"), true);
    BtnAjoutUnite = Bouton(this, "BtnAjoutUnite", lc("Ajouter une unité")).minimum(120, 28).gris();
    BtnAjoutUnite->setToolTip(lc("Créer une nouvelle unité"));
    // The catalogue's own entries, when the program has them.
    BtnAjoutUnite->setEnabled(OuvreurDisponible(lc("TFrmAjoutModUnite")));
    EdQuantite = ChampNombre(this, "EdQuantite", 3);
    EdQuantite->setToolTip(lc("Saisir la quantité"));
    EdPrixUnitaire = ChampNombre(this, "EdPrixUnitaire", DecimalesPrix());
    EdPrixUnitaire->setToolTip(lc("Saisir le prix unitaire"));
    CbxGratuit = new QCheckBox(lc("Offert"), this);
    CbxGratuit->setObjectName(lc("CbxGratuit"));
    EdTypeRemiseLigne = new QComboBox(this);
    EdTypeRemiseLigne->setObjectName(lc("EdTypeRemiseLigne"));
    for (const auto& t : kTypesRemise)
        EdTypeRemiseLigne->addItem(QString::fromUtf8(t[1]), QLatin1String(t[0]));
    LblRemise = new QLabel(lc("Montant remise"), this);
    LblRemise->setObjectName(lc("LblRemise"));
    EdRemiseLigne = ChampNombre(this, "EdRemiseLigne", 2);
    LblTotalAvantRemise = new QLabel(this);
    LblTotalAvantRemise->setObjectName(lc("LblTotalAvantRemise"));
    LblTotalBrut = new QLabel(this);
    LblTotalBrut->setObjectName(lc("LblTotalBrut"));

    PnlServicesPersonne = new QGroupBox(lc("Services à la personne"), this);
    PnlServicesPersonne->setObjectName(lc("AdvLigFactSP"));
    RbMensuelle = new QRadioButton(lc("MENSUELLE"), PnlServicesPersonne);
    RbMensuelle->setObjectName(lc("RbMensuelle"));
    RbDetaillee = new QRadioButton(lc("DETAILLEE"), PnlServicesPersonne);
    RbDetaillee->setObjectName(lc("RbDetaillee"));
    auto* groupeFact = new QWidget(PnlServicesPersonne);
    groupeFact->setObjectName(lc("RGChoixFacturation"));
    auto* hf = new QHBoxLayout(groupeFact);
    hf->setContentsMargins(0, 0, 0, 0);
    hf->addWidget(RbMensuelle);
    hf->addWidget(RbDetaillee);
    RbHeure = new QRadioButton(lc("HEURE"), PnlServicesPersonne);
    RbHeure->setObjectName(lc("RbHeure"));
    RbForfait = new QRadioButton(lc("FORFAIT"), PnlServicesPersonne);
    RbForfait->setObjectName(lc("RbForfait"));
    auto* groupeUnite = new QWidget(PnlServicesPersonne);
    groupeUnite->setObjectName(ChampsContrat::UniteSP);
    groupeUnite->setFocusProxy(RbHeure);
    auto* hu = new QHBoxLayout(groupeUnite);
    hu->setContentsMargins(0, 0, 0, 0);
    hu->addWidget(RbHeure);
    hu->addWidget(RbForfait);
    EdIntervenant = new QComboBox(PnlServicesPersonne);
    EdIntervenant->setObjectName(ChampsContrat::Intervenant);
    RemplirListeCodes(EdIntervenant,
                      lc("SELECT INT_CODE, COALESCE(INT_PRENOM, '') || ' - ' || COALESCE(INT_NOM, '') FROM "
                         "INTERVENANT ORDER BY "
                         "INT_CODE"),
                      true);
    EdDateDebutPerFact = new TPlannerDatePicker(PnlServicesPersonne);
    EdDateDebutPerFact->setObjectName(ChampsContrat::DebutPeriode);
    EdDateFinPerFact = new TPlannerDatePicker(PnlServicesPersonne);
    EdDateFinPerFact->setObjectName(ChampsContrat::FinPeriode);
    SaisieDateControlee(EdDateDebutPerFact);
    SaisieDateControlee(EdDateFinPerFact);
    BtnDetailPrestations = Bouton(PnlServicesPersonne, "BtnDetailPrestations", lc("Détail des prestations"))
                               .minimum(150, 28)
                               .gris();
    BtnCodeNature = Bouton(PnlServicesPersonne, "BtnCodeNature", lc("Code Nature *")).minimum(120, 28).gris();
    LblCodeNature = new QLabel(PnlServicesPersonne);
    LblCodeNature->setObjectName(lc("LblCodeNature"));
    auto* gsp = new QGridLayout(PnlServicesPersonne);
    gsp->addWidget(new QLabel(lc("Facturation"), PnlServicesPersonne), 0, 0);
    gsp->addWidget(groupeFact, 0, 1, 1, 3);
    gsp->addWidget(new QLabel(lc("Unité"), PnlServicesPersonne), 1, 0);
    gsp->addWidget(groupeUnite, 1, 1, 1, 3);
    gsp->addWidget(new QLabel(lc("Période de  facturation*"), PnlServicesPersonne), 2, 0);
    gsp->addWidget(EdDateDebutPerFact, 2, 1);
    gsp->addWidget(new QLabel(lc("au"), PnlServicesPersonne), 2, 2);
    gsp->addWidget(EdDateFinPerFact, 2, 3);
    gsp->addWidget(new QLabel(lc("Intervenant"), PnlServicesPersonne), 3, 0);
    gsp->addWidget(EdIntervenant, 3, 1, 1, 3);
    gsp->addWidget(BtnDetailPrestations, 4, 1);
    gsp->addWidget(BtnCodeNature, 5, 0);
    gsp->addWidget(LblCodeNature, 5, 1, 1, 3);

    BtnEnregistrer = Bouton(this, "BtnEnregistrer", lc("Enregistrer"))
                         .bulle(lc("Enregistrer la ligne (Ctrl+S)"))
                         .minimum(110, 34)
                         .accent();
    BtnNouveau = Bouton(this, "BtnNouveau", lc("Nouvelle ligne"))
                     .bulle(lc("Enregistrer et saisir une nouvelle ligne (Ctrl+N)"))
                     .minimum(110, 34)
                     .gris();
    BtnFermer =
        Bouton(this, "BtnFermer", lc("Fermer")).bulle(lc("Fermer la fenêtre")).minimum(110, 34).gris();

    auto* racine = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    int r = 0;
    auto* article = new QHBoxLayout;
    article->addWidget(EdArtCode);
    article->addWidget(BtnAideArtCode);
    article->addWidget(BtnAjoutArticle);
    article->addStretch();
    g->addWidget(new QLabel(lc("Article / Prestation"), this), r, 0);
    g->addLayout(article, r++, 1, 1, 3);
    g->addWidget(new QLabel(lc("Désignation *"), this), r, 0, Qt::AlignTop);
    g->addWidget(EdDesignation, r++, 1, 1, 3);
    g->addWidget(new QLabel(lc("Libellé court"), this), r, 0);
    g->addWidget(EdLibCourt, r++, 1, 1, 3);
    g->addWidget(new QLabel(lc("Tarif"), this), r, 0);
    g->addWidget(EdTarif, r, 1);
    g->addWidget(new QLabel(lc("Type *"), this), r, 2);
    g->addWidget(EdTypeArt, r++, 3);
    auto* unite = new QHBoxLayout;
    unite->addWidget(EdUnite);
    unite->addWidget(BtnAjoutUnite);
    g->addWidget(LblUnite, r, 0);
    g->addLayout(unite, r++, 1, 1, 3);
    g->addWidget(new QLabel(lc("Quantité *"), this), r, 0);
    g->addWidget(EdQuantite, r, 1);
    g->addWidget(new QLabel(lc("Prix unitaire *"), this), r, 2);
    auto* prix = new QHBoxLayout;
    prix->addWidget(EdPrixUnitaire);
    prix->addWidget(CbxGratuit);
    g->addLayout(prix, r++, 3);
    g->addWidget(new QLabel(lc("Type remise"), this), r, 0);
    g->addWidget(EdTypeRemiseLigne, r, 1);
    g->addWidget(LblRemise, r, 2);
    g->addWidget(EdRemiseLigne, r++, 3);
    g->addWidget(new QLabel(lc("Total avant remise"), this), r, 0);
    g->addWidget(LblTotalAvantRemise, r, 1);
    g->addWidget(new QLabel(lc("Total Brut"), this), r, 2);
    g->addWidget(LblTotalBrut, r++, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    racine->addLayout(g);
    racine->addWidget(PnlServicesPersonne);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnNouveau);
    bas->addWidget(BtnFermer);
    racine->addLayout(bas);

    // The activity fixes the kind, and a services-only one hides the unit.
    const int activite = ParamEnt ? ParamEnt->Activite() : -1;
    const bool biens = QList<int>{0, 5, 10, 15, 20, 30, 45, 55, 65}.contains(activite);
    const bool services = QList<int>{3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67}.contains(activite);
    EdTypeArt->setEnabled(!biens && !services);
    LblUnite->setVisible(!services);
    EdUnite->setVisible(!services);
    BtnAjoutUnite->setVisible(!services);

    RelierGarde(EdArtCode, &QLineEdit::editingFinished, this, [this] {
        if (!affichage_ && EdArtCode->text().trimmed() != l_.artCode)
            ValiderArticle();
    });
    RelierGarde(BtnAideArtCode, &QToolButton::clicked, this, &TFrmAjoutLigContrat::BtnAideArtCodeClick);
    RelierGarde(BtnAjoutArticle, &QPushButton::clicked, this, &TFrmAjoutLigContrat::BtnAjoutArticleClick);
    RelierGarde(BtnAjoutUnite, &QPushButton::clicked, this, &TFrmAjoutLigContrat::BtnAjoutUniteClick);
    RelierGarde(EdTarif, &QComboBox::activated, this, [this] {
        Lire();
        TContratEdition::AppliquerTarif(l_, EdTarif->currentData().toInt());
        Afficher();
    });
    for (TAdvEdit* e : {EdQuantite, EdPrixUnitaire, EdRemiseLigne})
        RelierGarde(e, &QLineEdit::textEdited, this, [this] {
            Lire();
            AfficherTotaux();
        });
    RelierGarde(EdQuantite, &QLineEdit::editingFinished, this, [this] {
        if (affichage_)
            return;
        Lire();
        TContratEdition::AppliquerQuantite(l_);
        ReconstruireDesignation();
        Afficher();
    });
    // A new date of the period of a monthly line restates it in the designation.
    for (TPlannerDatePicker* d : {EdDateDebutPerFact, EdDateFinPerFact})
        RelierGarde(d, &QLineEdit::editingFinished, this, [this] {
            if (affichage_)
                return;
            Lire();
            ReconstruireDesignation();
            Afficher();
        });
    RelierGarde(CbxGratuit, &QCheckBox::toggled, this, [this](bool gratuit) {
        if (affichage_)
            return;
        Lire();
        if (gratuit) {
            l_.pu = 0;
            l_.typeRemise = lc("A");
            l_.remise = 0;
        }
        Afficher();
    });
    RelierGarde(EdTypeRemiseLigne, &QComboBox::currentIndexChanged, this, [this] {
        if (affichage_)
            return;
        Lire();
        const QString type = EdTypeRemiseLigne->currentData().toString();
        if (type == QLatin1String("A"))
            l_.remise = 0;
        else if (type == QLatin1String("M") && l_.remise > l_.qte * l_.pu) {
            MessageDlgErreur(MessageRemiseNegative(l_.remise, l_.qte * l_.pu, false));
            l_.typeRemise = poste_.typeRemise;
        }
        Afficher();
    });
    auto facturation = [this](const char* code) {
        if (affichage_)
            return;
        Lire();
        l_.spTypeFact = QLatin1String(code);
        InterventionContrat i = l_.interventions.empty() ? InterventionContrat{} : l_.interventions.front();
        i.mensuelle = l_.spTypeFact == QLatin1String("M");
        i.debut = i.fin = i.mensuelle ? QDate() : c_.entete.date;
        i.duree = l_.qte;
        l_.interventions = {i};
        Afficher();
    };
    RelierGarde(RbMensuelle, &QRadioButton::clicked, this, [facturation] { facturation("M"); });
    RelierGarde(RbDetaillee, &QRadioButton::clicked, this, [facturation] { facturation("D"); });
    auto uniteSP = [this](int unite) {
        if (affichage_)
            return;
        Lire();
        l_.unite = unite == 2 ? lc("FORFAIT") : lc("HR");
        for (InterventionContrat& i : l_.interventions)
            i.unite = unite;
        ReconstruireDesignation();
        Afficher();
    };
    RelierGarde(RbHeure, &QRadioButton::clicked, this, [uniteSP] { uniteSP(0); });
    RelierGarde(RbForfait, &QRadioButton::clicked, this, [uniteSP] { uniteSP(2); });
    RelierGarde(BtnDetailPrestations, &QPushButton::clicked, this,
                &TFrmAjoutLigContrat::BtnDetailPrestationsClick);
    RelierGarde(BtnCodeNature, &QPushButton::clicked, this, [this] {
        Lire();
        if (!l_.sapApiTiers) {
            MessageDlgErreur(
                lc("Votre prestation n'est pas définie comme éligible à l'avance immédiate de crédit "
                   "d'impôt, sélection du code nature impossible"));
            return;
        }
        QString nature = l_.codeNature, activite;
        if (SelectCodeActiviteSAP(nature, activite, false, this)) {
            l_.codeNature = nature;
            l_.codeActivite = activite;
            Afficher();
        }
    });
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, [this] { BtnEnregistrerClick(); });
    RelierGarde(BtnNouveau, &QPushButton::clicked, this, &TFrmAjoutLigContrat::BtnNouveauClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutLigContrat::BtnFermerClick);
    EchapAppelle([this] { BtnFermerClick(); });
    Raccourci(Qt::Key_S, Qt::ControlModifier, [this] { BtnEnregistrerClick(); });
    Raccourci(Qt::Key_N, Qt::ControlModifier, [this] { BtnNouveauClick(); });
    setTabOrder(EdArtCode, BtnAideArtCode);
    setTabOrder(BtnAideArtCode, EdDesignation->Texte());
    setTabOrder(EdDesignation->Texte(), EdLibCourt);
    setTabOrder(EdLibCourt, EdTarif);
    setTabOrder(EdTarif, EdTypeArt);
    setTabOrder(EdTypeArt, EdUnite);
    setTabOrder(EdUnite, EdQuantite);
    setTabOrder(EdQuantite, EdPrixUnitaire);
    setTabOrder(EdPrixUnitaire, CbxGratuit);
    setTabOrder(CbxGratuit, EdTypeRemiseLigne);
    setTabOrder(EdTypeRemiseLigne, EdRemiseLigne);
    setTabOrder(EdRemiseLigne, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnNouveau);
    setTabOrder(BtnNouveau, BtnFermer);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    Afficher();
    // A modification starts on the quantity, a new line on the article (or the designation when
    // the catalogue is empty).
    const bool catalogue = ValeurParametree(lc("SELECT FIRST 1 ART_CODE FROM ARTICLES"), {}).isValid();
    EdArtCode->setEnabled(!index_);
    BtnAideArtCode->setEnabled(!index_ && catalogue);
    // A line keeps its article once it exists: a new article goes to a new line only.
    BtnAjoutArticle->setEnabled(!index_ && AjoutArticleDisponible());
    if (index_)
        EdQuantite->setFocus();
    else if (catalogue)
        EdArtCode->setFocus();
    else
        EdDesignation->Texte()->setFocus();
    resize(760, 640);
}

void TFrmAjoutLigContrat::Afficher() {
    affichage_ = true;
    const int dec = DecimalesPrix();
    EdArtCode->setText(l_.artCode);
    if (EdDesignation->Texte()->toHtml() != l_.designation)
        EdDesignation->Texte()->setHtml(l_.designation);
    EdLibCourt->setText(l_.libCourt);
    EdTarif->clear();
    if (!l_.artCode.isEmpty()) {
        TSQuery t;
        t.SetSQL(lc("SELECT ART_TAR_ID, COALESCE(ART_TAR_LIB, '') FROM ART_TARIF WHERE ART_CODE = :A ORDER "
                    "BY ART_TAR_ID"));
        t.ParamByName(lc("A")).SetAsString(l_.artCode);
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            EdTarif->addItem(t.Fields().at(1)->AsString(), t.Fields().at(0)->AsInteger());
    }
    EdTarif->setCurrentIndex(EdTarif->findData(l_.tarId));
    EdTarif->setEnabled(!index_ && EdTarif->count() > 1);
    ChoisirCode(EdTypeArt, l_.typeArt);
    ChoisirCode(EdUnite, l_.unite);
    EcrireNombre(EdQuantite, l_.qte, 3);
    EcrireNombre(EdPrixUnitaire, l_.pu, dec);
    CbxGratuit->setChecked(l_.gratuit);
    EdTypeRemiseLigne->setCurrentIndex(std::max(0, EdTypeRemiseLigne->findData(l_.typeRemise)));
    EcrireNombre(EdRemiseLigne, l_.remise, 2);
    ActiverPrix();
    PnlServicesPersonne->setVisible(l_.servPers);
    const bool mensuelle = l_.spTypeFact == QLatin1String("M");
    RbMensuelle->setChecked(mensuelle);
    RbDetaillee->setChecked(!mensuelle);
    RbForfait->setChecked(l_.unite.toUpper() == QLatin1String("FORFAIT"));
    RbHeure->setChecked(l_.unite.toUpper() == QLatin1String("HR"));
    const InterventionContrat i = l_.interventions.empty() ? InterventionContrat{} : l_.interventions.front();
    ChoisirCode(EdIntervenant, i.intCode);
    EdDateDebutPerFact->setDate(mensuelle ? i.debut : QDate());
    EdDateFinPerFact->setDate(mensuelle ? i.fin : QDate());
    for (QWidget* w : std::initializer_list<QWidget*>{EdIntervenant, EdDateDebutPerFact, EdDateFinPerFact})
        w->setEnabled(mensuelle);
    BtnDetailPrestations->setEnabled(!mensuelle);
    LblCodeNature->setText(l_.codeNature.isEmpty() ? QString() : l_.codeNature + lc(" - ") + l_.codeActivite);
    AfficherTotaux();
    affichage_ = false;
}

void TFrmAjoutLigContrat::ActiverPrix() {
    EdPrixUnitaire->setEnabled(!l_.gratuit);
    EdTypeRemiseLigne->setEnabled(!l_.gratuit);
    EdRemiseLigne->setEnabled(!l_.gratuit && l_.typeRemise != QLatin1String("A"));
    LblRemise->setEnabled(EdRemiseLigne->isEnabled());
    LblRemise->setText(l_.typeRemise == QLatin1String("P") ? lc("Pourcentage remise") : lc("Montant remise"));
}

void TFrmAjoutLigContrat::AfficherTotaux() {
    LblTotalAvantRemise->setText(core::formatFloat(lc("### ##0.00;-### ##0.00;0.00"), l_.brut()) + lc(" €"));
    LblTotalBrut->setText(core::formatFloat(lc("### ##0.00;-### ##0.00;0.00"), l_.net()) + lc(" €"));
}

TFrmAjoutLigContrat::~TFrmAjoutLigContrat() {
    DetacherControles(this);
}

void TFrmAjoutLigContrat::Lire() {
    l_.artCode = EdArtCode->text().trimmed();
    l_.designation = EdDesignation->Texte()->toHtml();
    l_.designationTxt = EdDesignation->TexteBrut();
    if (l_.designationTxt.trimmed().isEmpty())
        l_.designation.clear(), l_.designationTxt.clear();
    l_.libCourt = EdLibCourt->text();
    l_.typeArt = CodeListe(EdTypeArt);
    if (!l_.servPers)
        l_.unite = CodeListe(EdUnite);
    l_.qte = NombreChamp(EdQuantite);
    l_.pu = NombreChamp(EdPrixUnitaire);
    l_.gratuit = CbxGratuit->isChecked();
    l_.typeRemise = EdTypeRemiseLigne->currentData().toString();
    l_.remise = l_.typeRemise == QLatin1String("A") ? 0 : NombreChamp(EdRemiseLigne);
    if (l_.servPers && l_.spTypeFact == QLatin1String("M")) {
        if (l_.interventions.empty())
            l_.interventions.push_back({});
        InterventionContrat& i = l_.interventions.front();
        i.intCode = CodeListe(EdIntervenant);
        i.debut = EdDateDebutPerFact->Date();
        i.fin = EdDateFinPerFact->Date();
        i.duree = l_.qte;
        i.mensuelle = true;
    }
}

void TFrmAjoutLigContrat::MontrerControle(const QString& nom) {
    if (nom == ChampsContrat::Designation) {
        EdDesignation->Texte()->setFocus();
        return;
    }
    if (auto* w = findChild<QWidget*>(nom))
        w->setFocus();
}

bool TFrmAjoutLigContrat::ValiderArticle() {
    const QString code = EdArtCode->text().trimmed();
    Lire();
    LigneContratEdition l = l_;
    const Controle refus = c_.AppliquerArticle(l, code);
    if (refus) {
        AppliquerControle(refus, [this](const QString& nom) { MontrerControle(nom); });
        EdArtCode->setText(l_.artCode);
        return false;
    }
    l_ = l;
    Afficher();
    return true;
}

void TFrmAjoutLigContrat::BtnAideArtCodeClick() {
    const std::optional<TArticleVente> a = SelectionnerArticleVente();
    if (!a)
        return;
    Lire();
    LigneContratEdition l = l_;
    if (c_.AppliquerArticle(l, a->code))
        return;
    if (a->tarId > 0)
        TContratEdition::AppliquerTarif(l, a->tarId);
    l.gratuit = a->mntAZero;
    if (l.gratuit) {
        l.pu = 0;
        l.typeRemise = lc("A");
        l.remise = 0;
    }
    l_ = l;
    Afficher();
}

void TFrmAjoutLigContrat::ReconstruireDesignation() {
    if (!ParamEnt || !ParamEnt->SpDescriptionSap() || !l_.descriptionSap)
        return;
    // A detailed line lists its interventions; a monthly one states its period.
    if (l_.spTypeFact == QLatin1String("D"))
        l_.designation = TContratEdition::DesignationDetail(l_);
    else if (l_.spTypeFact == QLatin1String("M"))
        if (const auto periode = TContratEdition::DesignationPeriode(l_))
            l_.designation = *periode;
}

void TFrmAjoutLigContrat::BtnDetailPrestationsClick() {
    Lire();
    if (const auto i = SaisirInterventionsContrat(l_, this)) {
        l_.interventions = *i;
        ReconstruireDesignation();
        Afficher();
    }
}

bool TFrmAjoutLigContrat::BtnEnregistrerClick() {
    Lire();
    if (TContratEdition::TarifMinimumAProposer(l_) && l_.qte != 0) {
        const int choix = ChoixTarif(this);
        TContratEdition::AppliquerChoixTarif(l_, choix);
        Afficher();
    }
    if (const Controle refus = TContratEdition::ControleSaisieLigne(l_)) {
        AppliquerControle(refus, [this](const QString& nom) { MontrerControle(nom); });
        // A detailed service refused for its interventions opens them.
        if (refus->controle.isEmpty() && l_.servPers && l_.spTypeFact == QLatin1String("D"))
            BtnDetailPrestationsClick();
        return false;
    }
    c_.PoserLigne(l_, index_);
    if (!index_)
        index_ = int(c_.lignes.size()) - 1;
    poste_ = l_;
    return true;
}

void TFrmAjoutLigContrat::BtnNouveauClick() {
    if (!BtnEnregistrerClick())
        return;
    index_.reset();
    l_ = c_.NouvelleLigne();
    poste_ = l_;
    EdArtCode->setEnabled(true);
    BtnAideArtCode->setEnabled(true);
    BtnAjoutArticle->setEnabled(AjoutArticleDisponible());
    Afficher();
    EdArtCode->setFocus();
}

namespace {
QSet<QString> CodesArticlesActifs() {
    QSet<QString> codes;
    TSQuery q;
    q.SetSQL(lc("SELECT ART_CODE FROM ARTICLES WHERE ACTIF = 'T'"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        codes.insert(q.Fields().at(0)->AsString());
    return codes;
}
} // namespace

void TFrmAjoutLigContrat::BtnAjoutArticleClick() {
    const QSet<QString> avant = CodesArticlesActifs();
    AjouterArticleCatalogue(this);
    const QSet<QString> apres = CodesArticlesActifs();
    EdArtCode->setEnabled(!apres.isEmpty());
    BtnAideArtCode->setEnabled(!apres.isEmpty());
    if (apres.isEmpty()) {
        EdDesignation->Texte()->setFocus();
        return;
    }
    // The article just created goes on the line, as if its code had been typed.
    for (const QString& code : apres) {
        if (!avant.contains(code)) {
            EdArtCode->setText(code);
            ValiderArticle();
            break;
        }
    }
    EdArtCode->setFocus();
}

void TFrmAjoutLigContrat::BtnAjoutUniteClick() {
    Lire();
    OuvrirFenetre(lc("TFrmAjoutModUnite"), this);
    const QString nouvelle = RemplirListeNouveau(
        EdUnite, lc("SELECT CODE, CODE || ' - ' || COALESCE(LIBELLE, '') FROM UNITE ORDER BY CODE"), true);
    if (!nouvelle.isEmpty())
        l_.unite = nouvelle;
    EdUnite->setFocus();
}

void TFrmAjoutLigContrat::BtnFermerClick() {
    Lire();
    if (!(l_ == poste_) &&
        MessageDlgInfoAsk(lc("Voulez-vous enregistrer votre saisie avant de fermer la fenêtre ?"),
                          QString()) &&
        !BtnEnregistrerClick())
        return;
    fin_ = true;
    accept();
}

void TFrmAjoutLigContrat::closeEvent(QCloseEvent* e) {
    if (fin_) {
        TForm::closeEvent(e);
        return;
    }
    e->ignore();
    BtnFermerClick();
}

// ---------------------------------------------------------------------------------------------

TFrmInterventionContrat::TFrmInterventionContrat(const LigneContratEdition& ligne, QWidget* parent)
    : TForm(parent), l_(ligne) {
    setObjectName(lc("FrmInterventionContrat"));
    setWindowTitle(lc("Interventions"));
    unite_ = l_.interventions.empty() ? (l_.unite.toUpper() == QLatin1String("FORFAIT") ? 2 : 0)
                                      : l_.interventions.front().unite;
    auto* consigne =
        new QLabel(unite_ == 0 ? lc("Saisir le nombre <B>d'heures</B> pour la prestation par intervenant")
                               : lc("Saisir le nombre <B>de journées</B> pour la prestation par intervenant"),
                   this);
    consigne->setObjectName(lc("LblConsigne"));
    auto* somme =
        new QLabel(lc("La somme des durées dans le tableau <B>doit être égale à la quantité saisie dans la "
                      "ligne de facture</B>"),
                   this);
    DbgInterventions = new QTableWidget(0, 3, this);
    DbgInterventions->setObjectName(lc("DbgInterventions"));
    DbgInterventions->setHorizontalHeaderLabels(
        {lc("Intervenant"), lc("Date Intervention"), lc("Heure / Forfait")});
    DbgInterventions->horizontalHeader()->setStretchLastSection(true);
    DbgInterventions->setColumnWidth(0, 240);
    DbgInterventions->setColumnWidth(1, 140);
    BtnAjouter = Bouton(this, "BtnAjouter", lc("Ajouter Intervenants")).minimum(150, 34).gris();
    BtnSupprimer = Bouton(this, "BtnSupprimer", lc("Supprimer")).minimum(110, 34).gris();
    BtnValider = Bouton(this, "BtnValider", lc("Valider")).minimum(110, 34).accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", lc("Annuler")).minimum(110, 34).gris();
    auto* racine = new QVBoxLayout(this);
    racine->addWidget(consigne);
    racine->addWidget(DbgInterventions, 1);
    racine->addWidget(somme);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnAjouter);
    bas->addWidget(BtnSupprimer);
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    racine->addLayout(bas);
    for (const InterventionContrat& i : l_.interventions)
        AjouterLigne(i);
    if (l_.interventions.empty())
        BtnAjouterClick();
    RelierGarde(BtnAjouter, &QPushButton::clicked, this, &TFrmInterventionContrat::BtnAjouterClick);
    RelierGarde(BtnSupprimer, &QPushButton::clicked, this, [this] {
        if (DbgInterventions->currentRow() >= 0)
            DbgInterventions->removeRow(DbgInterventions->currentRow());
    });
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmInterventionContrat::BtnValiderClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, [this] { reject(); });
    EchapFerme(Fermeture::Reject);
    resize(620, 380);
}

TFrmInterventionContrat::~TFrmInterventionContrat() {
    DetacherControles(this);
}

void TFrmInterventionContrat::AjouterLigne(const InterventionContrat& i) {
    const int r = DbgInterventions->rowCount();
    DbgInterventions->insertRow(r);
    auto* intervenant = new QComboBox(DbgInterventions);
    RemplirListeCodes(intervenant,
                      lc("SELECT INT_CODE, INT_CODE || ' ' || COALESCE(INT_PRENOM, '') || ' ' || "
                         "COALESCE(INT_NOM, '') FROM "
                         "INTERVENANT ORDER BY INT_CODE"),
                      true);
    ChoisirCode(intervenant, i.intCode);
    DbgInterventions->setCellWidget(r, 0, intervenant);
    auto* date = new QDateEdit(DbgInterventions);
    date->setCalendarPopup(true);
    date->setDisplayFormat(lc("dd/MM/yyyy"));
    date->setSpecialValueText(lc(" "));
    date->setMinimumDate(QDate(1900, 1, 1));
    date->setDate(i.fin.isValid() ? i.fin : date->minimumDate());
    DbgInterventions->setCellWidget(r, 1, date);
    auto* duree = new QDoubleSpinBox(DbgInterventions);
    duree->setLocale(QLocale(QLocale::French, QLocale::France));
    duree->setDecimals(2);
    duree->setMaximum(99999);
    duree->setValue(i.duree);
    DbgInterventions->setCellWidget(r, 2, duree);
    DbgInterventions->setCurrentCell(r, 0);
}

void TFrmInterventionContrat::BtnAjouterClick() {
    InterventionContrat i;
    // The only worker of the personal-services settings is proposed.
    if (ValeurParametree(lc("SELECT COUNT(*) FROM SERV_PERS"), {}).toInt() == 1)
        i.intCode = ValeurParametree(lc("SELECT FIRST 1 SP_INTERVENANT FROM SERV_PERS"), {}).toString();
    i.unite = unite_;
    AjouterLigne(i);
    DbgInterventions->setFocus();
}

std::vector<InterventionContrat> TFrmInterventionContrat::Interventions() const {
    std::vector<InterventionContrat> r;
    for (int i = 0; i < DbgInterventions->rowCount(); ++i) {
        InterventionContrat x;
        x.intCode = CodeListe(qobject_cast<QComboBox*>(DbgInterventions->cellWidget(i, 0)));
        auto* date = qobject_cast<QDateEdit*>(DbgInterventions->cellWidget(i, 1));
        x.fin = date->date() == date->minimumDate() ? QDate() : date->date();
        x.debut = x.fin;
        x.duree = qobject_cast<QDoubleSpinBox*>(DbgInterventions->cellWidget(i, 2))->value();
        x.unite = unite_;
        r.push_back(x);
    }
    return r;
}

void TFrmInterventionContrat::BtnValiderClick() {
    if (const Controle refus = TContratEdition::ControleInterventions(l_, Interventions())) {
        AppliquerControle(refus, [](const QString&) {});
        DbgInterventions->setFocus();
        return;
    }
    accept();
}

std::optional<std::vector<InterventionContrat>> SaisirInterventionsContrat(const LigneContratEdition& ligne,
                                                                           QWidget* parent) {
    TFrmInterventionContrat f(ligne, parent);
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.Interventions();
}
