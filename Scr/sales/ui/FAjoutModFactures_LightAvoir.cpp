// The editor's credit notes: a new one made from an invoice, and the credit note of the whole
// invoice shown.
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/DbTypes.h"
#include "platform/os/Clock.h"
#include "sales/core/AvoirFacture.h"
#include "sales/core/MFactures.h"
#include "sales/core/NumeroDocument.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAjoutModFactures_Light.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSelectionDateFact.h"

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

void TFrmAjoutModFactures_Light::BtnAvoirClick() {
    TSQuery& doc = md_->TblFactures();
    const QString facture = doc.FieldByName(QStringLiteral("DF_NUM")).AsString();
    const bool reglee = doc.FieldByName(QStringLiteral("DF_REGLEE")).AsString() != QLatin1String("F");
    const bool validee = doc.FieldByName(QStringLiteral("DF_VALIDE")).AsString() == QLatin1String("T");
    const bool oui =
        reglee ? MessageDlgInfoAsk(
                     QStringLiteral("La Facture N°") + facture + QStringLiteral(" a été réglée en totalité"),
                     QStringLiteral("Confirmez-vous la création d'un avoir total pour cette facture ?"))
               : MessageDlgInfoAsk(
                     QStringLiteral("La Facture N°") + facture + QStringLiteral(" n'a pas été réglée"),
                     QStringLiteral("Confirmez-vous la création d'un avoir pour annuler cette facture ?"));
    if (!oui)
        return;
    AvoirTotal avoir;
    avoir.facture = facture;
    avoir.reglee = reglee;
    avoir.type = TypeDocument();
    // Without a date chosen the credit note is dated now.
    const std::optional<QDate> date = SelectDateFact(QStringLiteral("AV"), this);
    avoir.date = date ? QDateTime(*date, QTime(0, 0)) : Clock::now();
    if (NumerotationManuelle(QStringLiteral("AV")) ||
        !MdBaseFactDev->NumeroSuivantType(QStringLiteral("AV"), avoir.date.date())) {
        if (!NumerotationManuelle(QStringLiteral("AV")))
            MessageDlgErreur(TMdBaseFactDev::MessageNumeroImpossible(QStringLiteral("AV")));
        avoir.numeroSaisi = SaisieNumFact(QStringLiteral("AV"), this);
        if (avoir.numeroSaisi.isEmpty()) {
            MessageDlgInfo(QStringLiteral("L'avoir n'a pas été créé, aucun numéro ne lui a été donné"));
            return;
        }
    }
    avoir.restocker =
        (reglee || validee) && StockGereDansFacture(facture) &&
        MessageDlgInfoAsk(QStringLiteral("Il existe dans la facture des articles avec gestion de stock"),
                          QStringLiteral("Voulez-vous re-stocker ces articles ?"));
    try {
        CreerAvoirTotal(avoir);
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(QStringLiteral("L'avoir n'a pas été créé : ") + e.message());
        return;
    }
    // The invoice now stands as its credit note made it: the editor's copy is dropped.
    Annuler({&md_->TblLigDF(), &md_->TblFactOpt(), &md_->TblFactures()});
    AppContext.principale.WMajTdB = true;
    fermetureDecidee_ = true;
    close();
}
