#include "mainwindow/ui/ProgrammeBrevalisME.h"

#include "books/ui/ServicesLivresFenetres.h"
#include "catalogue/ui/FenetresCatalogueArticle.h"
#include "catalogue/ui/FenetresCatalogueListe.h"
#include "catalogue/ui/FenetresCatalogueReferences.h"
#include "clients/ui/FenetresClientsFiche.h"
#include "clients/ui/FenetresClientsHistorique.h"
#include "clients/ui/FenetresClientsListe.h"
#include "clients/ui/FenetresReferences.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "common/ui/TFrmLoginAE.h"
#include "contributions/ui/ServicesCotisationsFenetres.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "mainwindow/ui/FAttenteTelechargement.h"
#include "mainwindow/ui/FNews.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/report/PrinterPort.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/ui/FenetresParametres.h"
#include "setup/ui/AssistantInstallation.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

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
    InstallerFenetresCatalogueReferences();
    InstallerFenetresCatalogueArticle();
    InstallerFenetresCatalogueListe();
}

FenetresDemarrage PreparerFenetresBrevalisME() {
    InstallerFenetresBrevalisME();

    FenetresControlesDemarrage().imprimantes = [] { return rpt::PrinterPort::current().printerNames(); };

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
