#include "payments/core/BasePaiements.h"
#include "payments/core/MBordereau.h"
#include "payments/core/MVirement.h"
#include "platform/data/ClientDataSet.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {
// Two treasury posts and slip 4 already there.
struct Bordereaux : BasePaiements {
    TMdBordereau md;
    Bordereaux() {
        ExecuterSql(
            "INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DOMICI, RBA_BANQUE, RBA_GUICHET, RBA_COMPTE, "
            "RBA_CLERIB, RBA_IBAN, RBA_BIC, RBA_TITU) VALUES ('BQ1', 'Compte courant', 'Agence Lune', "
            "'30002', '00550', '0000157841Z', '25', 'FR7630002005500000157841Z25', 'CRLYFRPP', 'Atelier "
            "Lune')");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('CAISSE', 'Caisse')");
        ExecuterSql("INSERT INTO BORDEREAU (ID, RBA_CODE, DATE_REMISE) VALUES (4, 'CAISSE', '2024-03-01')");
        brancher(md);
        md.Ouvrir();
    }
    TDataSet& tbl() const { return *md.TblBordereau; }
    static QString autresTables() {
        return ContenuTables({QStringLiteral("BANQUE"), QStringLiteral("RECETTE"), QStringLiteral("ACHAT"),
                              QStringLiteral("FACTDEV")});
    }
};

// The fiscal year 2024 current, with the posts A and B.
struct Virements : BasePaiements {
    ScopedMember<int> exercice{WExercice, 7};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 6, 12), QTime(9, 30), Qt::UTC)};
    std::unique_ptr<TMdVirement> md;
    QString texteDate;
    Virements() {
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE) VALUES (7, '2024-01-01', "
                    "'2024-12-31', 'F')");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('A', 'Compte A')");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('B', 'Compte B')");
        ExecuterSql("INSERT INTO VIREMENT (ID_EXERCICE, ID_VIREMENT, DATE_VIR, RBA_NOM_DEB, RBA_NOM_CRED, "
                    "VIR_MONTANT, VIR_NATURE) VALUES (6, 9, '2023-05-01', 'A', 'B', 10, 'Autre année')");
        md = std::make_unique<TMdVirement>();
        md->TexteDateVirement = [this] { return texteDate; };
        brancher(*md);
        md->Ouvrir();
    }
    TDataSet& tbl() const { return *md->TblVirement; }
    // A new transfer typed with the date text given (and the date it converts to).
    std::pair<QString, QString> saisir(const char* date, const char* debit = "A", const char* credit = "B",
                                       double montant = 150, const char* nature = "Épargne") {
        tbl().Insert();
        texteDate = QString::fromLatin1(date);
        const QDate d = QDate::fromString(texteDate, QStringLiteral("dd/MM/yyyy"));
        champs(tbl(), {{"DATE_VIR", d.isValid() ? QVariant(d) : QVariant()},
                       {"RBA_NOM_DEB", QString::fromLatin1(debit)},
                       {"RBA_NOM_CRED", QString::fromLatin1(credit)},
                       {"VIR_MONTANT", montant},
                       {"VIR_NATURE", QString::fromUtf8(nature)}});
        auto r = poster(*md);
        if (r != kAccepte)
            tbl().Cancel();
        return r;
    }
};

const QString kHorsExercice =
    QStringLiteral("La date du virement doit être comprise dans la période de l'exercice comptable");
} // namespace

TEST(MdBordereau, ANewSlipIsNumberedAtOnceAndCancellingWritesNothing) {
    Bordereaux t;
    const QString avant = ContenuTables({QStringLiteral("BORDEREAU")});
    t.tbl().Insert();
    EXPECT_EQ(t.tbl().FieldByName("ID").AsInteger(), 5);
    EXPECT_EQ(t.tbl().FieldByName("IMP_RIB_IBAN").AsInteger(), 0);
    EXPECT_EQ(t.tbl().FieldByName("REMISE_BQE").AsString() + t.tbl().FieldByName("POINTE").AsString(), "FF");
    EXPECT_TRUE(t.tbl().FieldByName("DATE_REMISE").IsNull());
    EXPECT_EQ(t.tbl().FieldByName("NBR_CHEQUE").AsInteger(), 0);
    t.tbl().Cancel();
    EXPECT_EQ(ContenuTables({QStringLiteral("BORDEREAU")}), avant);
}

TEST(MdBordereau, TheDateThenThePostAreRequired) {
    Bordereaux t;
    const QString avant = ContenuTables({QStringLiteral("BORDEREAU")});
    t.tbl().Insert();
    EXPECT_EQ(t.poster(t.md),
              Refuse(QStringLiteral("La date de remise du bordereau est obligatoire"), "DtpDateRemise"))
        << "the date comes before the post";
    Bordereaux::champs(t.tbl(), {{"DATE_REMISE", QDate(2024, 6, 3)}});
    EXPECT_EQ(t.poster(t.md), Refuse(Obligatoire("RBA_CODE"), "CbPoste"));
    EXPECT_EQ(t.tbl().State(), TDataSetState::dsInsert);
    EXPECT_EQ(ContenuTables({QStringLiteral("BORDEREAU")}), avant);
}

TEST(MdBordereau, SlotsGiveTheCountTheTotalAndTheLinesAndTheSaveWritesTheSlipAlone) {
    Bordereaux t;
    const QString autres = Bordereaux::autresTables();
    t.tbl().Insert();
    Bordereaux::champs(t.tbl(), {{"DATE_REMISE", QDate(2024, 6, 3)},
                                 {"RBA_CODE", "BQ1"},
                                 {"BQE_1", "BNP"},
                                 {"EMETTEUR_1", "Dupont"},
                                 {"MNT_1", 100},
                                 {"FACTURE_1", "FA-2024-0001"},
                                 {"BQE_5", "LCL"},
                                 {"MNT_5", 50.5},
                                 {"BQE_20", "CIC"},
                                 {"MNT_20", 0}});
    EXPECT_EQ(t.tbl().FieldByName("NBR_CHEQUE").AsInteger(), 3);
    EXPECT_DOUBLE_EQ(t.tbl().FieldByName("MNT_REMISE").AsFloat(), 150.5);
    // A cheque whose bank is not chosen yet is a cheque all the same; a drawer alone too.
    Bordereaux::champs(t.tbl(), {{"MNT_2", 20}});
    EXPECT_EQ(t.tbl().FieldByName("NBR_CHEQUE").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(t.tbl().FieldByName("MNT_REMISE").AsFloat(), 170.5);
    Bordereaux::champs(t.tbl(), {{"EMETTEUR_3", "Martin"}});
    EXPECT_EQ(t.tbl().FieldByName("NBR_CHEQUE").AsInteger(), 5);
    Bordereaux::champs(t.tbl(), {{"EMETTEUR_3", ""}});
    EXPECT_EQ(t.tbl().FieldByName("CLI_EMETTEUR_1").AsString(), "BNP - Dupont - FA-2024-0001");
    // the post chosen shows its details before any save
    EXPECT_EQ(t.tbl().FieldByName("RBA_DOMICI").AsString(), "Agence Lune");
    EXPECT_EQ(t.tbl().FieldByName("RBA_IBAN").AsString(), "FR7630002005500000157841Z25");
    EXPECT_EQ(t.poster(t.md), kAccepte);
    EXPECT_EQ(ValeurSql("SELECT RBA_CODE || '|' || BQE_1 || '|' || EMETTEUR_1 || '|' || FACTURE_1 || '|' || "
                        "CAST(DATE_REMISE AS DATE) FROM BORDEREAU WHERE ID = 5")
                  .toString(),
              "BQ1|BNP|Dupont|FA-2024-0001|2024-06-03");
    EXPECT_EQ(Bordereaux::autresTables(), autres);

    // the copy the layouts print from
    t.md.CopierBordereau();
    const TDataSet& cds = *t.md.CdsBordereau;
    EXPECT_EQ(cds.FieldByName("ID").AsInteger(), 5);
    EXPECT_EQ(cds.FieldByName("DATE_REMISE").AsDate(), QDate(2024, 6, 3));
    EXPECT_EQ(cds.FieldByName("RBA_TITU").AsString(), "Atelier Lune");
    EXPECT_EQ(cds.FieldByName("RBA_NOM").AsString(), "BQ1");
    EXPECT_EQ(cds.FieldByName("NBR_CHEQUE").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(cds.FieldByName("MNT_REMISE").AsFloat(), 170.5);
    EXPECT_EQ(cds.FieldByName("BQE_EMETTEUR_5").AsString(), "LCL - ");
    EXPECT_EQ(cds.FieldByName("CLI_EMETTEUR_2").AsString(), "");

    // deleting the slip removes it and nothing else
    ASSERT_TRUE(t.tbl().Locate("ID", 5));
    EXPECT_TRUE(t.md.Supprimer());
    EXPECT_EQ(Bordereaux::nb("SELECT COUNT(*) FROM BORDEREAU WHERE ID = 5"), 0);
    EXPECT_EQ(Bordereaux::autresTables(), autres);
}

TEST(MdVirement, NewTransferNumberedInItsYearDatedToday) {
    Virements t;
    EXPECT_EQ(t.tbl().RecordCount(), 0) << "the list holds the current year only";
    t.tbl().Insert();
    EXPECT_EQ(t.tbl().FieldByName("ID_VIREMENT").AsInteger(), 1);
    EXPECT_EQ(t.tbl().FieldByName("ID_EXERCICE").AsInteger(), 7);
    EXPECT_EQ(t.tbl().FieldByName("DATE_VIR").AsDate(), QDate(2024, 6, 12));
    EXPECT_EQ(t.tbl().FieldByName("VIR_MONTANT").AsFloat(), 0);
    t.tbl().Cancel();
    EXPECT_EQ(t.saisir("12/06/2024"), kAccepte);
    t.tbl().Insert();
    EXPECT_EQ(t.tbl().FieldByName("ID_VIREMENT").AsInteger(), 2);
    t.tbl().Cancel();
}

TEST(MdVirement, DatesOfTheFiscalYearAndTheOtherChecks) {
    struct Cas {
        const char* nom;
        const char* date;
        const char* debit;
        const char* credit;
        double montant;
        const char* nature;
        std::pair<QString, QString> attendu;
    };
    const QString format =
        QStringLiteral("Le format de la date de virement doit être jj/mm/yyyy, veuillez vérifier "
                       "votre saisie");
    const Cas cas[] = {
        {"first day", "01/01/2024", "A", "B", 10, "Épargne", kAccepte},
        {"last day", "31/12/2024", "A", "B", 10, "Épargne", kAccepte},
        {"the day before", "31/12/2023", "A", "B", 10, "Épargne", Refuse(kHorsExercice, "DtpDateVir")},
        {"the day after", "01/01/2025", "A", "B", 10, "Épargne", Refuse(kHorsExercice, "DtpDateVir")},
        {"an empty date, before anything else", "", "", "", 0, "", Refuse(format, "DtpDateVir")},
        {"a malformed date", "32/01/2024", "A", "B", 10, "Épargne", Refuse(format, "DtpDateVir")},
        {"no debited post", "12/06/2024", " ", "B", 10, "Épargne",
         Refuse(Obligatoire("Compte débiteur"), "CbCompteDeb")},
        {"no credited post", "12/06/2024", "A", "", 10, "Épargne",
         Refuse(Obligatoire("Compte créditeur"), "CbCompteCred")},
        {"the same post, blanks aside", "12/06/2024", "A", " A ", 10, "Épargne",
         Refuse(QStringLiteral("Le compte débiteur et le compte créditeur doivent être différents"),
                "CbCompteCred")},
        {"an amount of 0", "12/06/2024", "A", "B", 0, "Épargne",
         Refuse(Obligatoire("Montant du virement"), "EdMontant")},
        {"no nature", "12/06/2024", "A", "B", 10, "  ",
         Refuse(Obligatoire("Nature du virement"), "EdNature")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Virements t;
        const QString avant = ContenuTables({QStringLiteral("VIREMENT")});
        EXPECT_EQ(t.saisir(c.date, c.debit, c.credit, c.montant, c.nature), c.attendu);
        if (c.attendu != kAccepte)
            EXPECT_EQ(ContenuTables({QStringLiteral("VIREMENT")}), avant);
        else
            EXPECT_EQ(Virements::nb("SELECT COUNT(*) FROM VIREMENT WHERE ID_EXERCICE = 7"), 1);
    }
}

TEST(MdVirement, DeletingATransferChangesNothingElse) {
    Virements t;
    EXPECT_EQ(t.saisir("12/06/2024"), kAccepte);
    const QString autres =
        ContenuTables({QStringLiteral("BANQUE"), QStringLiteral("RECETTE"), QStringLiteral("ACHAT")});
    ASSERT_TRUE(t.tbl().Locate("ID_VIREMENT", 1));
    EXPECT_TRUE(t.md->Supprimer());
    EXPECT_EQ(Virements::nb("SELECT COUNT(*) FROM VIREMENT"), 1) << "the other year's transfer stays";
    EXPECT_EQ(ContenuTables({QStringLiteral("BANQUE"), QStringLiteral("RECETTE"), QStringLiteral("ACHAT")}),
              autres);
}

TEST(MdBordereau, TheInvoicePickerOffersValidatedInvoicesWithAReceipt) {
    Bordereaux t;
    const auto facture = [](const char* num, const char* type, const char* valide, const char* annulee,
                            const char* client, const char* ref, const char* date, bool recette) {
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_VALIDE, DF_ANNULEE, CLI_RAISOC, DF_REF, DF_DATE, "
            "DF_MONTANT) VALUES (:N, :T, :V, :A, :C, :R, :D, 120)",
            {{"N", QString::fromLatin1(num)},
             {"T", QString::fromLatin1(type)},
             {"V", QString::fromLatin1(valide)},
             {"A", QString::fromLatin1(annulee)},
             {"C", QString::fromUtf8(client)},
             {"R", QString::fromUtf8(ref)},
             {"D", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)}});
        if (recette)
            ExecuterSql("INSERT INTO RECETTE (ID, ID_EXERCICE, ORDER_ID, DF_NUM, RC_MONTANT) VALUES (:I, 1, "
                        "0, :N, 100)",
                        {{"I", QString::fromLatin1(num).right(1).toInt()}, {"N", QString::fromLatin1(num)}});
    };
    facture("FA-1", "FA", "T", "F", "Dupont SARL", "Chantier 50%", "2024-01-10", true);
    facture("FA-2", "FA", "T", "F", "Martin", "Cuisine", "2024-03-02", true);
    facture("FA-3", "FA", "F", "F", "Dupont SARL", "", "2024-03-03", true);  // not validated
    facture("FA-4", "FA", "T", "T", "Dupont SARL", "", "2024-03-04", true);  // cancelled
    facture("FA-5", "FA", "T", "F", "Dupont SARL", "", "2024-03-05", false); // no receipt
    facture("AV-6", "AV", "T", "F", "Dupont SARL", "", "2024-03-06", true);  // a credit note
    TSQuery q;
    const auto numeros = [&](const RechercheFactureBordereau& r) {
        RechercherFacturesBordereau(q, r);
        QStringList n;
        for (; !q.Eof(); q.Next())
            n << q.FieldByName("DF_NUM").AsString();
        return n.join(QLatin1Char(','));
    };
    EXPECT_EQ(numeros({}), "FA-2,FA-1");
    // What an invoice of 120,00 received, its two cheques of 100,00 and 20,00 together.
    ExecuterSql(
        "INSERT INTO RECETTE (ID, ID_EXERCICE, ORDER_ID, DF_NUM, RC_MONTANT) VALUES (9, 1, 0, 'FA-1', 20)");
    RechercherFacturesBordereau(q, {});
    EXPECT_DOUBLE_EQ(q.FieldByName("MNT_REGLE").AsFloat(), 100)
        << q.FieldByName("DF_NUM").AsString().toStdString();
    q.Next();
    EXPECT_DOUBLE_EQ(q.FieldByName("MNT_REGLE").AsFloat(), 120);
    EXPECT_EQ(numeros({QStringLiteral("A-1"), {}, {}}), "FA-1");
    EXPECT_EQ(numeros({QStringLiteral("fa"), {}, {}}), "FA-2,FA-1") << "the number whatever its case";
    EXPECT_EQ(numeros({{}, QStringLiteral(" DUPONT "), {}}), "FA-1");
    EXPECT_EQ(numeros({{}, {}, QStringLiteral("50%")}), "FA-1") << "a % typed is a %";
    EXPECT_EQ(numeros({{}, {}, QStringLiteral("0_")}), "");
    EXPECT_EQ(numeros({{}, QStringLiteral("martin"), QStringLiteral("cuis")}), "FA-2");
}
