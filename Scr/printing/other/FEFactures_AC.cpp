#include "printing/other/FEFactures_AC.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/ModesPaiement.h"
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
#include "printing/ui/FEFactureImages.h"
#include "printing/ui/ReponsesEdition.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"

#include <algorithm>

namespace {

const TColor kAcGrisLigne = 0xF4F3F3; // #F3F3F4, blue byte first
const QColor kAcBleuLegende(0x1C, 0xC1, 0xF0);

QString acMontant(double v) {
    return core::formatFloat(QStringLiteral("### ### ##0.00 €"), v);
}

// The reference table and the title (mm).
const ControleDessin kAcReferences[] = {
    {'S', "PdfShapeHeader", "", 0.3, 118.5, 193.7, 6.1, 0, "", 0x1CC1F0},
    {'S', "QRPDFShape4", "", 0.3, 124.1, 193.7, 6.1, 0, "", 0xF3F4F4},
    {'L', "LblReference", "Référence ", 1.9, 133.3, 21.4, 4.2, 9, "b"},
    {'D', "QrDfRef", "DF_REF", 24.1, 133.3, 168.8, 4.2, 9},
    {'L', "LblNumero", "Numéro", 4.0, 119.3, 36.5, 4.0, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QRDfNum", "DF_NUM", 4.0, 125.1, 36.5, 4.0, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblDate", "Date", 44.7, 119.3, 22.2, 4.0, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QrDfDate", "DF_DATE_ACT", 44.7, 125.4, 22.2, 4.0, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblCodeClient", "Code client", 71.7, 119.3, 28.6, 4.0, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QrCliCode", "CLI_CODE", 71.7, 125.4, 28.6, 4.0, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblReglementHeader", "Règlement", 104.5, 119.3, 40.0, 4.0, 9, "b", 0xFFFFFF, 'c'},
    {'L', "LblModeReglement", "", 104.5, 125.1, 40.0, 4.0, 9, "", 0x000000, 'c'},
    {'L', "LblNumBdCHeader", "BdC Client", 148.6, 119.3, 42.3, 4.0, 9, "b", 0xFFFFFF, 'c'},
    {'D', "LblNumBdC", "NUM_BDC_CLIENT", 148.6, 125.1, 42.3, 4.0, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblFactDev", "ACOMPTE", 109.0, 1.6, 66.1, 7.9, 17, "b", 0x511D8D, 'c', true},
};

// The summary: payment terms, bank details, totals, the duplicate stamp and the recovery fee (mm).
const ControleDessin kAcRecap[] = {
    {'S', "PdfShapeModalites", "", 1.9, 0.3, 82.3, 8.2, 0, "", 0xCBE1FC},
    {'S', "QRPDFBanque", "", 1.9, 43.1, 117.5, 6.6, 0, "", 0xE0E0E0},
    {'S', "QRPDFEnteteBanque", "", 1.9, 36.2, 117.5, 6.6, 0, "", 0xCBE1FC},
    {'S', "QrPdflblMntTotal", "", 121.2, 22.5, 72.5, 8.2, 0, "", 0xCBE1FC},
    {'S', "QrPdfPenalites", "", 1.9, 22.5, 82.3, 6.6, 0, "", 0xE0E0E0},
    {'S', "QrPdfModePaiement", "", 1.9, 15.6, 82.3, 6.6, 0, "", 0xE0E0E0},
    {'L', "LblModalite", "", 2.6, 2.1, 80.2, 5.3, 11, "b", 0xFFFFFF, 'c'},
    {'S', "QrPdfDatePaiement", "", 1.9, 8.7, 82.3, 6.6, 0, "", 0xE0E0E0},
    {'L', "DatePaiement", "", 3.7, 9.5, 37.8, 5.0, 10},
    {'L', "LblDatePaiement", "", 49.7, 9.5, 33.1, 5.0, 10},
    {'L', "Modepaiement", "", 3.7, 16.4, 36.5, 5.0, 10},
    {'L', "LblNlTauxPen", "", 3.7, 23.3, 44.2, 4.5, 10},
    {'L', "LblModPaiement", "", 49.7, 16.4, 33.1, 5.0, 10},
    {'L', "NlTauxPen", "", 49.5, 23.3, 33.1, 5.0, 10},
    {'S', "QrPdfEscompte", "", 1.9, 29.4, 82.3, 6.6, 0, "", 0xFFFFFF},
    {'L', "LblEscompte", "", 3.7, 30.2, 78.8, 5.0, 10},
    {'L', "LblNetAPayer", "", 122.2, 23.5, 36.2, 5.3, 11, "b", 0xFFFFFF},
    {'L', "NetAPayer", "", 164.0, 23.5, 28.6, 5.3, 11, "b", 0xFFFFFF, 'r'},
    {'S', "QRPDFShape8", "", 121.2, 0.3, 72.5, 8.2, 0, "", 0xCBE1FC},
    {'S', "QrPdfTotalBrut", "", 121.2, 8.7, 72.5, 6.6, 0, "", 0xF3F4F4},
    {'L', "LblMontantTTC", "Total net de taxes", 122.2, 9.5, 35.5, 5.3, 11, "b", 0x1A1A1A, 'l', true},
    {'L', "LblRecap", "Récapitulatif", 122.2, 2.1, 70.1, 5.3, 11, "b", 0xFFFFFF, 'c'},
    {'L', "MontantTTC", "", 164.0, 9.5, 28.6, 5.3, 11, "b", 0x1A1A1A, 'r'},
    {'S', "QrPdfReglement", "", 121.2, 15.6, 72.5, 6.6, 0, "", 0xFFFFFF},
    {'L', "MntReglement", "", 164.0, 15.9, 28.6, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'L', "LblReglement", "Règlement", 122.2, 16.4, 16.4, 5.0, 10, "", 0x1A1A1A, 'l', true},
    {'S', "QRPDFRIB", "", 1.9, 30.4, 117.5, 5.8, 0, "", 0xCBE1FC},
    {'L', "LblRIB", "", 4.2, 31.2, 113.5, 4.5, 10, "b", 0xFFFFFF, 'c'},
    {'L', "LblBanque", "Banque", 3.7, 37.0, 14.0, 4.8, 10, "b", 0xFFFFFF, 'c'},
    {'L', "LblGuichet", "Guichet", 18.8, 37.0, 14.0, 4.8, 10, "b", 0xFFFFFF, 'c'},
    {'L', "LblNumCompte", "N° Compte", 34.1, 37.0, 24.6, 4.8, 10, "b", 0xFFFFFF, 'c'},
    {'L', "LblCle", "Clé", 60.3, 37.0, 7.7, 4.8, 10, "b", 0xFFFFFF, 'c'},
    {'L', "LblDomici", "Domiciliation", 69.1, 37.0, 49.2, 4.8, 10, "b", 0xFFFFFF, 'c'},
    {'L', "LblRbaBanque", "", 3.7, 43.9, 14.0, 5.0, 10, "", 0x1A1A1A, 'c'},
    {'L', "LblRbaGuichet", "", 18.8, 43.9, 14.3, 5.0, 10, "", 0x1A1A1A, 'c'},
    {'L', "LblRbaCompte", "", 34.1, 43.9, 24.6, 5.0, 10, "", 0x1A1A1A, 'c'},
    {'L', "LblRbaCle", "", 60.3, 43.9, 7.7, 5.0, 10, "", 0x1A1A1A, 'c'},
    {'L', "LblRbaDomici", "", 69.1, 43.9, 49.2, 5.0, 10, "", 0x1A1A1A, 'c'},
    {'S', "ImgShapeDuplicata", "", 2.9, 50.8, 82.3, 22.8, 0, "", 0xF3F4F4},
};

// The page footer: the mentions, the page, the tear-off coupon (mm).
const ControleDessin kAcPied[] = {
    {'L', "LblAssurancePro", "", 61.6, 9.8, 131.2, 3.2, 6, "", 0x000000},
    {'L', "QrTVANonApplic", "TVA non applicable art. 293 B du CGI", 57.1, 19.3, 35.2, 3.2, 6, "", 0x000000,
     'l', true},
    {'L', "LblEdite", "", 1.3, 32.0, 7.9, 3.2, 6, "i", 0x000000, 'l', true},
    {'L', "LblSiret", "", 1.3, 27.8, 191.6, 3.2, 6, "", 0x000000, 'c'},
    {'L', "QrMembreCGA", "Membre d'une association agréée, le réglement des factures par chèque est accepté.",
     113.2, 19.3, 79.6, 3.2, 6, "", 0x000000, 'l', true},
    {'L', "LblAssNumContrat", "", 61.6, 13.8, 131.2, 3.2, 6, "", 0x000000},
    {'L', "LblTitreAss", "", 57.4, 6.1, 27.8, 3.2, 6, "b", 0x000000, 'l', true},
    {'L', "LblRCS", "", 57.1, 22.8, 132.3, 3.2, 6, "", 0x000000, 'l', true},
    {'L', "DatePapillon", "", 14.3, 8.5, 39.7, 3.2, 7, "", 0x000000, 'r'},
    {'L', "ClientPapillon", "", 14.3, 13.2, 39.7, 3.2, 7, "", 0x000000, 'r'},
    {'L', "LblClientPapillon", "Client :", 1.9, 13.2, 11.4, 3.2, 7, "", 0x000000, 'r'},
    {'L', "LblFacturePapillon", "Acompte :", 1.9, 17.7, 11.4, 3.2, 7, "", 0x000000, 'r'},
    {'L', "FacturePapillon", "", 14.3, 17.7, 39.7, 3.2, 7, "", 0x000000, 'r'},
    {'L', "MontantPapillon", "", 14.3, 22.5, 39.7, 3.2, 7, "", 0x000000, 'r'},
    {'L', "LblMontantPapillon", "Montant :", 1.9, 22.5, 11.4, 3.2, 7, "", 0x000000, 'r'},
    {'L', "LblDatePapillon", "Date :", 1.9, 8.5, 11.4, 3.2, 7, "", 0x000000, 'r'},
    {'L', "LblPapillon", "Papillon à découper et à joindre à votre règlement", 1.3, 1.1, 68.0, 3.2, 7, "",
     0x000000},
    {'L', "LblPage", "", 173.6, 32.0, 7.4, 3.2, 6, "", 0x000000, 'l', true},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TFrmEFactures_AC::TFrmEFactures_AC(QObject* owner, TDataSet& facture, TDataSet& acompte, bool noirEtBlanc,
                                   TMdBaseFactDev& central)
    : TFrmEFactures_AC(Variant::Print, owner, facture, acompte, noirEtBlanc, central) {}

TFrmEFactures_AC_PDF::TFrmEFactures_AC_PDF(QObject* owner, TDataSet& facture, TDataSet& acompte,
                                           bool noirEtBlanc, TMdBaseFactDev& central)
    : TFrmEFactures_AC(Variant::PdfTwin, owner, facture, acompte, noirEtBlanc, central) {}

TFrmEFactures_ACIMPPDF::TFrmEFactures_ACIMPPDF(QObject* owner, TDataSet& facture, TDataSet& acompte,
                                               bool noirEtBlanc, TMdBaseFactDev& central)
    : TFrmEFactures_AC(Variant::ImpPdf, owner, facture, acompte, noirEtBlanc, central) {}

TFrmEFactures_AC::TFrmEFactures_AC(Variant variant, QObject* owner, TDataSet& facture, TDataSet& acompte,
                                   bool noirEtBlanc, TMdBaseFactDev& central)
    : EditionAutreDocument(variant, owner, central, "FrmEFactures_AC", "FrmEFactures_AC_PDF",
                           "FrmEFactures_ACIMPPDF") {
    concevoir();
    if (!ParamEdt->ImpDateEdition())
        cadre_.supprimer({"LblEdite"});
    PreparerEnteteDocument(cadre_, *central_);
    FQrFacture = &facture;
    sourceFacture_ = std::make_unique<rpt::DataSetRowSource>(facture);
    lierEntete(acompte, "DF_NUM");
    choisirLangueEtCouleurs(noirEtBlanc, &TParamEntite::CouleurAcp, &TParamGeneraux::CouleurAcp);
    // one detail band: the deposit's own row
    QRFactDevAC->setRowSource(sourceEntete_.get());
    QRFactDevAC->setBeforeFirstPreparation([this](rpt::Report&) { ChoisirCompte(); });
    QRFactDevAC->setBeforePrint([this](rpt::Report&) { QRFactDevACBeforePrint(); });
}

TFrmEFactures_AC::~TFrmEFactures_AC() = default;

QString TFrmEFactures_AC::facture(const char* nom) const {
    return ChampTexte(FQrFacture, nom);
}

void TFrmEFactures_AC::concevoir() {
    QRFactDevAC = cadre_.creerRapport(this, QStringLiteral("QRFactDevAC"));
    CadreEdition& c = cadre_;
    const bool refGrand = variant_ == Variant::ImpPdf;

    bandeEntete_ = QRFactDevAC->addBand(rpt::BandKind::PageHeader, QStringLiteral("QRBand2"));
    rpt::Band* b = bandeEntete_;
    b->setHeight(UnitesMm(138.6));
    DessinerBlocsEntete(c, b, variant_);
    // A cancelled deposit invoice carries the cancelled stamp where the paid one prints.
    const QImage annulee = ImageTampon(TamponDocument::Annulee);
    c.image(b, "ImgAnnulee", UnitesMm(117.5), UnitesMm(13.2), UnitesMm(78.3), UnitesMm(18.5))
        ->setImage(annulee);
    rpt::Image* annuleeNB =
        c.image(b, "ImgAnnuleeNB", UnitesMm(117.5), UnitesMm(13.2), UnitesMm(78.3), UnitesMm(18.5));
    annuleeNB->setImage(annulee);
    annuleeNB->setGreyscale(true);
    rpt::Shape* cadreRef = c.forme(b, "QrShapeHeader", 0, UnitesMm(118.3), UnitesMm(194.2), UnitesMm(12.2));
    cadreRef->setBrush(Qt::NoBrush);
    cadreRef->setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (const ControleDessin& k : kAcReferences)
        PoserControle(c, b, k, PoliceDessin(refGrand && k.points == 9 ? 10 : k.points, k.style));
    for (const char* nom : {"LblNumero", "LblDate", "LblCodeClient", "LblReglementHeader", "LblNumBdCHeader"})
        c.L(nom)->setBackground(kAcBleuLegende);
    for (const char* nom : {"QRDfNum", "QrDfDate", "QrCliCode", "LblModeReglement", "LblNumBdC"})
        c.L(nom)->setBackground(QColor(0xF3, 0xF4, 0xF4));
    c.L("LblFactDev")->setBackground(Qt::white);

    bandeColonnes_ = QRFactDevAC->addBand(rpt::BandKind::ColumnHeader, QStringLiteral("QrGroupHeader"));
    bandeColonnes_->setHeight(UnitesMm(8.2));
    bandeColonnes_->setFramePen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    c.libelle(bandeColonnes_, "LblDesignation", QStringLiteral("Désignation"), UnitesMm(2.9), UnitesMm(1.6),
              UnitesMm(151.1), UnitesMm(5.0), PoliceDessin(10, "b"), Qt::AlignHCenter);
    c.libelle(bandeColonnes_, "LblMontantNet", QStringLiteral("Montant"), UnitesMm(158.2), UnitesMm(1.6),
              UnitesMm(33.6), UnitesMm(5.0), PoliceDessin(10, "b"), Qt::AlignHCenter);

    bandeDetail_ = QRFactDevAC->addBand(rpt::BandKind::Detail, QStringLiteral("QRBandDetail"));
    bandeDetail_->setHeight(UnitesMm(24.9));
    bandeDetail_->setFramePen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    c.donnee(bandeDetail_, "Df_Mnt_Lig_TTC", "DF_MONTANT", UnitesMm(158.2), UnitesMm(1.9), UnitesMm(33.6),
             UnitesMm(21.2), PoliceDessin(10), Qt::AlignRight, QStringLiteral("### ##0.00 €"));
    c.riche(bandeDetail_, "EdDesignation", "", UnitesMm(2.9), UnitesMm(1.9), UnitesMm(151.1), UnitesMm(21.2));
    concevoirRecap();
    concevoirPied();
}

void TFrmEFactures_AC::concevoirRecap() {
    CadreEdition& c = cadre_;
    bandeRecap_ = QRFactDevAC->addBand(rpt::BandKind::Summary, QStringLiteral("QrRecap"));
    rpt::Band* r = bandeRecap_;
    r->setHeight(UnitesMm(variant_ == Variant::PdfTwin ? 81.0 : 81.2));
    r->setKeepTogether(true);
    const qreal decalage = variant_ == Variant::PdfTwin ? 0.5 : 0; // the twin's tables 0.5 mm further right
    for (ControleDessin k : kAcRecap) {
        if (k.g < 5)
            k.g += decalage;
        PoserControle(c, r, k, PoliceDessin(k.points, k.style));
    }
    for (const char* nom : {"QrShapeMdP", "QrShapeRecap", "QRShapeRIB"}) {
        rpt::Shape* s = c.forme(r, nom, UnitesMm(85.0), UnitesMm(5.0), UnitesMm(17.2), UnitesMm(17.2));
        s->setBrush(Qt::NoBrush);
        s->setPen(QPen(Qt::black, 1));
    }
    const QImage duplicata = ImageTampon(TamponDocument::Duplicata);
    c.image(r, "ImgDuplicata", UnitesMm(4.5), UnitesMm(53.7), UnitesMm(78.3), UnitesMm(18.5))
        ->setImage(duplicata);
    rpt::Image* nb =
        c.image(r, "ImgDuplicataNB", UnitesMm(4.5), UnitesMm(52.7), UnitesMm(78.3), UnitesMm(18.5));
    nb->setImage(duplicata);
    nb->setGreyscale(true);
    rpt::Label* art =
        c.libelle(r, "LblArt2013", TexteFraisRecouvrement(), UnitesMm(2.9), UnitesMm(75.1), UnitesMm(191.0),
                  UnitesMm(4.2), PoliceDessin(variant_ == Variant::PdfTwin ? 7 : 8));
    art->setWordWrap(true);
}

void TFrmEFactures_AC::concevoirPied() {
    CadreEdition& c = cadre_;
    bandePied_ = QRFactDevAC->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooterBand"));
    rpt::Band* p = bandePied_;
    p->setHeight(UnitesMm(variant_ == Variant::PdfTwin ? 35.5 : 37.0));
    for (const ControleDessin& k : kAcPied)
        PoserControle(c, p, k, PoliceDessin(k.points, k.style));
    // the coupon's frame, dotted on its top and right edges where the scissors cut
    rpt::Shape* coupon =
        c.forme(p, "QrShapePapillon", UnitesMm(0.5), UnitesMm(6.1), UnitesMm(55.3), UnitesMm(21.4));
    coupon->setBrush(Qt::NoBrush);
    coupon->setPen(QPen(Qt::black, 1));
    coupon->setEdges(Qt::TopEdge | Qt::RightEdge);
    coupon->setDottedEdges(Qt::TopEdge | Qt::RightEdge);
    rpt::Image* ciseau = c.image(p, "ImgCiseau", UnitesMm(1.3), UnitesMm(1.6), UnitesMm(6.3), UnitesMm(7.1));
    ciseau->setImage(ImageCiseaux());
    ciseau->setKeepAspect(true);
    c.L("LblPapillon")->setLeft(UnitesMm(8.5));
    PoserNumerosPage(c, p, 181.8, 186.0, 32.0);
}

// ---------------------------------------------------------------------------------------------
// Captions

void TFrmEFactures_AC::ChargerLibellesLangue(bool traduit, const QString& codeLangue) {
    CadreEdition& c = cadre_;
    TSQuery& langue = OuvrirLangueDocument(c, *central_, traduit, codeLangue);
    const LangueDocument lg{c, langue, traduit};
    lg.ecrire("LblFactDev", lg.obligatoire("NOM_ACOMPTE", QStringLiteral("ACOMPTE")));
    EcrireLibellesContact(c, langue, traduit, QStringLiteral("Téléphone : "));
    for (auto [nom, colonne] :
         {std::pair{"LblNumero", "REF_NUMERO"}, std::pair{"LblDate", "REF_DATE"},
          std::pair{"LblCodeClient", "REF_CODE_CLIENT"}, std::pair{"LblReglementHeader", "REF_REGLEMENT"},
          std::pair{"LblNumBdCHeader", "NUM_BDC_CLIENT"}, std::pair{"LblReference", "REF_REFERENCE"},
          std::pair{"LblDesignation", "COL_DESIGNATION"}, std::pair{"LblMontantNet", "COL_MONTANT"},
          std::pair{"LblRecap", "TITRE_RECAPITULATIF"}, std::pair{"LblMontantTTC", "RECAP_TOTAL"},
          std::pair{"LblReglement", "REF_REGLEMENT"}})
        lg.traduire(nom, colonne);
    lg.ecrire("LblTitreAss", lg.tr("ASS_PRO", QStringLiteral("Assurance professionnelle")));
    FLibNumContrat = lg.tr("NUM_CONTRAT", QStringLiteral("Numéro de contrat"));
    FLibCouvGeo = lg.tr("COUV_GEO", QStringLiteral("Couverture géographique"));
    FLibAReception = lg.tr("MOD_A_RECEPTION", QStringLiteral("A réception"));
    FLibSolde = lg.tr("RECAP_SOLDE", QStringLiteral("Solde"));
    FLibNetAPayer = lg.tr("RECAP_NETAPAYER", QStringLiteral("Net à payer"));
    FLibModalites = lg.tr("MOD_MODALITES", QStringLiteral("Modalités et conditions de règlement"));
    FLibDatePaiement = lg.tr("MOD_DATEPAI", QStringLiteral("Date d'échéance"));
    lg.ecrire("Modepaiement", lg.tr("MOD_MODPAI", QStringLiteral("Mode de paiement")));
    lg.ecrire("LblNlTauxPen", lg.tr("MOD_TX_PEN", QStringLiteral("Taux pénalités de retard")));
    lg.ecrire("QrTVANonApplic",
              lg.obligatoire("ML_TVA_NON_APPLIC", QStringLiteral("TVA non applicable art. 293 B du CGI")));
    lg.ecrire("LblArt2013", lg.obligatoire("ML_40E", TexteFraisRecouvrement()));
    const QString aujourdhui = core::formatDate(QStringLiteral("dd/mm/yyyy"), Clock::today());
    lg.ecrire("LblEdite", traduit ? ChampTexte(&langue, "EDITE_LE") + QStringLiteral(" ") + aujourdhui
                                  : QStringLiteral("Edité le ") + aujourdhui);
    lireImmatriculation(langue, traduit);
}

// ---------------------------------------------------------------------------------------------
// The account

void TFrmEFactures_AC::ChoisirCompte() {
    compteChoisi_ = true;
    compte_.reset();
    TSQuery& q = central_->Requete(QStringLiteral("QrTypePaiementFActAC"));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(champ("DF_NUM"));
    q.Open();
    FVirement = !q.IsEmpty() && ChampTexte(&q, "PAIEMENT").toUpper() == QLatin1String("VIREMENT");
    // only a transfer whose bank details print names an account
    if (!FVirement || !ParamEdt->ImpVirement())
        return;
    if (const std::optional<CompteEdition> c = CompteVirementDocument(*central_, champ("BANQUE")))
        compte_ = std::make_unique<CompteEdition>(*c);
}

// ---------------------------------------------------------------------------------------------
// The fill

void TFrmEFactures_AC::QRFactDevACBeforePrint() {
    CadreEdition& c = cadre_;
    if (!compteChoisi_)
        ChoisirCompte();
    // 2. the personal-services mark beside an invoice with such a line
    {
        TSQuery& q = central_->Requete(QStringLiteral("QrRechServPers"));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(champ("DF_FACT_ASS"));
        q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(QStringLiteral("FA"));
        q.Open();
        if (q.Field(0).AsInteger() == 0)
            c.supprimer({"ImgLogoSI"});
    }
    // 3-7.
    FBasEntete = 0;
    int y = DebuterRemplissage(c, *QRFactDevAC, impression());
    // 8-9.
    for (const char* nom : {"QRDfNum", "QrDfDate", "QrCliCode", "LblNumBdC", "LblRaisoc"})
        if (rpt::DataText* t = c.D(nom))
            t->setSource(sourceEntete_.get());
    if (rpt::DataText* t = c.D("QrDfRef"))
        t->setSource(sourceFacture_.get());
    if (rpt::DataText* t = c.D("Df_Mnt_Lig_TTC"))
        t->setSource(sourceEntete_.get());
    if (rpt::Label* l = c.L("LblRCS"))
        l->setText(FMentionRcsRm);
    // 10.
    {
        TSQuery& e = central_->Requete(QStringLiteral("QrEntreprise"));
        e.Close();
        e.Open();
        if (ChampTexte(&e, "CGA") == QLatin1String("F"))
            c.supprimer({"QrMembreCGA"});
    }
    // 11-12. logo and company
    FBasEntete = RemplirEnteteEntreprise(c, *central_, impression(), FNbLignesEntete);
    // 13-16. client
    RemplirBlocClient(c, sourceEntete_.get(), *FQrEntete, y);
    if (FBasEntete < y)
        FBasEntete = y + 17;
    // 17.
    AfficherCadreReference(y);
    // 18. column header and payment-terms title
    const QColor blanc(Qt::white), noir(Qt::black);
    const QColor fond = couleurFond();
    const QColor texte = couleurTexteFond();
    bandeColonnes_->setBackground(fond);
    for (const char* nom : {"LblDesignation", "LblMontantNet", "LblModalite"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(fond);
            l->setColor(texte);
        }
    if (rpt::Shape* s = c.S("PdfShapeModalites"))
        s->setBrush(fond);
    // 19. the page header's height
    auto bas = [](const rpt::Element* e) { return int(e->top() + e->height()); };
    int hauteur = 500;
    if (const rpt::Label* ref = c.L("QrDfRef")) {
        hauteur = std::max(bas(ref) + 17, 500);
    } else if (ParamMEP->MepChoix() == 1) {
        if (const rpt::Shape* s = c.S("ShapeImg")) {
            const rpt::Label* cp = c.L("LblCP");
            hauteur = std::max(cp && s->top() < cp->top() ? bas(cp) + 17 : bas(s) + 17, 500);
        }
    }
    // the reference table itself never goes under the band's foot
    if (const rpt::Shape* valeurs = c.S("QRPDFShape4"))
        hauteur = std::max(hauteur, bas(valeurs) + 17);
    bandeEntete_->setHeight(hauteur);
    // 20-23.
    remplirModalites();
    // 24-26.
    remplirBanque();
    // 27-32.
    remplirRecap();
    // 33.
    remplirPied();
    // 34.
    CadrerTablesBas(c, true, "QRPDFShape8");
    if (ParamMEP->MepVirement())
        AjusterCadreRIB(c);
    else
        c.supprimer({"QRShapeRIB"});
}

void TFrmEFactures_AC::remplirModalites() {
    CadreEdition& c = cadre_;
    const double montant = ChampReel(FQrEntete, "DF_MONTANT");
    const QString mode = champ("DF_MODE_PAIEMENT");
    auto paiement = [&](const QString& code) -> TSQuery& {
        TSQuery& q = central_->Requete(QStringLiteral("QrPaiement"));
        q.Close();
        q.ParamByName(QStringLiteral("PAIEMENT")).SetAsString(code);
        q.Open();
        return q;
    };
    auto ecrire = [&](const char* nom, const QString& t) {
        if (rpt::Label* l = c.L(nom))
            l->setText(t);
    };
    // the references block and the terms print the same mode, by its label
    auto ecrireMode = [&](const QString& t) {
        ecrire("LblModPaiement", t);
        ecrire("LblModeReglement", t);
    };
    const QDate dateAcompte = FQrEntete->FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate();
    if (champ("DF_REGLEE") != QLatin1String("F")) {
        c.supprimer({FNoirEtBlanc ? "ImgPaye" : "ImgPayeNB"});
        ecrire("LblDatePaiement",
               core::formatDate(QStringLiteral("dd/mm/yyyy"),
                                FQrEntete->FieldByName(QStringLiteral("DF_DATE_REGLEE")).AsDate()));
        ecrireMode(LibelleModePaiement(mode));
        FTypePaiement = ChampTexte(&paiement(mode), "PAIEMENT");
        ecrire("MntReglement", acMontant(montant));
        ecrire("NetAPayer", acMontant(0));
        ecrire("LblNetAPayer", FLibSolde);
    } else {
        QDate echeance = dateAcompte;
        if (!mode.isEmpty()) {
            TSQuery& q = paiement(mode);
            ecrireMode(LibelleModePaiement(mode));
            FTypePaiement = ChampTexte(&q, "PAIEMENT");
            if (!q.IsEmpty())
                echeance = CalculDateEcheance(ChampTexte(&q, "FIN_MOIS"), int(ChampReel(&q, "JOURS")),
                                              int(ChampReel(&q, "CHOIX")), dateAcompte);
        } else {
            TSQuery client;
            client.SetSQL(
                QStringLiteral("SELECT C.DF_TYPE_PAIEMENT, T.PAIEMENT, T.CHOIX, T.JOURS, T.FIN_MOIS FROM "
                               "CLIENT C LEFT OUTER JOIN TYPE_PAIEMENT T ON T.CODE = C.DF_TYPE_PAIEMENT "
                               "WHERE C.CLI_CODE = :CLI_CODE"));
            client.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(champ("CLI_CODE"));
            client.Open();
            const QString defaut = ChampTexte(&client, "DF_TYPE_PAIEMENT").trimmed();
            if (!client.IsEmpty() && !defaut.isEmpty()) {
                FTypePaiement = ChampTexte(&client, "PAIEMENT");
                ecrireMode(LibelleModePaiement(defaut));
                echeance =
                    CalculDateEcheance(ChampTexte(&client, "FIN_MOIS"), int(ChampReel(&client, "JOURS")),
                                       int(ChampReel(&client, "CHOIX")), dateAcompte);
            } else {
                ecrireMode(QStringLiteral("CHEQUE"));
                FTypePaiement = QStringLiteral("Chèque");
            }
        }
        ecrire("LblDatePaiement", echeance == dateAcompte
                                      ? FLibAReception
                                      : core::formatDate(QStringLiteral("dd/mm/yyyy"), echeance));
        ecrire("MntReglement", acMontant(0));
        ecrire("NetAPayer", acMontant(montant));
        ecrire("LblNetAPayer", FLibNetAPayer);
    }
    ecrire("LblModalite", FLibModalites);
    ecrire("DatePaiement", FLibDatePaiement);
    // 22. colours
    const QColor blanc(Qt::white), noir(Qt::black);
    const QColor gris = FNoirEtBlanc ? blanc : rpt::fromTColor(kAcGrisLigne);
    const QColor fond = couleurFond();
    const QColor texte = couleurTexteFond();
    for (const char* nom : {"QRPDFRIB", "QRPDFEnteteBanque"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(fond);
    for (const char* nom : {"LblRIB", "LblBanque", "LblGuichet", "LblNumCompte", "LblCle", "LblDomici"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(fond);
            l->setColor(texte);
        }
    for (const char* nom : {"QRPDFBanque", "QrPdfDatePaiement", "QrPdfPenalites"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(gris);
    if (rpt::Shape* s = c.S("QrPdfModePaiement"))
        s->setBrush(blanc);
    for (const char* nom : {"LblRbaBanque", "LblRbaGuichet", "LblRbaCompte", "LblRbaCle", "LblRbaDomici",
                            "DatePaiement", "LblDatePaiement", "LblNlTauxPen", "NlTauxPen"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(gris);
            l->setColor(noir);
        }
    for (const char* nom : {"Modepaiement", "LblModPaiement"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(blanc);
            l->setColor(noir);
        }
    // 23.
    if (ParamGene->NlTxPen() > 0) {
        ecrire("NlTauxPen", core::formatFloat(QStringLiteral("#0.00%;-#0.00%;0.00%"), ParamGene->NlTxPen()));
    } else {
        c.supprimer({"QrPdfPenalites", "LblNlTauxPen", "NlTauxPen"});
    }
    // The early-payment terms under the last row: a deposit, paid before the work, grants none.
    const rpt::Shape* rangDate = c.S("QrPdfDatePaiement");
    const rpt::Shape* rangMode = c.S("QrPdfModePaiement");
    const rpt::Shape* dernier = c.S("QrPdfPenalites") ? c.S("QrPdfPenalites") : rangMode;
    rpt::Shape* escompte = c.S("QrPdfEscompte");
    if (rpt::Label* l = c.L("LblEscompte"); l && escompte && dernier && rangDate && rangMode) {
        const bool grise = c.S("QrPdfPenalites") == nullptr;
        const qreal decalage = l->top() - escompte->top();
        escompte->setTop(dernier->top() + (rangMode->top() - rangDate->top()));
        escompte->setBrush(grise ? gris : blanc);
        l->setTop(escompte->top() + decalage);
        l->setBackground(grise ? gris : blanc);
        l->setColor(noir);
        l->setText(TexteEscompte(0));
    }
}

void TFrmEFactures_AC::remplirBanque() {
    CadreEdition& c = cadre_;
    FImprimerBanque = compte_ != nullptr;
    if (compte_) {
        FBanque = compte_->banque;
        FRbaBanque = compte_->codeBanque;
        FRbaGuichet = compte_->guichet;
        FRbaCompte = compte_->compte;
        FRbaCleRib = compte_->cle;
        FRbaDomici = compte_->domiciliation;
        FRbaIban = compte_->iban;
        FRbaBic = compte_->bic;
    }
    const rpt::Shape* penalites = c.S("QrPdfPenalites");
    const rpt::Shape* mode = c.S("QrPdfModePaiement");
    const rpt::Shape* escompte = c.S("QrPdfEscompte");
    const rpt::Shape* dernier = escompte ? escompte : penalites ? penalites : mode;
    const int ancre = int(dernier->top() + dernier->height()) + 6;
    auto poser = [&](const char* nom, qreal haut, const QString& texte) {
        if (rpt::Label* l = c.L(nom)) {
            l->setTop(haut);
            l->setHeight(17);
            l->setText(texte);
        }
    };
    rpt::Shape* rib = c.S("QRPDFRIB");
    rpt::Shape* entete = c.S("QRPDFEnteteBanque");
    rpt::Shape* valeurs = c.S("QRPDFBanque");
    // a cancelled pick, or no account, removes the table; nothing reads its controls after that
    if (!(ParamEdt->ImpVirement() && FImprimerBanque) || !entete || !valeurs) {
        c.supprimer({"QRShapeRIB", "QRPDFRIB", "LblRIB", "QRPDFEnteteBanque", "LblBanque", "LblGuichet",
                     "LblNumCompte", "LblCle", "LblDomici", "QRPDFBanque", "LblRbaBanque", "LblRbaGuichet",
                     "LblRbaCompte", "LblRbaCle", "LblRbaDomici"});
        FImprimerBanque = false;
        return;
    }
    if (ParamEdt->ImpRibIban() && rib) {
        rib->setTop(ancre);
        poser("LblRIB", rib->top() + 3, QStringLiteral("RIB - ") + FBanque);
        entete->setTop(rib->top() + rib->height() + 3);
        for (const char* nom : {"LblBanque", "LblGuichet", "LblNumCompte", "LblCle", "LblDomici"})
            if (rpt::Label* l = c.L(nom)) {
                l->setTop(entete->top() + 3);
                l->setHeight(17);
            }
        valeurs->setTop(entete->top() + entete->height() + 3);
        const qreal h = valeurs->top() + 3;
        poser("LblRbaBanque", h, FRbaBanque);
        poser("LblRbaGuichet", h, FRbaGuichet);
        poser("LblRbaCompte", h, FRbaCompte);
        poser("LblRbaCle", h, FRbaCleRib);
        poser("LblRbaDomici", h, FRbaDomici);
        return;
    }
    c.supprimer({"QRPDFRIB", "LblRIB", "LblNumCompte", "LblCle", "LblDomici", "LblRbaCompte", "LblRbaCle",
                 "LblRbaDomici"});
    entete->setTop(ancre);
    valeurs->setTop(entete->top() + entete->height() + 3);
    rpt::Label* banque = c.L("LblBanque");
    if (banque) {
        poser("LblBanque", entete->top() + 3, QStringLiteral("IBAN"));
        banque->setWidth(250);
    }
    poser("LblRbaBanque", valeurs->top() + 3, FRbaIban);
    if (rpt::Label* l = c.L("LblRbaBanque"))
        l->setWidth(250);
    const qreal gauche = (banque ? banque->left() + banque->width() : 250) + 3;
    for (auto [nom, haut, texte] : {std::tuple{"LblGuichet", entete->top() + 3, QStringLiteral("BIC")},
                                    std::tuple{"LblRbaGuichet", valeurs->top() + 3, FRbaBic}})
        if (rpt::Label* l = c.L(nom)) {
            poser(nom, haut, texte);
            l->setLeft(gauche);
            l->setWidth(180);
        }
}

void TFrmEFactures_AC::remplirRecap() {
    CadreEdition& c = cadre_;
    const QColor blanc(Qt::white), noir(Qt::black);
    const QColor fond = couleurFond();
    const QColor texte = couleurTexteFond();
    const QColor gris = FNoirEtBlanc ? blanc : rpt::fromTColor(kAcGrisLigne);
    // 27.
    if (rpt::Shape* s = c.S("QrPdfTotalBrut"))
        s->setBrush(gris);
    for (const char* nom : {"LblMontantTTC", "MontantTTC"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(gris);
            l->setColor(noir);
        }
    for (const char* nom : {"QRPDFShape8", "QrPdflblMntTotal"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(fond);
    for (const char* nom : {"LblRecap", "LblNetAPayer", "NetAPayer"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(fond);
            l->setColor(texte);
        }
    // 28.
    if (rpt::Label* l = c.L("MontantTTC"))
        l->setText(acMontant(ChampReel(FQrEntete, "DF_MONTANT")));
    // 29. what the deposit is for
    if (rpt::RichText* r = c.R("EdDesignation")) {
        QString ligne;
        if (champ("CREATION") != QLatin1String("A")) {
            ligne = champ("DESCRIPTION");
        } else {
            ligne = QStringLiteral("   Acompte sur facture N°") + champ("DF_FACT_ASS");
            if (ParamGene->SaisieReference() && !facture("DF_REF").isEmpty())
                ligne += QStringLiteral("-") + facture("DF_REF");
        }
        r->setHtml(ligne); // plain, RTF or HTML as the deposit stored it
        r->setBlackAndWhite(FNoirEtBlanc);
    }
    // 30. the duplicate stamp
    const rpt::Shape* total = c.S("QrPdflblMntTotal");
    const int basTotal = int(total->top() + total->height());
    if (WDuplicata) {
        rpt::Shape* cadre = c.S("ImgShapeDuplicata");
        const int haut = FImprimerBanque ? 192 : 112;
        if (cadre) {
            cadre->setTop(haut);
            for (const char* nom : {"ImgDuplicata", "ImgDuplicataNB"})
                if (rpt::Image* i = c.I(nom))
                    i->setGeometry(cadre->left() + 6, haut + 8, cadre->width() - 12, cadre->height() - 16);
        }
        c.supprimer({FNoirEtBlanc ? "ImgDuplicata" : "ImgDuplicataNB"});
        FBasRecap = cadre ? int(cadre->top() + cadre->height()) + 3 : basTotal;
    } else {
        c.supprimer({"ImgDuplicata", "ImgDuplicataNB", "ImgShapeDuplicata"});
        FBasRecap = FImprimerBanque ? basTotal + 100 : basTotal;
    }
    // the bank table is never cut by the band's foot
    if (const rpt::Shape* valeurs = c.S("QRPDFBanque"))
        FBasRecap = std::max(FBasRecap, int(valeurs->top() + valeurs->height()) + 3);
    for (const char* nom : {"QrPdfPenalites", "QrPdfEscompte"})
        if (const rpt::Shape* s = c.S(nom))
            FBasRecap = std::max(FBasRecap, int(s->top() + s->height()) + 3);
    // 31. the recovery fee: the invoice's date and client, or the deposit's own when it stands alone
    const bool seul = champ("DF_FACT_ASS").isEmpty() || !FQrFacture->Active() || FQrFacture->IsEmpty();
    const QDate date = seul ? FQrEntete->FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate()
                            : FQrFacture->FieldByName(QStringLiteral("DF_DATE")).AsDate();
    const QString codeCiv = seul ? champ("COD_CIV") : facture("COD_CIV");
    std::optional<int> civPro;
    {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT CIV_PRO FROM CIVILITES WHERE CODE_CIV = :CODE_CIV"));
        q.ParamByName(QStringLiteral("CODE_CIV")).SetAsString(codeCiv);
        q.Open();
        if (!q.IsEmpty())
            civPro = q.Field(0).AsInteger();
    }
    if (!FraisRecouvrementImprimes(date, civPro)) {
        c.supprimer({"LblArt2013"});
    } else if (rpt::Label* l = c.L("LblArt2013")) {
        l->setTop(FBasRecap + 17);
        FBasRecap = int(l->top() + l->height());
    }
    // 32.
    bandeRecap_->setHeight(FBasRecap + 3);
}

QString TFrmEFactures_AC::ligneSiret() const {
    if (!FAvecImmatriculation)
        return QStringLiteral("SIRET ") + FTexteSiret;
    QStringList parts;
    if (!FMentionRcsRm.isEmpty())
        parts << FMentionRcsRm;
    if (!FTexteSiret.isEmpty())
        parts << QStringLiteral("SIRET ") + FTexteSiret;
    return parts.join(QStringLiteral(" - "));
}

void TFrmEFactures_AC::papillon() {
    CadreEdition& c = cadre_;
    // the deposit's own number, date and client: the payment settles this document
    auto ecrire = [&](const char* nom, const QString& t) {
        if (rpt::Label* l = c.L(nom))
            l->setText(t);
    };
    ecrire("DatePapillon", core::formatDate(QStringLiteral("dd/mm/yyyy"),
                                            FQrEntete->FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate()));
    ecrire("ClientPapillon", champ("CLI_RAISOC"));
    ecrire("FacturePapillon", champ("DF_NUM"));
    ecrire("MontantPapillon", c.L("NetAPayer") ? c.L("NetAPayer")->text() : QString());
}

void TFrmEFactures_AC::remplirPied() {
    CadreEdition& c = cadre_;
    lireSiret(false);
    const bool coupon = ParamGene->EdtBordereau() &&
                        QStringList{QStringLiteral("Chèque"), QStringLiteral("CESU"),
                                    QStringLiteral("CESU Pré-Financé"), QStringLiteral("Espèces")}
                            .contains(FTypePaiement) &&
                        champ("DF_REGLEE") == QLatin1String("F");
    if (PreparerMentionsPied(c, impression(), true))
        AfficherPiedPage(coupon);
    else
        AfficherPiedPageSansAssurance(coupon);
    if (impression() && ParamEdt->PreImprime() && !ParamEdt->Art441())
        c.supprimer({"LblArt2013"});
}

namespace {

// The page line (page, number, total) and the edition date at top, the date at the left edge.
void acLignePage(const CadreEdition& c, int haut) {
    PlacerLignePage(c, haut);
    if (rpt::Label* l = c.L("LblEdite"))
        l->setLeft(0);
}

void acPlacer(const CadreEdition& c, const char* nom, int gauche, int haut) {
    if (rpt::Label* l = c.L(nom)) {
        l->setLeft(gauche);
        l->setTop(haut);
    }
}

// The registration line at (gauche, haut) unless the SIRET line carries the numbers, then the
// SIRET line at siret; its top.
int acRcsSiret(CadreEdition& c, bool avecNumero, int gauche, int haut, int siret) {
    if (avecNumero)
        c.supprimer({"LblRCS"});
    else
        acPlacer(c, "LblRCS", gauche, haut);
    acPlacer(c, "LblSiret", 5, siret);
    return siret;
}

// The page line under the SIRET line (or at ligne without it), the band's foot 5 below it.
void acFinirPied(const CadreEdition& c, rpt::Band& pied, int ligne) {
    const rpt::Label* siret = c.L("LblSiret");
    acLignePage(c, siret ? int(siret->top() + siret->height()) + 5 : ligne);
    const rpt::Label* page = c.L("LblPage");
    pied.setHeight(page->top() + page->height() + 5);
}

} // namespace

void TFrmEFactures_AC::AfficherPiedPage(bool coupon) {
    CadreEdition& c = cadre_;
    if (rpt::Label* l = c.L("LblSiret"))
        l->setText(ligneSiret());
    if (rpt::Label* l = c.L("LblAssurancePro"))
        l->setText(TexteAssureur());
    if (rpt::Label* l = c.L("LblAssNumContrat"))
        l->setText(TexteContratAssurance(FLibNumContrat, FLibCouvGeo));
    int ligne;
    if (coupon) {
        papillon();
        acPlacer(c, "LblTitreAss", 217, 23);
        acPlacer(c, "LblAssurancePro", 240, 37);
        if (rpt::Label* l = c.L("LblAssNumContrat")) {
            l->setTop(52);
            if (const rpt::Label* a = c.L("LblAssurancePro"))
                l->setLeft(a->left());
        }
        acPlacer(c, "QrTVANonApplic", 217, 73);
        acPlacer(c, "QrMembreCGA", 428, 73);
        ligne = acRcsSiret(c, FAvecImmatriculation, 217, 86, 105);
    } else {
        MasquerPapillon(c);
        rpt::Label* titre = c.L("LblTitreAss");
        acPlacer(c, "LblTitreAss", 0, 0);
        if (rpt::Label* l = c.L("LblAssurancePro")) {
            l->setTop(0);
            l->setLeft(titre ? titre->left() + titre->width() + 10 : 0);
        }
        if (rpt::Label* l = c.L("LblAssNumContrat")) {
            l->setTop(15);
            if (const rpt::Label* a = c.L("LblAssurancePro"))
                l->setLeft(a->left());
        }
        acPlacer(c, "QrTVANonApplic", 0, 29);
        acPlacer(c, "QrMembreCGA", 428, 29);
        ligne = acRcsSiret(c, FAvecImmatriculation, 0, 45, FAvecImmatriculation ? 45 : 60);
    }
    acFinirPied(c, *bandePied_, ligne);
}

void TFrmEFactures_AC::AfficherPiedPageSansAssurance(bool coupon) {
    CadreEdition& c = cadre_;
    MasquerAssurance(c);
    if (rpt::Label* l = c.L("LblSiret"))
        l->setText(ligneSiret());
    int ligne;
    if (coupon) {
        papillon();
        const int haut = FAvecImmatriculation ? 86 : 67;
        acPlacer(c, "QrTVANonApplic", 217, haut);
        acPlacer(c, "QrMembreCGA", 428, haut);
        ligne = acRcsSiret(c, FAvecImmatriculation, 217, 86, 105);
    } else {
        MasquerPapillon(c);
        acPlacer(c, "QrTVANonApplic", 0, 0);
        acPlacer(c, "QrMembreCGA", 319, 0);
        ligne = acRcsSiret(c, FAvecImmatriculation, 0, 15, FAvecImmatriculation ? 15 : 30);
    }
    acFinirPied(c, *bandePied_, ligne);
}

// --- the reference table

void TFrmEFactures_AC::AfficherCadreReference(int bas) {
    CadreEdition& c = cadre_;
    const int choix = ParamMEP->MepChoix();
    const QColor noir(Qt::black);
    static const char* const kLegendes[] = {"LblNumero", "LblDate", "LblCodeClient", "LblReglementHeader",
                                            "LblNumBdCHeader"};
    static const char* const kValeurs[] = {"QRDfNum", "QrDfDate", "QrCliCode", "LblModeReglement",
                                           "LblNumBdC"};
    if (rpt::Label* t = c.L("LblFactDev"))
        t->setColor(FNoirEtBlanc ? noir : rpt::fromTColor(CouleurTitreSurFond(FCouleurDocument, 0xFFFFFFu)));
    if (choix == 0) {
        PlacerTableReference(c, std::max({bas, FBasEntete, 267}), kLegendes, kValeurs, FNoirEtBlanc,
                             FCouleurDocument, FCouleurTexte);
    } else if (choix == 1) {
        static const int kLargeurs[] = {53, 53, 80, 72, 72};
        rpt::Shape* cadre =
            PlacerBoiteReference(c, kLegendes, kValeurs, kLargeurs, FNoirEtBlanc, FCouleurDocument);
        if (cadre)
            cadre->setHeight(120);
    }
    AfficherTamponPaye();
    PlacerTampons(c, choix, FBasEntete);
    AfficherReference();
    AppliquerCadres(bandeColonnes_, bandeDetail_, nullptr, ParamMEP->MepTableau());
    for (const char* n : {"QRDfNum", "QrDfDate", "QrCliCode", "LblModeReglement"})
        if (rpt::Label* l = c.L(n)) {
            QFont f = l->font();
            f.setBold(ParamMEP->MepPoliceHeader());
            l->setFont(f);
        }
}

void TFrmEFactures_AC::AfficherReference() {
    CadreEdition& c = cadre_;
    const int choix = ParamMEP->MepChoix();
    if (choix != 0 && choix != 1)
        return;
    if (!ParamGene->SaisieReference() || facture("DF_REF").isEmpty()) {
        c.supprimer({"LblReference", "QrDfRef"});
    } else {
        const rpt::Shape* regle = c.S("LigneVerticalImg");
        auto bas = [](const rpt::Element* e) { return int(e->top() + e->height()); };
        int t = 284;
        if (choix == 0) {
            t = bas(c.S("QRPDFShape4")) + 17;
        } else if (const rpt::Shape* s = c.S("ShapeImg")) {
            t = bas(s) + 17;
        } else if (const rpt::Label* l = c.L("LblDateObtention")) {
            t = bas(l) + 17;
        } else if (const rpt::Label* l = c.L("LblStaticCourriel")) {
            t = std::max(bas(l) + 17, 284);
        }
        if (rpt::Label* l = c.L("LblReference")) {
            l->setLeft(regle ? regle->left() + 3 : 33);
            l->setTop(t);
            l->setWidth(80);
            if (rpt::Label* r = c.L("QrDfRef")) {
                r->setTop(t);
                r->setLeft(l->left() + l->width() + 6);
                r->setWidth(734 - r->left());
            }
        }
    }
}

void TFrmEFactures_AC::AfficherTamponPaye() {
    CadreEdition& c = cadre_;
    bool tampon = false;
    if (WDuplicata) {
        // the paper print shows the duplicate alone; the PDF twin keeps the paid stamp beside it
        if (impression())
            c.supprimer({"ImgPaye", "ImgPayeNB"});
        c.supprimer({FNoirEtBlanc ? "ImgDuplicata" : "ImgDuplicataNB"});
        tampon = true;
    } else {
        c.supprimer({"ImgDuplicata", "ImgDuplicataNB"});
    }
    if (champ("DF_ANNULEE") == QLatin1String("T")) {
        c.supprimer({"ImgPaye", "ImgPayeNB", "ImgDuplicata", "ImgDuplicataNB"});
        c.supprimer({FNoirEtBlanc ? "ImgAnnulee" : "ImgAnnuleeNB"});
        tampon = true;
    } else {
        c.supprimer({"ImgAnnulee", "ImgAnnuleeNB"});
        if (champ("DF_REGLEE") != QLatin1String("F")) {
            c.supprimer({FNoirEtBlanc ? "ImgPaye" : "ImgPayeNB"});
            tampon = true;
        } else {
            c.supprimer({"ImgPaye", "ImgPayeNB"});
        }
    }
    if (!tampon)
        c.supprimer({"ShapeImg"});
}
