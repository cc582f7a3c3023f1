#include "contributions/ui/FSelCharges.h"

#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Navigation.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/MSelCharges.h"
#include "contributions/ui/FDetailCot.h"
#include "contributions/ui/FPaiementMensuel2.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataAware.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmSelCharges> FrmSelCharges;

namespace {

// The secondary colour of the glass buttons ("Détail Calcul").
constexpr unsigned kSecondaire = 0x9C5A18;

DatasetTableModel::Column colonne(const char* champ, const char* titre, int largeur) {
    return {QString::fromLatin1(champ), QString::fromUtf8(titre), Qt::Alignment{}, largeur};
}

QLabel* titreGroupe(QWidget* parent, const char* nom, const char* texte) {
    auto* l = new QLabel(QString::fromUtf8(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TFrmSelCharges::TFrmSelCharges(QWidget* parent) : TForm(parent), md_(new TMdSelCharges(this)) {
    setObjectName(QStringLiteral("FrmSelCharges"));
    setWindowTitle(QStringLiteral("Déclaration des cotisations sociales et fiscales"));
    resize(980, 460);

    auto* titres = new QWidget(this);
    titres->setObjectName(QStringLiteral("PnlTitres"));
    titres->setFixedHeight(24);
    LblADeclarer = titreGroupe(titres, "LblADeclarer", "Cotisations à déclarer");
    LblDeclarees = titreGroupe(titres, "LblDeclarees", "Cotisations déclarées");

    DbgModePaiement = CreerGrille(this, "DbgModePaiement", md_->DsPeriode,
                                  {colonne("PERIODE_DU", "Période du", 82),
                                   colonne("PERIODE_AU", "Période au", 82),
                                   colonne("DATE_RGLT", "Date rglt\nexigée", 82),
                                   colonne("CHARGES_SOC", "Cotis.\nSociales", 95),
                                   colonne("CONT_FORM_PRO", "C.F.P.", 72),
                                   colonne("MNT_FRAIS_CHAMBRE", "Frais\nChambre", 85),
                                   colonne("CHARGES_SOC_RGLT", "Cotis.\nSociales", 95),
                                   colonne("CONT_FORM_PRO_RGLT", "C.F.P.", 72),
                                   colonne("MNT_FRAIS_CHAMBRE_RGLT", "Frais\nChambre", 85),
                                   {QStringLiteral("DECLAREE"), QStringLiteral("Déclaration"),
                                    Qt::AlignCenter, 92, QStringLiteral("T")},
                                   colonne("DATE_R", "Réglées le...", 95)});
    DbgModePaiement->setToolTip(
        QStringLiteral("Liste des périodes de déclaration de cotisations - utiliser la "
                       "molette de la souris ou les boutons pour naviguer dans le tableau"));
    connect(DbgModePaiement->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { placerTitres(); });
    connect(DbgModePaiement, &QTableView::clicked, this, [this] { ActualiserBoutons(); });
    connect(DbgModePaiement, &QTableView::doubleClicked, this,
            [this] { DataAware::Guarded([this] { BtnDeclarerClick(); }); });

    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        this, md_->CdsPeriode, [this] { ActualiserBoutons(); }, nav);
    BtnFirst = n.first;
    BtnPrec = n.prec;
    BtnSuiv = n.suiv;
    BtnLast = n.last;
    BtnDeclarer =
        Bouton(this, "BtnDeclarer", QStringLiteral("Déclarer"))
            .bulle(QStringLiteral("Positionner comme déclarées les cotisations sociales de la période "
                                  "sélectionnée dans le tableau"))
            .minimum(110, 30);
    BtnAfficherDetail = Bouton(this, "BtnAfficherDetail", QStringLiteral("Détail Calcul"))
                            .bulle(QStringLiteral(
                                "Afficher le détail du calcul pour la période sélectionnée dans le tableau"))
                            .minimum(110, 30);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .minimum(110, 30);
    connect(BtnDeclarer, &QPushButton::clicked, this,
            [this] { DataAware::Guarded([this] { BtnDeclarerClick(); }); });
    connect(BtnAfficherDetail, &QPushButton::clicked, this,
            [this] { DataAware::Guarded([this] { BtnAfficherDetailClick(); }); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapAppelle([this] { BtnFermer->click(); }, Modificateurs::Aucun);
    EntreeValide([this] { BtnDeclarerClick(); }, [this](QWidget* focus) { return focus == DbgModePaiement; });

    auto* bas = new QHBoxLayout;
    n.AjouterA(bas);
    bas->addStretch();
    for (QPushButton* b : {BtnDeclarer, BtnAfficherDetail, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(titres);
    layout->addWidget(DbgModePaiement, 1);
    layout->addSpacing(8);
    layout->addLayout(bas);

    // The caption follows the current row's state, whatever moves it.
    md_->CdsPeriode->AfterScroll = [this](TDataSet&) { suivreLigne(); };
    ActualiserBoutons();
}

TFrmSelCharges::~TFrmSelCharges() {
    md_->CdsPeriode->AfterScroll = nullptr;
}

void TFrmSelCharges::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!std::exchange(montre_, true))
        DataAware::Guarded([this] { FormShow(); });
    placerTitres();
}

void TFrmSelCharges::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    placerTitres();
}

void TFrmSelCharges::FormShow() {
    ColorerBouton(BtnDeclarer, CouleursBouton::kAccent);
    ColorerBouton(BtnAfficherDetail, kSecondaire);
    ColorerBouton(BtnFermer, CouleursBouton::kGrisClair);
    md_->Construire();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    md_->CdsPeriode->First();
    suivreLigne();
}

void TFrmSelCharges::ActualiserBoutons() {
    EtatNavigation(md_->CdsPeriode, BtnFirst, BtnPrec, BtnSuiv, BtnLast);
    const bool vide = md_->CdsPeriode->IsEmpty();
    BtnDeclarer->setEnabled(!vide);
    BtnAfficherDetail->setEnabled(!vide);
}

void TFrmSelCharges::suivreLigne() {
    const TClientDataSet& cds = *md_->CdsPeriode;
    const bool declaree =
        !cds.IsEmpty() && cds.FieldByName(QStringLiteral("DECLAREE")).AsString() == QLatin1String("T");
    BtnDeclarer->setText(declaree ? QStringLiteral("Modifier") : QStringLiteral("Déclarer"));
    ActualiserBoutons();
}

void TFrmSelCharges::BtnDeclarerClick() {
    if (md_->CdsPeriode->IsEmpty())
        return;
    // The payment window changes the selected row itself; the list is not rebuilt.
    OuvrirPaiementMensuel2(md_);
    suivreLigne();
}

void TFrmSelCharges::BtnAfficherDetailClick() {
    if (!md_->CdsPeriode->IsEmpty())
        OuvrirDetailCot(md_->CdsPeriode, 1, this);
}

void TFrmSelCharges::placerTitres() {
    const QHeaderView* h = DbgModePaiement->horizontalHeader();
    const int x0 = DbgModePaiement->x() + DbgModePaiement->frameWidth();
    const auto placer = [&](QLabel* l, int premiere) {
        const int debut = h->sectionViewportPosition(premiere);
        const int fin = h->sectionViewportPosition(premiere + 2) + h->sectionSize(premiere + 2);
        l->setGeometry(x0 + debut - DbgModePaiement->x(), 0, fin - debut, 24);
    };
    placer(LblADeclarer, 3);
    placer(LblDeclarees, 6);
}

void OuvrirSelCharges() {
    CreerFicheSelect(FrmSelCharges);
}
