#pragma once
#include "platform/context/ApplicationContext.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;

// What the settings, the start-up and the main window use of the social contributions: the
// contribution profile and its defaults, the small dialogs they ask through, and the windows the
// main window opens. The contributions subsystem, built above the settings, implements it and
// registers itself at start-up (InstallerServicesCotisations). Until it is registered every
// operation does nothing: a question counts as cancelled, a code is unknown, a window does not
// open, and no rate row is touched.
//
// The operations that write go through the principal connection and run inside the caller's
// transaction when one is open: the settings save calls them between its datasets and its commit,
// so that a refused save leaves none of their work behind.

// The activity states of the settings pages: the detail boxes of the artisans' and traders' group
// (RSI), those of the liberal professions' group (CIPAV), and the company's situation.
struct EtatsActivite {
    bool biensRSI = false;
    bool servicesRSI = false;
    bool liberalRSI = false;
    bool biensCIPAV = false;
    bool liberalCIPAV = false;
    bool dom = false;
    bool profReglementee = false;
    bool ssi = false;
};

// The company's data the contribution profile is computed from, as the settings save gives it.
struct ProfilCotisations {
    int activite = -1;      // ACTIVITE
    QString cipavPrinc;     // ENT_CIPAV_PRINC: "T" when the liberal activity is the main one
    QString alsace;         // ENT_ALSACE
    QDateTime dateDebAccre; // DATE_DEB_ACCRE: the start of the ACRE aid
    QString moselle;        // ENT_MOSELLE
    QString caisse;         // ENT_CAISSE: the fund
    QString numRcs;         // NUM_RCS
    QString numRm;          // NUM_RM
    QString ssi;            // SSI
    int anneeSsi = 0;       // ANNEE_SSI
};

// The profile of a company row (ENTREPRISE, or a query of its columns) for the activity code
// given; a caller that has just chosen the fund sets `caisse` after.
ProfilCotisations ProfilCotisationsEntreprise(const TDataSet& entreprise, int activite);

// One bracket of the mileage scale as the settings window lists it (the scale list): its row
// number from 1, its bounds in km, whether its amount is a lump sum, and its amount.
struct IntervalleIK {
    int numero = 0;
    double de = 0;
    double a = 0;
    bool forfait = false;
    double montantKm = 0;
};
using BaremeIK = std::vector<IntervalleIK>;

class IServicesCotisations {
public:
    virtual ~IServicesCotisations() = default;

    // The VAT-threshold notice; true when closed with "OK" and "Ne plus afficher" ticked.
    virtual bool InfoSeuilTVA() { return false; }
    // The letter of a contribution-profile code ("A", "C" or "T"); any other code leaves the
    // letter as it is. The states play no part.
    virtual void LettreProfilActivite(int activite, QString& lettre, const EtatsActivite& etats) {
        (void)activite, (void)lettre, (void)etats;
    }
    // The contribution-profile code of a letter and the page's states; -1 when the combination is
    // not valid.
    virtual int ProfilActivite(const QString& lettre, const EtatsActivite& etats) {
        (void)lettre, (void)etats;
        return -1;
    }
    // Computes the company's contribution profile (overseas declaration dates, ACRE defaults,
    // training contribution and rate rows) and keeps the result pending: nothing is written until
    // AppliquerProfilCotisations. A later call replaces what an earlier one left pending.
    virtual void MajProfilCotisations(const ProfilCotisations& profil) { (void)profil; }
    // Writes what MajProfilCotisations left pending, in the caller's transaction; the pending work
    // is forgotten once that transaction is committed (AbandonnerProfilCotisations), and kept for
    // the next save when it is rolled back.
    virtual void AppliquerProfilCotisations() {}
    // Forgets the pending work: after the save that wrote it, or when the settings are cancelled.
    virtual void AbandonnerProfilCotisations() {}
    // The ACRE defaults of an activity (ACCRE_DEF), in the caller's transaction.
    virtual void AccreDef(int activite, const QString& cipavPrinc, const QString& caisse) {
        (void)activite, (void)cipavPrinc, (void)caisse;
    }
    // The default VAT thresholds (SEUILS_TVA_DEFAULT), in the caller's transaction.
    virtual void SeuilsTvaDefaut() {}

    // The reminder of the contributions due for a period: 0 "Règlement effectué" (also when the
    // box is closed), 1 "Rien à déclarer", 2 "Me le rappeler". Unregistered: 2, nothing recorded.
    virtual int RappelRgltCharges(const QDate& debut, const QDate& fin) {
        (void)debut, (void)fin;
        return 2;
    }
    // "Sélection de votre activité principale": the index (0 to 3) chosen; none when cancelled.
    virtual std::optional<int> SelectActivitePrinc() { return std::nullopt; }
    // The year whose pension rights are shown; none when cancelled.
    virtual std::optional<int> SelectAnneeRetraite() { return std::nullopt; }

    // The windows the main window opens; each is shown modally and freed when it closes.
    virtual void OuvrirAccre() {}          // TFrmAccre: ACRE rates, activity started before 01/01/2020
    virtual void OuvrirAccre2020() {}      // TFrmACCRE_2020: from 01/01/2020
    virtual void OuvrirContFormPro() {}    // TFrmContFormPro: the training contribution
    virtual void OuvrirDeclarationTS() {}  // TFrmDeclarationTS: payment of the tourist taxes
    virtual void OuvrirLstFacturesTS() {}  // TFrmLstFacturesTS: invoices with a tourist tax
    virtual void OuvrirMaRetraite() {}     // TFrmMaRetraite: the current row of CdsMaRetraite
    virtual void OuvrirRetraite() {}       // TFrmRetraite: the pension quarters validated
    virtual void OuvrirSelCharges() {}     // TFrmSelCharges: declarations; sets WMajTdB on a change
    virtual void OuvrirSelDeclaration() {} // TFrmSelDeclaration: tourist tax; sets WMajTdB likewise
    virtual void OuvrirSelectionChrg() {}  // TFrmSelectionChrg: "Cotisations sociales / Impôts"
    virtual void OuvrirSeuilsTVA() {}      // TFrmSeuilsTVA: the VAT thresholds
    virtual void OuvrirTaux() {}           // TFrmTaux: the yearly contribution and tax rates
    // TFrmPaiementMensuel: the contributions paid for a period.
    virtual void OuvrirPaiementMensuel(const QDate& debut, const QDate& fin) { (void)debut, (void)fin; }
    // TFrmParamIK: one row of the mileage scale, which the caller put into insert or edit; the
    // scale list is the one a new bracket must not overlap. Its save posts the row.
    virtual void OuvrirParamIK(TDataSet& qrParamIK, const BaremeIK& bareme) { (void)qrParamIK, (void)bareme; }
};

// The registered services, or the one that does nothing.
IServicesCotisations& ServicesCotisations();
// Registers the contributions' services in the application context (an empty pointer puts the
// one that does nothing back).
void InstallerServicesCotisations(std::shared_ptr<IServicesCotisations> services);
