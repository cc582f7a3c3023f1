// The sales windows: the document editor on a new document of each kind, one line typed.
#include "Galerie.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FAjoutModFactures_Light.h"

#include <QDate>

namespace {

std::unique_ptr<QWidget> editeur(const char* type) {
    if (!MdBaseFactDev)
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
    WTypeDoc = QString::fromLatin1(type);
    if (WExercice <= 0)
        WExercice = 1;
    // The module outlives the window for the gallery's run, as the list's does in the program.
    TMdFactures* md = AppContext.adopt(std::make_unique<TMdFactures>());
    md->OuvrirListe(WExercice, WTypeDoc, QDate(2000, 1, 1), QDate(2100, 12, 31));
    md->CreerDocument();
    TDataSet& doc = md->TblFactures();
    doc.FieldByName(QStringLiteral("CLI_RAISOC")).SetValue(QStringLiteral("Dupont et Fils"));
    doc.FieldByName(QStringLiteral("COD_CIV")).SetValue(QStringLiteral("SARL"));
    doc.FieldByName(QStringLiteral("CLI_ADR1_FACT")).SetValue(QStringLiteral("12 rue des Lilas"));
    doc.FieldByName(QStringLiteral("CLI_CP_FACT")).SetValue(QStringLiteral("29000"));
    doc.FieldByName(QStringLiteral("CLI_VILLE_FACT")).SetValue(QStringLiteral("QUIMPER"));
    auto w = std::make_unique<TFrmAjoutModFactures_Light>(*md);
    TClientDataSet& l = md->CdsLigFactAff();
    l.Append();
    l.FieldByName(QStringLiteral("ART_DESIGNATION")).SetValue(QStringLiteral("Entretien du jardin"));
    l.FieldByName(QStringLiteral("TYPE_ART")).SetValue(QStringLiteral("Services"));
    l.FieldByName(QStringLiteral("ART_PU")).SetValue(35.0);
    l.FieldByName(QStringLiteral("ARt_QTE")).SetValue(4.0);
    l.FieldByName(QStringLiteral("DF_TYPE_REMISE")).SetValue(QStringLiteral("A"));
    l.FieldByName(QStringLiteral("DF_REMISE")).SetValue(0.0);
    l.Post();
    w->ActualiserEcran();
    return w;
}

} // namespace

BRV_GALERIE(TFrmAjoutModFactures_Light, [] { return editeur("FA"); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Devis, [] { return editeur("DV"); });
