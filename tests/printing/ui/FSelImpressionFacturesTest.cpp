#include "EtatsFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Attente.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "db/BasePrincipale.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "platform/report/Report.h"
#include "platform/report/ReportElements.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "printing/ui/FSelImpressionFactures.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "support/MessageSeamHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kLtMessage = QStringLiteral(" documents, les factures ont été générés dans le répertoire : ");

// A year of documents on the business of Edition, each type into a folder of its own, the
// deposit and credit-note layouts replaced by small ones that tell what they were given.
struct Lot : Edition {
    ImprimantesTest imprimantes;
    ScopedMember<rpt::PrinterPort*> port{AppContext.printers, &imprimantes};
    QStringList ouverts; // the folders the run opened
    ScopedMember<std::function<void(const QString&)>> dossier{AppContext.openFolder,
                                                              [this](const QString& d) { ouverts << d; }};
    QString factures, acomptes, avoirs, avoirsAcomptes;
    QStringList donnees; // what the deposit and credit-note layouts were built on, in order
    // 2024: invoices fa1 (15 March) and fa2 (31 December at 14:30), deposits on fa1 and on fa3
    // (an invoice of 2023) tied to one credit note on deposits, a credit note of the client CL002.
    QString fa1, fa2, fa3;

    Lot() {
        const QString racine = d->base.home().root();
        factures = racine + QStringLiteral("/Factures/");
        acomptes = racine + QStringLiteral("/Acomptes/");
        avoirs = racine + QStringLiteral("/Avoirs/");
        avoirsAcomptes = racine + QStringLiteral("/AvoirsAcomptes/");
        ParamChem->SetChemFacture(factures);
        ParamChem->SetChemAcompte(acomptes);
        ParamChem->SetChemAvoir(avoirs);
        ParamChem->SetChemAAcompte(avoirsAcomptes);
        ParamGene->SetReplaceFichier(false);
        ParamImp->SetPdfMentions(false);
        ParamImp->SetPdfNoirEtBlanc(true); // a batch is in colour all the same
        for (const char* t : {"AC", "AV", "AA"})
            EnregistrerEditionPdf(
                QString::fromLatin1(t),
                [this](QObject* owner, const TDonneesEditionPdf& p) { return miseEnPage(owner, p); });
    }
    ~Lot() {
        for (const char* t : {"AC", "AV", "AA"})
            EnregistrerEditionPdf(QString::fromLatin1(t), {});
    }

    static QString texte(TDataSet* ds, const char* champ) {
        return ds ? ds->FieldByName(QString::fromLatin1(champ)).AsString() : QStringLiteral("-");
    }
    EditionConstruite miseEnPage(QObject* owner, const TDonneesEditionPdf& p) {
        QString vu = WTypeDoc + QStringLiteral(" ") + p.DfNum + QStringLiteral(" sur ") +
                     texte(p.Entete, "DF_NUM") + QStringLiteral("/") + texte(p.Entete, "DF_TYPE");
        if (p.Acompte)
            vu += QStringLiteral(" acompte ") + texte(p.Acompte, "DF_NUM") + QStringLiteral(" x") +
                  QString::number(p.Acompte->RecordCount()) + QStringLiteral(" ") +
                  texte(p.Acompte, "CLI_RAISOC");
        if (p.Remboursements)
            vu += QStringLiteral(" remboursé ") + QString::number(p.Remboursements->RecordCount());
        if (p.Options)
            vu += QStringLiteral(" options ") + texte(p.Options, "DF_NUM");
        if (p.DfType == QLatin1String("AV")) {
            TClientDataSet& lignes = MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"));
            vu += QStringLiteral(" lignes ") + lignes.IndexName();
            for (lignes.First(); !lignes.Eof(); lignes.Next())
                vu += QStringLiteral(" ") + texte(&lignes, "ART_DESIGNATION");
        }
        if (p.NoirEtBlanc)
            vu += QStringLiteral(" NB");
        donnees << vu;
        auto report = std::make_unique<rpt::Report>(owner);
        report->setPrintIfEmpty(true);
        rpt::Band* titre = report->addBand(rpt::BandKind::Title, QStringLiteral("QrTitre"));
        titre->setHeight(40);
        (new rpt::Label(titre, QStringLiteral("LblNumero"), p.DfType + QStringLiteral(" ") + p.DfNum))
            ->setGeometry(10, 10, 300, 20);
        rpt::Report* r = report.get();
        return EditionConstruite{std::move(report), r};
    }

    void date(const QString& num, const QString& type, const QDateTime& quand) {
        ScopedMember t(WTypeDoc, type);
        modifier(num, QStringLiteral("DF_DATE = :D"), {{"D", quand}});
    }
    static QDateTime le(int a, int m, int j, int h = 0, int mn = 0) {
        return WallClock(QDate(a, m, j), QTime(h, mn));
    }

    void exemples() {
        fa1 = creer({{.designation = QStringLiteral("Coupe"), .pu = 40}});
        fa2 = creer({{.designation = QStringLiteral("Couleur"), .pu = 65}});
        fa3 = creer({{.designation = QStringLiteral("Soin"), .pu = 30}});
        date(fa2, QStringLiteral("FA"), le(2024, 12, 31, 14, 30));
        date(fa3, QStringLiteral("FA"), le(2023, 6, 15));
        // a payment field longer than any payment code still prints
        modifier(fa2, QStringLiteral("DF_TYPE_PAIEMENT = 'Carte bancaire'"));
        // a quote under the number of the first invoice: its lines are not the invoice's
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, ID_EXERCICE) "
                    "VALUES (:N, 'DV', 'CL001', 'Dupont et Fils', :D, 1)",
                    {{"N", fa1}, {"D", le(2024, 2, 1)}});
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_QTE, ART_PU, "
            "DF_MNT_LIG, DF_TYPE_REMISE, TYPE_ART) VALUES (:N, 'DV', 1, 1, 'Ligne du devis', 1, 9, 9, 'A', "
            "'Services')",
            {{"N", fa1}});
        auto acompte = [](const char* num, const QString& facture, const QDateTime& quand,
                          const char* avoir) {
            ExecuterSql(
                "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_DATE_ACT, DF_FACT_ASS, DF_MONTANT, DF_AC_AV_ASS) "
                "VALUES (:N, 'CL001', :D, :F, 20, :A)",
                {{"N", QString::fromLatin1(num)},
                 {"D", quand},
                 {"F", facture},
                 {"A", avoir ? QVariant(QString::fromLatin1(avoir)) : QVariant()}});
        };
        acompte("AC-2024-001", fa3, le(2024, 2, 1), "AA-2024-001");
        acompte("AC-2024-002", fa1, le(2024, 3, 1), "AA-2024-001");
        acompte("AC-2023-009", fa1, le(2023, 12, 20), nullptr);
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, ID_EXERCICE) "
                    "VALUES ('AA-2024-001', 'AA', 'CL001', 'Dupont et Fils', :D, 1)",
                    {{"D", le(2024, 4, 1)}});
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, ID_EXERCICE) "
                    "VALUES ('AV-2024-001', 'AV', 'CL002', 'Martin', :D, 1)",
                    {{"D", le(2024, 5, 10)}});
        for (int i : {2, 1})
            ExecuterSql(
                "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_QTE, "
                "ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, TYPE_ART) VALUES ('AV-2024-001', 'AV', :L, :L, :T, 1, "
                "10, 10, 'A', 'Services')",
                {{"L", i}, {"T", QStringLiteral("Retour %1").arg(i)}});
        ExecuterSql("INSERT INTO FACTOPT (DF_NUM, DF_TYPE) VALUES ('AV-2024-001', 'AV')");
        ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_AVOIR, DF_NUM, MNT_REMBOURSE) VALUES ('CL002', "
                    "'AV-2024-001', :F, 10)",
                    {{"F", fa3}});
    }

    static QStringList pdfs(const QString& dossier) {
        QStringList f = QDir(dossier).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        f.sort();
        return f;
    }
    static QString fichier(const QString& num, const QString& suffixe = {}) {
        return NomFichierSur(num) + suffixe + QStringLiteral(".pdf");
    }
};

// The engine's number of the next transaction, less one (this query's own).
int transactionCourante() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"));
    q.Open();
    return q.Fields().front()->AsInteger();
}

// The window of the batch, shown, then its run for the year with the clients ticked (all when
// none is named).
struct Fenetre {
    TFrmSelImpressionFactures w{*MdBaseFactDev};
    Fenetre() { w.show(); }
    void cocher(const QStringList& codes) {
        w.RGSelectionClient->Item(1)->click();
        for (int i = 0; i < w.LstClient->topLevelItemCount(); ++i)
            if (codes.contains(w.LstClient->topLevelItem(i)->text(0)))
                w.LstClient->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
    void generer(const QString& annee = QStringLiteral("2024")) {
        w.CbxAnnee->setEditText(annee);
        w.BtnEnregistrer->click();
    }
};

TEST(ImpressionFactures, Window_YearsHeightsTicksAndEscape) {
    Lot f;
    Fenetre e;
    TFrmSelImpressionFactures& w = e.w;
    EXPECT_EQ(w.windowTitle(), "Sélection des critères pour impression des factures");
    EXPECT_TRUE(w.LblEntete->HTMLText().startsWith(
        "Sélectionner <B>l'année</B> et <B>le ou les clients</B> pour l'impression des factures, acomptes et "
        "avoirs "));
    QStringList annees;
    for (int i = 0; i < w.CbxAnnee->count(); ++i)
        annees << w.CbxAnnee->itemText(i);
    EXPECT_EQ(annees, (QStringList{"2024", "2023", "2022", "2021", "2020", "2019"}));
    EXPECT_EQ(w.CbxAnnee->currentText(), "2024");
    EXPECT_TRUE(w.CbxAnnee->isEditable());
    EXPECT_EQ(w.RGSelectionClient->ItemIndex(), 0);
    EXPECT_EQ(w.height(), 350);
    EXPECT_EQ(w.PnlSel->height(), 150);
    EXPECT_FALSE(w.LstClient->isVisible());
    EXPECT_EQ(w.BtnEnregistrer->text(), "Générer factures");
    EXPECT_EQ(w.BtnEnregistrer->toolTip(), "Générer les factures pour l'année et la sélection client");

    e.cocher({QStringLiteral("CL002")});
    EXPECT_EQ(w.height(), 505);
    EXPECT_EQ(w.PnlSel->height(), 305);
    EXPECT_TRUE(w.LstClient->isVisible());
    ASSERT_EQ(w.LstClient->topLevelItemCount(), 2);
    QTreeWidgetItem* cl1 = w.LstClient->topLevelItem(0);
    QTreeWidgetItem* cl2 = w.LstClient->topLevelItem(1);
    EXPECT_EQ(cl1->text(0), "CL001");
    EXPECT_EQ(cl1->text(1), "Dupont et Fils");
    EXPECT_EQ(w.LstClient->headerItem()->text(1), "Raison Sociale");
    // the tick and the selection go together
    EXPECT_TRUE(cl2->isSelected());
    EXPECT_FALSE(cl1->isSelected());
    cl2->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(cl2->isSelected());
    cl2->setCheckState(0, Qt::Checked);
    // another year clears the ticks
    w.CbxAnnee->setCurrentIndex(1);
    for (int i = 0; i < w.LstClient->topLevelItemCount(); ++i)
        EXPECT_EQ(w.LstClient->topLevelItem(i)->checkState(0), Qt::Unchecked);
    w.RGSelectionClient->Item(0)->click();
    EXPECT_EQ(w.height(), 350);
    EXPECT_FALSE(w.LstClient->isVisible());

    QTest::keyClick(w.CbxAnnee, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(ImpressionFactures, AllClients_TheYearsDocumentsEachInTheFolderOfItsType) {
    Lot f;
    f.exemples();
    ScopedMember duplicata(WDuplicata, true);
    Fenetre e;
    WTypeDoc = QStringLiteral("DV");
    const int avant = transactionCourante();
    e.generer();
    // each document read in one transaction, not one per query (with forced writes, every start
    // waits for the disk), and none left open
    EXPECT_LT(transactionCourante() - avant, 6 * 5);
    EXPECT_FALSE(MdBaseFactDev->DbFactDev().InTransaction());

    // invoices by their date, the one of 31 December at 14:30 included; the invoice of 2023 only
    // through its deposit of 2024
    EXPECT_EQ(Lot::pdfs(f.factures), (QStringList{Lot::fichier(f.fa1), Lot::fichier(f.fa2)}));
    EXPECT_EQ(Lot::pdfs(f.acomptes), (QStringList{"AC-2024-001.pdf", "AC-2024-002.pdf"}));
    EXPECT_EQ(Lot::pdfs(f.avoirs), (QStringList{"AV-2024-001.pdf"}));
    // one file for the credit note tied to two deposits
    EXPECT_EQ(Lot::pdfs(f.avoirsAcomptes), (QStringList{"AA-2024-001.pdf"}));
    // each deposit alone with its invoice; the credit note with its own options, refunds and
    // lines in their order; in colour
    EXPECT_EQ(
        f.donnees,
        (QStringList{"AC AC-2024-001 sur " + f.fa3 + "/FA acompte AC-2024-001 x1 Dupont et Fils",
                     "AC AC-2024-002 sur " + f.fa1 + "/FA acompte AC-2024-002 x1 Dupont et Fils",
                     "AA AA-2024-001 sur AA-2024-001/AA remboursé 0",
                     "AV AV-2024-001 sur AV-2024-001/AV remboursé 1 options AV-2024-001 lignes Ligne Retour "
                     "1 Retour 2"}));

    const QString texte = TextePdf(f.factures + Lot::fichier(f.fa1));
    EXPECT_TRUE(texte.contains("Coupe"));
    // in colour, although the PDF settings ask for black and white
    const QImage page = PageImage(f.factures + Lot::fichier(f.fa1), QStringLiteral("lot-facture"));
    ASSERT_FALSE(page.isNull());
    bool couleur = false;
    for (int y = 0; y < page.height() && !couleur; y += 2)
        for (int x = 0; x < page.width() && !couleur; x += 2) {
            const QColor p = page.pixelColor(x, y);
            couleur =
                std::max({p.red(), p.green(), p.blue()}) - std::min({p.red(), p.green(), p.blue()}) > 40;
        }
    EXPECT_TRUE(couleur);
    EXPECT_FALSE(texte.contains("Ligne du devis"));
    EXPECT_TRUE(TextePdf(f.avoirs + "AV-2024-001.pdf").contains("AV AV-2024-001"));
    EXPECT_FALSE(WDuplicata);
    EXPECT_EQ(WTypeDoc, "DV");

    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), (QStringList{"6" + kLtMessage + f.factures}));
    EXPECT_EQ(f.ouverts, (QStringList{f.factures}));
    EXPECT_TRUE(e.w.BtnEnregistrer->isEnabled());
    EXPECT_FALSE(e.w.EnCours());

    // a second run keeps the first files, unless files may be replaced
    e.generer();
    EXPECT_EQ(Lot::pdfs(f.factures), (QStringList{Lot::fichier(f.fa1, "(1)"), Lot::fichier(f.fa1),
                                                  Lot::fichier(f.fa2, "(1)"), Lot::fichier(f.fa2)}));
    ParamGene->SetReplaceFichier(true);
    e.generer();
    EXPECT_EQ(Lot::pdfs(f.factures).size(), 4);
    EXPECT_EQ(Lot::pdfs(f.avoirsAcomptes).size(), 2);
}

TEST(ImpressionFactures, TickedClientsOnly_NoneTickedGivesZero) {
    Lot f;
    f.exemples();
    {
        Fenetre e;
        e.cocher({QStringLiteral("CL002")});
        e.generer();
        // a client with a credit note and no invoice of the year
        EXPECT_TRUE(Lot::pdfs(f.factures).isEmpty());
        EXPECT_EQ(Lot::pdfs(f.avoirs), (QStringList{"AV-2024-001.pdf"}));
        EXPECT_TRUE(Lot::pdfs(f.acomptes).isEmpty());
    }
    {
        Fenetre e;
        e.cocher({});
        e.generer();
    }
    {
        Fenetre e; // nothing in 2019
        e.generer(QStringLiteral("2019"));
    }
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              (QStringList{"1" + kLtMessage + f.factures, "0" + kLtMessage + f.factures,
                           "0" + kLtMessage + f.factures}));
    EXPECT_EQ(f.ouverts.size(), 3);
}

TEST(ImpressionFactures, YearNotValid_NothingWrittenNothingSaid) {
    Lot f;
    f.exemples();
    Fenetre e;
    for (const char* annee : {"20x4", "", "1899", "10000"}) {
        e.generer(QString::fromLatin1(annee));
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "L'année saisie n'est pas valide")) << annee;
    }
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty());
    EXPECT_TRUE(Lot::pdfs(f.factures).isEmpty());
    EXPECT_TRUE(f.ouverts.isEmpty());
    // blanks around a year are accepted
    e.generer(QStringLiteral(" 2024 "));
    EXPECT_EQ(Lot::pdfs(f.factures).size(), 2);
}

TEST(ImpressionFactures, LayoutsMissing_InvoicesWrittenTheOthersTold) {
    Lot f;
    f.exemples();
    for (const char* t : {"AC", "AV", "AA"})
        EnregistrerEditionPdf(QString::fromLatin1(t), {});
    Fenetre e;
    e.generer();
    EXPECT_EQ(Lot::pdfs(f.factures).size(), 2);
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Info),
        (QStringList{"2" + kLtMessage + f.factures,
                     "4 acomptes et avoirs de la période n'ont pas été générés : leur mise en page n'est pas "
                     "encore disponible."}));
}

TEST(ImpressionFactures, WaitingWindow_BarOverTheYearAndAnnulerStopsAfterTheDocument) {
    Lot f;
    f.exemples();
    Fenetre e;
    int total = -1;
    QString texte;
    // the click on the waiting window's "Annuler", heard after the first document
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* a = qobject_cast<TFrmAttenteBase*>(w); a && a->isVisible() && a->PbProgression()) {
                total = a->PbProgression()->maximum();
                texte = a->LblAttente()->text();
                EXPECT_EQ(a->width(), 600);
                EXPECT_FALSE(e.w.BtnAnnuler->isEnabled());
                e.w.close(); // refused while the run goes on
                // what runs in a pause finds the connection free
                EXPECT_FALSE(MdBaseFactDev->DbFactDev().InTransaction());
                a->BtnAnnuler()->click();
            }
    });
    e.generer();
    EXPECT_EQ(total, 6);
    // the document under way or its client's start, as last repainted
    EXPECT_TRUE(texte == "Génération de la facture " + f.fa1 + " pour le client Dupont et Fils" ||
                texte == "Génération des documents pour le client Dupont et Fils")
        << texte.toStdString();
    EXPECT_EQ(Lot::pdfs(f.factures), (QStringList{Lot::fichier(f.fa1)}));
    EXPECT_TRUE(Lot::pdfs(f.acomptes).isEmpty());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), (QStringList{"1" + kLtMessage + f.factures}));
    EXPECT_TRUE(e.w.isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFrmAttenteBase*>(w) && w->isVisible());
}

TEST(ImpressionFactures, InvoiceWithTouristTaxAndDiscount_TheSamePdfAsTheDocumentsOwn) {
    Lot f;
    ParamGene->SetGestionTs(true);
    ParamImp->SetPdfNoirEtBlanc(false);
    const QString num = f.creer({{.designation = QStringLiteral("Nuitée"),
                                  .pu = 50,
                                  .qte = 2,
                                  .typeRemise = QStringLiteral("P"),
                                  .remise = 10},
                                 {.designation = QStringLiteral("Petit déjeuner"), .pu = 8.5, .qte = 2}});
    ExecuterSql("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS, MNT_TAXE_ADITIONNELLE) "
                "VALUES (:N, 'FA', 1, 4.4, 0.44)",
                {{"N", num}});
    f.modifier(num, QStringLiteral("DF_VALIDE = 'T'"));
    InstallerSortiesDocuments();
    const QString propre = EcrirePdfDocument({num, QStringLiteral("FA"), 1, QStringLiteral("CL001")});
    for (const char* t : {"FA", "DV", "BC"})
        EnregistrerSortiesDocument(QString::fromLatin1(t), {});
    ASSERT_FALSE(propre.isEmpty());

    // an invoice of three pages for the other client
    QList<Edition::Ligne> lignes;
    for (int i = 1; i <= 60; ++i)
        lignes << Edition::Ligne{.designation = QStringLiteral("Séance n° %1").arg(i), .pu = 10};
    const QString longue = f.creer(lignes, QStringLiteral("CL002"));

    ScopedMember duplicata(WDuplicata, true); // the last print was a duplicate
    Fenetre e;
    e.generer();
    const QString pages = TextePdf(f.factures + Lot::fichier(longue));
    for (const char* p : {"Page 1 / 3", "Page 2 / 3", "Page 3 / 3"})
        EXPECT_TRUE(pages.contains(QString::fromLatin1(p))) << p;
    const QString lot = f.factures + Lot::fichier(num, "(1)");
    ASSERT_TRUE(QFileInfo::exists(lot));
    const QString texte = TextePdf(lot);
    EXPECT_TRUE(texte.contains("Taxe de séjour")) << texte.toStdString();
    EXPECT_EQ(texte, TextePdf(propre));
    EXPECT_EQ(Outil("pdfimages", {"-list", lot}).count(u'\n'),
              Outil("pdfimages", {"-list", propre}).count(u'\n'));
    VerifierQpdf(lot);
}

TEST(ImpressionFactures, CancelledAndDraftInvoices_MarkedAndNeverFinal) {
    Lot f;
    ParamGene->SetProforma(false);
    const QString valide = f.creer({{.designation = QStringLiteral("Coupe"), .pu = 40}});
    const QString annulee = f.creer({{.designation = QStringLiteral("Couleur"), .pu = 65}});
    const QString brouillon = f.creer({{.designation = QStringLiteral("Soin"), .pu = 30}});
    f.modifier(valide, QStringLiteral("DF_VALIDE = 'T'"));
    f.modifier(annulee, QStringLiteral("DF_VALIDE = 'T', DF_REGLEE = 'T', DF_ANNULEE = 'T'"));
    InstallerSortiesDocuments();
    const QString propre = EcrirePdfDocument({annulee, QStringLiteral("FA"), 1, QStringLiteral("CL001")});
    for (const char* t : {"FA", "DV", "BC"})
        EnregistrerSortiesDocument(QString::fromLatin1(t), {});
    ASSERT_FALSE(propre.isEmpty());
    Fenetre e;
    e.generer();
    // Every state is written.
    ASSERT_EQ(Lot::pdfs(f.factures).size(), 4) << Lot::pdfs(f.factures).join(' ').toStdString();
    // The cancelled invoice's own print came first: the batch's file of it is "(1)".
    const auto fichier = [&](const QString& num) {
        return f.factures + Lot::fichier(num, num == annulee ? "(1)" : "");
    };
    const auto texte = [&](const QString& num) { return TextePdf(fichier(num)); };
    const auto images = [](const QString& chemin) {
        return Outil("pdfimages", {"-list", chemin}).count(u'\n');
    };
    // The draft is a proforma, not an invoice, whatever the setting.
    EXPECT_TRUE(texte(brouillon).contains("FACTURE PROFORMA")) << texte(brouillon).toStdString();
    EXPECT_FALSE(texte(valide).contains("PROFORMA"));
    EXPECT_TRUE(texte(valide).contains("FACTURE"));
    // The cancelled one carries the stamp of its own print, one picture more than the unpaid one.
    EXPECT_EQ(texte(annulee), TextePdf(propre));
    EXPECT_EQ(images(fichier(annulee)), images(propre));
    // The stamp's square, grey for "ANNULÉE" (blue would be "PAYÉ"), at the place of the stamps.
    const auto carre = [](const QString& chemin, const QString& nom) {
        return PageImage(chemin, nom).pixelColor(712, 75); // the page's margins put the square at 706, 68
    };
    for (const QColor& c : {carre(fichier(annulee), QStringLiteral("lot-annulee")),
                            carre(propre, QStringLiteral("propre-annulee"))}) {
        EXPECT_NEAR(c.red(), 0x6E, 12);
        EXPECT_NEAR(c.blue(), 0x6E, 12);
    }
    EXPECT_NE(carre(fichier(valide), QStringLiteral("lot-valide")).red(),
              carre(propre, QStringLiteral("p")).red());
}

TEST(ImpressionFactures, Opener_TheWindowFromItsName) {
    Lot f;
    InstallerImpressionFactures();
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("TFrmSelImpressionFactures")));
    inNextModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "FrmSelImpressionFactures");
        EXPECT_EQ(FrmSelImpressionFactures.data(), w);
        w->close();
    });
    EXPECT_TRUE(OuvrirFenetre(QStringLiteral("TFrmSelImpressionFactures")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FrmSelImpressionFactures.isNull());
    EnregistrerOuvreur(QStringLiteral("TFrmSelImpressionFactures"), Ouvreur());
}

} // namespace
