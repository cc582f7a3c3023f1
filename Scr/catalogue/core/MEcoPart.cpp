/*
 * Maintains the list of eco-participation codes: reopens it under search conditions, checks a row
 * and deletes the current one. The query, its cached updates and the save come from TMdReference,
 * whose before-post runs Controler. Supprimer goes through its refusals first and only then hands
 * the row to SupprimerLigne, which writes the deletion.
 */
#include "catalogue/core/MEcoPart.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/ComposantsModule.h"

namespace {
// The %s is the slot for the search conditions: the constructor empties it for the full list,
// while modele_ keeps it so that each Filtrer starts from this text and not from an earlier
// filter.
const QString kSqlEcoPart = QStringLiteral("SELECT * FROM ECO_PART %s ORDER BY CODE");
}

TMdEcoPart::TMdEcoPart(QObject* parent)
    : TMdReference("MdEcoPart", "TblEcoPart", QString(kSqlEcoPart).replace(QStringLiteral("%s"), QString()),
                   "ECO_PART", "CODE", parent),
      modele_(kSqlEcoPart) {
    TblEcoPart = Tbl;
    Tbl->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CODE")).SetDisplayLabel(QStringLiteral("Code"));
        ds.FieldByName(QStringLiteral("LIBELLE")).SetDisplayLabel(QStringLiteral("Libellé"));
        TField& montant = ds.FieldByName(QStringLiteral("MONTANT"));
        montant.SetDisplayLabel(QStringLiteral("Montant éco participation"));
        montant.SetDisplayFormat(QStringLiteral("##0.00"));
    };
}

void TMdEcoPart::Filtrer(const QStringList& conditions, const QVariantMap& parametres) {
    RouvrirFiltree(*Tbl, modele_, conditions, parametres);
}

// Spaces around the code and its case are ignored: " aucun " gives "AUCUN" and is reserved.
bool TMdEcoPart::Reserve(const QString& code) {
    return code.trimmed().toUpper() == kEcoPartAucun;
}

Controle TMdEcoPart::Controler(TDataSet& ds) {
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("CODE")), {}, QStringLiteral("EdCode")))
        return c;
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("LIBELLE")), {}, QStringLiteral("EdLibelle")))
        return c;
    // a negative amount passes: only 0 is missing
    if (auto c = ChampNumRequis(ds.FieldByName(QStringLiteral("MONTANT")), {}, QStringLiteral("EdMontant")))
        return c;
    // Comes after the required fields, so the query has a code to look for. An existing row is
    // left out because it would find itself.
    if (EnCreation(ds) &&
        Existe(QStringLiteral("SELECT CODE FROM ECO_PART WHERE CODE = :CODE"),
               {{QStringLiteral("CODE"), ds.FieldByName(QStringLiteral("CODE")).AsString()}}))
        return Refus(QStringLiteral("Le code existe déjà, veuillez vérifier votre saisie"), {},
                     QStringLiteral("EdCode"));
    return std::nullopt;
}

bool TMdEcoPart::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    const QString code = Tbl->FieldByName(QStringLiteral("CODE")).AsString();
    if (Reserve(code)) {
        MessageDlgErreur(QStringLiteral("Il vous est impossible de supprimer ce code"));
        return false;
    }
    // Asked before the row is touched, so a refusal leaves the list as it was.
    if (Bdd::SUPP_ECO_PART({.CODE = code}).SUPP_POSSIBLE == QLatin1String("F")) {
        MessageDlgErreur(QStringLiteral(
            "Cette éco-participation est utilisée dans l'application, <B>suppression impossible</B>"));
        return false;
    }
    SupprimerLigne();
    return true;
}
