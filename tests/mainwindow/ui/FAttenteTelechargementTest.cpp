#include "mainwindow/ui/FAttenteTelechargement.h"

#include "support/MessageSeamHelpers.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// A download that reports half of 4 MiB received in 2 seconds, then ends as told.
TFrmAttenteTelechargement::Telecharger Fini(IssueTelechargement issue) {
    return [issue](const QString& nom, const ProgressionTelechargement& progression) {
        progression(2048 * 1024, 4096 * 1024, 2.0);
        Telechargement t;
        t.issue = issue;
        if (issue == IssueTelechargement::Reussi)
            t.fichier = QStringLiteral("/dossier/") + nom + QStringLiteral(".exe");
        return t;
    };
}

// A download that runs until it is stopped.
Telechargement SansFin(const QString&, const ProgressionTelechargement& progression) {
    while (progression(1024, 0, 1.0))
        QThread::msleep(5);
    return {IssueTelechargement::Arrete, {}};
}

} // namespace

TEST(AttenteTelechargement, CaptionsNamesAndProgressText) {
    TempHome home;
    TFrmAttenteTelechargement f;
    EXPECT_EQ(f.windowTitle(), "Téléchargement de la mise à jour en cours... veuillez patienter...");
    EXPECT_EQ(f.LblTelechargement->text(), "Téléchargement du fichier en cours.....");
    EXPECT_EQ(f.findChild<QPushButton*>("BtnStop")->text(), "Arrêter");
    EXPECT_EQ(f.BtnStop->toolTip(), "Arrêter le téléchargement");
    EXPECT_EQ(f.findChild<QPushButton*>("BtnInstaller")->text(), "Installer");
    f.clDownLoader1DataItemProceed(2048 * 1024, 4096 * 1024, 2.0);
    EXPECT_EQ(f.findChild<QLabel*>("edtStatistic")->text(),
              "2 048,00 de 4 096,00 Ko téléchargés, vitesse 1 024,00 Ko/sec, temps passé 2,00 sec., temps "
              "restant 2,00 sec");
}

TEST(AttenteTelechargement, EachEndClosesTheWindowWithItsResultAndText) {
    const struct {
        IssueTelechargement issue;
        int resultat;
        const char* fin;
        const char* installer;
    } cas[] = {
        {IssueTelechargement::Reussi, QDialog::Accepted,
         "Téléchargement terminé avec succès - L'installation va démarrer automatiquement", "Installer"},
        {IssueTelechargement::Echec, QDialog::Rejected,
         "Téléchargement en erreur - La mise à jour ne sera pas installée", "Fermer"},
        {IssueTelechargement::SignatureInvalide, QDialog::Rejected,
         "Téléchargement en erreur - La mise à jour ne sera pas installée", "Fermer"},
        {IssueTelechargement::Injoignable, QDialog::Rejected,
         "Le téléchargement n'a pu aboutir, veuillez vérifier votre connexion internet ou contacter "
         "Brevalis à contact@brevalis.fr",
         "Fermer"},
        {IssueTelechargement::AvecErreurs, QDialog::Rejected, "Téléchargement terminé avec erreurs",
         "Fermer"},
    };
    for (const auto& c : cas) {
        TempHome home;
        AppContext.demarrage.WNomInstalleur = QStringLiteral("Brevalis-3.09");
        TFrmAttenteTelechargement f;
        f.SetTelecharger(Fini(c.issue));
        EXPECT_EQ(f.exec(), c.resultat) << c.fin;
        EXPECT_EQ(f.MessageFin, c.fin);
        EXPECT_EQ(f.BtnInstaller->text(), c.installer);
        EXPECT_EQ(f.BtnInstaller->isEnabled(), c.resultat == QDialog::Accepted);
        EXPECT_EQ(f.BtnStop->isEnabled(), c.resultat != QDialog::Accepted);
        EXPECT_EQ(f.TelechargementArrete, c.resultat != QDialog::Accepted);
        EXPECT_EQ(f.Installeur, c.resultat == QDialog::Accepted ? "/dossier/Brevalis-3.09.exe" : "");
        EXPECT_NE(f.edtStatistic->text(), "");
    }
}

TEST(AttenteTelechargement, StopWaitsForTheDownloadToEndAndClosingMeanwhileIsRefused) {
    TempHome home;
    TFrmAttenteTelechargement f;
    f.SetTelecharger(SansFin);
    f.show();
    ASSERT_TRUE(f.Occupe());
    f.close();
    QTest::qWait(30);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!f.isVisible(), 5000);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(f.TelechargementArrete);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Téléchargement abandonné"});
    EXPECT_EQ(f.MessageFin,
              "Vous pourrez installer la mise à jour à la prochaine ouverture de l'application");
}

TEST(AttenteTelechargement, TheStartUpsDownloadTellsTheEndOnceClosed) {
    TempHome home;
    // The real download, refused at once for a name that leaves the folder.
    AppContext.demarrage.WNomInstalleur = QStringLiteral("../x");
    QString installeur = QStringLiteral("ancien");
    EXPECT_FALSE(TelechargerMiseAJourFenetre(installeur));
    EXPECT_EQ(installeur, "");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{"Téléchargement en erreur - La mise à jour ne sera pas installée"});
}
