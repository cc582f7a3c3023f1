// A new invoice or order filled from a quote in the editor ("Devis/BdC", "Devis"): the quote's
// lines, options and header copied in memory by the road of the target, nothing written before
// the save, the link and the quote's mark written with it; a cancel leaves the database as it was.
#include "sales/ui/FAjoutModFactures_Light.h"

#include "VentesFixture.h"
#include "common/core/MBaseFactDev.h"
#include "platform/data/ClientDataSet.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace {

// The quote DV-2024-00005 of CL001: two lines, 5 % off, carriage 12.50 and an early-payment
// discount, a billing address and the client's order number.
void devisSource() {
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('CL001', 'Dupont et Fils')");
    // The header holds values that the two roads treat differently: the payment mode CHQ is
    // expected on an invoice only, the billing address and CMD-77 on an order only. DF_DEV_FACT
    // starts at F, so that a later T can only come from a save.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, COD_CIV, CLI_ADR1, CLI_CP, CLI_VILLE, "
        "CLI_ADR_FACT, CLI_ADR1_FACT, CLI_CP_FACT, CLI_VILLE_FACT, NUM_BDC_CLIENT, DF_TYPE_PAIEMENT, "
        "DF_DATE, "
        "ID_EXERCICE, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_DEV_FACT, DF_TYPE_REMISE, DF_REMISE, MNT_REMISE, "
        "DF_REF) VALUES ('DV-2024-00005', 'DV', 'CL001', 'Dupont et Fils', 'SARL', '3 rue Haute', '29200', "
        "'BREST', 1, '9 quai Ouest', '29200', 'BREST', 'CMD-77', 'CHQ', '2024-02-01', 1, 'T', 'F', 'F', 'F', "
        "'P', 5, 0, 'Cuisine')");
    const std::pair<int, const char*> lignes[] = {{1, "Meuble haut"}, {2, "Pose"}};
    // Each named parameter fills every place that bears its name: N gives both DF_LIG and
    // DF_NB_LIG, D both designations. A line is 2 x 100 = 200.
    for (const auto& [n, designation] : lignes)
        ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, "
                    "ART_DESIGNATION_TXT, ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) "
                    "VALUES ('DV-2024-00005', 'DV', :N, :N, :D, :D, 2, 100, 200, 'A', 0, 'Services')",
                    {{"N", n}, {"D", QString::fromUtf8(designation)}});
    // The three amounts differ, so a value copied into the wrong column would show.
    ExecuterSql(
        "INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
        "REM_FDD) VALUES ('DV-2024-00005', 'DV', 12.5, 3, 2, 'F', 'F')");
}

int compterTransformation(const char* sql) {
    return ValeurSql(QString::fromLatin1(sql)).toInt();
}

// Gives one entry per row in the dataset's order, such as "1 Meuble haut FA", the type telling
// whether the copy took that of its target. The walk leaves the cursor past the last row.
QString lignesTransformees(TClientDataSet& l) {
    QStringList vues;
    for (l.First(); !l.Eof(); l.Next())
        vues << Documents::texte(l, "DF_NB_LIG") + " " + Documents::texte(l, "ART_DESIGNATION_TXT") + " " +
                    Documents::texte(l, "DF_TYPE");
    return vues.join(QLatin1Char('|'));
}

// The quote picked (the only one listed), then the date typed.
struct ChoixDevis {
    // Each handler is tied to a window's name and must be in place before the click, as both
    // windows open while that click is being handled. Build this object first, and keep it alive
    // until the click returns.
    ModalNomme devis{QStringLiteral("FrmSelDevis"), [](QWidget* w) {
                         Pilote p{w};
                         EXPECT_EQ(w->windowTitle(), QStringLiteral("Sélection Devis"));
                         p.clic("BtnValider");
                         attendreFermeture(w);
                     }};
    ModalNomme date{QStringLiteral("FrmSelectionDateFact"), [](QWidget* w) {
                        Pilote p{w};
                        p.montrer();
                        // Typed as digits alone, day first: 20032024 is 20 March 2024.
                        p.taper("EdDateDebut", QStringLiteral("20032024"));
                        p.touche(Qt::Key_Return);
                        attendreFermeture(w);
                    }};
};

// What the waiting window of a transformation showed when it came up: caption, label and bar.
struct AttenteVue : QObject {
    QString vue;
    // A filter on the application sees the events of all its widgets, so the waiting window can be
    // caught although it does not exist yet when the filter is installed.
    AttenteVue() { qApp->installEventFilter(this); }
    ~AttenteVue() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("FrmAttente")) {
            auto* w = static_cast<QWidget*>(o);
            // Read at the moment of the Show event, so the text and the bar's value are those of
            // the first display, not of the end. The string stays empty if the window does not
            // come up.
            vue = w->windowTitle() + "|" + w->findChild<QLabel*>(QStringLiteral("LblAttente"))->text() + "|" +
                  QString::number(w->findChild<QProgressBar*>(QStringLiteral("PbProgression"))->value());
        }
        // False lets the event go on to its widget: the filter only watches.
        return false;
    }
};

bool attenteOuverte() {
    // Qt lists hidden top-level windows too, so a false result means that the waiting window is
    // destroyed, not merely hidden.
    const auto fenetres = QApplication::topLevelWidgets();
    return std::any_of(fenetres.begin(), fenetres.end(),
                       [](QWidget* w) { return w->objectName() == QLatin1String("FrmAttente"); });
}

} // namespace

TEST(TransformationDevis, AQuoteFillsTheNewInvoiceInMemoryAndTheSaveLinksAndMarksIt) {
    Documents f(QStringLiteral("FA"), devisSource);
    // The year's bounds are set for this test, and the date typed, 20 March 2024, lies within
    // them.
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    FenetresEditeur fenetres;
    f.md->CreerDocument();
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    // A click on a disabled button does nothing, and the checks that follow would then fail for a
    // misleading reason.
    ASSERT_TRUE(p.w<QPushButton>("BtnSelectDevisBdc")->isEnabled());
    MessageSeam::clear();
    {
        ChoixDevis choix;
        AttenteVue attente;
        // The whole transformation runs inside this click: the quote, the date, the copy and the
        // end message. All the results can be read as soon as it returns.
        p.clic("BtnSelectDevisBdc");
        EXPECT_TRUE(choix.devis.vu());
        EXPECT_TRUE(choix.date.vu());
        // Shown once the header is copied, gone before the end message.
        EXPECT_EQ(attente.vue, QStringLiteral("Veuillez patienter quelques instants...|Récupération des "
                                              "données du devis|70"));
        EXPECT_FALSE(attenteOuverte());
    }
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::Info,
                      QStringLiteral("Transformation du devis ou du bon de commande en facture terminée")));

    TDataSet& doc = f.doc();
    // The lines keep the quote's order and numbers but carry FA, the invoice's type, instead of
    // DV.
    EXPECT_EQ(lignesTransformees(f.md->CdsLigFactAff()), QStringLiteral("1 Meuble haut FA|2 Pose FA"));
    // The real number is given by the save; until then the invoice bears this placeholder.
    EXPECT_EQ(Documents::texte(doc, "DF_NUM"), QStringLiteral("NUM_TEMPORAIRE"));
    // The date chosen, without its time, not the quote's.
    EXPECT_EQ(doc.FieldByName(QStringLiteral("DF_DATE")).AsDateTime().time(), QTime(0, 0));
    // The quote is dated 1 February 2024, so 20 March can only be the date typed.
    EXPECT_EQ(doc.FieldByName(QStringLiteral("DF_DATE")).AsDate(), QDate(2024, 3, 20));
    const auto entete = [&](std::initializer_list<const char*> champs) {
        QStringList v;
        for (const char* c : champs)
            v << Documents::texte(doc, c);
        return v.join(QLatin1Char('|'));
    };
    // DF_DEV_FACT is already T on the invoice in memory, while the quote's own mark in the
    // database is still F, as checked below.
    EXPECT_EQ(entete({"DF_REF", "CLI_CODE", "CLI_ADR1", "DF_TYPE_PAIEMENT", "DF_TYPE_REMISE", "DF_DEV_FACT"}),
              QStringLiteral("Cuisine|CL001|3 rue Haute|CHQ|P|T"));
    EXPECT_DOUBLE_EQ(Documents::reel(doc, "DF_REMISE"), 5);
    // The invoice road copies the payment mode, not the order's billing address and number.
    EXPECT_EQ(entete({"NUM_BDC_CLIENT", "CLI_ADR1_FACT"}), QStringLiteral("|"));
    TDataSet& options = f.md->TblFactOpt();
    EXPECT_DOUBLE_EQ(Documents::reel(options, "DF_FRAIS_PORT"), 12.5);
    EXPECT_DOUBLE_EQ(Documents::reel(options, "DF_FRAIS_DOSSIER"), 3);
    // The quote has 2 here: the invoice takes its carriage and file charges but not this discount.
    EXPECT_DOUBLE_EQ(Documents::reel(options, "DF_ESCOMPTE"), 0);
    // These queries read the database, not the datasets: the filled invoice has no header, line or
    // link there yet, and the quote is unmarked.
    EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 0);
    EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'FA'"), 0);
    EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM LIEN_DEV_FACT"), 0);
    EXPECT_EQ(ValeurSql("SELECT DF_DEV_FACT FROM FACTDEV WHERE DF_NUM = 'DV-2024-00005'").toString(), "F");

    // Everything below reads what this save wrote, so a failed save stops the test and shows its
    // messages.
    ASSERT_TRUE(w.BtnEnregistrerClick()) << erreursMontrees().toStdString();
    // No invoice was in the database before the save, so this query can only find the new one.
    const QString numero = ValeurSql("SELECT DF_NUM FROM FACTDEV WHERE DF_TYPE = 'FA'").toString();
    EXPECT_NE(numero, QStringLiteral("NUM_TEMPORAIRE"));
    EXPECT_EQ(ValeurSql("SELECT NUM_DEVIS || '>' || NUM_FACT FROM LIEN_DEV_FACT").toString(),
              QStringLiteral("DV-2024-00005>") + numero);
    // The mark turns from F to T with the save, not with the transformation.
    EXPECT_EQ(ValeurSql("SELECT DF_DEV_FACT FROM FACTDEV WHERE DF_NUM = 'DV-2024-00005'").toString(), "T");
    EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'FA'"), 2);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT DF_FRAIS_PORT FROM FACTOPT WHERE DF_TYPE = 'FA'").toDouble(), 12.5);
    // The quote keeps its own lines.
    EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'DV'"), 2);
}

TEST(TransformationDevis, AQuoteFillsAnOrderByItsRoadAndACancelWritesNothing) {
    Documents f(QStringLiteral("BC"), devisSource);
    FenetresEditeur fenetres;
    {
        SCOPED_TRACE("cancelled");
        f.md->CreerDocument();
        TFrmAjoutModFactures_Light w(*f.md);
        Pilote p{&w};
        {
            ChoixDevis choix;
            p.clic("BtnSelectDevis");
        }
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Info,
                                  QStringLiteral("Transformation du devis en bon de commande terminée")));
        EXPECT_EQ(lignesTransformees(f.md->CdsLigFactAff()), QStringLiteral("1 Meuble haut BC|2 Pose BC"));
        // Cancelling asks for a confirmation; its answer has to be waiting before the call.
        MessageSeam::queueAnswer(true);
        w.BtnAnnulerClick();
        EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'BC'"), 0);
        EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM LIEN_DEV_BDC"), 0);
    }
    // The second round uses the same module as the cancelled order, so the list is opened again
    // before another document is created.
    f.ouvrirListe();
    f.md->CreerDocument();
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    {
        ChoixDevis choix;
        p.clic("BtnSelectDevis");
    }
    TDataSet& doc = f.doc();
    // The reverse of the invoice: an order takes the client's order number and the billing
    // address, and its payment mode stays empty although the quote has CHQ.
    EXPECT_EQ(Documents::texte(doc, "NUM_BDC_CLIENT") + "|" + Documents::texte(doc, "CLI_ADR1_FACT") + "|" +
                  Documents::texte(doc, "DF_TYPE_PAIEMENT"),
              QStringLiteral("CMD-77|9 quai Ouest|"));
    // Clears the messages of both transformations, so that those shown on a failure come from the
    // save.
    MessageSeam::clear();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << erreursMontrees().toStdString();
    const QString numero = ValeurSql("SELECT DF_NUM FROM FACTDEV WHERE DF_TYPE = 'BC'").toString();
    EXPECT_EQ(ValeurSql("SELECT NUM_DEVIS || '>' || NUM_BDC FROM LIEN_DEV_BDC").toString(),
              QStringLiteral("DV-2024-00005>") + numero);
    // The cancelled order left no link of its own.
    EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM LIEN_DEV_BDC"), 1);
    // An order is linked to its quote but does not mark it: F stays, where an invoice sets T.
    EXPECT_EQ(ValeurSql("SELECT DF_DEV_FACT FROM FACTDEV WHERE DF_NUM = 'DV-2024-00005'").toString(), "F");
    // Two lines and not four: those of the cancelled order did not reach the database with the
    // second save.
    EXPECT_EQ(compterTransformation("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'BC'"), 2);
}
