#pragma once
#include <QString>

class IFenetreDocument;
class TClientDataSet;
class TDataSet;
class TMdFactures;
class TSQuery;

// A client typed by hand into a record that holds a copy of it (a sales document, a contract),
// seen by the client entry whatever that record is: the record with its client columns (CLI_CODE,
// COD_CIV, CIVILITE, CLI_RAISOC, the main address CLI_ADR1 … CLI_PAYS, CLI_ADR_FACT and the billing
// address CLI_ADR1_FACT … CLI_PAYS_FACT), read and written by column name; the in-memory contacts,
// with their checks before a post and their new-row defaults; the look-ups of the client
// references (QrCatJur, QrPays, QrRechCP2, QrRechContactCli). A field's old value (OldAsString)
// is its stored value, the one the postcode and town look-ups compare with.
class ClientSaisi {
public:
    virtual ~ClientSaisi() = default;
    virtual TDataSet& Enregistrement() = 0;
    virtual TClientDataSet& Contacts() = 0;
    virtual TSQuery& Requete(const QString& nom) = 0;
    // The contact window open on the current contact, where a refused contact sends the focus.
    virtual void FenetreContact(IFenetreDocument* fenetre) = 0;
    virtual IFenetreDocument* FenetreContact() = 0;
};

// The client of a sales document: TblFactures and CdsContactCli of its module.
class ClientSaisiDocument : public ClientSaisi {
public:
    explicit ClientSaisiDocument(TMdFactures& md) : md_(&md) {}
    TDataSet& Enregistrement() override;
    TClientDataSet& Contacts() override;
    TSQuery& Requete(const QString& nom) override;
    void FenetreContact(IFenetreDocument* fenetre) override;
    IFenetreDocument* FenetreContact() override;

private:
    TMdFactures* md_;
};
