#include "common/ui/FAideClient.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ModeleInscrit.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/objects/TParamGeneraux.h"

#include <QButtonGroup>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableView>

namespace {

const QString kSelClientSelect = QStringLiteral(
    "SELECT C.CLI_CODE, C.CLI_RAISOC, A.CLI_CP, A.CLI_VILLE, V.LIB_CIV, S.STATUT_DP AS INSCRIT "
    "FROM CLIENT C "
    "JOIN CLI_ADR A ON A.CLI_CODE = C.CLI_CODE "
    "JOIN CIVILITES V ON V.CODE_CIV = C.COD_CIV "
    "LEFT JOIN CLI_SAP S ON S.CLI_CODE = C.CLI_CODE");
} // namespace

TFrmSelClient::TFrmSelClient(QWidget* parent)
    : TFrmAideBase(
          QStringLiteral("Sélection Client"), kSelClientSelect, {}, QStringLiteral("C.CLI_CODE"),
          {{QStringLiteral("CLI_CODE"), QStringLiteral("Client")},
           {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale")},
           {QStringLiteral("LIB_CIV"), QStringLiteral("Catégorie juridique")},
           {QStringLiteral("CLI_CP"), QStringLiteral("Code Postal")},
           {QStringLiteral("CLI_VILLE"), QStringLiteral("Ville")},
           {QStringLiteral("INSCRIT"), QStringLiteral("INSCRIT"), true},
           {QStringLiteral("INSCRIT"), QStringLiteral("INSCRIT"), true}},
          {{QStringLiteral("EdRechClient"), QStringLiteral("C.CLI_CODE"), 7,
            QStringLiteral("Saisir le code ou une partie du code client recherché")},
           {QStringLiteral("EdRechRaisoc"), QStringLiteral("C.CLI_RAISOC"), 60,
            QStringLiteral("Saisir la raison sociale ou une partie de celle-ci du client recherché")},
           {QStringLiteral("EdRechCatJur"), QStringLiteral("V.LIB_CIV"), 60,
            QStringLiteral("Saisir la catégorie ou une partie de celle recherchée")},
           {QStringLiteral("EdRechCP"), QStringLiteral("A.CLI_CP"), 10,
            QStringLiteral("Saisir le code postal ou une partie de celui recherché")},
           {QStringLiteral("EdRechVille"), QStringLiteral("A.CLI_VILLE"), 54,
            QStringLiteral("Saisir la ville ou une partie de celle recherchée")}},
          parent) {
    setObjectName(QStringLiteral("FrmSelClient"));
    // the row colours need the model of this look-up
    auto* colours = new TModeleInscrit(Source(), this);
    colours->SetColumns(model_->Columns());
    colours->AttachView(DBGrid1);
    delete model_;
    model_ = colours;
    DBGrid1->setColumnHidden(5, true);
    DBGrid1->setColumnHidden(6, true);
    if (ParamGene->AppBulleAide())
        DBGrid1->setToolTip(
            QStringLiteral("Liste des clients - Utiliser la molette de la souris ou les boutons pour "
                           "naviguer dans le tableau"));

    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("RgClient"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 0, 6, 0);
    choix_ = new QButtonGroup(this);
    const QStringList items = {QStringLiteral("Tous les clients"), QStringLiteral("Clients actifs"),
                               QStringLiteral("Clients inactifs")};
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        r->setObjectName(QStringLiteral("RgClient%1").arg(i));
        choix_->addButton(r, i);
        row->addWidget(r);
    }
    choix_->button(1)->setChecked(true);
    RgClient = box;
    // the choice sits under the search fields, above the list
    box->setGeometry(12, barreRecherche_, 420, 28);
    const QRect g = DBGrid1->geometry();
    DBGrid1->setGeometry(g.x(), g.y() + 32, g.width(), g.height() - 32);
    connect(choix_, &QButtonGroup::idClicked, this, [this] { Intercepter([this] { Rechercher(); }); });
    Rechercher();
}

int TFrmSelClient::ItemIndex() const {
    return choix_->checkedId();
}

void TFrmSelClient::SetItemIndex(int index) {
    if (QAbstractButton* b = choix_->button(index)) {
        b->setChecked(true);
        Rechercher();
    }
}

void TFrmSelClient::ConditionsSupplementaires(QStringList& conditions, QVariantMap& parametres) {
    const int choix = choix_ ? choix_->checkedId() : 1;
    if (choix == 1 || choix == 2) {
        conditions << QStringLiteral("C.ACTIF = :ACTIF");
        parametres.insert(QStringLiteral("ACTIF"), choix == 1 ? QStringLiteral("T") : QStringLiteral("F"));
    }
}

void TFrmSelClient::ApresRecherche() {
    Recherche(0)->setMaxLength(LongueurSaisie(ParamGene->PrefCliNb()));
}

std::optional<TChoixTiers> SelectClient() {
    TFrmSelClient dlg;
    return ChoisirTiers(dlg, QStringLiteral("CLI_CODE"), QStringLiteral("CLI_RAISOC"));
}
