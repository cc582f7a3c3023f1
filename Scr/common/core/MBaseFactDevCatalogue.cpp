// Central data module, supplier orders: the orders, their lines and receptions, and the
// articles they order.
#include "common/core/MBaseFactDevDefinitions.h"

namespace {
const DefRequeteMd kRequetesCatalogue[] = {
    {"TblBdc", "SELECT * FROM FOU_BDC ORDER BY DF_NUM DESC", {"FOU_BDC", "DF_NUM"}},
    {"QrLigBdcFour",
     "SELECT * FROM LIGNE_CF WHERE DF_NUM = :DF_NUM ORDER BY DF_LIG",
     {"LIGNE_CF", "DF_NUM;DF_TYPE;DF_LIG"}},
    {"TblBdcLIV", "SELECT * FROM BDC_LIV WHERE DF_NUM = :DF_NUM", {"BDC_LIV", "DF_NUM"}},
    {"QrArtPU", "SELECT * FROM ARTICLES WHERE ART_CODE = :ART_CODE"},
    {"QrRechUniteCF",
     "SELECT DF_NUM FROM LIGNE_CF WHERE DF_NUM = :DF_NUM AND UNITE IS NOT NULL AND UNITE <> ''"},
    {"QrRechRemCF", "SELECT DF_NUM FROM LIGNE_CF WHERE DF_NUM = :DF_NUM AND DF_TYPE_REMISE IN ('M', 'P') "
                    "AND DF_REMISE <> 0"},
};
} // namespace

DomaineMd DomaineCatalogueMd() {
    return {kRequetesCatalogue};
}
