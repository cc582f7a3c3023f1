// The client's follow-ups and note on the client data module: their defaults, checks, the note's
// own save and the print rows of their reports.
#include "clients/core/MClient.h"
#include "clients/core/MNote.h"
#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"

namespace {

// The boxes of the follow-up entry that a refused follow-up focuses.
const QString kEdResume = QStringLiteral("EdResume");
const QString kCbTypeSuivi = QStringLiteral("CbTypeSuivi");
const QString kCbStatut = QStringLiteral("CbStatut");
// The note's page of the card.
const QString kPageNotes = QStringLiteral("AdvNotes");

// Whole seconds only: 10:15:30.487 becomes 10:15:30.000. EnregistrerSuivi looks a new row up by
// this time after reading the rows again, so a fraction that did not come back identical would
// make the search miss.
QDateTime csMaintenant() {
    const QDateTime t = Clock::now();
    return t.addMSecs(-t.time().msec());
}

// Closing first makes the new client code take effect, since the parameter is read at opening. The
// query passed in must have a CLI_CODE parameter.
void csOuvrir(TSQuery* q, const QString& code) {
    q->Close();
    q->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
    q->Open();
}

} // namespace

void TMdClient::brancherSuivisNotes() {
    TblSuiviNote->OnNewRecord = [this](TDataSet& ds) { ValeursNouvelleNote(ds, codeCourant()); };
    // A refused note shows its messages, then focuses the faulty box in the note's own entry
    // window if there is one, otherwise on the card's note page. The exception is what stops the
    // post.
    TblSuiviNote->BeforePost = [this](TDataSet& ds) {
        if (const Controle refus = ControleNote(ds)) {
            for (const QString& m : refus->messages)
                MessageDlgErreur(m);
            if (SaisieNote)
                SaisieNote->MontrerControle({}, refus->controle);
            else if (Carte)
                Carte->MontrerControle(kPageNotes, refus->controle);
            throw EAbort();
        }
    };
    // Posting a note only marks the client as changed, whereas a follow-up is written as soon as
    // it is posted. EnregistrerNote does the separate write.
    TblSuiviNote->AfterPost = [this](TDataSet&) { marquerClientModifie(); };

    TblSuiviCli->OnNewRecord = [this](TDataSet& ds) {
        valeursSatellite(ds);
        // Set after the shared defaults, so these values win over any that valeursSatellite gave
        // to the same fields.
        EcrireChamp(ds, "CLI_SUIV_DATE_CREAT", csMaintenant());
        EcrireChamp(ds, "CLI_SUIV_DATE_MOD", QVariant());
        EcrireChamp(ds, "CLI_SUIV_FACT", QStringLiteral("F"));
        EcrireChamp(ds, "CLI_SUIV_DF_NUM", QString());
        EcrireChamp(ds, "CLI_SUIV_TPS_UNIT", QStringLiteral("0"));
    };
    TblSuiviCli->BeforePost = [this](TDataSet&) {
        if (const Controle refus = ControleSuivi()) {
            for (const QString& m : refus->messages)
                MessageDlgErreur(m);
            if (SaisieSuivi)
                SaisieSuivi->MontrerControle({}, refus->controle);
            throw EAbort();
        }
    };
    // Each follow-up is written at once, in a transaction of its own.
    TblSuiviCli->AfterPost = [this](TDataSet& ds) { ::Enregistrer(MdBaseFactDev->DbFactDev(), {&ds}); };
    // This takes the handler as it stands now, so it must come after the AfterPost assignment. A
    // failed write therefore comes out of Delete itself, where SupprimerSuivi catches it.
    TblSuiviCli->AfterDelete = TblSuiviCli->AfterPost;
    TblSuiviCli->AfterScroll = [this](TDataSet&) {
        if (RafraichirSuivis)
            RafraichirSuivis();
    };
    TblSuiviCli->AfterCancel = TblSuiviCli->AfterScroll;
    TblSuiviCli->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CLI_TYPE_SUIVI")).SetDisplayLabel(QStringLiteral("Type Suivi"));
        ds.FieldByName(QStringLiteral("CLI_COMMENTAIRE")).SetDisplayLabel(QStringLiteral("Commentaire"));
        ds.FieldByName(QStringLiteral("STATUS")).SetDisplayLabel(QStringLiteral("Statut"));
        ds.FieldByName(QStringLiteral("CLI_SUIV_TPS_UNIT")).SetDisplayLabel(QStringLiteral("Unité"));
        ds.FieldByName(QStringLiteral("CLI_RESUME")).SetDisplayLabel(QStringLiteral("Résumé"));
    };
}

void TMdClient::OuvrirSuivis() {
    csOuvrir(TblSuiviCli, codeCourant());
    // RemplirImpSuivi prints the address from this query without opening it, so it is opened along
    // with the follow-ups.
    csOuvrir(TblCliAdrSiege, codeCourant());
    csOuvrir(QrClientMail, codeCourant());
}

void TMdClient::OuvrirNote() {
    csOuvrir(TblSuiviNote, codeCourant());
    csOuvrir(TblCliAdrSiege, codeCourant());
    csOuvrir(QrContactClient, codeCourant());
}

// Stops at the first fault, in the order summary, type, status, so one refusal names one box. An
// empty result means the row may be posted.
Controle TMdClient::ControleSuivi() {
    TDataSet& s = *TblSuiviCli;
    if (auto c = ChampTexteRequis(s.FieldByName(QStringLiteral("CLI_RESUME")), {}, kEdResume))
        return c;
    TField& type = s.FieldByName(QStringLiteral("CLI_TYPE_SUIVI"));
    // A type of 0 counts as not chosen, just like null.
    if (type.IsNull() || type.AsInteger() == 0)
        return Refus(MessageChampObligatoire(type), {}, kCbTypeSuivi);
    TField& statut = s.FieldByName(QStringLiteral("STATUS"));
    // Only null is refused here: a status of 0 is a valid choice, unlike a type of 0.
    if (statut.IsNull())
        return Refus(MessageChampObligatoire(statut), {}, kCbStatut);
    return std::nullopt;
}

void TMdClient::EnregistrerSuivi() {
    TDataSet& s = *TblSuiviCli;
    if (!EnEdition(TblSuiviCli))
        return;
    // Both values are read before the post because reopening the query loses the current row. An
    // edited row with ID 12 is found again by 12; a new row whose ID is still null is found by its
    // creation time.
    const QVariant id = s.FieldByName(QStringLiteral("ID")).Value();
    const QVariant creation = s.FieldByName(QStringLiteral("CLI_SUIV_DATE_CREAT")).Value();
    // The post runs the check and the database write through the handlers. If either throws, the
    // reopening below is not reached and the entry is not discarded.
    s.Post();
    csOuvrir(TblSuiviCli, codeCourant());
    // Newest first: the first row of that creation time is the one just numbered.
    if (id.isNull() || !s.Locate(QStringLiteral("ID"), id))
        s.Locate(QStringLiteral("CLI_SUIV_DATE_CREAT"), creation);
}

void TMdClient::SupprimerSuivi() {
    if (!TblSuiviCli->Active() || TblSuiviCli->IsEmpty())
        return;
    try {
        TblSuiviCli->Delete();
    } catch (...) {
        // The row has already left the cached rows when the write fails; cancelling the updates
        // brings it back before the error goes on to the caller.
        TblSuiviCli->CancelUpdates();
        throw;
    }
}

void TMdClient::EnregistrerNote() {
    if (EnEdition(TblSuiviNote)) {
        // The flag is up only while the post and its handlers run. It is lowered on both paths, so
        // a refused note does not leave it set for the next post.
        FNoteSeule = true;
        try {
            TblSuiviNote->Post();
        } catch (...) {
            FNoteSeule = false;
            throw;
        }
        FNoteSeule = false;
    }
    // Tested even when nothing was being edited: a note posted earlier, or one whose write failed,
    // is still pending and is written now.
    if (TblSuiviNote->UpdatesPending())
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblSuiviNote});
}

void TMdClient::RemplirImpSuivi() {
    TClientDataSet& cds = *CdsImpSuivi;
    TDataSet& cli = *TblClient;
    TDataSet& s = *TblSuiviCli;
    // Emptied first so that the report gets exactly one row, built from the current client and the
    // current follow-up.
    cds.EmptyDataSet();
    cds.Append();
    EcrireChamp(cds, "CLI_CODE", TexteChamp(cli, "CLI_CODE"));
    EcrireChamp(cds, "CLI_RAISOC", TexteChamp(cli, "CLI_RAISOC"));
    EcrireChamp(cds, "CIVILITE", cli.FieldByName(QStringLiteral("CIVILITE")).AsInteger());
    RemplirAdresseImp(cds, TblCliAdrSiege, "CLI_LIEUDIT");
    EcrireChamp(cds, "CLI_COM", TexteChamp(s, "CLI_COMMENTAIRE"));
    EcrireChamp(cds, "CLI_RESUME", TexteChamp(s, "CLI_RESUME"));
    cds.Post();
}

void TMdClient::RemplirImpNotes(bool adresseLivraison) {
    TDataSet& cli = *TblClient;
    const QString code = TexteChamp(cli, "CLI_CODE");
    // The head office address is used as OuvrirNote left it; only the delivery address is reopened
    // here.
    TSQuery* adresse = adresseLivraison ? TblCliAdr : TblCliAdrSiege;
    // The delivery address is read again: the card may hold it changed and not yet saved.
    if (adresseLivraison)
        csOuvrir(adresse, code);
    RemplirLigneImpNote(*CdsImpNotes, code, TexteChamp(cli, "CLI_RAISOC"),
                        cli.FieldByName(QStringLiteral("CIVILITE")).AsInteger(), adresse, *TblSuiviNote);
}
