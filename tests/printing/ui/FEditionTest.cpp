// The preview of a sales document, its print and PDF buttons, and the PDF files read back with
// poppler and qpdf.
#include "EditionFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/ApercuEtats.h"
#include "platform/report/Report.h"
#include "printing/ui/FEdition.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Invoices, quotes and orders on a business whose documents go into folders of the test.
struct Apercu : Edition {
    ImprimantesTest imprimantes;
    ScopedMember<rpt::PrinterPort*> port{AppContext.printers, &imprimantes};
    QString factures, devis;
    explicit Apercu(const QString& type = QStringLiteral("FA")) : Edition(type) {
        factures = d->base.home().root() + QStringLiteral("/Factures/");
        devis = d->base.home().root() + QStringLiteral("/Devis/");
        ParamChem->SetChemFacture(factures);
        ParamChem->SetChemDevis(devis);
        ParamGene->SetReplaceFichier(false);
        ParamImp->SetPdfMentions(false);
        InstallerSortiesDocuments();
    }
    ~Apercu() {
        for (const char* t : {"FA", "DV", "BC"})
            EnregistrerSortiesDocument(QString::fromLatin1(t), {});
    }
    TDocumentApercu document(const QString& num) const { return {num, WTypeDoc, 1, QStringLiteral("CL001")}; }
    // The lines of an invoice of n lines, numbered.
    static QList<Ligne> lignes(int n) {
        QList<Ligne> l;
        for (int i = 1; i <= n; ++i)
            l << Ligne{.designation = QStringLiteral("Séance n° %1").arg(i), .pu = 10};
        return l;
    }
};

QAbstractButton* bouton(QWidget* w, const char* nom) {
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(nom));
    EXPECT_NE(b, nullptr) << nom;
    return b;
}

// Drives the preview the next modal window is, and closes it whatever the checks found.
void dansApercu(std::function<void(TFrmEdition*)> conduire) {
    dansModale<TFrmEdition>(std::move(conduire));
}

TEST(FEdition, Registry_TheOutputsOfInvoicesQuotesAndOrdersOnly) {
    Apercu f; // registers them
    for (const char* t : {"FA", "DV", "BC"}) {
        EXPECT_TRUE(ApercuDocumentDisponible(QString::fromLatin1(t))) << t;
        EXPECT_TRUE(ImpressionDocumentDisponible(QString::fromLatin1(t))) << t;
        EXPECT_TRUE(PdfDocumentDisponible(QString::fromLatin1(t))) << t;
        EXPECT_TRUE(MailDocumentDisponible(QString::fromLatin1(t))) << t;
        EXPECT_TRUE(ChoixImpressionDocumentDisponible(QString::fromLatin1(t))) << t;
    }
    // the other types wait for their layouts
    for (const char* t : {"AV", "AC", "AA", "CO", "CF"}) {
        EXPECT_FALSE(ApercuDocumentDisponible(QString::fromLatin1(t))) << t;
        EXPECT_FALSE(AfficherApercuDocument(nullptr, {QStringLiteral("X"), QString::fromLatin1(t), 1, {}}));
    }
}

TEST(FEdition, ThreePages_CaptionPagesZoomPrintAndEscape) {
    Apercu f;
    const QString num = f.creer(Apercu::lignes(60));
    bool vu = false;
    dansApercu([&](TFrmEdition* w) {
        vu = true;
        EXPECT_EQ(w->windowTitle(), "Prévisualisation - page 1/3");
        EXPECT_FALSE(bouton(w, "BtPremier")->isEnabled());
        EXPECT_FALSE(bouton(w, "BtPrec")->isEnabled());
        EXPECT_TRUE(bouton(w, "BtSuiv")->isEnabled());
        bouton(w, "BtDernier")->click();
        EXPECT_EQ(w->windowTitle(), "Prévisualisation - page 3/3");
        EXPECT_FALSE(bouton(w, "BtSuiv")->isEnabled());
        EXPECT_FALSE(bouton(w, "BtDernier")->isEnabled());
        EXPECT_TRUE(bouton(w, "BtPrec")->isEnabled());
        w->preview()->setZoom(20);
        bouton(w, "BtZoomMoins")->click();
        EXPECT_EQ(w->preview()->zoom(), 10);
        EXPECT_FALSE(bouton(w, "BtZoomMoins")->isEnabled());
        w->preview()->setZoom(190);
        bouton(w, "BtZoomPlus")->click();
        EXPECT_EQ(w->preview()->zoom(), 200);
        EXPECT_FALSE(bouton(w, "BtZoomPlus")->isEnabled());
        // the print dialog's printer prints the pages shown
        bouton(w, "BtnImprimer")->click();
        ASSERT_EQ(f.imprimantes.travaux.size(), 1);
        EXPECT_EQ(f.imprimantes.travaux[0].printerName, "Atelier");
        EXPECT_EQ(f.imprimantes.pages[0], 3);
        EXPECT_EQ(f.imprimantes.travaux[0].documentName, num);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    ASSERT_TRUE(AfficherApercuDocument(nullptr, f.document(num)));
    EXPECT_TRUE(vu);
    EXPECT_EQ(WNbPages, 3);
}

// A direct print (the list's "Imprimer") without a printer, or with one that does not print: told,
// and the preview offered, which "Oui" opens; "Non" leaves it there.
TEST(FEdition, DirectPrintWithoutAPrinter_ToldAndThePreviewOffered) {
    Apercu f;
    const QString num = f.creer(Apercu::lignes(2));
    const QString texte =
        QStringLiteral("Aucune imprimante n'est disponible pour imprimer le document \"%1\".").arg(num);
    for (const bool aucune : {true, false}) {
        SCOPED_TRACE(aucune ? "no printer" : "a printer refusing");
        if (aucune)
            f.imprimantes.noms.clear();
        else
            f.imprimantes.noms = {QStringLiteral("Bureau")};
        f.imprimantes.refuser = !aucune;
        for (const bool oui : {false, true}) {
            MessageSeam::clear();
            MessageSeam::queueAnswer(oui);
            bool vu = false;
            if (oui)
                dansApercu([&](TFrmEdition* w) {
                    vu = true;
                    QTest::keyClick(w, Qt::Key_Escape);
                });
            ASSERT_TRUE(ImprimerDocument(nullptr, f.document(num), false));
            ASSERT_EQ(MessageSeam::shown().size(), 1);
            EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::InfoAsk);
            EXPECT_EQ(MessageSeam::shown()[0].text, texte);
            EXPECT_EQ(MessageSeam::shown()[0].question, "Voulez-vous le visualiser à l'écran ?");
            EXPECT_EQ(vu, oui);
        }
    }
    EXPECT_TRUE(f.imprimantes.travaux.isEmpty());
}

TEST(FEdition, PdfButton_UniqueNamesReplaceSafeNameAndMessage) {
    Apercu f;
    const QString num = f.creer(Apercu::lignes(2));
    dansApercu([&](TFrmEdition* w) {
        bouton(w, "BtnPdf")->click(); // the invoices' folder is made
        bouton(w, "BtnPdf")->click();
        ParamGene->SetReplaceFichier(true);
        bouton(w, "BtnPdf")->click();
    });
    AfficherApercuDocument(nullptr, f.document(num));
    QStringList fichiers = QDir(f.factures).entryList(QDir::Files);
    fichiers.sort();
    EXPECT_EQ(fichiers, (QStringList{num + "(1).pdf", num + ".pdf"}));
    const QStringList infos = shownTexts(MessageSeam::Kind::Info);
    ASSERT_EQ(infos.size(), 3);
    EXPECT_EQ(infos[0], "La génération du fichier " + f.factures + num + ".pdf a été effectué");
    EXPECT_EQ(infos[1], "La génération du fichier " + f.factures + num + "(1).pdf a été effectué");
    EXPECT_EQ(infos[2], infos[0]); // replaced

    // A number with a slash names a safe file and prints as typed.
    ExecuterSql("UPDATE FACTDEV SET DF_NUM = '2024/001' WHERE DF_NUM = :N", {{"N", num}});
    ExecuterSql("UPDATE LIGNE_DF SET DF_NUM = '2024/001' WHERE DF_NUM = :N", {{"N", num}});
    ParamGene->SetReplaceFichier(false);
    dansApercu([](TFrmEdition* w) { bouton(w, "BtnPdf")->click(); });
    AfficherApercuDocument(nullptr, f.document(QStringLiteral("2024/001")));
    const QString chemin = f.factures + QStringLiteral("2024_001.pdf");
    ASSERT_TRUE(QFileInfo::exists(chemin));
    EXPECT_TRUE(TextePdf(chemin).contains(QStringLiteral("2024/001")));
    EXPECT_TRUE(Outil(QStringLiteral("pdfinfo"), {chemin})
                    .contains(QRegularExpression(QStringLiteral("Title: +2024/001\\n"))));

    // No folder for the invoices: an error, nothing written.
    ParamChem->SetChemFacture(QString());
    dansApercu([](TFrmEdition* w) { bouton(w, "BtnPdf")->click(); });
    AfficherApercuDocument(nullptr, f.document(QStringLiteral("2024/001")));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QStringLiteral("Aucun dossier")));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info).size(), 4);
}

// The PDF of a document through the preview's button, checked by the programs of poppler and qpdf.
struct Pdf {
    QString chemin, texte;
};
Pdf pdfDocument(Apercu& f, const QString& num, const QString& dossier) {
    dansApercu([](TFrmEdition* w) { bouton(w, "BtnPdf")->click(); });
    AfficherApercuDocument(nullptr, f.document(num));
    QString chemin = dossier + QString(num).replace(u'/', u'_') + QStringLiteral(".pdf");
    EXPECT_TRUE(QFileInfo::exists(chemin)) << chemin.toStdString();
    return {chemin, TextePdf(chemin)};
}

void verifierStructure(const QString& chemin) {
    int code = -1;
    const QString qpdf = Outil(QStringLiteral("qpdf"), {QStringLiteral("--check"), chemin}, &code);
    EXPECT_EQ(code, 0) << qpdf.toStdString();
    const QString polices = Outil(QStringLiteral("pdffonts"), {chemin});
    const QStringList lignes = polices.split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lignes.isEmpty());
    for (const QString& l : lignes) // name, type, encoding, emb, sub, uni, object, ID
        EXPECT_TRUE(l.contains(QStringLiteral(" yes "))) << l.toStdString();
    const QString info = Outil(QStringLiteral("pdfinfo"), {chemin});
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size: +59[45][.0-9]* x 84[12][.0-9]* pts \\(A4\\)"))))
        << info.toStdString();
}

void pageGalerie(const QString& chemin, const QString& nom) {
    Outil(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
           QStringLiteral("-f"), QStringLiteral("1"), chemin,
           testOutputFolder() + QStringLiteral("/") + nom});
}

TEST(EditionPdf, UnpaidChequeInvoice_ItsTextsFontsPageAndStructure) {
    Apercu f;
    const QString num = f.creer({{.designation = QStringLiteral("Coupe et brushing"), .pu = 80}});
    const Pdf pdf = pdfDocument(f, num, f.factures);
    for (const char* attendu :
         {"FACTURE",
          "Atelier Lune",
          "3 rue des Lilas",
          "75011 PARIS",
          "Numéro",
          "Date",
          "Code client",
          "Echéance",
          "Modalités et conditions de règlement",
          "Date d'échéance",
          "Mode de paiement",
          "Taux pénalités de retard 10,00%",
          "Dupont et Fils",
          "12 avenue des Tilleuls",
          "69003 LYON",
          "Coupe et brushing",
          "Total 80,00 €",
          "Net à payer 80,00 €",
          "TVA non applicable art. 293 B du CGI",
          "Art. D. 441-5. - Le montant de l'indemnité forfaitaire pour frais de recouvrement "
          "prévue au II de l'article L. 441-10 est fixé à 40 euros.",
          "RM 456 - SIRET 12345678900011 - NAF 9602A",
          "Edité le 15/03/2024",
          "Page 1 / 1",
          "Papillon à découper et à joindre à votre règlement",
          "Montant : 80,00 €"}) {
        EXPECT_TRUE(pdf.texte.contains(QString::fromUtf8(attendu))) << attendu;
    }
    verifierStructure(pdf.chemin);
    EXPECT_TRUE(Outil(QStringLiteral("pdfinfo"), {pdf.chemin})
                    .contains(QRegularExpression(QStringLiteral("Title: +") + num)));
    pageGalerie(pdf.chemin, QStringLiteral("Facture-AE2_PDF"));
    // the same in black and white, and the look of the paper print
    ParamImp->SetPdfNoirEtBlanc(true);
    ParamImp->SetPdfMentions(true);
    ParamGene->SetReplaceFichier(true);
    const Pdf nb = pdfDocument(f, num, f.factures);
    EXPECT_TRUE(nb.texte.contains(QStringLiteral("Net à payer 80,00 €")));
    pageGalerie(nb.chemin, QStringLiteral("Facture-AE2_IMPPDF-noir-et-blanc"));
}

TEST(EditionPdf, QuoteAndPrivateClient_NoRecoveryFeeMention) {
    Apercu devis(QStringLiteral("DV"));
    const QString dv = devis.creer({{.designation = QStringLiteral("Rénovation d'une chaise"), .pu = 120}});
    const Pdf pdf = pdfDocument(devis, dv, devis.devis);
    for (const char* attendu :
         {"DEVIS", "Date de validité", "Bon pour accord", "Total net de taxes 120,00 €"}) {
        EXPECT_TRUE(pdf.texte.contains(QString::fromUtf8(attendu))) << attendu;
    }
    EXPECT_FALSE(pdf.texte.contains(QStringLiteral("441-5")));
    EXPECT_FALSE(pdf.texte.contains(QStringLiteral("Papillon")));
    verifierStructure(pdf.chemin);
    pageGalerie(pdf.chemin, QStringLiteral("Devis-AE2_PDF"));

    Apercu f;
    const QString fa = f.creer({{.pu = 45}}, QStringLiteral("CL002"));
    const Pdf particulier = pdfDocument(f, fa, f.factures);
    EXPECT_TRUE(particulier.texte.contains(QStringLiteral("Mme Martin")));
    EXPECT_FALSE(particulier.texte.contains(QStringLiteral("441-5")));
}

TEST(EditionPdf, ThreePages_CaptionsAndPageCountOnEachTheRecapWithALineAtTheFootOfTheLast) {
    Apercu f;
    const QString num = f.creer(Apercu::lignes(60));
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const rpt::PreparedReport& p = f.preparer(*e);
    ASSERT_EQ(p.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const PageLue page = Page(p, i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(page.imprime("LblDesignation"));
        EXPECT_TRUE(page.imprime("LblFactDev"));
        EXPECT_EQ(page.texte("LblPageNumber"), QString::number(i + 1));
        EXPECT_EQ(page.texte("LblPageSur"), "/ 3");
        EXPECT_EQ(page.bandes().contains("QrRecap"), i == 2);
    }
    const PageLue derniere = Page(p, 2);
    EXPECT_TRUE(derniere.bandes().contains("QrBandDetail"));
    double basRecap = 0, hautPied = 0;
    for (const rpt::BandPlacement& b : p.pages[2].bands) {
        if (b.name == "QrRecap")
            basRecap = b.rect.bottom();
        if (b.name == "PageFooterBand")
            hautPied = b.rect.top();
    }
    EXPECT_NEAR(basRecap, hautPied, 0.01);
    // every line printed once
    int lignes = 0;
    for (const rpt::PreparedPage& page : p.pages)
        for (const rpt::DisplayItem& it : page.items)
            lignes += it.name == "EdDesignation";
    EXPECT_EQ(lignes, 60);

    // A line taller than a page goes on over the next pages, never over their footer.
    QString longue;
    for (int i = 1; i <= 120; ++i)
        longue += QStringLiteral("<p>Étape %1 du chantier</p>").arg(i);
    const QString long_ = f.creer({{.designation = longue, .pu = 500}});
    auto l = f.edition(long_, ClasseEdition::AE2_PDF);
    const rpt::PreparedReport& q = f.preparer(*l);
    ASSERT_GE(q.pageCount(), 3);
    for (const rpt::PreparedPage& page : q.pages) {
        double pied = 0;
        for (const rpt::BandPlacement& b : page.bands)
            if (b.name == "PageFooterBand")
                pied = b.rect.top();
        for (const rpt::BandPlacement& b : page.bands) {
            if (b.name != "PageFooterBand") {
                EXPECT_LE(b.rect.bottom(), pied + 0.01) << b.name.toStdString();
            }
        }
    }
}

// The deposits and their credit notes go to the contacts marked to receive the invoices only:
// a contact with an address but not marked is no recipient, and the refusal reads as theirs.
TEST(EditionMail, OnlyTheInvoicesRecipientsWhenAskedAndTheRefusalsWording) {
    Apercu f;
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL, ENVOI_FACT) VALUES "
                "('CL001', 'Paul Dupont', 'paul@dupont.fr', 'F')");
    MessageSeam::clear();
    EnvoyerPdfAuxContacts(QStringLiteral("/tmp/acompte.pdf"),
                          QStringLiteral("[Atelier Lune] - Facture Acompte N°1"), QStringLiteral("CL001"),
                          QStringLiteral("AC-1"), {.destinatairesFactures = true, .refusEnGras = false});
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{QStringLiteral("Aucun contact avec une adresse mail renseignée existe pour ce client, "
                                   "envoi de la facture par mail impossible !")});
    // No file written (the pick cancelled): nothing is asked of anyone.
    MessageSeam::clear();
    EnvoyerPdfAuxContacts(QString(), QStringLiteral("x"), QStringLiteral("CL001"), QStringLiteral("AC-1"),
                          {.destinatairesFactures = true});
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST(EditionMail, ThePdfHandedToTheMailProgramForTheClientsContacts) {
    Apercu f;
    const QString num = f.creer({{.pu = 80}});
    // The client's contacts are only known once one has an address.
    EXPECT_TRUE(EnvoyerDocumentParMail(nullptr, f.document(num)));
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Erreur, QStringLiteral("Aucun contact avec une adresse mail")));
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES "
                "('CL001', 'Paul Dupont', 'paul@dupont.fr')");
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES "
                "('CL001', 'Compta', 'compta@dupont.fr')");
    ProgrammeMailTest programme(f.d->base.home().root());
    EXPECT_TRUE(EnvoyerDocumentParMail(nullptr, f.document(num)));
    const QStringList args = programme.arguments();
    EXPECT_TRUE(args.contains("[Atelier Lune] - Facture N°" + num + " - Commande du 12 mars"));
    EXPECT_TRUE(args.contains(f.factures + num + "(1).pdf")); // the first attempt left its PDF
    EXPECT_TRUE(args.contains("paul@dupont.fr"));
    EXPECT_TRUE(args.contains("compta@dupont.fr"));
}

// A mailed PDF in the PDF setting's black and white, but the goods and services layout in colour.
TEST(EditionMail, TheGoodsAndServicesLayoutIsMailedInColourWhateverThePdfSetting) {
    Apercu f;
    auto messagerie = std::make_shared<MessagerieTest>();
    ScopedMember services{AppContext.servicesMessagerie, std::shared_ptr<IServicesMessagerie>(messagerie)};
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES "
                "('CL001', 'Paul Dupont', 'paul@dupont.fr')");
    ParamImp->SetPdfNoirEtBlanc(true);
    ParamEnt->SetActivite(57);
    const QString num = f.creer({{.pu = 80}});
    for (bool sousTotaux : {false, true}) {
        SCOPED_TRACE(sousTotaux);
        ParamGene->SetSousTotFact(sousTotaux);
        messagerie->envois.clear();
        EXPECT_TRUE(EnvoyerDocumentParMail(nullptr, f.document(num)));
        ASSERT_EQ(messagerie->envois.size(), 1);
        EXPECT_EQ(PdfEnCouleur(messagerie->envois[0].document), sousTotaux);
        EXPECT_TRUE(messagerie->envois[0].autresDocuments.isEmpty()); // no contract behind it
    }
    ParamGene->SetSousTotFact(false);
}

} // namespace
