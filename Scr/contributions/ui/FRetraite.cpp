#include "contributions/ui/FRetraite.h"

#include "common/ui/FormOpener.h"
#include "contributions/core/MRetraite.h"
#include "contributions/ui/FAjoutModRetraite.h"

#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmRetraite> FrmRetraite;

TFrmRetraite::TFrmRetraite(QWidget* parent)
    : TFrmListeAnnuelle(new TMdRetraite,
                        {QStringLiteral("FrmRetraite"),
                         QStringLiteral("Paramétrage validation des trimestres de retraite"), QSize(760, 440),
                         false, false},
                        parent) {
    std::vector<DatasetTableModel::Column> colonnes{
        {QStringLiteral("ANNEE"), QStringLiteral("Année"), Qt::AlignCenter, 70}};
    // The titles of the designer, trailing blanks included.
    const char* const titres[] = {"Validation 1 Trim.", "Validation 2 Trim. ", "Validation 3 Trim. ",
                                  "Validation 4 Trim. "};
    for (int n = 1; n <= 4; ++n)
        colonnes.push_back(
            {QStringLiteral("VAL_%1_TRIM").arg(n), QString::fromLatin1(titres[n - 1]), {}, 130});
    colonnes.push_back({QStringLiteral("ABATTEMENT"), QStringLiteral("Abattement (%)"), {}, 110});
    GrdRetraite = CreerGrille(QStringLiteral("GrdRetraite"), std::move(colonnes));
    Contenu()->addWidget(GrdRetraite, 1);
}

TMdRetraite* TFrmRetraite::MdRetraite() const {
    return static_cast<TMdRetraite*>(Md());
}

void TFrmRetraite::OuvrirListe() {
    MdRetraite()->OuvrirActivite();
}

void TFrmRetraite::OuvrirDialogue() {
    CreerFicheSelect(FrmAjoutModRetraite, [this] { return new TFrmAjoutModRetraite(MdRetraite()); });
}
