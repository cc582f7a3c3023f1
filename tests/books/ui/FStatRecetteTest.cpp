/*
 * Drives the receipt statistics form from its selection to the text of the PDF it produces. The
 * database holds two financial years, with an opening turnover for 2024 alone. A first form is run
 * while there are no receipts and must answer with a message; then one receipt per year is added
 * and a second form goes through preview and PDF. The checks read the extracted text, so they
 * cover the selection, the sums and the page numbering together.
 */
#include "books/ui/FStatRecette.h"
#include "books/ui/ApercuLivres.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/RadioGroup.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamImp.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(TFrmStatRecette, APagePerYearWithItsTotalsAndTheInitialTurnover) {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    // 2024 the current year: its initial turnover goes into the grand total
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    EcrireParametresValides();
    CreerObjetsParametres();
    ExecuterSql(
        "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) VALUES (1, "
        "'2023-01-01', '2023-12-31', 'F', 'F', 'M')");
    ExecuterSql(
        "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) VALUES (2, "
        "'2024-01-01', '2024-12-31', 'F', 'T', 'M')");
    ExecuterSql("DELETE FROM INIT_CA");
    ExecuterSql("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_02) VALUES (2024, 'E', 7)");
    // The result folder is placed under the test's own home directory, so the PDF is written
    // there.
    ParamChem->SetChemResultat(base.home().root() + QStringLiteral("/Resultats/"));
    ParamGene->SetReplaceFichier(false);
    ParamImp->SetPdfNoirEtBlanc(false);
    InstallerEtatStatRecette();
    // Earlier messages are dropped, because the check below compares the whole list of information
    // messages with a single expected one.
    MessageSeam::clear();
    {
        // The block destroys this first form before the receipts are inserted, so the second form
        // starts afresh.
        TFrmStatRecette vide;
        vide.show();
        vide.BtnOui->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Aucun résultat pour votre sélection"});
    }
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_TYP_REC, RC_MONTANT, RC_NATURE) "
                "VALUES (1, 1, 1, '2023-03-01', 'RECETTE', 500, 'Vente mars')");
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_TYP_REC, RC_MONTANT, RC_NATURE) "
                "VALUES (2, 1, 1, '2024-03-01', 'RECETTE', 250.5, 'Vente 2024')");
    TFrmStatRecette f;
    f.show();
    EXPECT_EQ(f.CbPosteRecette->currentText(), "Tous");
    EXPECT_EQ(f.CbClient->currentText(), "Tous");
    f.CbssTot->setChecked(true);
    // The click is handed over as a lambda because the helper has to be in control when the
    // preview opens; it returns the path of the PDF.
    const QString chemin = ApercuPuisPdf([&] { f.BtnOui->click(); });
    EXPECT_TRUE(chemin.endsWith("Stats Recettes.pdf")) << chemin.toStdString();
    const QString texte = TextePdfLivres(chemin);
    // The grand total adds both years and the opening turnover: 500 + 250,50 + 7 = 757,50. The
    // total of 2023 stays at 500,00, and the subtotal of 250,50 belongs to 2024.
    for (const char* attendu :
         {"Poste de recette : Tous", "Clients : Tous", "Exercice 01/01/2023 - 31/12/2023",
          "TOTAL EXERCICE : 01/01/2023 - 31/12/2023 500,00", "TOTAL : RECETTE - Recette 250,50",
          "TOTAL RECETTE 757,50", "Non précisé"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    // Two years make two pages. The pattern accepts the page numbers with or without the spaces
    // around them, so it does not depend on how the text is spaced when extracted.
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("Page n° ?2 ?/ ?2"))))
        << texte.toStdString();
    EnregistrerEtatPdf(QStringLiteral("SR1"), {});
}

} // namespace
