// The print choice dialogs.
#include "EditionFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/RadioGroup.h"
#include "printing/ui/FImpAper.h"
#include "printing/ui/FImpAperBdC.h"
#include "settings/objects/TParamImp.h"
#include "support/ContextGuard.h"
#include "support/PrincipalTestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Choix {
    PrincipalTestDatabase base;
    ImprimantesTest imprimantes;
    ScopedMember<rpt::PrinterPort*> port{AppContext.printers, &imprimantes};
};

// Drives the next dialog, closing it should a check leave it open.
void dansDialogue(std::function<void(TFrmImpAper*)> conduire) {
    inNextModal([conduire = std::move(conduire)](QWidget* w) {
        auto* d = qobject_cast<TFrmImpAper*>(w);
        ASSERT_NE(d, nullptr);
        struct Fermer {
            QDialog* d;
            ~Fermer() {
                if (d->isVisible())
                    d->reject();
            }
        } fermer{d};
        conduire(d);
    });
}

TEST(FImpAper, DefaultChoiceFromTheSettings_ExactlyCapitalI) {
    Choix c;
    const struct {
        const char* valeur;
        int choix;
    } cas[] = {{"I", 0}, {"i", 1}, {"", 1}, {"P", 1}};
    for (const auto& k : cas) {
        ParamImp->SetImpValDef(QString::fromLatin1(k.valeur));
        int montre = -1;
        dansDialogue([&](TFrmImpAper* d) {
            montre = d->RgChoixImpression->ItemIndex();
            d->BtnValider->click();
        });
        const std::optional<TChoixImpression> r = ChoixImpression();
        ASSERT_TRUE(r) << k.valeur;
        EXPECT_EQ(montre, k.choix) << k.valeur;
        EXPECT_EQ(r->Choix, k.choix) << k.valeur;
    }
}

TEST(FImpAper, TheThreeVariants_BoxesShownHiddenInTheirPlacesAndEnterFromABox) {
    Choix c;
    ParamImp->SetImpEnvoiMail(true);
    ParamImp->SetImpNoirEtBlanc(true);
    // Without the mail and the duplicate: the mail setting is not returned.
    dansDialogue([](TFrmImpAper* d) {
        EXPECT_EQ(d->windowTitle(), "Choix de l'impression");
        EXPECT_TRUE(d->CbxEnvoiMail->isHidden());
        EXPECT_TRUE(d->CbxDuplicata->isHidden());
        EXPECT_TRUE(d->CbxNoirEtBlanc->isChecked());
        d->BtnValider->click();
    });
    std::optional<TChoixImpression> r = ChoixImpression();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->EnvoiMail);
    EXPECT_TRUE(r->NoirEtBlanc);
    // With the mail: the duplicate's place stays empty; Enter on a box validates what it shows.
    QRect placeNoirEtBlanc;
    dansDialogue([&](TFrmImpAper* d) {
        EXPECT_FALSE(d->CbxEnvoiMail->isHidden());
        EXPECT_TRUE(d->CbxDuplicata->isHidden());
        placeNoirEtBlanc = d->CbxNoirEtBlanc->geometry();
        EXPECT_GT(placeNoirEtBlanc.top(), d->CbxDuplicata->geometry().bottom());
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->CbxEnvoiMail->setFocus();
        d->CbxEnvoiMail->setChecked(false);
        QTest::keyClick(d->CbxEnvoiMail, Qt::Key_Return);
    });
    r = ChoixImpressionMail();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->EnvoiMail);
    EXPECT_FALSE(r->Duplicata);
    // With the duplicate, unticked each time it shows; Escape cancels.
    dansDialogue([&](TFrmImpAper* d) {
        EXPECT_FALSE(d->CbxDuplicata->isHidden());
        EXPECT_FALSE(d->CbxDuplicata->isChecked());
        EXPECT_EQ(d->CbxNoirEtBlanc->geometry(), placeNoirEtBlanc);
        d->CbxDuplicata->setChecked(true);
        QTest::keyClick(d->CbxDuplicata, Qt::Key_Escape);
    });
    EXPECT_FALSE(ChoixImpressionDuplicata());
    // The supplier orders' dialog: no duplicate box, its own texts, the same choice codes.
    ParamImp->SetImpValDef(QStringLiteral("I"));
    dansDialogue([](TFrmImpAper* d) {
        EXPECT_EQ(d->objectName(), "FrmImpAperBdC");
        EXPECT_EQ(d->CbxDuplicata, nullptr);
        EXPECT_EQ(d->CbxEnvoiMail->text(), "Envoyer le bon de commande par mail");
        EXPECT_EQ(d->BtnValider->objectName(), "BtnOk");
        d->BtnValider->click();
    });
    r = ChoixImpressionBdC();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Choix, 0);
}

TEST(FImpAper, Printer_TheDefaultEachTimeTheChosenOneMeanwhileNoneOnAMachineWithout) {
    Choix c;
    dansDialogue([&](TFrmImpAper* d) {
        EXPECT_EQ(d->LblImpDefaut->text(), "Bureau");
        d->BtnChoixImprimante->click();
        EXPECT_EQ(d->LblImpDefaut->text(), "Atelier");
        d->BtnValider->click();
    });
    ASSERT_TRUE(ChoixImpression());
    EXPECT_EQ(c.imprimantes.currentPrinterName(), "Atelier");
    dansDialogue([](TFrmImpAper* d) {
        EXPECT_EQ(d->LblImpDefaut->text(), "Bureau");
        d->BtnAnnuler->click();
    });
    EXPECT_FALSE(ChoixImpression());
    c.imprimantes.noms.clear();
    c.imprimantes.courante.clear();
    dansDialogue([](TFrmImpAper* d) {
        EXPECT_EQ(d->LblImpDefaut->text(), "Aucune imprimante");
        d->BtnValider->click();
    });
    EXPECT_TRUE(ChoixImpression());
}

TEST(FImpAper, PrintAction_DuplicateOfferedOnAPaidInvoiceAndWrittenIntoWDuplicata) {
    Edition f;
    ImprimantesTest imprimantes;
    ScopedMember<rpt::PrinterPort*> port{AppContext.printers, &imprimantes};
    ParamImp->SetImpValDef(QStringLiteral("I"));
    ParamImp->SetImpEnvoiMail(false);
    InstallerSortiesDocuments();
    const QString paye = f.creer({{.pu = 80}});
    f.modifier(paye, QStringLiteral("DF_REGLEE = 'T'"));
    dansDialogue([](TFrmImpAper* d) {
        EXPECT_FALSE(d->CbxDuplicata->isHidden());
        d->CbxDuplicata->setChecked(true);
        d->BtnValider->click();
    });
    ASSERT_TRUE(ImprimerDocumentAvecChoix(nullptr, {paye, QStringLiteral("FA"), 1, QStringLiteral("CL001")}));
    EXPECT_TRUE(WDuplicata);
    ASSERT_EQ(imprimantes.travaux.size(), 1); // printed at once on the current printer
    EXPECT_EQ(imprimantes.travaux[0].printerName, "Bureau");
    // An unpaid invoice: no duplicate box, WDuplicata cleared.
    const QString impaye = f.creer({{.pu = 80}});
    dansDialogue([](TFrmImpAper* d) {
        EXPECT_TRUE(d->CbxDuplicata->isHidden());
        d->BtnValider->click();
    });
    ImprimerDocumentAvecChoix(nullptr, {impaye, QStringLiteral("FA"), 1, QStringLiteral("CL001")});
    EXPECT_FALSE(WDuplicata);
    EXPECT_EQ(imprimantes.travaux.size(), 2);
    for (const char* t : {"FA", "DV", "BC"})
        EnregistrerSortiesDocument(QString::fromLatin1(t), {});
}

} // namespace
