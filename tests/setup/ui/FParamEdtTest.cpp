// The header designer: its print settings page, its element dialogs and the placing of the header
// on the page preview with the mouse.
#include "setup/ui/FParamEdt.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/Ouvreurs.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/ParamLogo.h"
#include "settings/objects/TParamEdt.h"
#include "setup/core/MParamEdt.h"
#include "setup/ui/ApercuEntete.h"
#include "setup/ui/AssistantInstallation.h"
#include "setup/ui/DialoguesEntete.h"
#include "setup/ui/FParamEdtCadre.h"
#include "setup/ui/FParamEdtElement.h"
#include "setup/ui/FPolice.h"
#include "setup/ui/FStyle.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char* const kMentions[] = {"CbLogo",  "CbRCS",    "CbRM",      "CbTVA",
                                 "CbSIRET", "CbART441", "CbAdresse", "CbCGA"};

struct Concepteur {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::unique_ptr<TMdParamEdt> md;
    std::unique_ptr<TFrmParamEdt> frm;

    explicit Concepteur(bool sansLigne = false) {
        EcrireParametresValides();
        if (sansLigne)
            ExecuterSql(QStringLiteral("DELETE FROM PARAM_EDT"));
        CreerObjetsParametres();
    }
    void ouvrir() {
        md = std::make_unique<TMdParamEdt>();
        frm = std::make_unique<TFrmParamEdt>(*md);
        frm->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
        MessageSeam::clear();
    }
    template <class T = QWidget> T* w(const char* nom) const {
        T* t = frm->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(t, nullptr) << nom;
        return t;
    }
    void page(const char* nom) const {
        auto* tabs = w<QTabWidget>("AdvPrincipale");
        tabs->setCurrentWidget(w(nom));
    }
    // The header page on an element of its list, its dialog driven by `conduire`.
    void parametrer(int entree, const std::function<void(QWidget*)>& conduire) const {
        page("PageEntete");
        w<QComboBox>("CbxSelection")->setCurrentIndex(entree);
        if (conduire)
            inNextModal(conduire);
        w<QPushButton>("BtnParametrer")->click();
    }
};

template <class T> T* dans(QWidget* d, const char* nom) {
    T* t = d->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(t, nullptr) << nom;
    return t;
}

// A mouse event at a point of the screen, as the window system gives it.
void souris(QWidget* w, QEvent::Type type, QPoint ecran, Qt::MouseButtons boutons,
            Qt::KeyboardModifiers touches = Qt::NoModifier) {
    const QPointF local = w->mapFromGlobal(QPointF(ecran));
    const Qt::MouseButton bouton = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, local, QPointF(ecran), bouton, boutons, touches);
    QApplication::sendEvent(w, &e);
}
// Presses at `depuis` (in the control's own pixels), drags to the screen point `vers`, releases.
void glisser(QWidget* w, QPoint depuis, QPoint deplacement, Qt::KeyboardModifiers touches = Qt::NoModifier) {
    const QPoint debut = w->mapToGlobal(depuis);
    souris(w, QEvent::MouseButtonPress, debut, Qt::LeftButton, touches);
    souris(w, QEvent::MouseMove, debut + deplacement / 2, Qt::LeftButton, touches);
    souris(w, QEvent::MouseMove, debut + deplacement, Qt::LeftButton, touches);
    souris(w, QEvent::MouseButtonRelease, debut + deplacement, Qt::NoButton, touches);
}

} // namespace

TEST(FrmParamEdt, OpensOnANewRowOfPlainPaperWhoseMentionsFollowThePaper) {
    Concepteur c(true);
    InstallerFenetresInstallation();
    EXPECT_TRUE(OuvreurDisponible(QStringLiteral("TFrmParamEdt")));
    c.ouvrir();
    EXPECT_EQ(c.frm->windowTitle(), "Paramétrage des éditions");
    auto* tabs = c.w<QTabWidget>("AdvPrincipale");
    QStringList titres;
    for (int i = 0; i < tabs->count(); ++i)
        titres << tabs->tabText(i);
    EXPECT_EQ(titres,
              QStringList({"Général", "Logo et couleurs", "Entête de page", "Corps de page", "Bas de page"}));
    EXPECT_EQ(tabs->currentWidget()->objectName(), "PageGeneral");
    EXPECT_EQ(c.w<QLineEdit>("EdTopMargin")->text(), "5,00");
    EXPECT_FALSE(c.w<QCheckBox>("CbPreImprime")->isChecked());
    EXPECT_FALSE(c.w<QCheckBox>("DBAdvOfficeCheckBox1")->isChecked());
    for (const char* m : kMentions) {
        EXPECT_TRUE(c.w<QCheckBox>(m)->isChecked()) << m;
        EXPECT_FALSE(c.w<QCheckBox>(m)->isEnabled()) << m;
    }

    // Pre-printed paper: the mentions are the user's to choose, the logo's switch goes to the layout.
    c.w<QCheckBox>("CbPreImprime")->click();
    for (const char* m : kMentions)
        EXPECT_TRUE(c.w<QCheckBox>(m)->isEnabled()) << m;
    c.w<QCheckBox>("CbLogo")->click();
    c.w<QCheckBox>("CbSIRET")->click();
    EXPECT_FALSE(LireLogo().Visible);
    // Back to plain paper: every mention again, the logo shown and fixed.
    c.w<QCheckBox>("CbPreImprime")->click();
    for (const char* m : kMentions) {
        EXPECT_TRUE(c.w<QCheckBox>(m)->isChecked()) << m;
        EXPECT_FALSE(c.w<QCheckBox>(m)->isEnabled()) << m;
    }
    const auto reglages = OuvrirParamEntete();
    EXPECT_EQ(reglages->value("Logo/Visible").toString(), "1");
    EXPECT_EQ(reglages->value("Logo/Personnalise").toString(), "1");

    auto* haut = c.w<QLineEdit>("EdTopMargin");
    haut->setFocus();
    haut->selectAll();
    QTest::keyClicks(haut, "5,5");
    c.w<QPushButton>("BtnEnregistrer")->click();
    EXPECT_TRUE(shownBoxes().isEmpty()) << shownBoxes().value(0).second.toStdString();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM PARAM_EDT").toInt(), 1);
    EXPECT_EQ(ValeurSql("SELECT TOP_MARGIN FROM PARAM_EDT WHERE ID = 1").toDouble(), 5.5);
    EXPECT_EQ(ParamEdt->TopMargin(), 5.5);
    EXPECT_TRUE(c.frm->isVisible()); // saving leaves the window open
}

// The element dialogs show millimetres and give pixels; a place the header cannot print is refused.
TEST(FrmParamEdt, TheElementDialogRefusesAPlaceBeyondTheHeader) {
    Concepteur c;
    TFrmParamEdtElement d;
    ElementEntete e;
    e.Top = 37;
    e.Left = 1; // 0.26 mm shown: validated as it stands, it stays at its pixel
    e.FontName = QStringLiteral("Une police absente");
    e.FontSize = 9;
    d.Donner(e);
    EXPECT_EQ(d.EdY->text(), "9,79 mm");
    EXPECT_EQ(d.CbxPolice->currentText(), "Une police absente");
    d.show();
    const struct {
        double y, x;
        const char* refus;
    } cas[] = {
        {100, 210, nullptr},
        {100.01, 0,
         "Si vous saisissez une valeur supérieure à 100 mm, l'élément ne pourra pas être imprimé "
         "dans l'entête du document"},
        {0, 210.01,
         "Si vous saisissez une valeur supérieure à 210 mm, l'élément ne pourra pas être imprimé "
         "dans l'entête du document"},
    };
    for (const auto& k : cas) {
        MessageSeam::clear();
        d.setResult(QDialog::Rejected);
        d.show();
        d.EdY->setValue(k.y);
        d.EdX->setValue(k.x);
        d.BtnValider->click();
        if (k.refus) {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList(QString::fromUtf8(k.refus)));
            EXPECT_TRUE(d.isVisible());
        } else {
            EXPECT_TRUE(shownBoxes().isEmpty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
    }
    d.EdY->setValue(0);
    d.EdX->setValue(10);
    EXPECT_EQ(d.Lire().Left, 37); // 37.795… truncated
    d.Donner(e);
    EXPECT_EQ(d.Lire().Left, 1);
}

TEST(FrmParamEdt, TheFontAndStyleDialogsFollowTheirBoxes) {
    Concepteur c;
    TFrmPolice police;
    StyleCadre s;
    s.Bold = true;
    s.Italic = s.Underline = false;
    police.Donner(s);
    EXPECT_FALSE(police.CbNormal->isChecked());
    police.CbNormal->click(); // "Normal" cannot stand beside "Gras"
    EXPECT_FALSE(police.CbNormal->isChecked());
    police.CbGras->click();
    EXPECT_TRUE(police.CbNormal->isChecked());
    police.Lire(s);
    EXPECT_FALSE(s.Bold || s.Italic || s.Underline);

    TFrmStyle style;
    s.CouleurTrame = 0x00FF00;
    s.Trame = int(TrameCadre::Pleine);
    style.Donner(s);
    EXPECT_TRUE(style.BtnCouleurFond->isEnabled());
    style.CbTransparente->click();
    EXPECT_FALSE(style.BtnCouleurFond->isEnabled());
    style.Lire(s);
    EXPECT_EQ(s.CouleurTrame, kClNone);
    EXPECT_EQ(s.Trame, int(TrameCadre::Pleine));
    style.CbTransparente->click();
    style.Lire(s);
    EXPECT_EQ(s.CouleurTrame, TColor(0x00FF00));
}

// "Paramétrer" on each kind of element: what the dialog gives is shown and stored.
TEST(FrmParamEdt, EachElementIsSetThroughItsDialog) {
    Concepteur c;
    c.ouvrir();
    c.parametrer(0, {});
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList("Vous devez sélectionner un élément pour pouvoir effectuer le paramétrage"));
    // The RCS/RM mention has nothing to set: its button is disabled.
    c.w<QComboBox>("CbxSelection")->setCurrentIndex(23);
    EXPECT_EQ(c.w<QComboBox>("CbxSelection")->currentText(), "Mention RCS/RM");
    EXPECT_FALSE(c.w<QPushButton>("BtnParametrer")->isEnabled());

    // The company's name: 10 mm from the left.
    c.parametrer(3, [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Paramétrage d'un élement");
        dans<QDoubleSpinBox>(d, "EdX")->setValue(10);
        dans<QCheckBox>(d, "CbItalique")->click();
        dans<QPushButton>(d, "BtnValider")->click();
    });
    auto* nom = c.w<QLabel>("LblEntRaisoc");
    EXPECT_EQ(nom->x(), 37);
    EXPECT_TRUE(nom->font().italic());
    EXPECT_EQ(LireElementPolice(SectionsEntete::Entreprise).Left, 37);
    EXPECT_TRUE(LireElementPolice(SectionsEntete::Entreprise).Italic);
    EXPECT_TRUE(c.w("PnlValeurs")->isVisible());
    EXPECT_EQ(c.w<QLabel>("LblValX")->text(), "9,79 mm");
    EXPECT_EQ(c.w<QLabel>("LblValItalique")->text(), "Oui");

    // A caption: "Tél." for the telephone.
    c.parametrer(13, [](QWidget* d) {
        auto* libelle = dans<QLineEdit>(d, "EdLibelle");
        libelle->clear();
        libelle->insert(QStringLiteral("Tél."));
        EXPECT_EQ(dans<QLabel>(d, "LblApercu")->text(), "Tél.");
        dans<QPushButton>(d, "BtnValider")->click();
    });
    EXPECT_EQ(c.w<QLabel>("LblEntTel")->text(), "Tél.");
    EXPECT_EQ(OuvrirParamEntete()->value("Ent Téléphone/Libellé").toString(), "Tél.");

    // The logo hidden.
    c.parametrer(2, [](QWidget* d) {
        dans<QCheckBox>(d, "CbVisible")->click();
        dans<QPushButton>(d, "BtnValider")->click();
    });
    EXPECT_TRUE(c.w("LogoEdt")->isHidden());
    EXPECT_FALSE(LireLogo().Visible);

    // The reference table without its due date.
    c.parametrer(24, [](QWidget* d) {
        dans<QCheckBox>(d, "CbEcheance")->click();
        EXPECT_FALSE(dans<QLineEdit>(d, "EdLibEcheance")->isEnabled());
        dans<QPushButton>(d, "BtnValider")->click();
    });
    EXPECT_TRUE(c.w("EdEcheance")->isHidden());
    EXPECT_TRUE(c.w("EdValEcheance")->isHidden());
    EXPECT_FALSE(c.w("EdNumero")->isHidden());
    EXPECT_EQ(LireAffichageTableauReference(), (std::array<bool, 5>{true, true, true, true, false}));
    EXPECT_EQ(LireTableauReference().Entete.Fond, kClNone);

    // The client address: its "Annuler" leaves everything as it was.
    const QRect adresse = c.w("PnlAdresse")->geometry();
    c.parametrer(30, [](QWidget* d) {
        dans<QDoubleSpinBox>(d, "EdY")->setValue(50);
        dans<QPushButton>(d, "BtnAnnuler")->click();
    });
    EXPECT_EQ(c.w("PnlAdresse")->geometry(), adresse);
    EXPECT_FALSE(OuvrirParamEntete()->childGroups().contains("Adresse Client"));
}

TEST(FrmParamEdt, TheMousePlacesTheHeader) {
    Concepteur c;
    c.ouvrir();
    c.page("PageEntete");

    // A company label dropped keeps its place at once.
    auto* nom = c.w<QLabel>("LblEntRaisoc");
    const QPoint avant = nom->pos();
    glisser(nom, {2, 2}, {30, 12});
    EXPECT_EQ(nom->pos(), avant + QPoint(30, 12));
    const ElementEntete lu = LireElementPolice(SectionsEntete::Entreprise);
    EXPECT_EQ(QPoint(lu.Left, lu.Top), avant + QPoint(30, 12));
    EXPECT_EQ(lu.Width, nom->width());
    // With Shift its bottom-right corner follows the pointer, never down to 20 pixels.
    nom->resize(60, 30);
    const QPoint coin = nom->mapToGlobal(QPoint(58, 28));
    souris(nom, QEvent::MouseButtonPress, coin, Qt::LeftButton, Qt::ShiftModifier);
    souris(nom, QEvent::MouseMove, coin - QPoint(48, 18), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(nom->size(), QSize(60, 30));
    souris(nom, QEvent::MouseMove, coin + QPoint(20, 4), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(nom->size(), QSize(78, 32));
    souris(nom, QEvent::MouseButtonRelease, coin + QPoint(20, 4), Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(LireElementPolice(SectionsEntete::Entreprise).Width, 78);
    // The document's name moves but is not stored.
    auto* document = c.w<QLabel>("LblNomDocument");
    glisser(document, {2, 2}, {10, 10});
    EXPECT_FALSE(OuvrirParamEntete()->childGroups().contains("Document"));

    // A frame taken 3 pixels inside its top-left corner is resized from it, past its right edge.
    QWidget* adresse = c.w("PnlAdresse");
    const QRect r = adresse->geometry();
    glisser(adresse, {3, 3}, {r.width() + 40, 0});
    EXPECT_EQ(adresse->geometry(), QRect(r.right() + 1, r.top(), 40, r.height()));
    // Taken 7 pixels from its right edge it moves.
    const QRect r2 = adresse->geometry();
    glisser(adresse, {r2.width() - 7, r2.height() / 2}, {-15, 5});
    EXPECT_EQ(adresse->geometry(), r2.translated(-15, 5));

    // The value row of the reference table brings the header row along, right above it.
    QWidget* entete = c.w("PnlEntete");
    QWidget* lignes = c.w("PnlLignes");
    glisser(lignes, {lignes->width() / 2, lignes->height() / 2}, {-20, 30});
    EXPECT_EQ(entete->x(), lignes->x());
    EXPECT_EQ(entete->y() + entete->height(), lignes->y());
    // Frames are stored when their dialog is confirmed, not when dropped.
    EXPECT_FALSE(OuvrirParamEntete()->childGroups().contains("Tableau Référence"));
    EXPECT_TRUE(shownBoxes().isEmpty());
}

TEST(FrmParamEdt, ALayoutThatCannotBeWrittenIsTold) {
    Concepteur c;
    c.ouvrir();
    c.page("PageEntete");
    // In the place of the settings file, a folder of that name.
    const QString fichier = UserSettings::folder() + "/Brevalis-AE.conf";
    ASSERT_TRUE(QDir().mkpath(fichier));
    glisser(c.w<QLabel>("LblEntRaisoc"), {2, 2}, {10, 10});
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList("Le paramétrage de l'entête n'a pas pu être enregistré : " + fichier));
}
