#pragma once
#include "common/ui/Form.h"

#include <QString>

class QLabel;
class QPushButton;

// "Générer les temps de trajet et distance pour chacun de vos clients": the road distance and
// travel time from the company to every client's delivery address, or to one client's, asked of
// the map service of the user settings, the shortest route kept and written, with the run's log.
// The service is asked directly; the map's place says that no map can be shown (the program
// carries no browser engine), and the run still waits for the map's loading where a map would
// load, which spaces out the retries over the service's query limit.
class TFrmCliDistance : public TForm {
    Q_OBJECT
public:
    // codeClient: one client, or "*" for all.
    explicit TFrmCliDistance(const QString& codeClient = QStringLiteral("*"), QWidget* parent = nullptr);

    QLabel* LblClient = nullptr;
    QLabel* LblDepart = nullptr;
    QLabel* LblArrivee = nullptr;
    QLabel* LblDistance = nullptr;
    QLabel* LblTemps = nullptr;
    QLabel* LblStatut = nullptr;
    QLabel* CarteDistances = nullptr; // the map's place
    // How long "Chargement de la carte..." shows each time the map is loaded.
    int DureeChargementCarteMs = 4000;
    QPushButton* BtnValider = nullptr; // "Lancer"
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

    void BtnValiderClick();
    void BtnAnnulerClick();
    bool EnCours() const { return enCours_; }

protected:
    void reject() override;

private:
    QString code_;
    bool abandon_ = false;
    bool enCours_ = false;
};
