#include "documents/ui/FVisuDocStd.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "documents/core/MVisuDocument.h"
#include "documents/ui/DocumentsFenetres.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TFrmVisuDocuments::TFrmVisuDocuments(const RattachementDocument& r, QWidget* parent)
    : TForm(parent), md_(new TMdVisuDocument(r, this)) {
    setObjectName(QStringLiteral("FrmVisuDocuments"));
    setWindowTitle(QStringLiteral("Liste des documents rattachés"));
    EchapFerme(Fermeture::Reject);
    const auto recherche = [this](const char* nom, int longueur, int largeur, const QString& bulle) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        e->setFixedWidth(largeur);
        e->setToolTip(bulle);
        connect(e, &QLineEdit::textChanged, this, [this] { Garde([this] { Rechercher(); })(); });
        return e;
    };
    EdRechDoc = recherche("EdRechDoc", 7, 130,
                          QStringLiteral("Saisir le type de document ou une partie de celui-ci"));
    EdRechLibelle = recherche("EdRechLibelle", 60, 260,
                              QStringLiteral("Saisir le libellé du document ou une partie de celui-ci"));
    DbgFD = CreerGrille(this, "DbgFD", md_->DsDocuments,
                        {{QStringLiteral("ID"), QStringLiteral("N°"), {}, 60},
                         {QStringLiteral("TYPE_DOC"), QStringLiteral("Type Document"), {}, 140},
                         {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 260},
                         {QStringLiteral("CHEMIN"), QStringLiteral("Emplacement fichier"), {}, 240},
                         {QStringLiteral("FICHIER"), QStringLiteral("Fichier"), {}, 160}});
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 34};
    // The moves only move: the list's scroll tells the states.
    Navigation = BoutonsNavigation::Creer(
        this, md_->QrDocuments, [] {}, nav);
    BtnVisualiser = Bouton(this, "BtnVisualiser", QStringLiteral("Visualiser fichier")).minimum(150, 34);
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer")).taille(110, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34);
    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->QrDocuments); });
    actions_->Apres = [this] { EtatBoutons(); };
    ActSupprimer = actions_->Supprimer([this] { SupprimerDocument(*md_); }, BtnSupprimer);
    RelierGarde(BtnVisualiser, &QPushButton::clicked, this, &TFrmVisuDocuments::BtnVisualiserClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    md_->EtatBoutons = [this] { EtatBoutons(); };

    auto* haut = new QHBoxLayout;
    auto* l1 = new QLabel(QStringLiteral("Type document"), this);
    l1->setObjectName(QStringLiteral("LblRechDoc"));
    l1->setBuddy(EdRechDoc);
    auto* l2 = new QLabel(QStringLiteral("Libellé"), this);
    l2->setObjectName(QStringLiteral("LblRechLibelle"));
    l2->setBuddy(EdRechLibelle);
    haut->addWidget(l1);
    haut->addWidget(EdRechDoc);
    haut->addSpacing(16);
    haut->addWidget(l2);
    haut->addWidget(EdRechLibelle);
    haut->addStretch();
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnVisualiser);
    bas->addWidget(BtnSupprimer);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addWidget(DbgFD);
    layout->addLayout(bas);
    setTabOrder(EdRechDoc, EdRechLibelle);
    setTabOrder(EdRechLibelle, DbgFD);
    setTabOrder(DbgFD, BtnVisualiser);
    setTabOrder(BtnVisualiser, BtnSupprimer);
    setTabOrder(BtnSupprimer, BtnFermer);
    resize(980, 520);
}

TFrmVisuDocuments::~TFrmVisuDocuments() {
    md_->EtatBoutons = nullptr;
    DbgFD->setModel(nullptr);
}

void TFrmVisuDocuments::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    for (QPushButton* b : {BtnVisualiser, BtnSupprimer, BtnFermer})
        ColorerBoutonGris(b);
    for (QPushButton* b : Navigation.Boutons())
        ColorerBoutonGris(b);
    if (!premier_)
        return;
    premier_ = false;
    Garde([this] { Rechercher(); })();
    EdRechDoc->setFocus();
}

void TFrmVisuDocuments::Rechercher() {
    md_->Rechercher(EdRechDoc->text(), EdRechLibelle->text());
    EtatBoutons();
}

void TFrmVisuDocuments::EtatBoutons() {
    const bool lignes = md_->QrDocuments->Active() && !md_->QrDocuments->IsEmpty();
    ActSupprimer->setEnabled(lignes);
    BtnSupprimer->setEnabled(lignes);
    BtnVisualiser->setEnabled(lignes);
    Navigation.Etat(md_->QrDocuments);
}

void TFrmVisuDocuments::BtnVisualiserClick() {
    TDataSet& ds = *md_->QrDocuments;
    if (!ds.Active() || ds.IsEmpty())
        return;
    OuvrirDocument(TexteChamp(ds, "CHEMIN"), TexteChamp(ds, "FICHIER"), true);
}
