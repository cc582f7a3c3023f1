#include "personalservices/ui/FDetailFactureSP.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "personalservices/ui/FModInterSP.h"
#include "platform/data/DbTypes.h"
#include "platform/os/Clock.h"
#include "settings/objects/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLabel* dfTitre(QWidget* parent, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("QLabel { background: #F5F5F5; color: #E7128E; padding: 4px; }"));
    return l;
}

const QString kFermerAvecErreurs =
    QStringLiteral("Voulez-vous fermer la fenêtre sans corriger les erreurs ?");

} // namespace

TFrmDetailFactureSP::TFrmDetailFactureSP(const FactureSP& facture, QWidget* parent)
    : TForm(parent), md_(new TMdDetailFactureSP(facture, this)) {
    setObjectName(QStringLiteral("FrmDetailFactureSP"));
    setWindowTitle(QStringLiteral("Visualisation des interventions pour la facture"));
    setStyleSheet(QStringLiteral("TFrmDetailFactureSP { background: white; }"));
    const Qt::Alignment droite = Qt::AlignRight;
    DbgFD = CreerGrille(this, "DbgFD", md_->DsLigneDF,
                        {{QStringLiteral("ART_DESIGNATION_TXT"), QStringLiteral("Désignation"), {}, 394},
                         {QStringLiteral("ART_QTE"), QStringLiteral("Qté."), droite, 76},
                         {QStringLiteral("ART_PU"), QStringLiteral("P.U. Brut"), droite, 71},
                         {QStringLiteral("DF_MNT_LIG"), QStringLiteral("Total Brut"), droite, 70},
                         {QStringLiteral("DF_TYPE_REMISE"), QStringLiteral("Remise"), {}, 66},
                         {QStringLiteral("DF_REMISE"), QStringLiteral("Montant"), droite, 69},
                         {QStringLiteral("DF_MNT_LIG_TTC"), QStringLiteral("Total Net"), droite, 67}});
    DbgFD->setFixedHeight(154);
    DBAdvGrid1 =
        CreerGrille(this, "DBAdvGrid1", md_->DsInterventions,
                    {{QStringLiteral("PRENOM"), QStringLiteral("Prénom"), {}, 171},
                     {QStringLiteral("NOM"), QStringLiteral("Nom"), {}, 143},
                     {QStringLiteral("DATE_PRESTA_DEBUT"), QStringLiteral("Date début prestation"), {}, 153},
                     {QStringLiteral("DATE_PRESTA"), QStringLiteral("Date fin prestation"), {}, 189},
                     {QStringLiteral("INT_DUREE"), QStringLiteral("Durée (hr) ou forfait"), droite, 123}});
    DBAdvGrid1->setFixedHeight(122);
    connect(DBAdvGrid1, &QTableView::doubleClicked, this, Garde([this] {
                if (BtnModifier->isEnabled())
                    BtnModifierClick();
            }));

    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 30};
    nav.forme = [](QPushButton* b) {
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    };
    NavigationLignes = BoutonsNavigation::Creer(
        this, md_->TblLigneDF, [this] { NavigationLignes.Etat(md_->TblLigneDF); }, nav);
    nav.noms = {QStringLiteral("BtnFirstSP"), QStringLiteral("BtnPrecSP"), QStringLiteral("BtnSuivSP"),
                QStringLiteral("BtnLastSP")};
    NavigationInterventions = BoutonsNavigation::Creer(
        this, md_->TblInterventions, [this] { EtatBoutons(); }, nav);

    auto bouton = [this](const char* nom, const QString& texte) {
        QPushButton* b = Bouton(this, nom, texte).taille(90, 34);
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
        return b;
    };
    BtnAjouter = bouton("BtnAjouter", QStringLiteral("Ajouter"));
    BtnModifier = bouton("BtnModifier", QStringLiteral("Modifier"));
    BtnSupprimer = bouton("BtnSupprimer", QStringLiteral("Supprimer"));
    BtnQuitter = bouton("BtnQuitter", QStringLiteral("Fermer"));
    BtnQuitter->setFixedWidth(110);
    BtnQuitter->setToolTip(QStringLiteral("Fermer la fenêtre"));
    RelierGarde(BtnAjouter, &QPushButton::clicked, this, &TFrmDetailFactureSP::BtnAjouterClick);
    RelierGarde(BtnModifier, &QPushButton::clicked, this, &TFrmDetailFactureSP::BtnModifierClick);
    RelierGarde(BtnSupprimer, &QPushButton::clicked, this, &TFrmDetailFactureSP::BtnSupprimerClick);
    RelierGarde(BtnQuitter, &QPushButton::clicked, this, &TFrmDetailFactureSP::BtnQuitterClick);

    auto* navLignes = new QHBoxLayout;
    navLignes->addStretch();
    NavigationLignes.AjouterA(navLignes);
    navLignes->addStretch();
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {BtnAjouter, BtnModifier, BtnSupprimer})
        actions->addWidget(b);
    actions->addStretch();
    NavigationInterventions.AjouterA(actions);
    actions->addStretch();
    actions->addSpacing(3 * 96);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnQuitter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(29, 25, 30, 25);
    layout->addWidget(dfTitre(this, QStringLiteral("Détail de la facture")));
    layout->addWidget(DbgFD);
    layout->addLayout(navLignes);
    layout->addWidget(
        dfTitre(this, QStringLiteral("Liste des interventions associées à la ligne de facture")));
    layout->addWidget(DBAdvGrid1);
    layout->addLayout(actions);
    layout->addStretch();
    layout->addLayout(bas);
    resize(877, 542);

    md_->EtatInterventions = [this] { EtatBoutons(); };
    md_->MontrerControle = [this](const QString& nom) {
        QWidget* editeur =
            FrmModInterSP_M ? static_cast<QWidget*>(FrmModInterSP_M.data()) : FrmModInterSP.data();
        if (QWidget* w = editeur ? editeur->findChild<QWidget*>(nom) : nullptr)
            w->setFocus();
    };
    md_->Ouvrir();
}

TFrmDetailFactureSP::~TFrmDetailFactureSP() {
    md_->EtatInterventions = nullptr;
    md_->MontrerControle = nullptr;
    DbgFD->setModel(nullptr);
    DBAdvGrid1->setModel(nullptr);
}

void TFrmDetailFactureSP::EtatBoutons() {
    const TDataSet& i = *md_->TblInterventions;
    NavigationInterventions.Etat(&i);
    const bool lignes = i.Active() && !i.IsEmpty();
    BtnModifier->setEnabled(lignes);
    BtnSupprimer->setEnabled(lignes);
}

void TFrmDetailFactureSP::OuvrirEditeur(EditeurIntervention editeur) {
    struct Fin {
        TFrmDetailFactureSP* f;
        ~Fin() {
            f->md_->FinEditeur();
            f->EtatBoutons();
        }
    } fin{this};
    if (editeur == EditeurIntervention::Mensuel)
        CreerFicheSelect(FrmModInterSP_M, [this] { return new TFrmModInterSP_M(*md_, this); });
    else
        CreerFicheSelect(FrmModInterSP, [this] { return new TFrmModInterSP(*md_, this); });
}

void TFrmDetailFactureSP::BtnAjouterClick() {
    if (md_->Ajouter())
        OuvrirEditeur(EditeurIntervention::Simple);
}

void TFrmDetailFactureSP::BtnModifierClick() {
    const TDataSet& i = *md_->TblInterventions;
    if (!i.Active() || i.IsEmpty())
        return;
    OuvrirEditeur(md_->Modifier());
}

void TFrmDetailFactureSP::BtnSupprimerClick() {
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de cette ligne ?"), QString()))
        return;
    md_->Supprimer();
    EtatBoutons();
}

bool ControlerDetailFactureSP(QWidget* fenetre, TMdDetailFactureSP& md, Programme programme) {
    const TMdDetailFactureSP::Resultat r = md.Controler(Clock::now());
    const QString titre = QStringLiteral("Contrôle terminé avec des erreurs");
    if (!r.ok &&
        (programme == Programme::BrevalisSAP
             ? MessageDlgInfoAsk(titre, QString(), QStringLiteral("Visualiser"), QStringLiteral("Fermer"))
             : MessageDlgInfoAsk(titre, QStringLiteral("Cliquez sur Oui pour visualiser les erreurs"))))
        AfficherMemoImport(fenetre, QStringLiteral("Erreurs dans les services à la personne"), r.fichier);
    return r.ok;
}

bool TFrmDetailFactureSP::ControleOK() {
    return ControlerDetailFactureSP(this, *md_, Programme::BrevalisME);
}

void TFrmDetailFactureSP::BtnQuitterClick() {
    fermetureConfirmee_ = true;
    if (!ControleOK() && !MessageDlgInfoAsk(kFermerAvecErreurs, QString())) {
        fermetureConfirmee_ = false;
        return;
    }
    TForm::reject();
}

bool TFrmDetailFactureSP::FermetureAcceptee() {
    return fermetureConfirmee_ || ControleOK() || MessageDlgInfoAsk(kFermerAvecErreurs, QString());
}

void TFrmDetailFactureSP::reject() {
    bool fermer = false;
    // a check that cannot write its log keeps the window open, its error shown
    DataAware::Guarded([&] { fermer = FermetureAcceptee(); });
    if (fermer)
        TForm::reject();
}
