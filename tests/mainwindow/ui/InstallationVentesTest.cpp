#include "clients/core/MClient.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/Ouvreurs.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "mainwindow/ui/ProgrammeBrevalisME.h"
#include "sales/core/ContexteDocument.h"
#include "sales/ui/DialoguesEditeur.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Types the text into the field of the next modal dialog, checks its name and title, then
// validates it (or leaves it with Escape).
void repondre(const char* nom, const char* titre, const char* champ, const QString& texte,
              bool echap = false) {
    inNextModal([=](QWidget* w) {
        Pilote p{w};
        EXPECT_EQ(w->objectName(), QLatin1String(nom));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(titre));
        p.montrer();
        auto* e = p.w<QLineEdit>(champ);
        e->setFocus();
        QTest::keyClicks(e, texte);
        QTest::keyClick(e, echap ? Qt::Key_Escape : Qt::Key_Return);
        if (w->isVisible()) {
            ADD_FAILURE() << "still open";
            w->close();
        }
    });
}
} // namespace

TEST(InstallationVentes, TheProgramGivesTheSalesDialogsToTheDocumentsTheClientsAndTheStartOfTheDay) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    PreparerFenetresBrevalisME();

    for (const char* fenetre : {"TFrmAjoutLigFact", "TFrmComment", "TFrmFactOptions"})
        EXPECT_TRUE(OuvreurDisponible(QString::fromLatin1(fenetre))) << fenetre;
    // The document editor's dialogs, every one given (a missing one leaves its button disabled).
    const DialoguesEditeur& editeur = DialoguesEditeurFacture();
    EXPECT_TRUE(editeur.SaisieLigne && editeur.AjoutClientFact && editeur.SelectEntite &&
                editeur.Commentaire && editeur.SelectClient);
    // "Sélection Client" is the program's client look-up; left without a choice, no client.
    EcrireParametresValides();
    CreerObjetsParametres();
    inNextModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "FrmSelClient");
        QTest::keyClick(w, Qt::Key_Escape);
        if (w->isVisible()) {
            ADD_FAILURE() << "still open";
            w->close();
        }
    });
    EXPECT_EQ(editeur.SelectClient(nullptr), std::nullopt);

    // The start of the day's invoicing of contracts asks the invoice's number by hand.
    const auto& numeroDemarrage = FenetresControlesDemarrage().saisieNumFact;
    ASSERT_TRUE(numeroDemarrage);
    repondre("FrmNumFact", "Saisie du numéro de la facture", "EdNumFact", QStringLiteral(" FA-0001 "));
    EXPECT_EQ(numeroDemarrage(QStringLiteral("FA")), "FA-0001");
    repondre("FrmNumFact", "Saisie du numéro de la facture", "EdNumFact", QStringLiteral("FA-0002"), true);
    EXPECT_EQ(numeroDemarrage(QStringLiteral("FA")), "");

    // Every new document context takes the number and deposit-date dialogs.
    ContexteDocument contexte;
    ASSERT_TRUE(contexte.SaisieNumFact);
    ASSERT_TRUE(contexte.SelectDateFactAC);
    repondre("FrmNumFact", "Saisie du numéro de devis", "EdNumFact", QStringLiteral("DV-0001"));
    EXPECT_EQ(contexte.SaisieNumFact(QStringLiteral("DV")), "DV-0001");
    repondre("FrmSelectionDateFactAC", "Sélection de la date", "EdDateDebut", QStringLiteral("16032024"));
    EXPECT_EQ(contexte.SelectDateFactAC(), QDate(2024, 3, 16));

    // A client created by hand asks its code, starting from the proposed prefix.
    const auto& codeClient = TMdClient::DialogueCodeClient();
    ASSERT_TRUE(codeClient);
    repondre("FrmSaiCodClient", "Saisie du code client", "EdCodeCli", QStringLiteral("000500"));
    EXPECT_EQ(codeClient(QStringLiteral("C"), 7), "C000500");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{});
}
