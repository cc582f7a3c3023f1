#include "printing/other/FEFacturesAA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/ModesPaiement.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/os/Clock.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/core/MentionsDocument.h"
#include "printing/ui/FEFactureImages.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"

#include <algorithm>

namespace {

const TColor kAaGrisLigne = 0xF4F3F3; // #F3F3F4, blue byte first
const QColor kAaBleuLegende(0x1C, 0xC1, 0xF0);

QString aaMontant(double v) {
    return core::formatFloat(QStringLiteral("### ### ##0.00 €"), v);
}

// The reference table and the reference line (mm).
const ControleDessin kAaEntete[] = {
    {'S', "QRPDFShape4", "", 0.0, 122.2, 194.2, 6.1, 0, "", 0xF3F4F4},
    {'S', "PdfShapeHeader", "", 0.0, 115.9, 194.2, 6.1, 0, "", 0x1CC1F0},
    {'L', "LblReference", "Référence ", 1.9, 132.6, 21.4, 4.2, 9, "b"},
    {'D', "QrDfRef", "DF_REF", 24.9, 132.6, 172.0, 4.2, 9},
    {'L', "LblNumero", "Avoir d'acompte N°", 4.0, 116.2, 36.5, 5.3, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QRDfNum", "DF_NUM", 4.0, 122.8, 36.5, 5.0, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblDate", "Date", 44.7, 116.2, 22.2, 5.3, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QrDfDate", "DF_DATE", 44.7, 123.0, 22.2, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblCodeClient", "Code client", 71.7, 116.2, 22.2, 5.3, 9, "b", 0xFFFFFF, 'c'},
    {'D', "QrCliCode", "CLI_CODE", 71.7, 123.0, 22.2, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblEcheance", "Echéance", 142.6, 116.2, 22.2, 5.3, 9, "b", 0xFFFFFF, 'c'},
    {'L', "LblReglementHeader", "Règlement", 97.4, 116.2, 40.0, 5.3, 9, "b", 0xFFFFFF, 'c'},
    {'L', "LblDateEcheance", "", 142.6, 123.0, 22.2, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblModeReglement", "", 97.4, 123.0, 40.0, 4.5, 9, "", 0x1A1A1A, 'c'},
    {'L', "LblFactDev", "AVOIR", 115.4, 1.6, 58.7, 7.9, 17, "b", 0x511D8D, 'c', true},
};

// The refund terms, the amounts and the duplicate stamp's frame (mm).
const ControleDessin kAaRecap[] = {
    {'S', "QrPdfModePaiement", "", 2.1, 15.6, 82.0, 6.6, 0, "", 0xFFFFFF},
    {'S', "PdfShapeModalites", "", 1.9, 0.3, 82.3, 8.2, 0, "", 0xCBE1FC},
    {'L', "LblModalite", "Modalités", 2.4, 2.1, 80.4, 5.3, 11, "b", 0xFFFFFF, 'c'},
    {'S', "QrPdfDatePaiement", "", 2.1, 8.7, 82.0, 6.6, 0, "", 0xF3F3F4},
    {'L', "DatePaiement", "Date de remboursement", 3.7, 9.5, 41.0, 5.0, 10},
    {'L', "Modepaiement", "Mode de paiement", 3.7, 16.4, 41.0, 5.0, 10},
    {'L', "LblDatePaiement", "", 49.7, 9.5, 33.1, 5.0, 10},
    {'L', "LblModPaiement", "", 49.7, 16.4, 33.1, 5.0, 10},
    {'S', "QrPdfFraisPort", "", 121.4, 22.5, 72.8, 6.6, 0, "", 0xF3F3F4},
    {'S', "QrPdfFraisDoss", "", 121.4, 15.6, 72.8, 6.6, 0, "", 0xFFFFFF},
    {'S', "QrPdfTotalBrut", "", 121.4, 8.7, 73.0, 6.6, 0, "", 0xF3F3F4},
    {'L', "LblMontantTTC", "Total net de taxes", 123.0, 9.3, 35.5, 5.3, 11, "b", 0x1A1A1A, 'l', true},
    {'L', "LblMontantRemb", "Montant Remboursé", 123.0, 23.0, 30.7, 5.0, 10, "", 0x1A1A1A, 'l', true},
    {'L', "LblTotalBrut", "Montant avoir", 123.0, 16.1, 20.9, 5.0, 10, "", 0x1A1A1A, 'l', true},
    {'L', "MontantTTC", "", 164.8, 9.3, 28.6, 5.3, 11, "b", 0x1A1A1A, 'r'},
    {'L', "MontantBrut", "", 164.8, 16.1, 28.6, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'S', "QRPDFShape8", "", 121.4, 0.3, 73.0, 8.2, 0, "", 0xCBE1FC},
    {'L', "MntRemb", "", 164.8, 23.0, 28.6, 5.0, 10, "", 0x1A1A1A, 'r'},
    {'S', "QrPdflblMntTotal", "", 121.4, 29.6, 73.0, 8.2, 0, "", 0xCBE1FC},
    {'L', "LblNetAPayer", "A Rembourser", 123.0, 31.0, 37.3, 5.3, 11, "b", 0xFFFFFF},
    {'L', "NetAPayer", "", 164.8, 31.0, 28.6, 5.3, 11, "b", 0xFFFFFF, 'r'},
    {'L', "LblRecap", "Récapitulatif", 123.0, 2.1, 70.1, 5.3, 11, "b", 0xFFFFFF, 'c'},
    {'S', "ImgShapeDuplicata", "", 1.9, 24.1, 82.3, 22.8, 0, "", 0xF3F4F4},
};

// The page footer (mm).
const ControleDessin kAaPied[] = {
    {'L', "LblTitreAss", "Assurance professionnelle", 0.0, 0.0, 27.8, 3.2, 6, "b", 0x000000, 'l', true},
    {'L', "LblAssurancePro", "", 38.4, 0.0, 154.8, 3.2, 6, "", 0x000000},
    {'L', "LblAssNumContrat", "", 38.4, 4.0, 154.8, 3.2, 6, "", 0x000000},
    {'L', "QrTVANonApplic", "TVA non applicable art. 293 B du CGI", 0.0, 7.7, 132.3, 3.2, 6, "", 0x000000},
    {'L', "LblEdite", "", 0.0, 22.0, 7.9, 3.2, 6, "i", 0x000000, 'l', true},
    {'L', "LblSiret", "", 1.3, 16.9, 191.6, 3.2, 6, "", 0x000000, 'c'},
    {'L', "LblRCS", "", 0.0, 11.4, 132.3, 3.2, 6, "", 0x000000, 'l', true},
    {'L', "LblPage", "Page ", 178.9, 21.7, 7.4, 3.2, 6, "", 0x000000, 'l', true},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TFrmEFactureAA::TFrmEFactureAA(QObject* owner, TDataSet& entete, TDataSet& remboursement, bool noirEtBlanc,
                               TMdBaseFactDev& central)
    : TFrmEFactureAA(Variant::Print, owner, entete, remboursement, noirEtBlanc, central) {}

TFrmEFactureAA_PDF::TFrmEFactureAA_PDF(QObject* owner, TDataSet& entete, TDataSet& remboursement, bool noirEtBlanc,
                                       TMdBaseFactDev& central)
    : TFrmEFactureAA(Variant::PdfTwin, owner, entete, remboursement, noirEtBlanc, central) {}

TFrmEFactureAAIMPPDF::TFrmEFactureAAIMPPDF(QObject* owner, TDataSet& entete, TDataSet& remboursement,
                                           bool noirEtBlanc, TMdBaseFactDev& central)
    : TFrmEFactureAA(Variant::ImpPdf, owner, entete, remboursement, noirEtBlanc, central) {}

TFrmEFactureAA::TFrmEFactureAA(Variant variant, QObject* owner, TDataSet& entete, TDataSet& remboursement,
                               bool noirEtBlanc, TMdBaseFactDev& central)
    : EditionAutreDocument(variant, owner, central, "FrmEFactureAA", "FrmEFactureAA_PDF", "FrmEFactureAAIMPPDF") {
    concevoir();
    // a credit note on a deposit has no lines, so no personal-services mark
    cadre_.supprimer({"ImgLogoSI"});
    if (!ParamEdt->ImpDateEdition())
        cadre_.supprimer({"LblEdite"});
    PreparerEnteteDocument(cadre_, *central_);
    FQrRemboursement = &remboursement;
    lierEntete(entete, "DF_NUM");
    choisirLangueEtCouleurs(noirEtBlanc, &TParamEntite::CouleurAac, &TParamGeneraux::CouleurAac);
    // one detail band: the credit note's own row
    QRFactDevAA->setRowSource(sourceEntete_.get());
    QRFactDevAA->setBeforePrint([this](rpt::Report&) { QRFactDevAABeforePrint(); });
}

TFrmEFactureAA::~TFrmEFactureAA() = default;

void TFrmEFactureAA::concevoir() {
    QRFactDevAA = cadre_.creerRapport(this, QStringLiteral("QRFactDevAA"));
    CadreEdition& c = cadre_;
    // the PDF twin's reference table in 10 pt
    const bool refGrand = variant_ == Variant::PdfTwin;
    bandeEntete_ = QRFactDevAA->addBand(rpt::BandKind::PageHeader, QStringLiteral("QRBand2"));
    rpt::Band* b = bandeEntete_;
    b->setHeight(UnitesMm(138.6));
    DessinerBlocsEntete(c, b, variant_);
    rpt::Shape* cadreRef = c.forme(b, "QrShapeHeader", 0, UnitesMm(115.6), UnitesMm(194.2), UnitesMm(12.2));
    cadreRef->setBrush(Qt::NoBrush);
    cadreRef->setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (const ControleDessin& k : kAaEntete) {
        // the reference table's captions and values, not the reference line
        const bool table = k.points == 9 && QByteArray(k.nom) != "LblReference" && QByteArray(k.nom) != "QrDfRef";
        PoserControle(c, b, k, PoliceDessin(refGrand && table ? 10 : k.points, k.style));
    }
    for (const char* nom : {"LblNumero", "LblDate", "LblCodeClient", "LblReglementHeader", "LblEcheance"})
        c.L(nom)->setBackground(kAaBleuLegende);
    c.L("LblFactDev")->setBackground(Qt::white);

    bandeColonnes_ = QRFactDevAA->addBand(rpt::BandKind::ColumnHeader, QStringLiteral("QrGroupHeader"));
    bandeColonnes_->setHeight(UnitesMm(9.8));
    bandeColonnes_->setFramePen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    c.libelle(bandeColonnes_, "LblDesignation", QStringLiteral("Désignation"), UnitesMm(2.1), 0, UnitesMm(158.2),
              UnitesMm(9.8), PoliceDessin(10, "b"), Qt::AlignHCenter | Qt::AlignVCenter);
    c.libelle(bandeColonnes_, "LblMontantNet", QStringLiteral("Montant"), UnitesMm(163.0), 0, UnitesMm(29.9),
              UnitesMm(9.8), PoliceDessin(10, "b"), Qt::AlignHCenter | Qt::AlignVCenter);

    bandeDetail_ = QRFactDevAA->addBand(rpt::BandKind::Detail, QStringLiteral("QRBandDetail"));
    bandeDetail_->setHeight(UnitesMm(26.5));
    bandeDetail_->setFramePen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    c.donnee(bandeDetail_, "Df_Mnt_Lig_TTC", "DF_MONTANT", UnitesMm(163.2), 0, UnitesMm(29.6), UnitesMm(24.9),
             PoliceDessin(10), Qt::AlignRight, QStringLiteral("### ##0.00 €"));
    c.riche(bandeDetail_, "EdDesignation", "", UnitesMm(1.9), 0, UnitesMm(158.5), UnitesMm(25.4));
    concevoirRecap();
    concevoirPied();
}

void TFrmEFactureAA::concevoirRecap() {
    CadreEdition& c = cadre_;
    bandeRecap_ = QRFactDevAA->addBand(rpt::BandKind::Summary, QStringLiteral("QRBand3"));
    rpt::Band* r = bandeRecap_;
    r->setHeight(UnitesMm(50.8));
    r->setKeepTogether(true);
    r->setAlignToBottom(true);
    for (const ControleDessin& k : kAaRecap)
        PoserControle(c, r, k, PoliceDessin(k.points, k.style));
    for (auto [nom, g, h] : {std::tuple{"QrShapeRecap", 94.2, 5.0}, std::tuple{"QrShapeMdP", 84.7, 1.6}}) {
        rpt::Shape* s = c.forme(r, nom, UnitesMm(g), UnitesMm(h), UnitesMm(17.2), UnitesMm(17.2));
        s->setBrush(Qt::NoBrush);
        s->setPen(QPen(Qt::black, 1));
    }
    const QImage duplicata = ImageTampon(TamponDocument::Duplicata);
    c.image(r, "ImgDuplicata", UnitesMm(3.4), UnitesMm(25.9), UnitesMm(78.3), UnitesMm(18.5))->setImage(duplicata);
    rpt::Image* nb = c.image(r, "ImgDuplicataNB", UnitesMm(3.4), UnitesMm(25.9), UnitesMm(78.3), UnitesMm(18.5));
    nb->setImage(duplicata);
    nb->setGreyscale(true);
}

void TFrmEFactureAA::concevoirPied() {
    CadreEdition& c = cadre_;
    const bool jumeau = variant_ == Variant::PdfTwin;
    bandePied_ = QRFactDevAA->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooterBand"));
    bandePied_->setHeight(UnitesMm(jumeau ? 23.5 : 25.4));
    for (ControleDessin k : kAaPied) {
        if (jumeau && QByteArray(k.nom) == "LblSiret")
            k.h = 15.3;
        if (jumeau && (QByteArray(k.nom) == "LblEdite" || QByteArray(k.nom) == "LblPage"))
            k.h = 20.1;
        if (jumeau && QByteArray(k.nom) == "LblPage")
            k.g = 177.3;
        PoserControle(c, bandePied_, k, PoliceDessin(k.points, k.style));
    }
    if (jumeau)
        PoserNumerosPage(c, bandePied_, 185.5, 189.7, 20.1);
    else
        PoserNumerosPage(c, bandePied_, 187.1, 191.3, 21.7);
}

// ---------------------------------------------------------------------------------------------
// Captions

void TFrmEFactureAA::ChargerLibellesLangue(bool traduit, const QString& codeLangue) {
    CadreEdition& c = cadre_;
    TSQuery& langue = OuvrirLangueDocument(c, *central_, traduit, codeLangue);
    const LangueDocument lg{c, langue, traduit};
    lg.ecrire("LblFactDev", lg.obligatoire("NOM_AVOIR_ACOMPTE", QStringLiteral("AVOIR")));
    EcrireLibellesContact(c, langue, traduit, QStringLiteral("Téléphone : "));
    if (traduit)
        for (auto [nom, colonne] :
             {std::pair{"LblNumero", "REF_NUMERO"}, std::pair{"LblDate", "REF_DATE"},
              std::pair{"LblCodeClient", "REF_CODE_CLIENT"}, std::pair{"LblReglementHeader", "AV_MOD_REMB"},
              std::pair{"LblEcheance", "REF_DATE"}, std::pair{"LblReference", "REF_REFERENCE"},
              std::pair{"LblDesignation", "COL_DESIGNATION"}, std::pair{"LblMontantNet", "COL_MONTANT"},
              std::pair{"LblRecap", "TITRE_RECAPITULATIF"}, std::pair{"LblTotalBrut", "AV_MNT_AVOIR"},
              std::pair{"LblMontantTTC", "RECAP_TOTAL"}, std::pair{"LblNetAPayer", "AV_A_REMBOURSER"},
              std::pair{"LblMontantRemb", "AV_MNT_REMBOURSE"}, std::pair{"DatePaiement", "MOD_DATE_REMB"}})
            lg.ecrire(nom, ChampTexte(&langue, colonne));
    lg.ecrire("Modepaiement", lg.tr("AV_MOD_REMB", QStringLiteral("Mode de paiement")));
    lg.ecrire("LblTitreAss", lg.tr("ASS_PRO", QStringLiteral("Assurance professionnelle")));
    lg.ecrire("QrTVANonApplic",
           lg.obligatoire("ML_TVA_NON_APPLIC", QStringLiteral("TVA non applicable art. 293 B du CGI")));
    const QString aujourdhui = core::formatDate(QStringLiteral("dd/mm/yyyy"), Clock::today());
    lg.ecrire("LblEdite", traduit ? ChampTexte(&langue, "EDITE_LE") + QStringLiteral(" ") + aujourdhui
                               : QStringLiteral("Edité le ") + aujourdhui);
    FLibNumContrat = lg.tr("NUM_CONTRAT", QStringLiteral("Numéro contrat"));
    FLibCouvGeo = lg.tr("COUV_GEO", QStringLiteral("Couverture géographique"));
    lireImmatriculation(langue, traduit);
}

// ---------------------------------------------------------------------------------------------
// The fill

void TFrmEFactureAA::QRFactDevAABeforePrint() {
    CadreEdition& c = cadre_;
    // 2-3.
    FBasEntete = 0;
    // 4-5.
    int y = DebuterRemplissage(c, *QRFactDevAA, impression());
    for (const char* nom : {"QRDfNum", "QrDfDate", "QrCliCode", "QrDfRef", "Df_Mnt_Lig_TTC", "LblRaisoc"})
        if (rpt::DataText* t = c.D(nom))
            t->setSource(sourceEntete_.get());
    // 6. colours
    const QColor blanc(Qt::white), noir(Qt::black);
    if (!FNoirEtBlanc)
        FCouleurTexte = CouleurTexteSurFond(FCouleurDocument);
    const QColor fond = couleurFond();
    const QColor texte = couleurTexteFond();
    const QColor gris = FNoirEtBlanc ? blanc : rpt::fromTColor(kAaGrisLigne);
    if (rpt::Label* t = c.L("LblFactDev"))
        t->setColor(FNoirEtBlanc ? noir : rpt::fromTColor(CouleurTitreSurFond(FCouleurDocument, 0xFFFFFFu)));
    bandeColonnes_->setBackground(fond);
    for (const char* nom : {"LblDesignation", "LblMontantNet", "LblRecap"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(fond);
            l->setColor(texte);
        }
    for (const char* nom : {"PdfShapeModalites", "QRPDFShape8"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(fond);
    if (rpt::Shape* s = c.S("QRPDFShape4"))
        s->setBrush(gris);
    for (const char* nom : {"QRDfNum", "QrCliCode", "QrDfDate", "LblModeReglement", "LblDateEcheance"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(gris);
            l->setColor(noir);
        }
    // 7.
    if (rpt::Label* l = c.L("LblRCS"))
        l->setText(FMentionRcsRm);
    // 8-11. logo and company
    FBasEntete = RemplirEnteteEntreprise(c, *central_, impression(), FNbLignesEntete);
    // 12-16. client
    RemplirBlocClient(c, sourceEntete_.get(), *FQrEntete, y);
    if (FBasEntete < y)
        FBasEntete = y + 17;
    // 24. the refund in the reference table and the terms, before the stamps are placed
    const bool rembourse = champ("DF_REGLEE") != QLatin1String("F");
    const QString date =
        rembourse ? core::formatDate(QStringLiteral("dd/mm/yyyy"),
                                     FQrEntete->FieldByName(QStringLiteral("DF_DATE_REGLEE")).AsDate())
                  : QString();
    const QString mode = rembourse ? LibelleModePaiement(champ("DF_TYPE_PAIEMENT")) : QString();
    for (auto [nom, t] : {std::pair{"LblDatePaiement", date}, std::pair{"LblDateEcheance", date},
                          std::pair{"LblModPaiement", mode}, std::pair{"LblModeReglement", mode}})
        if (rpt::Label* l = c.L(nom))
            l->setText(t);
    // 17-18.
    AfficherCadreReference(y);
    auto bas = [](const rpt::Element* e) { return int(e->top() + e->height()); };
    if (const rpt::Label* ref = c.L("QrDfRef")) {
        bandeEntete_->setHeight(std::max(bas(ref) + 17, 340));
    } else if (ParamMEP->MepChoix() == 0) {
        bandeEntete_->setHeight(340);
    } else if (ParamMEP->MepChoix() == 1) {
        const rpt::Shape* s = c.S("ShapeImg");
        const rpt::Label* cp = c.L("LblCP");
        bandeEntete_->setHeight(s && cp ? std::max((s->top() < cp->top() ? bas(cp) : bas(s)) + 17, 340) : 340);
    }
    // the reference table itself never goes under the band's foot
    if (const rpt::Shape* valeurs = c.S("QRPDFShape4"))
        bandeEntete_->setHeight(std::max(int(bandeEntete_->height()), bas(valeurs) + 17));
    // 19-23, 25.
    remplirRecap();
    // 26. footer
    lireSiret(!impression());
    AfficherPiedPage(PreparerMentionsPied(c, impression(), false));
    // 27.
    CadrerTablesBas(c, false, "QRPDFShape8");
}

void TFrmEFactureAA::remplirRecap() {
    CadreEdition& c = cadre_;
    auto ecrire = [&](const char* nom, const QString& t) {
        if (rpt::Label* l = c.L(nom))
            l->setText(t);
    };
    // 19. what the credit note is for: the deposit invoice it cancels, and that deposit's invoice
    if (rpt::RichText* r = c.R("EdDesignation")) {
        TSQuery acompte;
        acompte.SetSQL(
            QStringLiteral("SELECT FIRST 1 DF_NUM, DF_FACT_ASS FROM FACTACT WHERE DF_AC_AV_ASS = :AA "
                           "ORDER BY DF_NUM"));
        acompte.ParamByName(QStringLiteral("AA")).SetAsString(champ("DF_NUM"));
        acompte.Open();
        QString ligne = QStringLiteral(" ") + ReferenceAvoirAcompte(ChampTexte(&acompte, "DF_NUM"),
                                                                    ChampTexte(&acompte, "DF_FACT_ASS"));
        if (!champ("DF_REF").isEmpty())
            ligne += QStringLiteral(" - ") + champ("DF_REF");
        r->setHtml(ligne);
        r->setBlackAndWhite(FNoirEtBlanc);
    }
    // 20-22. the amounts: every refund of the credit note counts
    FMontantAvoir = ChampReel(FQrEntete, "DF_MONTANT");
    ecrire("MontantTTC", aaMontant(FMontantAvoir));
    ecrire("MontantBrut", aaMontant(FMontantAvoir));
    FQrRemboursement->Close();
    if (auto* q = dynamic_cast<TSQuery*>(FQrRemboursement))
        q->ParamByName(QStringLiteral("DF_AVOIR")).SetAsString(champ("DF_NUM"));
    FQrRemboursement->Open();
    const bool rembourse = !FQrRemboursement->IsEmpty();
    FRembourse = 0;
    for (FQrRemboursement->First(); !FQrRemboursement->Eof(); FQrRemboursement->Next())
        FRembourse += ChampReel(FQrRemboursement, "MNT_REMBOURSE");
    FRembourse = arrondi(FRembourse, 2);
    ecrire("MntRemb", aaMontant(rembourse ? FRembourse : 0));
    FARembourser = champ("DF_ANNULEE") == QLatin1String("T") ? 0 : FMontantAvoir - FRembourse;
    ecrire("NetAPayer", aaMontant(FARembourser));
    // 23. the rows alternate grey and white
    const QColor blanc(Qt::white), noir(Qt::black);
    const QColor fond = couleurFond();
    const QColor texte = couleurTexteFond();
    const QColor gris = FNoirEtBlanc ? blanc : rpt::fromTColor(kAaGrisLigne);
    for (const char* nom : {"QrPdfTotalBrut", "QrPdfFraisPort", "QrPdfDatePaiement"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(gris);
    for (const char* nom :
         {"LblMontantTTC", "MontantTTC", "LblMontantRemb", "MntRemb", "DatePaiement", "LblDatePaiement"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(gris);
            l->setColor(noir);
        }
    if (rpt::Shape* s = c.S("QrPdflblMntTotal"))
        s->setBrush(fond);
    for (const char* nom : {"LblNetAPayer", "NetAPayer", "LblModalite"})
        if (rpt::Label* l = c.L(nom)) {
            l->setBackground(fond);
            l->setColor(texte);
        }
    // 25. the duplicate stamp in its frame
    if (WDuplicata) {
        c.supprimer({FNoirEtBlanc ? "ImgDuplicata" : "ImgDuplicataNB"});
        if (const rpt::Shape* s = c.S("ImgShapeDuplicata"))
            for (const char* n : {"ImgDuplicata", "ImgDuplicataNB"})
                if (rpt::Image* i = c.I(n))
                    i->setGeometry(s->left() + 6, s->top() + 7, s->width() - 12, s->height() - 14);
    } else {
        c.supprimer({"ImgShapeDuplicata", "ImgDuplicataNB", "ImgDuplicata"});
    }
}

// --- the reference table

void TFrmEFactureAA::AfficherCadreReference(int bas) {
    CadreEdition& c = cadre_;
    const int choix = ParamMEP->MepChoix();
    static const char* const kLegendes[] = {"LblNumero", "LblDate", "LblCodeClient", "LblReglementHeader",
                                            "LblEcheance"};
    static const char* const kValeurs[] = {"QRDfNum", "QrDfDate", "QrCliCode", "LblModeReglement", "LblDateEcheance"};
    if (choix == 0) {
        PlacerTableReference(c, std::max({bas, FBasEntete, 267}), kLegendes, kValeurs, FNoirEtBlanc,
                             FCouleurDocument, FCouleurTexte);
    } else if (choix == 1) {
        static const int kLargeurs[] = {53, 53, 80, 72, 65};
        if (rpt::Shape* cadre =
                PlacerBoiteReference(c, kLegendes, kValeurs, kLargeurs, FNoirEtBlanc, FCouleurDocument))
            cadre->setHeight(95 + 15 + 3);
    }
    // the refund stamp of a refunded credit note; a duplicate prints its own stamp in the summary
    if (champ("DF_REGLEE") != QLatin1String("F"))
        c.supprimer({FNoirEtBlanc ? "ImgPaye" : "ImgPayeNB"});
    else
        c.supprimer({"ImgPaye", "ImgPayeNB", "ShapeImg"});
    PlacerTampons(c, choix, FBasEntete);
    AfficherReference();
    AppliquerCadres(bandeColonnes_, bandeDetail_, nullptr, ParamMEP->MepTableau());
    for (const char* n : kValeurs)
        if (rpt::Label* l = c.L(n)) {
            QFont f = l->font();
            f.setBold(ParamMEP->MepPoliceHeader());
            l->setFont(f);
        }
}

void TFrmEFactureAA::AfficherReference() {
    CadreEdition& c = cadre_;
    const int choix = ParamMEP->MepChoix();
    if (choix != 0 && choix != 1)
        return;
    if (!ParamGene->SaisieReference()) {
        c.supprimer({"LblReference", "QrDfRef"});
        return;
    }
    auto bas = [](const rpt::Element* e) { return int(e->top() + e->height()); };
    int t = 284;
    if (choix == 0) {
        if (const rpt::Shape* s = c.S("QRPDFShape4"))
            t = bas(s) + 17;
    } else if (const rpt::Shape* s = c.S("ShapeImg")) {
        t = bas(s) + 17;
    } else if (const rpt::Label* l = c.L("LblDateObtention")) {
        t = bas(l) + 17;
    }
    const rpt::Shape* regle = c.S("LigneVerticalImg");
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

// --- the footer

void TFrmEFactureAA::AfficherPiedPage(bool assurance) {
    const QString siret = QStringLiteral("SIRET ") + FTexteSiret;
    placerPiedSansCoupon(assurance, FAvecImmatriculation && !FMentionRcsRm.isEmpty()
                                        ? FMentionRcsRm + QStringLiteral(" - ") + siret
                                        : siret);
}
