#include "companion/core/MTableauDeBordSAP.h"

#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/core/UStdDate.h"
#include "db/procedures/Compagnon.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbTypes.h"

#include <QHash>

namespace sap {
namespace {

Bdd::Instant tdbInstant(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

QDate tdbFinMois(const QDate& debut) {
    return QDate(debut.year(), debut.month(), NbrJoursDansMois(debut.month(), debut.year()));
}

// The same day one year earlier: the 29th of February of a leap year is the 28th of the year
// before, and the 28th of February the 29th when the year before is a leap one.
QDate tdbAnPasse(const QDate& d) {
    int jour = d.day();
    if (AnneeBissextile(d.year()) && d.month() == 2 && jour > 28)
        jour = 28;
    else if (AnneeBissextile(d.year() - 1) && d.month() == 2 && jour == 28)
        jour = 29;
    return QDate(d.year() - 1, d.month(), jour);
}

double tdbPart(int n, int sur) {
    return arrondi(double(n) / double(sur) * 100.0, 2);
}

} // namespace

PeriodesTableauDeBord PeriodesDuJour(const QDate& jour) {
    PeriodesTableauDeBord p;
    p.debutMois = QDate(jour.year(), jour.month(), 1);
    p.finMois = tdbFinMois(p.debutMois);
    p.debutAnnee = QDate(jour.year(), 1, 1);
    p.finAnnee = QDate(jour.year(), 12, 31);
    p.debutMoisPrec = p.debutMois.addMonths(-1);
    p.finMoisPrec = tdbFinMois(p.debutMoisPrec);
    return p;
}

std::optional<double> ChiffresTableauDeBord::pourcInscrits() const {
    if (clients == 0)
        return std::nullopt;
    return tdbPart(clientsInscrits, clients);
}

std::optional<double> ChiffresTableauDeBord::pourcTransmises() const {
    if (factures == 0)
        return std::nullopt;
    return tdbPart(facturesTransmisesTotal, factures);
}

QList<MoisSuiviAnnuel> MoisDuSuiviAnnuel(const QDate& jour) {
    QList<MoisSuiviAnnuel> mois;
    const QDate premier = QDate(jour.year() - 1, jour.month(), 1);
    for (int i = 0; i <= 12; ++i) {
        MoisSuiviAnnuel m;
        m.ordre = i;
        m.debut = premier.addMonths(i);
        m.fin = tdbFinMois(m.debut);
        m.moisAnnee = m.debut.toString(QStringLiteral("MM/yy"));
        m.mois = m.moisAnnee.left(2);
        m.debutAnPasse = tdbAnPasse(m.debut);
        m.finAnPasse = tdbAnPasse(m.fin);
        mois.append(m);
    }
    return mois;
}

TMdTableauDeBord::TMdTableauDeBord(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdTableauDeBord"));
}

ChiffresTableauDeBord TMdTableauDeBord::ChiffresCles(const QDate& jour) {
    const PeriodesTableauDeBord p = PeriodesDuJour(jour);
    const auto r = Bdd::SAP_TDB({.DATE_DEB = tdbInstant(p.debutMois),
                                 .DATE_FIN = tdbInstant(p.finMois),
                                 .DATE_DEB_ANNEE = tdbInstant(p.debutAnnee),
                                 .DATE_FIN_ANNEE = tdbInstant(p.finAnnee),
                                 .DATE_DEB_MOIS_PREC = tdbInstant(p.debutMoisPrec),
                                 .DATE_FIN_MOIS_PREC = tdbInstant(p.finMoisPrec)});
    ChiffresTableauDeBord c;
    c.nbDdePaiement = r.NB_DDE_PAIEMENT;
    c.nbDdePaiementMois = r.NB_DDE_PAIEMENT_MOIS;
    c.nbDdeAttVal = r.NB_DDE_ATTVAL;
    c.nbDdePayee = r.NB_DDE_PAYEE;
    c.nbDdeRejetee = r.NB_DDE_REJETEE;
    c.nbDdeIntegree = r.NB_DDE_INTEGREE;
    c.nbDdeValidee = r.NB_DDE_VALIDEE;
    c.clientsInscrits = r.CLIENTS_INSCRITS;
    c.clientsInscritsMois = r.CLIENTS_INSCRITS_MOIS;
    c.clients = r.CLIENTS;
    c.caMensuel = r.CA_MENSUEL;
    c.caMensuelEvo = r.CA_MENSUEL_EVO;
    c.caAnnuel = r.CA_ANNUEL;
    c.factures = r.FACTURES;
    c.facturesTransmisesMois = r.FACTURES_TRANSMISES_MOIS;
    c.facturesTransmisesTotal = r.FACTURES_TRANSMISES_TOTAL;
    return c;
}

QList<MoisSuiviAnnuel> TMdTableauDeBord::SuiviAnnuel(const QDate& jour) {
    QList<MoisSuiviAnnuel> mois = MoisDuSuiviAnnuel(jour);
    // Every range is a whole month: the twenty-five months from the first one a year earlier, each
    // summed once by the database.
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT EXTRACT(YEAR FROM D.DATEVIREMENT) AS ANNEE, EXTRACT(MONTH FROM D.DATEVIREMENT) AS MOIS, "
        "SUM(D.MNTVIREMENT) AS MNT_CA FROM SAP_DDE_PAIEMENT D WHERE D.STATUTDEMANDE = 70 AND "
        "D.DATEVIREMENT >= :DEBUT AND D.DATEVIREMENT < :FIN GROUP BY 1, 2"));
    q.ParamByName(QStringLiteral("DEBUT")).SetAsDateTime(QDateTime(mois.first().debutAnPasse, QTime(0, 0)));
    q.ParamByName(QStringLiteral("FIN")).SetAsDateTime(QDateTime(mois.last().fin.addDays(1), QTime(0, 0)));
    q.Open();
    QHash<int, double> parMois;
    for (q.First(); !q.Eof(); q.Next())
        parMois.insert(q.FieldByName(QStringLiteral("ANNEE")).AsInteger() * 100 +
                           q.FieldByName(QStringLiteral("MOIS")).AsInteger(),
                       q.FieldByName(QStringLiteral("MNT_CA")).AsFloat());
    const auto somme = [&](const QDate& d) { return arrondi(parMois.value(d.year() * 100 + d.month()), 2); };
    for (MoisSuiviAnnuel& m : mois) {
        m.mntCa = somme(m.debut);
        m.mntCaMoins1 = somme(m.debutAnPasse);
    }
    return mois;
}

QList<MoisSuiviAnnuel> TMdTableauDeBord::SuiviAnnuelParMois(const QDate& jour) {
    QList<MoisSuiviAnnuel> mois = MoisDuSuiviAnnuel(jour);
    for (MoisSuiviAnnuel& m : mois) {
        m.mntCa = arrondi(TableauBord(m.debut, m.fin), 2);
        m.mntCaMoins1 = arrondi(TableauBord(m.debutAnPasse, m.finAnPasse), 2);
    }
    return mois;
}

double TMdTableauDeBord::TableauBord(const QDate& debut, const QDate& fin) {
    return Bdd::SAP_TDB_2({.DATE_DEB = tdbInstant(debut), .DATE_FIN = tdbInstant(fin)}).MNT_CA;
}

QString TexteNombreTdb(int n) {
    return core::formatFloat(QStringLiteral("### ##0;-### ##0;-"), n);
}

QString TexteEurosTdb(double montant) {
    return core::formatFloat(QStringLiteral("### ##0.00 €;-### ##0.00 €;- €"), montant);
}

QString TextePourcentTdb(std::optional<double> pourcent) {
    return core::formatFloat(QStringLiteral("### ##0.00 %;-### ##0.00 %;- %"), pourcent.value_or(0));
}

} // namespace sap
