#pragma once
#include <QString>
#include <memory>

class QWidget;

// The files attached to a business record (DOCUMENTS): the screens of clients, sales documents,
// contracts, supplier orders and the books attach a file to their current row, scan a paper
// into a PDF for it, or list its attachments, through these services. The documents' windows
// register them at start-up (InstallerServicesDocuments); until then nothing opens and the
// callers keep their buttons disabled (Disponible).

// The record kinds, as DOCUMENTS.DF_TYPE stores them.
namespace TypeRattachement {
inline constexpr int Aucun = -1; // a new row not attached yet
inline constexpr int Client = 0;
inline constexpr int Devis = 1;
inline constexpr int BonCommande = 2;
inline constexpr int Facture = 3;
inline constexpr int Fournisseur = 4;
inline constexpr int BdcFournisseur = 5;
inline constexpr int Depense = 6;
inline constexpr int Recette = 7;
inline constexpr int Autres = 8; // no record, and the credit notes of the sales documents
inline constexpr int Contrat = 30;
} // namespace TypeRattachement

// The kind a sales document's attachments take by its type: "FA" 3, "DV" 1, "BC" 2, "AV" and
// "AA" 8 (credit notes go with no record of their own), "CO" 30, anything else 0.
int TypeRattachementDocument(const QString& dfType);

// The record of an attachment as its screen gives it: the kind and the keys that identify it,
// and the names copied with it.
struct RattachementDocument {
    QString cliCode;
    QString cliRaisoc;
    QString dfNum;
    QString fouCode;
    QString fouRaisoc;
    QString refAchatRec; // the expense's AC_REF or the receipt's RC_REF
    int type = TypeRattachement::Aucun;
    int idExercice = 0;
    int idAchat = 0;
    int idRecette = 0;
};

// A client's record (kind 0).
RattachementDocument RattachementClient(const QString& cliCode, const QString& cliRaisoc);

class IServicesDocuments {
public:
    virtual ~IServicesDocuments() = default;

    virtual bool Disponible() const { return false; }
    // "Rattacher un document": a file of the disk attached to the record; true when saved.
    virtual bool Rattacher(const RattachementDocument& r, QWidget* parent) {
        (void)r, (void)parent;
        return false;
    }
    // "Scanner un document": a paper scanned into a PDF attached to the record; true when saved.
    virtual bool Numeriser(const RattachementDocument& r, QWidget* parent) {
        (void)r, (void)parent;
        return false;
    }
    // "Liste des documents rattachés" of the record.
    virtual void Visualiser(const RattachementDocument& r, QWidget* parent) { (void)r, (void)parent; }
    // Whether the record has an attachment: the screens check it before listing them.
    virtual bool ADesDocuments(const RattachementDocument& r) {
        (void)r;
        return false;
    }
};

// The registered services, or the one that does nothing.
IServicesDocuments& ServicesDocuments();
void InstallerServicesDocuments(std::shared_ptr<IServicesDocuments> services);
