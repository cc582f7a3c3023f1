#include "mainwindow/core/Retraite.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Cotisations.h"
#include "mainwindow/core/TableauBord.h"
#include "settings/objects/TEntreprise.h"

#include <QDate>
#include <array>
#include <optional>

namespace {

const QString kNonCalcule = QStringLiteral("Non calculé");

// The four thresholds of a year for the main activity; none when the table has no row.
std::optional<std::array<double, 4>> seuils(int annee) {
    TSQuery& qr = MdBaseFactDev->Requete(QStringLiteral("QrRetraite"));
    qr.Close();
    qr.ParamByName(QStringLiteral("ANNEE")).SetValue(annee);
    qr.ParamByName(QStringLiteral("ACTIVITE")).SetValue(ParamEnt->ActivitePrinc());
    qr.Open();
    if (qr.IsEmpty())
        return std::nullopt;
    return std::array<double, 4>{qr.FieldByName(QStringLiteral("VAL_1_TRIM")).AsFloat(),
                                 qr.FieldByName(QStringLiteral("VAL_2_TRIM")).AsFloat(),
                                 qr.FieldByName(QStringLiteral("VAL_3_TRIM")).AsFloat(),
                                 qr.FieldByName(QStringLiteral("VAL_4_TRIM")).AsFloat()};
}

std::optional<int> trimestres(int annee, const QDate& debut, const QDate& fin) {
    const auto s = seuils(annee);
    if (!s)
        return std::nullopt;
    return TrimestresAcquis(CaRetraite(debut, fin), (*s)[0], (*s)[1], (*s)[2], (*s)[3]);
}

} // namespace

double CaRetraite(const QDate& debut, const QDate& fin) {
    MdBaseFactDev->Purge_Tmp_TB();
    const auto o = ExecEncaisseTableauBord(debut, fin);
    const double ca = o.MNT_FACT_REGLEE + o.ACPT_PP_MNT + o.MNT_CA_INIT_BIENS + o.MNT_CA_INIT_SERV +
                      o.MNT_RGLT_NON_AFFECTE_SERVICES + o.MNT_RGLT_NON_AFFECTE_BIENS - o.MNT_AVOIR_RBT;
    MdBaseFactDev->Purge_Tmp_TB();
    return arrondi(ca, 2);
}

int TrimestresAcquis(double ca, double val1, double val2, double val3, double val4) {
    const double t = arrondi(ca, 2);
    if (t >= arrondi(val4, 2))
        return 4;
    if (t >= arrondi(val3, 2))
        return 3;
    if (t >= arrondi(val2, 2))
        return 2;
    if (t >= arrondi(val1, 2))
        return 1;
    return 0;
}

QString CalculTrimestresRetraite(int annee) {
    if (ParamEnt->ActivitePrinc().isEmpty())
        return kNonCalcule;
    const auto n = trimestres(annee, QDate(annee, 1, 1), QDate(annee, 12, 31));
    return n ? QString::number(*n) : kNonCalcule;
}

QString CalculTrimestresRetraitePeriode(int moisDebut, int anneeDebut, int jourFin, int moisFin,
                                        int anneeFin) {
    if (anneeFin < anneeDebut)
        return QStringLiteral("0");
    int total = 0;
    bool calcule = false;
    for (int a = anneeDebut; a <= anneeFin; ++a) {
        QDate debut(a, 1, 1), fin(a, 12, 31);
        if (a == anneeDebut)
            debut = QDate(a, moisDebut, 1);
        else if (a == anneeFin)
            fin = QDate(a, moisFin, jourFin);
        if (const auto n = trimestres(a, debut, fin)) {
            total += *n;
            calcule = true;
        }
    }
    return calcule ? QString::number(total) : kNonCalcule;
}

double MontantManquantRetraite(double ca, double val4) {
    const double ecart = arrondi(val4 - ca, 2);
    return ecart > 0 ? ecart : 0;
}
