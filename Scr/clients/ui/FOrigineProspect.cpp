#include "clients/ui/FOrigineProspect.h"

#include "clients/core/MOrigineProspect.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/FAttenteExportProduit.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Navigation.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinder.h"
#include "settings/objects/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {

bool opBulles() {
    return ParamGene && ParamGene->AppBulleAide();
}

std::vector<DatasetTableModel::Column> opColonnes(const char* cle, const QString& titre,
                                                  const QString& montant) {
    return {{QString::fromLatin1(cle), titre, Qt::AlignLeft, 300},
            {QStringLiteral("CLIENT_ASSOCIES"), QStringLiteral("Client Associés"), Qt::AlignRight, 110},
            {QStringLiteral("MONTANT"), montant, Qt::AlignRight, 130},
            {QStringLiteral("CLIENT_FACTURES"), QStringLiteral("Client facturés"), Qt::AlignRight, 110}};
}

} // namespace

TFrmRepartition::TFrmRepartition(TMdRepartition* md, Textes textes, QWidget* parent)
    : TFrmListeReference(textes.titre, md->Ds,
                         opColonnes(md->Definition().cle, textes.colonne, textes.montant), true, parent),
      md_(md), t_(std::move(textes)) {
    md_->setParent(this);
    BtnModifier->hide();
    ActModifier->setEnabled(false);
    BtnExport = Bouton(this, "BtnExport", QStringLiteral("Export"))
                    .bulle(QStringLiteral("Exporter les données dans un fichier Excel"))
                    .taille(100, 34);
    BtnDetail = Bouton(this, "BtnDetail", QStringLiteral("Détail")).bulle(t_.bulleDetail).taille(100, 34);
    AjouterBouton(BtnExport);
    AjouterBouton(BtnDetail);
    RelierGarde(BtnExport, &QPushButton::clicked, this, &TFrmRepartition::BtnExportClick);
    RelierGarde(BtnDetail, &QPushButton::clicked, this, &TFrmRepartition::BtnDetailClick);
    BtnCreer->setToolTip(QStringLiteral("Créer un nouvel enregistrement (Ctrl+Inser)"));
    BtnSupprimer->setToolTip(QStringLiteral("Supprimer l'enregistrement sélectionné (Ctrl+Suppr)"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    DBGrid1->setToolTip(t_.bulleGrille);
    resize(820, 520);
    // The figures are recomputed once, as the window opens.
    AttenteGuard attente(TFenetreAttente::Validation, t_.recalcul);
    md_->Recalculer();
}

void TFrmRepartition::Ouvrir() {
    md_->Ouvrir();
}

void TFrmRepartition::Creer() {
    md_->Tbl->Append();
    QPointer<QDialog> saisie;
    CreerFicheSelect(saisie, [this] { return t_.saisie(*md_, this); });
}

void TFrmRepartition::Modifier() {
    // No label is ever modified: a double click creates one.
    Creer();
}

void TFrmRepartition::Supprimer() {
    if (!ConfirmerSuppression(t_.confirmation))
        return;
    md_->Supprimer();
}

void TFrmRepartition::EtatActions() {
    const bool lignes = md_->Tbl->Active() && !md_->Tbl->IsEmpty();
    BtnExport->setEnabled(lignes);
    BtnDetail->setEnabled(lignes);
}

void TFrmRepartition::BtnDetailClick() {
    if (!md_->RemplirDetail())
        return;
    const auto apres = [this] { EtatBoutons(); };
    if (auto* o = qobject_cast<TMdOrigine*>(md_))
        TFrmDetailOrigine(*o, apres, this).exec();
    else if (auto* p = qobject_cast<TMdProspect*>(md_))
        TFrmDetailProspect(*p, apres, this).exec();
}

void TFrmRepartition::BtnExportClick() {
    try {
        ExporterAvecAttente(
            std::unique_ptr<TFrmAttenteExportProduit>(t_.attente(this)),
            [this](const Avancement& avancement) { return md_->Exporter(avancement); }, t_.resultat, this);
    } catch (const std::runtime_error& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
    }
}

TFrmOrigine::TFrmOrigine(QWidget* parent)
    : TFrmRepartition(
          new TMdOrigine,
          {QStringLiteral("Origine de la provenance de mes clients"),
           QStringLiteral("Origine (provenance du client)"), QStringLiteral("Montants facturés"),
           QStringLiteral("Recalcul des données par origine client..."),
           QStringLiteral("Liste des origines clients - Utiliser la molette de la souris ou les boutons pour "
                          "naviguer dans la grille"),
           QStringLiteral("Afficher le détail pour l'origine sélectionnée dans le tableau"),
           QStringLiteral("Confirmez-vous la suppression de cette origine ?"),
           QStringLiteral("Résultat de l'exportation des origines de vos clients"),
           [](QWidget* p) -> TFrmAttenteExportProduit* { return new TFrmAttenteExportOrigine(p); },
           [](TMdRepartition& md, QWidget* p) -> QDialog* {
               return new TFrmAjoutModOrigine(static_cast<TMdOrigine&>(md), p);
           }},
          parent) {
    setObjectName(QStringLiteral("FrmOrigine"));
}

TFrmProspect::TFrmProspect(QWidget* parent)
    : TFrmRepartition(
          new TMdProspect,
          {QStringLiteral("Prospects"), QStringLiteral("Prospect"), QStringLiteral("Montants facturés"),
           QStringLiteral("Recalcul des données par prospect..."),
           QStringLiteral(
               "Liste des prospects - Utiliser la molette de la souris ou les boutons pour naviguer "
               "dans la grille"),
           QStringLiteral("Afficher le détail pour le prospect sélectionné dans le tableau"),
           QStringLiteral("Confirmez-vous la suppression de ce prospect ?"),
           QStringLiteral("Résultat de l'exportation des prospects"),
           [](QWidget* p) -> TFrmAttenteExportProduit* { return new TFrmAttenteExportProspect(p); },
           [](TMdRepartition& md, QWidget* p) -> QDialog* {
               return new TFrmAjoutModProspect(static_cast<TMdProspect&>(md), p);
           }},
          parent) {
    setObjectName(QStringLiteral("FrmProspect"));
}

TFrmAjoutModRepartition::TFrmAjoutModRepartition(TMdRepartition& md, const char* nom, const QString& titre,
                                                 const QString& libelle, const QString& bulle,
                                                 QWidget* parent)
    : TFrmSaisieReference(
          titre, md.Tbl, [&md] { md.Enregistrer(); }, {QString::fromLatin1(md.Definition().cle)}, parent),
      md_(&md) {
    setObjectName(QString::fromLatin1(nom));
    EdLibelle = new TAdvEdit(this);
    EdLibelle->setObjectName(kEdLibelleRepartition);
    EdLibelle->setMaxLength(30);
    EdLibelle->setFixedWidth(280);
    EdLibelle->setToolTip(bulle);
    FieldBinder::Bind(EdLibelle, md_->Ds, QString::fromLatin1(md_->Definition().cle));
    AjouterChamp(libelle, EdLibelle);
    Terminer();
    BtnEnregistrer->setToolTip(QStringLiteral("Enregistrer votre saisie"));
    BtnAnnuler->setToolTip(QStringLiteral("Annuler votre saisie"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    setTabOrder(EdLibelle, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    md_->MontrerControle = [this](const QString& n) { MontrerControle(n); };
    AfficherHint(*this, opBulles());
    resize(480, 170);
}

TFrmAjoutModRepartition::~TFrmAjoutModRepartition() {
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModRepartition::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    EdLibelle->setEnabled(true);
    EdLibelle->setFocus();
}

TFrmAjoutModOrigine::TFrmAjoutModOrigine(TMdOrigine& md, QWidget* parent)
    : TFrmAjoutModRepartition(
          md, "FrmAjoutModOrigine", QStringLiteral("Ajout / modification d'une origine client"),
          QStringLiteral("Origine client *"),
          QStringLiteral("Saisir le libellé correspondant à la provenance du client"), parent) {}

TFrmAjoutModProspect::TFrmAjoutModProspect(TMdProspect& md, QWidget* parent)
    : TFrmAjoutModRepartition(md, "FrmAjoutModProspect", QStringLiteral("Ajout / Modification d'un prospect"),
                              QStringLiteral("Prospect *"), QStringLiteral("Saisir le libellé du prospect"),
                              parent) {}

TFrmDetailRepartition::TFrmDetailRepartition(TMdRepartition& md, const char* nom,
                                             std::function<void()> apresMouvement, QWidget* parent)
    : TForm(parent) {
    setObjectName(QString::fromLatin1(nom));
    setWindowTitle(QStringLiteral("Détail"));
    EchapFerme(Fermeture::Reject);
    GrdDetail = CreerGrille(this, "GrdDetail", md.DsDetail,
                            {{QStringLiteral("CLI_CODE"), QStringLiteral("Code Client"), {}, 90},
                             {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 240},
                             {QStringLiteral("MONTANT"), QStringLiteral("Règlement"), Qt::AlignRight, 110},
                             {QStringLiteral("DEVIS"), QStringLiteral("Devis"), Qt::AlignRight, 70},
                             {QStringLiteral("BDC"), QStringLiteral("Bon de Comm."), Qt::AlignRight, 110},
                             {QStringLiteral("FACTURES"), QStringLiteral("Factures"), Qt::AlignRight, 70}});
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(100, 34);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 34};
    TDataSet* detail = md.CdsDetail;
    auto navigation = std::make_shared<BoutonsNavigation>();
    *navigation = BoutonsNavigation::Creer(
        this, detail,
        [navigation, detail, apresMouvement] {
            navigation->Etat(detail);
            if (apresMouvement)
                apresMouvement();
        },
        nav);
    navigation->Etat(detail);
    auto* bas = new QHBoxLayout;
    navigation->AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GrdDetail, 1);
    layout->addLayout(bas);
    setTabOrder(GrdDetail, BtnFermer);
    resize(760, 420);
    AfficherHint(*this, opBulles());
}

TFrmDetailOrigine::TFrmDetailOrigine(TMdOrigine& md, std::function<void()> apresMouvement, QWidget* parent)
    : TFrmDetailRepartition(md, "FrmDetailOrigine", std::move(apresMouvement), parent) {}

TFrmDetailProspect::TFrmDetailProspect(TMdProspect& md, std::function<void()> apresMouvement, QWidget* parent)
    : TFrmDetailRepartition(md, "FrmDetailProspect", std::move(apresMouvement), parent) {}

bool AjouterOrigine(QWidget* parent) {
    TMdOrigine md;
    md.Ouvrir();
    md.QrOrigine->Append();
    QPointer<TFrmAjoutModOrigine> fenetre;
    return CreerFicheSelect(fenetre, [&] { return new TFrmAjoutModOrigine(md, parent); }) ==
           QDialog::Accepted;
}
