#pragma once
#include "companion/ui/FAjoutDataRef.h"

class QLineEdit;
class QTextEdit;
class TEditeurDesignation;

namespace sap {

class TMdEnvoyerMail;
class TToggleSwitch;

// "Envoyer mail Urssaf (erreur adresse mail client)": the mail to the URSSAF service desk about a
// registered client whose e-mail address URSSAF could not use, prepared from its template with the
// client's registration and editable before it leaves: the recipients (several separated by ";"),
// the copy to the company, the subject and the body. "ENVOYER COURRIEL" sends it and closes the
// window; a refusal or a failed send keeps the window and everything typed, to try again.
class TFrmEnvoyerMailUrssaf : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    TFrmEnvoyerMailUrssaf(const QString& cliCode, const QString& objet, const QString& typeDoc,
                          QWidget* parent = nullptr);

    QAction* ActEnvoyer = nullptr;
    QLineEdit* AdvAdresses = nullptr;
    TToggleSwitch* CbxAjoutCopie = nullptr;
    QLineEdit* EdObjet = nullptr;
    TEditeurDesignation* EditeurCorps = nullptr;
    QTextEdit* EdCorpsMail = nullptr;

    TMdEnvoyerMail& Md() { return *md_; }

    void FormShow();
    void ActEnvoyerExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString cliCode_, objet_, typeDoc_;
    TMdEnvoyerMail* md_;
    bool montre_ = false;
};

} // namespace sap
