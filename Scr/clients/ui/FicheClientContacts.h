#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/PageGrille.h"

// "Contacts": the client's contacts, created and modified in the contact dialog; the first
// contact of a titled client is the client itself.
class TPageClientContacts : public TPageGrille, public TPageFiche {
    Q_OBJECT
public:
    explicit TPageClientContacts(IFicheClient& fiche);

    void Afficher() override { ActualiserBoutons(); }
    void Entrer() override { ActualiserBoutons(); }
    QList<QWidget*> OrdreTabulation() const override;
    // The buttons by the list (after a save, a scroll or a cancel of a contact).
    void ActualiserBoutons();

private:
    void Creer();
    void Modifier();
    void Supprimer();

    TDataSource* dsContacts_;
    QPushButton* BtnCreerContact;
    QPushButton* BtnModifierContact;
    QPushButton* BtnSupprimerContact;
};
