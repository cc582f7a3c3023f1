// The sales windows: the document editor of each kind, on a new document, on a stored one being
// changed, and on a validated one viewed.
#include "GalerieVentes.h"

#include "Galerie.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAjoutModFactures_Light.h"
#include "settings/core/ComposantsModule.h"

#include <QDate>

TMdFactures& NouveauDocumentGalerie(const char* type) {
    if (!MdBaseFactDev)
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
    WTypeDoc = QString::fromLatin1(type);
    if (WTypeDoc == QLatin1String("AV")) {
        // A new credit note asks for its invoice when it shows: the gallery draws it without one.
        DialoguesEditeur& dialogues = DialoguesEditeurFacture();
        dialogues.SaisieNumFactOrphelin = nullptr;
        dialogues.SelectFactureAvoir = nullptr;
        dialogues.SelectLigFactAvoir = nullptr;
    }
    if (WExercice <= 0)
        WExercice = 1;
    TMdFactures* md = AppContext.adopt(std::make_unique<TMdFactures>());
    md->OuvrirListe(WExercice, WTypeDoc, QDate(2000, 1, 1), QDate(2100, 12, 31));
    md->CreerDocument();
    return *md;
}

namespace {

enum class Mode { Creation, Modification, Consultation };

void champ(TDataSet& ds, const char* nom, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
}

void ligne(TClientDataSet& l, const char* designation, const char* type, double pu, double qte,
           const char* typeRemise, double remise) {
    l.Append();
    const QString riche = QString::fromUtf8(designation);
    champ(l, "ART_DESIGNATION", riche);
    champ(l, "ART_DESIGNATION_TXT", TexteRiche().TexteBrut(riche));
    champ(l, "TYPE_ART", QString::fromLatin1(type));
    champ(l, "ART_UNITE", QStringLiteral("U"));
    champ(l, "ART_PU", pu);
    champ(l, "ARt_QTE", qte);
    champ(l, "DF_TYPE_REMISE", QString::fromLatin1(typeRemise));
    champ(l, "DF_REMISE", remise);
    l.Post();
}

std::unique_ptr<QWidget> editeur(const char* type, Mode mode) {
    TMdFactures* md = &NouveauDocumentGalerie(type);
    TDataSet& doc = md->TblFactures();
    champ(doc, "CLI_RAISOC", QStringLiteral("Dupont et Fils"));
    champ(doc, "COD_CIV", QStringLiteral("SARL"));
    champ(doc, "DF_REF", QStringLiteral("Entretien de printemps"));
    champ(doc, "CLI_ADR1_FACT", QStringLiteral("12 rue des Lilas"));
    champ(doc, "CLI_CP_FACT", QStringLiteral("29000"));
    champ(doc, "CLI_VILLE_FACT", QStringLiteral("QUIMPER"));
    champ(doc, "DF_TYPE_PAIEMENT", QStringLiteral("CHQ"));
    TClientDataSet& l = md->CdsLigFactAff();
    ligne(l, "Entretien du jardin", "Services", 35.0, 4.0, "A", 0.0);
    ligne(l, "Taille de la haie de thuyas", "Services", 120.0, 1.0, "P", 10.0);
    champ(doc, "DF_TYPE_REMISE", QStringLiteral("P"));
    champ(doc, "DF_REMISE", 5.0);
    if (mode != Mode::Creation) {
        md->EcrireLignesDocument();
        md->Enregistrer();
        const QString numero = doc.FieldByName(QStringLiteral("DF_NUM")).AsString();
        if (mode == Mode::Consultation) {
            // Validated, as the list opens a document for viewing.
            const std::unique_ptr<TSQuery> valider(CreerRequete(
                nullptr, "QrValider",
                QStringLiteral(
                    "UPDATE FACTDEV SET DF_VALIDE = 'T' WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE")));
            valider->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
            valider->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(WTypeDoc);
            valider->ExecSQL();
        }
        md->OuvrirListe(WExercice, WTypeDoc, QDate(2000, 1, 1), QDate(2100, 12, 31));
        md->TblFactures().Locate(QStringLiteral("DF_NUM;DF_TYPE"), QVariantList{numero, WTypeDoc});
        if (mode == Mode::Modification)
            md->ModifierDocument();
        else
            md->VisualiserDocument();
    }
    return std::make_unique<TFrmAjoutModFactures_Light>(*md);
}

} // namespace

BRV_GALERIE(TFrmAjoutModFactures_Light, [] { return editeur("FA", Mode::Creation); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Facture_Modification,
            [] { return editeur("FA", Mode::Modification); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Facture_Consultation,
            [] { return editeur("FA", Mode::Consultation); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Devis, [] { return editeur("DV", Mode::Creation); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Devis_Modification, [] { return editeur("DV", Mode::Modification); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Commande, [] { return editeur("BC", Mode::Creation); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Commande_Modification,
            [] { return editeur("BC", Mode::Modification); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Avoir, [] { return editeur("AV", Mode::Creation); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Avoir_Modification, [] { return editeur("AV", Mode::Modification); });
BRV_GALERIE(TFrmAjoutModFactures_Light_Avoir_Consultation, [] { return editeur("AV", Mode::Consultation); });
