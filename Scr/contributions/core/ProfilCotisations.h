#pragma once
#include "common/core/ServicesCotisations.h"
#include "contributions/core/ChangementsTaux.h"
#include "contributions/core/TauxDefaut.h"

#include <QMap>
#include <QString>
#include <functional>
#include <vector>

class TDataSet;

// The refresh of the company's contribution profile: every yearly rate row that the user did not
// force takes the defaults of the profile (PERIODES through the central module's QrPeriodes,
// CONT_FORM_PRO through QrContFormPro), and the ACRE defaults of the profile are to be written.
//
// Nothing is written by the refresh itself. The rows' edits stay in the two datasets' caches (their
// save of each post at once is held off meanwhile), and what the database must do (the ACRE
// defaults, the answers to the turnover question) is recorded. Appliquer writes both in the
// caller's transaction: first the two datasets, then the recorded steps, so that the answer stored
// for the start year is not overwritten by the cached copy of its row. The caller saves the two
// datasets with its others (its one-transaction save then puts their rows back pending if it rolls
// back) and calls Abandonner after its commit or when the user cancels.
class TProfilCotisations {
public:
    // The refresh, replacing what an earlier one left pending. The yearly turnover question may be
    // asked (MessageDlgInfoAsk), at most once. A failure of a procedure or a dataset propagates.
    void Maj(const ProfilCotisations& profil);
    // Writes the pending work in the caller's transaction; nothing when none is pending. The work
    // stays pending until Abandonner, so that a save rolled back can be done again.
    void Appliquer();
    // Forgets the pending work and drops the rows' edits still in the caches.
    void Abandonner();

    bool EnAttente() const { return enAttente_; }

private:
    // Whether the chamber fees apply to the year of the current QrPeriodes row, for a company that
    // started on debut; writes that row's VALEUR_CA. One rule for every start year from 2016 on,
    // the years still to come included: a later start owes the fees as an earlier one does.
    bool EvaluerCARealise(TDataSet& periodes, const QDate& debut);
    // Whether turnover above zero was made in that year: the receipts of the year, then the
    // answer stored (or given earlier and not yet written), then the user.
    bool DemanderCARealise(TDataSet& periodes, int annee);
    void majLigneFormation(TDataSet& contForm, const ProfilCotisations& profil);
    void majLignePeriode(TDataSet& periodes, const ProfilCotisations& profil, const DatesDom& dates);

    bool enAttente_ = false;
    // The procedures to run (ACRE defaults, training contribution of the SSI).
    std::vector<std::function<void()>> etapes_;
    // The turnover answers to store, by year (MAJ_VALEUR_CA), and those known from the refreshes
    // since the last save, which a later refresh does not ask again.
    QMap<int, int> reponses_;
    QMap<int, int> reponsesConnues_;
    // The changes of rate during each year refreshed, written with the rows.
    QMap<int, std::vector<ChangementTaux>> changements_;
    // The answer given during the current refresh: 2 not asked yet, 0 no, 1 yes.
    int WReponseCA = 2;
};
