#include "payments/ui/FAlerteFactures.h"

#include "common/ui/Ouvreurs.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "payments/core/ReglementsFixture.h"
#include "payments/ui/FenetresPaiements.h"
#include "support/ui/Entetes.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include "common/ui/RadioGroup.h"
#include "printing/ui/EtatsListes.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "support/ProcessusAide.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

TEST(FrmAlerteFactures, TheOverdueInvoicesAndQuotesAsTheCheckFoundThem) {
    Reglements r;
    InstallerFenetresPaiements();
    ScopedMember<std::function<void()>> seam{FenetresControlesDemarrage().alerteFactures, [] {
                                                 OuvrirFenetre(QStringLiteral("TFrmAlerteFactures"), nullptr);
                                             }};
    r.document("FA-2024-0001", {{120}}); // due yesterday: overdue
    r.document("FA-2024-0002", {{80}});  // due today: not yet
    r.document("DV-2024-0001", {{300}}, "DV");
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = '2024-03-14' WHERE DF_NUM = 'FA-2024-0001'");
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = '2024-03-15 17:30' WHERE DF_NUM = 'FA-2024-0002'");
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = '2024-03-10', DF_DEV_FACT = 'F' WHERE DF_TYPE = 'DV'");
    r.recu(1, "FA-2024-0001", 20);
    bool vue = false;
    inNextModal([&](QWidget* w) {
        vue = true;
        Pilote p{w};
        EXPECT_EQ(w->objectName(), QStringLiteral("FrmAlerteFactures"));
        QAbstractItemModel* f = p.w<QTableView>("DbgFactures")->model();
        ASSERT_EQ(f->rowCount(), 1);
        EXPECT_EQ(f->index(0, 1).data().toString(), QStringLiteral("FA-2024-0001"));
        EXPECT_EQ(f->index(0, 4).data().toString(), QStringLiteral("20,00"));
        EXPECT_EQ(f->index(0, 5).data().toString(), QStringLiteral("100,00"));
        QAbstractItemModel* d = p.w<QTableView>("DbgDevis")->model();
        ASSERT_EQ(d->rowCount(), 1);
        EXPECT_EQ(d->index(0, 1).data().toString(), QStringLiteral("DV-2024-0001"));
        EXPECT_TRUE(p.w<QWidget>("BtnImprimer")->isEnabled());
        p.clic("BtnFermer");
    });
    ListeFacturesEchues();
    EXPECT_TRUE(vue);
}

TEST(FrmAlerteFactures, PrintedToPdf_BothListsReadBackAndTheColumnsByNumberLength) {
    Reglements r;
    InstallerFenetresPaiements();
    InstallerEtatsListes();
    const QString resultats = r.base.home().root() + QStringLiteral("/Resultats/");
    ParamChem->SetChemResultat(resultats);
    ParamGene->SetReplaceFichier(false);
    ParamGene->SetSaisieReference(true);
    ParamPref->SetLgNumFA(15);
    ParamPref->SetLgNumDV(8);
    ScopedMember<std::function<void()>> seam{FenetresControlesDemarrage().alerteFactures, [] {}};
    r.document("FA-2024-0001", {{120}});
    r.document("DV-2024-0001", {{300}}, "DV");
    ExecuterSql("UPDATE FACTDEV SET DF_DATE_ECHEANCE = '2024-03-01'");
    ExecuterSql("UPDATE FACTDEV SET DF_DEV_FACT = 'F' WHERE DF_TYPE = 'DV'");
    ExecuterSql("UPDATE CLIENT SET CLI_RAISOC = 'L''Atelier' WHERE CLI_CODE = 'CL001'");
    ExecuterSql("UPDATE FACTDEV SET CLI_RAISOC = 'L''Atelier' WHERE DF_TYPE = 'DV'");
    ListeFacturesEchues();
    TFrmAlerteFactures f(MdBaseFactDev->Cds(QStringLiteral("CdsFactures")),
                         MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDV")),
                         MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDVFAImp")));
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(p.w<QTableView>("DbgFactures")->columnWidth(1), 150);
    EXPECT_EQ(p.w<QTableView>("DbgFactures")->columnWidth(2), 128);
    EXPECT_EQ(p.w<QTableView>("DbgDevis")->columnWidth(1), 90);
    EXPECT_EQ(p.w<QTableView>("DbgDevis")->columnWidth(2), 193);
    EXPECT_EQ(p.w<QTableView>("DbgDevis")->columnWidth(3), 371);
    EXPECT_EQ(entetesCoupees(&f), QStringList{});
    EXPECT_EQ(p.w<QWidget>("BtnImprimer")->toolTip(),
              QStringLiteral("Imprimer les listes de factures & devis"));

    bool apercu = false;
    inNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TFrmImpAper*>(w);
        ASSERT_NE(d, nullptr);
        d->RgChoixImpression->SetItemIndex(1);
        inNextModal([&](QWidget* e) {
            auto* edition = qobject_cast<TFrmEditionOther*>(e);
            ASSERT_NE(edition, nullptr);
            EXPECT_EQ(edition->Valeurs().CodeEtat, QStringLiteral("AF"));
            apercu = true;
            edition->findChild<QAbstractButton*>(QStringLiteral("BtnPdf"))->click();
            edition->close();
        });
        d->BtnValider->click();
    });
    p.clic("BtnImprimer");
    ASSERT_TRUE(apercu);
    const QString pdf = QDir(resultats).absoluteFilePath(QStringLiteral("Alerte Devis Factures.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texte =
        SortieProgramme(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .simplified();
    for (const char* attendu : {"LISTE DES DEVIS ET FACTURES DONT LA DATE D'ECHEANCE EST DEPASSEE",
                                "Facture 01/03/2024 FA-2024-0001 Dupont et Fils",
                                "Devis 01/03/2024 DV-2024-0001 L'Atelier", "120,00", "300,00"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
}

} // namespace
