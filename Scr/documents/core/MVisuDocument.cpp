#include "documents/core/MVisuDocument.h"

#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"

namespace {

const QString kSqlDocumentsRecord = QStringLiteral(
    "SELECT ID, CHEMIN, FICHIER, LIBELLE, TYPE_DOC, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_NUM, FOU_CODE, "
    "FOU_RAISOC, ID_EXERCICE, ID_ACHAT, ID_RECETTE, REF_ACHAT_REC FROM DOCUMENTS WHERE %s");

// The record's condition by its kind, and its values; the kind itself is not compared: a quote and
// an invoice are told apart by their numbers.
struct Condition {
    QString texte;
    QVariantMap valeurs;
};
Condition ConditionRattachement(const RattachementDocument& r) {
    switch (r.type) {
    case TypeRattachement::Client:
        return {QStringLiteral("CLI_CODE = :CLI_CODE"), {{QStringLiteral("CLI_CODE"), r.cliCode}}};
    case TypeRattachement::Fournisseur:
        return {QStringLiteral("FOU_CODE = :FOU_CODE"), {{QStringLiteral("FOU_CODE"), r.fouCode}}};
    case TypeRattachement::Depense:
        return {QStringLiteral("ID_EXERCICE = :ID_EXERCICE AND ID_ACHAT = :ID_ACHAT"),
                {{QStringLiteral("ID_EXERCICE"), r.idExercice}, {QStringLiteral("ID_ACHAT"), r.idAchat}}};
    case TypeRattachement::Recette:
        return {QStringLiteral("ID_EXERCICE = :ID_EXERCICE AND ID_RECETTE = :ID_RECETTE"),
                {{QStringLiteral("ID_EXERCICE"), r.idExercice}, {QStringLiteral("ID_RECETTE"), r.idRecette}}};
    case TypeRattachement::Autres:
        // A credit note goes under this kind with its number: its list is its own attachments,
        // not every attachment of the business.
        if (!r.dfNum.isEmpty())
            return {QStringLiteral("DF_NUM = :DF_NUM"), {{QStringLiteral("DF_NUM"), r.dfNum}}};
        return {QStringLiteral("1 = 1"), {}};
    case TypeRattachement::Devis:
    case TypeRattachement::BonCommande:
    case TypeRattachement::Facture:
    case TypeRattachement::BdcFournisseur:
    case TypeRattachement::Contrat:
        return {QStringLiteral("DF_NUM = :DF_NUM"), {{QStringLiteral("DF_NUM"), r.dfNum}}};
    default:
        // a record of no known kind has no attachment
        return {QStringLiteral("1 = 0"), {}};
    }
}

void Lier(TSQuery& q, const QVariantMap& valeurs) {
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
}

} // namespace

TMdVisuDocument::TMdVisuDocument(const RattachementDocument& r, QObject* parent)
    : TMdDocumentsBase("MdVisuDocument",
                       QString(kSqlDocumentsRecord).replace(QStringLiteral("%s"), QStringLiteral("1 = 0")),
                       parent),
      r_(r), sql_(kSqlDocumentsRecord) {}

void TMdVisuDocument::Rechercher(const QString& typeDoc, const QString& libelle) {
    const Condition c = ConditionRattachement(r_);
    QString conditions = c.texte;
    const bool parType = !typeDoc.trimmed().isEmpty();
    const bool parLibelle = !libelle.trimmed().isEmpty();
    if (parType)
        conditions +=
            QStringLiteral(" AND ") + ConditionMotif(QStringLiteral("TYPE_DOC"), QStringLiteral("TYPE_DOC"));
    if (parLibelle)
        conditions +=
            QStringLiteral(" AND ") + ConditionMotif(QStringLiteral("LIBELLE"), QStringLiteral("LIBELLE"));
    TSQuery& q = *QrDocuments;
    q.Close();
    q.SetSQL(QString(sql_).replace(QStringLiteral("%s"), conditions));
    Lier(q, c.valeurs);
    if (parType)
        q.ParamByName(QStringLiteral("TYPE_DOC")).SetAsString(MotifContient(typeDoc));
    if (parLibelle)
        q.ParamByName(QStringLiteral("LIBELLE")).SetAsString(MotifContient(libelle));
    q.Open();
}

int NombreDocuments(const RattachementDocument& r) {
    const Condition c = ConditionRattachement(r);
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS NB FROM DOCUMENTS WHERE ") + c.texte);
    Lier(q, c.valeurs);
    q.Open();
    return q.FieldByName(QStringLiteral("NB")).AsInteger();
}
