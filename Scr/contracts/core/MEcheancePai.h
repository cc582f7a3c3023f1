#pragma once
#include "settings/core/MReference.h"

class TSQuery;
class TSDataSource;

// The controls of the schedule entry that a refused check focuses.
inline const QString kLstPeriodeEcheance = QStringLiteral("LstPeriode");
inline const QString kEdDateDebutEcheance = QStringLiteral("EdDateDebut");
inline const QString kLstTypeDepenseEcheance = QStringLiteral("LstTypeDepense");
inline const QString kEdReferenceEcheance = QStringLiteral("EdReference");
inline const QString kEdNatureEcheance = QStringLiteral("EdNature");
inline const QString kLstBanqueEcheance = QStringLiteral("LstBanque");
inline const QString kLstPaiementEcheance = QStringLiteral("LstPaiement");
inline const QString kEdMontantEcheance = QStringLiteral("EdMontant");

// The expense schedules (ECHEANCIER): a recurring expense's template, its periodicity, its start
// and optional end; the expenses that fall due are written by the start of the day's generation.
// Each change is written at once; the database gives a new schedule its ID.
class TMdEcheancePai : public TMdReference {
    Q_OBJECT
public:
    explicit TMdEcheancePai(QObject* parent = nullptr);

    TSQuery* TblEcheancier; // every schedule with its periodicity's label, newest first
    TSQuery* QrPeriodicite;
    TSQuery* QrTypePaiement;
    TSQuery* QrFournisseur;
    TSQuery* QrBanque;
    TSQuery* QrTypDepense;
    TSQuery* QrDetailEcheance; // the expenses one schedule generated (parameter ID_ECHEANCE)
    TSDataSource* DsPeriodicite;
    TSDataSource* DsTypePaiement;
    TSDataSource* DsFournisseur;
    TSDataSource* DsBanque;
    TSDataSource* DsTypDepense;
    TSDataSource* DsDetailEcheance;

    // The look-ups read again; creation: only the expense types offered for purchases.
    void OuvrirListes(bool creation);
    // The expenses of the current schedule, newest year and date first.
    void OuvrirDetail();
    Controle Controler(TDataSet& ds) override;
    void ControleAccepte(TDataSet& ds) override;
    // Whether the current schedule has generated any expense.
    bool AGenere() const;
    // Deletes the current schedule unless it has generated expenses (then says so, false); the
    // confirmation under OPE_CONF_SUPP is the window's.
    bool Supprimer();
};
