// The reports of the printing: the batch window of a year's documents, the report preview, the
// waiting window with its bar, and page 1 of each list report as poppler draws its PDF.
#include "catalogue/core/MArticles.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Attente.h"
#include "common/ui/RadioGroup.h"
#include "db/BasePrincipale.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "printing/ui/FEAlerteFactures.h"
#include "printing/ui/FEAlerteStock.h"
#include "printing/ui/FEArticles.h"
#include "printing/ui/FEArticles_Tous.h"
#include "printing/ui/FEDatesFactures.h"
#include "printing/ui/FEHistoClient.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FSelImpressionFactures.h"

#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Builds sample data for the printed reports, lays each report out and registers the resulting
// windows and page images. A maker function fills or opens the datasets, constructs the layout on
// them and returns both in a GeEtat; gePage then prepares the report and draws its page, while
// GeApercu keeps the GeEtat for a live preview. Layouts are given their datasets by reference, so
// these must live as long as the layout. The overdue and stock reports read datasets that belong
// to MdBaseFactDev, which must exist before their makers run. geSql runs one statement on the main
// database, for the article samples.
void geSql(const QString& sql) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    q.ExecSQL();
}

// Articles to reorder, a service, their tariffs and the screws' stock; made once.
void geArticles() {
    // The STOCK rows are plain INSERTs, so a second pass would double the movements. Several
    // makers call this function, in whatever order the gallery draws them, and the first one does
    // the work.
    static bool faits = false;
    if (faits)
        return;
    faits = true;
    // Articles come before the tariffs and movements that refer to them. The figures are worked
    // out by hand and must be changed together: VIS-12 sells at 9.5, less 1.3 of charges leaves
    // 8.2, less the 4.2 purchase price leaves 4. Its stock is 30 in and 18 out, so 12 against a
    // limit of 20; VERNIS has 4 against 5. Both are thus below their limit, while POSE is a
    // service without stock.
    for (const char* sql : {
             "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, FOU_CODE, "
             "ART_REF_FOURNISSEUR, ART_PRIX_ACHAT, ART_GESTION_STOCK, ART_STOCK_LIMITE, ACTIF, "
             "ART_ALERTE_STOCK) "
             "VALUES ('VIS-12', 'Vis inox 12 mm', '<p>Boîte de <b>100</b> vis à bois</p>', 'Biens', 'F0002', "
             "'BV-778', 4.2, 'T', 20, 'T', 'T') MATCHING (ART_CODE)",
             "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, "
             "ART_PRIX_ACHAT, "
             "ART_GESTION_STOCK, ART_STOCK_LIMITE, ACTIF, ART_ALERTE_STOCK) VALUES ('VERNIS', 'Vernis mat 1 "
             "L', "
             "'Pot', 'Biens', 12, 'T', 5, 'T', 'T') MATCHING (ART_CODE)",
             "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, "
             "ART_PRIX_ACHAT, "
             "ART_GESTION_STOCK, ACTIF) VALUES ('POSE', 'Pose de parquet', 'Au m²', 'Services', 12, 'F', "
             "'T') "
             "MATCHING (ART_CODE)",
             "UPDATE OR INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, "
             "ART_MARGE_BRUT, "
             "MNT_CHARGES_SOC, MNT_CONT_FORM, MNT_CHARGES, ART_PRIX_VENTE, MARGE_NETTE, MARGE_NET_EUROS) "
             "VALUES "
             "('VIS-12', 1, 'Particuliers', 9.5, 55.79, 1.2, 0.1, 1.3, 8.2, 48.4, 4) MATCHING (ART_CODE, "
             "ART_TAR_ID)",
             "UPDATE OR INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, "
             "ART_MARGE_BRUT, "
             "MNT_CHARGES_SOC, MNT_CONT_FORM, MNT_CHARGES, ART_PRIX_VENTE, MARGE_NETTE, MARGE_NET_EUROS) "
             "VALUES "
             "('VIS-12', 2, 'Professionnels', 8, 47.5, 1, 0.08, 1.08, 6.92, 39.3, 2.72) MATCHING (ART_CODE, "
             "ART_TAR_ID)",
             "UPDATE OR INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, "
             "ART_MARGE_BRUT, "
             "MNT_CHARGES_SOC, MNT_CONT_FORM, MNT_CHARGES, ART_PRIX_VENTE, MARGE_NETTE, MARGE_NET_EUROS) "
             "VALUES "
             "('POSE', 1, 'Tarif normal', 30, 60, 6.6, 0.3, 6.9, 23.1, 36.2, 11.1) MATCHING (ART_CODE, "
             "ART_TAR_ID)",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, PRIX_UNIT, SUIVI_STOCK) VALUES ('VIS-12', "
             "'Entree', 30, 4, 30)",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, PRIX_UNIT, SUIVI_STOCK) VALUES ('VIS-12', "
             "'Sortie', 18, 9, 12)",
             "INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, PRIX_UNIT, SUIVI_STOCK) VALUES ('VERNIS', "
             "'Entree', 4, 11, 4)",
         })
        geSql(QString::fromUtf8(sql));
}

// A list report prepared, kept with its layout and the datasets it reads.
struct GeEtat {
    // Members are destroyed in reverse order of declaration, so edition, declared last, goes
    // before the datasets it reads; keep it last. Each maker fills just the members its report
    // needs and leaves the others null. Moving a GeEtat moves the pointers, not the objects, so
    // references held by the layout stay valid when a maker returns it by value.
    std::unique_ptr<TMdArticles> md;
    std::unique_ptr<TSQuery> requete;
    std::unique_ptr<TClientDataSet> documents, tableau;
    std::unique_ptr<TFrmEListe> edition;
    // Prepares the report twice and returns the pages of the second pass. The result is a
    // reference, so the GeEtat must be kept for as long as the pages are in use, and edition must
    // have been set.
    const rpt::PreparedReport& preparer() const {
        edition->Etat()->prepare();
        return edition->Etat()->prepare();
    }
};

// Quotes and invoices past due, as the overdue documents' routine lists them.
TDataSet& geEchues() {
    // This dataset is shared through the data module and used by both overdue layouts and the
    // preview. It is opened if needed, since it must be active to take rows, then emptied so that
    // each call starts again from the same three rows instead of adding to them.
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDVFAImp"));
    if (!cds.Active())
        cds.Open();
    cds.EmptyDataSet();
    const struct {
        const char *type, *num, *client;
        double montant;
        QDate date, echeance;
    } lignes[] = {
        {"Facture", "FA-2024-00011", "DUPONT & FILS", 1336.5, QDate(2024, 1, 4), QDate(2024, 2, 3)},
        {"Facture", "FA-2024-00012", "L'ÉPICERIE DU COIN", 420, QDate(2024, 1, 12), QDate(2024, 2, 11)},
        {"Devis", "DV-2024-00004", "MARTIN Sophie", 980, QDate(2024, 1, 20), QDate(2024, 2, 19)},
    };
    // Each due date is thirty days after the document's date, for example 4 January and 3 February
    // 2024.
    for (const auto& l : lignes) {
        cds.Append();
        cds.FieldByName(QStringLiteral("DF_TYPE")).SetAsString(QString::fromUtf8(l.type));
        cds.FieldByName(QStringLiteral("DF_NUM")).SetAsString(QString::fromUtf8(l.num));
        cds.FieldByName(QStringLiteral("CLI_RAISOC")).SetAsString(QString::fromUtf8(l.client));
        cds.FieldByName(QStringLiteral("DF_MONTANT")).SetAsFloat(l.montant);
        cds.FieldByName(QStringLiteral("DF_DATE")).SetAsDateTime(QDateTime(l.date, QTime(0, 0)));
        cds.FieldByName(QStringLiteral("DF_DATE_ECHE")).SetAsDateTime(QDateTime(l.echeance, QTime(0, 0)));
        cds.Post();
    }
    // After the last Post the cursor stands on the last row; the report is handed the dataset from
    // its first one.
    cds.First();
    return cds;
}

// Each report below is made by its printed layout or (Etat) its PDF twin.
template <class Etat = TFrmEAlerteFacturesPDF> GeEtat geAlerteFactures() {
    // No dataset is stored in e here: the rows stay in the data module's dataset, and a later call
    // refills it under any report still built on it.
    GeEtat e;
    e.edition = std::make_unique<Etat>(nullptr, false, geEchues());
    return e;
}

template <class Etat> GeEtat geAlerteStock() {
    geArticles();
    GeEtat e;
    // The query belongs to the data module and may still be open from an earlier report. Closing
    // and reopening it makes it read the articles and stock written just above.
    TSQuery& stock = MdBaseFactDev->Requete(QStringLiteral("QrAlerteStock"));
    stock.Close();
    stock.Open();
    e.edition = std::make_unique<Etat>(nullptr, false, stock);
    return e;
}

template <class Etat> GeEtat geArticle() {
    geArticles();
    GeEtat e;
    e.md = std::make_unique<TMdArticles>();
    // The filter is text added to the module's own query, with its value bound to :C. VIS-12 is
    // chosen because it has two tariffs, a supplier and a formatted description, so the sheet has
    // something in each part.
    e.md->OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :C"),
                         {{QStringLiteral("C"), QStringLiteral("VIS-12")}});
    e.md->OuvrirTarifs();
    e.edition = std::make_unique<Etat>(nullptr, false, *e.md);
    return e;
}

template <class Etat> GeEtat geArticlesTous() {
    geArticles();
    GeEtat e;
    e.md = std::make_unique<TMdArticles>();
    // With no filter and no parameters, articles already in the database are listed along with the
    // three samples.
    e.md->OuvrirArticles({}, {});
    e.md->OuvrirArticlesEdition();
    e.edition = std::make_unique<Etat>(nullptr, false, *e.md->TblArticlesEdition);
    return e;
}

template <class Etat> GeEtat geDatesFactures() {
    GeEtat e;
    // The query is kept in e because the layout reads from it after this function has returned.
    // The two dates reach the layout as text; the rows themselves are selected by document type
    // alone.
    e.requete = std::make_unique<TSQuery>();
    e.requete->SetSQL(QStringLiteral("SELECT * FROM FACTDEV WHERE DF_TYPE IN ('FA', 'AV') ORDER BY DF_NUM"));
    e.requete->Open();
    e.edition = std::make_unique<Etat>(nullptr, false, QStringLiteral("01/01/2024"),
                                       QStringLiteral("31/03/2024"), *e.requete);
    return e;
}

template <class Etat> GeEtat geHistorique() {
    GeEtat e;
    e.documents = std::make_unique<TClientDataSet>();
    // Fields must be declared before CreateDataSet, which builds the empty in-memory table from
    // them. No database is involved, so this history is the same on every run.
    for (const char* c : {"TYPE_DF", "DF_NUM", "DF_REFERENCE", "DF_VALIDEE", "DF_REGLEE", "DF_ANNULEE"})
        e.documents->CreateField(QString::fromLatin1(c), TFieldType::ftString, 30);
    e.documents->CreateField(QStringLiteral("DF_DATE"), TFieldType::ftDateTime);
    e.documents->CreateField(QStringLiteral("DF_DATE_REGLEE"), TFieldType::ftDateTime);
    e.documents->CreateField(QStringLiteral("DF_MONTANT"), TFieldType::ftFloat);
    e.documents->CreateDataSet();
    const struct {
        const char *type, *num, *reference, *reglee;
        double montant;
        QDate date;
    } lignes[] = {{"Devis", "DV-2024-00003", "Salon", "F", 1336.5, QDate(2024, 2, 12)},
                  {"Facture", "FA-2024-00011", "Commande 18", "T", 1336.5, QDate(2024, 3, 4)},
                  {"Facture", "FA-2024-00014", "Buffet", "F", 640, QDate(2024, 3, 20)}};
    for (const auto& l : lignes) {
        e.documents->Append();
        auto f = [&e](const char* c) -> TField& { return e.documents->FieldByName(QString::fromLatin1(c)); };
        f("TYPE_DF").SetAsString(QString::fromLatin1(l.type));
        f("DF_NUM").SetAsString(QString::fromLatin1(l.num));
        f("DF_REFERENCE").SetAsString(QString::fromLatin1(l.reference));
        f("DF_VALIDEE").SetAsString(QStringLiteral("T"));
        f("DF_REGLEE").SetAsString(QString::fromLatin1(l.reglee));
        f("DF_ANNULEE").SetAsString(QStringLiteral("F"));
        f("DF_DATE").SetAsDateTime(QDateTime(l.date, QTime(0, 0)));
        // Only the paid invoice, FA-2024-00011, gets a payment date; on the other two rows the
        // field stays null, so the report is also drawn with an empty date.
        if (QLatin1String(l.reglee) == QLatin1String("T"))
            f("DF_DATE_REGLEE").SetAsDateTime(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        f("DF_MONTANT").SetAsFloat(l.montant);
        e.documents->Post();
    }
    e.documents->First();
    // The layout takes a second dataset besides the documents. It is given one with a single field
    // and no rows, created so that it is active when read.
    e.tableau = std::make_unique<TClientDataSet>();
    e.tableau->CreateField(QStringLiteral("NB_DEVIS"), TFieldType::ftInteger);
    e.tableau->CreateDataSet();
    // The 640 is the amount of the one unpaid invoice, FA-2024-00014, and has to follow if that
    // sample row changes. The period covers the whole of 2024, which takes in all three documents.
    e.edition = std::make_unique<Etat>(nullptr, QStringLiteral("C0002"), QStringLiteral("DUPONT & FILS"),
                                       QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                                       QDateTime(QDate(2024, 12, 31), QTime(0, 0)), false, 640, false,
                                       *e.documents, *e.tableau);
    return e;
}

// Takes the maker as a plain function pointer, so a template instance such as
// geArticle<TFrmEArticles> fits. The report stays in a local until the page has been drawn, and
// only the image leaves the function.
QImage gePage(GeEtat (*faire)()) {
    const GeEtat e = faire();
    return PagePdfGalerie(e.preparer());
}

// The preview on the pages of a report, which it keeps.
class GeApercu : public TFrmEditionOther {
public:
    // The base class is initialised before e_, so the pages are prepared while e still owns the
    // report; ownership moves afterwards. The GeEtat is on the heap and does not change address in
    // the move, so the pointer given to the base still refers to the same report.
    explicit GeApercu(std::unique_ptr<GeEtat> e)
        : TFrmEditionOther(&e->preparer(), geValeurs()), e_(std::move(e)) {}

private:
    // Static because it is called while the base class is being initialised, before this object's
    // own members exist.
    static TValeursEtat geValeurs() {
        TValeursEtat v;
        v.CodeEtat = QStringLiteral("AF");
        return v;
    }
    std::unique_ptr<GeEtat> e_;
};

} // namespace

// The data module is dereferenced here, so it must have been created before this window is drawn.
BRV_GALERIE(TFrmSelImpressionFactures, [] {
    auto w = std::make_unique<TFrmSelImpressionFactures>(*MdBaseFactDev);
    w->show();
    // click() acts as a user would, so the handlers tied to the choice run, which setting a value
    // silently would not guarantee. It has no effect on a disabled button.
    w->RGSelectionClient->Item(1)->click();
    // Index 1 is the second client; topLevelItem returns null when the list is shorter, and then
    // nothing is ticked.
    if (QTreeWidgetItem* i = w->LstClient->topLevelItem(1))
        i->setCheckState(0, Qt::Checked);
    return w;
});
// The empty template arguments select the default, the PDF twin. The report is moved to the heap
// so that the preview can own it for as long as it is displayed.
BRV_GALERIE(TFrmEditionOther,
            [] { return std::make_unique<GeApercu>(std::make_unique<GeEtat>(geAlerteFactures<>())); });
// The variable serves only to make the registration run while the program's static objects are
// initialised. The suffix in the name keeps this state of the waiting window apart from an entry
// under the plain class name.
[[maybe_unused]] static const bool galerieAttenteProgression = EnregistrerGalerie(
    {QStringLiteral("TFrmAttenteValidation-progression"),
     [] {
         auto w = std::make_unique<TFrmAttenteValidation>();
         w->setTexte(QStringLiteral("Génération de la facture FA-2024-00011 pour le client DUPONT & FILS"));
         w->AjouterProgression({24, true, 600});
         // The bar is asked for only after AjouterProgression; the fixed value gives a partly
         // advanced bar that looks alike on each run.
         w->PbProgression()->setValue(7);
         return w;
     },
     {}});

// Page 1 of each list report, under its layout's name and its PDF twin's.
#define GE_ETAT(Variable, nom, Etat, faire) BRV_GALERIE_IMAGE(Variable, nom, [] { return gePage(faire<Etat>); })
// A layout and its PDF twin share one maker, which runs afresh for each entry, so either image can
// be drawn alone and in any order. A new report needs a maker templated on its layout, taking no
// argument and returning a GeEtat.
GE_ETAT(EtatTFrmEAlerteFactures, "TFrmEAlerteFactures", TFrmEAlerteFactures, geAlerteFactures);
GE_ETAT(EtatTFrmEAlerteFacturesPDF, "TFrmEAlerteFacturesPDF", TFrmEAlerteFacturesPDF, geAlerteFactures);
// Both stock entries should list at least VIS-12 and VERNIS, the two samples under their limit.
GE_ETAT(EtatTFrmEAlerteStock, "TFrmEAlerteStock", TFrmEAlerteStock, geAlerteStock);
GE_ETAT(EtatTFrmEAlerteStockPDF, "TFrmEAlerteStockPDF", TFrmEAlerteStockPDF, geAlerteStock);
GE_ETAT(EtatTFrmEArticles, "TFrmEArticles", TFrmEArticles, geArticle);
GE_ETAT(EtatTFrmEArticlesPDF, "TFrmEArticlesPDF", TFrmEArticlesPDF, geArticle);
GE_ETAT(EtatTFrmEArticles_Tous, "TFrmEArticles_Tous", TFrmEArticles_Tous, geArticlesTous);
GE_ETAT(EtatTFrmEArticles_TousPDF, "TFrmEArticles_TousPDF", TFrmEArticles_TousPDF, geArticlesTous);
// Unlike the history report, this one reads the invoices present in the database at that moment,
// so its page changes when other samples are added to FACTDEV.
GE_ETAT(EtatTFrmEDatesFactures, "TFrmEDatesFactures", TFrmEDatesFactures, geDatesFactures);
GE_ETAT(EtatTFrmEDatesFacturesPDF, "TFrmEDatesFacturesPDF", TFrmEDatesFacturesPDF, geDatesFactures);
GE_ETAT(EtatTFrmEHistoClient, "TFrmEHistoClient", TFrmEHistoClient, geHistorique);
GE_ETAT(EtatTFrmEHistoClientPDF, "TFrmEHistoClientPDF", TFrmEHistoClientPDF, geHistorique);
