#pragma once
#include "common/ui/Form.h"
#include "mail/core/FenetresMessagerie.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The wait window of the transfers (caption "Veuillez patienter quelques instants"): what is
// being done, a bar from 0 to 100 and "Arrêter", which raises the stop event (Escape too). Shown
// without waiting but keeping every other window of the program from input meanwhile, so that
// "Arrêter" is the one thing the user can do while a transfer runs.
class TFrmAttEnvoiMessage : public TForm, public IAttenteMessage {
    Q_OBJECT
public:
    explicit TFrmAttEnvoiMessage(QWidget* parent = nullptr);

    void AfficherReception(int n) override;
    void AfficherEnvoi(int n) override;
    void Progression(int pourcent) override;
    void Reinitialiser() override;
    void Masquer() override;

    QLabel* lblMessage = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnArreter = nullptr;

private:
    void montrer(const QString& texte);
    void BtnArreterClick();
};
