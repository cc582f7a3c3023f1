#include "companion/ui/FSelection_Aide.h"

#include "common/core/QrSigma.h"
#include "common/ui/RelierGarde.h"
#include "companion/ui/ImagesCompagnon.h"
#include "companion/ui/UHeritage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

TFrmSelection_Aide::TFrmSelection_Aide(QWidget* parent) : TFenetreCompagnon(parent) {
    setObjectName(QStringLiteral("FrmSelection_Aide"));
    Titre(QStringLiteral("Sélection"));
    ActAnnuler = CreerAction("ActAnnuler", QStringLiteral("ANNULER"), QStringLiteral("icone-annuler-black"),
                             QKeySequence(Qt::CTRL | Qt::Key_A));
    ActValider = CreerAction("ActValider", QStringLiteral("VALIDER"), QStringLiteral("icone-valider-black"));
    Menu({{ActValider, ActAnnuler}});

    QrSelect = new TSQuery(this);
    QrSelect->setObjectName(QStringLiteral("QrSelect"));
    DsSelect = new TSDataSource(this);
    DsSelect->setObjectName(QStringLiteral("DsSelect"));
    DsSelect->SetDataSet(QrSelect);
    QrSelect->AfterScroll = [this](TDataSet&) { ActionMajBoutons(); };

    auto* l = new QVBoxLayout(Contenu());
    l->setContentsMargins(8, 8, 8, 8);
    DbgListe = CreerGrille(Contenu(), "DbgListe", DsSelect, {});
    l->addWidget(DbgListe, 1);
    Navigation = BoutonsNavigation::Creer(
        Contenu(), QrSelect, [this] { ActionMajBoutons(); }, OptionsNavigation());
    auto* barre = new QHBoxLayout;
    barre->addStretch();
    Navigation.AjouterA(barre);
    l->addLayout(barre);

    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { ActAnnulerExecute(); });
    RelierGarde(ActValider, &QAction::triggered, this, [this] { ActValiderExecute(); });
    RelierGarde(DbgListe, &QTableView::doubleClicked, this, [this] { accept(); });
    RelierGarde(DbgListe, &QTableView::clicked, this, [this] { ActionMajBoutons(); });
    EntreeValide([this] { ActValider->trigger(); }, [this](QWidget* focus) { return focus == DbgListe; });
    EchapAppelle([this] { ActAnnuler->trigger(); });
    ActionMajBoutons();
    resize(760, 480);
}

void TFrmSelection_Aide::Colonnes(std::vector<DatasetTableModel::Column> colonnes) {
    if (auto* modele = qobject_cast<DatasetTableModel*>(DbgListe->model()))
        modele->SetColumns(std::move(colonnes));
}

void TFrmSelection_Aide::ActionMajBoutons() {
    sap::ActionMajBoutons(QrSelect, Navigation.first, Navigation.prec, Navigation.last, Navigation.suiv);
}

void TFrmSelection_Aide::ActAnnulerExecute() {
    reject();
}

void TFrmSelection_Aide::ActValiderExecute() {
    if (QrSelect->Active() && !QrSelect->IsEmpty())
        accept();
    else
        reject();
}

} // namespace sap
