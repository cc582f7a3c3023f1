#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The invoicing of the planner's appointments ("FACTURER"), without windows: one single
// appointment (road 1), one series over a month (road 2), or every appointment of a month
// through the review rows SAP_DATA_FACT_TEMP (road 3: their preparation, then the invoices of
// the rows selected, one per client).
//
// An appointment is never invoiced twice without the user's word: every invoice, whatever its
// road, writes in its own transaction the rows of SAP_DATA_FACT_LIEN that remember what it
// invoiced, and every road looks them up before invoicing. Each invoice is numbered inside its
// transaction under the numbering's lock and dated today; its fiscal year is the open one that
// holds today.

// The texts the user is told.
inline const QString kMessageMainProgramme =
    QStringLiteral("vous devez fermer l'application de gestion avant de générer votre facture");
inline const QString kMessageAucunRendezVous = QStringLiteral(
    "Vous devez sélectionner un rendez-vous dans le planning avant de cliquer sur le bouton \"Facturer\"");
inline const QString kMessageExerciceRendezVous =
    QStringLiteral("Il n'existe pas d'exercice ouvert à la date du rendez-vous du planning, création de la "
                   "facture impossible");
inline const QString kMessageExercicePeriode =
    QStringLiteral("Il n'existe pas d'exercice ouvert à la date du rendez-vous du planning, création des "
                   "factures impossible");
inline const QString kMessageExerciceCreation =
    QStringLiteral("Il n'existe pas d'exercice ouvert à la date de création de la facture, création de la "
                   "facture impossible");
inline const QString kPrefixeErreurCreation =
    QStringLiteral("une erreur s'est produite lors de la création de la facture : ");
inline const QString kMessageDejaFacturesRevue =
    QStringLiteral("Un ou plusieurs rendez-vous ont déjà été facturés par le biais du planning, les lignes "
                   "vont apparaître dans "
                   "le tableau mais non sélectionnée par défaut");

inline const QString kQuestionRoute = QStringLiteral(
    "Voulez-vous générer la facture pour le client sélectionné dans le planning ou pour tous les "
    "rendez-vous de vos clients sur une période ?");

// The main program's executable, whose running stops the invoicing.
inline const QString kProgrammeGestion = QStringLiteral("Brevalis_ME.exe");

// The unit codes of an article (UNIT_J_H).
inline constexpr int kUniteHeures = 0;
inline constexpr int kUniteJours = 1;
inline constexpr int kUniteForfait = 2;

// One row of PLANNING.
struct RendezVous {
    QString cle; // KEY_FIELD
    QDateTime debut, fin;
    QString article, intervenant, client, sujet, recurrence;
    double tarif = 0;
};

// The quantity of an appointment or occurrence: its duration in hours by Duree (unit 0 or 1),
// from its start to its end across midnight, rounded to 2 decimals when arrondir; 0 when the end
// does not come after the start; 1 for a flat rate; 0 for any other unit.
double QuantiteRendezVous(int unite, const QDateTime& debut, const QDateTime& fin, bool arrondir);
// Whether an appointment of that unit and quantity gives an invoice line: a flat rate, or a
// duration above zero (an appointment ending before it starts is invoiced nothing).
bool QuantiteFacturable(int unite, double quantite);
inline const QString kMessageDureeRendezVous = QStringLiteral(
    "La fin du rendez-vous ne suit pas son début, veuillez corriger le rendez-vous avant de le facturer");

// The hours-and-minutes text of a duration in hours (ConvIntHH of its whole seconds).
QString TexteDuree(double heures);
// "### ##0.00;-### ##0.00;0.00".
QString TexteForfait(double quantite);

// The line's text: the article's designation (rich text, or plain text made rich) followed by an
// empty paragraph, the title and one paragraph per detail; its plain twin.
struct TexteLigne {
    QString riche, brut;
};
TexteLigne ComposerDesignation(const QString& designationArticle, const QString& titre,
                               const QStringList& details);

// The identifier of the open fiscal year that holds the date; none when the year holding it is
// closed or when no year holds it.
std::optional<int> RechercherExercice(const QDate& date);

// A month, or a span of days within one month.
struct PeriodeFacturation {
    QDate debut, fin;
};
// The occurrence belongs to the period: it starts on or after its first day and ends by the end of
// its last day (an occurrence ending at midnight after the last day belongs to it).
bool DansPeriode(const PeriodeFacturation& p, const QDateTime& debut, const QDateTime& fin);

// What was invoiced already (SAP_DATA_FACT_LIEN), read once for the clients asked.
class LiensFactures {
public:
    // Every row of the clients (all clients when empty) whose dates touch [de, a].
    void Lire(const QStringList& clients, const QDate& de, const QDate& a);
    // The invoice that took that date of service: the same service, worker and client, the same
    // start and end days and clock times (to the minute), or a period invoiced that holds it.
    std::optional<QString> FactureDate(const QString& article, const QString& intervenant,
                                       const QString& client, const QDateTime& debut,
                                       const QDateTime& fin) const;
    // The invoice that took something of that service, worker and client within the period.
    std::optional<QString> FacturePeriode(const QString& article, const QString& intervenant,
                                          const QString& client, const QDate& debut, const QDate& fin) const;

private:
    struct Lien {
        QString article, intervenant, client, facture;
        QDate jourDebut, jourFin;
        QTime heureDebut, heureFin;
        bool periode = false;
    };
    QList<Lien> liens_;
};

// The dialogs the invoicing asks through its window; unset, nothing is typed, no period chosen
// and no review shown.
struct DialoguesFacturationPlanning {
    // The first question, answered "Ce rendez-vous" (true) or "Tous les rendez-vous".
    std::function<bool(const QString& question)> ChoixRendezVous;
    std::function<QString(const QString& type)> SaisieNumFact;
    std::function<std::optional<PeriodeFacturation>()> SelectPeriodeRdV;
    // The review window on the prepared rows of the period.
    std::function<void(const PeriodeFacturation&)> Revue;
};

// "FACTURER" of the planner: the refusal while the main program runs, the missing selection (an
// appointment without key is none), the choice between this appointment and all of them, then
// the road. The period chosen on roads 2 and 3 is given back. Every outcome is told to the user.
std::optional<PeriodeFacturation> FacturerPlanning(const std::optional<RendezVous>& selection,
                                                   const DialoguesFacturationPlanning& dialogues);

// Road 1: the invoice of one single appointment; its number, nothing when none was made.
std::optional<QString> FacturerRendezVous(const RendezVous& rdv,
                                          const DialoguesFacturationPlanning& dialogues);
// Road 2: the invoice of the series' occurrences in the period; its number, nothing when none
// was made.
std::optional<QString> FacturerSerie(const RendezVous& serie, const PeriodeFacturation& periode,
                                     const DialoguesFacturationPlanning& dialogues);

// Road 3, first half: the review rows of every appointment and occurrence of the period, in one
// transaction of the principal connection; the rows found invoiced already are unselected and
// marked, and told once. False, with its message, when no open fiscal year holds today.
bool PreparerRevuePeriode(const PeriodeFacturation& periode);

// Road 3, second half ("GENERER FACTURES"): one invoice per client of the selected review rows,
// each written with its link rows in a transaction of its own, its review rows marked invoiced
// and unselected in that same transaction, so that a run stopped part-way and started again
// invoices nothing twice. The number of invoices made; nothing when the user declined. The
// message of the end is the caller's (MessageFinGeneration).
std::optional<int> GenererFacturesRevue(const DialoguesFacturationPlanning& dialogues);
QString MessageFinGeneration(int factures);

// The due date of an invoice of that date paid by the client's payment mode (CalculDateEcheance;
// the date itself without a mode).
QDate EcheanceModePaiement(const QString& modePaiement, const QDate& date);
