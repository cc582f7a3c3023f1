/*
 * Takes the database location window through refusals, a declined confirmation, a confirmed save,
 * a server with a password, and the two buttons that abandon. The tests' steps share one temporary
 * home and its stored settings, so each step starts from what the previous one left. After each
 * step the stored value is read back, which shows whether the window wrote anything, beyond what
 * its messages say.
 */
#include "common/ui/TFrmConfigBDE.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

TEST(ConfigBDE, WindowWritesTheLocationOnlyWhenConfirmedAndValid) {
    TempHome home;
    const QString dossier = home.root() + "/base";
    QDir().mkpath(dossier);
    TFrmConfigBDE frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), "Configuration BDD");
    // The location and a server's password: the former engine's memory settings have nothing to
    // act on here.
    EXPECT_EQ(frm.findChildren<QLineEdit*>().size(), 2);
    auto* ed = frm.findChild<QLineEdit*>("EdEmplacement");
    // With nothing stored yet, the field proposes the work folder; separators are normalised
    // because the field may show the platform's own.
    EXPECT_EQ(QDir::fromNativeSeparators(ed->text()), WorkFolder::path());
    auto appliquer = [&] { frm.findChild<QPushButton*>("BtnAppliquer")->click(); };
    // Opens the settings again at each call, so it reads what is stored at that moment. An invalid
    // value means the key has not been written.
    auto stocke = [] { return UserSettings::open()->value("Version/Data"); };

    ed->setText("");
    appliquer();
    EXPECT_EQ(MessageSeam::shown().last().text,
              "Le champ \"<B>Emplacement de la base de données</B>\" est obligatoire");
    // A path whose parent is missing too: the window reports it and does not create it.
    ed->setText(home.root() + "/absent/sous-dossier");
    appliquer();
    EXPECT_TRUE(MessageSeam::shown().last().text.contains("n'existe pas"));
    EXPECT_FALSE(stocke().isValid());

    ed->setText(dossier);
    MessageSeam::clear();
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    MessageSeam::queueAnswer(false);
    appliquer();
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text,
              "Attention les modifications apportées dans la configuration du moteur de "
              "base de données peut engendrer des dysfonctionnements");
    EXPECT_EQ(MessageSeam::shown()[0].question, "Confirmez-vous votre saisie ?");
    EXPECT_FALSE(stocke().isValid());
    // A declined question keeps the window and its entry, so the next step can confirm again
    // without typing.
    EXPECT_TRUE(frm.isVisible());

    MessageSeam::queueAnswer(true);
    appliquer();
    EXPECT_EQ(MessageSeam::shown().last().text,
              "La configuration a été mise à jour, elle sera prise en compte au "
              "pochain démarrage de l'application");
    EXPECT_EQ(stocke().toString(), dossier);
    // The stored value is the folder alone; the database's file name is added when the path is
    // asked for.
    EXPECT_EQ(CheminBaseAlias(), dossier + "/FACTDEV.GDB");
    EXPECT_EQ(frm.result(), QDialog::Accepted);

    // A server and its administrator's password, kept sealed; an empty field keeps it.
    TFrmConfigBDE serveur;
    serveur.show();
    // An entry of the form host/port:path is taken as a server, so it is not refused for lacking a
    // local folder.
    serveur.findChild<QLineEdit*>("EdEmplacement")->setText("bureau/3051:/srv/firebird/FACTDEV.GDB");
    auto* mdp = serveur.findChild<QLineEdit*>("EdMotDePasse");
    EXPECT_EQ(mdp->echoMode(), QLineEdit::Password);
    mdp->setText("s3cret-du-serveur");
    MessageSeam::queueAnswer(true);
    serveur.findChild<QPushButton*>("BtnAppliquer")->click();
    EXPECT_EQ(ParametresConnexionBase(CheminBaseAlias()).password, "s3cret-du-serveur");
    // Looks for just a piece of the password, so that it would also be found inside a longer
    // stored text.
    EXPECT_FALSE(UserSettings::open()->value("DBFACTDEV/PASSWORD").toString().contains("s3cret"));
    // Nothing is typed in this third window: its password field is left as it opened, and
    // confirming must not replace the stored password with an empty one.
    TFrmConfigBDE encore;
    encore.show();
    MessageSeam::queueAnswer(true);
    encore.findChild<QPushButton*>("BtnAppliquer")->click();
    EXPECT_EQ(ParametresConnexionBase(CheminBaseAlias()).password, "s3cret-du-serveur");
    // Puts the folder back in place of the server, since the loop below compares the stored value
    // with dossier.
    EcrireEmplacementBase(dossier);

    // "Annuler les modifications" and "Fermer" write nothing.
    for (const char* bouton : {"BtnAnnuler", "BtnFermer"}) {
        TFrmConfigBDE autre;
        autre.show();
        // A location different from the stored one, so that an unwanted write would show.
        autre.findChild<QLineEdit*>("EdEmplacement")->setText("serveur:/ailleurs");
        autre.findChild<QPushButton*>(bouton)->click();
        EXPECT_EQ(stocke().toString(), dossier) << bouton;
        EXPECT_FALSE(autre.isVisible());
    }
}
