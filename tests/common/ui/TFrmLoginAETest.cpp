/*
 * Exercises the password dialog that guards the start of the program: wrong entries, the right
 * one, the third failure and the ways of leaving. The dialog does not hold the expected digest; it
 * asks a callback for it at each attempt, and the fixture counts those calls and can change the
 * answer between two attempts. Giving up or failing three times raises the application's
 * terminated flag and calls its handler, which the fixture replaces with a counter so the test
 * process goes on.
 */
#include "common/ui/TFrmLoginAE.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/LEA.h"
#include "common/core/MessageDlg.h"
#include "support/MessageSeamHelpers.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

class LoginDialog : public ::testing::Test {
protected:
    TempHome home;
    // Built with the program's own hash functions, so typing the plain word matches it without any
    // digest written out here.
    QString pwd = HashToString(HashStr("bonjour"));
    int reads = 0;
    int terminations = 0;
    // The handler captures this fixture, as does the dialog's callback below, so neither may be
    // called once the fixture is gone.
    ScopedMember<std::function<void()>> fin{AppContext.terminateHandler, [this] { ++terminations; }};
    std::unique_ptr<TFrmLoginAE> dlg;

    void SetUp() override {
        dlg = std::make_unique<TFrmLoginAE>(
            [this] {
                ++reads;
                return pwd;
            },
            true);
        dlg->show();
    }
    // Destroys the dialog while the members its callback reads are still alive.
    void TearDown() override { dlg.reset(); }
    QLineEdit* edit() { return dlg->findChild<QLineEdit*>("EdMdp"); }
    // Replaces the whole text rather than adding to it, then goes through the button as a user
    // would.
    void attempt(const QString& text) {
        edit()->setText(text);
        dlg->findChild<QPushButton*>("BtnConnecter")->click();
    }
    int errorsShown() const {
        return int(shownTexts(MessageSeam::Kind::Erreur).count("<B>Le mot de passe</B> saisi est incorrect"));
    }
};

TEST_F(LoginDialog, ShowsTheFieldsAndTextsOfTheIdentificationDialog) {
    EXPECT_EQ(dlg->windowTitle(), "Identification");
    EXPECT_EQ(dlg->size(), QSize(307, 352));
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit()->placeholderText(), "Votre mot de passe");
    EXPECT_EQ(edit()->toolTip(), "Saisir votre mot de passe pour accéder à l'application");
    EXPECT_EQ(dlg->findChild<QPushButton*>("BtnConnecter")->text(), "Connecter");
    EXPECT_EQ(dlg->findChild<QPushButton*>("BtnConnecter")->toolTip(), "Connection à l'application");
    EXPECT_EQ(dlg->findChild<QPushButton*>("BtnFermer")->toolTip(), "Fermer la fenêtre");
    EXPECT_EQ(dlg->findChild<QLabel*>("LblMdp")->text(), "Saisir votre mot de passe");
    TFrmLoginAE quiet([] { return QString(); }, false);
    EXPECT_TRUE(quiet.findChild<QLineEdit*>("EdMdp")->toolTip().isEmpty());
}

TEST_F(LoginDialog, TwoWrongEntriesThenTheRightOneOpens) {
    // Tentative() gives the number of the attempt to come: 2 after one wrong entry, 3 after two.
    attempt("faux");
    EXPECT_TRUE(edit()->text().isEmpty());
    EXPECT_EQ(dlg->Tentative(), 2);
    // Typed key by key, unlike attempt(), so it relies on the field having been emptied by the
    // refusal.
    QTest::keyClicks(edit(), "encore");
    QTest::keyClick(edit(), Qt::Key_Return); // Enter in the field acts as "Connecter"
    EXPECT_EQ(dlg->Tentative(), 3);
    // The third attempt is still open to the right password: it is a third wrong entry, not a
    // third try, that ends the program.
    attempt("bonjour");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(Application::Terminated());
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(errorsShown(), 2);
    EXPECT_EQ(reads, 3); // read afresh at each attempt
}

TEST_F(LoginDialog, TheThirdWrongEntryEndsTheProgram) {
    attempt("un");
    attempt("deux");
    // Checked just before the last entry, so the termination seen below belongs to the third
    // failure.
    EXPECT_FALSE(Application::Terminated());
    attempt("trois");
    EXPECT_EQ(errorsShown(), 3);
    EXPECT_TRUE(Application::Terminated());
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(LoginDialog, ClosingOrEscapeEndsTheProgram) {
    dlg->findChild<QPushButton*>("BtnFermer")->click();
    EXPECT_TRUE(Application::Terminated());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    AppContext.terminated = false; // the first request was seen
    TFrmLoginAE other([] { return QString(); }, true);
    other.show();
    // With the flag lowered again, only this key press on the second dialog can make the next
    // check pass.
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_TRUE(Application::Terminated());
}

TEST_F(LoginDialog, APasswordChangedMeanwhileCountsAtOnce) {
    attempt("nouveau");
    // The same word is refused, then accepted: only the digest given by the callback has changed,
    // so the dialog must not keep the one it read first.
    pwd = HashToString(HashStr("nouveau"));
    attempt("nouveau");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(LoginDialog, AFormerDigestIsRefusedWithTheAdviceToClearIt) {
    pwd = "0123456789abcdef0123456789abcdef";
    // The word that opens the dialog in the other tests fails against this stored value, and the
    // single error carries extra advice after the usual sentence.
    attempt("bonjour");
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_TRUE(MessageSeam::shown()[0].text.startsWith("<B>Le mot de passe</B> saisi est incorrect<BR>"));
    EXPECT_TRUE(MessageSeam::shown()[0].text.contains("effacé dans la base de données"));
    EXPECT_NE(dlg->result(), QDialog::Accepted);
}
