// The two client look-ups of the immediate advance on a real database: who each lists, the
// registration choice and the four boxes (typed quotes and wildcards matched as themselves), the
// colours of the registered clients, the server's sort by a header, and what the look-ups give
// back.
#include "companion/ui/FAideClientSAP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Ouvreurs.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace sap;

namespace {

// Clients of every kind: registered with an activated account (CL001), a refused one (CL002) or
// none yet (CL007); not registered (CL003, and CL004 whose row has a blank identifier); inactive
// (CL006); without an address (CL005).
struct ClientsSAP {
    TestDatabase db;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};

    ClientsSAP() {
        client("CL001", "Martin Anne", "69001", "LYON", "T", "id-0001", "OK");
        client("CL002", "Bernard Paul", "69002", "LYON", "T", "id-0002", "KO");
        client("CL003", "L'Hôte Marie", "95290", "L'ISLE-ADAM", "T", nullptr, nullptr);
        client("CL004", "Lalande Pierre", "38000", "GRENOBLE", "T", "  ", nullptr);
        client("CL005", "Sans Adresse", nullptr, nullptr, "T", "id-0005", "OK");
        client("CL006", "Inactif Luc", "69003", "LYON", "F", "id-0006", "OK");
        client("CL007", "Attente Zoé", "69004", "LYON", "T", "id-0007", "");
    }

    static void client(const char* code, const char* nom, const char* cp, const char* ville,
                       const char* actif, const char* id, const char* etat) {
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, CLI_ADR_F, "
                    "CLI_ADR_FACT) VALUES (:C, 'PP', :N, 2, :A, 0, 0)",
                    {{"C", QLatin1String(code)}, {"N", QString::fromUtf8(nom)}, {"A", QLatin1String(actif)}});
        if (cp)
            ExecuterSql(
                "INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES (:C, '4 rue Haute', "
                ":P, :V)",
                {{"C", QLatin1String(code)}, {"P", QLatin1String(cp)}, {"V", QLatin1String(ville)}});
        if (id)
            ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, STATUT_DP) VALUES (:C, :I, :E)",
                        {{"C", QLatin1String(code)},
                         {"I", QLatin1String(id)},
                         {"E", etat ? QVariant(QLatin1String(etat)) : QVariant()}});
    }
};

QStringList Codes(const TFrmAideClientSAPBase& w) {
    QStringList l;
    TDataSet& q = *w.QrSelect;
    for (q.First(); !q.Eof(); q.Next())
        l << TexteChamp(q, "CLI_CODE");
    q.First();
    return l;
}

QStringList Tries(QStringList l) {
    l.sort();
    return l;
}

} // namespace

// The registration choice and the code box together: "Inscrits" keeps the registered clients
// whose code holds the text, "Non inscrits" the others; clients without an address are never
// listed, inactive ones are.
TEST(AideClientSAP, ListsClientsWithAnAddressByRegistrationAndTypedCode) {
    ClientsSAP base;
    TFrmAideClientSAP w;
    EXPECT_EQ(Tries(Codes(w)), (QStringList{"CL001", "CL002", "CL003", "CL004", "CL006", "CL007"}));
    const struct {
        QRadioButton* choix;
        const char* code;
        QStringList attendus;
    } cas[] = {
        {w.RbInscrits, "", {"CL001", "CL002", "CL006", "CL007"}},
        {w.RbInscrits, "l00", {"CL001", "CL002", "CL006", "CL007"}},
        {w.RbInscrits, "L002", {"CL002"}},
        {w.RbNonInscrits, "", {"CL003", "CL004"}},
        {w.RbNonInscrits, "L00", {"CL003", "CL004"}},
        {w.RbNonInscrits, "L002", {}},
        {w.RbTous, "CL00", {"CL001", "CL002", "CL003", "CL004", "CL006", "CL007"}},
    };
    for (const auto& c : cas) {
        c.choix->setChecked(true);
        w.EdRechClient->setText(QLatin1String(c.code));
        EXPECT_EQ(Tries(Codes(w)), c.attendus) << c.choix->text().toStdString() << " " << c.code;
    }
    EXPECT_EQ(w.windowTitle(), "Sélection client");
}

// Each box is matched literally and whatever the case: a quote finds the names and communes that
// hold one, a typed % or _ is no wildcard; the code, postal code and commune combine with AND.
TEST(AideClientSAP, SearchBoxesMatchTypedTextLiterally) {
    ClientsSAP base;
    TFrmAideClientSAP w;
    const struct {
        QLineEdit* boite;
        const char* texte;
        QStringList attendus;
    } cas[] = {
        {w.EdRechRaisoc, "l'", {"CL003"}},
        {w.EdRechRaisoc, "l'%", {}},
        {w.EdRechRaisoc, "L_", {}},
        {w.EdRechRaisoc, "hote", {"CL003"}},
        {w.EdRechVille, "l'isle", {"CL003"}},
        {w.EdRechCP, "6900", {"CL001", "CL002", "CL006", "CL007"}},
        {w.EdRechVille, "   ", {"CL001", "CL002", "CL003", "CL004", "CL006", "CL007"}},
    };
    for (const auto& c : cas) {
        for (QLineEdit* e : {w.EdRechClient, w.EdRechRaisoc, w.EdRechCP, w.EdRechVille})
            e->clear();
        c.boite->setText(QString::fromUtf8(c.texte));
        EXPECT_EQ(Tries(Codes(w)), c.attendus) << c.boite->objectName().toStdString() << " " << c.texte;
    }
    w.EdRechCP->setText("6900");
    w.EdRechClient->setText("2");
    EXPECT_EQ(Codes(w), QStringList{"CL002"});

    // an eighth character cannot be typed, in any box
    for (QLineEdit* e : {w.EdRechClient, w.EdRechRaisoc, w.EdRechCP, w.EdRechVille}) {
        e->clear();
        QTest::keyClicks(e, "ABCDEFGH");
        EXPECT_EQ(e->text(), "ABCDEFG") << e->objectName().toStdString();
    }
}

// Green for an activated account, red for a refused one; a registered client without a state and
// an unregistered one in the grid's own colour.
TEST(AideClientSAP, RegisteredClientsAreGreenWhenActivatedAndRedWhenRefused) {
    ClientsSAP base;
    TFrmAideClientSAP w;
    QAbstractItemModel* m = w.DbgListe->model();
    QMap<QString, QVariant> couleurs;
    for (int r = 0; r < m->rowCount(); ++r)
        couleurs.insert(m->index(r, 0).data().toString(), m->index(r, 3).data(Qt::ForegroundRole));
    EXPECT_EQ(couleurs.value("CL001").value<QColor>(), QColor(0, 128, 0));
    EXPECT_EQ(couleurs.value("CL002").value<QColor>(), QColor(255, 0, 0));
    for (const char* normal : {"CL003", "CL004", "CL007"})
        EXPECT_FALSE(couleurs.value(QLatin1String(normal)).isValid()) << normal;
    // the "Inscrit" box is ticked for the registered only
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString code = m->index(r, 0).data().toString();
        const bool inscrit = code == "CL001" || code == "CL002" || code == "CL006" || code == "CL007";
        EXPECT_EQ(m->index(r, 4).data(Qt::CheckStateRole).toInt(), inscrit ? Qt::Checked : Qt::Unchecked)
            << code.toStdString();
    }
    EXPECT_EQ(m->columnCount(), 5);
}

// The first click on a header sorts on the server descending, the next ascending, whatever column
// is clicked; the search keeps the order.
TEST(AideClientSAP, HeaderClicksSortOnTheServerDescendingFirst) {
    ClientsSAP base;
    TFrmAideClientSAP w;
    w.DbgListeCanSort(1);
    EXPECT_EQ(Codes(w), (QStringList{"CL001", "CL004", "CL003", "CL006", "CL002", "CL007"}));
    EXPECT_EQ(w.DbgListe->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    w.DbgListeCanSort(2);
    EXPECT_EQ(Codes(w), (QStringList{"CL004", "CL001", "CL002", "CL006", "CL007", "CL003"}));
    w.EdRechVille->setText("lyon");
    EXPECT_EQ(Codes(w), (QStringList{"CL001", "CL002", "CL006", "CL007"}));
    // a click on the header of the registration box sorts the unregistered first
    w.DbgListeCanSort(4);
    w.EdRechVille->clear();
    EXPECT_EQ(Codes(w).mid(4), (QStringList{"CL003", "CL004"}));
}

// The payment requests' look-up: registered, active, and activated unless the option lets every
// registered client through; a client without an address is offered, its postal code and commune
// empty.
TEST(AideClientSAPDDE, OffersTheClientsAPaymentRequestMayBeMadeFor) {
    ClientsSAP base;
    {
        TFrmAideClientSAPDDE w;
        EXPECT_EQ(Tries(Codes(w)), (QStringList{"CL001", "CL005"}));
        ASSERT_TRUE(w.QrSelect->Locate("CLI_CODE", "CL005"));
        EXPECT_TRUE(TexteChamp(*w.QrSelect, "CLI_CP").isEmpty());
        EXPECT_TRUE(TexteChamp(*w.QrSelect, "CLI_VILLE").isEmpty());
        EXPECT_EQ(w.lblTitle->text(), "Sélection client ");
        EXPECT_EQ(w.windowTitle(), "Sélection client");
        EXPECT_EQ(w.LblInfo->text(),
                  "Seuls les clients inscrits et qui ont activé leur compte sont affichés dans le tableau");
        w.EdRechRaisoc->setText("sans");
        EXPECT_EQ(Codes(w), QStringList{"CL005"});
    }
    ExecuterSql("UPDATE SAP_PARAM SET SAP_AUTORISER_ACCES = 'T'");
    TFrmAideClientSAPDDE w;
    EXPECT_EQ(Tries(Codes(w)), (QStringList{"CL001", "CL002", "CL005", "CL007"}));
}

// What the look-ups give back: the current row's code and name on "VALIDER"; nothing on
// "ANNULER", nor on "VALIDER" over an empty list. Their openers fill what the caller gives only
// on a choice.
TEST(AideClientSAP, GivesBackTheChosenClientOnlyOnValidation) {
    ClientsSAP base;
    EnregistrerAidesClientSAP();
    inNextModal([](QWidget* m) {
        auto* w = qobject_cast<TFrmAideClientSAP*>(m);
        ASSERT_NE(w, nullptr);
        w->QrSelect->Locate("CLI_CODE", "CL003");
        w->ActValider->trigger();
    });
    const auto choisi = SelectClientSAP();
    ASSERT_TRUE(choisi.has_value());
    EXPECT_EQ(choisi->code, "CL003");
    EXPECT_EQ(choisi->nom, "L'Hôte Marie");

    ClientSAPChoisi avant{"XX", "garde"};
    inNextModal([](QWidget* m) { static_cast<TFrmAideClientSAP*>(m)->ActAnnuler->trigger(); });
    EXPECT_TRUE(OuvrirFenetre(Ouvreurs::AideClientSAP, avant));
    EXPECT_EQ(avant.code, "XX");

    inNextModal([](QWidget* m) {
        auto* w = static_cast<TFrmAideClientSAPDDE*>(m);
        w->EdRechClient->setText("ZZZ");
        w->ActValider->trigger();
    });
    EXPECT_TRUE(OuvrirFenetre(Ouvreurs::AideClientSAPDDE, avant));
    EXPECT_EQ(avant.code, "XX");

    inNextModal([](QWidget* m) {
        auto* w = static_cast<TFrmAideClientSAPDDE*>(m);
        // Enter in the grid validates
        w->DbgListe->setFocus();
        QTest::keyClick(w->DbgListe, Qt::Key_Return);
    });
    EXPECT_TRUE(OuvrirFenetre(Ouvreurs::AideClientSAPDDE, avant));
    EXPECT_TRUE(avant.code == "CL001" || avant.code == "CL005") << avant.code.toStdString();
    EnregistrerOuvreur(Ouvreurs::AideClientSAP, Ouvreur{});
    EnregistrerOuvreur(Ouvreurs::AideClientSAPDDE, Ouvreur{});
}
