// The sales windows the editor and the menu open for their actions: the merge of quotes or
// orders, the quote picker, the mileage and tourist-tax entries, the workers, the invoice and
// lines picked for a credit note, the interventions of a line, the waiting window of a
// transformation, and the kit's one-row picker.
#include "Galerie.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/FChoixLigne.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/core/MIntervenants.h"
#include "sales/ui/FAideAvoir.h"
#include "sales/ui/FAideDevis.h"
#include "sales/ui/FAideFacture.h"
#include "sales/ui/FAideLigFact.h"
#include "sales/ui/FAjoutModIntervenant.h"
#include "sales/ui/FAttente.h"
#include "sales/ui/FIntervenants.h"
#include "sales/ui/FIntervention.h"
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

// Two workers when the sample has none (codes apart from those the personal-services pages write).
void intervenantsVente() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM INTERVENANT"));
    q.Open();
    if (q.FieldByName(QStringLiteral("N")).AsInteger() > 0)
        return;
    SqlGalerie(QStringLiteral("INSERT INTO INTERVENANT (INT_CODE, INT_CIV, INT_PRENOM, INT_NOM, INT_CP, "
                              "INT_VILLE) VALUES ('IN00091', 'Mme', 'Claire', 'Lemoine', '29200', 'BREST')"));
    SqlGalerie(QStringLiteral("INSERT INTO INTERVENANT (INT_CODE, INT_CIV, INT_PRENOM, INT_NOM, INT_CP, "
                              "INT_VILLE) VALUES ('IN00092', 'M.', 'Yann', 'Le Goff', '29200', 'BREST')"));
}

// A personal-services line of 3 hours billed in detail, with two interventions of its workers.
TMdFactures& interventionsVente() {
    intervenantsVente();
    TMdFactures& md = factureVente();
    TClientDataSet& l = md.CdsLigFactAff();
    l.Append();
    ecrireVente(l, "ART_DESIGNATION", QStringLiteral("Ménage"));
    ecrireVente(l, "ART_DESIGNATION_TXT", QStringLiteral("Ménage"));
    ecrireVente(l, "TYPE_ART", QStringLiteral("Services"));
    ecrireVente(l, "ARt_QTE", 3.0);
    ecrireVente(l, "ART_PU", 25.0);
    l.Post();
    TSQuery intervenants;
    intervenants.SetSQL(QStringLiteral("SELECT FIRST 2 INT_CODE FROM INTERVENANT ORDER BY INT_CODE"));
    intervenants.Open();
    TClientDataSet& i = md.CdsInterventions();
    const std::pair<QDate, double> jours[] = {{QDate(2024, 3, 12), 1.5}, {QDate(2024, 3, 19), 1.5}};
    for (const auto& [jour, duree] : jours) {
        i.Append();
        for (const char* c : {"DF_NUM", "DF_TYPE", "DF_LIG", "ART_CODE"})
            i.FieldByName(QString::fromLatin1(c)).SetValue(l.FieldByName(QString::fromLatin1(c)).Value());
        ecrireVente(i, "INT_CODE", intervenants.FieldByName(QStringLiteral("INT_CODE")).AsString());
        ecrireVente(i, "DATE_PRESTA", jour);
        ecrireVente(i, "UNIT_J_H", 0);
        ecrireVente(i, "INT_DUREE", duree);
        i.Post();
        if (!intervenants.Eof())
            intervenants.Next();
    }
    i.First();
    return md;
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
// the shared tourist-tax entry, drawn through the invoice's
BRV_GALERIE(TFrmSaisieTaxeSejour, [] { return std::make_unique<TFrmSaisieTS>(factureVente(), false); });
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
BRV_GALERIE(TFrmAjoutModIntervenant, [] {
    intervenantsVente();
    auto* md = new TMdIntervenants;
    md->Filtrer();
    md->TblIntervenants->Edit();
    auto w = std::make_unique<TFrmAjoutModIntervenant>(md);
    md->setParent(w.get());
    return w;
});
BRV_GALERIE(TFrmIntervention, [] { return std::make_unique<TFrmIntervention>(interventionsVente()); });
BRV_GALERIE(TFrmAttente, [] {
    auto w = std::make_unique<TFrmAttente>(QStringLiteral("Récupération des données du devis"));
    w->Avancer(TFrmAttente::kVisibleDes);
    return w;
});
namespace {
// The kit's picker as a dialog without options of its own shows it: the fiscal years.
std::unique_ptr<QWidget> choixLigne() {
    TFrmChoixLigne::Options o;
    o.nom = QStringLiteral("FrmChoixLigne");
    o.titre = QStringLiteral("Sélection d'un exercice");
    o.taille = QSize(420, 320);
    o.sql = QStringLiteral("SELECT ID, DT_DEB_EX, DT_FIN_EX FROM EXERCICES ORDER BY DT_DEB_EX DESC");
    o.colonnes = {{QStringLiteral("DT_DEB_EX"), QStringLiteral("Début"), {}, 120},
                  {QStringLiteral("DT_FIN_EX"), QStringLiteral("Fin"), {}, 120}};
    return std::make_unique<TFrmChoixLigne>(o, nullptr);
}
} // namespace
BRV_GALERIE(TFrmChoixLigne, choixLigne);
