#include "common/ui/TFrmResto.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/WorkFolder.h"
#include "support/MessageSeamHelpers.h"
#include "support/SauvegardeFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <gtest/gtest.h>

class Sauvegarde : public SauvegardeFixture {};

TEST_F(Sauvegarde, RestoreWindowSaysAServerPasswordCannotBeReadInsteadOfFailing) {
    sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    motDePasseServeurIllisible();
    MessageSeam::clear();
    {
        TFrmResto frm;
        frm.show();
        ASSERT_EQ(MessageSeam::shown().size(), 1);
        EXPECT_TRUE(MessageSeam::shown()[0].text.contains("Supprimez ce fichier"));
    }
    UserSettings::open()->remove("Version/Data");
}

namespace {
QPushButton* frBtn(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}
} // namespace

TEST_F(Sauvegarde, RestoreWindowWithAnEmptyHistoryOffersOnlyTheManualRestore) {
    TFrmResto frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), "Liste des sauvegardes de l'application Brevalis ae");
    for (const char* name :
         {"BtnRestaurer", "BtnSupprimer", "BtnPremier", "BtnPrecedent", "BtnSuivant", "BtnDernier"})
        EXPECT_FALSE(frBtn(&frm, name)->isEnabled()) << name;
    EXPECT_FALSE(frm.findChild<QLabel*>("LblSupprimer")->isEnabled());
    EXPECT_TRUE(frBtn(&frm, "BtnRestManuelle")->isEnabled());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST_F(Sauvegarde, RestoreWindowListsNewestFirstAndMovesThroughTheList) {
    const QString a = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    const QString b = sauvegarder(QDateTime(QDate(2024, 3, 3), QTime(10, 0, 0)));
    const QString c = sauvegarder(QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0)));
    TFrmResto frm;
    frm.show();
    auto* grd = frm.findChild<QTableWidget*>("GrdSauvegarde");
    ASSERT_EQ(grd->rowCount(), 3);
    EXPECT_EQ(grd->item(0, 2)->text(), b);
    EXPECT_EQ(grd->item(1, 2)->text(), c);
    EXPECT_EQ(grd->item(2, 2)->text(), a);
    EXPECT_EQ(grd->item(0, 0)->text(), "03/03/2024 10:00:00");
    auto etat = [&] {
        return QString("%1%2%3%4")
            .arg(frBtn(&frm, "BtnPremier")->isEnabled())
            .arg(frBtn(&frm, "BtnPrecedent")->isEnabled())
            .arg(frBtn(&frm, "BtnSuivant")->isEnabled())
            .arg(frBtn(&frm, "BtnDernier")->isEnabled());
    };
    EXPECT_EQ(etat(), "0011");
    frBtn(&frm, "BtnSuivant")->click();
    EXPECT_EQ(grd->currentRow(), 1);
    EXPECT_EQ(etat(), "1111");
    frBtn(&frm, "BtnDernier")->click();
    EXPECT_EQ(etat(), "1100");
    frBtn(&frm, "BtnPremier")->click();
    EXPECT_EQ(grd->currentRow(), 0);
    grd->setCurrentCell(2, 1); // a click in the grid
    EXPECT_EQ(etat(), "1100");
}

TEST_F(Sauvegarde, DeletingABackupRemovesItsFileThenItsRowButKeepsARowWhoseFileStays) {
    const QString a = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    const QString b = sauvegarder(QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0)));
    // A row that points outside the backup folder (written by hand, or by another installation).
    const QString ailleurs = home.root() + "/ailleurs/";
    QDir().mkpath(ailleurs);
    QFile::copy(dossierSvg + a, ailleurs + a);
    {
        auto db = ouvrir();
        auto upd = db->prepare("UPDATE SAUVEGARDE SET CHEMIN = :C WHERE ID = :ID");
        upd->setParam("C", ailleurs);
        upd->setParam("ID", idDe(a));
        upd->execute();
    }
    {
        TFrmResto frm;
        frm.show();
        auto* grd = frm.findChild<QTableWidget*>("GrdSauvegarde");
        MessageSeam::queueAnswer(false);
        frBtn(&frm, "BtnSupprimer")->click(); // declined
        EXPECT_EQ(grd->rowCount(), 2);
        EXPECT_EQ(MessageSeam::shown().at(0).text,
                  "Etes vous certain de vouloir supprimer cet enregistrement ?");
        MessageSeam::queueAnswer(true);
        frBtn(&frm, "BtnSupprimer")->click(); // the newest: b
        EXPECT_FALSE(QFileInfo::exists(dossierSvg + b));
        ASSERT_EQ(grd->rowCount(), 1);
        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        frBtn(&frm, "BtnSupprimer")->click(); // a, outside the folder: refused
        EXPECT_EQ(grd->rowCount(), 1);
        EXPECT_TRUE(QFileInfo::exists(ailleurs + a));
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "n'est pas dans le dossier de sauvegarde"));
    }
    TFrmResto again;
    again.show();
    auto* grd = again.findChild<QTableWidget*>("GrdSauvegarde");
    ASSERT_EQ(grd->rowCount(), 1);
    EXPECT_EQ(grd->item(0, 2)->text(), a);
}

TEST_F(Sauvegarde, RestoreWindowRestoresTheChosenRowAndAFileFromDisk) {
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Dupont')");
    const QString a = sauvegarder(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C2', 'Martin')");
    {
        TFrmResto frm;
        frm.show();
        frBtn(&frm, "BtnRestaurer")->click();
        EXPECT_EQ(frm.result(), QDialog::Accepted);
        EXPECT_FALSE(frm.isVisible());
    }
    EXPECT_EQ(clients(), QStringList{"C1"});
    EXPECT_TRUE(Application::Terminated());

    // A copy of the backup elsewhere on disk, chosen through the open-file dialog.
    AppContext.terminated = false; // the first restore's request was seen
    executer("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C3', 'Durand')");
    const QString copie = home.root() + "/cle-usb/" + a;
    QDir().mkpath(home.root() + "/cle-usb");
    QFile::copy(dossierSvg + a, copie);
    ScopedMember choix(AppContext.restoreFileChoice, [&](QWidget*) { return copie; });
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    {
        TFrmResto frm;
        frm.show();
        frBtn(&frm, "BtnRestManuelle")->click();
    }
    EXPECT_EQ(clients(), QStringList{"C1"});
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "La restauration s'est terminée avec succès"));
}
