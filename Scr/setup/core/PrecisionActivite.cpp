/*
 * Replaces the company's former fund with the one the user picked and recomputes what depends on
 * it. The old activity code is split into its kinds of sales, then rebuilt for the new fund. The
 * company row is filled before the contribution profile is derived from it, and both are saved
 * together. The profile's pending work is dropped on success and on failure alike, and ParamEnt
 * changes only after a successful save.
 */
#include "setup/core/PrecisionActivite.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ControlesSaisie.h"
#include "settings/objects/TEntreprise.h"

bool EnregistrerPrecisionActivite(ChoixCaisse choix) {
    if (choix == ChoixCaisse::Aucun) {
        MessageDlgErreur(QStringLiteral("Vous devez sélectionner votre activité"));
        return false;
    }
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    q.Close();
    q.Open();
    const int ancien = q.FieldByName(QStringLiteral("ACTIVITE")).AsInteger();
    const QString lettre = choix == ChoixCaisse::Artisan ? QStringLiteral("A") : QStringLiteral("T");
    int code = ancien;
    // Only the craftsmen's and traders' codes tell what is sold; any other code is kept as it is.
    const bool connu = (ancien >= 0 && ancien <= 4) || (ancien >= 10 && ancien <= 14) ||
                       (ancien >= 20 && ancien <= 24) || (ancien >= 30 && ancien <= 34);
    if (connu) {
        // The last digit tells what is sold: 0 goods, 1 goods and services, 2 goods and liberal, 3
        // services, 4 liberal. A former code of 23 therefore ticks services alone, and one of 12
        // ticks goods and liberal.
        const int u = ancien % 10;
        CasesActivite cases;
        cases.biensRSI = u <= 2;
        cases.servicesRSI = u == 1 || u == 3;
        cases.liberalRSI = u == 2 || u == 4;
        cases.dom = ChampVrai(q, "ENT_DOM");
        // When no code matches these boxes, the former code stays.
        code = CodeActivite(lettre, cases, QStringLiteral("F"), QStringLiteral("F"), ancien).value_or(ancien);
    }
    // The first two characters of the postcode give the department: 67 or 68 sets the Alsace flag,
    // 57 the Moselle flag. An empty postcode clears both.
    const QString departement = TexteChamp(q, "ENT_CP").left(2);
    const bool alsace = departement == QLatin1String("67") || departement == QLatin1String("68");
    const bool moselle = departement == QLatin1String("57");
    q.Edit();
    EcrireChamp(q, "ENT_ALSACE", alsace ? QStringLiteral("T") : QStringLiteral("F"));
    EcrireChamp(q, "ENT_MOSELLE", moselle ? QStringLiteral("T") : QStringLiteral("F"));
    EcrireChamp(q, "ACTIVITE", code);
    EcrireChamp(q, "ENT_CAISSE", lettre);
    q.Post();

    // Must follow the writes above, since the profile is built from the row as it now stands.
    ServicesCotisations().MajProfilCotisations(ProfilCotisationsEntreprise(q, code));
    EtapesEnregistrement etapes;
    etapes.apres = [] { ServicesCotisations().AppliquerProfilCotisations(); };
    const QList<TDataSet*> datasets = {&q, &MdBaseFactDev->Requete(QStringLiteral("QrPeriodes")),
                                       &MdBaseFactDev->Requete(QStringLiteral("QrContFormPro"))};
    try {
        if (!::Enregistrer(MdBaseFactDev->DbFactDev(), datasets, etapes))
            throw EDatabaseError(
                QStringLiteral("Une erreur s'est produite lors de l'enregistrement de vos données"));
    } catch (...) {
        // Nothing of the choice is kept: the window stays and the next try starts afresh.
        ::Annuler(datasets);
        ServicesCotisations().AbandonnerProfilCotisations();
        throw;
    }
    ServicesCotisations().AbandonnerProfilCotisations();
    // ParamEnt may be null here; the saved row does not depend on it.
    if (ParamEnt)
        ParamEnt->SetActivite(code);
    return true;
}
