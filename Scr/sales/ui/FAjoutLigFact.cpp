#include "sales/ui/FAjoutLigFact.h"

#include "catalogue/ui/FSAPSelCodeActivite.h"
#include "catalogue/ui/FSelArticles.h"
#include "catalogue/ui/FenetresCatalogueArticle.h"
#include "clients/ui/FicheClientPage.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Images.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/HandlerGuard.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "sales/core/LigneDocument.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FMessageTarif.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Only the builders used here: the whole namespace would clash with the editor's in a grouped build.
using FicheClient::ligne;
using FicheClient::listeLiee;
using FicheClient::noteObligatoires;
using FicheClient::saisie;
using FicheClient::Source;

QPointer<TFrmAjoutLigFact> FrmAjoutLigFact;

namespace {

// What names the document in the window, by type: its title, the hints of the designation and
// of the goods or services choice.
struct TexteTypeLigne {
    const char* type;
    const char* titre;
    const char* bulleDesignation;
    const char* bulleTypeArt;
};
const TexteTypeLigne kTextesLigne[] = {
    {"FA", "Ajout / Modification d'une ligne de facture",
     "Saisir le texte correspondant à la ligne de la facture",
     "Sélectionner Biens ou Services pour la ligne de la facture"},
    {"AV", "Ajout / Modification d'une ligne d'avoir", "Saisir le texte correspondant à la ligne de l'avoir",
     "Sélectionner Biens ou Services pour la ligne de l'avoir"},
    {"DV", "Ajout / Modification d'une ligne de devis", "Saisir le texte correspondant à la ligne du devis",
     "Sélectionner Biens ou Services pour la ligne de devis"},
    {"BC", "Ajout / Modification d'une ligne du bon de commande",
     "Saisir le texte correspondant à la ligne du bon de commande",
     "Sélectionner Biens ou Services pour la ligne du bon de commande"},
};
const TexteTypeLigne* texteTypeLigne(const QString& type) {
    for (const TexteTypeLigne& t : kTextesLigne)
        if (type == QLatin1String(t.type))
            return &t;
    return nullptr;
}

bool ligneEnSaisie(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

TField& champ(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom));
}

} // namespace

struct TFrmAjoutLigFact::Controles {
    TDataSource* dsLigne = nullptr;
    TDataSource* dsInterventions = nullptr;

    TDBAdvEdit* EdArtCode = nullptr;
    QToolButton* BtnRechArticle = nullptr;
    QPushButton* BtnAjoutArticle = nullptr;
    TEditeurDesignation* rve = nullptr;
    TDBAdvEdit* EdArtLibCourt = nullptr;
    TSDBLookupComboBox* EdArtTarif = nullptr;
    QStackedWidget* PcLigne = nullptr;
    QWidget* AdvLigFact = nullptr;
    QWidget* AdvLigFactSP = nullptr;
    // the goods and ordinary services
    TSDBLookupComboBox* EdTypeArt = nullptr;
    TDBAdvEdit* EdArtQte = nullptr;
    TSDBLookupComboBox* EdUnite = nullptr;
    QToolButton* BtnAjoutUnite = nullptr;
    TDBAdvEdit* EdArtPU = nullptr;
    QCheckBox* CbxGratuit = nullptr;
    // the personal services
    QLabel* LblPeriode = nullptr;
    TDBPlannerDatePicker* EdDateDebutPerFact = nullptr;
    QLabel* LblAu = nullptr;
    TDBPlannerDatePicker* EdDateFinPerFact = nullptr;
    QLabel* LblIntervenant = nullptr;
    TSDBLookupComboBox* EdIntervenant = nullptr;
    TRadioGroup* RGChoixFacturation = nullptr;
    QPushButton* BtnDetailPrestations = nullptr;
    QPushButton* BtnCodeNature = nullptr;
    QLabel* LblCodeNature = nullptr;
    TRadioGroup* RGUniteSP = nullptr;
    TDBAdvEdit* EdArtQte2 = nullptr;
    TDBAdvEdit* EdArtPU2 = nullptr;
    // the discount and the totals
    TSDBLookupComboBox* EdTypeRemise = nullptr;
    QLabel* LblMntRemise = nullptr;
    TDBAdvEdit* EdMntRemise = nullptr;
    TSDBText* LblTotalAvantRemise = nullptr;
    TSDBText* LblTotalBrut = nullptr;

    QPushButton* BtnNouvelleLigne = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnFermer = nullptr;
};

namespace {

TDBAdvEdit* editNombre(QWidget* p, const char* nom, TDataSource* ds, const char* colonne, int decimales) {
    TDBAdvEdit* e = saisie(p, nom, ds, colonne, 15, TAdvEditType::etFloat);
    e->setTypeSaisie(TSaisie::fsNumerique);
    e->NbDecimales = decimales;
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    return e;
}

TDBPlannerDatePicker* datePeriode(QWidget* p, const char* nom, TDataSource* ds, const char* colonne) {
    auto* d = new TDBPlannerDatePicker(p);
    d->setObjectName(QString::fromLatin1(nom));
    d->SetDataField(ds, QString::fromLatin1(colonne));
    d->setMaxLength(10);
    d->setFixedWidth(120);
    SaisieDateControlee(d);
    return d;
}

QLabel* etiquette(QWidget* p, const char* nom, const QString& texte) {
    return ControlesLies::libelle(p, nom, texte);
}

} // namespace

TFrmAjoutLigFact::TFrmAjoutLigFact(TMdFactures& md, QWidget* parent)
    : TForm(parent), c_(new Controles), md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutLigFact"));
    EchapAppelle([this] { BtnFermerClick(); });
    // Enter moves on, as Tab does; in the designation it starts a new paragraph.
    EntreeAvance([](QWidget* focus) {
        return !qobject_cast<QTextEdit*>(focus) && !qobject_cast<QPushButton*>(focus) &&
               !qobject_cast<QToolButton*>(focus);
    });
    Raccourci(Qt::Key_N, Qt::ControlModifier,
              [this] { DataAware::Guarded([this] { BtnNouvelleLigneClick(); }); });
    Raccourci(Qt::Key_S, Qt::ControlModifier,
              [this] { DataAware::Guarded([this] { BtnEnregistrerClick(); }); });
    Controles& c = *c_;
    c.dsLigne = Source(this, &md_->CdsLigFactAff());
    c.dsInterventions = Source(this, &md_->CdsInterventions());
    TDataSource* dsTarifs = Source(this, &md_->Requete(QStringLiteral("QrArtTarif")));
    TDataSource* dsTypeArt = Source(this, &md_->Requete(QStringLiteral("QrTypeArt")));
    TDataSource* dsUnite = Source(this, &md_->Requete(QStringLiteral("QrUnite")));
    TDataSource* dsTypeRemise = Source(this, &md_->Requete(QStringLiteral("QrTypeRemise")));
    TDataSource* dsIntervenant = Source(this, &md_->Requete(QStringLiteral("QrIntervenant")));
    TDataSource* ds = c.dsLigne;

    // --- the article
    auto* article = new QGroupBox(this);
    article->setObjectName(QStringLiteral("GbArticle"));
    auto* ga = new QGridLayout(article);
    c.EdArtCode = saisie(article, "EdArtCode", ds, "ART_CODE", 15);
    c.EdArtCode->setPlaceholderText(QStringLiteral("Exemple : 9206A"));
    c.EdArtCode->setToolTip(QStringLiteral("Saisir le code de l'article ou de la prestation"));
    c.EdArtCode->setFixedWidth(160);
    c.BtnRechArticle = BoutonOutil(article, "BtnRechArticle", QStringLiteral("..."),
                                   QStringLiteral("Rechercher un article ou une prestation"));
    c.BtnAjoutArticle = Bouton(article, "BtnAjoutArticle", QStringLiteral("Ajouter un article"))
                            .bulle(QStringLiteral("Ajouter un article ou une prestation au catalogue"))
                            .minimum(130, 28)
                            .gris();
    ga->addWidget(etiquette(article, "LblArtCode", QStringLiteral("Code article")), 0, 0);
    ga->addLayout(ligne({c.EdArtCode, c.BtnRechArticle, c.BtnAjoutArticle}, true), 0, 1);
    c.rve = new TEditeurDesignation(article);
    c.rve->setObjectName(QStringLiteral("rve"));
    c.rve->Texte()->setObjectName(QStringLiteral("TexteDesignation"));
    c.rve->Lier(ds, QStringLiteral("ART_DESIGNATION"));
    c.rve->setMinimumHeight(120);
    ga->addWidget(etiquette(article, "LblDesignation", QStringLiteral("Description *")), 1, 0, Qt::AlignTop);
    ga->addWidget(c.rve, 1, 1);
    c.EdArtLibCourt = saisie(article, "EdArtLibCourt", ds, "ART_LIBCOURT", 100);
    c.EdArtLibCourt->setToolTip(QStringLiteral("Saisir le libellé court de la ligne"));
    ga->addWidget(etiquette(article, "LblLibCourt", QStringLiteral("Libellé court")), 2, 0);
    ga->addWidget(c.EdArtLibCourt, 2, 1);
    c.EdArtTarif = listeLiee(article, "EdArtTarif", ds, "TAR_ID", dsTarifs, "ART_TAR_ID", "ART_TAR_LIB");
    c.EdArtTarif->setToolTip(QStringLiteral("Sélectionner le tarif de l'article"));
    c.EdArtTarif->setMinimumWidth(220);
    ga->addWidget(etiquette(article, "LblTarif", QStringLiteral("Tarif")), 3, 0);
    ga->addLayout(ligne({c.EdArtTarif}, true), 3, 1);
    ga->setColumnStretch(1, 1);
    ga->setColumnMinimumWidth(0, 125);

    // --- the two pages
    c.PcLigne = new QStackedWidget(this);
    c.PcLigne->setObjectName(QStringLiteral("PcLigne"));
    c.AdvLigFact = new QWidget;
    c.AdvLigFact->setObjectName(kPageLigne);
    {
        QWidget* p = c.AdvLigFact;
        auto* g = new QGridLayout(p);
        g->setContentsMargins(0, 0, 0, 0);
        c.EdTypeArt = listeLiee(p, "EdTypeArt", ds, "TYPE_ART", dsTypeArt, "DIF_LIB", "DIF_LIB");
        c.EdTypeArt->setMinimumWidth(140);
        c.EdArtQte = editNombre(p, "EdArtQte", ds, "ARt_QTE", 2);
        c.EdArtQte->setToolTip(QStringLiteral("Saisir la quantité"));
        c.EdUnite = listeLiee(p, "EdUnite", ds, "ART_UNITE", dsUnite, "CODE", "LIBELLE");
        c.EdUnite->setToolTip(QStringLiteral("Sélectionner l'unité"));
        c.EdUnite->setMinimumWidth(140);
        c.BtnAjoutUnite =
            BoutonOutil(p, "BtnAjoutUnite", QStringLiteral("+"), QStringLiteral("Ajouter une unité"));
        c.EdArtPU = editNombre(p, "EdArtPU", ds, "ART_PU", 2);
        c.EdArtPU->setToolTip(QStringLiteral("Saisir le prix unitaire hors taxes"));
        c.CbxGratuit = ControlesLies::caseLiee(p, "CbxGratuit", QStringLiteral("Offert"), ds, "MNT_A_ZERO");
        c.CbxGratuit->setToolTip(QStringLiteral("Cocher cette case si la ligne est offerte"));
        g->addWidget(etiquette(p, "LblTypeArt", QStringLiteral("Biens / Services *")), 0, 0);
        g->addWidget(c.EdTypeArt, 0, 1);
        g->addWidget(etiquette(p, "LblQte", QStringLiteral("Quantité *")), 0, 2);
        g->addWidget(c.EdArtQte, 0, 3);
        g->addWidget(etiquette(p, "LblUnite", QStringLiteral("Unité")), 1, 0);
        g->addLayout(ligne({c.EdUnite, c.BtnAjoutUnite}), 1, 1);
        g->addWidget(etiquette(p, "LblPU", QStringLiteral("Prix unitaire *")), 1, 2);
        g->addWidget(c.EdArtPU, 1, 3);
        g->addWidget(c.CbxGratuit, 1, 4);
        g->setColumnStretch(5, 1);
        g->setRowStretch(2, 1);
        g->setColumnMinimumWidth(0, 125);
    }
    c.AdvLigFactSP = new QWidget;
    c.AdvLigFactSP->setObjectName(kPageLigneSP);
    {
        QWidget* p = c.AdvLigFactSP;
        TDataSource* di = c.dsInterventions;
        auto* g = new QGridLayout(p);
        g->setContentsMargins(0, 0, 0, 0);
        c.LblPeriode = etiquette(p, "LblPeriode", QStringLiteral("Période de  facturation*"));
        c.EdDateDebutPerFact = datePeriode(p, "EdDateDebutPerFact", di, "DATE_PRESTA_DEBUT");
        c.EdDateDebutPerFact->setToolTip(QStringLiteral("Saisir la date de début de la période facturée"));
        c.LblAu = etiquette(p, "LblAu", QStringLiteral("au"));
        c.EdDateFinPerFact = datePeriode(p, "EdDateFinPerFact", di, "DATE_PRESTA");
        c.EdDateFinPerFact->setToolTip(QStringLiteral("Saisir la date de fin de la période facturée"));
        c.LblIntervenant = etiquette(p, "LblIntervenant", QStringLiteral("Intervenant *"));
        c.EdIntervenant =
            listeLiee(p, "EdIntervenant", di, "INT_CODE", dsIntervenant, "INT_CODE", "PRENOM_NOM");
        c.EdIntervenant->setToolTip(QStringLiteral("Sélectionner l'intervenant de la prestation"));
        c.EdIntervenant->setMinimumWidth(200);
        c.RGChoixFacturation = new TRadioGroup(
            QStringLiteral("RGChoixFacturation"), QStringLiteral("Choix du type de facturation"),
            {QStringLiteral("MENSUELLE"), QStringLiteral("DETAILLEE")}, p, 2);
        c.BtnDetailPrestations = Bouton(p, "BtnDetailPrestations", QStringLiteral("Détail des prestations"))
                                     .bulle(QStringLiteral("Saisir le détail des interventions de la ligne"))
                                     .minimum(170, 28)
                                     .gris();
        c.BtnCodeNature = Bouton(p, "BtnCodeNature", QStringLiteral("Code Nature *"))
                              .bulle(QStringLiteral("Sélectionner le code nature de la prestation"))
                              .minimum(130, 28)
                              .gris();
        c.LblCodeNature = etiquette(p, "LblCodeNature", QString());
        c.RGUniteSP =
            new TRadioGroup(QStringLiteral("RGUniteSP"), QStringLiteral("Unité prestation Serv. Pers. *"),
                            {QStringLiteral("HEURE"), QStringLiteral("FORFAIT")}, p, 2);
        c.EdArtQte2 = editNombre(p, "EdArtQte2", ds, "ARt_QTE", 2);
        c.EdArtQte2->setToolTip(QStringLiteral("Saisir la quantité"));
        c.EdArtPU2 = editNombre(p, "EdArtPU2", ds, "ART_PU", 2);
        c.EdArtPU2->setToolTip(QStringLiteral("Saisir le prix unitaire hors taxes"));
        g->addWidget(c.LblPeriode, 0, 0);
        g->addLayout(ligne({c.EdDateDebutPerFact, c.LblAu, c.EdDateFinPerFact}, true), 0, 1, 1, 3);
        g->addWidget(c.LblIntervenant, 1, 0);
        g->addLayout(ligne({c.EdIntervenant}, true), 1, 1, 1, 3);
        g->addWidget(c.RGChoixFacturation, 2, 0, 1, 2);
        g->addWidget(c.RGUniteSP, 2, 2, 1, 2);
        g->addLayout(ligne({c.BtnDetailPrestations, c.BtnCodeNature, c.LblCodeNature}, true), 3, 0, 1, 4);
        g->addWidget(etiquette(p, "LblQteSP", QStringLiteral("Quantité *")), 4, 0);
        g->addWidget(c.EdArtQte2, 4, 1);
        g->addWidget(etiquette(p, "LblPUSP", QStringLiteral("Prix unitaire *")), 4, 2);
        g->addWidget(c.EdArtPU2, 4, 3);
        g->setColumnStretch(4, 1);
        g->setColumnMinimumWidth(0, 125);
    }
    c.PcLigne->addWidget(c.AdvLigFact);
    c.PcLigne->addWidget(c.AdvLigFactSP);
    auto* detail = new QGroupBox(this);
    detail->setObjectName(QStringLiteral("GbDetail"));
    auto* vd = new QVBoxLayout(detail);
    vd->addWidget(c.PcLigne);

    // --- the discount and the totals
    auto* remise = new QGroupBox(this);
    remise->setObjectName(QStringLiteral("GbRemise"));
    auto* gr = new QGridLayout(remise);
    c.EdTypeRemise = listeLiee(remise, "EdTypeRemise", ds, "DF_TYPE_REMISE", dsTypeRemise, "DF_TYPE_REMISE",
                               "DF_REMISE_LIB");
    c.EdTypeRemise->setToolTip(QStringLiteral("Sélectionner le type de remise de la ligne"));
    c.EdTypeRemise->setMinimumWidth(140);
    c.LblMntRemise = etiquette(remise, "LblMntRemise", QStringLiteral("Montant remise"));
    c.EdMntRemise = editNombre(remise, "EdMntRemise", ds, "DF_REMISE", 2);
    c.EdMntRemise->setToolTip(QStringLiteral("Saisir la remise de la ligne"));
    c.LblTotalAvantRemise = new TSDBText(remise);
    c.LblTotalAvantRemise->setObjectName(QStringLiteral("LblTotalAvantRemise"));
    c.LblTotalAvantRemise->SetDataField(ds, QStringLiteral("DF_MNT_LIG"));
    c.LblTotalBrut = new TSDBText(remise);
    c.LblTotalBrut->setObjectName(QStringLiteral("LblTotalBrut"));
    c.LblTotalBrut->SetDataField(ds, QStringLiteral("DF_MNT_LIG_TTC"));
    for (TSDBText* t : {c.LblTotalAvantRemise, c.LblTotalBrut}) {
        t->setMinimumWidth(100);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    gr->addWidget(etiquette(remise, "LblTypeRemise", QStringLiteral("Type de remise")), 0, 0);
    gr->addWidget(c.EdTypeRemise, 0, 1);
    gr->addWidget(c.LblMntRemise, 0, 2);
    gr->addWidget(c.EdMntRemise, 0, 3);
    gr->addWidget(etiquette(remise, "LblAvantRemise", QStringLiteral("Total avant remise")), 1, 0);
    gr->addWidget(c.LblTotalAvantRemise, 1, 1);
    gr->addWidget(etiquette(remise, "LblBrut", QStringLiteral("Total Brut")), 1, 2);
    gr->addWidget(c.LblTotalBrut, 1, 3);
    gr->setColumnStretch(4, 1);
    gr->setColumnMinimumWidth(0, 125);

    // --- the buttons
    c.BtnNouvelleLigne = Bouton(this, "BtnNouvelleLigne", QStringLiteral("Nouvelle ligne"))
                             .bulle(QStringLiteral("Enregistrer la ligne et en saisir une autre (Ctrl+N)"))
                             .taille(130, 34)
                             .gris();
    c.BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                           .bulle(QStringLiteral("Enregistrer la ligne (Ctrl+S)"))
                           .taille(130, 34)
                           .accent();
    c.BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                      .bulle(QStringLiteral("Fermer"))
                      .taille(130, 34)
                      .gris();
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(this));
    bas->addStretch();
    for (QPushButton* b : {c.BtnNouvelleLigne, c.BtnEnregistrer, c.BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(article, 1);
    v->addWidget(detail);
    v->addWidget(remise);
    v->addLayout(bas);
    resize(900, 640);

    const QList<QWidget*> ordre = {c.EdArtCode,
                                   c.BtnRechArticle,
                                   c.BtnAjoutArticle,
                                   c.rve->Texte(),
                                   c.EdArtLibCourt,
                                   c.EdArtTarif,
                                   c.EdTypeArt,
                                   c.EdArtQte,
                                   c.EdUnite,
                                   c.BtnAjoutUnite,
                                   c.EdArtPU,
                                   c.CbxGratuit,
                                   c.EdDateDebutPerFact,
                                   c.EdDateFinPerFact,
                                   c.EdIntervenant,
                                   c.RGChoixFacturation->Item(0),
                                   c.RGChoixFacturation->Item(1),
                                   c.RGUniteSP->Item(0),
                                   c.RGUniteSP->Item(1),
                                   c.BtnDetailPrestations,
                                   c.BtnCodeNature,
                                   c.EdArtQte2,
                                   c.EdArtPU2,
                                   c.EdTypeRemise,
                                   c.EdMntRemise,
                                   c.BtnNouvelleLigne,
                                   c.BtnEnregistrer,
                                   c.BtnFermer};
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    RelierGarde(c.BtnRechArticle, &QToolButton::clicked, this, &TFrmAjoutLigFact::BtnRechArticleClick);
    RelierGarde(c.BtnAjoutArticle, &QPushButton::clicked, this, &TFrmAjoutLigFact::BtnAjoutArticleClick);
    RelierGarde(c.BtnAjoutUnite, &QToolButton::clicked, this, &TFrmAjoutLigFact::BtnAjoutUniteClick);
    RelierGarde(c.BtnCodeNature, &QPushButton::clicked, this, &TFrmAjoutLigFact::BtnCodeNatureClick);
    RelierGarde(c.BtnDetailPrestations, &QPushButton::clicked, this,
                &TFrmAjoutLigFact::BtnDetailPrestationsClick);
    RelierGarde(c.CbxGratuit, &QCheckBox::clicked, this, &TFrmAjoutLigFact::CbxGratuitClick);
    RelierGarde(c.RGChoixFacturation, &TRadioGroup::Click, this, &TFrmAjoutLigFact::RGChoixFacturationClick);
    RelierGarde(c.RGUniteSP, &TRadioGroup::Click, this, &TFrmAjoutLigFact::RGUniteSPClick);
    RelierGarde(c.BtnNouvelleLigne, &QPushButton::clicked, this, &TFrmAjoutLigFact::BtnNouvelleLigneClick);
    connect(c.BtnEnregistrer, &QPushButton::clicked, this,
            [this] { DataAware::Guarded([this] { BtnEnregistrerClick(); }); });
    RelierGarde(c.BtnFermer, &QPushButton::clicked, this, &TFrmAjoutLigFact::BtnFermerClick);
    RelierGarde(c.rve, &TEditeurDesignation::InsertionImageDemandee, this, [this] {
        const QString fichier = ChoisirImageAInserer(this);
        if (!fichier.isEmpty())
            c_->rve->InsererImage(fichier);
    });
    // The plain twin follows the designation each time the text is left.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* avant, QWidget*) {
        if (avant == c_->rve->Texte())
            DataAware::Guarded([this] { designationEnTexte(); });
    });
    // The radio groups and the nature code show the line as it changes.
    c.dsLigne->OnDataChange = [this](TDataSource&, TField*) { afficherChoixLigne(); };
    // The interventions of the line come from another window, which cannot exist yet everywhere.
    c.BtnDetailPrestations->setEnabled(OuvreurDisponible(QStringLiteral("TFrmIntervention")));
    c.BtnAjoutArticle->setEnabled(AjoutArticleDisponible());
    c.BtnAjoutUnite->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModUnite")));

    // The unit price's precision, before the fields show.
    const bool troisDec = ParamGene && ParamGene->Get3Dec();
    for (TDBAdvEdit* e : {c.EdArtPU, c.EdArtPU2})
        e->NbDecimales = troisDec ? 3 : 2;
    TClientDataSet& l = md_->CdsLigFactAff();
    champ(l, "ART_PU").SetDisplayFormat(core::picturePrixUnitaire(troisDec));
    if (md_->TblLigDF().Active())
        champ(md_->TblLigDF(), "ART_PU").SetDisplayFormat(core::picturePrixUnitaire(troisDec));
    // The edits were bound before the format was known.
    for (TDBAdvEdit* e : {c.EdArtPU, c.EdArtPU2})
        if (FieldBinder* b = e->Binder())
            b->Refresh();

    FrmAjoutLigFact = this;
    md_->Contexte().SaisieLigne = this;
}

TFrmAjoutLigFact::~TFrmAjoutLigFact() {
    if (md_->Contexte().SaisieLigne == this)
        md_->Contexte().SaisieLigne = nullptr;
    c_->dsLigne->OnDataChange = nullptr;
    delete c_;
}

// ---------------------------------------------------------------------------------------------
// What the line rules ask of the window

void TFrmAjoutLigFact::MontrerControle(const QString& controle) {
    // A refusal keeps the window open.
    setResult(0);
    Controles& c = *c_;
    QWidget* w = nullptr;
    if (controle == kEdDesignation)
        w = c.rve->Texte();
    else if (controle == kEdArtQteSP)
        w = c.EdArtQte2;
    else if (controle == kEdRemiseLigne)
        w = c.EdMntRemise;
    else if (!controle.isEmpty())
        w = findChild<QWidget*>(controle);
    if (!w)
        return;
    if (c.AdvLigFactSP->isAncestorOf(w))
        c.PcLigne->setCurrentWidget(c.AdvLigFactSP);
    else if (c.AdvLigFact->isAncestorOf(w))
        c.PcLigne->setCurrentWidget(c.AdvLigFact);
    if (auto* g = qobject_cast<TRadioGroup*>(w))
        w = g->Item(std::max(0, g->ItemIndex()));
    w->setFocus();
}

void TFrmAjoutLigFact::ActiverTarif(bool actif) {
    c_->EdArtTarif->RefreshList();
    c_->EdArtTarif->setEnabled(actif);
}

void TFrmAjoutLigFact::ActiverPrix(bool prix, bool typeRemise, bool montantRemise) {
    c_->EdArtPU->setEnabled(prix);
    c_->EdArtPU2->setEnabled(prix);
    c_->EdTypeRemise->setEnabled(typeRemise);
    c_->EdMntRemise->setEnabled(montantRemise);
}

void TFrmAjoutLigFact::MontrerRemiseLigne(bool actif, const QString& libelle) {
    c_->EdMntRemise->setEnabled(actif);
    c_->LblMntRemise->setText(libelle);
}

void TFrmAjoutLigFact::ActualiserDesignation() {
    c_->rve->Actualiser();
}

void TFrmAjoutLigFact::MontrerPageServicesPersonne(bool servicesPersonne) {
    c_->PcLigne->setCurrentWidget(servicesPersonne ? c_->AdvLigFactSP : c_->AdvLigFact);
}

bool TFrmAjoutLigFact::PageServicesPersonne() const {
    return c_->PcLigne->currentWidget() == c_->AdvLigFactSP;
}

void TFrmAjoutLigFact::MontrerPeriode(bool mensuel) {
    Controles& c = *c_;
    for (QWidget* w : std::initializer_list<QWidget*>{c.LblPeriode, c.EdDateDebutPerFact, c.LblAu,
                                                      c.EdDateFinPerFact, c.LblIntervenant, c.EdIntervenant})
        w->setVisible(mensuel);
    c.BtnDetailPrestations->setVisible(!mensuel);
    c.RGChoixFacturation->SetItemIndex(mensuel ? 0 : 1);
}

void TFrmAjoutLigFact::SaisirInterventions() {
    BtnDetailPrestationsClick();
}

void TFrmAjoutLigFact::EcrireDesignation(const QString& texte) {
    c_->rve->Remplacer(texte);
    designationEnTexte();
}

// ---------------------------------------------------------------------------------------------
// Show

void TFrmAjoutLigFact::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!e->spontaneous())
        DataAware::Guarded([this] { FormShow(); });
}

bool TFrmAjoutLigFact::catalogueVide() {
    TSQuery& articles = md_->Requete(QStringLiteral("TblArticle"));
    articles.Close();
    articles.Open();
    return articles.IsEmpty();
}

void TFrmAjoutLigFact::FormShow() {
    Controles& c = *c_;
    TClientDataSet& l = md_->CdsLigFactAff();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    if (ParamGene)
        c.rve->FixerPoliceDocument(ParamGene->FontName());
    // 2. The discount's label.
    const QString typeRemise = champ(l, "DF_TYPE_REMISE").AsString();
    c.LblMntRemise->setText(typeRemise == QLatin1String("P") ? QStringLiteral("Pourcentage remise")
                                                             : QStringLiteral("Montant remise"));
    c.EdMntRemise->setEnabled(typeRemise != QLatin1String("A"));
    // 3. The lists.
    for (const char* nom : {"QrTypeArt", "QrUnite", "QrTypeRemise", "QrIntervenant"}) {
        TSQuery& q = md_->Requete(QString::fromLatin1(nom));
        q.Close();
        q.Open();
    }
    for (TSDBLookupComboBox* b : {c.EdTypeArt, c.EdUnite, c.EdTypeRemise, c.EdIntervenant})
        b->RefreshList();
    const bool videCatalogue = catalogueVide();
    // 4. Goods or services, when the activity leaves the choice.
    c.EdTypeArt->setEnabled(!ParamEnt || FamilleCode(ParamEnt->Activite()) == FamilleActivite::Mixte);
    // 5. An offered line.
    if (champ(l, "MNT_A_ZERO").AsString() == QLatin1String("T"))
        appliquerOffert(true);
    const QString type = champ(l, "DF_TYPE").AsString();
    const TexteTypeLigne* textes = texteTypeLigne(type);
    if (textes) {
        setWindowTitle(QString::fromUtf8(textes->titre));
        c.rve->Texte()->setToolTip(QString::fromUtf8(textes->bulleDesignation));
        c.EdTypeArt->setToolTip(QString::fromUtf8(textes->bulleTypeArt));
    }
    if (l.State() == TDataSetState::dsEdit) {
        // 6. A change: what the type lets change of the article.
        TSQuery& tarifs = md_->Requete(QStringLiteral("QrArtTarif"));
        tarifs.Close();
        tarifs.ParamByName(QStringLiteral("ART_CODE")).SetAsString(champ(l, "ART_CODE").AsString());
        tarifs.Open();
        c.EdArtTarif->RefreshList();
        const bool plusieursTarifs = tarifs.RecordCount() >= 2;
        const bool devisOuCommande = type == QLatin1String("DV") || type == QLatin1String("BC");
        const bool catalogue = devisOuCommande && !videCatalogue;
        c.EdArtCode->setEnabled(catalogue);
        c.BtnRechArticle->setEnabled(catalogue && type == QLatin1String("DV"));
        c.BtnAjoutArticle->setEnabled(catalogue && type == QLatin1String("DV") && AjoutArticleDisponible());
        if (!(type == QLatin1String("BC") && videCatalogue))
            c.EdArtTarif->setEnabled(plusieursTarifs && !(type == QLatin1String("DV") && videCatalogue));
        if (type == QLatin1String("AV"))
            c.EdTypeArt->setEnabled(false);
        const bool sp = champ(l, "SERV_PERS").AsString() == QLatin1String("T");
        MontrerPageServicesPersonne(sp);
        if (sp) {
            // The period and the worker show the line's own intervention.
            THandlerGuard garde;
            FiltrerInterventionsLigne(*md_, garde);
            md_->CdsInterventions().First();
        }
        (sp ? c.EdArtQte2 : c.EdArtQte)->setFocus();
    } else {
        // 7. A new line.
        activerCatalogue();
        c.EdArtTarif->setEnabled(false);
        MontrerPageServicesPersonne(false);
    }
    MontrerPeriode(champ(l, "SP_TYPE_FACTURATION").AsString() == QLatin1String("M"));
    // 8. A credit note offers nothing.
    c.CbxGratuit->setVisible(type != QLatin1String("AV"));
    afficherChoixLigne();
}

void TFrmAjoutLigFact::activerCatalogue() {
    Controles& c = *c_;
    const bool vide = catalogueVide();
    c.EdArtCode->setEnabled(!vide);
    c.BtnRechArticle->setEnabled(!vide);
    c.BtnAjoutArticle->setEnabled(AjoutArticleDisponible());
    if (vide)
        c.rve->Texte()->setFocus();
    else
        c.EdArtCode->setFocus();
}

void TFrmAjoutLigFact::afficherChoixLigne() {
    Controles& c = *c_;
    const TDataSet& l = md_->CdsLigFactAff();
    if (!l.Active())
        return;
    const QString facturation = champ(l, "SP_TYPE_FACTURATION").AsString();
    c.RGChoixFacturation->SetItemIndex(facturation == QLatin1String("M")   ? 0
                                       : facturation == QLatin1String("D") ? 1
                                                                           : -1);
    const QString unite = champ(l, "ART_UNITE").AsString().toUpper();
    c.RGUniteSP->SetItemIndex(unite == QLatin1String("HR") ? 0 : unite == QLatin1String("FORFAIT") ? 1 : -1);
    const QString nature = champ(l, "CODE_NATURE").AsString();
    c.LblCodeNature->setText(nature.isEmpty()
                                 ? QString()
                                 : nature + QStringLiteral(" - ") + champ(l, "LIB_CODE_NATURE").AsString());
}

// ---------------------------------------------------------------------------------------------
// The article

void TFrmAjoutLigFact::appliquerOffert(bool offert) {
    Controles& c = *c_;
    TClientDataSet& l = md_->CdsLigFactAff();
    if (offert) {
        if (!ligneEnSaisie(l))
            l.Edit();
        EcrireChamp(l, "ART_PU", 0.0);
        EcrireChamp(l, "DF_TYPE_REMISE", QStringLiteral("A"));
        ActiverPrix(false, false, false);
    } else {
        ActiverPrix(true, true, champ(l, "DF_TYPE_REMISE").AsString() != QLatin1String("A"));
    }
    c.CbxGratuit->setChecked(offert);
}

void TFrmAjoutLigFact::CbxGratuitClick() {
    appliquerOffert(c_->CbxGratuit->isChecked());
}

void TFrmAjoutLigFact::BtnRechArticleClick() {
    const std::optional<TArticleVente> choix = SelectionnerArticleVente();
    if (!choix)
        return;
    TClientDataSet& l = md_->CdsLigFactAff();
    if (!ligneEnSaisie(l))
        l.Insert();
    // The article's own rules first (its default tariff, its personal-services data, its
    // interventions and page), then what was picked, which is what the line keeps.
    EcrireChamp(l, "ART_CODE", choix->code);
    if (champ(l, "TAR_ID").AsInteger() != choix->tarId)
        EcrireChamp(l, "TAR_ID", choix->tarId);
    EcrireChamp(l, "ART_DESIGNATION", choix->designation);
    EcrireChamp(l, "ART_DESIGNATION_TXT", c_->rve->TexteBrut());
    EcrireChamp(l, "ART_LIBCOURT", choix->libCourt);
    if (!choix->servPers)
        EcrireChamp(l, "ART_UNITE", choix->unite);
    else {
        EcrireChamp(l, "CODE_NATURE", choix->codeNature);
        EcrireChamp(l, "CODE_ACTIVITE", choix->codeActivite);
    }
    const bool troisDec = ParamGene && ParamGene->Get3Dec();
    if (choix->mntAZero) {
        EcrireChamp(l, "MNT_A_ZERO", QStringLiteral("T"));
        appliquerOffert(true);
    } else {
        EcrireChamp(l, "MNT_A_ZERO", QStringLiteral("F"));
        EcrireChamp(l, "ART_PU", arrondi(choix->prixBrut, troisDec ? 3 : 2));
        appliquerOffert(false);
    }
    EcrireChamp(l, "APPLIQUER_FORFAIT", choix->appliquerForfait ? QStringLiteral("T") : QStringLiteral("F"));
    EcrireChamp(l, "ART_PRIX_FORFAIT", choix->prixForfait);
    EcrireChamp(l, "ART_LIEN_WEB", choix->lienWeb);
    c_->rve->Actualiser();
    designationEnTexte();
}

void TFrmAjoutLigFact::BtnAjoutArticleClick() {
    AjouterArticleCatalogue(this);
    activerCatalogue();
}

void TFrmAjoutLigFact::BtnAjoutUniteClick() {
    OuvrirFenetre(QStringLiteral("TFrmAjoutModUnite"), this);
    TSQuery& unites = md_->Requete(QStringLiteral("QrUnite"));
    unites.Close();
    unites.Open();
    c_->EdUnite->RefreshList();
    c_->EdUnite->setFocus();
}

void TFrmAjoutLigFact::BtnCodeNatureClick() {
    TClientDataSet& l = md_->CdsLigFactAff();
    if (champ(l, "SAP_API_TIERS").AsString() != QLatin1String("T")) {
        MessageDlgErreur(
            QStringLiteral("Votre prestation n'est pas définie comme éligible à l'avance immédiate "
                           "de crédit d'impôt, sélection du code nature impossible"));
        return;
    }
    QString nature = champ(l, "CODE_NATURE").AsString();
    QString activite;
    if (!SelectCodeActiviteSAP(nature, activite, false, this))
        return;
    if (!ligneEnSaisie(l))
        l.Edit();
    EcrireChamp(l, "CODE_NATURE", nature);
    EcrireChamp(l, "CODE_ACTIVITE", activite);
}

void TFrmAjoutLigFact::BtnDetailPrestationsClick() {
    if (!OuvreurDisponible(QStringLiteral("TFrmIntervention")))
        return;
    {
        THandlerGuard garde;
        FiltrerInterventionsLigne(*md_, garde);
        OuvrirFenetre(QStringLiteral("TFrmIntervention"), *md_, this);
    }
    const TDataSet& l = md_->CdsLigFactAff();
    if (ParamEnt && ParamEnt->SpDescriptionSap() &&
        champ(l, "DESCRIPTION_SAP").AsString() == QLatin1String("T"))
        EcrireDesignation(DesignationDetailPrestations(*md_));
}

void TFrmAjoutLigFact::RGChoixFacturationClick(int index) {
    TClientDataSet& l = md_->CdsLigFactAff();
    if (!ligneEnSaisie(l))
        l.Edit();
    const bool mensuel = index == 0;
    EcrireChamp(l, "SP_TYPE_FACTURATION", mensuel ? QStringLiteral("M") : QStringLiteral("D"));
    MontrerPeriode(mensuel);
    TClientDataSet& interventions = md_->CdsInterventions();
    const QString intervenant = champ(interventions, "INT_CODE").AsString();
    const int unite = champ(interventions, "UNIT_J_H").AsInteger();
    md_->CreerInterventionLigne(intervenant, unite);
}

void TFrmAjoutLigFact::RGUniteSPClick(int index) {
    TClientDataSet& l = md_->CdsLigFactAff();
    if (!ligneEnSaisie(l))
        l.Edit();
    EcrireChamp(l, "ART_UNITE", index == 0 ? QStringLiteral("HR") : QStringLiteral("FORFAIT"));
    {
        TClientDataSet& interventions = md_->CdsInterventions();
        THandlerGuard garde;
        FiltrerInterventionsLigne(*md_, garde);
        for (interventions.First(); !interventions.Eof(); interventions.Next()) {
            interventions.Edit();
            EcrireChamp(interventions, "UNIT_J_H", index == 0 ? 0 : 2);
            interventions.Post();
        }
    }
    if (!ParamEnt || !ParamEnt->SpDescriptionSap() ||
        champ(l, "DESCRIPTION_SAP").AsString() != QLatin1String("T"))
        return;
    if (champ(l, "SP_TYPE_FACTURATION").AsString() == QLatin1String("D"))
        EcrireDesignation(DesignationDetailPrestations(*md_));
    else
        md_->DetailPrestationsLigne();
}

// ---------------------------------------------------------------------------------------------
// Save and close

void TFrmAjoutLigFact::designationEnTexte() {
    TClientDataSet& l = md_->CdsLigFactAff();
    if (!l.Active())
        return;
    c_->rve->Ecrire();
    const QString texte = c_->rve->TexteBrut();
    if (champ(l, "ART_DESIGNATION_TXT").AsString() == texte)
        return;
    if (!ligneEnSaisie(l))
        l.Edit();
    EcrireChamp(l, "ART_DESIGNATION_TXT", texte);
}

bool TFrmAjoutLigFact::BtnEnregistrerClick() {
    TClientDataSet& l = md_->CdsLigFactAff();
    // Whatever a bound control still holds goes into the line first.
    if (QWidget* w = focusWidget())
        if (FieldBinder* b = FieldBinder::Of(w))
            b->UpdateRecord();
    if (!ligneEnSaisie(l))
        l.Edit();
    THandlerGuard garde;
    garde.Detach(champ(l, "ART_PU").OnValidate);
    garde.Detach(champ(l, "ARt_QTE").OnValidate);
    designationEnTexte();
    if (TarifMinimumAProposer(l))
        AppliquerChoixTarif(l, ChoixTarif(this));
    const auto refuser = [this](const EchecControle& echec) {
        for (const QString& m : echec.messages)
            MessageDlgErreur(m);
        if (echec.page == kPageLigneSP)
            MontrerPageServicesPersonne(true);
        if (echec.controle == kBtnDetailPrestations) {
            setResult(0);
            SaisirInterventions();
        } else {
            MontrerControle(echec.controle);
        }
        return false;
    };
    if (const Controle echec = ControleLigneServicesPersonne(*md_))
        return refuser(*echec);
    if (const Controle echec = ControleCodeNatureLigne(l))
        return refuser(*echec);
    // The line's own checks run as it is posted: a refusal is shown and focused by the rules.
    l.Post();
    return !ligneEnSaisie(l);
}

void TFrmAjoutLigFact::BtnNouvelleLigneClick() {
    if (!BtnEnregistrerClick())
        return;
    Controles& c = *c_;
    TClientDataSet& l = md_->CdsLigFactAff();
    l.Append();
    c.EdArtCode->setEnabled(true);
    c.BtnRechArticle->setEnabled(true);
    c.BtnAjoutArticle->setEnabled(AjoutArticleDisponible());
    c.EdArtTarif->setEnabled(false);
    ActiverPrix(true, true, champ(l, "DF_TYPE_REMISE").AsString() != QLatin1String("A"));
    c.CbxGratuit->setChecked(false);
    MontrerPageServicesPersonne(false);
    c.rve->Actualiser();
    c.EdArtCode->setFocus();
}

void TFrmAjoutLigFact::BtnFermerClick() {
    TClientDataSet& l = md_->CdsLigFactAff();
    if (ligneEnSaisie(l)) {
        if (MessageDlgInfoAsk(
                QStringLiteral("Voulez-vous enregistrer votre saisie avant de fermer la fenêtre ?"),
                QString())) {
            // A line refused stays on screen with its message rather than being lost.
            if (!BtnEnregistrerClick())
                return;
        } else {
            l.Cancel();
        }
    }
    fin_ = true;
    done(QDialog::Accepted);
}

void TFrmAjoutLigFact::reject() {
    if (fin_)
        TForm::reject();
    else
        DataAware::Guarded([this] { BtnFermerClick(); });
}

void TFrmAjoutLigFact::closeEvent(QCloseEvent* e) {
    if (fin_) {
        TForm::closeEvent(e);
        return;
    }
    e->ignore();
    DataAware::Guarded([this] { BtnFermerClick(); });
}

int SaisieLigneFacture(TMdFactures& md, QWidget* parent) {
    return CreerFicheSelect(FrmAjoutLigFact, [&] { return new TFrmAjoutLigFact(md, parent); });
}
