#include "documents/core/MScanDoc.h"

#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "settings/core/ComposantsModule.h"

namespace {
const QString kSqlDocumentsScan = QStringLiteral(
    "SELECT ID, CHEMIN, FICHIER, LIBELLE, TYPE_DOC, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_NUM, FOU_CODE, "
    "FOU_RAISOC, ID_EXERCICE, ID_ACHAT, ID_RECETTE, REF_ACHAT_REC FROM DOCUMENTS WHERE 1 = 0");
} // namespace

ParametresScan LireParametresScan(TSQuery& q) {
    q.Close();
    q.Open();
    ParametresScan p;
    if (q.IsEmpty())
        return p;
    p.dpi = q.FieldByName(QStringLiteral("DPI")).AsInteger();
    p.intent = q.FieldByName(QStringLiteral("INTENT")).AsInteger();
    p.scanArea = q.FieldByName(QStringLiteral("SCAN_AREA")).AsInteger();
    return p;
}

TMdScanDoc::TMdScanDoc(const QString& chemin, const RattachementDocument& r, QObject* parent)
    // The window enters one row and reads none: its list stays empty.
    : TMdDocumentsBase("MdScanDoc", kSqlDocumentsScan, parent), chemin_(chemin), r_(r) {
    QrParamScan =
        CreerRequete(this, "QrParamScan", QStringLiteral("SELECT DPI, INTENT, SCAN_AREA FROM PARAM_SCAN"));
    QrDocuments->OnNewRecord = [this](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CHEMIN")).SetAsString(chemin_);
        RemplirRattachement(ds, r_);
        ds.FieldByName(QStringLiteral("LIBELLE")).SetAsString(QString());
        ds.FieldByName(QStringLiteral("TYPE_DOC")).SetAsString(QString());
    };
}

void TMdScanDoc::NouveauDocument() {
    QrDocuments->Close();
    QrDocuments->Open();
    QrDocuments->Insert();
}

QString NomFichierScan(const QString& saisi) {
    QString nom = NomFichierSur(saisi.trimmed());
    if (!nom.contains(QLatin1String(".pdf")))
        nom += QLatin1String(".pdf");
    return nom;
}
