#include "mainwindow/ui/ProgrammeBrevalisME.h"

#include "books/ui/ServicesLivresFenetres.h"
#include "catalogue/ui/FenetresCatalogueArticle.h"
#include "catalogue/ui/FenetresCatalogueListe.h"
#include "catalogue/ui/FenetresCatalogueReferences.h"
#include "clients/ui/FenetresClientsFiche.h"
#include "clients/ui/FenetresClientsHistorique.h"
#include "clients/ui/FenetresClientsListe.h"
#include "clients/ui/FenetresReferences.h"
#include "clients/ui/FenetresRelations.h"
#include "common/core/QrSigma.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/TFrmLoginAE.h"
#include "contracts/ui/FEcheancePai.h"
#include "contracts/ui/FMessageInfoContrat.h"
#include "contracts/ui/FenetresContrats.h"
#include "contributions/ui/ServicesCotisationsFenetres.h"
#include "deposits/ui/FenetresAcomptes.h"
#include "documents/ui/InstallationDocuments.h"
#include "import/ui/FenetresImport.h"
#include "mail/ui/InstallationMessagerie.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "mainwindow/ui/FAttenteTelechargement.h"
#include "mainwindow/ui/FNews.h"
#include "mainwindow/ui/FPrincipale.h"
#include "payments/ui/FenetresPaiements.h"
#include "personalservices/ui/InstallationServicesPersonne.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/FinSurSignal.h"
#include "platform/report/PrinterPort.h"
#include "platform/ui/Application.h"
#include "printing/other/SortiesAutresDocuments.h"
#include "printing/other/SortiesBdcFournisseur.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/EtatsListes.h"
#include "printing/ui/FERelationClient.h"
#include "printing/ui/FSelImpressionFactures.h"
#include "purchases/ui/FAlerteStock.h"
#include "purchases/ui/FenetresAchats.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/InstallationVentes.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/ui/FenetresParametres.h"
#include "setup/ui/AssistantInstallation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

namespace {
template <class T> void Afficher() {
    QPointer<T> fenetre;
    CreerFicheSelect(fenetre);
}

QString EmpreinteMotDePasse() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT PWD FROM PARAM_GENE_APPLI"));
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName("PWD").AsString();
}
} // namespace

void InstallerFenetresBrevalisME() {
    InstallerCotisationsFenetres();
    InstallerServicesLivresFenetres();
    InstallerFenetresInstallation();
    InstallerFenetresParametres();
    InstallerFenetresClientsListe();
    InstallerFenetresClientsHistorique();
    InstallerFenetresClientsFiche();
    InstallerFenetresReferences();
    InstallerFenetresRelations();
    InstallerFenetresCatalogueReferences();
    InstallerFenetresCatalogueArticle();
    InstallerFenetresCatalogueListe();
    InstallerFenetresImport();
    InstallerFenetresMessagerie();
    InstallerFenetresDocuments();
    InstallerFenetresServicesPersonne();
    InstallerFenetresPaiements();
    InstallerSortiesDocuments();
    InstallerSortiesBdcFournisseur();
    InstallerSortiesAutresDocuments();
    InstallerEtatsListes();
    InstallerEtatsRelations();
    InstallerImpressionFactures();
    InstallerFenetresVentes();
    InstallerFenetresAchats();
    InstallerFenetresContrats();
    // After the payments' windows: the deposit's cash-in joins their dialogs.
    InstallerFenetresAcomptes();
    ApresFermetureEcheancier() = [] { ImportEcheancesDepenses(); };
}

FenetresDemarrage PreparerFenetresBrevalisME() {
    InstallerFenetresBrevalisME();

    FenetresControlesDemarrage().imprimantes = [] { return rpt::PrinterPort::current().printerNames(); };
    FenetresControlesDemarrage().saisieNumFact = [](const QString& type) { return SaisieNumFact(type); };
    FenetresControlesDemarrage().alerteStock = [] { AfficherAlerteStock(); };
    FenetresControlesDemarrage().alerteFactures = [] {
        OuvrirFenetre(QStringLiteral("TFrmAlerteFactures"), QApplication::activeWindow());
    };
    FenetresControlesDemarrage().listeTaches = [] { OuvrirFenetre(QStringLiteral("TFrmTodoList")); };
    FenetresControlesDemarrage().notesClients = [](const QString& modele) {
        OuvrirFenetre(QStringLiteral("TFrmNote"), modele);
    };
    FenetresControlesDemarrage().memoImport = [](const QString& titre, const QString& fichier) {
        AfficherMemoImport(QApplication::activeWindow(), titre, fichier);
    };
    FenetresControlesDemarrage().questionContrat = [](const QString& texte1, const QString& texte2,
                                                      const QString& numContrat) {
        return QuestionRappelContrat(texte1, texte2, numContrat);
    };

    FenetresDemarrage fenetres;
    fenetres.tailleEcran = [] {
        const QScreen* ecran = QGuiApplication::primaryScreen();
        return ecran ? ecran->size() : QSize();
    };
    fenetres.telechargerMiseAJour = [](QString& installeur) {
        return TelechargerMiseAJourFenetre(installeur);
    };
    fenetres.connexion = [] { return Connexion(EmpreinteMotDePasse, ParamGene->AppBulleAide()); };
    fenetres.nouveautes = [] { Afficher<TFrmNews>(); };
    fenetres.messageInfoSAP = [] { Afficher<TFrmMessageInfoSAP>(); };
    fenetres.assistantParametrage = [] { return ExecuterAssistantInstallation(); };
    fenetres.fenetrePrincipale = [] {
        const auto principale = CreerFenetrePrincipale();
        return QApplication::exec();
    };
    return fenetres;
}

int ExecuterBrevalisME(const FenetresDemarrage& fenetres) {
    int code = 1;
    if (!TApplication::Deliver([&] {
            code = DemarrerBrevalisME(fenetres);
            return true;
        }))
        return 1;
    return code;
}

void TerminerSurSignal(int) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFrmPrincipale*>(w))
            f->FermetureSansQuestions();
    FbDriver::shutdownEngine();
    std::fflush(nullptr);
    std::_Exit(0);
}

void InstallerFinSurSignal() {
    FinSurSignal::installer(TerminerSurSignal);
    FbDriver::setEngineStartedHook(&FinSurSignal::reprendre);
}
