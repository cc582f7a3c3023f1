#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TclMailAccounts;
class TDBAdvEdit;
class TMdParamMessagerie;
class TRadioGroup;
class TSDataSource;
struct EffetChoix;
struct SaisieCompte;

// "Paramétrage Messagerie": how the program mails (the desktop mail program, or its own client
// with one account), on the PARAM_MAIL row of the data module its opener gives it. A provider's
// choice applies its preset; "Enregistrer" checks the account and writes the row in one
// transaction; the passwords, held apart from the row, are stored sealed.
class TFrmAccounts : public TForm {
    Q_OBJECT
public:
    explicit TFrmAccounts(TMdParamMessagerie& md, QWidget* parent = nullptr);

    // The dialog's fields as the account takes them.
    SaisieCompte Saisie() const;

    QTabWidget* PcPages = nullptr;
    QWidget* TabGeneral = nullptr;
    QWidget* TabServeurs = nullptr;
    QWidget* TabAvance = nullptr;
    TDBAdvEdit* EdNom = nullptr;
    TDBAdvEdit* EdAdrMail = nullptr;
    TRadioGroup* RgTypeMessagerie = nullptr;
    TDBAdvEdit* EdServeurSMTP = nullptr;
    TDBAdvEdit* EdUserSMTP = nullptr;
    QLineEdit* EdPasswordSMTP = nullptr;
    QCheckBox* CbAfficherMdpSMTP = nullptr;
    QCheckBox* CbLoginSecureSMTP = nullptr;
    TDBAdvEdit* EdServeurPOP = nullptr;
    TDBAdvEdit* EdUserPOP = nullptr;
    QLineEdit* EdPasswordPOP = nullptr;
    QCheckBox* CbAfficherMdpPOP = nullptr;
    QCheckBox* CbLoginSecurePOP = nullptr;
    TDBAdvEdit* EdPortSMTP = nullptr;
    QCheckBox* CbSSLSMTP = nullptr;
    QCheckBox* CbEnvoiImmediat = nullptr;
    TDBAdvEdit* EdPortPOP = nullptr;
    QCheckBox* CbSSLPOP = nullptr;
    QCheckBox* CbCopieServeur = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void RgTypeMessagerieClick(int index);
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void appliquer(const EffetChoix& effet);
    void montrer(const QString& page, const QString& controle);
    void ecrireChamps();

    TMdParamMessagerie* md_ = nullptr;
    TSDataSource* ds_ = nullptr;
    bool ouvert_ = false;
};

// The account dialog on the account of the mail client (ParametrerCompte): when it ends with
// "Enregistrer", the fields are copied into the account (EnregistrerCompte); true then.
bool ParametrerCompte(TclMailAccounts& compte, QWidget* parent = nullptr);
