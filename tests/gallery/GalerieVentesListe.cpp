// The sales documents' list of each type on the sample business, and the windows of its commands:
// the batch validation and de-validation, the duplication window, the credit notes on deposits,
// the invoices between two dates, the refund of a credit note and the small dialogs.
#include "GalerieVentes.h"

#include "Galerie.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/ValidationFactures.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FAttenteFactures.h"
#include "sales/ui/FChoixRelance.h"
#include "sales/ui/FConfirmCorrection.h"
#include "sales/ui/FDatesFactures.h"
#include "sales/ui/FFactures.h"
#include "sales/ui/FFactures_AA.h"
#include "sales/ui/FRbtAvoir.h"
#include "sales/ui/FSelDupliDoc.h"
#include "sales/ui/FSelectionDateFactDuplication.h"
#include "sales/ui/FValider.h"

#include <QDate>

namespace {

std::unique_ptr<QWidget> liste(const char* type) {
    // The constructor takes no document type, so this global carries it and must be set first. It
    // keeps its value after the call, so each entry sets its own.
    WTypeDoc = QString::fromLatin1(type);
    return std::make_unique<TFrmFactures>();
}

TDataSet& facturesAValider(bool validees) {
    // Both branches fill the central module and end on the same CdsFactValid. The load therefore
    // has to come before the dataset is handed to a window, and the two validation windows have no
    // data of their own.
    if (validees)
        ChargerFacturesValidees(QStringLiteral("TOUTES"));
    else
        ChargerFacturesNonValidees(QStringLiteral("TOUTES"));
    return MdBaseFactDev->Cds(QStringLiteral("CdsFactValid"));
}

// A refund prepared as the credit note's "Rembourser l'avoir" leaves it before its window opens.
std::unique_ptr<QWidget> remboursement() {
    TMdFactures& md = NouveauDocumentGalerie("AV");
    TClientDataSet& r = md.Cds(QStringLiteral("CdsRbtAvoir"));
    // The structure is created only when the dataset is still closed; Append needs it open.
    if (!r.Active())
        r.CreateDataSet();
    r.Append();
    const auto champ = [&r](const char* nom, const QVariant& v) {
        r.FieldByName(QString::fromLatin1(nom)).SetValue(v);
    };
    champ("ID", 41);
    champ("TYPE_DF", QStringLiteral("AV"));
    champ("AV_CLI_CODE", QStringLiteral("C00012"));
    champ("CLI_RAISOC", QStringLiteral("Dupont et Fils"));
    champ("DF_NUM", QStringLiteral("AV-00004"));
    champ("AV_REF", QStringLiteral("Avoir N°AV-00004"));
    champ("AV_NATURE", QStringLiteral("Règlement N°41 - Client : C00012 - Avoir : AV-00004"));
    // The three amounts must agree: a credit note of 240, of which 40 is still to refund and 200
    // is the amount of this refund, 40 + 200 = 240.
    champ("MNT_TOT_AVOIR", 240.0);
    champ("MNT_REMBOURSER", 40.0);
    champ("AV_MONTANT", 200.0);
    champ("FACT_ASS", QStringLiteral("FA-2024-00017"));
    champ("AV_DATE", QDate(2024, 3, 18));
    // Posted before the window is built, so that it opens on a complete row.
    r.Post();
    return std::make_unique<TFrmRbtAvoir>(md, false);
}

} // namespace

BRV_GALERIE(TFrmFactures, [] { return liste("FA"); });
// The suffix only sets the gallery entries apart: the window built by liste is a TFrmFactures here
// too, and for the two entries below.
BRV_GALERIE(TFrmFactures_Devis, [] { return liste("DV"); });
BRV_GALERIE(TFrmFactures_Commandes, [] { return liste("BC"); });
BRV_GALERIE(TFrmFactures_Avoirs, [] { return liste("AV"); });
// The invoices are loaded when the lambda runs, just before the window is built, so each window
// gets the set that suits it: not yet validated here, validated for the next.
BRV_GALERIE(TFrmValider, [] { return std::make_unique<TFrmValider>(facturesAValider(false)); });
BRV_GALERIE(TFrmDeValider, [] { return std::make_unique<TFrmDeValider>(facturesAValider(true)); });
BRV_GALERIE(TFrmSelDupliDoc, [] { return std::make_unique<TFrmSelDupliDoc>(); });
BRV_GALERIE(TFrmFactures_AA, [] { return std::make_unique<TFrmFactures_AA>(); });
BRV_GALERIE(TFrmDatesFactures, [] { return std::make_unique<TFrmDatesFactures>(); });
BRV_GALERIE(TFrmRbtAvoir, [] { return remboursement(); });
BRV_GALERIE(TFrmConfirmCorrection, [] { return std::make_unique<TFrmConfirmCorrection>(); });
BRV_GALERIE(TFrmChoixRelance, [] { return std::make_unique<TFrmChoixRelance>(); });
BRV_GALERIE(TFrmSelectionDateFactDuplication,
            [] { return std::make_unique<TFrmSelectionDateFactDuplication>(QStringLiteral("FA")); });
BRV_GALERIE(TFrmAttenteFactures, [] { return std::make_unique<TFrmAttenteFactures>(); });
