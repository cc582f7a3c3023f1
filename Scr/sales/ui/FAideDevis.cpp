#include "sales/ui/FAideDevis.h"

#include "common/ui/AdvEdit.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <QCheckBox>
#include <QTableView>

namespace {
// The number search takes the length of the quotes' numbers when it is one of the known ones.
int longueurNumeroDevis() {
    const int lg = ParamPref->LgNumDV();
    return (lg == 8 || lg == 13 || lg == 15) ? lg : 7;
}
} // namespace

TFrmSelDevis::TFrmSelDevis(bool bdc, QWidget* parent)
    : TFrmAideBase(
          QStringLiteral("Sélection Devis"),
          QStringLiteral("SELECT DF_TYPE, DF_NUM, CLI_RAISOC, DF_REF, DF_DATE FROM FACTDEV"), {},
          QStringLiteral("DF_NUM DESC"),
          {{QStringLiteral("DF_TYPE"), QStringLiteral("Dev. / BdC")},
           {QStringLiteral("DF_NUM"), QStringLiteral("N° Devis")},
           {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale")},
           {QStringLiteral("DF_REF"), QStringLiteral("Référence")},
           {QStringLiteral("DF_DATE"), QStringLiteral("Date")}},
          {{QStringLiteral("EdRechType"), QStringLiteral("DF_TYPE"), 2, QString()},
           {QStringLiteral("EdRechNum"), QStringLiteral("DF_NUM"), longueurNumeroDevis(),
            QStringLiteral("Saisir le N° de devis ou une partie du N°")},
           {QStringLiteral("EdRechRaisoc"), QStringLiteral("CLI_RAISOC"), 60,
            QStringLiteral("Saisir la raison sociale ou une partie de celle-ci du client recherché")},
           {QStringLiteral("EdRechRef"), QStringLiteral("DF_REF"), 60,
            QStringLiteral("Saisir la référence ou une partie de la référence recherchée")}},
          parent),
      bdc_(bdc) {
    setObjectName(QStringLiteral("FrmSelDevis"));
    // The type column is chosen by the ticks, not typed.
    Recherche(0)->hide();
    videDesactiveValider_ = true;
    const bool reference = ParamGene->SaisieReference();
    Recherche(3)->setVisible(reference);
    DBGrid1->setColumnHidden(3, !reference);
    CbxDevis = new QCheckBox(QStringLiteral("Devis"), this);
    CbxDevis->setObjectName(QStringLiteral("CbxDevis"));
    CbxBdC = new QCheckBox(QStringLiteral("BdC"), this);
    CbxBdC->setObjectName(QStringLiteral("CbxBdC"));
    for (QCheckBox* c : {CbxDevis, CbxBdC}) {
        c->setChecked(true);
        c->setVisible(bdc);
    }
    // the ticks sit under the search fields, above the list
    CbxDevis->setGeometry(12, barreRecherche_, 90, 26);
    CbxBdC->setGeometry(108, barreRecherche_, 90, 26);
    if (bdc) {
        const QRect g = DBGrid1->geometry();
        DBGrid1->setGeometry(g.x(), g.y() + 30, g.width(), g.height() - 30);
    }
    // At least one type stays chosen: leaving one ticks the other.
    const auto lier = [this](QCheckBox* c, QCheckBox* autre) {
        connect(c, &QCheckBox::toggled, this, [this, autre](bool on) {
            Intercepter([&] {
                if (!on && !autre->isChecked()) {
                    autre->setChecked(true); // searches through its own signal
                    return;
                }
                Rechercher();
            });
        });
    };
    lier(CbxDevis, CbxBdC);
    lier(CbxBdC, CbxDevis);
    focusInitial_ = DBGrid1;
    Rechercher();
}

void TFrmSelDevis::ConditionsSupplementaires(QStringList& conditions, QVariantMap&) {
    const bool devis = !bdc_ || !CbxDevis || CbxDevis->isChecked();
    const bool commandes = bdc_ && CbxBdC && CbxBdC->isChecked();
    if (devis && commandes)
        conditions << QStringLiteral("DF_TYPE IN ('DV', 'BC')");
    else if (commandes)
        conditions << QStringLiteral("DF_TYPE = 'BC'");
    else
        conditions << QStringLiteral("DF_TYPE = 'DV'");
}

std::optional<TChoixDevis> SelectDevis(bool bdc, QWidget* parent) {
    TFrmSelDevis dlg(bdc, parent);
    if (!ExecuterAide(dlg))
        return std::nullopt;
    const QString numero = ValeurChoisie(dlg, QStringLiteral("DF_NUM")).toString();
    if (numero.isEmpty())
        return std::nullopt;
    return TChoixDevis{numero, ValeurChoisie(dlg, QStringLiteral("DF_TYPE")).toString()};
}
