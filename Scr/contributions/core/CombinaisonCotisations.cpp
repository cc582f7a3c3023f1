#include "contributions/core/CombinaisonCotisations.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Cotisations.h"

CombinaisonCotisations CombinerCotisations(const QDate& debut, const QDate& fin, const QString& entite) {
    MdBaseFactDev->Purge_Tmp_TB();
    CombinaisonCotisations c;
    // One contribution procedure's figures with the turnover it gives, taken off when it counts
    // against the others (the credit notes).
    const auto ajouter = [&c](const auto& r, double caBiens, double caServices, bool deduite) {
        const double signe = deduite ? -1 : 1;
        const auto somme = [signe](double& total, double montant) {
            total = arrondi(total + signe * arrondi(montant, 2), 2);
        };
        somme(c.caBiens, caBiens);
        somme(c.caServices, caServices);
        somme(c.cotisBiens, r.MNT_CHRG_SOC_BIENS);
        somme(c.cotisServices, r.MNT_CHRG_SOC_SERV);
        somme(c.impotBiens, r.MNT_IMP_BIENS);
        somme(c.impotServices, r.MNT_IMP_SERV);
        somme(c.fraisChambreBiens, r.MNT_FC_BIENS);
        somme(c.fraisChambreServices, r.MNT_FC_SERV);
    };
    const auto reglees = Bdd::CHARGES_IMPOTS({.DATE_DEB = debut, .DATE_FIN = fin, .ENTITE_RAISOC = entite});
    ajouter(reglees, reglees.MNT_BIENS_REGLEE, reglees.MNT_SERV_REGLEE, false);
    const auto partiels =
        Bdd::CHARGES_IMPOTS_PP({.DATE_DEB = debut, .DATE_FIN = fin, .ENTITE_RAISOC = entite});
    ajouter(partiels, partiels.MNT_BIENS_REGLEE, partiels.MNT_SERV_REGLEE, false);
    const auto acomptes =
        Bdd::CHARGES_IMPOTS_ACOMPTE({.DATE_DEB = debut, .DATE_FIN = fin, .ENTITE_RAISOC = entite});
    ajouter(acomptes, acomptes.ACPT_PP_BIENS, acomptes.ACPT_PP_SERV, false);
    const auto avoirsAcomptes =
        Bdd::CHARGES_IMPOTS_AVOIR_ACPT({.DATE_DEB = debut, .DATE_FIN = fin, .ENTITE_RAISOC = entite});
    ajouter(avoirsAcomptes, avoirsAcomptes.AVOIR_RBT_BIENS, avoirsAcomptes.AVOIR_RBT_SERV, true);
    const auto avoirsFactures =
        Bdd::CHARGES_IMPOTS_AVOIR_FACT({.DATE_DEB = debut, .DATE_FIN = fin, .ENTITE_RAISOC = entite});
    ajouter(avoirsFactures, avoirsFactures.AVOIR_RBT_BIENS, avoirsFactures.AVOIR_RBT_SERV, true);
    const auto nonAffectes =
        Bdd::CHARGES_IMPOTS_RGLT_NAFF({.DATE_DEB = debut, .DATE_FIN = fin, .ENTITE_RAISOC = entite});
    ajouter(nonAffectes, nonAffectes.MNT_BIENS_REGLEE, nonAffectes.MNT_SERV_REGLEE, false);
    return c;
}

double ArrondiMontantDeclare(double montant) {
    return ArrondiEntierPair(arrondi(montant, 2));
}

MontantsADeclarer CalculerMontantsADeclarer(const QDate& debut, const QDate& fin, const QString& entite) {
    const CombinaisonCotisations c = CombinerCotisations(debut, fin, entite);
    const auto r = ArrondiMontantDeclare;
    MontantsADeclarer m;
    m.caBiens = r(c.caBiens);
    m.caServices = r(c.caServices);
    m.cotisations = r(c.cotisBiens) + r(c.cotisServices);
    m.impot = r(c.impotBiens) + r(c.impotServices);
    m.fraisChambre = r(c.fraisChambreBiens) + r(c.fraisChambreServices);
    m.contFormPro = r(Bdd::CHARGES_CONT_FORM({.DATE_DEB = debut, .DATE_FIN = fin, .ENTITE_RAISOC = entite})
                          .MNT_CONT_FORM_PRO);
    return m;
}
