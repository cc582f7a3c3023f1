// The windows of the catalogue.
#include "catalogue/core/MArticles.h"
#include "catalogue/core/MEcoPart.h"
#include "catalogue/core/MFamille.h"
#include "catalogue/core/MSousFamille.h"
#include "catalogue/core/MUnite.h"
#include "catalogue/core/VentesAnnuelles.h"
#include "catalogue/ui/FAjoutModArticles_2.h"
#include "catalogue/ui/FAjoutModEcoPart.h"
#include "catalogue/ui/FAjoutModFamille.h"
#include "catalogue/ui/FAjoutModSousFamille.h"
#include "catalogue/ui/FAjoutModUnite.h"
#include "catalogue/ui/FArtTarif.h"
#include "catalogue/ui/FArtVentesAnn.h"
#include "catalogue/ui/FArticles.h"
#include "catalogue/ui/FCalcQte.h"
#include "catalogue/ui/FCodeArt.h"
#include "catalogue/ui/FDetailVente.h"
#include "catalogue/ui/FEcoPart.h"
#include "catalogue/ui/FFamille.h"
#include "catalogue/ui/FImpDataArticles.h"
#include "catalogue/ui/FModeCodeArt.h"
#include "catalogue/ui/FNomFichierImage.h"
#include "catalogue/ui/FSAPSelCodeActivite.h"
#include "catalogue/ui/FSelArticles.h"
#include "catalogue/ui/FSousFamille.h"
#include "catalogue/ui/FUnite.h"
#include "common/core/LogTaches.h"
#include "common/core/QrSigma.h"
#include "common/ui/FAttenteExportProduit.h"
#include "common/ui/FMemoImport.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/WorkFolder.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QSpinBox>

BRV_GALERIE(TFrmUnite, [] { return std::make_unique<TFrmUnite>(); });
BRV_GALERIE(TFrmFamille, [] { return std::make_unique<TFrmFamille>(); });
// The list frame the four reference lists share, as the units configure it.
BRV_GALERIE(TFrmListeModule, [] { return std::unique_ptr<QWidget>(std::make_unique<TFrmUnite>()); });
BRV_GALERIE(TFrmSousFamille, [] { return std::make_unique<TFrmSousFamille>(); });
BRV_GALERIE(TFrmNomFichierImage, [] { return std::make_unique<TFrmNomFichierImage>(); });
BRV_GALERIE(TFrmEcoPart, [] { return std::make_unique<TFrmEcoPart>(); });
BRV_GALERIE(TFrmSAPSelCodeActivite,
            [] { return std::make_unique<TFrmSAPSelCodeActivite>(false, QString()); });
// The editors in creation mode, on a module of their own.
BRV_GALERIE(TFrmAjoutModUnite, [] {
    auto* md = new TMdUnite;
    md->Ouvrir();
    md->Tbl->Insert();
    auto frm = std::make_unique<TFrmAjoutModUnite>(md, 1);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmAjoutModFamille, [] {
    auto* md = new TMdFamille;
    md->Ouvrir();
    md->Tbl->Insert();
    auto frm = std::make_unique<TFrmAjoutModFamille>(md, 1);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmAjoutModSousFamille, [] {
    auto* md = new TMdSousFamille;
    md->Ouvrir();
    md->Tbl->Insert();
    auto frm = std::make_unique<TFrmAjoutModSousFamille>(md, 1);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmAjoutModEcoPart, [] {
    auto* md = new TMdEcoPart;
    md->Ouvrir();
    md->Tbl->Insert();
    auto frm = std::make_unique<TFrmAjoutModEcoPart>(md);
    md->setParent(frm.get());
    return frm;
});

namespace {
// A goods article being created, with its label, type, price and one tariff.
TMdArticles* ArticleExemple() {
    auto* md = new TMdArticles;
    md->OuvrirArticles(QStringLiteral("WHERE 1 = 0"));
    md->TblArticles->Insert();
    const auto f = [md](const char* nom) -> TField& {
        return md->TblArticles->FieldByName(QString::fromLatin1(nom));
    };
    f("ART_LIBCOURT").SetAsString(QStringLiteral("Lampe de bureau LED"));
    f("ART_DESIGNATION").SetAsString(QStringLiteral("Lampe de bureau LED, bras articulé, 8 W"));
    f("TYPE_ART").SetAsString(QStringLiteral("Biens"));
    f("ART_PRIX_ACHAT").SetAsFloat(24.5);
    return md;
}

void TarifExemple(TMdArticles* md, const QString& libelle, double brut) {
    md->OuvrirTarifs();
    md->TblArtTarif->Append();
    const auto f = [md](const char* nom) -> TField& {
        return md->TblArtTarif->FieldByName(QString::fromLatin1(nom));
    };
    f("ART_TAR_LIB").SetAsString(libelle);
    f("PRIX_REVIENT").SetAsFloat(24.5);
    f("ART_MARGE_BRUT").SetAsFloat((brut - 24.5) / 24.5 * 100);
    f("ART_PRIX_BRUT").SetAsFloat(brut);
    f("MNT_CHARGES_SOC").SetAsFloat(6);
    f("MNT_CONT_FORM").SetAsFloat(0);
    f("MNT_FRAIS_CHAMBRE").SetAsFloat(0);
    f("MNT_CHARGES").SetAsFloat(6);
    f("ART_PRIX_VENTE").SetAsFloat(brut - 6.15);
    f("MARGE_NETTE").SetAsFloat((brut - 6.15 - 24.5) / brut * 100);
    f("MARGE_NET_EUROS").SetAsFloat(brut - 6.15 - 24.5);
}
} // namespace

BRV_GALERIE_PAGES(TFrmAjoutModArticles_2, "AdvPrincipale", [] {
    TMdArticles* md = ArticleExemple();
    auto frm = std::make_unique<TFrmAjoutModArticles_2>(*md, nullptr, 1);
    md->setParent(frm.get());
    frm->EdCodeArticle->setText(QStringLiteral("LAMPE-LED"));
    return frm;
});
BRV_GALERIE(TFrmArtTarif, [] {
    TMdArticles* md = ArticleExemple();
    TarifExemple(md, QStringLiteral("Tarif public"), 49.9);
    auto frm = std::make_unique<TFrmArtTarif>(*md);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmCalcQte, [] {
    TMdArticles* md = ArticleExemple();
    TarifExemple(md, QStringLiteral("Tarif public"), 49.9);
    md->TblArtTarif->Post();
    auto frm = std::make_unique<TFrmCalcQte>(*md);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmCodeArt, [] {
    auto frm = std::make_unique<TFrmCodeArt>(QStringLiteral("LAMPE-LED"));
    frm->EdCodeArt->setText(QStringLiteral("LAMPE-LED-2"));
    return frm;
});

BRV_GALERIE(TFrmArticles, [] { return std::make_unique<TFrmArticles>(); });
BRV_GALERIE(TFrmSelArticles, [] { return std::make_unique<TFrmSelArticles>(false, QString()); });
BRV_GALERIE(TFrmAttenteExportProduit, [] {
    auto w = std::make_unique<TFrmAttenteExportProduit>();
    w->Compteurs(1250, 2400);
    w->StepProgress(52);
    return w;
});
BRV_GALERIE(TFrmAttenteExportCalculTarif, [] {
    auto w = std::make_unique<TFrmAttenteExportCalculTarif>();
    w->Compteurs(12, 40);
    w->StepProgress(30);
    return w;
});
BRV_GALERIE(TFrmMemoImport, [] {
    const QString log = WorkFolder::file(QStringLiteral("log_export_articles-galerie.log"));
    SupprimerFichier(log);
    const QString tirets(75, u'-');
    for (const QString& l :
         {tirets,
          QStringLiteral("14/03/2025 09:15:02 DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS"),
          tirets, QString(), QStringLiteral("Nombre d'articles/prestations exportés         : 42"), QString(),
          tirets, QStringLiteral("14/03/2025 09:15:03 FIN DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS"),
          tirets})
        LogLineArticle(log, l);
    return std::make_unique<TFrmMemoImport>(
        nullptr, QStringLiteral("Résultat de l'exportation des articles/prestations"), log);
});
BRV_GALERIE(TFrmArtVentesAnn, [] {
    // the module goes with the window, after it
    auto* md = new TMdArticles;
    CalculerVentesAnnuelles(*md->CdsArtVentesAnn, QDate(2024, 1, 1), QDate(2024, 12, 31));
    auto w = std::make_unique<TFrmArtVentesAnn>(md);
    md->setParent(w.get());
    return w;
});

namespace {
// The sales of the sample's article sold on the most invoice lines.
TMdArticles* ArticleVendu(TotauxDetailVentes& totaux) {
    auto* md = new TMdArticles;
    md->OuvrirArticles();
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT FIRST 1 L.ART_CODE FROM LIGNE_DF L JOIN FACTDEV F ON F.DF_NUM = L.DF_NUM AND "
        "F.DF_TYPE = L.DF_TYPE JOIN ARTICLES A ON A.ART_CODE = L.ART_CODE WHERE F.DF_TYPE = 'FA' "
        "AND F.DF_VALIDE = 'T' GROUP BY L.ART_CODE ORDER BY COUNT(*) DESC"));
    q.Open();
    if (!q.Eof())
        md->TblArticles->Locate(QStringLiteral("ART_CODE"), q.Field(0).AsString());
    totaux = ChargerDetailVentes(*md, md->TblArticles->FieldByName(QStringLiteral("ART_CODE")).AsString());
    return md;
}
} // namespace

BRV_GALERIE(TFrmDetailVente, [] {
    TotauxDetailVentes totaux;
    TMdArticles* md = ArticleVendu(totaux);
    auto w = std::make_unique<TFrmDetailVente>(*md, totaux);
    md->setParent(w.get());
    return w;
});
BRV_GALERIE(TFrmDetailVenteArticle, [] {
    TotauxDetailVentes totaux;
    TMdArticles* md = ArticleVendu(totaux);
    auto w = std::make_unique<TFrmDetailVenteArticle>(*md);
    md->setParent(w.get());
    return w;
});
BRV_GALERIE(TFrmModeCodeArt, [] {
    auto frm = std::make_unique<TFrmModeCodeArt>(QStringLiteral("LAMPE-LED"));
    frm->EdNouveauCode->setText(QStringLiteral("LAMPE-LED-8W"));
    return frm;
});
namespace {
// A workbook of three articles as a user would bring it, its columns chosen.
std::unique_ptr<QWidget> fenetreImportArticles() {
    const QVector<QStringList> feuille{
        {"Référence", "Libellé", "Type", "Prix de vente", "Famille"},
        {"LAMPE-LED", "Lampe LED 8 W", "Biens", "12.9", "ECL"},
        {"POSE-H", "Heure de pose", "Services", "45", ""},
        {"ABAT-JOUR", "Abat-jour lin naturel", "Biens", "24.5", "ECL"},
    };
    auto frm = std::make_unique<TFrmImpDataArticles>(QStringLiteral("catalogue-2025.xlsx"), feuille);
    frm->CbxEnteteFichier->setChecked(true);
    frm->Colonne(QStringLiteral("SEArtCode"))->setValue(1);
    frm->Colonne(QStringLiteral("SEDescr"))->setValue(2);
    frm->Colonne(QStringLiteral("SETypeArt"))->setValue(3);
    frm->Colonne(QStringLiteral("SEPrixVente"))->setValue(4);
    frm->Colonne(QStringLiteral("SEFamille"))->setValue(5);
    return frm;
}
} // namespace
BRV_GALERIE(TFrmImpDataArticles, fenetreImportArticles);
