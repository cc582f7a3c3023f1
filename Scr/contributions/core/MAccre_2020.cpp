#include "contributions/core/MAccre_2020.h"

#include "db/procedures/Cotisations.h"

namespace {

void DefautAccre2020(int activite, const QString& cipavPrinc, const QString& caisse) {
    Bdd::ACCRE_DEF_2020({.ACTIVITE = activite, .ENT_CIPAV_PRINC = cipavPrinc, .ENT_CAISSE = caisse});
}

std::vector<QDate> FinsAccre2020() {
    return {Bdd::ACCRE_DATES_2020().DATE_FIN_1.date()};
}

} // namespace

TMdAccre_2020::TMdAccre_2020(QObject* parent)
    : TMdAccreBase(parent, "MdAccre_2020",
                   {"ACCRE_2020",
                    "ANNEE;BIENS_TX_COT_1;BIENS_TX_IMP_1;SERV_TX_COT_1;SERV_TX_IMP_1;SUPP_POSSIBLE", 1, false,
                    DefautAccre2020, FinsAccre2020}) {}
