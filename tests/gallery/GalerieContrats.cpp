// The windows of the subscription contracts: the contract types and their entry, the reminder box
// of a contract falling due.
#include "common/core/QrSigma.h"
#include "contracts/core/MTypeContrats.h"
#include "contracts/ui/FMessageInfoContrat.h"
#include "contracts/ui/FTypeContrats.h"
#include "db/BasePrincipale.h"
#include "platform/data/Field.h"
#include "gallery/Galerie.h"

namespace {
// Two sample types, once, when the sample has none.
void gcTypes() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TYPE_CONTRATS"));
    q.Open();
    const bool vide = q.Fields().at(0)->AsInteger() == 0;
    q.Close();
    if (!vide)
        return;
    for (const char* sql : {"INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, "
                            "PERIODICITE_FACTURATION) VALUES ('ENTR', 'Entretien annuel', '08', '04')",
                            "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, "
                            "PERIODICITE_FACTURATION) VALUES ('MAINT', 'Maintenance trimestrielle', '06', '04')"}) {
        TSQuery i;
        i.SetDatabaseName(kNomBasePrincipale);
        i.SetSQL(QString::fromLatin1(sql));
        i.ExecSQL();
    }
}
} // namespace

BRV_GALERIE(TFrmTypeContrats, [] {
    gcTypes();
    return std::make_unique<TFrmTypeContrats>();
});
BRV_GALERIE(TFrmAjoutModTypeContrats, [] {
    gcTypes();
    auto* md = new TMdTypeContrats;
    md->Ouvrir();
    md->TblTypeContrats->Edit();
    auto f = std::make_unique<TFrmAjoutModTypeContrats>(md, false);
    md->setParent(f.get());
    return std::unique_ptr<QWidget>(std::move(f));
});
BRV_GALERIE(TFrmMessageInfoContrat, [] {
    return std::make_unique<TFrmMessageInfoContrat>(
        QStringLiteral("le contrat CO-00012 pour le client Boulangerie Marchand et Fils est arrivé à échéance. "),
        QStringLiteral("Voulez-vous générer la facture automatiquement, clore le contrat ou avoir un rappel ?"),
        QStringLiteral("CO-00012"));
});
