#pragma once
#include "common/ui/Form.h"
#include "sales/ui/VarianteSaisieClient.h"

#include <memory>

class ClientSaisi;
class TMdFactures;


// "Saisir les données du client": the client of a document typed in the document itself instead
// of being chosen from the client file: the client columns of the document record and the
// document's in-memory contacts (CdsContactCli) of the module the editor passes, which keeps its
// record in edit. Nothing is written to the database: the editor's save creates the client when
// CLI_CODE names none (a new code then being drawn or typed).
//
// A first entry starts from an empty client; a later one changes what was typed. "Valider"
// checks the entry and leaves it in the record, not posted; "Annuler" (Escape) puts back
// everything the document held when the window opened, its client code and contacts included.
class TFrmAjoutClientFact : public TForm {
    Q_OBJECT
public:
    TFrmAjoutClientFact(TMdFactures& md, bool premiereSaisie, QWidget* parent = nullptr);
    TFrmAjoutClientFact(ClientSaisi& client, const VarianteSaisieClient& variante, bool premiereSaisie,
                        QWidget* parent = nullptr);
    ~TFrmAjoutClientFact() override;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnRazClientClick();
    void CbxAdrInconnueClick();
    void CbxAutreAdresseFactClick();
    void RgCiviliteClick(int index);
    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();

protected:
    void showEvent(QShowEvent* e) override;
    // The postcode and town look-ups of the fields the focus leaves.
    bool eventFilter(QObject* objet, QEvent* e) override;
    // The close box is "Annuler".
    void reject() override;

private:
    void FormShow();
    void InitialiserSaisie();
    void ActiverAdresseFact(bool actif);
    void ActiverNavigation();
    void ActiverBoutonsContact();
    void ouvrirContact();

    struct Controles;
    Controles* c_;
    std::unique_ptr<ClientSaisi> propre_; // the document's, when built on its module
    ClientSaisi* client_;
    const VarianteSaisieClient* v_;
    bool premiereSaisie_;
    bool fin_ = false;
    bool detruit_ = false;
};

// Shows the dialog on the module's document record (put in edit first); true when it was closed
// by "Valider", the typed client then in the record, still in edit and not posted.
bool AjoutClientFact(TMdFactures& md, bool premiereSaisie, QWidget* parent = nullptr);

// "Créer un nouveau client": the same entry on the client of a contract.
class TFrmAjoutClientContrat : public TFrmAjoutClientFact {
    Q_OBJECT
public:
    TFrmAjoutClientContrat(ClientSaisi& client, bool premiereSaisie, QWidget* parent = nullptr)
        : TFrmAjoutClientFact(client, kSaisieClientContrat, premiereSaisie, parent) {}
};
