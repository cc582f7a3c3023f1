#include "printing/core/LotFactures.h"

#include "common/core/MontantsDocument.h"
#include "common/core/QrSigma.h"
#include "platform/data/DataSetTypes.h"
#include "platform/data/DbValues.h"

namespace {

// The period's parameters :DATE_DEBUT and :DATE_FIN (excluded) and the client's :CLI_CODE.
const char* const kLfFactures =
    "SELECT * FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_DATE >= :DATE_DEBUT AND DF_DATE < :DATE_FIN AND "
    "CLI_CODE = :CLI_CODE ORDER BY DF_NUM";
const char* const kLfAcomptes = "SELECT A.DF_NUM, A.DF_FACT_ASS FROM FACTACT A JOIN FACTDEV F ON F.DF_NUM = "
                                "A.DF_FACT_ASS AND F.DF_TYPE = "
                                "'FA' WHERE A.CLI_CODE = :CLI_CODE AND A.DF_DATE_ACT >= :DATE_DEBUT AND "
                                "A.DF_DATE_ACT < :DATE_FIN ORDER BY "
                                "A.DF_NUM";
const char* const kLfAvoirs =
    "SELECT * FROM FACTDEV WHERE DF_TYPE = 'AV' AND DF_DATE >= :DATE_DEBUT AND DF_DATE < :DATE_FIN AND "
    "CLI_CODE = :CLI_CODE ORDER BY DF_NUM";
// A credit note tied to several deposits is one document.
const char* const kLfAvoirsAcomptes =
    "SELECT DISTINCT F.DF_NUM FROM FACTDEV F JOIN FACTACT A ON A.DF_AC_AV_ASS = F.DF_NUM WHERE F.DF_TYPE = "
    "'AA' "
    "AND F.DF_DATE >= :DATE_DEBUT AND F.DF_DATE < :DATE_FIN AND F.CLI_CODE = :CLI_CODE ORDER BY F.DF_NUM";

const char* const kLfCompte =
    "SELECT (SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_DATE >= :DATE_DEBUT AND DF_DATE < "
    ":DATE_FIN AND CLI_CODE = :CLI_CODE) AS NB_FACTURES, "
    "(SELECT COUNT(*) FROM FACTACT A JOIN FACTDEV F ON F.DF_NUM = A.DF_FACT_ASS AND F.DF_TYPE = 'FA' WHERE "
    "A.CLI_CODE = :CLI_CODE AND A.DF_DATE_ACT >= :DATE_DEBUT AND A.DF_DATE_ACT < :DATE_FIN) AS NB_ACOMPTES, "
    "(SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'AV' AND DF_DATE >= :DATE_DEBUT AND DF_DATE < :DATE_FIN "
    "AND "
    "CLI_CODE = :CLI_CODE) AS NB_AVOIRS, "
    "(SELECT COUNT(DISTINCT F.DF_NUM) FROM FACTDEV F JOIN FACTACT A ON A.DF_AC_AV_ASS = F.DF_NUM WHERE "
    "F.DF_TYPE = 'AA' AND F.DF_DATE >= :DATE_DEBUT AND F.DF_DATE < :DATE_FIN AND F.CLI_CODE = :CLI_CODE) AS "
    "NB_AVOIRS_ACOMPTES FROM RDB$DATABASE";

const char* const kLfFactureAC =
    "SELECT A.DF_NUM, A.CLI_CODE, A.BANQUE, A.DF_MODE_PAIEMENT, A.DF_MONTANT, A.DF_DATE_ACT, A.DF_FACT_ASS, "
    "A.RECETTE_ID, A.DF_REGLEE, A.DF_DATE_REGLEE, A.DF_VALIDE, A.DF_ANNULEE, A.DF_AC_AV_ASS, "
    "A.CLI_ADR1_FACT, "
    "A.CLI_ADR2_FACT, A.CLI_LIEU_DIT_FACT, A.CLI_BP_FACT, A.CLI_CP_FACT, A.CLI_VILLE_FACT, A.CLI_PAYS_FACT, "
    "A.CLI_ADR_FACT, A.CIVILITE, A.CLI_ADR1, A.CLI_ADR2, A.CLI_LIEU_DIT, A.CLI_BP, A.CLI_CP, A.CLI_VILLE, "
    "A.CLI_PAYS, A.CREATION, A.DESCRIPTION, F.CLI_RAISOC, F.ENTITE_RAISOC, F.NUM_BDC_CLIENT FROM FACTACT A "
    "JOIN FACTDEV F ON F.DF_NUM = A.DF_FACT_ASS AND F.DF_TYPE = 'FA' WHERE A.DF_FACT_ASS = :DF_FACT_ASS AND "
    "A.CLI_CODE = :CLI_CODE AND A.DF_NUM = :DF_NUM";

void lfPeriode(TSQuery& q, const QString& cliCode, const PeriodeLot& p) {
    q.Close();
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    q.ParamByName(QStringLiteral("DATE_DEBUT")).SetValue(p.Debut);
    q.ParamByName(QStringLiteral("DATE_FIN")).SetValue(p.Fin);
    q.Open();
}

double lfReel(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsFloat();
}

} // namespace

std::optional<int> AnneeLot(const QString& texte) {
    bool ok = false;
    const int annee = texte.trimmed().toInt(&ok);
    if (!ok || annee < 1900 || annee > 9999)
        return std::nullopt;
    return annee;
}

PeriodeLot PeriodeAnnee(int annee) {
    return {WallClock(QDate(annee, 1, 1)), WallClock(QDate(annee + 1, 1, 1))};
}

TDonneesLot::TDonneesLot(QObject* parent) : QObject(parent) {
    QrClient = requete("QrClient", QStringLiteral("SELECT * FROM CLIENT WHERE CLI_CODE = :CLI_CODE"));
    QrFactures = requete("QrFactures", QString::fromLatin1(kLfFactures));
    QrAcomptes = requete("QrAcomptes", QString::fromLatin1(kLfAcomptes));
    QrFactureAC = requete("QrFactureAC", QString::fromLatin1(kLfFactureAC));
    QrAvoirs = requete("QrAvoirs", QString::fromLatin1(kLfAvoirs));
    QRAvoirsAcpt = requete("QRAvoirsAcpt", QString::fromLatin1(kLfAvoirsAcomptes));
    QrFacture = requete(
        "QrFacture", QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"));
    TblFactOpt = requete(
        "TblFactOpt", QStringLiteral("SELECT * FROM FACTOPT WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"));
    TblTaxeSejour =
        requete("TblTaxeSejour", QStringLiteral("SELECT * FROM TAXE_SEJOUR WHERE DF_NUM = :DF_NUM AND "
                                                "DF_TYPE = :DF_TYPE AND ID_EXERCICE = :ID_EXERCICE"));
    // The document's tourist-tax total as the document module computes it.
    TblTaxeSejour->CreateField(QStringLiteral("MNT_TOTAL"), TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    TblTaxeSejour->OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("MNT_TOTAL"))
            .SetAsFloat(
                TaxeSejourDocument(lfReel(ds, "MNT_TOT_TS"), lfReel(ds, "MNT_TAXE_ADITIONNELLE"), true));
    };
    QrAvoirRbt_Edt = requete(
        "QrAvoirRbt_Edt", QStringLiteral("SELECT MNT_REMBOURSE FROM CLI_AVOIR WHERE DF_AVOIR = :DF_AVOIR"));
    qrCompte_ = requete("QrCompte", QString::fromLatin1(kLfCompte));
}

TDonneesLot::~TDonneesLot() = default;

TSQuery* TDonneesLot::requete(const char* nom, const QString& sql) {
    auto* q = new TSQuery(this);
    q->setObjectName(QString::fromLatin1(nom));
    q->SetSQL(sql);
    return q;
}

CompteLot TDonneesLot::Compter(const QString& cliCode, const PeriodeLot& periode) {
    lfPeriode(*qrCompte_, cliCode, periode);
    const TDataSet& q = *qrCompte_;
    auto n = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsInteger(); };
    const CompteLot c{n("NB_FACTURES"), n("NB_ACOMPTES"), n("NB_AVOIRS"), n("NB_AVOIRS_ACOMPTES")};
    qrCompte_->Close();
    return c;
}

void TDonneesLot::OuvrirClient(const QString& cliCode) {
    QrClient->Close();
    QrClient->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    QrClient->Open();
}

void TDonneesLot::OuvrirFactures(const QString& cliCode, const PeriodeLot& periode) {
    lfPeriode(*QrFactures, cliCode, periode);
}
void TDonneesLot::OuvrirAcomptes(const QString& cliCode, const PeriodeLot& periode) {
    lfPeriode(*QrAcomptes, cliCode, periode);
}
void TDonneesLot::OuvrirAvoirs(const QString& cliCode, const PeriodeLot& periode) {
    lfPeriode(*QrAvoirs, cliCode, periode);
}
void TDonneesLot::OuvrirAvoirsAcomptes(const QString& cliCode, const PeriodeLot& periode) {
    lfPeriode(*QRAvoirsAcpt, cliCode, periode);
}

void TDonneesLot::OuvrirOptions(const QString& dfNum, const QString& dfType, int exercice) {
    for (TSQuery* q : {TblFactOpt, TblTaxeSejour}) {
        q->Close();
        q->ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
        q->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(dfType);
    }
    TblTaxeSejour->ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(exercice);
    TblFactOpt->Open();
    TblTaxeSejour->Open();
}

void TDonneesLot::OuvrirAcompte(const QString& numAcompte, const QString& numFacture,
                                const QString& cliCode) {
    QrFactureAC->Close();
    QrFactureAC->ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(numFacture);
    QrFactureAC->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    QrFactureAC->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numAcompte);
    QrFactureAC->Open();
    OuvrirDocument(numFacture, QStringLiteral("FA"));
}

void TDonneesLot::OuvrirDocument(const QString& dfNum, const QString& dfType) {
    QrFacture->Close();
    QrFacture->ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    QrFacture->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(dfType);
    QrFacture->Open();
}

void TDonneesLot::OuvrirRemboursements(const QString& dfAvoir) {
    QrAvoirRbt_Edt->Close();
    QrAvoirRbt_Edt->ParamByName(QStringLiteral("DF_AVOIR")).SetAsString(dfAvoir);
    QrAvoirRbt_Edt->Open();
}
