#pragma once
#include "companion/ui/FAjoutDataRef.h"

#include <QDateTime>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TRadioGroup;

class TGrillePlanning;

namespace sap {

// "Exporter le planning": the planner's own picture ("Planning", Planning.pdf, of the grid it is
// opened on), or the list
// ("Liste") of a month or an ISO week of a year, of every client or one, of every worker or one,
// with or without the clients' details, by period or by client, as a PDF in the work folder that
// opens once written. It stays open after each PDF.
class TFrmExporterPlanning : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    explicit TFrmExporterPlanning(TGrillePlanning& grille, QWidget* parent = nullptr);

    TRadioGroup* RgChoix = nullptr;
    QComboBox* EdAnnee = nullptr;
    QComboBox* EdMoisSem = nullptr;
    QComboBox* EdNumMoisSem = nullptr;
    QComboBox* EdSelClient = nullptr;
    QPushButton* BtnAideClient = nullptr;
    QLineEdit* EdCliRaisoc = nullptr;
    QLabel* LblIntervenant = nullptr;
    QComboBox* EdSelIntervenant = nullptr;
    QComboBox* EdFormat = nullptr;
    QRadioButton* RbPeriode = nullptr;
    QRadioButton* RbClient = nullptr;

    // The moment that names the list's file; now unless a test sets it.
    std::function<QDateTime()> Maintenant;
    // The PDF written last (empty when none).
    QString DernierFichier;

    void RgChoixClick();
    void EdMoisSemChange();
    void EdSelClientChange();
    void BtnAideClientClick();
    // "GENERER PDF".
    void ActSauvegarderExecute() override;

private:
    bool verifier();
    QString client_; // the code of the client chosen
    QStringList intervenants_;
    TGrillePlanning& grille_;
};

// Registers the export's opener (kOuvreurExportPlanning, on the planner's grid).
void InstallerExportPlanning();
inline const QString kOuvreurExportPlanning = QStringLiteral("TFrmExporterPlanning");

} // namespace sap
