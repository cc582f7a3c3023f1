#include "companion/ui/FListeDetail.h"

#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "companion/ui/ImagesCompagnon.h"
#include "companion/ui/UHeritage.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

TFrmListeDetail::TFrmListeDetail(QWidget* parent) : TFenetreCompagnon(parent) {
    setObjectName(QStringLiteral("FrmListeDetail"));
    Titre(QStringLiteral("titre"));
    ActCloturer = CreerAction("ActCloturer", QStringLiteral("CLÔTURER EXERCICE"), {},
                              QKeySequence(Qt::CTRL | Qt::Key_C));
    ActCreer = CreerAction("ActCreer", QStringLiteral("CREER"), QStringLiteral("Icone-plus-black"),
                           QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActModifier = CreerAction("ActModifier", QStringLiteral("MODIFIER"),
                              QStringLiteral("icone-modifier-black"), QKeySequence(Qt::CTRL | Qt::Key_M));
    ActValidation = CreerAction("ActValidation", QStringLiteral("VALIDATION ECRITURES"));
    ActFermer = CreerAction("ActFermer", QStringLiteral("FERMER"), QStringLiteral("icone-on-off-black"));
    ActSupprimer =
        CreerAction("ActSupprimer", QStringLiteral("SUPPRIMER"), QStringLiteral("Supprimer-3-black"));
    Menu({{ActCreer, ActModifier, ActSupprimer}, {ActFermer}});

    auto* l = new QVBoxLayout(Contenu());
    l->setContentsMargins(8, 8, 8, 8);
    TabPage = new QTabWidget(Contenu());
    TabPage->setObjectName(QStringLiteral("TabPage"));
    TabPage->tabBar()->hide();
    l->addWidget(TabPage);

    AdvListe = new QWidget;
    AdvListe->setObjectName(QStringLiteral("AdvListe"));
    auto* liste = new QVBoxLayout(AdvListe);
    liste->setContentsMargins(0, 0, 0, 0);
    DbgListe = CreerGrille(AdvListe, "DbgListe", nullptr, {});
    liste->addWidget(DbgListe, 1);
    Navigation = BoutonsNavigation::Creer(
        AdvListe, [this] { return liste_; }, [this] { EtatNavigation(); }, OptionsNavigation());
    auto* barre = new QHBoxLayout;
    barre->addStretch();
    Navigation.AjouterA(barre);
    liste->addLayout(barre);
    TabPage->addTab(AdvListe, QStringLiteral("Liste"));

    AdvDetail = new QWidget;
    AdvDetail->setObjectName(QStringLiteral("AdvDetail"));
    auto* detail = new QVBoxLayout(AdvDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    BtnRetourListe =
        Bouton(AdvDetail, "BtnRetourListe", QStringLiteral("Retour à la liste")).minimum(150, 30);
    BtnRetourListe->setProperty("role", QStringLiteral("verreListe"));
    auto* haut = new QHBoxLayout;
    haut->addWidget(BtnRetourListe);
    haut->addStretch();
    detail->addLayout(haut);
    detail_ = new QWidget(AdvDetail);
    detail_->setObjectName(QStringLiteral("PnlDetail"));
    detail->addWidget(detail_, 1);
    auto* bas = new QHBoxLayout;
    LblChampOblig = new QLabel(QStringLiteral("* champs obligatoires"), AdvDetail);
    LblChampOblig->setObjectName(QStringLiteral("LblChampOblig"));
    bas->addWidget(LblChampOblig);
    bas->addStretch();
    BtnAnnuler = Bouton(AdvDetail, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler votre saisie"))
                     .taille(90, 34);
    BtnEnregistrer = Bouton(AdvDetail, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Enregistrer votre saisie"))
                         .taille(90, 34);
    for (QPushButton* b : {BtnAnnuler, BtnEnregistrer})
        b->setProperty("role", QStringLiteral("verre"));
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    detail->addLayout(bas);
    TabPage->addTab(AdvDetail, QStringLiteral("Détail"));

    RelierGarde(ActFermer, &QAction::triggered, this, [this] { ActFermerExecute(); });
    RelierGarde(BtnRetourListe, &QPushButton::clicked, this, [this] { BtnRetourListeClick(); });
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnulerClick(); });
    EchapAppelle([this] {
        if (TabPage->currentWidget() == AdvDetail)
            BtnRetourListe->click();
        else
            ActFermerExecute();
    });
    EtatNavigation();
    resize(900, 560);
}

void TFrmListeDetail::Liste(TDataSet* liste, TDataSource* source,
                            std::vector<DatasetTableModel::Column> colonnes) {
    liste_ = liste;
    auto* modele = qobject_cast<DatasetTableModel*>(DbgListe->model());
    delete modele;
    modele = new DatasetTableModel(source, DbgListe);
    modele->SetColumns(std::move(colonnes));
    modele->AttachView(DbgListe);
    EtatNavigation();
}

void TFrmListeDetail::AfficherDetail() {
    TabPage->setCurrentWidget(AdvDetail);
}

void TFrmListeDetail::AfficherListe() {
    TabPage->setCurrentWidget(AdvListe);
}

void TFrmListeDetail::EtatNavigation() {
    ActionMajBoutons(liste_, Navigation.first, Navigation.prec, Navigation.last, Navigation.suiv);
}

void TFrmListeDetail::ActFermerExecute() {
    close();
}

void TFrmListeDetail::BtnRetourListeClick() {
    if (liste_)
        ActionRetourListe(this, Nouveau, Modifie, *liste_, BtnEnregistrer, TabPage);
    else
        AfficherListe();
}

void TFrmListeDetail::BtnAnnulerClick() {
    if (liste_)
        ActionBtnAnnuler(*liste_, TabPage, this);
    else
        AfficherListe();
}

void TFrmListeDetail::imgMenuClick() {
    const bool ouvert = SV->Ouvert();
    TFenetreCompagnon::imgMenuClick();
    const auto* modele = qobject_cast<DatasetTableModel*>(DbgListe->model());
    if (!modele)
        return;
    const auto& colonnes = modele->Columns();
    for (int i = 0; i < int(colonnes.size()); ++i)
        if (colonnes[size_t(i)].FieldName == QLatin1String("LIBELLE")) {
            const int delta = LargeurMenuEcran(this) * (ouvert ? 1 : -1);
            DbgListe->setColumnWidth(i, std::max(20, DbgListe->columnWidth(i) + delta));
        }
}

void TFrmListeDetail::showEvent(QShowEvent* e) {
    AfficherListe();
    TFenetreCompagnon::showEvent(e);
}

} // namespace sap
