#include "catalogue/ui/FImpDataArticles.h"

#include "common/core/LogTaches.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/Bouton.h"
#include "common/ui/FAttenteImportProduit.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/ImportClasseur.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "db/BasePrincipale.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbTypes.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace fenetre_import_articles {

const QString kFormatMontantImport = QStringLiteral("### ##0.00;### ##0.00;0.00");
const QString kTarifNormalImport = QStringLiteral("Tarif normal");

// An amount as typed in a default box; an empty box is 0.
std::optional<double> montantSaisi(const QString& texte) {
    return texte.trimmed().isEmpty() ? std::optional<double>(0.0) : NombreImport(texte);
}

// The company's activity codes and what they set in the window.
enum class Activite { Biens, Mixte, Services, Autre };
Activite activite(int code) {
    static const QList<int> biens{0, 5, 10, 15, 20, 30, 45, 55, 65};
    static const QList<int> mixte{1, 2, 6, 11, 12, 16, 21, 22, 31, 32, 46, 56, 66};
    static const QList<int> services{3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67};
    if (biens.contains(code))
        return Activite::Biens;
    if (mixte.contains(code))
        return Activite::Mixte;
    if (services.contains(code))
        return Activite::Services;
    return Activite::Autre;
}

} // namespace fenetre_import_articles

using namespace fenetre_import_articles;

TFrmImpDataArticles::TFrmImpDataArticles(const QString& fichier, const QVector<QStringList>& feuille,
                                         QWidget* parent)
    : TForm(parent), fichier_(fichier), feuille_(feuille) {
    setObjectName(QStringLiteral("FrmImpDataArticles"));
    setWindowTitle(QStringLiteral("Import Articles/Prestations"));
    EchapFerme(Fermeture::Reject);

    CbxEnteteFichier =
        new QCheckBox(QStringLiteral("Le fichier contient une entête (titre de colonne)"), this);
    CbxEnteteFichier->setObjectName(QStringLiteral("CbxEnteteFichier"));
    CbxEnteteFichier->setToolTip(
        QStringLiteral("Cochez cette case si votre fichier contient une ligne de titre"));

    auto* champs = new QGroupBox(
        QStringLiteral("Colonnes du fichier (1 pour la première colonne, 0 pour aucune)"), this);
    champs->setObjectName(QStringLiteral("GbColonnes"));
    auto* g = new QGridLayout(champs);
    g->setVerticalSpacing(3);
    g->setHorizontalSpacing(8);
    int rang = 0;
    // One field: its caption, its column box, and its default with the default's caption.
    const auto ligne = [&](const QString& libelle, const QString& nom, QWidget* defaut = nullptr,
                           const QString& libelleDefaut = QString()) {
        auto* l = new QLabel(libelle, champs);
        g->addWidget(l, rang, 0, Qt::AlignRight);
        QSpinBox* s = boite(nom);
        g->addWidget(s, rang, 1);
        if (defaut) {
            QLabel* ld = nullptr;
            if (!libelleDefaut.isEmpty()) {
                ld = new QLabel(libelleDefaut, champs);
                ld->setObjectName(QStringLiteral("Lbl") + defaut->objectName());
                g->addWidget(ld, rang, 2, Qt::AlignRight);
                libelles_.insert(defaut, ld);
            }
            g->addWidget(defaut, rang, ld ? 3 : 2, 1, ld ? 1 : 2);
        }
        ++rang;
        return s;
    };
    const auto nomme = [](QWidget* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    CbxMajDesignation = new QCheckBox(
        QStringLiteral("Mettre à jour la désignation de l'article avec la description"), champs);
    nomme(CbxMajDesignation, "CbxMajDesignation");
    CBProdDefaut = new QComboBox(champs);
    nomme(CBProdDefaut, "CBProdDefaut");
    CBProdDefaut->addItems({QString(), QStringLiteral("Biens"), QStringLiteral("Services")});
    CbFouDefaut = new QComboBox(champs);
    nomme(CbFouDefaut, "CbFouDefaut");
    CbFouDefaut->setMinimumWidth(260);
    CbxGestionStock = new QCheckBox(
        QStringLiteral("Gestion de stock (par défaut sur les produits de type \"Biens\")"), champs);
    nomme(CbxGestionStock, "CbxGestionStock");
    CbxAlerteStock =
        new QCheckBox(QStringLiteral("Alerte stock (par défaut pour les produits avec stock)"), champs);
    nomme(CbxAlerteStock, "CbxAlerteStock");
    EdStockLimiteDefaut = montant(QStringLiteral("EdStockLimiteDefaut"));
    EdPrixAchatDefaut = montant(QStringLiteral("EdPrixAchatDefaut"));
    EdPrixVenteDefaut = montant(QStringLiteral("EdPrixVenteDefaut"));
    EdLibTarifDefaut = new QLineEdit(kTarifNormalImport, champs);
    nomme(EdLibTarifDefaut, "EdLibTarifDefaut");
    EdLibTarifDefaut->setMaxLength(30);
    CbxRattacherPrixAchat = new QCheckBox(
        QStringLiteral("Rattacher le prix d'achat (ou prix de revient à chaque tarif)"), champs);
    nomme(CbxRattacherPrixAchat, "CbxRattacherPrixAchat");
    EdPRixAchatTarifDefaut = montant(QStringLiteral("EdPRixAchatTarifDefaut"));
    const QString parDefaut = QStringLiteral("Valeur par défaut");

    QSpinBox* code = ligne(QStringLiteral("Référence Article/Prestation *"), QStringLiteral("SEArtCode"));
    ligne(QStringLiteral("Libellé court *"), QStringLiteral("SEDescr"));
    QSpinBox* designation =
        ligne(QStringLiteral("Description"), QStringLiteral("SEDesignation"), CbxMajDesignation);
    QSpinBox* type = ligne(QStringLiteral("Type produits (Biens ou Services) *"), QStringLiteral("SETypeArt"),
                           CBProdDefaut, QStringLiteral("Type par défaut"));
    ligne(QStringLiteral("Référence fournisseur"), QStringLiteral("SERefFournisseur"));
    QSpinBox* fou = ligne(QStringLiteral("Code fournisseur"), QStringLiteral("SEFouCode"), CbFouDefaut,
                          QStringLiteral("Fournisseur par défaut"));
    QSpinBox* gestion =
        ligne(QStringLiteral("Gestion du stock"), QStringLiteral("SEGestionStock"), CbxGestionStock);
    QSpinBox* alerte = ligne(QStringLiteral("Alerte stock (seuil limite atteint)"),
                             QStringLiteral("SEAlerteStock"), CbxAlerteStock);
    QSpinBox* limite = ligne(QStringLiteral("Nombre pour stock limite"), QStringLiteral("SEValStockLimite"),
                             EdStockLimiteDefaut, parDefaut);
    ligne(QStringLiteral("Quantité en stock"), QStringLiteral("SEQuantiteStock"));
    QSpinBox* achat = ligne(QStringLiteral("Prix d'achat ou coût unitaire (€ TTC)"),
                            QStringLiteral("SEValPrixAchat"), EdPrixAchatDefaut, parDefaut);
    QSpinBox* vente =
        ligne(QStringLiteral("Prix de vente *"), QStringLiteral("SEPrixVente"), EdPrixVenteDefaut, parDefaut);
    QSpinBox* tarif = ligne(QStringLiteral("Libellé tarif produit/prestation"), QStringLiteral("SELibTarif"),
                            EdLibTarifDefaut, QStringLiteral("Libellé par défaut"));
    QSpinBox* unite = ligne(QStringLiteral("Unité "), QStringLiteral("SEUnite"));
    QSpinBox* famille = ligne(QStringLiteral("Famille"), QStringLiteral("SEFamille"));
    QSpinBox* sousFamille = ligne(QStringLiteral("Sous-famille"), QStringLiteral("SESousFamille"));
    g->addWidget(CbxRattacherPrixAchat, rang++, 0, 1, 4);
    QSpinBox* achatTarif = ligne(QStringLiteral("Prix d'achat du tarif"),
                                 QStringLiteral("SEValPrixAchatTarif"), EdPRixAchatTarifDefaut, parDefaut);
    g->setColumnStretch(3, 1);
    Q_UNUSED(code);

    lier(designation, CbxMajDesignation, nullptr, [this] { CbxMajDesignation->setChecked(false); });
    lier(type, CBProdDefaut, libelles_.value(CBProdDefaut), [this] { CBProdDefaut->setCurrentIndex(0); });
    lier(fou, CbFouDefaut, libelles_.value(CbFouDefaut), [this] { CbFouDefaut->setCurrentIndex(-1); });
    lier(gestion, CbxGestionStock, nullptr, [this] { CbxGestionStock->setChecked(false); });
    lier(alerte, CbxAlerteStock, nullptr, [this] { CbxAlerteStock->setChecked(false); });
    for (auto [colonne, edit] :
         {std::pair{limite, EdStockLimiteDefaut}, std::pair{achat, EdPrixAchatDefaut},
          std::pair{vente, EdPrixVenteDefaut}, std::pair{achatTarif, EdPRixAchatTarifDefaut}})
        lier(colonne, edit, libelles_.value(edit),
             [edit] { edit->setText(core::formatFloat(kFormatMontantImport, 0)); });
    const auto regleTarif = [this, tarif] {
        const bool defaut = tarif->value() <= 0;
        EdLibTarifDefaut->setEnabled(defaut);
        if (QLabel* l = libelles_.value(EdLibTarifDefaut))
            l->setEnabled(defaut);
        EdLibTarifDefaut->setText(defaut ? kTarifNormalImport : QString());
    };
    for (QSpinBox* s : {tarif, unite, famille, sousFamille})
        connect(s, &QSpinBox::valueChanged, this, regleTarif);
    connect(CbxRattacherPrixAchat, &QCheckBox::toggled, this, [this] { appliquerPrixUnique(); });

    LblInfoFournisseur = new QLabel(this);
    LblInfoFournisseur->setObjectName(QStringLiteral("LblInfoFournisseur"));
    LblInfoFournisseur->setWordWrap(true);
    LblInfoFournisseur->setStyleSheet(QStringLiteral("color: #c00000;"));
    LblInfoFournisseur->hide();

    AdvListeProd = new QTableWidget(this);
    AdvListeProd->setObjectName(QStringLiteral("AdvListeProd"));
    AdvListeProd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvListeProd->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvListeProd->setMinimumHeight(140);
    AdvListeProd->verticalHeader()->setDefaultSectionSize(20);

    const BasImport bas = CreerBasImport(this, QStringLiteral("* Zone à renseigner (obligatoire)"));
    BtnImporter = bas.importer;
    BtnFermer = bas.fermer;
    RelierGarde(BtnImporter, &QPushButton::clicked, this, &TFrmImpDataArticles::BtnImporterClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CbxEnteteFichier);
    // The fields scroll on a small screen; the sheet keeps its share.
    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("ScbColonnes"));
    defilement->setWidget(champs);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setMinimumHeight(240);
    layout->addWidget(defilement, 3);
    layout->addWidget(LblInfoFournisseur);
    layout->addWidget(AdvListeProd, 2);
    layout->addLayout(bas.rangee);
    resize(1000, 760);
}

QSpinBox* TFrmImpDataArticles::boite(const QString& nom) {
    QSpinBox* s = BoiteColonneImport(this, nom);
    colonnes_.insert(nom, s);
    return s;
}

QLineEdit* TFrmImpDataArticles::montant(const QString& nom) {
    auto* e = new QLineEdit(core::formatFloat(kFormatMontantImport, 0), this);
    e->setObjectName(nom);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(120);
    // Leaving it below 0 is refused and keeps the focus; otherwise it is shown formatted.
    connect(e, &QLineEdit::editingFinished, this, [e] {
        const std::optional<double> v = montantSaisi(e->text());
        if (v && *v < 0) {
            MessageDlgErreur(
                QStringLiteral("Valeur inférieure à 0 non autorisée, veuillez vérifier votre saisie"));
            QTimer::singleShot(0, e, [e] { e->setFocus(); });
            return;
        }
        e->setText(core::formatFloat(kFormatMontantImport, v.value_or(0)));
    });
    return e;
}

void TFrmImpDataArticles::lier(QSpinBox* colonne, QWidget* defaut, QLabel* libelle,
                               std::function<void()> vider) {
    connect(colonne, &QSpinBox::valueChanged, this, [defaut, libelle, vider](int v) {
        const bool avecDefaut = v <= 0;
        defaut->setEnabled(avecDefaut);
        if (libelle)
            libelle->setEnabled(avecDefaut);
        if (!avecDefaut)
            vider();
    });
}

void TFrmImpDataArticles::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montre_)
        return;
    montre_ = true;
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    DataAware::Guarded([this] {
        appliquerActivite();
        appliquerPrixUnique();
        remplirFournisseurs();
        remplirGrille();
    });
}

void TFrmImpDataArticles::appliquerActivite() {
    if (!ParamEnt)
        return;
    const auto desactiver = [this](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws) {
            w->setEnabled(false);
            if (QLabel* l = libelles_.value(w))
                l->setEnabled(false);
        }
    };
    switch (activite(ParamEnt->Activite())) {
    case Activite::Biens:
        CBProdDefaut->setCurrentText(QStringLiteral("Biens"));
        desactiver({Colonne(QStringLiteral("SETypeArt")), CBProdDefaut});
        break;
    case Activite::Mixte:
        CBProdDefaut->setCurrentIndex(0);
        break;
    case Activite::Services:
        CBProdDefaut->setCurrentText(QStringLiteral("Services"));
        desactiver({Colonne(QStringLiteral("SETypeArt")), CBProdDefaut,
                    Colonne(QStringLiteral("SERefFournisseur")), Colonne(QStringLiteral("SEFouCode")),
                    CbFouDefaut, Colonne(QStringLiteral("SEGestionStock")), CbxGestionStock,
                    Colonne(QStringLiteral("SEValStockLimite")), EdStockLimiteDefaut,
                    Colonne(QStringLiteral("SEQuantiteStock"))});
        break;
    case Activite::Autre:
        break;
    }
}

void TFrmImpDataArticles::appliquerPrixUnique() {
    const bool unique = ParamGene && ParamGene->ArtPuUnique();
    CbxRattacherPrixAchat->setEnabled(!unique);
    const bool suit = !unique && CbxRattacherPrixAchat->isChecked();
    QSpinBox* colonne = Colonne(QStringLiteral("SEValPrixAchatTarif"));
    colonne->setEnabled(suit);
    const bool defaut = suit && colonne->value() <= 0;
    EdPRixAchatTarifDefaut->setEnabled(defaut);
    if (QLabel* l = libelles_.value(EdPRixAchatTarifDefaut))
        l->setEnabled(defaut);
}

void TFrmImpDataArticles::remplirFournisseurs() {
    CbFouDefaut->clear();
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QStringLiteral("SELECT FOU_CODE, FOU_RAISOC FROM FOURNISSEUR ORDER BY FOU_CODE"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        CbFouDefaut->addItem(q.Field(0).AsString() + QStringLiteral(" - ") + q.Field(1).AsString());
    q.Close();
    CbFouDefaut->setCurrentIndex(-1);
    if (CbFouDefaut->count() > 0)
        return;
    for (QWidget* w :
         {static_cast<QWidget*>(Colonne(QStringLiteral("SERefFournisseur"))),
          static_cast<QWidget*>(Colonne(QStringLiteral("SEFouCode"))), static_cast<QWidget*>(CbFouDefaut)})
        w->setEnabled(false);
    const QString texte = QStringLiteral(
        "Vos fournisseurs n'ont pas été créés, ceux-ci ainsi que leur référence produit ne pourront pas "
        "être rattachés à l'article même si elles sont présentes dans le fichier à importer");
    LblInfoFournisseur->setText(texte);
    LblInfoFournisseur->show();
    MessageDlgInfo(texte);
}

void TFrmImpDataArticles::remplirGrille() {
    HourglassGuard sablier;
    AfficherFeuilleImport(AdvListeProd, feuille_);
}

ColonnesImportArticles TFrmImpDataArticles::Colonnes() const {
    const auto v = [this](const char* nom) {
        const QSpinBox* s = colonnes_.value(QString::fromLatin1(nom));
        return s->isEnabled() ? std::max(0, s->value()) : 0;
    };
    const auto m = [](const QLineEdit* e) {
        return e->isEnabled() ? montantSaisi(e->text()).value_or(0) : 0.0;
    };
    ColonnesImportArticles c;
    c.entete = CbxEnteteFichier->isChecked();
    c.code = v("SEArtCode");
    c.libCourt = v("SEDescr");
    c.designation = v("SEDesignation");
    c.type = v("SETypeArt");
    c.refFournisseur = v("SERefFournisseur");
    c.fournisseur = v("SEFouCode");
    c.gestionStock = v("SEGestionStock");
    c.alerteStock = v("SEAlerteStock");
    c.stockLimite = v("SEValStockLimite");
    c.quantiteStock = v("SEQuantiteStock");
    c.prixAchat = v("SEValPrixAchat");
    c.prixVente = v("SEPrixVente");
    c.libTarif = v("SELibTarif");
    c.unite = v("SEUnite");
    c.famille = v("SEFamille");
    c.sousFamille = v("SESousFamille");
    c.prixAchatTarif = v("SEValPrixAchatTarif");
    c.designationParLibelle = CbxMajDesignation->isChecked();
    c.typeDefaut = CBProdDefaut->currentText();
    c.fournisseurDefaut = CbFouDefaut->isEnabled() ? CbFouDefaut->currentText() : QString();
    c.gestionStockDefaut = CbxGestionStock->isEnabled() && CbxGestionStock->isChecked();
    c.alerteStockDefaut = CbxAlerteStock->isChecked();
    c.stockLimiteDefaut = m(EdStockLimiteDefaut);
    c.prixAchatDefaut = m(EdPrixAchatDefaut);
    c.prixVenteDefaut = m(EdPrixVenteDefaut);
    c.libTarifDefaut = EdLibTarifDefaut->text().trimmed().isEmpty() ? kTarifNormalImport
                                                                    : EdLibTarifDefaut->text().trimmed();
    c.rattacherPrixAchat = CbxRattacherPrixAchat->isEnabled() && CbxRattacherPrixAchat->isChecked();
    c.prixAchatTarifDefaut = m(EdPRixAchatTarifDefaut);
    c.prixUnique = ParamGene && ParamGene->ArtPuUnique();
    c.troisDecimales = ParamGene && ParamGene->Get3Dec();
    return c;
}

void TFrmImpDataArticles::BtnImporterClick() {
    const ColonnesImportArticles colonnes = Colonnes();
    if (const auto refus = ControleDepartImportArticles(colonnes)) {
        MessageDlgErreur(refus->message);
        if (QWidget* w = findChild<QWidget*>(refus->focus))
            w->setFocus();
        return;
    }
    const int total = std::max(0, int(feuille_.size()) - (colonnes.entete ? 1 : 0));
    if (total == 0) {
        MessageDlgErreur(QStringLiteral("Le fichier ne contient aucune ligne à importer"));
        return;
    }
    const QString log = NomLogTache(QString::fromLatin1(NomsLogTaches::ImportArticles));
    auto attente = std::make_unique<TFrmAttenteImportProduit>(this);
    attente->SetupProgress();
    attente->Progress();
    attente->LblTotal->setText(TFrmAttenteImportProduit::Nombre(total));
    TFrmAttenteImportProduit* a = attente.get();
    CompteursImportArticles n;
    try {
        n = ImporterArticles(colonnes, feuille_, log, [a](const CompteursImportArticles& c, int p) {
            a->LblInsert->setText(TFrmAttenteImportProduit::Nombre(c.crees));
            a->LblUpdate->setText(TFrmAttenteImportProduit::Nombre(c.majs));
            a->LblErrors->setText(TFrmAttenteImportProduit::Nombre(c.erreurs));
            a->LblAvancement->setText(TFrmAttenteImportProduit::Nombre(c.traites));
            a->LblTotal->setText(TFrmAttenteImportProduit::Nombre(c.total));
            a->StepProgress(p);
        });
    } catch (const EImportArticlesInterrompu& e) {
        attente.reset();
        MessageDlgErreur(MessageImportInterrompu(e.message()));
        return;
    }
    attente.reset();
    if (n.erreurs == 0) {
        MessageDlgInfo(BilanImportArticles(0));
        return;
    }
    if (MessageDlgInfoAsk(BilanImportArticles(n.erreurs),
                          QStringLiteral("Cliquez sur Oui pour visualiser le résultat du traitement")))
        AfficherMemoImport(this, QStringLiteral("Résultat de l'importation des articles/prestations"), log);
}
