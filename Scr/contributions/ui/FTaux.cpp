#include "contributions/ui/FTaux.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "contributions/core/MTaux.h"
#include "contributions/ui/FAjoutModTaux.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/TEntreprise.h"

#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmTaux> FrmTaux;

namespace {

DatasetTableModel::Column txColonne(const char* champ, const char* titre, int largeur) {
    return {QString::fromLatin1(champ), QString::fromUtf8(titre),
            champ[0] == 'A' ? Qt::AlignCenter : Qt::Alignment{}, largeur};
}

} // namespace

TFrmTaux::TFrmTaux(QWidget* parent)
    : TFrmListeAnnuelle(new TMdTaux,
                        {QStringLiteral("FrmTaux"),
                         QStringLiteral("Paramétrage des taux de cotisations et d'imposition"),
                         QSize(560, 460)},
                        parent) {
    DbgTauxBiens =
        CreerGrille(QStringLiteral("DbgTauxBiens"),
                    {txColonne("ANNEE", "Année", 90), txColonne("BIENS_SEUIL", "Seuil Biens", 200)});
    DbgTaux = CreerGrille(QStringLiteral("DbgTaux"),
                          {txColonne("ANNEE", "Année", 90), txColonne("BIENS_SEUIL", "Seuil Biens", 180),
                           txColonne("SERV_SEUIL", "Seuil Services", 180)});
    DbgTauxServ =
        CreerGrille(QStringLiteral("DbgTauxServ"),
                    {txColonne("ANNEE", "Année", 90), txColonne("SERV_SEUIL", "Seuil Services", 200)});
    for (QTableView* g : {DbgTauxBiens, DbgTaux, DbgTauxServ})
        Contenu()->addWidget(g, 1);
}

TMdTaux* TFrmTaux::MdTaux() const {
    return static_cast<TMdTaux*>(Md());
}

void TFrmTaux::FormShow() {
    TFrmListeAnnuelle::FormShow();
    const GroupeActiviteTaux g = GroupeActivite(ParamEnt ? ParamEnt->Activite() : -1);
    // An activity of no group sees the three grids as designed.
    if (g == GroupeActiviteTaux::Aucun)
        return;
    DbgTauxBiens->setVisible(GroupeAvecBiens(g) && !GroupeAvecServices(g));
    DbgTaux->setVisible(GroupeAvecBiens(g) && GroupeAvecServices(g));
    DbgTauxServ->setVisible(!GroupeAvecBiens(g) && GroupeAvecServices(g));
}

bool TFrmTaux::PeutSaisir() {
    if (GroupeActivite(ParamEnt ? ParamEnt->Activite() : -1) != GroupeActiviteTaux::Aucun)
        return true;
    // Without an activity no form knows which rates the row carries.
    MessageDlgErreur(QStringLiteral("Vous devez renseigner votre activité"));
    return false;
}

QString TFrmTaux::FormulaireDe(int activite, bool dom, bool creation, int annee) {
    using G = GroupeActiviteTaux;
    const G g = GroupeActivite(activite);
    if (g == G::Aucun)
        return {};
    const bool biens = GroupeAvecBiens(g), services = GroupeAvecServices(g);
    if (!dom) {
        if (biens && services)
            return QStringLiteral("TFrmAjoutModTaux");
        return biens ? QStringLiteral("TFrmAjoutModTauxBiens") : QStringLiteral("TFrmAjoutModTauxServices");
    }
    if (!creation && annee > 2020) {
        if (biens && services)
            return QStringLiteral("TFrmAjoutModTauxDom_2021");
        return biens ? QStringLiteral("TFrmAjoutModTauxDOMBiens_2021")
                     : QStringLiteral("TFrmAjoutModTauxDOMServices_2021");
    }
    switch (g) {
    case G::DomBiens:
        return QStringLiteral("TFrmAjoutModTauxDOMBiens");
    case G::DomBiensServices:
        return QStringLiteral("TFrmAjoutModTauxDOM");
    case G::DomServices:
        return QStringLiteral("TFrmAjoutModTauxDOMServices");
    case G::CipavBiens:
        return QStringLiteral("TFrmAjoutModTauxDOM_CIPAVBiens");
    case G::CipavBiensServices:
        return QStringLiteral("TFrmAjoutModTauxDOM_CIPAV");
    case G::CipavServices:
        return QStringLiteral("TFrmAjoutModTauxDOM_CIPAVServices");
    default:
        // A mainland code with the overseas flag: the mainland forms.
        return FormulaireDe(activite, false, creation, annee);
    }
}

void TFrmTaux::OuvrirDialogue() {
    const QString classe = FormulaireDe(ParamEnt ? ParamEnt->Activite() : -1, ParamEnt && ParamEnt->EntDom(),
                                        Md()->FCreation, Md()->AnneeCourante());
    CreerFicheSelect(FrmAjoutModTaux, [this, classe] { return new TFrmAjoutModTaux(MdTaux(), classe); });
}

void TFrmTaux::Supprimer() {
    if (SupprimerAnneeSansDocuments(QStringLiteral(
            "Confirmez-vous la suppression des taux de cotisations et d'impostions pour l'année ")))
        AppContext.principale.WMajTdB = true;
}
