#include "sales/ui/FAideFacture.h"

#include "common/ui/AdvEdit.h"
#include "settings/core/TParamGeneraux.h"

#include <QPushButton>

TFrmAideFacture::TFrmAideFacture(QWidget* parent)
    : TFrmAideDocument(QStringLiteral("Sélectionner la facture à l'origine de l'avoir"),
                       QStringLiteral("FACTDEV"), QStringLiteral("FA"), QStringLiteral("CLI_RAISOC"),
                       {QStringLiteral("N° Facture"), QStringLiteral("Raison Sociale / Nom prénom"),
                        QStringLiteral("Référence"), QStringLiteral("Date")},
                       LongueurNumeroDocument(), parent) {
    setObjectName(QStringLiteral("FrmAideFacture"));
    BtnValider->setText(QStringLiteral("Suivant"));
    if (ParamGene->AppBulleAide()) {
        Recherche(0)->setToolTip(QStringLiteral("Saisir le code ou une partie du code facture recherché"));
        Recherche(1)->setToolTip(
            QStringLiteral("Saisir la raison sociale ou une partie de celle-ci du client recherché"));
        Recherche(2)->setToolTip(
            QStringLiteral("Saisir la référence ou une partie de la référence de la facture recherchée"));
    }
    // The base searched before this class could add its conditions.
    Rechercher();
}

void TFrmAideFacture::ConditionsSupplementaires(QStringList& conditions, QVariantMap&) {
    conditions << QStringLiteral("DF_ANNULEE = 'F'") << QStringLiteral("DF_VALIDE = 'T'")
               << QStringLiteral("EXISTS (SELECT 1 FROM RECETTE R WHERE R.DF_NUM = FACTDEV.DF_NUM)");
}

bool SelectFactureAvoir(QString& numero, QWidget* parent) {
    TFrmAideFacture dlg(parent);
    const std::optional<TChoixDocument> choix = ChoisirDocument(dlg);
    if (!choix || choix->numero.isEmpty())
        return false;
    numero = choix->numero;
    return true;
}
