#pragma once
#include "platform/report/PreparedReport.h"
#include "platform/report/PrinterPort.h"
#include "platform/report/Report.h"
#include "printing/core/ChoixEdition.h"
#include "common/core/ServicesMessagerie.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/FEFacture.h"
#include "sales/core/DocumentsFixture.h"
#include "support/ui/ModalDriver.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// Readable strings in the messages of failed checks.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Drives the next modal window, which must be a W, and closes it whatever the checks found; `vu`
// (when given) tells that it came.
template <class W> void dansModale(std::function<void(W*)> conduire, bool* vu = nullptr) {
    inNextModal([conduire = std::move(conduire), vu](QWidget* w) {
        auto* e = qobject_cast<W*>(w);
        ASSERT_NE(e, nullptr) << w->objectName().toStdString();
        if (vu)
            *vu = true;
        struct Fermer {
            QWidget* w;
            ~Fermer() {
                if (w->isVisible())
                    w->close();
            }
        } fermer{w};
        conduire(e);
    });
}

// A business whose documents print: "Atelier Lune" registered at the trades register (RM 456,
// SIRET 12345678900011, NAF 9602A), its full address and contacts, penalties 10 %, the coupon on,
// every print setting on (logo, company block, name, edition date, mentions), on 15 March 2024;
// clients CL001 (a company, SARL) and CL002 (a private person, PP).
struct Edition {
    std::unique_ptr<Documents> d;
    explicit Edition(const QString& type = QStringLiteral("FA"), const std::function<void()>& reglages = {});

    // A new document of the current type for the client, its lines given as (designation, price,
    // quantity), paid by the payment type; returns its number. The lines may carry a code, a
    // unit and a discount through ligneComplete.
    struct Ligne {
        QString designation = QStringLiteral("Prestation");
        double pu = 0, qte = 1;
        QString code = {}, unite = {}, typeRemise = QStringLiteral("A"), typeArt = QStringLiteral("Services");
        double remise = 0;
    };
    QString creer(const QList<Ligne>& lignes, const QString& client = QStringLiteral("CL001"),
                  const QString& paiement = QStringLiteral("CHQ"));
    // Runs SQL on the document's header (FACTDEV) after its save: "DF_REGLEE = 'T'", ...
    void modifier(const QString& numero, const QString& affectations,
                  std::initializer_list<std::pair<const char*, QVariant>> parametres = {});

    // The layout of a class on the document read again, prepared once (the first count going to
    // WNbPages, as the preview does, then a second preparation).
    std::unique_ptr<TFrmEFacture> edition(const QString& numero, ClasseEdition classe,
                                          bool noirEtBlanc = false);
    const rpt::PreparedReport& preparer(TFrmEFacture& e);

    std::unique_ptr<TDocumentEdition> document_;
};

// The display list of a prepared page.
struct PageLue {
    const rpt::PreparedPage* page;
    // The first drawing of the element, none when it did not print.
    const rpt::DisplayItem* item(const QString& nom) const;
    bool imprime(const QString& nom) const { return item(nom) != nullptr; }
    // Its place from its band's top left corner.
    QPointF place(const QString& nom) const;
    QRectF rect(const QString& nom) const;
    QString texte(const QString& nom) const;
    // The height a band printed with on the page (the first time).
    double hauteurBande(const QString& nom) const;
    QStringList bandes() const;
};
PageLue Page(const rpt::PreparedReport& p, int index = 0);
// Checks that two preparations drew the same pages: the same items, texts and places.
void AttendreMemesPages(const rpt::PreparedReport& premiere, const rpt::PreparedReport& seconde);

// Runs a program of poppler or qpdf and gives what it wrote on its standard output.
QString Outil(const QString& programme, const QStringList& arguments, int* code = nullptr);
// The text of a PDF by pdftotext, its blanks made single.
QString TextePdf(const QString& chemin);
// Whether the first page of a PDF, rendered by pdftoppm, is in colour: more than 1 % of its
// pixels not grey (the mail and web links stay blue in black and white).
bool PdfEnCouleur(const QString& chemin);

// The default mail program of a test, first on the PATH while it lives: an "xdg-email" that
// writes down the arguments it is given, one a line.
struct ProgrammeMailTest {
    explicit ProgrammeMailTest(const QString& dossier);
    ~ProgrammeMailTest();
    ProgrammeMailTest(const ProgrammeMailTest&) = delete;
    ProgrammeMailTest& operator=(const ProgrammeMailTest&) = delete;
    QStringList arguments() const;
    QString trace;
    QByteArray cheminAvant;
};

// The mail of a test: the messages handed to it, each taken.
struct MessagerieTest : IServicesMessagerie {
    QList<MailSortant> envois;
    bool EnvoyerMail(const MailSortant& mail) override {
        envois << mail;
        return true;
    }
};

// A prepared layout written as a PDF and read back by pdftotext (TextePdf).
QString TextePreparation(const rpt::PreparedReport& r);
// What every layout prints of the company and its amounts, checked on its text: the name with
// its "EI" once, never the mention twice, no amount written with a decimal point.
void VerifierNomEtMontants(const QString& texte, const QString& nom);
// The title of the first page stands out on the paper: a contrast of at least 3:1 with white.
void VerifierTitreLisible(const rpt::PreparedReport& r);
// A pale colour a user may choose for a document type, too pale for a title on white paper.
constexpr TColor kCouleurPale = 0x00C0FFFF;

// The printers of a test: the names given (none: a machine without printer), the dialog's
// answer, the prints recorded.
class ImprimantesTest : public rpt::PrinterPort {
public:
    QStringList printerNames() const override { return noms; }
    QString defaultPrinterName() const override { return noms.value(0); }
    QString currentPrinterName() const override {
        return courante.isEmpty() ? defaultPrinterName() : courante;
    }
    void setCurrentPrinterName(const QString& n) override { courante = n; }
    bool printDialog(QWidget*, rpt::PrintJob& job) override {
        ++dialogues;
        if (!confirmer)
            return false;
        job.printerName = choisie;
        return true;
    }
    void print(const rpt::PreparedReport& r, const rpt::PrintJob& job) override {
        if (refuser) // a printer named that does not answer
            throw rpt::EReportError(QStringLiteral("Impossible de préparer l'impression du document \"%1\".")
                                        .arg(job.documentName));
        travaux << job;
        pages << r.pageCount();
    }
    QStringList noms{QStringLiteral("Bureau"), QStringLiteral("Atelier")};
    QString courante, choisie = QStringLiteral("Atelier");
    bool confirmer = true;
    bool refuser = false;
    int dialogues = 0;
    QList<rpt::PrintJob> travaux;
    QList<int> pages;
};
