#include "companion/core/planning/ExportPlanning.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UPaiCom1.h"
#include "common/core/UStdDate.h"
#include "companion/core/planning/Recurrence.h"
#include "db/procedures/Compagnon.h"
#include "platform/data/DbValues.h"
#include "sales/core/CommandesListe.h"

#include <QHash>
#include <cmath>

namespace {

PeriodeExportPlanning epPeriode(const QDate& debut, const QDate& fin) {
    PeriodeExportPlanning p{debut, fin, {}};
    for (QDate lundi = debut.addDays(1 - debut.dayOfWeek()); lundi <= fin; lundi = lundi.addDays(7))
        p.lundis << lundi;
    return p;
}

// A slot of a day: its start, end, client and service.
struct CleCreneau {
    QDate jour;
    QTime debut, fin;
    QString client, article;
    bool operator==(const CleCreneau&) const = default;
};
size_t qHash(const CleCreneau& c, size_t seed = 0) {
    return qHashMulti(seed, c.jour, c.debut, c.fin, c.client, c.article);
}

int epSecondes(const QTime& t) {
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

} // namespace

std::optional<PeriodeExportPlanning> PeriodeMoisExport(int annee, int mois) {
    if (mois < 1 || mois > 12)
        return std::nullopt;
    const QDate debut(annee, mois, 1);
    return epPeriode(debut, QDate(annee, mois, NbrJoursDansMois(mois, annee)));
}

std::optional<PeriodeExportPlanning> PeriodeSemaineExport(int annee, int semaine) {
    QDate lundi, dimanche;
    if (!NumeroSemaineInverse(semaine, annee, lundi, dimanche))
        return std::nullopt;
    return epPeriode(lundi, lundi.addDays(6));
}

QString AdresseExportPlanning(const QString& adr1, const QString& adr2, const QString& lieuDit,
                              const QString& bp, const QString& cp, const QString& ville) {
    QString a = adr1.trimmed();
    for (const QString& p : {adr2, lieuDit, bp})
        if (!p.trimmed().isEmpty())
            a += u' ' + p.trimmed();
    return QStringLiteral(" - ") + a + u' ' + cp.trimmed() + u' ' + ville.trimmed();
}

int PreparerExportPlanning(const ChoixExportPlanning& choix) {
    EnUneTransaction([] { Bdd::SAP_SUPP_DATA_PLAN_EXPORT(); });
    const PeriodeExportPlanning& p = choix.periode;
    if (p.lundis.isEmpty())
        return 0;

    TSQuery intervenants;
    intervenants.SetSQL(QStringLiteral("SELECT INT_CODE FROM INTERVENANT") +
                        (choix.intervenant.isEmpty()
                             ? QString()
                             : QStringLiteral(" WHERE INT_CODE = CAST(:I AS VARCHAR(7))")) +
                        QStringLiteral(" ORDER BY INT_CODE"));
    if (!choix.intervenant.isEmpty())
        intervenants.ParamByName(QStringLiteral("I")).SetAsString(choix.intervenant);
    intervenants.Open();
    QStringList codes;
    for (intervenants.First(); !intervenants.Eof(); intervenants.Next())
        codes << TexteChamp(intervenants, "INT_CODE");
    intervenants.Close();

    // The appointments of a worker that may fall in the period: the series started before its end,
    // the single ones starting within it; the client's only when one is chosen.
    const QString client =
        choix.client.isEmpty() ? QString() : QStringLiteral(" AND CLI_CODE = CAST(:C AS VARCHAR(7))");
    TSQuery rdv;
    rdv.SetSQL(
        QStringLiteral("SELECT KEY_FIELD, STARTTIME, ENDTIME, RECURRENCY, CLI_CODE, ART_CODE FROM PLANNING "
                       "WHERE INT_CODE = CAST(:I AS VARCHAR(7)) AND STARTTIME < :FIN AND "
                       "COALESCE(RECURRENCY, '') <> ''") +
        client +
        QStringLiteral(" UNION ALL SELECT KEY_FIELD, STARTTIME, ENDTIME, RECURRENCY, CLI_CODE, ART_CODE FROM "
                       "PLANNING WHERE INT_CODE = CAST(:I AS VARCHAR(7)) AND STARTTIME >= :DEBUT AND "
                       "STARTTIME < :FIN AND COALESCE(RECURRENCY, '') = ''") +
        client + QStringLiteral(" ORDER BY 5, 2, 1"));
    const QDateTime de = WallClock(p.debut), a = WallClock(p.fin.addDays(1));
    int jours = 0;
    int bloc = 0;
    for (const QString& code : std::as_const(codes)) {
        rdv.Close();
        rdv.ParamByName(QStringLiteral("I")).SetAsString(code);
        rdv.ParamByName(QStringLiteral("DEBUT")).SetAsDateTime(de);
        rdv.ParamByName(QStringLiteral("FIN")).SetAsDateTime(a);
        if (!choix.client.isEmpty())
            rdv.ParamByName(QStringLiteral("C")).SetAsString(choix.client);
        rdv.Open();
        // the worker's days and slots, in the order the appointments give them
        QList<QDate> joursTrouves;
        QList<CleCreneau> creneauxTrouves;
        QHash<CleCreneau, double> durees;
        for (rdv.First(); !rdv.Eof(); rdv.Next()) {
            if (TexteChamp(rdv, "KEY_FIELD").isEmpty())
                continue;
            const QDateTime debut = ToWallClock(rdv.FieldByName(QStringLiteral("STARTTIME")).Value());
            const QDateTime fin = ToWallClock(rdv.FieldByName(QStringLiteral("ENDTIME")).Value());
            const QString cli = TexteChamp(rdv, "CLI_CODE"), article = TexteChamp(rdv, "ART_CODE");
            for (const Occurrence& o : OccurrencesSerie(debut, fin, TexteChamp(rdv, "RECURRENCY"), de, a)) {
                const QDate jd = o.debut.date(), jf = o.fin.date();
                const QDate lundi = jd.addDays(1 - jd.dayOfWeek());
                if (jd < std::max(p.debut, lundi) || jf > std::min(p.fin, lundi.addDays(6)))
                    continue;
                const CleCreneau cle{jf, o.debut.time(), o.fin.time(), cli, article};
                if (!durees.contains(cle))
                    creneauxTrouves << cle;
                durees[cle] += Duree(epSecondes(o.debut.time()), epSecondes(o.fin.time()));
                if (!joursTrouves.contains(jf))
                    joursTrouves << jf;
            }
        }
        // a worker without an appointment in the period is left out
        if (creneauxTrouves.isEmpty())
            continue;
        ++bloc;
        // The work rows of a worker written together: each commit waits for the disk.
        EnUneTransaction([&] {
            ExecuterParametree(
                QStringLiteral("INSERT INTO SAP_PLANNING_INTERVENANT (INT_CODE, ID_PLAN, KEY_FIELD) "
                               "VALUES (:I, :B, '')"),
                {{QStringLiteral("I"), code}, {QStringLiteral("B"), bloc}});
            for (const QDate& lundi : p.lundis)
                ExecuterParametree(QStringLiteral("INSERT INTO SAP_PLANNING_SEMAINES (ID_PLAN, NUM_SEMAINE, "
                                                  "DATE_DEBUT_SEM, DATE_FIN_SEM) VALUES (:B, :S, :D, :F)"),
                                   {{QStringLiteral("B"), bloc},
                                    {QStringLiteral("S"), NumeroSemaine(lundi)},
                                    {QStringLiteral("D"), lundi},
                                    {QStringLiteral("F"), lundi.addDays(6)}});
            for (const QDate& jour : std::as_const(joursTrouves))
                ExecuterParametree(QStringLiteral("INSERT INTO SAP_PLANNING_DATES (ID_PLAN, NUM_SEMAINE, "
                                                  "DATE_SEMAINE) VALUES (:B, :S, :D)"),
                                   {{QStringLiteral("B"), bloc},
                                    {QStringLiteral("S"), NumeroSemaine(jour)},
                                    {QStringLiteral("D"), jour}});
            for (const CleCreneau& cle : std::as_const(creneauxTrouves)) {
                const double duree = durees.value(cle);
                ExecuterParametree(
                    QStringLiteral(
                        "INSERT INTO SAP_PLANNING_DETAIL_DATES (ID_PLAN, NUM_SEMAINE, DATE_PRESTATION, "
                        "HEURE_DEBUT_PRESTATION, HEURE_FIN_PRESTATION, CLI_CODE, ART_CODE, DUREE, "
                        "TEMPS_PASSE) VALUES (:B, :S, :D, :HD, :HF, :C, :A, :DU, :T)"),
                    {{QStringLiteral("B"), bloc},
                     {QStringLiteral("S"), NumeroSemaine(cle.jour)},
                     {QStringLiteral("D"), cle.jour},
                     {QStringLiteral("HD"), cle.debut},
                     {QStringLiteral("HF"), cle.fin},
                     {QStringLiteral("C"), cle.client},
                     {QStringLiteral("A"), cle.article},
                     {QStringLiteral("DU"), duree},
                     {QStringLiteral("T"), ConvIntHH(qint64(std::floor(duree * 3600 + 1e-6)))}});
            }
        });
        jours += int(joursTrouves.size());
    }
    rdv.Close();
    return jours;
}
