#include "books/ui/FRecette.h"

#include "books/core/LivreRecettes.h"
#include "books/core/MRecette.h"
#include "books/ui/EtatRecette.h"
#include "books/ui/FAjoutModRec.h"
#include "books/ui/FStatRecette.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FormOpener.h"
#include "common/ui/ListeEntites.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/core/NumberPicture.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TEntreprise.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* cote(QWidget* parent, const char* nom, const QString& texte, const QString& bulle = {}) {
    return Bouton(parent, nom, texte).bulle(bulle).taille(130, 32);
}
} // namespace

TFrmRecette::TFrmRecette(QWidget* parent) : TForm(parent), md_(new TMdRecette(this)) {
    setObjectName(QStringLiteral("FrmRecette"));
    setWindowTitle(QStringLiteral("Recettes"));
    EchapFerme(Fermeture::Reject);
    // A list window: only what is saved from here on asks for the dashboard to be refreshed.
    AppContext.principale.WMajTdB = false;

    LblEntite = new QLabel(QStringLiteral("Entité"), this);
    EdEntite = new QComboBox(this);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    EdEntite->setMinimumWidth(220);
    RemplirListeEntites(EdEntite, LblEntite);
    EdDateDebut = new TPlannerDatePicker(this);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateFin = new TPlannerDatePicker(this);
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    EdRechRef = new TAdvEdit(this);
    EdRechRef->setObjectName(QStringLiteral("EdRechRef"));
    EdRechRef->setMaxLength(60);
    EdRechRef->setPlaceholderText(QStringLiteral("Raison sociale du client"));
    BtnRechercher = Bouton(this, "BtnRechercher", QStringLiteral("Rechercher")).taille(110, 30);
    CbxHorsDebours = new QCheckBox(QStringLiteral("Hors débours"), this);
    CbxHorsDebours->setObjectName(QStringLiteral("CbxHorsDebours"));
    CbxHorsDebours->setToolTip(QStringLiteral(
        "Cochez cette case si vous souhaitez visualiser le livre des recettes sans les débours"));

    DbgRecette = CreerGrille(
        this, "DbgRecette", md_->DsRecette,
        {{QStringLiteral("RC_DATE"), QStringLiteral("Date"), Qt::AlignCenter, 90},
         {QStringLiteral("RC_REF"), QStringLiteral("Référence"), {}, 150},
         {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 200},
         {QStringLiteral("RC_NATURE"), QStringLiteral("Nature"), {}, 220},
         {kChampSomme, QStringLiteral("Montant"), Qt::AlignRight | Qt::AlignVCenter, 100},
         {QStringLiteral("NB_DOC"), QStringLiteral("Documents"), Qt::AlignRight | Qt::AlignVCenter, 80},
         {QStringLiteral("RC_POINTE"), QStringLiteral("Pointé"), Qt::AlignCenter, 60, QStringLiteral("T")}});
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblMontantInit = new QLabel(this);
    LblMontantInit->setObjectName(QStringLiteral("LblMontantInit"));
    for (QLabel* l : {LblTotal, LblMontantInit}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
    }

    BtnStatistiques = cote(this, "BtnStatistiques", QStringLiteral("Statistiques"));
    BtnSupprimer = cote(this, "BtnSupprimer", QStringLiteral("Supprimer"));
    BtnNumeriser = cote(this, "BtnNumeriser", QStringLiteral("Numériser doc"));
    BtnRattacher = cote(this, "BtnRattacher", QStringLiteral("Rattacher doc."));
    BtnVisuDoc = cote(this, "BtnVisuDoc", QStringLiteral("Visu. doc"));
    BtnImprimer = cote(this, "BtnImprimer", QStringLiteral("Imprimer"));
    BtnPointer = cote(this, "BtnPointer", QStringLiteral("Pointer"));
    Navigation = BoutonsNavigation::Creer(this, md_->TblRecette, [this] {
        MajNavigation();
        MajBoutons();
    });
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer")).taille(100, 34);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier")).taille(100, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(100, 34);

    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->TblRecette); });
    actions_->Apres = [this] {
        MajNavigation();
        MajBoutons();
    };
    ActCreer = actions_->Creer([this] { ActCreerExecute(); }, BtnCreer);
    ActModifier = actions_->Modifier([this] { ActModifierExecute(); }, BtnModifier);
    ActSupprimer =
        actions_->Supprimer([this] { ActSupprimerExecute(); }, BtnSupprimer, ActionsListe::ToucheSupprimer());
    actions_->DoubleClic(DbgRecette);
    RelierGarde(BtnRechercher, &QPushButton::clicked, this, &TFrmRecette::BtnRechercherClick);
    RelierGarde(BtnPointer, &QPushButton::clicked, this, &TFrmRecette::BtnPointerClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmRecette::BtnImprimerClick);
    RelierGarde(BtnStatistiques, &QPushButton::clicked, this, &TFrmRecette::BtnStatistiquesClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* haut = new QHBoxLayout;
    haut->addWidget(LblEntite);
    haut->addWidget(EdEntite);
    haut->addWidget(new QLabel(QStringLiteral("Période du"), this));
    haut->addWidget(EdDateDebut);
    haut->addWidget(new QLabel(QStringLiteral("au"), this));
    haut->addWidget(EdDateFin);
    haut->addWidget(EdRechRef, 1);
    haut->addWidget(BtnRechercher);
    haut->addWidget(CbxHorsDebours);
    auto* cotes = new QVBoxLayout;
    for (QPushButton* b :
         {BtnStatistiques, BtnSupprimer, BtnNumeriser, BtnRattacher, BtnVisuDoc, BtnImprimer, BtnPointer})
        cotes->addWidget(b);
    cotes->addStretch();
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(DbgRecette, 1);
    milieu->addLayout(cotes);
    auto* totaux = new QGridLayout;
    totaux->setColumnStretch(0, 1);
    totaux->addWidget(new QLabel(QStringLiteral("Montant initial sur la période"), this), 0, 1);
    totaux->addWidget(LblMontantInit, 0, 2);
    totaux->addWidget(new QLabel(QStringLiteral("€"), this), 0, 3);
    totaux->addWidget(new QLabel(QStringLiteral("Total"), this), 1, 1);
    totaux->addWidget(LblTotal, 1, 2);
    totaux->addWidget(new QLabel(QStringLiteral("€"), this), 1, 3);
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {Navigation.first, Navigation.prec, Navigation.suiv, Navigation.last})
        bas->addWidget(b);
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addLayout(milieu, 1);
    layout->addLayout(totaux);
    layout->addLayout(bas);

    md_->EtatBoutons = [this] {
        MajNavigation();
        MajBoutons();
    };
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(1180, 640);
}

TFrmRecette::~TFrmRecette() {
    md_->EtatBoutons = nullptr;
}

void TFrmRecette::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    EdDateDebut->setDate(WDtDebEx);
    EdDateFin->setDate(WDtFinEx);
    Garde([this] { ChargerRecettes(); })();
}

void TFrmRecette::done(int r) {
    TForm::done(r);
    RafraichirTableauBordSiModifie();
}

void TFrmRecette::ChargerRecettes() {
    FiltreLivreRecettes f;
    f.debut = EdDateDebut->Date();
    f.fin = EdDateFin->Date();
    f.entite = EdEntite->currentText();
    f.recherche = EdRechRef->text();
    f.horsDebours = CbxHorsDebours->isChecked();
    const double somme = md_->Charger(f);
    const double initial = MontantInitialLivre(f.debut, f.fin, f.entite);
    LblMontantInit->setText(core::formatFloat(kFormatMontantLivre, initial));
    LblTotal->setText(core::formatFloat(kFormatMontantLivre, arrondi(somme, 2) + initial));
    MajNavigation();
    MajBoutons();
}

void TFrmRecette::BtnRechercherClick() {
    LirePeriodeSaisie(EdDateDebut, EdDateFin);
    ChargerRecettes();
}

void TFrmRecette::BtnStatistiquesClick() {
    static QPointer<TFrmStatRecette> fenetre;
    CreerFicheSelect(fenetre, [this] { return new TFrmStatRecette(EdEntite->currentText(), this); });
}

void TFrmRecette::MajBoutons() {
    const bool lignes = md_->TblRecette->Active() && !md_->TblRecette->IsEmpty();
    for (QPushButton* b : {BtnSupprimer, BtnPointer, BtnImprimer})
        b->setEnabled(lignes);
    // The attached documents are windows of their own, not yet there.
    for (QPushButton* b : {BtnNumeriser, BtnRattacher, BtnVisuDoc})
        b->setEnabled(false);
    // The statistics span every fiscal year, whatever the list shows.
    BtnStatistiques->setEnabled(true);
    ActSupprimer->setEnabled(lignes);
    // A credit-note row is no receipt: the dialog has nothing of it to save.
    const bool modifiable = lignes && !TMdRecette::LigneAvoir(*md_->TblRecette);
    BtnModifier->setEnabled(modifiable);
    ActModifier->setEnabled(modifiable);
}

void TFrmRecette::MajNavigation() {
    Navigation.Etat(md_->TblRecette);
}

void TFrmRecette::ouvrirSaisie(bool creation) {
    FormOpenerDetail::creerFicheSelect(
        TFrmAjoutModRec::staticMetaObject, FrmAjoutModRec.data(),
        [this, creation] { return new TFrmAjoutModRec(*md_, creation, this); },
        [this](QDialog* d) { FrmAjoutModRec = qobject_cast<TFrmAjoutModRec*>(d); });
    ChargerRecettes();
}

void TFrmRecette::ActCreerExecute() {
    md_->TblRecette->Insert();
    ouvrirSaisie(true);
}

void TFrmRecette::ActModifierExecute() {
    if (TMdRecette::LigneAvoir(*md_->TblRecette))
        return;
    md_->TblRecette->Edit();
    ouvrirSaisie(false);
}

void TFrmRecette::ActSupprimerExecute() {
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes vous certain de vouloir supprimer cet enregistrement ?"),
                           QString()))
        return;
    if (md_->Supprimer())
        ChargerRecettes();
}

void TFrmRecette::BtnPointerClick() {
    md_->Pointer();
    MajBoutons();
}

void TFrmRecette::BtnImprimerClick() {
    FiltreLivreRecettes f = md_->Filtre();
    ImprimerLivreRecettes(this, f);
}
