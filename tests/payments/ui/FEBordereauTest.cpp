#include "payments/ui/FEBordereau.h"
#include "payments/core/BasePaiements.h"
#include "payments/core/MBordereau.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ui/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QString ebOutil(const QString& programme, const QStringList& arguments) {
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Slip 12 of the post BQ1 with cheques in slots 1, 2, 11 and 20, copied for printing, and the
// results folder in the test's work folder.
struct Bordereau : BasePaiements {
    TMdBordereau md;
    QString resultats;
    Bordereau() {
        resultats = base.home().root() + QStringLiteral("/Resultats/");
        ParamChem->SetChemResultat(resultats);
        ParamGene->SetReplaceFichier(false);
        ExecuterSql(
            "INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DOMICI, RBA_BANQUE, RBA_GUICHET, RBA_COMPTE, "
            "RBA_CLERIB, RBA_IBAN, RBA_BIC, RBA_TITU) VALUES ('BQ1', 'Compte courant', 'Agence Lune', "
            "'30002', '00550', '0000157841Z', '25', 'FR7630002005500000157841Z25', 'CRLYFRPP', 'Atelier "
            "Lune')");
        ExecuterSql(
            "INSERT INTO BORDEREAU (ID, RBA_CODE, DATE_REMISE, BQE_1, EMETTEUR_1, MNT_1, FACTURE_1, BQE_2, "
            "EMETTEUR_2, MNT_2, BQE_11, EMETTEUR_11, MNT_11, BQE_20, EMETTEUR_20, MNT_20, IMP_RIB_IBAN) "
            "VALUES (12, 'BQ1', '2024-06-03', 'BNP', 'Dupont SARL', 1250, 'FA-2024-0001', 'LCL', "
            "'Martin', 80.5, 'CIC', 'Durand', 0, 'La Poste', 'Petit', 42, 0)");
        brancher(md);
        md.Ouvrir();
    }
    TDataSet& copie(int impRibIban) {
        md.TblBordereau->Edit();
        champs(*md.TblBordereau, {{"IMP_RIB_IBAN", impRibIban}});
        md.Enregistrer();
        md.CopierBordereau();
        return *md.CdsBordereau;
    }
    static void page(const QString& pdf, const QString& nom) {
        const QString dossier = QCoreApplication::applicationDirPath() + QStringLiteral("/../gallery/");
        QDir().mkpath(dossier);
        ebOutil(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                 QStringLiteral("-singlefile"), pdf, dossier + nom});
    }
};
} // namespace

TEST(FEBordereau, BothLayoutsOnOneLandscapePageWithBothCopies) {
    struct Cas {
        int impRibIban;
        const char* code;
        QStringList presents;
        QStringList absents;
        int ribs; // times the RIB captions print
    } cas[] = {
        {0,
         "RM",
         {"Code Banque", "Guichet", "Numéro de compte", "Clé", "30002", "00550", "0000157841Z"},
         {"FR7630002005500000157841Z25", "CRLYFRPP"},
         2},
        {1,
         "RM2",
         {"IBAN", "BIC", "FR7630002005500000157841Z25", "CRLYFRPP", "Code Banque", "0000157841Z"},
         {},
         1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        Bordereau t;
        TDataSet& cds = t.copie(c.impRibIban);
        EXPECT_EQ(CodeEtatBordereau(cds), QString::fromLatin1(c.code));
        const QString pdf = GenererPDFBordereau(cds);
        EXPECT_EQ(QFileInfo(pdf).fileName(), "Bordereau Remise de chèques - 12.pdf");
        EXPECT_EQ(QFileInfo(pdf).absolutePath() + "/", QFileInfo(t.resultats).absoluteFilePath());

        const QString info = ebOutil(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("842 x 595"))) << "A4 landscape: " << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Bordereau de remise de chèques")));

        const QString texte =
            ebOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char* attendu :
             {"Remise de chèques", "Remise de chèques (exemplaire client)", "Bénéficiaire :", "Atelier Lune",
              "03/06/2024", "Signature :", "Nombre de chèques :", "TOTAL REMISE", "1 372,50", "1 250,00",
              "80,50", "42,00", "BNP - Dupont SARL", "BNP - Dupont SARL - FA-2024-0001", "10 -", "20 -"})
            EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu;
        for (const QString& present : c.presents)
            EXPECT_TRUE(texte.contains(present)) << present.toStdString();
        for (const QString& absent : c.absents)
            EXPECT_FALSE(texte.contains(absent)) << absent.toStdString();
        EXPECT_EQ(texte.count(QStringLiteral("Code Banque")), c.ribs);
        EXPECT_EQ(texte.count(QStringLiteral("Nombre de chèques :")), 2);
        EXPECT_EQ(texte.count(QStringLiteral("CIC - Durand")), 2);
        EXPECT_FALSE(texte.contains(QRegularExpression(QStringLiteral("(^|\\s)0,00"))))
            << "an amount of 0 prints nothing";
        EXPECT_FALSE(texte.contains(QStringLiteral("Agence Lune"))) << "the domiciliation is not printed";
        Bordereau::page(pdf, QStringLiteral("FEBordereau-") + QString::fromLatin1(c.code));

        // a second PDF of the same slip keeps the first
        EXPECT_EQ(QFileInfo(GenererPDFBordereau(cds)).fileName(), "Bordereau Remise de chèques - 12(1).pdf");
    }
}

TEST(FEBordereau, AnEmptySlipPrintsBothCopiesWithACountOfNothing) {
    Bordereau t;
    ExecuterSql("INSERT INTO BORDEREAU (ID, RBA_CODE, DATE_REMISE, IMP_RIB_IBAN) VALUES (13, 'BQ1', "
                "'2024-06-04', 0)");
    t.md.Ouvrir();
    ASSERT_TRUE(t.md.TblBordereau->Locate("ID", 13));
    TDataSet& cds = t.copie(0);
    const QString texte =
        ebOutil(QStringLiteral("pdftotext"), {GenererPDFBordereau(cds), QStringLiteral("-")});
    EXPECT_EQ(texte.count(QStringLiteral("Nombre de chèques :")), 2);
    EXPECT_FALSE(texte.contains(QStringLiteral(",00")));
    EXPECT_TRUE(texte.contains(QStringLiteral("0\n"))) << "the count prints 0";
}

TEST(FEBordereau, ThePreviewsPdfButtonWritesTheSlipAndSaysWhere) {
    Bordereau t;
    TDataSet& cds = t.copie(1);
    InstallerEtatsBordereau();
    bool vu = false;
    inNextModal([&](QWidget* fenetre) {
        auto* w = qobject_cast<TFrmEditionOther*>(fenetre);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Valeurs().CodeEtat, CodeEtatBordereau(cds));
        EXPECT_EQ(w->Valeurs().Texte, "12");
        vu = w->preview()->pageCount() == 1;
        w->findChild<QAbstractButton*>(QStringLiteral("BtnPdf"))->click();
        w->close();
    });
    PrevisualiserBordereau(nullptr, cds, false);
    EXPECT_TRUE(vu);
    const QString chemin =
        QDir(t.resultats).absoluteFilePath(QStringLiteral("Bordereau Remise de chèques - 12.pdf"));
    EXPECT_TRUE(QFileInfo::exists(chemin));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{QStringLiteral("La génération du fichier ") +
                                                               chemin + QStringLiteral(" a été effectué")});
}
