#include "support/net/CheminsTests.h"

QString DossierKelvostSansExport() {
    return QStringLiteral(BRV_KELVOST_SANS_EXPORT_DIR);
}
