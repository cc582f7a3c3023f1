#pragma once
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// The figures of the companion's dashboard ("Tableau de bord de mon activité avance immédiate"):
// its key figures of the month and the year (SAP_TDB) and the immediate advance's turnover of the
// last thirteen months beside the same months one year earlier. It writes nothing.
namespace sap {

// The ranges of the key figures for a day: its month, its year and the month before (December of
// the year before in January).
struct PeriodesTableauDeBord {
    QDate debutMois, finMois, debutAnnee, finAnnee, debutMoisPrec, finMoisPrec;
};
PeriodesTableauDeBord PeriodesDuJour(const QDate& jour);

// The outputs of SAP_TDB and the two shares the window shows; a share is none when it would
// divide by zero (no client, no invoice).
struct ChiffresTableauDeBord {
    int nbDdePaiement = 0, nbDdePaiementMois = 0, nbDdeAttVal = 0, nbDdePayee = 0, nbDdeRejetee = 0,
        nbDdeIntegree = 0, nbDdeValidee = 0;
    int clientsInscrits = 0, clientsInscritsMois = 0, clients = 0;
    double caMensuel = 0, caMensuelEvo = 0, caAnnuel = 0;
    int factures = 0, facturesTransmisesMois = 0, facturesTransmisesTotal = 0;
    std::optional<double> pourcInscrits() const;
    std::optional<double> pourcTransmises() const;
};

// One bar pair of the chart: its month "MM/YY" (MOISANNEE) and its first two characters (MOIS),
// the turnover of that month and of the same month a year earlier, each rounded to the cent.
struct MoisSuiviAnnuel {
    int ordre = 0;
    QString mois, moisAnnee;
    QDate debut, fin;               // the month
    QDate debutAnPasse, finAnPasse; // the same days one year earlier
    double mntCa = 0, mntCaMoins1 = 0;
};
// The thirteen months that end with the day's, from the same month of the year before; their
// turnovers not read yet.
QList<MoisSuiviAnnuel> MoisDuSuiviAnnuel(const QDate& jour);

class TMdTableauDeBord : public QObject {
    Q_OBJECT
public:
    explicit TMdTableauDeBord(QObject* parent = nullptr);

    // SAP_TDB on the day's ranges.
    ChiffresTableauDeBord ChiffresCles(const QDate& jour);
    // The thirteen months with their turnovers, read in one query grouped by month.
    QList<MoisSuiviAnnuel> SuiviAnnuel(const QDate& jour);
    // The same, month by month through SAP_TDB_2 (26 calls): the turnover of one range.
    QList<MoisSuiviAnnuel> SuiviAnnuelParMois(const QDate& jour);
    static double TableauBord(const QDate& debut, const QDate& fin);
};

// The texts of the labels: counts "### ##0;-### ##0;-", euros "### ##0.00 €;-### ##0.00 €;- €",
// percents "### ##0.00 %;-### ##0.00 %;- %" ("-", "- €" or "- %" for zero, and a share that
// cannot be computed).
QString TexteNombreTdb(int n);
QString TexteEurosTdb(double montant);
QString TextePourcentTdb(std::optional<double> pourcent);

} // namespace sap
