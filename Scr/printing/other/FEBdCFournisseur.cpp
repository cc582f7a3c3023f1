#include "printing/other/FEBdCFournisseur.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportFonts.h"
#include "printing/core/MentionsDocument.h"
#include "printing/core/MiseEnPageDocument.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <cmath>

namespace {

qreal mm(qreal v) {
    return UnitesMm(v);
}

const QColor kBfGrisFonce(0x1A, 0x1A, 0x1A);
const QColor kBfGrisActivite(0x26, 0x26, 0x26);
const QColor kBfGrisRegle(0x73, 0x73, 0x73);
const TColor kBfGrisLigne = 0xF4F3F3; // #F3F3F4, blue byte first
const QString kBfMontant = QStringLiteral("### ### ##0.00 €");
const QString kBfLigne = QStringLiteral("### ##0.00;-### ##0.00;0.00");

QString bfTexte(const TDataSet& ds, const char* colonne) {
    return ChampTexte(&ds, colonne);
}

double bfReel(const TDataSet& ds, const char* colonne) {
    return ChampReel(&ds, colonne);
}

bool bfVide(const QString& s) {
    return s.trimmed().isEmpty();
}

// The order's lines are LIGNE_CF's own: the number alone names them.
bool bfSonde(TMdBaseFactDev& central, const char* requete, const QString& dfNum) {
    TSQuery& q = central.Requete(QString::fromLatin1(requete));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    q.Open();
    const bool trouve = !q.IsEmpty();
    q.Close();
    return trouve;
}

} // namespace

int TaillePoliceTitreBdc(int longueur) {
    if (longueur <= 20)
        return 17;
    if (longueur <= 29)
        return 15;
    if (longueur <= 40)
        return 13;
    return longueur <= 50 ? 11 : 9;
}

TFrmEBdCFournisseur::TFrmEBdCFournisseur(QObject* owner, TDataSet& entete, TDataSet& livraison, bool noirEtBlanc,
                                         TMdBaseFactDev& central)
    : QObject(owner), entete_(&entete), livraison_(&livraison), central_(&central) {
    setObjectName(QStringLiteral("FrmEBdCFournisseur"));
    FNoirEtBlanc = noirEtBlanc;
    concevoir();
    sourceEntete_ = std::make_unique<rpt::DataSetRowSource>(entete);
    sourceLivraison_ = std::make_unique<rpt::DataSetRowSource>(livraison);
    sourceEntreprise_ = std::make_unique<rpt::DataSetRowSource>(central.Requete(QStringLiteral("QrEntreprise")));
    lignes_ = std::make_unique<rpt::DataSetRowSource>(central.Cds(QStringLiteral("CdsLigFact")));
    QRFactDev->setRowSource(lignes_.get());
    // The print job's and the PDF's title is the order's number.
    QRFactDev->setTitle(champ("DF_NUM"));
    FCouleurDocument = FNoirEtBlanc ? TColor(0xFFFFFF) : ParamGene->CouleurBdcFou();
    rpt::Label* titre = cadre_.L("LblFactDev");
    const QString libelle = ParamPref ? ParamPref->LibelleCF() : QString();
    if (!bfVide(libelle)) {
        QFont f = titre->font();
        f.setPointSizeF(TaillePoliceTitreBdc(int(libelle.size())));
        titre->setFont(f);
        titre->setText(libelle);
    }
    if (!ParamGene->EdtMargeLogo())
        cadre_.supprimer({"LigneVerticalImg"});
    if (!ParamGene->EdtMargeAdr())
        cadre_.supprimer({"LigneVerticalAdr"});
    QRFactDev->setBeforePrint([this](rpt::Report&) { QRFactDevBeforePrint(); });
}

TFrmEBdCFournisseur::~TFrmEBdCFournisseur() = default;

QFont TFrmEBdCFournisseur::police(qreal points, bool gras, bool italique, bool souligne) const {
    QFont f = rpt::reportFont(QStringLiteral("Tahoma"), points, gras, italique);
    f.setUnderline(souligne);
    return f;
}

QString TFrmEBdCFournisseur::champ(const char* nom) const {
    return bfTexte(*entete_, nom);
}

void TFrmEBdCFournisseur::concevoir() {
    QRFactDev = cadre_.creerRapport(this, QStringLiteral("QRFactDev"));
    CadreEdition& c = cadre_;
    const qreal large = mm(194.2);

    // --- page header
    bandeEntete_ = QRFactDev->addBand(rpt::BandKind::PageHeader, QStringLiteral("QRBand2"));
    rpt::Band* b = bandeEntete_;
    b->setHeight(mm(105.0));
    rpt::Image* logo = c.image(b, "AdvPicture", mm(5.3), mm(1.6), mm(25.7), mm(24.9));
    logo->setKeepAspect(true);
    logo->setCentered(true);
    const auto regle = [&](const char* nom, qreal g, qreal h, qreal ht) {
        rpt::Shape* s = c.forme(b, nom, mm(g), mm(h), 1, mm(ht));
        s->setShapeKind(rpt::Shape::VerticalLine);
        s->setPen(QPen(kBfGrisRegle, 1));
    };
    regle("LigneVerticalImg", 5.6, 1.9, 17.2);
    regle("LigneVerticalAdr", 115.9, 38.1, 29.9);
    c.libelle(b, "LblEntRaisoc", {}, mm(39.2), mm(1.9), mm(65.1), mm(5.3), police(11, true));
    const qreal activite[] = {6.1, 10.6, 15.1};
    const char* const activites[] = {"LblActiviteLig1", "LblActiviteLig2", "LblActiviteLig3"};
    for (int i = 0; i < 3; ++i)
        c.libelle(b, activites[i], {}, mm(39.2), mm(activite[i]), mm(i == 0 ? 65.1 : 64.0), mm(4.5),
                  police(8, false, true))
            ->setColor(kBfGrisActivite);
    struct Ligne {
        const char* nom;
        const char* texte;
        qreal g, h, l, ht;
        bool auto_ = false, souligne = false;
    };
    static const Ligne kEntreprise[] = {
        {"LblEntAdrLig2", "", 6.6, 21.2, 85.5, 4.2},
        {"LblEntAdrLig1", "", 6.6, 23.8, 85.5, 4.5},
        {"LblEntLieuDit", "", 6.6, 26.7, 19.1, 4.5, true},
        {"LblEntBP", "", 27.0, 27.0, 13.0, 4.5, true},
        {"LblEntCP", "", 6.6, 29.9, 13.0, 4.5},
        {"LblEntVille", "", 21.2, 29.9, 56.1, 4.5},
        {"LblStaticTel", "Téléphone :", 6.6, 42.1, 16.9, 4.5},
        {"LblEntTelFixe", "", 24.9, 42.1, 19.6, 4.5, true},
        {"LblStaticFax", "- Fax :", 46.0, 42.1, 9.3, 4.5},
        {"LblEntFax", "", 57.7, 42.1, 19.6, 4.5, true},
        {"LblStaticPort", "Portable :", 6.6, 46.0, 16.9, 4.5},
        {"LblEntPortable", "", 24.9, 46.0, 19.6, 4.5, true},
        {"LblStaticCourriel", "e-mail :", 6.6, 50.3, 16.9, 4.2},
        {"LblCourriel", "", 24.9, 50.3, 82.8, 4.5},
        {"LblStaticSiteWeb", "Site internet :", 6.3, 55.3, 16.9, 4.5, true},
        {"LblSiteWeb", "", 24.9, 54.5, 82.8, 4.5, false, true},
    };
    for (const Ligne& l : kEntreprise) {
        rpt::Label* e = c.libelle(b, l.nom, QString::fromUtf8(l.texte), mm(l.g), mm(l.h), mm(l.l), mm(l.ht),
                                  police(9, false, false, l.souligne));
        e->setColor(kBfGrisFonce);
        e->setAutoSize(l.auto_);
    }
    rpt::Label* titre = c.libelle(b, "LblFactDev", QStringLiteral("BON DE COMMANDE FOURNISSEUR"), mm(117.5),
                                  mm(1.9), mm(72.8), mm(17.2), police(17, true), Qt::AlignCenter);
    titre->setWordWrap(true);
    titre->setColor(QColor(0x51, 0x1D, 0x8D));
    titre->setBackground(Qt::white);
    static const Ligne kFournisseur[] = {
        {"LblAdr1", "FOU_ADR1", 119.3, 45.0, 75.7, 4.5},     {"LblAdr2", "FOU_ADR2", 119.3, 49.5, 75.7, 4.5},
        {"LblLieuDit", "FOU_LIEU_DIT", 119.3, 54.2, 75.7, 4.5}, {"LblBP", "FOU_BP", 119.3, 59.3, 75.7, 4.5},
        {"LblCP", "FOU_CP", 119.3, 64.0, 15.1, 4.5},         {"LblVille", "FOU_VILLE", 136.3, 64.0, 58.7, 4.5},
        {"LblPays", "FOU_PAYS", 94.5, 65.4, 17.5, 4.5},
    };
    c.donnee(b, "LblRaisoc", "FOU_RAISOC", mm(119.6), mm(38.9), mm(70.1), mm(5.3), police(11, true));
    for (const Ligne& l : kFournisseur)
        c.donnee(b, l.nom, l.texte, mm(l.g), mm(l.h), mm(l.l), mm(l.ht), police(9))->setColor(kBfGrisFonce);
    c.forme(b, "PdfShapeHeader", 0, mm(70.4), large, mm(6.1));
    struct Colonne {
        const char* legende;
        const char* texte;
        const char* valeur;
        const char* champ;
        qreal g, l;
    };
    static const Colonne kBandeau[] = {{"LblNumero", "Numéro", "QRDfNum", "DF_NUM", 4.0, 36.5},
                                       {"LblDate", "Date", "QrDfDate", "DF_DATE", 44.7, 22.2},
                                       {"LblCodeClient", "Code fournisseur", "QrCliCode", "FOU_CODE", 71.7, 31.5},
                                       {"LblNumClient", "N° Client fournisseur", "QrNumCliFou", "NUM_CLIENT",
                                        108.7, 37.8}};
    for (const Colonne& k : kBandeau)
        c.libelle(b, k.legende, QString::fromUtf8(k.texte), mm(k.g), mm(70.6), mm(k.l), mm(5.3), police(10, true),
                  Qt::AlignHCenter);
    c.forme(b, "QRPDFShape4", 0, mm(76.7), large, mm(6.1));
    for (const Colonne& k : kBandeau)
        c.donnee(b, k.valeur, k.champ, mm(k.g), mm(77.5), mm(k.l), mm(4.5), police(10), Qt::AlignHCenter,
                 QLatin1String(k.champ) == QLatin1String("DF_DATE") ? QStringLiteral("dd/mm/yyyy") : QString())
            ->setColor(kBfGrisFonce);
    c.libelle(b, "LblReference", QStringLiteral("Référence "), mm(1.6), mm(83.3), mm(21.4), mm(4.2), police(9, true))
        ->setColor(kBfGrisFonce);
    c.donnee(b, "QrDfRef", "DF_REF", mm(25.9), mm(83.3), mm(167.0), mm(4.2), police(9))->setColor(kBfGrisFonce);
    rpt::Label* commentaire = c.libelle(b, "LblCommentaire", QStringLiteral("Commentaire "), mm(1.6), mm(88.9),
                                        mm(22.8), mm(4.2), police(9, true));
    commentaire->setColor(kBfGrisFonce);
    c.riche(b, "EdTexteLibre", "DF_TEXTE_LIBRE", mm(25.9), mm(89.2), mm(167.0), mm(14.3))->setAutoStretch(true);

    // --- column header, repeated on every page
    bandeColonnes_ = QRFactDev->addBand(rpt::BandKind::ColumnHeader, QStringLiteral("QrGroupHeader"));
    bandeColonnes_->setHeight(mm(7.4));
    static const Colonne kColonnes[] = {{"LblArtCode", "Réf.", "ArtCode", "REF_FOURNISSEUR", 2.1, 16.9},
                                        {"LblDesignation", "Désignation", "EdDesignation", "ART_DESIGNATION", 22.5, 74.3},
                                        {"LblQte", "Qté", "ArtQte", "ART_QTE", 99.5, 16.4},
                                        {"LblUnite", "Unité", "ArtUnite", "ART_UNITE", 117.5, 21.4},
                                        {"LblPU", "Prix unit.", "ArtPU", "ART_PU", 140.5, 23.5},
                                        {"LblRemiseLig", "Remise", "QrRemise", "DF_MNT_REMISE", 159.8, 13.2},
                                        {"LblMontantNet", "Montant Net", "Df_Mnt_Lig_TTC", "DF_MNT_LIG_TTC", 174.1,
                                         19.3}};
    for (const Colonne& k : kColonnes)
        c.libelle(bandeColonnes_, k.legende, QString::fromUtf8(k.texte), mm(k.g), mm(0.8), mm(k.l), mm(5.0),
                  police(10, true), Qt::AlignHCenter);

    // --- one band per line
    bandeDetail_ = QRFactDev->addBand(rpt::BandKind::Detail, QStringLiteral("QRBandDetail"));
    bandeDetail_->setHeight(mm(6.9));
    rpt::Band* d = bandeDetail_;
    rpt::DataText* code =
        c.donnee(d, "ArtCode", "REF_FOURNISSEUR", mm(2.1), mm(0.8), mm(18.0), mm(4.5), police(9), Qt::AlignHCenter);
    code->setWordWrap(true);
    code->setAutoStretch(true);
    c.riche(d, "EdDesignation", "ART_DESIGNATION", mm(20.6), mm(0.8), mm(76.2), mm(4.5))->setAutoStretch(true);
    c.donnee(d, "ArtQte", "ART_QTE", mm(99.5), mm(0.8), mm(16.4), mm(4.5), police(9), Qt::AlignHCenter);
    c.donnee(d, "ArtUnite", "ART_UNITE", mm(117.5), mm(0.8), mm(21.4), mm(4.5), police(9), Qt::AlignHCenter);
    c.donnee(d, "ArtPU", "ART_PU", mm(142.6), mm(0.8), mm(23.5), mm(4.5), police(9), Qt::AlignRight);
    rpt::DataText* remise = c.donnee(d, "QrRemise", "DF_MNT_REMISE", mm(149.5), mm(0.8), mm(23.5), mm(4.5),
                                     police(9), Qt::AlignRight, kBfLigne);
    remise->setOnPrint(
        [this](QString& texte) { TexteRemiseLigneCourante(central_->Cds(QStringLiteral("CdsLigFact")), texte); });
    c.donnee(d, "Df_Mnt_Lig_TTC", "DF_MNT_LIG_TTC", mm(168.5), mm(0.8), mm(19.3), mm(4.5), police(9), Qt::AlignRight,
             kBfLigne);

    // --- summary: the delivery address and the totals
    bandeRecap_ = QRFactDev->addBand(rpt::BandKind::Summary, QStringLiteral("QrRecap"));
    rpt::Band* r = bandeRecap_;
    r->setHeight(mm(51.9));
    r->setKeepTogether(true);
    c.forme(r, "QRPDFShape7", mm(1.9), mm(0.3), mm(98.4), mm(8.2));
    c.libelle(r, "LblModalite", QStringLiteral("Adresse de livraison"), mm(2.4), mm(2.1), mm(96.6), mm(5.3),
              police(11, true), Qt::AlignHCenter);
    c.forme(r, "QrPdfDatePaiement", mm(1.9), mm(8.7), mm(97.9), mm(39.7));
    c.donnee(r, "QrBdCRaiSoc", "BDC_LIV_RAISOC", mm(3.2), mm(10.1), mm(95.0), mm(5.3), police(10, true));
    static const Ligne kLivraison[] = {
        {"QrBdcLivAdr1", "BDC_LIV_ADR1", 3.2, 16.9, 95.0, 4.0},
        {"QrBdcLivAdr2", "BDC_LIV_ADR2", 3.2, 21.4, 95.0, 4.0},
        {"QrBdcLivLieuDit", "BDC_LIV_LIEU_DIT", 3.2, 26.2, 95.0, 4.0, true},
        {"QrBdcLivBP", "BDC_LIV_BP", 3.2, 29.9, 95.0, 4.0, true},
        {"QrBdcLivCP", "BDC_LIV_CP", 3.2, 36.0, 15.1, 4.0},
        {"QrBdcLivVille", "BDC_LIV_VILLE", 3.2, 36.0, 78.1, 4.0},
        {"QrBdcLivPays", "BDC_LIV_PAYS", 3.2, 41.0, 44.5, 4.0},
    };
    for (const Ligne& l : kLivraison) {
        rpt::DataText* e = c.donnee(r, l.nom, l.texte, mm(l.g), mm(l.h), mm(l.l), mm(l.ht), police(9));
        e->setColor(kBfGrisFonce);
        e->setAutoSize(l.auto_);
    }
    c.forme(r, "QRPDFShape8", mm(121.2), mm(0.3), mm(73.0), mm(8.2));
    c.libelle(r, "LblRecap", QStringLiteral("Récapitulatif"), mm(122.8), mm(2.1), mm(70.1), mm(5.3),
              police(11, true), Qt::AlignHCenter);
    struct Rang {
        const char* forme;
        const char* legende;
        const char* texte;
        const char* valeur;
        qreal haut, hautTexte;
        bool gras;
    };
    static const Rang kRangs[] = {{"QrPdfTotalBrut", "LblMontantTTC", "Total", "MontantTTC", 8.7, 9.5, true},
                                  {"QrPdfRemise", "LblRemise", "Remise", "Remise", 15.1, 15.9, false},
                                  {"QrPdfMontantBrut", "LblTotalBrut", "Net à payer", "MontantBrut", 21.7, 22.5, true}};
    for (const Rang& k : kRangs) {
        c.forme(r, k.forme, mm(121.2), mm(k.haut), mm(73.0), mm(6.6));
        const QFont f = police(k.gras ? 11 : 10, k.gras);
        c.libelle(r, k.legende, QString::fromUtf8(k.texte), mm(122.8), mm(k.hautTexte), mm(40.0), mm(5.3), f)
            ->setColor(kBfGrisFonce);
        c.libelle(r, k.valeur, {}, mm(164.3), mm(k.hautTexte), mm(28.6), mm(5.3), f, Qt::AlignRight)
            ->setColor(kBfGrisFonce);
    }

    // --- page footer
    bandePied_ = QRFactDev->addBand(rpt::BandKind::PageFooter, QStringLiteral("QRBand1"));
    rpt::Band* p = bandePied_;
    p->setHeight(mm(6.9));
    const QFont petite = police(6), petiteItalique = police(6, false, true);
    c.libelle(p, "QRLabel1", QStringLiteral("Edité le"), mm(2.1), mm(1.6), mm(7.1), mm(4.2), petiteItalique)
        ->setAutoSize(true);
    auto* date = new rpt::SysData(p, QStringLiteral("QRSysData1"), rpt::SysDataKind::Date);
    date->setFont(petiteItalique);
    date->setGeometry(mm(14.6), mm(1.6), mm(20), mm(4.2));
    c.nommer(date);
    c.libelle(p, "QRLabel13", QStringLiteral("SIRET"), mm(78.6), mm(1.6), mm(5.8), mm(4.2), petite)->setAutoSize(true);
    c.donnee(p, "QRDBText2", "ENT_SIRET", mm(88.4), mm(1.6), mm(29.1), mm(4.2), petite);
    c.libelle(p, "QRLabel14", QStringLiteral("- NAF"), mm(118.5), mm(1.6), mm(5.6), mm(4.2), petite)->setAutoSize(true);
    c.donnee(p, "QRDBText3", "ENT_NAF", mm(128.6), mm(1.6), mm(15.6), mm(4.2), petite);
    c.libelle(p, "LblPage", QStringLiteral("Page n°"), mm(175.2), mm(1.6), mm(7.4), mm(3.7), petite)->setAutoSize(true);
    auto* numero = new rpt::SysData(p, QStringLiteral("LblPageNumber"), rpt::SysDataKind::PageNumber);
    numero->setFont(petite);
    numero->setAlignment(Qt::AlignRight);
    numero->setGeometry(mm(182.2), mm(1.6), mm(5.2), mm(3.7));
    c.nommer(numero);
    // "/ N": the engine's own page total, on the preview, on paper and in a PDF alike
    auto* total = new rpt::SysData(p, QStringLiteral("LblPageSur"), rpt::SysDataKind::PageCount, QStringLiteral("/ "));
    total->setFont(petite);
    total->setGeometry(mm(188.4), mm(1.6), mm(8), mm(3.7));
    c.nommer(total);
}

// ---------------------------------------------------------------------------------------------
// The fill

void TFrmEBdCFournisseur::QRFactDevBeforePrint() {
    CadreEdition& c = cadre_;
    FBasEntete = 0;
    int haut = int(mm(38.9));
    // 4. the header's values and the company's footer values
    for (const char* nom : {"QRDfNum", "QrDfDate", "QrCliCode", "QrNumCliFou", "QrDfRef", "LblRaisoc", "LblAdr1",
                            "LblAdr2", "LblLieuDit", "LblBP", "LblCP", "LblVille", "LblPays"})
        if (rpt::DataText* t = c.D(nom))
            t->setSource(sourceEntete_.get());
    if (rpt::RichText* t = c.R("EdTexteLibre"))
        t->bind(sourceEntete_.get(), QStringLiteral("DF_TEXTE_LIBRE"));
    for (const char* nom : {"QrBdCRaiSoc", "QrBdcLivAdr1", "QrBdcLivAdr2", "QrBdcLivLieuDit", "QrBdcLivBP",
                            "QrBdcLivCP", "QrBdcLivVille", "QrBdcLivPays"})
        if (rpt::DataText* t = c.D(nom))
            t->setSource(sourceLivraison_.get());
    for (const char* nom : {"QRDBText2", "QRDBText3"})
        if (rpt::DataText* t = c.D(nom))
            t->setSource(sourceEntreprise_.get());

    // 5. colours
    const QColor fond = rpt::fromTColor(FCouleurDocument);
    FCouleurTexte = FNoirEtBlanc ? TColor(0) : CouleurTexteSurFond(FCouleurDocument);
    const QColor texte = rpt::fromTColor(FCouleurTexte);
    if (rpt::Label* t = c.L("LblFactDev"))
        t->setColor(FNoirEtBlanc ? QColor(Qt::black)
                                 : rpt::fromTColor(CouleurTitreSurFond(FCouleurDocument, 0xFFFFFFu)));
    for (const char* nom : {"LblNumero", "LblDate", "LblCodeClient", "LblNumClient", "LblArtCode", "LblDesignation",
                            "LblQte", "LblUnite", "LblPU", "LblRemiseLig", "LblMontantNet", "LblModalite",
                            "LblRecap"})
        if (rpt::Label* l = c.L(nom)) {
            l->setColor(texte);
            l->setBackground(fond);
        }
    if (bandeColonnes_)
        bandeColonnes_->setBackground(fond);
    for (const char* nom : {"QRPDFShape7", "QRPDFShape8", "PdfShapeHeader"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(fond);
    const QColor valeurs = FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(kBfGrisLigne);
    if (rpt::Shape* s = c.S("QRPDFShape4"))
        s->setBrush(valeurs);
    for (const char* nom : {"QRDfNum", "QrDfDate", "QrCliCode", "QrNumCliFou"})
        if (rpt::Label* l = c.L(nom))
            l->setBackground(valeurs);

    // 6. the company's rows as they stand now
    for (const char* q : {"QrEntreprise", "QrPrefixe2"}) {
        TSQuery& r = central_->Requete(QString::fromLatin1(q));
        r.Close();
        r.Open();
    }
    remplirEntreprise();
    remplirFournisseur(haut);
    remplirBandeau(haut);
    remplirColonnes();
    remplirRecapitulatif();
}

void TFrmEBdCFournisseur::remplirEntreprise() {
    CadreEdition& c = cadre_;
    ChargerLogo(c, QString());
    FNbLignesEntete = NbLignesEnteteFact();
    TSQuery& ent = central_->Requete(QStringLiteral("QrEntreprise"));
    TSQuery& prefixe = central_->Requete(QStringLiteral("QrPrefixe2"));
    bool compact = true;
    for (const char* k : {"ENT_ADR1", "ENT_ADR2", "ENT_LIEU_DIT", "ENT_BP", "ENT_CP", "ENT_VILLE", "ENT_TEL",
                          "ENT_PORTABLE", "ENT_MAIL", "ENT_WEB"})
        compact = compact && !bfVide(bfTexte(ent, k));
    const QString raisoc = RaisonSocialeEI(bfTexte(ent, "ENT_RAISOC"));
    const QString lignes[3] = {bfTexte(prefixe, "ENTETE_FACT_LIG1"), bfTexte(prefixe, "ENTETE_FACT_LIG2"),
                               bfTexte(prefixe, "ENTETE_FACT_LIG3")};
    rpt::Shape* regle = c.S("LigneVerticalImg");
    rpt::Label* nom = c.L("LblEntRaisoc");
    if (rpt::Image* logo = c.I("AdvPicture")) {
        logo->setLeft(40);
        logo->setTop(10);
        if (regle) {
            regle->setTop(5);
            regle->setLeft(30);
            regle->setHeight(logo->height() + 10);
        }
        const int gauche = int(logo->left() + logo->width() + 20);
        const int hautNom = HautRaisonSocialeAvecLogo(int(logo->top()), int(logo->height()), FNbLignesEntete);
        nom->setTop(hautNom);
        nom->setLeft(gauche);
        nom->setText(raisoc);
        AjusterTailleRaisonSociale(c, raisoc, 0);
        AfficherLignesActivite(c, lignes, hautNom, gauche, 16);
        AfficherBlocEntreprise(int(logo->top() + logo->height() + 26), compact);
        return;
    }
    if (regle) {
        regle->setTop(5);
        regle->setLeft(30);
    }
    nom->setLeft(40);
    nom->setTop(7);
    nom->setText(raisoc);
    AjusterTailleRaisonSociale(c, raisoc, 4);
    const int bas = AfficherLignesActivite(c, lignes, 7, 40, 16);
    if (regle)
        regle->setHeight(bas + 7);
    AfficherBlocEntreprise(bas + 14, compact);
}

void TFrmEBdCFournisseur::AfficherBlocEntreprise(int top, bool compact) {
    CadreEdition& c = cadre_;
    TSQuery& ent = central_->Requete(QStringLiteral("QrEntreprise"));
    auto t = [&ent](const char* k) { return bfTexte(ent, k); };
    const int m = 33;
    int a = top;
    // a value shown at (left, top), or the label and its caption removed when it is empty
    auto placer = [&](const char* nom, const QString& valeur, bool present, int gauche, int haut) -> rpt::Label* {
        rpt::Label* l = c.L(nom);
        if (!l)
            return nullptr;
        if (!present) {
            l->remove();
            return nullptr;
        }
        l->setText(valeur);
        l->setLeft(gauche);
        l->setTop(haut);
        return l;
    };
    for (const auto& [nom, k] : {std::pair{"LblEntAdrLig1", "ENT_ADR1"}, std::pair{"LblEntAdrLig2", "ENT_ADR2"}})
        if (placer(nom, t(k), !bfVide(t(k)), m, a))
            a += 14;
    if (rpt::Label* lieu = placer("LblEntLieuDit", t("ENT_LIEU_DIT"), !bfVide(t("ENT_LIEU_DIT")), m, a)) {
        if (compact) {
            placer("LblEntBP", QStringLiteral(" - ") + t("ENT_BP"), !bfVide(t("ENT_BP")),
                   int(lieu->left() + lieu->width() + 3), a);
        }
        a += 14;
    }
    if (!compact && placer("LblEntBP", t("ENT_BP"), !bfVide(t("ENT_BP")), m, a))
        a += 14;
    rpt::Label* cp = placer("LblEntCP", t("ENT_CP"), !bfVide(t("ENT_CP")), m, a);
    if (cp)
        a += 14;
    if (cp)
        placer("LblEntVille", t("ENT_VILLE"), !bfVide(t("ENT_VILLE")), int(cp->left() + cp->width() + 3),
               int(cp->top()));
    else
        placer("LblEntVille", t("ENT_VILLE"), !bfVide(t("ENT_VILLE")), m, a);
    a += 7;
    const auto numero = [&](const char* prefixe, const char* n) { return t(prefixe) + t(n); };
    const bool tel = !bfVide(t("ENT_TEL")), fax = !t("ENT_FAX").isEmpty();
    if (tel) {
        rpt::Label* legende = placer("LblStaticTel", QStringLiteral("Téléphone  "), true, m, a);
        rpt::Label* valeur = placer("LblEntTelFixe", numero("ENT_PREF_TEL", "ENT_TEL"), true,
                                    int(legende->left() + legende->width() + 3), a);
        if (fax) {
            rpt::Label* lf =
                placer("LblStaticFax", QStringLiteral(" - Fax : "), true, int(valeur->left() + valeur->width() + 3), a);
            lf->setWidth(38);
            placer("LblEntFax", numero("ENT_PREF_FAX", "ENT_FAX"), true, int(lf->left()) + 38 + 3, a);
        } else {
            c.supprimer({"LblStaticFax", "LblEntFax"});
        }
        a += 14;
    } else {
        c.supprimer({"LblStaticTel", "LblEntTelFixe"});
        if (fax) {
            placer("LblStaticFax", QStringLiteral("Fax "), true, m, a)->setWidth(64);
            placer("LblEntFax", numero("ENT_PREF_FAX", "ENT_FAX"), true, m + 64 + 3, a);
            a += 14;
        } else {
            c.supprimer({"LblStaticFax", "LblEntFax"});
        }
    }
    const struct {
        const char *legende, *texte, *valeur, *prefixe, *colonne;
        bool tailleFixe;
    } kContacts[] = {{"LblStaticPort", "Portable  ", "LblEntPortable", "ENT_PREF_PORT", "ENT_PORTABLE", true},
                     {"LblStaticCourriel", "Courriel ", "LblCourriel", nullptr, "ENT_MAIL", true},
                     {"LblStaticSiteWeb", "Internet ", "LblSiteWeb", nullptr, "ENT_WEB", false}};
    for (const auto& k : kContacts) {
        const QString v = t(k.colonne);
        const bool present = k.tailleFixe ? !v.isEmpty() : !bfVide(v);
        if (!present) {
            c.supprimer({k.legende, k.valeur});
            continue;
        }
        rpt::Label* legende = placer(k.legende, QString::fromUtf8(k.texte), true, m, a);
        if (k.tailleFixe)
            legende->setWidth(64);
        const int gauche = k.tailleFixe ? m + 64 + 3 : int(legende->left() + legende->width() + 3);
        placer(k.valeur, k.prefixe ? t(k.prefixe) + v : v, true, gauche, a);
        a += 14;
    }
    FBasEntete = a + 14;
}

void TFrmEBdCFournisseur::remplirFournisseur(int& haut) {
    CadreEdition& c = cadre_;
    rpt::Shape* regle = c.S("LigneVerticalAdr");
    if (regle) {
        regle->setLeft(436);
        regle->setTop(haut - 10);
    }
    haut += 20;
    for (const auto& [nom, k] : {std::pair{"LblAdr1", "FOU_ADR1"}, std::pair{"LblAdr2", "FOU_ADR2"},
                                 std::pair{"LblLieuDit", "FOU_LIEU_DIT"}, std::pair{"LblBP", "FOU_BP"}})
        if (rpt::Label* l = c.L(nom); l && !bfVide(champ(k))) {
            l->setTop(haut);
            l->setLeft(457);
            haut += 14;
        }
    if (rpt::Label* l = c.L("LblCP")) {
        l->setTop(haut);
        l->setLeft(457);
    }
    if (rpt::Label* l = c.L("LblVille"))
        l->setTop(haut);
    haut += 14;
    if (rpt::Label* l = c.L("LblPays"); l && !bfVide(champ("FOU_PAYS"))) {
        l->setLeft(457);
        l->setTop(haut);
        haut += 14;
    }
    if (regle)
        regle->setHeight(haut - regle->top());
}

void TFrmEBdCFournisseur::remplirBandeau(int haut) {
    CadreEdition& c = cadre_;
    const int h = std::max({267, haut, FBasEntete});
    rpt::Shape* legendes = c.S("PdfShapeHeader");
    legendes->setTop(h);
    for (const char* nom : {"LblNumero", "LblDate", "LblCodeClient", "LblNumClient"})
        c.L(nom)->setTop(h + 3);
    rpt::Shape* valeurs = c.S("QRPDFShape4");
    valeurs->setTop(legendes->top() + legendes->height());
    for (const char* nom : {"QRDfNum", "QrDfDate", "QrCliCode", "QrNumCliFou"})
        c.L(nom)->setTop(valeurs->top() + 3);
    const int basValeurs = int(valeurs->top() + valeurs->height());
    rpt::Label* reference = c.L("LblReference");
    reference->setLeft(33);
    reference->setWidth(80);
    reference->setTop(basValeurs + 14);
    rpt::Label* ref = c.L("QrDfRef");
    ref->setTop(reference->top());
    ref->setLeft(reference->left() + reference->width() + 6);
    rpt::Label* commentaire = c.L("LblCommentaire");
    rpt::RichText* texte = c.R("EdTexteLibre");
    const QString libre = champ("DF_TEXTE_LIBRE");
    if (commentaire && texte && !TexteRicheVide(libre)) {
        commentaire->setLeft(33);
        commentaire->setWidth(80);
        commentaire->setTop(ref->top() + 20);
        texte->setTop(commentaire->top());
        texte->setLeft(commentaire->left() + commentaire->width() + 6);
        bandeEntete_->setHeight(std::max<qreal>(texte->top() + texte->height() + 14, 397));
    } else {
        c.supprimer({"LblCommentaire", "EdTexteLibre"});
        bandeEntete_->setHeight(std::max<qreal>(ref->top() + ref->height() + 14, 340));
    }
}

void TFrmEBdCFournisseur::remplirColonnes() {
    CadreEdition& c = cadre_;
    const QString dfNum = champ("DF_NUM");
    FRemiseLigne = bfSonde(*central_, "QrRechRemCF", dfNum);
    const bool unites = bfSonde(*central_, "QrRechUniteCF", dfNum);
    if (rpt::Label* l = c.L("LblArtCode")) {
        l->setText(QStringLiteral("Référence"));
        l->setLeft(6);
        l->setWidth(144);
    }
    if (rpt::Label* l = c.L("ArtCode")) {
        l->setLeft(0);
        l->setWidth(150);
    }
    struct Disposition {
        int designation;
        int unite[2], quantite[2], prix[2], remise[2], net[2]; // {0, 0}: the column goes
    };
    static const Disposition kDispositions[4] = {
        {229, {384, 60}, {444, 80}, {524, 70}, {594, 64}, {658, 70}},
        {262, {0, 0}, {417, 80}, {497, 70}, {567, 80}, {647, 70}},
        {285, {420, 60}, {480, 80}, {560, 70}, {0, 0}, {650, 70}},
        {326, {0, 0}, {480, 80}, {560, 70}, {0, 0}, {650, 70}},
    };
    const Disposition& d = kDispositions[(FRemiseLigne ? 0 : 2) + (unites ? 0 : 1)];
    for (const char* nom : {"LblDesignation", "EdDesignation"})
        if (rpt::Element* e = c.Controle(QString::fromLatin1(nom))) {
            e->setLeft(155);
            e->setWidth(d.designation);
        }
    const struct {
        const char *legende, *valeur;
        const int* place;
    } kColonnes[] = {{"LblUnite", "ArtUnite", d.unite},
                     {"LblQte", "ArtQte", d.quantite},
                     {"LblPU", "ArtPU", d.prix},
                     {"LblRemiseLig", "QrRemise", d.remise},
                     {"LblMontantNet", "Df_Mnt_Lig_TTC", d.net}};
    for (const auto& k : kColonnes) {
        if (k.place[1] == 0) {
            c.supprimer({k.legende, k.valeur});
            continue;
        }
        for (const char* nom : {k.legende, k.valeur})
            if (rpt::Element* e = c.Controle(QString::fromLatin1(nom))) {
                e->setLeft(k.place[0]);
                e->setWidth(k.place[1]);
            }
        AjusterPoliceLargeur(c.L(k.legende), 7);
    }
}

void TFrmEBdCFournisseur::remplirRecapitulatif() {
    CadreEdition& c = cadre_;
    // 19. the frames and rows
    const QColor gris = FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(kBfGrisLigne);
    for (const char* nom : {"QrPdfDatePaiement", "QrPdfTotalBrut", "QrPdfMontantBrut"})
        if (rpt::Shape* s = c.S(nom))
            s->setBrush(gris);
    if (rpt::Shape* s = c.S("QrPdfRemise"))
        s->setBrush(Qt::white);
    for (const char* nom : {"QrBdCRaiSoc", "QrBdcLivAdr1", "QrBdcLivAdr2", "QrBdcLivLieuDit", "QrBdcLivBP",
                            "QrBdcLivCP", "QrBdcLivVille", "QrBdcLivPays", "LblMontantTTC", "MontantTTC",
                            "LblTotalBrut", "MontantBrut"})
        if (rpt::Label* l = c.L(nom))
            l->setBackground(gris);
    for (const char* nom : {"LblRemise", "Remise"})
        if (rpt::Label* l = c.L(nom))
            l->setBackground(Qt::white);

    // 20-21. the order's own total and its global discount, one amount for the row and the net
    const QString dfNum = champ("DF_NUM"), dfType = champ("DF_TYPE");
    const double total = central_->Calcul_Montant_HT_BdC(dfNum, dfType);
    if (rpt::Label* l = c.L("MontantTTC"))
        l->setText(core::formatFloat(kBfMontant, total));
    const double valeur = bfReel(*entete_, "DF_REMISE");
    const QString type = champ("DF_TYPE_REMISE");
    const bool connue = type == QLatin1String("M") || type == QLatin1String("P");
    FMontantRemise = 0;
    FMontantNet = total;
    if (valeur > 0 && connue) {
        FMontantRemise = central_->CalculMontantRemise(total, type, QStringLiteral("F"), QStringLiteral("F"), 0, 0,
                                                       0, valeur);
        FMontantNet = arrondi(total - FMontantRemise, 2);
        if (rpt::Label* l = c.L("LblRemise"))
            l->setText(type == QLatin1String("M")
                           ? QStringLiteral("Remise ")
                           : QStringLiteral(" Remise : ") + core::formatFloat(QStringLiteral("#0.00 %"), valeur));
        if (rpt::Label* l = c.L("Remise"))
            l->setText(core::formatFloat(kBfMontant, -FMontantRemise));
        if (rpt::Label* l = c.L("MontantBrut"))
            l->setText(core::formatFloat(kBfMontant, FMontantNet));
    } else {
        // no discount, or one of a type the order cannot carry: no row, nothing subtracted
        c.supprimer({"QrPdfRemise", "LblRemise", "Remise", "QrPdfMontantBrut", "LblTotalBrut", "MontantBrut"});
    }

    // 22-23. the delivery address
    bool compact = true;
    for (const char* k : {"BDC_LIV_RAISOC", "BDC_LIV_ADR1", "BDC_LIV_ADR2", "BDC_LIV_LIEU_DIT", "BDC_LIV_BP",
                          "BDC_LIV_CP", "BDC_LIV_VILLE"})
        compact = compact && !bfVide(bfTexte(*livraison_, k));
    AfficherAdresseLivraison(64, compact);
    const rpt::Label* titre = c.L("LblModalite");
    const rpt::Shape* cadre = c.S("QrPdfDatePaiement");
    bandeRecap_->setHeight(titre->height() + cadre->height() + 26);
}

void TFrmEBdCFournisseur::AfficherAdresseLivraison(int top, bool compact) {
    CadreEdition& c = cadre_;
    auto v = [this](const char* k) { return bfTexte(*livraison_, k); };
    auto placer = [&](const char* nom, const char* k, int haut) -> rpt::Label* {
        rpt::Label* l = c.L(nom);
        if (!l)
            return nullptr;
        if (bfVide(v(k))) {
            l->remove();
            return nullptr;
        }
        l->setTop(haut);
        return l;
    };
    int a = top;
    if (placer("QrBdcLivAdr1", "BDC_LIV_ADR1", a))
        a += 14;
    if (placer("QrBdcLivAdr2", "BDC_LIV_ADR2", a))
        a += 14;
    if (rpt::Label* lieu = placer("QrBdcLivLieuDit", "BDC_LIV_LIEU_DIT", a)) {
        if (compact) {
            if (rpt::DataText* bp = c.D("QrBdcLivBP")) {
                if (bfVide(v("BDC_LIV_BP"))) {
                    bp->remove();
                } else {
                    bp->setTop(a);
                    // the lieu-dit's own text, which a data text knows only when it prints
                    bp->setLeft(lieu->left() + lieu->textSize(v("BDC_LIV_LIEU_DIT")).width() + 3);
                    bp->setOnPrint([](QString& texte) { texte = QStringLiteral(" - ") + texte; });
                }
            }
        }
        a += 14;
    }
    if (!compact && placer("QrBdcLivBP", "BDC_LIV_BP", a))
        a += 14;
    rpt::Label* cp = placer("QrBdcLivCP", "BDC_LIV_CP", a);
    if (cp)
        a += 14;
    if (rpt::Label* ville = placer("QrBdcLivVille", "BDC_LIV_VILLE", a)) {
        if (cp) {
            ville->setTop(cp->top());
            ville->setLeft(cp->left() + cp->width() + 3);
        } else {
            ville->setLeft(33);
        }
    }
    a += 14;
    placer("QrBdcLivPays", "BDC_LIV_PAYS", a);
    if (rpt::Shape* cadre = c.S("QrPdfDatePaiement"))
        cadre->setHeight(a - cadre->top() + 14);
}
