#include "documents/ui/DocumentsFenetres.h"

#include "common/core/MessageDlg.h"
#include "common/core/ServicesSysteme.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "documents/core/DocumentsRattaches.h"
#include "documents/core/MDocuments.h"
#include "documents/core/MParam_Doc.h"
#include "documents/ui/FAjoutModParamDoc.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/Dataset.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

namespace {
const QString kErreurOuverture = QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n");
} // namespace

void OuvrirDocument(const QString& chemin, const QString& fichier, bool avecChemin) {
    const QString path = CheminDocument(chemin, fichier);
    const QString suite = avecChemin ? QStringLiteral(" fichier : ") + path : QString();
    if (const std::optional<QString> raison = RaisonDocumentNonOuvrable(chemin, fichier)) {
        MessageDlgErreur(kErreurOuverture + *raison + suite);
        return;
    }
    const bool ouvert = AppContext.openPath ? AppContext.openPath(path)
                                            : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!ouvert)
        MessageDlgErreur(kErreurOuverture + MessageErreurSysteme() + suite);
}

void SupprimerDocument(TMdDocumentsBase& md) {
    TDataSet& ds = *md.QrDocuments;
    if (!ds.Active() || ds.IsEmpty())
        return;
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de ce document ?"), QString()))
        return;
    const TMdDocumentsBase::FichierSupprime f = md.SupprimerCourant();
    if (!MessageDlgInfoAsk(QStringLiteral("Souhaitez-vous supprimer le fichier associé ?"), QString()))
        return;
    if (!SupprimerFichierDocument(f.chemin, f.fichier))
        MessageDlgErreur(QStringLiteral("Suppression du fichier impossible"));
}

ChampsDocument CreerChampsDocument(QWidget* parent, TMdDocumentsBase& md, int largeurNom) {
    ChampsDocument c;
    c.type = new TSDBLookupComboBox(parent);
    c.type->setObjectName(kEdTypeDoc);
    c.type->setFixedWidth(240);
    c.type->setToolTip(QStringLiteral("Sélectionner le type de document"));
    c.type->SetListSource(md.DsTypePDF, QStringLiteral("DIF_LIB"), QStringLiteral("DIF_LIB"));
    c.type->SetDataField(md.DsDocuments, QStringLiteral("TYPE_DOC"));
    c.ajoutType = BoutonOutil(parent, "BtnAjoutDepense", QStringLiteral("+"),
                              QStringLiteral("Ajouter un type de dépense"));
    c.libelle = new TDBAdvEdit(parent);
    c.libelle->setObjectName(kEdNomDoc);
    c.libelle->setMaxLength(60);
    c.libelle->setMinimumWidth(largeurNom);
    c.libelle->setToolTip(QStringLiteral("référence du document"));
    c.libelle->SetDataField(md.DsDocuments, QStringLiteral("LIBELLE"));
    return c;
}

void AjouterTypeDocument(TMdDocumentsBase& md, QWidget* parent) {
    {
        TMdParamDoc types;
        types.Ouvrir();
        types.TblParamDoc->Insert();
        TFrmAjoutModParamDoc saisie(&types, 1, parent);
        saisie.exec();
    }
    md.OuvrirTypes();
}

bool AnnulerSaisieDocument(TMdDocumentsBase& md) {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return false;
    md.AnnulerSaisie();
    return true;
}

void ColorerBoutonPrincipal(QPushButton* bouton) {
    ColorerBoutonSurvol(bouton, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
}

void ColorerBoutonAjout(QPushButton* bouton) {
    ColorerBouton(bouton, 0x9C5A18);
}

void ColorerBoutonGris(QPushButton* bouton) {
    ColorerBoutonSurvol(bouton, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
}
