// The customer-relation reports: the follow-up sheet with its company and client blocks, the
// notes one client a page, black and white, the PDFs as poppler reads them, and the print action
// that attaches the follow-up's PDF to a mail.
#include "EtatsFixture.h"

#include "common/core/ChampsMemoire.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/ui/FERelationClient.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Relations : Etats {
    Relations() { InstallerEtatsRelations(); }
    ~Relations() {
        for (const char* code : {"RI", "NO", "NO2", "N2"})
            EnregistrerEtatPdf(QString::fromLatin1(code), {});
        EnregistrerImpressionRelationClient({});
    }
};

const char* const kAdresse =
    "CLI_CODE:S7;CLI_RAISOC:S60;CLI_ADR1:S54;CLI_ADR2:S54;CLI_BP:S20;CLI_LIEUDIT:S54;"
    "CLI_CP:S10;CLI_VILLE:S54;CLI_PAYS:S54;CLI_COM:M;";

struct Client {
    const char* code;
    const char* raisoc;
    int civilite;
    const char* adr1;
    const char* ville;
    const char* note;
    bool rappel;
};

void remplirClient(TClientDataSet& cds, const Client& c, const char* champCivilite) {
    cds.Append();
    cds.FieldByName(QStringLiteral("CLI_CODE")).SetValue(QString::fromUtf8(c.code));
    cds.FieldByName(QStringLiteral("CLI_RAISOC")).SetValue(QString::fromUtf8(c.raisoc));
    cds.FieldByName(QString::fromLatin1(champCivilite)).SetValue(c.civilite);
    cds.FieldByName(QStringLiteral("CLI_ADR1")).SetValue(QString::fromUtf8(c.adr1));
    cds.FieldByName(QStringLiteral("CLI_CP")).SetValue(QStringLiteral("69003"));
    cds.FieldByName(QStringLiteral("CLI_VILLE")).SetValue(QString::fromUtf8(c.ville));
    cds.FieldByName(QStringLiteral("CLI_PAYS")).SetValue(QStringLiteral("France"));
    cds.FieldByName(QStringLiteral("CLI_COM")).SetValue(QString::fromUtf8(c.note));
}

void suivi(TClientDataSet& cds) {
    CreerChampsMemoire(cds, QString::fromLatin1(kAdresse) + QStringLiteral("CIVILITE:I;CLI_RESUME:S100"));
    cds.CreateDataSet();
    remplirClient(
        cds,
        {"C001", "Dupont", 2, "4 rue Neuve", "LYON", "<p>Appel du <b>client</b> : écran noir</p>", false},
        "CIVILITE");
    cds.FieldByName(QStringLiteral("CLI_RESUME")).SetValue(QStringLiteral("Panne d'écran"));
    cds.Post();
}

void notes(TClientDataSet& cds, std::initializer_list<Client> clients) {
    CreerChampsMemoire(cds,
                       QString::fromLatin1(kAdresse) +
                           QStringLiteral("CLI_CIVILITE:I;CLI_RAPPEL:S1;CLI_DATE_RAPPEL:D;CLI_DATE_CREAT:DT;"
                                          "CLI_DATE_DERN_MOD:DT"));
    cds.CreateDataSet();
    for (const Client& c : clients) {
        remplirClient(cds, c, "CLI_CIVILITE");
        cds.FieldByName(QStringLiteral("CLI_RAPPEL"))
            .SetValue(c.rappel ? QStringLiteral("T") : QStringLiteral("F"));
        if (c.rappel)
            cds.FieldByName(QStringLiteral("CLI_DATE_RAPPEL")).SetValue(QDate(2024, 3, 20));
        cds.FieldByName(QStringLiteral("CLI_DATE_CREAT")).SetValue(QDateTime(QDate(2024, 1, 5), QTime(9, 0)));
        cds.Post();
    }
}

// The central module's rows of several notes, in its own columns (the civility as text).
TClientDataSet& selNotes(std::initializer_list<Client> clients) {
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsImpSelNote"));
    if (!cds.Active())
        cds.Open();
    cds.EmptyDataSet();
    for (const Client& c : clients) {
        cds.Append();
        cds.FieldByName(QStringLiteral("CLI_CODE")).SetValue(QString::fromUtf8(c.code));
        cds.FieldByName(QStringLiteral("RAISOC")).SetValue(QString::fromUtf8(c.raisoc));
        cds.FieldByName(QStringLiteral("CLI_CIVILITE")).SetValue(QString::number(c.civilite));
        cds.FieldByName(QStringLiteral("CLI_ADR1")).SetValue(QString::fromUtf8(c.adr1));
        cds.FieldByName(QStringLiteral("CLI_CP")).SetValue(QStringLiteral("69003"));
        cds.FieldByName(QStringLiteral("CLI_VILLE")).SetValue(QString::fromUtf8(c.ville));
        cds.FieldByName(QStringLiteral("CLI_PAYS")).SetValue(QStringLiteral("France"));
        cds.FieldByName(QStringLiteral("CLI_COMMENTAIRE")).SetValue(QString::fromUtf8(c.note));
        cds.FieldByName(QStringLiteral("CLI_NOTE_RAPPEL"))
            .SetValue(c.rappel ? QStringLiteral("T") : QStringLiteral("F"));
        if (c.rappel)
            cds.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).SetValue(QDate(2024, 3, 20));
        cds.FieldByName(QStringLiteral("CLI_NOTE_DATE_CREAT"))
            .SetValue(QDateTime(QDate(2024, 1, 5), QTime(9, 0)));
        cds.Post();
    }
    cds.First();
    return cds;
}

TValeursEtat valeurs(const char* code, TDataSet& lignes, const QString& texte, const QString& titre = {}) {
    TEtatRelationClient e;
    e.Code = QString::fromLatin1(code);
    e.Lignes = &lignes;
    e.Texte = texte;
    e.Titre = titre;
    return ValeursEtat(code, e, texte);
}

QString page(const QString& pdf, int n) {
    return Outil("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), "-layout", pdf, "-"})
        .simplified();
}

} // namespace

TEST(EtatsRelations, FollowUpSheet_CompanyAndClientBlocksTitleSummaryAndComment) {
    Relations f;
    TClientDataSet cds;
    suivi(cds);
    TFrmESuivi etat(nullptr, false, QStringLiteral("Rapport d'assistance"), cds);
    const PageLue p = Page(etat.QrESuivi->prepare());
    EXPECT_EQ(p.texte("LblTitre"), "Rapport d'assistance");
    EXPECT_EQ(p.item("LblTitre")->color, TFrmEListe::CouleurTitre());
    // Every address line and number is there: the post-office box joins the lieu-dit.
    EXPECT_EQ(p.texte("LblEntLigne3"), "Les Vignes - BP 12");
    EXPECT_EQ(p.texte("LblEntLigne4"), "75011 PARIS");

    const QString pdf = f.pdf(
        *etat.QrESuivi, valeurs("RI", cds, QStringLiteral("C001"), QStringLiteral("Rapport d'assistance")));
    EXPECT_EQ(QFileInfo(pdf).fileName(), "Fiche Suivi - C001.pdf");
    const QString texte = TextePdf(pdf);
    for (const char* attendu :
         {"Rapport d'assistance", "Atelier Lune", "Bâtiment B", "Les Vignes - BP 12", "75011 PARIS",
          "Téléphone +33145678901", "Internet www.atelier-lune.fr", "Mme Dupont", "4 rue Neuve", "69003 LYON",
          "France", "Résumé Panne d'écran", "Appel du client : écran noir",
          "Brevalis ME Altora + 2024-Update-3.08", "Page n° 1/1"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    VerifierQpdf(pdf);
    EXPECT_FALSE(PageImage(pdf, QStringLiteral("fiche-suivi")).isNull());
}

TEST(EtatsRelations, FollowUpSheet_WithoutTheCompanyBlockOfTheSettingsNorACivility) {
    Relations f;
    ParamEdt->SetBlockAdresse(false);
    TClientDataSet cds;
    suivi(cds);
    cds.Edit();
    cds.FieldByName(QStringLiteral("CIVILITE")).SetValue(0);
    cds.Post();
    TFrmESuivi etat(nullptr, true, QString(), cds);
    const PageLue p = Page(etat.QrESuivi->prepare());
    EXPECT_EQ(p.item("LblEntRaisoc"), nullptr);
    EXPECT_EQ(p.item("LblEntLigne1"), nullptr);
    EXPECT_EQ(p.item("LblCivilite"), nullptr);
    EXPECT_EQ(p.texte("LblCliRaisoc"), "Dupont");
    EXPECT_EQ(p.rect("LblCliRaisoc").left(), p.rect("LblCliLigne1").left());
    EXPECT_EQ(p.texte("LblTitre"), ""); // the title box closed: an empty title
}

TEST(EtatsRelations, SelectedNotes_OneClientAPageWithItsBlockReminderAndDates) {
    Relations f;
    TClientDataSet& cds =
        selNotes({{"C001", "Dupont", 1, "4 rue Neuve", "LYON", "<p>Rappeler lundi</p>", true},
                  {"C002", "Établissements Girard et Fils", 3, "1 quai Est", "VILLEURBANNE",
                   "<p>Devis à relancer</p>", false},
                  {"C003", "Martin", 0, "9 place Haute", "BRON", "<p>Client fidèle</p>", false}});
    TFrmESelNote etat(nullptr, false, cds);
    const QString pdf = f.pdf(*etat.QRFactDev, valeurs("N2", cds, {}));
    EXPECT_EQ(QFileInfo(pdf).fileName(), "Notes Clients.pdf");
    EXPECT_TRUE(Outil("pdfinfo", {pdf}).contains(QRegularExpression("Pages: +3\\n")));
    const QString p1 = page(pdf, 1), p2 = page(pdf, 2), p3 = page(pdf, 3);
    for (const char* attendu : {"Mle Dupont", "Notes", "Rappel", "Echéance 20/03/2024",
                                "Date de création 05/01/2024", "Rappeler lundi", "Page n° 1/3"})
        EXPECT_TRUE(p1.contains(QString::fromUtf8(attendu))) << attendu << "\n" << p1.toStdString();
    for (const char* attendu : {"M. Établissements Girard et Fils", "1 quai Est", "69003 VILLEURBANNE",
                                "Devis à relancer", "Page n° 2/3"})
        EXPECT_TRUE(p2.contains(QString::fromUtf8(attendu))) << attendu << "\n" << p2.toStdString();
    EXPECT_FALSE(p2.contains("Echéance"));
    EXPECT_FALSE(p2.contains("Dupont"));
    EXPECT_TRUE(p3.contains("Martin")) << p3.toStdString();
    EXPECT_TRUE(p3.contains("Page n° 3/3"));
    EXPECT_FALSE(p3.contains("M. Martin"));
    VerifierQpdf(pdf);
    EXPECT_FALSE(PageImage(pdf, QStringLiteral("notes-clients")).isNull());
}

TEST(EtatsRelations, OneNote_TitleInTheInvoiceColourOrBlackAndItsPdfName) {
    Relations f;
    ParamGene->SetCouleurFact(0x00336699);
    TClientDataSet cds;
    notes(cds, {{"C001", "Société des Transports Réunis du Rhône", 2, "4 rue Neuve", "LYON", "<p>Note</p>",
                 false}});
    for (const bool nb : {false, true}) {
        SCOPED_TRACE(nb);
        TFrmENotes etat(nullptr, nb, cds);
        const PageLue p = Page(etat.QrENotes->prepare());
        EXPECT_EQ(p.item("LblTitre")->color, nb ? QColor(Qt::black) : rpt::fromTColor(0x00336699));
        // 38 characters: the smallest size of the name
        EXPECT_EQ(p.item("LblCliRaisoc")->font.pointSizeF(), 8);
    }
    TFrmENotes etat(nullptr, false, cds);
    EXPECT_EQ(QFileInfo(f.pdf(*etat.QrENotes, valeurs("NO2", cds, QStringLiteral("C001")))).fileName(),
              "Notes - C001.pdf");
}

TEST(EtatsRelations, FollowUpPrint_MailAskedWritesTheSheetsPdfNamedByClientAndNumber) {
    Relations f;
    TClientDataSet cds;
    suivi(cds);
    inNextModal([](QWidget* w) {
        auto* d = qobject_cast<TFrmImpAper*>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->CbxEnvoiMail->isVisible());
        d->RgChoixImpression->SetItemIndex(0); // straight to the printer
        d->CbxEnvoiMail->setChecked(true);
        d->BtnValider->click();
    });
    const std::optional<TSortieRelationClient> sortie = ImprimerRelationClient(
        nullptr, TEtatRelationClient{QStringLiteral("RI"), &cds, QStringLiteral("Rapport"),
                                     QStringLiteral("C001"), 12});
    ASSERT_TRUE(sortie);
    EXPECT_TRUE(sortie->EnvoiMail);
    EXPECT_EQ(QFileInfo(sortie->Pdf).fileName(), "Suivi-C001-12.pdf");
    EXPECT_TRUE(TextePdf(sortie->Pdf).contains("Rapport"));
    EXPECT_EQ(f.imprimantes.travaux.size(), 1);
}
