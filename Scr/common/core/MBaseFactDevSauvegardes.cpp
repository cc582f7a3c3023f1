// Central data module, backups and printers: the backup history and the printer list.
#include "common/core/MBaseFactDevDefinitions.h"

namespace {
const DefRequeteMd kRequetesSauvegardes[] = {
    {"TblResto", "SELECT * FROM SAUVEGARDE ORDER BY DATE_SVG DESC", {"SAUVEGARDE", "ID"}},
    // The old backups deleted at start-up: their deletion never reports an error.
    {"QrFicRestoSupp",
     "SELECT * FROM SAUVEGARDE WHERE DATE_SVG <= :DATE_SUPP",
     {.table = "SAUVEGARDE",
      .cles = "ID",
      .enregistrement = EnregistrementLigneMd::ApresSuppressionSansErreur}},
    {"QrImprimante", "SELECT * FROM LISTE_IMPRIMANTES"},
};

const DefCdsMd kCdsSauvegardes[] = {
    {.nom = "CdsSauvegarde",
     .champs = "ID:I;DATE_SVG:DT;DATE_REST:DT;CHEMIN:S250;NOM_FIC:S70;VERSION_APP:S40"},
};
} // namespace

DomaineMd DomaineSauvegardesMd() {
    return {kRequetesSauvegardes, kCdsSauvegardes};
}
