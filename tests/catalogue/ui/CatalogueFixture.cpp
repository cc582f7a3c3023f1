#include "CatalogueFixture.h"
#include "catalogue/ui/FSAPSelCodeActivite.h"
#include "support/ui/ModalDriver.h"

#include "common/core/QrSigma.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
// An editor standing in for the window while an article is saved through the module alone.
struct EditeurSimple : TEditeurArticle {
    QString code;
    QString CodeSaisi() const override { return code; }
    double QuantiteStockInitiale() const override { return 0; }
    int UniteSAPInitiale() const override { return 0; }
    void MontrerControle(const QString&, const QString&) override {}
};
} // namespace

CatalogueFixture::CatalogueFixture() {
    EcrireParametresValides();
    CreerObjetsParametres();
    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                "VALUES (1, '2025-01-01', '2025-12-31', 'F', 'T', 'M')");
    // Goods: 12 % social, 1 % income tax, 0.5 % chamber fees; services 21, 2 and 1; CFP 0.5 %.
    ExecuterSql("UPDATE PERIODES SET BIENS_COTIS = 12, BIENS_IMPOTS = 1, TFC_BIENS_COTIS = 0.5, "
                "SERV_COTIS = 21, SERV_IMPOTS = 2, TFC_SERV_COTIS = 1 WHERE ANNEE = 2025");
    ExecuterSql(
        "UPDATE OR INSERT INTO CONT_FORM_PRO (ANNEE, TX_CONT_FORM) VALUES (2025, 0.5) MATCHING (ANNEE)");
    ExecuterSql("UPDATE ENTREPRISE SET ACCRE = 'F', ENT_DOM = 'F', PREV_LIB = 'T'");
    ParamGene->SetTauxMarge(30);
    ParamGene->SetArtPuUnique(false);
    ParamGene->Set3Dec(false);
    ParamGene->SetConfAnnulation(false);
    ParamGene->SetOpeConfSupp(false);
    md = std::make_unique<TMdArticles>();
    MessageSeam::clear();
}

TDataSet& CatalogueFixture::art() const {
    return *md->TblArticles;
}

TDataSet& CatalogueFixture::tar() const {
    return *md->TblArtTarif;
}

void CatalogueFixture::nouvelArticle() {
    md->OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :CODE"), {{QStringLiteral("CODE"), QString()}});
    art().Insert();
}

void CatalogueFixture::modifierArticle(const QString& code) {
    md->OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :CODE"), {{QStringLiteral("CODE"), code}});
    art().Edit();
}

void CatalogueFixture::articleEnregistre(const QString& code, bool gestionStock) {
    EditeurSimple editeur;
    editeur.code = code;
    md->Editeur = &editeur;
    nouvelArticle();
    art().FieldByName(QStringLiteral("TYPE_ART")).SetAsString(QStringLiteral("Biens"));
    art().FieldByName(QStringLiteral("ART_LIBCOURT")).SetAsString(QStringLiteral("Lampe de bureau"));
    art().FieldByName(QStringLiteral("ART_PRIX_ACHAT")).SetAsFloat(10);
    art()
        .FieldByName(QStringLiteral("ART_GESTION_STOCK"))
        .SetAsString(gestionStock ? QStringLiteral("T") : QStringLiteral("F"));
    md->OuvrirTarifs();
    tar().Append();
    tar().FieldByName(QStringLiteral("ART_TAR_LIB")).SetAsString(QStringLiteral("Public"));
    tar().Post();
    md->AppliquerCodeArticle();
    art().Post();
    md->Editeur = nullptr;
    MessageSeam::clear();
}

void Cliquer(QWidget* fenetre, const char* nom) {
    auto* b = fenetre->findChild<QAbstractButton*>(QString::fromLatin1(nom));
    ASSERT_NE(b, nullptr) << nom;
    b->click();
}

void ChoisirNatureSAP(const QString& nature) {
    inNextModal([nature](QWidget* w) {
        auto* dlg = qobject_cast<TFrmSAPSelCodeActivite*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->Recherche(0)->setText(nature);
        dlg->Rechercher();
        dlg->BtnValider->click();
    });
}

void Taper(QWidget* fenetre, const char* nom, const QString& texte) {
    if (auto* t = fenetre->findChild<QTextEdit*>(QString::fromLatin1(nom))) {
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texte);
        return;
    }
    auto* e = fenetre->findChild<QLineEdit*>(QString::fromLatin1(nom));
    ASSERT_NE(e, nullptr) << nom;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
    QTest::keyClick(e, Qt::Key_Return);
}
