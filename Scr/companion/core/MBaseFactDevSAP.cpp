/*
 * Writes back into the database what the answers on payment requests change: the request rows, the
 * invoices they concern, the clients' identifiers and the credit notes that cancel an invoice. The
 * public functions lean on local helpers that read through named queries shared on MdBaseFactDev,
 * closed and given new parameters before each use, and write through stored procedures. Expected
 * refusals and database errors mostly end in a message box so that the caller goes on, while
 * EAbort passes through every handler to stop the caller's run. Recording a payment temporarily
 * switches the global fiscal year. A cancellation first collects all the answers, then creates the
 * credit notes in one transaction.
 */
#include "companion/core/MBaseFactDevSAP.h"

#include "common/core/AccesChamps.h"
#include "common/core/ChronologieDocuments.h"
#include "common/core/Enregistrement.h"
#include "common/core/ExerciceCloture.h"
#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Compagnon.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Montants.h"
#include "payments/core/EncaissementFacture.h"
#include "platform/data/DbTypes.h"
#include "platform/os/WorkFolder.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/NumeroDocument.h"
#include "sales/core/TransactionPrincipale.h"

#include <vector>

namespace sap {
namespace {

// Amounts are brought to cents before they are compared. In binary, 0.1 + 0.2 - 0.3 leaves about
// 5.5e-17, which would pass a "greater than 0" test; rounded, it is 0.
double sapR2(double v) {
    return arrondi(v, 2);
}

// What a transfer could not be recorded for: the reason is logged, the caller shows the box.
class ERefusVirement : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

void sapJournal(const QString& idDdePaiement, const QString& raison) {
    LogLineDate(QStringLiteral("Demande de paiement ") + idDdePaiement + QStringLiteral(" : ") + raison,
                FichierLogPaiementsUrssaf());
}

// The fiscal year holding the date, made the current one while the payment is recorded (the
// receipt is numbered and filed in it).
class ExerciceDuVirement {
public:
    // The previous year is saved in the initialiser list and the globals change only after both
    // refusals. The order matters: when a constructor throws, its destructor does not run, so a
    // global changed earlier would stay changed.
    explicit ExerciceDuVirement(const QDate& jour) : id_(WExercice), debut_(WDtDebEx), fin_(WDtFinEx) {
        TSQuery q;
        // Both bounds are inclusive, so a transfer on the first or last day of a year belongs to
        // that year. Only the first row is read: should two years overlap, the lowest ID wins.
        q.SetSQL(QStringLiteral("SELECT ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE FROM EXERCICES "
                                "WHERE DT_DEB_EX <= :JOUR AND DT_FIN_EX >= :JOUR ORDER BY ID"));
        q.ParamByName(QStringLiteral("JOUR")).SetAsDate(jour);
        q.Open();
        if (q.IsEmpty())
            throw ERefusVirement(QStringLiteral("aucun exercice ne couvre la date du virement (") +
                                 jour.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(")"));
        if (ChampVrai(q, "EX_CLOTURE"))
            throw ERefusVirement(QStringLiteral("l'exercice de la date du virement est clôturé"));
        WExercice = q.FieldByName(QStringLiteral("ID")).AsInteger();
        WDtDebEx = q.FieldByName(QStringLiteral("DT_DEB_EX")).AsDate();
        WDtFinEx = q.FieldByName(QStringLiteral("DT_FIN_EX")).AsDate();
    }
    // Runs on a normal end and on an exception alike, so a payment that fails halfway still gives
    // the user's current year back.
    ~ExerciceDuVirement() {
        WExercice = id_;
        WDtDebEx = debut_;
        WDtFinEx = fin_;
    }
    // A copy would restore the saved year a second time, possibly over a year set in the meantime.
    ExerciceDuVirement(const ExerciceDuVirement&) = delete;
    ExerciceDuVirement& operator=(const ExerciceDuVirement&) = delete;

private:
    int id_;
    QDate debut_, fin_;
};

// The treasury post the transfers land on: the default one, else the first.
QString sapPosteTresorerie() {
    TSQuery q;
    // The sort puts the rows marked 'T' first and orders by name within each group, so the first
    // row answers both cases: a default post when there is one, otherwise the first by name.
    q.SetSQL(QStringLiteral("SELECT RBA_NOM FROM BANQUE ORDER BY IIF(RBA_DEFAUT = 'T', 0, 1), RBA_NOM"));
    q.Open();
    if (q.IsEmpty())
        throw ERefusVirement(QStringLiteral("aucun poste de trésorerie n'est paramétré"));
    return TexteChamp(q, "RBA_NOM");
}

// Checks the transfer, then the invoice, then the fiscal year, then the rest due. Each refusal is
// an ERefusVirement thrown before Enregistrer is called, and its text is what sapSousErreurFacture
// logs.
void sapEnregistrerVirement(const QString& idDdePaiement, const QString& numFacture, const QDate& jour,
                            double montant) {
    if (!jour.isValid())
        throw ERefusVirement(QStringLiteral("le virement n'a pas de date"));
    // The rounded amount is tested, so 0.004 counts as no amount; a negative transfer is refused
    // here too.
    if (sapR2(montant) <= 0)
        throw ERefusVirement(QStringLiteral("le virement n'a pas de montant"));
    TSQuery f;
    // Limited to type 'FA': a number carried only by a document of another type is reported as a
    // missing invoice.
    f.SetSQL(QStringLiteral(
        "SELECT CLI_CODE, CLI_RAISOC, DF_MONTANT, DF_REGLEE, DF_ANNULEE, ENTITE_RAISOC, REM_FID "
        "FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'FA'"));
    f.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numFacture);
    f.Open();
    if (f.IsEmpty())
        throw ERefusVirement(QStringLiteral("la facture ") + numFacture + QStringLiteral(" n'existe pas"));
    if (ChampVrai(f, "DF_ANNULEE"))
        throw ERefusVirement(QStringLiteral("la facture ") + numFacture + QStringLiteral(" est annulée"));
    // Must live until the end of the function: it keeps WExercice on the transfer's year while the
    // receipt is filled in and recorded. It comes after the invoice checks, so those refusals
    // never touch the globals.
    const ExerciceDuVirement exercice(jour);
    const double total = sapR2(f.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat());
    // What is still due is the total less the amounts already settled and less Mnt_Avoir_Remb,
    // rounded again after the subtractions. With 1200.00, 300.00 and 100.00 the rest is 800.00.
    const double reste = sapR2(total - sapR2(Bdd::MNT_REGLE_AFF({.NUM_FACT = numFacture}).MONTANT) -
                               MdBaseFactDev->Mnt_Avoir_Remb(numFacture));
    const QString montantTexte = QString::number(sapR2(montant), 'f', 2);
    if (reste <= 0)
        throw ERefusVirement(QStringLiteral("la facture ") + numFacture +
                             QStringLiteral(" est déjà réglée, virement de ") + montantTexte +
                             QStringLiteral(" € non enregistré"));

    // The decision is left to DeciderEncaissement, whose questions are answered here by fixed
    // replies instead of dialogs. With a rest of 800.00, a transfer of 500.00 is taken as a
    // partial payment and leaves 300.00 due.
    MontantsEncaissement m;
    m.montant = sapR2(montant);
    m.reste = reste;
    m.aCouvrir = reste;
    QuestionsEncaissement questions;
    // Below the rest, a partial payment: the rest stays due. Above it, nothing is recorded.
    questions.ecartInferieur = [] { return kChoixPaiementPartiel; };
    // This reply leads to an empty decision, which becomes the refusal below: a transfer of 900.00
    // against a rest of 800.00 is logged with both amounts.
    questions.ecartSuperieur = [] { return kChoixCorriger; };
    questions.excedentAvoirs = [] { return false; };
    const std::optional<DecisionEncaissement> d = DeciderEncaissement(m, questions);
    if (!d)
        throw ERefusVirement(QStringLiteral("le virement de ") + montantTexte +
                             QStringLiteral(" € dépasse le reste à payer de la facture ") + numFacture +
                             QStringLiteral(" (") + QString::number(reste, 'f', 2) + QStringLiteral(" €)"));

    RecetteSaisie s;
    // Already the year of the transfer's date, not the one the user works in, because `exercice`
    // has replaced the global above.
    s.exercice = WExercice;
    s.typeDf = QStringLiteral("FA");
    s.cliCode = TexteChamp(f, "CLI_CODE");
    s.cliRaisoc = TexteChamp(f, "CLI_RAISOC");
    s.dfNum = numFacture;
    s.nature = QStringLiteral("Avance immédiate Urssaf");
    s.reference = idDdePaiement;
    s.paiement = QStringLiteral("VIR-URSSAF");
    s.banque = sapPosteTresorerie();
    s.detail = QStringLiteral("F");
    s.typeRecette = QStringLiteral("RECETTE");
    s.remFid = TexteChamp(f, "REM_FID");
    s.entite = TexteChamp(f, "ENTITE_RAISOC");
    s.date = jour;
    // The rounded amount the decision was based on, not the raw parameter, so that the receipt and
    // the decision agree to the cent.
    s.montant = m.montant;
    s.reste = reste;
    s.totalFacture = total;
    TEncaissementFacture paiement(s, ReglesAssistant{idDdePaiement});
    paiement.Enregistrer(*d, {});
}

const QString kErreurFacture =
    QStringLiteral("Une erreur s'est produite lors de la mise à jour de la facture associée à la demande de "
                   "paiement (identifiant : %1)");

// Common frame of the invoice updates. The user sees one box with the request's identifier, while
// the detailed reason goes to the log only. After a logged failure it returns normally, so the
// caller cannot tell it from a success.
template <class Travail> void sapSousErreurFacture(const QString& idDdePaiement, Travail&& travail) {
    try {
        travail();
    } catch (const EAbort&) {
        // Caught ahead of the general handler so that a deliberate stop is neither logged nor
        // shown as an error, and still ends the caller's run.
        throw;
    } catch (const ERefusVirement& e) {
        sapJournal(idDdePaiement, e.message());
        MessageDlgErreur(kErreurFacture.arg(idDdePaiement));
    } catch (const std::exception& e) {
        sapJournal(idDdePaiement, TexteRefusBase(e));
        MessageDlgErreur(kErreurFacture.arg(idDdePaiement));
    }
}

void sapMajDdePaiement(const QString& idDdePaiement, const QString& libStatut, const QString& codeRejet,
                       const QString& commRejet, const QString& factureTiers, const QString& idClient,
                       int statut, double mntVirement, const QDateTime& dateVirement,
                       const QDateTime& dateMaJ) {
    // The row is searched by invoice number, not by request identifier, because the identifier may
    // not be stored on it yet. The query stays open on that row while its key and client code are
    // read below.
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrRechDdePaiement"));
    q.Close();
    q.ParamByName(QStringLiteral("NUMFACTURECLIENT")).SetAsString(factureTiers);
    q.Open();
    q.First();
    if (q.IsEmpty())
        return;
    // An identifier made only of blanks counts as missing and is filled in; one already stored is
    // left as it is, even if the answer carries another.
    if (TexteChamp(q, "IDDEMANDEPAIEMENT").trimmed().isEmpty()) {
        // Stored before the status, on its own; a failure reaches the caller.
        const QVariantMap cle{
            {QStringLiteral("ID"), q.FieldByName(QStringLiteral("ID")).AsInteger()},
            {QStringLiteral("ORDRE"), q.FieldByName(QStringLiteral("ORDER_ID")).AsInteger()},
            {QStringLiteral("IDDP"), idDdePaiement},
            {QStringLiteral("MAJ"), dateMaJ}};
        EnTransactionSAP(
            [&] {
                // COALESCE keeps a sending date already present and takes dateMaJ only when the
                // column is null. The pair ID and ORDER_ID aims at the row just read.
                ExecuterParametree(
                    QStringLiteral("UPDATE SAP_DDE_PAIEMENT SET IDDEMANDEPAIEMENT = :IDDP, "
                                   "DATE_ENVOI_DEMANDE = COALESCE(DATE_ENVOI_DEMANDE, :MAJ) WHERE ID = "
                                   ":ID AND ORDER_ID = :ORDRE"),
                    cle);
            },
            true);
    }
    // The client code comes from the stored row; idClient is the identifier received with the
    // answer and is passed on separately.
    const QString client = TexteChamp(q, "CLI_CODE");
    try {
        EnTransactionSAP(
            [&] {
                // An invalid transfer date is sent as null. The identifier was written by a
                // separate call above, so a failure here does not undo it by itself; only a
                // rollback of an enclosing transaction would.
                Bdd::SAP_MAJ_DDE_PAIEMENT({.IDDEMANDEPAIEMENT = idDdePaiement,
                                           .STATUT = statut,
                                           .LIBELLE_STATUT = libStatut,
                                           .CODEREJET = codeRejet,
                                           .COMMENTAIREREJET = commRejet,
                                           .MNTVIREMENT = mntVirement,
                                           .DATEVIREMENT = dateVirement.isValid()
                                                               ? std::optional<Bdd::Instant>(dateVirement)
                                                               : std::nullopt,
                                           .DATEMISEAJOUR = dateMaJ,
                                           .NUMFACTURETIERS = factureTiers,
                                           .IDCLIENT = idClient,
                                           .CODECLIENT = client});
            },
            true);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        MessageDlgErreur(
            QStringLiteral("Une erreur s'est produite lors de la mise à jour de la demande de paiement, "
                           "identifiant : ") +
            idDdePaiement + QStringLiteral(" facture N° : ") + factureTiers);
    }
}

// --- the cancellation of a request's invoice by credit notes

// One credit note to make: the procedure that makes it, the document it credits, its date, its
// fiscal year and its number as asked (typed, or left to the transaction).
struct AvoirAnnulation {
    // Chosen while the questions are asked, then matched to a stored procedure by the switch in
    // sapCreerAvoirs. A new value needs its case there, otherwise a number would be assigned and
    // no credit note written.
    enum Procedure { AvoirFacture, AnnulFacture, AvoirAcomptePaye, AvoirAcompteNonPaye } procedure;
    // sapDemanderAvoir fills this structure by position, so the order of the fields must follow
    // that initialiser.
    QString document;
    QDate date;
    int exercice = 0;
    NumeroNouveau numero;
};

const QString kDateAvoirAnterieure = QStringLiteral(
    "La date de l'avoir ne peut être antérieure à la date de la facture, création de l'avoir impossible");

// A dialog left: nothing is written for this invoice, and the user is told so.
class EAnnulationAbandonnee {};

QString sapJour(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The credit note's date and number, its fiscal year found and open; `auPlusTot`, the date of
// the document it credits, which it may not precede.
AvoirAnnulation sapDemanderAvoir(AvoirAnnulation::Procedure procedure, const QString& document,
                                 const QString& type, const QDate& auPlusTot) {
    const DialoguesAnnulation& dialogues = DialoguesAnnulationFenetres();
    // A dialog that nobody registered is treated as one the user left. Calling an empty
    // std::function would throw std::bad_function_call instead.
    const std::optional<QDate> date =
        dialogues.SelectDateFact ? dialogues.SelectDateFact(type) : std::nullopt;
    // Leaving the dialog drops the whole cancellation, including credit notes already answered
    // for, since Maj_Facture_Annulation catches this outside the collection of all of them.
    if (!date || !date->isValid())
        throw EAnnulationAbandonnee();
    // The same day is accepted: for a document of 15/03, a credit note of 15/03 passes and one of
    // 14/03 is refused. When the document has no valid date, the check does not apply.
    if (auPlusTot.isValid() && *date < auPlusTot) {
        MessageDlgErreur(kDateAvoirAnterieure);
        throw EAbort();
    }
    TSQuery& ex = MdBaseFactDev->Requete(QStringLiteral("QrRechExerciceSAP"));
    ex.Close();
    // The query takes the date under two parameter names, and both must receive the same value.
    ex.ParamByName(QStringLiteral("DATE_FACT_1")).SetAsDate(*date);
    ex.ParamByName(QStringLiteral("DATE_FACT_2")).SetAsDate(*date);
    ex.Open();
    if (ex.IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Il n'existe pas d'exercice pour à la date de la création de l'avoir, "
                           "votre avoir d'annulation ne peut pas être créé."));
        throw EAbort();
    }
    AvoirAnnulation a{procedure, document, *date, ex.FieldByName(QStringLiteral("ID")).AsInteger(), {}};
    // Checked before the number is asked, so the user does not type one for a credit note that a
    // closed year forbids.
    RefuserSiExerciceCloture(a.exercice, a.date);
    // This gathers only the numbering request. The final number is assigned later by
    // AttribuerNumero, under the lock, so time spent in the dialogs holds no number.
    const std::optional<NumeroNouveau> numero = DemanderNumero(
        [&](const QString& t) { return dialogues.SaisieNumFact ? dialogues.SaisieNumFact(t) : QString(); },
        type, a.date);
    if (!numero)
        throw EAnnulationAbandonnee();
    a.numero = *numero;
    return a;
}

// The deposits of the unpaid invoice still to credit, each told and asked in the list's order.
void sapAvoirsAcomptes(const QString& cliCode, const QString& facture, std::vector<AvoirAnnulation>& avoirs) {
    TSQuery& acomptes = MdBaseFactDev->Requete(QStringLiteral("QrRechAcomptePaye"));
    acomptes.Close();
    acomptes.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(facture);
    acomptes.Open();
    struct Acompte {
        QString numero;
        QDate date;
        bool paye, annule;
    };
    // The rows are copied before the loop, which opens dialogs and another query, so the loop no
    // longer depends on this cursor.
    std::vector<Acompte> liste;
    // Any DF_REGLEE other than "F" counts as paid, so a partly paid deposit takes the paid branch.
    // The invoice itself is judged differently in Maj_Facture_Annulation, where a partial payment
    // stops the cancellation.
    for (acomptes.First(); !acomptes.Eof(); acomptes.Next())
        liste.push_back(
            {TexteChamp(acomptes, "DF_NUM"), acomptes.FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate(),
             TexteChamp(acomptes, "DF_REGLEE") != QLatin1String("F"), ChampVrai(acomptes, "DF_ANNULEE")});
    TSQuery& credits = MdBaseFactDev->Requete(QStringLiteral("QrRechFactAA"));
    for (const Acompte& ac : liste) {
        // The two kinds of deposit are recognised as already credited in different ways: a paid
        // one by a row in QrRechFactAA, an unpaid one by its DF_ANNULEE flag.
        if (ac.paye) {
            credits.Close();
            credits.ParamByName(QStringLiteral("DF_NUM")).SetAsString(ac.numero);
            credits.Open();
            if (!credits.IsEmpty())
                continue; // its credit note is made already
            MessageDlgInfo(
                QStringLiteral("Un acompte N° ") + ac.numero + QStringLiteral(" en date du ") +
                sapJour(ac.date) +
                QStringLiteral(" réglé existe sur cette facture, un avoir d'acompte va être créé "));
            avoirs.push_back(sapDemanderAvoir(AvoirAnnulation::AvoirAcomptePaye, ac.numero,
                                              QStringLiteral("AA"), ac.date));
        } else if (!ac.annule) {
            MessageDlgInfo(
                QStringLiteral("Un acompte N°") + ac.numero + QStringLiteral(" en date du ") +
                sapJour(ac.date) +
                QStringLiteral(" rattaché à cette facture n'a pas été réglé, un avoir d'acompte va "
                               "être créé pour cet acompte"));
            avoirs.push_back(sapDemanderAvoir(AvoirAnnulation::AvoirAcompteNonPaye, ac.numero,
                                              QStringLiteral("AA"), ac.date));
        }
    }
}

// Every credit note in one transaction, their numbers taken one after the other under the
// numbering's lock, each in the chronological order of its numbering.
void sapCreerAvoirs(const std::vector<AvoirAnnulation>& avoirs) {
    EnUneTransaction([&] {
        // The lock comes before the first number is assigned. If it is not obtained, the exception
        // leaves the transaction with nothing created.
        if (!VerrouillerNumerotation())
            throw EDatabaseError(kNumerotationOccupee);
        // Declared outside the loop so that one list serves all the numbers assigned in this run.
        QStringList pris;
        for (const AvoirAnnulation& a : avoirs) {
            const QString numero = AttribuerNumero(a.numero, pris);
            // Only a computed number is checked against the dates here; a typed one skips the
            // test. A conflict on the last credit note also undoes those created before it in this
            // transaction.
            if (a.numero.saisi.isEmpty())
                if (const auto conflit = ConflitChronologique(numero, a.date))
                    throw EDatabaseError(MessageConflitChronologie(a.numero.type, numero, a.date, *conflit));
            // The procedures take an instant, so the day is passed at midnight.
            const Bdd::Instant date = QDateTime(a.date, QTime(0, 0));
            switch (a.procedure) {
            case AvoirAnnulation::AvoirFacture:
                Bdd::AVOIR_FACT(
                    {.NUM_FACT = a.document, .NUM_AVOIR = numero, .EXERCICE = a.exercice, .DATE_FACT = date});
                break;
            case AvoirAnnulation::AnnulFacture:
                Bdd::ANNUL_FACT(
                    {.NUM_FACT = a.document, .NUM_AVOIR = numero, .EXERCICE = a.exercice, .DATE_FACT = date});
                break;
            case AvoirAnnulation::AvoirAcomptePaye:
                Bdd::AVOIR_FACT_AC(
                    {.NUM_FACT = a.document, .NUM_AVOIR = numero, .EXERCICE = a.exercice, .DATE_FACT = date});
                break;
            case AvoirAnnulation::AvoirAcompteNonPaye:
                Bdd::AVOIR_FACT_AA(
                    {.NUM_FACT = a.document, .NUM_AVOIR = numero, .EXERCICE = a.exercice, .DATE_FACT = date});
                break;
            }
        }
    });
}

} // namespace

DialoguesAnnulation& DialoguesAnnulationFenetres() {
    // One instance for the whole program, returned by reference so that the windows can fill it in
    // and sapDemanderAvoir can read it. Until then both functions are empty, and a cancellation
    // that reaches a dialog is abandoned.
    static DialoguesAnnulation dialogues;
    return dialogues;
}

void Maj_Facture_Annulation(const QString& idDemandePaiement) {
    TSQuery& dp = MdBaseFactDev->Requete(QStringLiteral("QrDdePaiement"));
    dp.Close();
    dp.ParamByName(QStringLiteral("IDDEMANDEPAIEMENT")).SetAsString(idDemandePaiement);
    dp.Open();
    if (dp.IsEmpty())
        return;
    const QString numero = TexteChamp(dp, "NUMFACTURECLIENT");
    TSQuery& f = MdBaseFactDev->Requete(QStringLiteral("TblFacturesSAP"));
    f.Close();
    f.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    f.Open();
    // Only an explicit "F" lets the cancellation go on; an empty flag stops it just as a cancelled
    // invoice does.
    if (f.IsEmpty() || TexteChamp(f, "DF_ANNULEE") != QLatin1String("F"))
        return;
    const QString reglee = TexteChamp(f, "DF_REGLEE");
    const QString cliCode = TexteChamp(f, "CLI_CODE");
    const QDate dateFacture = f.FieldByName(QStringLiteral("DF_DATE")).AsDate();
    std::vector<AvoirAnnulation> avoirs;
    try {
        // "T" leads to one total credit note and "F" to the deposits and then the invoice. Every
        // other value returns without a message.
        if (reglee == QLatin1String("T")) {
            if (!MessageDlgInfoAsk(
                    QStringLiteral("La Facture N°") + numero + QStringLiteral(" a été réglée en totalité"),
                    QStringLiteral("Confirmez-vous la création d'un avoir total pour cette facture ?")))
                return;
            avoirs.push_back(
                sapDemanderAvoir(AvoirAnnulation::AvoirFacture, numero, QStringLiteral("AV"), dateFacture));
        } else if (reglee == QLatin1String("F")) {
            if (!MessageDlgInfoAsk(
                    QStringLiteral("La Facture N°") + numero + QStringLiteral(" n'a pas été réglé"),
                    QStringLiteral("Confirmez-vous la création d'un avoir pour annuler cette facture ?")))
                return;
            // The order of this list is the order of creation. With one paid and one unpaid
            // deposit, listed in that order, it holds AvoirAcomptePaye, AvoirAcompteNonPaye, then
            // AnnulFacture, which also decides the order in which the numbers are assigned.
            sapAvoirsAcomptes(cliCode, numero, avoirs);
            avoirs.push_back(
                sapDemanderAvoir(AvoirAnnulation::AnnulFacture, numero, QStringLiteral("AV"), dateFacture));
        } else {
            return; // partly paid: what was received stays on the invoice
        }
    } catch (const EAnnulationAbandonnee&) {
        MessageDlgInfo(QStringLiteral("Annulation de la facture N°") + numero +
                       QStringLiteral(" abandonnée : aucun avoir n'a été créé"));
        // A plain return, unlike the EAbort of a refused date: giving up on this invoice does not
        // stop the caller's run.
        return;
    }
    try {
        sapCreerAvoirs(avoirs);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite lors de l'annulation de la facture N°") +
                         numero + QStringLiteral(", aucun avoir n'a été créé : ") + TexteRefusBase(e));
        // The reason has just been shown, so the failure goes on as a silent abort and the caller
        // does not continue as if the invoice had been cancelled.
        throw EAbort();
    }
}

QString FichierLogPaiementsUrssaf() {
    return WorkFolder::file(QStringLiteral("log_paiements_urssaf.log"));
}

void MAJ_Facture_Payee(const QString& idDdePaiement, const QDateTime& dateVirement, double mntVirement) {
    sapSousErreurFacture(idDdePaiement, [&] {
        // The procedure's result turns the request into an invoice number and tells whether the
        // transfer is already there; the receipt itself is made by sapEnregistrerVirement.
        const auto r = Bdd::SAP_MAJ_FACTURE_PAYEE(
            {.IDDEMANDEPAIEMENT = idDdePaiement,
             .DATEVIREMENT =
                 dateVirement.isValid() ? std::optional<Bdd::Instant>(dateVirement) : std::nullopt,
             .MNTVIREMENT = mntVirement});
        if (r.DF_NUM.isEmpty())
            throw ERefusVirement(QStringLiteral("aucune facture ne porte cette demande"));
        // Makes a repeated answer harmless: without this test, a partial transfer of 300.00
        // received twice on an invoice of 800.00 could be recorded twice, as the rest would still
        // allow it.
        if (r.DEJA_PAYEE == QLatin1String("T"))
            return; // this transfer is on the invoice already
        // An invalid date and time gives an invalid date here, which sapEnregistrerVirement
        // refuses with its own reason.
        sapEnregistrerVirement(idDdePaiement, r.DF_NUM, dateVirement.date(), mntVirement);
    });
}

void MAJ_Facture_Validation(const QString& idDdePaiement) {
    sapSousErreurFacture(idDdePaiement, [&] {
        EnTransactionSAP([&] { Bdd::SAP_MAJ_FACTURE_VALIDATION({.IDDEMANDEPAIEMENT = idDdePaiement}); },
                         true);
    });
}

void MAJ_Dde_Paiement(const QString& idDdePaiement, const QString& libStatut, const QString& codeRejet,
                      const QString& commRejet, const QString& factureTiers, const QString& idClient,
                      int statut, double mntVirement, const QDateTime& dateVirement,
                      const QDateTime& dateMaJ) {
    sapMajDdePaiement(idDdePaiement, libStatut, codeRejet, commRejet, factureTiers, idClient, statut,
                      mntVirement, dateVirement, dateMaJ);
}

void MAJ_Dde_Paiement_Facture(const QString& idDdePaiement, const QString& libStatut,
                              const QString& codeRejet, const QString& commRejet, const QString& factureTiers,
                              const QString& idClient, int statut, double mntVirement,
                              const QDateTime& dateVirement, const QDateTime& dateMaJ) {
    // Same work as MAJ_Dde_Paiement, so a change of behaviour for both belongs in
    // sapMajDdePaiement.
    sapMajDdePaiement(idDdePaiement, libStatut, codeRejet, commRejet, factureTiers, idClient, statut,
                      mntVirement, dateVirement, dateMaJ);
}

void EnTransactionSAP(const std::function<void()>& travail, bool uneInstruction) {
    TSDataBase& db = MdBaseFactDev->DbFactDev();
    if (!db.InTransaction()) {
        EnTransactionPrincipale(travail);
        return;
    }
    // The flag is a promise by the caller. With two statements in travail, a failure of the second
    // would leave the first pending in the outer transaction, which could then commit it.
    if (uneInstruction) {
        travail();
        return;
    }
    // The counter gives nested calls different names: with SP_SAP_1 around SP_SAP_2, going back to
    // the first also undoes the work of the second.
    static int numero = 0;
    const QString nom = QStringLiteral("SP_SAP_%1").arg(++numero);
    // Set before the try block: if the savepoint cannot be created, there is nothing to go back
    // to.
    ExecuterParametree(QStringLiteral("SAVEPOINT ") + nom, {});
    try {
        // The handler catches everything, EAbort included, so a deliberate stop also undoes the
        // partial work before it goes on.
        travail();
    } catch (...) {
        try {
            ExecuterParametree(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nom, {});
        } catch (const std::exception&) {
            // the first failure is the one the caller must see
        }
        // Rethrows the exception of travail, even when the rollback to the savepoint has itself
        // failed and been swallowed.
        throw;
    }
    // Only drops the savepoint. The changes remain pending until the outer transaction commits,
    // and are lost if it rolls back.
    ExecuterParametree(QStringLiteral("RELEASE SAVEPOINT ") + nom, {});
}

QString RechercheLibStatutDemandeDP(int statut) {
    return Bdd::SAP_RECH_LIB_STATUT_DP({.STATUT_DEMANDE = statut}).LIBELLE_STATUT;
}

int ID_SAP_RETOUR(const QString& codeClient) {
    return Bdd::ID_SAP_INSCLI_RETOUR({.CLI_CODE = codeClient}).ID;
}

int ID_SAP_DP_RETOUR(const QString& codeClient) {
    return Bdd::ID_SAP_DP_RETOUR({.CLI_CODE = codeClient}).ID;
}

bool Maj_DP_Client(const QString& codeClient, const QString& numFactureTiers,
                   const QString& idDemandePaiement, const QString& libStatutDemande,
                   const QString& statutDemande, const QDateTime& dateEnvoiDP) {
    try {
        EnTransactionSAP(
            [&] {
                // Most arguments are strings, and this function's parameters come in another order
                // than the procedure's; naming the fields keeps the invoice number and the request
                // identifier from being swapped unnoticed.
                Bdd::MAJ_CLI_SAP_DEMANDE_PAIEMENT({.CLI_CODE = codeClient,
                                                   .ID_DP = idDemandePaiement,
                                                   .DF_NUM = numFactureTiers,
                                                   .STATUT_DEMANDE = statutDemande,
                                                   .DATE_ENVOI_DP = dateEnvoiDP,
                                                   .LIB_STATUT_DEMANDE = libStatutDemande});
            },
            true);
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MessageDlgErreur(
            QStringLiteral("Une erreur s'est produite lors de la mise à jour de la demande de paiement : ") +
            TexteRefusBase(e));
        // The box has been shown already, so false only tells the caller not to count the request
        // as stored. An EAbort leaves as an exception and never becomes false.
        return false;
    }
}

bool Maj_ID_Client_URSSAF(const QString& codeClient, const QString& idClient) {
    try {
        // A single statement, so it can join a transaction already under way without a savepoint:
        // if it fails, the earlier work of that transaction stays intact and the caller gets
        // false.
        EnTransactionSAP(
            [&] { Bdd::MAJ_CLI_SAP_IDENTIFIANT({.CLI_CODE = codeClient, .ID_CLIENT_URSSAF = idClient}); },
            true);
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MessageDlgErreur(
            QStringLiteral(
                "Une erreur s'est produite lors de la mise à jour de l'identifiant de votre client : ") +
            TexteRefusBase(e));
        return false;
    }
}

} // namespace sap
