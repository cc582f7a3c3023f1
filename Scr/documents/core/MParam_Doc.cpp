#include "documents/core/MParam_Doc.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/AccesChamps.h"

namespace {
const QString kSqlTypesDoc =
    QStringLiteral("SELECT ZON_CODE, DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_DOC' ORDER BY DIF_LIB");
const QString kSqlTestParamDoc = QStringLiteral(
    "SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_DOC' AND DIF_LIB = CAST(:DIF_LIB AS VARCHAR(20))");
} // namespace

TMdParamDoc::TMdParamDoc(QObject* parent)
    : TMdReference("MdParamDoc", "TblParamDoc", kSqlTypesDoc, "PARAMS", "ZON_CODE;DIF_LIB", parent) {
    TblParamDoc = Tbl;
    TblParamDoc->OnNewRecord = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("ZON_CODE")).SetAsString(QStringLiteral("TYPE_DOC"));
        ds.FieldByName(QStringLiteral("DIF_LIB")).SetAsString(QString());
    };
    TblParamDoc->BeforeDelete = [](TDataSet& ds) {
        if (Bdd::SUPP_TYPE_DOC({.TYPE_DOC = TexteChamp(ds, "DIF_LIB")}).SUPP_POSSIBLE == QLatin1String("F")) {
            MessageDlgErreur(QStringLiteral(
                "Ce type de document est utilisé dans l'application, <B>suppression impossible</B>"));
            throw EAbort();
        }
    };
}

Controle TMdParamDoc::Controler(TDataSet& ds) {
    TField& nom = ds.FieldByName(QStringLiteral("DIF_LIB"));
    const QString saisi = nom.AsString().trimmed();
    if (EnCreation(ds) && !saisi.isEmpty() && Existe(kSqlTestParamDoc, {{QStringLiteral("DIF_LIB"), saisi}}))
        return Refus(QStringLiteral("Le type de document saisi existe déjà, veuillez vérifier votre saisie"),
                     {}, kEdTypDoc);
    if (auto c = ChampTexteRequis(nom, {}, kEdTypDoc))
        return c;
    // The name is the key: kept without the blanks around it, as the attachments compare it.
    if (EnCreation(ds) && nom.AsString() != saisi)
        nom.SetAsString(saisi);
    return std::nullopt;
}

bool TMdParamDoc::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    try {
        SupprimerLigne();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}
