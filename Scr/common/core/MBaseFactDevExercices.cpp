// Central data module, accounting years: the open years and the first one.
#include "common/core/MBaseFactDevDefinitions.h"

namespace {
const DefRequeteMd kRequetesExercices[] = {
    {"QrExercice", "SELECT * FROM EXERCICES WHERE EX_CLOTURE = 'F' ORDER BY DT_DEB_EX", {"EXERCICES", "ID"}},
    {"QrRechExercice",
     "SELECT * FROM EXERCICES WHERE EX_CLOTURE = 'F' AND DT_DEB_EX <= :DAT_EXE AND DT_FIN_EX >= :DAT_EXE"},
    {"QrEXInitCA", "SELECT * FROM EXERCICES WHERE ID = 1"},
};
} // namespace

DomaineMd DomaineExercicesMd() {
    return {kRequetesExercices};
}
