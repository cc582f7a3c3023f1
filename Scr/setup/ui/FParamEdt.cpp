/*
 * Hosts the print-settings pages in one tabbed window, all working on a single data module that
 * the window hands them through its interface. The constructor opens the module, builds the pages,
 * wires the signals and then loads the pages. Saving puts the row back into edit and leaves the
 * window open, while cancelling and closing both end in closeEvent, which undoes an edit still
 * pending. The opener registered at the end creates the module and ties its life to the window's.
 */
#include "setup/ui/FParamEdt.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"
#include "platform/data/Dataset.h"
#include "settings/core/AccesChamps.h"
#include "settings/objects/TParamGeneraux.h"
#include "setup/core/MParamEdt.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

TFrmParamEdt::TFrmParamEdt(TMdParamEdt& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmParamEdt"));
    setWindowTitle(QStringLiteral("Paramétrage des éditions"));
    // Escape takes the same path as the "Fermer" button, so closeEvent runs and a pending edit is
    // undone.
    EchapAppelle([this] { BtnFermerClick(); });

    // Opened before the pages are built, since they receive this window and reach the module
    // through Module().
    md_->Ouvrir();
    AdvPrincipale = new QTabWidget(this);
    AdvPrincipale->setObjectName(QStringLiteral("AdvPrincipale"));
    general_ = new TPageParamEdtGeneral(*this);
    logo_ = new TPageParamEdtLogo(*this);
    entete_ = new TPageParamEdtEntete(*this);
    AdvPrincipale->addTab(general_, QStringLiteral("Général"));
    AdvPrincipale->addTab(logo_, QStringLiteral("Logo et couleurs"));
    AdvPrincipale->addTab(entete_, QStringLiteral("Entête de page"));
    // The body and the foot of the page have nothing to set yet: their pages say so.
    for (const auto& [nom, titre] :
         {std::pair{"PageCorps", "Corps de page"}, std::pair{"PageBas", "Bas de page"}}) {
        auto* p = new QWidget(this);
        p->setObjectName(QLatin1String(nom));
        auto* l = new QVBoxLayout(p);
        auto* t = new QLabel(QStringLiteral("Aucun paramètre à régler pour cette partie de la page."), p);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        AdvPrincipale->addTab(p, QString::fromUtf8(titre));
    }

    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).minimum(110, 34).gris();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).minimum(110, 34).gris();
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).minimum(110, 34).accent();
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnFermer);
    boutons->addWidget(BtnAnnuler);
    boutons->addWidget(BtnEnregistrer);
    auto* l = new QVBoxLayout(this);
    l->addWidget(AdvPrincipale);
    l->addLayout(boutons);

    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmParamEdt::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmParamEdt::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmParamEdt::BtnFermerClick);
    // Connected after the tabs are in place: Qt signals a current-tab change when the first one is
    // added, and the handler is not meant to run during construction.
    RelierGarde(AdvPrincipale, &QTabWidget::currentChanged, this, &TFrmParamEdt::AdvPrincipaleChange);

    general_->Ouvrir();
    AdvPrincipale->setCurrentIndex(0);
    LogoCharge();
    entete_->Ouvrir();
}

TFrmParamEdt::~TFrmParamEdt() = default;

// Keeps the logo page and the header preview on the same picture; the constructor calls it for the
// first display.
void TFrmParamEdt::LogoCharge() {
    logo_->AfficherLogo();
    entete_->AfficherLogo();
}

void TFrmParamEdt::AdvPrincipaleChange(int index) {
    // Compares the page itself, not its number, so tabs can be reordered. With no current tab the
    // index is -1, widget() gives null and nothing happens.
    if (AdvPrincipale->widget(index) == entete_)
        entete_->Entrer();
}

void TFrmParamEdt::BtnEnregistrerClick() {
    // If this throws, the Edit below is skipped and the row stays in whatever state the failed
    // save left it.
    md_->Enregistrer();
    // The row is edited on until the window closes.
    md_->TblParam_Edt->Edit();
}

void TFrmParamEdt::BtnAnnulerClick() {
    // The question is asked only when the general settings are loaded and request it; otherwise
    // the cancellation is immediate. Answering no returns before anything is undone.
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    md_->Annuler();
    close();
}

void TFrmParamEdt::BtnFermerClick() {
    close();
}

void TFrmParamEdt::closeEvent(QCloseEvent* e) {
    // Changes of the general page not saved are lost, without a question.
    if (EnEdition(md_->TblParam_Edt))
        md_->Annuler();
    e->accept();
}

void InstallerFenetreParamEdt() {
    EnregistrerOuvreur(QStringLiteral("TFrmParamEdt"), [](QWidget* parent) {
        static QPointer<TFrmParamEdt> fenetre;
        CreerFicheSelect(fenetre, [parent] {
            auto md = std::make_unique<TMdParamEdt>();
            auto* f = new TFrmParamEdt(*md, parent);
            // Until this point the unique_ptr owns the module, so it is freed if the window's
            // constructor throws. Afterwards the window is its Qt parent and deletes it, which
            // keeps the window's reference valid for as long as the window lives.
            md.release()->setParent(f); // the module goes with its window
            return f;
        });
    });
}
