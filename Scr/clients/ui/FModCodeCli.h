#pragma once
#include "common/ui/Form.h"

#include <optional>

class TMdClient;
class QLabel;
class QPushButton;
class TAdvEdit;
class THTMLabel;

// "Modification du code client": the new code of a client, checked and stored everywhere the
// old one stood.
class TFrmModCodeCli : public TForm {
    Q_OBJECT
public:
    TFrmModCodeCli(TMdClient& md, const QString& ancienCode, int longueurMax, QWidget* parent = nullptr);

    THTMLabel* LblTitre = nullptr;
    QLabel* LblAncienCode = nullptr;
    TAdvEdit* EdNouveauCode = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

    void BtnValiderClick();
    QString NouveauCode() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdClient* md_;
    QString ancien_;
};

// Shows the window for the client module given; the new code once stored, nothing when the
// window is cancelled.
std::optional<QString> ModifierCodeClient(TMdClient& md, const QString& ancienCode, int longueurMax);
