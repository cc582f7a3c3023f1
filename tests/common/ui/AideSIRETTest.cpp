/*
 * Opens the SIRET help window modally, once per way of closing it, and checks its title, its
 * headings and that it is gone afterwards.
 */
#include "common/ui/FAideSIRET.h"
#include "common/ui/FormOpener.h"
#include "support/TempHome.h"
#include "support/ui/ModalDriver.h"

#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(TFrmAideSIRET, ExplainsTheNumberAndClosesWithOKOrEscape) {
    TempHome home;
    for (bool parEchap : {false, true}) {
        QString titre, texte;
        // The handler is set before the window opens: it copies title and text while the widgets
        // exist, then closes the window.
        inNextModal([&](QWidget* w) {
            titre = w->windowTitle();
            texte = w->findChild<QTextBrowser*>("HTMLabel1")->toPlainText();
            if (parEchap)
                QTest::keyClick(w->findChild<QPushButton*>("BtnOK"), Qt::Key_Escape);
            else
                w->findChild<QPushButton*>("BtnOK")->click();
        });
        CreerFicheSelect(FrmAideSIRET);
        EXPECT_EQ(titre, "SIRET");
        for (const char* t :
             {"Qu'est ce que le numéro de SIRET (définition INSEE) ?", "Qui fourni le N° de SIRET ?",
              "Je ne possède pas encore de N° de SIRET ?", "Siret en cours d'immatriculation"})
            EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;
        // Deferred deletion waits for an event loop; delivering it by hand lets the pointer be
        // checked at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(FrmAideSIRET.isNull()) << "the window is freed when it closes";
    }
}
