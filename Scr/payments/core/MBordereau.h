#pragma once
#include "settings/core/MReference.h"

#include <array>

class TClientDataSet;
class TSUpdateSQL;

// Component names of the slip window that a refused check focuses.
inline const QString kDtpDateRemise = QStringLiteral("DtpDateRemise");
inline const QString kCbPosteBordereau = QStringLiteral("CbPoste");

// The picture of a cheque's amount: an amount of 0 shows, and prints, nothing (a zero section of
// its own, the empty text, since an empty one would fall back on the first).
inline const QString kMontantVideSiNul = QStringLiteral("### ##0.00;-### ##0.00;''");

// The cheque slots of a slip.
inline constexpr int kNbChequesBordereau = 20;

// One cheque slot of a slip: the drawee bank, the drawer, the amount and the invoice paid.
struct ChequeBordereau {
    QString Banque;
    QString Emetteur;
    double Montant = 0;
    QString Facture;
};
// What a slip derives from its slots: the cheques counted (a slot with a bank, a drawer or an
// amount), the total of
// every amount (no rounding), and each slot's line on the bank's copy (bank - drawer) and on the
// client's copy (bank - drawer - invoice), the parts that are empty left out.
struct TotauxBordereau {
    int NbrCheque = 0;
    double MntRemise = 0;
    std::array<QString, kNbChequesBordereau> BqeEmetteur;
    std::array<QString, kNbChequesBordereau> CliEmetteur;
};
TotauxBordereau CalculerTotauxBordereau(const std::array<ChequeBordereau, kNbChequesBordereau>& cheques);

// The searches of the invoice picker of a slot, each ignored when blank.
struct RechercheFactureBordereau {
    QString Numero;    // the number contains it, as typed
    QString Client;    // the client's name contains it, whatever the case
    QString Reference; // the reference contains it, whatever the case
};
// Opens q on the invoices a cheque may pay: validated, not cancelled and with a receipt in the
// revenue book, newest first (DF_NUM, CLI_RAISOC, DF_REF, DF_DATE, DF_MONTANT, and MNT_REGLE what
// its receipts add up to), narrowed by the searches.
void RechercherFacturesBordereau(TSQuery& q, const RechercheFactureBordereau& recherche);
// The statement of those invoices before any search.
QString SqlFacturesBordereau();

// The cheque remittance slips (BORDEREAU) with their treasury post, newest first. A slip takes its
// number (ID_NEW_BORDEREAU) when it is created; posting TblBordereau is its save, one transaction, which
// writes nothing but the slip.
class TMdBordereau : public TMdReference {
    Q_OBJECT
public:
    explicit TMdBordereau(QObject* parent = nullptr);

    TSQuery* TblBordereau;
    TSUpdateSQL* UpdBordereau;
    TSQuery* QrBanque; // the posts offered on a slip
    TSDataSource* DsBanque;
    TSQuery* QrBanque2;     // every column of one post
    TSQuery* QrListeBanque; // the drawee banks offered in the slots
    TSDataSource* DsListeBanque;
    // The one-row copy of the slip the layouts print from, made by CopierBordereau.
    TClientDataSet* CdsBordereau;
    TSDataSource* DsCdsBordereau;

    // The date, then the post.
    Controle Controler(TDataSet& ds) override;
    // Deletes the current slip and writes the deletion.
    bool Supprimer();
    // The current row of TblBordereau, its post's details and derived fields included, into
    // CdsBordereau, made afresh.
    void CopierBordereau();

    // The slots of the current row.
    static std::array<ChequeBordereau, kNbChequesBordereau> Cheques(const TDataSet& ds);

private:
    void TblBordereauNewRecord(TDataSet& ds);
    void TblBordereauCalcFields(TDataSet& ds);
    void CopierPoste(TDataSet& ds);
};
