#pragma once
#include "clients/ui/FSaisieContact.h"
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>

class ActionsListe;
class QListWidget;
class QPushButton;
class QTableView;
class QTimer;
class TAdvEdit;
class TMDContactClient;
class TRadioGroup;
class TSQuery;

// "Liste des contacts clients": the contacts of every client, searched by client code, company
// name, contact name and numbers, among the active, inactive or all clients; their entry, a mail
// to one contact, and the contact export.
class TFrmContactClient : public TForm {
    Q_OBJECT
public:
    explicit TFrmContactClient(QWidget* parent = nullptr);
    ~TFrmContactClient() override;
    TMDContactClient* Module() const { return md_; }

    TAdvEdit* EdRechCode = nullptr;
    TAdvEdit* EdRechRaisoc = nullptr;
    TAdvEdit* EdRechNom = nullptr;
    TAdvEdit* EdRechTel = nullptr;
    TAdvEdit* EdRechFax = nullptr;
    TAdvEdit* EdRechPort = nullptr;
    TRadioGroup* RgActif = nullptr;
    QTableView* GrdContacts = nullptr;
    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnMailing = nullptr;
    QPushButton* BtnExporter = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

    void Filtrer();
    void EtatBoutons();
    void BtnCreerClick();
    void BtnModifierClick();
    void BtnSupprimerClick();
    void BtnMailingClick();
    void BtnExporterClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMDContactClient* md_;
    ActionsListe* actions_ = nullptr;
    bool ouvert_ = false;
};

// "Ajout / Modification contact client": a contact of the contact list, its client picked in
// the window when it is new.
class TFrmAjoutModContactClient : public TFrmEntreeContact {
    Q_OBJECT
public:
    explicit TFrmAjoutModContactClient(TMDContactClient& md, QWidget* parent = nullptr);
    ~TFrmAjoutModContactClient() override;

private:
    TMDContactClient* md_;
};

// The contacts of one client, one item each (name, phone numbers, e-mail), from a contact list
// with display texts (kSqlContactsAffiches) the caller has opened.
class TFrmDetailContactNote1 : public TForm {
    Q_OBJECT
public:
    explicit TFrmDetailContactNote1(TSQuery& contacts, QWidget* parent = nullptr);

    QListWidget* LstContacts = nullptr;
};

// A new contact of one client in its own contact module (the note entry's "Ajouter contact").
void AjouterContactClient(const QString& codeClient, QWidget* parent);
