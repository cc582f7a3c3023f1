/*
 * Shows the recorded tourist-tax declarations in a grid, under a band of group headings. The
 * constructor binds the grid to the module's data source while leaving the reading of the
 * declarations to the first showEvent. One table of columns sets both the grid and the width of
 * the headings, so the two line up.
 */
#include "contributions/ui/FDeclarationTS.h"

#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Navigation.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/MSelTaxeSejour.h"
#include "platform/ui/DataAware.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmDeclarationTS> FrmDeclarationTS;

TFrmDeclarationTS::TFrmDeclarationTS(QWidget* parent) : TForm(parent), md_(new TMdSelTaxeSejour(this)) {
    setObjectName(QStringLiteral("FrmDeclarationTS"));
    setWindowTitle(QStringLiteral("Déclaration Taxe de séjour"));
    EchapAppelle([this] { BtnFermer->click(); });
    // The columns under their headings: the period, the nights, the taxes.
    const struct {
        const char* champ;
        const char* titre;
        int largeur;
    } colonnes[] = {{"PERIODE_DU", "Du", 82},
                    {"PERIODE_AU", "Au", 82},
                    {"DATE_RGLT", "Règlement", 82},
                    {"NB_NUITEES", "Nuitées", 70},
                    {"NB_MOINS_18", "- de 18 ans", 80},
                    {"NB_SAISONNIER", "Saisonniers", 80},
                    {"NB_URGENCE", "Urgence", 70},
                    {"NB_AUTRES_EXO", "Autres Exo.", 80},
                    {"MNT_TAXE_SEJOUR", "Mnt T.S.", 90},
                    {"MNT_TAXE_ADD", "Taxe add.", 90},
                    {"MNT_TOTAL_DECLA", "Total", 90}};
    std::vector<DatasetTableModel::Column> cols;
    for (const auto& c : colonnes)
        cols.push_back(
            {QString::fromLatin1(c.champ), QString::fromUtf8(c.titre), Qt::Alignment{}, c.largeur});
    DbgDeclarations = CreerGrille(this, "DbgDeclarations", md_->DsCdsDeclarationTS, cols);
    // Each group runs from its own start up to the start of the next. The null entry closes the
    // last group and stops the loop; its 11 is the number of columns.
    const std::pair<const char*, int> groupes[] = {
        {"PERIODES", 0}, {"NOMBRE DE NUITEES", 3}, {"TOTAL", 8}, {nullptr, 11}};
    auto* entetes = new QHBoxLayout;
    entetes->setSpacing(0);
    entetes->setContentsMargins(1, 0, 0, 0);
    for (int g = 0; groupes[g].first; ++g) {
        int largeur = 0;
        // Adds up the widths of the group's columns: columns 0 to 2 give 3 x 82 = 246, columns 3
        // to 7 give 380 and columns 8 to 10 give 270.
        for (int c = groupes[g].second; c < groupes[g + 1].second; ++c)
            largeur += colonnes[c].largeur;
        auto* l = new QLabel(QString::fromLatin1(groupes[g].first), this);
        l->setObjectName(QStringLiteral("LblGroupe%1").arg(g + 1));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFixedWidth(largeur);
        entetes->addWidget(l);
    }
    // The stretch takes the spare width, keeping the headings packed to the left above their
    // columns.
    entetes->addStretch();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .minimum(110, 30);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addLayout(entetes);
    layout->addWidget(DbgDeclarations, 1);
    layout->addSpacing(8);
    layout->addLayout(bas);
    resize(940, 420);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    ColorerBouton(BtnFermer, CouleursBouton::kGrisClair);
}

void TFrmDeclarationTS::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // The flag is set before the load starts, so showing the same form again does not reload, even
    // if the first load failed.
    if (!std::exchange(montre_, true))
        DataAware::Guarded([this] { md_->ConstruireDeclarations(); });
}

void OuvrirDeclarationTS() {
    CreerFicheSelect(FrmDeclarationTS);
}
