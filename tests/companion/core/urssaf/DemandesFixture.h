#pragma once
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/RequeteFiltree.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "platform/os/SecretStore.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/net/PairUrssaf.h"

#include <QDate>
#include <QList>
#include <QString>

// A personal-services business on a real database, on Monday 15 April 2024, its URSSAF web
// client pointed at the test peer with the user's credentials the peer knows (SIREN 732829320):
// C000001 "DUPONT Marie", registered (ID-1) with an activated account since 10 January, known
// to the peer; C000002 "MARTIN Paul", registered, activated; C000003 "LEROY Anne", never
// registered. Invoices are made with their personal-services lines and interventions.
struct BaseDemandesPaiement {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 4, 15), QTime(9, 30), Qt::UTC)};
    PairUrssaf pair;

    BaseDemandesPaiement() {
        pair.Installer(2);
        EcrireParametresValides();
        ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = :I, CLIENT_SECRET = :S",
                    {{"I", PairUrssaf::kClientId}, {"S", SecretStore::seal(PairUrssaf::kSecret)}});
        ExecuterSql("DELETE FROM EXERCICES");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                    "(1, '2024-01-01', '2024-12-31', 'F', 'T')");
        Client("C000001", "DUPONT Marie", "ID-1");
        Client("C000002", "MARTIN Paul", "ID-2");
        Client("C000003", "LEROY Anne", "");
        pair.AjouterClient(QStringLiteral("ID-1"), QStringLiteral("OK"), QStringLiteral("PARTICULIER_ACTIF"),
                           QStringLiteral("10/01/2024 09:30:00"));
        pair.AjouterClient(QStringLiteral("ID-2"), QStringLiteral("OK"), QStringLiteral("PARTICULIER_ACTIF"),
                           QStringLiteral("10/01/2024 09:30:00"));
        MessageSeam::clear();
    }

    static void Client(const char* code, const char* raisoc, const char* id) {
        const QString r = QString::fromUtf8(raisoc);
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, CIVILITE, ACTIF) VALUES (:C, :R, 2, 'T')",
                    {{"C", QLatin1String(code)}, {"R", r}});
        ExecuterSql(
            "INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES (:C, '4 rue Haute', '44000', "
            "'NANTES')",
            {{"C", QLatin1String(code)}});
        ExecuterSql(
            "INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, CIVILITE, NOMNAISSANCE, NOMUSAGE, PRENOMS, "
            "DATENAISSANCE, STATUT_DP, DATE_DP, ACTIF) VALUES (:C, :I, 2, :N, :N, :P, '1970-03-15', :E, "
            "'2024-01-10 09:30:00', 'T')",
            {{"C", QLatin1String(code)},
             {"I", QLatin1String(id)},
             {"N", r.section(QLatin1Char(' '), 0, 0)},
             {"P", r.section(QLatin1Char(' '), 1)},
             {"E", *id ? QVariant(QStringLiteral("OK")) : QVariant()}});
    }

    // One service line: its quantity, unit price, unit and amount, with its interventions
    // (start, end, duration).
    struct Intervention {
        QDate debut, fin;
        double duree;
    };
    struct Ligne {
        double quantite, prix;
        const char* unite = "HR";
        QList<Intervention> interventions = {};
        double montant = -1; // -1: quantity × price
        const char* activite = "100A001";
        const char* art = "AIDE";
    };
    // An invoice of the client, not paid, with its lines and interventions.
    static void Facture(const char* num, const char* client, const QDate& date, const QList<Ligne>& lignes,
                        const char* reglee = "F", const char* annulee = "F", const char* type = "FA") {
        double total = 0;
        for (const Ligne& l : lignes)
            total += l.montant >= 0 ? l.montant : l.quantite * l.prix;
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_REF, DF_REGLEE, DF_ANNULEE, "
            "DF_VALIDE, DF_TYPE_REMISE, DF_REMISE, REM_FID, DF_MONTANT) VALUES (:N, :T, :C, :D, 'Aide du "
            "mois', :R, :A, 'T', 'A', 0, 'F', :M)",
            {{"N", QLatin1String(num)},
             {"T", QLatin1String(type)},
             {"C", QLatin1String(client)},
             {"D", QDateTime(date, QTime(0, 0))},
             {"R", QLatin1String(reglee)},
             {"A", QLatin1String(annulee)},
             {"M", total}});
        int lig = 0;
        for (const Ligne& l : lignes) {
            ++lig;
            ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_LIBCOURT, ART_QTE, "
                        "ART_PU, DF_MNT_LIG, "
                        "DF_REMISE, DF_TYPE_REMISE, UNITE, CODE_NATURE, CODE_ACTIVITE, DF_NB_LIG, SERV_PERS) "
                        "VALUES (:N, :T, "
                        ":L, :ART, 'Aide à domicile', :Q, :P, :M, 0, 'A', :U, '10', :ACT, :L, 'T')",
                        {{"N", QLatin1String(num)},
                         {"T", QLatin1String(type)},
                         {"L", lig},
                         {"ART", QLatin1String(l.art)},
                         {"Q", l.quantite},
                         {"P", l.prix},
                         {"M", l.montant >= 0 ? l.montant : l.quantite * l.prix},
                         {"U", QLatin1String(l.unite)},
                         {"ACT", QLatin1String(l.activite)}});
            for (const Intervention& i : l.interventions)
                ExecuterSql(
                    "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, ART_CODE, DF_LIG, INT_CODE, CLI_CODE, "
                    "DATE_PRESTA, DATE_PRESTA_DEBUT, UNIT_J_H, INT_DUREE, SP_FACTURATION_MENS) VALUES (:N, "
                    ":T, :ART, :L, 'IN001', :C, :F, :D, 0, :DUREE, 'F')",
                    {{"N", QLatin1String(num)},
                     {"T", QLatin1String(type)},
                     {"ART", QLatin1String(l.art)},
                     {"L", lig},
                     {"C", QLatin1String(client)},
                     {"F", QDateTime(i.fin, QTime(0, 0))},
                     {"D", QDateTime(i.debut, QTime(0, 0))},
                     {"DUREE", i.duree}});
        }
    }
    // An invoice of March 2024 of two lines: 2 hours at 22.50 (4 March) and 3 hours for 10.00
    // (5 to 28 March).
    static void FactureMars(const char* num, const char* client = "C000001") {
        Facture(num, client, QDate(2024, 3, 31),
                {{2, 22.5, "HR", {{QDate(2024, 3, 4), QDate(2024, 3, 4), 2}}},
                 {3, 10.0 / 3, "HR", {{QDate(2024, 3, 5), QDate(2024, 3, 28), 3}}, 10}});
    }

    // A stored request row.
    static void Ligne_(int id, int ordre, const char* num, int statut, const char* client = "C000001",
                       const char* idDemande = "") {
        ExecuterSql(
            "INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, IDCLIENT, NUMFACTURECLIENT, "
            "IDTIERSFACTURATION, DATENAISSANCECLIENT, DATEFACTURE, DATEDEBUTEMPLOI, DATEFINEMPLOI, "
            "MNTFACTURETTC, MNTFACTUREHT, MNTACOMPTE, STATUTDEMANDE, LIBSTATUTDEMANDE, IDDEMANDEPAIEMENT, "
            "NOMNAISSANCE, PRENOMS) VALUES (:ID, :O, :C, (SELECT ID_CLIENT_URSSAF FROM CLI_SAP WHERE "
            "CLI_CODE = :C), :N, 'Brevalis', '1970-03-15', '2024-03-31', '2024-03-04', '2024-03-28', 55, "
            "55, 0, :S, :L, :IDD, 'DUPONT', 'Marie')",
            {{"ID", id},
             {"O", ordre},
             {"C", QLatin1String(client)},
             {"N", QLatin1String(num)},
             {"S", statut},
             {"L", statut == 1 ? QStringLiteral("Création") : QStringLiteral("Intégrée")},
             {"IDD", QLatin1String(idDemande)}});
        ExecuterSql(
            "INSERT INTO SAP_DDE_PAIEMENT_DETAIL_2 (ID, ORDER_ID, ORDER_ID_DETAIL, CODE_ACTIVITE, QUANTITE, "
            "UNITE, MNTUNITAIRETTC, MNTPRESTATIONTTC, MNTPRESTATIONHT, MNTPRESTATIONTVA) VALUES (:ID, :O, "
            "1, '100A00', 1, 'HR', 55, 55, 55, 0)",
            {{"ID", id}, {"O", ordre}});
    }

    // The request's rows: "ORDER_ID:invoice/status" in order.
    static QString Lignes(int id) {
        return ValeurSql("SELECT LIST(ORDER_ID || ':' || NUMFACTURECLIENT || '/' || STATUTDEMANDE, ' ') FROM "
                         "(SELECT * "
                         "FROM SAP_DDE_PAIEMENT WHERE ID = :ID ORDER BY ORDER_ID)",
                         {{"ID", id}})
            .toString();
    }
    static int Compter(const char* sql) { return ValeurSql(QLatin1String(sql)).toInt(); }
};
