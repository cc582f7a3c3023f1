/*
 * Keeps the user's tasks, from the defaults of a new one to its checks, numbering and writing. A
 * number is drawn at creation and again once the checks pass; if the insert still meets a
 * duplicate key, OnUpdateError raises numeroPris_ and aborts, and Ecrire gives the task another
 * number and tries again. During that renumbering renumerotation_ makes the checks, the redraw and
 * the nested write stand aside. CocherTerminee and ChoisirStatut keep the finished flag, the
 * status and the end date in step during entry.
 */
#include "clients/core/MTodoList.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Identifiants.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/Clock.h"
#include "settings/core/ComposantsModule.h"

namespace {

// The outer joins keep a task whose priority or status has no matching row. The labels need
// aliases, as NOTES and PRIORITE both have a column PRIORITE. Tasks due at the same time follow
// their number, whose zero-filled text sorts as the number does.
const QString kSqlTaches = QStringLiteral(
    "SELECT N.ID, N.SUJET, N.LIB_NOTE, N.DATE_CREATION, N.DATE_ECHEANCE, N.DATE_FIN, N.TERMINEE, N.STATUS, "
    "N.PRIORITE, P.PRIORITE AS LIB_PRIORITE, S.STATUT AS LIB_STATUT FROM NOTES N "
    "LEFT JOIN PRIORITE P ON P.ID = N.PRIORITE LEFT JOIN STATUT S ON S.ID = N.STATUS "
    "ORDER BY N.DATE_ECHEANCE, N.ID");

// Drops the time: a task made today at 14:30 and due today at 00:00 would otherwise count as due
// before its creation.
QDate tlJour(const TField& f) {
    return f.AsDateTime().date();
}

} // namespace

QString NumeroTache(int numero) {
    return StrFillEntier(numero, 7);
}

TMdTodoList::TMdTodoList(QObject* parent)
    : TMdReference("MdTodoList", "QrNotes", kSqlTaches, "NOTES", "ID", parent) {
    QrNotes = Tbl;
    QrStatut = CreerRequete(this, "QrStatut", QStringLiteral("SELECT ID, STATUT FROM STATUT ORDER BY ID"));
    QrPriorite =
        CreerRequete(this, "QrPriorite", QStringLiteral("SELECT ID, PRIORITE FROM PRIORITE ORDER BY ID"));
    DsStatut = CreerSource(this, "DsStatut", QrStatut);
    DsPriorite = CreerSource(this, "DsPriorite", QrPriorite);
    QrNotes->OnNewRecord = [](TDataSet& ds) {
        // Provisional number: ControleAccepte replaces it when the task is posted.
        EcrireChamp(ds, "ID", NumeroTache(MdBaseFactDev->Num_Tache()));
        const QDateTime t = Clock::now();
        // Cuts the milliseconds, so 10:15:30.250 is kept as 10:15:30.
        EcrireChamp(ds, "DATE_CREATION", t.addMSecs(-t.time().msec()));
        // Left null on purpose of the check: Controler refuses the task until a due date is
        // entered.
        EcrireChamp(ds, "DATE_ECHEANCE", QVariant());
        EcrireChamp(ds, "DATE_FIN", QVariant());
        EcrireChamp(ds, "SUJET", QString());
        EcrireChamp(ds, "LIB_NOTE", QString());
        EcrireChamp(ds, "TERMINEE", QStringLiteral("F"));
        EcrireChamp(ds, "STATUS", 0);
        EcrireChamp(ds, "PRIORITE", 2);
    };
    QrNotes->AfterOpen = [](TDataSet& ds) {
        for (const char* c : {"DATE_CREATION", "DATE_ECHEANCE", "DATE_FIN"})
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    };
    QrNotes->OnUpdateError = [this](TDataSet& ds, const EDatabaseError& e, TUpdateKind genre,
                                    TUpdateAction& action) {
        // Null when the error does not come from the database engine; such an error cannot be a
        // duplicate key and takes the general path below.
        const auto* moteur = dynamic_cast<const EDBEngineError*>(&e);
        if (genre == TUpdateKind::ukInsert && moteur &&
            FbDriver::classify(*moteur) == FbDriver::FbErrorKind::DuplicateKey) {
            // Tells Ecrire why the write stopped: the abort reaches it as an EAbort, which alone
            // does not give the reason.
            numeroPris_ = true;
            action = TUpdateAction::uaAbort;
            return;
        }
        ErreurMiseAJour(e, action, ds, {QStringLiteral("ID")});
        // A skipped row would let the write end as if it had succeeded; aborting makes the failure
        // reach the caller.
        if (action == TUpdateAction::uaSkip)
            action = TUpdateAction::uaAbort;
    };
}

Controle TMdTodoList::Controler(TDataSet& ds) {
    // A task being renumbered has already passed these checks, and only its number has changed.
    if (renumerotation_)
        return std::nullopt;
    TField& echeance = ds.FieldByName(QStringLiteral("DATE_ECHEANCE"));
    TField& creation = ds.FieldByName(QStringLiteral("DATE_CREATION"));
    if (echeance.IsNull())
        return Refus(QStringLiteral("<B>La date d'échéance</B> est obligatoire"), {}, kEdDateEcheanceTache);
    // By day: a task is due at the earliest on the day it is made.
    if (tlJour(creation) > tlJour(echeance))
        return Refus(QStringLiteral("La date d'échéance doit être postérieure à la date de création"), {},
                     kEdDateEcheanceTache);
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("SUJET")), {}, kEdSujetTache))
        return c;
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("LIB_NOTE")), {}, kEdDetailTache))
        return c;
    // A finished task needs status 3 and an end date no earlier than its creation day. For an
    // unfinished task neither is looked at.
    if (ChampVrai(ds, "TERMINEE")) {
        if (ds.FieldByName(QStringLiteral("STATUS")).AsInteger() != kStatutTermine)
            return Refus(QStringLiteral("Le status doit être égal à \"Terminé\" lorsque vous cochez la case "
                                        "\"Terminé\", veuillez vérifier votre saisie"),
                         {}, kCbStatutTache);
        TField& fin = ds.FieldByName(QStringLiteral("DATE_FIN"));
        if (fin.IsNull())
            return Refus(QStringLiteral("La date de fin est obligatoire lorsque la tâche est marquée comme "
                                        "\"Terminée\""),
                         {}, kEdDateFinTache);
        if (tlJour(creation) > tlJour(fin))
            return Refus(QStringLiteral("La date de fin doit être postérieure à la date de création"), {},
                         kEdDateFinTache);
    }
    return std::nullopt;
}

void TMdTodoList::ControleAccepte(TDataSet& ds) {
    // Left out during renumbering, where Ecrire has just set the number itself and a second draw
    // would replace it.
    if (!renumerotation_ && EnCreation(ds))
        EcrireChamp(ds, "ID", NumeroTache(MdBaseFactDev->Num_Tache()));
}

void TMdTodoList::Ecrire() {
    // The Post made in the loop below comes back here; returning at once leaves the writing to the
    // loop instead of nesting another one.
    if (renumerotation_)
        return;
    // At most 21 writes: the first one, then one after each of 20 new numbers.
    for (int essai = 0;; ++essai) {
        // Cleared before each try, so that an abort with another cause is not mistaken for a
        // number already taken.
        numeroPris_ = false;
        try {
            TMdReference::Ecrire();
            return;
        } catch (const EAbort&) {
            if (!numeroPris_ || essai >= 20)
                throw;
        }
        // Another workstation wrote a task of that number meanwhile: the pending task takes the
        // next free one and is written again.
        renumerotation_ = true;
        try {
            QrNotes->Edit();
            EcrireChamp(*QrNotes, "ID", NumeroTache(MdBaseFactDev->Num_Tache()));
            QrNotes->Post();
        } catch (...) {
            // Lowered on failure too; left up, it would make later tasks skip their checks and
            // their writing.
            renumerotation_ = false;
            throw;
        }
        renumerotation_ = false;
    }
}

// Changes the row without posting it. Ticking does not fill in the end date, which Controler then
// demands.
void TMdTodoList::CocherTerminee(bool terminee) {
    TDataSet& t = *QrNotes;
    if (!EnEdition(&t))
        t.Edit();
    EcrireChamp(t, "TERMINEE", terminee ? QStringLiteral("T") : QStringLiteral("F"));
    if (terminee) {
        EcrireChamp(t, "STATUS", kStatutTermine);
        return;
    }
    // Only the finished status is taken back: 3 becomes 2, while 1 stays 1.
    if (t.FieldByName(QStringLiteral("STATUS")).AsInteger() == kStatutTermine)
        EcrireChamp(t, "STATUS", kStatutEnCours);
    EcrireChamp(t, "DATE_FIN", QVariant());
}

// The counterpart of CocherTerminee, also without a post: status 3 ticks the flag and leaves the
// end date alone, another status unticks it and clears the date.
void TMdTodoList::ChoisirStatut(int statut) {
    TDataSet& t = *QrNotes;
    if (!EnEdition(&t))
        t.Edit();
    EcrireChamp(t, "STATUS", statut);
    EcrireChamp(t, "TERMINEE", statut == kStatutTermine ? QStringLiteral("T") : QStringLiteral("F"));
    if (statut != kStatutTermine)
        EcrireChamp(t, "DATE_FIN", QVariant());
}

void TMdTodoList::Supprimer() {
    if (!QrNotes->Active() || QrNotes->IsEmpty())
        return;
    SupprimerLigne();
}
