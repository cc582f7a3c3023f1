#include "common/core/QrSigma.h"

#include "common/core/MessageDlg.h"
#include "common/core/VclDeriv.h"
#include "platform/data/Database.h"

TQrCustomSigma::TQrCustomSigma(QObject* parent) : TQuery(parent) {}

bool TQrCustomSigma::ControleDroit(quint8 droit, const QString& refus) const {
    if (droits_ & droit)
        return true;
    MessageDlgStandard(refus);
    return false;
}

void TQrCustomSigma::ExigerDroit(quint8 droit, const QString& refus) const {
    if (!ControleDroit(droit, refus))
        throw EAbort();
}

void TQrCustomSigma::DoBeforeOpen() {
    ExigerDroit(DroitOuvrir, QStringLiteral("Vous ne pouvez pas exécuter"));
    // The first open connection flagged principal serves the query, whatever name it was given.
    for (TDatabase* db : Session::Databases()) {
        auto* sdb = qobject_cast<TSDataBase*>(db);
        if (sdb && sdb->DatabasePrincipal()) {
            SetDatabaseName(sdb->DatabaseName());
            break;
        }
    }
    TQuery::DoBeforeOpen();
}

void TQrCustomSigma::DoBeforeInsert() {
    ExigerDroit(DroitCreer, QStringLiteral("Vous n'êtes pas autorisé à créer"));
    TQuery::DoBeforeInsert();
}

void TQrCustomSigma::DoBeforeEdit() {
    ExigerDroit(DroitModifier, QStringLiteral("Vous n'êtes pas autorisé à modifier"));
    TQuery::DoBeforeEdit();
}

void TQrCustomSigma::DoBeforeDelete() {
    ExigerDroit(DroitSupprimer, QStringLiteral("Vous n'êtes pas autorisé à supprimer"));
    TQuery::DoBeforeDelete();
}

void TQrCustomSigma::DoBeforePost() {
    if (controlNull_) {
        for (TField* f : Fields()) {
            if (!f->IsNull() || f->ReadOnly() || f->FieldKind() != TFieldKind::fkData)
                continue;
            const TFieldType t = f->DataType();
            QVariant value;
            if (isFloatType(t))
                value = 0.0;
            else if (isIntegerType(t))
                value = 0;
            else if (t == TFieldType::ftString)
                value = QStringLiteral("");
            else if (t == TFieldType::ftBoolean)
                value = false;
            else
                continue; // dates, times, memos and blobs stay null
            // The handlers would see a value nobody typed: they are put back whatever happens.
            THandlerGuard guard;
            guard.DetachFieldEvents(*f);
            f->SetValue(value);
        }
    }
    TQuery::DoBeforePost();
}

void TQrCustomSigma::DoAfterOpen() {
    TQuery::DoAfterOpen();
    if (IsEmpty())
        DoAfterScroll();
}

void TSUpdateSQL::Apply(TUpdateKind kind) {
    TUpdateSQL::Apply(kind);
    Query(kind).UnPrepare();
}
