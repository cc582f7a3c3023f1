#pragma once
#include "common/core/ExportClasseur.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;

// The progress window of a long export, shown without modality while the rows are written: a
// title, a bar from 0 to 100 and "Nombre de lignes du fichier traitées" LblAvancement "/" LblTotal.
// Callers create it, set its labels, call Progress, update the counters and the bar as they go,
// and free it at the end whatever happens.
class TFrmAttenteExportProduit : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAttenteExportProduit(QWidget* parent = nullptr);

    QLabel* LblTitre = nullptr;
    QLabel* LblLibelle = nullptr; // "Nombre de lignes du fichier traitées"
    QLabel* LblAvancement = nullptr;
    QLabel* LblTotal = nullptr;
    QProgressBar* PbAvancement = nullptr;

    // Resets the bar and shows the window.
    void Progress();
    // Sets the bar (0 to 100), repaints the window and lets the message queue run.
    void StepProgress(int position);
    // Bar maximum 100, position 0, the queue run.
    void SetupProgress();
    // The two counters, formatted "### ##0;### ##0;0".
    void Compteurs(int faits, int total);

protected:
    TFrmAttenteExportProduit(const QString& titre, const QString& libelle, QWidget* parent);
};

// The same window for the margin calculator's export: "Traitement de l'export Calcul Tarifs",
// "Nombre de tarifs traités".
class TFrmAttenteExportCalculTarif : public TFrmAttenteExportProduit {
    Q_OBJECT
public:
    explicit TFrmAttenteExportCalculTarif(QWidget* parent = nullptr);
};

// The same window for the origins' export: "Traitement de l'export des origines clients".
class TFrmAttenteExportOrigine : public TFrmAttenteExportProduit {
    Q_OBJECT
public:
    explicit TFrmAttenteExportOrigine(QWidget* parent = nullptr);
};

// The same window for the prospects' export: "Traitement de l'export  des prospects".
class TFrmAttenteExportProspect : public TFrmAttenteExportProduit {
    Q_OBJECT
public:
    explicit TFrmAttenteExportProspect(QWidget* parent = nullptr);
};

// An export as the user runs it: the progress window shown while `travail` writes its rows (the
// counters and the bar follow it, a list of one row or none full at once), then the question to
// read the task log in the result window titled `titreResultat`; the progress window is freed
// in every case and an error goes on to the caller.
using TravailExport = std::function<TResultatExport(const Avancement& avancement)>;
TResultatExport ExporterAvecAttente(std::unique_ptr<TFrmAttenteExportProduit> attente,
                                    const TravailExport& travail, const QString& titreResultat,
                                    QWidget* parent);
