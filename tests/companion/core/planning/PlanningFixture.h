#pragma once
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/RequeteFiltree.h"
#include "companion/core/planning/FacturationPlanning.h"
#include "platform/data/DbValues.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QUuid>

// A personal-services business on a real database, on Friday 15 March 2024 at 9:30: the valid
// settings (invoices numbered "FA-AAAA-"), the open year 2024 and the closed 2023, two clients
// (CL001 "Martin Anne", paid by a mode due at the end of the month plus 10 days; CL002 "Bernard
// Paul"), the worker IN001 "Julie - Morel", an hourly service AIDE and a flat-rate one MENAGE.
struct PlanningBase {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 15), QTime(9, 30), Qt::UTC)};
    DialoguesFacturationPlanning dialogues;
    QString numeroSaisi;

    explicit PlanningBase(const char* facturationMens = "F", const char* description = "T") {
        EcrireParametresValides();
        ExecuterSql("UPDATE SERV_PERS SET SP_FACTURATION_MENS = :M, SP_DESCRIPTION_SAP = :D",
                    {{"M", QLatin1String(facturationMens)}, {"D", QLatin1String(description)}});
        CreerObjetsParametres();
        ExecuterSql("DELETE FROM EXERCICES");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                    "(1, '2024-01-01', '2024-12-31', 'F', 'T')");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                    "(2, '2023-01-01', '2023-12-31', 'T', 'F')");
        ExecuterSql("INSERT INTO TYPE_PAIEMENT (CODE, PAIEMENT, FIN_MOIS, JOURS, CHOIX) VALUES "
                    "('FM10', 'Fin de mois 10 j', 'T', 10, 4)");
        client("CL001", "Martin Anne", "FM10");
        client("CL002", "Bernard Paul", "");
        ExecuterSql(
            "INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM) VALUES ('IN001', 'Morel', 'Julie')");
        article("AIDE", "Aide à domicile", 0);
        article("MENAGE", "Ménage forfait", 2);
        dialogues.SaisieNumFact = [this](const QString&) { return numeroSaisi; };
        MessageSeam::clear();
    }

    static void client(const char* code, const char* nom, const char* mode) {
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, DF_TYPE_PAIEMENT, ACTIF, "
                    "CLI_ADR_F, "
                    "CLI_ADR_FACT) VALUES (:C, 'PP', :N, 2, :M, 'T', 0, 0)",
                    {{"C", QLatin1String(code)}, {"N", QString::fromUtf8(nom)}, {"M", QLatin1String(mode)}});
        ExecuterSql("INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS) VALUES "
                    "(:C, '4 rue Haute', '69001', 'LYON', 'FRANCE')",
                    {{"C", QLatin1String(code)}});
    }
    static void article(const char* code, const char* libelle, int unite) {
        ExecuterSql(
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, UNIT_J_H, INT_CODE, ACTIF, "
            "SERV_PERS, SAP_CODE_NATURE, SAP_CODE_ACTIVITE, SP_DESCRIPTION_SAP, TYPE_ART) VALUES "
            "(:C, :L, :L, :U, 'IN001', 'T', 'T', '10', 'ENT', 'T', 'Services')",
            {{"C", QLatin1String(code)}, {"L", QString::fromUtf8(libelle)}, {"U", unite}});
    }

    // An appointment of the planning; its key.
    static QString rendezVous(const char* client, const char* article, const QDateTime& debut, int minutes,
                              double tarif, const QString& regle = {}) {
        const QString cle = QUuid::createUuid().toString();
        ExecuterSql(
            "INSERT INTO PLANNING (KEY_FIELD, STARTTIME, ENDTIME, ART_CODE, ART_TARIF, INT_CODE, CLI_CODE, "
            "SUBJECT, RECURRENCY, COLOR) VALUES (:K, :S, :E, :A, :T, 'IN001', :C, 'AIDE', :R, 16777215)",
            {{"K", cle},
             {"S", debut},
             {"E", debut.addSecs(minutes * 60)},
             {"A", QLatin1String(article)},
             {"T", tarif},
             {"C", QLatin1String(client)},
             {"R", regle.isEmpty() ? QVariant() : QVariant(regle)}});
        return cle;
    }
    static RendezVous lire(const QString& cle) {
        RendezVous r;
        const QVariantMap p{{QStringLiteral("K"), cle}};
        const auto v = [&](const char* col) {
            return ValeurParametree(
                QStringLiteral("SELECT %1 FROM PLANNING WHERE KEY_FIELD = :K").arg(QLatin1String(col)), p);
        };
        r.cle = cle;
        r.debut = ToWallClock(v("STARTTIME"));
        r.fin = ToWallClock(v("ENDTIME"));
        r.article = v("ART_CODE").toString();
        r.intervenant = v("INT_CODE").toString();
        r.client = v("CLI_CODE").toString();
        r.sujet = v("SUBJECT").toString();
        r.recurrence = v("RECURRENCY").toString();
        r.tarif = v("ART_TARIF").toDouble();
        return r;
    }
    static QDateTime le(int jour, int mois, int heure, int minute = 0) {
        return QDateTime(QDate(2024, mois, jour), QTime(heure, minute), Qt::UTC);
    }
    static int compter(const char* sql) { return ValeurParametree(QString::fromLatin1(sql), {}).toInt(); }
    static QVariant valeur(const char* sql, const QVariantMap& p = {}) {
        return ValeurParametree(QString::fromLatin1(sql), p);
    }
    static PeriodeFacturation mars() { return {QDate(2024, 3, 1), QDate(2024, 3, 31)}; }
};
