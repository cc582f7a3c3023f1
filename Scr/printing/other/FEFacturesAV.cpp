#include "printing/other/FEFacturesAV.h"
#include "printing/other/DessinDocument.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/ModesPaiement.h"
#include "common/core/MontantsDocument.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportFonts.h"
#include "printing/core/MentionsDocument.h"
#include "printing/core/MiseEnPageDocument.h"
#include "printing/ui/FEFactureImages.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kAvGrisCadre(0x80, 0x80, 0x80);
const TColor kAvGrisLigne = 0xF4F3F3; // #F3F3F4, blue byte first
const QString kAvMontant = QStringLiteral("### ### ##0.00 €");

QString avMontant(double v) {
    return core::formatFloat(kAvMontant, v);
}

// The page header of the print form (mm).
const ControleDessin kAvEntete[] = {
    {'S', "PdfShapeHeader", "", 0.3, 104.0, 193.9, 6.1, 0, "", 0x1CC1F0},
    {'S', "QRPDFShape4", "", 0.3, 109.8, 193.9, 6.1, 0, "", 0xF3F4F4},
    {'L', "LblReference", "Référence ", 1.6, 116.9, 21.4, 4.2, 9, "b"},
    {'D', "QrDfRef", "DF_REF", 25.9, 116.9, 167.0, 4.2, 9},
    {'L', "LblNumero", "Numéro", 4.0, 104.5, 36.5, 4.5, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QRDfNum", "DF_NUM", 4.0, 110.9, 36.5, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblDate", "Date", 44.7, 104.5, 22.2, 4.5, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QrDfDate", "DF_DATE", 44.7, 110.9, 22.2, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblCodeClient", "Code client", 71.7, 104.5, 22.2, 4.5, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QrCliCode", "CLI_CODE", 71.7, 110.9, 22.2, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblEcheance", "Echéance", 142.6, 104.5, 22.2, 4.5, 9, "b", 0xFFFFFF, 'c'},
    {'L', "LblReglementHeader", "Règlement", 97.4, 104.5, 40.0, 4.5, 9, "b", 0xFFFFFF, 'c'},
    {'L', "LblCommentaire", "Commentaire ", 1.6, 122.5, 22.8, 4.2, 9, "b", 0x1A1A1A, 'l', true},
    {'L', "LblDateEcheance", "", 142.6, 110.9, 22.2, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblFactDev", "FACTURE D'AVOIR", 113.8, 1.6, 56.9, 7.9, 17, "b", 0x511D8D, 'c', true},
    {'L', "LblModeReglement", "", 97.4, 110.9, 40.0, 4.5, 9, "", 0x1A1A1A, 'c'},
};

// The column captions and the line's values; the fill sets the places by the column set.
const ControleDessin kAvColonnes[] = {
    {'L', "LblArtCode", "Réf.", 2.1, 0.8, 16.9, 5.0, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblDesignation", "Désignation", 20.6, 0.8, 66.7, 5.0, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblQte", "Qté / Hr.", 88.9, 0.8, 14.8, 5.0, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblPU", "P.U.", 120.7, 0.8, 18.8, 5.0, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblTotalBrutlig", "Total Brut", 140.5, 0.8, 17.7, 5.0, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblRemiseLig", "Remise", 159.5, 0.8, 13.0, 5.0, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblMontantNet", "Montant Net", 173.8, 0.8, 19.3, 5.0, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblUnite", "Unité", 104.8, 0.8, 15.9, 5.0, 8, "b", 0xFFFFFF, 'c'},
};
const ControleDessin kAvDetail[] = {
    {'D', "ArtCode", "ART_CODE", 2.1, 0.8, 18.0, 4.5, 9},
    {'D', "ArtQte", "ART_QTE", 88.9, 0.8, 14.8, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'D', "ArtPU", "ART_PU", 120.1, 0.8, 18.8, 4.5, 9, "", 0x1A1A1A, 'r'},
    {'D', "DfMntLig", "DF_MNT_LIG", 140.0, 0.8, 17.7, 4.5, 9, "", 0x1A1A1A, 'r'},
    {'D', "QrRemise", "DF_MNT_REMISE", 159.0, 0.8, 16.9, 4.5, 9, "", 0x1A1A1A, 'r'},
    {'D', "Df_Mnt_Lig_TTC", "DF_MNT_LIG_TTC", 173.3, 0.8, 19.3, 4.5, 9, "", 0x1A1A1A, 'r'},
    {'R', "EdDesignation", "ART_DESIGNATION", 20.6, 0.8, 66.7, 4.5},
    {'D', "ArtUnite", "ART_UNITE", 105.0, 0.8, 16.1, 4.5, 9, "", 0x000000, 'c'},
};

// The summary: the refund terms at the left, the amounts at the right.
const ControleDessin kAvRecap[] = {
    {'S', "QrPdfTaxeSejour", "", 120.9, 28.8, 72.5, 6.6, 0, "", 0xE0E0E0},
    {'S', "ImgShapeDuplicata", "", 1.9, 24.1, 82.3, 22.8, 0, "", 0xF3F4F4},
    {'S', "QrPdfModePaiement", "", 2.4, 15.6, 82.3, 6.6, 0, "", 0xE0E0E0},
    {'S', "PdfShapeModalites", "", 2.4, 0.3, 82.3, 8.2, 0, "", 0xCBE1FC},
    {'L', "LblModalite", "Modalités et conditions de réglement", 3.2, 2.1, 79.4, 5.3, 11, "b", 0xFFFFFF, 'c'},
    {'S', "QrPdfDatePaiement", "", 2.4, 8.7, 82.3, 6.6, 0, "", 0xE0E0E0},
    {'L', "DatePaiement", "Date de paiement", 2.9, 9.5, 40.5, 5.0, 10},
    {'L', "Modepaiement", "Mode de paiement", 2.9, 16.4, 40.5, 5.0, 10},
    {'L', "LblDatePaiement", "", 46.0, 9.5, 36.8, 5.0, 10},
    {'L', "LblModPaiement", "", 46.0, 16.4, 36.8, 5.0, 10},
    {'S', "QrPdfReglement", "", 120.9, 55.0, 72.8, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfMontantBrut", "", 120.9, 48.2, 72.8, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfRemise", "", 120.9, 35.2, 72.8, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfFraisPort", "", 120.9, 22.5, 72.8, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfFraisDoss", "", 120.9, 15.6, 72.8, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfTotalBrut", "", 120.9, 8.7, 73.0, 6.6, 0, "", 0xE0E0E0},
    {'L', "LblMontantTTC", "Total", 122.5, 9.5, 10.3, 5.3, 11, "b", 0x1A1A1A, 'l', true},
    {'L', "LblFraisPort", "Frais de port", 122.5, 23.3, 19.6, 5.0, 10, "", 0x1A1A1A, 'l', true},
    {'L', "LblFraisDoss", "Frais de dossier", 122.5, 16.4, 24.3, 5.0, 10, "", 0x1A1A1A, 'l', true},
    {'S', "QrPdflblMntTotal", "", 120.9, 61.9, 73.0, 8.2, 0, "", 0xCBE1FC},
    {'L', "LblNetAPayer", "A rembourser", 122.5, 63.2, 37.3, 5.3, 11, "b", 0xFFFFFF},
    {'L', "MontantTTC", "", 164.0, 9.5, 28.6, 5.3, 11, "b", 0x1A1A1A, 'r'},
    {'L', "FraisDossier", "", 164.0, 16.4, 28.6, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'L', "LblRemise", "Remise", 122.5, 36.0, 11.4, 5.0, 10, "", 0x1A1A1A, 'l', true},
    {'L', "Remise", "", 164.0, 36.0, 28.6, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'S', "QrPdfShape8", "", 120.9, 0.3, 73.0, 8.2, 0, "", 0xCBE1FC},
    {'L', "LblRecap", "Récapitulatif", 122.5, 2.1, 70.1, 5.3, 11, "b", 0xFFFFFF, 'c'},
    {'L', "LblTotalBrut", "Montant Avoir", 122.5, 48.9, 28.0, 5.3, 11, "b", 0x1A1A1A, 'l', true},
    {'L', "MontantBrut", "", 164.0, 48.9, 28.6, 5.3, 11, "b", 0x1A1A1A, 'r'},
    {'L', "LblReglement", "Montant remboursé", 122.5, 55.8, 29.9, 5.0, 10, "", 0x1A1A1A, 'l', true},
    {'L', "MntRemb", "", 164.0, 55.8, 28.6, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'L', "NetAPayer", "", 164.0, 63.2, 28.6, 5.3, 11, "b", 0xFFFFFF, 'r'},
    {'L', "FraisPort", "", 164.0, 23.3, 28.6, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'L', "QrMentionRemise", "", 121.4, 70.4, 72.2, 3.7, 7, "i", 0x000000, 'c'},
    {'S', "QrPdfRemiseFid", "", 120.9, 41.8, 72.8, 6.6, 0, "", 0xE0E0E0},
    {'L', "LblRemiseFid", "Remise", 122.5, 42.3, 42.3, 5.0, 10},
    {'L', "RemiseFid", "", 164.0, 42.3, 27.8, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'L', "LblTaxeSejour", "Taxe de séjour", 122.5, 29.6, 35.7, 5.0, 10},
    {'L', "TaxeSejour", "", 164.0, 29.6, 28.6, 5.0, 10, "", 0x1A1A1A, 'r'},
};

const ControleDessin kAvPied[] = {
    {'L', "LblTitreAss", "Assurance Professionnelle ", 0.0, 0.0, 27.8, 3.2, 6, "b", 0x000000, 'l', true},
    {'L', "LblAssurancePro", "Assurance Professionnelle ", 38.4, 0.0, 154.8, 3.2, 6, "", 0x000000},
    {'L', "LblAssNumContrat", "Assurance Professionnelle ", 38.4, 4.0, 154.8, 3.2, 6, "", 0x000000},
    {'L', "QrTVANonApplic", "TVA non applicable art. 293 B du CGI", 0.0, 7.7, 132.3, 3.2, 6, "", 0x000000},
    {'L', "LblEdite", "édité le ", 0.0, 20.1, 7.9, 3.2, 6, "i", 0x000000, 'l', true},
    {'L', "LblSiret", "SIRET", 0.0, 15.6, 192.9, 3.2, 6, "", 0x000000, 'c'},
    {'L', "LblRCS", "", 0.0, 11.4, 132.3, 3.2, 6, "", 0x000000, 'l', true},
    {'L', "LblPage", "Page n°", 170.1, 20.1, 7.4, 3.2, 6, "", 0x000000, 'l', true},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TFrmEFactureAV::TFrmEFactureAV(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                               TDataSet& remboursement, bool noirEtBlanc, TMdBaseFactDev& central)
    : TFrmEFactureAV(Variant::Print, owner, entete, options, taxeSejour, remboursement, noirEtBlanc, central) {}

TFrmEFacturesAV_PDF::TFrmEFacturesAV_PDF(QObject* owner, TDataSet& entete, TDataSet& options,
                                         TDataSet& taxeSejour, TDataSet& remboursement, bool noirEtBlanc,
                                         TMdBaseFactDev& central)
    : TFrmEFactureAV(Variant::PdfTwin, owner, entete, options, taxeSejour, remboursement, noirEtBlanc, central) {
}

TFrmEFacturesAV_IMPPDF::TFrmEFacturesAV_IMPPDF(QObject* owner, TDataSet& entete, TDataSet& options,
                                               TDataSet& taxeSejour, TDataSet& remboursement, bool noirEtBlanc,
                                               TMdBaseFactDev& central)
    : TFrmEFactureAV(Variant::ImpPdf, owner, entete, options, taxeSejour, remboursement, noirEtBlanc, central) {}

TFrmEFactureAV::TFrmEFactureAV(Variant variant, QObject* owner, TDataSet& entete, TDataSet& options,
                               TDataSet& taxeSejour, TDataSet& remboursement, bool noirEtBlanc,
                               TMdBaseFactDev& central)
    : EditionAutreDocument(variant, owner, central, "FrmEFactureAV", "FrmEFacturesAV_PDF",
                           "FrmEFacturesAV_IMPPDF") {
    // 1. The design.
    concevoir();
    // 2. The article's web link under each line only when it prints.
    if (!ParamEdt->ImpArtLibCourt()) {
        cadre_.supprimer({"EdArtLibCourt"});
        if (bandeEnfant_)
            bandeEnfant_->remove();
    }
    // 3-5. The numbering and company rows as they stand now, the margin rules; the PDF twin leaves
    // the edition date to its fill.
    PreparerEnteteDocument(cadre_, *central_);
    if (impression() && !ParamEdt->ImpDateEdition())
        cadre_.supprimer({"LblEdite"});
    // 6-10. The rows; entity and language (a document of another entity prints in French); colours.
    FQrOptions = &options;
    FQrTaxeSejour = &taxeSejour;
    FQrRemboursement = &remboursement;
    lierEntete(entete, "DF_NUM");
    choisirLangueEtCouleurs(noirEtBlanc, &TParamEntite::CouleurAav, &TParamGeneraux::CouleurAav);

    lignes_ = std::make_unique<rpt::DataSetRowSource>(central_->Cds(QStringLiteral("CdsLigFact")));
    QRFactDev->setRowSource(lignes_.get());
    QRFactDev->setBeforePrint([this](rpt::Report&) { QRFactDevBeforePrint(); });
}

TFrmEFactureAV::~TFrmEFactureAV() = default;

void TFrmEFactureAV::concevoir() {
    QRFactDev = cadre_.creerRapport(this, QStringLiteral("QRFactDev"));
    concevoirEntete();
    concevoirLignes();
    concevoirRecap();
    concevoirPied();
}

void TFrmEFactureAV::concevoirEntete() {
    CadreEdition& c = cadre_;
    bandeEntete_ = QRFactDev->addBand(rpt::BandKind::PageHeader, QStringLiteral("QRBand1"));
    rpt::Band* b = bandeEntete_;
    b->setHeight(UnitesMm(variant_ == Variant::ImpPdf ? 105.0 : 138.6));
    DessinerBlocsEntete(c, b, variant_);
    rpt::Shape* cadreRef = c.forme(b, "QrShapeHeader", 0, UnitesMm(103.7), UnitesMm(194.2), UnitesMm(12.4));
    cadreRef->setPen(QPen(kAvGrisCadre, 1));
    const bool refGrand = variant_ != Variant::Print; // the reference table at 10 pt
    for (const ControleDessin& k : kAvEntete) {
        const QString nom = QString::fromLatin1(k.nom);
        const bool reference = nom == u"LblNumero" || nom == u"QRDfNum" || nom == u"LblDate" || nom == u"QrDfDate" ||
                               nom == u"LblCodeClient" || nom == u"QrCliCode" || nom == u"LblEcheance" ||
                               nom == u"LblReglementHeader" || nom == u"LblDateEcheance" ||
                               nom == u"LblModeReglement";
        PoserControle(c, b, k, PoliceDessin(reference && refGrand ? 10 : k.points, k.style));
    }
    c.L("LblFactDev")->setBackground(Qt::white);
    for (const char* nom : {"LblNumero", "LblDate", "LblCodeClient", "LblEcheance", "LblReglementHeader"})
        c.L(nom)->setBackground(QColor(0x1C, 0xC1, 0xF0));
    c.riche(b, "EdTexteLibre", "DF_TEXTE_LIBRE", UnitesMm(25.9), UnitesMm(122.8), UnitesMm(167.0), UnitesMm(14.3))
        ->setAutoStretch(true);
}

void TFrmEFactureAV::concevoirLignes() {
    const BandesLignes b = DessinerBandesLignes(cadre_, *QRFactDev, *central_, kAvColonnes, kAvDetail, "QRBandDetail",
                                                7.4, 6.9, variant_ == Variant::PdfTwin ? 0.8 : 1.1);
    bandeColonnes_ = b.colonnes;
    bandeDetail_ = b.detail;
    bandeEnfant_ = b.enfant;
    cadre_.D("ArtCode")->setAutoStretch(true);
    if (variant_ == Variant::PdfTwin)
        cadre_.D("ArtCode")->setAlignment(Qt::AlignHCenter);
}

void TFrmEFactureAV::concevoirRecap() {
    CadreEdition& c = cadre_;
    bandeRecap_ = QRFactDev->addBand(rpt::BandKind::Summary, QStringLiteral("QrRecap"));
    rpt::Band* r = bandeRecap_;
    r->setHeight(UnitesMm(variant_ == Variant::PdfTwin ? 78.3 : 75.9));
    r->setKeepTogether(true);
    r->setAlignToBottom(true);
    for (const ControleDessin& k : kAvRecap) {
        PoserControle(c, r, k, PoliceDessin(k.points, k.style));
    }
    for (const char* nom : {"QrShapeRecap", "QrShapeMdP"}) {
        rpt::Shape* s = c.forme(r, nom, UnitesMm(94.2), UnitesMm(5.0), UnitesMm(17.2), UnitesMm(17.2));
        s->setBrush(Qt::NoBrush);
        s->setPen(QPen(Qt::black, 1));
    }
    const QImage duplicata = ImageTampon(TamponDocument::Duplicata);
    c.image(r, "ImgDuplicata", UnitesMm(3.4), UnitesMm(25.9), UnitesMm(78.3), UnitesMm(18.5))->setImage(duplicata);
    rpt::Image* nb = c.image(r, "ImgDuplicataNB", UnitesMm(3.4), UnitesMm(25.9), UnitesMm(78.3), UnitesMm(18.5));
    nb->setImage(duplicata);
    nb->setGreyscale(true);
}

void TFrmEFactureAV::concevoirPied() {
    CadreEdition& c = cadre_;
    bandePied_ = QRFactDev->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooterBand"));
    rpt::Band* p = bandePied_;
    p->setHeight(UnitesMm(variant_ == Variant::PdfTwin ? 23.5 : 24.1));
    for (const ControleDessin& k : kAvPied) {
        PoserControle(c, p, k, PoliceDessin(k.points, k.style));
    }
    PoserNumerosPage(c, p, 178.3, 182.6, 20.1);
}

// ---------------------------------------------------------------------------------------------
// Captions

void TFrmEFactureAV::ChargerLibellesLangue(bool traduit, const QString& codeLangue) {
    CadreEdition& c = cadre_;
    TSQuery& langue = OuvrirLangueDocument(c, *central_, traduit, codeLangue);
    const LangueDocument lg{c, langue, traduit};
    lg.ecrire("LblFactDev", lg.obligatoire("NOM_AVOIR", QStringLiteral("AVOIR")));
    EcrireLibellesContact(c, langue, traduit,
                          impression() ? QStringLiteral("Téléphone :") : QStringLiteral("Téléphone : "));
    for (auto [nom, colonne] :
         {std::pair{"LblNumero", "REF_NUMERO"},
          std::pair{"LblDate", "REF_DATE"}, std::pair{"LblCodeClient", "REF_CODE_CLIENT"},
          std::pair{"LblReglementHeader", "AV_MOD_REMB"}, std::pair{"LblEcheance", "REF_DATE"},
          std::pair{"LblReference", "REF_REFERENCE"}, std::pair{"LblCommentaire", "REF_COMMENTAIRE"},
          std::pair{"LblArtCode", "COL_REFERENCE"}, std::pair{"LblDesignation", "COL_DESIGNATION"},
          std::pair{"LblQte", "COL_QTE_HR"}, std::pair{"LblPU", "COL_PU"}, std::pair{"LblTotalBrutlig", "COL_TOTBRUT"},
          std::pair{"LblRemiseLig", "COL_REMISE"}, std::pair{"LblMontantNet", "COL_MONTANT"},
          std::pair{"LblRecap", "TITRE_RECAPITULATIF"}, std::pair{"LblTotalBrut", "AV_MNT_AVOIR"},
          std::pair{"LblFraisDoss", "RECAP_FDD"}, std::pair{"LblFraisPort", "RECAP_FDP"},
          std::pair{"LblTaxeSejour", "RECAP_TS"}, std::pair{"LblRemise", "RECAP_REMISE"},
          std::pair{"LblRemiseFid", "RECAP_REMISE_FID"}, std::pair{"LblMontantTTC", "RECAP_TOTAL"},
          std::pair{"LblNetAPayer", "AV_A_REMBOURSER"}, std::pair{"LblReglement", "AV_MNT_REMBOURSE"}})
        lg.traduire(nom, colonne);
    lg.ecrire("LblUnite", lg.tr("UNITE", QStringLiteral("Unité")));
    lg.ecrire("Modepaiement", lg.tr("AV_MOD_REMB", QStringLiteral("Mode de paiement")));
    lg.ecrire("LblTitreAss", lg.tr("ASS_PRO", QStringLiteral("Assurance professionnelle")));
    lg.ecrire("QrTVANonApplic",
           lg.obligatoire("ML_TVA_NON_APPLIC", QStringLiteral("TVA non applicable art. 293 B du CGI")));
    const QString maintenant = core::formatDateTime(QStringLiteral("DD/MM/YYYY HH:MM:SS"), Clock::now());
    lg.ecrire("LblEdite", traduit ? ChampTexte(&langue, "EDITE_LE") + QStringLiteral(" ") + maintenant
                               : QStringLiteral("Edité le ") + maintenant);
    FLibQteHr = lg.tr("COL_QTE_HR", QStringLiteral("Qté / Hr."));
    FLibQuantite = lg.tr("QUANTITE", QStringLiteral("Quantité"));
    FLibMentionRemise = lg.tr("MENTION_REMISE", QStringLiteral("Total avec remise %S1 soit (%S2)"));
    FLibRemise = lg.tr("RECAP_REMISE", QStringLiteral("Remise"));
    FLibRemiseFid = lg.tr("RECAP_REMISE_FID", QStringLiteral("Remise Fidélité"));
    FLibNumContrat = lg.tr("NUM_CONTRAT", QStringLiteral("Numéro contrat"));
    FLibCouvGeo = lg.tr("COUV_GEO", QStringLiteral("Couverture géographique"));
    FLibModalites = lg.tr("MOD_MODALITES", QStringLiteral("Modalités et conditions de règlement"));
    FLibDateRemb = lg.tr("MOD_DATE_REMB", QStringLiteral("Date de remboursement"));

    lireImmatriculation(langue, traduit);
}

// ---------------------------------------------------------------------------------------------
// The fill

void TFrmEFactureAV::QRFactDevBeforePrint() {
    CadreEdition& c = cadre_;
    const QString dfNum = champ("DF_NUM"), dfType = champ("DF_TYPE");
    // 2. the personal-services mark only beside a personal-service line
    {
        TSQuery& q = central_->Requete(QStringLiteral("QrRechServPers"));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
        q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(dfType);
        q.Open();
        if (q.Field(0).AsInteger() == 0)
            c.supprimer({"ImgLogoSI"});
    }
    // 3-4.
    FBasEntete = 0;
    // 5.
    int y = DebuterRemplissage(c, *QRFactDev, impression());
    // 6. the header's values
    for (const char* nom : {"QRDfNum", "QrDfDate", "QrCliCode", "QrDfRef", "LblRaisoc"})
        if (rpt::DataText* t = c.D(nom))
            t->setSource(sourceEntete_.get());
    if (rpt::RichText* t = c.R("EdTexteLibre"))
        t->bind(sourceEntete_.get(), QStringLiteral("DF_TEXTE_LIBRE"));
    // 7. colours
    const QColor blanc(Qt::white), noir(Qt::black);
    const QColor fond = couleurFond();
    const QColor texte = couleurTexteFond();
    const QColor gris = FNoirEtBlanc ? blanc : rpt::fromTColor(kAvGrisLigne);
    if (FNoirEtBlanc)
        if (rpt::Shape* s = c.S("QRPDFShape4"))
            s->setBrush(blanc);
    if (rpt::Label* t = c.L("LblFactDev"))
        t->setColor(FNoirEtBlanc ? noir : rpt::fromTColor(CouleurTitreSurFond(FCouleurDocument, 0xFFFFFFu)));
    for (const char* nom : {"LblArtCode", "LblDesignation", "LblQte", "LblPU", "LblUnite", "LblTotalBrutlig",
                            "LblRemiseLig", "LblMontantNet", "LblRecap", "LblModalite", "LblNetAPayer", "NetAPayer"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(fond);
            l->setColor(texte);
        }
    if (bandeColonnes_)
        bandeColonnes_->setBackground(fond);
    for (const char* nom : {"PdfShapeModalites", "QrPdfShape8", "QrPdflblMntTotal"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(fond);
    for (const char* nom : {"EdTexteLibre", "EdDesignation"})
        if (rpt::RichText* r = c.R(nom))
            r->setBlackAndWhite(FNoirEtBlanc);
    for (const char* nom : {"QRDfNum", "QrDfDate", "QrCliCode", "LblModeReglement", "LblDateEcheance"})
        if (rpt::Label* l = c.L(nom))
            l->setBackground(gris);
    // 8.
    if (rpt::Label* l = c.L("LblRCS"))
        l->setText(FMentionRcsRm);
    // 9-12. the logo and the company block
    FBasEntete = RemplirEnteteEntreprise(c, *central_, impression(), FNbLignesEntete);
    // 13-16. the client block
    RemplirBlocClient(c, sourceEntete_.get(), *FQrEntete, y);
    // 17. the refund in the reference table
    if (champ("DF_REGLEE") != QLatin1String("F")) {
        TSQuery& q = central_->Requete(QStringLiteral("QrPaiement"));
        q.Close();
        q.ParamByName(QStringLiteral("PAIEMENT")).SetAsString(champ("DF_TYPE_PAIEMENT"));
        q.Open();
        if (rpt::Label* l = c.L("LblModeReglement"))
            l->setText(ChampTexte(&q, "LIBELLE"));
        if (rpt::Label* l = c.L("LblDateEcheance"))
            l->setText(core::formatDate(QStringLiteral("dd/mm/yyyy"),
                                        FQrEntete->FieldByName(QStringLiteral("DF_DATE_REGLEE")).AsDate()));
    } else {
        c.supprimer({"LblEcheance", "LblReglementHeader", "LblModeReglement", "LblDateEcheance"});
    }
    // 18.
    if (FBasEntete < y)
        FBasEntete = y + 17;
    AfficherCadreReference(y);
    // 19-20.
    remplirColonnes();
    // 21-30.
    remplirRecapitulatif();
    // 31. footer
    lireSiret(!impression());
    AfficherPiedPage(PreparerMentionsPied(c, impression(), false));
    // 32. frames
    CadrerTablesBas(c, false, "QrPdfShape8");
}

// --- the reference table

void TFrmEFactureAV::AfficherCadreReference(int bas) {
    CadreEdition& c = cadre_;
    const int choix = ParamMEP->MepChoix();
    const QColor blanc(Qt::white), noir(Qt::black);
    static const char* const kLegendes[] = {"LblNumero", "LblDate", "LblCodeClient", "LblEcheance",
                                            "LblReglementHeader"};
    static const char* const kValeurs[] = {"QRDfNum", "QrDfDate", "QrCliCode", "LblModeReglement", "LblDateEcheance"};
    if (choix == 0) {
        PlacerTableReference(c, std::max({bas, FBasEntete, 267}), kLegendes, kValeurs, FNoirEtBlanc,
                             FCouleurDocument, FCouleurTexte);
    } else if (choix == 1) {
        c.supprimer({"PdfShapeHeader", "QRPDFShape4"});
        rpt::Shape* cadre = c.S("QrShapeHeader");
        if (cadre)
            cadre->setGeometry(444, 1, 280, 135);
        if (rpt::Label* titre = c.L("LblFactDev"))
            titre->setGeometry(450, 4, 272, 19);
        auto rang = [&](const char* legende, int largeur, const char* valeur, int haut, bool taille) {
            if (rpt::Label* l = c.L(legende)) {
                l->setGeometry(450, haut, largeur, 15);
                if (taille) {
                    l->setAlignment(Qt::AlignLeft);
                    l->setBackground(blanc);
                    l->setColor(FNoirEtBlanc
                                    ? noir
                                    : rpt::fromTColor(CouleurTitreSurFond(FCouleurDocument, 0xFFFFFFu)));
                    QFont f = l->font();
                    f.setPointSizeF(10);
                    l->setFont(f);
                }
            }
            if (rpt::Label* v = c.L(valeur)) {
                v->setGeometry(536, haut, 187, 15);
                if (taille) {
                    v->setAlignment(Qt::AlignLeft);
                    v->setBackground(blanc);
                    v->setColor(noir);
                    QFont f = v->font();
                    f.setPointSizeF(10);
                    v->setFont(f);
                }
            }
        };
        rang("LblNumero", 53, "QRDfNum", 35, true);
        rang("LblDate", 53, "QrDfDate", 50, true);
        rang("LblCodeClient", 80, "QrCliCode", 65, true);
        int dernier = 65;
        const bool mode = c.L("LblReglementHeader") != nullptr;
        if (mode) {
            rang("LblReglementHeader", 72, "LblModeReglement", 80, true);
            dernier = 80;
        }
        if (c.L("LblEcheance")) {
            dernier = mode ? 95 : 80;
            rang("LblEcheance", 65, "LblDateEcheance", dernier, mode);
        }
        if (cadre)
            cadre->setHeight(dernier + 15 + 3 - cadre->top());
    }
    AfficherTamponPaye();
    PlacerTampons(c, choix, FBasEntete);
    // the duplicate stamp sits in its own frame of the summary
    if (const rpt::Shape* s = c.S("ImgShapeDuplicata"))
        for (const char* n : {"ImgDuplicata", "ImgDuplicataNB"})
            if (rpt::Image* i = c.I(n))
                i->setGeometry(s->left() + 8, s->top() + 8, s->width() - 16, s->height() - 16);
    AfficherReferenceCommentaire();
    AppliquerCadres(bandeColonnes_, bandeDetail_, bandeEnfant_, ParamMEP->MepTableau());
    for (const char* n : kValeurs)
        if (rpt::Label* l = c.L(n)) {
            QFont f = l->font();
            f.setBold(ParamMEP->MepPoliceHeader());
            l->setFont(f);
        }
}

void TFrmEFactureAV::AfficherTamponPaye() {
    CadreEdition& c = cadre_;
    bool tampon = false;
    if (WDuplicata) {
        c.supprimer({"ImgPayeNB", "ImgPaye"});
        c.supprimer({FNoirEtBlanc ? "ImgDuplicata" : "ImgDuplicataNB"});
        tampon = true;
    } else {
        c.supprimer({"ImgShapeDuplicata", "ImgDuplicata", "ImgDuplicataNB"});
    }
    if (champ("DF_REGLEE") != QLatin1String("F")) {
        c.supprimer({FNoirEtBlanc ? "ImgPaye" : "ImgPayeNB"});
        tampon = tampon || c.I("ImgPaye") || c.I("ImgPayeNB");
    } else {
        c.supprimer({"ImgPaye", "ImgPayeNB"});
    }
    if (!tampon)
        c.supprimer({"ShapeImg"});
}

QString TFrmEFactureAV::factureAnnulee() const {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT FIRST 1 DF_NUM FROM CLI_AVOIR WHERE DF_AVOIR = :DF_AVOIR ORDER BY DF_NUM"));
    q.ParamByName(QStringLiteral("DF_AVOIR")).SetAsString(champ("DF_NUM"));
    q.Open();
    return q.IsEmpty() ? QString() : q.Field(0).AsString();
}

void TFrmEFactureAV::AfficherReferenceCommentaire() {
    CadreEdition& c = cadre_;
    const int choix = ParamMEP->MepChoix();
    if (choix != 0 && choix != 1)
        return;
    const rpt::Shape* regle = c.S("LigneVerticalImg");
    const int gauche = regle ? int(regle->left()) + 3 : 33;
    const rpt::Shape* valeurs = c.S("QRPDFShape4");
    const rpt::Shape* tampon = c.S("ShapeImg");
    const rpt::Label* obtention = c.L("LblDateObtention");
    auto basDe = [](const rpt::Element* e) { return int(e->top() + e->height()); };
    int hautRef = 284;
    if (choix == 0)
        hautRef = basDe(valeurs) + 17;
    else if (tampon)
        hautRef = basDe(tampon) + 17;
    else if (obtention)
        hautRef = basDe(obtention) + 17;
    // A credit note names the invoice it cancels: in the reference line's place when the reference
    // is not entered, after it when the reference does not name that invoice.
    const QString facture = factureAnnulee();
    const QString ref = champ("DF_REF");
    const bool saisie = ParamGene->SaisieReference();
    const bool nommer = !facture.isEmpty() && (!saisie || !ref.contains(facture));
    if (!saisie && !nommer) {
        c.supprimer({"LblReference", "QrDfRef"});
    } else if (rpt::Label* l = c.L("LblReference")) {
        l->setLeft(gauche);
        l->setWidth(80);
        l->setTop(hautRef);
        if (rpt::DataText* d = c.D("QrDfRef")) {
            d->setTop(hautRef);
            d->setLeft(l->left() + l->width() + 6);
            d->setWidth(734 - d->left());
            if (nommer) {
                const QString mention = QStringLiteral("Avoir sur la facture N° ") + facture;
                d->setOnPrint([mention, saisie](QString& texte) {
                    texte = saisie && !texte.trimmed().isEmpty() ? texte + QStringLiteral(" - ") + mention : mention;
                });
            }
        }
    }
    const bool commentaire = !TexteRicheVide(champ("DF_TEXTE_LIBRE"));
    rpt::Label* legende = c.L("LblCommentaire");
    rpt::RichText* texte = c.R("EdTexteLibre");
    if (!commentaire) {
        c.supprimer({"LblCommentaire", "EdTexteLibre"});
    } else if (texte) {
        const rpt::Label* dfRef = c.L("QrDfRef");
        int haut;
        if (dfRef)
            haut = int(dfRef->top()) + 30;
        else if (choix == 0)
            haut = int(valeurs->top()) + 30;
        else if (tampon)
            haut = basDe(tampon) + 17;
        else
            haut = ParamGene->ImpCommentaire() ? FBasEntete + 30 : 297;
        if (ParamGene->ImpCommentaire() && legende) {
            legende->setLeft(gauche);
            legende->setWidth(80);
            legende->setTop(haut);
            texte->setTop(haut);
            texte->setLeft(legende->left() + legende->width() + 6);
        } else {
            c.supprimer({"LblCommentaire"});
            texte->setLeft(gauche);
            texte->setTop(haut);
        }
        texte->setWidth(734 - texte->left());
    }
    AjusterHauteurEntete();
}

void TFrmEFactureAV::AjusterHauteurEntete() {
    CadreEdition& c = cadre_;
    auto bas = [&](const char* nom) -> std::optional<double> {
        if (const rpt::Element* e = c.Controle(QString::fromLatin1(nom)))
            return e->top() + e->height();
        return std::nullopt;
    };
    BasControlesEntete b;
    b.texteLibre = bas("EdTexteLibre");
    b.dfRef = bas("QrDfRef");
    b.shapeImg = bas("ShapeImg");
    b.cpSiege = bas("LblCPSiege");
    b.valeursReferences = bas("QRPDFShape4");
    b.dateObtention = bas("LblDateObtention");
    if (const std::optional<double> h = HauteurEntete(ParamMEP->MepChoix(), b))
        bandeEntete_->setHeight(*h);
}

// --- the lines

void TFrmEFactureAV::remplirColonnes() {
    CadreEdition& c = cadre_;
    const QString dfNum = champ("DF_NUM"), dfType = champ("DF_TYPE");
    auto sonde = [&](const char* requete) {
        TSQuery& q = central_->Requete(QString::fromLatin1(requete));
        q.Close();
        q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(dfType);
        q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
        q.Open();
        return !q.IsEmpty();
    };
    const bool codes = sonde("QrRechRensArtDF");
    const bool unites = sonde("QrRechUnite");
    FRemiseLigne = sonde("QrRechRem");
    const DispositionLignes d = DispositionColonnes(codes, unites, FRemiseLigne);
    auto placer = [&](const char* nom, const PlaceColonne& p, bool neuf) {
        rpt::Element* e = c.Controle(QString::fromLatin1(nom));
        if (!e)
            return;
        if (!p.presente) {
            e->remove();
            return;
        }
        e->setLeft(p.gauche);
        if (p.largeur)
            e->setWidth(*p.largeur);
        if (neuf)
            if (auto* l = qobject_cast<rpt::Label*>(e)) {
                QFont f = l->font();
                f.setPointSizeF(9);
                l->setFont(f);
            }
    };
    const struct {
        const char *legende, *valeur;
        const ColonneLignes* colonne;
    } kColonnes[] = {{"LblArtCode", "ArtCode", &d.reference},       {"LblDesignation", "EdDesignation", &d.designation},
                     {"LblQte", "ArtQte", &d.quantite},             {"LblUnite", "ArtUnite", &d.unite},
                     {"LblPU", "ArtPU", &d.prixUnitaire},           {"LblTotalBrutlig", "DfMntLig", &d.totalBrut},
                     {"LblRemiseLig", "QrRemise", &d.remise},       {"LblMontantNet", "Df_Mnt_Lig_TTC", &d.montantNet}};
    for (const auto& k : kColonnes) {
        placer(k.legende, k.colonne->legende, false);
        placer(k.valeur, k.colonne->valeur, true);
    }
    if (rpt::Label* l = c.L("LblQte"))
        l->setText(d.legendeQuantite ? FLibQuantite : FLibQteHr);
}

// --- the summary

void TFrmEFactureAV::remplirRecapitulatif() {
    CadreEdition& c = cadre_;
    const QColor blanc(Qt::white);
    const QColor gris = FNoirEtBlanc ? blanc : rpt::fromTColor(kAvGrisLigne);
    // 21.
    for (const char* nom : {"DatePaiement", "LblDatePaiement", "LblMontantTTC", "MontantTTC"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(gris);
            if (FNoirEtBlanc)
                l->setColor(Qt::black);
        }
    for (const char* nom : {"QrPdfDatePaiement", "QrPdfTotalBrut"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(gris);
    for (const char* nom : {"Modepaiement", "LblModPaiement"})
        if (rpt::Label* l = c.L(nom))
            l->setBackground(blanc);
    if (rpt::Shape* s = c.S("QrPdfModePaiement"))
        s->setBrush(blanc);

    // the credit note's own figures: its lines, options, tourist tax and discounts
    const QString dfNum = champ("DF_NUM"), dfType = champ("DF_TYPE");
    const double fd = ChampReel(FQrOptions, "DF_FRAIS_DOSSIER"), fp = ChampReel(FQrOptions, "DF_FRAIS_PORT"),
                 x = ChampReel(FQrOptions, "DF_ESCOMPTE");
    const QString remFdd = ChampTexte(FQrOptions, "REM_FDD"), remFdp = ChampTexte(FQrOptions, "REM_FDP");
    const double ts = ChampReel(FQrTaxeSejour, "MNT_TOTAL");
    const double ht = central_->Calcul_Montant_HT(dfNum, dfType);
    const double remise = ChampReel(FQrEntete, "DF_REMISE");
    const QString typeRemise = champ("DF_TYPE_REMISE");
    const TypeRemise genreRemise = LireTypeRemise(typeRemise);

    // 22. the rows under the total, alternately white and grey
    int r = int(c.S("QrPdfTotalBrut")->top()) + 26;
    int n = 1;
    auto rang = [&](const char* forme, const char* legende, const char* valeur, bool imprime, const QString& texte,
                    int decalage, bool ombre) {
        if (!imprime) {
            c.supprimer({forme, legende, valeur});
            return;
        }
        const QColor f = FNoirEtBlanc || !ombre || n % 2 == 1 ? blanc : rpt::fromTColor(kAvGrisLigne);
        if (rpt::Shape* s = c.S(forme)) {
            s->setTop(r + decalage);
            s->setBrush(f);
        }
        for (const char* nom : {legende, valeur})
            if (rpt::Label* l = c.L(nom)) {
                l->setTop(r + 3);
                l->setBackground(f);
            }
        if (rpt::Label* l = c.L(valeur))
            l->setText(texte);
        r += 26;
        ++n;
    };
    const bool fraisDossier = ParamGene->FraisDossier() || fd > 0;
    rang("QrPdfFraisDoss", "LblFraisDoss", "FraisDossier", fraisDossier, avMontant(fd), 0, false);
    const bool fraisPort = ParamGene->AppFraisPort() || fp > 0;
    rang("QrPdfFraisPort", "LblFraisPort", "FraisPort", fraisPort, avMontant(fp), 0, true);
    rang("QrPdfTaxeSejour", "LblTaxeSejour", "TaxeSejour", ParamGene->GestionTs() && ts > 0, avMontant(ts), 0, true);

    // the global discount: a type other than "M" and "P" prints no row and subtracts nothing
    FRemiseGlobale = false;
    FMontantRemise = 0;
    const bool remiseConnue =
        remise > 0 && (genreRemise == TypeRemise::Montant || genreRemise == TypeRemise::Pourcentage);
    if (remiseConnue) {
        FRemiseGlobale = true;
        if (genreRemise == TypeRemise::Montant) {
            FMontantRemise = ChampReel(FQrEntete, "MNT_REMISE");
            if (rpt::Label* l = c.L("LblRemise"))
                l->setText(FLibRemise);
        } else {
            FMontantRemise = central_->CalculMontantRemise(ht, typeRemise, remFdd, remFdp, x, fp, fd, remise);
            if (rpt::Label* l = c.L("LblRemise"))
                l->setText(FLibRemise + QStringLiteral(" : ") + core::formatFloat(QStringLiteral("#0.00 %"), remise));
        }
    }
    rang("QrPdfRemise", "LblRemise", "Remise", remiseConnue, avMontant(-FMontantRemise), 3, true);

    // the loyalty discount: one amount for the row, the total and the mention
    FMontantRemiseFid = 0;
    const QString typeFid = champ("DF_TYPE_REMISE_FID");
    const double valeurFid = ChampReel(FQrEntete, "DF_REMISE_FID");
    const bool fidelite = champ("REM_FID") == QLatin1String("T") &&
                          (typeFid == QLatin1String("M") || typeFid == QLatin1String("P"));
    if (fidelite) {
        FRemiseGlobale = true;
        if (typeFid == QLatin1String("M")) {
            FMontantRemiseFid = valeurFid;
            if (rpt::Label* l = c.L("LblRemiseFid"))
                l->setText(FLibRemiseFid);
        } else {
            FMontantRemiseFid =
                champ("DF_REGLEE") == QLatin1String("F")
                    ? central_->CalculMontantFidelite(champ("CLI_CODE"), ht, typeRemise, x, fp, fd, remise, remFdd,
                                                      remFdp)
                    : central_->CalculRemiseFidelite(ht, typeRemise, typeFid, valeurFid, x, fp, fd, remise, remFdd,
                                                     remFdp);
            if (rpt::Label* l = c.L("LblRemiseFid"))
                l->setText(FLibRemiseFid + QStringLiteral(" : ") +
                           core::formatFloat(QStringLiteral("#0.00 %"), valeurFid));
        }
    }
    rang("QrPdfRemiseFid", "LblRemiseFid", "RemiseFid", fidelite, avMontant(-FMontantRemiseFid), 3, true);

    // 23. the credit note's amount, as its total is stored
    EntreesMontants e;
    e.totalLignes = ht;
    e.options.fraisPort = fp;
    e.options.fraisDossier = fd;
    e.options.escompte = x;
    e.options.remiseFraisPort = FraisDansRemise(remFdp, ParamGene->AppFraisPort());
    e.options.remiseFraisDossier = FraisDansRemise(remFdd, ParamGene->FraisDossier());
    e.typeRemise = remiseConnue ? genreRemise : TypeRemise::Aucune;
    e.remise = remiseConnue ? remise : 0;
    e.taxeSejour = ts;
    e.fidelite = FMontantRemiseFid;
    MontantsDocument m = CalculerMontants(e);
    FMontantAvoir = m.total;

    // 24. the amount row, when some row stands between the total and it
    const bool montant = fraisDossier || fraisPort || remiseConnue || fidelite;
    rang("QrPdfMontantBrut", "LblTotalBrut", "MontantBrut", montant, avMontant(FMontantAvoir), 0, true);

    // 25. the amount refunded so far
    FQrRemboursement->Close();
    if (auto* q = dynamic_cast<TSQuery*>(FQrRemboursement))
        q->ParamByName(QStringLiteral("DF_AVOIR")).SetAsString(dfNum);
    FQrRemboursement->Open();
    // every refund recorded on the credit note, whichever invoice it went to
    const bool rembourse = !FQrRemboursement->IsEmpty();
    double mntRembourse = 0;
    for (FQrRemboursement->First(); !FQrRemboursement->Eof(); FQrRemboursement->Next())
        mntRembourse += ChampReel(FQrRemboursement, "MNT_REMBOURSE");
    mntRembourse = arrondi(mntRembourse, 2);
    rang("QrPdfReglement", "LblReglement", "MntRemb", true, avMontant(rembourse ? mntRembourse : 0), 0, true);

    // 26.
    rpt::Shape* total = c.S("QrPdflblMntTotal");
    total->setTop(r);
    for (const char* nom : {"NetAPayer", "LblNetAPayer"})
        if (rpt::Label* l = c.L(nom))
            l->setTop(r + 6);
    const int basTotal = int(total->top() + total->height());

    // 27. the discount mention; a base of 0 leaves it out rather than quote a share of nothing
    std::optional<QString> mention;
    if (FRemiseLigne || FRemiseGlobale) {
        FTotalRemise = FRemiseGlobale ? FMontantRemise + FMontantRemiseFid : central_->Calcul_Remise(dfNum, dfType);
        FMontantHorsRemise = central_->Calcul_Montant_Fact_Hors_Rem(dfNum, dfType);
        mention = TexteMentionRemise(FLibMentionRemise, FTotalRemise, FMontantHorsRemise);
    }
    if (mention) {
        FMentionRemise = *mention;
        if (rpt::Label* l = c.L("QrMentionRemise")) {
            l->setTop(basTotal + 5);
            l->setText(FMentionRemise);
        }
    } else {
        c.supprimer({"QrMentionRemise"});
    }
    // 28-29.
    if (rpt::Label* l = c.L("MontantTTC"))
        l->setText(avMontant(ht));
    if (rpt::Label* l = c.L("NetAPayer"))
        l->setText(avMontant(
            champ("DF_ANNULEE") == QLatin1String("T") ? 0 : arrondi(FMontantAvoir - mntRembourse, 2)));
    // 30. refund terms
    if (rpt::Label* l = c.L("LblModalite"))
        l->setText(FLibModalites);
    if (rpt::Label* l = c.L("DatePaiement"))
        l->setText(FLibDateRemb);
    const bool reglee = champ("DF_REGLEE") == QLatin1String("T");
    if (rpt::Label* l = c.L("LblDatePaiement"))
        l->setText(reglee ? core::formatDate(QStringLiteral("dd/mm/yyyy"),
                                             FQrEntete->FieldByName(QStringLiteral("DF_DATE_REGLEE")).AsDate())
                          : QString());
    if (rpt::Label* l = c.L("LblModPaiement"))
        l->setText(reglee ? LibelleModePaiement(champ("DF_TYPE_PAIEMENT")) : QString());
    // the band reaches the lowest of what it prints, never cutting a row or the mention
    int hauteur = basTotal + 3;
    for (const char* nom : {"QrMentionRemise", "ImgShapeDuplicata", "QrPdfModePaiement"})
        if (const rpt::Element* el = c.Controle(QString::fromLatin1(nom)))
            hauteur = std::max(hauteur, int(el->top() + el->height()) + 3);
    if (c.S("ImgShapeDuplicata"))
        hauteur = std::max(hauteur, 220);
    bandeRecap_->setHeight(hauteur);
}

// --- the footer

void TFrmEFactureAV::AfficherPiedPage(bool assurance) {
    placerPiedSansCoupon(assurance, LigneSiretDocument(FAvecImmatriculation, FMentionRcs, FMentionRm, FTexteSiret));
}
