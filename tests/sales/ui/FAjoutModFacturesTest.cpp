// The document editor on a real database: its set-up by type and mode, and a saved document's
// totals as the panel shows them.
#include "sales/ui/FAjoutModFactures_Light.h"

#include "sales/core/DocumentsFixture.h"
#include "sales/core/EditeurDocument.h"
#include "support/MessageSeamHelpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
template <typename T = QWidget> T* enfant(QWidget& w, const char* nom) {
    T* c = w.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
}
QString texteDe(QWidget& w, const char* nom) {
    QLabel* l = enfant<QLabel>(w, nom);
    return l ? l->text() : QString();
}
} // namespace

TEST(EditeurFenetre, CaptionsAndControlsFollowTheDocumentType) {
    for (const char* type : {"FA", "DV", "BC", "AV"}) {
        const QString t = QString::fromLatin1(type);
        Documents f(t);
        f.nouveau();
        TFrmAjoutModFactures_Light w(*f.md);
        w.show();
        const auto p = EditeurDocument::Presentation(t);
        EXPECT_EQ(w.windowTitle(), p.titre) << type;
        EXPECT_EQ(texteDe(w, "LblFactDev"), p.libelleNumero) << type;
        EXPECT_EQ(enfant(w, "LblEcheance")->isVisible(), !p.libelleEcheance.isEmpty()) << type;
        if (!p.libelleEcheance.isEmpty()) {
            EXPECT_EQ(texteDe(w, "LblEcheance"), p.libelleEcheance) << type;
        }
        EXPECT_EQ(enfant(w, "EdAcompte")->isVisible(), p.acompte) << type;
        EXPECT_TRUE(enfant(w, "BtnEnregistrer")->isEnabled()) << type;
        // The actions of a later version are shown but cannot be used yet.
        for (const char* bouton : {"BtnImprimer", "BtnApercu", "BtnEncaisser"})
            EXPECT_FALSE(enfant(w, bouton)->isEnabled()) << type << bouton;
        w.hide();
    }
}

TEST(EditeurFenetre, EscapeClosesADocumentOpenForViewing) {
    Documents f;
    f.nouveau();
    f.ligne(10, 1);
    f.enregistrer();
    f.md->Contexte().ModeCreation = false;
    f.md->Contexte().ModeConsultation = true;
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(enfant(w, "BtnEnregistrer")->isVisible() && enfant(w, "BtnEnregistrer")->isEnabled());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(EditeurFenetre, TheSavedTotalIsTheOneShown) {
    Documents f;
    f.nouveau();
    TFrmAjoutModFactures_Light w(*f.md);
    w.show();
    f.ligne(12.5, 3);
    f.ligne(20, 2);
    Documents::champ(f.doc(), "DF_TYPE_REMISE", QStringLiteral("P"));
    Documents::champ(f.doc(), "DF_REMISE", 10.0);
    MessageSeam::clear();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << shownTexts(MessageSeam::Kind::Erreur).join(" ").toStdString();
    const double montant = ValeurSql("SELECT DF_MONTANT FROM FACTDEV").toDouble();
    EXPECT_NEAR(montant, 69.75, 0.005); // (37.50 + 40) less 10 %
    EXPECT_TRUE(texteDe(w, "HCMntTot").startsWith(QStringLiteral("69,75")))
        << texteDe(w, "HCMntTot").toStdString();
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), "FA-2024-00001");
}
