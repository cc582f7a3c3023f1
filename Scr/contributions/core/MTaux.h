#pragma once
#include "contributions/core/MTableAnnuelle.h"

#include <optional>

// The activity groups of the yearly rate table: which rates a company's rows carry and which
// edit form and checks they get.
enum class GroupeActiviteTaux {
    Aucun,
    BiensMetro,
    BiensServicesMetro,
    ServicesMetro,
    DomBiens,
    DomBiensServices,
    DomServices,
    CipavBiens,
    CipavBiensServices,
    CipavServices,
};
GroupeActiviteTaux GroupeActivite(int activite);
// The rows carry goods rates, services rates (both for the goods-and-services groups).
bool GroupeAvecBiens(GroupeActiviteTaux g);
bool GroupeAvecServices(GroupeActiviteTaux g);

// The yearly rate table PERIODES: its rows newest first, the defaults of a year from the yearly
// figures (ChargerTauxDefaut), the new year, the checks before a save, and the save, which writes
// the changes of rate during the year (PERIODES_CHANGEMENT) in the row's transaction: those of
// the figures for a row whose rates are not forced, none for a forced row or a deleted one.
class TMdTaux : public TMdTableAnnuelle {
    Q_OBJECT
public:
    explicit TMdTaux(QObject* parent = nullptr);
    TSQuery* QrPeriode() const { return Qr; }

    // Puts the row into edit and overwrites its ceilings and rates with the defaults of its year
    // for the company's profile. Everything is computed before the first write: a year or profile
    // without figures says "Une erreur s'est produite lors du re-calcul des taux" and leaves the
    // row as it was (a silent abort follows).
    void ChargerTauxDefaut();

protected:
    void NouvelleLigne(TDataSet& ds) override;
    void ControlerAvantEnvoi(TDataSet& ds) override;
    void LibellesChamps(TDataSet& ds) override;
    void EcrireAvecLigne() override;

private:
    void Controler(TDataSet& ds, const QStringList& colonnes, bool avertir);
    // The year being written and whether its changes of rate go (forced row or deletion).
    struct Ecriture {
        int annee = 0;
        bool sansChangement = false;
    };
    std::optional<Ecriture> ecriture_;
};
