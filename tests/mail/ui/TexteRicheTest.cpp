#include "FenetresMailFixture.h"
#include "mail/ui/DocumentMail.h"
#include "mail/ui/RVQuoteText.h"
#include "mail/ui/clRVSendMail.h"
#include "support/net/ServeursMail.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

QByteArray image(const char* format, Qt::GlobalColor couleur) {
    return FenetresMail::image(format, couleur);
}

Mime::Entete entete() {
    Mime::Entete e;
    e.expediteur = {QStringLiteral("Atelier Lune"), QStringLiteral("contact@lune.fr")};
    e.a = Mime::ParserAdresses(QStringLiteral("Jean Dupont <jean@dupont.fr>"));
    e.cci = Mime::ParserAdresses(QStringLiteral("compta@lune.fr"));
    e.sujet = QStringLiteral("Votre devis – été");
    return e;
}

TEST(ConstruireMessageMail, APngIsKeptABitmapBecomesAJpegAndTheHtmlRefersToEachByCid) {
    DocumentMail doc;
    doc.setDocumentMargin(5); // the compose window's
    const QByteArray png = image("PNG", Qt::red);
    const QByteArray bmp = image("BMP", Qt::blue);
    doc.AjouterImage(QStringLiteral("photo.png"), png);
    doc.AjouterImage(QStringLiteral("schema.bmp"), bmp);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Bonjour, voici le plan : "));
    QTextImageFormat f;
    f.setName(QStringLiteral("photo.png"));
    c.insertImage(f);
    c.insertText(QStringLiteral(" et le schéma "));
    f.setName(QStringLiteral("schema.bmp"));
    c.insertImage(f);

    const QJsonObject lu = LireAvecPython(ConstruireMessageMail(doc, entete(), 1, {}));
    const QJsonObject arbre = lu.value("arbre").toObject();
    EXPECT_EQ(arbre.value("type").toString(), QStringLiteral("multipart/related"));
    EXPECT_EQ(arbre.value("parties").toArray()[0].toObject().value("type").toString(),
              QStringLiteral("multipart/alternative"));
    const QJsonArray feuilles = lu.value("feuilles").toArray();
    ASSERT_EQ(feuilles.size(), 4);
    EXPECT_EQ(feuilles[2].toObject().value("type").toString(), QStringLiteral("image/png"));
    EXPECT_EQ(feuilles[2].toObject().value("nom").toString(), QStringLiteral("image1.png"));
    EXPECT_EQ(feuilles[2].toObject().value("sha256").toString(), sha(png));
    EXPECT_EQ(feuilles[3].toObject().value("type").toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(feuilles[3].toObject().value("nom").toString(), QStringLiteral("image2.jpg"));
    const QString html = lu.value("html").toString();
    for (int i : {2, 3}) {
        const QString cid = feuilles[i].toObject().value("cid").toString();
        EXPECT_TRUE(html.contains(QStringLiteral("cid:") + cid)) << cid.toStdString();
    }
    EXPECT_FALSE(html.contains(QStringLiteral("photo.png")));
    EXPECT_FALSE(html.contains(QStringLiteral("-qt-table-type: root"))); // no frame around the body
    // The header set before the build is the message's.
    EXPECT_EQ(lu.value("sujet").toString(), QStringLiteral("Votre devis – été"));
    EXPECT_EQ(lu.value("a").toString(), QStringLiteral("Jean Dupont <jean@dupont.fr>"));
    EXPECT_EQ(Mime::JoindreAdresses(Mime::LireEntete(ConstruireMessageMail(doc, entete(), 1, {})).cci),
              QStringLiteral("compta@lune.fr"));
    // The document keeps its own names.
    EXPECT_TRUE(doc.toHtml().contains(QStringLiteral("photo.png")));
}

TEST(ConstruireMessageMail, WithoutPicturesNorFilesAnAlternativeWhoseTextLinesHoldEightyCharacters) {
    QTextDocument doc;
    doc.setPlainText(QString(30, u'x') + QStringLiteral(" ") + QStringLiteral("mot ").repeated(40) +
                     QStringLiteral("\nfin ") + QString(100, u'y'));
    const Mime::Message m = Mime::Lire(ConstruireMessageMail(doc, entete(), 1, {}));
    EXPECT_TRUE(m.aTexte && m.aHtml);
    EXPECT_TRUE(m.parties.isEmpty());
    for (const QString& ligne : m.texte.split(u'\n'))
        EXPECT_LE(ligne.trimmed().size(), 80) << ligne.toStdString();
    EXPECT_TRUE(m.texte.contains(QString(80, u'y')));
    const QJsonObject lu = LireAvecPython(ConstruireMessageMail(doc, entete(), 1, {}));
    EXPECT_EQ(lu.value("arbre").toObject().value("type").toString(), QStringLiteral("multipart/alternative"));
    EXPECT_EQ(lu.value("feuilles").toArray()[0].toObject().value("charset").toString(),
              QStringLiteral("utf-8"));
}

TEST(ConstruireMessageMail, PlainTextStateBuildsATextBodyOnlyAndKeepsTheFiles) {
    DocumentMail doc;
    doc.AjouterImage(QStringLiteral("p.png"), image("PNG", Qt::green));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Texte"));
    QTextImageFormat f;
    f.setName(QStringLiteral("p.png"));
    c.insertImage(f);
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("Devis DV-0001.pdf"));
    QFile pdf(fichier);
    pdf.open(QIODevice::WriteOnly);
    pdf.write("%PDF-1.4 essai");
    pdf.close();
    const QJsonObject lu = LireAvecPython(ConstruireMessageMail(doc, entete(), 1, {fichier}, true));
    const QJsonArray feuilles = lu.value("feuilles").toArray();
    ASSERT_EQ(feuilles.size(), 2);
    EXPECT_EQ(feuilles[0].toObject().value("type").toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(feuilles[1].toObject().value("nom").toString(), QStringLiteral("Devis DV-0001.pdf"));
    EXPECT_EQ(feuilles[1].toObject().value("type").toString(), QStringLiteral("application/pdf"));
    // A file that is gone fails the build.
    EXPECT_THROW(ConstruireMessageMail(doc, entete(), 1, {dir.filePath(QStringLiteral("absent.pdf"))}),
                 Mime::EMimeError);
}

QStringList blocs(const QTextDocument& doc) {
    QStringList out;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (!it.currentFrame())
            out << it.currentBlock().text();
    return out;
}

TEST(CiterTexteRV, AWrappedParagraphBecomesQuotedLinesListsKeepTheirBulletsTablesAreLeftAlone) {
    QTextDocument doc;
    QTextCursor c(&doc);
    const QString phrase =
        QStringLiteral("Nous vous remercions de votre commande et vous confirmons la livraison ");
    c.insertText(phrase + phrase + phrase.trimmed());
    c.insertBlock();
    c.createList(QTextListFormat::ListDisc);
    c.insertText(phrase + QStringLiteral("premier point"));
    c.insertBlock();
    c.insertText(QStringLiteral("second point"));
    c.insertBlock();
    c.currentList()->remove(c.block());
    c.insertTable(1, 2);
    c.insertText(QStringLiteral("cellule"));
    c.movePosition(QTextCursor::End);
    QTextImageFormat f;
    f.setName(QStringLiteral("x.png"));
    c.insertImage(f);
    c.insertText(QStringLiteral("légende"));
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    c.mergeBlockCharFormat(gras);

    CiterTexteRV(QStringLiteral(">"), 80, doc);

    const QStringList b = blocs(doc);
    ASSERT_GE(b.size(), 7);
    EXPECT_TRUE(b[0].startsWith(QStringLiteral(">Nous")));
    EXPECT_TRUE(b[1].startsWith(QStringLiteral(">")));
    EXPECT_TRUE(b[2].startsWith(QStringLiteral(">")));
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(b[i].size(), 81) << b[i].toStdString();
    // The long item stays one item, its second line quoted inside it.
    EXPECT_TRUE(b[3].startsWith(QStringLiteral(">Nous")));
    EXPECT_EQ(b[3].count(QChar(QChar::LineSeparator)), 1);
    EXPECT_TRUE(b[3].endsWith(QChar(QChar::LineSeparator) + QStringLiteral(">point")));
    EXPECT_EQ(b[4], QStringLiteral(">second point"));
    const QTextList* liste = doc.findBlock(doc.toPlainText().indexOf(QStringLiteral(">second"))).textList();
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->count(), 2);
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("\ncellule")));
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral(">cellule")));
    // The line that starts with a picture: ">" in the default style, before the picture.
    const QTextBlock dernier = doc.lastBlock();
    EXPECT_TRUE(dernier.text().startsWith(QStringLiteral(">")));
    EXPECT_NE(dernier.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(ChargerMessageDansRV, PicturesShownInTheBodyAreNotListedAndNothingElseIsLoaded) {
    const QByteArray png = image("PNG", Qt::red);
    Mime::Message m;
    m.aHtml = true;
    m.html = QStringLiteral(
        "<p>Plan <img src=\"cid:a@x\"> et <img src=\"cid:b@x\"> <img src=\"http://traceur.example/p.gif\">"
        " <img src=\"file:///etc/hostname\"></p>");
    m.parties = {Mime::Partie{QStringLiteral("a.png"), QStringLiteral("a@x"), "image/png", png},
                 Mime::Partie{QStringLiteral("b.png"), QStringLiteral("b@x"), "image/png", png},
                 Mime::Partie{QStringLiteral("logo.png"), QStringLiteral("c@x"), "image/png", png},
                 Mime::Partie{QStringLiteral("facture.pdf"), QString(), "application/pdf", "%PDF"}};
    DocumentMail doc;
    EXPECT_EQ(ChargerMessageDansRV(m, doc), QStringList{QStringLiteral("cid:c@x")});
    EXPECT_FALSE(
        doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("cid:a@x"))).value<QImage>().isNull());
    EXPECT_TRUE(
        doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isNull());
    EXPECT_TRUE(
        doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://traceur.example/p.gif")))
            .isNull());

    Mime::Message texte;
    texte.aTexte = true;
    texte.texte = QStringLiteral("Bonjour\nà bientôt");
    EXPECT_TRUE(ChargerMessageDansRV(texte, doc).isEmpty());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Bonjour\nà bientôt"));
}

} // namespace
