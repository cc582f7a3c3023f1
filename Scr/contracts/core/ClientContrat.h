#pragma once
#include "sales/core/ClientSaisi.h"

#include <QHash>
#include <memory>

class TContratEdition;

// The client of a contract held in memory, seen by the client entry: a one-row record of the
// client columns and the contacts, both read from the contract when the adapter is made (their
// old values are then the contract's), written back into it by Reporter. Its contacts are
// checked before a post as a document's are (FacturesInterne::ControleContact); its look-ups are
// the sales documents' own queries.
class ClientSaisiContrat : public ClientSaisi {
public:
    explicit ClientSaisiContrat(TContratEdition& contrat);
    ~ClientSaisiContrat() override;

    TDataSet& Enregistrement() override;
    TClientDataSet& Contacts() override;
    TSQuery& Requete(const QString& nom) override;
    void FenetreContact(IFenetreDocument* fenetre) override { fenetre_ = fenetre; }
    IFenetreDocument* FenetreContact() override { return fenetre_; }

    // The client and contacts as the entry leaves them, into the contract.
    void Reporter();

private:
    TContratEdition* contrat_;
    std::unique_ptr<TClientDataSet> client_;
    std::unique_ptr<TClientDataSet> contacts_;
    QHash<QString, TSQuery*> requetes_;
    IFenetreDocument* fenetre_ = nullptr;
};
