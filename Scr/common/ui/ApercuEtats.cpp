#include "common/ui/ApercuEtats.h"

#include <QHash>

namespace {

QHash<QString, TSortiesDocument>& sorties() {
    static QHash<QString, TSortiesDocument> table;
    return table;
}

ImpressionHistoClient& impressionHisto() {
    static ImpressionHistoClient f;
    return f;
}

ImpressionDatesFactures& impressionDates() {
    static ImpressionDatesFactures f;
    return f;
}

bool aeVide(const TSortiesDocument& s) {
    return !s.Apercu && !s.Impression && !s.Pdf && !s.Mail && !s.Choix;
}

// The outputs of a type, copied: an output may register again while it runs.
TSortiesDocument aeSorties(const QString& dfType) {
    return sorties().value(dfType);
}

} // namespace

void EnregistrerSortiesDocument(const QString& dfType, TSortiesDocument s) {
    if (aeVide(s))
        sorties().remove(dfType);
    else
        sorties().insert(dfType, std::move(s));
}

void EnregistrerApercuDocument(const QString& dfType, ApercuDocument apercu) {
    TSortiesDocument s = aeSorties(dfType);
    s.Apercu = std::move(apercu);
    EnregistrerSortiesDocument(dfType, std::move(s));
}

bool ApercuDocumentDisponible(const QString& dfType) {
    return bool(aeSorties(dfType).Apercu);
}
bool ImpressionDocumentDisponible(const QString& dfType) {
    return bool(aeSorties(dfType).Impression);
}
bool PdfDocumentDisponible(const QString& dfType) {
    return bool(aeSorties(dfType).Pdf);
}
bool MailDocumentDisponible(const QString& dfType) {
    return bool(aeSorties(dfType).Mail);
}
bool ChoixImpressionDocumentDisponible(const QString& dfType) {
    return bool(aeSorties(dfType).Choix);
}

bool AfficherApercuDocument(QWidget* parent, const TDocumentApercu& document) {
    const TSortiesDocument s = aeSorties(document.DfType);
    if (!s.Apercu)
        return false;
    s.Apercu(parent, document);
    return true;
}

bool ImprimerDocument(QWidget* parent, const TDocumentApercu& document, bool noirEtBlanc) {
    const TSortiesDocument s = aeSorties(document.DfType);
    if (!s.Impression)
        return false;
    s.Impression(parent, document, noirEtBlanc);
    return true;
}

QString EcrirePdfDocument(const TDocumentApercu& document) {
    const TSortiesDocument s = aeSorties(document.DfType);
    return s.Pdf ? s.Pdf(document) : QString();
}

bool EnvoyerDocumentParMail(QWidget* parent, const TDocumentApercu& document) {
    const TSortiesDocument s = aeSorties(document.DfType);
    if (!s.Mail)
        return false;
    s.Mail(parent, document);
    return true;
}

bool ImprimerDocumentAvecChoix(QWidget* parent, const TDocumentApercu& document) {
    const TSortiesDocument s = aeSorties(document.DfType);
    if (!s.Choix)
        return false;
    s.Choix(parent, document);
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

void EnregistrerImpressionDatesFactures(ImpressionDatesFactures impression) {
    impressionDates() = std::move(impression);
}

bool ImpressionDatesFacturesDisponible() {
    return bool(impressionDates());
}

bool ImprimerDatesFactures(QWidget* parent, TDataSet& factures, const QDate& debut, const QDate& fin) {
    if (!impressionDates())
        return false;
    const ImpressionDatesFactures f = impressionDates();
    f(parent, factures, debut, fin);
    return true;
}
