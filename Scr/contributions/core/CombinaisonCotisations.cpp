#include "contributions/core/CombinaisonCotisations.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"

namespace {

// One contribution procedure: its component, the turnover outputs it names, and whether it counts
// against the others (the credit notes).
struct ProcedureCharges {
    const char* composant;
    const char* caBiens;
    const char* caServices;
    bool deduite;
};

const ProcedureCharges kProcedures[] = {
    {"SpCharges_Impots", "MNT_BIENS_REGLEE", "MNT_SERV_REGLEE", false},
    {"Sp_Charges_Impots_PP", "MNT_BIENS_REGLEE", "MNT_SERV_REGLEE", false},
    {"SpCharges_Impots_ACPT", "ACPT_PP_BIENS", "ACPT_PP_SERV", false},
    {"SpCharge_Impots_Avoir_Acpt", "AVOIR_RBT_BIENS", "AVOIR_RBT_SERV", true},
    {"SpCharges_Impots_avoir_fact", "AVOIR_RBT_BIENS", "AVOIR_RBT_SERV", true},
    {"SpCharges_Impots_Rglt_NAff", "MNT_BIENS_REGLEE", "MNT_SERV_REGLEE", false},
};

double ccSortie(TSStoredProc& sp, const char* nom) {
    return arrondi(sp.ParamByName(QString::fromLatin1(nom)).AsFloat(), 2);
}

} // namespace

CombinaisonCotisations CombinerCotisations(const QDate& debut, const QDate& fin, const QString& entite) {
    MdBaseFactDev->Purge_Tmp_TB();
    CombinaisonCotisations c;
    for (const ProcedureCharges& p : kProcedures) {
        TSStoredProc& sp =
            MdBaseFactDev->Executer(QString::fromLatin1(p.composant),
                                    {{"DATE_DEB", debut}, {"DATE_FIN", fin}, {"ENTITE_RAISOC", entite}});
        const double signe = p.deduite ? -1 : 1;
        const auto ajouter = [&](double& total, const char* nom) {
            total = arrondi(total + signe * ccSortie(sp, nom), 2);
        };
        ajouter(c.caBiens, p.caBiens);
        ajouter(c.caServices, p.caServices);
        ajouter(c.cotisBiens, "MNT_CHRG_SOC_BIENS");
        ajouter(c.cotisServices, "MNT_CHRG_SOC_SERV");
        ajouter(c.impotBiens, "MNT_IMP_BIENS");
        ajouter(c.impotServices, "MNT_IMP_SERV");
        ajouter(c.fraisChambreBiens, "MNT_FC_BIENS");
        ajouter(c.fraisChambreServices, "MNT_FC_SERV");
    }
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
    TSStoredProc& sp = MdBaseFactDev->Executer(
        QStringLiteral("SpFormPro"), {{"DATE_DEB", debut}, {"DATE_FIN", fin}, {"ENTITE_RAISOC", entite}});
    m.contFormPro = r(sp.ParamByName(QStringLiteral("MNT_CONT_FORM_PRO")).AsFloat());
    return m;
}
