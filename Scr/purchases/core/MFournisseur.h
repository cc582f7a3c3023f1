#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// Component names of the supplier editor and of the contact window that a refused check focuses.
namespace ControlesFournisseur {
inline const QString CbCatJur = QStringLiteral("CbCatJur");
inline const QString EdRaisoc = QStringLiteral("EdRaisoc");
inline const QString EdAdr1 = QStringLiteral("EdAdr1");
inline const QString EdCP = QStringLiteral("EdCP");
inline const QString EdVille = QStringLiteral("EdVille");
inline const QString EdPrefTel = QStringLiteral("EdPrefTel");
inline const QString EdTelFixe = QStringLiteral("EdTelFixe");
inline const QString EdPrefFax = QStringLiteral("EdPrefFax");
inline const QString EdFax = QStringLiteral("EdFax");
inline const QString EdPrefPort = QStringLiteral("EdPrefPort");
inline const QString EdPort = QStringLiteral("EdPort");
inline const QString CbModePaiement = QStringLiteral("CbModePaiement");
// The contact window.
inline const QString RgCivilite = QStringLiteral("RgCivilite");
inline const QString EdInterlocuteur = QStringLiteral("EdInterlocuteur");
inline const QString EdMail = QStringLiteral("EdMail");
inline const QString EdContactPrefTel = QStringLiteral("EdContactPrefTel");
inline const QString EdContactTel = QStringLiteral("EdContactTel");
inline const QString EdContactPrefPort = QStringLiteral("EdContactPrefPort");
inline const QString EdContactPort = QStringLiteral("EdContactPort");
inline const QString CbEnvoiBdc = QStringLiteral("CbEnvoiBdc");
} // namespace ControlesFournisseur

// What the supplier list's search boxes hold; each box not blank adds its condition.
struct CriteresFournisseur {
    QString code = {};
    QString nom = {};
    QString categorie = {};
    QString codePostal = {};
    QString ville = {};
};

// The supplier file: the suppliers (FOURNISSEUR, listed with their category's label and their
// postcode and town), and of the current one its address (FOU_ADR), its telephones (FOU_TEL) and
// its contacts (CONTACT_FOURNISSEUR), all four with cached updates. Posting TblFournisseur is the
// save: the four sets in one transaction, the address first. A new supplier's code drawn from
// NUM_FOUR and taken meanwhile on another workstation is replaced by the next free one and the
// save tried again, the user told of the new code.
class TMdFournisseur : public QObject {
    Q_OBJECT
public:
    explicit TMdFournisseur(QObject* parent = nullptr);
    ~TMdFournisseur() override;

    TSQuery* TblFournisseur;
    TSQuery* TblFouAdr;     // of :FOU_CODE
    TSQuery* TblFouTel;     // of :FOU_CODE
    TSQuery* TblContactFou; // of :FOU_CODE, by name
    TSQuery* QrCatJur;      // every category but 'IMP', by code
    TSQuery* QrPays;
    TSQuery* QrTypePaiement;
    TSQuery* QrRechCP;
    TSQuery* QrListeVille;
    TSQuery* QrCodePostaux;
    TSQuery* QrRechFou; // the purchase-book entries of :FOU_CODE
    TSDataSource* DsFournisseur;
    TSDataSource* DsFouAdr;
    TSDataSource* DsFouTel;
    TSDataSource* DsContactFou;
    TSDataSource* DsCatJur;
    TSDataSource* DsPays;
    TSDataSource* DsTypePaiement;
    TSDataSource* DsListeVille;
    TSDataSource* DsCodePostaux;

    // Where a refused check takes the user: the window focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;
    // The list window's and the editor's buttons follow the current supplier and contact.
    std::function<void()> MajBoutonsFournisseurs;
    std::function<void()> MajBoutonsContacts;

    // Reopens the list on its first row under the search boxes' conditions.
    void Filtrer(const CriteresFournisseur& criteres = {});
    // The next supplier number (NUM_FOUR).
    int NumFournisseur();

    // The current supplier's address, telephones and contacts; a supplier being inserted gets
    // its new address and telephone rows, one being edited has them put into edit.
    void OuvrirFiche();
    // The supplier checks of the editor, in their order; nothing when they pass.
    Controle ControleFournisseur();
    // The same, shown: the error box, the control focused, then a silent abort.
    void ControlerFournisseur();
    // The contact checks run by the contact's post.
    Controle ControleContact(TDataSet& contact);
    // The editor's "Enregistrer": the checks, then the address, telephone and supplier rows
    // posted and the four sets written in one transaction. A failure leaves the entry as typed.
    void EnregistrerFournisseur();
    // Drops every pending change of the supplier, its address, telephones and contacts.
    void AnnulerFournisseur();
    // Deletes the current supplier with its address, telephones and contacts; false, with the
    // message shown, when a purchase-book entry uses it.
    bool Supprimer();
    // "Adresse inconnue": ticked, the address fields are emptied (the controls are the window's).
    void AdresseInconnue(bool inconnue);
    // The code of the current supplier.
    QString CodeCourant() const;

signals:
    // A new supplier's code was taken meanwhile on another workstation: saved under `nouveau`.
    void CodeFournisseurReattribue(const QString& ancien, const QString& nouveau);

private:
    void nouveauFournisseur(TDataSet& ds);
    void avantSuppression(TDataSet& ds);
    void apresPost();
    void ecrire();
    void marquerModifie();
    void changerCodeCache(const QString& nouveau);
    QString codeSuivantLibre();
    QList<TDataSet*> aEcrire() const;

    QString modele_;
    bool FEnregistrement = false;
    bool FSuppression = false;
    bool FCodeAutomatique = false;
    bool FCodePris = false;
    QStringList FCodesPris;
};
