#include "common/ui/FAideFournisseur.h"

#include "common/ui/AdvEdit.h"
#include "settings/objects/TParamGeneraux.h"

TFrmAideFournisseur::TFrmAideFournisseur(QWidget* parent)
    : TFrmAideBase(QStringLiteral("Sélection fournisseur"),
                   QStringLiteral("SELECT F.FOU_CODE, F.FOU_RAISOC, A.FOU_CP, A.FOU_VILLE FROM FOURNISSEUR F "
                                  "JOIN FOU_ADR A ON A.FOU_CODE = F.FOU_CODE"),
                   {}, QStringLiteral("F.FOU_CODE"),
                   {{QStringLiteral("FOU_CODE"), QStringLiteral("Fournisseur")},
                    {QStringLiteral("FOU_RAISOC"), QStringLiteral("Raison sociale")},
                    {QStringLiteral("FOU_CP"), QStringLiteral("Code Postal")},
                    {QStringLiteral("FOU_VILLE"), QStringLiteral("Commune")}},
                   {{QStringLiteral("EdRechFournisseur"), QStringLiteral("F.FOU_CODE"), 7, QString()},
                    {QStringLiteral("EdRechRaisoc"), QStringLiteral("F.FOU_RAISOC"), 60, QString()},
                    {QStringLiteral("EdRechCP"), QStringLiteral("A.FOU_CP"), 10, QString()},
                    {QStringLiteral("EdRechVille"), QStringLiteral("A.FOU_VILLE"), 54, QString()}},
                   parent) {
    setObjectName(QStringLiteral("FrmAideFournisseur"));
    doubleClicValide_ = false;
    Rechercher();
}

void TFrmAideFournisseur::ApresRecherche() {
    Recherche(0)->setMaxLength(LongueurSaisie(ParamGene->PrefCliNb()));
}

std::optional<TChoixTiers> SelectFournisseur() {
    TFrmAideFournisseur dlg;
    return ChoisirTiers(dlg, QStringLiteral("FOU_CODE"), QStringLiteral("FOU_RAISOC"));
}
