#include "common/ui/ExporterPDF.h"
#include "common/core/MessageDlg.h"
#include "platform/report/PrinterPort.h"
#include "platform/report/Report.h"
#include "settings/core/TChemins.h"
#include "settings/core/TParamEdt.h"
#include "settings/core/TParamGeneraux.h"
#include "support/PrincipalTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A one-page report that prints the document number as the user typed it.
struct NumberReport {
    rpt::Report report;
    explicit NumberReport(const QString& numero) {
        report.setTitle(numero);
        rpt::Band* b = report.addBand(rpt::BandKind::PageHeader, QStringLiteral("QRBand1"));
        b->setHeight(60);
        auto* l = new rpt::Label(b, QStringLiteral("LblNumero"), QStringLiteral("Facture N° ") + numero);
        l->setGeometry(10, 10, 400, 20);
    }
};

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class FakePdfPrinter : public rpt::PrinterPort {
public:
    QStringList printerNames() const override {
        return {QStringLiteral("Bureau"), QStringLiteral("PDFCreator")};
    }
    QString defaultPrinterName() const override { return QStringLiteral("Bureau"); }
    QString currentPrinterName() const override { return current; }
    void setCurrentPrinterName(const QString& n) override { current = n; }
    bool printDialog(QWidget*, rpt::PrintJob&) override { return false; }
    void print(const rpt::PreparedReport&, const rpt::PrintJob& job) override { printed << job.printerName; }
    QString current;
    QStringList printed;
};

// The document folders, the replace setting and the PDF printer of the settings objects, in the
// test's application context: a folder per type code under docs/, the results in docs/Resultats/,
// none for contracts (a folder the user never set).
class ExporterPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = base_.home().root() + QStringLiteral("/docs/");
        QDir().mkpath(root_);
        ParamChem = AppContext.adoptSetting(std::make_unique<TChemins>());
        ParamChem->SetChemDevis(root_ + "DV/");
        ParamChem->SetChemFacture(root_ + "FA/");
        ParamChem->SetChemAvoir(root_ + "AV/");
        ParamChem->SetChemAcompte(root_ + "AC/");
        ParamChem->SetChemAAcompte(root_ + "AA/");
        ParamChem->SetChemBdC(root_ + "BC/");
        ParamChem->SetChemBdCFou(root_ + "CF/");
        ParamChem->SetChemContrat(QString());
        ParamChem->SetChemResultat(root_ + "Resultats/");
        ParamGene = AppContext.adoptSetting(std::make_unique<TParamGeneraux>());
        ParamEdt = AppContext.adoptSetting(std::make_unique<TParamEdt>());
    }
    QStringList filesIn(const QString& dir) const { return QDir(dir).entryList(QDir::Files, QDir::Name); }

    PrincipalTestDatabase base_;
    QString root_;
};

struct NameCase {
    const char* what;
    std::function<void(rpt::Report&)> run;
    const char* folder;
    const char* file;
};

TEST_F(ExporterPdfTest, NamesAndFoldersOfEveryRoutine) {
    const QDate d1(2024, 1, 1), d2(2024, 12, 31);
    const NameCase cases[] = {
        {"suivi", [](rpt::Report& r) { ExporterPDFSuivi(12, QStringLiteral("CLI01"), r); }, "Resultats",
         "Suivi-CLI01-12.pdf"},
        {"attestation", [](rpt::Report& r) { ExporterPDFAttestation(2024, QStringLiteral("CLI01"), r); },
         "Resultats", "Attestation fiscale-CLI01-2024.pdf"},
        {"tresorerie", [&](rpt::Report& r) { ExporterPDFTresorerie(r, d1, d2); }, "Resultats",
         "Livre de trésorerie du 01-01-2024 au 31-12-2024.pdf"},
        {"recettes", [&](rpt::Report& r) { ExporterPDFLivre(true, r, d1, d2); }, "Resultats",
         "Recette du 01-01-2024 au 31-12-2024.pdf"},
        {"achats", [&](rpt::Report& r) { ExporterPDFLivre(false, r, d1, d2); }, "Resultats",
         "Achats du 01-01-2024 au 31-12-2024.pdf"},
        {"facture",
         [](rpt::Report& r) { GenererPDFDocument(QStringLiteral("FA"), QStringLiteral("FA-0012"), r); }, "FA",
         "FA-0012.pdf"},
        {"devis",
         [](rpt::Report& r) { GenererPDFDocument(QStringLiteral("DV"), QStringLiteral("DV-0001"), r); }, "DV",
         "DV-0001.pdf"},
        {"avoir d'acompte",
         [](rpt::Report& r) { GenererPDFDocument(QStringLiteral("AA"), QStringLiteral("AA-0003"), r); }, "AA",
         "AA-0003.pdf"},
        {"commande fournisseur",
         [](rpt::Report& r) { GenererPDFDocument(QStringLiteral("CF"), QStringLiteral("CF-0004"), r); }, "CF",
         "CF-0004.pdf"},
        {"numéro saisi",
         [](rpt::Report& r) { GenererPDFDocument(QStringLiteral("FA"), QStringLiteral("2024/001"), r); },
         "FA", "2024_001.pdf"},
        {"numéro finissant par un point",
         [](rpt::Report& r) { GenererPDFDocument(QStringLiteral("FA"), QStringLiteral("FA-2024."), r); },
         "FA", "FA-2024..pdf"},
        {"code hors dossier", [](rpt::Report& r) { ExporterPDFSuivi(3, QStringLiteral("../../etc"), r); },
         "Resultats", "Suivi-____etc-3.pdf"},
        {"export direct",
         [this](rpt::Report& r) { ExporterPDF(r, root_ + "Listes/", QStringLiteral("Stock.pdf")); }, "Listes",
         "Stock.pdf"},
    };
    for (const NameCase& c : cases) {
        NumberReport r(QStringLiteral("X"));
        c.run(r.report);
        const QString dir = root_ + QString::fromUtf8(c.folder);
        EXPECT_TRUE(filesIn(dir).contains(QString::fromUtf8(c.file)))
            << c.what << ": " << filesIn(dir).join(", ").toStdString();
    }
    // Nothing went outside the folders of the documents.
    EXPECT_FALSE(QFileInfo::exists(root_ + QStringLiteral("FA/2024")));
    EXPECT_EQ(QDir(base_.home().root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              3); // docs, home, settings
}

TEST_F(ExporterPdfTest, TypedNumber_SafeFileNameAndRealNumberInThePdf) {
    NumberReport r(QStringLiteral("2024/001"));
    const QString path = GenererPDFDocument(QStringLiteral("FA"), QStringLiteral("2024/001"), r.report);
    EXPECT_EQ(path, root_ + QStringLiteral("FA/2024_001.pdf"));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Facture N° 2024/001")));
}

TEST_F(ExporterPdfTest, ExistingFile_GetsTheFirstFreeNumberUnlessReplacing) {
    NumberReport r(QStringLiteral("FA-0012"));
    const QString first = GenererPDFDocument(QStringLiteral("FA"), QStringLiteral("FA-0012"), r.report);
    EXPECT_EQ(QFileInfo(GenererPDFDocument("FA", "FA-0012", r.report)).fileName(), "FA-0012(1).pdf");
    EXPECT_EQ(QFileInfo(GenererPDFDocument("FA", "FA-0012", r.report)).fileName(), "FA-0012(2).pdf");
    ParamGene->SetReplaceFichier(true);
    QFile::resize(first, 10);
    EXPECT_EQ(GenererPDFDocument("FA", "FA-0012", r.report), first);
    EXPECT_GT(QFileInfo(first).size(), 100);
    EXPECT_EQ(filesIn(root_ + "FA").size(), 3);
    // The suivi names go through the same choice.
    ParamGene->SetReplaceFichier(false);
    EXPECT_TRUE(ExporterPDFSuivi(1, "C1", r.report).endsWith("Suivi-C1-1.pdf"));
    EXPECT_TRUE(ExporterPDFSuivi(1, "C1", r.report).endsWith("Suivi-C1-1(1).pdf"));
}

TEST_F(ExporterPdfTest, SymbolicLinkUnderTheFileName_NeverWrittenThrough) {
    const QString dehors = base_.home().root() + QStringLiteral("/dehors/");
    QDir().mkpath(dehors);
    QDir().mkpath(root_ + "FA");
    {
        QFile f(dehors + "important.pdf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contenu d'origine");
    }
    ASSERT_TRUE(QFile::link(dehors + "important.pdf", root_ + "FA/FA-0012.pdf"));
    ASSERT_TRUE(QFile::link(dehors + "absent.pdf", root_ + "FA/FA-0013.pdf")); // leads nowhere
    auto dehorsIntact = [&] {
        QFile f(dehors + "important.pdf");
        f.open(QIODevice::ReadOnly);
        return f.readAll() == "contenu d'origine" && !QFileInfo::exists(dehors + "absent.pdf");
    };
    NumberReport r(QStringLiteral("FA-0012"));

    // Not replacing: the link's name is taken, the next free name is used.
    EXPECT_EQ(GenererPDFDocument("FA", "FA-0013", r.report), root_ + "FA/FA-0013(1).pdf");
    EXPECT_TRUE(dehorsIntact());

    // Replacing: refused, with nothing written.
    ParamGene->SetReplaceFichier(true);
    for (const char* numero : {"FA-0012", "FA-0013"}) {
        try {
            GenererPDFDocument("FA", numero, r.report);
            ADD_FAILURE() << numero << " written through a link";
        } catch (const rpt::EReportError& e) {
            EXPECT_TRUE(e.message().contains("lien symbolique")) << e.message().toStdString();
        }
    }
    EXPECT_THROW(ExporterPDF(r.report, root_ + "FA/", "FA-0012.pdf"), rpt::EReportError);
    EXPECT_TRUE(dehorsIntact());
    EXPECT_TRUE(QFileInfo(root_ + "FA/FA-0012.pdf").isSymLink());
    EXPECT_EQ(filesIn(root_ + "FA"), (QStringList{"FA-0012.pdf", "FA-0013(1).pdf"}))
        << filesIn(root_ + "FA").join(", ").toStdString(); // and no file of work left
    EXPECT_EQ(QDir(dehors).entryList(QDir::Files), QStringList{"important.pdf"});
}

TEST_F(ExporterPdfTest, UniqueNameRule) {
    const QString dir = root_ + QStringLiteral("u/");
    QDir().mkpath(dir);
    for (const char* f : {"facture.pdf", "facture(1).pdf", "notes"})
        QFile(dir + f).open(QIODevice::WriteOnly);
    EXPECT_EQ(NomFichierUnique(dir, "facture.pdf", false), dir + "facture(2).pdf");
    EXPECT_EQ(NomFichierUnique(dir, "facture.pdf", true), dir + "facture.pdf");
    EXPECT_EQ(NomFichierUnique(dir, "notes", false), dir + "notes(1)");
    EXPECT_EQ(NomFichierUnique(dir, "autre.pdf", false), dir + "autre.pdf");
}

TEST(NomFichierSur, ReplacesWhatCouldLeaveTheFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024/001", "2024_001"},
        {"a\\b", "a_b"},
        {"..\\x", "__x"},
        {".cache", "_cache"},
        {"A:B*C?", "A_B_C_"},
        {"tab\there", "tab_here"},
        {"FA-0012.pdf", "FA-0012.pdf"},
        {"Liste Articles - .pdf", "Liste Articles - .pdf"},
        {"x..pdf", "x_pdf"},
        {"<\"|>", "____"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NomFichierSur(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(ExporterPdfTest, MissingNumberOrFolder_RefusedAndNothingWritten) {
    NumberReport r(QStringLiteral(""));
    EXPECT_THROW(GenererPDFDocument("FA", "  ", r.report), rpt::EReportError);
    EXPECT_THROW(GenererPDFDocument("CO", "CO-0001", r.report), rpt::EReportError); // folder not set
    EXPECT_THROW(GenererPDFDocument("ZZ", "ZZ-0001", r.report), rpt::EReportError); // type without folder
    try {
        GenererPDFDocument("FA", "", r.report);
    } catch (const rpt::EReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("numéro")));
    }
    EXPECT_FALSE(QFileInfo::exists(root_ + "FA"));
    EXPECT_TRUE(QDir(QDir::currentPath()).entryList({"*.pdf"}).isEmpty());
    EXPECT_TRUE(QDir(base_.home().home()).entryList({"*.pdf"}).isEmpty());
}

TEST_F(ExporterPdfTest, MissingResultsFolderIsCreatedOneLevelOnly) {
    NumberReport r(QStringLiteral("T"));
    ExporterPDFTresorerie(r.report, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_TRUE(QFileInfo::exists(root_ + "Resultats/Livre de trésorerie du 01-01-2024 au 31-12-2024.pdf"));
    // A folder two levels down is not created: the error reaches the caller.
    EXPECT_THROW(ExporterPDF(r.report, root_ + "a/b/", "x.pdf"), rpt::EReportError);
    EXPECT_FALSE(QFileInfo::exists(root_ + "a"));
}

TEST_F(ExporterPdfTest, InstalledPdfPrinter_PrintsThenTheUserPicksTheFile) {
    FakePdfPrinter port;
    ScopedMember imprimantes(AppContext.printers, &port);
    QString askedTitle;
    ScopedMember choix(AppContext.pdfFileChoice, [&](const QString& titre, const QString&) {
        askedTitle = titre;
        return QStringLiteral("/tmp/choisi.pdf");
    });
    NumberReport r(QStringLiteral("FA-0012"));
    ParamEdt->SetImprimantePdf(QStringLiteral("Imprimante absente"));
    EXPECT_TRUE(GenererPDFDocument("FA", "FA-0012", r.report).endsWith("FA/FA-0012.pdf")); // falls back
    EXPECT_TRUE(port.printed.isEmpty());
    ParamEdt->SetImprimantePdf(QStringLiteral("PDFCreator"));
    EXPECT_EQ(GenererPDFDocument("AV", "AV-0002", r.report), "/tmp/choisi.pdf");
    EXPECT_EQ(port.printed, QStringList{"PDFCreator"});
    EXPECT_EQ(port.current, "PDFCreator");
    EXPECT_EQ(askedTitle, "Sélectionner l'avoir à joindre à votre e-mail");
    ASSERT_FALSE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(MessageSeam::shown().last().text, "Vous allez générer le fichier PDF de l'avoir AV-0002");
    AppContext.pdfFileChoice = [](const QString&, const QString&) { return QString(); };
    EXPECT_EQ(GenererPDFDocument("FA", "FA-0013", r.report), ""); // cancelled: nothing to attach
    EXPECT_FALSE(QFileInfo::exists(root_ + "FA/FA-0013.pdf"));
}

} // namespace
