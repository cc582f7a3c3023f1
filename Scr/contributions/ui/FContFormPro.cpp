/*
 * Lists the yearly rates in a grid and leaves the year handling to TFrmListeAnnuelle, which
 * receives the data module, the window settings and the parent. The edit dialog works on the same
 * module as the grid.
 */
#include "contributions/ui/FContFormPro.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "contributions/core/MContFormPro.h"
#include "contributions/ui/FAjoutContFormPro.h"
#include "platform/context/ApplicationContext.h"

#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmContFormPro> FrmContFormPro;

TFrmContFormPro::TFrmContFormPro(QWidget* parent)
    : TFrmListeAnnuelle(new TMdContFormPro,
                        {QStringLiteral("FrmContFormPro"),
                         QStringLiteral("Taux de la contribution à la formation professionnelle"),
                         QSize(640, 420)},
                        parent) {
    GrdContFormPro = CreerGrille(QStringLiteral("GrdContFormPro"),
                                 {{QStringLiteral("ANNEE"), QStringLiteral("Année"), Qt::AlignCenter, 100},
                                  {QStringLiteral("TX_CONT_FORM"), QStringLiteral("Taux"), {}, 150}});
    Contenu()->addWidget(GrdContFormPro, 1);
}

// The cast holds because the constructor always hands the base class a TMdContFormPro.
TMdContFormPro* TFrmContFormPro::MdContFormPro() const {
    return static_cast<TMdContFormPro*>(Md());
}

void TFrmContFormPro::OuvrirDialogue() {
    CreerFicheSelect(FrmAjoutContFormPro, [this] { return new TFrmAjoutContFormPro(Md()); });
}

// A refused confirmation leaves both the row and WMajTdB untouched; the flag is raised only once
// Delete has returned.
void TFrmContFormPro::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral(
            "Confirmez-vous la suppression de ce taux de contribution à la formation professionnelle ?")))
        return;
    Md()->Qr->Delete();
    AppContext.principale.WMajTdB = true;
}
