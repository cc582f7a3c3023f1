#pragma once
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/Field.h"
#include "contracts/core/FacturationContrat.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& texte, std::ostream* os) {
    *os << '"' << texte.toStdString() << '"';
}

// A contract line: unit price and quantity.
struct LigneContrat {
    double pu;
    double qte;
};

// Contracts of the client CL001 (head office in Lyon, billing address in Paris) on a real
// database holding valid settings (invoices "FA-AAAA-", deposits "AC-", contracts "CO-"), fiscal
// year 1, on 10 January 2025; the dialogs answer the date and the numbers the test sets.
struct Contrats {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2025, 1, 10), QTime(9, 30), Qt::UTC)};
    std::optional<QDate> dateFacture = QDate(2025, 1, 15);
    QStringList saisis; // the numbers typed, in order; none left: cancelled
    bool validerBrouillon = false;
    QStringList questions;

    explicit Contrats(const std::function<void()>& reglages = {}) {
        EcrireParametresValides();
        if (reglages)
            reglages();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ADR_F, CLI_ADR_FACT, ACTIF, "
                    "DF_TYPE_PAIEMENT) VALUES ('CL001', 'SARL', 'Dupont et Fils', 1, 1, 'T', 'CHQ')");
        ExecuterSql("INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS) VALUES ('CL001', "
                    "'12 rue Haute', '69001', 'LYON', 'FRANCE')");
        ExecuterSql("INSERT INTO CLI_ADR_FACT (CLI_CODE, CLI_ADR1_FACT, CLI_CP_FACT, CLI_VILLE_FACT, "
                    "CLI_PAYS_FACT) VALUES ('CL001', '3 quai Bas', '75004', 'PARIS', 'FRANCE')");
        ExecuterSql("UPDATE OR INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE, JOURS, FIN_MOIS, CHOIX) VALUES ('CHQ', "
                    "'Chèque', 10, 'F', 4) MATCHING (CODE)");
        MessageSeam::clear();
    }

    DialoguesFacturation dialogues() {
        DialoguesFacturation d;
        d.ConfirmerValidation = [this](const QString& texte, const QString& question) {
            questions << texte + QLatin1Char('|') + question;
            return validerBrouillon;
        };
        d.SelectDateFact = [this](const QString&) { return dateFacture; };
        d.SaisieNumFact = [this](const QString&) { return saisis.isEmpty() ? QString() : saisis.takeFirst(); };
        return d;
    }
    ResultatFacturation facturer(const QString& num, OrigineFacturation o = OrigineFacturation::EditeurFacturer,
                                 const std::optional<QDate>& annonce = {}) {
        return FacturerEcheanceContrat(num, o, dialogues(), annonce);
    }

    // A contract of the client, validated unless said, its lines' total computed by the database.
    static void contrat(const QString& num, const char* periode, const char* facturation, const QDate& debut,
                        std::vector<LigneContrat> lignes = {LigneContrat{100, 1}}, const QDate& fin = {}, const char* valide = "T",
                        const char* clos = "F") {
        ExecuterSql("INSERT INTO CONTRATS (DF_NUM_CO, DF_REF, DF_DATE, CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, "
                    "CLI_ADR1, CLI_CP, CLI_VILLE, CLI_ADR_FACT, CLI_ADR1_FACT, CLI_CP_FACT, CLI_VILLE_FACT, "
                    "ENTITE_RAISOC, DF_TYPE_PAIEMENT, DF_REMISE, MNT_REMISE, DF_TYPE_REMISE, TVA_NON_APPLIC, "
                    "DF_VALIDE, DF_CLOS, DF_COM, PERIODICITE_CONTRAT, PERIODICITE_FACTURATION, DATE_DEBUT_CONTRAT, "
                    "DATE_FIN_CONTRAT, DF_MONTANT) VALUES (:N, 'Entretien', :D, 'CL001', 'Dupont et Fils', 'SARL', "
                    "0, '12 rue Haute', '69001', 'LYON', 1, '3 quai Bas', '75004', 'PARIS', 'Atelier Lune', 'CHQ', "
                    "0, 0, 'A', 'T', :V, :C, 'Abonnement', :P, :F, :D, :FIN, 0)",
                    {{"N", num},
                     {"D", QDateTime(debut, QTime(0, 0))},
                     {"V", QString::fromLatin1(valide)},
                     {"C", QString::fromLatin1(clos)},
                     {"P", QString::fromLatin1(periode)},
                     {"F", QString::fromLatin1(facturation)},
                     {"FIN", fin.isValid() ? QVariant(QDateTime(fin, QTime(0, 0))) : QVariant()}});
        int rang = 0;
        for (const LigneContrat& l : lignes) {
            ++rang;
            ExecuterSql("INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, DF_NB_LIG, ART_QTE, ART_PU, DF_MNT_LIG, "
                        "DF_TYPE_TVA, DF_REMISE, DF_TYPE_REMISE, TYPE_ART, ART_DESIGNATION, ART_DESIGNATION_TXT) "
                        "VALUES (:N, :L, :L, :Q, :P, :M, '0', 0, 'A', 'Services', 'Visite', 'Visite')",
                        {{"N", num}, {"L", rang}, {"Q", l.qte}, {"P", l.pu}, {"M", l.pu * l.qte}});
        }
        ExecuterSql("EXECUTE PROCEDURE MAJ_MONTANT_CONTRAT");
    }

    static int nombre(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> p = {}) {
        return ValeurSql(sql, p).toInt();
    }
    // The deposits of an invoice as "date montant", by date.
    static QStringList acomptes(const QString& facture) {
        QStringList r;
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT DF_DATE_ACT, DF_MONTANT FROM FACTACT WHERE DF_FACT_ASS = :F ORDER BY "
                                "DF_DATE_ACT, DF_NUM"));
        q.ParamByName(QStringLiteral("F")).SetAsString(facture);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) +
                     QLatin1Char(' ') + QString::number(q.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat(), 'f', 2);
        return r;
    }
    // Rows of the tables an invoicing writes, to show that a refused one wrote nothing.
    static QString ecrit() {
        return ContenuTables({"FACTDEV", "LIGNE_DF", "FACTOPT", "INTERVENTIONS", "FACTACT", "CONTRATS_FACTURE"});
    }
};
