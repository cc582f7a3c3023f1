#include "contributions/core/MRetraite.h"

#include "common/core/QrSigma.h"
#include "contributions/core/ChiffresAnnuels.h"
#include "settings/core/AccesChamps.h"
#include "settings/objects/TEntreprise.h"

namespace {
QString lettreActivite() {
    return ParamEnt ? ParamEnt->ActivitePrinc() : QString();
}
} // namespace

TMdRetraite::TMdRetraite(QObject* parent)
    : TMdTableAnnuelle(
          parent, "MdRetraite",
          {"QrRetraite",
           QStringLiteral("SELECT * FROM RETRAITE WHERE ACTIVITE = :ACTIVITE ORDER BY ANNEE DESC"),
           "RETRAITE",
           "ANNEE;ACTIVITE",
           nullptr,
           nullptr,
           {}}) {
    // The component keeps its designer's name.
    Ds->setObjectName(QStringLiteral("DsRretaite"));
}

void TMdRetraite::OuvrirActivite() {
    Qr->Close();
    Qr->ParamByName(QStringLiteral("ACTIVITE")).SetAsString(lettreActivite());
    Qr->Open();
    Qr->First();
}

void TMdRetraite::LibellesChamps(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("ABATTEMENT")).SetDisplayFormat(QStringLiteral("##0.00%;-##0.00%;-%"));
    for (int n = 1; n <= 4; ++n)
        ds.FieldByName(QStringLiteral("VAL_%1_TRIM").arg(n))
            .SetDisplayFormat(QStringLiteral("### ##0.00 €;-### ##0.00 €;-"));
}

void TMdRetraite::NouvelleLigne(TDataSet& ds) {
    EcrireChamp(ds, "ANNEE", 0);
    EcrireChamp(ds, "ACTIVITE", lettreActivite());
    for (int n = 1; n <= 4; ++n)
        ds.FieldByName(QStringLiteral("VAL_%1_TRIM").arg(n)).SetAsFloat(0);
    EcrireChamp(ds, "ABATTEMENT", 0.0);
    EcrireChamp(ds, "FORCER_MONTANTS", QStringLiteral("F"));
}

void TMdRetraite::ControlerAvantEnvoi(TDataSet& ds) {
    Requis(ds, QStringLiteral("ANNEE"));
}

void TMdRetraite::ChargerValeursDefaut() {
    Qr->Edit();
    const int annee = AnneeCourante();
    const auto bases = BasesRetraiteDefaut(annee);
    if (!bases)
        return;
    EcrireChamp(*Qr, "FORCER_MONTANTS", QStringLiteral("F"));
    for (int n = 1; n <= 4; ++n)
        Qr->FieldByName(QStringLiteral("VAL_%1_TRIM_BASE").arg(n)).SetAsFloat(bases->bases[size_t(n - 1)]);
    const auto montants = MontantsRetraiteDefaut(annee, lettreActivite());
    if (!montants)
        return;
    EcrireChamp(*Qr, "ABATTEMENT", montants->abattement);
    for (int n = 1; n <= 4; ++n)
        Qr->FieldByName(QStringLiteral("VAL_%1_TRIM").arg(n)).SetAsFloat(montants->montants[size_t(n - 1)]);
}
