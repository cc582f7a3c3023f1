// The list's "Documents" menu: the selected document handed to the attachments' windows as
// their record, a paid invoice scanned with its receipt and fiscal year.
#include "VentesFixture.h"

#include "common/core/ServicesDocuments.h"
#include "sales/ui/FFactures.h"

#include <QAction>

namespace {

// The attachments' windows as the list sees them: what each was given.
struct DocumentsTest : IServicesDocuments {
    // Filled in step with records by noter, so the entry at one index in both lists describes the
    // same call.
    QStringList appels;
    QList<RattachementDocument> records;
    bool Disponible() const override { return true; }
    bool Rattacher(const RattachementDocument& r, QWidget*) override { return noter("Rattacher", r); }
    bool Numeriser(const RattachementDocument& r, QWidget*) override { return noter("Numeriser", r); }
    void Visualiser(const RattachementDocument& r, QWidget*) override { noter("Visualiser", r); }
    // The true it returns is what Rattacher and Numeriser hand back to the list as success;
    // Visualiser has no result and drops it.
    bool noter(const char* appel, const RattachementDocument& r) {
        appels << QString::fromLatin1(appel);
        records << r;
        return true;
    }
};

// Installs the services for one scope. The destructor puts back nullptr, so a later test starts
// again without the attachments' windows, even when an assertion leaves this one early.
struct ServicesInstalles {
    explicit ServicesInstalles(std::shared_ptr<IServicesDocuments> s) {
        InstallerServicesDocuments(std::move(s));
    }
    ~ServicesInstalles() { InstallerServicesDocuments(nullptr); }
};

} // namespace

TEST(ListeDocumentsRattaches, TheSelectedDocumentIsTheRecordAndAPaidOneIsScannedWithItsReceipt) {
    Documents d;
    const ScopedMember<QDate> debut(WDtDebEx, QDate(2024, 1, 1)), fin(WDtFinEx, QDate(2024, 12, 31));
    d.nouveau();
    d.ligne(100, 1);
    d.enregistrer();
    const QString numero = Documents::texte(d.doc(), "DF_NUM");
    // The receipt number 12 and year 1 are written straight into the table, so the values checked
    // below can come from nowhere but the selected row.
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T', RECETTE_ID = 12, ID_EXERCICE = 1 WHERE DF_NUM = :N "
                "AND DF_TYPE = 'FA'",
                {{"N", numero}});

    {
        // without the attachments' windows, nothing to offer
        TFrmFactures f;
        f.show();
        ASSERT_FALSE(f.Md().TblFactures().IsEmpty());
        for (QAction* a : {f.MenuItem1, f.MenuItem2, f.Visualiserdocument1})
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }

    auto services = std::make_shared<DocumentsTest>();
    // Installed before the list is built and declared before it, so the window is destroyed while
    // the services are still in place.
    const ServicesInstalles installes(services);
    TFrmFactures f;
    f.show();
    for (QAction* a : {f.MenuItem1, f.MenuItem2, f.Visualiserdocument1})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    f.MenuItem1->trigger();
    f.MenuItem2->trigger();
    // no attachment yet: the list says so and opens nothing
    f.Visualiserdocument1->trigger();
    // This refused view leaves no trace in appels, which is why three calls are expected below for
    // four triggers.
    EXPECT_EQ(erreursMontrees(), QStringLiteral("Aucun document rattaché à cette facture"));
    ExecuterSql("INSERT INTO DOCUMENTS (ID, CHEMIN, FICHIER, LIBELLE, DF_TYPE, DF_NUM) VALUES (1, '/tmp', "
                "'a.pdf', 'Bon signé', '3', :N)",
                {{"N", numero}});
    f.Visualiserdocument1->trigger();

    // The whole sequence is asserted first, because the checks below index records 0 to 2
    // directly.
    ASSERT_EQ(services->appels, (QStringList{"Numeriser", "Rattacher", "Visualiser"}));
    for (const RattachementDocument& r : services->records) {
        EXPECT_EQ(r.type, TypeRattachement::Facture);
        EXPECT_EQ(r.dfNum, numero);
        EXPECT_EQ(r.cliCode, QStringLiteral("CL001"));
        EXPECT_EQ(r.cliRaisoc, QStringLiteral("Dupont et Fils"));
    }
    EXPECT_EQ(services->records[0].idRecette, 12);
    EXPECT_EQ(services->records[0].idExercice, 1);
    // Records 1 and 2 are the attaching and the viewing: both carry 0 for receipt and year
    // although the invoice has them, since those two values go with the scan.
    for (const int i : {1, 2}) {
        EXPECT_EQ(services->records[i].idRecette, 0);
        EXPECT_EQ(services->records[i].idExercice, 0);
    }
    // the list is back on its document
    EXPECT_EQ(Documents::texte(f.Md().TblFactures(), "DF_NUM"), numero);
}
