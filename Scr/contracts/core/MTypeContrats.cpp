/*
 * Keeps the list of contract types and the two periodicity lists of its entry form. The
 * constructor gives TMdReference the list's SELECT, table and key, and OuvrirPeriodicites reads
 * the look-ups again. Controler tests an entry, and Supprimer lets the database decide whether a
 * type may go.
 */
#include "contracts/core/MTypeContrats.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Suppressions.h"
#include "platform/data/Field.h"
#include "common/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

namespace {
// One text serves two queries, so that the contract's list and the billing list each keep their
// own current row.
const QString kSqlPeriodicites = QStringLiteral("SELECT PERIODE, LIBELLE FROM PERIODICITE ORDER BY PERIODE");
} // namespace

// PERIODICITE is joined twice, once for each of the type's periodicities. The left joins keep a
// type in the list, with an empty label, when a code matches no periodicity.
TMdTypeContrats::TMdTypeContrats(QObject* parent)
    : TMdReference("MdTypeContrats", "TblTypeContrats",
                   QStringLiteral("SELECT T.TYPE_CONTRAT, T.LIBELLE_CONTRAT, T.PERIODICITE, T.PERIODICITE_FACTURATION, "
                                  "CAST(P.LIBELLE AS VARCHAR(30)) AS LIB_PERIODE, CAST(F.LIBELLE AS VARCHAR(30)) AS "
                                  "LIB_PERIODE_FACT FROM TYPE_CONTRATS T LEFT JOIN PERIODICITE P ON P.PERIODE = "
                                  "T.PERIODICITE LEFT JOIN PERIODICITE F ON F.PERIODE = T.PERIODICITE_FACTURATION "
                                  "ORDER BY T.TYPE_CONTRAT"),
                   "TYPE_CONTRATS", "TYPE_CONTRAT", parent) {
    TblTypeContrats = Tbl;
    QrPeriodicite = CreerRequete(this, "QrPeriodicite", kSqlPeriodicites);
    QrPeriodiciteFact = CreerRequete(this, "QrPeriodiciteFact", kSqlPeriodicites);
    DsPeriodicite = CreerSource(this, "DsPeriodicite", QrPeriodicite);
    DsPeriodiciteFact = CreerSource(this, "DsPeriodiciteFact", QrPeriodiciteFact);
    TblTypeContrats->OnNewRecord = [](TDataSet& ds) {
        for (const char* c : {"TYPE_CONTRAT", "LIBELLE_CONTRAT", "PERIODICITE"})
            ds.FieldByName(QLatin1String(c)).SetAsString(QString());
    };
}

void TMdTypeContrats::OuvrirPeriodicites() {
    for (TSQuery* q : {QrPeriodicite, QrPeriodiciteFact}) {
        q->Close();
        q->Open();
    }
}

Controle TMdTypeContrats::Controler(TDataSet& ds) {
    // Tested on creation only: when an existing type is edited, its own row would be found and
    // refused as a duplicate.
    if (EnCreation(ds) && Existe(QStringLiteral("SELECT TYPE_CONTRAT FROM TYPE_CONTRATS WHERE TYPE_CONTRAT = :T"),
                                 {{QStringLiteral("T"), TexteChamp(ds, "TYPE_CONTRAT")}}))
        return Refus(QStringLiteral("Le type de document saisi existe déjà, veuillez vérifier votre saisie"), {},
                     kEdTypeContrat);
    const std::pair<const char*, QString> requis[] = {
        {"TYPE_CONTRAT", kEdTypeContrat},
        {"LIBELLE_CONTRAT", kEdLibelleContrat},
        {"PERIODICITE", kLstPeriodicite},
        {"PERIODICITE_FACTURATION", kLstPeriodiciteFact},
    };
    // The first blank column ends the check; a value made of spaces counts as blank. The message
    // quotes the column's name itself.
    for (const auto& [colonne, controle] : requis) {
        if (TexteChamp(ds, colonne).trimmed().isEmpty())
            return Refus(QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(QLatin1String(colonne)), {},
                         controle);
    }
    return std::nullopt;
}

bool TMdTypeContrats::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    // Only the answer "F" blocks the deletion; any other one lets it go on.
    if (Bdd::SUPP_TYPE_CONTRAT({.TYPE_CONTRAT = TexteChamp(*Tbl, "TYPE_CONTRAT")}).SUPP_POSSIBLE ==
        QLatin1String("F")) {
        MessageDlgErreur(
            QStringLiteral("Ce type de document est utilisé dans l'application, <B>suppression impossible</B>"));
        return false;
    }
    SupprimerLigne();
    return true;
}
