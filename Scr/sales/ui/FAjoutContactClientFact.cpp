#include "sales/ui/FAjoutContactClientFact.h"

#include "clients/ui/ControlesContact.h"
#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DataAware.h"
#include "sales/core/ClientSaisi.h"
#include "sales/core/MFactures.h"
#include "sales/ui/VarianteSaisieClient.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TParamGeneraux.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

QPointer<TFrmAjoutContactClientFact> FrmAjoutContactClientFact;

struct TFrmAjoutContactClientFact::Controles {
    ControlesContact contact;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;
};

TFrmAjoutContactClientFact::TFrmAjoutContactClientFact(TMdFactures& md, QWidget* parent)
    : TFrmAjoutContactClientFact(*new ClientSaisiDocument(md), kSaisieClientDocument, parent) {
    propre_.reset(client_);
}

TFrmAjoutContactClientFact::TFrmAjoutContactClientFact(ClientSaisi& client, const VarianteSaisieClient& variante,
                                                       QWidget* parent)
    : TForm(parent), c_(new Controles), client_(&client) {
    setObjectName(QString::fromLatin1(variante.nomContact));
    setWindowTitle(QString::fromUtf8(variante.titreContact));
    EchapAppelle([this] { BtnAnnulerClick(); });
    EntreeAvance([](QWidget* focus) { return !qobject_cast<QPushButton*>(focus); });
    auto* ds = new TDataSource(this);
    ds->SetDataSet(&client_->Contacts());

    auto* f = new QFormLayout;
    c_->contact = ControlesContact::Creer(
        this, ds, f, QStringLiteral("Destinataire des factures, BdC & devis à envoyer par mail"));
    auto* note = new QLabel(QStringLiteral("* Champs obligatoires"), this);
    note->setObjectName(QStringLiteral("LblChampsObligatoires"));
    note->setStyleSheet(QStringLiteral("color: #c00000;"));
    c_->BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                             .bulle(QStringLiteral("Enregistrer le contact"))
                             .taille(110, 34)
                             .gris();
    c_->BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                         .bulle(QStringLiteral("Annuler la saisie du contact"))
                         .taille(110, 34)
                         .gris();
    c_->BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                        .bulle(QStringLiteral("Fermer"))
                        .taille(110, 34)
                        .gris();
    RelierGarde(c_->BtnEnregistrer, &QPushButton::clicked, this,
                &TFrmAjoutContactClientFact::BtnEnregistrerClick);
    RelierGarde(c_->BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutContactClientFact::BtnAnnulerClick);
    RelierGarde(c_->BtnFermer, &QPushButton::clicked, this, &TFrmAjoutContactClientFact::BtnFermerClick);

    auto* bas = new QHBoxLayout;
    bas->addWidget(note);
    bas->addStretch();
    for (QPushButton* b : {c_->BtnEnregistrer, c_->BtnAnnuler, c_->BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(bas);
    resize(600, 360);

    QList<QWidget*> ordre = c_->contact.Ordre();
    ordre << c_->BtnEnregistrer << c_->BtnAnnuler << c_->BtnFermer;
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    client_->FenetreContact(this);
}

TFrmAjoutContactClientFact::~TFrmAjoutContactClientFact() {
    if (client_->FenetreContact() == this)
        client_->FenetreContact(nullptr);
    delete c_;
}

void TFrmAjoutContactClientFact::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    c_->contact.Afficher(client_->Contacts());
}

void TFrmAjoutContactClientFact::MontrerControle(const QString& controle) {
    ControlesContact::Montrer(this, controle);
}

void TFrmAjoutContactClientFact::BtnEnregistrerClick() {
    TDataSet& ct = client_->Contacts();
    // A refused contact keeps the window open on its field (the checks have focused it).
    if (EnEdition(&ct) && (!DataAware::Guarded([&] { ct.Post(); }) || EnEdition(&ct)))
        return;
    accept();
}

void TFrmAjoutContactClientFact::BtnAnnulerClick() {
    if (!MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    TDataSet& ct = client_->Contacts();
    if (EnEdition(&ct))
        ct.Cancel();
    reject();
}

void TFrmAjoutContactClientFact::BtnFermerClick() {
    reject();
}

int SaisieContactClientFact(TMdFactures& md, QWidget* parent) {
    return CreerFicheSelect(FrmAjoutContactClientFact,
                            [&] { return new TFrmAjoutContactClientFact(md, parent); });
}

TFrmAjoutContactClientContrat::TFrmAjoutContactClientContrat(ClientSaisi& client, QWidget* parent)
    : TFrmAjoutContactClientFact(client, kSaisieClientContrat, parent) {}

int SaisieContactClientFact(ClientSaisi& client, QWidget* parent, const VarianteSaisieClient& variante) {
    return CreerFicheSelect(FrmAjoutContactClientFact, [&]() -> TFrmAjoutContactClientFact* {
        if (&variante == &kSaisieClientContrat)
            return new TFrmAjoutContactClientContrat(client, parent);
        return new TFrmAjoutContactClientFact(client, variante, parent);
    });
}
