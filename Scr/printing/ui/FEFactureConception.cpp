// The design of the sales-document layouts: the report QRFactDev, its bands and their named
// controls at their design places (report pixels from the band's top left corner). The fill moves,
// sizes, writes and removes them at each preparation; what it never touches stays as drawn here.
#include "platform/core/NumberPicture.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportFonts.h"
#include "printing/core/MentionsDocument.h"
#include "printing/ui/FEFacture.h"
#include "printing/ui/FEFactureImages.h"
#include "settings/objects/TParamGeneraux.h"

namespace {

const QColor kCoGrisFonce(0x1A, 0x1A, 0x1A);
const QColor kCoGrisCadre(0xA0, 0xA0, 0xA0);
// $F4F4F3, blue byte first
const QColor kCoGrisReferences = rpt::fromTColor(0xF4F4F3);
// The amounts and quantities of the lines (a zero prints 0,00).
const QString kCoImageLigne = QStringLiteral("### ##0.00;-### ##0.00;0.00");

} // namespace

QFont TFrmEFacture::police(qreal points, bool gras, bool italique) const {
    return rpt::reportFont(QStringLiteral("Tahoma"), points, gras, italique);
}

void TFrmEFacture::nommer(rpt::Element* e) {
    cadre_.nommer(e);
}

rpt::Label* TFrmEFacture::libelle(rpt::Band* b, const char* nom, const QString& texte, qreal g, qreal h,
                                  qreal l, qreal ht, const QFont& f, Qt::Alignment a) {
    return cadre_.libelle(b, nom, texte, g, h, l, ht, f, a);
}

rpt::DataText* TFrmEFacture::donnee(rpt::Band* b, const char* nom, const char* champ, qreal g, qreal h,
                                    qreal l, qreal ht, const QFont& f, Qt::Alignment a,
                                    const QString& image) {
    return cadre_.donnee(b, nom, champ, g, h, l, ht, f, a, image);
}

rpt::Shape* TFrmEFacture::forme(rpt::Band* b, const char* nom, qreal g, qreal h, qreal l, qreal ht) {
    return cadre_.forme(b, nom, g, h, l, ht);
}

rpt::Image* TFrmEFacture::image(rpt::Band* b, const char* nom, qreal g, qreal h, qreal l, qreal ht) {
    return cadre_.image(b, nom, g, h, l, ht);
}

rpt::RichText* TFrmEFacture::riche(rpt::Band* b, const char* nom, const char* champ, qreal g, qreal h,
                                   qreal l, qreal ht) {
    return cadre_.riche(b, nom, champ, g, h, l, ht);
}

void TFrmEFacture::concevoir() {
    QRFactDev = new rpt::Report(this);
    QRFactDev->setObjectName(QStringLiteral("QRFactDev"));
    cadre_.setReport(QRFactDev);
    QRFactDev->setPageSize(QPageSize(QPageSize::A4));
    QRFactDev->setOrientation(QPageLayout::Portrait);
    const qreal cote = biensServices() ? 5 : 8;
    QRFactDev->setMargins(QMarginsF(cote, 5, cote, 5));
    QRFactDev->setPrintIfEmpty(true);
    QRFactDev->setFirstPageHeader(true);
    QRFactDev->setLastPageFooter(true);
    concevoirEntete();
    concevoirColonnes();
    concevoirDetail();
    concevoirRecap();
    concevoirPied();
}

void TFrmEFacture::concevoirEntete() {
    const bool ae3 = biensServices();
    bandeEntete_ = QRFactDev->addBand(rpt::BandKind::PageHeader,
                                      ae3 ? QStringLiteral("QrBand1") : QStringLiteral("QRBand1"));
    rpt::Band* b = bandeEntete_;
    b->setHeight(524);
    const qreal grand = impPdf() ? 9 : 8; // the address and contact lines

    // logo and rules
    rpt::Image* logo = image(b, "AdvPicture", ae3 ? 35 : 48, ae3 ? 0 : 6, 97, 94);
    logo->setKeepAspect(true);
    logo->setCentered(true);
    image(b, "ImgLogoSI", 382, 2, 60, 51)->setImage(ImageServicesPersonne());
    for (const char* nom : {"LigneVerticalImg", "LigneVerticalAdr"}) {
        rpt::Shape* s = forme(b, nom, 30, 5, 1, 100);
        s->setShapeKind(rpt::Shape::VerticalLine);
        s->setPen(QPen(kCoGrisCadre, 1));
    }
    S("LigneVerticalAdr")->setGeometry(444, 144, 1, 113);

    // company
    libelle(b, "LblEntRaisoc", {}, 165, 50, 275, 24, police(impPdf() ? 10 : 14, true));
    for (const char* nom : {"LblActiviteLig1", "LblActiviteLig2", "LblActiviteLig3"})
        libelle(b, nom, {}, 165, 74, 275, 12, police(8, false, true));
    libelle(b, "LblEntAdrSiege", QStringLiteral("Adresse Siège"), 33, 133, 200, 12, police(7, true, true));
    for (const char* nom : {"LblEntAdrLig1", "LblEntAdrLig2"})
        libelle(b, nom, {}, 33, 150, 400, 15, police(grand));
    libelle(b, "LblEntLieuDit", {}, 33, 184, 100, 15, police(grand))->setAutoSize(true);
    libelle(b, "LblEntBP", {}, 33, 184, 100, 15, police(grand))->setAutoSize(true);
    libelle(b, "LblEntCP", {}, 33, 201, 49, 15, police(grand));
    libelle(b, "LblEntVille", {}, 85, 201, 330, 15, police(grand));
    libelle(b, "LblEntAdr_Fact", QStringLiteral("Adresse facturation"), 33, 218, 200, 12,
            police(7, true, true));
    for (const char* nom : {"LblEntAdrLig1_Fact", "LblEntAdrLig2_Fact"})
        libelle(b, nom, {}, 33, 230, 400, 15, police(7, false, true));
    libelle(b, "LblEntLieuDit_Fact", {}, 33, 230, 100, 15, police(7, false, true))->setAutoSize(true);
    libelle(b, "LblEntBP_Fact", {}, 33, 230, 100, 15, police(7, false, true))->setAutoSize(true);
    libelle(b, "LblEntCP_Fact", {}, 33, 230, 49, 15, police(7, false, true));
    libelle(b, "LblEntVille_Fact", {}, 85, 230, 330, 15, police(7, false, true));
    // contacts: the captions 105 wide (the fill sets it), the values after them
    const qreal large = impPdf() ? 316 : 250;
    libelle(b, "LblStaticTel", QStringLiteral("Téléphone : "), 33, 225, 105, 15, police(grand));
    libelle(b, "LblEntTelFixe", {}, 141, 225, 100, 15, police(grand))->setAutoSize(true);
    libelle(b, "LblStaticFax", QStringLiteral(" - Fax : "), 250, 225, 60, 15, police(grand));
    libelle(b, "LblEntFax", {}, 310, 225, 100, 15, police(grand))->setAutoSize(true);
    libelle(b, "LblStaticPort", QStringLiteral("Portable :"), 33, 242, 105, 15, police(grand));
    libelle(b, "LblEntPortable", {}, 141, 242, classe_ == ClasseEdition::AE3_IMPPDF ? 74 : 200, 15,
            police(grand));
    libelle(b, "LblStaticCourriel", QStringLiteral("e-mail :"), 33, 259, 105, 15, police(grand));
    libelle(b, "LblCourriel", {}, 141, 259, large, 15, police(grand));
    libelle(b, "LblStaticSiteWeb", QStringLiteral("Site internet :"), 33, 276, 105, 15, police(grand));
    libelle(b, "LblSiteWeb", {}, 141, 276, large, 15, police(grand));
    libelle(b, "LblAgrement", {}, 33, 293, 105, 15, police(grand));
    libelle(b, "LblNumAgrement", {}, 141, 293, 250, 15, police(grand));
    libelle(b, "LblDateObtention", QStringLiteral("Date obtention :"), 33, 310, 105, 15, police(grand));
    libelle(b, "LblDateAgrement", {}, 141, 310, 150, 15, police(grand));

    // title and stamps
    rpt::Label* titre =
        libelle(b, "LblFactDev", {},
                classe_ == ClasseEdition::AE2 || classe_ == ClasseEdition::AE2_IMPPDF ? 457 : 455,
                classe_ == ClasseEdition::AE2 || classe_ == ClasseEdition::AE2_IMPPDF ? 1 : 0, 107, 30,
                police(17, true), Qt::AlignHCenter);
    titre->setAutoSize(true);
    rpt::Shape* cadre = forme(b, "ShapeImg", 442, 42, 312, 86);
    cadre->setBrush(kCoGrisReferences);
    struct Tampon {
        const char* couleur;
        const char* gris;
        TamponDocument image;
    };
    static const Tampon kTampons[] = {{"ImgPaye", "ImgPayeNB", TamponDocument::Paye},
                                      {"ImgDuplicata", "ImgDuplicataNB", TamponDocument::Duplicata},
                                      {"ImgRelance", "ImgRelanceNB", TamponDocument::Relance1},
                                      {"ImgRelance2", "ImgRelance2NB", TamponDocument::Relance2},
                                      {"ImgRelance3", "ImgRelance3NB", TamponDocument::Relance3},
                                      {"ImgAnnulee", "ImgAnnuleeNB", TamponDocument::Annulee}};
    for (const Tampon& t : kTampons) {
        const QImage img = ImageTampon(t.image);
        image(b, t.couleur, 450, 50, 296, 70)->setImage(img);
        rpt::Image* nb = image(b, t.gris, 450, 50, 296, 70);
        nb->setImage(img);
        nb->setGreyscale(true);
    }

    // client
    const QFont nomClient = police(impPdf() ? 11 : 9, true);
    libelle(b, "LblCivilite", {}, 456, 152, 30, 16, nomClient)->setAutoSize(true);
    donnee(b, "LblRaisoc", "CLI_RAISOC", 494, 153, 250, 15, nomClient);
    libelle(b, "LblAdrPrincipale", QStringLiteral("Adresse facturation"), 457, 138, 200, 12,
            police(7, true, true));
    struct Ligne {
        const char* nom;
        const char* champ;
    };
    static const Ligne kFacturation[] = {
        {"LblAdr1", "CLI_ADR1_FACT"}, {"LblAdr2", "CLI_ADR2_FACT"}, {"LblLieuDit", "CLI_LIEU_DIT_FACT"},
        {"LblBP", "CLI_BP_FACT"},     {"LblCP", "CLI_CP_FACT"},     {"LblVille", "CLI_VILLE_FACT"},
        {"LblPays", "CLI_PAYS"}};
    for (const Ligne& l : kFacturation)
        donnee(b, l.nom, l.champ, 457, 173, QLatin1String(l.nom) == QLatin1String("LblCP") ? 57 : 280, 15,
               police(grand));
    libelle(b, "LblAdresseSiege", QStringLiteral("Adresse Siège"), 457, 285, 200, 12, police(7, true, true));
    static const Ligne kSiege[] = {
        {"LblAdr1Siege", "CLI_ADR1"}, {"LblAdr2Siege", "CLI_ADR2"}, {"LblLieuDitSiege", "CLI_LIEU_DIT"},
        {"LblBPSiege", "CLI_BP"},     {"LblCPSiege", "CLI_CP"},     {"LblVilleSiege", "CLI_VILLE"},
        {"LblPaysSiege", "CLI_PAYS"}};
    for (const Ligne& l : kSiege)
        donnee(b, l.nom, l.champ, 457, 302, QLatin1String(l.nom) == QLatin1String("LblCPSiege") ? 57 : 280,
               13, police(7, false, true));

    // references: a caption strip over a value strip, framed
    const qreal large2 = ae3 ? 754 : (classe_ == ClasseEdition::AE2_PDF ? 732 : 733);
    const qreal hautLegendes = ae3 ? (classe_ == ClasseEdition::AE3_PDF ? 374 : 378) : 373;
    const qreal hautValeurs = ae3 ? (classe_ == ClasseEdition::AE3_PDF ? 395 : 400) : 396;
    rpt::Shape* cadreRef = forme(b, "QrShapeHeader", 0, hautLegendes - 1, large2, 47);
    cadreRef->setPen(QPen(kCoGrisCadre, 1));
    forme(b, "PdfShapeHeader", 0, hautLegendes, large2, 23)->setBrush(QColor(0x9C, 0x5A, 0x18));
    forme(b, "QRPDFShape4", 0, hautValeurs, large2, 23)->setBrush(kCoGrisReferences);
    struct Colonne {
        const char* legende;
        const char* texte;
        const char* valeur;
        const char* champ; // null: a text the fill writes
        qreal gauche, largeur;
    };
    static const Colonne kReferences[] = {
        {"LblNumero", "Numéro", "QRDfNum", "DF_NUM", 15, 119},
        {"LblDate", "Date", "QrDfDate", "DF_DATE", 140, 84},
        {"LblCodeClient", "Code client", "QrCliCode", "CLI_CODE", 230, 84},
        {"LblReglementHeader", "Règlement", "LblModeReglement", nullptr, 320, 151},
        {"LblEcheance", "Echéance", "LblDateEcheance", nullptr, 477, 101},
        {"LblBdcClient", "BdC Client", "QrNumBdcClient", "NUM_BDC_CLIENT", 584, 138},
    };
    for (const Colonne& c : kReferences) {
        libelle(b, c.legende, QString::fromUtf8(c.texte), c.gauche, hautLegendes + 3, c.largeur, 17,
                police(9, true), Qt::AlignHCenter);
        if (c.champ)
            donnee(b, c.valeur, c.champ, c.gauche, hautValeurs + 3, c.largeur, 15, police(9, true),
                   Qt::AlignHCenter,
                   QString::fromLatin1(c.champ) == QLatin1String("DF_DATE") ? QStringLiteral("dd/mm/yyyy")
                                                                            : QString());
        else
            libelle(b, c.valeur, {}, c.gauche, hautValeurs + 3, c.largeur, 15, police(9, true),
                    Qt::AlignHCenter);
    }
    // reference, origin and comment lines
    libelle(b, "LblReference", QStringLiteral("Référence "), 33, 436, 80, 15, police(9, true));
    donnee(b, "QrDfRef", "DF_REF", 119, 436, 600, 15, police(9));
    libelle(b, "LblRefContrat", {}, 33, 468, 690, 15, police(9, false, true));
    libelle(b, "LblCommentaire", QStringLiteral("Commentaire "), 33, 498, 80, 15, police(9, true));
    rpt::RichText* libre = riche(b, "EdTexteLibre", "DF_TEXTE_LIBRE", 119, 498, 600, 17);
    libre->setFont(police(9));
}

void TFrmEFacture::concevoirColonnes() {
    const bool ae3 = biensServices();
    rpt::Band* b = nullptr;
    qreal haut = 5, hauteur = 15;
    QFont f = police(9, true);
    if (ae3) {
        // The goods and services layouts carry their captions in the group header, over each group.
        b = QRFactDev->addBand(rpt::BandKind::GroupHeader, QStringLiteral("QRGroup1"));
        b->setHeight(35);
        b->setGroupKeyField(QStringLiteral("TYP_ART"));
        b->setReprintOnNewPage(true);
        b->setBeforePrint([this](rpt::Band&, bool&) { QRGroup1BeforePrint(); });
        libelle(b, "LblGroupHeader", {}, 0, 0, 756, 16, police(9, true), Qt::AlignHCenter)
            ->setColor(Qt::white);
        haut = 16;
        hauteur = 19;
        f = police(7, true);
    } else {
        b = QRFactDev->addBand(rpt::BandKind::ColumnHeader, QStringLiteral("QrColumnHeader"));
        b->setHeight(25);
    }
    b->setFramePen(Qt::NoPen); // a clear pen: the frame sides do not show
    bandeColonnes_ = b;
    const qreal qte = classe_ == ClasseEdition::AE3 || classe_ == ClasseEdition::AE3_IMPPDF ? 52
                      : classe_ == ClasseEdition::AE2_PDF                                   ? 61
                      : classe_ == ClasseEdition::AE3_PDF                                   ? 56
                                                                                            : 80;
    struct Legende {
        const char* nom;
        const char* texte;
        qreal gauche, largeur;
    };
    const Legende legendes[] = {
        {"LblArtCode", "Réf.", 6, 144},
        {"LblDesignation", "Désignation", 0, 425},
        {"LblQte", "Qté / Hr.", 430, qte},
        {"LblUnite", "Unité", 430, 60},
        {"LblPU", ae3 ? "Prix unitaire brut" : "P.U.", 510, 70},
        {"LblTotalBrutlig", ae3 ? "Total Brut" : "Total", 580, 70},
        {"LblRemiseLig", "Remise", 560, 64},
        {"LblMontantNet", "Montant Net", 650, 73},
    };
    for (const Legende& l : legendes) {
        rpt::Label* e = libelle(b, l.nom, QString::fromUtf8(l.texte), l.gauche, haut, l.largeur, hauteur, f,
                                Qt::AlignHCenter);
        e->setWordWrap(ae3);
    }
}

void TFrmEFacture::concevoirDetail() {
    const bool ae3 = biensServices();
    rpt::Band* d = QRFactDev->addBand(rpt::BandKind::Detail, classe_ == ClasseEdition::AE3_PDF
                                                                 ? QStringLiteral("QrDetailBand")
                                                                 : QStringLiteral("QrBandDetail"));
    d->setHeight(ae3 || classe_ == ClasseEdition::AE2_IMPPDF ? 23 : 22);
    d->setFramePen(QPen(kCoGrisCadre, 1));
    bandeDetail_ = d;
    const QFont f = police(9);
    donnee(d, "ArtCode", "ART_CODE", 0, 3, 150, 16, f);
    rpt::RichText* des = riche(d, "EdDesignation", "ART_DESIGNATION", 5, 3, 420, 16);
    des->setFont(f);
    donnee(d, "ArtQte", "ART_QTE", 430, 3, 80, 16, f, Qt::AlignRight, kCoImageLigne);
    donnee(d, "ArtUnite", "ART_UNITE", 430, 3, 60, 16, f, Qt::AlignHCenter);
    donnee(d, "ArtPU", "ART_PU", 510, 3, 70, 16, f, Qt::AlignRight,
           core::picturePrixUnitaire(ParamGene && ParamGene->Get3Dec()));
    donnee(d, "DfMntLig", "DF_MNT_LIG", 580, 3, 70, 16, f, Qt::AlignRight, kCoImageLigne);
    rpt::DataText* remise = donnee(d, "QrRemise", "DF_MNT_REMISE", 560, 3, 64, 16, f, Qt::AlignRight,
                                   QStringLiteral("### ##0.00;-### ##0.00;''"));
    remise->setOnPrint([this](QString& texte) { QrRemisePrint(texte); });
    donnee(d, "Df_Mnt_Lig_TTC", "DF_MNT_LIG_TTC", 650, 3, 73, 16, f, Qt::AlignRight, kCoImageLigne);

    rpt::Band* c = QRFactDev->addChildBand(d, QStringLiteral("ChildBand1"));
    c->setHeight(ae3 ? (classe_ == ClasseEdition::AE3_PDF ? 24 : 20) : 21);
    c->setFramePen(QPen(kCoGrisCadre, 1));
    bandeEnfant_ = c;
    QFont lien = police(7);
    lien.setUnderline(true);
    rpt::DataText* web = donnee(c, "EdArtLibCourt", "ART_LIEN_WEB", 5, 3, 600, 14, lien);
    web->setColor(QColor(0, 0, 0xFF));

    if (ae3) {
        rpt::Band* g = QRFactDev->addBand(rpt::BandKind::GroupFooter, QStringLiteral("FooterBand"));
        g->setHeight(25);
        g->setKeepTogether(true);
        g->setBeforePrint([this](rpt::Band&, bool&) { FooterBandBeforePrint(); });
        QRFactDev->band(QStringLiteral("QRGroup1"))->setFooter(g);
        bandePiedGroupe_ = g;
        libelle(g, "LblGroupFooter", {}, 380, 5, 260, 17, police(9, true), Qt::AlignRight);
        libelle(g, "LblMntTot", {}, 646, 5, 106, 17, police(9, true), Qt::AlignRight);
    }
}

void TFrmEFacture::concevoirRecap() {
    const bool ae3 = biensServices();
    rpt::Band* r = QRFactDev->addBand(rpt::BandKind::Summary, QStringLiteral("QrRecap"));
    r->setHeight(ae3 ? 349 : (classe_ == ClasseEdition::AE2_PDF ? 334 : 350));
    r->setAlignToBottom(true);
    r->setKeepTogether(true); // never alone on its page: the last line comes with it
    bandeRecap_ = r;
    const QFont normal = police(9);

    // left column: payment terms
    forme(r, "PdfShapeModalites", 9, 2, 311, 31);
    libelle(r, "LblModalite", {}, 14, 8, 301, 19, police(10, true));
    struct Rangee {
        const char* forme;
        const char* legende;
        const char* valeur;
        const char* texte;
        qreal haut;
    };
    static const Rangee kRangees[] = {
        {"QrPdfDatePaiement", "DatePaiement", "LblDatePaiement", "Date d'échéance", 33},
        {"QrPdfModePaiement", "Modepaiement", "LblModPaiement", "Mode de paiement", 59},
        {"QrPdfPenalites", "LblNlTauxPen", "NlTauxPen", "Taux pénalités de retard", 85}};
    for (const Rangee& g : kRangees) {
        forme(r, g.forme, 9, g.haut, 311, 25);
        libelle(r, g.legende, QString::fromUtf8(g.texte), 14, g.haut + 3, 160, 19, normal);
        libelle(r, g.valeur, {}, 175, g.haut + 3, 140, 19, normal, Qt::AlignRight);
    }
    // An invoice's early-payment terms and the date of its sale or service, one line each, placed
    // under the rows above by the fill.
    for (const auto& [nomForme, nomTexte, haut] :
         {std::tuple{"QrPdfEscompte", "LblEscompte", 111},
          std::tuple{"QrPdfDateExecution", "LblDateExecution", 137}}) {
        forme(r, nomForme, 9, haut, 311, 25);
        libelle(r, nomTexte, {}, 14, haut + 3, 301, 19, normal);
    }
    // bank details
    forme(r, "QRPDFRIB", 9, 114, 444, 22);
    libelle(r, "LblRIB", {}, 14, 117, 430, 17, police(10, true));
    forme(r, "QRPDFEnteteBanque", 9, 139, 444, 25);
    forme(r, "QRPDFBanque", 9, 167, 444, 25);
    struct Banque {
        const char* legende;
        const char* texte;
        const char* valeur;
        qreal gauche, largeur;
    };
    static const Banque kBanque[] = {{"LblBanque", "Banque", "LblRbaBanque", 14, 90},
                                     {"LblGuichet", "Guichet", "LblRbaGuichet", 109, 70},
                                     {"LblNumCompte", "N° Compte", "LblRbaCompte", 184, 115},
                                     {"LblCle", "Clé", "LblRbaCle", 304, 40},
                                     {"LblDomici", "Domiciliation", "LblRbaDomici", 349, 100}};
    for (const Banque& k : kBanque) {
        libelle(r, k.legende, QString::fromUtf8(k.texte), k.gauche, 142, k.largeur, 17, police(10, true))
            ->setColor(Qt::white);
        libelle(r, k.valeur, {}, k.gauche, 170, k.largeur, 17, normal);
    }
    rpt::RichText* pied = riche(r, "EdPiedDePage", "", 6, 194, 450, 64);
    pied->setFont(police(8));
    libelle(r, "LblBonPourAccord", {}, 10, 278, 440, 20, police(9, false, true));
    libelle(r, "LblArt2013", TexteFraisRecouvrement(), 0, 330, 730, 16, police(7));

    // right column: the recap of amounts
    const qreal x = ae3 ? 479 : (classe_ == ClasseEdition::AE2_PDF ? 458 : 459);
    const qreal w = ae3 ? 276 : (classe_ == ClasseEdition::AE2_PDF ? 270 : 274);
    forme(r, "QRPDFShape8", x, 2, w, 31);
    libelle(r, "LblRecap", QStringLiteral("Récapitulatif"), x + 5, 8, w - 10, 19, police(11, true),
            Qt::AlignHCenter);
    struct Ligne {
        const char* forme;
        const char* legende;
        const char* valeur;
        const char* texte;
        bool gras;
    };
    static const Ligne kLignes[] = {
        {"QrPdfTotalBrut", "LblMontantTTC", "MontantTTC", "Total", true},
        {"QrPdfFraisDoss", "LblFraisDoss", "FraisDossier", "Frais de dossier", false},
        {"QrPdfFraisPort", "LblFraisPort", "FraisPort", "Frais de port", false},
        {"QrPdfTaxeSejour", "LblTaxeSejour", "TaxeSejour", "Taxe de séjour", false},
        {"QrPdfRemise", "LblRemise", "Remise", "Remise", false},
        {"QrPdfRemiseFid", "LblRemiseFid", "RemiseFid", "Remise", false},
        {"QrPdfMontantBrut", "LblTotalBrut", "MontantBrut", "Total net de taxes", true},
        {"QrPdfReglement", "LblReglement", "MntReglement", "Règlement hors Acompte", false},
        {"QrPdfAcompte", "LblAcompte", "Acompte", "Acompte", false},
        {"QrPdfAvoir", "LblAvoir", "LblMntAvoir", "Avoir", false},
    };
    for (const Ligne& l : kLignes) {
        forme(r, l.forme, x, 33, w, 25);
        libelle(r, l.legende, QString::fromUtf8(l.texte), x + 5, 36, 170, 19,
                police(l.gras ? 11 : 10, l.gras))
            ->setColor(kCoGrisFonce);
        libelle(r, l.valeur, {}, x + w - 125, 36, 120, 19, police(l.gras ? 11 : 10, l.gras), Qt::AlignRight)
            ->setColor(kCoGrisFonce);
    }
    forme(r, "QrPdflblMntTotal", x, 293, w, 31);
    libelle(r, "LblNetAPayer", QStringLiteral("Net à payer"), x + 5, 299, 150, 19, police(11, true));
    libelle(r, "NetAPayer", {}, x + w - 125, 299, 120, 19, police(11, true), Qt::AlignRight);
    libelle(r, "QrMentionRemise", {}, x - 1, 329, 276, 12, police(7, false, true), Qt::AlignHCenter);
    // frames around the blocks
    for (const char* nom : {"QrShapeMdP", "QrShapeRecap", "QRShapeRIB"})
        forme(r, nom, 0, 0, 10, 10)->setPen(QPen(kCoGrisCadre, 1));
}

void TFrmEFacture::concevoirPied() {
    rpt::Band* p = QRFactDev->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooterBand"));
    p->setHeight(biensServices() ? (classe_ == ClasseEdition::AE3_PDF ? 130 : 134)
                                 : (classe_ == ClasseEdition::AE2_PDF ? 151 : 132));
    bandePied_ = p;
    const QFont mention = police(7);
    const QFont petit = police(impPdf() ? 7 : 6);
    // the tear-off coupon, at the left
    rpt::Shape* papillon = forme(p, "QrShapePapillon", 0, 4, 210, 112);
    papillon->setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    papillon->setDottedEdges(Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);
    image(p, "ImgCiseau", 6, -1, 16, 12)->setImage(ImageCiseaux());
    libelle(p, "LblPapillon", QStringLiteral("Papillon à découper et à joindre à votre règlement"), 4, 10,
            202, 22, police(impPdf() ? 8 : 7), Qt::AlignHCenter)
        ->setWordWrap(true);
    struct Ligne {
        const char* legende;
        const char* texte;
        const char* valeur;
        qreal haut;
    };
    static const Ligne kLignes[] = {{"LblDatePapillon", "Date :", "DatePapillon", 38},
                                    {"LblClientPapillon", "Client :", "ClientPapillon", 56},
                                    {"LblFacturePapillon", "Facture :", "FacturePapillon", 74},
                                    {"LblMontantPapillon", "Montant :", "MontantPapillon", 92}};
    for (const Ligne& l : kLignes) {
        libelle(p, l.legende, QString::fromUtf8(l.texte), 10, l.haut, 58, 13, police(8));
        libelle(p, l.valeur, {}, 70, l.haut, 134, 13, police(8, true));
    }
    // the mentions
    libelle(p, "LblTitreAss", QStringLiteral("Assurance professionnelle"), 217, 23, 150, 12, police(7, true))
        ->setAutoSize(true);
    for (const char* nom : {"LblAssurancePro", "LblAssNumContrat", "QrTVANonApplic", "LblRCS"})
        libelle(p, nom, {}, 240, 37, 200, 12, mention)->setAutoSize(true);
    L("QrTVANonApplic")->setText(QStringLiteral("TVA non applicable art. 293 B du CGI"));
    libelle(
        p, "QrMembreCGA",
        QStringLiteral("Membre d'une association agréée, le réglement des factures par chèque est accepté."),
        428, 73, 300, 12, mention)
        ->setAutoSize(true);
    rpt::Label* siret = libelle(p, "LblSiret", {}, 5, 105, 500, 12, petit, Qt::AlignHCenter);
    siret->setAutoSize(true);
    siret->setAlignToBand(true);
    libelle(p, "LblEdite", {}, 0, 122, 150, 12, police(impPdf() ? 7 : 6, false, true))->setAutoSize(true);
    libelle(p, "LblPage", QStringLiteral("Page "), 640, 122, 30, 12, petit)->setAutoSize(true);
    auto* numero = new rpt::SysData(p, QStringLiteral("LblPageNumber"), rpt::SysDataKind::PageNumber);
    numero->setFont(petit);
    numero->setGeometry(670, 122, 10, 12);
    nommer(numero);
    auto* sur =
        new rpt::SysData(p, QStringLiteral("LblPageSur"), rpt::SysDataKind::PageCount, QStringLiteral("/ "));
    sur->setFont(petit);
    sur->setGeometry(683, 122, 30, 12);
    nommer(sur);
}
