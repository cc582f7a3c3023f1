#pragma once
#include "common/ui/Form.h"
#include "companion/core/urssaf/MajComptesClients.h"

class QLabel;
class QProgressBar;

namespace sap {

// The progress window of a refresh of the clients' account states (the registered clients'
// window and the main window's start-up): borderless, 640 × 154, centred, "Obtention des
// informations sur le statut de mes clients...", the count of the clients done out of the whole
// and a bar in whole percents. Shown without modality; the run lets the windows repaint between
// two clients.
class TFrmAttenteAICI : public TForm, public IAttenteComptes {
    Q_OBJECT
public:
    explicit TFrmAttenteAICI(QWidget* parent = nullptr);

    QLabel* LblTitre = nullptr;
    QLabel* LblAvancement = nullptr;
    QLabel* LblTotal = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // SetupProgress, then the window shown.
    void Progress(int total) override;
    // The bar at 0 out of 100 (it works in percents: the count plays no part).
    void SetupProgress(int total);
    void StepProgress(int position) override;
    void Avancement(const QString& traites, const QString& total) override;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace sap
