/*
 * Tests a rich-text designation editor bound to a memo field. The fixture posts one row, binds the
 * editor and shows it beside a second control; tests then type, select or click in it and read
 * back the character formats, the stored text or the links opened. Typing puts the row in edit,
 * and Ecrire is called before the stored text is examined. Opening a link goes through a function
 * in the application context, which the fixture replaces with a recorder.
 */
#include "common/ui/EditeurDesignation.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "support/ContextGuard.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A designation bound to the memo of one row, beside another control to leave it for.
struct Designation {
    TClientDataSet cds;
    TDataSource ds;
    QWidget w;
    TEditeurDesignation* rve = new TEditeurDesignation(&w);
    QLineEdit* autre = new QLineEdit(&w);
    QStringList ouverts;
    // Records the addresses instead of opening them. It is declared after the list it fills, so
    // the list outlives it.
    ScopedMember<std::function<void(const QString&)>> liens{AppContext.openLink,
                                                            [this](const QString& u) { ouverts << u; }};

    explicit Designation(const QString& stocke = {}) {
        cds.CreateField("ART_DESIGNATION", TFieldType::ftMemo);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("ART_DESIGNATION").SetAsString(stocke);
        cds.Post();
        ds.SetDataSet(&cds);
        rve->Lier(&ds, QStringLiteral("ART_DESIGNATION"));
        auto* v = new QVBoxLayout(&w);
        v->addWidget(rve);
        v->addWidget(autre);
        // Puts the focus elsewhere before the window shows, so that the toolbar can be seen
        // disabled until the text is entered.
        autre->setFocus();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QTextEdit* texte() const { return rve->Texte(); }
    void taper(const QStringList& paragraphes) const {
        texte()->setFocus();
        // Return is pressed between paragraphs and not after the last, so two strings make two
        // paragraphs.
        for (qsizetype i = 0; i < paragraphes.size(); ++i) {
            if (i > 0)
                QTest::keyClick(texte(), Qt::Key_Return);
            QTest::keyClicks(texte(), paragraphes[i]);
        }
    }
    // Qt gives the format of the character before the cursor. Callers therefore add 2 to the start
    // of a word, which reads its second character.
    QTextCharFormat format(int position) const {
        QTextCursor c(texte()->document());
        c.setPosition(position);
        return c.charFormat();
    }
    // The cursor's rectangle lies at the left edge of the character; 3 pixels to the right, the
    // click lands on the character itself.
    void cliquer(int position) const {
        QTextCursor c(texte()->document());
        c.setPosition(position);
        QTest::mouseClick(texte()->viewport(), Qt::LeftButton, {},
                          texte()->cursorRect(c).center() + QPoint(3, 0));
    }
    QString stocke() const { return cds.FieldByName("ART_DESIGNATION").AsString(); }
};
} // namespace

TEST(EditeurDesignation, WhatIsTypedGoesIntoTheFieldAsRichTextWithItsPlainTwin) {
    Designation d;
    EXPECT_FALSE(d.rve->Barre()->isEnabled()) << "until the text first has the focus";
    d.taper({QStringLiteral("Pose"), QStringLiteral("Fourniture")});
    EXPECT_TRUE(d.rve->Barre()->isEnabled());
    EXPECT_EQ(d.cds.State(), TDataSetState::dsEdit) << "typing puts the row in edit";
    d.rve->Ecrire();
    EXPECT_TRUE(d.stocke().contains(QStringLiteral("<html"))) << d.stocke().toStdString();
    // The plain text joins the paragraphs with nothing between them.
    EXPECT_EQ(d.rve->TexteBrut(), "PoseFourniture");

    // An older edition's plain text shows as rich text, one paragraph per line.
    Designation ancien(QStringLiteral("Ligne 1\nLigne 2"));
    EXPECT_EQ(ancien.texte()->document()->blockCount(), 2);
    EXPECT_EQ(ancien.rve->TexteBrut(), "Ligne 1Ligne 2");
    EXPECT_EQ(Designation().rve->TexteBrut(), "");
}

TEST(EditeurDesignation, TheSizeBoxChangesTheSelectionOnlyAndFollowsTheCursorWithoutApplying) {
    Designation d;
    d.taper({QStringLiteral("Petit grand")});
    QTextCursor c = d.texte()->textCursor();
    // Positions 6 to 11 of "Petit grand" cover "grand". Position 8 below is thus inside the
    // selection and position 2 outside it.
    c.setPosition(6);
    c.setPosition(11, QTextCursor::KeepAnchor);
    d.texte()->setTextCursor(c);
    QComboBox* taille = d.rve->Taille();
    taille->setCurrentText(QStringLiteral("24"));
    // Setting the text from code does not count as a choice, so the signal is sent by hand to
    // apply the size.
    emit taille->activated(taille->currentIndex());
    EXPECT_EQ(d.format(8).fontPointSize(), 24);
    EXPECT_NE(d.format(2).fontPointSize(), 24) << "outside the selection";
    // Moving back into the small word shows its size and changes nothing.
    c.setPosition(2);
    d.texte()->setTextCursor(c);
    EXPECT_NE(taille->currentText(), "24");
    EXPECT_EQ(d.format(8).fontPointSize(), 24);
    // What the box holds that is no size reads 10.
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    d.texte()->setTextCursor(c);
    taille->setCurrentText(QStringLiteral("grand"));
    // Return in the box's edit line is the other way to apply a size, the one used for typed text.
    emit taille->lineEdit()->returnPressed();
    EXPECT_EQ(d.format(2).fontPointSize(), 10);
}

TEST(EditeurDesignation, AnAddressTypedBecomesALinkAndOnlyWebAndMailLinksOpen) {
    Designation d;
    // The comma after the mail address must stay out of its link.
    d.taper({QStringLiteral("Notice sur www.lune.fr ou contact@lune.fr, merci")});
    const QString t = d.texte()->toPlainText();
    EXPECT_EQ(d.format(int(t.indexOf("www")) + 2).anchorHref(), "http://www.lune.fr");
    EXPECT_EQ(d.format(int(t.indexOf("contact")) + 2).anchorHref(), "mailto:contact@lune.fr");
    EXPECT_FALSE(d.format(int(t.indexOf("merci")) + 2).isAnchor());

    QTextCursor fin(d.texte()->document());
    fin.movePosition(QTextCursor::End);
    QTextCharFormat piege;
    piege.setAnchor(true);
    piege.setAnchorHref(QStringLiteral("file:///etc/passwd"));
    // The text is added at the end, so the offsets taken from the earlier copy remain valid for
    // the last click.
    fin.insertText(QStringLiteral(" ici"), piege);
    d.cliquer(int(d.texte()->toPlainText().indexOf("ici")) + 1);
    EXPECT_TRUE(d.ouverts.isEmpty()) << d.ouverts.join(", ").toStdString();
    // The same kind of click on a web link is recorded, which shows that the empty list above came
    // from the link's target and not from a click that missed.
    d.cliquer(int(t.indexOf("www")) + 2);
    EXPECT_EQ(d.ouverts, QStringList{"http://www.lune.fr"});
}

TEST(EditeurDesignation, APictureInsertedIsKeptInsideTheText) {
    QTemporaryDir dossier;
    const QString fichier = QDir(dossier.path()).filePath(QStringLiteral("logo.png"));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(fichier));
    Designation d;
    d.taper({QStringLiteral("Avec logo ")});
    d.rve->InsererImage(fichier);
    d.rve->Ecrire();
    // The picture file goes once the text is written; from here on the stored text has to carry
    // the image itself, as base64 data.
    QFile::remove(fichier);
    EXPECT_TRUE(d.stocke().contains(QStringLiteral("data:image/png;base64,")))
        << d.stocke().left(400).toStdString();
    EXPECT_FALSE(d.stocke().contains(fichier)) << "the text does not depend on the file";
}
