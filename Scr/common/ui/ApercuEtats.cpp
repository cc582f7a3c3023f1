#include "common/ui/ApercuEtats.h"

#include <QHash>

namespace {

QHash<QString, ApercuDocument>& apercus() {
    static QHash<QString, ApercuDocument> table;
    return table;
}

ImpressionHistoClient& impressionHisto() {
    static ImpressionHistoClient f;
    return f;
}

} // namespace

void EnregistrerApercuDocument(const QString& dfType, ApercuDocument apercu) {
    if (apercu)
        apercus().insert(dfType, std::move(apercu));
    else
        apercus().remove(dfType);
}

bool ApercuDocumentDisponible(const QString& dfType) {
    return apercus().contains(dfType);
}

bool AfficherApercuDocument(QWidget* parent, const TDocumentApercu& document) {
    const auto it = apercus().constFind(document.DfType);
    if (it == apercus().constEnd())
        return false;
    const ApercuDocument f = it.value(); // the preview may register again while it runs
    f(parent, document);
    return true;
}

void EnregistrerImpressionHistoClient(ImpressionHistoClient impression) {
    impressionHisto() = std::move(impression);
}

bool ImpressionHistoClientDisponible() {
    return bool(impressionHisto());
}

bool ImprimerHistoClient(QWidget* parent, const THistoClientImpression& etat) {
    if (!impressionHisto())
        return false;
    const ImpressionHistoClient f = impressionHisto();
    f(parent, etat);
    return true;
}
