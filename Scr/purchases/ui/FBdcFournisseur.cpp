#include "purchases/ui/FBdcFournisseur.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UStdDate.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/os/Clock.h"
#include "platform/ui/DataAware.h"
#include "purchases/core/MBdcFournisseur.h"
#include "purchases/ui/ChampsAchats.h"
#include "purchases/ui/FAjoutModBdCFour.h"
#include "purchases/ui/FReceptions.h"
#include "sales/ui/FModNumFact.h"
#include "sales/ui/FSelDateAccept.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "settings/objects/TPrefixe.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace ChampsAchats;

namespace {
// The grid's columns; the state colours read the stamps of the row.
enum ColonneBdc {
    cDate,
    cNumero,
    cRaisoc,
    cReference,
    cEnvoye,
    cRecepPart,
    cRecepTot,
    cDateRecep,
    cAnnule,
    cDocs
};

bool coche(const QModelIndex& i, int colonne) {
    return i.sibling(i.row(), colonne).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// An order received in full in green, else a sent one in orange; a cancelled one besides in
// blue italics, struck out.
class DelegueEtatBdc : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        QColor couleur;
        if (coche(i, cRecepTot))
            couleur = QColor(204, 219, 70);
        else if (coche(i, cEnvoye))
            couleur = QColor(255, 137, 0);
        if (coche(i, cAnnule)) {
            couleur = QColor(24, 90, 156);
            o->font.setItalic(true);
            o->font.setStrikeOut(true);
        }
        if (couleur.isValid()) {
            o->palette.setColor(QPalette::Text, couleur);
            o->palette.setColor(QPalette::HighlightedText, couleur.lighter(150));
        }
    }
};
} // namespace

TFrmBdcFournisseur::TFrmBdcFournisseur(QWidget* parent) : TForm(parent), md_(new TMdBdcFournisseur(this)) {
    setObjectName(QStringLiteral("FrmBdcFournisseur"));
    setWindowTitle(QStringLiteral("Liste de vos bons de commandes à vos fournisseurs"));
    EchapFerme(Fermeture::Reject);
    QWidget* p = this;
    EdDateDebut = new TPlannerDatePicker(p);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateFin = new TPlannerDatePicker(p);
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    for (TPlannerDatePicker* d : {EdDateDebut, EdDateFin})
        d->setFixedWidth(120);
    const auto recherche = [p](const char* nom, int longueur, int largeur, const QString& bulle) {
        auto* e = new TAdvEdit(p);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        e->setFixedWidth(largeur);
        e->setToolTip(bulle);
        return e;
    };
    EdRechNum =
        recherche("EdRechNum", 7, 110, QStringLiteral("Saisir le numéro du bon de commande ou une partie"));
    EdRechNom = recherche("EdRechNom", 60, 240,
                          QStringLiteral("Saisir la raison sociale du fournisseur ou une partie"));
    EdRechRef = recherche("EdRechRef", 60, 240,
                          QStringLiteral("Saisir la référence du bon de commande ou une partie"));
    BtnRechercher = Bouton(p, "BtnRechercher", QStringLiteral("Rechercher")).taille(110, 30).gris();
    auto* filtre = new QGridLayout;
    const auto titre = [p](const QString& t) { return new QLabel(t, p); };
    filtre->addWidget(titre(QStringLiteral("Du")), 0, 0);
    filtre->addWidget(titre(QStringLiteral("Au")), 0, 1);
    filtre->addWidget(titre(QStringLiteral("N° BdC")), 0, 2);
    filtre->addWidget(titre(QStringLiteral("Raison Sociale")), 0, 3);
    filtre->addWidget(titre(QStringLiteral("Référence")), 0, 4);
    filtre->addWidget(EdDateDebut, 1, 0);
    filtre->addWidget(EdDateFin, 1, 1);
    filtre->addWidget(EdRechNum, 1, 2);
    filtre->addWidget(EdRechNom, 1, 3);
    filtre->addWidget(EdRechRef, 1, 4);
    filtre->addWidget(BtnRechercher, 1, 5);
    filtre->setColumnStretch(6, 1);

    DbgBdc = CreerGrille(
        p, "DbgBdc", md_->DsBdc,
        {{QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 90},
         {QStringLiteral("DF_NUM"), QStringLiteral("N° BdC"), {}, 110},
         {QStringLiteral("FOU_RAISOC"), QStringLiteral("Raison Sociale"), {}, 260},
         {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 260},
         {QStringLiteral("DF_CONFIRME"), QStringLiteral("Envoyé"), Qt::AlignCenter, 70, QStringLiteral("T")},
         {QStringLiteral("DF_RECEP_PART"), QStringLiteral("Récep. Part."), Qt::AlignCenter, 90,
          QStringLiteral("T")},
         {QStringLiteral("DF_RECEP_TOT"), QStringLiteral("Récep. Tot."), Qt::AlignCenter, 90,
          QStringLiteral("T")},
         {QStringLiteral("DF_DATE_RECEP_TOT"), QStringLiteral("le ..."), {}, 90},
         {QStringLiteral("DF_ANNULEE"), QStringLiteral("Annulé"), Qt::AlignCenter, 70, QStringLiteral("T")},
         {QStringLiteral("NB_DOC"), QStringLiteral("Docs."), {}, 50}});
    DbgBdc->setItemDelegate(new DelegueEtatBdc(DbgBdc));
    connect(DbgBdc, &QTableView::clicked, this, [this] { EtatNavigation(); });

    const auto bouton = [p](const char* nom, const QString& texte) {
        return static_cast<QPushButton*>(Bouton(p, nom, texte).minimum(110, 34).gris());
    };
    BtnCreer = bouton("BtnCreer", QStringLiteral("Créer"));
    BtnModifier = bouton("BtnModifier", QStringLiteral("Modifier"));
    BtnVisualiser = bouton("BtnVisualiser", QStringLiteral("Visualiser"));
    BtnDupliquer = bouton("BtnDupliquer", QStringLiteral("Dupliquer"));
    BtnSupprimer = bouton("BtnSupprimer", QStringLiteral("Supprimer"));
    BtnModifNum = bouton("BtnModifNum", QStringLiteral("Modifier Numéro"));
    BtnConfirmer = bouton("BtnConfirmer", QStringLiteral("Confirmer"));
    BtnReceptionner = bouton("BtnReceptionner", QStringLiteral("Réceptionner"));
    BtnAnnulerBdc = bouton("BtnAnnulerBdc", QStringLiteral("Annuler"));
    BtnImprimer = bouton("BtnImprimer", QStringLiteral("Imprimer"));
    BtnEnvoiMail = bouton("BtnEnvoiMail", QStringLiteral("Envoi mail"));
    BtnNumeriser = bouton("BtnNumeriser", QStringLiteral("Numériser doc."));
    BtnRattacher = bouton("BtnRattacher", QStringLiteral("Rattacher doc."));
    BtnVisuDoc = bouton("BtnVisuDoc", QStringLiteral("Visualiser doc."));
    BtnFermer = bouton("BtnFermer", QStringLiteral("Fermer"));

    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->TblBdc); });
    actions_->Apres = [this] { MajBoutons(); };
    actions_->Creer([this] { Creer(); }, BtnCreer);
    actions_->Modifier([this] { Modifier(); }, BtnModifier);
    actions_->Supprimer([this] { Supprimer(); }, BtnSupprimer);
    actions_->DoubleClicPersonnel = [this] {
        if (md_->TblBdc->IsEmpty())
            Creer();
        else if (BtnVisualiser->isVisible())
            Visualiser();
        else
            Modifier();
    };
    actions_->DoubleClic(DbgBdc);
    const auto action = [this](const char* nom, const QKeySequence& touche, QPushButton* b,
                               std::function<void()> faire) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(nom));
        a->setShortcut(touche);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, faire] { actions_->Executer(faire); });
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        return a;
    };
    ActVisualiser = action("ActVisualiser", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V), BtnVisualiser,
                           [this] { Visualiser(); });
    ActDupliquer =
        action("ActDupliquer", QKeySequence(Qt::CTRL | Qt::Key_D), BtnDupliquer, [this] { Dupliquer(); });
    const auto relier = [this](QPushButton* b, void (TFrmBdcFournisseur::*faire)()) {
        connect(b, &QPushButton::clicked, this,
                [this, faire] { actions_->Executer([this, faire] { (this->*faire)(); }); });
    };
    relier(BtnModifNum, &TFrmBdcFournisseur::ModifierNumero);
    relier(BtnConfirmer, &TFrmBdcFournisseur::Confirmer);
    relier(BtnReceptionner, &TFrmBdcFournisseur::Receptionner);
    relier(BtnAnnulerBdc, &TFrmBdcFournisseur::AnnulerCommande);
    relier(BtnImprimer, &TFrmBdcFournisseur::Imprimer);
    relier(BtnEnvoiMail, &TFrmBdcFournisseur::EnvoiMail);
    RelierGarde(BtnRechercher, &QPushButton::clicked, this, &TFrmBdcFournisseur::BtnRechercherClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    navigation_ = std::make_unique<BoutonsNavigation>(BoutonsNavigation::Creer(
        p, md_->TblBdc, [this] { MajBoutons(); }, nav));

    auto* droite = new QVBoxLayout;
    for (QPushButton* b :
         {BtnCreer, BtnModifier, BtnVisualiser, BtnDupliquer, BtnSupprimer, BtnModifNum, BtnConfirmer,
          BtnReceptionner, BtnAnnulerBdc, BtnImprimer, BtnEnvoiMail, BtnNumeriser, BtnRattacher, BtnVisuDoc})
        droite->addWidget(b);
    droite->addStretch();
    auto* centre = new QHBoxLayout;
    centre->addWidget(DbgBdc, 1);
    centre->addLayout(droite);
    auto* bas = new QHBoxLayout;
    navigation_->AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(p);
    v->addLayout(filtre);
    v->addLayout(centre, 1);
    v->addLayout(bas);
    resize(1320, 680);
    Tabulation({EdDateDebut,  EdDateFin,    EdRechNum,       EdRechNom,     EdRechRef,    BtnRechercher,
                DbgBdc,       BtnCreer,     BtnModifier,     BtnVisualiser, BtnDupliquer, BtnSupprimer,
                BtnModifNum,  BtnConfirmer, BtnReceptionner, BtnAnnulerBdc, BtnImprimer,  BtnEnvoiMail,
                BtnNumeriser, BtnRattacher, BtnVisuDoc,      BtnFermer});
    md_->Observateurs.MajBoutons = [this] { MajBoutons(); };
    AppContext.principale.WMajTdB = false;
}

TFrmBdcFournisseur::~TFrmBdcFournisseur() {
    md_->Observateurs.MajBoutons = nullptr;
    RafraichirTableauBordSiModifie();
}

void TFrmBdcFournisseur::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    // The last three months of today, or of the fiscal year worked on when today is outside it.
    const QDate reference = JourDansExercice(Clock::today(), WDtDebEx, WDtFinEx);
    EdDateDebut->setDate(SoustractionMoisDate(3, reference));
    EdDateFin->setDate(reference);
    DataAware::Guarded([&] { md_->OuvrirListe(EdDateDebut->Date(), EdDateFin->Date()); });
    MajBoutons();
    ReglerColonnes();
    AfficherHint(*this, Bulles());
    DbgBdc->setFocus();
}

void TFrmBdcFournisseur::ReglerColonnes() {
    const int longueur = ParamPref ? ParamPref->LgNumCF() : 7;
    if (longueur != 8 && longueur != 13 && longueur != 15)
        return;
    EdRechNum->setMaxLength(longueur);
    EdRechNum->setFixedWidth(std::max(110, longueur * 11));
    DbgBdc->setColumnWidth(cNumero, std::max(110, longueur * 10));
}

void TFrmBdcFournisseur::BtnRechercherClick() {
    if (!EdDateDebut->Date().isValid()) {
        EdDateDebut->setFocus();
        MessageDlgErreur(
            QStringLiteral("La date de début de période est obligatoire, veuillez vérifier votre saisie"));
        return;
    }
    if (!EdDateFin->Date().isValid()) {
        EdDateFin->setFocus();
        MessageDlgErreur(
            QStringLiteral("La date de fin de période est obligatoire, veuillez vérifier votre saisie"));
        return;
    }
    if (EdDateFin->Date() < EdDateDebut->Date()) {
        EdDateDebut->setFocus();
        MessageDlgErreur(QStringLiteral(
            "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie"));
        return;
    }
    md_->Filtrer(EdDateDebut->Date(), EdDateFin->Date(), EdRechNum->text(), EdRechNom->text(),
                 EdRechRef->text());
    MajBoutons();
}

void TFrmBdcFournisseur::EtatNavigation() {
    navigation_->Etat(md_->TblBdc);
}

void TFrmBdcFournisseur::MajBoutons() {
    EtatNavigation();
    TDataSet& b = *md_->TblBdc;
    const bool vide = !b.Active() || b.IsEmpty();
    BtnCreer->setEnabled(true);
    for (QPushButton* w : {BtnDupliquer, BtnSupprimer, BtnModifNum})
        w->setEnabled(!vide);
    ActDupliquer->setEnabled(!vide);
    actions_->Etat();
    // Print and mail follow the supplier order's layout; the documents, the attachments' windows.
    BtnImprimer->setEnabled(!vide && ImpressionDocumentDisponible(QStringLiteral("CF")));
    BtnEnvoiMail->setEnabled(!vide && MailDocumentDisponible(QStringLiteral("CF")));
    for (QPushButton* w : {BtnNumeriser, BtnRattacher, BtnVisuDoc})
        w->setEnabled(false);
    if (vide) {
        BtnModifier->show();
        BtnModifier->setEnabled(false);
        BtnVisualiser->hide();
        ActVisualiser->setEnabled(false);
        for (QPushButton* w : {BtnConfirmer, BtnReceptionner, BtnAnnulerBdc})
            w->setEnabled(false);
        return;
    }
    const bool ferme =
        ChampVrai(b, "DF_CONFIRME") && ChampVrai(b, "DF_RECEP_PART") && ChampVrai(b, "DF_RECEP_TOT");
    const bool annule = ChampVrai(b, "DF_ANNULEE");
    BtnModifier->setVisible(!ferme);
    BtnModifier->setEnabled(!ferme);
    actions_->ActModifier->setEnabled(!ferme);
    BtnVisualiser->setVisible(ferme);
    BtnVisualiser->setEnabled(ferme);
    ActVisualiser->setEnabled(ferme);
    const bool actif = !ferme && !annule;
    BtnConfirmer->setEnabled(actif && !ChampVrai(b, "DF_CONFIRME"));
    BtnReceptionner->setEnabled(actif && !ChampVrai(b, "DF_RECEP_TOT"));
    BtnAnnulerBdc->setEnabled(actif);
}

void TFrmBdcFournisseur::ouvrirEditeur(int mode) {
    OuvrirEditeurBdc(*md_, ModeBdc(mode), this);
    MajBoutons();
}

void TFrmBdcFournisseur::Creer() {
    md_->TblBdc->Insert();
    md_->PreparerEdition(true);
    ouvrirEditeur(int(ModeBdc::Creation));
}

void TFrmBdcFournisseur::Modifier() {
    md_->TblBdc->Edit();
    md_->PreparerEdition(false);
    ouvrirEditeur(int(ModeBdc::Modification));
}

void TFrmBdcFournisseur::Visualiser() {
    md_->PreparerEdition(false);
    ouvrirEditeur(int(ModeBdc::Visualisation));
}

void TFrmBdcFournisseur::Dupliquer() {
    const QString numero = md_->NumeroCourant();
    if (!MessageDlgInfoAsk(QStringLiteral("Etes vous certain de vouloir dupliquer ce bon de commande N° ") +
                               numero + QStringLiteral(" ?"),
                           QString()))
        return;
    if (!md_->DupliquerBdc(numero))
        return;
    Modifier();
}

void TFrmBdcFournisseur::Supprimer() {
    AppliquerControle(md_->ControleSuppression(), {});
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(
            QStringLiteral("Etes-vous certain de vouloir supprimer ce bon de commande fournisseur ?"),
            QString()))
        return;
    md_->Supprimer();
}

void TFrmBdcFournisseur::ModifierNumero() {
    AppliquerControle(md_->ControleRenumerotation(), {});
    const auto nouveau = ModifNumFact(QStringLiteral("CF"), md_->NumeroCourant(), this);
    if (!nouveau)
        return;
    md_->Rafraichir();
    md_->TblBdc->Locate(QStringLiteral("DF_NUM"), *nouveau);
}

void TFrmBdcFournisseur::Confirmer() {
    if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous l'envoi du bon de commande à votre fournisseur ?"),
                           QString()))
        return;
    const auto date = SelectDateAccept(QStringLiteral("CF"), this);
    if (!date)
        return;
    md_->Confirmer(*date);
}

void TFrmBdcFournisseur::AnnulerCommande() {
    AppliquerControle(md_->ControleAnnulation(), {});
    if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous l'annulation du bon de commande fournisseur ?"),
                           QStringLiteral("Cette opération est irreversible")))
        return;
    md_->AnnulerCommande();
}

void TFrmBdcFournisseur::Receptionner() {
    md_->ChargerLignesBdc();
    const auto type = ChoisirTypeReception(this);
    if (type && *type == 1) {
        const auto date = SelectDateAccept(QStringLiteral("RT"), this);
        if (!date)
            md_->RestaurerQuantitesRecues();
        else
            AppliquerControle(md_->ReceptionTotaleListe(*date), {});
    } else if (type) {
        if (!SaisirReceptionPartielle(*md_, this)) {
            md_->RestaurerQuantitesRecues();
        } else if (const auto date = SelectDateAccept(QStringLiteral("RT"), this)) {
            md_->ReceptionPartielleListe(*date);
        } else {
            md_->RestaurerQuantitesRecues();
        }
    }
    md_->Rafraichir();
}

void TFrmBdcFournisseur::Imprimer() {
    md_->ChargerLignesBdc();
    md_->ChargerLignesEdition();
    ImprimerDocument(this,
                     {.DfNum = md_->NumeroCourant(),
                      .DfType = QStringLiteral("CF"),
                      .IdExercice = WExercice,
                      .CliCode = TexteChamp(*md_->TblBdc, "FOU_CODE")},
                     ParamImp && ParamImp->ImpNoirEtBlanc());
}

void TFrmBdcFournisseur::EnvoiMail() {
    md_->ChargerLignesBdc();
    md_->ChargerLignesEdition();
    EnvoyerDocumentParMail(this, {.DfNum = md_->NumeroCourant(),
                                  .DfType = QStringLiteral("CF"),
                                  .IdExercice = WExercice,
                                  .CliCode = TexteChamp(*md_->TblBdc, "FOU_CODE")});
}
