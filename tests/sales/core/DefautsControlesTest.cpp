// The values of a new document, line, options row and contact, and every check before one of
// them is posted: the exact text shown, where the window is taken, and nothing posted.
#include "DocumentsFixture.h"

#include "common/core/MessageDlg.h"
#include "support/MessageSeamHelpers.h"

#include <vector>

namespace {

struct DefautsType {
    const char* type;
    const char* valide;
    int joursEcheance; // after today, 15 March 2024
};

} // namespace

TEST(DefautsDocument, NewRecordValuesByType) {
    const DefautsType cas[] = {{"FA", "F", 0}, {"DV", "T", 30}, {"BC", "T", 45}, {"AV", "F", 0}};
    for (const DefautsType& c : cas) {
        SCOPED_TRACE(c.type);
        Documents f(QString::fromLatin1(c.type), [] {
            ExecuterSql("UPDATE PREFIXE SET DF_DUR_VAL_BDC = 45");
            ExecuterSql("UPDATE SERV_PERS SET SP_INTERVENANT = 'IN00001'");
            ExecuterSql("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'T', FID_MODE_CALC_1 = 1");
        });
        f.md->CreerDocument();
        TDataSet& d = f.doc();
        EXPECT_EQ(Documents::texte(d, "DF_NUM"), kNumTemporaire);
        EXPECT_EQ(Documents::texte(d, "DF_TYPE"), c.type);
        EXPECT_EQ(d.FieldByName("DF_DATE").AsDate(), QDate(2024, 3, 15));
        EXPECT_EQ(d.FieldByName("DF_DATE_ECHEANCE").AsDate(), QDate(2024, 3, 15).addDays(c.joursEcheance));
        EXPECT_EQ(Documents::texte(d, "DF_VALIDE"), c.valide);
        for (const char* flagF : {"DF_REGLEE", "DF_ANNULEE", "DF_DEV_FACT", "ACPT_DV_FORC", "DF_DEBOURS",
                                  "DF_DEV_BDC", "REM_FID"})
            EXPECT_EQ(Documents::texte(d, flagF), "F") << flagF;
        EXPECT_EQ(Documents::texte(d, "TVA_NON_APPLIC"), "T");
        EXPECT_EQ(Documents::texte(d, "AVOIR_DEVIS"), "T");
        EXPECT_EQ(Documents::texte(d, "DF_TYPE_REMISE"), "A");
        EXPECT_EQ(Documents::texte(d, "DF_TYPE_REMISE_FID"), "A");
        EXPECT_TRUE(d.FieldByName("DF_DATE_REGLEE").IsNull());
        EXPECT_EQ(d.FieldByName("ID_EXERCICE").AsInteger(), 1);
        EXPECT_EQ(Documents::texte(d, "INT_CODE"), "IN00001");
        EXPECT_EQ(Documents::texte(d, "DF_UNIT_REM_FID"), "€"); // rule 1 gives an amount
        EXPECT_EQ(f.editeur.unites, QStringList{"€"});
        EXPECT_EQ(Documents::texte(d, "ENTITE_RAISOC"), "Atelier Lune");
        EXPECT_EQ(f.editeur.entites, QList<bool>{false});
        EXPECT_DOUBLE_EQ(Documents::reel(d, "DF_ACOMPTE"), 0);
        EXPECT_DOUBLE_EQ(Documents::reel(d, "DF_MONTANT"), 0);
        EXPECT_TRUE(f.md->Contexte().ModeCreation);
    }
}

TEST(DefautsDocument, EntityComesFromTheListFilterWithMultiEntities) {
    Documents f(QStringLiteral("FA"), [] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET MULTI_ENTITES = 'T'"); });
    ListeTest liste;
    f.md->Contexte().Liste = &liste;
    for (const auto& [filtre, attendue, autre] :
         std::vector<std::tuple<QString, QString, bool>>{{"TOUTES", "Atelier Lune", false},
                                                         {"Atelier Lune", "Atelier Lune", false},
                                                         {"Lune Formation", "Lune Formation", true}}) {
        liste.entite = filtre;
        f.editeur.entites.clear();
        f.md->CreerDocument();
        EXPECT_EQ(Documents::texte(f.doc(), "ENTITE_RAISOC"), attendue);
        EXPECT_EQ(f.editeur.entites, QList<bool>{autre});
        f.doc().Cancel();
    }
}

TEST(DefautsDocument, LineOptionsAndContactValues) {
    Documents f(QStringLiteral("FA"), [] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET REM_FDP = 'T', REM_FDD = 'F'");
        ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE = 3"); // services only
    });
    f.nouveau();
    for (int i = 0; i < 3; ++i)
        f.ligne(10, 1);
    TClientDataSet& l = f.md->CdsLigFactAff();
    l.Append();
    EXPECT_EQ(l.FieldByName("DF_LIG").AsInteger(), 4);
    EXPECT_EQ(l.FieldByName("DF_NB_LIG").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(Documents::reel(l, "ARt_QTE"), 1);
    EXPECT_EQ(Documents::texte(l, "DF_TYPE_REMISE"), "A");
    EXPECT_EQ(l.FieldByName("DF_TYPE_REMISE").DisplayText(), "Aucune");
    EXPECT_EQ(Documents::texte(l, "DF_TYPE_TVA"), "0");
    EXPECT_EQ(Documents::texte(l, "SERV_PERS"), "F");
    EXPECT_EQ(Documents::texte(l, "SP_TYPE_FACTURATION"), "D");
    EXPECT_EQ(Documents::texte(l, "TYPE_ART"), "Services");
    EXPECT_EQ(Documents::texte(l, "DF_NUM"), kNumTemporaire);
    l.Cancel();

    TSQuery& o = f.md->TblFactOpt();
    o.Insert();
    EXPECT_EQ(Documents::texte(o, "REM_FDP"), "T");
    EXPECT_EQ(Documents::texte(o, "REM_FDD"), "F");
    EXPECT_DOUBLE_EQ(Documents::reel(o, "DF_FRAIS_PORT"), 0);
    EXPECT_EQ(Documents::texte(o, "DF_NUM"), kNumTemporaire);
    o.Cancel();

    TClientDataSet& c = f.md->CdsContactCli();
    c.Append();
    EXPECT_EQ(c.FieldByName("CLI_CIVILITE").AsInteger(), -1);
    EXPECT_EQ(Documents::texte(c, "ENVOI_FACT"), "F");
    EXPECT_EQ(Documents::texte(c, "CLI_MAIL"), "");
    c.Cancel();
}

namespace {

struct CasControle {
    const char* nom;
    std::function<void(Documents&)> saisie; // the row left in edit or insert state
    QString message;
    QString controle; // where the window was taken
};

// Posts the row the case typed: refused with exactly the message, the window taken to the
// control, the row still being typed and nothing written.
void verifierRefus(Documents& f, TDataSet& ds, const QStringList& controles, const CasControle& c) {
    MessageSeam::clear();
    const int avant = ds.RecordCount();
    EXPECT_THROW(ds.Post(), EAbort);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
    EXPECT_EQ(MessageSeam::shown()[0].text, c.message);
    ASSERT_FALSE(controles.isEmpty());
    EXPECT_EQ(controles.last(), c.controle);
    EXPECT_TRUE(ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit);
    EXPECT_EQ(ds.RecordCount(), avant);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM FACTDEV").toInt(), 0);
    ds.Cancel();
    (void)f;
}

} // namespace

TEST(ControlesDocument, HeaderChecksBeforePost) {
    const std::vector<std::pair<const char*, const char*>> sansLigne = {
        {"FA", "Vous devez renseigner au moins une ligne sur la facture"},
        {"DV", "Vous devez renseigner au moins une ligne sur le devis"},
        {"BC", "Vous devez renseigner au moins une ligne sur le bon de commande"},
        {"AV", "Vous devez renseigner au moins une ligne sur l'avoir"}};
    for (const auto& [type, message] : sansLigne) {
        Documents f(QString::fromLatin1(type));
        f.nouveau();
        verifierRefus(f, f.doc(), {QString()}, {type, {}, QString::fromUtf8(message), QString()});
    }
    const std::vector<std::pair<const char*, const char*>> sansEcheance = {
        {"FA", "Vous devez renseigner la date d'échéance pour le paiement de la facture"},
        {"DV", "Vous devez renseigner la date de fin de validité du devis"},
        {"BC", "Vous devez renseigner la date de livraison pour le bon de commande"}};
    for (const auto& [type, message] : sansEcheance) {
        Documents f(QString::fromLatin1(type));
        f.nouveau();
        f.ligne(10, 1);
        ASSERT_FALSE(f.md->EcrireLignesDocument());
        f.doc().FieldByName("DF_DATE_ECHEANCE").Clear();
        verifierRefus(f, f.doc(), f.editeur.controles,
                      {type, {}, QString::fromUtf8(message), QStringLiteral("EdDateEcheance")});
    }
    {
        Documents f(QStringLiteral("FA"),
                    [] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET SAISIE_REFERENCE = 'T'"); });
        f.nouveau();
        f.ligne(10, 1);
        ASSERT_FALSE(f.md->EcrireLignesDocument());
        verifierRefus(f, f.doc(), f.editeur.controles,
                      {"référence",
                       {},
                       QStringLiteral("Le champ \"<B>REFERENCE</B>\" est obligatoire"),
                       QStringLiteral("EdReference")});
    }
    {
        Documents f;
        f.nouveau();
        f.ligne(10, 1);
        ASSERT_FALSE(f.md->EcrireLignesDocument());
        f.editeur.autreEntite = true;
        Documents::champ(f.doc(), "ENTITE_RAISOC", QString());
        verifierRefus(
            f, f.doc(), f.editeur.controles,
            {"entité",
             {},
             QStringLiteral("En cochant la case \"Autre Entité\", vous devez sélectionner l'entité à "
                            "rattacher"),
             QStringLiteral("EdAideEntite")});
    }
    // A credit note needs no due date.
    Documents f(QStringLiteral("AV"));
    f.nouveau();
    f.ligne(10, 1);
    f.doc().FieldByName("DF_DATE_ECHEANCE").Clear();
    f.enregistrer();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'AV'").toInt(), 1);
}

TEST(ControlesDocument, LineChecksBeforePostWithTheLineDialog) {
    Documents f;
    SaisieLigneTest dialogue;
    f.md->Contexte().SaisieLigne = &dialogue;
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, ACTIF, SERV_PERS) "
        "VALUES ('ART1', 'Bougie', 'Bougie parfumée', 'Biens', 'U', 'T', 'F')");
    f.nouveau();
    const auto ligne = [&](double pu, double qte, const char* type, double remise) {
        TClientDataSet& l = f.md->CdsLigFactAff();
        l.Append();
        Documents::champ(l, "ART_DESIGNATION", QStringLiteral("Prestation"));
        Documents::champ(l, "TYPE_ART", QStringLiteral("Biens"));
        Documents::champ(l, "ART_PU", pu);
        Documents::champ(l, "ARt_QTE", qte);
        Documents::champ(l, "DF_TYPE_REMISE", QString::fromLatin1(type));
        Documents::champ(l, "DF_REMISE", remise);
    };
    const std::vector<CasControle> cas = {
        {"article inconnu",
         [](Documents& f) {
             THandlerGuard g; // a code not typed: set with no rule
             g.DetachFieldEvents(f.md->CdsLigFactAff().FieldByName("ART_CODE"));
             Documents::champ(f.md->CdsLigFactAff(), "ART_CODE", QStringLiteral("INCONNU"));
         },
         QStringLiteral("Cet Article n'existe pas"), QStringLiteral("EdArtCode")},
        {"type article", [](Documents& f) { Documents::champ(f.md->CdsLigFactAff(), "TYPE_ART", QString()); },
         QStringLiteral("Le champ <B>\"type article\"</B> est obligatoire"), QStringLiteral("EdTypeArt")},
        {"désignation",
         [](Documents& f) { Documents::champ(f.md->CdsLigFactAff(), "ART_DESIGNATION", QString()); },
         QStringLiteral("Le champ <B>\"Désignation\"</B> est obligatoire"), QStringLiteral("EdDesignation")},
        {"quantité", [](Documents& f) { Documents::champ(f.md->CdsLigFactAff(), "ARt_QTE", 0.0); },
         QStringLiteral("Le champ \"<B>Quantité</B>\" est obligatoire"), QStringLiteral("EdArtQte")},
        {"prix", [](Documents& f) { Documents::champ(f.md->CdsLigFactAff(), "ART_PU", 0.0); },
         QStringLiteral("Le champ \"<B>Prix unitaire</B>\" est obligatoire"), QStringLiteral("EdArtPU")},
    };
    for (const CasControle& c : cas) {
        SCOPED_TRACE(c.nom);
        ligne(10, 3, "A", 0);
        c.saisie(f);
        verifierRefus(f, f.md->CdsLigFactAff(), dialogue.controles, c);
    }
    // An amount discount above the line: refused as it is typed, and refused at the post.
    ligne(10, 3, "A", 0);
    Documents::champ(f.md->CdsLigFactAff(), "DF_REMISE", 40.0);
    MessageSeam::clear();
    EXPECT_THROW(Documents::champ(f.md->CdsLigFactAff(), "DF_TYPE_REMISE", QStringLiteral("M")), EAbort);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(
        MessageSeam::shown()[0].text,
        "En appliquant une remise d'un montant de 40,00€ pour un montant brut H.T. de 30,00€, le montant de "
        "la ligne de facture serait négatif. Opération impossible");
    EXPECT_EQ(Documents::texte(f.md->CdsLigFactAff(), "DF_TYPE_REMISE"), "A");
    {
        THandlerGuard g;
        g.DetachFieldEvents(f.md->CdsLigFactAff().FieldByName("DF_TYPE_REMISE"));
        Documents::champ(f.md->CdsLigFactAff(), "DF_TYPE_REMISE", QStringLiteral("M"));
    }
    verifierRefus(
        f, f.md->CdsLigFactAff(), dialogue.controles,
        {"remise",
         {},
         QStringLiteral("En appliquant une remise d'un montant de 40,00€ pour un montant brut H.T. de "
                        "30,00€, le montant de la ligne de facture serait négatif. <B>Opération "
                        "impossible</B>"),
         QStringLiteral("EdRemiseLigne")});
    // An unknown article typed is refused as it is typed.
    ligne(10, 3, "A", 0);
    MessageSeam::clear();
    EXPECT_THROW(Documents::champ(f.md->CdsLigFactAff(), "ART_CODE", QStringLiteral("INCONNU")), EAbort);
    EXPECT_EQ(MessageSeam::shown().value(0).text,
              "Cette référence n'existe dans la liste des articles/prestations");
    // A known one fills the line.
    Documents::champ(f.md->CdsLigFactAff(), "ART_CODE", QStringLiteral("ART1"));
    EXPECT_EQ(Documents::texte(f.md->CdsLigFactAff(), "ART_LIBCOURT"), "Bougie");
    EXPECT_EQ(Documents::texte(f.md->CdsLigFactAff(), "ART_DESIGNATION_TXT"), "Bougie parfumée");
    f.md->CdsLigFactAff().Post();
    // A credit note's line may be free of charge.
    f.md->CdsLigFactAff().Append();
    WTypeDoc = QStringLiteral("AV");
    Documents::champ(f.md->CdsLigFactAff(), "DF_TYPE", QStringLiteral("AV"));
    Documents::champ(f.md->CdsLigFactAff(), "ART_DESIGNATION", QStringLiteral("Geste commercial"));
    Documents::champ(f.md->CdsLigFactAff(), "TYPE_ART", QStringLiteral("Biens"));
    EXPECT_NO_THROW(f.md->CdsLigFactAff().Post());
}

TEST(ControlesDocument, ContactChecksBeforePost) {
    Documents f;
    FenetreTest dialogue;
    f.md->Contexte().SaisieContact = &dialogue;
    struct Contact {
        int civilite = 1;
        QString nom = QStringLiteral("Jean Dupont"), mail, prefTel, tel, prefPort, port;
        bool envoi = false;
    };
    const auto saisir = [&](const Contact& c) {
        TClientDataSet& cds = f.md->CdsContactCli();
        cds.Append();
        Documents::champ(cds, "CLI_CIVILITE", c.civilite);
        Documents::champ(cds, "CLI_INTERLOCUTEUR", c.nom);
        Documents::champ(cds, "CLI_MAIL", c.mail);
        Documents::champ(cds, "CLI_PREF_TEL", c.prefTel);
        Documents::champ(cds, "CLI_TEL", c.tel);
        Documents::champ(cds, "CLI_PREF_PORT", c.prefPort);
        Documents::champ(cds, "CLI_PORT", c.port);
        Documents::champ(cds, "ENVOI_FACT", c.envoi ? QStringLiteral("T") : QStringLiteral("F"));
    };
    const auto avec = [](std::function<void(Contact&)> change) {
        Contact c;
        change(c);
        return c;
    };
    const QString plus = QStringLiteral(
        "Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie");
    const std::vector<std::tuple<Contact, QString, QString>> cas = {
        {avec([](Contact& c) { c.civilite = -1; }), "Le champ <B>CIVILITE</B> est obligatoire", "RgCivilite"},
        {avec([](Contact& c) { c.nom = "  "; }), "Le champ \"<B>INTERLOCUTEUR</B>\" est obligatoire",
         "EdInterlocuteur"},
        {avec([](Contact& c) { c.mail = "jean.dupont"; }),
         "Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie", "EdMail"},
        {avec([](Contact& c) { c.prefTel = "33"; }), plus, "EdPrefTel"},
        {avec([](Contact& c) { c.prefPort = "0033"; }), plus, "EdPrefPort"},
        {avec([](Contact& c) {
             c.prefTel = "+33";
             c.tel = "14567890";
         }),
         "Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 (France), "
         "veuillez "
         "vérifier votre saisie",
         "EdTel"},
        {avec([](Contact& c) {
             c.prefTel = "+33";
             c.tel = "612345678";
         }),
         "Un numéro de téléphone fixe français (+33) doit commencer par 01, 02, 03, 04, 05, 08 ou 09, "
         "veuillez "
         "vérifier votre saisie",
         "EdTel"},
        {avec([](Contact& c) {
             c.prefPort = "+33";
             c.port = "0612345678";
         }),
         "Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est +33 (France), "
         "veuillez vérifier votre saisie",
         "EdPort"},
        {avec([](Contact& c) {
             c.prefPort = "+33";
             c.port = "512345678";
         }),
         "Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, veuillez vérifier votre "
         "saisie",
         "EdPort"},
        {avec([](Contact& c) { c.envoi = true; }),
         "Si vous cochez la case \"destinataire devis/factures par mail\", vous devez saisir une adresse "
         "e-mail "
         "pour ce contact",
         "EdMail"},
    };
    for (const auto& [contact, message, controle] : cas) {
        SCOPED_TRACE(message.toStdString());
        saisir(contact);
        verifierRefus(f, f.md->CdsContactCli(), dialogue.controles, {"contact", {}, message, controle});
    }
    // The same digits pass as a mobile number.
    saisir(avec([](Contact& c) {
        c.prefPort = "+33";
        c.port = "612345678";
        c.mail = "jean@dupont.fr";
        c.envoi = true;
    }));
    EXPECT_NO_THROW(f.md->CdsContactCli().Post());
}
