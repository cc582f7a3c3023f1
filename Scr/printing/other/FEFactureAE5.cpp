#include "printing/other/FEFactureAE5.h"
#include "printing/other/DessinDocument.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MontantsDocument.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/core/MentionsDocument.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kCoGrisCadre(0x80, 0x80, 0x80);
const TColor kCoGrisLigne = 0xF4F3F3; // #F3F3F4, blue byte first
const QString kCoMontant = QStringLiteral("### ### ##0.00 €");

QString coMontant(double v) {
    return core::formatFloat(kCoMontant, v);
}

// The contract's part of the page header (mm); the company and client blocks are the shared ones
// in the contract's design (kCoBlocs).
const ControleDessin kCoEntete[] = {
    {'S', "QRPDFShape4", "", 0.3, 76.7, 193.9, 6.1, 0, "", 0xF3F4F4},
    {'L', "LblReference", "Référence ", 1.6, 83.3, 21.4, 4.2, 9, "b"},
    {'D', "QrDfRef", "DF_REF", 28.6, 83.3, 164.0, 4.2, 9},
    {'S', "PdfShapeHeader", "", 0.3, 70.6, 193.9, 6.1, 0, "", 0x1CC1F0},
    {'L', "LblNumero", "Numéro", 4.0, 71.2, 36.5, 4.5, 10, "b", 0xFFFFFF, 'c'},
    {'D', "QRDfNum", "DF_NUM_CO", 4.0, 77.3, 36.5, 4.5, 10, "b", 0x1A1A1A, 'c'},
    {'L', "LblCodeClient", "Code client", 44.7, 71.2, 22.2, 4.5, 10, "b", 0xFFFFFF, 'c'},
    {'D', "QrCliCode", "CLI_CODE", 44.7, 77.3, 22.2, 4.5, 10, "b", 0x1A1A1A, 'c'},
    {'L', "LblCommentaire", "Commentaire ", 1.6, 88.9, 22.8, 4.2, 9, "b", 0x1A1A1A, 'l', true},
    {'L', "LblFactDev", "CONTRAT", 120.1, 0.3, 29.9, 7.9, 17, "b", 0x511D8D, 'c', true},
    {'L', "LblDateDebutContrat", "Début contrat", 68.5, 71.2, 33.6, 4.5, 10, "b", 0xFFFFFF, 'c'},
    {'L', "LblDateFinContrat", "Fin contrat", 103.7, 71.2, 32.3, 4.5, 10, "b", 0xFFFFFF, 'c'},
    {'D', "QrDfDateDebutContrat", "DATE_DEBUT_CONTRAT", 68.5, 77.3, 33.6, 4.5, 10, "b", 0x1A1A1A, 'c'},
    {'D', "QrDfDateFinContrat", "DATE_FIN_CONTRAT", 103.7, 77.3, 32.3, 4.5, 10, "b", 0x1A1A1A, 'c'},
};

// The contract's own design of the shared company and client blocks: larger type, the client's
// name a little higher, a line every 14.
const ControleDessin kCoBlocs[] = {
    {'D', "LblAdr1", "", 120.9, 45.0, 88.1, 4.0, 9},
    {'D', "LblAdr2", "", 120.9, 49.5, 88.1, 4.0, 9},
    {'D', "LblLieuDit", "", 120.9, 54.2, 75.7, 4.0, 9},
    {'D', "LblBP", "", 120.9, 59.3, 75.7, 4.0, 9},
    {'D', "LblCP", "", 120.9, 64.0, 15.1, 4.0, 9},
    {'D', "LblVille", "", 137.6, 64.0, 58.7, 4.0, 9},
    {'D', "LblPays", "", 101.9, 65.4, 14.6, 4.0, 9, "", 0x1A1A1A, 'l', true},
    {'D', "LblRaisoc", "", 130.7, 38.9, 66.1, 5.0, 11, "b", 0x000000},
    {'L', "LblCivilite", "", 120.9, 38.9, 9.5, 5.0, 11, "b", 0x000000, 'l', true},
    {'L', "LblEntRaisoc", "", 51.1, 1.6, 33.1, 6.3, 14, "b", 0x000000, 'l', true},
    {'L', "LblActiviteLig1", "", 51.6, 8.2, 18.3, 4.0, 8, "i", 0x262626, 'l', true},
    {'L', "LblActiviteLig2", "", 51.6, 12.7, 18.3, 4.0, 8, "i", 0x262626, 'l', true},
    {'L', "LblActiviteLig3", "", 51.6, 17.2, 18.3, 4.0, 8, "i", 0x262626, 'l', true},
    {'L', "LblEntAdrLig1", "", 14.0, 18.5, 85.5, 4.0, 9},
    {'L', "LblEntAdrLig2", "", 14.0, 20.9, 85.5, 4.0, 9},
    {'L', "LblEntLieuDit", "", 14.0, 26.7, 19.1, 4.0, 9, "", 0x1A1A1A, 'l', true},
    {'L', "LblEntBP", "", 68.5, 26.7, 13.0, 4.0, 9, "", 0x1A1A1A, 'l', true},
    {'L', "LblEntCP", "", 14.0, 29.9, 13.0, 4.0, 9},
    {'L', "LblEntVille", "", 28.6, 29.9, 56.1, 4.0, 9},
    {'L', "LblStaticTel", "", 14.0, 42.1, 16.9, 4.0, 9},
    {'L', "LblStaticPort", "", 13.8, 46.0, 16.9, 4.0, 9},
    {'L', "LblStaticFax", "", 53.4, 42.1, 9.3, 4.0, 9},
    {'L', "LblStaticCourriel", "", 14.0, 50.3, 16.9, 4.0, 9},
    {'L', "LblStaticSiteWeb", "", 13.8, 55.3, 16.9, 4.0, 9},
    {'L', "LblEntTelFixe", "", 32.3, 42.1, 18.8, 4.0, 9, "", 0x1A1A1A, 'l', true},
    {'L', "LblEntPortable", "", 32.3, 46.0, 18.8, 4.0, 9, "", 0x1A1A1A, 'l', true},
    {'L', "LblEntFax", "", 65.1, 42.1, 15.1, 4.0, 9, "", 0x1A1A1A, 'l', true},
    {'L', "LblCourriel", "", 32.3, 50.3, 15.1, 4.0, 9, "", 0x0000FF, 'l', true},
    {'L', "LblSiteWeb", "", 32.3, 54.5, 15.1, 4.0, 9, "u", 0x0000FF, 'l', true},
    {'L', "LblAgrement", "", 14.0, 60.6, 16.9, 4.0, 9},
    {'L', "LblDateObtention", "", 14.0, 64.6, 16.9, 4.0, 9},
    {'L', "LblNumAgrement", "", 32.3, 60.6, 25.1, 4.0, 9, "", 0x1A1A1A, 'l', true},
    {'L', "LblDateAgrement", "", 32.3, 64.6, 25.1, 4.0, 9, "", 0x1A1A1A, 'l', true},
};

const ControleDessin kCoColonnes[] = {
    {'L', "LblArtCode", "Réf.", 2.1, 0.8, 16.9, 5.3, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblDesignation", "Désignation", 22.5, 0.8, 74.3, 5.3, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblQte", "Qté / Hr.", 97.9, 0.8, 21.2, 5.3, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblPU", "P.U.", 124.9, 0.5, 18.8, 5.3, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblTotalBrutlig", "Total", 141.0, 0.8, 17.7, 5.3, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblRemiseLig", "Remise", 159.8, 0.8, 13.2, 5.3, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblMontantNet", "Montant Net", 174.1, 0.8, 19.3, 5.3, 8, "b", 0xFFFFFF, 'c'},
    {'L', "LblUnite", "Unité", 113.0, 0.5, 15.9, 5.3, 8, "b", 0xFFFFFF, 'c'},
};
const ControleDessin kCoDetail[] = {
    {'D', "ArtCode", "ART_CODE", 1.9, 0.8, 17.2, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'D', "ArtQte", "ART_QTE", 95.2, 0.8, 16.1, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'D', "ArtPU", "ART_PU", 115.4, 0.8, 18.8, 4.5, 9, "", 0x1A1A1A, 'r'},
    {'D', "DfMntLig", "DF_MNT_LIG", 135.2, 0.8, 17.7, 4.5, 9, "", 0x1A1A1A, 'r'},
    {'D', "QrRemise", "DF_MNT_REMISE", 154.3, 0.8, 16.9, 4.5, 9, "", 0x1A1A1A, 'r'},
    {'D', "Df_Mnt_Lig_TTC", "DF_MNT_LIG_TTC", 173.3, 0.8, 19.3, 4.5, 9, "", 0x1A1A1A, 'r'},
    {'R', "EdDesignation", "ART_DESIGNATION", 20.4, 0.8, 73.3, 4.5},
    {'D', "ArtUnite", "ART_UNITE", 103.7, 0.8, 16.1, 4.5, 9, "", 0x1A1A1A, 'c'},
};

// The summary: the contract's terms at the left, the amounts at the right.
const ControleDessin kCoRecap[] = {
    {'S', "QrPdfNextFact", "", 2.4, 21.7, 107.2, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfTypeContrat", "", 2.4, 28.6, 107.2, 6.6, 0, "", 0xFFFFFF},
    {'S', "QrPdfDateFinContrat", "", 2.4, 15.3, 107.2, 6.6, 0, "", 0xFFFFFF},
    {'S', "PdfShapeModalites", "", 2.4, 0.5, 107.2, 8.2, 0, "", 0xCBE1FC},
    {'L', "LblModalite", "", 3.4, 2.1, 104.2, 5.3, 11, "b", 0xFFFFFF, 'c'},
    {'S', "QrPdfDateDebutContrat", "", 2.4, 8.7, 107.2, 6.6, 0, "", 0xE0E0E0},
    {'L', "DateDebutContrat", "Début de contrat", 3.7, 9.5, 60.9, 5.0, 10},
    {'L', "DateDerniereFact", "", 3.7, 16.1, 60.9, 5.0, 10},
    {'L', "TypeDeContrat", "", 3.7, 29.4, 60.9, 5.0, 10},
    {'L', "WDateDebutContrat", "", 67.5, 9.5, 41.0, 5.0, 10},
    {'L', "WTypeDeContrat", "", 67.5, 29.4, 41.0, 5.0, 10},
    {'S', "QrPdfRemise", "", 121.4, 29.4, 72.5, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfFraisPort", "", 121.4, 22.5, 72.5, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfFraisDoss", "", 121.4, 15.6, 72.5, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfTotalBrut", "", 121.4, 8.7, 72.5, 6.6, 0, "", 0xE0E0E0},
    {'L', "LblMontantTTC", "Total", 122.5, 9.5, 44.5, 5.3, 11, "b"},
    {'L', "LblFraisPort", "Frais de port", 122.5, 23.3, 44.5, 5.0, 10},
    {'L', "LblFraisDoss", "Frais de dossier", 122.5, 16.4, 44.5, 5.0, 10},
    {'S', "QrPdflblMntTotal", "", 121.4, 69.1, 72.5, 8.2, 0, "", 0xCBE1FC},
    {'L', "LblNetAPayer", "", 122.5, 71.2, 44.5, 5.3, 11, "b", 0xFFFFFF},
    {'L', "MontantTTC", "", 167.0, 9.5, 26.2, 5.3, 11, "b", 0x1A1A1A, 'r'},
    {'L', "FraisDossier", "", 167.0, 16.4, 26.2, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'L', "LblRemise", "Remise", 122.5, 30.2, 44.5, 5.0, 10},
    {'L', "Remise", "", 167.0, 30.2, 26.2, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'S', "QRPDFShape8", "", 121.4, 0.5, 72.5, 8.2, 0, "", 0xCBE1FC},
    {'L', "LblRecap", "Récapitulatif", 123.0, 2.1, 70.1, 5.3, 11, "b", 0xFFFFFF, 'c'},
    {'L', "NetAPayer", "", 167.0, 71.2, 26.2, 5.3, 11, "b", 0xFFFFFF, 'r'},
    {'L', "FraisPort", "", 167.0, 23.3, 26.2, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'L', "QrMentionRemise", "", 121.4, 77.3, 73.0, 3.2, 7, "i", 0x000000, 'c'},
    {'S', "QrPdfPeriodicite", "", 2.4, 35.5, 107.2, 6.6, 0, "", 0xE0E0E0},
    {'L', "PeriodiciteContrat", "", 3.7, 36.2, 60.9, 4.8, 10},
    {'L', "WPeriodiciteContrat", "", 67.5, 36.2, 41.0, 4.8, 10},
    {'S', "QrPdfModePaiementContrat", "", 2.4, 49.2, 107.2, 6.6, 0, "", 0xE0E0E0},
    {'L', "DateProchaineFact", "", 3.7, 22.8, 60.9, 5.0, 10},
    {'L', "WDateDerniereFact", "", 67.5, 16.4, 41.0, 5.0, 10},
    {'L', "WDateProchaineFacture", "", 67.5, 22.8, 41.0, 5.0, 10},
    {'L', "ModeDePaiementContrat", "", 3.4, 50.3, 60.9, 4.5, 10},
    {'L', "WModeDePaiementContrat", "", 67.5, 50.3, 41.0, 4.5, 10},
    {'S', "QrPdfPeriodiciteReglement", "", 2.4, 42.3, 107.2, 6.6, 0, "", 0xFFFFFF},
    {'L', "PeriodiciteReglement", "", 3.7, 43.1, 60.9, 4.8, 10},
    {'L', "WPeriodiciteReglement", "", 67.5, 43.1, 41.0, 4.8, 10},
};

const ControleDessin kCoPied[] = {
    {'L', "LblTitreAss", "Assurance professionnelle", 57.4, 6.1, 27.8, 3.2, 6, "b", 0x000000, 'l', true},
    {'L', "LblAssurancePro", "", 61.6, 9.8, 131.2, 3.2, 6, "", 0x000000},
    {'L', "LblAssNumContrat", "", 61.6, 13.8, 131.2, 3.2, 6, "", 0x000000},
    {'L', "QrTVANonApplic", "TVA non applicable art. 293 B du CGI", 57.4, 19.1, 35.2, 3.2, 6, "", 0x000000, 'l',
     true},
    {'L', "LblEdite", "", 1.3, 31.8, 7.9, 3.2, 6, "i", 0x000000, 'l', true},
    {'L', "LblSiret", "", 1.6, 27.8, 191.3, 3.2, 6, "", 0x000000, 'c'},
    {'L', "QrMembreCGA", "Membre d'une association agréée, le réglement des factures par chèque est accepté.", 110.9,
     19.1, 79.6, 3.2, 6, "", 0x000000, 'l', true},
    {'L', "LblRCS", "", 57.1, 22.8, 132.3, 3.2, 6, "", 0x000000, 'l', true},
    {'L', "LblPage", "Page ", 170.1, 31.8, 7.4, 3.2, 6, "", 0x000000, 'l', true},
};

// The columns of the lines by whether some line has its own discount, no line has an article
// code, no line has a unit: the caption's and the value's left and width (0: left as designed,
// -1: the column goes), whether the value takes 9 pt, and the net column's left and width.
struct PlaceCo {
    int g = -1, l = 0, gv = -1, lv = 0;
    bool f9 = false;
};
struct ColonnesCo {
    bool remise, sansRef, sansUnite;
    PlaceCo ref, des, qte, unite, pu, total, rem;
    int netG, netL;
};
const ColonnesCo kCoColonnesLignes[] = {
    {false, true, true, {}, {0, 425, 5, 420}, {430, 80, 430, 80, true}, {}, {510, 0, 510, 70, true},
     {580, 0, 580, 70, true}, {}, 650, 73},
    {false, true, false, {}, {0, 345, 5, 340}, {350, 80, 350, 80, true}, {430, 60, 430, 60, true},
     {490, 0, 490, 70, true}, {565, 0, 565, 70, true}, {}, 650, 73},
    {false, false, true, {6, 144, 0, 150, true}, {155, 320, 155, 320}, {480, 0, 480, 80, true}, {},
     {560, 0, 560, 70}, {}, {}, 650, 73},
    {false, false, false, {6, 144, 0, 150, true}, {155, 280, 155, 280}, {440, 0, 440, 80, true},
     {520, 60, 520, 60, true}, {580, 0, 580, 70}, {}, {}, 650, 73},
    {true, true, true, {}, {0, 320, 5, 320}, {330, 80, 330, 80, true}, {}, {410, 0, 410, 70, true},
     {480, 0, 480, 70, true}, {560, 64, 560, 64, true}, 650, 73},
    {true, true, false, {}, {0, 300, 5, 300}, {310, 80, 310, 80, true}, {390, 60, 390, 60, true},
     {450, 0, 450, 70, true}, {520, 0, 520, 70, true}, {590, 64, 590, 64, true}, 655, 70},
    {true, false, true, {6, 124, 0, 130, true}, {135, 280, 135, 280}, {415, 80, 415, 80, true}, {},
     {495, 0, 495, 70, true}, {}, {575, 65, 575, 65, true}, 650, 73},
    {true, false, false, {6, 104, 0, 110, true}, {115, 260, 115, 260}, {375, 80, 375, 80, true},
     {455, 60, 455, 60, true}, {515, 0, 515, 70, true}, {}, {585, 64, 585, 64, true}, 650, 73},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TFrmEFactureAE5::TFrmEFactureAE5(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& client,
                                 bool noirEtBlanc, TMdBaseFactDev& central)
    : TFrmEFactureAE5(Variant::Print, owner, entete, options, client, noirEtBlanc, central) {}

TFrmEFactureAE5_IMPPDF::TFrmEFactureAE5_IMPPDF(QObject* owner, TDataSet& entete, TDataSet& options,
                                               TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)
    : TFrmEFactureAE5(Variant::ImpPdf, owner, entete, options, client, noirEtBlanc, central) {}

TFrmEFactureAE5_PDF::TFrmEFactureAE5_PDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& client,
                                         bool noirEtBlanc, TMdBaseFactDev& central)
    : TFrmEFactureAE5(Variant::PdfTwin, owner, entete, options, client, noirEtBlanc, central) {}

TFrmEFactureAE5::TFrmEFactureAE5(Variant variant, QObject* owner, TDataSet& entete, TDataSet& options,
                                 TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)
    : EditionAutreDocument(variant, owner, central, "FrmEFactureAE5", "FrmEFactureAE5_PDF",
                           "FrmEFactureAE5_IMPPDF") {
    concevoir();
    // a contract carries neither the paid stamps nor the personal-services mark
    cadre_.supprimer({"ImgLogoSI", "ShapeImg", "ImgPaye", "ImgPayeNB"});
    if (!ParamEdt->ImpArtLibCourt()) {
        cadre_.supprimer({"EdArtLibCourt"});
        if (bandeEnfant_)
            bandeEnfant_->remove();
    }
    PreparerEnteteDocument(cadre_, *central_);
    if (!ParamEdt->ImpDateEdition())
        cadre_.supprimer({"LblEdite"});
    FQrOptions = &options;
    FQrClient = &client;
    lierEntete(entete, "DF_NUM_CO");
    choisirLangueEtCouleurs(noirEtBlanc, &TParamEntite::CouleurContrat, &TParamGeneraux::CouleurContrat);

    lignes_ = std::make_unique<rpt::DataSetRowSource>(central_->Cds(QStringLiteral("CdsLigFact")));
    QRFactDev->setRowSource(lignes_.get());
    QRFactDev->setBeforePrint([this](rpt::Report&) { QRFactDevBeforePrint(); });
}

TFrmEFactureAE5::~TFrmEFactureAE5() = default;

void TFrmEFactureAE5::concevoir() {
    QRFactDev = cadre_.creerRapport(this, QStringLiteral("QRFactDev"));
    concevoirEntete();
    concevoirLignes();
    concevoirRecap();
    concevoirPied();
}

void TFrmEFactureAE5::concevoirEntete() {
    CadreEdition& c = cadre_;
    bandeEntete_ = QRFactDev->addBand(rpt::BandKind::PageHeader, QStringLiteral("QRBand1"));
    rpt::Band* b = bandeEntete_;
    b->setHeight(UnitesMm(105.0));
    DessinerBlocsEntete(c, b, variant_);
    for (const ControleDessin& k : kCoBlocs)
        RedessinerControle(c, k);
    // one address for the company and for the client
    c.supprimer({"LblEntAdrSiege", "LblEntAdr_Fact", "LblEntAdrLig1_Fact", "LblEntAdrLig2_Fact", "LblEntLieuDit_Fact",
                 "LblEntBP_Fact", "LblEntCP_Fact", "LblEntVille_Fact", "LblAdrPrincipale", "LblAdresseSiege",
                 "LblAdr1Siege", "LblAdr2Siege", "LblLieuDitSiege", "LblBPSiege", "LblCPSiege", "LblVilleSiege",
                 "LblPaysSiege"});
    rpt::Shape* cadreRef = c.forme(b, "QrShapeHeader", 0, UnitesMm(70.4), UnitesMm(194.2), UnitesMm(12.7));
    cadreRef->setPen(QPen(kCoGrisCadre, 1));
    cadreRef->setBrush(Qt::NoBrush);
    for (const ControleDessin& k : kCoEntete)
        PoserControle(c, b, k, PoliceDessin(k.points, k.style));
    c.L("LblFactDev")->setBackground(Qt::white);
    for (const char* nom : {"LblNumero", "LblCodeClient", "LblDateDebutContrat", "LblDateFinContrat"})
        c.L(nom)->setBackground(QColor(0x1C, 0xC1, 0xF0));
    for (const char* nom : {"QrDfDateDebutContrat", "QrDfDateFinContrat"})
        c.D(nom)->setPicture(QStringLiteral("dd/mm/yyyy"));
    c.riche(b, "EdTexteLibre", "DF_TEXTE_LIBRE", UnitesMm(28.6), UnitesMm(89.2), UnitesMm(164.3), UnitesMm(14.3))
        ->setAutoStretch(true);
}

void TFrmEFactureAE5::concevoirLignes() {
    const BandesLignes b = DessinerBandesLignes(cadre_, *QRFactDev, *central_, kCoColonnes, kCoDetail, "QrBandDetail",
                                                6.6, 5.8, 1.1);
    bandeColonnes_ = b.colonnes;
    bandeDetail_ = b.detail;
    bandeEnfant_ = b.enfant;
}

void TFrmEFactureAE5::concevoirRecap() {
    CadreEdition& c = cadre_;
    bandeRecap_ = QRFactDev->addBand(rpt::BandKind::Summary, QStringLiteral("QrRecap"));
    rpt::Band* r = bandeRecap_;
    r->setHeight(UnitesMm(variant_ == Variant::PdfTwin ? 81.5 : 80.4));
    r->setKeepTogether(true);
    for (const ControleDessin& k : kCoRecap) {
        ControleDessin d = k;
        // the PDF twin's grey rows of the terms are lighter
        if (variant_ == Variant::PdfTwin && d.genre == 'S' && d.couleur == 0xE0E0E0 && d.g < 100)
            d.couleur = 0xF5F5F5;
        PoserControle(c, r, d, PoliceDessin(d.points, d.style));
    }
    for (const char* nom : {"QrShapeRecap", "QrShapeMdP"}) {
        rpt::Shape* s = c.forme(r, nom, UnitesMm(122.2), UnitesMm(43.4), UnitesMm(17.2), UnitesMm(17.2));
        s->setBrush(Qt::NoBrush);
        s->setPen(QPen(Qt::black, 1));
    }
    rpt::RichText* pied =
        c.riche(r, "EdPiedDePage", "", UnitesMm(1.6), UnitesMm(58.7), UnitesMm(119.1), UnitesMm(16.9));
    pied->setAutoStretch(false);
}

void TFrmEFactureAE5::concevoirPied() {
    CadreEdition& c = cadre_;
    bandePied_ = QRFactDev->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooterBand"));
    rpt::Band* p = bandePied_;
    p->setHeight(UnitesMm(variant_ == Variant::PdfTwin ? 37.0 : 36.2));
    for (const ControleDessin& k : kCoPied)
        PoserControle(c, p, k, PoliceDessin(k.points, k.style));
    PoserNumerosPage(c, p, 178.3, 182.6, 31.8);
}

// ---------------------------------------------------------------------------------------------
// Captions

void TFrmEFactureAE5::ChargerLibellesLangue(bool traduit, const QString& codeLangue) {
    CadreEdition& c = cadre_;
    TSQuery& langue = OuvrirLangueDocument(c, *central_, traduit, codeLangue);
    const LangueDocument lg{c, langue, traduit};
    const bool jumelle = variant_ == Variant::PdfTwin;
    lg.ecrire("LblFactDev", lg.obligatoire("NOM_CONTRAT", QStringLiteral("CONTRAT")));
    EcrireLibellesContact(c, langue, traduit, QStringLiteral("Téléphone"));
    for (auto [nom, colonne] :
         {std::pair{"LblDateDebutContrat", "DATE_DEBUT_CONTRAT"}, std::pair{"LblDateFinContrat", "DATE_FIN_CONTRAT"},
          std::pair{"LblNumero", "REF_NUMERO"}, std::pair{"LblCodeClient", "REF_CODE_CLIENT"},
          std::pair{"LblReference", "REF_REFERENCE"}, std::pair{"LblCommentaire", "REF_COMMENTAIRE"},
          std::pair{"LblArtCode", "COL_REFERENCE"}, std::pair{"LblDesignation", "COL_DESIGNATION"},
          std::pair{"LblPU", "COL_PU"}, std::pair{"LblTotalBrutlig", "COL_TOTBRUT"},
          std::pair{"LblRemiseLig", "COL_REMISE"}, std::pair{"LblMontantNet", "COL_MONTANT"},
          std::pair{"LblRecap", "TITRE_RECAPITULATIF"}, std::pair{"LblMontantTTC", "RECAP_TOTAL"},
          std::pair{"LblFraisDoss", "RECAP_FDD"}, std::pair{"LblFraisPort", "RECAP_FDP"},
          std::pair{"LblRemise", "RECAP_REMISE"}, std::pair{"DateDebutContrat", "DATE_DEBUT_CONTRAT"}})
        lg.traduire(nom, colonne);
    lg.ecrire("TypeDeContrat", lg.tr("TYPE_CONTRAT", QStringLiteral("Type de contrat")));
    lg.ecrire("PeriodiciteContrat", lg.tr("PERIODICITE_CONTRAT", jumelle ? QStringLiteral("Périodicité contrat")
                                                                   : QStringLiteral("Périodicité du contrat")));
    lg.ecrire("PeriodiciteReglement", lg.tr("PERIODICITE_FACTURATION", jumelle ? QStringLiteral("Périodicité règlement")
                                                                         : QStringLiteral("Périodicité de règlement")));
    lg.ecrire("ModeDePaiementContrat", lg.tr("MOD_MODPAI", QStringLiteral("Mode de paiement")));
    lg.ecrire("LblUnite", lg.tr("UNITE", QStringLiteral("Unité")));
    lg.ecrire("LblTitreAss", lg.tr("ASS_PRO", QStringLiteral("Assurance professionnelle")));
    lg.ecrire("DateDerniereFact", lg.tr("DATE_DERNIERE_FACTURE", QStringLiteral("Dernière facture le")));
    lg.ecrire("DateProchaineFact", lg.tr("DATE_PROCHAINE_FACTURE", QStringLiteral("Prochaine facture le")));
    lg.ecrire("QrTVANonApplic",
           lg.obligatoire("ML_TVA_NON_APPLIC", QStringLiteral("TVA non applicable art. 293 B du CGI")));
    const QString aujourdhui = core::formatDate(QStringLiteral("DD/MM/YYYY"), Clock::now().date());
    lg.ecrire("LblEdite", traduit ? ChampTexte(&langue, "EDITE_LE") + QStringLiteral(" ") + aujourdhui
                               : QStringLiteral("Edité le ") + aujourdhui);
    FLibQteHr = lg.tr("COL_QTE_HR", QStringLiteral("Qté / Hr."));
    FLibQuantite = lg.tr("QUANTITE", QStringLiteral("Quantité"));
    FLibMentionRemise = lg.tr("MENTION_REMISE", QStringLiteral("Total avec remise %S1 soit (%S2)"));
    FLibRemise = lg.tr("RECAP_REMISE", QStringLiteral("Remise"));
    FLibTotalNet = lg.tr("RECAP_NETAPAYER", QStringLiteral("Total net de taxes"));
    FLibModalites = lg.tr("MOD_MODALITES", QStringLiteral("Modalités du contrat"));
    FLibNumContrat = lg.tr("NUM_CONTRAT", QStringLiteral("Numéro de contrat"));
    FLibCouvGeo = lg.tr("COUV_GEO", QStringLiteral("Couverture géographique"));

    // The footer text: the language's, else another entity's own, else the company's. An entity
    // without its own row prints the company's conditions rather than none.
    TSQuery& prefixe = central_->Requete(QStringLiteral("QrPrefixe2"));
    QString pied = ChampTexte(&prefixe, "PIED_CONTRAT");
    FHauteurPied = ChampTexte(&prefixe, "DOC_HEIGHT_CONTRAT").toInt();
    if (traduit) {
        pied = ChampTexte(&langue, "ML_PIED_CONTRAT");
        FHauteurPied = ChampTexte(&langue, "DOC_HEIGHT_CONTRAT").toInt();
    } else if (ParamEntite && !ParamEntite->EntiteRaisoc().isEmpty()) {
        TSQuery& entite = central_->Requete(QStringLiteral("QrEntite"));
        entite.Close();
        entite.ParamByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(ParamEntite->EntiteRaisoc());
        entite.Open();
        if (!entite.IsEmpty()) {
            pied = ChampTexte(&entite, "PIED_CONTRAT");
            FHauteurPied = ChampTexte(&entite, "DOC_HEIGHT_CONTRAT").toInt();
        }
    }
    if (rpt::RichText* r = c.R("EdPiedDePage"))
        r->setHtml(pied);

    lireImmatriculation(langue, traduit);
}

// ---------------------------------------------------------------------------------------------
// The fill

void TFrmEFactureAE5::QRFactDevBeforePrint() {
    CadreEdition& c = cadre_;
    // 2-3.
    FBasEntete = 0;
    // 4-5.
    int y = DebuterRemplissage(c, *QRFactDev, impression());
    for (const char* nom : {"QRDfNum", "QrDfDateDebutContrat", "QrCliCode", "QrDfDateFinContrat", "QrDfRef",
                            "LblRaisoc"})
        if (rpt::DataText* t = c.D(nom))
            t->setSource(sourceEntete_.get());
    if (rpt::RichText* t = c.R("EdTexteLibre"))
        t->bind(sourceEntete_.get(), QStringLiteral("DF_TEXTE_LIBRE"));
    // 6. colours
    const QColor blanc(Qt::white), noir(Qt::black);
    const QColor fond = couleurFond();
    const QColor texte = couleurTexteFond();
    if (rpt::Label* t = c.L("LblFactDev"))
        t->setColor(FNoirEtBlanc ? noir : rpt::fromTColor(CouleurTitreSurFond(FCouleurDocument, 0xFFFFFFu)));
    for (const char* nom : {"LblArtCode", "LblDesignation", "LblQte", "LblUnite", "LblPU", "LblTotalBrutlig",
                            "LblRemiseLig", "LblMontantNet", "LblRecap", "LblModalite", "LblNetAPayer", "NetAPayer"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(fond);
            l->setColor(texte);
        }
    if (bandeColonnes_)
        bandeColonnes_->setBackground(fond);
    for (const char* nom : {"PdfShapeModalites", "QRPDFShape8", "QrPdflblMntTotal"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(fond);
    for (const char* nom : {"EdTexteLibre", "EdDesignation", "EdPiedDePage"})
        if (rpt::RichText* r = c.R(nom))
            r->setBlackAndWhite(FNoirEtBlanc);
    // 7.
    if (rpt::Label* l = c.L("LblRCS"))
        l->setText(FMentionRcsRm);
    // 8-11. the logo and the company block
    FBasEntete = RemplirEnteteEntreprise(c, *central_, impression(), FNbLignesEntete, kBlocsContrat);
    // 12-17. the client block
    RemplirBlocClient(c, sourceEntete_.get(), *FQrEntete, y, kBlocsContrat);
    if (FBasEntete < y)
        FBasEntete = y + 14;
    // 18.
    AfficherCadreReference(y);
    // 19-20.
    remplirColonnes();
    // 21-28.
    remplirRecapitulatif();
    // 29.
    remplirModalites();
    // 30. the bottom band: the footer text under the terms, fitted to its text when no height is set
    rpt::Shape* modePaiement = c.S("QrPdfModePaiementContrat");
    const int basModes = int(modePaiement->top() + modePaiement->height());
    int basModalites = basModes;
    if (rpt::RichText* r = c.R("EdPiedDePage")) {
        r->setTop(basModes + 3);
        const int hauteur = FHauteurPied > 0 ? FHauteurPied : int(std::ceil(r->contentHeight(r->html())));
        r->setHeight(hauteur);
        basModalites = int(r->top() + r->height());
    }
    if (rpt::Label* l = c.L("LblNetAPayer"))
        l->setText(FLibTotalNet);
    const rpt::Element* basDroite = c.Controle(QStringLiteral("QrMentionRemise"));
    if (!basDroite)
        basDroite = c.S("QrPdflblMntTotal");
    const int basTotaux = int(basDroite->top() + basDroite->height());
    bandeRecap_->setHeight(std::max({basModalites, basTotaux, 177}));
    // 31. footer
    lireSiret(false);
    const bool assurance = PreparerMentionsPied(c, impression(), true);
    if (ChampTexte(&central_->Requete(QStringLiteral("QrEntreprise")), "CGA") == QLatin1String("F"))
        c.supprimer({"QrMembreCGA"});
    AfficherPiedPage(assurance);
    // 32. frames: the terms' frame down to the payment mode's row, the summary's
    if (ParamMEP->MepModpai()) {
        rpt::Shape* s = c.S("QrShapeMdP");
        const rpt::Shape* titre = c.S("PdfShapeModalites");
        if (s && titre) {
            s->setGeometry(titre->left() - 1, titre->top() - 1, titre->width() + 3,
                           modePaiement->top() + modePaiement->height() - (titre->top() - 1) + 2);
        }
    } else {
        c.supprimer({"QrShapeMdP"});
    }
    if (ParamMEP->MepRecap())
        AjusterCadreRecap(c, "QRPDFShape8");
    else
        c.supprimer({"QrShapeRecap"});
}

// --- the reference table

void TFrmEFactureAE5::AfficherCadreReference(int posClient) {
    CadreEdition& c = cadre_;
    const int choix = ParamMEP->MepChoix();
    static const char* const kLegendes[] = {"LblNumero", "LblCodeClient", "LblDateDebutContrat", "LblDateFinContrat"};
    static const char* const kValeurs[] = {"QRDfNum", "QrCliCode", "QrDfDateDebutContrat", "QrDfDateFinContrat"};
    if (choix == 0) {
        PlacerTableReference(c, std::max({posClient, FBasEntete, 267}), kLegendes, kValeurs, FNoirEtBlanc,
                             FCouleurDocument, FCouleurTexte);
    } else if (choix == 1) {
        static const int kLargeurs[] = {130, 120, 130, 130};
        PlacerBoiteReference(c, kLegendes, kValeurs, kLargeurs, FNoirEtBlanc, FCouleurDocument);
        for (const char* n : kLegendes)
            if (rpt::Label* l = c.L(n)) {
                l->setWidth(120);
                QFont f = l->font();
                f.setPointSizeF(10);
                l->setFont(f);
            }
        for (const char* n : kValeurs)
            if (rpt::Label* l = c.L(n)) {
                l->setLeft(586);
                QFont f = l->font();
                f.setPointSizeF(10);
                l->setFont(f);
            }
        if (rpt::Shape* cadre = c.S("QrShapeHeader"))
            if (const rpt::Label* fin = c.L("LblDateFinContrat"))
                cadre->setHeight(fin->top() + fin->height() + 3 - cadre->top());
    }
    AfficherReferenceCommentaire();
    AppliquerCadres(bandeColonnes_, bandeDetail_, bandeEnfant_, ParamMEP->MepTableau());
    for (const char* n : kValeurs)
        if (rpt::Label* l = c.L(n)) {
            QFont f = l->font();
            f.setBold(ParamMEP->MepPoliceHeader());
            l->setFont(f);
        }
}

void TFrmEFactureAE5::AfficherReferenceCommentaire() {
    CadreEdition& c = cadre_;
    const int choix = ParamMEP->MepChoix();
    if (choix != 0 && choix != 1)
        return;
    const rpt::Shape* regle = c.S("LigneVerticalImg");
    const int gauche = regle ? int(regle->left()) + 3 : 33;
    const rpt::Shape* valeurs = c.S("QRPDFShape4");
    auto basDe = [](const rpt::Element* e) { return int(e->top() + e->height()); };
    const bool reference = ParamGene->SaisieReference();
    const bool commentaire = !TexteRicheVide(champ("DF_TEXTE_LIBRE"));
    const bool titre = ParamGene->ImpCommentaire();
    int hauteur = 340;
    if (!reference) {
        c.supprimer({"LblReference", "QrDfRef"});
    } else if (rpt::Label* l = c.L("LblReference")) {
        const int r = choix == 0 ? basDe(valeurs) + 14 : 281;
        l->setGeometry(gauche, r, 80, l->height());
        if (rpt::DataText* d = c.D("QrDfRef")) {
            d->setTop(r);
            d->setLeft(l->left() + l->width() + 6);
            hauteur = std::max(basDe(d) + 14, 340);
        }
    }
    if (!reference && choix == 0)
        hauteur = std::max(basDe(valeurs) + 14, 340);
    if (!commentaire) {
        c.supprimer({"LblCommentaire", "EdTexteLibre"});
    } else if (rpt::RichText* texte = c.R("EdTexteLibre")) {
        const rpt::Label* dfRef = c.L("QrDfRef");
        int haut;
        if (dfRef)
            haut = int(dfRef->top()) + 30;
        else if (choix == 0)
            haut = int(valeurs->top()) + 30;
        else
            haut = titre ? FBasEntete + 30 : 297;
        rpt::Label* legende = c.L("LblCommentaire");
        if (titre && legende) {
            legende->setLeft(gauche);
            if (choix == 0 || dfRef)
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
        hauteur = std::max(basDe(texte) + 14, 397);
    }
    bandeEntete_->setHeight(hauteur);
}

// --- the lines

void TFrmEFactureAE5::remplirColonnes() {
    CadreEdition& c = cadre_;
    const QString dfNumCo = champ("DF_NUM_CO");
    auto sonde = [&](const char* requete) {
        TSQuery& q = central_->Requete(QString::fromLatin1(requete));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM_CO")).SetAsString(dfNumCo);
        q.Open();
        return !q.IsEmpty();
    };
    const bool sansRef = !sonde("QrRechRensArtCO");
    const bool sansUnite = !sonde("QrRechUniteCO");
    FRemiseLigne = sonde("QrRechRemCO");
    const ColonnesCo* d = nullptr;
    for (const ColonnesCo& k : kCoColonnesLignes)
        if (k.remise == FRemiseLigne && k.sansRef == sansRef && k.sansUnite == sansUnite)
            d = &k;
    auto placer = [&](const char* nom, int gauche, int largeur, bool neuf) {
        rpt::Element* e = c.Controle(QString::fromLatin1(nom));
        if (!e)
            return;
        if (gauche < 0) {
            e->remove();
            return;
        }
        e->setLeft(gauche);
        if (largeur)
            e->setWidth(largeur);
        if (neuf)
            if (auto* l = qobject_cast<rpt::Label*>(e)) {
                QFont f = l->font();
                f.setPointSizeF(9);
                l->setFont(f);
            }
    };
    const struct {
        const char *legende, *valeur;
        const PlaceCo& p;
    } kColonnes[] = {{"LblArtCode", "ArtCode", d->ref},     {"LblDesignation", "EdDesignation", d->des},
                     {"LblQte", "ArtQte", d->qte},          {"LblUnite", "ArtUnite", d->unite},
                     {"LblPU", "ArtPU", d->pu},             {"LblTotalBrutlig", "DfMntLig", d->total},
                     {"LblRemiseLig", "QrRemise", d->rem}};
    for (const auto& k : kColonnes) {
        placer(k.legende, k.p.g, k.p.l, false);
        placer(k.valeur, k.p.gv, k.p.lv, k.p.f9);
    }
    placer("LblMontantNet", d->netG, 0, false);
    placer("Df_Mnt_Lig_TTC", d->netG, d->netL, true);
    if (rpt::Label* l = c.L("LblQte"))
        l->setText(sansUnite ? FLibQteHr : FLibQuantite);
}

// --- the summary

void TFrmEFactureAE5::remplirRecapitulatif() {
    CadreEdition& c = cadre_;
    const QColor blanc(Qt::white);
    const QColor gris = FNoirEtBlanc ? blanc : rpt::fromTColor(kCoGrisLigne);
    // 21. the terms' rows 1, 3, 5 and 7 grey, the others as designed
    for (const char* nom : {"DateDebutContrat", "WDateDebutContrat", "DateProchaineFact", "WDateProchaineFacture",
                            "PeriodiciteContrat", "WPeriodiciteContrat", "ModeDePaiementContrat",
                            "WModeDePaiementContrat"})
        if (rpt::Label* l = c.L(nom))
            l->setBackground(gris);
    for (const char* nom : {"QrPdfDateDebutContrat", "QrPdfNextFact", "QrPdfPeriodicite", "QrPdfModePaiementContrat"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(gris);
    // 22.
    for (const char* nom : {"LblMontantTTC", "MontantTTC"})
        if (rpt::Label* l = c.L(nom))
            l->setBackground(gris);
    if (rpt::Shape* s = c.S("QrPdfTotalBrut"))
        s->setBrush(gris);

    // the contract's own figures: its lines and its options
    const QString dfNumCo = champ("DF_NUM_CO");
    const double fd = ChampReel(FQrOptions, "DF_FRAIS_DOSSIER"), fp = ChampReel(FQrOptions, "DF_FRAIS_PORT"),
                 x = ChampReel(FQrOptions, "DF_ESCOMPTE");
    const QString remFdd = ChampTexte(FQrOptions, "REM_FDD"), remFdp = ChampTexte(FQrOptions, "REM_FDP");
    const double ht = central_->Calcul_Montant_HT_Contrat(dfNumCo);
    const double remise = ChampReel(FQrEntete, "DF_REMISE");
    const QString typeRemise = champ("DF_TYPE_REMISE");
    const TypeRemise genreRemise = LireTypeRemise(typeRemise);

    // 23. the rows under the total, alternately white and grey; the file fees always white
    int r = int(c.S("QrPdfTotalBrut")->top()) + 26;
    int n = 1;
    auto rang = [&](const char* forme, const char* legende, const char* valeur, bool imprime, const QString& texte,
                    bool ombre) {
        if (!imprime) {
            c.supprimer({forme, legende, valeur});
            return;
        }
        const QColor f = FNoirEtBlanc || !ombre || n % 2 == 1 ? blanc : rpt::fromTColor(kCoGrisLigne);
        if (rpt::Shape* s = c.S(forme)) {
            s->setTop(r);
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
    rang("QrPdfFraisDoss", "LblFraisDoss", "FraisDossier", ParamGene->FraisDossier() || fd > 0, coMontant(fd), false);
    rang("QrPdfFraisPort", "LblFraisPort", "FraisPort", ParamGene->AppFraisPort() || fp > 0, coMontant(fp), true);
    // a global discount of a type other than "M" and "P" prints no row and subtracts nothing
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
    rang("QrPdfRemise", "LblRemise", "Remise", remiseConnue, coMontant(-FMontantRemise), true);

    // 24. the net total, as the contract's stored total is made
    EntreesMontants e;
    e.totalLignes = ht;
    e.options.fraisPort = fp;
    e.options.fraisDossier = fd;
    e.options.escompte = x;
    e.options.remiseFraisPort = FraisDansRemise(remFdp, ParamGene->AppFraisPort());
    e.options.remiseFraisDossier = FraisDansRemise(remFdd, ParamGene->FraisDossier());
    e.typeRemise = remiseConnue ? genreRemise : TypeRemise::Aucune;
    e.remise = remiseConnue ? (genreRemise == TypeRemise::Montant ? FMontantRemise : remise) : 0;
    FMontantNet = CalculerMontants(e).total;

    // 25.
    rpt::Shape* total = c.S("QrPdflblMntTotal");
    total->setTop(r);
    for (const char* nom : {"NetAPayer", "LblNetAPayer"})
        if (rpt::Label* l = c.L(nom))
            l->setTop(r + 6);
    // 26. the discount mention; a base of 0 leaves it out rather than quote a share of nothing
    std::optional<QString> mention;
    if (FRemiseLigne || FRemiseGlobale) {
        FTotalRemise = FRemiseGlobale ? FMontantRemise : central_->Calcul_Remise_Contrat(dfNumCo);
        FMontantHorsRemise = central_->Calcul_Montant_Contrat_Hors_Rem(dfNumCo);
        mention = TexteMentionRemise(FLibMentionRemise, FTotalRemise, FMontantHorsRemise);
    }
    if (mention) {
        FMentionRemise = *mention;
        if (rpt::Label* l = c.L("QrMentionRemise")) {
            l->setTop(total->top() + total->height() + 5);
            l->setText(FMentionRemise);
        }
    } else {
        c.supprimer({"QrMentionRemise"});
    }
    // 27.
    if (rpt::Label* l = c.L("MontantTTC"))
        l->setText(coMontant(ht));
    if (rpt::Label* l = c.L("NetAPayer"))
        l->setText(coMontant(FMontantNet));
}

void TFrmEFactureAE5::remplirModalites() {
    CadreEdition& c = cadre_;
    const QString dfNumCo = champ("DF_NUM_CO");
    auto ecrire = [&](const char* nom, const QString& texte) {
        if (rpt::Label* l = c.L(nom))
            l->setText(texte);
    };
    auto date = [](const TField& f) {
        return f.IsNull() || f.AsDateTime().date() <= QDate(1899, 12, 30)
                   ? QString()
                   : core::formatDate(QStringLiteral("dd/mm/yyyy"), f.AsDateTime().date());
    };
    auto lire = [&](const char* requete, const char* parametre, const QString& valeur, const char* colonne) {
        TSQuery& q = central_->Requete(QString::fromLatin1(requete));
        q.Close();
        q.ParamByName(QString::fromLatin1(parametre)).SetAsString(valeur);
        q.Open();
        return q.IsEmpty() ? QString() : ChampTexte(&q, colonne);
    };
    if (rpt::Label* l = c.L("LblModalite"))
        l->setText(FLibModalites);
    ecrire("WDateDebutContrat", date(FQrEntete->FieldByName(QStringLiteral("DATE_DEBUT_CONTRAT"))));
    {
        TSQuery& q = central_->Requete(QStringLiteral("QrRechDateFactContrat"));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM_CO")).SetAsString(dfNumCo);
        q.Open();
        // both dates in the program's own date format, whatever the system's
        ecrire("WDateDerniereFact", q.IsEmpty() ? QString() : date(q.FieldByName(QStringLiteral("DATE_FACTURE"))));
        ecrire("WDateProchaineFacture",
               q.IsEmpty() ? QString() : date(q.FieldByName(QStringLiteral("DATE_PROCHAINE_FACTURE"))));
    }
    ecrire("WTypeDeContrat", lire("QrRechTypeContrat", "TYPE_CONTRAT", champ("TYPE_CONTRAT"), "LIBELLE_CONTRAT"));
    ecrire("WPeriodiciteContrat",
           lire("QrPeriodiciteCONTRAT", "PERIODE", champ("PERIODICITE_CONTRAT"), "LIBELLE"));
    ecrire("WPeriodiciteReglement",
           lire("QrPeriodiciteCONTRAT", "PERIODE", champ("PERIODICITE_FACTURATION"), "LIBELLE"));
    QString mode;
    const QString typePaiement = champ("DF_TYPE_PAIEMENT");
    if (!typePaiement.isEmpty()) {
        mode = lire("QrPaiement", "PAIEMENT", typePaiement, "LIBELLE");
    } else {
        FQrClient->Close();
        if (auto* q = dynamic_cast<TSQuery*>(FQrClient))
            q->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(champ("CLI_CODE"));
        FQrClient->Open();
        const QString habituel = ChampTexte(FQrClient, "DF_TYPE_PAIEMENT");
        mode = FQrClient->IsEmpty() || habituel.trimmed().isEmpty()
                   ? QStringLiteral("Chèque")
                   : lire("QrPaiement", "PAIEMENT", habituel, "PAIEMENT");
    }
    ecrire("WModeDePaiementContrat", mode);
}

// --- the footer

void TFrmEFactureAE5::AfficherPiedPage(bool assurance) {
    placerPiedSansCoupon(assurance, LigneSiretDocument(FAvecImmatriculation, FMentionRcs, FMentionRm, FTexteSiret));
    // the VAT and association mentions share one row
    if (rpt::Label* l = cadre_.L("QrTVANonApplic"))
        l->setGeometry(0, assurance ? 29 : 0, l->width(), l->height());
    if (rpt::Label* l = cadre_.L("QrMembreCGA"))
        l->setGeometry(assurance ? 428 : 319, assurance ? 29 : 0, l->width(), l->height());
}
