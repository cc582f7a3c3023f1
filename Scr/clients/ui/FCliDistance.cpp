#include "clients/ui/FCliDistance.h"

#include "clients/core/DistancesClients.h"
#include "common/core/ExportClasseur.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesSysteme.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCliDistance::TFrmCliDistance(const QString& codeClient, QWidget* parent)
    : TForm(parent), code_(codeClient) {
    setObjectName(QStringLiteral("FrmCliDistance"));
    setWindowTitle(QStringLiteral("Générer les temps de trajet et distance pour chacun de vos clients"));
    EchapFerme(Fermeture::Reject);
    auto* regle =
        ControlesLies::libelle(this, "LblRegle",
                               QStringLiteral("Trajet calculé sur la base <B> de la distance la plus "
                                              "courte</B>"));
    regle->setTextFormat(Qt::RichText);
    regle->setAlignment(Qt::AlignCenter);
    const auto valeur = [this](QLabel*& l, const char* nom) {
        l = ControlesLies::libelle(this, nom, QString());
        l->setMinimumWidth(380);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    };
    valeur(LblClient, "LblClient");
    valeur(LblDepart, "LblDepart");
    valeur(LblArrivee, "LblArrivee");
    valeur(LblDistance, "LblDistance");
    valeur(LblTemps, "LblTemps");
    valeur(LblStatut, "LblStatut");
    auto* valeurs = new QFormLayout;
    valeurs->addRow(QStringLiteral("Client"), LblClient);
    valeurs->addRow(QStringLiteral("Adresse de départ"), LblDepart);
    valeurs->addRow(QStringLiteral("Adresse d'arrivée"), LblArrivee);
    valeurs->addRow(QStringLiteral("Distance (kms)"), LblDistance);
    valeurs->addRow(QStringLiteral("Temps de trajet"), LblTemps);
    valeurs->addRow(QStringLiteral("Statut"), LblStatut);

    CarteDistances = ControlesLies::libelle(this, "CarteDistances", QStringLiteral("Affichage de la carte impossible"));
    CarteDistances->setAlignment(Qt::AlignCenter);
    CarteDistances->setMinimumHeight(220);
    CarteDistances->setFrameShape(QFrame::StyledPanel);
    CarteDistances->setStyleSheet(QStringLiteral("background-color: #F3F3F3; color: #606060;"));

    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Lancer")).taille(110, 34).accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    BtnAnnuler->setEnabled(false);
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmCliDistance::BtnValiderClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmCliDistance::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmCliDistance::reject);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(regle);
    layout->addLayout(valeurs);
    layout->addWidget(CarteDistances, 1);
    layout->addLayout(bas);
    setTabOrder(BtnValider, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    resize(620, 520);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmCliDistance::reject() {
    // The window stays while a run goes on: "Annuler" stops it between two clients.
    if (enCours_)
        return;
    TForm::reject();
}

void TFrmCliDistance::BtnAnnulerClick() {
    MessageDlgInfo(QStringLiteral("Votre traitement sera abandonné après ce calcul"));
    abandon_ = true;
}

void TFrmCliDistance::BtnValiderClick() {
    const std::unique_ptr<TServiceCartoHttps> service = TServiceCartoHttps::DepuisReglages();
    if (!service) {
        MessageDlgErreur(QStringLiteral("Aucune clé d'accès au service de cartographie n'est paramétrée, le "
                                        "calcul des distances est impossible"));
        return;
    }
    abandon_ = false;
    enCours_ = true;
    BtnValider->setEnabled(false);
    BtnFermer->setEnabled(false);
    BtnAnnuler->setEnabled(true);
    struct Fin {
        TFrmCliDistance* f;
        ~Fin() {
            f->enCours_ = false;
            f->BtnAnnuler->setEnabled(false);
            f->BtnValider->setEnabled(true);
            f->BtnFermer->setEnabled(true);
        }
    } fin{this};
    const QString log = QDir(WorkFolder::path())
                            .filePath(QStringLiteral("log_calcul_distances-") +
                                      HorodatageExport(Clock::now()) + QStringLiteral(".log"));
    SuiviDistances suivi;
    suivi.client = [this](const QString& code, const QString& depart, const QString& arrivee) {
        LblClient->setText(code);
        LblDepart->setText(depart);
        LblArrivee->setText(arrivee);
        for (QLabel* l : {LblDistance, LblTemps, LblStatut})
            l->setText(QStringLiteral("Calcul..."));
        repaint();
    };
    suivi.resultat = [this](const QString& distance, const QString& temps, const QString& statut) {
        LblDistance->setText(distance);
        LblTemps->setText(temps);
        LblStatut->setText(statut);
        repaint();
    };
    suivi.abandon = [this] {
        // "Annuler" is read between two clients.
        QCoreApplication::processEvents();
        return abandon_;
    };
    suivi.pause = [](int ms) { Temporisation(ms); };
    suivi.chargementCarte = [this] {
        AttenteGuard attente(TFenetreAttente::Chargement, QStringLiteral("Chargement de la carte..."));
        Temporisation(DureeChargementCarteMs);
    };
    const BilanDistances bilan = CalculerDistancesClients(code_, *service, log, suivi);
    if (bilan.abandonne)
        return;
    if (MessageDlgInfoAsk(
            QStringLiteral("Traitement Terminé"),
            QStringLiteral("Cliquez sur Oui pour visualiser le résultat du traitement de calcul")))
        AfficherMemoImport(this, QStringLiteral("Résultat du traitement de calcul"), log);
}
