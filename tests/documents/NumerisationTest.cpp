// Scanning a paper into a PDF attached to a record: the window of the calling screen's record
// ("Scanner un document") and the one of the list of every attachment ("Numériser un document").
#include "DocumentsFixture.h"
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "documents/core/MDocuments.h"
#include "documents/core/MScanDoc.h"
#include "documents/ui/ChoixRattachement.h"
#include "documents/ui/FAjoutModDocuments.h"
#include "documents/ui/FScanDoc.h"
#include "settings/objects/TParamGeneraux.h"

#include "support/ProcessusAide.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

namespace {

// A scan of the record CL001 "Dupont" at the stored 150 DPI, into the folder "Mes scans" of the
// test (chosen with "Répertoire de sauvegarde"): on an A4 scanner of the tests' library, or on
// SANE's test device (its settings given).
struct Scan : Documents {
    std::unique_ptr<BibliothequeInstallee> bibliotheque = std::make_unique<BibliothequeInstallee>();
    QString peripherique = QStringLiteral("Bureau");
    QString dossierChoisi = chemin(QStringLiteral("Mes scans"));
    ScopedMember<std::function<QString(QWidget*, const QString&, const QString&)>> choix{
        AppContext.folderChoice, [this](QWidget*, const QString&, const QString&) { return dossierChoisi; }};
    explicit Scan(bool parametres = true) {
        (*bibliotheque)->scanners = {ScannerFictif::A4(peripherique)};
        if (parametres)
            ExecuterSql("INSERT INTO PARAM_SCAN (DPI, INTENT, SCAN_AREA) VALUES (150, 0, 0)");
    }
    static std::unique_ptr<Scan> Sane(const QByteArray& reglages = {}) {
        auto s = std::make_unique<Scan>();
        s->bibliotheque.reset();
        s->peripherique = QStringLiteral("test:0");
        ConfigurerSane(reglages);
        return s;
    }
    // The window's fields filled: the label, the type, the folder, the file name typed.
    template <class Fenetre> void remplir(Fenetre& f, const QString& nomFichier) {
        Choisir(f.Scanner->CbDevice, peripherique);
        Saisir(f.EdNomDoc, QStringLiteral("Facture EDF"));
        if constexpr (std::is_same_v<Fenetre, TFrmScanDoc>)
            Choisir(f.EdTypedoc, QStringLiteral("Facture"));
        else
            Choisir(f.EdTypeDoc, QStringLiteral("Facture"));
        f.BtnRepPDF->click();
        Saisir(f.EdNomFic, nomFichier);
    }
    static QString ligne(const char* colonne) {
        return ValeurSql(QStringLiteral("SELECT FIRST 1 %1 FROM DOCUMENTS").arg(QString::fromLatin1(colonne)))
            .toString();
    }
};

} // namespace

TEST(Numerisation, NomDuFichier) {
    const struct {
        const char *saisi, *nom;
    } cas[] = {{"facture", "facture.pdf"},
               {"facture.PDF", "facture.PDF.pdf"},
               {"facture.pdf", "facture.pdf"},
               {"  relevé mars ", "relevé mars.pdf"},
               {"../../etc/x", "____etc_x.pdf"}};
    for (const auto& c : cas)
        EXPECT_EQ(NomFichierScan(QString::fromUtf8(c.saisi)), QString::fromUtf8(c.nom)) << c.saisi;
}

// The whole path on SANE's test device: the scanner chosen enables the fields, the scan of the
// bed becomes a one-page A4 PDF holding the picture in a folder created for it, and the row names
// the record, the folder and the file.
TEST(Numerisation, DocumentNumeriseEtRattache) {
    auto s = Scan::Sane("test-picture \"Color pattern\"\n");
    TFrmScanDoc f(QString(), RattachementClient(QStringLiteral("CL001"), QStringLiteral("Dupont")));
    f.show();
    EXPECT_EQ(f.Scanner->CbDevice->count(), 1);
    EXPECT_FALSE(f.BtnScanner->isEnabled());
    EXPECT_EQ(f.Scanner->EdDPI->value(), 150);
    s->remplir(f, QStringLiteral("facture"));
    EXPECT_TRUE(f.BtnScanner->isEnabled());
    EXPECT_EQ(f.LblChemPDF->text(), s->dossierChoisi + u'/');
    f.BtnScanner->click();

    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral("Votre document a été numérisé")});
    // a bed of 200 mm square at 150 DPI
    EXPECT_EQ(f.Scanner->lbResBed->text(), QStringLiteral("1181 x 1181"));
    const QString pdf = s->dossierChoisi + QStringLiteral("/facture.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = SortieProgramme(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +595(\\.\\d+)? x 84[12]"))))
        << info.toStdString();
    const QStringList images = SortieProgramme(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(images.size(), 3); // the heading, its rule and one picture
    EXPECT_TRUE(images.at(2).contains(QRegularExpression(QStringLiteral("\\b1181 +1181 +rgb\\b"))))
        << images.at(2).toStdString();

    EXPECT_EQ(Documents::nombreDocuments(), 1);
    EXPECT_EQ(Scan::ligne("CHEMIN"), s->dossierChoisi + u'/');
    EXPECT_EQ(Scan::ligne("FICHIER"), QStringLiteral("facture.pdf"));
    EXPECT_EQ(Scan::ligne("LIBELLE"), QStringLiteral("Facture EDF"));
    EXPECT_EQ(Scan::ligne("TYPE_DOC"), QStringLiteral("Facture"));
    EXPECT_EQ(Scan::ligne("DF_TYPE"), QStringLiteral("0"));
    EXPECT_EQ(Scan::ligne("CLI_CODE") + Scan::ligne("CLI_RAISOC"), QStringLiteral("CL001Dupont"));
}

// A file of the name already in the folder: "Oui" replaces it, "Non" takes the first free "(n)"
// name, in both windows, whatever the setting about replacing PDF files says. A symbolic link
// under the name counts as a file; "Oui" to it is refused by the export, which never writes
// through a link: nothing written, no row.
TEST(Numerisation, FichierDejaPresent) {
    const struct {
        bool listeGenerale, remplacer, oui;
        QStringList existants;
        bool lien;           // facture.pdf a symbolic link to a file elsewhere
        const char* attendu; // none: refused
    } cas[] = {
        {false, false, true, {"facture.pdf"}, false, "facture.pdf"},
        {false, true, false, {"facture.pdf"}, false, "facture(1).pdf"},
        {false, false, false, {"facture.pdf", "facture(1).pdf"}, false, "facture(2).pdf"},
        {false, false, false, {}, true, "facture(1).pdf"},
        {false, false, true, {}, true, nullptr},
        {true, true, false, {"facture.pdf"}, false, "facture(1).pdf"},
        {true, false, false, {"facture.pdf"}, false, "facture(1).pdf"},
        {true, true, true, {"facture.pdf"}, false, "facture.pdf"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.attendu ? c.attendu : "refus") + (c.listeGenerale ? " liste" : " fiche") +
                     (c.lien ? " lien" : ""));
        Scan s;
        ParamGene->SetReplaceFichier(c.remplacer);
        for (const QString& e : c.existants)
            s.fichier(QStringLiteral("Mes scans/") + e, "ancien");
        const QString cible = s.fichier(QStringLiteral("ailleurs/cible.pdf"), "cible");
        if (c.lien) {
            QDir().mkpath(s.dossierChoisi);
            ASSERT_TRUE(QFile::link(cible, s.chemin(QStringLiteral("Mes scans/facture.pdf"))));
        }
        MessageSeam::queueAnswer(c.oui);
        if (c.listeGenerale) {
            TMdDocuments md;
            md.Ouvrir();
            md.QrDocuments->Insert();
            TFrmAjoutModDocument f(md);
            f.show();
            s.remplir(f, QStringLiteral("facture"));
            f.Rattachement->RgRatt->SetItemIndex(ItemRattachement::Autres);
            emit f.Rattachement->RgRatt->Click(ItemRattachement::Autres);
            f.BtnEnregistrer->click();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        } else {
            TFrmScanDoc f(QString(), RattachementClient(QStringLiteral("CL001"), QStringLiteral("Dupont")));
            f.show();
            s.remplir(f, QStringLiteral("facture"));
            f.BtnScanner->click();
        }
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList{QStringLiteral("Le fichier existe")});
        if (!c.attendu) {
            EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QStringLiteral("est un lien symbolique")));
            EXPECT_EQ(Documents::nombreDocuments(), 0);
            EXPECT_TRUE(QFileInfo(s.chemin(QStringLiteral("Mes scans/facture.pdf"))).isSymLink());
        } else {
            EXPECT_EQ(Scan::ligne("FICHIER"), QString::fromLatin1(c.attendu));
            const QString ecrit = s.chemin(QStringLiteral("Mes scans/") + QString::fromLatin1(c.attendu));
            EXPECT_TRUE(Documents::contenu(ecrit).startsWith("%PDF"));
        }
        if (!c.oui) {
            EXPECT_EQ(Documents::contenu(s.chemin(QStringLiteral("Mes scans/facture.pdf"))),
                      c.lien ? "cible" : "ancien");
        }
        // what a link leads to is never written
        EXPECT_EQ(Documents::contenu(cible), "cible");
    }
}

// What stops a scan before any file: a field left blank (in order, its control focused), no
// stored resolution (the component's message), a transfer that fails or is abandoned.
TEST(Numerisation, ScanRefuseOuInterrompu) {
    {
        Scan s;
        TFrmScanDoc f(QString(), RattachementClient(QStringLiteral("CL001"), QStringLiteral("Dupont")));
        f.show();
        Choisir(f.Scanner->CbDevice, s.peripherique);
        Saisir(f.EdNomDoc, QStringLiteral("Facture EDF"));
        Choisir(f.EdTypedoc, QStringLiteral("Facture"));
        f.BtnScanner->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{QStringLiteral("La zone \"CHEMIN\" n'a pas été renseignée")});
        EXPECT_EQ(f.focusWidget(), f.BtnRepPDF);
        EXPECT_TRUE(f.isVisible());
    }
    {
        Scan s(false); // no stored settings
        TFrmScanDoc f(QString(), RattachementClient(QStringLiteral("CL001"), QStringLiteral("Dupont")));
        f.show();
        EXPECT_EQ(f.Scanner->EdDPI->value(), 0);
        s.remplir(f, QStringLiteral("facture"));
        f.BtnScanner->click();
        const QStringList vus = shownTexts(MessageSeam::Kind::Standard);
        ASSERT_EQ(vus.size(), 1);
        EXPECT_TRUE(vus.front().startsWith(QStringLiteral("DPI value 0 is not supported")))
            << vus.front().toStdString();
        EXPECT_FALSE(QFileInfo::exists(s.dossierChoisi));
    }
    // SANE's device failing in the transfer, or slow enough for "Abandonner" of the waiting window
    const struct {
        const char* reglages;
        bool bouton;
        MessageSeam::Kind kind;
        const char* message;
    } cas[] = {
        {"read-status-code \"SANE_STATUS_IO_ERROR\"\n", false, MessageSeam::Kind::Erreur,
         "Une erreur s'est produite durant le scan du document"},
        {"read-delay true\nread-delay-duration 30000\n", true, MessageSeam::Kind::Info,
         "Scan du document abandonné"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.message);
        auto s = Scan::Sane(c.reglages);
        TFrmScanDoc f(QString(), RattachementClient(QStringLiteral("CL001"), QStringLiteral("Dupont")));
        f.show();
        s->remplir(f, QStringLiteral("facture"));
        bool vu = false;
        if (c.bouton)
            QTimer::singleShot(150, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* a = qobject_cast<TFrmAttenteScan*>(w); a && a->isVisible()) {
                        vu = true;
                        a->BtnAbandon->click();
                    }
            });
        f.BtnScanner->click();
        EXPECT_EQ(vu, c.bouton);
        EXPECT_EQ(shownTexts(c.kind), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(Documents::nombreDocuments(), 0);
        EXPECT_FALSE(QFileInfo::exists(s->dossierChoisi + QStringLiteral("/facture.pdf")));
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.BtnAbandon->isEnabled());
    }
}

// The row refused by the database: the error shown, the PDF just written removed, no row and no
// success box; the window stays for another try.
TEST(Numerisation, EnregistrementRefuse) {
    Scan s;
    ExecuterSql("CREATE EXCEPTION E_REFUS_DOCUMENT 'Document refusé'");
    ExecuterSql("CREATE TRIGGER T_REFUS_DOCUMENT FOR DOCUMENTS BEFORE INSERT AS BEGIN EXCEPTION "
                "E_REFUS_DOCUMENT; END");
    TFrmScanDoc f(QString(), RattachementClient(QStringLiteral("CL001"), QStringLiteral("Dupont")));
    f.show();
    s.remplir(f, QStringLiteral("facture"));
    f.BtnScanner->click();
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Standard, QStringLiteral("Document refusé")));
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty());
    EXPECT_EQ(Documents::nombreDocuments(), 0);
    EXPECT_FALSE(QFileInfo::exists(s.dossierChoisi + QStringLiteral("/facture.pdf")));
    EXPECT_TRUE(f.isVisible());
}

// "Numériser un document" of the list: the record the user picks. "Autres" has kind 8 and no key;
// a client must exist; "Fermer" drops the row the list inserted.
TEST(Numerisation, RattachementChoisi) {
    Scan s;
    TMdDocuments md;
    md.Ouvrir();
    {
        md.QrDocuments->Insert();
        TFrmAjoutModDocument f(md);
        f.show();
        EXPECT_FALSE(f.Rattachement->EdRattachement->isVisible());
        s.remplir(f, QStringLiteral("courrier"));
        f.Rattachement->RgRatt->SetItemIndex(ItemRattachement::Client);
        emit f.Rattachement->RgRatt->Click(ItemRattachement::Client);
        EXPECT_TRUE(f.Rattachement->EdRattachement->isVisible());
        Saisir(f.Rattachement->EdRattachement, QStringLiteral("CL999"));
        f.BtnEnregistrer->click();
        EXPECT_TRUE(
            shownContains(MessageSeam::Kind::Erreur, QStringLiteral("Le code client saisi n'existe pas")));
        EXPECT_EQ(f.focusWidget(), f.Rattachement->EdRattachement);
        f.Rattachement->RgRatt->SetItemIndex(ItemRattachement::Autres);
        emit f.Rattachement->RgRatt->Click(ItemRattachement::Autres);
        f.BtnEnregistrer->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Scan::ligne("DF_TYPE"), QStringLiteral("8"));
    EXPECT_EQ(
        ValeurSql("SELECT COUNT(*) FROM DOCUMENTS WHERE COALESCE(CLI_CODE, '') = '' AND COALESCE(DF_NUM, "
                  "'') = '' AND COALESCE(FOU_CODE, '') = '' AND COALESCE(ID_ACHAT, 0) = 0 AND "
                  "COALESCE(ID_RECETTE, 0) = 0")
            .toInt(),
        1);
    {
        md.QrDocuments->Insert();
        TFrmAjoutModDocument f(md);
        f.show();
        s.remplir(f, QStringLiteral("autre"));
        f.BtnFermer->click();
    }
    EXPECT_EQ(md.QrDocuments->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Documents::nombreDocuments(), 1);
}
