// The supplier-order module: the checks and the one-transaction save with the order's number and
// the stock of what it received, the receptions, the list's changes of state, the duplication,
// the payment, the print lines and the B2B workbook.
#include "common/core/ChampsMemoire.h"
#include "common/core/Enregistrement.h"
#include "common/core/ExportClasseur.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Catalogue.h"
#include "db/procedures/Suppressions.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/HandlerGuard.h"
#include "platform/data/Query.h"
#include "platform/office/Workbook.h"
#include "platform/os/Clock.h"
#include "purchases/core/AchatsInterne.h"
#include "purchases/core/MBdcFournisseur.h"
#include "sales/core/NumeroDocument.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <QDir>
#include <memory>

using namespace AchatsInterne;

namespace {
// Upper limit of the number loop in ecrire: the fifth collision in a row is rethrown to the
// caller, so one save renumbers at most four times.
constexpr int kEssaisNumero = 5;

// Drops the seconds and milliseconds: 14:37:52 becomes 14:37:00.
QDateTime aLaMinute(const QDateTime& moment) {
    return QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

// A lock conflict counts like a duplicate key: when another workstation has inserted the same key
// and not committed yet, the server may report the lock rather than the duplicate. An error that
// does not come from the database engine is never taken for a collision.
bool cleDejaPrise(const EDatabaseError& e) {
    const auto* moteur = dynamic_cast<const EDBEngineError*>(&e);
    if (!moteur)
        return false;
    const FbDriver::FbErrorKind genre = FbDriver::classify(*moteur);
    return genre == FbDriver::FbErrorKind::DuplicateKey || genre == FbDriver::FbErrorKind::LockConflict;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The update errors

void TMdBdcFournisseur::brancherErreurs() {
    // A new order's number, or its payment's identifier, met on another workstation's: the save
    // takes the next free one and tries again; a number typed by hand is told. Any other refusal
    // is told and the whole save rolled back.
    const struct {
        TSQuery* q;
        // Key columns of the table, separated by semicolons; they are split below and handed to
        // ErreurMiseAJour for the refusals that are not collisions.
        const char* cles;
    } jeux[] = {{TblAchat, "ID_EXERCICE;ID"},
                {TblLigCF, "DF_NUM;DF_TYPE;DF_LIG"},
                {TblBdcLIV, "DF_NUM"},
                {TblBdc, "DF_NUM"}};
    for (const auto& j : jeux) {
        const QStringList cles = QString::fromLatin1(j.cles).split(QLatin1Char(';'));
        TSQuery* q = j.q;
        // The handler only records what collided; ecrire reads the flags once the write has failed
        // and decides whether to renumber. The keys of the lines and of the address contain the
        // order's number, so a collision on either is treated exactly like one on the header. The
        // key list and the query pointer are captured by value because the handler outlives this
        // loop.
        q->OnUpdateError = [this, cles, q](TDataSet& ds, const EDatabaseError& e, TUpdateKind kind,
                                           TUpdateAction& action) {
            if (kind == TUpdateKind::ukInsert && cleDejaPrise(e)) {
                if (q == TblAchat) {
                    FIdAchatPris = true;
                    // The refused identifier is remembered so that ecrire can go past it even when
                    // the next proposal does not take it into account.
                    FIdsPris << ds.FieldByName(u("ID")).AsInteger();
                } else if (FNumeroAutomatique) {
                    FNumeroPris = true;
                } else {
                    // A number the user typed is not replaced silently: this flag makes ecrire
                    // tell the collision and give the order its temporary number back.
                    FNumeroSaisiPris = true;
                }
                action = TUpdateAction::uaFail;
                return;
            }
            ErreurMiseAJour(e, action, ds, cles);
            // A skipped row would let the rest of the order be committed without it, so a skip is
            // turned into an abort of the whole save.
            if (action == TUpdateAction::uaSkip)
                action = TUpdateAction::uaAbort;
        };
    }
}

// ---------------------------------------------------------------------------------------------
// Checks and save

Controle TMdBdcFournisseur::ControleBdc() {
    // Returns the first refusal met, with the control to focus, in the order date, reference,
    // lines, delivery.
    TDataSet& b = *TblBdc;
    const QDate date = b.FieldByName(u("DF_DATE")).AsDate();
    // Both ends of the fiscal year are accepted.
    if (!date.isValid() || date < WDtDebEx || date > WDtFinEx)
        return Refus(u("La date du bon de commande doit être compris entre le ") +
                         WDtDebEx.toString(u("dd/MM/yyyy")) + u(" et le ") +
                         WDtFinEx.toString(u("dd/MM/yyyy")) + u(" veuillez vérifier votre saisie"),
                     {}, ControlesBdc::EdDateFacture);
    if (auto c = ChampTexteRequis(b.FieldByName(u("DF_REF")), {}, ControlesBdc::EdReference))
        return c;
    // The lines looked at are the stored ones, not the editor's copy, so ecrireLignes has to run
    // before this check can judge what the user sees.
    if (!TblLigCF->Active() || TblLigCF->IsEmpty())
        return Refus(u("Vous devez renseigner au moins une ligne sur le bon de commande"), {},
                     ControlesBdc::DbgFactDev);
    const QString livraison = TexteChamp(b, "BDC_LIV");
    if (livraison != QLatin1String("E") && livraison != QLatin1String("C") &&
        livraison != QLatin1String("S") && livraison != QLatin1String("A"))
        return Refus(u("Vous devez renseigner l'adresse de livraison"), {}, ControlesBdc::RgLivraison);
    return std::nullopt;
}

QList<TDataSet*> TMdBdcFournisseur::aEcrire() const {
    // The tables of one save, with the header last. ModificationsEnCours and AnnulerBdc go through
    // the same list, so a table added here is also watched for pending changes and cancelled with
    // the order.
    return {TblAchat, TblLigCF, TblBdcLIV, TblBdc};
}

QStringList TMdBdcFournisseur::numerosPris() const {
    // The numbers refused since the last successful or cancelled save; numeroter and ecrire pass
    // them to the search for the next number.
    return FNumerosPris;
}

bool TMdBdcFournisseur::numeroter() {
    // Only an order still carrying the temporary number gets one; a numbered order keeps its own
    // and the call succeeds at once.
    if (NumeroCourant() != kNumTemporaire)
        return true;
    QString numero;
    // Cleared before either path, because brancherErreurs uses it to tell a computed number, which
    // may be replaced on a collision, from a typed one, which may not.
    FNumeroAutomatique = false;
    const auto dialogue = [] {
        const auto& d = DialoguesBdcFenetres();
        return d.SaisieNumFact ? d.SaisieNumFact(u("CF")) : QString();
    };
    if (WSaisieManuelleCF) {
        numero = dialogue();
    } else {
        // The number is sought for the order's own date, with today as the fallback when that date
        // is not valid.
        const QDate date = TblBdc->FieldByName(u("DF_DATE")).AsDate();
        const auto suivant =
            MdBaseFactDev->NumeroSuivantType(u("CF"), date.isValid() ? date : Clock::today(), numerosPris());
        if (suivant && !suivant->isEmpty()) {
            numero = *suivant;
            FNumeroAutomatique = true;
        } else {
            // When no number can be computed the user is told and may type one; it then counts as
            // a typed number, since FNumeroAutomatique stays false.
            MessageDlgErreur(TMdBaseFactDev::MessageNumeroImpossible(u("CF")));
            numero = dialogue();
        }
    }
    // A blank answer means the dialog was left: nothing has been changed yet and the caller has to
    // give up the save.
    if (numero.trimmed().isEmpty())
        return false;
    changerNumeroCache(numero.trimmed());
    return true;
}

void TMdBdcFournisseur::changerNumeroCache(const QString& nouveau) {
    // Carries a new number through everything in memory that holds the old one: the header, the
    // stored lines, the address, the payment, the editor's lines and the query parameters. One
    // left behind would be written under another order's number or be lost at the next reload.
    const Drapeau d(FEnregistrement);
    TDataSet& b = *TblBdc;
    if (!enSaisie(b))
        b.Edit();
    EcrireChamp(b, "DF_NUM", nouveau);
    if (FNumeroPris || FNumeroSaisiPris)
        b.Post(); // a retry: the header was posted already
    for (TDataSet* ds : {static_cast<TDataSet*>(TblLigCF), static_cast<TDataSet*>(TblBdcLIV),
                         static_cast<TDataSet*>(TblAchat), static_cast<TDataSet*>(CdsLigFactAff)}) {
        if (!ds->Active())
            continue;
        // A row being edited only receives the value; posting it is left to the code that opened
        // it, which may still have fields to fill.
        const bool enCours = enSaisie(*ds);
        if (enCours) {
            EcrireChamp(*ds, "DF_NUM", nouveau);
            continue;
        }
        // The handlers are detached while the rows are rewritten, so that changing a key does not
        // run the rules meant for the user's input.
        THandlerGuard garde;
        garde.DisableControls(*ds);
        garde.Detach(ds->BeforePost);
        garde.Detach(ds->AfterPost);
        garde.Detach(ds->AfterEdit);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // In the tables only rows not yet in the database take the new number; rows already
            // stored keep theirs. The editor's set is a working copy, so all its rows follow.
            if (ds != CdsLigFactAff && ds->UpdateStatus() != TUpdateStatus::usInserted)
                continue;
            ds->Edit();
            EcrireChamp(*ds, "DF_NUM", nouveau);
            ds->Post();
        }
    }
    // The parameters follow the number, otherwise reopening these queries would look for rows
    // under the old one. NouveauReglement compares the payment query's parameter with the current
    // number itself and reopens it when they differ.
    for (TSQuery* q : {TblLigCF, TblBdcLIV})
        if (q->Active())
            q->ParamByName(u("DF_NUM")).SetAsString(nouveau);
}

void TMdBdcFournisseur::ecrire() {
    const Drapeau enCours(FEnregistrement);
    try {
        // Two retries are nested: the outer one runs the whole block again, the inner loop deals
        // with collisions on the order's number or the payment's identifier by changing the rows
        // in memory and writing again.
        EnregistrerAvecReessais([this] {
            for (int essai = 1;; ++essai) {
                // The update handlers only ever raise these flags, so they are cleared before each
                // try; one left from an earlier try would turn an unrelated error into a
                // renumbering. changerNumeroCache reads them too, to know whether the header has
                // to be posted again.
                FNumeroPris = FIdAchatPris = FNumeroSaisiPris = false;
                // Read inside the loop because a retry may have renumbered the order; the stock
                // step below keeps its own copy of this value.
                const QString numero = NumeroCourant();
                // A change without a reception (a received line deleted) is dated now.
                const QDateTime reception =
                    FEntreeStock && FDateReception.isValid() ? FDateReception : aLaMinute(Clock::now());
                // The stock procedure is given as a step that follows the writing of the rows, so
                // it finds the received quantities of this save rather than the previous ones.
                EtapesEnregistrement etapes;
                // The stock follows what the saved order says was received.
                etapes.apres = [numero, reception] {
                    Bdd::ENTRER_STOCK_BDC({.DF_NUM = numero, .DATE_RECEPTION = Bdd::Instant(reception)});
                };
                try {
                    ::Enregistrer(MdBaseFactDev->DbFactDev(), aEcrire(), etapes);
                    return;
                } catch (...) {
                    if (FNumeroSaisiPris) {
                        MessageDlgErreur(
                            u("Le numéro du bon de commande fournisseur que vous avez saisi existe "
                              "déjà, veuillez vérifier votre saisie"));
                        // Back to the temporary number, so that numeroter asks for a number again
                        // at the next save instead of keeping the refused one.
                        changerNumeroCache(kNumTemporaire);
                        throw EAbort();
                    }
                    // An error that is not a collision goes up unchanged, and so does a collision
                    // met on the last allowed try.
                    if ((!FNumeroPris && !FIdAchatPris) || essai >= kEssaisNumero)
                        throw;
                }
                if (FNumeroPris) {
                    // The refused number is noted before the next one is sought, so that the
                    // search is told about it. Without a further number the save stops silently.
                    FNumerosPris << NumeroCourant();
                    const QDate date = TblBdc->FieldByName(u("DF_DATE")).AsDate();
                    const auto suivant = MdBaseFactDev->NumeroSuivantType(u("CF"), date, numerosPris());
                    if (!suivant || suivant->isEmpty())
                        throw EAbort();
                    changerNumeroCache(*suivant);
                }
                if (FIdAchatPris) {
                    // The identifiers held by expenses not yet committed elsewhere are not seen.
                    int id = MdBaseFactDev->ID_Achat();
                    // Moves above every identifier already refused. With 41 proposed and 41 and 42
                    // refused, the loop gives 42, then 43.
                    for (int pris : FIdsPris)
                        id = std::max(id, pris + 1);
                    THandlerGuard garde;
                    garde.Detach(TblAchat->AfterPost);
                    for (TblAchat->First(); !TblAchat->Eof(); TblAchat->Next()) {
                        // Expenses already stored keep their identifier; several new ones receive
                        // consecutive values through the increment below.
                        if (TblAchat->UpdateStatus() != TUpdateStatus::usInserted)
                            continue;
                        TblAchat->Edit();
                        EcrireChamp(*TblAchat, "ID", id++);
                        TblAchat->Post();
                    }
                }
            }
        });
    } catch (...) {
        // Everything typed stays, for a corrected save.
        if (TblBdc->State() == TDataSetState::dsBrowse && !TblBdc->IsEmpty() &&
            (TblBdc->UpdatesPending() || TblLigCF->UpdatesPending() || TblAchat->UpdatesPending()))
            TblBdc->Edit();
        // The error still reaches the caller, which decides what becomes of the input:
        // EnregistrerBdc leaves it in place, the list's commands drop it with AnnulerBdc.
        throw;
    }
    // Reached only after a successful save. After a failure the refused numbers, the refused
    // identifiers and the pending reception are kept for the next try, until a save succeeds or
    // AnnulerBdc forgets them.
    FNumerosPris.clear();
    FIdsPris.clear();
    FNumeroAutomatique = false;
    FEntreeStock = false;
    FDateReception = {};
}

bool TMdBdcFournisseur::ecrireLignes() {
    // Removes all the stored rows and rebuilds them from the editor's set, so lines deleted, added
    // or moved need no matching one by one. The order must have its final number before the call,
    // since each row is written with it.
    TClientDataSet& l = *CdsLigFactAff;
    TSQuery& s = *TblLigCF;
    if (!s.Active()) {
        s.ParamByName(u("DF_NUM")).SetAsString(NumeroCourant());
        s.ParamByName(u("DF_TYPE")).SetAsString(u("CF"));
        s.Open();
    }
    const Drapeau d(FEnregistrement);
    THandlerGuard garde;
    garde.DisableControls(l);
    garde.DisableControls(s);
    garde.Detach(l.AfterScroll);
    const TBookmark marque = l.IsEmpty() ? TBookmark() : l.GetBookmark();
    // A line still being typed is posted first, otherwise its last values would be missing from
    // the copy.
    if (enSaisie(l))
        l.Post();
    while (!s.IsEmpty()) {
        s.First();
        s.Delete();
    }
    bool complet = true;
    const QString numero = NumeroCourant();
    for (l.First(); !l.Eof(); l.Next()) {
        s.Append();
        EcrireChamp(s, "DF_NUM", numero);
        EcrireChamp(s, "DF_TYPE", u("CF"));
        // The position serves both as the key's line number and as the display order, so two lines
        // with the same position would collide on the key.
        EcrireChamp(s, "DF_LIG", l.FieldByName(u("DF_NB_LIG")).AsInteger());
        EcrireChamp(s, "DF_NB_LIG", l.FieldByName(u("DF_NB_LIG")).AsInteger());
        EcrireChamp(s, "ART_CODE", TexteChamp(l, "ART_CODE"));
        EcrireChamp(s, "ART_QTE", reel(l, "ARt_QTE"));
        EcrireChamp(s, "ART_PU", reel(l, "ART_PU"));
        EcrireChamp(s, "DF_MNT_LIG", reel(l, "DF_MNT_LIG"));
        // The unit and the supplier's reference have other column names in the editor's set than
        // in the stored lines, which is why the row is copied field by field.
        EcrireChamp(s, "UNITE", TexteChamp(l, "ART_UNITE"));
        EcrireChamp(s, "DF_TYPE_TVA", u("0"));
        EcrireChamp(s, "DF_SAUT_LG", u("F"));
        EcrireChamp(s, "ART_DESIGNATION", TexteChamp(l, "ART_DESIGNATION"));
        EcrireChamp(s, "ART_DESIGNATION_TXT", TexteChamp(l, "ART_DESIGNATION_TXT"));
        EcrireChamp(s, "REF_FOURNISSEUR", TexteChamp(l, "ART_REF_FOURNISSEUR"));
        EcrireChamp(s, "ART_NB_RECU", reel(l, "ART_NB_RECU"));
        EcrireChamp(s, "DF_TYPE_REMISE", TexteChamp(l, "DF_TYPE_REMISE"));
        EcrireChamp(s, "DF_REMISE", reel(l, "DF_REMISE"));
        s.Post();
        // Any difference makes the order incomplete. With 10 and 4 ordered, 10 and 3 received
        // gives false; 10 and 4 gives true.
        if (reel(l, "ART_NB_RECU") != reel(l, "ARt_QTE"))
            complet = false;
    }
    if (marque != TBookmark() && l.BookmarkValid(marque))
        l.GotoBookmark(marque);
    // Without a line the loop leaves complet true, so the emptiness test keeps an empty order from
    // being stamped as received.
    return complet && !l.IsEmpty();
}

bool TMdBdcFournisseur::EnregistrerBdc() {
    TDataSet& b = *TblBdc;
    // No order is open, or the list is empty and no new row is being typed: there is nothing to
    // save and no message is shown.
    if (!b.Active() || (b.IsEmpty() && !enSaisie(b)))
        return false;
    b.UpdateRecord(); // the date checked is the one typed
    const QDate date = b.FieldByName(u("DF_DATE")).AsDate();
    // The date is tested before the rest because the number is sought from it. ControleBdc makes
    // the same test first, so the refusal shown here is the one about the date, even though the
    // stored lines have not been refreshed yet.
    if (!date.isValid() || date < WDtDebEx || date > WDtFinEx)
        AppliquerControle(ControleBdc(), Observateurs.MontrerControle);
    if (!numeroter())
        throw EAbort(); // the number dialog left: nothing is written
    const bool complet = ecrireLignes();
    // The order is stamped as fully received as soon as its lines are, even after several partial
    // receptions. One already stamped is left alone, which keeps its first date.
    if (complet && !ChampVrai(b, "DF_RECEP_TOT")) {
        if (!enSaisie(b))
            b.Edit();
        EcrireChamp(b, "DF_RECEP_TOT", u("T"));
        EcrireChamp(b, "DF_DATE_RECEP_TOT",
                    FDateReception.isValid() ? FDateReception.date() : Clock::today());
    }
    if (TblBdcLIV->Active() && enSaisie(*TblBdcLIV)) {
        const Drapeau d(FEnregistrement);
        // The address may have been prepared under the temporary number. It is posted before the
        // header so that it is among the pending rows when the header's save starts.
        EcrireChamp(*TblBdcLIV, "DF_NUM", NumeroCourant());
        TblBdcLIV->Post();
    }
    // The discount amount follows the lines as they are now.
    if (enSaisie(b) && LireTypeRemise(TexteChamp(b, "DF_TYPE_REMISE")) == TypeRemise::Pourcentage) {
        // A percentage has to be turned into an amount again: 10 % worked out on lines worth 200
        // is out of date once they are worth 300. A discount given as an amount stays as typed.
        // The field rules are suspended because this value is computed, not entered.
        const Drapeau d(FSansRegles);
        EcrireChamp(b, "MNT_REMISE",
                    MdBaseFactDev->CalculMontantRemise(TotalLignes(), u("P"), u("F"), u("F"), 0, 0, 0,
                                                       reel(b, "DF_REMISE")));
    }
    // The header goes last, when the number, the lines and the address are in place. If it is not
    // being edited there is nothing to post, so pending changes in the other tables are written
    // directly.
    if (enSaisie(b))
        b.Post();
    else if (ModificationsEnCours())
        ecrire();
    // The list and the editor are reloaded after the save, so the quantities kept as loaded become
    // the ones just stored.
    Rafraichir();
    PreparerEdition(false);
    return true;
}

void TMdBdcFournisseur::PosterSansControle() {
    // The flag covers the post below; with the header not in edit, the remaining changes go
    // straight to ecrire, and with nothing pending the call does nothing.
    const Drapeau d(FSansControle);
    if (enSaisie(*TblBdc))
        TblBdc->Post();
    else if (ModificationsEnCours())
        ecrire();
}

bool TMdBdcFournisseur::ModificationsEnCours() const {
    // A header in edit counts as a change even when nothing has been typed. The editor's lines are
    // not among the tables tested below, so a change made there counts only through the header's
    // state or once ecrireLignes has copied it.
    if (TblBdc->Active() && enSaisie(*TblBdc))
        return true;
    for (TDataSet* ds : aEcrire())
        if (ds->Active() && ds->UpdatesPending())
            return true;
    return false;
}

void TMdBdcFournisseur::AnnulerBdc() {
    // Rows being edited are cancelled first, then the changes already posted in memory are dropped
    // for all the tables of the save.
    for (TDataSet* ds : {static_cast<TDataSet*>(CdsLigFactAff), static_cast<TDataSet*>(TblAchat),
                         static_cast<TDataSet*>(TblLigCF), static_cast<TDataSet*>(TblBdcLIV),
                         static_cast<TDataSet*>(TblBdc)})
        if (ds->Active() && enSaisie(*ds))
            ds->Cancel();
    ::Annuler(aEcrire());
    FNumerosPris.clear();
    FIdsPris.clear();
    // A reception prepared but not saved is forgotten too, otherwise its date would be given to
    // the stock of a later save.
    FEntreeStock = false;
    FDateReception = {};
}

// ---------------------------------------------------------------------------------------------
// Receptions

void TMdBdcFournisseur::EntrerStockReception(bool entree, const QDateTime& date) {
    // Writes nothing by itself: ecrire picks up the date when the flag is set, and takes the
    // current time otherwise. An invalid date leaves the one already held.
    FEntreeStock = entree;
    if (entree && date.isValid())
        FDateReception = aLaMinute(date);
}

void TMdBdcFournisseur::ReceptionTotale(const QDate& date) {
    TDataSet& b = *TblBdc;
    {
        // The flag covers only the switch to edit; the save that follows still goes through the
        // normal checks.
        const Drapeau v(FSansControle);
        if (!enSaisie(b))
            b.Edit();
    }
    EcrireChamp(b, "DF_RECEP_TOT", u("T"));
    EcrireChamp(b, "DF_RECEP_PART", u("T"));
    EcrireChamp(b, "DF_DATE_RECEP_TOT", date);
    TClientDataSet& l = *CdsLigFactAff;
    THandlerGuard garde;
    garde.DisableControls(l);
    garde.Detach(l.BeforePost);
    for (l.First(); !l.Eof(); l.Next()) {
        l.Edit();
        // The loaded quantity in OLD_ART_NB_RECU is left as it is, so RestaurerQuantitesRecues can
        // still go back to it.
        EcrireChamp(l, "ART_NB_RECU", reel(l, "ARt_QTE"));
        l.Post();
    }
    l.First();
    // The user chooses only a day; the current time completes it, so that a reception is not
    // entered at midnight.
    EntrerStockReception(true, QDateTime(date, Clock::now().time()));
}

Controle TMdBdcFournisseur::ControleQuantitesRecues() {
    TClientDataSet& l = *CdsLigFactAff;
    // The quantity still being typed is posted first so that the loop sees it.
    if (enSaisie(l))
        l.Post();
    const TBookmark marque = l.IsEmpty() ? TBookmark() : l.GetBookmark();
    // Receiving exactly what was ordered is accepted: for 10 ordered, 10 passes and 10.5 is
    // refused.
    for (l.First(); !l.Eof(); l.Next())
        if (reel(l, "ART_NB_RECU") > reel(l, "ARt_QTE")) {
            // The grid stays on the line refused.
            return Refus(
                u("La quantité reçue saisie est supérieure à la quantité commandée, veuillez vérifier votre "
                  "saisie"),
                {}, u("DbgReception"));
        }
    if (marque != TBookmark() && l.BookmarkValid(marque))
        l.GotoBookmark(marque);
    return std::nullopt;
}

bool TMdBdcFournisseur::ReceptionPartielle(const QDate& date) {
    TDataSet& b = *TblBdc;
    if (!enSaisie(b))
        b.Edit();
    // Always recorded as partial here, even if these quantities complete the order; EnregistrerBdc
    // compares the lines again and puts the full stamp on when nothing is left to receive.
    EcrireChamp(b, "DF_RECEP_TOT", u("F"));
    EcrireChamp(b, "DF_RECEP_PART", u("T"));
    // Cleared first, so that a call that accepts no quantity leaves no reception waiting for the
    // next save.
    FEntreeStock = false;
    TClientDataSet& l = *CdsLigFactAff;
    THandlerGuard garde;
    garde.DisableControls(l);
    garde.Detach(l.BeforePost);
    bool change = false;
    for (l.First(); !l.Eof(); l.Next()) {
        // Only lines whose quantity differs from the loaded one are handled. For 10 ordered and 4
        // loaded, typing 7 is accepted and 7 becomes the new reference, while typing 12 is told
        // and put back to 4. One refused line does not stop the others.
        if (reel(l, "ART_NB_RECU") == reel(l, "OLD_ART_NB_RECU"))
            continue;
        l.Edit();
        if (reel(l, "ART_NB_RECU") > reel(l, "ARt_QTE")) {
            MessageDlgErreur(u(
                "La quantité reçue est supérieure à la quantité commandée, veuillez vérifier votre saisie"));
            EcrireChamp(l, "ART_NB_RECU", reel(l, "OLD_ART_NB_RECU"));
        } else {
            EcrireChamp(l, "OLD_ART_NB_RECU", reel(l, "ART_NB_RECU"));
            change = true;
        }
        l.Post();
    }
    l.First();
    if (change)
        EntrerStockReception(true, QDateTime(date, Clock::now().time()));
    return change;
}

void TMdBdcFournisseur::AnnulerReception() {
    RestaurerQuantitesRecues();
    FEntreeStock = false;
}

void TMdBdcFournisseur::RestaurerQuantitesRecues() {
    TClientDataSet& l = *CdsLigFactAff;
    // The row being typed is cancelled rather than posted, so a half-entered value never reaches
    // the set.
    if (enSaisie(l))
        l.Cancel();
    THandlerGuard garde;
    garde.DisableControls(l);
    garde.Detach(l.BeforePost);
    garde.Detach(l.AfterPost);
    garde.Detach(l.AfterEdit);
    for (l.First(); !l.Eof(); l.Next()) {
        if (reel(l, "ART_NB_RECU") == reel(l, "OLD_ART_NB_RECU"))
            continue;
        l.Edit();
        EcrireChamp(l, "ART_NB_RECU", reel(l, "OLD_ART_NB_RECU"));
        l.Post();
    }
    l.First();
}

Controle TMdBdcFournisseur::ReceptionTotaleListe(const QDate& date) {
    TDataSet& b = *TblBdc;
    const QDate envoi = b.FieldByName(u("DF_DATE_CONF")).AsDate();
    // The sending date is the one stamped by Confirmer. Receiving on that same day is accepted,
    // and an order without a sending date has no lower limit.
    if (envoi.isValid() && envoi > date)
        return Refus(
            u("La date de livraison de la commande fournisseur ne peut être antérieure à la date d'envoi du "
              "bon de commande, <B>veuillez vérifier votre saisie</B>"));
    const Drapeau v(FSansControle);
    b.Edit();
    EcrireChamp(b, "DF_RECEP_TOT", u("T"));
    EcrireChamp(b, "DF_RECEP_PART", u("T"));
    EcrireChamp(b, "DF_DATE_RECEP_TOT", date);
    {
        const Drapeau d(FEnregistrement);
        TSQuery& s = *TblLigCF;
        // From the list the stored lines are changed directly; the editor's set is not used on
        // this path.
        for (s.First(); !s.Eof(); s.Next()) {
            s.Edit();
            EcrireChamp(s, "ART_NB_RECU", reel(s, "ART_QTE"));
            s.Post();
        }
    }
    EntrerStockReception(true, QDateTime(date, Clock::now().time()));
    try {
        PosterSansControle();
    } catch (...) {
        // The list has no form in which to correct the input, so a failed save drops everything
        // pending, unlike in the editor.
        AnnulerBdc();
        throw;
    }
    Rafraichir();
    return std::nullopt;
}

void TMdBdcFournisseur::ReceptionPartielleListe(const QDate& date) {
    TDataSet& b = *TblBdc;
    const Drapeau v(FSansControle);
    b.Edit();
    EcrireChamp(b, "DF_RECEP_PART", u("T"));
    {
        TClientDataSet& l = *CdsLigFactAff;
        THandlerGuard garde;
        garde.DisableControls(l);
        garde.Detach(l.BeforePost);
        garde.Detach(l.AfterPost);
        garde.Detach(l.AfterEdit);
        for (l.First(); !l.Eof(); l.Next()) {
            l.Edit();
            // The quantities are taken as they stand, without comparing them with the ordered
            // ones; ControleQuantitesRecues makes that comparison and belongs before this call.
            // Each becomes the new reference for a later change or restore.
            EcrireChamp(l, "OLD_ART_NB_RECU", reel(l, "ART_NB_RECU"));
            l.Post();
        }
        l.First();
    }
    // The quantities were typed in the editor's set, so they have to be copied into the stored
    // lines before the header is saved.
    ecrireLignes();
    EntrerStockReception(true, QDateTime(date, Clock::now().time()));
    try {
        PosterSansControle();
    } catch (...) {
        AnnulerBdc();
        throw;
    }
    Rafraichir();
}

// ---------------------------------------------------------------------------------------------
// The list's changes of state

void TMdBdcFournisseur::Confirmer(const QDate& dateEnvoi) {
    // The two fields stamped here are used again later: DF_CONFIRME makes ControleRenumerotation
    // refuse a new number, and DF_DATE_CONF is the earliest day ReceptionTotaleListe accepts.
    const Drapeau v(FSansControle);
    TblBdc->Edit();
    EcrireChamp(*TblBdc, "DF_CONFIRME", u("T"));
    EcrireChamp(*TblBdc, "DF_DATE_CONF", dateEnvoi);
    try {
        TblBdc->Post();
    } catch (...) {
        AnnulerBdc();
        throw;
    }
    Rafraichir();
}

Controle TMdBdcFournisseur::ControleAnnulation() const {
    // EnregistrerReglement sets this flag; a paid order can be neither cancelled nor deleted.
    if (ChampVrai(*TblBdc, "DF_REGLEE"))
        return Refus(u("Vous ne pouvez pas annuler un bon de commande ayant fait l'objet d'un règlement"));
    return std::nullopt;
}

void TMdBdcFournisseur::AnnulerCommande() {
    const Drapeau v(FSansControle);
    TblBdc->Edit();
    // The order is only marked as cancelled; its row and its lines stay in the database, unlike
    // with Supprimer.
    EcrireChamp(*TblBdc, "DF_ANNULEE", u("T"));
    try {
        TblBdc->Post();
    } catch (...) {
        AnnulerBdc();
        throw;
    }
    Rafraichir();
}

Controle TMdBdcFournisseur::ControleRenumerotation() const {
    if (ChampVrai(*TblBdc, "DF_CONFIRME"))
        return Refus(u("Vous ne pouvez pas modifier le numéro d'un bon de commande envoyé à un client"));
    return std::nullopt;
}

Controle TMdBdcFournisseur::ControleSuppression() const {
    if (ChampVrai(*TblBdc, "DF_REGLEE"))
        return Refus(
            u("Un règlement a été effectué pour ce bon de commande fournisseur, <B> Suppression Impossible "
              "</B>"));
    return std::nullopt;
}

void TMdBdcFournisseur::Supprimer() {
    // The deletion is left to a stored procedure and does not go through the pending changes.
    // ControleSuppression is not called here, so the caller has to ask it first.
    Bdd::SUPP_BDC_FOU({.NUM_BDC = NumeroCourant(), .EXERCICE = WExercice});
    Rafraichir();
}

// ---------------------------------------------------------------------------------------------
// Duplication

bool TMdBdcFournisseur::DupliquerBdc(const QString& numeroSource) {
    const auto dialogue = [] {
        const auto& d = DialoguesBdcFenetres();
        return d.SaisieNumFact ? d.SaisieNumFact(u("CF")) : QString();
    };
    QString numero;
    FNumeroAutomatique = false;
    if (WSaisieManuelleCF) {
        numero = dialogue();
    } else {
        // The number is sought for today because the copy is dated today, whatever the date of the
        // source.
        numero = MdBaseFactDev->Num_BdC_Fou(Clock::today());
        if (numero.isEmpty())
            numero = dialogue();
        else
            FNumeroAutomatique = true;
    }
    numero = numero.trimmed();
    if (numero.isEmpty())
        return false;

    // The source is read through queries of its own, because the module's queries are about to be
    // moved to the copy.
    std::unique_ptr<TSQuery> source(CreerRequete(
        nullptr, "QrBdCOrigine", u("SELECT * FROM FOU_BDC WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'CF'")));
    source->ParamByName(u("DF_NUM")).SetAsString(numeroSource);
    source->Open();
    if (source->IsEmpty())
        return false;
    std::unique_ptr<TSQuery> lignes(CreerRequete(
        nullptr, "QrLigBdCOrigine", u("SELECT * FROM LIGNE_CF WHERE DF_NUM = :DF_NUM ORDER BY DF_NB_LIG")));
    lignes->ParamByName(u("DF_NUM")).SetAsString(numeroSource);
    lignes->Open();
    std::unique_ptr<TSQuery> livraison(
        CreerRequete(nullptr, "QrBdCLivOrigine", u("SELECT * FROM BDC_LIV WHERE DF_NUM = :DF_NUM")));
    livraison->ParamByName(u("DF_NUM")).SetAsString(numeroSource);
    livraison->Open();

    TDataSet& b = *TblBdc;
    {
        THandlerGuard garde;
        // Detached so that the defaults of an ordinary new order do not mix with the copied
        // values.
        garde.Detach(b.OnNewRecord);
        const Drapeau regles(FSansRegles);
        b.Insert();
        const QString marque = u(" [Duplication BdC N°") + numeroSource + u("]");
        EcrireChamp(b, "DF_NUM", numero);
        EcrireChamp(b, "DF_TYPE", u("CF"));
        // The marker is added before the cut to 64 characters, so a long reference shortens the
        // marker: one of 60 characters leaves room for only 4 of it. The full marker is in DF_COM.
        EcrireChamp(b, "DF_REF", (TexteChamp(*source, "DF_REF") + marque).left(64));
        EcrireChamp(b, "DF_COM", marque);
        EcrireChamp(b, "DF_DATE", Clock::today());
        for (const char* c :
             {"FOU_CODE", "FOU_RAISOC", "FOU_ADR1", "FOU_ADR2", "FOU_LIEU_DIT", "FOU_BP", "FOU_CP",
              "FOU_VILLE", "FOU_PAYS", "BDC_LIV", "DF_REMISE", "DF_TYPE_REMISE", "MNT_REMISE"})
            b.FieldByName(QString::fromLatin1(c))
                .SetValue(source->FieldByName(QString::fromLatin1(c)).Value());
        // The state is set afresh instead of copied: the new order is not sent, cancelled,
        // received or paid, even if its source was.
        for (const char* c : {"DF_CONFIRME", "DF_ANNULEE", "DF_RECEP_PART", "DF_RECEP_TOT", "DF_REGLEE"})
            EcrireChamp(b, c, u("F"));
    }
    {
        const Drapeau d(FEnregistrement);
        TSQuery& s = *TblLigCF;
        // Reopened under the new number, so the rows appended below are new ones and the source's
        // lines are not touched.
        s.Close();
        s.ParamByName(u("DF_NUM")).SetAsString(numero);
        s.ParamByName(u("DF_TYPE")).SetAsString(u("CF"));
        s.Open();
        for (lignes->First(); !lignes->Eof(); lignes->Next()) {
            s.Append();
            EcrireChamp(s, "DF_NUM", numero);
            EcrireChamp(s, "DF_TYPE", u("CF"));
            for (const char* c : {"DF_LIG", "ART_CODE", "ART_DESIGNATION", "ART_QTE", "ART_PU", "DF_MNT_LIG",
                                  "DF_TYPE_TVA", "DF_SAUT_LG", "DF_NB_LIG", "REF_FOURNISSEUR",
                                  "DF_TYPE_REMISE", "DF_REMISE", "UNITE", "ART_DESIGNATION_TXT"})
                s.FieldByName(QString::fromLatin1(c))
                    .SetValue(lignes->FieldByName(QString::fromLatin1(c)).Value());
            // The ordered quantities are copied but not the received ones: the goods came in for
            // the source order.
            EcrireChamp(s, "ART_NB_RECU", 0.0);
            s.Post();
        }
        TSQuery& a = *TblBdcLIV;
        a.Close();
        a.ParamByName(u("DF_NUM")).SetAsString(numero);
        a.Open();
        a.Insert();
        EcrireChamp(a, "DF_NUM", numero);
        // The copy gets an address row even when the source has none; its fields are then empty.
        for (const char* c : kChampsLivraison)
            EcrireChamp(a, c, livraison->IsEmpty() ? QString() : TexteChamp(*livraison, c));
        a.Post();
    }
    try {
        PosterSansControle();
    } catch (...) {
        AnnulerBdc();
        throw;
    }
    Rafraichir();
    TblBdc->Locate(u("DF_NUM"), NumeroCourant());
    return true;
}

int TMdBdcFournisseur::ChargerAdressesMail() {
    // Rebuilds the list of contacts for the current order's supplier at each call, so ticks
    // changed earlier are lost. The count returned is 0 when no contact has a mail address.
    QrFouMail->Close();
    QrFouMail->ParamByName(u("FOU_CODE")).SetAsString(TexteChamp(*TblBdc, "FOU_CODE"));
    QrFouMail->Open();
    TClientDataSet& m = *CdsFouMail;
    m.EmptyDataSet();
    for (QrFouMail->First(); !QrFouMail->Eof(); QrFouMail->Next()) {
        m.Append();
        EcrireChamp(m, "FOU_MAIL", TexteChamp(*QrFouMail, "FOU_MAIL"));
        EcrireChamp(m, "FOU_INTERLOCUTEUR", TexteChamp(*QrFouMail, "FOU_INTERLOCUTEUR"));
        EcrireChamp(m, "FOU_SELECTION", ChampVrai(*QrFouMail, "ENVOI_BDC") ? u("T") : u("F"));
        m.Post();
    }
    m.First();
    return m.DisplayRowCount();
}

// ---------------------------------------------------------------------------------------------
// The payment

bool TMdBdcFournisseur::NouveauReglement() {
    TDataSet& b = *TblBdc;
    // The payment carries the order's number in its link and in its description, so a temporary
    // number has to be replaced before the row is created.
    if (NumeroCourant() == kNumTemporaire) {
        if (!enSaisie(b))
            b.Edit();
        if (!numeroter())
            return false;
    }
    TSQuery& a = *TblAchat;
    // The query is reopened only when it stands on another order, which keeps the payments already
    // pending for this one.
    if (!a.Active() || a.ParamByName(u("DF_NUM")).AsString() != NumeroCourant()) {
        a.Close();
        a.ParamByName(u("DF_NUM")).SetAsString(NumeroCourant());
        a.Open();
    }
    a.Append();
    EcrireChamp(a, "ID_EXERCICE", WExercice);
    // Only a proposal: another workstation may take the same identifier before the save, in which
    // case ecrire replaces it.
    EcrireChamp(a, "ID", MdBaseFactDev->ID_Achat());
    EcrireChamp(a, "AC_DETAIL", u("F"));
    EcrireChamp(a, "AC_REF", TexteChamp(b, "DF_REF"));
    EcrireChamp(a, "AC_NATURE", u("Règlement Bdc N°") + NumeroCourant());
    // The net amount is proposed in full. The row is left in edit for the user to complete, and
    // EnregistrerReglement checks and posts it.
    EcrireChamp(a, "AC_MONTANT", MontantNetBdc());
    EcrireChamp(a, "AC_POINTE", u("F"));
    EcrireChamp(a, "AC_FOU_CODE", TexteChamp(b, "FOU_CODE"));
    EcrireChamp(a, "AC_TYPE_DEP", u("ACHATS"));
    EcrireChamp(a, "DF_NUM", NumeroCourant());
    EcrireChamp(a, "GEN_AUTO_ECH", u("F"));
    EcrireChamp(a, "ID_ECHEANCE", 0);
    return true;
}

Controle TMdBdcFournisseur::ControleReglement() {
    namespace C = ControlesBdc;
    TDataSet& a = *TblAchat;
    const QDate date = a.FieldByName(u("AC_DATE")).AsDate();
    if (!date.isValid())
        return Refus(
            u("La date de règlement du bon de commande est obligatoire, veuillez vérifier votre saisie"), {},
            C::EdAcDate);
    if (date < WDtDebEx || date > WDtFinEx)
        return Refus(u("La date de l'opération doit être comprise dans la période de l'exercice comptable"),
                     {}, C::EdAcDate);
    // The rows are tested in this order, so the first empty field decides the message and the
    // control that gets the focus.
    const struct {
        const char* colonne;
        const char* message;
        QString controle;
    } requis[] = {
        {"AC_TYPE_DEP", "La type de dépense est obligatoire, veuillez vérifier votre saisie",
         C::CbTypeDepense},
        {"AC_REF", "La référence du règlement est obligatoire, veuillez vérifier votre saisie", C::EdAcRef},
        {"AC_NATURE", "La nature du règlement est obligatoire, veuillez vérifier votre saisie",
         C::EdAcNature},
        {"RBA_NOM", "Le poste de trésorerie du règlement est obligatoire, veuillez vérifier votre saisie",
         C::CbBanque},
        {"AC_PAIEMENT", "Le mode de règlement est obligatoire, veuillez vérifier votre saisie",
         C::CbPaiement},
    };
    for (const auto& r : requis)
        if (Vierge(TexteChamp(a, r.colonne)))
            return Refus(u(r.message), {}, r.controle);
    const double montant = reel(a, "AC_MONTANT");
    if (montant == 0)
        return Refus(u("Le montant du règlement est obligatoire, veuillez vérifier votre saisie"), {},
                     C::EdAcMontant);
    QrRechDejaRegle->Close();
    QrRechDejaRegle->ParamByName(u("DF_NUM")).SetAsString(NumeroCourant());
    QrRechDejaRegle->Open();
    const double deja = reel(*QrRechDejaRegle, "MONTANT");
    QrRechDejaRegle->Close();
    // Both sides are rounded to two decimals before the comparison, otherwise floating-point
    // residue could refuse an exact payment.
    const double total = arrondi(deja + montant, 2);
    // The payment has to settle what remains of the net. With lines worth 500, a discount of 50
    // and 200 already paid, 250 is accepted. Typing 320 makes 520 and is refused here as above the
    // lines total; typing 280 makes 480 and is refused below as different from 450.
    if (total > arrondi(TotalLignes(), 2))
        return Refus(
            u("Le montant saisi est supérieur au montant du bon de commande fournisseur, veuillez vérifier "
              "votre saisie"),
            {}, C::EdAcMontant);
    if (total != arrondi(MontantNetBdc(), 2))
        return Refus(
            u("Le montant saisi ne correspond pas au montant attendu, veuillez vérifier votre saisie"), {},
            C::EdAcMontant);
    return std::nullopt;
}

void TMdBdcFournisseur::EnregistrerReglement() {
    // Brings the value still being typed into the row, so that the check judges what is on the
    // screen.
    TblAchat->UpdateRecord();
    AppliquerControle(ControleReglement(), Observateurs.MontrerControle);
    const QDate date = TblAchat->FieldByName(u("AC_DATE")).AsDate();
    TblAchat->Post();
    TDataSet& b = *TblBdc;
    // The payment is already posted in memory when the header is stamped, so both are written by
    // the same save and an order is not marked paid without its payment.
    const Drapeau v(FSansControle);
    if (!enSaisie(b))
        b.Edit();
    EcrireChamp(b, "DF_REGLEE", u("T"));
    EcrireChamp(b, "DF_DATE_REGLEE", date);
    PosterSansControle();
}

void TMdBdcFournisseur::AnnulerReglement() {
    // Only the payment is dropped; other changes of the order stay pending, including a number
    // given by NouveauReglement.
    if (TblAchat->Active() && enSaisie(*TblAchat))
        TblAchat->Cancel();
    ::Annuler({TblAchat});
}

// ---------------------------------------------------------------------------------------------
// The print lines and the B2B workbook

void TMdBdcFournisseur::ChargerLignesEdition() {
    TClientDataSet& p = MdBaseFactDev->Cds(u("CdsLigFact"));
    if (!p.Active())
        p.Open();
    THandlerGuard garde;
    garde.DisableControls(p);
    p.EmptyDataSet();
    // The print set belongs to the central module and is used again from one print to the next, so
    // an index is added only when it is not there yet.
    const auto indexe = [&p](const QString& nom, const QString& champs) {
        for (const TIndexDef& d : p.IndexDefs())
            if (d.Name == nom)
                return;
        p.AddIndex(nom, champs);
    };
    indexe(u("Biens"), u("TYP_ART;DF_NB_LIG"));
    indexe(u("Ligne"), u("DF_NB_LIG"));
    p.SetIndexName(u("Ligne"));
    // Prices show three decimals when the general settings ask for them, and two when those
    // settings are not loaded.
    p.FieldByName(u("ART_PU"))
        .SetDisplayFormat(ParamGene && ParamGene->Get3Dec() ? u("### ##0.000;-### ##0.00;0.000")
                                                            : u("### ##0.00;-### ##0.00;0.00"));
    // The print shows the stored lines, so changes in the editor appear only after ecrireLignes
    // has copied them.
    TSQuery& s = *TblLigCF;
    for (s.First(); !s.Eof(); s.Next()) {
        p.Append();
        for (const char* c :
             {"DF_NUM", "DF_LIG", "ART_CODE", "ART_QTE", "ART_PU", "DF_MNT_LIG", "ART_DESIGNATION",
              "DF_NB_LIG", "REF_FOURNISSEUR", "ART_NB_RECU", "DF_REMISE", "DF_TYPE_REMISE"})
            p.FieldByName(QString::fromLatin1(c)).SetValue(s.FieldByName(QString::fromLatin1(c)).Value());
        EcrireChamp(p, "ART_UNITE", TexteChamp(s, "UNITE"));
        EcrireChamp(p, "SELECTED", u("F"));
        const double brut = reel(s, "ART_QTE") * reel(s, "ART_PU");
        const TypeRemise type = LireTypeRemise(TexteChamp(s, "DF_TYPE_REMISE"));
        // Net of the line after its own discount. For 3 at 20 the gross is 60: a discount of 10 %
        // gives 54, an amount of 10 gives 50, and no discount leaves 60. The amount is taken once
        // from the line, not from each unit.
        const double net = type == TypeRemise::Pourcentage ? brut * (100 - reel(s, "DF_REMISE")) / 100
                           : type == TypeRemise::Montant   ? brut - reel(s, "DF_REMISE")
                                                           : brut;
        const double remise = type == TypeRemise::Aucune ? 0 : reel(s, "DF_MNT_LIG") - net;
        EcrireChamp(p, "DF_MNT_HT_REMISE", net);
        EcrireChamp(p, "DF_MNT_REMISE", remise);
        EcrireChamp(p, "DF_MNT_LIG_TTC", arrondi(reel(s, "DF_MNT_LIG") - remise, 2));
        p.Post();
    }
    p.First();
}

QString TMdBdcFournisseur::ExporterB2B(const QString& dossier, bool titres, const QDateTime& moment,
                                       const std::function<void(int fait, int total)>& progression) {
    // Works on the editor's set, so changes not saved yet are exported as well. The cursor is put
    // back on its line at the end.
    TClientDataSet& l = *CdsLigFactAff;
    office::WorkbookWriter classeur;
    THandlerGuard garde;
    garde.DisableControls(l);
    garde.Detach(l.AfterScroll);
    const TBookmark marque = l.IsEmpty() ? TBookmark() : l.GetBookmark();
    int ligne = 0;
    if (titres) {
        classeur.setText(0, 0, u("Référence"));
        classeur.setText(0, 1, u("Quantité"));
        // The titles take the first row, so the articles start on the second; without titles they
        // start on the first.
        ligne = 1;
    }
    const int total = l.DisplayRowCount();
    int fait = 0;
    for (l.First(); !l.Eof(); l.Next(), ++ligne) {
        classeur.setText(ligne, 0, TexteChamp(l, "ART_REF_FOURNISSEUR"));
        // The supplier's site reads the quantity as the user writes it.
        classeur.setText(ligne, 1, core::floatText(reel(l, "ARt_QTE")));
        // Called after each line with a count running from 1 to the total, so the last call
        // reports completion. An empty order makes no call.
        if (progression)
            progression(++fait, total);
    }
    if (marque != TBookmark() && l.BookmarkValid(marque))
        l.GotoBookmark(marque);
    // The moment given by the caller goes into the file name, so exports made at different times
    // can stand side by side in the folder.
    const QString chemin = QDir(dossier).filePath(u("export_B2B-") + HorodatageExport(moment) + u(".xlsx"));
    classeur.save(chemin);
    return chemin;
}
