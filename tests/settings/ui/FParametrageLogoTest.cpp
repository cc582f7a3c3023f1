#include "common/core/LEA.h"
#include "common/ui/EditeurPied.h"
#include "common/ui/TFrmLoginAE.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/ui/FenetreParametrageFixture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QSize tailleJpeg(const QString& fichier) {
    QImageReader r(fichier);
    return r.format() == "jpeg" ? r.size() : QSize();
}

} // namespace

TEST(FrmParametrageLogo, ALoadedLogoIsScaledToTheWidthAndANonJpegKeepsThePreviousOne) {
    FenetreParam f(3);
    QTemporaryDir dossier;
    const QString grand = dossier.filePath("grand.jpg"), faux = dossier.filePath("faux.jpg");
    QImage im(1000, 400, QImage::Format_RGB32);
    im.fill(Qt::darkBlue);
    ASSERT_TRUE(im.save(grand, "JPEG"));
    {
        QFile t(faux);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("ceci n'est pas une image");
    }
    QString choisi;
    ScopedMember<std::function<QString(QWidget*)>> choix{AppContext.pictureChoice,
                                                         [&](QWidget*) { return choisi; }};
    const QString logo = WorkFolder::file("logo.jpg");

    choisi = grand;
    f.w<QPushButton>("BtnCharger")->click();
    EXPECT_EQ(tailleJpeg(logo), QSize(150, 60));
    EXPECT_TRUE(shownBoxes().isEmpty());
    EXPECT_TRUE(f.w<QWidget>("AdvPicture")->isVisible());

    choisi = faux;
    f.w<QPushButton>("BtnCharger")->click();
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{"La taille de votre image est trop importante, veuillez la redimensionner avant de la "
                    "charger dans Brevalis me"});
    EXPECT_EQ(tailleJpeg(logo), QSize(150, 60));
    EXPECT_TRUE(f.w<QWidget>("AdvPicture")->isVisible());
}

TEST(FrmParametrageMotDePasse, APasswordSetHereOpensTheStartUpIdentification) {
    FenetreParam f(10);
    f.cocher("CbxAppMdp");
    f.taper("EdNewMdp", "abcdef");
    f.taper("EdConfMdp", "abcdef");
    f.enregistrer();
    ASSERT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    EXPECT_TRUE(ParamGene->AppMdp());
    EXPECT_NE(ValeurSql("SELECT PWD FROM PARAM_GENE_APPLI").toString(), "abcdef");

    int fins = 0;
    ScopedMember<std::function<void()>> fin{AppContext.terminateHandler, [&] { ++fins; }};
    TFrmLoginAE login([] { return ValeurSql("SELECT PWD FROM PARAM_GENE_APPLI").toString(); }, false);
    login.show();
    auto* saisie = login.findChild<QLineEdit*>("EdMdp");
    saisie->setText("abcdeg");
    login.findChild<QPushButton*>("BtnConnecter")->click();
    EXPECT_NE(login.result(), QDialog::Accepted);
    saisie->setText("abcdef");
    login.findChild<QPushButton*>("BtnConnecter")->click();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(fins, 0);
}

TEST(FrmParametrageMentions, AFooterWithBoldTextAndALinkComesBackWithItsHeight) {
    FenetreParam f(6);
    auto* pied = f.w<QTextEdit>("rvefact");
    pied->setFocus();
    pied->clear();
    QTextCursor c(pied->document());
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    c.insertText("Escompte : néant", gras);
    c.insertBlock();
    QTextCharFormat lien;
    lien.setAnchor(true);
    lien.setAnchorHref("https://www.lune.fr/cgv");
    c.insertText("Nos conditions", lien);
    f.enregistrer();
    ASSERT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    const int hauteur = ValeurSql("SELECT DOC_HEIGHT_FACT FROM PREFIXE").toInt();
    // The height the layouts print the stored footer at, not the editor's own.
    EXPECT_EQ(hauteur, TEditeurPied::HauteurImprimee(ValeurSql("SELECT PIED_FACT FROM PREFIXE").toString()));

    f.ouvrir(6);
    QTextDocument* doc = f.w<QTextEdit>("rvefact")->document();
    EXPECT_EQ(doc->toPlainText(), "Escompte : néant\nNos conditions");
    QTextCursor premier(doc->findBlockByNumber(0));
    premier.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(premier.charFormat().fontWeight(), QFont::Bold);
    QTextCursor second(doc->findBlockByNumber(1));
    second.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(second.charFormat().anchorHref(), "https://www.lune.fr/cgv");
    EXPECT_EQ(ValeurSql("SELECT DOC_HEIGHT_FACT FROM PREFIXE").toInt(), hauteur);
    EXPECT_GT(hauteur, 20);
}
