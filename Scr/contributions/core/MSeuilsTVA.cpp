/*
 * Plugs the VAT thresholds into the shared yearly-table machinery: the constructor hands over the
 * queries and the column list, and the overrides supply what the base class calls on a new record,
 * before a post and after an open. The four amount columns are named in Montants, and the zeroing,
 * copying, formatting and required checks loop over that list. Loading the defaults only changes
 * the row in edit; the later post runs the checks and sends it to the database.
 */
#include "contributions/core/MSeuilsTVA.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "contributions/core/ChiffresAnnuels.h"
#include "settings/core/AccesChamps.h"
#include "settings/objects/TEntreprise.h"

TMdSeuilsTVA::TMdSeuilsTVA(QObject* parent)
    : TMdTableAnnuelle(parent, "MdSeuilsTVA",
                       {"QrSeuilsTVA", QStringLiteral("SELECT * FROM SEUILS_TVA ORDER BY ANNEE DESC"),
                        "SEUILS_TVA", "ANNEE",
                        "ANNEE;SEUILS_TVA_BIENS;SEUILS_TVA_SERVICES;SEUILS_TVA_TOLERANCE_BIENS;"
                        "SEUILS_TVA_TOLERANCE_SERVICES;FORCER_TAUX",
                        nullptr,
                        // No rate row for the year: no document counts.
                        QStringLiteral("SELECT COUNT(*) AS NB FROM FACTDEV F JOIN PERIODES P ON P.ANNEE = "
                                       "EXTRACT(YEAR FROM F.DF_DATE) WHERE P.ANNEE = :ANNEE")}) {}

// A column added here must also go into the constructor's column list, or its value would be
// checked but not written.
const QStringList& TMdSeuilsTVA::Montants() {
    static const QStringList m{"SEUILS_TVA_BIENS", "SEUILS_TVA_SERVICES", "SEUILS_TVA_TOLERANCE_BIENS",
                               "SEUILS_TVA_TOLERANCE_SERVICES"};
    return m;
}

void TMdSeuilsTVA::LibellesChamps(TDataSet& ds) {
    for (const QString& c : Montants())
        ds.FieldByName(c).SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
}

void TMdSeuilsTVA::NouvelleLigne(TDataSet& ds) {
    EcrireChamp(ds, "ANNEE", 0);
    for (const QString& c : Montants())
        ds.FieldByName(c).SetAsFloat(0);
    EcrireChamp(ds, "FORCER_TAUX", QStringLiteral("F"));
    // Comes last because an accepted copy overwrites the year 0 and the zero amounts set above.
    // FORCER_TAUX is not in the copied list, so a copied row still starts at "F".
    CopierAnneePrecedente(ds, Montants());
}

void TMdSeuilsTVA::ControlerAvantEnvoi(TDataSet& ds) {
    Requis(ds, QStringLiteral("ANNEE"));
    AnneeNouvelleUnique(
        ds, QStringLiteral("L'année saisie existe déjà, pour modifier le paramétrage d'une année "
                           "existante, cliquer sur le bouton \"Modifier\" de la page précédente"));
    for (const QString& c : Montants())
        Requis(ds, c);
    // Requis has already stopped the post on a missing amount. Equality passes: with a threshold
    // of 100, a tolerance of 100 is accepted and 99 is refused.
    if (Nombre(ds, "SEUILS_TVA_TOLERANCE_BIENS") < Nombre(ds, "SEUILS_TVA_BIENS"))
        Refuser(QStringLiteral(
                    "Le seuil de tolérance de la franchise en base (biens) ne peut être inférieur au seuil "
                    "de tolérance, veuillez vérifier votre saisie"),
                QStringLiteral("SEUILS_TVA_TOLERANCE_BIENS"));
    if (Nombre(ds, "SEUILS_TVA_TOLERANCE_SERVICES") < Nombre(ds, "SEUILS_TVA_SERVICES"))
        Refuser(QStringLiteral(
                    "Le seuil de tolérance de la franchise en base (services) ne peut être inférieur au "
                    "seuil de tolérance, veuillez vérifier votre saisie"),
                QStringLiteral("SEUILS_TVA_TOLERANCE_SERVICES"));
}

void TMdSeuilsTVA::ChargerSeuilsDefaut() {
    try {
        Qr->Edit();
        // The year is read from the row itself, so it has to be entered first: a new row still at
        // 0 asks for the defaults of year 0.
        const auto seuils = SeuilsTvaDefautAnnee(AnneeCourante(), ParamEnt && ParamEnt->EntMgr());
        if (!seuils) {
            MessageDlgInfo(QStringLiteral("Les taux sont inconnus pour l'année saisie"));
            throw EAbort();
        }
        EcrireChamp(*Qr, "SEUILS_TVA_BIENS", seuils->biens);
        EcrireChamp(*Qr, "SEUILS_TVA_SERVICES", seuils->services);
        EcrireChamp(*Qr, "SEUILS_TVA_TOLERANCE_BIENS", seuils->toleranceBiens);
        EcrireChamp(*Qr, "SEUILS_TVA_TOLERANCE_SERVICES", seuils->toleranceServices);
    } catch (const std::exception&) {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite lors du re-calcul des taux"));
        throw EAbort();
    }
}
