#include "common/core/MessageDlg.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/MessageForms.h"
#include "support/TempHome.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using MessageSeam::Kind;

namespace {
QString textOfLength(int n) {
    return QString(n, QLatin1Char('x'));
}

// Clicks a button of the next modal box as soon as it runs.
void clickInNextBox(const QString& button, bool check = false) {
    inNextModal([=](QWidget* box) {
        if (check)
            box->findChild<QCheckBox*>("CbxAfficher")->setChecked(true);
        box->findChild<QPushButton*>(button)->click();
    });
}
} // namespace

TEST(MessageBoxLayout, WindowsGrowByLengthBands) {
    struct Case {
        Kind kind;
        int length;
        int clientHeight, panelHeight, labelTop, labelHeight;
    } cases[] = {
        {Kind::Info, 40, 168, 71, 20, 30},       {Kind::Info, 41, 198, 101, 12, 60},
        {Kind::Info, 75, 198, 101, 12, 60},      {Kind::Info, 76, 228, 131, 12, 90},
        {Kind::Info, 185, 258, 161, 12, 120},    {Kind::Info, 250, 288, 191, 12, 150},
        {Kind::Info, 251, 318, 221, 12, 150},    {Kind::Info, 301, 318, 221, 12, 180},
        {Kind::Info, 600, 318, 221, 12, 180},    {Kind::Info, 601, 168, 71, 20, 30},
        {Kind::Erreur, 40, 194, 96, 24, 54},     {Kind::Erreur, 45, 194, 96, 24, 54},
        {Kind::Erreur, 46, 224, 126, 12, 108},   {Kind::Erreur, 155, 284, 186, 12, 216},
        {Kind::Erreur, 310, 314, 216, 12, 270},  {Kind::Erreur, 311, 314, 216, 12, 432},
        {Kind::Erreur, 5000, 314, 216, 12, 432},
    };
    for (const Case& c : cases) {
        const MessageBoxLayout l = MessageBoxLayoutFor(c.kind, textOfLength(c.length));
        const std::string what = (c.kind == Kind::Info ? "info " : "erreur ") + std::to_string(c.length);
        EXPECT_EQ(l.clientWidth, 544) << what;
        EXPECT_EQ(l.clientHeight, c.clientHeight) << what;
        EXPECT_EQ(l.panelHeight, c.panelHeight) << what;
        EXPECT_EQ(l.label1Top, c.labelTop) << what;
        EXPECT_EQ(l.label1Height, c.labelHeight) << what;
    }
}

TEST(MessageBoxLayout, ConfirmationGrowsForStatementThenQuestion) {
    struct Case {
        int statement, question;
        int clientHeight, panelHeight, statementHeight, questionTop, questionHeight;
        bool questionVisible;
    } cases[] = {
        {40, 10, 168, 71, 24, 42, 24, true},     {41, 10, 198, 101, 48, 72, 24, true},
        {220, 10, 288, 191, 120, 162, 24, true}, {221, 10, 168, 71, 24, 42, 24, true},
        {10, 41, 198, 101, 24, 42, 48, true},    {10, 186, 318, 191, 24, 42, 144, true},
        {100, 100, 288, 191, 72, 102, 72, true}, {30, 0, 168, 71, 24, 42, 24, false},
    };
    for (const Case& c : cases) {
        const QString question = c.question ? textOfLength(c.question) : QStringLiteral("   ");
        const MessageBoxLayout l = MessageBoxLayoutFor(Kind::InfoAsk, textOfLength(c.statement), question);
        const std::string what = std::to_string(c.statement) + "/" + std::to_string(c.question);
        EXPECT_EQ(l.clientWidth, 686) << what;
        EXPECT_EQ(l.clientHeight, c.clientHeight) << what;
        EXPECT_EQ(l.panelHeight, c.panelHeight) << what;
        EXPECT_EQ(l.label1Height, c.statementHeight) << what;
        EXPECT_EQ(l.label2Top, c.questionTop) << what;
        EXPECT_EQ(l.label2Height, c.questionHeight) << what;
        EXPECT_EQ(l.label2Visible, c.questionVisible) << what;
    }
}

TEST(MessageBoxLayout, MarkupCountsInTheLength) {
    const QString text = "<B>" + textOfLength(30) + "</B>"; // 37 characters: design size
    EXPECT_EQ(MessageBoxLayoutFor(Kind::Info, text).clientHeight, 168);
    EXPECT_EQ(MessageBoxLayoutFor(Kind::Info, "<B>" + textOfLength(34) + "</B>").clientHeight, 198);
}

TEST(MessageBoxWindow, EachBoxHasItsCaptionComponentsAndSize) {
    struct Case {
        Kind kind;
        const char* caption;
        QStringList labels;
        QStringList buttons;
        QStringList captions;
        QSize size;
    } cases[] = {
        {Kind::Info, "Information", {"LblMessage"}, {"BtnEnregistrer"}, {"OK"}, {544, 198}},
        {Kind::Erreur, "Erreur", {"HTMLabel1"}, {"BtnOk"}, {"OK"}, {544, 224}},
        {Kind::InfoAsk,
         "Confirmation",
         {"LblMessage1", "LblMessage2"},
         {"BtnOui", "BtnAnnuler"},
         {"Oui", "Non"},
         {686, 198}},
        {Kind::InfoAskEnq,
         "Confirmation",
         {"LblMessage"},
         {"BtnOui", "BtnAnnuler"},
         {"Oui", "Non"},
         {601, 199}},
    };
    const QString text = "Le client <B>DUPONT</B> a été enregistré avec succès dans le fichier";
    for (const Case& c : cases) {
        auto w = MessageSeam::buildWindow(c.kind, text, "Voulez-vous continuer ?");
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->size(), c.size) << c.caption;
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        for (const QString& name : c.labels)
            EXPECT_NE(w->findChild<THTMLabel*>(name), nullptr) << name.toStdString();
        for (int i = 0; i < c.buttons.size(); ++i) {
            auto* b = w->findChild<QPushButton*>(c.buttons[i]);
            ASSERT_NE(b, nullptr) << c.buttons[i].toStdString();
            EXPECT_EQ(b->text(), c.captions[i]);
            EXPECT_EQ(b->size(), QSize(90, 34));
        }
    }
    auto info = MessageSeam::buildWindow(Kind::Info, text);
    auto* label = info->findChild<THTMLabel*>("LblMessage");
    EXPECT_EQ(label->HTMLText(), text);
    EXPECT_TRUE(label->text().contains("<b>DUPONT</b>"));
    EXPECT_EQ(label->geometry(), QRect(70, 12, 418, 60));

    auto enq = MessageSeam::buildWindow(Kind::InfoAskEnq, {});
    EXPECT_EQ(enq->findChild<QCheckBox*>("CbxAfficher")->text(), "Ne plus demander");
    auto* invitation = enq->findChild<THTMLabel*>("LblMessage");
    EXPECT_EQ(invitation->HTMLText(), kTexteEnqueteSatisfaction);
    EXPECT_LE(invitation->heightForWidth(invitation->width()), invitation->height())
        << "the fixed invitation fits its label";
}

TEST(MessageBoxWindow, ConfirmationWithEmptyQuestionShowsOneLabel) {
    auto w = MessageSeam::buildWindow(Kind::InfoAsk, "Supprimer la ligne ?", " ");
    w->show();
    EXPECT_TRUE(w->findChild<THTMLabel*>("LblMessage1")->isVisible());
    EXPECT_FALSE(w->findChild<THTMLabel*>("LblMessage2")->isVisible());
    const QFont f = w->findChild<THTMLabel*>("LblMessage1")->font();
    EXPECT_EQ(f.family(), "Arial");
    EXPECT_EQ(f.pixelSize(), 13);
}

TEST(MessageBoxWindow, KeysOfInformationAndConfirmationBoxes) {
    for (Kind kind : {Kind::Info, Kind::Erreur}) {
        auto w = MessageSeam::buildWindow(kind, "Texte");
        w->show();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible()) << "Escape must not close an information or error box";
        QTest::keyClick(w->findChild<QPushButton*>(), Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    for (Kind kind : {Kind::InfoAsk, Kind::InfoAskEnq}) {
        auto w = MessageSeam::buildWindow(kind, "Texte", "Question ?");
        w->show();
        // Enter means Oui even with the focus on the Non button
        auto* non = w->findChild<QPushButton*>("BtnAnnuler");
        non->setFocus();
        QTest::keyClick(non, Qt::Key_Return);
        EXPECT_EQ(w->result(), QDialog::Accepted);
        w->show();
        QTest::keyClick(non, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
    }
}

TEST(MessageBoxWindow, ButtonsTakeTheirColoursOnShowAndHover) {
    auto w = MessageSeam::buildWindow(Kind::Info, "Texte");
    auto* ok = w->findChild<QPushButton*>("BtnEnregistrer");
    w->show();
    EXPECT_TRUE(ok->styleSheet().contains("background-color: #e7128e"));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(ok, &enter);
    EXPECT_TRUE(ok->styleSheet().contains("background-color: #d7128e"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(ok, &leave);
    EXPECT_TRUE(ok->styleSheet().contains("background-color: #e7128e"));

    auto ask = MessageSeam::buildWindow(Kind::InfoAsk, "Texte", "Question");
    ask->show();
    EXPECT_TRUE(ask->findChild<QPushButton*>("BtnOui")->styleSheet().contains("border: 1px solid #e0e0e0"));
}

TEST(MessageBoxRoutines, ShowRealWindowsWhenTheSeamIsOff) {
    ASSERT_FALSE(MessageSeam::installed());
    clickInNextBox("BtnOui");
    EXPECT_TRUE(MessageDlgInfoAsk("Supprimer ?", "Confirmez"));
    clickInNextBox("BtnAnnuler");
    EXPECT_FALSE(MessageDlgInfoAsk("Supprimer ?", "Confirmez"));
    clickInNextBox("BtnEnregistrer");
    EXPECT_TRUE(MessageDlgInfo("Enregistré"));
    clickInNextBox("BtnOk");
    EXPECT_TRUE(MessageDlgErreur("Erreur"));

    bool nePlus = false;
    clickInNextBox("BtnAnnuler", true);
    EXPECT_FALSE(MessageDlgInfoAskEnq(nePlus));
    EXPECT_TRUE(nePlus);
    nePlus = true;
    clickInNextBox("BtnOui", true);
    EXPECT_TRUE(MessageDlgInfoAskEnq(nePlus));
    EXPECT_FALSE(nePlus);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFrmMessageBase*>(w), nullptr) << "a box was not freed";
}

TEST(MessageBoxRoutines, SeamInstalledOpensNoWindow) {
    TempHome t;
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a window ran";
            w->close();
        }
    });
    EXPECT_TRUE(MessageDlgInfo("x"));
    EXPECT_FALSE(MessageDlgInfoAsk("x", "y"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(MessageSeam::shown().size(), 2);
    QTest::qWait(1);
}

TEST(MessageBoxScreenshots, EachKindIsSavedForReview) {
    const QString info = "La facture <B>FA-2024-00012</B> a été enregistrée.<BR>Elle est "
                         "<FONT color=\"clRed\">à valider</FONT> avant envoi au client <I>Dupont & Fils</I>.";
    const QString erreur =
        "Ce mode de paiement est utilisé dans l'application, <B>suppression impossible</B>";
    const QString enonce = "La ligne <B>3</B> va être supprimée<P align=\"center\"></P>";
    const QString question = "Voulez-vous <FONT color=\"#0000FF\" size=\"11\">continuer</FONT> ?";
    struct Shot {
        Kind kind;
        QString text, question, file;
    } shots[] = {
        {Kind::Info, info, {}, "message-info.png"},
        {Kind::Erreur, erreur, {}, "message-erreur.png"},
        {Kind::InfoAsk, enonce, question, "message-confirmation.png"},
        {Kind::InfoAskEnq, {}, {}, "message-enquete.png"},
    };
    for (const Shot& s : shots) {
        auto w = MessageSeam::buildWindow(s.kind, s.text, s.question);
        w->show();
        const QString path = testOutputFolder() + "/" + s.file;
        ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 1000);
    }
}

TEST(MessageBoxThreeAnswers, CaptionsSizesAndTheButtonChosen) {
    // Both lines grow the box, up to 300 characters each; a second line of 200 makes it 150
    // pixels taller and its panel 120.
    const struct {
        int ligne1, ligne2;
        int clientHeight, panelHeight, label1Height, label2Top, label2Height;
    } tailles[] = {
        {40, 40, 168, 71, 24, 42, 24},  {41, 10, 198, 101, 48, 72, 24},   {300, 10, 288, 191, 120, 162, 24},
        {301, 10, 168, 71, 24, 42, 24}, {10, 200, 318, 191, 24, 42, 144}, {100, 100, 288, 191, 72, 102, 72},
    };
    for (const auto& c : tailles) {
        const MessageBoxLayout l =
            MessageBoxLayoutFor(Kind::InfoAsk3Btn, textOfLength(c.ligne1), textOfLength(c.ligne2));
        const std::string what = std::to_string(c.ligne1) + "/" + std::to_string(c.ligne2);
        EXPECT_EQ(l.clientHeight, c.clientHeight) << what;
        EXPECT_EQ(l.panelHeight, c.panelHeight) << what;
        EXPECT_EQ(l.label1Height, c.label1Height) << what;
        EXPECT_EQ(l.label2Top, c.label2Top) << what;
        EXPECT_EQ(l.label2Height, c.label2Height) << what;
    }

    TFrmMessageInfoAsk_3btn defaut("Transmettre la demande ?", "");
    EXPECT_EQ(defaut.windowTitle(), "Confirmation");
    QStringList captions;
    for (const char* nom : {"BtnOui", "BtnNon", "BtnAnnuler"})
        captions << defaut.findChild<QPushButton*>(nom)->text();
    EXPECT_EQ(captions, QStringList({"Oui", "Non", "Abandonner"}));
    defaut.show();
    EXPECT_FALSE(defaut.findChild<THTMLabel*>("LblMessage2")->isVisible());
    TFrmMessageInfoAsk_3btn propres("Facturer les rendez-vous ?", "Le mois <B>entier</B>", "Tous", "Un seul");
    EXPECT_EQ(propres.findChild<QPushButton*>("BtnOui")->text(), "Tous");
    EXPECT_EQ(propres.findChild<QPushButton*>("BtnNon")->text(), "Un seul");

    // Through the routine with the real window: each button, Escape and Enter on the focus.
    for (const auto& [bouton, choix] : {std::pair{"BtnOui", 0}, {"BtnNon", 1}, {"BtnAnnuler", 2}}) {
        clickInNextBox(bouton);
        EXPECT_EQ(MessageDlgInfoAsk_3Btn("Question", "Détail"), choix) << bouton;
    }
    inNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(MessageDlgInfoAsk_3Btn("Question", "Détail"), 2);
    inNextModal([](QWidget* box) {
        auto* non = box->findChild<QPushButton*>("BtnNon");
        non->setFocus();
        QTest::keyClick(non, Qt::Key_Return);
    });
    EXPECT_EQ(MessageDlgInfoAsk_3Btn("Question", "Détail"), 1);
}

TEST(MessageBoxThreeAnswers, TheSeamRecordsAndAnswers) {
    TempHome t;
    MessageSeam::queueChoix(1);
    MessageSeam::queueAnswer(true);
    EXPECT_EQ(MessageDlgInfoAsk_3Btn("Question", "Détail", "A", "B"), 1);
    EXPECT_EQ(MessageDlgInfoAsk_3Btn("Question", ""), 0) << "Oui is the first button";
    EXPECT_EQ(MessageDlgInfoAsk_3Btn("Question", ""), 2) << "nothing queued: Abandonner";
    ASSERT_EQ(MessageSeam::shown().size(), 3);
    EXPECT_EQ(MessageSeam::shown()[0].kind, Kind::InfoAsk3Btn);
    EXPECT_EQ(MessageSeam::shown()[0].question, "Détail");
}
