#include "companion/ui/FPrincipale.h"

#include "common/core/AdressesEditeur.h"
#include "common/core/MessageDlg.h"
#include "common/ui/EditeurPied.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/CommandesCompagnon.h"
#include "companion/core/DemarrageCompagnon.h"
#include "companion/ui/FenetreCompagnon.h"
#include "companion/ui/ImagesCompagnon.h"
#include "companion/ui/StyleCompagnon.h"
#include "platform/context/ApplicationContext.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sap {
namespace {

// The four buttons: green-blue at rest, the accent under the mouse.
const char* const kStyleBoutons = R"(
QToolButton[role="grandBouton"] { background: #A3C9C7; border: 2px solid #A3C9C7; border-radius: 18px; }
QToolButton[role="grandBouton"]:hover { background: #CB7575; border-color: #CB7575; }
QToolButton[role="grandBouton"]:pressed { background: #CB7575; border-color: #A3C9C7; }
QToolButton[role="grandBouton"]:disabled { background: #DCE9E8; border-color: #DCE9E8; }
QLabel[role="legende"] { color: #353848; font-size: 13px; }
QWidget#scStyledForm1 { background: rgba(255, 255, 255, 170); }
)";

} // namespace

QString AdresseManuelCompagnon() {
    return Adresse(AdresseEditeur::ManuelAvanceImmediate);
}

TFrmPrincipale::TFrmPrincipale(QWidget* parent) : TFenetreCompagnon(parent) {
    setObjectName(QStringLiteral("FrmPrincipale"));
    setWindowTitle(QStringLiteral("Brevalis Altora + - Services à la personne / API Tiers de Prestation"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    lblTitle->setText(QStringLiteral("Services à la personne - Avance immédiate de crédit d'impôt"));
    const auto action = [this](const char* nom, const QString& texte, const QString& bulle,
                               const QString& image) {
        QAction* a = CreerAction(nom, texte, image);
        a->setToolTip(bulle.isEmpty() ? texte : bulle);
        return a;
    };
    ActParametrage = action("ActParametrage", QStringLiteral("PARAMETRAGE"), QStringLiteral("Paramétrage "),
                            QStringLiteral("Parametrage"));
    ActPlanning = action("ActPlanning", QStringLiteral("PLANNING"), QStringLiteral("Planning"),
                         QStringLiteral("Calendar"));
    ActDashBoard =
        action("ActDashBoard", QStringLiteral("TABLEAU DE BORD"),
               QStringLiteral("Tableau de bord de vos données"), QStringLiteral("icone-stats-black"));
    ActAttestationFiscales = action("ActAttestationFiscales", QStringLiteral("ATTESTATIONS FISCALES"), {},
                                    QStringLiteral("Attestation fiscales"));
    ActAide = action("ActAide", QStringLiteral("AIDE"), QStringLiteral("Ouvrir l'aide de l'application"),
                     QStringLiteral("icone-question"));
    ActQuitter = action("ActQuitter", QStringLiteral("QUITTER"), QStringLiteral("Quitter l'application"),
                        QStringLiteral("icone-on-off-black"));
    Menu({{ActParametrage, ActPlanning}, {ActDashBoard, ActAttestationFiscales}, {ActAide, ActQuitter}});
    SV->Fermer(); // closed at start

    QWidget* centre = Contenu();
    centre->setObjectName(QStringLiteral("PnlBoutons"));
    auto* grille = new QGridLayout(centre);
    grille->setContentsMargins(24, 24, 24, 24);
    grille->setHorizontalSpacing(24);
    grille->setVerticalSpacing(10);
    struct DefBouton {
        QToolButton** bouton;
        const char* nom;
        const char* legende;
        const char* bulle;
    };
    const DefBouton boutons[] = {
        {&BtnInscrireClient, "BtnInscrireClient", "Inscrire mes clients",
         "Cliquer sur ce bouton pour inscrire vos clients"},
        {&BtnObtenirStatusClient, "BtnObtenirStatusClient",
         "Obtenir les informations sur le statut des comptes de mes clients",
         "Obtenir les informations sur le statut des comptes de mes clients"},
        {&BtnTransmettreDDE, "BtnTransmettreDDE", "Transmettre mes demandes de paiement",
         "Cliquez sur ce bouton pour transmettre vos demandes de paiement à l'Urssaf"},
        {&BtnInfosDDE, "BtnInfosDDE", "Obtenir les informations sur mes demandes de paiement",
         "Cliquez pour connaître le statut de vos demandes de paiement envoyées à l'Urssaf"},
    };
    int colonne = 0;
    for (const DefBouton& d : boutons) {
        *d.bouton = bouton(d.nom, QString::fromUtf8(d.legende), QString::fromUtf8(d.bulle), centre);
        grille->addWidget(*d.bouton, 0, colonne, Qt::AlignHCenter | Qt::AlignBottom);
        auto* legende = new QLabel(QString::fromUtf8(d.legende), centre);
        legende->setObjectName(QStringLiteral("Lbl") + QLatin1String(d.nom).mid(3));
        legende->setProperty("role", QStringLiteral("legende"));
        legende->setWordWrap(true);
        legende->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        legende->setFixedWidth(190);
        legende->setMinimumHeight(56);
        grille->addWidget(legende, 1, colonne, Qt::AlignHCenter | Qt::AlignTop);
        ++colonne;
    }
    grille->setRowStretch(0, 1);
    grille->setRowStretch(1, 1);

    scStyledForm1 = new QWidget(this);
    scStyledForm1->setObjectName(QStringLiteral("scStyledForm1"));
    scStyledForm1->setAttribute(Qt::WA_StyledBackground, true);
    scStyledForm1->hide();

    RelierGarde(ActParametrage, &QAction::triggered, this, &TFrmPrincipale::ActParametrageExecute);
    RelierGarde(ActPlanning, &QAction::triggered, this, &TFrmPrincipale::ActPlanningExecute);
    RelierGarde(ActDashBoard, &QAction::triggered, this, &TFrmPrincipale::ActDashBoardExecute);
    RelierGarde(ActAttestationFiscales, &QAction::triggered, this,
                &TFrmPrincipale::ActAttestationFiscalesExecute);
    RelierGarde(ActAide, &QAction::triggered, this, &TFrmPrincipale::ActAideExecute);
    RelierGarde(ActQuitter, &QAction::triggered, this, [this] { close(); });
    RelierGarde(BtnInscrireClient, &QToolButton::clicked, this, &TFrmPrincipale::BtnInscrireClientClick);
    RelierGarde(BtnObtenirStatusClient, &QToolButton::clicked, this,
                &TFrmPrincipale::BtnObtenirStatusClientClick);
    RelierGarde(BtnTransmettreDDE, &QToolButton::clicked, this, &TFrmPrincipale::BtnTransmettreDDEClick);
    RelierGarde(BtnInfosDDE, &QToolButton::clicked, this, &TFrmPrincipale::BtnInfosDDEClick);
    EchapFerme(Fermeture::Close);

    setStyleSheet(QString::fromUtf8(kStyleBoutons));
    resize(976, 465);
    EtatCommandes();
}

QToolButton* TFrmPrincipale::bouton(const char* nom, const QString& texte, const QString& bulle,
                                    QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nom));
    b->setAccessibleName(texte);
    b->setToolTip(bulle);
    b->setIcon(ImageNoire(QLatin1String(nom)));
    b->setIconSize(QSize(72, 72));
    b->setFixedSize(150, 150);
    b->setCursor(Qt::PointingHandCursor);
    // Its look is the main window's own, not the style sheet's.
    b->setProperty("role", QStringLiteral("grandBouton"));
    return b;
}

void TFrmPrincipale::EtatCommandes() {
    ActParametrage->setEnabled(OuvreurDisponible(Ouvreurs::ParametrageSAP));
    ActPlanning->setEnabled(OuvreurDisponible(Ouvreurs::Planning));
    ActDashBoard->setEnabled(OuvreurDisponible(Ouvreurs::TableauDeBord));
    ActAttestationFiscales->setEnabled(OuvreurDisponible(Ouvreurs::AttestationsFiscales));
    BtnInscrireClient->setEnabled(OuvreurDisponible(Ouvreurs::AideClientSAP) &&
                                  OuvreurDisponible(Ouvreurs::InscrireClient));
    BtnObtenirStatusClient->setEnabled(OuvreurDisponible(Ouvreurs::ClientsAICI));
    BtnTransmettreDDE->setEnabled(OuvreurDisponible(Ouvreurs::DdePaiement));
    BtnInfosDDE->setEnabled(OuvreurDisponible(Ouvreurs::InfosDdePaiement));
}

void TFrmPrincipale::Ombrer(bool oui) {
    scStyledForm1->setGeometry(rect());
    scStyledForm1->setVisible(oui);
    if (oui)
        scStyledForm1->raise();
}

void TFrmPrincipale::ouvrir(const QString& fenetre) {
    Ombrer(true);
    const auto ombre = qScopeGuard([this] { Ombrer(false); });
    OuvrirFenetre(fenetre, this);
}

void TFrmPrincipale::imgMenuClick() {
    BasculerMenuEtLargeur();
}

void TFrmPrincipale::ActParametrageExecute() {
    ouvrir(Ouvreurs::ParametrageSAP);
}

void TFrmPrincipale::ActPlanningExecute() {
    // The planner stays open beside the main window: its opener shows it without modality.
    OuvrirFenetre(Ouvreurs::Planning, this);
}

void TFrmPrincipale::ActDashBoardExecute() {
    ouvrir(Ouvreurs::TableauDeBord);
}

void TFrmPrincipale::ActAttestationFiscalesExecute() {
    if (ControleAttestationsFiscales())
        ouvrir(Ouvreurs::AttestationsFiscales);
}

void TFrmPrincipale::ActAideExecute() {
    OuvrirLien(AdresseDepuisTexte(AdresseManuelCompagnon()));
}

void TFrmPrincipale::BtnInscrireClientClick() {
    if (!ControleClientsExistent())
        return;
    ClientSAPChoisi client;
    Ombrer(true);
    const auto ombre = qScopeGuard([this] { Ombrer(false); });
    OuvrirFenetre(Ouvreurs::AideClientSAP, client, this);
    if (client.code.isEmpty() || !ControleInscriptionClient(client))
        return;
    OuvrirFenetre(Ouvreurs::InscrireClient, client, this);
}

void TFrmPrincipale::BtnObtenirStatusClientClick() {
    if (ControleClientsInscrits())
        ouvrir(Ouvreurs::ClientsAICI);
}

void TFrmPrincipale::BtnTransmettreDDEClick() {
    if (ControleTransmettreDemandes())
        ouvrir(Ouvreurs::DdePaiement);
}

void TFrmPrincipale::BtnInfosDDEClick() {
    if (ControleSuiviDemandes())
        ouvrir(Ouvreurs::InfosDdePaiement);
}

void TFrmPrincipale::FormShow() {
    EtatCommandes();
    FenetreStatutsClients f;
    f.ombrer = [this](bool oui) { Ombrer(oui); };
    f.resultats = [this](const QString& journal) {
        AfficherMemoImport(this, QStringLiteral("résultat de la mise à jour de vos comptes clients"),
                           journal);
    };
    ActualiserStatutsClients(f);
}

void TFrmPrincipale::showEvent(QShowEvent* e) {
    TFenetreCompagnon::showEvent(e);
    // Once the window is on the screen, so that the questions open over it.
    if (!e->spontaneous())
        QTimer::singleShot(0, this, Garde([this] { FormShow(); }));
}

void TFrmPrincipale::resizeEvent(QResizeEvent* e) {
    TFenetreCompagnon::resizeEvent(e);
    if (scStyledForm1->isVisible())
        scStyledForm1->setGeometry(rect());
}

void TFrmPrincipale::closeEvent(QCloseEvent* e) {
    if (!fermeture_) {
        fermeture_ = true;
        if (const auto& fermeture = AppContext.compagnon.fermeturePrincipale) {
            Ombrer(true);
            DataAware::Guarded([&] { fermeture(); });
            Ombrer(false);
        }
    }
    // Not the dialog's close, which would only hide the window: the program's main window goes.
    QWidget::closeEvent(e);
}

void TFrmPrincipale::reject() {
    close();
}

} // namespace sap
