#include "setup/ui/FEntites.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/EditeurPied.h"
#include "common/ui/Images.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "platform/context/ApplicationContext.h"
#include "platform/report/ReportColor.h"
#include "settings/core/CouleursDocuments.h"
#include "settings/core/MParametrage.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TFrmEntites> FrmEntites;

namespace {
// The widest logo the layouts print for an entity.
constexpr int kLargeurLogo = 150;
} // namespace

TFrmEntites::TFrmEntites(TMdParametrage& md, bool creation, QWidget* parent)
    : TAssistantPages(parent), assistant_(std::make_unique<TAssistantEntite>(md, creation)) {
    setObjectName(QStringLiteral("FrmEntites"));
    resize(860, 580);
    construireEtape1();
    construireEtape2();
    construireEtapePied(3, "TFrmEntite3", QStringLiteral("Mentions légales des factures"),
                        QStringLiteral("Mentions légales des factures"));
    construireEtapePied(4, "TFrmEntite4", QStringLiteral("Mentions légales des devis"),
                        QStringLiteral("Mentions légales des devis"));
    construireEtapePied(5, "TFrmEntite5", QStringLiteral("Mentions légales bons de commande"),
                        QStringLiteral("Mentions légales des bons de commande"));
    setWindowTitle(PcPages->widget(0)->windowTitle());
}

TFrmEntites::~TFrmEntites() = default;

void TFrmEntites::construireEtape1() {
    QBoxLayout* contenu = nullptr;
    QWidget* page = ajouterEtape("TFrmEntites", QStringLiteral("Entité"), contenu);
    auto* g = new QGroupBox(QStringLiteral("Entité"), page);
    auto* f = new QFormLayout(g);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    TDataSource* ds = assistant_->Module().DsEntites;
    EdEntiteRaisoc = champ(g, QStringLiteral("EdEntiteRaisoc"), ds, "ENTITE_RAISOC", 64);
    EdEntiteRaisoc->setToolTip(QStringLiteral("Saisir le nom commercial de votre entité"));
    EdEntiteRaisoc->setFixedWidth(420);
    // In modification the name is the row's key and the stem of its logo's name.
    EdEntiteRaisoc->setEnabled(assistant_->Creation());
    EdEntiteRaisoc->OnExit = [this] { EdEntiteRaisocExit(); };
    f->addRow(QStringLiteral("Nom commercial *"), EdEntiteRaisoc);
    EdCourriel = champ(g, QStringLiteral("EdCourriel"), ds, "ENT_MAIL", 40);
    f->addRow(QStringLiteral("E-mail"), EdCourriel);
    EdSiteWeb = champ(g, QStringLiteral("EdSiteWeb"), ds, "ENT_WEB", 40);
    f->addRow(QStringLiteral("Site internet"), EdSiteWeb);
    EdEnteteFactLig1 = champ(g, QStringLiteral("EdEnteteFactLig1"), ds, "ENTETE_FACT_LIG1", 40);
    f->addRow(QStringLiteral("Complément d'info. ligne 1"), EdEnteteFactLig1);
    EdEnteteFactLig2 = champ(g, QStringLiteral("EdEnteteFactLig2"), ds, "ENTETE_FACT_LIG2", 40);
    f->addRow(QStringLiteral("Complément d'info. ligne 2"), EdEnteteFactLig2);
    EdEnteteFactLig3 = champ(g, QStringLiteral("EdEnteteFactLig3"), ds, "ENTETE_FACT_LIG3", 40);
    f->addRow(QStringLiteral("Complément d'info. ligne 3"), EdEnteteFactLig3);
    for (TDBAdvEdit* e : {EdCourriel, EdSiteWeb, EdEnteteFactLig1, EdEnteteFactLig2, EdEnteteFactLig3})
        e->setFixedWidth(320);
    contenu->addWidget(g);
    terminerEtape(page, contenu);
}

void TFrmEntites::construireEtape2() {
    QBoxLayout* contenu = nullptr;
    QWidget* page = ajouterEtape(
        "TFrmEntite2",
        QStringLiteral("Entité - Etape 2 - Sélectionner votre logo et les couleurs de vos documents"),
        contenu);
    auto* haut = new QHBoxLayout;
    auto* logo = new QGroupBox(QStringLiteral("Logo"), page);
    auto* l = new QVBoxLayout(logo);
    AdvPicture = new QLabel(logo);
    AdvPicture->setObjectName(QStringLiteral("AdvPicture"));
    AdvPicture->setFixedSize(220, 110);
    AdvPicture->setAlignment(Qt::AlignCenter);
    AdvPicture->setFrameShape(QFrame::StyledPanel);
    // The place of the picture stays when there is none.
    QSizePolicy garde = AdvPicture->sizePolicy();
    garde.setRetainSizeWhenHidden(true);
    AdvPicture->setSizePolicy(garde);
    l->addWidget(AdvPicture);
    auto* boutons = new QHBoxLayout;
    BtnCharger = Bouton(logo, "BtnCharger", QStringLiteral("Charger"))
                     .bulle(QStringLiteral("Ajouter un logo"))
                     .minimum(100)
                     .accent();
    BtnSupprimer = Bouton(logo, "BtnSupprimer", QStringLiteral("Supprimer"))
                       .bulle(QStringLiteral("Supprimer le logo"))
                       .minimum(100)
                       .gris();
    boutons->addWidget(BtnCharger);
    boutons->addWidget(BtnSupprimer);
    l->addLayout(boutons);
    l->addStretch();
    haut->addWidget(logo, 0, Qt::AlignTop);
    RelierGarde(BtnCharger, &QPushButton::clicked, this, &TFrmEntites::BtnChargerClick);
    RelierGarde(BtnSupprimer, &QPushButton::clicked, this, &TFrmEntites::BtnSupprimerClick);

    auto* couleurs = new QGroupBox(QStringLiteral("Couleurs des documents"), page);
    auto* grille = new QGridLayout(couleurs);
    grille->setVerticalSpacing(4);
    for (int t = 0; t < 7; ++t) {
        const TypeCouleurDocument& tc = kTypesCouleur[size_t(t)];
        auto* rg = new TRadioGroup(QString::fromLatin1(tc.groupe), QString::fromUtf8(tc.titre),
                                   ItemsCouleur(), couleurs, 2);
        rg->setToolTip(QStringLiteral("Sélectionner la couleur de fond des tableaux affichés dans les ") +
                       QString::fromUtf8(tc.documents));
        // The custom colour is shared by the company and every entity: it is shown here and
        // chosen on the settings' colour page.
        auto* sel = new QLabel(couleurs);
        sel->setObjectName(QString::fromLatin1(tc.selecteur));
        sel->setFixedSize(54, 22);
        sel->setFrameShape(QFrame::Box);
        sel->setAlignment(Qt::AlignCenter);
        sel->setToolTip(QStringLiteral("Couleur personnalisée des ") + QString::fromUtf8(tc.documents) +
                        QStringLiteral(", choisie dans la page « Logo / Couleurs » du paramétrage"));
        Couleurs[size_t(t)] = rg;
        Selecteurs[size_t(t)] = sel;
        auto* h = new QHBoxLayout;
        h->addWidget(rg, 1);
        h->addWidget(sel, 0, Qt::AlignBottom);
        grille->addLayout(h, t / 2, t % 2);
        RelierGarde(rg, &TRadioGroup::Click, this, [this, t](int item) {
            assistant_->ChoisirCouleur(t, item);
            afficherEtape2();
        });
    }
    haut->addWidget(couleurs, 1);
    contenu->addLayout(haut);
    terminerEtape(page, contenu);
}

void TFrmEntites::construireEtapePied(int etape, const char* nom, const QString& titre,
                                      const QString& entete) {
    QBoxLayout* contenu = nullptr;
    QWidget* page = ajouterEtape(nom, titre, contenu);
    auto* g = new QGroupBox(entete, page);
    auto* v = new QVBoxLayout(g);
    const PiedEntite& p = kPiedsEntite[size_t(etape - 3)];
    const QString suffixe = NomControleColonne(p.colonne).mid(2);
    auto* pied = new TEditeurPied(g,
                                  {QStringLiteral("Ed") + suffixe, QStringLiteral("CmbPolice") + suffixe,
                                   QStringLiteral("CmbTaille") + suffixe},
                                  assistant_->Module().DsEntites, p.colonne, 110);
    pied->Entree = [this] {
        if (!EnEdition(&assistant_->Ligne()))
            assistant_->Ligne().Edit();
    };
    pieds_[size_t(etape - 3)] = pied;
    v->addWidget(pied, 0, Qt::AlignLeft);
    contenu->addWidget(g);
    terminerEtape(page, contenu, etape == 5);
}

// Leaving the name for any other control than the step's buttons (whose own checks run) checks
// that a new entity's name is free.
void TFrmEntites::EdEntiteRaisocExit() {
    QWidget* vers = QApplication::focusWidget();
    if (!isVisible() || !vers || vers->objectName() == QLatin1String("BtnSuivant") ||
        vers->objectName() == QLatin1String("BtnAnnuler"))
        return;
    if (auto c = assistant_->ControleNom(EdEntiteRaisoc->text())) {
        refuser(*c);
        QTimer::singleShot(0, EdEntiteRaisoc, [this] { EdEntiteRaisoc->setFocus(); });
    }
}

void TFrmEntites::BtnChargerClick() {
    const QString choisi =
        AppContext.pictureChoice
            ? AppContext.pictureChoice(this)
            : QFileDialog::getOpenFileName(
                  this, QString(), QString(),
                  QStringLiteral("All (*.jpg *.jpeg);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    if (choisi.isEmpty())
        return;
    // The reduced picture waits in the settings' private folder until they are saved.
    const QString prepare = assistant_->NouveauFichierLogo();
    if (prepare.isEmpty() || !QFile::copy(choisi, prepare)) {
        MessageDlgErreur(QStringLiteral("Le logo ne peut pas être chargé : le fichier ") +
                         choisi.toHtmlEscaped() + QStringLiteral(" ne peut pas être lu"));
        return;
    }
    QFile(prepare).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!RedimensionnerLogo(prepare, kLargeurLogo, kLargeurLogo)) {
        // The routine said why; the former logo stays.
        QFile::remove(prepare);
        return;
    }
    assistant_->ChargerLogo(prepare);
    afficherLogo();
}

void TFrmEntites::BtnSupprimerClick() {
    if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression du logo associé à cette entité ?"),
                           QString()))
        return;
    assistant_->SupprimerLogo();
    afficherLogo();
}

void TFrmEntites::afficherLogo() {
    const QString fichier = assistant_->ApercuLogo();
    QImage image;
    if (!fichier.isEmpty() && image.load(fichier)) {
        AdvPicture->setPixmap(QPixmap::fromImage(
            image.scaled(AdvPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        AdvPicture->show();
    } else {
        AdvPicture->clear();
        AdvPicture->hide();
    }
    BtnSupprimer->setEnabled(!fichier.isEmpty());
}

void TFrmEntites::afficherEtape2() {
    for (int t = 0; t < 7; ++t) {
        const int item = assistant_->ItemCouleur(t);
        Couleurs[size_t(t)]->SetItemIndex(item);
        QLabel* sel = Selecteurs[size_t(t)];
        const bool perso = item == 5;
        const std::optional<TColor> c = perso ? assistant_->CouleurPerso(t) : std::nullopt;
        sel->setEnabled(perso);
        sel->setText(perso && !c ? QStringLiteral("Aucune") : QString());
        sel->setStyleSheet(c ? QStringLiteral("background-color: %1;").arg(rpt::fromTColor(*c).name())
                             : QString());
    }
    afficherLogo();
}

Controle TFrmEntites::ControleEtape(int etape) {
    return etape == 1 ? assistant_->ControleEtape1() : std::nullopt;
}

void TFrmEntites::Terminer() {
    assistant_->Terminer(HauteursPieds(pieds_));
}

void TFrmEntites::AnnulerSaisie() {
    assistant_->Annuler();
}

void TFrmEntites::EntrerEtape(int etape) {
    if (etape == 1)
        (assistant_->Creation() ? EdEntiteRaisoc : EdCourriel)->setFocus();
    else if (etape == 2)
        afficherEtape2();
    else
        pieds_[size_t(etape - 3)]->Texte()->setFocus();
}
