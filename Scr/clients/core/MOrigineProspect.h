#pragma once
#include "common/core/ExportClasseur.h"
#include "settings/core/MReference.h"

#include <functional>

class TClientDataSet;

// The box of the origin and prospect entries that a refused label focuses.
inline const QString kEdLibelleRepartition = QStringLiteral("EdLibelle");

// What sets an origin list apart from a prospect list: the table and its label column, the
// client column that carries the label, the procedures, the texts and the export.
struct TDefRepartition {
    const char* module;
    const char* requete;
    const char* table;
    const char* cle;           // ORIGINE, LIBELLE
    QString libelleCle;        // the label's display label in the required-field message
    const char* colonneClient; // CLI_ORIGINE, CODE_PROSPECT
    QString msgExiste;
    QString msgUtilise;
    QString msgAucunClient;
    std::function<void()> calcul;                        // CALCUL_ORIGINE, CALCUL_PROSPECT
    std::function<QString(const QString& libelle)> supp; // SUPP_POSSIBLE of SUPP_ORIGINE, SUPP_PROSPECT
    TExportClasseur export_;
};

// The labels that clients carry (origins, prospects), each with the number of clients carrying
// it, the amount invoiced to them and the number of them invoiced (written by the database's
// recomputation), the detail of its clients, and the export of the figures to a workbook. A new
// label is entered (never a label modified) and written at once; a label clients carry is never
// deleted.
class TMdRepartition : public TMdReference {
    Q_OBJECT
public:
    TClientDataSet* CdsDetail; // CLI_CODE, CLI_RAISOC, MONTANT, FACTURES, DEVIS, BDC
    TSDataSource* DsDetail;
    TSQuery* QrTest; // the labels equal to :LIB

    // The figures of every label, recomputed by the database.
    void Recalculer();
    Controle Controler(TDataSet& ds) override;
    // Deletes the current label unless clients carry it (then says so). False when refused.
    bool Supprimer();
    // The clients of the current label with their receipts and the numbers of their invoices,
    // quotes and orders; false (the information box shown) when no client carries it.
    bool RemplirDetail();
    // The export of the figures: the workbook and its log, the title row first, one row per label
    // in list order; the list keeps its place.
    TResultatExport Exporter(const Avancement& avancement = {});
    const TDefRepartition& Definition() const { return def_; }

protected:
    TMdRepartition(TDefRepartition def, QObject* parent);

private:
    TDefRepartition def_;
};

// The origins of the clients (ORIGINE_CLIENT, TMdOrigine).
class TMdOrigine : public TMdRepartition {
    Q_OBJECT
public:
    explicit TMdOrigine(QObject* parent = nullptr);
    TSQuery* QrOrigine; // the origins by label
};

// The prospect labels (PROSPECT, TMdProspect).
class TMdProspect : public TMdRepartition {
    Q_OBJECT
public:
    explicit TMdProspect(QObject* parent = nullptr);
    TSQuery* QrProspect; // the labels by label
};
