/*
 * Lets a contract's client and contacts be edited as datasets while the contract itself stays
 * unchanged. The constructor copies the header into a one-row client dataset and the contacts into
 * a second one; the entry then works on these copies, with contact rules shared with the sales
 * documents applied at each post. Reporter copies everything back, and until it is called the
 * contract keeps its former values. Named look-up queries are created on demand and live as long
 * as the object.
 */
#include "contracts/core/ClientContrat.h"

#include "common/core/AccesChamps.h"
#include "common/core/ChampsMemoire.h"
#include "common/core/MessageDlg.h"
#include "contracts/core/EditionContrat.h"
#include "platform/data/ClientDataSet.h"
#include "common/core/QrSigma.h"
#include "sales/core/ContexteDocument.h"
#include "sales/core/MFacturesInterne.h"

namespace {

// The contract's client columns, their widths those of CONTRATS.
const char* const kChampsClient =
    "CLI_CODE:S7;COD_CIV:S5;CIVILITE:I;CLI_RAISOC:S60;CLI_ADR1:S38;CLI_ADR2:S38;CLI_LIEU_DIT:S38;CLI_BP:S15;"
    "CLI_CP:S10;CLI_VILLE:S54;CLI_PAYS:S54;CLI_ADR_FACT:I;CLI_ADR1_FACT:S38;CLI_ADR2_FACT:S38;"
    "CLI_LIEU_DIT_FACT:S38;CLI_BP_FACT:S15;CLI_CP_FACT:S10;CLI_VILLE_FACT:S54;CLI_PAYS_FACT:S54";
const char* const kChampsContact =
    "CLI_INTERLOCUTEUR:S50;CLI_FONCTION:S50;CLI_MAIL:S100;CLI_TEL:S10;CLI_FAX:S10;CLI_PORT:S10;"
    "CLI_PREF_TEL:S5;CLI_PREF_PORT:S5;CLI_CIVILITE:I;ENVOI_FACT:S1";

// Each text column of the record and the header's member holding it.
struct ColonneTexte {
    const char* colonne;
    // A pointer to member lets one table serve both directions: the constructor reads through it
    // and Reporter writes through it. A text column added to the table must also be declared in
    // kChampsClient.
    QString EnteteContrat::*membre;
};
const ColonneTexte kTextes[] = {
    {"CLI_CODE", &EnteteContrat::cliCode},        {"COD_CIV", &EnteteContrat::codCiv},
    {"CLI_RAISOC", &EnteteContrat::cliRaisoc},    {"CLI_ADR1", &EnteteContrat::adr1},
    {"CLI_ADR2", &EnteteContrat::adr2},           {"CLI_LIEU_DIT", &EnteteContrat::lieuDit},
    {"CLI_BP", &EnteteContrat::bp},               {"CLI_CP", &EnteteContrat::cp},
    {"CLI_VILLE", &EnteteContrat::ville},         {"CLI_PAYS", &EnteteContrat::pays},
    {"CLI_ADR1_FACT", &EnteteContrat::adr1Fact},  {"CLI_ADR2_FACT", &EnteteContrat::adr2Fact},
    {"CLI_LIEU_DIT_FACT", &EnteteContrat::lieuDitFact}, {"CLI_BP_FACT", &EnteteContrat::bpFact},
    {"CLI_CP_FACT", &EnteteContrat::cpFact},      {"CLI_VILLE_FACT", &EnteteContrat::villeFact},
    {"CLI_PAYS_FACT", &EnteteContrat::paysFact},
};

ContactContrat lireContact(const TDataSet& c) {
    ContactContrat x;
    x.interlocuteur = TexteChamp(c, "CLI_INTERLOCUTEUR");
    x.fonction = TexteChamp(c, "CLI_FONCTION");
    x.mail = TexteChamp(c, "CLI_MAIL");
    x.tel = TexteChamp(c, "CLI_TEL");
    x.fax = TexteChamp(c, "CLI_FAX");
    x.port = TexteChamp(c, "CLI_PORT");
    x.prefTel = TexteChamp(c, "CLI_PREF_TEL");
    x.prefPort = TexteChamp(c, "CLI_PREF_PORT");
    const TField& civ = c.FieldByName(QStringLiteral("CLI_CIVILITE"));
    // A null civility is read as -1, which keeps it apart from a stored 0.
    x.civilite = civ.IsNull() ? -1 : civ.AsInteger();
    // Only "T" means yes; an empty text or any other value reads as no.
    x.envoiFact = TexteChamp(c, "ENVOI_FACT") == QLatin1String("T");
    return x;
}

void ecrireContact(TDataSet& c, const ContactContrat& x) {
    EcrireChamp(c, "CLI_INTERLOCUTEUR", x.interlocuteur);
    EcrireChamp(c, "CLI_FONCTION", x.fonction);
    EcrireChamp(c, "CLI_MAIL", x.mail);
    EcrireChamp(c, "CLI_TEL", x.tel);
    EcrireChamp(c, "CLI_FAX", x.fax);
    EcrireChamp(c, "CLI_PORT", x.port);
    EcrireChamp(c, "CLI_PREF_TEL", x.prefTel);
    EcrireChamp(c, "CLI_PREF_PORT", x.prefPort);
    EcrireChamp(c, "CLI_CIVILITE", x.civilite);
    EcrireChamp(c, "ENVOI_FACT", x.envoiFact ? QStringLiteral("T") : QStringLiteral("F"));
}

// The contacts as a dataset of the client file's columns, its name labelled as the contract's
// entry names it in its messages.
std::unique_ptr<TClientDataSet> nouveauxContacts() {
    auto cds = std::make_unique<TClientDataSet>();
    cds->setObjectName(QStringLiteral("CdsContactCli"));
    CreerChampsMemoire(*cds, QString::fromLatin1(kChampsContact));
    cds->CreateDataSet();
    cds->FieldByName(QStringLiteral("CLI_INTERLOCUTEUR")).SetDisplayLabel(QStringLiteral("Interlocuteur"));
    return cds;
}

} // namespace

// The documents' contact checks, on a one-row copy of the contact.
Controle TContratEdition::ControleContact(const ContactContrat& c) {
    const std::unique_ptr<TClientDataSet> cds = nouveauxContacts();
    // The row is never posted: the check reads the pending values, and the dataset goes away with
    // the function.
    cds->Append();
    ecrireContact(*cds, c);
    return FacturesInterne::ControleContact(*cds);
}

// Keeps the contract's address, not a copy, so the contract must outlive this object.
ClientSaisiContrat::ClientSaisiContrat(TContratEdition& contrat)
    : contrat_(&contrat), client_(std::make_unique<TClientDataSet>()),
      contacts_(nouveauxContacts()) {
    client_->setObjectName(QStringLiteral("TblContrats"));
    CreerChampsMemoire(*client_, QString::fromLatin1(kChampsClient));
    client_->CreateDataSet();
    const EnteteContrat& e = contrat_->entete;
    client_->Append();
    for (const ColonneTexte& t : kTextes)
        EcrireChamp(*client_, t.colonne, e.*t.membre);
    EcrireChamp(*client_, "CIVILITE", e.civilite);
    EcrireChamp(*client_, "CLI_ADR_FACT", e.adrFact);
    client_->Post();
    // What the contract holds is the stored value the look-ups compare with.
    client_->MergeChangeLog();
    // The single row is left in edit mode, ready for the entry's changes; Reporter reads it
    // without posting.
    client_->Edit();

    for (const ContactContrat& x : contrat_->contacts) {
        contacts_->Append();
        ecrireContact(*contacts_, x);
        contacts_->Post();
    }
    contacts_->First();
    // Both handlers are attached after the loading loop, so the contract's existing contacts are
    // loaded without the new-row defaults and without being checked.
    contacts_->OnNewRecord = FacturesInterne::ValeursContact;
    // A failed check shows its messages, points the window, if there is one, at the faulty
    // control, then throws EAbort so that the row is not posted.
    contacts_->BeforePost = [this](TDataSet& c) {
        if (const Controle echec = FacturesInterne::ControleContact(c)) {
            for (const QString& m : echec->messages)
                MessageDlgErreur(m);
            if (fenetre_)
                fenetre_->MontrerControle(echec->controle);
            throw EAbort();
        }
    };
}

ClientSaisiContrat::~ClientSaisiContrat() {
    // The map holds plain pointers created in Requete, so they have to be deleted here.
    qDeleteAll(requetes_);
}

TDataSet& ClientSaisiContrat::Enregistrement() {
    return *client_;
}

TClientDataSet& ClientSaisiContrat::Contacts() {
    return *contacts_;
}

// Builds a query at its first request and keeps it under its name. Later requests get the same
// object, so what one caller sets on it is seen by the next. An unknown name throws before
// anything is stored.
TSQuery& ClientSaisiContrat::Requete(const QString& nom) {
    if (TSQuery* q = requetes_.value(nom))
        return *q;
    const FacturesInterne::DefRequete* d = FacturesInterne::DefinitionRequete(nom);
    if (!d)
        throw EDatabaseError(QStringLiteral("Requête inconnue : ") + nom);
    auto* q = new TSQuery;
    q->setObjectName(nom);
    q->SetSQL(QString::fromUtf8(d->sql));
    requetes_.insert(nom, q);
    return *q;
}

void ClientSaisiContrat::Reporter() {
    TDataSet& d = *client_;
    EnteteContrat& e = contrat_->entete;
    for (const ColonneTexte& t : kTextes)
        e.*t.membre = TexteChamp(d, t.colonne);
    e.civilite = d.FieldByName(QStringLiteral("CIVILITE")).AsInteger();
    e.adrFact = d.FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger();
    // A contact still being typed has not passed the check made at posting, so it is given up: a
    // new row disappears and a changed one returns to its posted values.
    if (EnEdition(contacts_.get()))
        contacts_->Cancel();
    // The list is rebuilt whole from the dataset, so contacts deleted during the entry vanish from
    // the contract and the order is the dataset's. The walk leaves the dataset at its end.
    contrat_->contacts.clear();
    for (contacts_->First(); !contacts_->Eof(); contacts_->Next())
        contrat_->contacts.push_back(lireContact(*contacts_));
}
