#pragma once
#include "clients/core/MClient.h"
#include "clients/ui/ControlesContact.h"
#include "common/ui/Form.h"

#include <QPointer>
#include <QVariant>
#include <map>

class QCheckBox;
class QPushButton;
class TDataSource;
class TDBAdvEdit;
class TRadioGroup;
class TSDBText;

// "Saisie / Modification d'un contact": one contact of the client on the card, the current row
// of the client module's contacts, which the card puts in insert or edit state before opening the
// dialog. "Enregistrer" posts the row (its checks keep the dialog open on the faulty field); the
// client's save writes it.
class TFrmSaisieContact : public TForm, public IFenetreClient {
    Q_OBJECT
public:
    explicit TFrmSaisieContact(TMdClient& md, QWidget* parent = nullptr);
    ~TFrmSaisieContact() override;

    void MontrerControle(const QString& page, const QString& controle) override;
    // A contact being modified gets back the values it had when the dialog was shown.
    void RestaurerContact();

    TSDBText* DBTCodeClient;
    TSDBText* DBTRaisoc;
    TRadioGroup* RgCivilite;
    TDBAdvEdit* EdInterlocuteur;
    TDBAdvEdit* EdFonction;
    TDBAdvEdit* EdMail;
    TDBAdvEdit* EdPrefTel;
    TDBAdvEdit* EdTel;
    TDBAdvEdit* EdFax;
    TDBAdvEdit* EdPrefPort;
    TDBAdvEdit* EdPort;
    QCheckBox* CbEnvoiFact;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;

public slots:
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void FormShow();
    void abandonner();

    TMdClient* md_;
    TDataSource* dsContact_;
    TDataSource* dsClient_;
    ControlesContact contact_;
    std::map<QString, QVariant> copie_;
    bool fin_ = false;
};

// The one open contact dialog (cleared when it closes).
extern QPointer<TFrmSaisieContact> FrmSaisieContact;
