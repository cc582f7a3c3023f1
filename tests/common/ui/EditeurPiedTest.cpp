/*
 * Tests a footer editor, with two of them bound to separate memo fields of one row. The tests
 * check that the toolbar follows the focus from one footer to the other, that typed sizes and
 * addresses are turned into formats, and that an RTF footer is converted when written back. They
 * also compare the editor's height with the printed one. Links go to a recorder in the application
 * context, so nothing is really opened.
 */
#include "common/ui/EditeurPied.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/report/RtfText.h"
#include "support/ContextGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Two footers on one memo row each, as a settings page or an assistant's step has them.
struct DeuxPieds {
    // The dataset and its source are declared before the window, so they outlive the editors it
    // owns.
    TClientDataSet cds;
    TDataSource ds;
    QWidget w;
    TEditeurPied* a;
    TEditeurPied* b;
    QLineEdit* autre = new QLineEdit(&w);
    QStringList ouverts;
    // The recorder replaces the context's link opener; the list it writes to is declared first and
    // so outlives it.
    ScopedMember<std::function<void(const QString&)>> liens{AppContext.openLink,
                                                            [this](const QString& u) { ouverts << u; }};

    explicit DeuxPieds(const QString& texteA = {}) {
        cds.CreateField("PIED_A", TFieldType::ftMemo);
        cds.CreateField("PIED_B", TFieldType::ftMemo);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("PIED_A").SetAsString(texteA);
        cds.Post();
        ds.SetDataSet(&cds);
        // The editors are created once the row is posted and the source connected. The first name
        // given, "EdA", also ends the names of that footer's buttons, such as "BtnGras_EdA".
        a = new TEditeurPied(&w, {"EdA", "CmbPoliceA", "CmbTailleA"}, &ds, "PIED_A", 110);
        b = new TEditeurPied(&w, {"EdB", "CmbPoliceB", "CmbTailleB"}, &ds, "PIED_B", 90);
        auto* v = new QVBoxLayout(&w);
        v->addWidget(a);
        v->addWidget(b);
        v->addWidget(autre);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void taper(TEditeurPied* p, const QString& texte) const {
        p->Texte()->setFocus();
        QTest::keyClicks(p->Texte(), texte);
    }
    // A click in the middle of the character at that position of the text.
    void cliquer(TEditeurPied* p, int position) const {
        QTextCursor c(p->Texte()->document());
        c.setPosition(position);
        const QRect r = p->Texte()->cursorRect(c);
        QTest::mouseClick(p->Texte()->viewport(), Qt::LeftButton, {}, r.center() + QPoint(3, 0));
    }
    // The format returned is that of the character before the position, hence the + 2 that callers
    // add to the start of a word.
    QTextCharFormat format(TEditeurPied* p, int position) const {
        QTextCursor c(p->Texte()->document());
        c.setPosition(position);
        return c.charFormat();
    }
};
} // namespace

TEST(EditeurPied, TheToolbarServesTheFooterWhoseTextHasTheFocus) {
    DeuxPieds f;
    EXPECT_FALSE(f.a->Barre()->isEnabled());
    EXPECT_FALSE(f.b->Barre()->isEnabled());
    f.a->Texte()->setFocus();
    EXPECT_TRUE(f.a->Barre()->isEnabled());
    EXPECT_FALSE(f.b->Barre()->isEnabled());
    // Its own lists and buttons keep it.
    f.a->Polices()->setFocus();
    EXPECT_TRUE(f.a->Barre()->isEnabled());
    // Entering the other text moves the enabled state across: one toolbar goes on and the first
    // goes off.
    f.b->Texte()->setFocus();
    EXPECT_TRUE(f.b->Barre()->isEnabled());
    EXPECT_FALSE(f.a->Barre()->isEnabled());
    // Each button is named after its action and its text.
    for (const char* n : {"BtnCouleur_EdA", "BtnDroite_EdA", "BtnCentre_EdA", "BtnGauche_EdA", "BtnGras_EdA",
                          "BtnItalique_EdA", "BtnSouligne_EdA", "BtnPuces_EdA"})
        EXPECT_NE(f.w.findChild<QToolButton*>(n), nullptr) << n;
}

TEST(EditeurPied, ATypedSizeIsAppliedAndAnythingElseReadsEight) {
    DeuxPieds f;
    const struct {
        const char* tape;
        int taille;
    } cas[] = {{"14", 14}, {"abc", 8}, {"-3", 8}, {"72", 72}};
    for (const auto& c : cas) {
        QComboBox* taille = f.a->Tailles();
        // The text takes the focus first, which enables the toolbar that the size list belongs to.
        f.a->Texte()->setFocus();
        taille->setFocus();
        // Selecting the old size makes the typed one replace it; otherwise "14" would be added to
        // the digits already there.
        taille->lineEdit()->selectAll();
        QTest::keyClicks(taille->lineEdit(), QString::fromLatin1(c.tape));
        QTest::keyClick(taille->lineEdit(), Qt::Key_Return);
        // The box shows the size really applied, so "abc" and "-3" are both replaced by 8.
        EXPECT_EQ(taille->currentText(), QString::number(c.taille)) << c.tape;
        // Point sizes are floating-point, so they are rounded before the comparison.
        EXPECT_EQ(qRound(f.a->Texte()->currentCharFormat().fontPointSize()), c.taille) << c.tape;
        // Enter in the list adds nothing to it.
        EXPECT_EQ(taille->count(), 16);
    }
}

TEST(EditeurPied, AddressesTypedOrPastedBecomeLinksAndOnlyWebAndMailLinksOpen) {
    DeuxPieds f;
    // The semicolon after the mail address must not become part of the link.
    f.taper(f.a, "Voir www.lune.fr ou ecrire a contact@lune.fr; merci");
    const QString texte = f.a->Texte()->toPlainText();
    EXPECT_EQ(f.format(f.a, int(texte.indexOf("www")) + 2).anchorHref(), "http://www.lune.fr");
    EXPECT_EQ(f.format(f.a, int(texte.indexOf("contact")) + 2).anchorHref(), "mailto:contact@lune.fr");
    EXPECT_FALSE(f.format(f.a, int(texte.indexOf("merci")) + 2).isAnchor());

    QTextCursor fin(f.a->Texte()->document());
    fin.movePosition(QTextCursor::End);
    f.a->Texte()->setTextCursor(fin);
    // The leading blank separates the address from "merci"; the link expected below contains
    // neither of the surrounding blanks.
    QApplication::clipboard()->setText(" https://www.lune.fr/cgv ");
    f.a->Texte()->paste();
    EXPECT_EQ(f.format(f.a, int(f.a->Texte()->toPlainText().indexOf("https")) + 2).anchorHref(),
              "https://www.lune.fr/cgv");

    // A link stored with another target is shown, never followed.
    QTextCursor c(f.b->Texte()->document());
    QTextCharFormat piege;
    piege.setAnchor(true);
    piege.setAnchorHref("javascript:alert(1)");
    c.insertText("Cliquez ici", piege);
    c.insertText(" ");
    QTextCharFormat fichier = piege;
    fichier.setAnchorHref("file:///etc/passwd");
    c.insertText("ou la", fichier);
    f.cliquer(f.b, 2);
    // "Cliquez ici" and a blank fill positions 0 to 11, so the second link starts at 12 and
    // position 14 is inside it.
    f.cliquer(f.b, 14);
    EXPECT_TRUE(f.ouverts.isEmpty()) << f.ouverts.join(", ").toStdString();
    // A web link in the other footer does open, which proves that these clicks reach links and
    // gives the empty list above its meaning.
    f.cliquer(f.a, int(texte.indexOf("www")) + 2);
    EXPECT_EQ(f.ouverts, QStringList{"http://www.lune.fr"});
}

TEST(EditeurPied, AnOlderRtfFooterIsShownWrittenBackAsRichTextAndMeasuredAsPrinted) {
    // In RTF, \'e9 is the character é by its hexadecimal code, so the footer must read "néant".
    DeuxPieds f(QStringLiteral("{\\rtf1\\ansi {\\b Escompte} : n\\'e9ant\\par}"));
    EXPECT_EQ(f.a->Texte()->toPlainText().trimmed(), "Escompte : néant");
    // Nothing has been typed, so the row is still in browse state and is put in edit by hand
    // before the write.
    f.cds.Edit();
    f.a->Ecrire();
    const QString stocke = f.cds.FieldByName("PIED_A").AsString();
    EXPECT_FALSE(rpt::isRtf(stocke));
    EXPECT_TRUE(Qt::mightBeRichText(stocke));
    // The height given by the editor matches the one computed from the stored text alone.
    EXPECT_EQ(f.a->Hauteur(), TEditeurPied::HauteurImprimee(stocke));
    // Three lines print higher than one; the measure is the layouts' width, not the editor's.
    f.taper(f.b, "Une ligne");
    // The height of one line is taken before the others are typed, as the measure for the
    // comparison below.
    const int une = f.b->Hauteur();
    QTest::keyClick(f.b->Texte(), Qt::Key_Return);
    f.taper(f.b, "Deux");
    QTest::keyClick(f.b->Texte(), Qt::Key_Return);
    f.taper(f.b, "Trois");
    // Twice the height of one line leaves room for rounding or margins while still telling three
    // lines from two.
    EXPECT_GT(f.b->Hauteur(), 2 * une);
    // A long paragraph wraps at the layouts' 450 pixels.
    EXPECT_GT(TEditeurPied::HauteurImprimee(QStringLiteral("mot ").repeated(100)),
              2 * TEditeurPied::HauteurImprimee(QStringLiteral("mot")));
}
