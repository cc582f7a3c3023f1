#pragma once
#include "common/ui/Form.h"
#include "sales/core/ContexteDocument.h"

#include <QPointer>
#include <memory>

class ClientSaisi;
class TMdFactures;
struct VarianteSaisieClient;

// "Ajouter contact client": one contact of the client typed in a document, the current row of
// the module's CdsContactCli, which the client entry has put in insert or edit. "Enregistrer"
// posts it (its checks keep the window open on the faulty field), "Annuler" (Escape) asks and
// drops the change, "Fermer" leaves the row as it is.
class TFrmAjoutContactClientFact : public TForm, public IFenetreDocument {
    Q_OBJECT
public:
    explicit TFrmAjoutContactClientFact(TMdFactures& md, QWidget* parent = nullptr);
    // The contact of a client typed elsewhere (a contract's: "Ajout contact client").
    TFrmAjoutContactClientFact(ClientSaisi& client, const VarianteSaisieClient& variante,
                               QWidget* parent = nullptr);
    ~TFrmAjoutContactClientFact() override;

    void MontrerControle(const QString& controle) override;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Controles;
    Controles* c_;
    std::unique_ptr<ClientSaisi> propre_;
    ClientSaisi* client_;
};

// "Ajout contact client": the same window on a contact of a contract's client.
class TFrmAjoutContactClientContrat : public TFrmAjoutContactClientFact {
    Q_OBJECT
public:
    explicit TFrmAjoutContactClientContrat(ClientSaisi& client, QWidget* parent = nullptr);
};

// The one open contact window (null while closed).
extern QPointer<TFrmAjoutContactClientFact> FrmAjoutContactClientFact;

// Shows the contact window on the current contact; the window's modal result.
int SaisieContactClientFact(TMdFactures& md, QWidget* parent = nullptr);
int SaisieContactClientFact(ClientSaisi& client, QWidget* parent, const VarianteSaisieClient& variante);
