/*
 * Closes a fiscal year, or regenerates its PDF files without closing it. CloturerExercice drives
 * the run: when closing, it first stops on drafts or waiting invoices and asks for a confirmation.
 * It then hands GenererDocumentsExercice two objects, the window that shows each step's progress
 * and the EditionsCloture that writes the files. Sales documents go through Document one at a
 * time, sharing one set of queries, while the books go through Livre with queries of their own.
 * The year is marked closed only once the generation has returned.
 */
#include "books/ui/FClotureExercice.h"

#include "books/core/LivreRecettes.h"
#include "books/core/MTreso.h"
#include "books/ui/EtatRecette.h"
#include "books/ui/EtatTreso.h"
#include "common/core/LectureGroupee.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ExporterPDF.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "printing/core/LotFactures.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "printing/ui/FEFacture.h"
#include "purchases/core/LivreAchats.h"
#include "purchases/ui/EtatAchat.h"
#include "settings/objects/TParamGeneraux.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
struct EtapeAffichee {
    EtapeCloture etape;
    const char* libelle;
    const char* barre;
    const char* coche;
};
// The order here is the order of the lines in the waiting window. A step absent from this table
// has no entry in Lignes, so a new EtapeCloture reported to the window needs its row here too.
const EtapeAffichee kEtapesAffichees[] = {
    {EtapeCloture::Factures, "Génération PDF des factures", "PBFactures", "ImageFacturesOK"},
    {EtapeCloture::Acomptes, "Génération PDF des acomptes", "PBAcomptes", "ImageAcomptesOK"},
    {EtapeCloture::AvoirsFactures, "Génération PDF des avoirs sur factures", "PBAvoirsFA", "ImageAvoirsOK"},
    {EtapeCloture::AvoirsAcomptes, "Génération PDF des avoirs d'acomptes", "PBAvoirsAA", "ImageAA"},
    {EtapeCloture::Achats, "Génération PDF du livre des achats", "PBAchats", "ImageAchatsOK"},
    {EtapeCloture::Recettes, "Génération PDF du livre des recettes", "PBRecettes", "ImageRecettesOK"},
    {EtapeCloture::Tresorerie, "Génération PDF du livre de la trésorerie", "PBTreso", "ImageTresoOK"},
};

// The layouts of the closing: the invoices through the sales layouts' choice, the deposits and
// credit notes through the builders their subsystems register, the revenue and treasury books.
class EditionsCloture : public IEditionsCloture {
public:
    EditionsCloture(TMdBaseFactDev& central, int exercice) : central_(central), exercice_(exercice) {}

    // Deposits and credit notes depend on a builder registered under their type code. Invoices and
    // books are built directly by this class, so their steps are available without any
    // registration.
    bool Disponible(EtapeCloture etape) const override {
        switch (etape) {
        case EtapeCloture::Acomptes: return EditionPdfDisponible(QStringLiteral("AC"));
        case EtapeCloture::AvoirsFactures: return EditionPdfDisponible(QStringLiteral("AV"));
        case EtapeCloture::AvoirsAcomptes: return EditionPdfDisponible(QStringLiteral("AA"));
        default: return true;
        }
    }

    void Document(EtapeCloture etape, const QString& num, const QString& facture, const QString& client) override {
        TDonneesLot& d = donnees_;
        // The client comes first: the grouped read below takes its connection from QrClient.
        d.OuvrirClient(client);
        // the document's other reads in one transaction of the client's connection, ended
        // before the waiting window hears its events
        TLectureGroupee lecture(d.QrClient->Database());
        document(etape, num, facture, client);
        lecture.Terminer();
    }

    // The part of Document that runs inside the grouped read. It counts on QrClient being already
    // open on the document's client, so it is not to be called on its own.
    void document(EtapeCloture etape, const QString& num, const QString& facture, const QString& client) {
        TDonneesLot& d = donnees_;
        if (etape == EtapeCloture::Factures) {
            // WTypeDoc lives outside this class and is not restored afterwards: it keeps the type
            // of the last document written.
            WTypeDoc = QStringLiteral("FA");
            central_.ChargerLignesEdition(num, WTypeDoc);
            d.OuvrirDocument(num, WTypeDoc);
            d.OuvrirOptions(num, WTypeDoc, exercice_);
            const std::unique_ptr<TFrmEFacture> edition = CreerEditionDocument(
                SortieEdition::PdfLot, *d.QrFacture, *d.TblFactOpt, *d.TblTaxeSejour, *d.QrClient, false);
            EcrirePDFDocument(WTypeDoc, num, *edition->QRFactDev);
            return;
        }
        // Each case opens its queries and passes on only those it has filled; the fields it leaves
        // alone keep their defaults. An "AA" document, for example, gets a header and refunds but
        // no options or tourist tax.
        TDonneesEditionPdf p;
        switch (etape) {
        case EtapeCloture::Acomptes:
            WTypeDoc = QStringLiteral("AC");
            // each deposit with its own invoice's header
            d.OuvrirAcompte(num, facture, client);
            p.Entete = d.QrFacture;
            p.Acompte = d.QrFactureAC;
            break;
        case EtapeCloture::AvoirsFactures:
            WTypeDoc = QStringLiteral("AV");
            central_.ChargerLignesEdition(num, WTypeDoc);
            // Chosen after the lines are loaded, for credit notes on invoices only; the invoice
            // branch above leaves the index as it finds it.
            central_.Cds(QStringLiteral("CdsLigFact")).SetIndexName(QStringLiteral("Ligne"));
            d.OuvrirDocument(num, WTypeDoc);
            // its own options and tourist tax, its own refunds
            d.OuvrirOptions(num, WTypeDoc, exercice_);
            d.OuvrirRemboursements(num);
            p.Entete = d.QrFacture;
            p.Options = d.TblFactOpt;
            p.TaxeSejour = d.TblTaxeSejour;
            p.Remboursements = d.QrAvoirRbt_Edt;
            break;
        // Takes whatever step is left, here the credit notes on deposits. A new kind of document
        // needs its own case above, otherwise it would be written as "AA".
        default:
            WTypeDoc = QStringLiteral("AA");
            d.OuvrirDocument(num, WTypeDoc);
            d.OuvrirRemboursements(num);
            p.Entete = d.QrFacture;
            p.Remboursements = d.QrAvoirRbt_Edt;
            break;
        }
        p.DfType = WTypeDoc;
        p.DfNum = num;
        EditionConstruite e = CreerEditionPdf(nullptr, p);
        // Without a report nothing is written for this document, and the caller is not told.
        if (e.report)
            EcrirePDFDocument(WTypeDoc, num, *e.report);
    }

    // Writes one book for the period. A step that is not one of the three books falls through and
    // writes nothing.
    void Livre(EtapeCloture etape, const QDate& debut, const QDate& fin) override {
        if (etape == EtapeCloture::Recettes) {
            FiltreLivreRecettes f;
            f.debut = debut;
            f.fin = fin;
            // Declared before the layout that receives it, so it is destroyed after it.
            TSQuery livre;
            PreparerLivreRecettes(livre, f);
            livre.Open();
            const double initial = MontantInitialLivre(debut, fin, QStringLiteral("TOUTES"));
            // The book's total starts from the initial amount: receipts of 1200.50 with an initial
            // 300.00 give 1500.50. The rounding drops the residue of binary sums, such as 0.1 +
            // 0.2 giving 0.30000000000000004.
            const double total = arrondi(SommeLivre(livre) + initial, 2);
            TFrmERecettePDF e(nullptr, total, initial, false, debut, fin, livre);
            ExporterPDFLivre(true, *e.Etat(), debut, fin);
        } else if (etape == EtapeCloture::Achats) {
            FiltreDepenses f;
            f.debut = debut;
            f.fin = fin;
            TSQuery livre;
            PreparerLivreAchats(livre, f);
            livre.Open();
            const double initial = MontantInitialDepenses(debut, fin, QStringLiteral("TOUTES"));
            const double total = arrondi(SommeDepenses(livre) + initial, 2);
            TFrmEAchatsPDF e(nullptr, total, initial, false, fin, debut, livre);
            ExporterPDFLivre(false, *e.Etat(), debut, fin);
        } else if (etape == EtapeCloture::Tresorerie) {
            TMdTreso md;
            md.Construire(QStringLiteral("Tous"), debut, fin);
            const LivreTresoConstruit l = CreerLivreTreso(md, QStringLiteral("Tous"), {}, true, false, debut, fin);
            ExporterPDFTresorerie(*l.etat->Etat(), debut, fin);
        }
    }

private:
    // Held by reference: the data module must outlive this object.
    TMdBaseFactDev& central_;
    int exercice_;
    // Reused from one document to the next, so a layout must be written before the following
    // document opens its own data in the same queries.
    TDonneesLot donnees_;
};

// The day as the confirmation shows it: 31 January 2024 gives "31/01/2024". An invalid date gives
// an empty string.
QString clJour(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

TFrmAttenteCloture::TFrmAttenteCloture(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAttenteCloture"));
    setWindowTitle(QStringLiteral("Veuillez patienter quelques instants, cloture exercice en cours..."));
    auto* g = new QGridLayout(this);
    int ligne = 0;
    for (const EtapeAffichee& e : kEtapesAffichees) {
        // The labels carry accents and are read as UTF-8; the object names are plain ASCII, for
        // which Latin-1 is enough.
        auto* l = new QLabel(QString::fromUtf8(e.libelle), this);
        auto* b = new QProgressBar(this);
        b->setObjectName(QString::fromLatin1(e.barre));
        b->setRange(0, 100);
        b->setValue(0);
        b->setMinimumWidth(220);
        // a greyed step keeps its line's height
        QSizePolicy garde = b->sizePolicy();
        garde.setRetainSizeWhenHidden(true);
        b->setSizePolicy(garde);
        auto* c = new QLabel(QStringLiteral("✔"), this);
        c->setObjectName(QString::fromLatin1(e.coche));
        c->setStyleSheet(QStringLiteral("QLabel { color: #2E9E3E; font-weight: bold; font-size: 14pt; }"));
        c->setVisible(false);
        g->addWidget(l, ligne, 0);
        g->addWidget(b, ligne, 1);
        g->addWidget(c, ligne, 2);
        Lignes.insert(e.etape, {l, b, c});
        ++ligne;
    }
    // The ticks start hidden and take no room, so the column is given its width in advance and the
    // bars do not shift when the first one appears.
    g->setColumnMinimumWidth(2, 24);
    resize(560, 260);
}

void TFrmAttenteCloture::Preparer(EtapeCloture etape, bool rien) {
    // QMap's operator[] inserts an entry with null pointers for an unknown key, so the step must
    // be one the constructor has added. The same holds for Progression and Terminee.
    const Ligne& l = Lignes[etape];
    l.libelle->setEnabled(!rien);
    l.barre->setVisible(!rien);
}

void TFrmAttenteCloture::Progression(EtapeCloture etape, int pourcent) {
    // The bar runs from 0 to 100 and QProgressBar ignores a value outside it: 40 is shown, 120
    // would leave the bar where it was.
    Lignes[etape].barre->setValue(pourcent);
    repaint();
    // The work runs on the interface thread, so events are handled here to keep the window drawn.
    // User input is held back, so that a click cannot start something else in the middle of the
    // work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmAttenteCloture::Terminee(EtapeCloture etape) {
    Lignes[etape].coche->setVisible(true);
    repaint();
}

TFrmMessageClotureValidation::TFrmMessageClotureValidation(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmMessageClotureValidation"));
    setWindowTitle(QStringLiteral("Confirmation"));
    // Without this, Escape would follow the dialog's usual rejection and return 0; with 2 it
    // counts as "Abandonner" and the caller confirms that the closing was given up.
    EchapAppelle([this] { done(2); });
    LblMessage = new QTextBrowser(this);
    LblMessage->setObjectName(QStringLiteral("LblMessage"));
    LblMessage->setFrameShape(QFrame::NoFrame);
    LblMessage->setHtml(QStringLiteral(
        "<p style=\"font-family: Arial\"><span style=\"color: red\"><b>ATTENTION</b></span>, il existe des "
        "factures et/ou acomptes et/ou avoirs non validées pour l'exercice à cloturer, vous pouvez soit :</p>"
        "<ul style=\"font-family: Arial\"><li>Les valider automatiquement (<span style=\"color: red\">Attention : "
        "ces dernières ne seront plus modifiables et devront faire l'objet de réglements</span>) en cliquant sur "
        "le bouton <span style=\"color: blue\">[Valider]</span>,</li><li>Abandonner la clôture en cliquant sur le "
        "bouton <span style=\"color: blue\">[Abandon]</span>.</li></ul>"));
    // ParamGene may be null; the buttons then simply have no tooltip.
    const bool bulles = ParamGene && ParamGene->AppBulleAide();
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider")).taille(110, 34);
    BtnAbandonner = Bouton(this, "BtnAbandonner", QStringLiteral("Abandonner")).taille(110, 34);
    BtnValider->setToolTip(bulles ? QStringLiteral("Valider les factures à l'état brouillon ") : QString());
    BtnAbandonner->setToolTip(bulles ? QStringLiteral("Abandonner la cloture") : QString());
    for (QPushButton* b : {BtnValider, BtnAbandonner})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    connect(BtnValider, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnAbandonner, &QPushButton::clicked, this, [this] { done(2); });
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAbandonner);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblMessage, 1);
    layout->addLayout(bas);
    resize(560, 240);
}

std::unique_ptr<IEditionsCloture> CreerEditionsCloture(int exercice) {
    return std::make_unique<EditionsCloture>(*MdBaseFactDev, exercice);
}

int ConfirmerValidationCloture(QWidget* parent) {
    TFrmMessageClotureValidation d(parent);
    const int r = d.exec();
    // Only the two buttons' codes pass through; any other way of closing the dialog becomes 0,
    // which the caller treats as a silent stop.
    return r == 1 || r == 2 ? r : 0;
}

bool CloturerExercice(QWidget* parent, int exercice, const QDate& debut, const QDate& fin, bool cloturer) {
    // Every file of the work is written by the program, closing or regenerating.
    ImprimantePdfSuspendue imprimante;
    // A regeneration skips all these checks and questions and goes straight to the work.
    if (cloturer) {
        const int nv = DocumentsNonValides(exercice);
        if (nv > 0) {
            switch (ConfirmerValidationCloture(parent)) {
            case 1:
                // Validating the drafts ends this call without closing the year: the closing has
                // to be started again, and then finds no drafts if all were validated.
                ValiderDocumentsExercice(exercice);
                if (FacturesEnAttente(exercice) > 0)
                    MessageDlgErreur(kClotureImpossible);
                return false;
            case 2: MessageDlgInfo(QStringLiteral("La cloture de l'exercice a été abandonnée")); return false;
            default: return false;
            }
        }
        // Reached only when no draft remains; waiting invoices are a separate obstacle and block
        // the closing by themselves.
        if (FacturesEnAttente(exercice) > 0) {
            MessageDlgErreur(kClotureImpossible);
            return false;
        }
        if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la cloture de l'exercice du %1 au %2")
                                   .arg(clJour(debut), clJour(fin)),
                               QString())) {
            MessageDlgInfo(QStringLiteral("La clôture de l'exercice a été abandonnée"));
            return false;
        }
    }
    // Declared outside the block because the end messages need it, while the window, the layouts
    // and the PDF grouping are destroyed before any message opens.
    BilanCloture bilan;
    {
        TFrmAttenteCloture attente(parent);
        attente.show();
        // Draws the window at once, since the work that follows keeps the event loop from doing
        // it.
        attente.repaint();
        const std::unique_ptr<IEditionsCloture> editions = CreerEditionsCloture(exercice);
        EcritureGroupeePDF groupe;
        bilan = GenererDocumentsExercice(exercice, debut, fin, attente, *editions);
    }
    if (cloturer) {
        // Comes after the generation, so that work interrupted by an exception does not leave the
        // year marked closed. If the marking itself fails, the generation has already run but the
        // result is still false.
        if (!MarquerExerciceCloture(exercice)) {
            MessageDlgErreur(kClotureImpossible);
            return false;
        }
        // Raised only by a real closing; a regeneration leaves it untouched.
        AppContext.principale.WMajTdB = true;
        MessageDlgInfo(QStringLiteral("La cloture de l'exercice N°%1 s'est effectuée correctement").arg(exercice) +
                       bilan.Complement());
    } else {
        MessageDlgInfo(
            QStringLiteral("La regénération des documents l'exercice N°%1 s'est effectuée correctement").arg(exercice) +
            bilan.Complement());
    }
    return true;
}
