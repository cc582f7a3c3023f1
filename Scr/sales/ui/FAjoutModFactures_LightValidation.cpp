// The editor's state commands on the document it shows: "Finaliser" validates a draft; "Encaisser"
// cashes an invoice in, or refunds a credit note ("Rembourser l'avoir"). The work is the
// document module's and the list commands' (CommandesListe.h); the editor saves first and shows
// the document's new state afterwards.
#include "common/core/QrSigma.h"
#include "common/core/ServicesReglements.h"
#include "common/core/UCommun.h"
#include "common/ui/RelierGarde.h"
#include "platform/context/ApplicationContext.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/MFactures.h"
#include "sales/ui/EditeurFacturePanneau.h"
#include "sales/ui/FAjoutModFactures_Light.h"

#include <QPushButton>

using EditeurFacture::champ;

namespace {

const QStringList kCleDocument = {QStringLiteral("DF_NUM"), QStringLiteral("DF_TYPE")};

} // namespace

void TFrmAjoutModFactures_Light::brancherValidation() {
    RelierGarde(BtnFinaliser, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnFinaliserClick);
    RelierGarde(BtnEncaisser, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnEncaisserClick);
}

void TFrmAjoutModFactures_Light::etatBoutonsValidation() {
    TSQuery& doc = md_->TblFactures();
    if (!doc.Active() || doc.IsEmpty()) {
        BtnFinaliser->setEnabled(false);
        BtnEncaisser->setEnabled(false);
        return;
    }
    const bool validee = champ(*md_, "DF_VALIDE") == QLatin1String("T");
    const bool ouvert =
        champ(*md_, "DF_REGLEE") != QLatin1String("T") && champ(*md_, "DF_ANNULEE") != QLatin1String("T");
    BtnFinaliser->setEnabled(!Consultation() && !validee);
    const QString t = TypeDocument();
    // The cash-in needs the payment windows, the refund its own window.
    const bool possible = t == QLatin1String("FA") ? ServicesReglements().FactureDisponible()
                                                   : bool(DialoguesListeFenetres().SaisieRbtAvoir);
    BtnEncaisser->setEnabled(ouvert && possible);
}

void TFrmAjoutModFactures_Light::apresValidation() {
    IListeDocuments* liste = md_->Contexte().Liste;
    if (liste && !liste->ToutesLesFactures()) {
        close();
        return;
    }
    md_->Contexte().ModeCreation = false;
    md_->Contexte().ModeConsultation = true;
    ActualiserEcran();
}

void TFrmAjoutModFactures_Light::BtnFinaliserClick() {
    if (!BtnEnregistrerClick())
        return;
    if (!md_->ValiderFacture()) {
        ActualiserEcran();
        return;
    }
    AppContext.principale.WMajTdB = true;
    if (TypeDocument() == QLatin1String("FA"))
        AffecterReglementsEnAttente(*md_);
    Refreshe(md_->TblFactures(), kCleDocument);
    apresValidation();
}

void TFrmAjoutModFactures_Light::BtnEncaisserClick() {
    if (!Consultation() && !BtnEnregistrerClick())
        return;
    TSQuery& doc = md_->TblFactures();
    if (TypeDocument() == QLatin1String("FA")) {
        const Encaissement e = EncaisserFactureCourante(*md_);
        if (e != Encaissement::Abandonne)
            Refreshe(doc, kCleDocument);
        apresValidation();
        return;
    }
    RembourserAvoirCourant(*md_);
    Refreshe(doc, kCleDocument);
    ActualiserEcran();
}
