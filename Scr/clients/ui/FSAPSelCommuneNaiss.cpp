#include "clients/ui/FSAPSelCommuneNaiss.h"

#include "common/ui/AdvEdit.h"

TFrmSAPSelCommuneNaiss::TFrmSAPSelCommuneNaiss(QWidget* parent)
    : TFrmAideBase(QStringLiteral("Sélection de la commune de naissance de votre client"),
                   QStringLiteral("SELECT CODE_POSTAL, CODE, LIBELLE_COMMUNE, CODE_COMMUNE, CODE_DEPARTEMENT "
                                  "FROM SAP_COMMUNE"),
                   {}, QStringLiteral("LIBELLE_COMMUNE, CODE"),
                   {{QStringLiteral("CODE_POSTAL"), QStringLiteral("Code Postal")},
                    {QStringLiteral("CODE"), QStringLiteral("Code INSEE")},
                    {QStringLiteral("LIBELLE_COMMUNE"), QStringLiteral("Commune")},
                    {QStringLiteral("CODE_COMMUNE"), QString(), true},
                    {QStringLiteral("CODE_DEPARTEMENT"), QString(), true}},
                   {{QStringLiteral("EdRechCP"), QStringLiteral("CODE_POSTAL"), 5,
                     QStringLiteral("Saisir le code postal ou une partie du code postal de la commune")},
                    {QStringLiteral("EdRechCode"), QStringLiteral("CODE"), 5,
                     QStringLiteral("Saisir le code ou une partie du code INSEE de la commune")},
                    {QStringLiteral("EdRechCommune"), QStringLiteral("LIBELLE_COMMUNE"), 50,
                     QStringLiteral("Saisir le nom ou une partie du nom de la commune recherchée")}},
                   parent) {
    setObjectName(QStringLiteral("FrmSAPSelCommuneNaiss"));
    for (int i = 0; i < 3; ++i)
        Recherche(i)->setEditType(TAdvEditType::etUppercase);
    // Thousands of rows: the list waits for the typing to pause.
    DifferRecherche(200);
    focusInitial_ = Recherche(0);
    Rechercher();
}

std::optional<TChoixCommuneNaissance> SelectCommuneNaissance(QWidget* parent) {
    TFrmSAPSelCommuneNaiss dlg(parent);
    if (!ExecuterAide(dlg))
        return std::nullopt;
    return TChoixCommuneNaissance{ValeurChoisie(dlg, QStringLiteral("CODE_COMMUNE")).toString(),
                                  ValeurChoisie(dlg, QStringLiteral("LIBELLE_COMMUNE")).toString(),
                                  ValeurChoisie(dlg, QStringLiteral("CODE_DEPARTEMENT")).toString()};
}
