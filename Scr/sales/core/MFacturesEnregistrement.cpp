// The save of a document: every cached row of the document written in one transaction, a new
// document numbered inside it under the numbering's lock, its totals computed by the server
// before that transaction commits; and the writing of a deletion.
#include "common/core/Enregistrement.h"
#include "common/core/ExerciceCloture.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Documents.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "sales/core/NumeroDocument.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TPrefixe.h"

#include <vector>

using namespace FacturesInterne;

namespace {
// The save needs a number typed by the user, which it cannot ask inside its transaction: it is
// rolled back, the number asked, and the save runs again. The message, when there is one, says why.
struct NumeroASaisir {
    // Left empty by numeroDocument when a number simply has to be typed; filled when the automatic
    // numbering could give none, so that the user learns why he is asked.
    QString message;
};
// A refusal found inside the transaction, told once it is rolled back.
struct RefusEnregistrement {
    // ecrireDocument shows this text and ends with EAbort; VerrouillerNumerotation turns it into
    // an EDatabaseError instead.
    QString message;
};

// Holds a flag true for the length of a scope, exceptions included. The destructor sets false
// rather than the earlier value, so two of them must not be nested on the same flag.
struct Drapeau {
    bool& valeur;
    explicit Drapeau(bool& v) : valeur(v) { valeur = true; }
    ~Drapeau() { valeur = false; }
};

// Every row of a dataset, its events and bound controls held off, the cursor put back.
void pourChaqueLigne(TDataSet& ds, const std::function<void(TDataSet&)>& action) {
    // A closed dataset is passed over silently, which lets callers hand in tables that were never
    // opened.
    if (!ds.Active())
        return;
    THandlerGuard garde;
    // The row's computed columns (a line's net) are part of the row: they stay computed.
    const auto calcul = ds.OnCalcFields;
    garde.DetachDataSetEvents(ds);
    ds.OnCalcFields = calcul;
    garde.DisableControls(ds);
    const TBookmark ici = ds.GetBookmark();
    // The action may edit and post the current row but must leave the cursor on it and must not
    // delete it, since the loop itself moves on with Next.
    for (ds.First(); !ds.Eof(); ds.Next())
        action(ds);
    if (ici && ds.BookmarkValid(ici))
        ds.GotoBookmark(ici);
}

// The number fields of a row that hold ancien take nouveau; true when the row changed.
bool remplacer(TDataSet& ds, const std::vector<const char*>& champs, const QString& ancien,
               const QString& nouveau) {
    // The caller posts: when this returns true the row is still in edit, when it returns false the
    // row was not touched.
    bool change = false;
    for (const char* c : champs) {
        if (texte(ds, c) != ancien)
            continue;
        // Edit waits for the first field that matches, so a row that does not hold the old value
        // keeps its update status and adds nothing to the pending changes.
        if (!change)
            ds.Edit();
        change = true;
        ecrire(ds, c, nouveau);
    }
    return change;
}
} // namespace

// The number is kept until a save succeeds, the number proves taken or the changes are cancelled;
// another failure leaves it in place for the next attempt. It is trimmed because numeroDocument
// compares it exactly with the document's number.
void TMdFactures::NumeroSaisi(const QString& numero) {
    numeroSaisi_ = numero.trimmed();
}

// The calls run in the order given, in the step after the write. They are kept when a save fails,
// so that the next attempt runs them again, and dropped by a successful save or a cancellation;
// whatever they capture must live until then.
void TMdFactures::AppelerALEnregistrement(std::function<void()> appel) {
    appels_.push_back(std::move(appel));
}

void TMdFactures::Enregistrer() {
    TSQuery& doc = TblFactures();
    if (enSaisie(doc)) {
        // A document row in edit is only posted here; the direct call to ecrireDocument below is
        // for a row already posted whose changes are still waiting.
        doc.Post();
        return;
    }
    // A save that failed earlier: everything is pending still and is written again.
    if (doc.Active() && doc.UpdatesPending())
        ecrireDocument();
}

// Carries a changed client code through the caches, the query parameters and the document. Only
// exact matches of the old code are replaced, so running it twice with the same arguments changes
// nothing more.
void TMdFactures::ChangerCodeClient(const QString& ancien, const QString& nouveau) {
    const auto changer = [&](TDataSet& ds) {
        if (remplacer(ds, {"CLI_CODE"}, ancien, nouveau))
            ds.Post();
    };
    for (const char* nom : {"QrClient", "QrCliAdrSiege", "QrCliAdr", "QrCliAdrFact", "QrCliTel",
                            "TblContactCli", "QrRechFactAC", "QrCliAvoir_3", "TblIntervention"}) {
        auto* q = qobject_cast<TSQuery*>(composants_.value(QString::fromLatin1(nom)));
        if (!q || !q->Active())
            continue;
        pourChaqueLigne(*q, [&](TDataSet& ds) {
            // Unmodified rows are stored rows as the database gave them; editing them would add
            // them to the pending changes.
            if (ds.UpdateStatus() != TUpdateStatus::usUnmodified)
                changer(ds);
        });
        // The parameter follows the rows, otherwise a later reopening of the query would look for
        // the old code.
        if (TParam* p = q->Params().FindParam(QStringLiteral("CLI_CODE")); p && p->AsString() == ancien)
            p->SetAsString(nouveau);
    }
    // These rows are changed whatever their update status, because EcrireLignesDocument copies
    // their CLI_CODE into the stored interventions.
    pourChaqueLigne(CdsInterventions(), changer);
    TSQuery& doc = TblFactures();
    if (texte(doc, "CLI_CODE") != ancien)
        return;
    // The document row is left in edit, not posted: the caller decides when to post it.
    if (!enSaisie(doc))
        doc.Edit();
    ecrire(doc, "CLI_CODE", nouveau);
}

// Rebuilds the stored lines and interventions from the in-memory ones: the old rows are all
// deleted, then one is appended per line. Returns nullopt on success, otherwise the refusal to
// show. A refusal leaves the rebuild half done in the caches, and the next call starts again by
// emptying them.
Controle TMdFactures::EcrireLignesDocument() {
    const TDataSet& doc = TblFactures();
    const QString num = texte(doc, "DF_NUM"), t = texte(doc, "DF_TYPE");
    TSQuery& stockees = TblLigDF();
    TSQuery& interventionsStockees = TblIntervention();
    TClientDataSet& lignes = CdsLigFactAff();
    TClientDataSet& interventions = CdsInterventions();
    for (TSQuery* q : {&stockees, &interventionsStockees}) {
        // The interventions' numbers are the database's (given at their insert, never read back):
        // their stored rows are read again, so that they are deleted by the numbers they hold.
        if (q != &interventionsStockees && q->Active() &&
            q->ParamByName(QStringLiteral("DF_NUM")).AsString() == num &&
            q->ParamByName(QStringLiteral("DF_TYPE")).AsString() == t)
            continue;
        // Reached by the interventions each time, and by the lines only when they are closed or
        // were loaded for another number or type; lines already loaded for this document stay
        // open.
        q->Close();
        q->ParamByName(QStringLiteral("DF_NUM")).SetAsString(num);
        q->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
        q->Open();
    }
    THandlerGuard garde;
    for (TDataSet* ds : {static_cast<TDataSet*>(&stockees), static_cast<TDataSet*>(&interventionsStockees)}) {
        garde.DetachDataSetEvents(*ds);
        garde.DisableControls(*ds);
        // Each Delete takes the row out of the set, so going back to the first row until nothing
        // is left empties it without skipping a row.
        while (!ds->IsEmpty()) {
            ds->First();
            ds->Delete();
        }
    }
    garde.Detach(lignes.AfterScroll);
    garde.DisableControls(lignes);
    // With a filter left on one line's interventions, the search below would find none for the
    // other lines and refuse them as having no intervenant.
    interventions.ClearFilter();
    const TBookmark ici = lignes.GetBookmark();
    // Run at exit so that the cursor comes back to the user's line on the refusals' early returns
    // as well.
    garde.AtExit([&lignes, ici] {
        if (ici && lignes.BookmarkValid(ici))
            lignes.GotoBookmark(ici);
    });
    // Source field in the in-memory lines, then target field in the stored ones. The names differ
    // for ART_UNITE, which goes to UNITE, and SP_TYPE_FACTURATION, which goes to SP_TYPE_FACT, so
    // neither side can be derived from the other.
    const std::pair<const char*, const char*> copies[] = {
        {"ART_CODE", "ART_CODE"},
        {"ART_LIBCOURT", "ART_LIBCOURT"},
        {"TAR_ID", "TAR_ID"},
        {"ARt_QTE", "ART_QTE"},
        {"ART_PU", "ART_PU"},
        {"DF_MNT_LIG", "DF_MNT_LIG"},
        {"DF_REMISE", "DF_REMISE"},
        {"DF_TYPE_REMISE", "DF_TYPE_REMISE"},
        {"ART_DESIGNATION", "ART_DESIGNATION"},
        {"ART_DESIGNATION_TXT", "ART_DESIGNATION_TXT"},
        {"DF_NB_LIG", "DF_NB_LIG"},
        {"TYPE_ART", "TYPE_ART"},
        {"ART_UNITE", "UNITE"},
        {"CODE_EP", "CODE_EP"},
        {"MNT_EP", "MNT_EP"},
        {"SERV_PERS", "SERV_PERS"},
        {"MNT_A_ZERO", "MNT_A_ZERO"},
        {"ART_LIEN_WEB", "ART_LIEN_WEB"},
        {"CODE_NATURE", "CODE_NATURE"},
        {"CODE_ACTIVITE", "CODE_ACTIVITE"},
        {"SP_TYPE_FACTURATION", "SP_TYPE_FACT"},
    };
    for (lignes.First(); !lignes.Eof(); lignes.Next()) {
        stockees.Append();
        for (const auto& [source, cible] : copies)
            ecrire(stockees, cible, lignes.FieldByName(QString::fromLatin1(source)).Value());
        // The document's number and type, whatever the line was made under; its rank is its identifier.
        ecrire(stockees, "DF_NUM", num);
        ecrire(stockees, "DF_TYPE", t);
        // The line is renumbered here, while the in-memory line keeps its own DF_LIG, which the
        // search for its interventions below still needs.
        ecrire(stockees, "DF_LIG", entier(lignes, "DF_NB_LIG"));
        ecrire(stockees, "DF_TYPE_TVA", QStringLiteral("0"));
        ecrire(stockees, "DF_SAUT_LG", QStringLiteral("F"));
        // Only lines with SERV_PERS set must have interventions; for the others none are looked
        // for or stored.
        if (vrai(lignes, "SERV_PERS")) {
            const QString facturation = texte(lignes, "SP_TYPE_FACTURATION");
            int nombre = 0;
            for (interventions.First(); !interventions.Eof(); interventions.Next()) {
                // The match uses the keys of the in-memory line, not those just written. A line
                // with DF_LIG 7 and DF_NB_LIG 2 finds the interventions holding 7, and both are
                // then stored under 2.
                if (texte(interventions, "DF_NUM") != texte(lignes, "DF_NUM") ||
                    entier(interventions, "DF_LIG") != entier(lignes, "DF_LIG") ||
                    texte(interventions, "DF_TYPE") != texte(lignes, "DF_TYPE") ||
                    texte(interventions, "ART_CODE") != texte(lignes, "ART_CODE"))
                    continue;
                ++nombre;
                const TField& fin = interventions.FieldByName(QStringLiteral("DATE_PRESTA"));
                const TField& debut = interventions.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT"));
                // Every check below comes before the intervention's Append, so the line being
                // added is the only row to cancel on a refusal.
                const auto refus = [&](const char* message) {
                    stockees.Cancel();
                    return Refus(u(message));
                };
                if (Vierge(texte(interventions, "INT_CODE")))
                    return refus(
                        "La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie");
                if (facturation == QLatin1String("D") && fin.IsNull())
                    return refus("La date de prestation est obligatoire, veuillez vérifier votre saisie");
                // Type M needs both dates and a period that ends strictly after it starts: 1 to 31
                // March passes, 1 March to 1 March is refused.
                if (facturation == QLatin1String("M")) {
                    if (debut.IsNull())
                        return refus(
                            "La date de début de période est obligatoire, veuillez vérifier votre saisie");
                    if (fin.IsNull())
                        return refus(
                            "La date de fin de période est obligatoire, veuillez vérifier votre saisie");
                    if (fin.AsDate() < debut.AsDate())
                        return refus("La date de début de prestation ne peut être supérieure à la date de "
                                     "fin de prestation");
                    if (fin.AsDate() == debut.AsDate())
                        return refus("La date de début de prestation ne peut être égale à la date de fin de "
                                     "prestation");
                }
                // A zero duration is refused only for a positive quantity; a line with quantity 0
                // or -1 may have interventions without a duration.
                if (reel(lignes, "ARt_QTE") > 0 && reel(interventions, "INT_DUREE") == 0)
                    return refus(
                        "La durée de l'intervention est obligatoire, veuillez vérifier votre saisie");
                interventionsStockees.Append();
                for (const char* c : {"ART_CODE", "INT_CODE", "CLI_CODE"})
                    ecrire(interventionsStockees, c,
                           interventions.FieldByName(QString::fromLatin1(c)).Value());
                ecrire(interventionsStockees, "DF_NUM", num);
                ecrire(interventionsStockees, "DF_TYPE", t);
                // The line's new rank, the same value as DF_LIG in the stored line, keeps the two
                // stored rows joined.
                ecrire(interventionsStockees, "DF_LIG", entier(lignes, "DF_NB_LIG"));
                const auto jour = [](const TField& f) {
                    return f.IsNull() ? QVariant() : QVariant(QDateTime(f.AsDate(), QTime(0, 0)));
                };
                // For type D the single date serves as both start and end, and the duration is the
                // one entered on the intervention.
                if (facturation == QLatin1String("D")) {
                    ecrire(interventionsStockees, "DATE_PRESTA_DEBUT", jour(fin));
                    ecrire(interventionsStockees, "DATE_PRESTA", jour(fin));
                    ecrire(interventionsStockees, "SP_FACTURATION_MENS", QStringLiteral("F"));
                    ecrire(interventionsStockees, "INT_DUREE", reel(interventions, "INT_DUREE"));
                } else if (facturation == QLatin1String("M")) {
                    ecrire(interventionsStockees, "DATE_PRESTA_DEBUT", jour(debut));
                    ecrire(interventionsStockees, "DATE_PRESTA", jour(fin));
                    ecrire(interventionsStockees, "SP_FACTURATION_MENS", QStringLiteral("T"));
                    // For type M the duration comes from the line: with a quantity of 12, each of
                    // its interventions is stored with 12, whatever its own INT_DUREE says.
                    ecrire(interventionsStockees, "INT_DUREE", reel(lignes, "ARt_QTE"));
                }
                ecrire(interventionsStockees, "UNIT_J_H", entier(interventions, "UNIT_J_H"));
                interventionsStockees.Post();
            }
            // Reached after all the interventions were compared: none belongs to this line, so the
            // line is withdrawn and the rebuild stops.
            if (nombre == 0) {
                stockees.Cancel();
                return Refus(
                    u("Vous devez saisir un intervenant pour la prestation avec le code article : ") +
                    texte(lignes, "ART_CODE"));
            }
        }
        stockees.Post();
    }
    return std::nullopt;
}

// Chooses which caches take part in the save. A dataset left out keeps its pending changes in its
// cache, so a new table must be added here to be saved with the document.
QList<TDataSet*> TMdFactures::aEcrire() const {
    // The datasets made and open, and not in the middle of a change.
    const auto pret = [this](const char* nom) -> TDataSet* {
        auto* ds = qobject_cast<TDataSet*>(composants_.value(QString::fromLatin1(nom)));
        // A dataset that is missing, closed or in edit gives null; the list takes it as it comes
        // and is cleared of nulls once at the end.
        return ds && ds->Active() && !enSaisie(*ds) ? ds : nullptr;
    };
    QList<TDataSet*> liste;
    if (ParamGene->GestionTs())
        liste << pret("TblTaxeSejour");
    // When only the state changes, the options and lines stay out, and the deposits go in only
    // once they have been validated.
    if (contexte_.ChangementEtat) {
        if (acomptesValides_)
            liste << pret("QrRechFactAC");
    } else {
        liste << pret("QrRechFactAC") << pret("TblFactOpt") << pret("TblLigDF");
    }
    for (const char* nom : {"TblDetailStock", "QrCliAvoir_3", "QrLienDevFact", "QrLienDevBdC",
                            "TblIntervention", "QrRechFactAcpt2"})
        liste << pret(nom);
    // The client's tables are written only for a client created with this document; ecrireDocument
    // lowers the flag after a successful save, so they are not in the next one.
    if (nouveauClient_ && !contexte_.ChangementEtat)
        for (const char* nom :
             {"QrClient", "QrCliAdrSiege", "QrCliAdr", "QrCliAdrFact", "QrCliTel", "TblContactCli"})
            liste << pret(nom);
    liste << pret("TblFactures");
    liste.removeAll(nullptr);
    return liste;
}

// Repeats the save until it succeeds or is given up. Each request for a number ends the attempt,
// asks the user outside the transaction and starts again; a refusal or an empty answer leaves with
// EAbort.
void TMdFactures::ecrireDocument() {
    // A document of a closed fiscal year is never written again.
    if (TblFactures().UpdateStatus() != TUpdateStatus::usInserted)
        RefuserSiExerciceCloture(TblFactures().FieldByName(QStringLiteral("ID_EXERCICE")).OldValue().toInt());
    messagesApresEnregistrement_.clear();
    for (;;) {
        try {
            numeroterEtEcrire();
            break;
        } catch (const NumeroASaisir& n) {
            if (!n.message.isEmpty())
                MessageDlgErreur(n.message);
            // Without an input callback the number stays empty, which ends the save just as if the
            // user had given none.
            const QString numero = contexte_.SaisieNumFact
                                       ? contexte_.SaisieNumFact(texte(TblFactures(), "DF_TYPE")).trimmed()
                                       : QString();
            if (numero.isEmpty()) {
                MessageDlgErreur(
                    QStringLiteral("Le document n'a pas été enregistré, aucun numéro ne lui a été donné"));
                // The user has already been told, and EAbort is the VCL's silent exception, so no
                // second message appears.
                throw EAbort();
            }
            // The next turn of the loop reads this number in numeroDocument, where it takes
            // precedence over the automatic numbering.
            numeroSaisi_ = numero;
        } catch (const RefusEnregistrement& r) {
            MessageDlgErreur(r.message);
            throw EAbort();
        }
    }
    // What the user typed is forgotten only here, after the write: an exception on the way leaves
    // it available for another attempt.
    numeroSaisi_.clear();
    acomptesSaisis_.clear();
    appels_.clear();
    nouveauClient_ = false;
    AppContext.principale.WMajTdB = true;
    // The stored totals were written by the database in the save's own transaction, before its
    // commit (db/procedures/20_montants.sql): lines and total together, or neither.
    for (const QString& m : std::as_const(messagesApresEnregistrement_))
        MessageDlgInfo(m);
}

// Makes one attempt at the save. The number is chosen in the step before the write, and if
// anything then fails the caches get their first number back before the exception goes on to
// ecrireDocument.
void TMdFactures::numeroterEtEcrire() {
    TSQuery& doc = TblFactures();
    const QString numeroInitial = texte(doc, "DF_NUM");
    // Shared by reference with both steps; its difference from numeroInitial tells the catch below
    // whether there is a number to put back.
    QString numero = numeroInitial;
    const bool nouveau = doc.UpdateStatus() == TUpdateStatus::usInserted;
    const Drapeau enCours(enregistrement_);
    const QList<TDataSet*> datasets = aEcrire();
    EtapesEnregistrement etapes;
    etapes.avant = [&] {
        auto* acomptes = qobject_cast<TSQuery*>(composants_.value(QStringLiteral("QrRechFactAC")));
        const bool acomptesNouveaux = acomptes && acomptes->Active() && acomptes->UpdatesPending();
        // Correcting an existing document without pending deposits needs no new number, so it does
        // not take the numbering's lock.
        if (!nouveau && !acomptesNouveaux)
            return;
        // The lock comes before any number is read: otherwise two workstations could both find the
        // same number free and use it.
        verrouillerNumerotation();
        if (nouveau) {
            numero = numeroDocument(numeroInitial);
            if (numero != numeroInitial)
                remplacerNumero(numeroInitial, numero);
        }
        verifierAcomptes();
    };
    // Both amounts are rounded to two decimals, so that a residue of calculation releases nothing:
    // 99.999 against 100.00 compares as equal, while a total of 80.00 against 100.00 paid releases
    // the payments.
    etapes.apres = [&] {
        // Payments released by a correction that brought the total below what was paid.
        if (contexte_.ReglementsDesaffectes && !contexte_.ChangementEtat &&
            arrondi(MontantTotalFacture(), 2) < arrondi(MdBaseFactDev->Calcul_Montant_Regle(numero), 2)) {
            Bdd::DESAFFECTER_RGLT({.DF_NUM = numero});
            messagesApresEnregistrement_
                << QStringLiteral("Le(s) règlement(s) affecté(s) à cette facture a été désaffecté");
        }
        for (const auto& appel : appels_)
            appel();
    };
    try {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), datasets, etapes);
    } catch (...) {
        // Nothing was written: the document is new again, every change pending.
        if (numero != numeroInitial)
            remplacerNumero(numero, numeroInitial);
        // These messages announce numbers and releases that did not happen, so they must not be
        // shown after a later attempt.
        messagesApresEnregistrement_.clear();
        throw;
    }
}

// Gives the number the document is to be saved under, or throws NumeroASaisir when the user must
// type one and RefusEnregistrement when the chosen one is taken. It must run under the numbering's
// lock for its answer to hold until the write.
QString TMdFactures::numeroDocument(const QString& numeroInitial) {
    const TDataSet& doc = TblFactures();
    const QString t = texte(doc, "DF_TYPE");
    const QDate date = doc.FieldByName(QStringLiteral("DF_DATE")).AsDate();
    const auto refuserSiPris = [&](const QString& numero) {
        const QString refus = NumeroDejaUtilise(t, numero);
        if (!refus.isEmpty()) {
            // Forgetting the taken number makes the next save of a document still under its
            // temporary number ask again, or number it automatically, instead of failing on the
            // same one.
            numeroSaisi_.clear();
            throw RefusEnregistrement{refus};
        }
    };
    if (numeroInitial == kNumTemporaire) {
        // A typed number wins even for a type numbered automatically; this is how the save goes
        // through after the automatic numbering gave nothing and the user was asked.
        if (NumerotationManuelle(t) || !numeroSaisi_.isEmpty()) {
            if (numeroSaisi_.isEmpty())
                throw NumeroASaisir{};
            refuserSiPris(numeroSaisi_);
            return numeroSaisi_;
        }
        const auto suivant = MdBaseFactDev->NumeroSuivantType(t, date);
        if (!suivant)
            throw NumeroASaisir{TMdBaseFactDev::MessageNumeroImpossible(t)};
        return *suivant;
    }
    // A number given before the save: a typed one must still be free, an automatic one taken on
    // another workstation meanwhile gives way to the next free number.
    if (numeroInitial == numeroSaisi_ || NumerotationManuelle(t)) {
        // A number someone chose is never replaced silently: if it is taken, the save is refused.
        refuserSiPris(numeroInitial);
        return numeroInitial;
    }
    if (NumeroDejaUtilise(t, numeroInitial).isEmpty())
        return numeroInitial;
    const auto suivant = MdBaseFactDev->NumeroSuivantType(t, date);
    if (!suivant)
        throw NumeroASaisir{TMdBaseFactDev::MessageNumeroImpossible(t)};
    // If 120 was taken meanwhile and 121 is free, the user reads both numbers, but only after the
    // save has succeeded.
    messagesApresEnregistrement_ << QStringLiteral("Le numéro ") + numeroInitial +
                                        QStringLiteral(" a été attribué entre-temps sur un autre poste, ce "
                                                       "document est enregistré sous le numéro ") +
                                        *suivant;
    return *suivant;
}

void TMdFactures::verrouillerNumerotation() {
    if (!::VerrouillerNumerotation())
        throw RefusEnregistrement{kNumerotationOccupee};
}

// Checks the numbers of the new deposit invoices, under the same lock as the document's. A taken
// number is refused if the user typed it and replaced if it was automatic.
void TMdFactures::verifierAcomptes() {
    auto* acomptes = qobject_cast<TSQuery*>(composants_.value(QStringLiteral("QrRechFactAC")));
    if (!acomptes || !acomptes->Active())
        return;
    TSQuery& existe = Requete(QStringLiteral("QrNumeroActe"));
    QStringList pris; // the numbers of this save's new deposit invoices
    pourChaqueLigne(*acomptes, [&](TDataSet& ds) {
        // Only rows about to be inserted are checked; a stored deposit would find its own number
        // in the database and look taken.
        if (ds.UpdateStatus() != TUpdateStatus::usInserted)
            return;
        const QString numero = texte(ds, "DF_NUM");
        existe.Close();
        existe.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
        existe.Open();
        // The query cannot see the rows of this save that are not written yet, hence the second
        // test. With two new deposits both numbered 15, the first keeps 15 and the second has to
        // change.
        const bool libre = existe.IsEmpty() && !pris.contains(numero);
        existe.Close();
        if (libre) {
            pris << numero;
            return;
        }
        // Reached only when the number is not free.
        if (acomptesSaisis_.contains(numero))
            throw RefusEnregistrement{
                QStringLiteral("Le N° de la facture d'acompte existe déjà, veuillez vérifier votre saisie")};
        // The numbers already used in this save are passed along so that the next one given is not
        // among them.
        const auto suivant = MdBaseFactDev->NumeroSuivantType(
            QStringLiteral("AC"), ds.FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate(), pris);
        if (!suivant)
            throw RefusEnregistrement{TMdBaseFactDev::MessageNumeroImpossible(QStringLiteral("AC"))};
        ds.Edit();
        ecrire(ds, "DF_NUM", *suivant);
        ds.Post();
        pris << *suivant;
        messagesApresEnregistrement_ << QStringLiteral("Le numéro de facture d'acompte ") + numero +
                                            QStringLiteral(
                                                " a été attribué entre-temps sur un autre poste, cette "
                                                "facture d'acompte est enregistrée sous le numéro ") +
                                            *suivant;
    });
}

// Moves the document and its pending rows from one number to another. The same method undoes the
// change after a failed save, called with its arguments exchanged, so each replacement here must
// work in both directions.
void TMdFactures::remplacerNumero(const QString& ancien, const QString& nouveau) {
    {
        TSQuery& doc = TblFactures();
        // The events are held off because this post happens in the middle of a save and must not
        // set off what a user's post does; the block ends the hold before the other tables are
        // handled.
        THandlerGuard garde;
        garde.DetachDataSetEvents(doc);
        doc.Edit();
        ecrire(doc, "DF_NUM", nouveau);
        doc.Post();
    }
    const auto cache = [this](const char* nom) {
        return qobject_cast<TDataSet*>(composants_.value(QString::fromLatin1(nom)));
    };
    // The rows of the document waiting in the caches; the other rows of the tables keep theirs.
    const std::pair<const char*, std::vector<const char*>> champs[] = {
        {"TblLigDF", {"DF_NUM"}},
        {"TblIntervention", {"DF_NUM"}},
        {"TblFactOpt", {"DF_NUM"}},
        {"TblTaxeSejour", {"DF_NUM"}},
        {"QrRechFactAC", {"DF_FACT_ASS"}},
        {"QrRechFactAcpt2", {"DF_FACT_ASS"}},
        {"QrCliAvoir_3", {"DF_NUM", "DF_AVOIR"}},
        {"QrLienDevFact", {"NUM_FACT"}},
        {"QrLienDevBdC", {"NUM_BDC"}},
        {"TblDetailStock", {"DF_NUM"}},
    };
    const QString description = QStringLiteral("Facture Acompte sur facture N°");
    for (const auto& [nom, colonnes] : champs) {
        TDataSet* ds = cache(nom);
        if (!ds)
            continue;
        pourChaqueLigne(*ds, [&](TDataSet& ligne) {
            // An unmodified row, possibly of another document, must not become a pending change.
            if (ligne.UpdateStatus() == TUpdateStatus::usUnmodified)
                return;
            bool change = remplacer(ligne, colonnes, ancien, nouveau);
            // The description is rebuilt only when it is exactly the standard text followed by the
            // old number; a text altered by the user stays as it is.
            if (ds == cache("QrRechFactAC") && texte(ligne, "DESCRIPTION") == description + ancien) {
                // When remplacer has changed a field the row is already in edit, so Edit is called
                // only if it has not.
                if (!change)
                    ligne.Edit();
                change = true;
                ecrire(ligne, "DESCRIPTION", description + nouveau);
            }
            if (change)
                ligne.Post();
        });
        if (auto* q = qobject_cast<TSQuery*>(ds)) {
            // The parameters must agree with the rows: EcrireLignesDocument compares them with the
            // document's number to decide whether the loaded lines can be kept.
            for (const char* param : {"DF_NUM", "DF_FACT_ASS"})
                if (TParam* p = q->Params().FindParam(QString::fromLatin1(param));
                    p && p->AsString() == ancien)
                    p->SetAsString(nouveau);
        }
    }
    // The in-memory lines and interventions follow.
    for (const char* nom : {"CdsLigFactAff", "CdsInterventions"})
        if (TDataSet* ds = cache(nom))
            pourChaqueLigne(*ds, [&](TDataSet& ligne) {
                // Lines and interventions change together, since EcrireLignesDocument joins them
                // by DF_NUM among other fields.
                if (remplacer(ligne, {"DF_NUM"}, ancien, nouveau))
                    ligne.Post();
            });
}

// Writes the changes already pending in the open tables, so the rows must have been deleted in the
// caches beforehand. No steps are passed: a deletion takes no number and does not lock the
// numbering.
void TMdFactures::ecrireSuppression() {
    QList<TDataSet*> liste;
    for (const char* nom : {"TblFactOpt", "TblLigDF", "TblIntervention", "TblTaxeSejour", "TblFactures"})
        if (auto* ds = qobject_cast<TDataSet*>(composants_.value(QString::fromLatin1(nom)));
            ds && ds->Active())
            liste << ds;
    ::Enregistrer(MdBaseFactDev->DbFactDev(), liste);
}

// RefusEnregistrement is local to this source, so callers elsewhere could not catch it by its
// type; they receive an EDatabaseError with the same text.
void TMdFactures::VerrouillerNumerotation() {
    try {
        verrouillerNumerotation();
    } catch (const RefusEnregistrement& r) {
        throw EDatabaseError(r.message);
    }
}

void TMdFactures::AnnulerModifications() {
    QList<TDataSet*> caches;
    // Only open TSQuery datasets are gathered; the in-memory lines and interventions are not among
    // them and keep their contents.
    for (auto it = composants_.cbegin(); it != composants_.cend(); ++it)
        if (auto* ds = qobject_cast<TDataSet*>(it.value()); ds && ds->Active() && qobject_cast<TSQuery*>(ds))
            caches << ds;
    Annuler(caches);
    appels_.clear();
    numeroSaisi_.clear();
    acomptesSaisis_.clear();
    // Without this, the next change of state would include the deposits again as if they were
    // still validated.
    acomptesValides_ = false;
}
