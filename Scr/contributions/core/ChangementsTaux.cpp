#include "contributions/core/ChangementsTaux.h"

#include "common/core/QrSigma.h"
#include "contributions/core/ChiffresAnnuels.h"
#include "db/BasePrincipale.h"
#include "platform/data/DbValues.h"

#include <algorithm>
#include <optional>

namespace {

// The figure of a profile's column on a day: the series' last change on or before it, else the
// figure of 1 January.
std::optional<double> ctValeurAu(const ChiffreProfil& chiffre, const QDate& jour) {
    std::optional<double> v = ValeurChiffre(chiffre, jour.year());
    if (!chiffre.nom.isEmpty())
        for (const auto& [effet, taux] : ChangementsSerie(chiffre.nom, jour.year()))
            if (effet <= jour)
                v = taux;
    return v;
}

void ctExecuter(const QString& sql, const QVariantMap& valeurs) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    for (auto it = valeurs.begin(); it != valeurs.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.ExecSQL();
}

} // namespace

std::vector<ChangementTaux> ChangementsTauxAnnee(int activite, int annee, bool cipavPrinc) {
    std::vector<ChangementTaux> out;
    const ProfilTaux* p = ProfilTauxDe(activite);
    if (!p)
        return out;
    const ChiffreProfil& biens = cipavPrinc && p->biensCotisCipav ? *p->biensCotisCipav : p->biensCotis;
    const ChiffreProfil& serv = p->servCotis;
    std::vector<QDate> dates;
    for (const ChiffreProfil* c : {&biens, &serv})
        if (!c->nom.isEmpty())
            for (const auto& ch : ChangementsSerie(c->nom, annee))
                dates.push_back(ch.first);
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    for (const QDate& d : dates) {
        const auto b = ctValeurAu(biens, d);
        const auto s = ctValeurAu(serv, d);
        if (!b || !s)
            return {};
        out.push_back({d, *b, *s});
    }
    return out;
}

void EcrireChangementsTaux(int annee, const std::vector<ChangementTaux>& changements) {
    ctExecuter(QStringLiteral("DELETE FROM PERIODES_CHANGEMENT WHERE ANNEE = :ANNEE"), {{"ANNEE", annee}});
    for (const ChangementTaux& c : changements)
        ctExecuter(
            QStringLiteral("INSERT INTO PERIODES_CHANGEMENT (ANNEE, DATE_EFFET, BIENS_COTIS, SERV_COTIS) "
                           "VALUES (:ANNEE, :DATE_EFFET, :BIENS_COTIS, :SERV_COTIS)"),
            {{"ANNEE", annee},
             {"DATE_EFFET", WallClock(c.effet)},
             {"BIENS_COTIS", c.biensCotis},
             {"SERV_COTIS", c.servCotis}});
}
