#pragma once
#include "common/core/ExportClasseur.h"
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>

class TSDataSource;
class TSQuery;

// The search of the loyalty lists: each text, trimmed, kept when not empty; the client code
// matched in upper case, the company name in lower case, the typed characters taken literally.
struct TRechercheFid {
    QString code, raisoc;
};

// The boxes of the forcing window that a refused value focuses.
inline const QString kEdPointsForcage = QStringLiteral("EdPoints");
inline const QString kEdPointsRestantsForcage = QStringLiteral("EdPointsRestants");

// The points left to a row whose points are forced from `acquis` (remaining `restants`) to the
// text typed: the remaining points move by the change of points, never below 0; a text that is
// not a whole number gives 0.
int PointsRestantsForces(int acquis, int restants, const QString& points);

// The loyalty rows of the clients (TMdFidClient): the clients with the points they hold (rule
// 1) or with their paid invoices (rule 2), a row counting while neither expired nor used for a
// reward; every row of one client; the forcing of a row's points, written at once; the
// recalculation of the programme by the database; and the workbook exports of the four lists.
class TMdFidClient : public QObject {
    Q_OBJECT
public:
    explicit TMdFidClient(QObject* parent = nullptr);

    // CLI_CODE, CLI_RAISOC, POINTS (the points left of the counting rows), by code.
    TSQuery* QrFidClient;
    TSDataSource* DsFidClient;
    // CLI_CODE, CLI_RAISOC, MONTANT (their amounts), NB_FACTURES (the counting rows), by code.
    TSQuery* QrFidClientFact;
    TSDataSource* DsFidClientFact;
    // Every row of :CLI_CODE, latest payment first, with cached updates (UpdFidClientDetail).
    TSQuery* QrFidClientDetail;
    TSDataSource* DsFidClientDetail;

    void OuvrirPoints(const TRechercheFid& recherche = {});
    void OuvrirFactures(const TRechercheFid& recherche = {});
    // The rows of one client; false when it has none.
    bool OuvrirDetail(const QString& codeClient);
    // The programme recomputed by the database on the program's date (INIT_FIDELITE).
    static void CalculProgramme();

    // The current detail row neither expired nor used for a reward.
    bool ForcagePossible() const;
    // The values typed in the forcing window: whole numbers from 0 to 32 767.
    static Controle ControleForcage(const QString& points, const QString& restants);
    // The current detail row takes the points given, marked forced, and is written in one
    // transaction; a failure is rolled back and goes on, the row keeping its change in the cache.
    void Forcer(int points, int restants);
    // The changes of the detail not written are dropped.
    void AnnulerForcage();

    // The workbooks of the two lists (every row, in list order) and of one client's detail (every
    // row of QrFidClientDetail), with their task logs; each list keeps its place.
    TResultatExport ExporterPoints(const Avancement& avancement = {});
    TResultatExport ExporterFactures(const Avancement& avancement = {});
    TResultatExport ExporterDetailPoints(const QString& code, const QString& raisoc,
                                         const Avancement& avancement = {});
    TResultatExport ExporterDetailFactures(const QString& code, const QString& raisoc,
                                           const Avancement& avancement = {});

private:
    void ouvrir(TSQuery& q, const QString& modele, const TRechercheFid& recherche);
};
