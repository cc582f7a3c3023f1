#pragma once
#include <QDate>
#include <QString>

class TDataSet;
namespace Bdd {
struct TABLEAU_BORD_FILTRE_Sorties;
}

// The dashboard row CdsTablBord of the central data module: its figures from TABLEAU_BORD (or
// TABLEAU_BORD_ENTITE for one entity), the all-zero row, and the whole computation of a view.

// The figures of TABLEAU_BORD over [debut, fin], or of TABLEAU_BORD_ENTITE for an entity other
// than "TOUTES" (db/procedures/Cotisations.h); within a refresh (ReleveTableauBord below), those of
// a span and entity already read in it.
Bdd::TABLEAU_BORD_FILTRE_Sorties ExecTableauBord(const QDate& debut, const QDate& fin,
                                                 const QString& entite = QStringLiteral("TOUTES"));

// The cashed and refunded figures of TABLEAU_BORD over [debut, fin] and its initial turnover,
// each as the procedure gives it, the other figures 0: what the gauges and the pension quarters
// count, without the forecast documents, the book and the expenses that only the view shows.
// Within a refresh, those of a span already read in it.
Bdd::TABLEAU_BORD_FILTRE_Sorties ExecEncaisseTableauBord(const QDate& debut, const QDate& fin,
                                                         const QString& entite = QStringLiteral("TOUTES"));

// Sets the fields of the current row of ligne from the dashboard's figures (TABLEAU_BORD,
// TABLEAU_BORD_ENTITE, TABLEAU_BORD_CLIENT), each rounded to 2 decimals and the derived ones read
// from the fields already stored. Profits and losses are both stored positive: GAINS_PERTES is
// the gains less the losses.
void RemplirLigneTableauBord(TDataSet& ligne, const Bdd::TABLEAU_BORD_FILTRE_Sorties& figures);

// CdsTablBord with one row of the figures of [debut, fin] for the entity.
void AfficherSyntheseTableauBord(const QDate& debut, const QDate& fin, const QString& entite);
// CdsTablBord with one row whose every figure is 0.
void ViderTableauBord();
// Whether the database holds anything to compute: a sales document, a deposit, an expense of the
// current fiscal year or an initial turnover of the year it starts in.
bool TableauBordAlimente();

// One refresh of the dashboard: while one lives (the outermost of those nested in each other), the
// cashed and refunded amounts of a span that the gauges, the figures, the estimate and the charts
// read are read from the database once and kept in the session for the others (MOUVEMENTS_CA),
// and so are the figures of a span (ExecTableauBord); when it ends, they are dropped, so that
// nothing outside a refresh reads them.
class ReleveTableauBord {
public:
    ReleveTableauBord();
    ~ReleveTableauBord();
    ReleveTableauBord(const ReleveTableauBord&) = delete;
    ReleveTableauBord& operator=(const ReleveTableauBord&) = delete;

private:
    bool premier_ = false;
};

// The figures and the contribution estimate of a view ("M", "T", "A", "P", "E") over its span,
// for the entity; the all-zero row, and no estimate, when the database holds nothing to compute.
void CalculTableauBord(const QString& vue, const QDate& debut, const QDate& fin, const QString& entite);
