#pragma once
#include "clients/core/MClient.h"
#include "clients/ui/ControlesContact.h"
#include "common/ui/Form.h"

#include <QPointer>
#include <QVariant>
#include <map>

class QCheckBox;
class QLabel;
class QPushButton;
class TDataSource;
class TDBAdvEdit;
class TRadioGroup;
class TSDBText;

// The entry of one contact, the current row of a contact list its caller puts in insert or edit
// state: the client (code and name read on `client`), title, name, function, e-mail, the phone
// numbers with their prefixes and the invoice-recipient flag. "Enregistrer" posts the row (its
// checks keep the window open on the faulty field); "Annuler" asks, then puts a modified
// contact back as it was shown or drops a new one; "Fermer" does the same without asking.
class TFrmEntreeContact : public TForm, public IFenetreClient {
    Q_OBJECT
public:
    void MontrerControle(const QString& page, const QString& controle) override;
    // A contact being modified gets back the values it had when the dialog was shown.
    void RestaurerContact();

    TSDBText* DBTCodeClient;
    QPushButton* BtnSelClient = nullptr; // a new contact's client, when the window offers the choice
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
    // nom, titre: the window's; destinataire: the caption of the invoice-recipient box;
    // choixClient: a new contact's client is picked in the window.
    TFrmEntreeContact(const char* nom, const QString& titre, TDataSet& contacts, TDataSet& client,
                      const QString& destinataire, bool choixClient, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void reject() override;
    TDataSet& Contacts() const { return *contacts_; }

private:
    void FormShow();
    void abandonner();
    void BtnSelClientClick();

    TDataSet* contacts_;
    TDataSource* dsContact_;
    TDataSource* dsClient_;
    ControlesContact contact_;
    std::map<QString, QVariant> copie_;
    QLabel* lblSelClient_ = nullptr;
    bool fin_ = false;
};

// "Saisie / Modification d'un contact": one contact of the client on the card, the current row
// of the client module's contacts; the client's save writes it.
class TFrmSaisieContact : public TFrmEntreeContact {
    Q_OBJECT
public:
    explicit TFrmSaisieContact(TMdClient& md, QWidget* parent = nullptr);
    ~TFrmSaisieContact() override;

private:
    TMdClient* md_;
};

// The one open contact dialog (cleared when it closes).
extern QPointer<TFrmSaisieContact> FrmSaisieContact;
