/*
 * Keeps the list of postal codes and towns, with filtering, entry checks and deletion. A posted
 * row passes the required-field and duplicate checks, then goes to the database at once through
 * the post handlers. A deletion first asks a database procedure whether the code is in use, then
 * is written by an explicit call. Both paths share one write routine, and a failed write leaves a
 * posted row pending but restores a deleted one.
 */
#include "clients/core/MCodePostaux.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/ComposantsModule.h"

namespace {
// The %s takes the filter conditions, so they sit between the join and the sort and can use the
// aliases C and P. The inner join leaves out a row whose country is not in PAYS.
const QString kSqlCodePostaux =
    QStringLiteral("SELECT C.CODE_POSTAL, C.VILLE, C.PAYS, C.CODE_INSEE, C.REGION, C.DEPARTEMENT, C.STATUT, "
                   "C.CODE_CANTON, C.LATITUDE, C.LONGITUDE, P.LIB_PAYS "
                   "FROM CODE_POSTAUX C JOIN PAYS P ON P.CODE_ISO = C.PAYS %s "
                   "ORDER BY C.CODE_POSTAL, C.VILLE");
const QString kSqlPays = QStringLiteral(
    "SELECT CODE_ISO, LIB_PAYS, CODE_ISO || ' - ' || LIB_PAYS AS CODE_LIB FROM PAYS ORDER BY CODE_ISO");
// Case is ignored for the town, so "Paris" finds "PARIS". The cast gives the parameter a type
// inside UPPER.
const QString kSqlRechCPVille = QStringLiteral(
    "SELECT CODE_POSTAL, VILLE FROM CODE_POSTAUX WHERE CODE_POSTAL = :CODE_POSTAL AND UPPER(VILLE) = "
    "UPPER(CAST(:VILLE AS VARCHAR(54)))");

const QString kMsgExisteDeja =
    QStringLiteral("Le code postal et la ville saisis existent déjà, veuillez vérifier votre saisie");
const QString kMsgUtilise =
    QStringLiteral("Ce code postal est utilisé dans l'application, <B>suppression impossible</B>");

const QStringList kCles{QStringLiteral("CODE_POSTAL"), QStringLiteral("VILLE")};
} // namespace

TMdCodePostaux::TMdCodePostaux(QObject* parent) : QObject(parent), modele_(kSqlCodePostaux) {
    setObjectName(QStringLiteral("MdCodePostaux"));
    // The first query is the model with its %s removed, hence unfiltered. LIB_PAYS comes from the
    // joined table and is left out of the field list.
    TblCodePostaux =
        CreerRequeteCache(this, "TblCodePostaux", QString(modele_).replace(QStringLiteral("%s"), QString()),
                          "CODE_POSTAUX", "CODE_POSTAL;VILLE", "CODE_POSTAL;VILLE;PAYS;CODE_INSEE");
    QrPays = CreerRequete(this, "QrPays", kSqlPays);
    QrRechCPVille = CreerRequete(this, "QrRechCPVille", kSqlRechCPVille);
    DsCodePostaux = CreerSource(this, "DsCodePostaux", TblCodePostaux);
    DsPays = CreerSource(this, "DsPays", QrPays);

    TblCodePostaux->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("VILLE")).SetDisplayLabel(QStringLiteral("Commune"));
        ds.FieldByName(QStringLiteral("PAYS")).SetDisplayLabel(QStringLiteral("Pays"));
        ds.FieldByName(QStringLiteral("LIB_PAYS")).SetDisplayLabel(QStringLiteral("Libellé pays"));
    };
    TblCodePostaux->OnNewRecord = [this](TDataSet& ds) { TblCodePostauxNewRecord(ds); };
    TblCodePostaux->BeforePost = [this](TDataSet& ds) { TblCodePostauxBeforePost(ds); };
    TblCodePostaux->AfterPost = [this](TDataSet& ds) { TblCodePostauxAfterPost(ds); };
}

TMdCodePostaux::~TMdCodePostaux() = default;

void TMdCodePostaux::Filtrer(const QStringList& conditions, const QVariantMap& parametres) {
    RouvrirFiltree(*TblCodePostaux, modele_, conditions, parametres);
}

// A new row starts with a country, so the required-country check passes unless the user clears it.
void TMdCodePostaux::TblCodePostauxNewRecord(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("PAYS")).SetAsString(QStringLiteral("FR"));
}

void TMdCodePostaux::TblCodePostauxBeforePost(TDataSet& ds) {
    // This never returns: it throws after the message and the focus, which is why the checks below
    // need no return of their own.
    const auto refuser = [this](const QString& message, const QString& controle) {
        MessageDlgErreur(message);
        if (MontrerControle)
            MontrerControle(controle);
        throw EAbort();
    };
    TField& cp = ds.FieldByName(QStringLiteral("CODE_POSTAL"));
    TField& ville = ds.FieldByName(QStringLiteral("VILLE"));
    TField& pays = ds.FieldByName(QStringLiteral("PAYS"));
    if (ChampAlphaNonRenseigne(cp))
        refuser(MessageChampObligatoire(cp), kEdCodePostal);
    if (ChampAlphaNonRenseigne(ville))
        refuser(MessageChampObligatoire(ville), kEdVille);
    if (ChampAlphaNonRenseigne(pays))
        refuser(MessageChampObligatoire(pays), kCbPays);
    // Only a new row is searched for. When an existing row is edited, say to change its INSEE
    // code, the search would find that same row and refuse it.
    if (ds.State() == TDataSetState::dsInsert) {
        QrRechCPVille->Close();
        QrRechCPVille->ParamByName(QStringLiteral("CODE_POSTAL")).SetAsString(cp.AsString());
        QrRechCPVille->ParamByName(QStringLiteral("VILLE")).SetAsString(ville.AsString());
        QrRechCPVille->Open();
        // The answer is kept before closing, and the query is closed before a refusal throws, so
        // it is not left open.
        const bool existe = !QrRechCPVille->IsEmpty();
        QrRechCPVille->Close();
        if (existe)
            refuser(kMsgExisteDeja, kEdCodePostal);
    }
}

void TMdCodePostaux::TblCodePostauxAfterPost(TDataSet&) {
    ecrire();
}

void TMdCodePostaux::ecrire() {
    // A failure rolls the transaction back; the change stays pending for another try.
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblCodePostaux});
}

// Posting already writes through the AfterPost handler, so the two branches exclude each other.
// The second retries a row that was posted but whose write failed.
void TMdCodePostaux::Enregistrer() {
    if (TblCodePostaux->State() == TDataSetState::dsInsert ||
        TblCodePostaux->State() == TDataSetState::dsEdit)
        TblCodePostaux->Post();
    else if (TblCodePostaux->UpdatesPending())
        ecrire();
}

// Returns false when there is no row or the code is in use, true once the deletion is written. A
// failed write throws instead.
bool TMdCodePostaux::Supprimer() {
    TDataSet& ds = *TblCodePostaux;
    if (!ds.Active() || ds.IsEmpty())
        return false;
    const auto verdict =
        Bdd::SUPP_CODE_POSTAL({.CODE_POSTAL = ds.FieldByName(QStringLiteral("CODE_POSTAL")).AsString(),
                               .VILLE = ds.FieldByName(QStringLiteral("VILLE")).AsString()});
    // Only the answer "F" blocks the deletion. It is asked before the row is touched, so a refusal
    // has nothing to undo.
    if (verdict.SUPP_POSSIBLE == QLatin1String("F")) {
        MessageDlgErreur(kMsgUtilise);
        return false;
    }
    // This removes the row from the cached rows only. No AfterDelete handler is set here, so the
    // write has to be called explicitly.
    ds.Delete();
    try {
        ecrire();
    } catch (...) {
        // The row comes back in the list: nothing was deleted.
        ds.CancelUpdates();
        throw;
    }
    return true;
}
