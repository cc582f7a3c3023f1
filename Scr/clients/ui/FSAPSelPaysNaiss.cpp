#include "clients/ui/FSAPSelPaysNaiss.h"

#include "common/ui/AdvEdit.h"

TFrmSAPSelPaysNaiss::TFrmSAPSelPaysNaiss(QWidget* parent)
    : TFrmAideBase(QStringLiteral("Sélection du pays de naissance de votre client"),
                   QStringLiteral("SELECT COG, LIB_COG, SAISIE_COMMUNE FROM SAP_PAYS_INSEE"), {},
                   QStringLiteral("LIB_COG"),
                   {{QStringLiteral("COG"), QStringLiteral("Code INSEE")},
                    {QStringLiteral("LIB_COG"), QStringLiteral("Pays")},
                    {QStringLiteral("SAISIE_COMMUNE"), QString(), true}},
                   {{QStringLiteral("EdRechCode"), QStringLiteral("COG"), 5,
                     QStringLiteral("Saisir le code ou une partie du code INSEE du pays")},
                    {QStringLiteral("EdRechPays"), QStringLiteral("LIB_COG"), 50,
                     QStringLiteral("Saisir le nom ou une partie du nom de pays recherché")}},
                   parent) {
    setObjectName(QStringLiteral("FrmSAPSelPaysNaiss"));
    for (int i = 0; i < 2; ++i)
        Recherche(i)->setEditType(TAdvEditType::etUppercase);
    // Thousands of rows: the list waits for the typing to pause.
    DifferRecherche(200);
    Rechercher();
}

std::optional<TChoixPaysNaissance> SelectPaysNaissance(QWidget* parent) {
    TFrmSAPSelPaysNaiss dlg(parent);
    if (!ExecuterAide(dlg))
        return std::nullopt;
    return TChoixPaysNaissance{ValeurChoisie(dlg, QStringLiteral("COG")).toString(),
                               ValeurChoisie(dlg, QStringLiteral("LIB_COG")).toString(),
                               ValeurChoisie(dlg, QStringLiteral("SAISIE_COMMUNE")).toString() ==
                                   QLatin1String("T")};
}
