// The editor's rules without its window: the set-up tables, the line actions, the chosen client
// and the save's checks, questions and new client, on a real database.
#include "DocumentsFixture.h"

#include "sales/core/EditeurDocument.h"
#include "sales/core/EnregistrementDocument.h"
#include "support/DbPeer.h"
#include "support/MessageSeamHelpers.h"

using namespace EditeurDocument;

namespace {

int nombre(const QString& sql) {
    return ValeurSql(sql).toInt();
}

// Three lines, the second and third of personal services with one intervention each.
void troisLignes(Documents& f) {
    f.nouveau();
    f.ligne(10, 1);
    f.ligne(20, 1);
    f.ligne(30, 1);
    TClientDataSet& iv = f.md->CdsInterventions();
    for (int lig : {2, 3}) {
        iv.Append();
        Documents::champ(iv, "DF_NUM", kNumTemporaire);
        Documents::champ(iv, "DF_TYPE", QStringLiteral("FA"));
        Documents::champ(iv, "DF_LIG", lig);
        Documents::champ(iv, "INT_CODE", QStringLiteral("IN0000%1").arg(lig));
        iv.Post();
    }
}

// The lines as (rank, DF_LIG, price) in display order, and each intervention's (worker, line).
void aller(Documents& f, int rang) {
    ASSERT_TRUE(f.md->CdsLigFactAff().Locate("DF_NB_LIG", rang));
}

} // namespace

TEST(EditeurMiseEnPage, ColumnWidthsFollowTheActivityAndUnknownCodesKeepTheDesign) {
    const struct {
        int activite;
        LargeursColonnes largeurs;
    } cas[] = {
        {0, {130, 250, 0, 86, 40, 80, 80, 100, 64, 100}},  {67, {130, 250, 0, 86, 40, 80, 80, 100, 64, 100}},
        {21, {130, 216, 64, 86, 40, 70, 70, 90, 64, 100}}, {8, {100, 332, 64, 86, 40, 78, 79, 96, 64, 90}},
        {-1, {100, 332, 64, 86, 40, 78, 79, 96, 64, 90}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(LargeursActivite(c.activite), c.largeurs) << c.activite;
}

TEST(EditeurMiseEnPage, OptionsCaptionByCarriageFileFeesAndTouristTax) {
    const struct {
        bool port, dossier, taxe;
        const char* libelle;
    } cas[] = {
        {true, true, true, "Port/Dossier/Taxe séjour"},
        {false, true, true, "Dossier/Taxe séjour"},
        {false, false, true, "Taxe de séjour"},
        {true, false, true, "Port/Taxe séjour"},
        {true, true, false, "Port/Dossier"},
        {true, false, false, "Port"},
        {false, true, false, "Dossier"},
        {false, false, false, "Port/Dossier"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(LibelleOptions(c.port, c.dossier, c.taxe), QString::fromUtf8(c.libelle));
}

TEST(EditeurMiseEnPage, LineActionsByPositionAndMode) {
    const struct {
        int nombre, rang;
        bool consultation;
        ActionsLignes attendu;
    } cas[] = {
        {0, 0, false, {true, false, false, false, false}}, {1, 1, false, {true, true, true, false, false}},
        {3, 1, false, {true, true, true, false, true}},    {3, 2, false, {true, true, true, true, true}},
        {3, 3, false, {true, true, true, true, false}},    {3, 2, true, {false, false, false, false, false}},
    };
    for (const auto& c : cas) {
        const ActionsLignes a = EtatActionsLignes(c.nombre, c.rang, c.consultation);
        EXPECT_EQ((std::array{a.creer, a.modifier, a.supprimer, a.monter, a.descendre}),
                  (std::array{c.attendu.creer, c.attendu.modifier, c.attendu.supprimer, c.attendu.monter,
                              c.attendu.descendre}))
            << c.nombre << " " << c.rang << " " << c.consultation;
    }
}

TEST(EditeurMiseEnPage, StateTextsOfPaymentAndCancellation) {
    const QDate d(2024, 3, 5);
    EXPECT_EQ(LibelleReglement({"AV", true, d, "CHQ", {"RB-1", "RB-2"}, 0}),
              QString::fromUtf8("Avoir remboursé le 05/03/2024 - Déduction sur : RB-1-RB-2"));
    EXPECT_EQ(LibelleReglement({"FA", true, d, "CHQ", {}, 0}),
              QString::fromUtf8("Facture réglée le 05/03/2024 - Mode de paiement : Déduction d'avoir "));
    EXPECT_EQ(LibelleReglement({"FA", true, d, "CHQ", {}, 1}),
              QString::fromUtf8("Facture réglée le 05/03/2024 - Mode de paiement : CHQ"));
    EXPECT_EQ(LibelleReglement({"FA", false, {}, {}, {}, 0}), QString::fromUtf8("Facture réglée"));
    EXPECT_EQ(LibelleAnnulation("FA", true, false, {}, "AV-1").texte,
              QString::fromUtf8("FACTURE ANNULEE, AVOIR N°:"));
    EXPECT_TRUE(LibelleAnnulation("FA", false, false, {}, {}).texte.isEmpty());
    EXPECT_EQ(LibelleAnnulation("BC", false, true, d, {}).texte,
              QString::fromUtf8("BdC accepté par le client le 05/03/2024"));
    EXPECT_EQ(Presentation("BC").libelleEcheance, QString::fromUtf8("Date Livraison *"));
    EXPECT_EQ(Presentation("AV").libelleEncaisser, QString::fromUtf8("Rembourser l'avoir"));
}

TEST(EditeurLignes, DeleteMoveAndDuplicateKeepRanksAndInterventionsTogether) {
    Documents f;
    troisLignes(f);
    using L = std::tuple<int, int, double>;
    // The first up and the last down change nothing.
    aller(f, 1);
    EXPECT_FALSE(MonterLigne(*f.md));
    aller(f, 3);
    EXPECT_FALSE(DescendreLigne(*f.md));
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 10}, {2, 2, 20}, {3, 3, 30}}));
    // The third up: it becomes the second, its intervention with it.
    EXPECT_TRUE(MonterLigne(*f.md));
    EXPECT_EQ(f.md->CdsLigFactAff().FieldByName("DF_NB_LIG").AsInteger(), 2); // the cursor follows it
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 10}, {2, 2, 30}, {3, 3, 20}}));
    EXPECT_EQ(f.lignesInterventions(), (QMap<QString, int>{{"IN00002", 3}, {"IN00003", 2}}));
    // The first down.
    aller(f, 1);
    EXPECT_TRUE(DescendreLigne(*f.md));
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 30}, {2, 2, 10}, {3, 3, 20}}));
    EXPECT_EQ(f.lignesInterventions(), (QMap<QString, int>{{"IN00002", 3}, {"IN00003", 1}}));
    // Deleting the second: the last becomes the second with its intervention.
    aller(f, 2);
    SupprimerLigne(*f.md);
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 30}, {2, 2, 20}}));
    EXPECT_EQ(f.lignesInterventions(), (QMap<QString, int>{{"IN00002", 2}, {"IN00003", 1}}));
    // Deleting the first takes its intervention away.
    aller(f, 1);
    SupprimerLigne(*f.md);
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 20}}));
    EXPECT_EQ(f.lignesInterventions(), (QMap<QString, int>{{"IN00002", 1}}));
    EXPECT_DOUBLE_EQ(f.md->MntFactHT(), 20.0);
    // A copy is a new last line with the same values and no intervention.
    ASSERT_TRUE(DupliquerLigne(*f.md));
    f.md->CdsLigFactAff().Post();
    EXPECT_EQ(f.rangsLignes(), (QList<L>{{1, 1, 20}, {2, 2, 20}}));
    EXPECT_EQ(f.lignesInterventions().size(), 1);
}

TEST(EditeurLignes, MovesHoldPastNineHundredNinetyNineLines) {
    Documents f;
    f.nouveau();
    for (int i = 1; i <= 1001; ++i)
        f.ligne(i, 1);
    aller(f, 1001);
    ASSERT_TRUE(MonterLigne(*f.md));
    aller(f, 1000);
    EXPECT_DOUBLE_EQ(f.md->CdsLigFactAff().FieldByName("ART_PU").AsFloat(), 1001.0);
    EXPECT_EQ(f.md->CdsLigFactAff().FieldByName("DF_LIG").AsInteger(), 1000);
    aller(f, 1001);
    EXPECT_DOUBLE_EQ(f.md->CdsLigFactAff().FieldByName("ART_PU").AsFloat(), 1000.0);
}

TEST(EditeurLignes, DuplicatingWithoutALineIsRefused) {
    Documents f;
    f.nouveau();
    MessageSeam::clear();
    EXPECT_FALSE(DupliquerLigne(*f.md));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur,
                              "Vous devez avoir une ligne présente pour pouvoir la dupliquer"));
}

namespace {
void clientStocke(const char* paiement, double remise) {
    ExecuterSql("INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE, FIN_MOIS, JOURS, CHOIX) VALUES "
                "('FDM30', 'Fin de mois 30 j', 'T', 30, 4)");
    ExecuterSql("INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE, FIN_MOIS, JOURS, CHOIX) VALUES "
                "('C60', '60 jours', 'F', 0, 2)");
    ExecuterSql(
        QStringLiteral("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, CLI_ADR_FACT, "
                       "CLI_REMISE, DF_TYPE_PAIEMENT) VALUES ('CL009', 'SARL', 'Mercier', 2, 'T', 0, %1, "
                       "'%2')")
            .arg(remise)
            .arg(QString::fromLatin1(paiement)));
    ExecuterSql(
        "INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('CL009', '2 rue Haute', "
        "'29200', 'BREST')");
}
} // namespace

TEST(EditeurClient, DueDateFromThePaymentTermAndTheStandingDiscountQuestionByType) {
    const struct {
        const char* type;
        const char* paiement;
        QDate echeance; // of a document dated 15/03/2024
        const char* question;
    } cas[] = {
        {"FA", "FDM30", QDate(2024, 4, 30), "Voulez-vous l'appliquer sur cette facture ?"},
        {"FA", "C60", QDate(2024, 5, 14), "Voulez-vous l'appliquer sur cette facture ?"},
        {"DV", "C60", QDate(2024, 4, 14), "Voulez-vous l'appliquer sur ce devis ?"},
        {"BC", "C60", QDate(2024, 4, 14), "Voulez-vous l'appliquer sur ce bon de commande ?"},
        {"AV", "C60", QDate(2024, 3, 15), "Voulez-vous l'appliquer sur cet avoir ?"},
    };
    for (const auto& c : cas) {
        Documents f(QString::fromLatin1(c.type));
        clientStocke(c.paiement, 5);
        f.md->CreerDocument();
        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        ASSERT_TRUE(AppliquerClient(*f.md, QStringLiteral("CL009")));
        EXPECT_EQ(f.doc().FieldByName("DF_DATE_ECHEANCE").AsDate(), c.echeance) << c.type << c.paiement;
        ASSERT_EQ(MessageSeam::shown().size(), 1) << c.type;
        EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::InfoAsk);
        EXPECT_EQ(MessageSeam::shown()[0].text,
                  QString::fromUtf8("Une remise de 5,00% est paramétrée pour ce client"));
        EXPECT_EQ(MessageSeam::shown()[0].question, QString::fromUtf8(c.question)) << c.type;
        EXPECT_EQ(Documents::texte(f.doc(), "DF_TYPE_REMISE"), "P");
        EXPECT_DOUBLE_EQ(Documents::reel(f.doc(), "DF_REMISE"), 5.0);
        EXPECT_EQ(Documents::texte(f.doc(), "CIVILITE"), "0"); // a company
        EXPECT_EQ(Documents::texte(f.doc(), "CLI_ADR1_FACT"), "2 rue Haute");
    }
}

TEST(EditeurClient, AnUnknownCodeIsToldAndChangesNoClient) {
    Documents f;
    f.md->CreerDocument();
    MessageSeam::clear();
    EXPECT_FALSE(AppliquerClient(*f.md, QStringLiteral("ZZZ")));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur,
                              "Aucun client sélectionné, veuillez le saisir manuellement"));
    EXPECT_TRUE(Documents::texte(f.doc(), "CLI_RAISOC").isEmpty());
}

namespace {
// A new invoice of one line for a client typed in the document, not stored.
void factureClientSaisi(Documents& f) {
    f.md->CreerDocument();
    Documents::champ(f.doc(), "CLI_RAISOC", QStringLiteral("Le Goff"));
    Documents::champ(f.doc(), "COD_CIV", QStringLiteral("M."));
    Documents::champ(f.doc(), "CLI_ADR1_FACT", QStringLiteral("5 quai Est"));
    Documents::champ(f.doc(), "CLI_VILLE_FACT", QStringLiteral("QUIMPER"));
    f.ligne(40, 2);
}
} // namespace

TEST(EnregistrementEditeur, EachRefusalOfTheHeaderWritesNothingAndFocusesItsControl) {
    const struct {
        const char* cas;
        std::function<void(Documents&)> faute;
        const char* message;
        QString controle;
    } cas[] = {
        {"no client", [](Documents& f) { Documents::champ(f.doc(), "CLI_RAISOC", QString()); },
         "Vous devez sélectionner ou saisir les coordonnées de votre client", kBtnSelectClient},
        {"no date", [](Documents& f) { Documents::champ(f.doc(), "DF_DATE", QVariant()); }, "date",
         kEdDateFacture},
        {"outside the fiscal year",
         [](Documents& f) {
             Documents::champ(f.doc(), "DF_DATE", QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
         },
         "doit être comprise entre le 01/01/2024 et le 31/12/2024", kEdDateFacture},
        {"below zero", [](Documents& f) { f.ligne(-100, 1); }, "montant inférieur à 0,00", QString()},
    };
    for (const auto& c : cas) {
        Documents f;
        ScopedMember<QDate> debut(WDtDebEx, QDate(2024, 1, 1));
        ScopedMember<QDate> fin(WDtFinEx, QDate(2024, 12, 31));
        f.nouveau();
        f.ligne(40, 1);
        c.faute(f);
        MessageSeam::clear();
        EtatEditeurDocument etat;
        EXPECT_EQ(EnregistrerDocument(*f.md, etat), ResultatEnregistrement::Refuse) << c.cas;
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, QString::fromUtf8(c.message)) ||
                    shownContains(MessageSeam::Kind::Info, QString::fromUtf8(c.message)))
            << c.cas;
        EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV"), 0) << c.cas;
        EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), kNumTemporaire) << c.cas;
        if (!c.controle.isEmpty()) {
            EXPECT_TRUE(f.editeur.controles.contains(c.controle)) << c.cas;
        }
    }
}

TEST(EnregistrementEditeur, ATypedClientIsStoredUnderANewCodeOnceEvenAfterAFailedSave) {
    Documents f;
    factureClientSaisi(f);
    ExecuterSql("CREATE TRIGGER TST_REFUS_FACTDEV FOR FACTDEV ACTIVE BEFORE INSERT POSITION 99 AS "
                "BEGIN EXCEPTION TST_REFUS; END");
    EtatEditeurDocument etat;
    MessageSeam::clear();
    EXPECT_EQ(EnregistrerDocument(*f.md, etat), ResultatEnregistrement::Refuse);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV"), 0);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLIENT WHERE CLI_RAISOC = 'Le Goff'"), 0);
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), kNumTemporaire);
    EXPECT_TRUE(f.doc().State() == TDataSetState::dsEdit || f.doc().State() == TDataSetState::dsInsert);
    const QString code = Documents::texte(f.doc(), "CLI_CODE");
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(etat.codeClientCree, code);

    ExecuterSql("DROP TRIGGER TST_REFUS_FACTDEV");
    ASSERT_EQ(EnregistrerDocument(*f.md, etat), ResultatEnregistrement::Enregistre);
    EXPECT_EQ(Documents::texte(f.doc(), "CLI_CODE"), code);
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), "FA-2024-00001");
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM CLIENT WHERE CLI_CODE = '%1'").arg(code)), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLIENT WHERE CLI_RAISOC = 'Le Goff'"), 1);
    for (const char* table : {"CLI_ADR_SIEGE", "CLI_ADR", "CLI_TEL"})
        EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CLI_CODE = '%2'")
                             .arg(QString::fromLatin1(table), code)),
                  1)
            << table;
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = 'FA-2024-00001'"), 1);
    EXPECT_TRUE(etat.codeClientCree.isEmpty());

    // A second save of the same document keeps its number and its client.
    f.doc().Edit();
    Documents::champ(f.doc(), "DF_REF", QStringLiteral("relu"));
    ASSERT_EQ(EnregistrerDocument(*f.md, etat), ResultatEnregistrement::Enregistre);
    EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), "FA-2024-00001");
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLIENT WHERE CLI_RAISOC = 'Le Goff'"), 1);
}

// Two workstations create a client at one moment: the code the document's save drew is taken
// meanwhile there, not yet committed (seen only when the row is written) or committed after a
// first save failed; the document and its client are stored whole under the next free code, and
// the user is told.
TEST(EnregistrementEditeur, ADrawnClientCodeTakenOnAnotherWorkstationGivesWayToTheNextFreeOne) {
    for (const bool commitAvant : {false, true}) {
        SCOPED_TRACE(commitAvant ? "other client committed" : "other client not yet committed");
        Documents f(QStringLiteral("FA"), [] {
            ExecuterSql("UPDATE PARAM_GENE_APPLI SET PREF_CLI = 'T', PREF_CLI_VAL = 'C', PREF_CLI_NB = 7, "
                        "NUM_DEP_CLI = 500");
        });
        factureClientSaisi(f);
        f.md->CdsContactCli().Append();
        Documents::champ(f.md->CdsContactCli(), "CLI_INTERLOCUTEUR", QStringLiteral("Anne Le Goff"));
        Documents::champ(f.md->CdsContactCli(), "CLI_CIVILITE", 2);
        f.md->CdsContactCli().Post();
        EtatEditeurDocument etat;
        if (commitAvant) {
            // A first save fails after drawing its code: the next one keeps it.
            ExecuterSql("CREATE TRIGGER TST_REFUS_FACTDEV FOR FACTDEV ACTIVE BEFORE INSERT POSITION 99 AS "
                        "BEGIN EXCEPTION TST_REFUS; END");
            EXPECT_EQ(EnregistrerDocument(*f.md, etat), ResultatEnregistrement::Refuse);
            ASSERT_EQ(etat.codeClientCree, "C000500");
            ExecuterSql("DROP TRIGGER TST_REFUS_FACTDEV");
        }
        DbPeer autre(f.base.path());
        ASSERT_EQ(autre.run("BEGIN").left(2), "OK");
        ASSERT_EQ(autre
                      .run("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, ACTIF) "
                           "VALUES ('C000500', 'SARL', 'Là-bas', 'T')")
                      .left(2),
                  "OK");
        if (commitAvant) {
            ASSERT_EQ(autre.run("COMMIT").left(2), "OK");
        }
        MessageSeam::clear();
        ASSERT_EQ(EnregistrerDocument(*f.md, etat), ResultatEnregistrement::Enregistre)
            << shownTexts(MessageSeam::Kind::Erreur).join(" ").toStdString();
        if (!commitAvant) {
            ASSERT_EQ(autre.run("COMMIT").left(2), "OK");
        }
        EXPECT_EQ(Documents::texte(f.doc(), "CLI_CODE"), "C000501");
        EXPECT_TRUE(shownContains(MessageSeam::Kind::Info,
                                  "Le code client C000500 a été attribué entre-temps sur un autre poste, ce "
                                  "client est enregistré sous le code C000501"));
        EXPECT_EQ(ValeurSql("SELECT CLI_RAISOC FROM CLIENT WHERE CLI_CODE = 'C000500'").toString(), "Là-bas");
        EXPECT_EQ(ValeurSql("SELECT CLI_RAISOC FROM CLIENT WHERE CLI_CODE = 'C000501'").toString(),
                  "Le Goff");
        for (const char* table : {"CLI_ADR_SIEGE", "CLI_ADR", "CLI_ADR_FACT", "CLI_TEL", "CONTACT_CLIENT"})
            EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CLI_CODE = 'C000501'")
                                 .arg(QString::fromLatin1(table))),
                      1)
                << table;
        EXPECT_EQ(
            nombre("SELECT COUNT(*) FROM FACTDEV WHERE CLI_CODE = 'C000501' AND DF_NUM = 'FA-2024-00001'"),
            1);
    }
}

TEST(EnregistrementEditeur, AManualClientCodeIsAskedAndNoCodeRefusesTheSave) {
    Documents f(QStringLiteral("FA"),
                [] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET SAI_MAN_CLI_CODE = 'T'"); });
    factureClientSaisi(f);
    QString saisi;
    f.md->Contexte().SaisieCodeClient = [&saisi](const QString&, int) { return saisi; };
    EtatEditeurDocument etat;
    MessageSeam::clear();
    EXPECT_EQ(EnregistrerDocument(*f.md, etat), ResultatEnregistrement::Refuse);
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "aucun code n'a été donné au nouveau client"));
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV"), 0);
    saisi = QStringLiteral("LEGOFF");
    ASSERT_EQ(EnregistrerDocument(*f.md, etat), ResultatEnregistrement::Enregistre);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM CLIENT WHERE CLI_CODE = 'LEGOFF'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE CLI_CODE = 'LEGOFF'"), 1);
}
