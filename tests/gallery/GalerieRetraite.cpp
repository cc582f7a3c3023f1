// The contributions' reminder and payment windows and the pension view with its dialogs.
#include "common/core/MBaseFactDev.h"
#include "contributions/core/ProceduresCharges.h"
#include "contributions/ui/FMaRetraite.h"
#include "contributions/ui/FMessageRgltCharges.h"
#include "contributions/ui/FPaiementMensuel.h"
#include "contributions/ui/FSelActivitePrinc.h"
#include "contributions/ui/FSelAnneeRetraite.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"

namespace {
const QDate kDebutGalerie(2024, 2, 1);
const QDate kFinGalerie(2024, 2, 29);

// The central module of the sample database, made once: the payment window asks its contribution
// procedures (given February's figures here) and the pension view reads its CdsMaRetraite.
void grModuleCentral() {
    if (MdBaseFactDev)
        return;
    MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
    DefinirChargesPeriode(kDebutGalerie, kFinGalerie, {1850, 2420.5, 227.7, 513.35, 18.5, 41.15, 0, 11.6},
                          5.4);
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsMaRetraite"));
    cds.EmptyDataSet();
    cds.Append();
    cds.FieldByName(QStringLiteral("ANNEE")).SetAsInteger(2023);
    const std::pair<const char*, double> valeurs[] = {
        {"VAL_1_TRIM", 2561}, {"VAL_2_TRIM", 5123},   {"VAL_3_TRIM", 7684}, {"VAL_4_TRIM", 10245},
        {"MNT_CA", 8912.4},   {"MNT_RETENU", 8912.4}, {"MNT_ECART", 1332.6}};
    for (const auto& [champ, v] : valeurs)
        cds.FieldByName(QString::fromLatin1(champ)).SetAsFloat(v);
    cds.FieldByName(QStringLiteral("TRIM_ACQUIS")).SetAsInteger(3);
    cds.Post();
}
} // namespace

BRV_GALERIE(TFrmMessageRgltCharges, [] {
    auto f = std::make_unique<TFrmMessageRgltCharges>();
    f->DateDebut = kDebutGalerie;
    f->DateFin = kFinGalerie;
    return f;
});
BRV_GALERIE(TFrmPaiementMensuel, [] {
    grModuleCentral();
    return std::make_unique<TFrmPaiementMensuel>(nullptr, kDebutGalerie, kFinGalerie);
});
BRV_GALERIE(TFrmSelActivitePrinc, [] { return std::make_unique<TFrmSelActivitePrinc>(); });
BRV_GALERIE(TFrmSelAnneeRetraite, [] { return std::make_unique<TFrmSelAnneeRetraite>(); });
BRV_GALERIE(TFrmMaRetraite, [] {
    grModuleCentral();
    return std::make_unique<TFrmMaRetraite>(
        MdBaseFactDev->DataSourceOf(MdBaseFactDev->Cds(QStringLiteral("CdsMaRetraite"))));
});
