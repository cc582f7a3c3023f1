#include "payments/core/MListeBanque.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

namespace {
const QString kSqlTestListeBanque =
    QStringLiteral("SELECT BANQUE FROM LISTE_BANQUE WHERE TRIM(BANQUE) = CAST(:BANQUE AS VARCHAR(30))");
const QString kSqlRechBanque =
    QStringLiteral("SELECT FIRST 1 BANQUE FROM BANQUE WHERE TRIM(BANQUE) = CAST(:BANQUE AS VARCHAR(30))");
} // namespace

TMdListeBanque::TMdListeBanque(QObject* parent)
    : TMdReference("MdListeBanque", "TblListeBanque", kSqlNomsBanques, "LISTE_BANQUE", "BANQUE", parent) {
    TblListeBanque = Tbl;
    QrTestListeBanque = CreerRequete(this, "QrTestListeBanque", kSqlTestListeBanque);
    QrRechBanque = CreerRequete(this, "QrRechBanque", kSqlRechBanque);
    TblListeBanque->BeforeDelete = [this](TDataSet& ds) {
        QrRechBanque->Close();
        QrRechBanque->ParamByName(QStringLiteral("BANQUE")).SetAsString(TexteChamp(ds, "BANQUE").trimmed());
        QrRechBanque->Open();
        const bool utilisee = !QrRechBanque->IsEmpty();
        QrRechBanque->Close();
        if (utilisee) {
            MessageDlgErreur(
                QStringLiteral("Cette banque est utilisé dans l'application, <B>suppression impossible</B>"));
            throw EAbort();
        }
    };
}

Controle TMdListeBanque::Controler(TDataSet& ds) {
    TField& nom = ds.FieldByName(QStringLiteral("BANQUE"));
    const QString saisi = nom.AsString().trimmed();
    if (EnCreation(ds) && !saisi.isEmpty() &&
        Existe(kSqlTestListeBanque, {{QStringLiteral("BANQUE"), saisi}}))
        return Refus(QStringLiteral("Cette banque saisie existe déjà, veuillez vérifier votre saisie"), {},
                     kEdListeBanque);
    if (auto c = ChampTexteRequis(nom, {}, kEdListeBanque))
        return c;
    // the name is the key: stored without the blanks around it
    if (EnCreation(ds) && nom.AsString() != saisi)
        nom.SetAsString(saisi);
    return std::nullopt;
}

bool TMdListeBanque::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    try {
        SupprimerLigne();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}
