/*
 * Writes and reads test rows through TSQuery. ExecuterSql() and ValeurSql() share lier() to bind
 * named parameters, and the two functions that write fixture rows are built on ExecuterSql().
 * ContenuTables() turns tables into one text, so that a test can take it before and after an
 * action and compare the two.
 */
#include "support/ParametresFixture.h"

#include "common/core/ConfigBDE.h"
#include "common/core/QrSigma.h"

namespace {
void lier(TSQuery& q, std::initializer_list<std::pair<const char*, QVariant>> parametres) {
    // Names come without the colon: "C" fills :C in the statement.
    for (const auto& [nom, valeur] : parametres)
        q.ParamByName(QString::fromLatin1(nom)).SetValue(valeur);
}
} // namespace

void ExecuterSql(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametres) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    lier(q, parametres);
    q.ExecSQL();
}

QVariant ValeurSql(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametres) {
    TSQuery q;
    q.SetSQL(sql);
    lier(q, parametres);
    q.Open();
    // Without this test a query that finds nothing would read a field of a row that does not
    // exist; an invalid QVariant is returned instead.
    return q.IsEmpty() ? QVariant() : q.Fields()[0]->Value();
}

QString ContenuTables(const QStringList& tables) {
    QStringList lignes;
    for (const QString& table : tables) {
        TSQuery q;
        // A table name cannot be a bound parameter in SQL, so it is joined to the text and must be
        // a plain identifier.
        q.SetSQL(QStringLiteral("SELECT * FROM ") + table);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList colonnes;
            // A null is written <null> to keep it apart from an empty string. A row of table T
            // with A at 1 and B null becomes "T:A=1|B=<null>".
            for (TField* f : q.Fields())
                colonnes << f->FieldName() + QLatin1Char('=') +
                                (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
            lignes << table + QLatin1Char(':') + colonnes.join(QLatin1Char('|'));
        }
    }
    // The queries have no ORDER BY, so the server may give the rows in another order next time;
    // sorting makes the text depend on the contents alone. Identical rows stay as repeated lines,
    // so a duplicate added or lost still shows.
    lignes.sort();
    return lignes.join(QLatin1Char('\n'));
}

void EcrireParametresValides() {
    // Emptying the tables first leaves the rows inserted below as their only contents, even after
    // a second call. CAPE and PARAM_IK are emptied too but get no row back.
    for (const char* table : {"ENTREPRISE", "PARAM_GENE_APPLI", "PREFIXE", "PARAM_EDT", "SERV_PERS", "CAPE",
                              "PARAM_FIDELITE", "INIT_CA", "ENTITE", "PARAM_IK"})
        ExecuterSql(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // The SIREN is the first nine digits of the SIRET (732829320 in 73282932000009), and both
    // satisfy the Luhn check, with sums of 40 and 50. Change them together and keep both
    // properties. The telephone numbers are stored without their leading zero, the +33 being in a
    // column of its own.
    ExecuterSql(QStringLiteral(
        "INSERT INTO ENTREPRISE (ENT_RAISOC, ENT_ADR1, ENT_ADR2, ENT_LIEU_DIT, ENT_CP, ENT_VILLE, "
        "ENT_PREF_TEL, "
        "ENT_TEL, ENT_PREF_FAX, ENT_FAX, ENT_PREF_PORT, ENT_PORTABLE, ENT_MAIL, CIV_DIRIGEANT, "
        "EN_COURS_IMMAT_SIRET, ENT_SIRET, ENT_SIREN, ENT_NAF, NAF_FORCER, ENT_RCS, NUM_RCS, ENT_RM, NUM_RM, "
        "ENT_FORMATEUR, NUM_FORMATEUR, DT_DEBUT_ACT, DATE_DEB_ACCRE, ENT_CAISSE, ACTIVITE, ENT_CIPAV_PRINC, "
        "PROF_REGLEMENTEE, SSI, ANNEE_SSI, ENT_ALSACE, ENT_MOSELLE, ENT_ASS_PRO, ENT_ADR_F, ENT_DOM, ACCRE, "
        "PREV_LIB, ENT_AUTO_ENTREPRENEUR, CGA) VALUES ('Atelier Lune', '3 rue des Lilas', '', '', '75011', "
        "'PARIS', '+33', '145678901', '', '', '+33', '612345678', 'contact@lune.fr', '2', 'F', "
        "'73282932000009', '732829320', '6201Z', 'F', 'F', '', 'F', '', 'F', '', '2020-01-15', '2020-01-15', "
        "'T', 21, 'F', 'F', 'F', 2019, 'F', 'F', 'F', 'F', 'F', 'F', 'T', 'T', 'F')"));
    ExecuterSql(QStringLiteral(
        "INSERT INTO PARAM_GENE_APPLI (ID, PREF_CLI, PREF_CLI_VAL, PREF_CLI_NB, NUM_DEP_CLI, SVG_AUTO, "
        "SVG_AUTO_FERME, SVG_AUTO_RAPPEL, SVG_AUTO_NB_JOURS, APP_MDP, PWD, PARAM_IK, METHODE_PARAM_IK, "
        "ID_COULEUR_FACT, ID_COULEUR_DEV, ID_COULEUR_ACP, ID_COULEUR_AAV, ID_COULEUR_AAC, ID_COULEUR_BDC, "
        "ID_COULEUR_BDC_FOU, ID_COULEUR_CONTRAT, FONT_NAME, CHOIX_PERIODE, GESTION_TS, APP_BULLE_AIDE) "
        "VALUES "
        "(1, 'T', 'CL', 5, 1, 'F', 'F', 'F', 0, 'F', '', 'F', 0, 0, 1, 2, 3, 4, 0, 1, 0, 'Arial', 'A', 'F', "
        "'T')"));
    ExecuterSql(QStringLiteral(
        "INSERT INTO PREFIXE (ID, PREF_FACT, PREF_DEV, PREF_FACT_D, PREF_FACT_AV, PREF_FACT_AA, PREF_BDC, "
        "PREF_BDC_FOU, PREF_CONTRAT, DF_DUR_VAL_DEV, DF_DUR_VAL_BDC, DOC_HEIGHT_FACT, DOC_HEIGHT_DEVIS, "
        "DOC_HEIGHT_BDC, DOC_HEIGHT_CONTRAT) VALUES (1, 'FA-AAAA-', 'DV-', 'AC-', 'AV-', 'AA-', 'BC-', "
        "'CF-', "
        "'CO-', 30, 30, 64, 64, 64, 64)"));
    ExecuterSql(
        QStringLiteral("INSERT INTO PARAM_EDT (ID, TOP_MARGIN, BOTTOM_MARGIN, PRE_IMPRIME, MEMBRE_CGA, "
                       "INSCRIT_RCS, INSCRIT_RM, ASS_PRO, IMP_RIB_IBAN) VALUES (1, 5, 5, 'F', 'T', 'T', "
                       "'T', 'T', 0)"));
    ExecuterSql(
        QStringLiteral("INSERT INTO SERV_PERS (ID, SP_CONNEXION_URSSAF, SP_AGR_SIMPLE, SP_AGR_QUALITE, "
                       "SP_DESCRIPTION_SAP, SP_JOUR_FACTURATION) VALUES (1, 'F', 'F', 'F', 'T', 1)"));
    ExecuterSql(QStringLiteral("INSERT INTO PARAM_FIDELITE (ID, FID_ACTIF_1, FID_ACTIF_2, FID_MODE_CALC_1, "
                               "FID_MODE_CALC_2) VALUES (1, 'F', 'F', -1, 0)"));
    // The company name here is also the ENT_RAISOC inserted above and the entity inserted below,
    // so a rename has to reach all three statements. The 24 zeros are twelve months of BIENS
    // followed by twelve of SERV.
    ExecuterSql(QStringLiteral(
        "INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_01, BIENS_02, BIENS_03, BIENS_04, BIENS_05, "
        "BIENS_06, "
        "BIENS_07, BIENS_08, BIENS_09, BIENS_10, BIENS_11, BIENS_12, SERV_01, SERV_02, SERV_03, SERV_04, "
        "SERV_05, SERV_06, SERV_07, SERV_08, SERV_09, SERV_10, SERV_11, SERV_12) VALUES (2024, 'Atelier "
        "Lune', "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    ExecuterSql(QStringLiteral("INSERT INTO ENTITE (ENTITE_RAISOC, ENT_MAIL) VALUES ('Atelier Lune', "
                               "'contact@lune.fr')"));
}

void EcrireClientContacts(const QString& code, const QList<std::pair<QString, QString>>& contacts) {
    // The client is written before its contacts, which carry the same CLI_CODE. The company name
    // is derived from the code: "C1" gives "Client C1". An empty contact list writes the client
    // alone.
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ADR_F, CLI_ADR_FACT, ACTIF) "
                "VALUES (:C, 'SARL', :R, 0, 0, 'T')",
                {{"C", code}, {"R", QStringLiteral("Client ") + code}});
    for (const auto& [nom, mail] : contacts)
        ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES (:C, :N, :M)",
                    {{"C", code}, {"N", nom}, {"M", mail}});
}
