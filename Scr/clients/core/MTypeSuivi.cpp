/*
 * Keeps the follow-up types, each an identifier and a label. A new row draws its identifier from
 * the database, Controler refuses an empty or existing label, and ControleAccepte then draws the
 * identifier afresh. Deletion first asks the database whether the type is in use.
 */
#include "clients/core/MTypeSuivi.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Identifiants.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

namespace {
const QString kSqlTestSuivi =
    QStringLiteral("SELECT ID FROM SUIVI WHERE SUIVI = CAST(:SUIVI AS VARCHAR(40))");
} // namespace

TMdTypeSuivi::TMdTypeSuivi(QObject* parent)
    : TMdReference("MdTypeSuivi", "QrTypeSuivi", QStringLiteral("SELECT ID, SUIVI FROM SUIVI ORDER BY SUIVI"),
                   "SUIVI", "ID", parent) {
    QrTypeSuivi = Tbl;
    QrTestsuivi = CreerRequete(this, "QrTestsuivi", kSqlTestSuivi);
    QrTypeSuivi->OnNewRecord = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(Bdd::ID_SUIVI().X);
        ds.FieldByName(QStringLiteral("SUIVI")).SetAsString(QString());
    };
}

Controle TMdTypeSuivi::Controler(TDataSet& ds) {
    TField& libelle = ds.FieldByName(QStringLiteral("SUIVI"));
    if (auto c = ChampTexteRequis(libelle, {}, kEdTypeSuivi))
        return c;
    // For new rows alone: an existing row would find itself. The comparison is on the exact text,
    // so a label differing in case may pass, depending on the column's collation.
    if (EnCreation(ds) && Existe(kSqlTestSuivi, {{QStringLiteral("SUIVI"), libelle.AsString()}}))
        return Refus(QStringLiteral("Le code saisi existe déjà, veuillez vérifier votre saisie"), {},
                     kEdTypeSuivi);
    return std::nullopt;
}

void TMdTypeSuivi::ControleAccepte(TDataSet& ds) {
    if (EnCreation(ds))
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(Bdd::ID_SUIVI().X);
}

bool TMdTypeSuivi::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    // Asks by label, not by ID; "F" blocks the deletion before the row is touched.
    if (Bdd::SUPP_SUIVI({.SUIVI = TexteChamp(*Tbl, "SUIVI")}).SUPP_POSSIBLE == QLatin1String("F")) {
        MessageDlgErreur(QStringLiteral(
            "Ce type d'assistance  est utilisé dans le fichier client, <B>suppression impossible</B>"));
        return false;
    }
    SupprimerLigne();
    return true;
}
