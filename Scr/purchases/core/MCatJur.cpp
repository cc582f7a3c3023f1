#include "purchases/core/MCatJur.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Clients.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

namespace {
const QString kSqlCatJur = QStringLiteral(
    "SELECT CODE_CIV, LIB_CIV, CIV_PRO, SUPP_POSS, PRG_FIDELITE FROM CIVILITES ORDER BY CODE_CIV");
const QString kSqlTestCatJur = QStringLiteral("SELECT CODE_CIV FROM CIVILITES WHERE CODE_CIV = :CODE_CIV");
} // namespace

TMdCatJur::TMdCatJur(QObject* parent)
    : TMdReference("MdCatJur", "TblCatJur", kSqlCatJur, "CIVILITES", "CODE_CIV", parent) {
    TblCatJur = Tbl;
    QrTestCatJur = CreerRequete(this, "QrTestCatJur", kSqlTestCatJur);
    TblCatJur->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CODE_CIV")).SetDisplayLabel(QStringLiteral("Catégorie Juridique"));
        ds.FieldByName(QStringLiteral("LIB_CIV"))
            .SetDisplayLabel(QStringLiteral("Libellé de la catégorie juridique"));
    };
    TblCatJur->OnNewRecord = [](TDataSet& ds) {
        EcrireChamp(ds, "CODE_CIV", QString());
        EcrireChamp(ds, "LIB_CIV", QString());
        EcrireChamp(ds, "CIV_PRO", 0);
        EcrireChamp(ds, "SUPP_POSS", QStringLiteral("T"));
        EcrireChamp(ds, "PRG_FIDELITE", QStringLiteral("F"));
    };
    TblCatJur->BeforeDelete = [this](TDataSet& ds) { ControlerSuppression(ds); };
}

Controle TMdCatJur::Controler(TDataSet& ds) {
    TField& code = ds.FieldByName(QStringLiteral("CODE_CIV"));
    if (EnCreation(ds) && !Vierge(code.AsString()) &&
        Existe(kSqlTestCatJur, {{QStringLiteral("CODE_CIV"), code.AsString().trimmed()}}))
        return Refus(
            QStringLiteral("La catégorie juridique saisie existe déjà, veuillez vérifier votre saisie"), {},
            kEdCodeCiv);
    if (auto c = ChampTexteRequis(code, {}, kEdCodeCiv))
        return c;
    if (EnCreation(ds))
        code.SetAsString(code.AsString().trimmed());
    return ChampTexteRequis(ds.FieldByName(QStringLiteral("LIB_CIV")), {}, kEdLibCiv);
}

bool TMdCatJur::FideliteModifiee() const {
    const TField& f = TblCatJur->FieldByName(QStringLiteral("PRG_FIDELITE"));
    const bool coche = f.AsString() == QLatin1String("T");
    if (TblCatJur->State() == TDataSetState::dsInsert)
        return coche;
    return coche != (f.OldValue().toString() == QLatin1String("T"));
}

void TMdCatJur::Ecrire() {
    EtapesEnregistrement etapes;
    if (FMajClients) {
        const QString code = TexteChamp(*TblCatJur, "CODE_CIV");
        const QString fidelite =
            ChampVrai(*TblCatJur, "PRG_FIDELITE") ? QStringLiteral("T") : QStringLiteral("F");
        etapes.apres = [code, fidelite] {
            Bdd::MAJ_CLIENT_FID({.CODE_CIV = code, .PRG_FIDELITE = fidelite});
        };
    }
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblCatJur}, etapes);
    FMajClients = false;
}

void TMdCatJur::ControlerSuppression(TDataSet& ds) {
    if (TexteChamp(ds, "SUPP_POSS") == QLatin1String("F")) {
        MessageDlgErreur(QStringLiteral("Suppression de ce code interdite"));
        throw EAbort();
    }
    if (Bdd::SUPP_CAT_JUR({.CODE_CIV = TexteChamp(ds, "CODE_CIV")}).SUPP_POSSIBLE == QLatin1String("F")) {
        MessageDlgErreur(QStringLiteral(
            "Cette catégorie juridique est utilisée dans l'application, <B>suppression impossible</B>"));
        throw EAbort();
    }
}

bool TMdCatJur::Supprimer() {
    if (!TblCatJur->Active() || TblCatJur->IsEmpty())
        return false;
    try {
        SupprimerLigne();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

void TMdCatJur::AnnulerSaisie() {
    FMajClients = false;
    if (EnEdition(TblCatJur))
        TblCatJur->Cancel();
    Annuler({TblCatJur});
}
