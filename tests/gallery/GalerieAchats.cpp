// The windows of the purchases: legal categories, the supplier file and its contacts, the
// supplier orders with their editor and dialogs, the stock with its movements and report, the
// stock alerts and the generation of orders.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/RadioGroup.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "purchases/core/LivreAchats.h"
#include "purchases/core/MAchat.h"
#include "purchases/core/MBdcFournisseur.h"
#include "purchases/core/MCatJur.h"
#include "purchases/core/MFournisseur.h"
#include "purchases/core/MStock.h"
#include "purchases/core/MTypeDepense.h"
#include "purchases/ui/EtatAchat.h"
#include "purchases/ui/FAchatBdCFour.h"
#include "purchases/ui/FAchats2.h"
#include "purchases/ui/FAjoutBdcLiv.h"
#include "purchases/ui/FAjoutLigBdcFour.h"
#include "purchases/ui/FAjoutModAchat.h"
#include "purchases/ui/FAjoutModBdCFour.h"
#include "purchases/ui/FAjoutModFour.h"
#include "purchases/ui/FAjoutModTypDep.h"
#include "purchases/ui/FAlerteStock.h"
#include "purchases/ui/FBdcFournisseur.h"
#include "purchases/ui/FCatJur.h"
#include "purchases/ui/FCommentBdCFou.h"
#include "purchases/ui/FDetailStock.h"
#include "purchases/ui/FEStock.h"
#include "purchases/ui/FFournisseurs.h"
#include "purchases/ui/FReceptions.h"
#include "purchases/ui/FSaisieContactFou.h"
#include "purchases/ui/FSaisieStock.h"
#include "purchases/ui/FSelectionDateAC.h"
#include "purchases/ui/FStatAchat.h"
#include "purchases/ui/FStock.h"
#include "purchases/ui/FTypeDepense.h"

namespace {
// A stocked good in alert, one above its limit, one never moved; the contacts of the sample's
// suppliers and the lines of its order; once, when the sample has no stock of its own.
void gaDonnees() {
    static bool faites = false;
    if (faites)
        return;
    faites = true;
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM STOCK"));
    q.Open();
    if (q.Field(0).AsInteger() > 0)
        return;
    q.Close();
    for (const char* sql : {
             "UPDATE FOURNISSEUR SET COD_CIV = 'SARL', DF_TYPE_PAIEMENT = 'VIR', NUM_CLIENT = 'CL-4471', "
             "FOU_ACTIVITE = 'Papeterie en gros'",
             "UPDATE FOU_ADR SET FOU_ADR1 = '12 rue du Louvre', FOU_PAYS = 'FRANCE', ADR_INCONNUE = 'F', "
             "ADR_FORCEE = 'F'",
             "UPDATE OR INSERT INTO CONTACT_FOURNISSEUR (FOU_CODE, FOU_INTERLOCUTEUR, FOU_CIVILITE, "
             "FOU_FONCTION, FOU_MAIL, FOU_PREF_TEL, FOU_TEL, ENVOI_BDC) VALUES ('F0001', 'Claire Morel', 1, "
             "'Commerciale', 'c.morel@papeterie-centrale.fr', '+33', '142601520', 'T')",
             "UPDATE OR INSERT INTO CONTACT_FOURNISSEUR (FOU_CODE, FOU_INTERLOCUTEUR, FOU_CIVILITE, "
             "FOU_FONCTION, FOU_MAIL, ENVOI_BDC) VALUES ('F0001', 'Hugo Girard', 2, 'Comptabilité', "
             "'compta@papeterie-centrale.fr', 'F')",
             "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, "
             "ACTIF, "
             "ART_GESTION_STOCK, ART_ALERTE_STOCK, ART_STOCK_LIMITE, ART_PRIX_ACHAT, FOU_CODE, "
             "ART_REF_FOURNISSEUR) VALUES ('CARNET-A5', 'Carnet relié A5', 'Carnet relié A5, 96 pages', "
             "'Biens', 'U', 'T', 'T', 'T', 10, 3.2, 'F0001', 'PC-A5-96')",
             "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, "
             "ACTIF, "
             "ART_GESTION_STOCK, ART_ALERTE_STOCK, ART_STOCK_LIMITE, ART_PRIX_ACHAT, FOU_CODE, "
             "ART_REF_FOURNISSEUR) VALUES ('ENCRE-NOIRE', 'Encre noire 50 ml', 'Encre noire 50 ml', 'Biens', "
             "'U', 'T', 'T', 'T', 4, 2.45, 'F0001', 'PC-EN-50')",
             "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, "
             "ACTIF, "
             "ART_GESTION_STOCK, ART_ALERTE_STOCK, ART_STOCK_LIMITE, ART_PRIX_ACHAT, FOU_CODE) VALUES "
             "('VERNIS-MAT', 'Vernis mat 1 L', 'Vernis mat 1 L', 'Biens', 'U', 'T', 'T', 'F', 0, 11.9, "
             "'F0002')",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ, PRIX_UNIT, UNITE, DATE_MAJ) "
             "VALUES "
             "('CARNET-A5', 'Entree', 40, 'Initialisation Stock', 3.2, 'U', '2024-01-08 09:00')",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, DF_NUM, TYPE_MAJ, PRIX_UNIT, UNITE, "
             "DATE_MAJ) "
             "VALUES ('CARNET-A5', 'Sortie', 18, 'FA-2024-00011', 'Facture', 8.5, 'U', '2024-03-04 18:00')",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, DF_NUM, TYPE_MAJ, PRIX_UNIT, UNITE, "
             "DATE_MAJ) "
             "VALUES ('CARNET-A5', 'Entree', 25, 'CF-2024-00002', 'BdC Fournisseur', 3.1, 'U', "
             "'2024-03-20 10:00')",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, DF_NUM, TYPE_MAJ, PRIX_UNIT, UNITE, "
             "DATE_MAJ) "
             "VALUES ('CARNET-A5', 'Sortie', 38, 'FA-2024-00012', 'Facture', 8.5, 'U', '2024-04-02 18:00')",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ, PRIX_UNIT, UNITE, DATE_MAJ) "
             "VALUES "
             "('CARNET-A5', 'Sortie', 5, 'Saisie manuelle', 8.5, 'U', '2024-04-10 11:25')",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ, PRIX_UNIT, UNITE, DATE_MAJ) "
             "VALUES "
             "('ENCRE-NOIRE', 'Entree', 30, 'Initialisation Stock', 2.45, 'U', '2024-01-08 09:05')",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, DF_NUM, TYPE_MAJ, PRIX_UNIT, UNITE, "
             "DATE_MAJ) "
             "VALUES ('ENCRE-NOIRE', 'Sortie', 12, 'FA-2024-00011', 'Facture', 6.9, 'U', '2024-03-04 18:00')",
             "UPDATE FOU_BDC SET FOU_CODE = 'F0002', COD_CIV = 'SARL', FOU_ADR1 = '4 avenue de la Mer', "
             "FOU_CP = '34000', FOU_VILLE = 'Montpellier', DF_CONFIRME = 'T', DF_DATE_CONF = '2024-02-21', "
             "DF_ANNULEE = 'F', DF_RECEP_PART = 'T', DF_RECEP_TOT = 'F', DF_REGLEE = 'F', DF_TYPE_REMISE = "
             "'A', "
             "DF_REMISE = 0, MNT_REMISE = 0, BDC_LIV = 'E', DF_COM = 'Livraison par l''entrée de la cour' "
             "WHERE "
             "DF_NUM = 'CF-2024-00003'",
             "UPDATE OR INSERT INTO BDC_LIV (DF_NUM, BDC_LIV_RAISOC, BDC_LIV_ADR1, BDC_LIV_CP, "
             "BDC_LIV_VILLE) "
             "VALUES ('CF-2024-00003', 'Atelier Lune', '3 rue des Lilas', '75011', 'PARIS')",
             "UPDATE OR INSERT INTO LIGNE_CF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION, "
             "ART_DESIGNATION_TXT, ART_QTE, ART_PU, ART_NB_RECU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, "
             "DF_TYPE_TVA, DF_SAUT_LG, REF_FOURNISSEUR, UNITE) VALUES ('CF-2024-00003', 'CF', 1, 1, "
             "'VERNIS-MAT', 'Vernis mat 1 L', 'Vernis mat 1 L', 6, 11.9, 4, 71.4, 'A', 0, '0', 'F', 'BV-M1', "
             "'U')",
             "UPDATE OR INSERT INTO LIGNE_CF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION, "
             "ART_DESIGNATION_TXT, ART_QTE, ART_PU, ART_NB_RECU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, "
             "DF_TYPE_TVA, DF_SAUT_LG, UNITE) VALUES ('CF-2024-00003', 'CF', 2, 2, '', 'Pinceaux plats "
             "assortis', "
             "'Pinceaux plats assortis', 2, 8.5, 0, 17, 'A', 0, '0', 'F', 'U')",
         }) {
        q.SetSQL(QString::fromUtf8(sql));
        q.ExecSQL();
    }
}

// The fiscal year the sample keeps open, for the order dates and the payment.
void gaExerciceOuvert() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ID, DT_DEB_EX, DT_FIN_EX FROM EXERCICES WHERE EX_DEFAULT = 'T'"));
    q.Open();
    if (q.Eof())
        return;
    WExercice = q.FieldByName(QStringLiteral("ID")).AsInteger();
    WDtDebEx = q.FieldByName(QStringLiteral("DT_DEB_EX")).AsDate();
    WDtFinEx = q.FieldByName(QStringLiteral("DT_FIN_EX")).AsDate();
}

template <class Module, class Fenetre>
std::unique_ptr<QWidget> gaAvec(Module* md, std::unique_ptr<Fenetre> f) {
    md->setParent(f.get());
    return f;
}

// The order with lines, opened for a change as the list opens it.
TMdBdcFournisseur* gaCommande() {
    gaDonnees();
    gaExerciceOuvert();
    auto* md = new TMdBdcFournisseur;
    md->OuvrirListe(QDate(2000, 1, 1), QDate(2099, 12, 31));
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT FIRST 1 L.DF_NUM FROM LIGNE_CF L JOIN FOU_BDC B ON B.DF_NUM = L.DF_NUM WHERE "
                       "B.DF_RECEP_TOT = 'F' ORDER BY L.DF_NUM DESC"));
    q.Open();
    if (!q.Eof())
        md->TblBdc->Locate(QStringLiteral("DF_NUM"), q.Field(0).AsString());
    md->TblBdc->Edit();
    md->PreparerEdition(false);
    return md;
}

// The supplier with contacts, opened for a change.
TMdFournisseur* gaFournisseur() {
    gaDonnees();
    auto* md = new TMdFournisseur;
    md->Filtrer();
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT FIRST 1 FOU_CODE FROM CONTACT_FOURNISSEUR ORDER BY FOU_CODE"));
    q.Open();
    if (!q.Eof())
        md->TblFournisseur->Locate(QStringLiteral("FOU_CODE"), q.Field(0).AsString());
    md->TblFournisseur->Edit();
    md->OuvrirFiche();
    return md;
}

// Ten fiscal years of expenses, of the shipped and the user's types, with receipts recorded under
// an expense type; once, when the sample has none of its own.
void gaDepenses() {
    gaExerciceOuvert();
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM ACHAT"));
    q.Open();
    if (q.Field(0).AsInteger() > 0)
        return;
    q.Close();
    const char* const types[] = {"FOURNITURE", "LOYER", "TELECOM", "ACHATS", "CHRGES SOC"};
    const char* const natures[] = {"Papier et enveloppes", "Loyer de l'atelier", "Abonnement internet",
                                   "Bois et vernis", "Cotisations URSSAF"};
    const char* const paiements[] = {"CB", "VIR", "CHQ", "CB", "VIR"};
    for (int an = 0; an < 10; ++an) {
        const int annee = 2024 - an;
        int exercice = WExercice;
        if (an > 0) {
            exercice = 100 + an;
            q.SetSQL(QStringLiteral("UPDATE OR INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, "
                                    "EX_DEFAULT) VALUES (:ID, :DEB, :FIN, 'T', 'F') MATCHING (ID)"));
            q.ParamByName(QStringLiteral("ID")).SetValue(exercice);
            q.ParamByName(QStringLiteral("DEB")).SetValue(QDateTime(QDate(annee, 1, 1), QTime(0, 0)));
            q.ParamByName(QStringLiteral("FIN")).SetValue(QDateTime(QDate(annee, 12, 31), QTime(0, 0)));
            q.ExecSQL();
        }
        for (int i = 0; i < 12; ++i) {
            const int t = (i + an) % 5;
            q.SetSQL(QStringLiteral(
                "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_TYPE_DEP, AC_REF, AC_FOU_CODE, AC_NATURE, "
                "RBA_NOM, AC_PAIEMENT, AC_NUM_PIECE, AC_MONTANT, AC_POINTE, AC_DETAIL, GEN_AUTO_ECH, "
                "ID_ECHEANCE, "
                "ENTITE_RAISOC) VALUES (:E, :I, :D, :T, :R, :F, :N, (SELECT FIRST 1 RBA_NOM FROM BANQUE), "
                ":P, :NP, "
                ":M, :PT, 'F', 'F', 0, (SELECT FIRST 1 ENT_RAISOC FROM ENTREPRISE))"));
            q.ParamByName(QStringLiteral("E")).SetValue(exercice);
            q.ParamByName(QStringLiteral("I")).SetValue(i + 1);
            q.ParamByName(QStringLiteral("D"))
                .SetValue(QDateTime(QDate(annee, i + 1, 5 + (i * 2) % 20), QTime(0, 0)));
            q.ParamByName(QStringLiteral("T")).SetValue(QString::fromLatin1(types[t]));
            q.ParamByName(QStringLiteral("R"))
                .SetValue(QStringLiteral("FAC-%1-%2").arg(annee).arg(i + 1, 3, 10, QLatin1Char('0')));
            q.ParamByName(QStringLiteral("F"))
                .SetValue(t == 0 || t == 3 ? QVariant(QStringLiteral("F000%1").arg(1 + t % 2)) : QVariant());
            q.ParamByName(QStringLiteral("N")).SetValue(QString::fromUtf8(natures[t]));
            q.ParamByName(QStringLiteral("P")).SetValue(QString::fromLatin1(paiements[t]));
            q.ParamByName(QStringLiteral("NP"))
                .SetValue(paiements[t] == QLatin1String("CHQ") ? QStringLiteral("0012%1").arg(i) : QString());
            q.ParamByName(QStringLiteral("M")).SetValue(20.0 + 37.5 * t + i * 3.25);
            q.ParamByName(QStringLiteral("PT")).SetValue(i < 8 ? QStringLiteral("T") : QStringLiteral("F"));
            q.ExecSQL();
        }
    }
    q.SetSQL(
        QStringLiteral("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, TYPE_DF, DF_NUM, RC_DATE, "
                       "RC_TYP_REC, RC_REF, RC_NATURE, "
                       "RC_CLI_CODE, RC_MONTANT, RC_PAIEMENT, RBA_NOM, RC_POINTE, RC_DETAIL) VALUES (:E, "
                       "(SELECT COALESCE(MAX(ID), 0) + 1 FROM RECETTE WHERE ID_EXERCICE = :E), 1, 'SA', '', "
                       ":D, 'FOURNITURE', "
                       "'AVOIR-PAP', 'Retour de papier', 'C0002', 18.4, 'CB', (SELECT FIRST 1 RBA_NOM FROM "
                       "BANQUE), 'F', 'F')"));
    q.ParamByName(QStringLiteral("E")).SetValue(WExercice);
    q.ParamByName(QStringLiteral("D")).SetValue(QDateTime(QDate(WDtDebEx.year(), 6, 12), QTime(0, 0)));
    q.ExecSQL();
}

// The expenses list of the open year, as the menu opens it.
TMdAchat* gaAchat() {
    gaDepenses();
    auto* md = new TMdAchat;
    FiltreDepenses f;
    f.debut = WDtDebEx;
    f.fin = WDtFinEx;
    md->Charger(f);
    return md;
}

// The stock list on the article with the most movements.
TMdStock* gaStock() {
    gaDonnees();
    auto* md = new TMdStock;
    md->Filtrer();
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT FIRST 1 ART_CODE FROM STOCK GROUP BY ART_CODE ORDER BY COUNT(*) DESC"));
    q.Open();
    if (!q.Eof())
        md->TblStock->Locate(QStringLiteral("ART_CODE"), q.Field(0).AsString());
    return md;
}
} // namespace

BRV_GALERIE(TFrmCatJur, [] { return std::make_unique<TFrmCatJur>(); });
BRV_GALERIE(TFrmAjoutModCatJur, [] {
    auto* md = new TMdCatJur;
    md->Ouvrir();
    md->TblCatJur->Locate(QStringLiteral("CODE_CIV"), QStringLiteral("SARL"));
    md->TblCatJur->Edit();
    return gaAvec(md, std::make_unique<TFrmAjoutModCatJur>(md, 0));
});
BRV_GALERIE(TFrmFournisseurs, [] {
    gaDonnees();
    return std::make_unique<TFrmFournisseurs>();
});
BRV_GALERIE(TFrmAjoutModFour, [] {
    auto* md = gaFournisseur();
    return gaAvec(md, std::make_unique<TFrmAjoutModFour>(*md));
});
BRV_GALERIE(TFrmSaisieContactFou, [] {
    auto* md = gaFournisseur();
    md->TblContactFou->First();
    md->TblContactFou->Edit();
    return gaAvec(md, std::make_unique<TFrmSaisieContactFou>(*md));
});
BRV_GALERIE(TFrmBdcFournisseur, [] {
    gaDonnees();
    return std::make_unique<TFrmBdcFournisseur>();
});
BRV_GALERIE(TFrmAjoutModBdCFour, [] {
    auto* md = gaCommande();
    return gaAvec(md, std::make_unique<TFrmAjoutModBdCFour>(*md, ModeBdc::Modification));
});
BRV_GALERIE(TFrmAjoutLigBdcFour, [] {
    auto* md = gaCommande();
    md->CdsLigFactAff->First();
    md->CdsLigFactAff->Edit();
    return gaAvec(md, std::make_unique<TFrmAjoutLigBdcFour>(*md));
});
BRV_GALERIE(TFrmAjoutBdcLiv, [] {
    auto* md = gaCommande();
    return gaAvec(md, std::make_unique<TFrmAjoutBdcLiv>(*md));
});
BRV_GALERIE(TFrmCommentBdCFou, [] {
    auto* md = gaCommande();
    return gaAvec(md, std::make_unique<TFrmCommentBdCFou>(*md));
});
BRV_GALERIE(TFrmTypeRecep, [] { return std::make_unique<TFrmTypeRecep>(); });
BRV_GALERIE(TFrmReceptPart, [] {
    auto* md = gaCommande();
    md->ChargerLignesBdc();
    return gaAvec(md, std::make_unique<TFrmReceptPart>(*md));
});
BRV_GALERIE(TFrmAchatBdCFour, [] {
    auto* md = gaCommande();
    md->NouveauReglement();
    return gaAvec(md, std::make_unique<TFrmAchatBdCFour>(*md));
});
BRV_GALERIE(TFrmStock, [] {
    gaDonnees();
    return std::make_unique<TFrmStock>();
});
BRV_GALERIE(TFrmDetailStock, [] {
    auto* md = gaStock();
    return gaAvec(md, std::make_unique<TFrmDetailStock>(*md));
});
BRV_GALERIE(TFrmSaisieStock, [] {
    auto* md = gaStock();
    md->NouveauMouvement();
    return gaAvec(md, std::make_unique<TFrmSaisieStock>(*md));
});
BRV_GALERIE(TFrmInitStock, [] {
    auto* md = gaStock();
    md->NouvelleInitialisation();
    return gaAvec(md, std::make_unique<TFrmInitStock>(*md));
});
// The stock report in the preview, its layout and module kept with the window.
BRV_GALERIE(TFrmEStock, [] {
    auto* md = gaStock();
    auto* etat = new TFrmEStock(nullptr, false, *md->TblStock);
    auto w = std::make_unique<rpt::PreviewWindow>(&etat->QrStock->prepare());
    w->setWindowTitle(QStringLiteral("Prévisualisation"));
    md->setParent(w.get());
    etat->setParent(w.get());
    return w;
});
// Page 1 of the stock report's PDF twin.
BRV_GALERIE_IMAGE(EtatStockPDF, "TFrmEStockPDF", [] {
    std::unique_ptr<TMdStock> md(gaStock());
    TFrmEStockPDF etat(nullptr, false, *md->TblStock);
    return PageEtatGalerie(*etat.QrStock);
});
BRV_GALERIE(TFrmAlerteStock, [] {
    gaDonnees();
    TSQuery& alertes = MdBaseFactDev->Requete(QStringLiteral("QrAlerteStock"));
    alertes.Close();
    alertes.Open();
    return std::make_unique<TFrmAlerteStock>(alertes, &MdBaseFactDev->DataSourceOf(alertes));
});
// With the list of the suppliers to tick.
BRV_GALERIE(TFrmSelFouGen, [] {
    gaDonnees();
    auto f = std::make_unique<TFrmSelFouGen>();
    f->RgSelectionFournisseur->SetItemIndex(1);
    return f;
});
BRV_GALERIE(TFrmAttenteGenBdC, [] {
    auto f = std::make_unique<TFrmAttenteGenBdC>();
    f->SetupProgress();
    f->StepProgress({.fournisseur = 3, .total = 8, .generes = 2, .position = 29});
    return f;
});

BRV_GALERIE(TFrmTypeDepense, [] { return std::make_unique<TFrmTypeDepense>(); });
BRV_GALERIE(TFrmAjoutModTypDep, [] {
    auto* md = new TMdTypeDepense;
    md->Ouvrir();
    md->QrTypeDepense->Locate(QStringLiteral("CODE_TYP_DEP"), QStringLiteral("LOYER"));
    md->QrTypeDepense->Edit();
    return gaAvec(md, std::make_unique<TFrmAjoutModTypDep>(*md, false));
});
BRV_GALERIE(TFrmAchats2, [] {
    gaDepenses();
    return std::make_unique<TFrmAchats2>();
});
BRV_GALERIE(TFrmAjoutModAchat, [] {
    auto* md = gaAchat();
    md->TblAchat->Insert();
    return gaAvec(md, std::make_unique<TFrmAjoutModAchat>(*md, true));
});
BRV_GALERIE(TFrmStatAchat, [] {
    gaDepenses();
    return std::make_unique<TFrmStatAchat>();
});
BRV_GALERIE(TFrmSelectionDateAC, [] { return std::make_unique<TFrmSelectionDateAC>(); });
namespace {
// The year's purchase book by its printed layout or (Etat) its PDF twin.
template <class Etat> QImage gaLivreAchats() {
    gaDepenses();
    FiltreDepenses f;
    f.debut = WDtDebEx;
    f.fin = WDtFinEx;
    TSQuery livre;
    PreparerLivreAchats(livre, f);
    livre.Open();
    const double initial = MontantInitialDepenses(f.debut, f.fin, f.entite);
    Etat etat(nullptr, SommeDepenses(livre) + initial, initial, false, f.fin, f.debut, livre);
    return PagePdfGalerie(etat.Etat()->prepare());
}

// The statistics of every year, by year with its subtotals (TFrmEStatAchat) or by type only.
template <class Etat> QImage gaStatAchats() {
    gaDepenses();
    TSQuery stats;
    PreparerStatAchats(stats, {});
    stats.Open();
    double somme = 0;
    for (stats.First(); !stats.Eof(); stats.Next())
        somme += stats.FieldByName(QStringLiteral("MONTANT")).AsFloat();
    stats.First();
    Etat etat(nullptr, 0, somme, QStringLiteral(": Tous"), QStringLiteral(": Tous"), stats);
    return PagePdfGalerie(etat.Etat()->prepare());
}
} // namespace
BRV_GALERIE_IMAGE(EtatAchat, "TFrmEAchat", gaLivreAchats<TFrmEAchat>);
BRV_GALERIE_IMAGE(EtatAchatsPDF, "TFrmEAchatsPDF", gaLivreAchats<TFrmEAchatsPDF>);
BRV_GALERIE_IMAGE(EtatStatAchat, "TFrmEStatAchat", gaStatAchats<TFrmEStatAchat>);
BRV_GALERIE_IMAGE(EtatStatAchat2, "TFrmEStatAchat_2", gaStatAchats<TFrmEStatAchat_2>);
