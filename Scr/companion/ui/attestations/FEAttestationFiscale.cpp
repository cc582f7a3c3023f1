#include "companion/ui/attestations/FEAttestationFiscale.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "personalservices/core/MAttestationFiscaleSP.h"
#include "platform/os/Clock.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportFonts.h"
#include "printing/ui/FEFactureImages.h"

namespace sap {

namespace {

// The theme colour, Windows value 7697867: red 203, green 117, blue 117.
constexpr quint32 kTheme = 7697867;
constexpr qreal kInterligne = 13;

// A font of the layout by its height in pixels (96 per inch), as the layout gives its sizes.
QFont afPolice(qreal pixels, bool gras = false, bool italique = false,
               const QString& famille = QStringLiteral("Segoe UI")) {
    return rpt::reportFont(famille, pixels * 72.0 / 96.0, gras, italique);
}

rpt::Label* afLibelle(rpt::Band* b, const QString& nom, const QString& texte, qreal g, qreal h, qreal l,
                      qreal ht, const QFont& f, Qt::Alignment a = Qt::AlignLeft) {
    auto* e = new rpt::Label(b, nom, texte);
    e->setFont(f);
    e->setAlignment(a | Qt::AlignVCenter);
    e->setGeometry(g, h, l, ht);
    return e;
}

rpt::DataText* afDonnee(rpt::Band* b, const QString& nom, const QString& champ, qreal g, qreal h, qreal l,
                        qreal ht, const QFont& f, Qt::Alignment a = Qt::AlignLeft,
                        const QString& image = {}) {
    auto* e = new rpt::DataText(b, nom, champ, image);
    e->setFont(f);
    e->setAlignment(a | Qt::AlignVCenter);
    e->setGeometry(g, h, l, ht);
    return e;
}

QString afDate(const QVariant& v) {
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The company's lines of its block, in their order.
const char* const kLignesEntreprise[] = {"LblEntAdr1", "LblEntAdr2", "LblEntLieuDit", "LblEntBP"};
const char* const kChampsEntreprise[] = {"ENT_ADR1", "ENT_ADR2", "ENT_LIEU_DIT", "ENT_BP"};
const char* const kLignesClient[] = {"LblCliAdr1", "LblCliAdr2", "LblCliLieuDit", "LblCliBP"};
const char* const kChampsClient[] = {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP"};

} // namespace

TFrmEAttestationFiscale::TFrmEAttestationFiscale(QObject* owner, const QString& annee)
    : QObject(owner), WAnnee(annee), lignes_(TMdAttestationFiscaleSP::Attestations()) {
    setObjectName(QStringLiteral("FrmEAttestationFiscale"));
    frxAttestationFiscales = new rpt::Report(this);
    frxAttestationFiscales->setObjectName(QStringLiteral("frxAttestationFiscales"));
    frxAttestationFiscales->setTitle(QStringLiteral("Attestation fiscale"));
    frxAttestationFiscales->setPageSize(QPageSize(QPageSize::A4));
    frxAttestationFiscales->setOrientation(QPageLayout::Portrait);
    frxAttestationFiscales->setMargins(QMarginsF(10, 10, 10, 10));
    frxAttestationFiscales->setPrintIfEmpty(false);
    source_ = std::make_unique<rpt::DataSetRowSource>(lignes_);
    frxAttestationFiscales->setRowSource(source_.get());
    Concevoir();
    frxAttestationFiscales->setBeforePrint([this](rpt::Report&) { RemplirEntreprise(); });
}

TFrmEAttestationFiscale::~TFrmEAttestationFiscale() = default;

void TFrmEAttestationFiscale::Concevoir() {
    rpt::Report* r = frxAttestationFiscales;
    const QFont f11 = afPolice(11);

    // --- the client's header: each client on a new page, its pages numbered from 1
    rpt::Band* g1 = r->addBand(rpt::BandKind::GroupHeader, QStringLiteral("GroupHeaderClient"));
    g1->setHeight(516);
    g1->setGroupKeyField(QStringLiteral("CLI_CODE"));
    g1->setForceNewPage(true);
    g1->setRestartPageNumbers(true);
    afLibelle(g1, QStringLiteral("LblEntRaisoc"), {}, 8, 8, 420, 14, afPolice(11, true));
    for (const char* n : kLignesEntreprise)
        afLibelle(g1, QString::fromLatin1(n), {}, 8, 0, 420, kInterligne, f11);
    for (const char* n :
         {"LblEntCP", "LblEntVille", "LblEntTel", "LblEntPortable", "LblEntMail", "LblEntWeb"}) {
        rpt::Label* l = afLibelle(g1, QString::fromLatin1(n), {}, 8, 0, 10, kInterligne, f11);
        l->setAutoSize(true);
    }
    auto* label = new rpt::Image(g1, QStringLiteral("PictureSAP"));
    label->setGeometry(592, 8, 120, 92);
    label->setKeepAspect(true);
    label->setCentered(true);
    label->setImage(ImageServicesPersonne());
    auto* barre = new rpt::Shape(g1, QStringLiteral("BarreClient"), rpt::Shape::Rectangle);
    barre->setGeometry(440, 135, 1, 18);
    barre->setPen(Qt::NoPen);
    barre->setBrush(QColor(160, 160, 160));
    afDonnee(g1, QStringLiteral("LblCliRaisoc"), QStringLiteral("CLI_RAISOC"), 444, 135, 280, 18,
             afPolice(12, true));
    for (int i = 0; i < 4; ++i)
        afDonnee(g1, QString::fromLatin1(kLignesClient[i]), QString::fromLatin1(kChampsClient[i]), 444, 0,
                 280, kInterligne, f11);
    afDonnee(g1, QStringLiteral("LblCliCP"), QStringLiteral("CLI_CP"), 444, 0, 10, kInterligne, f11)
        ->setAutoSize(true);
    afDonnee(g1, QStringLiteral("LblCliVille"), QStringLiteral("CLI_VILLE"), 444, 0, 230, kInterligne, f11);
    afLibelle(g1, QStringLiteral("LblTitre"),
              QStringLiteral("Attestation fiscale services à la personne, année : "), 8, 300, 428, 26,
              afPolice(19));
    afLibelle(g1, QStringLiteral("LblAnnee"), {}, 436, 300, 120, 26, afPolice(19));
    rpt::DataText* texte =
        afDonnee(g1, QStringLiteral("MemoTexte"), QStringLiteral("TEXTE"), 8, 332, 708, 68, f11);
    texte->setWordWrap(true);
    texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    afLibelle(g1, QStringLiteral("LblMontantCesu"),
              QStringLiteral(
                  "Montant total des interventions effectivement acquittées ouvrant droit à réduction ou "
                  "crédit d'impôt"),
              8, 403, 484, 16, f11);
    afDonnee(g1, QStringLiteral("MntCesu"), QStringLiteral("MNT_CESU"), 492, 403, 120, 16, afPolice(11, true),
             Qt::AlignLeft, kPictureMonnaie);
    afLibelle(
        g1, QStringLiteral("LblMontantCesuP"),
        QStringLiteral("Montant total réglé avec des CESU (Chèques Emploi Service Universels) préfinancés"),
        8, 421, 484, 16, f11);
    afDonnee(g1, QStringLiteral("MntCesuP"), QStringLiteral("MNT_CESU_P"), 492, 421, 120, 16,
             afPolice(11, true), Qt::AlignLeft, kPictureMonnaie);
    auto* notes = new rpt::RichText(g1, QStringLiteral("MemoNotes"));
    notes->setGeometry(8, 441, 708, 48);
    notes->setFont(afPolice(9));
    notes->setAutoStretch(false);
    notes->setHtml(QStringLiteral(
        "<p style=\"margin:0\">* Seul le montant que vous avez personnellement financé ouvre droit à "
        "l'avantage "
        "fiscal. La partie financée par l'employeur ne doit pas être comptabilisée dans le montant à "
        "déclarer. Une "
        "attestation précisant la distinction des montants financés par l'employeur et vous-même vous  sera "
        "délivrée par les établissements qui préfinancent le CESU.</p>"
        "<p style=\"margin:0\">** Les règlements en espèces n'ouvrent pas droit à crédit d'impôt (art.199 "
        "sexdecies du CGI).</p>"));
    afLibelle(
        g1, QStringLiteral("LblReport"),
        QStringLiteral("MONTANT A REPORTER DANS LA CASE 7DB & 7DR (CESU Préfinancés) DE VOTRE DÉCLARATION DE "
                       "REVENUS"),
        8, 493, 708, 16, afPolice(11, false, true));
    g1->setBeforePrint([this](rpt::Band&, bool&) { PlacerClient(); });

    // --- the service's header in the theme colour
    rpt::Band* g2 = r->addBand(rpt::BandKind::GroupHeader, QStringLiteral("GroupHeaderPrestation"));
    g2->setHeight(36);
    g2->setGroupKeyField(QStringLiteral("ART_LIBCOURT"));
    g2->setBackground(rpt::fromTColor(kTheme));
    afDonnee(g2, QStringLiteral("LblPrestation"), QStringLiteral("ART_LIBCOURT"), 4, 2, 712, 16,
             afPolice(11, true))
        ->setColor(Qt::white);
    struct Colonne {
        const char* nom;
        const char* texte;
        qreal gauche, largeur;
    };
    const Colonne colonnes[] = {{"LblColDate", "Date / Période", 4, 184},
                                {"LblColIntervenant", "Intervenant / N° identification", 192, 204},
                                {"LblColQuantite", "Quantité (heure ou forfait)", 400, 128},
                                {"LblColTarif", "Tarif (heure ou forfait)", 532, 108},
                                {"LblColMontant", "Montant", 644, 72}};
    for (const Colonne& c : colonnes)
        afLibelle(g2, QString::fromLatin1(c.nom), QString::fromUtf8(c.texte), c.gauche, 20, c.largeur, 15,
                  f11, Qt::AlignHCenter)
            ->setColor(Qt::white);

    // --- one group of interventions
    rpt::Band* d = r->addBand(rpt::BandKind::Detail, QStringLiteral("MasterData"));
    d->setHeight(21);
    afLibelle(d, QStringLiteral("MemoPeriode"), {}, 4, 2, 184, 17, f11, Qt::AlignHCenter)
        ->setOnPrint([this](QString& t) {
            // a service without its start (the automatic intervention, an older one) ran on its day
            const QString fin = afDate(lignes_.FieldByName(QStringLiteral("DATE_PRESTA")).Value());
            const QString debut = afDate(lignes_.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).Value());
            t = (debut.isEmpty() ? fin : debut) + QStringLiteral(" au ") + fin;
        });
    afDonnee(d, QStringLiteral("MemoIntervenant"), QStringLiteral("INTER"), 192, 2, 204, 17, f11,
             Qt::AlignHCenter);
    afDonnee(d, QStringLiteral("MemoQuantite"), QStringLiteral("INT_DUREE"), 400, 2, 128, 17, f11,
             Qt::AlignRight, kPictureNombre);
    afDonnee(d, QStringLiteral("MemoTarif"), QStringLiteral("TX_HORAIRE"), 532, 2, 108, 17, f11,
             Qt::AlignRight, kPictureMonnaie);
    afDonnee(d, QStringLiteral("MemoMontant"), QStringLiteral("DF_MNT_LIG"), 644, 2, 72, 17, f11,
             Qt::AlignRight, kPictureMonnaie);

    // --- the totals of the service and of the year
    const QFont arial = afPolice(11, true, false, QStringLiteral("Arial"));
    rpt::Band* f2 = r->addBand(rpt::BandKind::GroupFooter, QStringLiteral("GroupFooterPrestation"));
    f2->setHeight(20);
    f2->setKeepTogether(true);
    g2->setFooter(f2);
    afLibelle(f2, QStringLiteral("LblTotalPrestation"), QStringLiteral("Total prestation"), 532, 2, 104, 16,
              arial);
    auto* totalPrestation =
        new rpt::Sum(f2, QStringLiteral("SumPrestation"), QStringLiteral("DF_MNT_LIG"), kPictureMonnaie);
    totalPrestation->setFont(arial);
    totalPrestation->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalPrestation->setGeometry(636, 2, 80, 16);
    rpt::Band* f1 = r->addBand(rpt::BandKind::GroupFooter, QStringLiteral("GroupFooterClient"));
    f1->setHeight(20);
    f1->setKeepTogether(true);
    g1->setFooter(f1);
    afLibelle(f1, QStringLiteral("LblTotalAnnuel"), QStringLiteral("Total annuel"), 532, 2, 104, 16, arial);
    auto* totalAnnuel =
        new rpt::Sum(f1, QStringLiteral("SumAnnuel"), QStringLiteral("DF_MNT_LIG"), kPictureMonnaie);
    totalAnnuel->setFont(arial);
    totalAnnuel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalAnnuel->setGeometry(636, 2, 80, 16);

    // --- the page footer
    rpt::Band* p = r->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooter"));
    p->setHeight(20);
    auto* regle = new rpt::Shape(p, QStringLiteral("LignePied"), rpt::Shape::HorizontalLine);
    regle->setGeometry(0, 0, 718, 2);
    regle->setPen(QPen(Qt::black, 2));
    auto* page = new rpt::SysData(p, QStringLiteral("SysPage"), rpt::SysDataKind::PageNumber);
    page->setFont(f11);
    page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page->setGeometry(0, 3, 718, 15);
    afLibelle(p, QStringLiteral("LblSiret"), {}, 281, 3, 300, 15, f11);
    afLibelle(p, QStringLiteral("LblEditeLe"), {}, 4, 3, 270, 15, f11)->setOnPrint([](QString& t) {
        t = QStringLiteral("édité le ") + Clock::today().toString(QStringLiteral("dd/MM/yyyy")) +
            QStringLiteral(" avec Brevalis");
    });
}

void TFrmEAttestationFiscale::RemplirEntreprise() {
    rpt::Report* r = frxAttestationFiscales;
    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    ent.Close();
    ent.Open();
    const auto champ = [&ent](const char* c) {
        return ent.IsEmpty() ? QString() : TexteChamp(ent, c).trimmed();
    };
    const auto label = [r](const char* n) { return r->element<rpt::Label>(QString::fromLatin1(n)); };
    label("LblEntRaisoc")->setText(champ("ENT_RAISOC"));
    label("LblAnnee")->setText(WAnnee);
    label("LblSiret")->setText(QStringLiteral("SIRET - ") + champ("ENT_SIRET"));
    // a blank line is hidden and takes no room
    qreal y = 35;
    for (int i = 0; i < 4; ++i) {
        rpt::Label* l = label(kLignesEntreprise[i]);
        const QString t = champ(kChampsEntreprise[i]);
        l->setText(t);
        l->setVisible(!t.isEmpty());
        l->setTop(y);
        if (!t.isEmpty())
            y += kInterligne;
    }
    rpt::Label* cp = label("LblEntCP");
    rpt::Label* ville = label("LblEntVille");
    cp->setText(champ("ENT_CP"));
    ville->setText(champ("ENT_VILLE"));
    cp->setVisible(!cp->text().isEmpty());
    ville->setVisible(!ville->text().isEmpty());
    cp->setTop(y);
    ville->setTop(y);
    ville->setLeft(cp->isVisible() ? cp->left() + cp->width() + 5 : 8);
    if (cp->isVisible() || ville->isVisible())
        y += kInterligne;
    y += 5;
    const auto numero = [&champ](const char* pref, const char* tel) {
        const QString n = champ(tel);
        return n.isEmpty() ? QString() : (champ(pref).isEmpty() ? n : champ(pref) + u' ' + n);
    };
    rpt::Label* tel = label("LblEntTel");
    rpt::Label* portable = label("LblEntPortable");
    const QString t = numero("ENT_PREF_TEL", "ENT_TEL"), m = numero("ENT_PREF_PORT", "ENT_PORTABLE");
    tel->setText(QStringLiteral("Téléphone  ") + t);
    portable->setText(QStringLiteral("Portable  ") + m);
    tel->setVisible(!t.isEmpty());
    portable->setVisible(!m.isEmpty());
    tel->setTop(y);
    portable->setTop(y);
    portable->setLeft(tel->isVisible() ? tel->left() + tel->width() + 5 : 8);
    if (tel->isVisible() || portable->isVisible())
        y += kInterligne;
    for (const auto& [nom, legende, c] : {std::tuple{"LblEntMail", "Courriel  ", "ENT_MAIL"},
                                          std::tuple{"LblEntWeb", "Site internet ", "ENT_WEB"}}) {
        rpt::Label* l = label(nom);
        const QString v = champ(c);
        l->setText(QString::fromUtf8(legende) + v);
        l->setVisible(!v.isEmpty());
        l->setTop(y);
        if (!v.isEmpty())
            y += kInterligne;
    }
}

void TFrmEAttestationFiscale::PlacerClient() {
    rpt::Report* r = frxAttestationFiscales;
    const auto valeur = [this](const char* c) {
        return lignes_.FieldByName(QString::fromLatin1(c)).AsString().trimmed();
    };
    qreal y = 135 + 18;
    int lignes = 0;
    for (int i = 0; i < 4; ++i) {
        rpt::Element* e = r->element(QString::fromLatin1(kLignesClient[i]));
        const bool vu = !valeur(kChampsClient[i]).isEmpty();
        e->setVisible(vu);
        e->setTop(y);
        if (vu) {
            y += kInterligne;
            ++lignes;
        }
    }
    auto* cp = r->element<rpt::Label>(QStringLiteral("LblCliCP"));
    rpt::Element* ville = r->element(QStringLiteral("LblCliVille"));
    const QString codePostal = valeur("CLI_CP");
    cp->setText(codePostal); // measured for the town's place
    cp->setVisible(!codePostal.isEmpty());
    ville->setVisible(!valeur("CLI_VILLE").isEmpty());
    cp->setTop(y);
    ville->setTop(y);
    ville->setLeft(cp->isVisible() ? cp->left() + cp->width() + 5 : 444);
    if (cp->isVisible() || ville->isVisible())
        ++lignes;
    r->element(QStringLiteral("BarreClient"))->setHeight(18 + kInterligne * lignes + 5);
}

} // namespace sap
