#pragma once
#include "common/ui/Form.h"

#include <QString>

class QLabel;
class QPushButton;

// "Générer les temps de trajet et distance pour chacun de vos clients": the road distance and
// travel time from the company to every client's delivery address, or to one client's, asked of
// the map service of the user settings, the shortest route kept and written, with the run's log.
// No map is shown: the service is asked directly, so that nothing waits on a page to load.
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
