// The cancellation by credit notes of the invoice of a request URSSAF rejected or cancelled, on
// the real database: every question first, then every credit note in one transaction or none.
#include "companion/core/MBaseFactDevSAP.h"

#include "common/core/ExerciceCloture.h"
#include "common/core/QrSigma.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "platform/data/DbTypes.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using MessageSeam::Kind;

// The request "dp-9" of the invoice FA-2024-0009 of 300 € dated 1 March 2024 (fiscal year 2024
// open, 2023 closed); its deposits as each case wants them; the dialogs scripted.
struct Annulation : ServicesPersonne {
    QList<QDate> dates;  // the dates the dialog gives in turn (an invalid one: the dialog left)
    QStringList numeros; // the numbers typed in turn
    QStringList demandes;
    ScopedMember<sap::DialoguesAnnulation> dialogues{sap::DialoguesAnnulationFenetres(),
                                                     sap::DialoguesAnnulation{}};

    explicit Annulation(bool reglee = false) {
        ExecuterSql(
            "UPDATE OR INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
            "(1, '2024-01-01', '2024-12-31', 'F', 'T') MATCHING (ID)");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                    "(2, '2023-01-01', '2023-12-31', 'T', 'F')");
        facture(QStringLiteral("FA-2024-0009"), {.reglee = reglee, .montant = 300});
        ligne(QStringLiteral("FA-2024-0009"), 1, {.qte = 15, .pu = 20});
        ExecuterSql(
            "INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDDEMANDEPAIEMENT, "
            "STATUTDEMANDE) VALUES (1, 1, 'CL001', 'FA-2024-0009', 'dp-9', 40)");
        auto& d = sap::DialoguesAnnulationFenetres();
        d.SelectDateFact = [this](const QString& type) -> std::optional<QDate> {
            demandes << QStringLiteral("date ") + type;
            const QDate jour = dates.isEmpty() ? QDate(2024, 4, 2) : dates.takeFirst();
            return jour.isValid() ? std::optional<QDate>(jour) : std::nullopt;
        };
        d.SaisieNumFact = [this](const QString& type) {
            demandes << QStringLiteral("numéro ") + type;
            return numeros.isEmpty() ? QString() : numeros.takeFirst();
        };
        MessageSeam::clear();
    }
    static void acompte(const char* num, const char* jour, bool paye, bool annule = false) {
        ExecuterSql(
            "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_REGLEE, DF_ANNULEE, "
            "DF_VALIDE, DF_MONTANT, ID_EXERCICE) VALUES (:N, 'CL001', 'FA-2024-0009', :D, :R, :A, 'T', "
            "50, 1)",
            {{"N", QString::fromLatin1(num)},
             {"D", QDateTime(QDate::fromString(QString::fromLatin1(jour), Qt::ISODate), QTime(0, 0))},
             {"R", paye ? QStringLiteral("T") : QStringLiteral("F")},
             {"A", annule ? QStringLiteral("T") : QStringLiteral("F")}});
    }
    // The credit notes made, "type number date exercise document credited".
    static QStringList avoirs() {
        QStringList l;
        TSQuery q;
        q.SetSQL(
            QStringLiteral("SELECT DF_TYPE, DF_NUM, CAST(DF_DATE AS DATE) AS JOUR, ID_EXERCICE, DF_FA_AV_ASS "
                           "FROM FACTDEV WHERE DF_TYPE IN ('AV', 'AA') ORDER BY DF_TYPE DESC, DF_NUM"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            l << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.FieldByName(QStringLiteral("DF_TYPE")).AsString(),
                          q.FieldByName(QStringLiteral("DF_NUM")).AsString(),
                          q.FieldByName(QStringLiteral("JOUR")).AsDate().toString(Qt::ISODate))
                     .arg(q.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger())
                     .arg(q.FieldByName(QStringLiteral("DF_FA_AV_ASS")).AsString());
        return l;
    }
    static QString annulee() {
        return ValeurSql("SELECT DF_ANNULEE FROM FACTDEV WHERE DF_NUM = 'FA-2024-0009' AND DF_TYPE = 'FA'")
            .toString();
    }
    // Runs it; true when it ended the caller's run.
    static bool annuler() {
        try {
            sap::Maj_Facture_Annulation(QStringLiteral("dp-9"));
        } catch (const EAbort&) {
            return true;
        }
        return false;
    }
};

const QString kDateAnterieure = QStringLiteral(
    "La date de l'avoir ne peut être antérieure à la date de la facture, création de l'avoir impossible");

} // namespace

TEST(AnnulationFacture, APaidInvoiceGetsOneTotalCreditNoteInTheYearOfItsDate) {
    Annulation a(true);
    MessageSeam::queueAnswer(true);
    EXPECT_FALSE(Annulation::annuler());
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text,
              QStringLiteral("La Facture N°FA-2024-0009 a été réglée en totalité"));
    EXPECT_EQ(MessageSeam::shown()[0].question,
              QStringLiteral("Confirmez-vous la création d'un avoir total pour cette facture ?"));
    EXPECT_EQ(a.demandes, QStringList{"date AV"});
    const QStringList avoirs = Annulation::avoirs();
    ASSERT_EQ(avoirs.size(), 1);
    EXPECT_TRUE(avoirs[0].startsWith("AV AV-")) << avoirs[0].toStdString();
    EXPECT_TRUE(avoirs[0].endsWith(" 2024-04-02 1 FA-2024-0009")) << avoirs[0].toStdString();
    // The client holds the whole invoice as credit.
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT MNT_AVOIR FROM CLI_AVOIR WHERE DF_NUM = 'FA-2024-0009'").toDouble(),
                     300);
    // the credit note's total written by its own transaction
    EXPECT_DOUBLE_EQ(std::abs(ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_TYPE = 'AV'").toDouble()),
                     300);
    EXPECT_EQ(
        ValeurSql("SELECT COUNT(*) FROM FACTDEV WHERE DF_MONTANT IS DISTINCT FROM FACTDEV_TOTAL(DF_NUM, "
                  "DF_TYPE)")
            .toInt(),
        0);
}

TEST(AnnulationFacture, AnUnpaidInvoiceCreditsItsDepositsStillToCreditThenItself) {
    Annulation a;
    Annulation::acompte("AC-1", "2024-02-10", true);        // paid, its credit note made already
    Annulation::acompte("AC-2", "2024-02-12", false);       // unpaid: credited
    Annulation::acompte("AC-3", "2024-02-14", false, true); // cancelled: left alone
    Annulation::acompte("AC-4", "2024-02-16", true);        // paid, no credit note: credited
    ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) VALUES "
                "('CL001', 'AC-1', 'AA-X', 50, 0, 'F')");
    a.dates = {QDate(2024, 4, 1), QDate(2024, 4, 2), QDate(2024, 4, 3)};
    MessageSeam::queueAnswer(true);
    EXPECT_FALSE(Annulation::annuler());
    EXPECT_EQ(
        shownTexts(Kind::Info),
        (QStringList{"Un acompte N°AC-2 en date du 12/02/2024 rattaché à cette facture n'a pas été réglé, un "
                     "avoir d'acompte va être créé pour cet acompte",
                     "Un acompte N° AC-4 en date du 16/02/2024 réglé existe sur cette facture, un avoir "
                     "d'acompte va être créé "}));
    EXPECT_EQ(a.demandes, (QStringList{"date AA", "date AA", "date AV"}));
    const QStringList avoirs = Annulation::avoirs();
    ASSERT_EQ(avoirs.size(), 3) << avoirs.join('\n').toStdString();
    EXPECT_TRUE(avoirs[0].startsWith("AV ") && avoirs[0].endsWith(" 2024-04-03 1 FA-2024-0009"));
    EXPECT_TRUE(avoirs[1].endsWith(" 2024-04-01 1 AC-2")) << avoirs[1].toStdString();
    EXPECT_TRUE(avoirs[2].endsWith(" 2024-04-02 1 AC-4")) << avoirs[2].toStdString();
    EXPECT_EQ(Annulation::annulee(), QStringLiteral("T"));
    EXPECT_EQ(ValeurSql("SELECT LIST(DF_NUM || '=' || DF_ANNULEE, ',') FROM (SELECT DF_NUM, DF_ANNULEE FROM "
                        "FACTACT ORDER BY DF_NUM)")
                  .toString(),
              QStringLiteral("AC-1=F,AC-2=T,AC-3=T,AC-4=T"));
    // Asked again, an invoice cancelled already asks nothing.
    MessageSeam::clear();
    a.demandes.clear();
    EXPECT_FALSE(Annulation::annuler());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_TRUE(a.demandes.isEmpty());
}

// Whatever stops the run before the transaction, nothing is written: the credit notes asked
// before the stop included.
TEST(AnnulationFacture, ARefusalOrALeftDialogWritesNothing) {
    const struct {
        const char* nom;
        QList<QDate> dates;
        bool confirme;
        bool manuelle;
        QStringList numeros;
        bool finDuTraitement;
        QString message;
    } cas[] = {
        {"confirmation refusée", {}, false, false, {}, false, {}},
        {"date laissée",
         {QDate(2024, 4, 1), QDate()},
         true,
         false,
         {},
         false,
         "Annulation de la facture N°FA-2024-0009 abandonnée : aucun avoir n'a été créé"},
        {"avoir d'acompte antérieur à l'acompte",
         {QDate(2024, 2, 1)},
         true,
         false,
         {},
         true,
         kDateAnterieure},
        {"avoir antérieur à la facture",
         {QDate(2024, 4, 1), QDate(2024, 2, 20)},
         true,
         false,
         {},
         true,
         kDateAnterieure},
        {"aucun exercice",
         {QDate(2024, 4, 1), QDate(2025, 1, 5)},
         true,
         false,
         {},
         true,
         "Il n'existe pas d'exercice pour à la date de la création de l'avoir, votre avoir d'annulation ne "
         "peut "
         "pas être créé."},
        {"exercice clôturé", {QDate(2024, 4, 1)}, true, false, {}, true, kMessageExerciceCloture},
        {"numéro laissé",
         {},
         true,
         true,
         {"AV-MAIN-1"},
         false,
         "Annulation de la facture N°FA-2024-0009 abandonnée : aucun avoir n'a été créé"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        Annulation a;
        Annulation::acompte("AC-2", "2024-02-12", false);
        if (k.manuelle) {
            ExecuterSql("UPDATE PREFIXE SET PREF_FACT_AV = 'Manuelle', PREF_FACT_AA = 'Manuelle'");
            CreerObjetsParametres();
        }
        if (k.message == kMessageExerciceCloture)
            ExecuterSql("UPDATE EXERCICES SET EX_CLOTURE = 'T' WHERE ID = 1");
        a.dates = k.dates;
        a.numeros = k.numeros;
        MessageSeam::queueAnswer(k.confirme);
        EXPECT_EQ(Annulation::annuler(), k.finDuTraitement);
        EXPECT_TRUE(Annulation::avoirs().isEmpty()) << Annulation::avoirs().join('\n').toStdString();
        EXPECT_EQ(Annulation::annulee(), QStringLiteral("F"));
        EXPECT_EQ(ValeurSql("SELECT DF_ANNULEE FROM FACTACT WHERE DF_NUM = 'AC-2'").toString(),
                  QStringLiteral("F"));
        QStringList textes = shownTexts(Kind::Erreur) + shownTexts(Kind::Info);
        textes.removeAll(
            QStringLiteral("Un acompte N°AC-2 en date du 12/02/2024 rattaché à cette facture n'a pas "
                           "été réglé, un avoir d'acompte va être créé pour cet acompte"));
        EXPECT_EQ(textes, k.message.isEmpty() ? QStringList() : QStringList{k.message});
    }
}

TEST(AnnulationFacture, TypedNumbersAreTakenAndAFailureInsideLeavesNoCreditNoteAndTheNumbersFree) {
    {
        Annulation a;
        ExecuterSql("UPDATE PREFIXE SET PREF_FACT_AV = 'Manuelle'");
        CreerObjetsParametres();
        a.numeros = {QStringLiteral("AV-MAIN-7")};
        MessageSeam::queueAnswer(true);
        EXPECT_FALSE(Annulation::annuler());
        EXPECT_EQ(a.demandes, (QStringList{"date AV", "numéro AV"}));
        EXPECT_EQ(Annulation::avoirs(), QStringList{"AV AV-MAIN-7 2024-04-02 1 FA-2024-0009"});
    }
    Annulation a;
    Annulation::acompte("AC-2", "2024-02-12", false);
    const auto numeroAvoir = [] {
        return *MdBaseFactDev->NumeroSuivantType(QStringLiteral("AV"), QDate(2024, 4, 2));
    };
    const QString avant = numeroAvoir();
    // The invoice's own credit note fails once the deposit's is made, inside the same transaction.
    ExecuterSql("CREATE EXCEPTION ANNULATION_TEST 'panne du disque'");
    ExecuterSql(
        "CREATE TRIGGER PANNE_ANNULATION FOR FACTDEV BEFORE UPDATE AS BEGIN IF (NEW.DF_TYPE = 'FA' AND "
        "NEW.DF_ANNULEE = 'T' AND OLD.DF_ANNULEE = 'F') THEN EXCEPTION ANNULATION_TEST; END");
    MessageSeam::queueAnswer(true);
    EXPECT_TRUE(Annulation::annuler());
    const QStringList erreurs = shownTexts(Kind::Erreur);
    ASSERT_EQ(erreurs.size(), 1);
    EXPECT_TRUE(
        erreurs[0].startsWith("Une erreur s'est produite lors de l'annulation de la facture N°FA-2024-0009, "
                              "aucun avoir n'a été créé : "))
        << erreurs[0].toStdString();
    EXPECT_TRUE(Annulation::avoirs().isEmpty());
    EXPECT_EQ(ValeurSql("SELECT DF_ANNULEE FROM FACTACT WHERE DF_NUM = 'AC-2'").toString(),
              QStringLiteral("F"));
    EXPECT_EQ(numeroAvoir(), avant);
}
