/*
 * Lists the VAT exemption thresholds, one row per year, in a window built on TFrmListeAnnuelle,
 * which supplies the buttons, the navigation and the row editing. The constructor builds three
 * grids over the same dataset, and FormShow leaves visible the one that grilleDe picks for the
 * company's activity code. Creating and modifying go through a dialog that works on the list's own
 * data module.
 */
#include "contributions/ui/FSeuilsTVA.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "contributions/core/MSeuilsTVA.h"
#include "contributions/ui/FAjoutModSeuilsTVABS.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/TEntreprise.h"

#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmSeuilsTVA> FrmSeuilsTVA;

namespace {

enum class Grille { Biens, Services, Toutes, Aucune };

// The grid of an activity code: goods only, services only, or both; the codes outside the
// three groups see the full grid.
Grille grilleDe(int activite) {
    // Goods are tested first, then services, and a code in neither list falls through to the full
    // grid: 5 gives Biens, 7 gives Services, 1 gives Toutes.
    static const QList<int> biens{0, 5, 10, 15, 20, 30, 45, 55, 65};
    static const QList<int> services{3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67};
    if (biens.contains(activite))
        return Grille::Biens;
    if (services.contains(activite))
        return Grille::Services;
    return Grille::Toutes;
}

DatasetTableModel::Column annee() {
    return {QStringLiteral("ANNEE"), QStringLiteral("Année"), Qt::AlignCenter, 70};
}

} // namespace

// All three grids are built up front because the activity is read only in FormShow; they are
// separate views of the rows of the one module created here.
TFrmSeuilsTVA::TFrmSeuilsTVA(QWidget* parent)
    : TFrmListeAnnuelle(new TMdSeuilsTVA,
                        {QStringLiteral("FrmSeuilsTVA"),
                         QStringLiteral("Seuils de la franchise en base de TVA"), QSize(920, 460)},
                        parent) {
    GrdSeuilsBiens =
        CreerGrille(QStringLiteral("GrdSeuilsBiens"),
                    {annee(),
                     {QStringLiteral("SEUILS_TVA_BIENS"), QStringLiteral("Seuil de TVA (Biens)"), {}, 200},
                     {QStringLiteral("SEUILS_TVA_TOLERANCE_BIENS"),
                      QStringLiteral("Seuils de tolérance TVA (Biens)"),
                      {},
                      200}});
    GrdSeuilsServices = CreerGrille(
        QStringLiteral("GrdSeuilsServices"),
        {annee(),
         {QStringLiteral("SEUILS_TVA_SERVICES"), QStringLiteral("Seuil de TVA (Services)"), {}, 200},
         {QStringLiteral("SEUILS_TVA_TOLERANCE_SERVICES"),
          QStringLiteral("Seuils de tolérance (Services)"),
          {},
          200}});
    GrdSeuilsTVA =
        CreerGrille(QStringLiteral("GrdSeuilsTVA"),
                    {annee(),
                     {QStringLiteral("SEUILS_TVA_BIENS"), QStringLiteral("Seuil TVA (Biens)"), {}, 160},
                     {QStringLiteral("SEUILS_TVA_TOLERANCE_BIENS"),
                      QStringLiteral("Seuil de tolérance TVA (Biens)"),
                      {},
                      170},
                     {QStringLiteral("SEUILS_TVA_SERVICES"), QStringLiteral("Seuil TVA (Services)"), {}, 170},
                     {QStringLiteral("SEUILS_TVA_TOLERANCE_SERVICES"),
                      QStringLiteral("Seuil de tolérance TVA (Services)"),
                      {},
                      170}});
    for (QTableView* g : {GrdSeuilsBiens, GrdSeuilsServices, GrdSeuilsTVA})
        Contenu()->addWidget(g, 1);
}

TMdSeuilsTVA* TFrmSeuilsTVA::MdSeuilsTVA() const {
    // The cast holds because the constructor hands the base class a TMdSeuilsTVA.
    return static_cast<TMdSeuilsTVA*>(Md());
}

void TFrmSeuilsTVA::FormShow() {
    TFrmListeAnnuelle::FormShow();
    // Without a company the code is -1, which is in neither list, so both kinds of threshold are
    // shown.
    const Grille g = grilleDe(ParamEnt ? ParamEnt->Activite() : -1);
    GrdSeuilsBiens->setVisible(g == Grille::Biens);
    GrdSeuilsServices->setVisible(g == Grille::Services);
    GrdSeuilsTVA->setVisible(g == Grille::Toutes);
}

void TFrmSeuilsTVA::OuvrirDialogue() {
    // The base class has already put the row in insert or edit mode, so the dialog must receive
    // this same module, not a new one.
    CreerFicheSelect(FrmAjoutModSeuilsTVABS, [this] { return new TFrmAjoutModSeuilsTVABS(MdSeuilsTVA()); });
}

void TFrmSeuilsTVA::Supprimer() {
    // True comes back only once the row is deleted, so a refusal or a year with invoices leaves
    // the flag untouched.
    if (SupprimerAnneeSansDocuments(
            QStringLiteral("Confirmez-vous la suppression de ces seuils de TVA pour l'année ")))
        AppContext.principale.WMajTdB = true;
}
