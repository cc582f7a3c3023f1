/*
 * Checks, clears, loads, saves and restores the client typed in a document. Most functions work
 * through ClientSaisi, which hands out the record, the contact rows and the queries, so they do
 * not depend on the module behind it; ClientSaisiDocument plugs in TMdFactures. An entry takes a
 * CopieClientDocument before any change, edits the live datasets, then either passes
 * ValiderClientDocument or is undone by Restaurer. The column lists below are shared by these
 * steps, so a column added to one is cleared and restored as well.
 */
#include "sales/core/ClientDocument.h"

#include "clients/core/MClient.h"
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/ClientSaisi.h"
#include "sales/core/MFactures.h"

// Only a local copy is trimmed: a caller that stores the code has to trim it too. An empty result
// means accepted.
Controle ControleCodeClientSaisi(const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty())
        return Refus(QStringLiteral("Le code client est obligatoire, veuillez vérifier votre saisie"), {},
                     kEdCodeCli);
    if (TMdClient::CodeClientExiste(c))
        return Refus(QStringLiteral("Le code client existe déjà, veuillez vérifier votre saisie"), {},
                     kEdCodeCli);
    return std::nullopt;
}

namespace {

// Both address lists follow the same order, so an index gives the same part of either address.
const char* const kAdresseClient[] = {"CLI_ADR1", "CLI_ADR2",  "CLI_LIEU_DIT", "CLI_BP",
                                      "CLI_CP",   "CLI_VILLE", "CLI_PAYS"};
const char* const kAdresseFacturation[] = {"CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT",
                                           "CLI_BP_FACT",   "CLI_CP_FACT",   "CLI_VILLE_FACT",
                                           "CLI_PAYS_FACT"};
// What the entry may change of the record besides the addresses.
const char* const kIdentiteClient[] = {"CLI_CODE",   "COD_CIV",      "CIVILITE",
                                       "CLI_RAISOC", "CLI_ADR_FACT", "REM_FID"};
// The contact columns copied from the client file.
const char* const kColonnesContact[] = {"CLI_INTERLOCUTEUR", "CLI_FONCTION", "CLI_MAIL",     "CLI_TEL",
                                        "CLI_FAX",           "CLI_PORT",     "CLI_PREF_TEL", "CLI_CIVILITE",
                                        "ENVOI_FACT",        "CLI_PREF_PORT"};

// True only when all three are blank; a single filled line is enough for an address.
bool lignesVierges(const TDataSet& ds, const char* a, const char* b, const char* c) {
    return Vierge(TexteChamp(ds, a)) && Vierge(TexteChamp(ds, b)) && Vierge(TexteChamp(ds, c));
}

// A record already being edited is left alone, so what was typed so far stays pending.
void mettreClientEnSaisie(TDataSet& ds) {
    if (!EnEdition(&ds))
        ds.Edit();
}

// Rows added without the checks of a contact typed here (stored rows, or rows put back).
template <class Remplir> void ajouterContactBrut(TClientDataSet& cds, Remplir remplir) {
    // The handler is detached until the guard goes out of scope, so Post has to stay inside this
    // function. The caller's function only fills the row and must not post it.
    THandlerGuard garde;
    garde.Detach(cds.BeforePost);
    cds.Append();
    remplir(cds);
    cds.Post();
}

} // namespace

CodePostal ChercherCodePostal(TMdFactures& md, const QString& cp, const QString& ville) {
    return ChercherCodePostal(md.Requete(QStringLiteral("QrRechCP2")), cp, ville);
}

// When nothing matches, the result keeps its defaults: not found, canton 0, empty position. When
// several rows match, the first one is used.
CodePostal ChercherCodePostal(TSQuery& q, const QString& cp, const QString& ville) {
    q.Close();
    q.ParamByName(QStringLiteral("CODE_POSTAL")).SetAsString(cp);
    q.ParamByName(QStringLiteral("VILLE")).SetAsString(ville);
    q.Open();
    CodePostal r;
    if (!q.IsEmpty())
        r = {true, q.FieldByName(QStringLiteral("CODE_CANTON")).AsInteger(), TexteChamp(q, "LATITUDE"),
             TexteChamp(q, "LONGITUDE")};
    q.Close();
    return r;
}

std::span<const char* const> ColonnesAdresseClient() {
    return kAdresseClient;
}

std::span<const char* const> ColonnesAdresseFacturation() {
    return kAdresseFacturation;
}

// The first refusal ends the checks, so their order decides which component gets the focus. The
// address columns and flags are written only after the last check has passed.
Controle ValiderClientDocument(TDataSet& d, const SaisieClientDocument& s) {
    if (Controle r = ChampTexteRequis(d.FieldByName(QStringLiteral("COD_CIV")), {}, kEdCatJur))
        return r;
    // The civility is judged by the entry's own state, not by a column of the record.
    if (!s.civiliteChoisie)
        return Refus(QStringLiteral("Le champ <B> CIVILITE </B> est obligatoire"), {}, kRgCivilite);
    if (Controle r = ChampTexteRequis(d.FieldByName(QStringLiteral("CLI_RAISOC")), {}, kEdRaisoc))
        return r;
    const QString adresseObligatoire = QStringLiteral("Le champ <B>ADRESSE</B> est obligatoire");
    // An unknown address skips all of this block, while forcerCP lifts only the postcode and the
    // town: a street line is still required.
    if (!s.adresseInconnue) {
        if (lignesVierges(d, "CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT"))
            return Refus(adresseObligatoire, {}, kEdAdresseLig1);
        if (!s.forcerCP) {
            if (Controle r = ChampTexteRequis(d.FieldByName(QStringLiteral("CLI_CP")), {}, kEdCodePostal))
                return r;
            if (Controle r = ChampTexteRequis(d.FieldByName(QStringLiteral("CLI_VILLE")), {}, kEdVille))
                return r;
        }
    }
    // Checked on its own, so a billing address must be complete even when the main address is
    // unknown.
    if (s.autreAdresse) {
        if (lignesVierges(d, "CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT"))
            return Refus(adresseObligatoire, {}, kEdAdresseLig1_Fact);
        if (!s.forcerCPFact) {
            if (Controle r =
                    ChampTexteRequis(d.FieldByName(QStringLiteral("CLI_CP_FACT")), {}, kEdCodePostal_Fact))
                return r;
            if (Controle r =
                    ChampTexteRequis(d.FieldByName(QStringLiteral("CLI_VILLE_FACT")), {}, kEdVille_Fact))
                return r;
        }
    }
    mettreClientEnSaisie(d);
    EcrireChamp(d, "CLI_ADR_FACT", s.autreAdresse ? 1 : 0);
    // Billing columns may still hold what was typed before the box was unticked; emptying them
    // keeps the record in line with CLI_ADR_FACT 0.
    if (!s.autreAdresse) {
        EffacerAdresseFacturation(d);
        // A contract's record has no loyalty flag.
        if (d.FindField(QStringLiteral("REM_FID")))
            EcrireChamp(d, "REM_FID", QStringLiteral("F"));
    }
    return std::nullopt;
}

void EffacerAdresseFacturation(TDataSet& d) {
    mettreClientEnSaisie(d);
    for (const char* c : kAdresseFacturation)
        EcrireChamp(d, c, QString());
}

// With facturation false the billing columns and their flag survive, but the contacts are emptied
// all the same.
void EffacerClientDocument(ClientSaisi& client, bool facturation) {
    TDataSet& d = client.Enregistrement();
    mettreClientEnSaisie(d);
    for (const char* c : {"CLI_CODE", "COD_CIV", "CLI_RAISOC"})
        EcrireChamp(d, c, QString());
    for (const char* c : kAdresseClient)
        EcrireChamp(d, c, QString());
    if (facturation) {
        // Written here because EffacerAdresseFacturation does not touch the flag.
        EcrireChamp(d, "CLI_ADR_FACT", 0);
        EffacerAdresseFacturation(d);
    }
    TClientDataSet& cds = client.Contacts();
    // A row still being typed is dropped first, so that emptying does not meet a pending edit.
    if (EnEdition(&cds))
        cds.Cancel();
    cds.EmptyDataSet();
}

// The adapter is a local that lives for this call only; the rows land in the contacts dataset of
// md.
void ChargerContactsClient(TMdFactures& md, const QString& code) {
    ClientSaisiDocument client(md);
    ChargerContactsClient(client, code);
}

void ChargerContactsClient(ClientSaisi& client, const QString& code) {
    TClientDataSet& cds = client.Contacts();
    cds.EmptyDataSet();
    TSQuery& q = client.Requete(QStringLiteral("QrRechContactCli"));
    q.Close();
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
    q.Open();
    // Only the contact columns listed above are taken over; other columns of the new row are not
    // set here.
    for (q.First(); !q.Eof(); q.Next())
        ajouterContactBrut(cds, [&](TDataSet& c) {
            for (const char* col : kColonnesContact)
                EcrireChamp(c, col, q.FieldByName(QString::fromLatin1(col)).Value());
        });
    q.Close();
    cds.First();
}

void NouveauContactClient(ClientSaisi& client, int civilite) {
    TClientDataSet& cds = client.Contacts();
    // Read before Append, because the new row would change the answer.
    const bool premier = cds.IsEmpty();
    cds.Append();
    // With "Aucune" (0) or a value above 3 the row stays blank. Otherwise the index moves down by
    // one: 1 becomes 0 and 3 becomes 2. The row is not posted, so it can still be completed or
    // cancelled.
    if (premier && civilite >= 1 && civilite <= 3) {
        EcrireChamp(cds, "CLI_INTERLOCUTEUR", TexteChamp(client.Enregistrement(), "CLI_RAISOC"));
        // The document's civilities start with "Aucune", the contacts' with "Mle".
        EcrireChamp(cds, "CLI_CIVILITE", civilite - 1);
        EcrireChamp(cds, "ENVOI_FACT", QStringLiteral("T"));
    }
}

// Taking the copy also acts on the contacts: a pending row is cancelled and the cursor ends on the
// first one.
CopieClientDocument::CopieClientDocument(ClientSaisi& client) {
    const TDataSet& d = client.Enregistrement();
    const auto garder = [&](const char* c) {
        if (!d.FindField(QString::fromLatin1(c)))
            return; // REM_FID: a document's only
        // Names are stored with the values, so Restaurer writes back just the columns that existed
        // here.
        champs_.emplace_back(QString::fromLatin1(c), d.FieldByName(QString::fromLatin1(c)).Value());
    };
    for (const char* c : kIdentiteClient)
        garder(c);
    for (const char* c : kAdresseClient)
        garder(c);
    for (const char* c : kAdresseFacturation)
        garder(c);
    TClientDataSet& cds = client.Contacts();
    // A contact left half-typed is no part of the client.
    if (EnEdition(&cds))
        cds.Cancel();
    for (cds.First(); !cds.Eof(); cds.Next()) {
        std::vector<std::pair<QString, QVariant>> ligne;
        // All fields of the row are kept, not only those in kColonnesContact, so the rows come
        // back complete.
        for (const TField* f : cds.Fields())
            ligne.emplace_back(f->FieldName(), f->Value());
        contacts_.push_back(std::move(ligne));
    }
    cds.First();
}

// The copy is not consumed, so it can be restored more than once. The record is left in edit, not
// posted, and must have the columns it had when copied.
void CopieClientDocument::Restaurer(ClientSaisi& client) const {
    TDataSet& d = client.Enregistrement();
    mettreClientEnSaisie(d);
    for (const auto& [colonne, valeur] : champs_)
        d.FieldByName(colonne).SetValue(valeur);
    TClientDataSet& cds = client.Contacts();
    if (EnEdition(&cds))
        cds.Cancel();
    cds.EmptyDataSet();
    // The rows go back without the typing checks, which could otherwise refuse one that was there
    // before the entry.
    for (const auto& ligne : contacts_)
        ajouterContactBrut(cds, [&](TDataSet& c) {
            for (const auto& [colonne, valeur] : ligne)
                c.FieldByName(colonne).SetValue(valeur);
        });
    cds.First();
}

// These accessors return the module's own datasets, not copies, so each change made through
// ClientSaisi is at once a change of the document.
TDataSet& ClientSaisiDocument::Enregistrement() {
    return md_->TblFactures();
}

TClientDataSet& ClientSaisiDocument::Contacts() {
    return md_->CdsContactCli();
}

TSQuery& ClientSaisiDocument::Requete(const QString& nom) {
    return md_->Requete(nom);
}

// The window is kept in the module's context, not in this adapter, so another adapter on the same
// module finds it again.
void ClientSaisiDocument::FenetreContact(IFenetreDocument* fenetre) {
    md_->Contexte().SaisieContact = fenetre;
}

IFenetreDocument* ClientSaisiDocument::FenetreContact() {
    return md_->Contexte().SaisieContact;
}
