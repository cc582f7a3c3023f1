#include "ServicesPersonneFixture.h"

#include "common/core/AccesChamps.h"
#include "common/ui/RadioGroup.h"
#include "personalservices/core/MAttestationFiscaleSP.h"
#include "personalservices/ui/FEAttestationFiscaleSP.h"
#include "personalservices/ui/FSelAttestationFiscaleSP.h"
#include "personalservices/ui/InstallationServicesPersonne.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ui/ModalDriver.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

namespace {

using SP = ServicesPersonne;

// A validated invoice of the client: one line priced 20 an hour of the article, one intervention
// of that duration by the intervener on the service day; settled that day by that type (none:
// not settled).
void FactureAttestation(const QString& num, const QString& client, const QDate& presta,
                        const QDate& reglement, const QString& paiement = QStringLiteral("CHQ"),
                        double duree = 2, const QString& intervenant = QStringLiteral("IN00001")) {
    SP::facture(num, {.client = client,
                      .date = presta,
                      .reglee = reglement.isValid(),
                      .reglement = reglement,
                      .paiement = paiement});
    SP::Ligne l;
    l.qte = duree;
    SP::ligne(num, 1, l);
    SP::intervention(num, 1, QStringLiteral("MENAGE"),
                     {.intervenant = intervenant, .duree = duree, .date = presta, .client = client});
}

// The service days of the certificate lines, in order.
QList<QDate> Jours() {
    QList<QDate> l;
    TDataSet& ds = TMdAttestationFiscaleSP::Attestations();
    for (ds.First(); !ds.Eof(); ds.Next())
        l << ds.FieldByName(QStringLiteral("DATE_PRESTA")).AsDateTime().date();
    return l;
}

QString TextePdf(const QString& chemin) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    p.waitForFinished(60000);
    QString t = QString::fromUtf8(p.readAllStandardOutput());
    t.replace(QRegularExpression(QStringLiteral("[ \\t\\x{00A0}\\x{202F}]+")), QStringLiteral(" "));
    return t;
}

// The declared and approved business of the certificates, with a results folder of the test.
struct Certificats : ServicesPersonne {
    QString resultats;
    QStringList dossiersOuverts;
    ScopedMember<std::function<void(const QString&)>> ouvrir{
        AppContext.openFolder, [this](const QString& d) { dossiersOuverts << d; }};
    explicit Certificats(const std::function<void()>& reglages = {})
        : ServicesPersonne([&] {
              ExecuterSql("UPDATE SERV_PERS SET SP_AGR_SIMPLE = 'T', SP_NUM_AGR_SIMPLE = 'SAP732829320', "
                          "SP_DATE_AGR_SIMPLE = '2020-02-01', SP_AGR_QUALITE = 'T', SP_NUM_AGR_QUALITE = "
                          "'AGR/2021/77', "
                          "SP_DATE_AGR_QUALITE = '2021-05-03'");
              ExecuterSql("UPDATE ENTREPRISE SET PRENOM_DIRIGEANT = 'Claire', NOM_DIRIGEANT = 'Moreau', "
                          "ENT_WEB = 'www.lune.fr'");
              if (reglages)
                  reglages();
          }) {
        resultats = base.home().root() + QStringLiteral("/Resultats/");
        ParamChem->SetChemResultat(resultats);
        ParamGene->SetReplaceFichier(false);
        InstallerFenetresServicesPersonne();
    }
    ~Certificats() { EnregistrerEtatPdf(QStringLiteral("FI"), {}); }
    QStringList fichiers() const {
        QStringList f = QDir(resultats).entryList(QDir::Files);
        f.sort();
        return f;
    }
    // Two clients with services settled in 2024.
    static void Annee2024() {
        FactureAttestation(QStringLiteral("D1"), QStringLiteral("CL001"), QDate(2024, 2, 1),
                           QDate(2024, 3, 1));
        SP::recette(QStringLiteral("D1"), QStringLiteral("CL001"), QDate(2024, 3, 1), 40);
        FactureAttestation(QStringLiteral("M1"), QStringLiteral("CL002"), QDate(2024, 4, 1),
                           QDate(2024, 4, 20), QStringLiteral("CHQ"), 3, QStringLiteral("IN00002"));
        SP::recette(QStringLiteral("M1"), QStringLiteral("CL002"), QDate(2024, 4, 20), 60);
    }
};

} // namespace

TEST(AttestationFiscaleSP, MontantDUnGroupe) {
    const struct {
        const char* nom;
        GroupeIntervention g;
        double montant;
    } cas[] = {
        {"2 h à 20, remise ligne 10 %, facture 5 %", {"P", 5, 0, "P", 10, 0, 2, 20}, 34.2},
        {"remise facture en euros sur son HT", {"M", 20, 200, "A", 0, 0, 2, 20}, 36},
        {"remise ligne en euros sur son total", {"A", 0, 0, "M", 4, 40, 2, 20}, 36},
        {"bases nulles: aucune remise", {"M", 20, 0, "M", 4, 0, 2, 20}, 40},
        {"type de ligne inconnu", {"A", 0, 0, "X", 0, 0, 2, 20}, 0},
    };
    for (const auto& c : cas)
        EXPECT_NEAR(MontantGroupe(c.g), c.montant, 1e-9) << c.nom;
    for (const auto& [civ, texte] : std::vector<std::pair<const char*, const char*>>{{"0", "Je soussignée"},
                                                                                     {"1", "Je soussignée"},
                                                                                     {"2", "Je soussigné"},
                                                                                     {"", "Je soussigné"},
                                                                                     {"-1", "Je soussigné"}})
        EXPECT_EQ(DebutAttestation(QString::fromLatin1(civ)), QString::fromUtf8(texte)) << civ;
}

// Which services a year's certificate takes: the invoices settled in the year, less earlier
// services whose URSSAF payment came in its first fortnight; plus the year's services paid
// through the immediate advance transferred in the next year's first fortnight.
TEST(AttestationFiscaleSP, ServicesRetenusPourLAnnee) {
    ServicesPersonne sp;
    const QString urssaf = QStringLiteral("VIR-URSSAF");
    FactureAttestation("A1", "CL001", QDate(2022, 12, 1), QDate(2023, 1, 10), urssaf); // out
    FactureAttestation("A2", "CL001", QDate(2022, 12, 2), QDate(2023, 1, 16), urssaf); // in
    FactureAttestation("A3", "CL001", QDate(2022, 12, 3), QDate(2023, 1, 10));         // in: another type
    FactureAttestation("A4", "CL001", QDate(2022, 12, 4), QDate(2023, 1, 20)); // out: request of the 15th
    SP::demandeUrssaf("A4", "CL001", QDate(2023, 1, 15));
    FactureAttestation("A5", "CL001", QDate(2022, 12, 5), QDate(2023, 1, 20)); // in: request of the 16th
    SP::demandeUrssaf("A5", "CL001", QDate(2023, 1, 16));
    FactureAttestation("A6", "CL001", QDate(2023, 6, 1), QDate(2023, 6, 10)); // in
    SP::recette("A6", "CL001", QDate(2023, 6, 10), 40);
    FactureAttestation("A7", "CL001", QDate(2023, 5, 1), QDate(2024, 2, 1)); // out: settled in 2024
    FactureAttestation("B1", "CL002", QDate(2023, 11, 10), {});              // in
    SP::demandeUrssaf("B1", "CL002", QDate(2024, 1, 10), 50);
    FactureAttestation("B2", "CL002", QDate(2023, 11, 11), {}); // out: too late
    SP::demandeUrssaf("B2", "CL002", QDate(2024, 1, 20), 50);
    FactureAttestation("B3", "CL002", QDate(2023, 11, 12), {}); // out: status 20
    SP::demandeUrssaf("B3", "CL002", QDate(2024, 1, 10), 20);
    FactureAttestation("B4", "CL002", QDate(2023, 11, 13), QDate(2024, 1, 5)); // in: settled after the year
    SP::demandeUrssaf("B4", "CL002", QDate(2024, 1, 15), 70);
    // a client paying in cash only is not offered
    ExecuterSql(
        "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, ACTIF) VALUES ('CL003', 'Petit', 'PP', "
        "3, 'T')");
    FactureAttestation("C1", "CL003", QDate(2023, 3, 1), QDate(2023, 3, 2));
    SP::recette("C1", "CL003", QDate(2023, 3, 2), 40, QStringLiteral("ESP"));

    TMdAttestationFiscaleSP md;
    md.ChargerClients(2023);
    QStringList codes;
    for (const ClientAttestation& c : md.Clients())
        codes << c.code;
    EXPECT_EQ(codes, (QStringList{"CL001", "CL002"}));

    EXPECT_EQ(md.Calculer(2023, {{"CL001", "Dupont"}}), 1);
    QList<QDate> jours = Jours();
    std::sort(jours.begin(), jours.end());
    EXPECT_EQ(jours,
              (QList<QDate>{QDate(2022, 12, 2), QDate(2022, 12, 3), QDate(2022, 12, 5), QDate(2023, 6, 1)}));
    EXPECT_EQ(md.Calculer(2023, {{"CL002", "Martin"}}), 1);
    jours = Jours();
    std::sort(jours.begin(), jours.end());
    EXPECT_EQ(jours, (QList<QDate>{QDate(2023, 11, 10), QDate(2023, 11, 13)}));
    // a client without any line counts none
    EXPECT_EQ(md.Calculer(2023, {{"CL009", "Inconnu"}, {"CL002", "Martin"}}), 1);
}

TEST(AttestationFiscaleSP, ContenuDesLignes) {
    ServicesPersonne sp([] {
        ExecuterSql("UPDATE ENTREPRISE SET CIV_DIRIGEANT = '0', PRENOM_DIRIGEANT = 'Claire', NOM_DIRIGEANT = "
                    "'Moreau'");
    });
    // 2 hours at 20.00 with 10 % off the line and 5 % off the invoice
    SP::Facture f;
    f.reglee = true;
    f.reglement = QDate(2024, 3, 1);
    f.typeRemise = QStringLiteral("P");
    f.remise = 5;
    SP::facture(QStringLiteral("M1"), f);
    SP::Ligne l;
    l.qte = 2;
    l.typeRemise = QStringLiteral("P");
    l.remise = 10;
    SP::ligne(QStringLiteral("M1"), 1, l);
    SP::intervention(QStringLiteral("M1"), 1, QStringLiteral("MENAGE"),
                     {.duree = 2, .date = QDate(2024, 2, 1)});
    // two days of gardening priced 160.00 a day
    SP::Facture f2 = f;
    f2.typeRemise = QStringLiteral("A");
    f2.remise = 0;
    SP::facture(QStringLiteral("M2"), f2);
    SP::ligne(QStringLiteral("M2"), 1,
              {.article = QStringLiteral("JARDIN"), .qte = 2, .pu = 160, .nature = QStringLiteral("140")});
    SP::intervention(
        QStringLiteral("M2"), 1, QStringLiteral("JARDIN"),
        {.intervenant = QStringLiteral("IN00002"), .duree = 2, .date = QDate(2024, 2, 2), .unite = 1});
    SP::recette(QStringLiteral("M1"), QStringLiteral("CL001"), QDate(2024, 3, 1), 1134.1);
    SP::recette(QStringLiteral("M1"), QStringLiteral("CL001"), QDate(2024, 3, 2), 100.4,
                QStringLiteral("CESU_P"));

    TMdAttestationFiscaleSP md;
    ASSERT_EQ(md.Calculer(2024, {{"CL001", "Dupont"}}), 1);
    TDataSet& ds = TMdAttestationFiscaleSP::Attestations();
    ASSERT_EQ(ds.RecordCount(), 2);
    QMap<QString, std::tuple<double, double, double>> parService;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        EXPECT_EQ(TexteChamp(ds, "CLI_CODE"), QStringLiteral("CL001"));
        EXPECT_EQ(TexteChamp(ds, "CLI_ADR1"), QStringLiteral("12 avenue des Tilleuls"));
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("MNT_CESU")).AsFloat(), 1235); // 1234.50, whole euros
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("MNT_CESU_P")).AsFloat(), 100);
        EXPECT_TRUE(TexteChamp(ds, "TEXTE")
                        .startsWith(QStringLiteral("Je soussignée Claire Moreau responsable de l'organisme "
                                                   "déclaré Services à la Personne  (N° de "
                                                   "déclaration : SAP732829320) Atelier Lune, certifie que "
                                                   "Dupont (12 avenue des Tilleuls - 69003 LYON) a "
                                                   "bénéficié d'une aide à domicile")))
            << TexteChamp(ds, "TEXTE").toStdString();
        // the heading names the service's nature; the group's key is the client and the article
        const QString rupture = TexteChamp(ds, "RUPTURE");
        EXPECT_TRUE(TexteChamp(ds, "ART_LIBCOURT").endsWith(QStringLiteral(" - ") + rupture.mid(5)));
        parService[rupture] = {ds.FieldByName(QStringLiteral("INT_DUREE")).AsFloat(),
                               ds.FieldByName(QStringLiteral("TX_HORAIRE")).AsFloat(),
                               ds.FieldByName(QStringLiteral("DF_MNT_LIG")).AsFloat()};
        if (rupture == QStringLiteral("CL001Ménage")) {
            EXPECT_EQ(TexteChamp(ds, "INTER"), QStringLiteral("Marie - Durand  / (IN00001)"));
        }
    }
    ASSERT_TRUE(parService.contains(QStringLiteral("CL001Ménage")));
    ASSERT_TRUE(parService.contains(QStringLiteral("CL001Jardinage")));
    const auto [d1, t1, m1] = parService[QStringLiteral("CL001Ménage")];
    EXPECT_DOUBLE_EQ(d1, 2);
    EXPECT_DOUBLE_EQ(t1, 17.1);
    EXPECT_DOUBLE_EQ(m1, 34.2);
    const auto [d2, t2, m2] = parService[QStringLiteral("CL001Jardinage")];
    EXPECT_DOUBLE_EQ(d2, 16);
    EXPECT_DOUBLE_EQ(t2, 20);
    EXPECT_DOUBLE_EQ(m2, 320);
}

// An intervention whose intervener has since been deleted still counts: the service was paid for.
TEST(AttestationFiscaleSP, UnIntervenantSupprimeNeFaitPasDisparaitreLeService) {
    ServicesPersonne sp;
    SP::Facture f;
    f.reglee = true;
    f.reglement = QDate(2024, 3, 1);
    SP::facture(QStringLiteral("M1"), f);
    SP::ligne(QStringLiteral("M1"), 1, {.qte = 3});
    SP::intervention(QStringLiteral("M1"), 1, QStringLiteral("MENAGE"),
                     {.intervenant = QStringLiteral("IN00009"), .duree = 3, .date = QDate(2024, 2, 1)});
    SP::recette(QStringLiteral("M1"), QStringLiteral("CL001"), QDate(2024, 3, 1), 60);

    TMdAttestationFiscaleSP md;
    ASSERT_EQ(md.Calculer(2024, {{"CL001", "Dupont"}}), 1);
    TDataSet& ds = TMdAttestationFiscaleSP::Attestations();
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("INT_DUREE")).AsFloat(), 3);
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("DF_MNT_LIG")).AsFloat(), 60);
    EXPECT_TRUE(TexteChamp(ds, "INTER").contains(QStringLiteral("IN00009")))
        << TexteChamp(ds, "INTER").toStdString();
}

// "Générer attestations": one PDF per client in the results folder, every mandatory mention in
// it; a second run keeps the first files.
TEST(AttestationFiscaleSP, UnPdfParClient) {
    Certificats c;
    Certificats::Annee2024();
    TFrmSelAttestationFiscaleSP f;
    f.show();
    EXPECT_EQ(f.CbxAnnee->currentText(), QStringLiteral("2024"));
    EXPECT_FALSE(f.LstClient->isVisible());
    MessageSeam::queueAnswer(true);
    f.BtnGenerer->click();
    EXPECT_EQ(c.fichiers(),
              (QStringList{"Attestation fiscale-Dupont-2024.pdf", "Attestation fiscale-Martin-2024.pdf"}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("2 attestations fiscales ont été générées dans le répertoire : ") +
                          c.resultats});
    EXPECT_EQ(c.dossiersOuverts, QStringList{c.resultats});
    EXPECT_EQ(TMdAttestationFiscaleSP::Attestations().RecordCount(), 0);

    const QString texte = TextePdf(c.resultats + QStringLiteral("Attestation fiscale-Dupont-2024.pdf"));
    for (const char* mention : {"Atelier Lune",
                                "3 rue des Lilas",
                                "75011 PARIS",
                                "N° Déclaration SAP732829320",
                                "01/02/2020",
                                "N° Agrément AGR/2021/77",
                                "03/05/2021",
                                "Dupont",
                                "12 avenue des Tilleuls",
                                "69003 LYON",
                                "ATTESTATION FISCALE SERVICES A LA PERSONNE ANNEE : 2024",
                                "Je soussigné Claire Moreau",
                                "Marie - Durand / (IN00001)",
                                "01/02/2024 au 01/02/2024",
                                "2,00",
                                "20,00 €",
                                "40,00 €",
                                "ouvrant droit à réduction ou crédit d'impôt **",
                                "CESU (Chèques Emploi Service Universels) préfinancés",
                                "** Les règlements en espèces",
                                "CASE 7DB DE VOTRE DÉCLARATION",
                                "Total annuel",
                                "SIRET 73282932000009 - NAF 6201Z",
                                "édité le"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(mention))) << mention << "\n" << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("7DR")));
    EXPECT_FALSE(texte.contains(QStringLiteral("Martin")));

    MessageSeam::queueAnswer(true);
    f.BtnGenerer->click();
    EXPECT_EQ(c.fichiers(),
              (QStringList{"Attestation fiscale-Dupont-2024(1).pdf", "Attestation fiscale-Dupont-2024.pdf",
                           "Attestation fiscale-Martin-2024(1).pdf", "Attestation fiscale-Martin-2024.pdf"}));
}

// "Valider": every certificate at once in the preview (a page per client), whose PDF is the
// year's; with no client ticked, or a year typed by hand, nothing.
TEST(AttestationFiscaleSP, ValiderEtSelection) {
    Certificats c;
    Certificats::Annee2024();
    TFrmSelAttestationFiscaleSP f;
    f.show();
    inNextModal([](QWidget* w) {
        auto* d = qobject_cast<TFrmImpAper*>(w);
        ASSERT_NE(d, nullptr);
        d->RgChoixImpression->SetItemIndex(1);
        d->BtnValider->click();
    });
    int pages = 0;
    QString pdf;
    // the preview comes after the print choice closed
    QTimer::singleShot(0, [&] {
        inNextModal([&](QWidget* w) {
            auto* p = qobject_cast<TFrmEditionOther*>(w);
            ASSERT_NE(p, nullptr);
            pages = p->preview()->prepared()->pageCount();
            pdf = p->ExporterPdf();
            p->close();
        });
    });
    f.BtnEnregistrer->click();
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("Attestation Fiscale - 2024.pdf"))) << pdf.toStdString();
    const QString texte = TextePdf(pdf);
    EXPECT_TRUE(texte.contains(QStringLiteral("Dupont")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Martin")));
    EXPECT_EQ(TMdAttestationFiscaleSP::Attestations().RecordCount(), 2);

    // chosen clients: none ticked
    MessageSeam::clear();
    f.RGSelectionClient->Item(1)->click();
    ASSERT_TRUE(f.LstClient->isVisible());
    EXPECT_EQ(f.LstClient->topLevelItemCount(), 2);
    EXPECT_EQ(f.height(), 505);
    f.BtnEnregistrer->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Aucune attestation fiscale ne correspond à votre sélection")});
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    f.BtnGenerer->click();
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Info, QStringLiteral("0 attestations fiscales ont été générées")));
    // one ticked: its file only
    f.LstClient->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.LstClient->currentItem(), f.LstClient->topLevelItem(1));
    MessageSeam::queueAnswer(true);
    f.BtnGenerer->click();
    EXPECT_TRUE(c.fichiers().contains(QStringLiteral("Attestation fiscale-Martin-2024.pdf")));
    EXPECT_FALSE(c.fichiers().contains(QStringLiteral("Attestation fiscale-Dupont-2024.pdf")));

    MessageSeam::clear();
    f.CbxAnnee->setEditText(QStringLiteral("2015"));
    f.BtnEnregistrer->click();
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{QStringLiteral("Vous devez sélectionner l'année avant de sélectionner vos clients")});
}

// The layout's fill: the trading name's size, the contact lines, the footer, the service
// headers' colours, the totals, a client without civility, a service without start date.
TEST(AttestationFiscaleSP, MiseEnPage) {
    Certificats c([] {
        ExecuterSql(
            "UPDATE ENTREPRISE SET ENT_RAISOC = 'Lunes', ENT_FAX = '145678999', ENT_PREF_FAX = '+33'");
        ExecuterSql("UPDATE SERV_PERS SET SP_AGR_SIMPLE = 'F', SP_AGR_QUALITE = 'F'");
    });
    Certificats::Annee2024();
    // a second service for Dupont, without start date
    SP::ligne(QStringLiteral("D1"), 2, {.article = QStringLiteral("JARDIN")});
    SP::intervention(QStringLiteral("D1"), 2, QStringLiteral("JARDIN"),
                     {.duree = 1, .date = QDate(2024, 2, 9)});
    ParamEnt->SetEntSiret(QString());
    TMdAttestationFiscaleSP md;
    md.Calculer(2024, {{"CL001", "Dupont"}});

    TFrmEAttestationFiscaleSP etat(nullptr, true, QStringLiteral("2024"));
    const rpt::PreparedReport& p = etat.QRFactDev->prepare();
    ASSERT_EQ(p.pageCount(), 1);
    const rpt::PreparedPage& page = p.pages[0];
    auto item = [&page](const char* nom) -> const rpt::DisplayItem* {
        for (const rpt::DisplayItem& d : page.items)
            if (d.name == QLatin1String(nom))
                return &d;
        return nullptr;
    };
    ASSERT_NE(item("LblEntRaisoc"), nullptr);
    EXPECT_EQ(item("LblEntRaisoc")->font.pointSizeF(), 15);
    EXPECT_EQ(page.texts(QStringLiteral("QrEntSiret")),
              QStringList{QStringLiteral("Immatriculation en cours")});
    // telephone and fax on one line
    ASSERT_NE(item("LblFax"), nullptr);
    EXPECT_EQ(item("LblFax")->text, QStringLiteral(" - Fax : "));
    EXPECT_EQ(item("LblFax")->rect.top(), item("QrEntTel")->rect.top());
    EXPECT_EQ(item("QrEntFax")->text, QStringLiteral("+33145678999"));
    // neither declared nor approved: the approval's captions alone
    EXPECT_EQ(item("LblNumAgr")->text, QStringLiteral("N° Agrément"));
    EXPECT_EQ(item("LblDateAgr")->text, QStringLiteral("Date d'obtention"));
    EXPECT_EQ(item("LblNumDecl"), nullptr);
    // no civility: the name at its place
    EXPECT_EQ(item("LblRaisoc")->rect.left(), item("LblAdr1")->rect.left());
    // black and white service headers; two services, two totals and their sum
    for (const rpt::DisplayItem& d : page.items)
        if (d.band == QLatin1String("QRGroup2") && d.kind == rpt::DisplayItem::Kind::Text) {
            EXPECT_EQ(d.color, QColor(Qt::black)) << d.name.toStdString();
        }
    EXPECT_EQ(page.texts(QStringLiteral("QRExpr2")).size(), 2);
    EXPECT_EQ(page.texts(QStringLiteral("QRExpr1")), QStringList{QStringLiteral("60,00 €")});
    EXPECT_TRUE(page.texts(QStringLiteral("QRDBText3")).contains(QStringLiteral("09/02/2024")));
    EXPECT_TRUE(page.texts(QStringLiteral("QRLabel4")).value(0).contains(QStringLiteral("7DB & 7DR")));

    // a long name, and the fax without telephone
    ExecuterSql("UPDATE ENTREPRISE SET ENT_RAISOC = 'Les Ateliers de la Lune Ro', ENT_TEL = ''");
    TFrmEAttestationFiscaleSP autre(nullptr, false, QStringLiteral("2024"));
    const rpt::PreparedPage& page2 = autre.QRFactDev->prepare().pages[0];
    for (const rpt::DisplayItem& d : page2.items) {
        if (d.name == QLatin1String("LblEntRaisoc")) {
            EXPECT_EQ(d.font.pointSizeF(), 10);
        }
        if (d.name == QLatin1String("LblFax")) {
            EXPECT_EQ(d.text, QStringLiteral("Fax "));
        }
        if (d.name == QLatin1String("LblTel"))
            ADD_FAILURE() << "no telephone caption without a number";
    }
}
