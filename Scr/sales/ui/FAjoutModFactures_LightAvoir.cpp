// The editor's credit notes: a new one made from an invoice.
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "sales/core/AvoirFacture.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAjoutModFactures_Light.h"

void TFrmAjoutModFactures_Light::AvoirDepuisFacture() {
    const DialoguesEditeur& dialogues = DialoguesEditeurFacture();
    TSQuery& doc = md_->TblFactures();
    if (!MessageDlgInfoAsk(QStringLiteral("Voulez-vous créer un avoir sur la base d'une facture existante ?"),
                           QString())) {
        etat_.avoirSansFacture = true;
        etat_.numFactureSaisie =
            dialogues.SaisieNumFactOrphelin ? dialogues.SaisieNumFactOrphelin(this) : QString();
        if (doc.State() == TDataSetState::dsBrowse)
            doc.Edit();
        doc.FieldByName(QStringLiteral("DF_FA_AV_ASS")).SetAsString(etat_.numFactureSaisie);
        return;
    }
    QString facture;
    if (!dialogues.SelectFactureAvoir || !dialogues.SelectFactureAvoir(facture, this)) {
        MessageDlgInfo(
            QStringLiteral("Vous devrez sélectionner la facture de référence avant de valider l'avoir"));
        return;
    }
    etat_.numFactureOrigine = facture;
    etat_.avoirSansFacture = false;
    const FactureOrigineAvoir origine = PreparerAvoir(*md_, facture);
    ChoixAvoir choix;
    if (dialogues.SelectLigFactAvoir && !dialogues.SelectLigFactAvoir(origine, choix, this))
        choix = ChoixAvoir{};
    RemplirAvoir(*md_, facture, origine, choix);
}
