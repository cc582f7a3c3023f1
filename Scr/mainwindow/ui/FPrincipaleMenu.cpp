// The main window's menu bar: every entry with its caption, access key and place, the hidden ones
// hidden; an entry whose window belongs to a subsystem not registered stays visible and disabled.
#include "mainwindow/ui/FPrincipale.h"

#include "common/core/AdressesEditeur.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/ServicesCotisations.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/TFrmConfigBDE.h"
#include "common/ui/TFrmResto.h"
#include "mainwindow/core/BarreIcones.h"
#include "mainwindow/core/CommandesPrincipale.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "mainwindow/core/Demarrage.h"
#include "mainwindow/ui/FAPropos.h"
#include "mainwindow/ui/FActus.h"
#include "mainwindow/ui/FLiensInternet.h"
#include "mainwindow/ui/FNews.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/ui/FAffichage.h"
#include "settings/ui/FOptions.h"
#include "settings/ui/FStyleMenu.h"

#include "platform/data/ClientDataSet.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

namespace {

// The component name the designer gives an entry: the letters and digits of its caption, then
// a number.
QString fmNomParDefaut(const QString& texte, QObject* barre) {
    QString base;
    for (const QChar c : texte)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            base += c;
    for (int n = 1;; ++n) {
        const QString nom = base + QString::number(n);
        if (!barre->findChild<QObject*>(nom))
            return nom;
    }
}

template <class T> void fmOuvrir() {
    static QPointer<T> instance;
    CreerFicheSelect(instance);
}

bool fmOuvreur(const char* fenetre) {
    return OuvreurDisponible(QLatin1String(fenetre));
}

// The menu entry each icon of the bar shares its handler with.
const std::pair<int, const char*> kEntreesIcones[] = {
    {IcoArticles, "ArticlesPrestations1"},
    {IcoStock, "Stock1"},
    {IcoClients, "Gestiondufichierclient1"},
    {IcoContacts, "ContactsClients1"},
    {IcoFournisseurs, "Fournisseurs1"},
    {IcoDevis, "Devis1"},
    {IcoBdC, "Bonsdecommandes1"},
    {IcoFactures, "GestionFactures1"},
    {IcoDepenses, "Depenses1"},
    {IcoTaches, "Listedestches1"},
    {IcoDeclarations, "Rglementdescotisationssocialesetfiscales1"},
};

} // namespace

QAction* TFrmPrincipale::entree(QMenu* menu, const QString& nom, const QString& texte,
                                std::function<void()> action, std::function<bool()> disponible) {
    QAction* a = menu->addAction(texte);
    a->setObjectName(nom.isEmpty() ? fmNomParDefaut(texte, AdvMainMenu1) : nom);
    if (action)
        connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    if (disponible)
        disponibles_.push_back({a, std::move(disponible)});
    return a;
}

QAction* TFrmPrincipale::entreeFenetre(QMenu* menu, const QString& nom, const QString& texte,
                                       const QString& fenetre, int icone) {
    return entree(
        menu, nom, texte, [this, fenetre, icone] { avecIcone(icone, [&] { OuvrirFenetre(fenetre, this); }); },
        [fenetre] { return OuvreurDisponible(fenetre); });
}

QAction* TFrmPrincipale::entreeParametrage(QMenu* menu, const QString& nom, const QString& texte, int page) {
    return entree(
        menu, nom, texte, [this, page] { OuvrirParametrage(page); },
        [] { return OuvreurDisponible(QStringLiteral("TFrmParametrage")); });
}

void TFrmPrincipale::OuvrirParametrage(int page) {
    avecIcone(-1, [&] {
        ReinitialiserIcones();
        ImgParamActif->show();
        ImgParamInactif->hide();
        repaint();
        OuvrirFenetrePage(QStringLiteral("TFrmParametrage"), page, this);
        ImgParamActif->hide();
        ImgParamInactif->show();
        repaint();
    });
}

void TFrmPrincipale::actualiserDisponibles() {
    for (const EntreeDisponible& e : disponibles_)
        e.action->setEnabled(e.disponible());
    const bool parametrage = OuvreurDisponible(QStringLiteral("TFrmParametrage"));
    ImgParamInactif->setEnabled(parametrage);
    // An icon is usable when the entry that shares its handler is.
    for (const auto& [icone, nom] : kEntreesIcones)
        if (QAction* a = Entree(QLatin1String(nom))) {
            Icones[size_t(icone)].inactif->setEnabled(a->isEnabled());
            if (Icones[size_t(icone)].actif)
                Icones[size_t(icone)].actif->setEnabled(a->isEnabled());
        }
}

void TFrmPrincipale::connecterIcones() {
    // An icon runs its menu entry's command: the same handler, the same checks, the same
    // highlighted picture while its window is open.
    for (const auto& [icone, nom] : kEntreesIcones) {
        QAction* a = Entree(QLatin1String(nom));
        const auto lancer = [this, a] {
            actualiserDisponibles();
            if (a->isEnabled())
                a->trigger();
        };
        Icone& ico = Icones[size_t(icone)];
        connect(ico.inactif, &QToolButton::clicked, this, lancer);
        // The contacts and declarations icons answer on their highlighted picture as well.
        if (ico.actif && (icone == IcoContacts || icone == IcoDeclarations))
            connect(ico.actif, &QToolButton::clicked, this, lancer);
    }
    // The help icon opens the user manual, as its entry of "A Propos" does.
    connect(Icones[size_t(IcoAide)].inactif, &QToolButton::clicked, this,
            [] { OuvrirAdresseWeb(Adresse(AdresseEditeur::ManuelBrevalis)); });
}

void TFrmPrincipale::construireMenu() {
    const auto menu = [this](QMenu* parent, const QString& texte, const char* nom) {
        QMenu* m = parent ? parent->addMenu(texte) : AdvMainMenu1->addMenu(texte);
        m->setObjectName(QLatin1String(nom));
        m->menuAction()->setObjectName(QLatin1String(nom) + QStringLiteral("Entree"));
        connect(m, &QMenu::aboutToShow, this, [this] { actualiserDisponibles(); });
        return m;
    };
    const auto separateur = [this](QMenu* m, const char* nom) {
        QAction* s = m->addSeparator();
        s->setObjectName(QLatin1String(nom));
        return s;
    };
    const auto cache = [](QAction* a) {
        a->setVisible(false);
        return a;
    };
    const auto cotisations = [this](QMenu* m, const QString& texte, const char* fenetre,
                                    void (IServicesCotisations::*ouvrir)()) {
        return entree(
            m, {}, texte, [ouvrir] { (ServicesCotisations().*ouvrir)(); },
            [fenetre] { return fmOuvreur(fenetre); });
    };

    // "&Dossier"
    QMenu* dossier = menu(nullptr, QStringLiteral("&Dossier"), "Dossier1");
    entreeFenetre(dossier, QStringLiteral("Boitemail1"), QStringLiteral("Boite mail"),
                  QStringLiteral("TFrmListMessage"));
    entree(
        dossier, {}, QStringLiteral("Exercices"), [this] { Exercices1Click(); },
        [] { return fmOuvreur("TFrmExercices"); });
    entree(dossier, {}, QStringLiteral("Changement d'exercice"), [this] { Changementdexercice1Click(); });
    QMenu* svg = menu(dossier, QStringLiteral("Sauvegarde / Restauration"), "SauvegardeRestauration1");
    entree(svg, {}, QStringLiteral("Sauvegarde"), [this] { SauvegarderDonnees(); });
    entree(svg, {}, QStringLiteral("Restauration"), [this] { Restauration1Click(); });
    entree(
        dossier, {}, QStringLiteral("Import vos données de la version Vintra"),
        [this] { ImportAncienneVersionClick(false); }, [] { return fmOuvreur("ImportAncienneVersion"); });
    entree(
        dossier, {}, QStringLiteral("Import vos données de la version Altora"),
        [this] { ImportAncienneVersionClick(true); }, [] { return fmOuvreur("ImportAncienneVersion"); });
    entree(dossier, {}, QStringLiteral("Purger les données (devis - factures - etc...)"),
           [this] { Purgerlesdonnees1Click(); });
    Siteinternet = menu(dossier, QStringLiteral("Liens internet"), "Siteinternet");
    connect(Siteinternet, &QMenu::aboutToShow, this, &TFrmPrincipale::SiteinternetClick);
    for (int i = 0; i < 20; ++i) {
        MenusLiens[size_t(i)] = entree(Siteinternet, QStringLiteral("Menu%11").arg(i + 1), QString(), {});
        MenusLiens[size_t(i)]->setVisible(false);
        connect(MenusLiens[size_t(i)], &QAction::triggered, this, &TFrmPrincipale::OuvrirLienWeb);
    }
    entree(dossier, {}, QStringLiteral("Style du menu"), [] { fmOuvrir<TFrmStyleMenu>(); });
    entree(dossier, {}, QStringLiteral("Configuration de la base de données"),
           [] { fmOuvrir<TFrmConfigBDE>(); });
    entree(dossier, {}, QStringLiteral("Calculatrice"), [this] { Calculatrice1Click(); });
    entreeFenetre(dossier, {}, QStringLiteral("Liste des tâches"), QStringLiteral("TFrmTodoList"), IcoTaches);
    cache(entree(dossier, {}, QStringLiteral("Envoi mail"), {}));
    entree(dossier, {}, QStringLiteral("Quitter"), [this] { close(); });

    // "&Paramétrage général"
    QMenu* param = menu(nullptr, QStringLiteral("&Paramétrage général"), "Paramtragegnral1");
    QMenu* societe = menu(param, QStringLiteral("&Société"), "Socit1");
    entreeParametrage(societe, {}, QStringLiteral("Coordonnées"), 0);
    entreeParametrage(societe, {}, QStringLiteral("Compléments d'informations"), 26);
    entreeParametrage(societe, {}, QStringLiteral("&SIRET / SIREN / NAF"), 1);
    entreeParametrage(societe, {}, QStringLiteral("&Activités"), 2);
    entreeParametrage(societe, {}, QStringLiteral("Assurance RC PRO"), 16);
    entreeParametrage(societe, {}, QStringLiteral("&Logo"), 3);
    entreeParametrage(societe, {}, QStringLiteral("&Numérotation documents"), 4);
    QMenu* mentions = menu(societe, QStringLiteral("&Mentions légales"), "Mentionslgales1");
    entreeParametrage(mentions, QStringLiteral("MentionsDevis1"), QStringLiteral("&Devis"), 5);
    entreeParametrage(mentions, QStringLiteral("MentionsBdC1"), QStringLiteral("&Bons de commande"), 7);
    entreeParametrage(mentions, QStringLiteral("MentionsFactures1"), QStringLiteral("&Factures"), 6);
    entreeParametrage(mentions, QStringLiteral("MentionsContrats1"), QStringLiteral("Contrats"), 25);
    entreeParametrage(societe, {}, QStringLiteral("CAPE"), 8);
    entreeParametrage(societe, {}, QStringLiteral("&Services à la personne"), 9);
    entreeParametrage(societe, {}, QStringLiteral("&Mot de passe"), 10);
    entreeParametrage(societe, QStringLiteral("ParamSauvegarde1"),
                      QStringLiteral("&Sauvegarde / Restauration"), 11);
    QMenu* edition = menu(societe, QStringLiteral("&Edition"), "ParamEdition1");
    entreeParametrage(edition, {}, QStringLiteral("Général"), 12);
    entreeParametrage(edition, {}, QStringLiteral("Mise en page"), 22);
    entreeParametrage(edition, {}, QStringLiteral("Impression"), 17);
    entreeParametrage(edition, {}, QStringLiteral("PDF"), 13);
    entreeParametrage(edition, {}, QStringLiteral("Multi-lingue"), 14);
    QMenu* autres = menu(societe, QStringLiteral("Autres Options"), "AutresOptions1");
    entreeParametrage(autres, {}, QStringLiteral("Générales"), 15);
    entreeParametrage(autres, {}, QStringLiteral("Articles - Devis - Bdc - Factures"), 23);
    entreeParametrage(societe, {}, QStringLiteral("Indemnités Kilométriques"), 18);
    entreeParametrage(societe, {}, QStringLiteral("Scanner"), 19);
    entreeParametrage(societe, {}, QStringLiteral("Programme fidélité"), 20);
    entreeParametrage(societe, {}, QStringLiteral("Multi-Entités"), 24);
    cache(entreeParametrage(societe, {}, QStringLiteral("Règle de promotion"), 21));
    QMenu* initCA =
        menu(param, QStringLiteral("Initialisation Chiffre d'Affaires"), "InitialisationChiffredAffaires1");
    entree(
        initCA, QStringLiteral("InitCARecettes1"), QStringLiteral("Recettes"),
        [this] { InitCARecettesClick(); },
        [] { return fmOuvreur(ParamGene->MultiEntites() ? "TFrmInitCAEnt" : "TFrmInitCA"); });
    entree(
        initCA, QStringLiteral("InitCADepenses1"), QStringLiteral("Dépenses"),
        [this] { InitCADepensesClick(); },
        [] { return fmOuvreur(ParamGene->MultiEntites() ? "TFrmInitCADepEnt" : "TFrmInitCADep"); });
    QMenu* taux =
        menu(param, QStringLiteral("Taux de cotisations et d'imposition"), "Tauxdecotisationsetdimposition1");
    cotisations(taux, QStringLiteral("Taux de cotisations sociales et d'imposition"), "TFrmTaux",
                &IServicesCotisations::OuvrirTaux);
    cotisations(taux, QStringLiteral("Taxe contribution formation professionnelle"), "TFrmContFormPro",
                &IServicesCotisations::OuvrirContFormPro);
    QAction* acre = entree(taux, QStringLiteral("ACRE1"), QStringLiteral("ACRE"), [this] { ACRE1Click(); });
    connect(taux, &QMenu::aboutToShow, this, [acre] {
        const bool possible = !ParamEnt->EntDom() && ParamEnt->Accre();
        acre->setEnabled(possible && fmOuvreur(AccreAvant2020() ? "TFrmAccre" : "TFrmACCRE_2020"));
    });
    cotisations(taux, QStringLiteral("Seuils de TVA"), "TFrmSeuilsTVA",
                &IServicesCotisations::OuvrirSeuilsTVA);
    cotisations(param, QStringLiteral("Validation des trimestres de retraite"), "TFrmRetraite",
                &IServicesCotisations::OuvrirRetraite);
    QMenu* familles =
        menu(param, QStringLiteral("Famille / Sous-Famille des articles"), "FamilleSousFamille1");
    entreeFenetre(familles, {}, QStringLiteral("Famille"), QStringLiteral("TFrmFamille"));
    entreeFenetre(familles, {}, QStringLiteral("Sous-Famille"), QStringLiteral("TFrmSousFamille"));
    entreeFenetre(param, {}, QStringLiteral("Postes de trésorerie (Mes comptes bancaires)"),
                  QStringLiteral("TFrmBanque"));
    entreeFenetre(param, {}, QStringLiteral("Banques"), QStringLiteral("TFrmListeBanque"));
    entreeFenetre(param, {}, QStringLiteral("Catégorie Juridique"), QStringLiteral("TFrmCatJur"));
    entreeFenetre(param, {}, QStringLiteral("Codes Postaux"), QStringLiteral("TFrmCodePostaux"));
    entreeFenetre(param, {}, QStringLiteral("&Unités"), QStringLiteral("TFrmUnite"));
    entreeFenetre(param, {}, QStringLiteral("Eco-participation"), QStringLiteral("TFrmEcoPart"));
    entreeFenetre(param, {}, QStringLiteral("Type de documents"), QStringLiteral("TFrmParam_Doc"));
    entreeFenetre(param, {}, QStringLiteral("Type de contrats"), QStringLiteral("TFrmTypeContrats"));
    entreeFenetre(param, {}, QStringLiteral("Suivi / Assistance Client"), QStringLiteral("TFrmTypeSuivi"));
    entree(param, QStringLiteral("LiensInternet1"), QStringLiteral("Liens internet"),
           [] { fmOuvrir<TFrmLiensInternet>(); });
    QMenu* modeles = menu(param, QStringLiteral("Modèles éditions"), "Modlesditions1");
    modeles->menuAction()->setVisible(false);
    for (const char* t : {"Devis", "Factures", "Avoirs", "Acomptes", "Avoirs d'acomptes"})
        entree(modeles, QStringLiteral("Modele") + fmNomParDefaut(QString::fromUtf8(t), AdvMainMenu1),
               QString::fromUtf8(t), {});
    cache(entree(param, {}, QStringLiteral("Application"), [] { fmOuvrir<TFrmOptions>(); }));
    cache(entreeFenetre(param, QStringLiteral("ParamEdt1"), QStringLiteral("Edition"),
                        QStringLiteral("TFrmParamEdt")));
    cache(entree(param, {}, QStringLiteral("Test envoi de mail"), {}));
    cache(entree(param, QStringLiteral("ParamServicesalapersonne1"), QStringLiteral("Services à la personne"),
                 {}));

    // "Paramétrage Paiement"
    QMenu* paiement = menu(nullptr, QStringLiteral("Paramétrage Paiement"), "ParamtragePaiement1");
    entreeFenetre(paiement, {}, QStringLiteral("Mode de paiement"), QStringLiteral("TFrmModePaiement"));
    entreeFenetre(paiement, {}, QStringLiteral("Type de Dépenses"), QStringLiteral("TFrmTypeDepense"));
    entreeFenetre(paiement, {}, QStringLiteral("Type de Recettes"), QStringLiteral("TFrmTypeRecette"));
    entree(
        paiement, {}, QStringLiteral("Echéancier de paiement"),
        [this] {
            OuvrirFenetre(QStringLiteral("TFrmEcheancePai"), this);
            repaint();
        },
        [] { return fmOuvreur("TFrmEcheancePai"); });

    // "Articles / Stock ..."
    MenuArticles = menu(nullptr, QStringLiteral("Articles / Stock ..."), "ArticlesStock1");
    entreeFenetre(MenuArticles, QStringLiteral("ArticlesPrestations1"),
                  QStringLiteral("&Articles / Prestations"), QStringLiteral("TFrmArticles"), IcoArticles);
    QMenu* stock = menu(MenuArticles, QStringLiteral("Gestion du &stock"), "Gestiondustock");
    stock->menuAction()->setObjectName(QStringLiteral("Gestiondustock1"));
    entree(
        stock, QStringLiteral("Stock1"), QStringLiteral("Stock"), [this] { ImgStockInactifClick(); },
        [] { return fmOuvreur("TFrmStock"); });
    entree(
        stock, {}, QStringLiteral("Liste des produits à commander (limite de seuil)"),
        [] {
            if (!AlerteStock())
                MessageDlgInfo(QStringLiteral("Aucun produit avec un seuil limite de stock atteint"));
        },
        [] { return fmOuvreur("TFrmAlerteStock"); });
    entree(stock, {}, QStringLiteral("Ré-initialiser les données du stock"),
           [this] { Rinitialiserlesdonnesdustock1Click(); });
    entreeFenetre(MenuArticles, {}, QStringLiteral("Origine (provenance des clients)"),
                  QStringLiteral("TFrmOrigine"));
    entreeFenetre(MenuArticles, {}, QStringLiteral("Prospects"), QStringLiteral("TFrmProspect"));
    QMenu* clients = menu(MenuArticles, QStringLiteral("&Gestion Clients"), "GestionClients1");
    entreeFenetre(clients, {}, QStringLiteral("Gestion du fichier client"), QStringLiteral("TFrmClients"),
                  IcoClients);
    entreeFenetre(clients, {}, QStringLiteral("&Historique Client"), QStringLiteral("TFrmHistoriqueClient"));
    entreeFenetre(clients, {}, QStringLiteral("&Notes Clients"), QStringLiteral("TFrmNote"));
    entreeFenetre(clients, QStringLiteral("ContactsClients1"), QStringLiteral("Contacts Clients"),
                  QStringLiteral("TFrmContactClient"), IcoContacts);
    entree(clients, {}, QStringLiteral("Envoi mailing client"), [this] { Envoimailingclient1Click(); });
    entreeFenetre(clients, {}, QStringLiteral("Calculer distance Entreprise - Client"),
                  QStringLiteral("TFrmCliDistance"));
    entree(clients, {}, QStringLiteral("Programme fidélité clients"),
           [this] { Programmefidlitclients1Click(); });
    cache(entree(clients, {}, QStringLiteral("Exporter fichier Client"), [] {
        MessageDlgInfo(
            QStringLiteral("Non développé dans cette version - vous pouvez réaliser l'exportation des "
                           "données clients via la fiche client"));
    }));
    cache(entree(clients, {}, QStringLiteral("Importer fichier Client"), {}));
    entreeFenetre(MenuArticles, QStringLiteral("Fournisseurs1"), QStringLiteral("&Fournisseurs"),
                  QStringLiteral("TFrmFournisseurs"), IcoFournisseurs);
    entreeFenetre(MenuArticles, {}, QStringLiteral("Intervenants (Services à la Personne)"),
                  QStringLiteral("TFrmIntervenants"));

    // "&Devis / BdC / Factures"
    MenuDocuments = menu(nullptr, QStringLiteral("&Devis / BdC / Factures"), "DevisBdCFactures1");
    entree(
        MenuDocuments, QStringLiteral("Devis1"), QStringLiteral("Devis"), [this] { ImgDevisInactifClick(); },
        [] { return fmOuvreur("TFrmFactures"); });
    separateur(MenuDocuments, "SepDevis");
    entree(
        MenuDocuments, QStringLiteral("Bonsdecommandes1"), QStringLiteral("Bons de commandes"),
        [this] { ImgBdCInactifClick(); }, [] { return fmOuvreur("TFrmFactures"); });
    entreeFenetre(MenuDocuments, {}, QStringLiteral("Contrats"), QStringLiteral("TFrmListeContrats"));
    separateur(MenuDocuments, "SepBdC");
    QMenu* factures = menu(MenuDocuments, QStringLiteral("Factures"), "Factures1");
    entree(
        factures, QStringLiteral("GestionFactures1"), QStringLiteral("Gestion &Factures"),
        [this] { ImgFactInactifClick(); }, [] { return fmOuvreur("TFrmFactures"); });
    entree(
        factures, QStringLiteral("Facturedavoir1"), QStringLiteral("Avoir sur facture"),
        [this] { Facturedavoir1Click(); }, [] { return fmOuvreur("TFrmFactures"); });
    entreeFenetre(factures, {}, QStringLiteral("Liste relances pour impayés"), QStringLiteral("TFrmRelance"));
    QMenu* acomptes = menu(MenuDocuments, QStringLiteral("Acomptes"), "Acomptes1");
    entree(
        acomptes, QStringLiteral("Facturesdacompte1"), QStringLiteral("Gestion factures d'acompte"),
        [this] { Facturesdacompte1Click(); }, [] { return fmOuvreur("TFrmFactures_AC"); });
    entree(
        acomptes, QStringLiteral("Facturess1"), QStringLiteral("Avoir sur facture d'acompte"),
        [this] { Facturess1Click(); }, [] { return fmOuvreur("TFrmFactures_AA"); });
    entree(
        MenuDocuments, QStringLiteral("BonsdecommandesFounisseurs1"),
        QStringLiteral("Bons de commandes Founisseurs"), [this] { BonsdecommandesFounisseurs1Click(); },
        [] { return fmOuvreur("TFrmBdcFournisseur"); });
    QMenu* fusions =
        menu(MenuDocuments, QStringLiteral("Fusions Devis/BdC en facture"), "FusionsDevisBdCenfacture1");
    entree(
        fusions, QStringLiteral("FusionDevis1"), QStringLiteral("Fusion plusieurs devis en 1 facture"),
        [this] { FusionDevisClick(); }, [] { return fmOuvreur("TFrmSelDevisFusion"); });
    entree(
        fusions, QStringLiteral("FusionBdC1"), QStringLiteral("Fusion plusieurs BdC en 1 facture"),
        [this] { FusionBdCClick(); }, [] { return fmOuvreur("TFrmSelBdCFusion"); });
    entree(
        MenuDocuments, QStringLiteral("menuduplication"), QStringLiteral("Duplication de Devis/BdC/Factures"),
        [this] { menuduplicationClick(); }, [] { return fmOuvreur("TFrmSelDupliDoc"); });
    entree(
        MenuDocuments, {}, QStringLiteral("Factures && Devis à échéance"),
        [] {
            // The check opens the alert itself when something is overdue.
            ListeFacturesEchues();
            if (MdBaseFactDev->Cds(QStringLiteral("CdsFactures")).IsEmpty() &&
                MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDV")).IsEmpty())
                MessageDlgInfo(QStringLiteral("Aucun devis ou facture à échéance"));
        },
        [] { return fmOuvreur("TFrmAlerteFactures"); });
    entree(
        MenuDocuments, {}, QStringLiteral("Validation de factures"), [this] { Validationdefactures1Click(); },
        [] { return fmOuvreur("TFrmValider"); });
    entree(
        MenuDocuments, {}, QStringLiteral("Dé-Validation de factures"),
        [this] { DValidationdefactures1Click(); }, [] { return fmOuvreur("TFrmDeValider"); });
    entree(
        MenuDocuments, QStringLiteral("Encaissementmultiple1"),
        QStringLiteral("Encaisser plusieurs factures pour un règlement"),
        [this] { Encaissementmultiple1Click(); }, [] { return fmOuvreur("TFrmFacturesReglees"); });
    entree(
        MenuDocuments, {}, QStringLiteral("Controle de cohérence"), [this] { Controledecohrence1Click(); },
        [] { return fmOuvreur("TFrmControleRecette"); });
    cache(entreeFenetre(MenuDocuments, {}, QStringLiteral("Scanner un document"),
                        QStringLiteral("TFrmScanDoc")));

    // "Comptabilité"
    QMenu* compta = menu(nullptr, QStringLiteral("Comptabilité"), "Comptabilit1");
    entree(
        compta, QStringLiteral("Recette1"), QStringLiteral("&Recettes"), [this] { Recette1Click(); },
        [] { return fmOuvreur("TFrmRecette"); });
    entree(
        compta, QStringLiteral("Depenses1"), QStringLiteral("&Dépenses"), [this] { DepensesClick(); },
        [] { return fmOuvreur("TFrmAchats2"); });
    entree(
        compta, QStringLiteral("Virementdecomptecompte1"), QStringLiteral("&Virement de compte à compte"),
        [this] { Virementdecomptecompte1Click(); }, [] { return fmOuvreur("TFrmLstVirement"); });
    entreeFenetre(compta, {}, QStringLiteral("Bordereaux remise de chèques"),
                  QStringLiteral("TFrmBordereau"));
    QMenu* reglements = menu(compta, QStringLiteral("Liste des réglements"), "Listedesrglements1");
    entree(
        reglements, QStringLiteral("Enattentedevalidation1"), QStringLiteral("En attente de validation"),
        [this] { Enattentedevalidation1Click(); }, [] { return fmOuvreur("TFrmListeAttVal"); });
    entree(
        reglements, QStringLiteral("Enattente1"), QStringLiteral("En attente de paiement"),
        [this] { Enattente1Click(); }, [] { return fmOuvreur("TFrmListeReglement"); });
    entree(
        reglements, QStringLiteral("Effectus1"), QStringLiteral("Effectués"), [this] { Effectus1Click(); },
        [] { return fmOuvreur("TFrmListeReglementEff_2"); });
    cotisations(compta, QStringLiteral("Cotisations sociales / Impôts"), "TFrmSelectionChrg",
                &IServicesCotisations::OuvrirSelectionChrg);
    entreeFenetre(compta, {}, QStringLiteral("Chiffre d'affaires"), QStringLiteral("TFrmSelectionCA"));
    entree(
        compta, {}, QStringLiteral("Règlement des cotisations sociales et fiscales"),
        [this] { ImgDeclarInactifClick(); }, [] { return fmOuvreur("TFrmSelCharges"); });
    QMenu* sap = menu(compta, QStringLiteral("Services à la personne (NOVA - Attestations fiscales)"),
                      "ServicesNOVA1");
    entreeFenetre(sap, {}, QStringLiteral("Liste des interventions sur une période"),
                  QStringLiteral("TFrmLstFacturesSP"));
    entreeFenetre(sap, {}, QStringLiteral("Aide à la déclaration NOVA"), QStringLiteral("TFrmAideDeclaNOVA"));
    entree(
        sap, QStringLiteral("AttestationsFiscales1"),
        QStringLiteral("&Attestations Fiscales (Services à la personne)"),
        [this] { AttestationsFiscales1Click(); }, [] { return fmOuvreur("TFrmSelAttestationFiscaleSP"); });
    QMenu* ts = menu(compta, QStringLiteral("Taxe de séjour"), "Taxedesjour1");
    cotisations(ts, QStringLiteral("Listes des factures avec taxe de séjour associée"), "TFrmLstFacturesTS",
                &IServicesCotisations::OuvrirLstFacturesTS);
    entree(
        ts, {}, QStringLiteral("Déclaration taxe de séjour"), [this] { Dclarationtaxedesjour1Click(); },
        [] { return fmOuvreur("TFrmSelDeclaration"); });
    cotisations(ts, QStringLiteral("Règlement des taxes de séjour"), "TFrmDeclarationTS",
                &IServicesCotisations::OuvrirDeclarationTS);
    entreeFenetre(compta, QStringLiteral("SelectionRes1"), QStringLiteral("Résultat de l'entreprise"),
                  QStringLiteral("TFrmSelectionRes"));
    entreeFenetre(compta, {}, QStringLiteral("Livre de trésorerie"), QStringLiteral("TFrmSelectionTreso"));
    // The pension estimate of the year is computed before its window opens.
    entree(
        compta, QStringLiteral("Maretraite1"), QStringLiteral("Ma retraite"), [this] { Maretraite1Click(); },
        [] { return fmOuvreur("TFrmMaRetraite"); });

    // "Etats / Editions"
    QMenu* etats = menu(nullptr, QStringLiteral("Etats / Editions"), "EtatsEditions1");
    entreeFenetre(etats, {}, QStringLiteral("Livre des recettes"), QStringLiteral("TFrmSelectionDate"));
    entreeFenetre(etats, {}, QStringLiteral("Livre des dépenses"), QStringLiteral("TFrmSelectionDateAC"));
    entreeFenetre(etats, QStringLiteral("SelEdtResultat1"), QStringLiteral("Résultat de l'entreprise"),
                  QStringLiteral("TFrmSelEdtResultat"));
    entreeFenetre(etats, {}, QStringLiteral("Documents"), QStringLiteral("TFrmDocuments"));
    entreeFenetre(etats, {}, QStringLiteral("Liste des factures sur une période"),
                  QStringLiteral("TFrmDatesFactures"));
    entreeFenetre(etats, {}, QStringLiteral("Imprimer les factures sur une période"),
                  QStringLiteral("TFrmSelImpressionFactures"));
    entreeFenetre(etats, {}, QStringLiteral("CA par client"), QStringLiteral("TFrmSelCAClient"));
    entreeFenetre(etats, {}, QStringLiteral("CA par mode de paiement"), QStringLiteral("TFrmSelCAModPai"));
    int genre = 0;
    for (const char* t :
         {"CA par article", "CA par famille", "CA par famille et sous-famille", "CA par sous-famille"}) {
        entree(
            etats, {}, QString::fromUtf8(t),
            [this, genre] { OuvrirFenetrePage(QStringLiteral("TFrmSelCAArticle"), genre, this); },
            [] { return fmOuvreur("TFrmSelCAArticle"); });
        ++genre;
    }
    cache(entreeFenetre(etats, {}, QStringLiteral("Livre de banque"), QStringLiteral("TFrmSelectionTreso")));

    // "&Affichage"
    QMenu* affichage = menu(nullptr, QStringLiteral("&Affichage"), "Affichage1");
    QMenu* sousAffichage = menu(affichage, QStringLiteral("Affichage"), "Affichage2");
    QAction* masquer =
        entree(sousAffichage, QStringLiteral("Masquerletableaudebord1"),
               QStringLiteral("Masquer le tableau de bord"), [this] { Masquerletableaudebord1Click(); });
    masquer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    entree(sousAffichage, QStringLiteral("Image1"),
           QStringLiteral("Sélectionner votre image de fond d'écran"), [this] { Image1Click(); });
    entree(sousAffichage, QStringLiteral("Supprimerlimagedefond1"),
           QStringLiteral("Supprimer l'image de fond"), [this] { Supprimerlimagedefond1Click(); });
    QAction* dessus =
        cache(entree(sousAffichage, QStringLiteral("Toujoursaudessus1"), QStringLiteral("Toujours au dessus"),
                     [this] { Toujoursaudessus1Click(); }));
    dessus->setCheckable(true);
    dessus->setChecked(true);
    QAction* barre =
        cache(entree(sousAffichage, QStringLiteral("Barredoutils1"), QStringLiteral("Barre d'outils"), {}));
    barre->setCheckable(true);
    barre->setChecked(true);
    entree(affichage, QStringLiteral("Affichagedesicones1"), QStringLiteral("&Affichage des icones"),
           [] { fmOuvrir<TFrmAffichageMenu>(); });

    // "Actualités", an entry of the bar itself
    QAction* actus = AdvMainMenu1->addAction(QStringLiteral("Actualités"));
    actus->setObjectName(QStringLiteral("Actualits1"));
    connect(actus, &QAction::triggered, this, [] { fmOuvrir<TFrmActus>(); });

    // "Agenda", hidden
    QMenu* agenda = menu(nullptr, QStringLiteral("Agenda"), "Agenda1");
    agenda->menuAction()->setVisible(false);
    entreeFenetre(agenda, QStringLiteral("Agenda2"), QStringLiteral("&Agenda"), QStringLiteral("TFrmAgenda"));

    // "A Propos"
    QMenu* apropos = menu(nullptr, QStringLiteral("A Propos"), "APropos1");
    QMenu* manuels = menu(apropos, QStringLiteral("Manuels utilisateur"), "Manuelsutilisateur1");
    const std::pair<const char*, AdresseEditeur> lesManuels[] = {
        {"Manuel utilisateur Brevalis ME", AdresseEditeur::ManuelBrevalis},
        {"La gestion des débours", AdresseEditeur::ManuelDebours},
        {"La gestion des Services à la Personne", AdresseEditeur::ManuelSAP},
        {"Avance immédiate de crédit d'impôt", AdresseEditeur::ManuelAvanceImmediate},
    };
    for (const auto& [texte, adresse] : lesManuels)
        entree(manuels, {}, QString::fromUtf8(texte), [adresse] { OuvrirAdresseWeb(Adresse(adresse)); });
    entree(apropos, QStringLiteral("Nouveautsdelaversion1"), QStringLiteral("Nouveautés de la version "),
           [] { fmOuvrir<TFrmNews>(); });
    entree(apropos, QStringLiteral("SiteWeb1"), QStringLiteral("www.brevalis.fr"),
           [] { OuvrirAdresseWeb(Adresse(AdresseEditeur::SiteWeb)); });
    entree(apropos, {}, QStringLiteral("Crédits"), [] { fmOuvrir<TFrmCredits>(); });
    entree(apropos, QStringLiteral("Miseajour1"), QStringLiteral("Mise à jour"),
           [] { MiseAJourSurDemande(); });
    entree(apropos, QStringLiteral("Enquetesatisfaction1"), QStringLiteral("&Enquete satisfaction"),
           [] { OuvrirAdresseWeb(Adresse(AdresseEditeur::Enquete)); });
    entree(apropos, QStringLiteral("AProposdBrevalisme1"), QStringLiteral("A Propos d'Brevalis m.e."),
           [] { fmOuvrir<TFrmAPropos>(); });

    connecterIcones();
    actualiserDisponibles();
}
