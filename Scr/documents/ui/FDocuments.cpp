#include "documents/ui/FDocuments.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "documents/core/MDocuments.h"
#include "documents/ui/DocumentsFenetres.h"
#include "documents/ui/FAjoutDocument.h"
#include "documents/ui/FAjoutModDocuments.h"

#include <QAction>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

TFrmDocuments::TFrmDocuments(QWidget* parent) : TForm(parent), md_(new TMdDocuments(this)) {
    setObjectName(QStringLiteral("FrmDocuments"));
    setWindowTitle(QStringLiteral("Liste des documents rattachés"));
    EchapFerme(Fermeture::Reject);
    DbgFD = CreerGrille(this, "DbgFD", md_->DsDocuments,
                        {{QStringLiteral("ID"), QStringLiteral("N°"), {}, 60},
                         {QStringLiteral("TYPE_DOC"), QStringLiteral("Type Document"), {}, 130},
                         {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 200},
                         {QStringLiteral("CHEMIN"), QStringLiteral("Emplacement fichier"), {}, 220},
                         {QStringLiteral("FICHIER"), QStringLiteral("Fichier"), {}, 150},
                         {QStringLiteral("CLI_CODE"), QStringLiteral("Client"), {}, 80},
                         {QStringLiteral("FOU_CODE"), QStringLiteral("Fourn."), {}, 80},
                         {QStringLiteral("DF_TYPE"), QStringLiteral("Type"), Qt::AlignRight, 50},
                         {QStringLiteral("DF_NUM"), QStringLiteral("Numéro"), {}, 110}});
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 34};
    Navigation = BoutonsNavigation::Creer(
        this, md_->QrDocuments, [this] { EtatBoutons(); }, nav);
    BtnAjouter = Bouton(this, "BtnAjouter", QStringLiteral("Ajouter un document")).minimum(170, 34);
    BtnNumeriser = Bouton(this, "BtnNumeriser", QStringLiteral("Numériser un document")).minimum(180, 34);
    BtnVisualiser = Bouton(this, "BtnVisualiser", QStringLiteral("Visualiser document")).minimum(160, 34);
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer")).taille(110, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34);
    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->QrDocuments); });
    actions_->Apres = [this] { EtatBoutons(); };
    ActSupprimer = actions_->Supprimer([this] { SupprimerDocument(*md_); }, BtnSupprimer);
    RelierGarde(BtnAjouter, &QPushButton::clicked, this, &TFrmDocuments::BtnAjouterClick);
    RelierGarde(BtnNumeriser, &QPushButton::clicked, this, &TFrmDocuments::BtnNumeriserClick);
    RelierGarde(BtnVisualiser, &QPushButton::clicked, this, &TFrmDocuments::BtnVisualiserClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    md_->EtatBoutons = [this] { EtatBoutons(); };

    auto* haut = new QHBoxLayout;
    for (QPushButton* b : {BtnAjouter, BtnNumeriser, BtnVisualiser})
        haut->addWidget(b);
    haut->addStretch();
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnSupprimer);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addWidget(DbgFD);
    layout->addLayout(bas);
    setTabOrder(BtnAjouter, BtnNumeriser);
    setTabOrder(BtnNumeriser, BtnVisualiser);
    setTabOrder(BtnVisualiser, DbgFD);
    setTabOrder(DbgFD, BtnSupprimer);
    setTabOrder(BtnSupprimer, BtnFermer);
    resize(1100, 560);
}

TFrmDocuments::~TFrmDocuments() {
    md_->EtatBoutons = nullptr;
    DbgFD->setModel(nullptr);
}

void TFrmDocuments::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonAjout(BtnAjouter);
    ColorerBoutonPrincipal(BtnNumeriser);
    for (QPushButton* b : {BtnVisualiser, BtnSupprimer, BtnFermer})
        ColorerBoutonGris(b);
    for (QPushButton* b : Navigation.Boutons())
        ColorerBoutonGris(b);
    if (!premier_)
        return;
    premier_ = false;
    Garde([this] { md_->Ouvrir(); })();
    EtatBoutons();
    DbgFD->setFocus();
}

void TFrmDocuments::EtatBoutons() {
    const bool lignes = md_->QrDocuments->Active() && !md_->QrDocuments->IsEmpty() &&
                        md_->QrDocuments->State() == TDataSetState::dsBrowse;
    ActSupprimer->setEnabled(lignes);
    BtnSupprimer->setEnabled(lignes);
    BtnVisualiser->setEnabled(lignes);
    Navigation.Etat(md_->QrDocuments);
}

void TFrmDocuments::BtnAjouterClick() {
    md_->QrDocuments->Insert();
    CreerFicheSelect(FrmAjoutDocument, [this] { return new TFrmAjoutDocument(*md_, this); });
    EtatBoutons();
}

void TFrmDocuments::BtnNumeriserClick() {
    md_->QrDocuments->Insert();
    CreerFicheSelect(FrmAjoutModDocument, [this] { return new TFrmAjoutModDocument(*md_, this); });
    EtatBoutons();
}

void TFrmDocuments::BtnVisualiserClick() {
    TDataSet& ds = *md_->QrDocuments;
    if (!ds.Active() || ds.IsEmpty())
        return;
    OuvrirDocument(TexteChamp(ds, "CHEMIN"), TexteChamp(ds, "FICHIER"), false);
}
