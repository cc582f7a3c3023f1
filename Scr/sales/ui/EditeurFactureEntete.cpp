// The editor's header panel.
#include "sales/ui/EditeurFactureEntete.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinder.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using EditeurFacture::activer;
using EditeurFacture::champ;
using EditeurFacture::libelle;
using EditeurFacture::montrer;
using EditeurFacture::u;

namespace {
TDBAdvEdit* saisieLimitee(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne,
                          int limite) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    e->setMaxLength(limite);
    return e;
}
} // namespace

TPanneauEntete::TPanneauEntete(IEditeurFacture& editeur, QWidget* parent)
    : TPanneauEditeur("PnlEntete", editeur, parent), ds_(&md().Source(QStringLiteral("DsFactures"))) {
    SDBText1 = libelle(this, "SDBText1", {});
    FieldBinder::Bind(SDBText1, ds_, QStringLiteral("CLI_RAISOC"));
    QFont gras = SDBText1->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 2);
    SDBText1->setFont(gras);
    LblFactDev = libelle(this, "LblFactDev", u("Facture N°"));
    SDBText2 = libelle(this, "SDBText2", {});
    SDBText2->setFont(gras);
    FieldBinder::Bind(SDBText2, ds_, QStringLiteral("DF_NUM"));
    LblReference = libelle(this, "LblReference", u("Référence *"));
    EdReference = saisieLimitee(this, "EdReference", ds_, "DF_REF", 60);
    LblDateFacture = libelle(this, "LblDateFacture", u("Date *"));
    EdDateFacture = new TDBPlannerDatePicker(this);
    EdDateFacture->setObjectName(QStringLiteral("EdDateFacture"));
    EdDateFacture->SetDataField(ds_, QStringLiteral("DF_DATE"));
    EdDateFacture->setMaxLength(10);
    EdDateFacture->setFixedWidth(110);
    SaisieDateControlee(EdDateFacture);
    LblNumBdCClient = libelle(this, "LblNumBdCClient", u("N° BdC client"));
    EdNumBdCClient = saisieLimitee(this, "EdNumBdCClient", ds_, "NUM_BDC_CLIENT", 30);
    CbxEntite = new QCheckBox(u("Autre Entité"), this);
    CbxEntite->setObjectName(QStringLiteral("CbxEntite"));
    EdAideEntite = saisieLimitee(this, "EdAideEntite", ds_, "ENTITE_RAISOC", 64);
    EdAideEntite->setReadOnly(true);
    BtnAideEntite = BoutonOutil(this, "BtnAideEntite", QStringLiteral("..."), u("Sélectionner l'entité"));
    BtnSelectClient =
        Bouton(this, "BtnSelectClient", {}).bulle(u("Sélectionner un client")).taille(34, 30).gris();
    BtnSelectClient->setText(QStringLiteral("…"));
    LblSelectClient = libelle(this, "LblSelectClient", u("Sélection Client"));
    BtnAjoutClient = Bouton(this, "BtnAjoutClient", QStringLiteral("+"))
                         .bulle(u("Ajouter un nouveau client"))
                         .taille(34, 30)
                         .gris();
    LblAjoutClient = libelle(this, "LblAjoutClient", u("Créer Client"));
    BtnSelectDevisBdc = Bouton(this, "BtnSelectDevisBdc", u("Devis/BdC"))
                            .bulle(u("Sélectionner un devis ou un bon de commande"))
                            .taille(90, 30)
                            .gris();
    BtnSelectDevis =
        Bouton(this, "BtnSelectDevis", u("Devis")).bulle(u("Sélectionner un devis")).taille(90, 30).gris();
    LblSelectDevisBdC = libelle(this, "LblSelectDevisBdC", u("Selection Devis/BdC"));
    const bool selection = static_cast<bool>(DialoguesEditeurFacture().SelectDevis);
    BtnSelectDevisBdc->setEnabled(selection);
    BtnSelectDevis->setEnabled(selection);

    // The client: its name, the address the document goes to, and the buttons that choose or
    // type it.
    LblAdresseClient = libelle(this, "LblAdresseClient", {});
    LblAdresseClient->setTextFormat(Qt::PlainText);
    LblAdresseClient->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(ds_, &TDataSource::dataChanged, this, [this] { afficherAdresse(); });
    for (auto signal :
         {&TDataSource::recordChanged, &TDataSource::dataSetChanged, &TDataSource::stateChanged})
        connect(ds_, signal, this, [this] { afficherAdresse(); });
    auto* client = new QVBoxLayout;
    client->setSpacing(2);
    client->addWidget(SDBText1);
    client->addWidget(LblAdresseClient);
    client->addStretch();
    auto* boutonsClient = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(BtnSelectClient), static_cast<QWidget*>(LblSelectClient),
                       static_cast<QWidget*>(BtnAjoutClient), static_cast<QWidget*>(LblAjoutClient)})
        boutonsClient->addWidget(w);
    boutonsClient->addSpacing(16);
    for (QWidget* w : {static_cast<QWidget*>(BtnSelectDevisBdc), static_cast<QWidget*>(BtnSelectDevis),
                       static_cast<QWidget*>(LblSelectDevisBdC)})
        boutonsClient->addWidget(w);
    boutonsClient->addStretch();
    client->addLayout(boutonsClient);

    // The document: its number, reference and date (the date takes the reference's place when
    // no reference is typed), the client's order number and the entity.
    document_ = new QGridLayout;
    document_->setHorizontalSpacing(6);
    document_->setVerticalSpacing(3);
    document_->addWidget(LblFactDev, 0, 0);
    document_->addWidget(SDBText2, 0, 1, 1, 3);
    placerReferenceEtDate(true);
    document_->addWidget(LblNumBdCClient, 2, 0);
    document_->addWidget(EdNumBdCClient, 2, 1);
    document_->addWidget(CbxEntite, 3, 0);
    auto* entite = new QHBoxLayout;
    entite->addWidget(EdAideEntite, 1);
    entite->addWidget(BtnAideEntite);
    document_->addLayout(entite, 3, 1, 1, 3);
    document_->setColumnStretch(1, 1);
    document_->setRowStretch(4, 1);

    auto* racine = new QHBoxLayout(this);
    racine->setContentsMargins(6, 4, 6, 4);
    racine->addLayout(client, 1);
    racine->addSpacing(12);
    racine->addLayout(document_, 1);

    const DialoguesEditeur& dialogues = DialoguesEditeurFacture();
    BtnSelectClient->setEnabled(static_cast<bool>(dialogues.SelectClient));
    BtnAjoutClient->setEnabled(static_cast<bool>(dialogues.AjoutClientFact));
    RelierGarde(CbxEntite, &QCheckBox::clicked, this, &TPanneauEntete::CbxEntiteClick);
    RelierGarde(BtnAideEntite, &QToolButton::clicked, this, &TPanneauEntete::BtnAideEntiteClick);
    RelierGarde(BtnSelectClient, &QPushButton::clicked, this, &TPanneauEntete::BtnSelectClientClick);
    RelierGarde(BtnAjoutClient, &QPushButton::clicked, this, &TPanneauEntete::BtnAjoutClientClick);
    RelierGarde(BtnSelectDevisBdc, &QPushButton::clicked, this,
                [this] { editeur_.SelectionDevisClick(true); });
    RelierGarde(BtnSelectDevis, &QPushButton::clicked, this, [this] { editeur_.SelectionDevisClick(false); });
}

QList<QWidget*> TPanneauEntete::OrdreTabulation() const {
    return {BtnSelectClient, BtnAjoutClient, EdReference,  EdDateFacture,
            EdNumBdCClient,  CbxEntite,      BtnAideEntite};
}

void TPanneauEntete::afficherAdresse() {
    TSQuery& doc = md().TblFactures();
    if (!doc.Active() || (doc.IsEmpty() && doc.State() == TDataSetState::dsBrowse)) {
        LblAdresseClient->clear();
        return;
    }
    // The address the document is made out to: the billing address, a copy of the main one when
    // the client has no other.
    const auto f = [this](const char* nom) { return champ(md(), nom).trimmed(); };
    QStringList lignes;
    for (const char* nom : {"CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT", "CLI_BP_FACT"})
        if (!f(nom).isEmpty())
            lignes << f(nom);
    const QString ville = (f("CLI_CP_FACT") + QLatin1Char(' ') + f("CLI_VILLE_FACT")).trimmed();
    if (!ville.isEmpty())
        lignes << ville;
    LblAdresseClient->setText(lignes.join(QLatin1Char('\n')));
}

void TPanneauEntete::Presenter(const EditeurDocument::PresentationType& p) {
    LblFactDev->setText(p.libelleNumero);
}

void TPanneauEntete::placerReferenceEtDate(bool reference) {
    // Without a reference the date takes its place at the head of the row.
    for (QWidget* w : {static_cast<QWidget*>(LblReference), static_cast<QWidget*>(EdReference),
                       static_cast<QWidget*>(LblDateFacture), static_cast<QWidget*>(EdDateFacture)})
        document_->removeWidget(w);
    if (reference) {
        document_->addWidget(LblReference, 1, 0);
        document_->addWidget(EdReference, 1, 1);
        document_->addWidget(LblDateFacture, 1, 2);
        document_->addWidget(EdDateFacture, 1, 3);
    } else {
        document_->addWidget(LblDateFacture, 1, 0);
        document_->addWidget(EdDateFacture, 1, 1, Qt::AlignLeft);
    }
}

void TPanneauEntete::Afficher() {
    const bool reference = ParamGene->SaisieReference();
    montrer({LblReference, EdReference}, reference);
    placerReferenceEtDate(reference);
    montrer({CbxEntite, EdAideEntite, BtnAideEntite}, ParamGene->MultiEntites());
    afficherAdresse();
}

void TPanneauEntete::entites(bool saisie) {
    const bool multi = ParamGene->MultiEntites();
    montrer({CbxEntite, EdAideEntite, BtnAideEntite}, multi);
    if (!multi)
        return;
    const QString entite = champ(md(), "ENTITE_RAISOC");
    const bool autre = !entite.isEmpty() && entite != ParamEnt->EntRaisoc();
    // Viewing changes nothing: the box shows the entity, it is not a choice then.
    CbxEntite->setEnabled(saisie);
    CbxEntite->setChecked(autre);
    activer({EdAideEntite, BtnAideEntite}, saisie && autre);
}

void TPanneauEntete::Autoriser() {
    activer({BtnAjoutClient, LblAjoutClient, LblSelectClient, EdDateFacture, EdNumBdCClient}, true);
    BtnAjoutClient->setEnabled(static_cast<bool>(DialoguesEditeurFacture().AjoutClientFact));
    BtnSelectClient->setEnabled(static_cast<bool>(DialoguesEditeurFacture().SelectClient));
    if (ParamGene->SaisieReference())
        EdReference->setEnabled(true);
    const QString t = editeur_.TypeDocument();
    const bool factureOuContrat = t == QLatin1String("FA") || t == QLatin1String("CO");
    LblSelectDevisBdC->setEnabled(factureOuContrat || t == QLatin1String("BC"));
    if (factureOuContrat) {
        BtnSelectDevis->hide();
    } else if (t == QLatin1String("BC")) {
        BtnSelectDevisBdc->hide();
        BtnSelectDevis->show();
    } else {
        BtnSelectDevis->hide();
    }
    entites(true);
}

void TPanneauEntete::Bloquer() {
    activer({LblSelectDevisBdC, BtnAjoutClient, LblAjoutClient, BtnSelectClient, LblSelectClient, EdReference,
             EdDateFacture, EdNumBdCClient},
            false);
    BtnSelectDevis->hide();
    entites(false);
}

void TPanneauEntete::AfficherSelectionDevis() {
    const QString t = editeur_.TypeDocument();
    if (t == QLatin1String("FA")) {
        montrer({BtnSelectDevisBdc, LblSelectDevisBdC}, true);
        LblSelectDevisBdC->setText(u("Selection Devis/BdC"));
        BtnSelectDevis->hide();
    } else if (t == QLatin1String("BC")) {
        BtnSelectDevisBdc->hide();
        LblSelectDevisBdC->show();
        LblSelectDevisBdC->setText(u("Selection Devis"));
        BtnSelectDevis->show();
    } else if (t == QLatin1String("DV") || t == QLatin1String("AV")) {
        MasquerSelectionDevis();
    }
}

void TPanneauEntete::MasquerSelectionDevis() {
    montrer({BtnSelectDevisBdc, LblSelectDevisBdC, BtnSelectDevis}, false);
}

void TPanneauEntete::SelectionDevisCommande(bool creation) {
    BtnSelectDevisBdc->hide();
    LblSelectDevisBdC->setText(u("Selection Devis"));
    montrer({LblSelectDevisBdC, BtnSelectDevis}, creation);
}

void TPanneauEntete::PreparerSaisieDocument() {
    AfficherSelectionDevis();
    if (ParamGene->SaisieReference())
        EdReference->setFocus();
    else
        EdDateFacture->setFocus();
    const QString t = editeur_.TypeDocument();
    if (!editeur_.Creation()) {
        MasquerSelectionDevis();
    } else if (t == QLatin1String("FA")) {
        montrer({BtnSelectDevisBdc, LblSelectDevisBdC}, true);
        LblSelectDevisBdC->setText(u("Sélection Devis/BdC"));
        BtnSelectDevis->hide();
    } else if (t == QLatin1String("BC")) {
        SelectionDevisCommande(true);
    } else {
        MasquerSelectionDevis();
    }
}

bool TPanneauEntete::AutreEntite() const {
    return CbxEntite->isVisible() && CbxEntite->isChecked();
}

void TPanneauEntete::MontrerEntite(bool autre) {
    CbxEntite->setChecked(autre);
    activer({EdAideEntite, BtnAideEntite}, autre && !editeur_.Consultation());
}

void TPanneauEntete::CbxEntiteClick(bool coche) {
    activer({EdAideEntite, BtnAideEntite}, coche);
    if (coche)
        return;
    TSQuery& doc = md().TblFactures();
    if (doc.State() == TDataSetState::dsBrowse)
        doc.Edit();
    doc.FieldByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(ParamEnt->EntRaisoc());
}

void TPanneauEntete::BtnAideEntiteClick() {
    const auto& choisir = DialoguesEditeurFacture().SelectEntite;
    if (!choisir)
        return;
    TSQuery& doc = md().TblFactures();
    if (doc.State() == TDataSetState::dsBrowse)
        doc.Edit();
    const auto entite = choisir(window());
    doc.FieldByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(entite ? *entite : ParamEnt->EntRaisoc());
}

void TPanneauEntete::BtnSelectClientClick() {
    const auto code = DialoguesEditeurFacture().SelectClient(window());
    if (!code || !EditeurDocument::AppliquerClient(md(), *code))
        PreparerSaisieDocument();
    editeur_.RafraichirTotaux();
}

void TPanneauEntete::BtnAjoutClientClick() {
    const auto& saisir = DialoguesEditeurFacture().AjoutClientFact;
    if (!saisir)
        return;
    TSQuery& doc = md().TblFactures();
    if (doc.State() == TDataSetState::dsBrowse)
        doc.Edit();
    if (saisir(md(), premiereSaisieClient_, window()))
        premiereSaisieClient_ = false;
    editeur_.RafraichirTotaux();
}
