#include "clients/core/ListeClients.h"

#include "common/core/MotifRecherche.h"

#include <QStringList>
#include <array>

namespace {
// The client row with what the list shows besides. The document count and the reminder are read
// per client through the indexes on DOCUMENTS(CLI_CODE) and the note's key, so that a first
// screen costs a first screen's worth of look-ups whatever the size of the file.
const QString kFromClients = QStringLiteral("FROM CLIENT C "
                                            "JOIN CIVILITES V ON V.CODE_CIV = C.COD_CIV "
                                            "JOIN CLI_ADR_SIEGE S ON S.CLI_CODE = C.CLI_CODE "
                                            "LEFT JOIN CLI_SAP P ON P.CLI_CODE = C.CLI_CODE");
const QString kSelectClients =
    QStringLiteral(
        "SELECT C.CLI_CODE, C.COD_CIV, C.CLI_RAISOC, C.CLI_ACTIVITE, C.CLI_SITE_WEB, C.CLI_REMISE, "
        "C.CLI_ADR_F, C.CLI_ADR_FACT, C.DF_TYPE_PAIEMENT, C.CIVILITE, C.CODE_PROSPECT, C.ACTIF, C.SIRET, "
        "C.NUM_TVA_INTRA, C.PRG_FIDELITE, C.CLI_ORIGINE, C.CLI_ANNEE_CREATION, V.LIB_CIV, S.CLI_CP, "
        "S.CLI_VILLE, %1 AS RAPPEL, %2 AS NB_DOC, P.STATUT_DP AS INSCRIT ") +
    kFromClients;
const QString kExpressionRappel = QStringLiteral(
    "(SELECT FIRST 1 N.CLI_NOTE_DATE_ECHEANCE FROM CLI_NOTES N WHERE N.CLI_CODE = C.CLI_CODE AND "
    "N.CLI_NOTE_RAPPEL = 'T' ORDER BY N.CLI_NOTE_DATE_CREAT DESC)");
const QString kExpressionNbDoc =
    QStringLiteral("(SELECT COUNT(*) FROM DOCUMENTS D WHERE D.CLI_CODE = C.CLI_CODE)");

// The expression of each column of the grid, in TColonneTri's order: the only texts an order
// may be built from.
const std::array<QString, 9> kExpressionsTri = {
    QStringLiteral("C.CLI_CODE"), QStringLiteral("C.CLI_RAISOC"), QStringLiteral("V.LIB_CIV"),
    QStringLiteral("S.CLI_CP"),   QStringLiteral("S.CLI_VILLE"),  QStringLiteral("C.CODE_PROSPECT"),
    QStringLiteral("21"), // RAPPEL, by its place in the select list
    QStringLiteral("22"), // NB_DOC
    QStringLiteral("C.ACTIF")};

} // namespace

TFiltreClients TousLesClients() {
    TFiltreClients f;
    f.statut = TStatutClients::Tous;
    return f;
}

TRequeteClients RequeteListeClients(const TFiltreClients& filtre, const TTriClients& tri) {
    TRequeteClients r;
    QStringList conditions;
    if (filtre.statut == TStatutClients::Actifs)
        conditions << QStringLiteral("C.ACTIF = 'T'");
    else if (filtre.statut == TStatutClients::Inactifs)
        conditions << QStringLiteral("C.ACTIF = 'F'");
    const auto rechercher = [&](const QString& saisie, const QString& colonne, const char* parametre) {
        if (saisie.trimmed().isEmpty())
            return;
        const QString nom = QString::fromLatin1(parametre);
        conditions << ConditionMotif(colonne, nom);
        r.parametres.insert(nom, MotifContient(saisie));
    };
    rechercher(filtre.code, QStringLiteral("C.CLI_CODE"), "RECH_CODE");
    rechercher(filtre.raisoc, QStringLiteral("C.CLI_RAISOC"), "RECH_RAISOC");
    rechercher(filtre.categorie, QStringLiteral("V.LIB_CIV"), "RECH_CATJUR");
    rechercher(filtre.codePostal, QStringLiteral("S.CLI_CP"), "RECH_CP");
    rechercher(filtre.ville, QStringLiteral("S.CLI_VILLE"), "RECH_VILLE");
    rechercher(filtre.prospect, QStringLiteral("C.CODE_PROSPECT"), "RECH_PROSPECT");
    if (filtre.rappel.isValid()) {
        conditions << kExpressionRappel + QStringLiteral(" >= :RECH_RAPPEL");
        r.parametres.insert(QStringLiteral("RECH_RAPPEL"), filtre.rappel.startOfDay());
    }
    r.sql = kSelectClients.arg(kExpressionRappel, kExpressionNbDoc);
    if (!conditions.isEmpty())
        r.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    r.sqlContient =
        QStringLiteral("SELECT C.CLI_CODE ") + kFromClients + QStringLiteral(" WHERE ") +
        (QStringList(conditions) << QStringLiteral("C.CLI_CODE = :CODE_LISTE")).join(QStringLiteral(" AND "));
    const QString sens = tri.descendant ? QStringLiteral(" DESC") : QString();
    const QString& colonne = kExpressionsTri[size_t(tri.colonne)];
    r.sql += QStringLiteral(" ORDER BY ") + colonne + sens;
    if (tri.colonne != TColonneTri::Code)
        r.sql += QStringLiteral(", C.CLI_CODE") + sens;
    return r;
}
