#include "companion/ui/urssaf/FClientsAICI.h"

#include "common/core/AccesChamps.h"
#include "common/core/LogTaches.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/ModeleInscrit.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/urssaf/MClientAICI.h"
#include "companion/core/urssaf/MajComptesClients.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"
#include "companion/ui/urssaf/FAttenteAICI.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

namespace {

const QString kTitreListe = QStringLiteral("Etat des comptes de vos clients particuliers inscrits à l'AICI");

// Every row has its account box: green when it is ticked, red otherwise.
class ModeleClientsAICI : public TModeleInscrit {
public:
    using TModeleInscrit::TModeleInscrit;

protected:
    QString EtatInscription(TDataSet& ds, int ligne) const override {
        return Valeur(ds, ligne, "COMPTE") == QLatin1String("T") ? QStringLiteral("OK")
                                                                 : QStringLiteral("KO");
    }
};

// The width of the columns and the name box that the side menu gives or takes back.
int DeltaMenuAICI(const QWidget* w) {
    return 70 * (w ? w->logicalDpiX() : 96) / 96;
}

} // namespace

TFrmClientsAICI::TFrmClientsAICI(QWidget* parent) : TFrmListeDetail(parent) {
    setObjectName(QStringLiteral("FrmClientsAICI"));
    Titre(QStringLiteral("Liste des clients inscrits"));
    lblTitle->setText(QStringLiteral("Clients inscrits"));
    Md = new TMdClientAICI(this);
    MemoImport = [this](const QString& titre, const QString& fichier) {
        AfficherMemoImport(this, titre, fichier);
    };

    ActDetail =
        CreerAction("ActDetail", QStringLiteral("VOIR DETAILS"), QStringLiteral("icone-modifier-black"));
    ActMettreAJour =
        CreerAction("ActMettreAJour", QStringLiteral("METTRE A JOUR"), QStringLiteral("icone-valider-black"));
    ActEnvoyerMailUrssaf = CreerAction("ActEnvoyerMailUrssaf", QStringLiteral("ENVOYER MAIL URSSAF"),
                                       QStringLiteral("Icone-plus-black"));
    Menu({{ActDetail, ActMettreAJour, ActEnvoyerMailUrssaf}, {ActFermer}});

    // The list page: the two search boxes above the grid.
    auto* recherche = new QHBoxLayout;
    recherche->setSpacing(0);
    EdRechClient = new QLineEdit(AdvListe);
    EdRechClient->setObjectName(QStringLiteral("EdRechClient"));
    EdRechClient->setToolTip(QStringLiteral("Saisir le code client ou une partie de celui-ci"));
    EdRechClient->setPlaceholderText(QStringLiteral("Code"));
    EdRechRaisoc = new QLineEdit(AdvListe);
    EdRechRaisoc->setObjectName(QStringLiteral("EdRechRaisoc"));
    EdRechRaisoc->setToolTip(QStringLiteral("Saisir la raison sociale du client ou une partie de celle-ci"));
    EdRechRaisoc->setPlaceholderText(QStringLiteral("Nom / Prénom"));
    for (QLineEdit* e : {EdRechClient, EdRechRaisoc}) {
        e->setMaxLength(7);
        recherche->addWidget(e);
        RelierGarde(e, &QLineEdit::textChanged, this, [this] { Recherche(); });
    }
    recherche->addStretch();
    qobject_cast<QVBoxLayout*>(AdvListe->layout())->insertLayout(0, recherche);

    Liste(Md->QrClient, Md->DsClient, {});
    delete DbgListe->model();
    auto* modele = new ModeleClientsAICI(Md->DsClient, DbgListe);
    modele->SetColumns({{QStringLiteral("CLI_CODE"), QStringLiteral("Code"), {}, 71},
                        {QStringLiteral("CLI_RAISOC"), QStringLiteral("Nom / Prénom"), {}, 248},
                        {QStringLiteral("COMPTE"), QStringLiteral("Compte part. OK"), Qt::AlignCenter, 101,
                         QStringLiteral("T")},
                        {QStringLiteral("DATE_DP"), QStringLiteral("Date activation"), {}, 86},
                        {QStringLiteral("CODE_STATUT"), QStringLiteral("Etat du compte"), {}, 216}});
    modele->AttachView(DbgListe);
    QHeaderView* entete = DbgListe->horizontalHeader();
    for (int i = 0; i < modele->columnCount(); ++i)
        DbgListe->setColumnWidth(i, std::max(DbgListe->columnWidth(i), entete->sectionSizeHint(i)));
    RelierGarde(entete, &QHeaderView::sectionClicked, this, [this](int c) { DbgListeCanSort(c); });
    const auto aligner = [this] {
        EdRechClient->setFixedWidth(std::max(30, DbgListe->columnWidth(0)));
        EdRechRaisoc->setFixedWidth(std::max(30, DbgListe->columnWidth(1)));
    };
    RelierGarde(entete, &QHeaderView::sectionResized, this, aligner);
    aligner();
    RelierGarde(DbgListe, &QTableView::doubleClicked, this, [this] { ActDetailExecute(); });

    // The detail page: the client's registration, read only.
    BtnEnregistrer->hide();
    BtnAnnuler->hide();
    LblChampOblig->hide();
    auto* d = new QVBoxLayout(Detail());
    d->setContentsMargins(12, 8, 12, 8);
    PnlEtatCompte = new QFrame(Detail());
    PnlEtatCompte->setObjectName(QStringLiteral("PnlEtatCompte"));
    PnlEtatCompte->setAutoFillBackground(true);
    QPalette gris = PnlEtatCompte->palette();
    gris.setColor(QPalette::Window, QColor(245, 245, 245));
    PnlEtatCompte->setPalette(gris);
    auto* etat = new QGridLayout(PnlEtatCompte);
    etat->setContentsMargins(10, 8, 10, 8);
    const auto champ = [this](QWidget* parent, const char* nom, const char* colonne, int largeur = 0) {
        auto* e = new TDBAdvEdit(parent);
        e->setObjectName(QLatin1String(nom));
        e->SetDataField(Md->DsCliSAP, QLatin1String(colonne));
        e->setEnabled(false);
        if (largeur)
            e->setMinimumWidth(largeur);
        return e;
    };
    const auto libelle = [](QWidget* parent, const QString& texte) {
        auto* l = new QLabel(texte, parent);
        l->setObjectName(QStringLiteral("Lbl") +
                         QString(texte).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))));
        return l;
    };
    etat->addWidget(libelle(PnlEtatCompte, QStringLiteral("Etat du compte ")), 0, 0);
    etat->addWidget(champ(PnlEtatCompte, "EdStatutDP", "STATUT_DP"), 0, 1);
    etat->addWidget(libelle(PnlEtatCompte, QStringLiteral("Statut du compte")), 0, 2);
    etat->addWidget(champ(PnlEtatCompte, "EdStatutCodeDP", "STATUT_CODE_DP", 160), 0, 3);
    etat->addWidget(libelle(PnlEtatCompte, QStringLiteral("Date activation")), 0, 4);
    etat->addWidget(champ(PnlEtatCompte, "EdDateDP", "DATE_DP", 140), 0, 5);
    etat->addWidget(libelle(PnlEtatCompte, QStringLiteral("Détail du statut de la transmission")), 1, 0, 1,
                    2);
    etat->addWidget(champ(PnlEtatCompte, "EdStatutMessageDP", "STATUT_MESSAGE_DP"), 1, 2, 1, 4);
    etat->setColumnStretch(3, 1);
    d->addWidget(PnlEtatCompte);

    auto* fiche = new QGridLayout;
    fiche->setHorizontalSpacing(10);
    fiche->setVerticalSpacing(6);
    auto* civilite = new QHBoxLayout;
    RbMonsieur = new QRadioButton(QStringLiteral("Monsieur"), Detail());
    RbMonsieur->setObjectName(QStringLiteral("RbMonsieur"));
    RbMadame = new QRadioButton(QStringLiteral("Madame"), Detail());
    RbMadame->setObjectName(QStringLiteral("RbMadame"));
    for (QRadioButton* r : {RbMonsieur, RbMadame}) {
        r->setEnabled(false);
        civilite->addWidget(r);
    }
    civilite->addStretch();
    fiche->addLayout(civilite, 0, 1, 1, 3);
    const struct {
        const char *texte, *nom, *colonne;
        int ligne, colonneGrille;
    } champs[] = {
        {"Nom de naissance", "EdNomNaissance", "NOMNAISSANCE", 1, 0},
        {"Nom d'usage", "EdNomUsage", "NOMUSAGE", 1, 2},
        {"Prénoms", "EdPrenoms", "PRENOMS", 2, 0},
        {"Date de naissance", "EdDateNaissance", "DATENAISSANCE", 2, 2},
        {"Pays de naissance", "EdPaysNaissance", "LIBPAYSNAISSANCE", 3, 0},
        {"Commune de naissance", "EdCommuneNaissance", "LIBELLECOMMUNENAISSANCE", 3, 2},
        {"Téléphone portable", "EdTelephonePortable", "TELEPHONEPORTABLE", 4, 0},
        {"Courriel", "EdAdresseMail", "ADRESSEMAIL", 4, 2},
        {"Numéro de voie", "EdNumeroVoie", "NUMEROVOIE", 5, 0},
        {"Mention", "EdLettreVoie", "LETTREVOIE", 5, 2},
        {"Type de voie", "EdCodeTypeVoie", "CODETYPEVOIE", 6, 0},
        {"Libellé de voie", "EdLibelleVoie", "LIBELLEVOIE", 6, 2},
        {"Complément", "EdComplement", "COMPLEMENT", 7, 0},
        {"Lieu-dit", "EdLieuDit", "LIEUDIT", 7, 2},
        {"C.P. / Commune", "EdCodePostal", "CODEPOSTAL", 8, 0},
    };
    for (const auto& c : champs) {
        fiche->addWidget(libelle(Detail(), QString::fromUtf8(c.texte)), c.ligne, c.colonneGrille);
        fiche->addWidget(champ(Detail(), c.nom, c.colonne, 150), c.ligne, c.colonneGrille + 1);
    }
    fiche->addWidget(champ(Detail(), "EdLibelleCommune", "LIBELLECOMMUNE", 150), 8, 2, 1, 2);
    fiche->addWidget(libelle(Detail(), QStringLiteral("IdClient Urssaf")), 9, 0);
    fiche->addWidget(champ(Detail(), "EdIdClientUrssaf", "ID_CLIENT_URSSAF", 150), 9, 1, 1, 3);
    fiche->setColumnStretch(1, 1);
    fiche->setColumnStretch(3, 1);
    d->addLayout(fiche);
    const QString bureau = AdresseAssistanceUrssaf();
    LblNoteMail = new QLabel(
        QStringLiteral(
            "Lorsque l'adresse mail de votre client a été mal saisie lors de son inscription, vous "
            "devez adresser un courriel au service d'assistance de l'avance immédiate de l'Urssaf") +
            (bureau.isEmpty() ? QString() : QStringLiteral(" (") + bureau + QLatin1Char(')')) +
            QStringLiteral(" en indiquant le nom et le prénom de votre client, l'adresse mail erronée et "
                           "l'adresse mail qui la remplace."),
        Detail());
    LblNoteMail->setObjectName(QStringLiteral("LblNoteMail"));
    LblNoteMail->setWordWrap(true);
    LblNoteMail->setStyleSheet(QStringLiteral("color: #FF0000;"));
    d->addWidget(LblNoteMail);
    d->addStretch();

    scStyledForm1 = new QWidget(this);
    scStyledForm1->setObjectName(QStringLiteral("scStyledForm1"));
    scStyledForm1->setAttribute(Qt::WA_StyledBackground, true);
    scStyledForm1->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 170);"));
    scStyledForm1->hide();

    RelierGarde(ActDetail, &QAction::triggered, this, [this] { ActDetailExecute(); });
    RelierGarde(ActMettreAJour, &QAction::triggered, this, [this] { ActMettreAJourExecute(); });
    RelierGarde(ActEnvoyerMailUrssaf, &QAction::triggered, this, [this] { ActEnvoyerMailUrssafExecute(); });
    RelierGarde(TabPage, &QTabWidget::currentChanged, this, [this] { TabPageChange(); });
    resize(1000, 560);
}

void TFrmClientsAICI::Recherche() {
    Md->Recherche(EdRechClient->text(), EdRechRaisoc->text(), ordre_);
    if (TField* f = Md->QrClient->FindField(QStringLiteral("DATE_DP")))
        f->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    EtatNavigation();
    EtatActions();
}

void TFrmClientsAICI::DbgListeCanSort(int colonne) {
    const auto* modele = qobject_cast<DatasetTableModel*>(DbgListe->model());
    if (!modele || colonne < 0 || colonne >= int(modele->Columns().size()))
        return;
    descendant_ = !descendant_;
    ordre_ = TMdClientAICI::ClauseTri(modele->Columns()[size_t(colonne)].FieldName, descendant_);
    Recherche();
    QHeaderView* entete = DbgListe->horizontalHeader();
    entete->setSortIndicatorShown(true);
    entete->setSortIndicator(colonne, descendant_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TFrmClientsAICI::ActDetailExecute() {
    if (!Md->QrClient->Active() || Md->QrClient->IsEmpty())
        return;
    AfficherDetail();
}

void TFrmClientsAICI::TabPageChange() {
    if (TabPage->currentWidget() == AdvDetail) {
        lblTitle->setText(QStringLiteral("Etat du compte de votre client : ") +
                          TexteChamp(*Md->QrClient, "CLI_RAISOC"));
        Md->LireCliSAP(TexteChamp(*Md->QrClient, "CLI_CODE"));
        const bool monsieur = !Md->QrCliSAP->IsEmpty() &&
                              Md->QrCliSAP->FieldByName(QStringLiteral("CIVILITE")).AsInteger() == 1;
        RbMonsieur->setChecked(monsieur);
        RbMadame->setChecked(!monsieur);
    } else {
        lblTitle->setText(kTitreListe);
    }
    EtatActions();
}

void TFrmClientsAICI::BtnRetourListeClick() {
    TFrmListeDetail::BtnRetourListeClick();
    Recherche();
    lblTitle->setText(kTitreListe);
}

void TFrmClientsAICI::EtatActions() {
    const bool ligne = Md->QrClient->Active() && !Md->QrClient->IsEmpty();
    ActDetail->setEnabled(ligne && TabPage->currentWidget() == AdvListe);
    ActEnvoyerMailUrssaf->setEnabled(ligne && OuvreurDisponible(Ouvreurs::EnvoyerMailUrssaf));
}

void TFrmClientsAICI::Ombrer(bool oui) {
    scStyledForm1->setGeometry(rect());
    scStyledForm1->setVisible(oui);
    if (oui)
        scStyledForm1->raise();
}

void TFrmClientsAICI::ActMettreAJourExecute() {
    if (TabPage->currentWidget() == AdvListe)
        MettreAJourListe();
    else
        MettreAJourClientAffiche();
}

void TFrmClientsAICI::MettreAJourClientAffiche() {
    TModuleUrssafBase module;
    TClientUrssaf client(module, {MemoImport, {}});
    RafraichissementStatuts run{NomLogTache(QLatin1String(NomsLogTaches::MajStatutClient))};
    const std::unique_ptr<JetonOperation> jeton = JetonMajComptes(client);
    const QString cliCode = TexteChamp(*Md->QrClient, "CLI_CODE");
    {
        AttenteGuard attente(TFenetreAttente::Chargement,
                             QStringLiteral("Obtention des informations sur le statut de votre client..."));
        Md->LireCliSAP(cliCode);
        if (!Md->QrCliSAP->IsEmpty()) {
            const QString id = TexteChamp(*Md->QrCliSAP, "ID_CLIENT_URSSAF");
            if (!id.trimmed().isEmpty())
                client.ObtenirStatutClient(*jeton, id, TexteChamp(*Md->QrCliSAP, "STATUT_DP"), run, cliCode);
        }
        Md->LireCliSAP(cliCode);
    }
}

void TFrmClientsAICI::MettreAJourListe() {
    TModuleUrssafBase module;
    TClientUrssaf client(module, {MemoImport, {}});
    const std::unique_ptr<JetonOperation> jeton = JetonMajComptes(client);
    Ombrer(true);
    const auto ombre = qScopeGuard([this] { Ombrer(false); });
    const QStringList codes = Md->CodesListe();
    RafraichissementStatuts run;
    {
        TFrmAttenteAICI attente;
        DbgListe->setUpdatesEnabled(false);
        const auto grille = qScopeGuard([this] { DbgListe->setUpdatesEnabled(true); });
        run = MajComptesClients(client, module, *jeton, codes, false, &attente);
        Md->Rafraichir(codes.value(0));
    }
    ConclureMajComptes(run, {MemoImport, {}});
}

void TFrmClientsAICI::ActEnvoyerMailUrssafExecute() {
    if (!Md->QrClient->Active() || Md->QrClient->IsEmpty())
        return;
    MailUrssafClient mail{TexteChamp(*Md->QrClient, "CLI_CODE"),
                          QStringLiteral("Erreur adresse mail inscription client particulier"),
                          QStringLiteral("UR")};
    OuvrirFenetre(Ouvreurs::EnvoyerMailUrssaf, mail, this);
}

void TFrmClientsAICI::imgMenuClick() {
    const bool ouvert = SV->Ouvert();
    TFrmListeDetail::imgMenuClick();
    // Closing the menu widens the name, the account's state and the name box; opening narrows them.
    const int delta = DeltaMenuAICI(this) * (ouvert ? 1 : -1);
    for (int colonne : {1, 4})
        DbgListe->setColumnWidth(colonne, std::max(40, DbgListe->columnWidth(colonne) + delta));
}

void TFrmClientsAICI::showEvent(QShowEvent* e) {
    TFrmListeDetail::showEvent(e);
    if (!montree_ && !e->spontaneous()) {
        montree_ = true;
        FormShow();
    }
}

void TFrmClientsAICI::FormShow() {
    descendant_ = false;
    ordre_ = TMdClientAICI::ClauseTri(QStringLiteral("CLI_CODE"), false);
    Recherche();
    lblTitle->setText(QStringLiteral("Clients inscrits"));
    EdRechClient->setFocus();
}

} // namespace sap
