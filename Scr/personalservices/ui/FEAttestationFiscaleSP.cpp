#include "personalservices/ui/FEAttestationFiscaleSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "personalservices/core/MAttestationFiscaleSP.h"
#include "platform/os/Clock.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportFonts.h"
#include "printing/core/MiseEnPageDocument.h"
#include "printing/ui/FEFactureImages.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"

#include <QFileInfo>

namespace {

constexpr TColor kTexte = 0x1A1A1A;
constexpr TColor kTrait = 0x737373;
constexpr TColor kActivite = 0x262626;
const QString kPictureMontantAnnuel = QStringLiteral("# ##0 €;-# ##0 €;- €");
const QString kPictureDuree = QStringLiteral("### ##0.00;### ##0.00;0.00");
const QString kPictureEuros = QStringLiteral("### ##0.00 €;### ##0.00 €;0.00 €");
const QString kPictureTotal = QStringLiteral("### ### ##0.00 €;-### ### ##0.00 €;0.00 €");
// The left of the organism's address block: the vertical rule's (30) + 3.
constexpr int kGaucheAdresse = 33;
constexpr int kLargeurLegende = 105;

QFont efPolice(qreal points, bool gras = false, bool italique = false, bool souligne = false) {
    return rpt::reportFont(QStringLiteral("Tahoma"), points, gras, italique, souligne);
}

rpt::Label* efLibelle(rpt::Band* b, const QString& nom, const QString& texte, qreal g, qreal h, qreal l,
                      qreal ht, const QFont& f, Qt::Alignment a = Qt::AlignLeft) {
    auto* e = new rpt::Label(b, nom, texte);
    e->setFont(f);
    e->setColor(rpt::fromTColor(kTexte));
    e->setAlignment(a | Qt::AlignVCenter);
    e->setGeometry(g, h, l, ht);
    return e;
}

rpt::DataText* efDonnee(rpt::Band* b, const QString& nom, const QString& champ, qreal g, qreal h, qreal l,
                        qreal ht, const QFont& f, Qt::Alignment a = Qt::AlignLeft,
                        const QString& image = {}) {
    auto* e = new rpt::DataText(b, nom, champ, image);
    e->setFont(f);
    e->setColor(rpt::fromTColor(kTexte));
    e->setAlignment(a | Qt::AlignVCenter);
    e->setGeometry(g, h, l, ht);
    return e;
}

rpt::Shape* efTrait(rpt::Band* b, const QString& nom, qreal g, qreal h, qreal ht) {
    auto* s = new rpt::Shape(b, nom);
    s->setGeometry(g, h, 1, ht);
    s->setPen(Qt::NoPen);
    s->setBrush(rpt::fromTColor(kTrait));
    return s;
}

QString efDate(const QVariant& v) {
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The organism's address and contact lines: a caption (may be none) and its value.
struct LigneEntreprise {
    const char* legende; // null: the value alone, at the block's left
    const char* valeur;
};
const LigneEntreprise kLignesEntreprise[] = {
    {nullptr, "QrEntAdr1"},        {nullptr, "QrEntAdr2"},    {nullptr, "QrEntLieuDit"},
    {nullptr, "QrEntBP"},          {nullptr, "QrEntCP"},      {nullptr, "QrEntVille"},
    {"LblTel", "QrEntTel"},        {"LblFax", "QrEntFax"},    {"LblPortable", "QrEntPortable"},
    {"LblMail", "QrEntMail"},      {"LblWeb", "QrEntWeb"},    {"LblNumDecl", "QrNumDecl"},
    {"LblDateDecl", "QrDateDecl"}, {"LblNumAgr", "QrNumAgr"}, {"LblDateAgr", "QrDateAgr"},
};

} // namespace

TFrmEAttestationFiscaleSP::TFrmEAttestationFiscaleSP(QObject* owner, bool noirEtBlanc, const QString& annee)
    : TFrmEAttestationFiscaleSP(owner, noirEtBlanc, annee, false) {}

TFrmEAttestationFiscaleSPPDF::TFrmEAttestationFiscaleSPPDF(QObject* owner, bool noirEtBlanc,
                                                           const QString& annee)
    : TFrmEAttestationFiscaleSP(owner, noirEtBlanc, annee, true) {}

TFrmEAttestationFiscaleSP::TFrmEAttestationFiscaleSP(QObject* owner, bool noirEtBlanc, const QString& annee,
                                                     bool pdf)
    : QObject(owner), FNoirEtBlanc(noirEtBlanc), FAnnee(annee),
      lignes_(TMdAttestationFiscaleSP::Attestations()) {
    setObjectName(pdf ? QStringLiteral("FrmEAttestationFiscaleSPPDF")
                      : QStringLiteral("FrmEAttestationFiscaleSP"));
    QRFactDev = new rpt::Report(this);
    QRFactDev->setObjectName(QStringLiteral("QRFactDev"));
    QRFactDev->setTitle(QStringLiteral("Attestations fiscales"));
    QRFactDev->setPageSize(QPageSize(QPageSize::A4));
    QRFactDev->setOrientation(QPageLayout::Portrait);
    QRFactDev->setMargins(QMarginsF(8, 5, 8, 5));
    QRFactDev->setPrintIfEmpty(false);
    source_ = std::make_unique<rpt::DataSetRowSource>(lignes_);
    QRFactDev->setRowSource(source_.get());
    Concevoir(pdf);
    QRFactDev->setBeforePrint([this](rpt::Report&) { Remplir(); });
}

TFrmEAttestationFiscaleSP::~TFrmEAttestationFiscaleSP() = default;

rpt::Element* TFrmEAttestationFiscaleSP::Controle(const QString& nom) const {
    return QRFactDev->element(nom);
}

void TFrmEAttestationFiscaleSP::Concevoir(bool pdf) {
    // --- the client's header: the organism, the client, the title, the text and the amounts
    rpt::Band* g1 = QRFactDev->addBand(rpt::BandKind::GroupHeader, QStringLiteral("QRGroup1"));
    g1->setHeight(580);
    g1->setBackground(Qt::white);
    g1->setGroupKeyField(QStringLiteral("CLI_CODE"));
    g1->setForceNewPage(true);
    auto* logo = new rpt::Image(g1, QStringLiteral("AdvPicture"));
    logo->setGeometry(40, 10, 150, 60);
    logo->setKeepAspect(true);
    efTrait(g1, QStringLiteral("LigneVerticalImg"), 30, 5, 70);
    rpt::Label* raisoc =
        efLibelle(g1, QStringLiteral("LblEntRaisoc"), {}, 40, 7, 400, 20, efPolice(11, true));
    raisoc->setColor(Qt::black);
    for (int i = 1; i <= 3; ++i)
        efLibelle(g1, QStringLiteral("LblActiviteLig%1").arg(i), {}, 40, 7, 400, 15, efPolice(9, false, true))
            ->setColor(rpt::fromTColor(kActivite));
    for (const LigneEntreprise& l : kLignesEntreprise) {
        const bool contact = l.legende != nullptr;
        const QFont f = efPolice(contact ? 8 : 9);
        if (contact)
            efLibelle(g1, QString::fromLatin1(l.legende), {}, kGaucheAdresse, 0, kLargeurLegende, 14, f);
        efLibelle(g1, QString::fromLatin1(l.valeur), {}, kGaucheAdresse, 0, 316, 14,
                  QString::fromLatin1(l.valeur) == QLatin1String("QrEntWeb") ? efPolice(8, false, false, true)
                                                                             : f);
    }
    efLibelle(g1, QStringLiteral("QrLblVilleLe"), {}, 465, 6, 260, 16, efPolice(9));
    auto* embleme = new rpt::Image(g1, QStringLiteral("QRGrImage1"));
    embleme->setGeometry(596, 29, 120, 101);
    embleme->setKeepAspect(true);
    embleme->setCentered(true);
    embleme->setImage(ImageServicesPersonne());
    efTrait(g1, QStringLiteral("LigneVerticalAdr"), 444, 137, 120);
    const QFont client = efPolice(10);
    efLibelle(g1, QStringLiteral("LblCivilite"), {}, 457, 147, 35, 17, efPolice(10, true))
        ->setColor(Qt::black);
    efDonnee(g1, QStringLiteral("LblRaisoc"), QStringLiteral("CLI_RAISOC"), 494, 147, 270, 17,
             efPolice(10, true))
        ->setColor(Qt::black);
    efDonnee(g1, QStringLiteral("LblAdr1"), QStringLiteral("CLI_ADR1"), 457, 170, 300, 17, client);
    efDonnee(g1, QStringLiteral("LblAdr2"), QStringLiteral("CLI_ADR2"), 457, 187, 300, 17, client);
    efDonnee(g1, QStringLiteral("LblLieuDit"), QStringLiteral("CLI_LIEU_DIT"), 457, 205, 300, 17, client);
    efDonnee(g1, QStringLiteral("LblBP"), QStringLiteral("CLI_BP"), 457, 224, 300, 17, client);
    efDonnee(g1, QStringLiteral("LblCP"), QStringLiteral("CLI_CP"), 457, 242, 60, 17, client);
    efDonnee(g1, QStringLiteral("LblVille"), QStringLiteral("CLI_VILLE"), 520, 242, 240, 17, client);
    // the country under the town, inside the client's block
    efDonnee(g1, QStringLiteral("LblPays"), QStringLiteral("CLI_PAYS"), 457, 260, 300, 16, efPolice(9));
    auto* cadre = new rpt::Shape(g1, QStringLiteral("QRShape1"));
    cadre->setGeometry(5, 341, 725, 32);
    cadre->setPen(QPen(rpt::fromTColor(kTrait), 1));
    efLibelle(g1, QStringLiteral("QRLabel1"),
              QStringLiteral("ATTESTATION FISCALE SERVICES A LA PERSONNE ANNEE : "), 35, 345, 560, 24,
              efPolice(14));
    efLibelle(g1, QStringLiteral("QrAnnee"), {}, 604, 345, 100, 24, efPolice(14))->setColor(Qt::black);
    rpt::DataText* texte = efDonnee(g1, QStringLiteral("QrMemoAttestation"), QStringLiteral("TEXTE"), 5, 379,
                                    724, 60, efPolice(9));
    texte->setWordWrap(true);
    texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Both outputs carry the cash notice's mark: cash never gives right to the tax credit.
    efLibelle(g1, QStringLiteral("QRLabel2"),
              QStringLiteral(
                  "Montant total des interventions effectivement acquittées ouvrant droit à réduction ou "
                  "crédit d'impôt **"),
              5, 452, 570, 16, efPolice(9));
    efDonnee(g1, QStringLiteral("QRDBText1"), QStringLiteral("MNT_CESU"), 582, 452, 91, 16, efPolice(9, true),
             Qt::AlignRight, kPictureMontantAnnuel);
    efLibelle(
        g1, QStringLiteral("QRLabel3"),
        QStringLiteral("Montant total réglé avec des CESU (Chèques Emploi Service Universels) préfinancés"),
        5, 472, 570, 16, efPolice(9));
    efDonnee(g1, QStringLiteral("QRDBText2"), QStringLiteral("MNT_CESU_P"), 582, 472, 91, 16,
             efPolice(9, true), Qt::AlignRight, kPictureMontantAnnuel);
    auto* notes = new rpt::RichText(g1, QStringLiteral("QRRichText1"));
    notes->setGeometry(5, 499, 724, 53);
    notes->setFont(efPolice(8));
    notes->setHtml(QStringLiteral("<p style=\"margin:0\">* Seul le montant que vous avez personnellement "
                                  "financé ouvre droit à l'avantage "
                                  "fiscal. La partie financée par l'employeur ne doit pas être comptabilisée "
                                  "dans le montant à déclarer. Une "
                                  "attestation précisant la distinction des montants financés par "
                                  "l'employeur et vous-même vous sera délivrée "
                                  "par les établissements qui préfinancent le CESU.</p>"
                                  "<p style=\"margin:0\">** Les règlements en espèces n'ouvrent pas droit à "
                                  "crédit d'impôt (art.199 sexdecies "
                                  "du CGI).</p>"));
    efLibelle(g1, QStringLiteral("QRLabel4"),
              pdf ? QStringLiteral("MONTANT A REPORTER DANS LA CASE 7DB DE VOTRE DÉCLARATION DE REVENUS")
                  : QStringLiteral("MONTANT A REPORTER DANS LA CASE 7DB & 7DR (CESU Pré-financés) DE VOTRE "
                                   "DÉCLARATION DE REVENUS"),
              4, 558, 720, 14, efPolice(8, false, true));
    g1->setBeforePrint([this](rpt::Band&, bool&) {
        // the civility of this client, or the name at its place
        static const char* const kCivilites[] = {"", "Mle", "Mme", "M."};
        const int civ = lignes_.FieldByName(QStringLiteral("CLI_CIVILITE")).AsInteger();
        const QString texte = civ >= 1 && civ <= 3 ? QString::fromLatin1(kCivilites[civ]) : QString();
        if (auto* l = QRFactDev->element<rpt::Label>(QStringLiteral("LblCivilite")))
            l->setText(texte);
        if (auto* n = QRFactDev->element<rpt::Label>(QStringLiteral("LblRaisoc")))
            n->setLeft(texte.isEmpty() ? 457 : 494);
    });

    // --- the service's header: its heading and the columns' captions
    rpt::Band* g2 = QRFactDev->addBand(rpt::BandKind::GroupHeader, QStringLiteral("QRGroup2"));
    g2->setHeight(38);
    g2->setGroupKeyField(QStringLiteral("RUPTURE"));
    g2->setReprintOnNewPage(true);
    efDonnee(g2, QStringLiteral("LblArtLibCourt"), QStringLiteral("ART_LIBCOURT"), 8, 0, 716, 18,
             efPolice(9));
    struct Colonne {
        const char* nom;
        const char* texte;
        qreal gauche, largeur;
    };
    const Colonne colonnes[] = {{"QRLabel5", "Date / Période", 8, 157},
                                {"QRLabel6", "Intervenant / N° identification", 168, 225},
                                {"QRLabel7", "Qté (heure ou forfait)", 395, 131},
                                {"QRLabel8", "Tarif (hr ou forfait)", 529, 116},
                                {"QRLabel9", "Montant", 647, 80}};
    for (const Colonne& c : colonnes)
        efLibelle(g2, QString::fromLatin1(c.nom), QString::fromUtf8(c.texte), c.gauche, 19, c.largeur, 17,
                  efPolice(10), Qt::AlignHCenter);

    // --- one group of interventions
    rpt::Band* d = QRFactDev->addBand(rpt::BandKind::Detail, QStringLiteral("QRBand2"));
    d->setHeight(23);
    const QFont f8 = efPolice(8);
    rpt::DataText* debut = efDonnee(d, QStringLiteral("QRDBText3"), QStringLiteral("DATE_PRESTA_DEBUT"), 8, 4,
                                    69, 17, f8, Qt::AlignHCenter);
    // a service without its start date (an automatic or imported one) ran on its end date
    debut->setOnPrint([this](QString& t) {
        const QVariant v = lignes_.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).Value();
        t = efDate(v);
        if (t.isEmpty())
            t = efDate(lignes_.FieldByName(QStringLiteral("DATE_PRESTA")).Value());
    });
    efLibelle(d, QStringLiteral("QRLabel10"), QStringLiteral("au"), 78, 4, 17, 17, f8, Qt::AlignHCenter)
        ->setColor(Qt::black);
    efDonnee(d, QStringLiteral("QRDBText4"), QStringLiteral("DATE_PRESTA"), 96, 4, 69, 17, f8,
             Qt::AlignHCenter)
        ->setOnPrint(
            [this](QString& t) { t = efDate(lignes_.FieldByName(QStringLiteral("DATE_PRESTA")).Value()); });
    efDonnee(d, QStringLiteral("QRDBText5"), QStringLiteral("INTER"), 168, 4, 224, 17, f8, Qt::AlignHCenter);
    efDonnee(d, QStringLiteral("QRDBText6"), QStringLiteral("INT_DUREE"), 395, 4, 130, 17, f8,
             Qt::AlignHCenter, kPictureDuree);
    efDonnee(d, QStringLiteral("QRDBText7"), QStringLiteral("TX_HORAIRE"), 529, 4, 116, 17, f8,
             Qt::AlignRight, kPictureEuros);
    efDonnee(d, QStringLiteral("QRDBText8"), QStringLiteral("DF_MNT_LIG"), 648, 4, 80, 17, f8, Qt::AlignRight,
             kPictureEuros);

    // --- the totals of the service and of the year
    rpt::Band* f2 = QRFactDev->addBand(rpt::BandKind::GroupFooter, QStringLiteral("QRBand3"));
    f2->setHeight(26);
    f2->setKeepTogether(true);
    g2->setFooter(f2);
    efLibelle(f2, QStringLiteral("QRLabel11"), QStringLiteral("Total "), 596, 3, 44, 18, efPolice(10, true));
    auto* total2 = new rpt::Sum(f2, QStringLiteral("QRExpr2"), QStringLiteral("DF_MNT_LIG"), kPictureTotal);
    total2->setFont(efPolice(10, true, true));
    total2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total2->setGeometry(640, 2, 89, 18);
    rpt::Band* f1 = QRFactDev->addBand(rpt::BandKind::GroupFooter, QStringLiteral("QRBand4"));
    f1->setHeight(41);
    f1->setKeepTogether(true);
    g1->setFooter(f1);
    efLibelle(f1, QStringLiteral("QRLabel12"), QStringLiteral("Total annuel"), 553, 6, 84, 18,
              efPolice(10, true));
    auto* total1 = new rpt::Sum(f1, QStringLiteral("QRExpr1"), QStringLiteral("DF_MNT_LIG"), kPictureTotal);
    total1->setFont(efPolice(10, true, true));
    total1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total1->setGeometry(637, 5, 91, 18);

    // --- the page footer
    rpt::Band* p = QRFactDev->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooterBand1"));
    p->setHeight(42);
    efLibelle(p, QStringLiteral("QRLabel13"), QStringLiteral("édité le "), 8, 20, 47, 14,
              efPolice(8, false, true));
    auto* date = new rpt::SysData(p, QStringLiteral("QRSysData1"), rpt::SysDataKind::Date);
    date->setFont(efPolice(8, false, true));
    date->setGeometry(55, 20, 80, 14);
    efLibelle(p, QStringLiteral("QRLabel14"), QStringLiteral("SIRET"), 297, 20, 40, 14, efPolice(9));
    efLibelle(p, QStringLiteral("QrEntSiret"), {}, 338, 20, 380, 14, efPolice(9))->setColor(Qt::black);
}

void TFrmEAttestationFiscaleSP::Remplir() {
    if (ParamEdt) {
        QRFactDev->setTopMargin(ParamEdt->TopMargin());
        QRFactDev->setBottomMargin(ParamEdt->BottomMargin());
    }
    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    ent.Close();
    ent.Open();
    TSQuery& prefixe = MdBaseFactDev->Requete(QStringLiteral("QrPrefixe2"));
    prefixe.Close();
    prefixe.Open();
    RemplirLogo();
    const int n = NbLignesEnteteFact();
    bool complete = true;
    for (const char* c : {"ENT_ADR1", "ENT_ADR2", "ENT_LIEU_DIT", "ENT_BP", "ENT_CP", "ENT_VILLE", "ENT_TEL",
                          "ENT_PORTABLE", "ENT_MAIL", "ENT_WEB"})
        complete = complete && !TexteChamp(ent, c).trimmed().isEmpty();
    const QString raisoc = TexteChamp(ent, "ENT_RAISOC");
    auto* regle = QRFactDev->element<rpt::Shape>(QStringLiteral("LigneVerticalImg"));
    auto* nom = QRFactDev->element<rpt::Label>(QStringLiteral("LblEntRaisoc"));
    auto taille = [nom, &raisoc] {
        if (const auto t = TailleRaisonSociale(int(raisoc.size()))) {
            QFont f = nom->font();
            f.setPointSizeF(t->points);
            nom->setFont(f);
            nom->setHeight(t->hauteur);
        }
    };
    nom->setText(raisoc);
    if (auto* logo = QRFactDev->element<rpt::Image>(QStringLiteral("AdvPicture"))) {
        logo->setLeft(40);
        logo->setTop(10);
        regle->setLeft(30);
        regle->setTop(5);
        regle->setHeight(logo->height() + 10);
        nom->setLeft(logo->left() + logo->width() + 20);
        const int haut = HautRaisonSocialeAvecLogo(int(logo->top()), int(logo->height()), n);
        nom->setTop(haut);
        taille();
        AfficherLignesActivite(haut, int(nom->left()));
        PositionnerAdrEnt(int(logo->top() + logo->height()) + 26, complete);
    } else {
        regle->setLeft(30);
        regle->setTop(5);
        nom->setLeft(40);
        nom->setTop(7);
        const int t = AfficherLignesActivite(7, 40);
        taille();
        regle->setHeight(t + 7);
        PositionnerAdrEnt(t + 14, complete);
    }
    if (auto* l = QRFactDev->element<rpt::Label>(QStringLiteral("QrAnnee")))
        l->setText(FAnnee);
    const QString siret = ParamEnt ? ParamEnt->EntSiret().trimmed() : QString();
    if (auto* l = QRFactDev->element<rpt::Label>(QStringLiteral("QrEntSiret"))) {
        const QString naf = siret.isEmpty() ? QString() : ParamEnt->EntNaf().trimmed();
        l->setText(siret.isEmpty() ? QStringLiteral("Immatriculation en cours")
                   : naf.isEmpty() ? siret
                                   : siret + QStringLiteral(" - NAF ") + naf);
    }
    // the services' headers in the invoices' colour, or black on white
    const TColor fond = ParamGene ? ParamGene->CouleurFact() : 0xFFFFFF;
    const QColor bande = FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(fond);
    const QColor texte = FNoirEtBlanc ? QColor(Qt::black) : rpt::fromTColor(CouleurTexteSurFond(fond));
    if (rpt::Band* g2 = QRFactDev->band(QStringLiteral("QRGroup2"))) {
        g2->setBackground(bande);
        for (rpt::Element* e : g2->elements())
            if (auto* l = qobject_cast<rpt::Label*>(e)) {
                l->setColor(texte);
                l->setTransparent(true);
            }
    }
}

void TFrmEAttestationFiscaleSP::RemplirLogo() {
    auto* logo = QRFactDev->element<rpt::Image>(QStringLiteral("AdvPicture"));
    if (!logo)
        return;
    const QString chemin = CheminLogoEntite(QString());
    QImage image;
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile() || !image.load(chemin) || image.isNull()) {
        logo->remove();
        return;
    }
    // at most 150 wide (and 300 high), in its proportions
    QSizeF s = image.size();
    if (s.width() > 150 || s.height() > 300)
        s.scale(150, 300, Qt::KeepAspectRatio);
    logo->setImage(image);
    logo->setWidth(s.width());
    logo->setHeight(s.height());
}

int TFrmEAttestationFiscaleSP::AfficherLignesActivite(int haut, int gauche) {
    TSQuery& prefixe = MdBaseFactDev->Requete(QStringLiteral("QrPrefixe2"));
    int a = haut;
    for (int i = 1; i <= 3; ++i) {
        auto* l = QRFactDev->element<rpt::Label>(QStringLiteral("LblActiviteLig%1").arg(i));
        if (!l)
            continue;
        const QString texte =
            TexteChamp(prefixe, QStringLiteral("ENTETE_FACT_LIG%1").arg(i).toLatin1().constData());
        if (texte.trimmed().isEmpty()) {
            l->remove();
            continue;
        }
        l->setText(texte);
        l->setLeft(gauche);
        if (i < 3) {
            a += 16;
            l->setTop(a);
        } else {
            l->setTop(a + 16);
        }
    }
    return a + 16;
}

void TFrmEAttestationFiscaleSP::PositionnerAdrEnt(int haut, bool complete) {
    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    auto L = [this](const char* nom) { return QRFactDev->element<rpt::Label>(QString::fromLatin1(nom)); };
    auto champ = [&ent](const char* c) { return TexteChamp(ent, c); };
    auto avecPrefixe = [&](const char* pref, const char* num) {
        const QString p = champ(pref).trimmed();
        return p.isEmpty() ? champ(num) : p + champ(num);
    };
    int t = haut;
    // a value at the block's left, removed when empty; true when it printed
    auto seul = [&](const char* nom, const QString& texte, int top) {
        rpt::Label* l = L(nom);
        if (!l)
            return false;
        if (texte.isEmpty()) {
            l->remove();
            return false;
        }
        l->setText(texte);
        l->setLeft(kGaucheAdresse);
        l->setTop(top);
        l->setAutoSize(true);
        return true;
    };
    // a caption and its value on one line, both removed when the value is empty
    auto ligne = [&](const char* legende, const QString& titre, const char* valeur, const QString& texte,
                     int top) {
        rpt::Label* c = L(legende);
        rpt::Label* v = L(valeur);
        if (!c || !v)
            return false;
        if (texte.isEmpty()) {
            c->remove();
            v->remove();
            return false;
        }
        c->setText(titre);
        c->setGeometry(kGaucheAdresse, top, kLargeurLegende, 14);
        v->setText(texte);
        v->setLeft(kGaucheAdresse + kLargeurLegende + 3);
        v->setTop(top);
        v->setAutoSize(true);
        return true;
    };
    if (seul("QrEntAdr1", champ("ENT_ADR1").trimmed(), t))
        t += 14;
    if (seul("QrEntAdr2", champ("ENT_ADR2").trimmed(), t))
        t += 14;
    const QString lieuDit = champ("ENT_LIEU_DIT").trimmed();
    const QString bp = champ("ENT_BP").trimmed();
    if (complete) {
        seul("QrEntLieuDit", lieuDit, t);
        if (rpt::Label* l = L("QrEntLieuDit"); l && seul("QrEntBP", QStringLiteral(" - ") + bp, t))
            L("QrEntBP")->setLeft(l->left() + l->width() + 3);
        t += 14;
    } else {
        if (seul("QrEntLieuDit", lieuDit, t))
            t += 14;
        if (seul("QrEntBP", bp, t))
            t += 14;
    }
    const QString cp = champ("ENT_CP").trimmed();
    const bool avecCp = seul("QrEntCP", cp, t);
    if (seul("QrEntVille", champ("ENT_VILLE").trimmed(), t) && avecCp)
        L("QrEntVille")->setLeft(kGaucheAdresse + 49 + 3);
    if (avecCp || L("QrEntVille"))
        t += 14;
    t += 7;
    const QString tel = champ("ENT_TEL").trimmed();
    const QString fax = champ("ENT_FAX");
    if (!tel.isEmpty()) {
        ligne("LblTel", QStringLiteral("Téléphone  "), "QrEntTel", avecPrefixe("ENT_PREF_TEL", "ENT_TEL"), t);
        if (rpt::Label* numero = L("QrEntTel"); numero && !fax.isEmpty()) {
            numero->setAutoSize(false);
            numero->setWidth(74);
            rpt::Label* c = L("LblFax");
            rpt::Label* v = L("QrEntFax");
            c->setText(QStringLiteral(" - Fax : "));
            c->setGeometry(numero->left() + 74 + 3, t, 38, 14);
            v->setText(avecPrefixe("ENT_PREF_FAX", "ENT_FAX"));
            v->setLeft(c->left() + 38 + 3);
            v->setTop(t);
            v->setAutoSize(true);
        } else {
            ligne("LblFax", {}, "QrEntFax", {}, t);
        }
        t += 14;
    } else {
        ligne("LblTel", {}, "QrEntTel", {}, t);
        if (ligne("LblFax", QStringLiteral("Fax "), "QrEntFax",
                  fax.isEmpty() ? QString() : avecPrefixe("ENT_PREF_FAX", "ENT_FAX"), t))
            t += 14;
    }
    if (ligne("LblPortable", QStringLiteral("Portable  "), "QrEntPortable",
              champ("ENT_PORTABLE").isEmpty() ? QString() : avecPrefixe("ENT_PREF_PORT", "ENT_PORTABLE"), t))
        t += 14;
    if (ligne("LblMail", QStringLiteral("Courriel "), "QrEntMail", champ("ENT_MAIL"), t))
        t += 14;
    if (ligne("LblWeb", QStringLiteral("Internet "), "QrEntWeb", champ("ENT_WEB").trimmed(), t))
        t += 14;

    // The declaration's number and date, then the approval's when the organism holds one; the
    // approval's caption alone when it has neither.
    const bool declare = ParamEnt && ParamEnt->SpAgrSimple();
    const bool agree = ParamEnt && ParamEnt->SpAgrQualite();
    auto numero = [&](const char* lc, const QString& titre, const char* lv, const QString& num,
                      const char* dc, const char* dv, const QDate& date) {
        rpt::Label* c = L(lc);
        rpt::Label* v = L(lv);
        rpt::Label* cd = L(dc);
        rpt::Label* vd = L(dv);
        if (!c || !v || !cd || !vd)
            return;
        c->setText(titre);
        c->setGeometry(kGaucheAdresse, t, kLargeurLegende, 14);
        v->setText(num);
        v->setLeft(kGaucheAdresse + kLargeurLegende + 3);
        v->setTop(t);
        v->setAutoSize(true);
        cd->setText(QStringLiteral("Date d'obtention"));
        cd->setGeometry(kGaucheAdresse, t + 14, kLargeurLegende, 14);
        vd->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        vd->setLeft(kGaucheAdresse + std::max(kLargeurLegende, int(c->textSize(c->text()).width())) + 3);
        vd->setTop(t + 14);
        vd->setAutoSize(true);
        t += 28;
    };
    if (declare)
        numero("LblNumDecl", QStringLiteral("N° Déclaration"), "QrNumDecl", ParamEnt->SpNumAgrSimple(),
               "LblDateDecl", "QrDateDecl", ParamEnt->SpDateAgrSimple());
    else
        for (const char* n : {"LblNumDecl", "QrNumDecl", "LblDateDecl", "QrDateDecl"})
            if (rpt::Label* l = L(n))
                l->remove();
    if (agree || !declare)
        numero("LblNumAgr", QStringLiteral("N° Agrément"), "QrNumAgr",
               agree ? ParamEnt->SpNumAgrQualite() : QString(), "LblDateAgr", "QrDateAgr",
               agree ? ParamEnt->SpDateAgrQualite() : QDate());
    else
        for (const char* n : {"LblNumAgr", "QrNumAgr", "LblDateAgr", "QrDateAgr"})
            if (rpt::Label* l = L(n))
                l->remove();
    if (rpt::Label* l = L("QrLblVilleLe"))
        l->setText(champ("ENT_VILLE").trimmed() + QStringLiteral(" ,le ") +
                   Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
}
