#include "books/core/MExercice.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The periods data module on a real database holding the company's settings, with the periods
// each case writes.
struct Exercices {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::unique_ptr<TMdExercice> md;
    QStringList focus;

    Exercices() {
        EcrireParametresValides();
        CreerObjetsParametres();
    }
    // One period row as stored.
    static void periode(int id, const char* debut, const char* fin, const char* cloture = "F",
                        const char* defaut = "F", const char* perCalc = "M") {
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (:ID, :DEB, :FIN, :CLO, :DEF, :PER)",
                    {{"ID", id},
                     {"DEB", QDate::fromString(QString::fromLatin1(debut), Qt::ISODate)},
                     {"FIN", QDate::fromString(QString::fromLatin1(fin), Qt::ISODate)},
                     {"CLO", QString::fromLatin1(cloture)},
                     {"DEF", QString::fromLatin1(defaut)},
                     {"PER", QString::fromLatin1(perCalc)}});
    }
    TMdExercice& ouvrir() {
        md = std::make_unique<TMdExercice>();
        md->MontrerControle = [this](const QString& nom) { focus << nom; };
        md->QrExercice->Open();
        MessageSeam::clear();
        return *md;
    }
    TDataSet& qr() const { return *md->QrExercice; }
    void modifier(int id) const {
        ASSERT_TRUE(qr().Locate(QStringLiteral("ID"), id));
        qr().Edit();
    }
    void champ(const char* nom, const QVariant& valeur) const {
        qr().FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
    }
    static QString etat() { return ContenuTables({QStringLiteral("EXERCICES")}); }

    // Period 1 over 2024 with an invoice made on 15/11/2024 at 10:30 and one receipt.
    static void periodeAvecPieces() {
        periode(1, "2024-01-01", "2024-12-31");
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, ID_EXERCICE) "
                    "VALUES ('FA-2024-0001', 'FA', '2024-11-15 10:30:00', 1)");
        ExecuterSql(
            "INSERT INTO RECETTE (ID, ID_EXERCICE, ORDER_ID, RC_DATE) VALUES (1, 1, 0, '2024-11-20')");
    }
    // Period `modifie` (0: a new one) typed with these dates (null: left empty) and choice.
    void saisir(int modifie, const char* debut, const char* fin, const char* perCalc) {
        ouvrir();
        if (modifie)
            modifier(modifie);
        else
            qr().Insert();
        const auto date = [](const char* iso) {
            return iso ? QVariant(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate)) : QVariant();
        };
        champ("DT_DEB_EX", date(debut));
        champ("DT_FIN_EX", date(fin));
        champ("PER_CALC", QString::fromLatin1(perCalc));
    }
};

QDate jour(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(TMdExercice, NewPeriodStartsTheDayAfterTheLatestEndAndEndsThatYear) {
    struct Cas {
        const char* derniereFin;
        const char* debut;
        const char* fin;
    };
    for (const Cas& c :
         {Cas{"2024-12-31", "2025-01-01", "2025-12-31"}, Cas{"2025-06-30", "2025-07-01", "2025-12-31"}}) {
        SCOPED_TRACE(c.derniereFin);
        Exercices t;
        t.periode(1, "2023-01-01", "2023-12-31", "T");
        t.periode(2, "2024-01-01", c.derniereFin);
        t.ouvrir().QrExercice->Insert();
        EXPECT_EQ(t.qr().FieldByName("ID").AsInteger(), 3);
        EXPECT_EQ(t.qr().FieldByName("DT_DEB_EX").AsDate(), jour(c.debut));
        EXPECT_EQ(t.qr().FieldByName("DT_FIN_EX").AsDate(), jour(c.fin));
        EXPECT_EQ(t.qr().FieldByName("EX_CLOTURE").AsString(), "F");
        EXPECT_EQ(t.qr().FieldByName("EX_DEFAULT").AsString(), "F");
        EXPECT_TRUE(t.qr().FieldByName("PER_CALC").AsString().isEmpty());
    }
}

TEST(TMdExercice, FirstPeriodHasNoDefaultDates) {
    Exercices t;
    t.ouvrir().QrExercice->Insert();
    EXPECT_EQ(t.qr().FieldByName("ID").AsInteger(), 1);
    EXPECT_TRUE(t.qr().FieldByName("DT_DEB_EX").IsNull());
    EXPECT_TRUE(t.qr().FieldByName("DT_FIN_EX").IsNull());
}

// Each refusal shows its text, names the control and writes nothing; the row stays in edit.
TEST(TMdExercice, RefusalsShowTheirTextFocusTheirControlAndWriteNothing) {
    struct Cas {
        const char* nom;
        int modifie; // 0: a new period
        const char* debut;
        const char* fin;
        const char* perCalc;
        const char* message;
        const char* controle;
    };
    const Cas cas[] = {
        {"start empty", 0, nullptr, "2025-12-31", "M", "La <B>date de début d'exercice</B> est obligatoire",
         "EdDateDeb"},
        {"end empty", 0, "2025-01-01", nullptr, "M", "La <B>date de fin d'exercice</B> est obligatoire",
         "EdDateDeb"},
        {"end before start", 0, "2025-12-31", "2025-01-01", "M",
         "La date de début de l'exercice ne peut pas être postérieure à la date de fin", "EdDateDeb"},
        {"end equal to start", 0, "2025-06-01", "2025-06-01", "M",
         "La date de début de l'exercice ne peut pas être égale à la date de fin", "EdDateDeb"},
        {"starts on the other's last day", 0, "2024-12-31", "2025-12-31", "M",
         "Le chevauchement de dates est interdit, veuillez vérifier votre saisie.", "EdDateDeb"},
        {"lies inside another", 0, "2024-03-01", "2024-04-30", "M",
         "Le chevauchement de dates est interdit, veuillez vérifier votre saisie.", "EdDateDeb"},
        {"shortened past one of its documents", 1, "2024-01-01", "2024-06-30", "M",
         "Des dates de factures inférieures ou supérieures à la date de début ou à la date de fin de "
         "l'exercice ont été trouvées",
         "EdDateDeb"},
        {"no calculation period", 0, "2025-01-01", "2025-12-31", "",
         "Le choix de la période de calcul des cotisations est obligatoire", "RGPer_Calc"},
        {"calculation period changed with receipts", 1, "2024-01-01", "2024-12-31", "T",
         "La modification de la période de calcul des cotisations est impossible si des réglèments ont été "
         "perçus sur l'exercice en cours",
         "RGPer_Calc"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Exercices t;
        t.periodeAvecPieces();
        const QString avant = t.etat();
        t.saisir(c.modifie, c.debut, c.fin, c.perCalc);
        EXPECT_THROW(t.md->Enregistrer(), EAbort);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(t.focus, QStringList{QString::fromLatin1(c.controle)});
        EXPECT_TRUE(t.qr().State() == TDataSetState::dsInsert || t.qr().State() == TDataSetState::dsEdit);
        EXPECT_EQ(t.etat(), avant);
    }
}

TEST(TMdExercice, AcceptedPeriodsAreWritten) {
    struct Cas {
        const char* nom;
        int modifie;
        const char* debut;
        const char* fin;
        const char* perCalc;
    };
    const Cas cas[] = {
        {"starts the day after the other ends", 0, "2025-01-01", "2025-12-31", "M"},
        // The documents are looked at only when a period is modified.
        {"new period with a document of its identifier outside", 0, "2023-01-01", "2023-06-30", "T"},
        {"document on the last day, at any time", 1, "2024-01-01", "2024-11-15", "M"},
        {"calculation period kept with receipts", 1, "2023-07-01", "2024-12-31", "M"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Exercices t;
        t.periodeAvecPieces();
        // A document already bearing the identifier the new period takes, dated outside it.
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, ID_EXERCICE) "
                    "VALUES ('FA-2022-0001', 'FA', '2022-05-05', 2)");
        t.saisir(c.modifie, c.debut, c.fin, c.perCalc);
        const int id = t.qr().FieldByName("ID").AsInteger();
        t.md->Enregistrer();
        EXPECT_TRUE(MessageSeam::shown().isEmpty());
        EXPECT_EQ(ValeurSql("SELECT DT_FIN_EX FROM EXERCICES WHERE ID = :ID", {{"ID", id}}).toDate(),
                  jour(c.fin));
        EXPECT_EQ(ValeurSql("SELECT PER_CALC FROM EXERCICES WHERE ID = :ID", {{"ID", id}}).toString(),
                  QString::fromLatin1(c.perCalc));
        EXPECT_FALSE(t.qr().UpdatesPending());
    }
}

TEST(TMdExercice, CalculationPeriodOfAPeriodWithoutReceiptsMayChange) {
    Exercices t;
    t.periode(1, "2024-01-01", "2024-12-31");
    t.ouvrir();
    t.modifier(1);
    t.champ("PER_CALC", QStringLiteral("T"));
    t.md->Enregistrer();
    EXPECT_EQ(ValeurSql("SELECT PER_CALC FROM EXERCICES WHERE ID = 1").toString(), "T");
}

TEST(TMdExercice, DefaultPeriodClearsTheOtherDefaultInTheSameSave) {
    Exercices t;
    t.periode(1, "2024-01-01", "2024-12-31", "F", "T");
    t.periode(2, "2025-01-01", "2025-12-31");
    t.ouvrir();
    t.modifier(2);
    t.champ("EX_DEFAULT", QStringLiteral("T"));
    t.md->Enregistrer();
    EXPECT_EQ(ValeurSql("SELECT LIST(ID) FROM EXERCICES WHERE EX_DEFAULT = 'T'").toString(), "2");
    EXPECT_EQ(ParamEnt->ExerciceDefaut(), "2");
    EXPECT_FALSE(t.md->QrExeDefault->UpdatesPending());
}

// A second workstation took the identifier meanwhile: the insert fails after the other default
// period's flag was written in the same transaction, so that flag comes back.
TEST(TMdExercice, FailedSaveKeepsTheOtherDefaultAndEveryChangePending) {
    Exercices t;
    t.periode(1, "2024-01-01", "2024-12-31", "F", "T");
    t.ouvrir();
    t.qr().Insert();
    t.champ("PER_CALC", QStringLiteral("M"));
    t.champ("EX_DEFAULT", QStringLiteral("T"));
    Exercices::periode(2, "2026-01-01", "2026-12-31");
    const QString avant = t.etat();
    const QString defautAvant = ParamEnt->ExerciceDefaut();
    EXPECT_ANY_THROW(t.md->Enregistrer());
    EXPECT_EQ(t.etat(), avant);
    EXPECT_TRUE(t.qr().UpdatesPending());
    EXPECT_TRUE(t.md->QrExeDefault->UpdatesPending());
    EXPECT_EQ(ParamEnt->ExerciceDefaut(), defautAvant);

    // Once the other row is gone, the same pending save goes through whole.
    ExecuterSql("DELETE FROM EXERCICES WHERE ID = 2");
    MessageSeam::clear();
    t.md->Enregistrer();
    EXPECT_EQ(ValeurSql("SELECT LIST(ID) FROM EXERCICES WHERE EX_DEFAULT = 'T'").toString(), "2");
    EXPECT_EQ(ValeurSql("SELECT PER_CALC FROM EXERCICES WHERE ID = 2").toString(), "M");
    EXPECT_EQ(ParamEnt->ExerciceDefaut(), "2");
}

TEST(TMdExercice, UnsettingTheDefaultPeriodLeavesTheCompanyWithout) {
    Exercices t;
    t.periode(1, "2024-01-01", "2024-12-31", "F", "T");
    ParamEnt->SetExerciceDefaut(QStringLiteral("1"));
    t.ouvrir();
    t.modifier(1);
    t.champ("EX_DEFAULT", QStringLiteral("F"));
    t.md->Enregistrer();
    EXPECT_TRUE(ParamEnt->ExerciceDefaut().isEmpty());
}

TEST(TMdExercice, CancelDropsThePeriodAndTheOtherDefaultFlag) {
    Exercices t;
    t.periode(1, "2024-01-01", "2024-12-31", "F", "T");
    const QString avant = t.etat();
    t.ouvrir();
    t.qr().Insert();
    t.champ("EX_DEFAULT", QStringLiteral("T"));
    // The save is refused after nothing: no calculation period.
    EXPECT_THROW(t.md->Enregistrer(), EAbort);
    t.md->AnnulerSaisie();
    EXPECT_FALSE(t.qr().UpdatesPending());
    EXPECT_FALSE(t.md->QrExeDefault->UpdatesPending());
    EXPECT_EQ(t.qr().RecordCount(), 1);
    EXPECT_EQ(t.etat(), avant);
}

TEST(TMdExercice, WindowClosesOnlyWhileAPeriodIsOpen) {
    Exercices t;
    t.periode(1, "2024-01-01", "2024-12-31", "T");
    EXPECT_FALSE(t.ouvrir().PeutFermer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Vous devez saisir un exercice avant de fermer cette page, <B>fermeture de la page "
                          "impossible</B>"});
    t.periode(2, "2025-01-01", "2025-12-31");
    MessageSeam::clear();
    EXPECT_TRUE(t.md->PeutFermer());
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

} // namespace
