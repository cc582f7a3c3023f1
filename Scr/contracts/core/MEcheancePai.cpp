/*
 * Serves the screen of recurring expense schedules: the list itself, the look-ups of its entry
 * form and the expenses a schedule has already produced. The constructor hands the list's SELECT,
 * its table and its key to TMdReference, then builds the look-up and detail queries, which
 * OuvrirListes and OuvrirDetail read. An entry is tested by Controler, whose refusal names the
 * control to focus, and ControleAccepte numbers a new row before it is written. Supprimer asks
 * AGenere first, so a schedule that has produced expenses is ended by its end date and not
 * deleted.
 */
#include "contracts/core/MEcheancePai.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "platform/data/Field.h"
#include "settings/core/ComposantsModule.h"

namespace {

// %1 receives a whole WHERE clause or an empty string, which leaves every expense type in the
// list.
const QString kSqlTypesDepense = QStringLiteral(
    "SELECT CODE_TYP_DEP, LIB_TYP_DEP FROM TYPE_DEPENSE %1 ORDER BY CODE_TYP_DEP");

} // namespace

// The join on PERIODICITE is an inner one: a schedule whose PERIODE has no row there would not
// appear in the list at all. The last strings name the table written and its key column.
TMdEcheancePai::TMdEcheancePai(QObject* parent)
    : TMdReference("MdEcheancePai", "TblEcheancier",
                   QStringLiteral("SELECT E.ID, E.PERIODE, E.DATE_DEBUT, E.DATE_FIN, E.AC_TYPE_DEP, E.AC_REF, "
                                  "E.AC_FOU_CODE, E.AC_NATURE, E.RBA_NOM, E.AC_PAIEMENT, E.AC_MONTANT, "
                                  "E.DATE_DERN_ECHEANCE, E.ENTITE_RAISOC, P.LIBELLE FROM ECHEANCIER E JOIN PERIODICITE "
                                  "P ON P.PERIODE = E.PERIODE ORDER BY E.ID DESC"),
                   "ECHEANCIER", "ID", parent) {
    // Tbl and TblEcheancier are the same query under two names, so the handlers set below act on
    // the base class's list.
    TblEcheancier = Tbl;
    QrPeriodicite = CreerRequete(this, "QrPeriodicite",
                                 QStringLiteral("SELECT PERIODE, LIBELLE FROM PERIODICITE ORDER BY PERIODE"));
    QrTypePaiement = CreerRequete(this, "QrTypePaiement",
                                  QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    QrFournisseur = CreerRequete(this, "QrFournisseur",
                                 QStringLiteral("SELECT FOU_CODE, FOU_RAISOC FROM FOURNISSEUR ORDER BY FOU_RAISOC"));
    QrBanque = CreerRequete(this, "QrBanque",
                            QStringLiteral("SELECT RBA_NOM, RBA_DOMICI, RBA_LIB FROM BANQUE ORDER BY RBA_NOM"));
    QrTypDepense = CreerRequete(this, "QrTypDepense", kSqlTypesDepense.arg(QString()));
    // The expense is matched by its ID and its year together; an ACHAT row with the same ID in
    // another year is left out.
    QrDetailEcheance = CreerRequete(
        this, "QrDetailEcheance",
        QStringLiteral("SELECT A.ID_EXERCICE, A.AC_DATE, A.AC_REF, A.RBA_NOM, A.AC_MONTANT FROM ACHAT A JOIN "
                       "ECHEANCIER_DETAIL E ON A.ID = E.AC_ID AND E.EXERCICE = A.ID_EXERCICE WHERE E.ECHEANCE_ID = "
                       ":ID_ECHEANCE ORDER BY A.ID_EXERCICE DESC, A.AC_DATE DESC"));
    DsPeriodicite = CreerSource(this, "DsPeriodicite", QrPeriodicite);
    DsTypePaiement = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    DsFournisseur = CreerSource(this, "DsFournisseur", QrFournisseur);
    DsBanque = CreerSource(this, "DsBanque", QrBanque);
    DsTypDepense = CreerSource(this, "DsTypDepense", QrTypDepense);
    DsDetailEcheance = CreerSource(this, "DsDetailEcheance", QrDetailEcheance);
    // A new row starts with blank texts, empty dates and a zero amount. Controler refuses the
    // blanks in required columns and the zero, so these defaults cannot be stored by oversight.
    TblEcheancier->OnNewRecord = [](TDataSet& ds) {
        for (const char* c : {"PERIODE", "AC_TYPE_DEP", "AC_REF", "AC_FOU_CODE", "AC_NATURE", "RBA_NOM", "AC_PAIEMENT"})
            EcrireChamp(ds, c, QString());
        for (const char* c : {"DATE_DEBUT", "DATE_FIN", "DATE_DERN_ECHEANCE"})
            EcrireChamp(ds, c, QVariant());
        EcrireChamp(ds, "AC_MONTANT", 0.0);
    };
    // These labels are the words Controler puts in its refusals: a blank AC_REF gives 'Le champ
    // "Référence" est obligatoire'. A column newly required there needs its label here too.
    TblEcheancier->AfterOpen = [](TDataSet& ds) {
        const std::pair<const char*, const char*> libelles[] = {
            {"PERIODE", "Périodicité"},        {"DATE_DEBUT", "Date début"},
            {"AC_TYPE_DEP", "Type dépense"},   {"AC_REF", "Référence"},
            {"AC_NATURE", "Nature dépense"},   {"RBA_NOM", "Poste de trésorerie"},
            {"AC_PAIEMENT", "Mode de paiement"}, {"AC_MONTANT", "Montant"}};
        for (const auto& [c, l] : libelles)
            ds.FieldByName(QLatin1String(c)).SetDisplayLabel(QString::fromUtf8(l));
        ds.FieldByName(QStringLiteral("AC_MONTANT")).SetDisplayFormat(QStringLiteral("### ##0.00;-###0.00;0.00"));
    };
}

void TMdEcheancePai::OuvrirListes(bool creation) {
    // Closed before its SQL is replaced; the loop below opens it again. Outside creation the
    // filter is dropped, so a schedule whose type is not marked SAISIE_ACHAT = 'T' still finds its
    // type in the list.
    QrTypDepense->Close();
    QrTypDepense->SetSQL(kSqlTypesDepense.arg(creation ? QStringLiteral("WHERE SAISIE_ACHAT = 'T'") : QString()));
    for (TSQuery* q : {QrPeriodicite, QrTypePaiement, QrFournisseur, QrBanque, QrTypDepense}) {
        q->Close();
        q->Open();
    }
}

void TMdEcheancePai::OuvrirDetail() {
    // Closed first so that the new ID_ECHEANCE is applied by a fresh read. Call this again when
    // the current schedule changes, since the value is copied from the list at this moment. An
    // empty list binds -1, and the query is still opened.
    QrDetailEcheance->Close();
    QrDetailEcheance->ParamByName(QStringLiteral("ID_ECHEANCE"))
        .SetValue(TblEcheancier->IsEmpty() ? QVariant(-1) : TblEcheancier->FieldByName(QStringLiteral("ID")).Value());
    QrDetailEcheance->Open();
    QrDetailEcheance->FieldByName(QStringLiteral("AC_MONTANT")).SetDisplayFormat(QStringLiteral("### ##0.00"));
}

// Stops at the first failure, so the user sees one refusal at a time, in the order period, start
// date, texts, amount. DATE_FIN and AC_FOU_CODE are not tested here and may stay empty.
Controle TMdEcheancePai::Controler(TDataSet& ds) {
    const auto requis = [&](const char* colonne, const QString& controle) -> Controle {
        return Refus(QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire")
                         .arg(ds.FieldByName(QLatin1String(colonne)).DisplayLabel()),
                     {}, controle);
    };
    if (TexteChamp(ds, "PERIODE").trimmed().isEmpty())
        return requis("PERIODE", kLstPeriodeEcheance);
    if (ds.FieldByName(QStringLiteral("DATE_DEBUT")).IsNull())
        return requis("DATE_DEBUT", kEdDateDebutEcheance);
    const std::pair<const char*, QString> textes[] = {{"AC_TYPE_DEP", kLstTypeDepenseEcheance},
                                                       {"AC_REF", kEdReferenceEcheance},
                                                       {"AC_NATURE", kEdNatureEcheance},
                                                       {"RBA_NOM", kLstBanqueEcheance},
                                                       {"AC_PAIEMENT", kLstPaiementEcheance}};
    for (const auto& [colonne, controle] : textes)
        if (TexteChamp(ds, colonne).trimmed().isEmpty())
            return requis(colonne, controle);
    // Zero counts as not filled in, which catches the default of a new row; a negative amount
    // passes.
    if (ds.FieldByName(QStringLiteral("AC_MONTANT")).AsFloat() == 0)
        return requis("AC_MONTANT", kEdMontantEcheance);
    return std::nullopt;
}

// An edited row keeps its ID, and so does a new row already given one above 0: a second call on it
// draws no other number.
void TMdEcheancePai::ControleAccepte(TDataSet& ds) {
    // A new schedule's identifier, taken now so that the list finds it again after the write.
    if (!EnCreation(ds) || ds.FieldByName(QStringLiteral("ID")).AsInteger() > 0)
        return;
    int id = 0;
    // Draws until no schedule holds the number: if the sequence gives 12 and a row 12 exists, 13
    // is tried next. Firebird does not take sequence values back on a rollback, so gaps in the IDs
    // are normal.
    do
        id = ValeurParametree(QStringLiteral("SELECT NEXT VALUE FOR SEQ_ECHEANCIER FROM RDB$DATABASE"), {}).toInt();
    while (Existe(QStringLiteral("SELECT ID FROM ECHEANCIER WHERE ID = :I"), {{QStringLiteral("I"), id}}));
    EcrireChamp(ds, "ID", id);
}

// One row is enough to answer, hence FIRST 1. The constant selected has no meaning; what counts is
// whether a value came back.
bool TMdEcheancePai::AGenere() const {
    return !TblEcheancier->IsEmpty() &&
           ValeurParametree(QStringLiteral("SELECT FIRST 1 1 FROM ECHEANCIER_DETAIL WHERE ECHEANCE_ID = :I"),
                            {{QStringLiteral("I"), TblEcheancier->FieldByName(QStringLiteral("ID")).Value()}})
               .isValid();
}

bool TMdEcheancePai::Supprimer() {
    if (!TblEcheancier->Active() || TblEcheancier->IsEmpty())
        return false;
    // The detail rows refer to the schedule by ECHEANCE_ID and would lose it if it were deleted.
    // This refusal shows its message, whereas the empty list above returns false silently.
    if (AGenere()) {
        MessageDlgErreur(QStringLiteral("Des échéances automatiques ont été générées, pour mettre fin à cette "
                                        "échéance, vous devez renseigner la date de fin, Suppression Impossible"));
        return false;
    }
    SupprimerLigne();
    return true;
}
