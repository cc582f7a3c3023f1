#pragma once
#include "common/core/MBaseFactDev.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// What the fixture writes, each field at a usual value unless told.
struct FactureTest {
    QString client = QStringLiteral("CL001");
    QDate date = QDate(2024, 3, 1);
    bool valide = true, reglee = false, annulee = false;
    QDate reglement = {};
    QString paiement = QStringLiteral("CHQ");
    QString entite = QStringLiteral("Atelier Lune");
    QString intervenant = {};
    QString typeRemise = QStringLiteral("A");
    double remise = 0, montant = 100;
};

struct LigneTest {
    QString article = QStringLiteral("MENAGE");
    double qte = 1, pu = 20;
    bool sp = true;
    QString typeFact = QStringLiteral("D");
    QString typeRemise = QStringLiteral("A");
    double remise = 0;
    QString nature = QStringLiteral("120");
};

struct InterventionTest {
    QString intervenant = QStringLiteral("IN00001");
    double duree = 1;
    QDate date = QDate(2024, 3, 1);
    QDate debut = {};
    int unite = 0;
    QString mensuel = QStringLiteral("F");
    QString client = QStringLiteral("CL001");
};

// A personal-services business on 15 March 2024 at 09:30:05 (the settings of EcrireParametresValides,
// fiscal year 2024): the interveners IN00001 "Marie Durand" and IN00002 "Paul Martin"; the
// articles MENAGE (hours), JARDIN (days), FORFAIT (flat rate of 1.5 hours), GARDE (nature 270)
// and LIBRE (no nature); the clients CL001 "Dupont" and CL002 "Martin" with their addresses.
struct ServicesPersonne {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 15), QTime(9, 30, 5), Qt::UTC)};
    ScopedMember<QDate> debutExercice{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> finExercice{WDtFinEx, QDate(2024, 12, 31)};

    explicit ServicesPersonne(const std::function<void()>& reglages = {}) {
        EcrireParametresValides();
        ExecuterSql(
            "INSERT INTO INTERVENANT (INT_CODE, INT_PRENOM, INT_NOM) VALUES ('IN00001', 'Marie', 'Durand')");
        ExecuterSql(
            "INSERT INTO INTERVENANT (INT_CODE, INT_PRENOM, INT_NOM) VALUES ('IN00002', 'Paul', 'Martin')");
        struct Article {
            const char *code, *libelle;
            int unite;
            double forfait;
            const char* nature;
        };
        for (const Article& a :
             {Article{"MENAGE", "Ménage", 0, 0, "120"}, Article{"JARDIN", "Jardinage", 1, 0, "140"},
              Article{"FORFAIT", "Repassage au forfait", 2, 1.5, "120"},
              Article{"GARDE", "Garde d'enfant", 0, 0, "270"},
              Article{"LIBRE", "Sans nature", 0, 0, nullptr}})
            ExecuterSql(
                "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, UNIT_J_H, NB_HEURES_FORFAIT, "
                "SAP_CODE_NATURE, SERV_PERS, ACTIF) VALUES (:C, :L, 'Services', :U, :F, :N, 'T', 'T')",
                {{"C", QString::fromLatin1(a.code)},
                 {"L", QString::fromUtf8(a.libelle)},
                 {"U", a.unite},
                 {"F", a.forfait},
                 {"N", a.nature ? QVariant(QString::fromLatin1(a.nature)) : QVariant()}});
        for (const char* c : {"CL001", "CL002"}) {
            const bool premier = QByteArray(c) == "CL001";
            ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, ACTIF, CLI_ADR_F, "
                        "CLI_ADR_FACT) "
                        "VALUES (:C, :R, 'PP', 2, 'T', 0, 0)",
                        {{"C", QString::fromLatin1(c)},
                         {"R", premier ? QStringLiteral("Dupont") : QStringLiteral("Martin")}});
            ExecuterSql(
                "INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES (:C, :A, :P, "
                "'LYON')",
                {{"C", QString::fromLatin1(c)},
                 {"A", premier ? QStringLiteral("12 avenue des Tilleuls") : QStringLiteral("4 rue Neuve")},
                 {"P", QStringLiteral("69003")}});
        }
        if (reglages)
            reglages();
        CreerObjetsParametres();
        MessageSeam::clear();
    }

    using Facture = FactureTest;
    static void facture(const QString& num, const Facture& f = {}) {
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, CLI_CODE, CLI_RAISOC, DF_VALIDE, DF_REGLEE, "
            "DF_ANNULEE, DF_DATE_REGLEE, DF_TYPE_PAIEMENT, ENTITE_RAISOC, INT_CODE, DF_TYPE_REMISE, "
            "DF_REMISE, "
            "DF_MONTANT, ID_EXERCICE, DF_DEBOURS) VALUES (:N, 'FA', :D, :C, :R, :V, :G, :A, :DR, :P, :E, :I, "
            ":TR, :RM, :M, 1, 'F')",
            {{"N", num},
             {"D", QDateTime(f.date, QTime(0, 0))},
             {"C", f.client},
             {"R", f.client == QLatin1String("CL001") ? QStringLiteral("Dupont") : QStringLiteral("Martin")},
             {"V", f.valide ? QStringLiteral("T") : QStringLiteral("F")},
             {"G", f.reglee ? QStringLiteral("T") : QStringLiteral("F")},
             {"A", f.annulee ? QStringLiteral("T") : QStringLiteral("F")},
             {"DR", f.reglement.isValid() ? QVariant(QDateTime(f.reglement, QTime(0, 0))) : QVariant()},
             {"P", f.paiement},
             {"E", f.entite},
             {"I", f.intervenant.isEmpty() ? QVariant() : QVariant(f.intervenant)},
             {"TR", f.typeRemise},
             {"RM", f.remise},
             {"M", f.montant}});
    }

    using Ligne = LigneTest;
    // A line of the invoice; its total is its quantity by its price.
    static void ligne(const QString& num, int lig, const Ligne& l = {}) {
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION_TXT, "
            "ART_QTE, "
            "ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, SERV_PERS, SP_TYPE_FACT, CODE_NATURE, TYPE_ART) "
            "VALUES (:N, 'FA', :L, :L, :A, :T, :Q, :P, :M, :TR, :R, :S, :F, :NA, 'Services')",
            {{"N", num},
             {"L", lig},
             {"A", l.article},
             {"T", l.article + QStringLiteral(" ligne ") + QString::number(lig)},
             {"Q", l.qte},
             {"P", l.pu},
             {"M", l.qte * l.pu},
             {"TR", l.typeRemise},
             {"R", l.remise},
             {"S", l.sp ? QStringLiteral("T") : QStringLiteral("F")},
             {"F", l.typeFact},
             {"NA", l.nature.isEmpty() ? QVariant() : QVariant(l.nature)}});
    }

    using Intervention = InterventionTest;
    static void intervention(const QString& num, int lig, const QString& article,
                             const Intervention& i = {}) {
        ExecuterSql(
            "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, CLI_CODE, DATE_PRESTA, "
            "DATE_PRESTA_DEBUT, UNIT_J_H, INT_DUREE, SP_FACTURATION_MENS) VALUES (:N, 'FA', :L, :A, :I, :C, "
            ":D, :DD, :U, :DU, :M)",
            {{"N", num},
             {"L", lig},
             {"A", article},
             {"I", i.intervenant},
             {"C", i.client},
             {"D", QDateTime(i.date, QTime(0, 0))},
             {"DD", i.debut.isValid() ? QVariant(QDateTime(i.debut, QTime(0, 0))) : QVariant()},
             {"U", i.unite},
             {"DU", i.duree},
             {"M", i.mensuel}});
    }

    // A receipt of the document (type "FA" unless told) on that day.
    static void recette(const QString& num, const QString& client, const QDate& jour, double montant,
                        const QString& paiement = QStringLiteral("CHQ"),
                        const QString& type = QStringLiteral("FA")) {
        static int id = 0;
        ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_CLI_CODE, RC_DATE, "
                    "RC_MONTANT, "
                    "RC_PAIEMENT) VALUES (1, :ID, 1, :N, :T, :C, :D, :M, :P)",
                    {{"ID", ++id},
                     {"N", num},
                     {"T", type},
                     {"C", client},
                     {"D", QDateTime(jour, QTime(10, 0))},
                     {"M", montant},
                     {"P", paiement}});
    }

    // An immediate-advance payment request of the invoice, of that status, transferred that day.
    static void demandeUrssaf(const QString& num, const QString& client, const QDate& virement,
                              int statut = 50) {
        static int id = 0;
        ExecuterSql("INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, STATUTDEMANDE, "
                    "DATEVIREMENT) VALUES (:ID, 1, :C, :N, :S, :D)",
                    {{"ID", ++id},
                     {"C", client},
                     {"N", num},
                     {"S", statut},
                     {"D", QDateTime(virement, QTime(0, 0))}});
    }

    static QByteArray contenu(const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
