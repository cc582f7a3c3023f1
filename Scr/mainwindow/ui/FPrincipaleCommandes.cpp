// The main window's document openers and the menu commands with a logic of their own.
#include "mainwindow/ui/FPrincipale.h"

#include "common/core/AdressesEditeur.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesCotisations.h"
#include "common/core/ServicesLivres.h"
#include "common/core/ServicesMessagerie.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/ServicesSysteme.h"
#include "common/core/ValidationFactures.h"
#include "common/ui/FAideClient.h"
#include "common/ui/FormOpener.h"
#include "common/ui/OuvreurImport.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/TFrmResto.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Reglements.h"
#include "db/procedures/Suppressions.h"
#include "mainwindow/core/BarreIcones.h"
#include "mainwindow/core/CommandesPrincipale.h"
#include "mainwindow/core/ExerciceCourant.h"
#include "mainwindow/core/TableauBord.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

namespace {

const QString kAucunDocuments =
    QStringLiteral("Aucun exercice ouvert - <B>Saisie de factures ou devis impossible</B>");

bool fcCompagnonLance(const char* mot) {
    if (!processExists(QStringLiteral("Brevalis_SAP.exe")))
        return false;
    MessageDlgErreur(QStringLiteral("Vous devez fermer l'application Brevalis SAP avant de gérer vos ") +
                     QString::fromUtf8(mot));
    return true;
}

TSQuery& fcRouvrir(const char* nom) {
    TSQuery& q = MdBaseFactDev->Requete(QLatin1String(nom));
    q.Close();
    q.Open();
    return q;
}

QString fcFond() {
    return WorkFolder::file(QStringLiteral("logo_FD.jpg"));
}

} // namespace

void TFrmPrincipale::ouvrirDocuments(const char* fenetre, const char* type, const QString& message,
                                     const char* motCompagnon, int icone) {
    if (motCompagnon && fcCompagnonLance(motCompagnon))
        return; // type, icons and year left as they were
    avecIcone(icone, [&] {
        if (type)
            AppContext.commun.WTypeDoc = QLatin1String(type);
        if (ExigerExercice(message))
            OuvrirFenetre(QLatin1String(fenetre), this);
    });
}

void TFrmPrincipale::ImgDevisInactifClick() {
    ouvrirDocuments("TFrmFactures", "DV", kAucunDocuments, "devis", IcoDevis);
}
void TFrmPrincipale::ImgBdCInactifClick() {
    ouvrirDocuments("TFrmFactures", "BC", kAucunDocuments, "bons de commande", IcoBdC);
}
void TFrmPrincipale::ImgFactInactifClick() {
    ouvrirDocuments("TFrmFactures", "FA", kAucunDocuments, "factures", IcoFactures);
}
void TFrmPrincipale::Facturedavoir1Click() {
    ouvrirDocuments("TFrmFactures", "AV",
                    QStringLiteral("Aucun exercice ouvert - <B>Saisie de d'un avoir impossible</B>"),
                    "avoirs", -1);
}
void TFrmPrincipale::Facturesdacompte1Click() {
    ouvrirDocuments("TFrmFactures_AC", "AC", kAucunDocuments, nullptr, -1);
}
void TFrmPrincipale::Facturess1Click() {
    ouvrirDocuments("TFrmFactures_AA", "AA", kAucunDocuments, nullptr, -1);
}
void TFrmPrincipale::BonsdecommandesFounisseurs1Click() {
    ouvrirDocuments("TFrmBdcFournisseur", "CF", kAucunDocuments, nullptr, -1);
}
void TFrmPrincipale::DepensesClick() {
    ouvrirDocuments("TFrmAchats2", nullptr,
                    QStringLiteral("Aucun exercice ouvert - <B>Saisie des achats impossible</B>"), nullptr,
                    IcoDepenses);
}
void TFrmPrincipale::Recette1Click() {
    ouvrirDocuments("TFrmRecette", nullptr,
                    QStringLiteral("Aucun exercice ouvert - Saisie des achats impossible"), nullptr, -1);
}
void TFrmPrincipale::Virementdecomptecompte1Click() {
    if (fcRouvrir("QrCptBqe").Field(0).AsInteger() <= 1) {
        MessageDlgErreur(
            QStringLiteral("Il faut au moins avoir déclaré deux comptes bancaires pour pouvoir effectué "
                           "un virement "));
        return;
    }
    ouvrirDocuments("TFrmLstVirement", nullptr,
                    QStringLiteral("Aucun exercice ouvert - <B>Saisie des virements impossible</B>"), nullptr,
                    -1);
}
void TFrmPrincipale::Enattentedevalidation1Click() {
    ouvrirDocuments(
        "TFrmListeAttVal", nullptr,
        QStringLiteral("Aucun exercice ouvert - <B>Affichage de la liste des factures en attente de "
                       "validation impossible</B>"),
        nullptr, -1);
}
void TFrmPrincipale::Enattente1Click() {
    ouvrirDocuments(
        "TFrmListeReglement", nullptr,
        QStringLiteral("Aucun exercice ouvert - <B>Visualisation des règlements en attente impossible</B>"),
        nullptr, -1);
}
void TFrmPrincipale::Effectus1Click() {
    ouvrirDocuments("TFrmListeReglementEff_2", nullptr,
                    QStringLiteral("Aucun exercice ouvert - <B>Saisie des achats impossible</B>"), nullptr,
                    -1);
}
void TFrmPrincipale::Encaissementmultiple1Click() {
    ouvrirDocuments("TFrmFacturesReglees", nullptr,
                    QStringLiteral("Aucun exercice ouvert - <B>Encaissement multiple impossible</B>"),
                    nullptr, -1);
}
void TFrmPrincipale::menuduplicationClick() {
    // An open year must exist; the current one may stay unchosen.
    if (AppContext.livres.WExercice == 0 && fcRouvrir("QrExercice").IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucun exercice ouvert - <B>Duplication de factures impossible</B>"));
        return;
    }
    OuvrirFenetre(QStringLiteral("TFrmSelDupliDoc"), this);
}

void TFrmPrincipale::Exercices1Click() {
    ServicesLivres().OuvrirExercices();
    ReevaluerExercice();
    ActualiserAccueil();
    const ReleveTableauBord releve;
    ServicesPrincipale().CalculSeuilsCA();
    ServicesPrincipale().ActualiserTableauBord();
}

void TFrmPrincipale::Changementdexercice1Click() {
    if (ChangerExercice())
        ServicesPrincipale().ActualiserAccueil();
    ActualiserAccueil();
}

void TFrmPrincipale::Restauration1Click() {
    static QPointer<TFrmResto> instance;
    CreerFicheSelect(instance);
    MdBaseFactDev->Purge_Tmp_TB();
    const ReleveTableauBord releve;
    ServicesPrincipale().CalculSeuilsCA();
    ServicesPrincipale().ActualiserTableauBord();
}

void TFrmPrincipale::ImportAncienneVersionClick(bool altora) {
    // The take-over tells its outcome; after it the program ends.
    AppelImportAncienneVersion appel;
    appel.altora = altora;
    OuvrirFenetre(QStringLiteral("ImportAncienneVersion"), appel, this);
}

void TFrmPrincipale::Purgerlesdonnees1Click() {
    if (!MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir supprimer toutes les données ?"),
                           QStringLiteral("Cette opération est irréversible")))
        return;
    {
        AttenteGuard attente(TFenetreAttente::Validation, QStringLiteral("Purge des données en cours...."));
        Bdd::PURGE_DATA();
        ServicesPrincipale().ActualiserAccueil();
    }
    MessageDlgInfo(QStringLiteral("La purge des données a été réalisée avec succès !!"));
}

void TFrmPrincipale::ImgStockInactifClick() {
    avecIcone(IcoStock, [&] {
        if (fcRouvrir("QrRechStock").IsEmpty()) {
            MessageDlgErreur(
                QStringLiteral("Aucun Article n'est paramétré avec une gestion de stock, gestion du stock "
                               "impossible"));
            return;
        }
        OuvrirFenetre(QStringLiteral("TFrmStock"), this);
    });
}

void TFrmPrincipale::Rinitialiserlesdonnesdustock1Click() {
    if (MessageDlgInfoAsk(QStringLiteral("Voulez-vous supprimer les données du stock ?"), QString()))
        Bdd::SUPP_STOCK();
}

void TFrmPrincipale::ACRE1Click() {
    if (AccreAvant2020())
        ServicesCotisations().OuvrirAccre();
    else
        ServicesCotisations().OuvrirAccre2020();
}

void TFrmPrincipale::InitCARecettesClick() {
    if (InitialisationCAPossible(true))
        OuvrirFenetre(
            ParamGene->MultiEntites() ? QStringLiteral("TFrmInitCAEnt") : QStringLiteral("TFrmInitCA"), this);
}

void TFrmPrincipale::InitCADepensesClick() {
    if (InitialisationCAPossible(false))
        OuvrirFenetre(ParamGene->MultiEntites() ? QStringLiteral("TFrmInitCADepEnt")
                                                : QStringLiteral("TFrmInitCADep"),
                      this);
}

void TFrmPrincipale::Envoimailingclient1Click() {
    QString destinataires;
    {
        HourglassGuard sablier;
        destinataires = DestinatairesMailing();
    }
    if (destinataires.isEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucun destinataire trouvé"));
        return;
    }
    const QString expediteur = ParamEnt->EntMail();
    if (expediteur.trimmed().isEmpty()) {
        MessageDlgErreur(QStringLiteral("Vous devez paramétrer votre adresse courriel dans le paramétrage de "
                                        "l'application afin de pouvoir envoyer des mailings"));
        return;
    }
    // Every client's address in blind copy: no client sees the others'.
    MailSortant mailing;
    mailing.copiesCachees = destinataires;
    mailing.sujet = QStringLiteral("Mailing client");
    if (!ServicesMessagerie().EnvoyerMail(mailing))
        MessageDlgErreur(
            QStringLiteral("Le mailing n'a pas pu être transmis à votre logiciel de messagerie"));
}

void TFrmPrincipale::Programmefidlitclients1Click() {
    if (ParamFid->FidActif1()) {
        OuvrirFenetre(QStringLiteral("TFrmFidClient"), this);
    } else if (ParamFid->FidActif2()) {
        OuvrirFenetre(QStringLiteral("TFrmFidClientFact"), this);
    } else if (MessageDlgInfoAsk(QStringLiteral("Vous n'avez pas paramétré de \"Programme Fidelité Client\""),
                                 QStringLiteral("Voulez-vous paramétré un programme ?"))) {
        OuvrirParametrage(20);
    }
}

void TFrmPrincipale::FusionDevisClick() {
    const auto client = SelectClient();
    if (client && PreparerFusion(QStringLiteral("DV"), client->code))
        OuvrirFenetre(QStringLiteral("TFrmSelDevisFusion"), this);
}

void TFrmPrincipale::FusionBdCClick() {
    const auto client = SelectClient();
    if (client && PreparerFusion(QStringLiteral("BC"), client->code))
        OuvrirFenetre(QStringLiteral("TFrmSelBdCFusion"), this);
}

void TFrmPrincipale::Validationdefactures1Click() {
    if (ChargerFacturesNonValidees(ServicesPrincipale().EntiteCourante()))
        OuvrirFenetre(QStringLiteral("TFrmValider"), this);
    else
        MessageDlgInfo(QStringLiteral("Il n'existe aucune facture à valider"));
}

void TFrmPrincipale::DValidationdefactures1Click() {
    if (ChargerFacturesValidees(ServicesPrincipale().EntiteCourante()))
        OuvrirFenetre(QStringLiteral("TFrmDeValider"), this);
    else
        MessageDlgInfo(QStringLiteral("Il n'existe aucune facture à dé-valider"));
}

void TFrmPrincipale::Controledecohrence1Click() {
    Bdd::CONTROLE_RECETTE();
    if (fcRouvrir("QrControleCoherence").IsEmpty())
        MessageDlgInfo(QStringLiteral("Aucune incohérence détectée"));
    else
        OuvrirFenetre(QStringLiteral("TFrmControleRecette"), this);
}

void TFrmPrincipale::AttestationsFiscales1Click() {
    if (ParamEnt->SpAgrement())
        OuvrirFenetre(QStringLiteral("TFrmSelAttestationFiscaleSP"), this);
    else if (MessageDlgInfoAsk(
                 QStringLiteral("Vous devez paramétrer les Services à la personne pour accéder à "
                                "l'édition des attestations fiscales"),
                 QStringLiteral("Voulez effectuer le paramétrage ?")))
        OuvrirParametrage(9);
}

void TFrmPrincipale::rafraichirApresDeclaration() {
    if (!AppContext.principale.WMajTdB)
        return;
    const ReleveTableauBord releve;
    ServicesPrincipale().CalculSeuilsCA();
    ServicesPrincipale().ActualiserTableauBord();
}

void TFrmPrincipale::ImgDeclarInactifClick() {
    avecIcone(IcoDeclarations, [] { ServicesCotisations().OuvrirSelCharges(); });
    rafraichirApresDeclaration();
}

void TFrmPrincipale::Dclarationtaxedesjour1Click() {
    ServicesCotisations().OuvrirSelDeclaration();
    rafraichirApresDeclaration();
}

void TFrmPrincipale::Calculatrice1Click() {
    // A configured program started by its path, never through a shell.
    if (!QProcess::startDetached(ProgrammeCalculatrice(), {}))
        MessageDlgErreur(QStringLiteral("La calculatrice n'a pas pu être lancée"));
}

void TFrmPrincipale::Image1Click() {
    const QString choisi =
        AppContext.pictureChoice
            ? AppContext.pictureChoice(this)
            : QFileDialog::getOpenFileName(this, QString(), QString(),
                                           QStringLiteral("All (*.jpg *.jpeg);;JPEG Image File "
                                                          "(*.jpg);;JPEG Image File (*.jpeg)"));
    if (choisi.isEmpty())
        return;
    QPixmap image;
    if (!image.load(choisi)) {
        MessageDlgErreur(
            QStringLiteral("La taille de votre image est trop importante, veuillez la redimensionner "
                           "avant de la charger dans Brevalis me"));
        return;
    }
    AdvPictureFD->setPixmap(image);
    const QString fond = fcFond();
    const QString copie = WorkFolder::file(QStringLiteral("logo_FD.tmp"));
    if (QFile::exists(fond)) {
        QFile::remove(copie);
        QFile::copy(fond, copie);
    }
    image.save(fond, "JPEG", 100);
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const QSize taille = ecran ? ecran->size() : QSize(1024, 768);
    if (!RedimensionnerLogo(fond, taille.width(), taille.height()) && QFile::exists(fond)) {
        QFile::remove(fond);
        QFile::rename(copie, fond);
    }
    if (QFile::exists(fond) && image.load(fond))
        AdvPictureFD->setPixmap(image);
    AdvPictureFD->show();
}

void TFrmPrincipale::Supprimerlimagedefond1Click() {
    if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression du logo de fond d'écran ?"),
                           QString()))
        return;
    QFile::remove(fcFond());
    AdvPictureFD->hide();
}

void TFrmPrincipale::SiteinternetClick() {
    TSQuery& q = fcRouvrir("QrLiens");
    int i = 0;
    for (QAction* a : MenusLiens)
        a->setVisible(false);
    // A link kept out of the menu leaves its place empty.
    for (q.First(); !q.Eof() && i < int(MenusLiens.size()); q.Next(), ++i) {
        if (q.FieldByName(QStringLiteral("MENU")).AsString() != QLatin1String("T"))
            continue;
        QAction* a = MenusLiens[size_t(i)];
        a->setText(q.FieldByName(QStringLiteral("LIBELLE")).AsString());
        a->setData(q.FieldByName(QStringLiteral("TAG")).AsInteger());
        a->setVisible(true);
    }
}

void TFrmPrincipale::OuvrirLienWeb() {
    auto* a = qobject_cast<QAction*>(sender());
    if (!a)
        return;
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrRechIndexSiteWeb"));
    q.Close();
    q.ParamByName(QStringLiteral("TAG")).SetValue(a->data().toInt());
    q.Open();
    if (!q.IsEmpty())
        OuvrirAdresseWeb(q.FieldByName(QStringLiteral("LIEN")).AsString());
}

void TFrmPrincipale::Toujoursaudessus1Click() {
    if (QAction* a = Entree(QStringLiteral("Toujoursaudessus1"))) {
        setWindowFlag(Qt::WindowStaysOnTopHint, a->isChecked());
        show();
    }
}
