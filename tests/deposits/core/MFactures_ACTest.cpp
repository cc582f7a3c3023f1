#include "deposits/core/AcomptesFixture.h"

#include "platform/data/DataSource.h"

#include <gtest/gtest.h>

namespace {

RechercheAcomptes rech(const char* num, const char* fact, const char* cli, const char* raisoc) {
    return {QString::fromUtf8(num), QString::fromUtf8(fact), QString::fromUtf8(cli),
            QString::fromUtf8(raisoc)};
}
QString lig(const char* sql) {
    return ValeurSql(QString::fromUtf8(sql)).toString();
}

EtatAcompte etat(bool valide, bool reglee, bool annulee, bool avoir = false) {
    EtatAcompte e;
    e.valide = valide;
    e.reglee = reglee;
    e.annulee = annulee;
    e.avoir = avoir;
    return e;
}

// The invoice FA1 of 1000 (validated, unpaid) and the module with its list open.
struct ListeAcomptes : Acomptes {
    TMdFactures_AC md;
    ListeAcomptes() {
        document("FA1", {{1000}});
        md.MontrerControle = [this](const QString& c) { focus << c; };
    }
    QString acompteDe(const char* facture) {
        return ligne(QStringLiteral("SELECT COALESCE(DF_ACOMPTE, 0) FROM FACTDEV WHERE DF_NUM = '%1'")
                         .arg(QString::fromLatin1(facture)));
    }
};

} // namespace

TEST(Acomptes, ButtonsFollowTheDepositsState) {
    struct Cas {
        const char* nom;
        std::optional<EtatAcompte> e;
        BoutonsAcompte attendu;
    };
    BoutonsAcompte vide;
    BoutonsAcompte brouillon;
    brouillon.valider = brouillon.modifier = brouillon.modifierNumero = brouillon.encaisser =
        brouillon.supprimer = brouillon.imprimer = true;
    BoutonsAcompte brouillonAnnule;
    brouillonAnnule.modifierVisible = false;
    brouillonAnnule.visualiser = brouillonAnnule.visualiserVisible = brouillonAnnule.imprimer = true;
    BoutonsAcompte valide;
    valide.modifierVisible = false;
    valide.visualiser = valide.visualiserVisible = valide.imprimer = valide.modifierNumero = true;
    valide.corriger = valide.encaisser = valide.avoir = valide.supprimer = true;
    BoutonsAcompte valideAnnule = valide;
    valideAnnule.corriger = valideAnnule.encaisser = false;
    BoutonsAcompte valideCredite = valideAnnule;
    valideCredite.avoir = false;
    BoutonsAcompte paye = valide;
    paye.corriger = paye.encaisser = paye.supprimer = false;
    BoutonsAcompte payeCredite = paye;
    payeCredite.avoir = false;
    const Cas cas[] = {
        {"liste vide", std::nullopt, vide},
        {"brouillon", etat(false, false, false), brouillon},
        {"brouillon annulé", etat(false, false, true, true), brouillonAnnule},
        {"validé non réglé", etat(true, false, false), valide},
        {"validé annulé sans avoir", etat(true, false, true), valideAnnule},
        {"validé annulé avec avoir", etat(true, false, true, true), valideCredite},
        {"réglé", etat(true, true, false), paye},
        {"réglé crédité", etat(true, true, true, true), payeCredite},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EtatBoutonsAcompte(c.e), c.attendu) << c.nom;
}

TEST(Acomptes, OnlyAStandAloneDepositIsAttachedOrDetached) {
    EtatAcompte attacheA = etat(false, false, false);
    attacheA.attache = true;
    EtatAcompte libre = etat(true, true, false);
    libre.libre = true;
    EtatAcompte libreAttache = libre;
    libreAttache.attache = true;
    EXPECT_EQ(EtatRattachement(std::nullopt), (BoutonsRattachement{false, false}));
    EXPECT_EQ(EtatRattachement(attacheA), (BoutonsRattachement{false, false}));
    EXPECT_EQ(EtatRattachement(libre), (BoutonsRattachement{true, false}));
    EXPECT_EQ(EtatRattachement(libreAttache), (BoutonsRattachement{false, true}));
}

TEST(Acomptes, SearchMatchesLiteralTextsAndOnlyTheBoxesFilled) {
    ListeAcomptes f;
    ExecuterSql("UPDATE CLIENT SET CLI_RAISOC = 'L''Atelier 100%' WHERE CLI_CODE = 'CL002'");
    Acomptes::acompte("AC-1", "FA1", 100);
    Acomptes::acompte("AC-2", "NUM_TEMPO", 50, "F", "F", "F", "M");
    ExecuterSql("UPDATE FACTACT SET CLI_CODE = 'CL002' WHERE DF_NUM = 'AC-2'");
    const auto numeros = [&](const RechercheAcomptes& r) {
        f.md.OuvrirListe(r);
        QStringList n;
        for (f.md.TblFactureAC->First(); !f.md.TblFactureAC->Eof(); f.md.TblFactureAC->Next())
            n << f.md.TblFactureAC->FieldByName(QStringLiteral("DF_NUM")).AsString();
        return n.join(QLatin1Char(','));
    };
    EXPECT_EQ(numeros({}), "AC-2,AC-1");
    EXPECT_EQ(numeros(rech("", "", "cl002", "")), "AC-2");
    EXPECT_EQ(numeros(rech("", "", "", "l'atelier 100%")), "AC-2");
    // The percent sign is a character, not a wildcard.
    EXPECT_EQ(numeros(rech("", "", "", "%dupont")), "");
    EXPECT_EQ(numeros(rech("", "FA", "", "")), "AC-1");
    EXPECT_EQ(numeros(rech("ac-", "", "", "")), "AC-2,AC-1");
    // The invoice's empty text for a deposit of none.
    EXPECT_EQ(TexteFactureAssociee(QStringLiteral("NUM_TEMPO")), "");
}

TEST(Acomptes, SavingKeepsTheInvoicesRequestedDepositTheSumOfItsDeposits) {
    ListeAcomptes f;
    Acomptes::acompte("AC-00001", "FA1", 100);
    Acomptes::acompte("AC-00002", "FA1", 30, "T", "F", "T"); // cancelled: not counted
    ASSERT_TRUE(f.md.NouvelAcompte(FactureAcompte{"FA1", "CL001", "Dupont et Fils", "Atelier Lune", "BDC-9"},
                                   {}, {}, QDate(2024, 3, 10), {}));
    TSQuery& q = *f.md.QrFactureAC;
    EXPECT_EQ(q.FieldByName(QStringLiteral("DF_NUM")).AsString(), "AC-00003");
    EXPECT_EQ(q.FieldByName(QStringLiteral("CREATION")).AsString(), "A");
    EXPECT_EQ(q.FieldByName(QStringLiteral("NUM_BDC_CLIENT")).AsString(), "BDC-9");

    // The required fields, in the attached editor's order.
    EXPECT_EQ(f.essayer([&] { f.md.Enregistrer(false); }),
              Refuse(Obligatoire("Montant de l'acompte"), "EdAcompte"));
    q.FieldByName(QStringLiteral("DF_MONTANT")).SetAsFloat(50);
    EXPECT_EQ(f.essayer([&] { f.md.Enregistrer(false); }),
              Refuse(Obligatoire("Mode de règlement"), "EdModePaiement"));
    EXPECT_EQ(f.acompteDe("FA1"), "0");
    q.FieldByName(QStringLiteral("DF_MODE_PAIEMENT")).SetAsString(QStringLiteral("CHQ"));
    q.FieldByName(QStringLiteral("BANQUE")).SetAsString(QStringLiteral("BQ1"));
    EXPECT_EQ(f.essayer([&] { f.md.Enregistrer(false); }), kAccepte);
    // 100 + 50, the cancelled 30 left out; not the amount of the deposit just saved.
    EXPECT_EQ(f.acompteDe("FA1"), "150");
    EXPECT_EQ(lig("SELECT CLI_CP || '/' || CREATION FROM FACTACT WHERE DF_NUM = 'AC-00003'"), "/A");
}

TEST(Acomptes, ANumberTakenMeanwhileGivesWayToTheNextFree) {
    ListeAcomptes f;
    ASSERT_TRUE(f.md.NouvelAcompte(std::nullopt, QStringLiteral("CL001"), QStringLiteral("Dupont et Fils"),
                                   QDate(2024, 3, 10), {}));
    TSQuery& q = *f.md.QrFactureAC;
    EXPECT_EQ(q.FieldByName(QStringLiteral("DF_NUM")).AsString(), "AC-00001");
    EXPECT_EQ(q.FieldByName(QStringLiteral("DF_FACT_ASS")).AsString(), "NUM_TEMPO");
    EXPECT_EQ(q.FieldByName(QStringLiteral("CREATION")).AsString(), "M");
    EXPECT_EQ(q.FieldByName(QStringLiteral("CLI_CP_FACT")).AsString(),
              "69001"); // head office, no billing one
    // Another workstation saves AC-00001 before us.
    Acomptes::acompte("AC-00001", "NUM_TEMPO", 10);
    for (const auto& [c, v] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"DF_MONTANT", 80.0},
                                                                 {"DF_MODE_PAIEMENT", QStringLiteral("CHQ")},
                                                                 {"BANQUE", QStringLiteral("BQ1")},
                                                                 {"DESCRIPTION", QStringLiteral("Avance")},
                                                                 {"TYPE_ART", QStringLiteral("Services")}})
        q.FieldByName(QString::fromLatin1(c)).SetValue(v);
    MessageSeam::clear();
    EXPECT_EQ(f.essayer([&] { f.md.Enregistrer(true); }), kAccepte);
    EXPECT_EQ(f.md.NumeroRemplace(), "AC-00002");
    EXPECT_EQ(lig("SELECT DF_MONTANT FROM FACTACT WHERE DF_NUM = 'AC-00002'"), "80");
    EXPECT_EQ(lig("SELECT DF_MONTANT FROM FACTACT WHERE DF_NUM = 'AC-00001'"), "10");
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, QStringLiteral("AC-00002")));
}

TEST(Acomptes, AStandAloneDepositOutsideTheFiscalYearIsRefused) {
    ListeAcomptes f;
    ASSERT_TRUE(f.md.NouvelAcompte(std::nullopt, QStringLiteral("CL001"), {}, QDate(2025, 1, 2), {}));
    TSQuery& q = *f.md.QrFactureAC;
    q.FieldByName(QStringLiteral("DF_MONTANT")).SetAsFloat(80);
    EXPECT_EQ(
        f.essayer([&] { f.md.Enregistrer(true); }),
        Refuse(QStringLiteral("La date de la facture d'acompte doit être comprise entre le 01/01/2024 et le "
                              "31/12/2024 veuillez vérifier votre saisie"),
               "EdDateFacture"));
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM FACTACT"), 0);
}

TEST(Acomptes, AttachAndDetachMoveTheSumInOneWay) {
    ListeAcomptes f;
    Reglements::document("FA2", {{500}});
    Acomptes::acompte("AC-1", "FA1", 100);
    Acomptes::acompte("AC-2", "NUM_TEMPO", 40, "T", "T", "F", "M");
    Acomptes::acompte("AC-3", "NUM_TEMPO", 25, "T", "F", "T", "M"); // cancelled by a credit note
    ExecuterSql("EXECUTE PROCEDURE MAJ_ACOMPTE_FACTURE('FA1')");
    f.md.OuvrirAcomptesFacture(QStringLiteral("CL001"), QStringLiteral("FA1"), true);
    EXPECT_EQ(f.md.QrFactureAC->RecordCount(), 3);
    ASSERT_TRUE(f.md.QrFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-2")));
    EXPECT_DOUBLE_EQ(f.md.Rattacher(QStringLiteral("FA1")), 140);
    ASSERT_TRUE(f.md.QrFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-3")));
    // A cancelled deposit changes its invoice but not the sum.
    EXPECT_DOUBLE_EQ(f.md.Rattacher(QStringLiteral("FA1")), 140);
    ASSERT_TRUE(f.md.QrFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-2")));
    EXPECT_DOUBLE_EQ(f.md.Rattacher(kSansFacture), 100);
    ASSERT_TRUE(f.md.QrFactureAC->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-3")));
    EXPECT_DOUBLE_EQ(f.md.Rattacher(kSansFacture), 100);
    EXPECT_EQ(f.acompteDe("FA1"), "100");
    // Only the invoice's deposits when it is viewed.
    f.md.OuvrirAcomptesFacture(QStringLiteral("CL001"), QStringLiteral("FA1"), false);
    EXPECT_EQ(f.md.QrFactureAC->RecordCount(), 1);
    // A quote in a number is a character of the value, not of the SQL.
    f.md.OuvrirAcomptesFacture(QStringLiteral("CL001"), QStringLiteral("FA1' OR '1'='1"), false);
    EXPECT_EQ(f.md.QrFactureAC->RecordCount(), 0);
}

TEST(Acomptes, CreditNotesCancelOrCreditAndTheSumFollows) {
    ListeAcomptes f;
    Acomptes::acompte("AC-1", "FA1", 100);
    Acomptes::acompte("AC-2", "FA1", 60, "T", "T");
    ExecuterSql("EXECUTE PROCEDURE MAJ_ACOMPTE_FACTURE('FA1')");
    EXPECT_EQ(f.acompteDe("FA1"), "160");
    const QString aa = AvoirAcompte(QStringLiteral("AC-1"), QDate(2024, 3, 15),
                                    {QStringLiteral("AA"), QDate(2024, 3, 15), {}});
    EXPECT_EQ(aa, "AA-00001");
    EXPECT_EQ(lig("SELECT DF_ANNULEE || DF_AC_AV_ASS FROM FACTACT WHERE DF_NUM = 'AC-1'"), "TAA-00001");
    EXPECT_EQ(f.acompteDe("FA1"), "60");
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM CLI_AVOIR"), 0);
    // The paid one: the client keeps it as credit.
    AvoirAcompte(QStringLiteral("AC-2"), QDate(2024, 3, 15), {QStringLiteral("AA"), QDate(2024, 3, 15), {}});
    EXPECT_EQ(lig("SELECT DF_AVOIR || ':' || CAST(MNT_AVOIR AS INTEGER) FROM CLI_AVOIR"), "AA-00002:60");
    EXPECT_EQ(f.acompteDe("FA1"), "0");
    // A typed number already held is refused, nothing written.
    EXPECT_ANY_THROW(AvoirAcompte(QStringLiteral("AC-2"), QDate(2024, 3, 15),
                                  {QStringLiteral("AA"), QDate(2024, 3, 15), QStringLiteral("AA-00001")}));
    EXPECT_EQ(Acomptes::nb("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'AA'"), 2);
    EXPECT_EQ(RefusSuppressionAcompte(etat(true, false, false)),
              "Vous ne pouvez pas supprimer un acompte validé");
    EXPECT_EQ(RefusSuppressionAcompte(etat(false, false, false)), "");
}

TEST(Acomptes, TheCorrectionReleasesThePaymentsWithTheDraftState) {
    ListeAcomptes f;
    Acomptes::acompte("AC-1", "FA1", 100, "T", "T");
    Reglements::recu(7, "AC-1", 100, "AC");
    Reglements::recu(8, "FA1", 200, "FA");
    DevaliderAcompte(QStringLiteral("AC-1"), QStringLiteral("FA1"), true);
    EXPECT_EQ(lig("SELECT DF_VALIDE || DF_REGLEE FROM FACTACT WHERE DF_NUM = 'AC-1'"), "FF");
    EXPECT_EQ(lig("SELECT LIST(DF_NUM, ',') FROM (SELECT DF_NUM FROM RECETTE ORDER BY ID)"),
              "TEMPO_ACPT,TEMPO");
    // Without payments only the state.
    Acomptes::acompte("AC-2", "FA1", 10, "T");
    DevaliderAcompte(QStringLiteral("AC-2"), QStringLiteral("FA1"), false);
    EXPECT_EQ(lig("SELECT DF_VALIDE FROM FACTACT WHERE DF_NUM = 'AC-2'"), "F");
}
