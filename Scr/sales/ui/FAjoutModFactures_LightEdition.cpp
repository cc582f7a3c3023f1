// The editor's printed document: "Imprimer" (the print choice: print, preview, mail) and
// "Aperçu", through the layouts registered for the document's type.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ApercuEtats.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "sales/core/MFactures.h"
#include "sales/ui/EditeurFactureEtat.h"
#include "sales/ui/FAjoutModFactures_Light.h"
#include "settings/core/TEntreprise.h"

using EditeurFacture::champ;

namespace {
bool enSaisieEdition(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
} // namespace

bool TFrmAjoutModFactures_Light::SortieDisponible(bool choix) const {
    const QString t = TypeDocument();
    return choix ? ChoixImpressionDocumentDisponible(t) : ApercuDocumentDisponible(t);
}

void TFrmAjoutModFactures_Light::EditerDocument(bool choix) {
    if (!SortieDisponible(choix))
        return;
    TSQuery& doc = md_->TblFactures();
    // The layouts read the stored document: a new one, or one whose changes are not saved yet,
    // is saved first.
    const bool nouveau = champ(*md_, "DF_NUM") == kNumTemporaire;
    if (!Consultation() && (nouveau || enSaisieEdition(doc))) {
        if (!MessageDlgInfoAsk(
                QStringLiteral("Vous devez enregistrer votre document avant de pouvoir l'imprimer"),
                QStringLiteral("Confirmez-vous son enregistrement ?")))
            return;
        if (!BtnEnregistrerClick())
            return;
    }
    if (doc.IsEmpty() || md_->CdsLigFactAff().IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Il n'y a rien à editer, le document n'est pas correctement renseigné"));
        throw EAbort();
    }
    // The layouts are those of a micro-entrepreneur's documents.
    if (!ParamEnt->EntAutoEntrepreneur())
        throw EAbort();
    const TDocumentApercu document{champ(*md_, "DF_NUM"), TypeDocument(),
                                   doc.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger() > 0
                                       ? doc.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger()
                                       : WExercice,
                                   champ(*md_, "CLI_CODE")};
    if (choix)
        ImprimerDocumentAvecChoix(this, document);
    else
        AfficherApercuDocument(this, document);
}

void TFrmAjoutModFactures_Light::BtnImprimerClick() {
    EditerDocument(true);
    AppContext.principale.WMajTdB = true;
}

void TFrmAjoutModFactures_Light::BtnApercuClick() {
    EditerDocument(false);
}
