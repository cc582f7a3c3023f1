#pragma once
#include "common/core/ServicesDocuments.h"

#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// The components of the attachment windows that refused checks focus.
inline const QString kEdTypeDoc = QStringLiteral("EdTypeDoc");
inline const QString kEdNomDoc = QStringLiteral("EdNomDoc");
inline const QString kBtnRepPDF = QStringLiteral("BtnRepPDF");
inline const QString kEdNomFic = QStringLiteral("EdNomFic");
inline const QString kEdRattachement = QStringLiteral("EdRattachement");
inline const QString kRgRatt = QStringLiteral("RgRatt");

// The items of the record choice "Rattachement document", in order.
namespace ItemRattachement {
inline constexpr int Client = 0;
inline constexpr int Devis = 1;
inline constexpr int BonCommande = 2;
inline constexpr int Facture = 3;
inline constexpr int Fournisseur = 4;
inline constexpr int BdcFournisseur = 5;
inline constexpr int Depense = 6;
inline constexpr int Recette = 7;
inline constexpr int Autres = 8;
} // namespace ItemRattachement
// The column the record entry edits for an item; empty for "Autres" (no entry).
QString ColonneRattachement(int item);
// The caption of the record entry for an item.
QString LibelleRattachement(int item);

// What every data module of attachments has: its DOCUMENTS rows with cached updates (written by
// UpdDocuments, rows found by ID), the document types of its type combos, and the save and the
// deletion of a row, each in one transaction.
class TMdDocumentsBase : public QObject {
    Q_OBJECT
public:
    TSQuery* QrDocuments;
    TSDataSource* DsDocuments;
    TSQuery* QrTypePDF; // DIF_LIB of the document types
    TSDataSource* DsTypePDF;

    // Where a refused check takes the user: the window focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;
    // After a move or a cancel in the rows: the window's button states.
    std::function<void()> EtatBoutons;

    void OuvrirTypes();
    // The required fields in order, each with the control a refusal focuses: "La zone "COL" n'a pas
    // été renseignée" in the error box, the control focused, then the silent abort.
    void ChampsRequis(std::initializer_list<std::pair<const char*, QString>> champs);
    // The row being entered written in one transaction (a new row takes its ID first), then the
    // rows read again on it. A failure rolls back and raises with every change still pending.
    void Enregistrer();
    // Drops the pending entry (and every change not written).
    void AnnulerSaisie();
    // Deletes the current row in one transaction, then reads the rows again; the folder and the
    // file of the row deleted, for the question about the file.
    struct FichierSupprime {
        QString chemin;
        QString fichier;
    };
    FichierSupprime SupprimerCourant();

protected:
    TMdDocumentsBase(const char* nom, const QString& sqlDocuments, QObject* parent);
    // Refused check: the message, the control focused, then the silent abort.
    [[noreturn]] void Refuser(const QString& message, const QString& controle) const;
};

// TMdDocuments (MDocuments): every attachment, for the list of all attachments and the windows
// that attach a file, to the caller's record or to one the user chooses (and scan one).
class TMdDocuments : public TMdDocumentsBase {
    Q_OBJECT
public:
    explicit TMdDocuments(QObject* parent = nullptr);

    TSQuery* QrRechClient;
    TSQuery* QrRechDevBdCFact;
    TSQuery* QrRechFouBbc;
    TSQuery* QrRechFournisseur;
    TSQuery* QrRechAchat;
    TSQuery* QrRechRecette;
    TSQuery* QrParamScan; // DPI, INTENT and SCAN_AREA, the scanning window's defaults

    // Reads every attachment again, from the first.
    void Ouvrir();
    void OuvrirParamScan();
    // A new row attached to the caller's record (inserted; nothing written yet).
    void NouveauRattachement(const RattachementDocument& r);
    // The file chosen: its folder into CHEMIN, its name into FICHIER.
    void ChoisirFichier(const QString& fichier);
    // The record item chosen: the keys of any other cleared.
    void ChoisirItem(int item);
    // The attachment check of the record chosen (item -1: none) on the row being entered; on
    // success the row's kind and keys are those of the item. scan: the wording of the scanning
    // window ("la facture rattaché").
    void ControlerRattachement(int item, bool scan);
};

// Fills the row being entered from the caller's record (the kind and every key as given).
void RemplirRattachement(TDataSet& ds, const RattachementDocument& r);
