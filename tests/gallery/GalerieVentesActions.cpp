// The sales windows the editor and the menu open for their actions: the merge of quotes or
// orders, the quote picker, the mileage and tourist-tax entries, the workers, the invoice and
// lines picked for a credit note.
#include "Galerie.h"

#include "common/core/MBaseFactDev.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FAideAvoir.h"
#include "sales/ui/FAideDevis.h"
#include "sales/ui/FAideFacture.h"
#include "sales/ui/FAideLigFact.h"
#include "sales/ui/FIntervenants.h"
#include "sales/ui/FSaisieIK.h"
#include "sales/ui/FSaisieTS.h"
#include "sales/ui/FSelDevisFusion.h"

#include <QDate>

namespace {

void centralVentes() {
    if (!MdBaseFactDev)
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
    if (WExercice <= 0)
        WExercice = 1;
}

void ecrireVente(TDataSet& ds, const char* nom, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
}

// Three quotes (or orders) of one client, the second ticked, as the menu leaves the list.
void listeFusion(const char* type) {
    centralVentes();
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
    if (!cds.Active())
        cds.CreateDataSet();
    cds.EmptyDataSet();
    const char* refs[] = {"Entretien de printemps", "Taille des haies", "Tonte de la pelouse"};
    for (int i = 0; i < 3; ++i) {
        cds.Append();
        ecrireVente(cds, "DF_NUM",
                    QStringLiteral("%1-2024-0000%2").arg(QString::fromLatin1(type)).arg(i + 1));
        ecrireVente(cds, "DF_TYPE", QString::fromLatin1(type));
        ecrireVente(cds, "CLI_CODE", QStringLiteral("CL001"));
        ecrireVente(cds, "DF_REF", QString::fromUtf8(refs[i]));
        ecrireVente(cds, "DF_DATE", QDate(2024, 3, 15));
        ecrireVente(cds, "DF_SELECTION", i == 1 ? QStringLiteral("T") : QStringLiteral("F"));
        cds.Post();
    }
    cds.First();
}

TMdFactures& factureVente() {
    centralVentes();
    WTypeDoc = QStringLiteral("FA");
    TMdFactures* md = AppContext.adopt(std::make_unique<TMdFactures>());
    md->OuvrirListe(WExercice, WTypeDoc, QDate(2000, 1, 1), QDate(2100, 12, 31));
    md->CreerDocument();
    return *md;
}

// Two lines of an invoice offered for a credit note, the first ticked.
FactureOrigineAvoir lignesAvoir() {
    centralVentes();
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"));
    if (!cds.Active())
        cds.Open();
    cds.EmptyDataSet();
    const std::pair<const char*, double> lignes[] = {{"Entretien du jardin", 140},
                                                     {"Taille de la haie", 108}};
    int n = 0;
    for (const auto& [designation, montant] : lignes) {
        cds.Append();
        ecrireVente(cds, "DF_NB_LIG", ++n);
        ecrireVente(cds, "ART_CODE", QStringLiteral("JARDIN%1").arg(n));
        ecrireVente(cds, "ART_DESIGNATION_TXT", QString::fromUtf8(designation));
        ecrireVente(cds, "TYP_ART", QStringLiteral("Services"));
        ecrireVente(cds, "ART_QTE", 1.0);
        ecrireVente(cds, "ART_PU", montant);
        ecrireVente(cds, "DF_MNT_LIG", montant);
        ecrireVente(cds, "DF_TYPE_REMISE", QStringLiteral("A"));
        ecrireVente(cds, "DF_MNT_LIG_TTC", montant);
        ecrireVente(cds, "SELECTED", n == 1 ? QStringLiteral("T") : QStringLiteral("F"));
        cds.Post();
    }
    cds.First();
    FactureOrigineAvoir o;
    o.typeRemise = QStringLiteral("P");
    o.remise = 5;
    o.fraisPort = 12.5;
    o.fraisDossier = 5;
    o.taxeSejour = true;
    return o;
}

} // namespace

BRV_GALERIE(TFrmSelDevisFusion, [] {
    listeFusion("DV");
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
    return std::make_unique<TFrmSelDevisFusion>(SorteFusionDevis(), liste,
                                                MdBaseFactDev->DataSourceOf(liste));
});
BRV_GALERIE(TFrmSelBdCFusion, [] {
    listeFusion("BC");
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
    return std::make_unique<TFrmSelBdCFusion>(liste, MdBaseFactDev->DataSourceOf(liste));
});
BRV_GALERIE(TFrmSelDevis, [] {
    centralVentes();
    return std::make_unique<TFrmSelDevis>(true);
});
BRV_GALERIE(TFrmSaisieIK, [] { return std::make_unique<TFrmSaisieIK>(42, 0.636); });
BRV_GALERIE(TFrmSaisieTS, [] { return std::make_unique<TFrmSaisieTS>(factureVente(), false); });
BRV_GALERIE(TFrmSaisieTSAV, [] {
    lignesAvoir();
    TClientDataSet& taxe = MdBaseFactDev->Cds(QStringLiteral("CdsTaxeSejour"));
    if (!taxe.Active())
        taxe.Open();
    return std::make_unique<TFrmSaisieTSAV>(taxe, MdBaseFactDev->DataSourceOf(taxe));
});
BRV_GALERIE(TFrmIntervenants, [] {
    centralVentes();
    return std::make_unique<TFrmIntervenants>();
});
BRV_GALERIE(TFrmAideFacture, [] {
    centralVentes();
    return std::make_unique<TFrmAideFacture>();
});
BRV_GALERIE(TFrmAideLigFact,
            [] { return std::make_unique<TFrmAideLigFact>(lignesAvoir(), EnsemblesAvoirCentraux()); });
BRV_GALERIE(TFrmAideAvoirClient, [] {
    centralVentes();
    return std::make_unique<TFrmAideAvoirClient>(QStringLiteral("CL001"), QStringLiteral("Dupont et Fils"));
});
