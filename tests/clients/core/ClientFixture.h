#pragma once
#include "clients/core/MClient.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The card as the checks see it: the title chosen on the personal-services page and where each
// refusal took the user.
struct CarteTest : ICarteClient {
    int civiliteSAP = -1;
    QStringList places; // "page/control" of each call
    QList<bool> communeActive;
    void MontrerControle(const QString& page, const QString& controle) override {
        places << page + QLatin1Char('/') + controle;
    }
    int CiviliteSAP() const override { return civiliteSAP; }
    void ActiverCommuneNaissance(bool actif) override { communeActive << actif; }
};

// The client module on a real database holding valid settings (client codes "CL" + 3 digits from
// 1), with the card stub plugged in.
struct Clients {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::unique_ptr<TMdClient> md;
    CarteTest carte;

    Clients() {
        EcrireParametresValides();
        CreerObjetsParametres();
        md = std::make_unique<TMdClient>();
        md->Carte = &carte;
        md->TblClient->Open();
    }

    TDataSet& client() const { return *md->TblClient; }
    static void champ(TDataSet& ds, const char* nom, const QVariant& valeur) {
        ds.FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
    }
    static QString texte(const TDataSet& ds, const char* nom) {
        return ds.FieldByName(QString::fromLatin1(nom)).AsString();
    }

    // A new client typed as the card would: a company "raisoc" with its head office in Lyon and a
    // fixed number; every satellite open and inserted. Nothing posted.
    void nouveau(const QString& raisoc = QStringLiteral("Dupont et Fils")) {
        client().Insert();
        md->OuvrirSatellites();
        md->CompleterSatellites();
        champ(client(), "COD_CIV", QStringLiteral("SARL"));
        champ(client(), "CLI_RAISOC", raisoc);
        champ(*md->TblCliAdrSiege, "CLI_ADR1", QStringLiteral("12 rue Mercière"));
        champ(*md->TblCliAdrSiege, "CLI_CP", QStringLiteral("69001"));
        champ(*md->TblCliAdrSiege, "CLI_VILLE", QStringLiteral("LYON"));
        champ(*md->TblCliTel, "CLI_PREF_TEL", QStringLiteral("+33"));
    }

    // An existing client written straight into the tables (head office in Lyon).
    static void stocke(const QString& code, const QString& raisoc, const QString& tel = QString()) {
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ADR_F, CLI_ADR_FACT, ACTIF) "
                    "VALUES (:C, 'SARL', :R, 0, 0, 'T')",
                    {{"C", code}, {"R", raisoc}});
        ExecuterSql(
            "INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, ADR_INCONNUE, ADR_FORCEE) "
            "VALUES (:C, '1 place Bellecour', '69002', 'LYON', 'F', 'F')",
            {{"C", code}});
        ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, ADR_INCONNUE, ADR_FORCEE) VALUES (:C, 'F', 'F')",
                    {{"C", code}});
        ExecuterSql("INSERT INTO CLI_ADR_FACT (CLI_CODE, ADR_INCONNUE, ADR_FORCEE) VALUES (:C, 'F', 'F')",
                    {{"C", code}});
        ExecuterSql("INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE) VALUES (:C, '+33', :T)",
                    {{"C", code}, {"T", tel}});
    }

    // Every row of the client tables.
    static QString tables() {
        return ContenuTables({QStringLiteral("CLIENT"), QStringLiteral("CLI_ADR_SIEGE"),
                              QStringLiteral("CLI_ADR"), QStringLiteral("CLI_ADR_FACT"),
                              QStringLiteral("CLI_TEL"), QStringLiteral("CONTACT_CLIENT"),
                              QStringLiteral("CLI_SAP"), QStringLiteral("CLI_NOTES")});
    }
};
