#pragma once
#include "companion/ui/FAjoutDataRef.h"

class QLabel;
class QLineEdit;

namespace sap {

class TMdParametrage;
class TToggleSwitch;

// "Paramétrage": the user's own client id and client secret of the URSSAF service-provider API
// and the three options of the immediate advance's screens; "TESTER MA CONNEXION" asks the token
// service with what is typed (enabled once the URSSAF client is there), "MODELES MAILS" opens the
// mail templates. The secret typed is sealed at once and never shown back: its field stays empty,
// saying only that one is stored, and a field left empty keeps the stored one.
class TFrmParametrageSAP : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    explicit TFrmParametrageSAP(QWidget* parent = nullptr);

    QAction* ActTester = nullptr;
    QAction* ActModeleMail = nullptr;
    QLabel* LblClientId = nullptr;
    QLabel* LblClientSecret = nullptr;
    QLineEdit* EdClientId = nullptr;
    QLineEdit* EdClientSecret = nullptr;
    TToggleSwitch* CbxConnexionUrssaf = nullptr;
    TToggleSwitch* CbxAutoriser = nullptr;
    TToggleSwitch* CbxMAJAuto = nullptr;
    TToggleSwitch* CbxCompteKO = nullptr;

    TMdParametrage& Md() { return *md_; }

    void FormShow();
    void ActSauvegarderExecute() override;
    // "FERMER" with something not saved asks "Voulez-vous enregistrer votre saisie ?" first.
    void ActFermerExecute() override;
    void ActAnnulerExecute();
    void ActTesterExecute();
    void ActModeleMailExecute();
    void CbxConnexionUrssafChangeState(bool on);
    // The side menu opened or closed, the window wider or narrower by its width.
    void imgMenuClick() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void libelles(bool connexion);
    void afficherSecret();
    void focaliser(const QString& controle);
    TMdParametrage* md_;
    bool montre_ = false;
};

} // namespace sap
