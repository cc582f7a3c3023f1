#include "printing/ui/EditionsPdfDocuments.h"

#include <QHash>

namespace {
QHash<QString, ConstructeurEditionPdf>& epdTable() {
    static QHash<QString, ConstructeurEditionPdf> table;
    return table;
}
} // namespace

void EnregistrerEditionPdf(const QString& dfType, ConstructeurEditionPdf constructeur) {
    if (constructeur)
        epdTable().insert(dfType, std::move(constructeur));
    else
        epdTable().remove(dfType);
}

bool EditionPdfDisponible(const QString& dfType) {
    return epdTable().contains(dfType);
}

EditionConstruite CreerEditionPdf(QObject* owner, const TDonneesEditionPdf& donnees) {
    const ConstructeurEditionPdf c = epdTable().value(donnees.DfType);
    return c ? c(owner, donnees) : EditionConstruite{};
}
