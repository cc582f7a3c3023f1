#pragma once
#include "settings/core/MReference.h"

#include <optional>

class TSUpdateSQL;

// Component names of the post card that a refused check focuses.
inline const QString kEdRbaNom = QStringLiteral("EdRbaNom");
inline const QString kEdRbaLib = QStringLiteral("EdRbaLib");
inline const QString kEdRbaBanque = QStringLiteral("EdRbaBanque");
inline const QString kEdRbaGuichet = QStringLiteral("EdRbaGuichet");
inline const QString kEdRbaCompte = QStringLiteral("EdRbaCompte");
inline const QString kEdRbaCleRib = QStringLiteral("EdRbaCleRib");
inline const QString kEdPrefTel = QStringLiteral("EdPrefTel");
inline const QString kEdTel = QStringLiteral("EdTel");
inline const QString kEdPrefFax = QStringLiteral("EdPrefFax");
inline const QString kEdFax = QStringLiteral("EdFax");

// The French RIB key rule. The account number as the 11 digits of the key: its first 11
// characters read from the last, digits kept, upper-case letters turned into digits (A, J → 1;
// B, K, S → 2 … I, R, Z → 9), anything else skipped; right-aligned, zeros on the left.
QString CompteRIBEnChiffres(const QString& compte);
// The remainder modulo 97 of bank code, branch code (5 digits each), converted account and key
// (2 digits): 0 exactly when the key matches. None when a code does not write as digits (a
// negative number).
std::optional<int> CalculCleRIB(int banque, int guichet, const QString& compte, int cle);

// The treasury posts (BANQUE) by code, with the card's checks, the default post and the deletion
// guard. Posting TblBanque is the save: a post ticked as default takes the flag off the other one
// in the same transaction, and the company's default post in memory follows every save and
// deletion.
class TMdBanque : public TMdReference {
    Q_OBJECT
public:
    explicit TMdBanque(QObject* parent = nullptr);

    TSQuery* TblBanque;
    TSUpdateSQL* UpdBanque;
    TSQuery* QrCptDefaut; // the other posts flagged as default (RBA_NOM <> :RBA_NOM)
    TSUpdateSQL* UpdCptDefaut;
    TSQuery* QrTestBanque;  // a post of that code
    TSQuery* QrListeBanque; // the bank names of the card's drop-down
    TSDataSource* DsListeBanque;
    // The postcode and town look-up of the card (settings/core/ComposantsModule.h), with the data
    // sources of its two lists.
    TSQuery* QrRechCP;
    TSQuery* QrListeVille;
    TSQuery* QrCodePostaux;
    TSDataSource* DsListeVille;
    TSDataSource* DsCodePostaux;

    Controle Controler(TDataSet& ds) override;
    // Deletes the current post unless it is used (SUPP_BANQUE, then says so); false when refused.
    bool Supprimer();
    // Drops what the card changed: the pending post and the other post's flag.
    void AnnulerSaisie();

protected:
    // A post ticked as default: the other post flagged loses its flag in the cache.
    void ControleAccepte(TDataSet& ds) override;
    void Ecrire() override;

private:
    void MajBanqueDefaut();
    bool FCptDefautModifie = false;
};
