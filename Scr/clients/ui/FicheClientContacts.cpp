#include "clients/ui/FicheClientContacts.h"

#include "clients/core/MClient.h"
#include "clients/ui/FSaisieContact.h"
#include "common/core/QrSigma.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "platform/data/Dataset.h"
#include "settings/core/AccesChamps.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace FicheClient;

TPageClientContacts::TPageClientContacts(IFicheClient& fiche)
    : TPageGrille("AdvContact", [&fiche]() -> TDataSet* { return fiche.Module().TblContactCli; }),
      TPageFiche(fiche) {
    dsContacts_ = Source(this, md().TblContactCli);
    Colonne()->addWidget(
        ControlesLies::libelle(this, "LblListeContacts", QStringLiteral("Liste des contacts")));
    Grille("GrdContacts", dsContacts_,
           {{QStringLiteral("CLI_INTERLOCUTEUR"), QStringLiteral("Interlocuteur"), {}, 170},
            {QStringLiteral("CLI_FONCTION"), QStringLiteral("Fonction"), {}, 110},
            {QStringLiteral("CLI_MAIL"), QStringLiteral("Mail"), {}, 190},
            {QStringLiteral("CLI_TEL"), QStringLiteral("Téléphone"), {}, 90},
            {QStringLiteral("CLI_FAX"), QStringLiteral("Fax"), {}, 90},
            {QStringLiteral("CLI_PORT"), QStringLiteral("Portable"), {}, 80}});
    // The first two captions take two lines.
    BtnCreerContact = Bouton("BtnCreerContact", QStringLiteral("Créer\ncontact"));
    BtnModifierContact = Bouton("BtnModifierContact", QStringLiteral("Modifier\ncontact"));
    BtnSupprimerContact = Bouton("BtnSupprimerContact", QStringLiteral("Supprimer contact"));
    for (QPushButton* b : {BtnCreerContact, BtnModifierContact, BtnSupprimerContact})
        b->setFixedHeight(42);
    Navigation(QStringLiteral("Contact"));

    ActionsListe* a = Actions();
    a->Apres = [this] { ActualiserBoutons(); };
    a->Creer([this] { Creer(); }, BtnCreerContact, {});
    a->Modifier([this] { Modifier(); }, BtnModifierContact, {});
    a->Supprimer([this] { Supprimer(); }, BtnSupprimerContact, {});
    a->DoubleClic(GrilleListe(), false);
    connect(GrilleListe(), &QTableView::clicked, this, [this] { ActualiserBoutons(); });
}

QList<QWidget*> TPageClientContacts::OrdreTabulation() const {
    return {GrilleListe(), BtnCreerContact, BtnModifierContact, BtnSupprimerContact};
}

void TPageClientContacts::ActualiserBoutons() {
    EtatNavigation();
    Actions()->Etat();
}

void TPageClientContacts::Creer() {
    TDataSet& ct = *md().TblContactCli;
    const int titre = fiche_.Civilite();
    const bool premier = ct.IsEmpty();
    ct.Append();
    if (premier && titre > 0) {
        // The first contact of a titled client is the client itself: the client's title (one
        // coding down: the contacts have no "Aucune"), name and phones.
        const TDataSet& tel = *md().TblCliTel;
        EcrireChamp(ct, "CLI_INTERLOCUTEUR", TexteChamp(*md().TblClient, "CLI_RAISOC"));
        EcrireChamp(ct, "CLI_CIVILITE", titre - 1);
        EcrireChamp(ct, "ENVOI_FACT", QStringLiteral("T"));
        EcrireChamp(ct, "CLI_PREF_TEL", TexteChamp(tel, "CLI_PREF_TEL"));
        EcrireChamp(ct, "CLI_TEL", TexteChamp(tel, "CLI_TEL_FIXE"));
        EcrireChamp(ct, "CLI_FAX", TexteChamp(tel, "CLI_FAX"));
        EcrireChamp(ct, "CLI_PREF_PORT", TexteChamp(tel, "CLI_PREF_PORT"));
        EcrireChamp(ct, "CLI_PORT", TexteChamp(tel, "CLI_PORT"));
    }
    CreerFicheSelect(FrmSaisieContact, [this] { return new TFrmSaisieContact(md(), window()); });
}

void TPageClientContacts::Modifier() {
    TDataSet& ct = *md().TblContactCli;
    if (ct.IsEmpty())
        return;
    ct.Edit();
    CreerFicheSelect(FrmSaisieContact, [this] { return new TFrmSaisieContact(md(), window()); });
}

void TPageClientContacts::Supprimer() {
    // Out of the cache at once; the database follows with the client's save, and cancelling the
    // card brings it back.
    TDataSet& ct = *md().TblContactCli;
    if (!ct.IsEmpty())
        ct.Delete();
}
