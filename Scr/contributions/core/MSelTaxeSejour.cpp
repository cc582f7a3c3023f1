#include "contributions/core/MSelTaxeSejour.h"

#include "common/core/QrSigma.h"
#include "db/BasePrincipale.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "settings/core/ComposantsModule.h"

namespace {

const char* const kNuitees[] = {"NB_NUITEES", "NB_MOINS_18", "NB_SAISONNIER", "NB_URGENCE", "NB_AUTRES_EXO"};

void ecrireChiffres(TClientDataSet& cds, const ChiffresTaxeSejour& c, bool forces) {
    const int n[] = {c.nuitees, c.moins18, c.saisonniers, c.urgences, c.autresExo};
    for (int i = 0; i < 5; ++i) {
        cds.FieldByName(QString::fromLatin1(kNuitees[i])).SetValue(n[i]);
        if (forces)
            cds.FieldByName(QString::fromLatin1(kNuitees[i]) + QStringLiteral("_FORCER")).SetValue(n[i]);
    }
    cds.FieldByName(QStringLiteral("MNT_TAXE_SEJOUR")).SetValue(c.taxeSejour);
    cds.FieldByName(QStringLiteral("MNT_TAXE_ADD")).SetValue(c.taxeAdd);
    if (forces) {
        cds.FieldByName(QStringLiteral("MNT_TAXE_SEJOUR_FORCER")).SetValue(c.taxeSejour);
        cds.FieldByName(QStringLiteral("MNT_TAXE_ADD_FORCER")).SetValue(c.taxeAdd);
    }
    cds.FieldByName(QStringLiteral("MNT_TOTAL_DECLA")).SetValue(c.taxeSejour + c.taxeAdd);
}

} // namespace

ChiffresTaxeSejour CalculerPeriodeTaxeSejour(const QDate& du, const QDate& au) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QStringLiteral(
        "SELECT IIF(DF_TYPE = 'AV', -1, 1) AS S, NB_ADULTES, NB_MOINS_18, NB_SAISONNIER, NB_URGENCE, "
        "NB_AUTRES_EXO, "
        "MNT_TOT_TS, MNT_TAXE_ADITIONNELLE FROM TAXE_SEJOUR WHERE CAST(DATE_RGLT AS DATE) BETWEEN :DU AND "
        ":AU "
        "AND DF_TYPE IN ('FA', 'AV') AND REGLEE = 'T' AND (MNT_TOT_TS > 0 OR MNT_TAXE_ADITIONNELLE > 0)"));
    q.ParamByName(QStringLiteral("DU")).SetAsDateTime(WallClock(du));
    q.ParamByName(QStringLiteral("AU")).SetAsDateTime(WallClock(au));
    q.Open();
    ChiffresTaxeSejour c;
    for (; !q.Eof(); q.Next()) {
        const int s = q.FieldByName(QStringLiteral("S")).AsInteger();
        const auto n = [&q, s](const char* f) {
            return s * q.FieldByName(QString::fromLatin1(f)).AsInteger();
        };
        const auto m = [&q, s](const char* f) { return s * q.FieldByName(QString::fromLatin1(f)).AsFloat(); };
        c.nuitees += n("NB_ADULTES");
        c.moins18 += n("NB_MOINS_18");
        c.saisonniers += n("NB_SAISONNIER");
        c.urgences += n("NB_URGENCE");
        c.autresExo += n("NB_AUTRES_EXO");
        c.taxeSejour += m("MNT_TOT_TS");
        c.taxeAdd += m("MNT_TAXE_ADITIONNELLE");
    }
    return c;
}

TMdSelTaxeSejour::TMdSelTaxeSejour(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdSelTaxeSejour"));
    CdsDeclarationTS = new TClientDataSet(this);
    CdsDeclarationTS->setObjectName(QStringLiteral("CdsDeclarationTS"));
    TClientDataSet& cds = *CdsDeclarationTS;
    for (const char* c : {"PERIODE_DU", "PERIODE_AU", "DATE_RGLT"})
        cds.CreateField(QString::fromLatin1(c), TFieldType::ftDate);
    for (const char* c : kNuitees) {
        cds.CreateField(QString::fromLatin1(c), TFieldType::ftInteger);
        cds.CreateField(QString::fromLatin1(c) + QStringLiteral("_FORCER"), TFieldType::ftInteger);
    }
    const char* const montants[] = {"MNT_TAXE_SEJOUR", "MNT_TAXE_ADD", "MNT_TAXE_SEJOUR_FORCER",
                                    "MNT_TAXE_ADD_FORCER", "MNT_TOTAL_DECLA"};
    for (const char* c : montants)
        cds.CreateField(QString::fromLatin1(c), TFieldType::ftFloat);
    cds.CreateField(QStringLiteral("RC_PAIEMENT"), TFieldType::ftString, 10);
    cds.CreateField(QStringLiteral("RBA_NOM"), TFieldType::ftString, 20);
    cds.CreateDataSet();
    for (const char* c : montants)
        cds.FieldByName(QString::fromLatin1(c))
            .SetDisplayFormat(QStringLiteral("### ##0.00€;-### ##0.00€;0.00€"));
    for (const char* c : kNuitees) {
        cds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("### ##0;-### ##0;-"));
        cds.FieldByName(QString::fromLatin1(c) + QStringLiteral("_FORCER"))
            .SetDisplayFormat(QStringLiteral("### ##0;-### ##0;-"));
    }
    DsCdsDeclarationTS = CreerSource(this, "DsCdsDeclarationTS", CdsDeclarationTS);
}

void TMdSelTaxeSejour::ConstruireDeclarations() {
    TClientDataSet& cds = *CdsDeclarationTS;
    cds.EmptyDataSet();
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QStringLiteral(
        "SELECT R.PERIODE_DU, R.PERIODE_AU, R.DATE_RGLT, D.PERIODE_DU AS AVEC_DETAIL, D.NUITEES_ADULTES, "
        "D.NUITEES_MOINS_18, D.NUITEES_SAISONNIERS, D.NUITEES_URGENCES, D.NUITEES_AUTRES_EXO, D.MONTANT_TS, "
        "D.MONTANT_TAXE_ADD FROM RGLT_TAXE_SEJOUR R LEFT JOIN RGLT_TAXE_SEJOUR_DETAIL D ON D.PERIODE_DU = "
        "R.PERIODE_DU AND D.PERIODE_AU = R.PERIODE_AU ORDER BY R.PERIODE_DU"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QDate du = q.FieldByName(QStringLiteral("PERIODE_DU")).AsDateTime().date();
        const QDate au = q.FieldByName(QStringLiteral("PERIODE_AU")).AsDateTime().date();
        ChiffresTaxeSejour c;
        if (q.FieldByName(QStringLiteral("AVEC_DETAIL")).IsNull()) {
            c = CalculerPeriodeTaxeSejour(du, au);
        } else {
            const auto n = [&q](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsInteger(); };
            c = {n("NUITEES_ADULTES"),
                 n("NUITEES_MOINS_18"),
                 n("NUITEES_SAISONNIERS"),
                 n("NUITEES_URGENCES"),
                 n("NUITEES_AUTRES_EXO"),
                 q.FieldByName(QStringLiteral("MONTANT_TS")).AsFloat(),
                 q.FieldByName(QStringLiteral("MONTANT_TAXE_ADD")).AsFloat()};
        }
        cds.Append();
        cds.FieldByName(QStringLiteral("PERIODE_DU")).SetValue(du);
        cds.FieldByName(QStringLiteral("PERIODE_AU")).SetValue(au);
        cds.FieldByName(QStringLiteral("DATE_RGLT"))
            .SetValue(q.FieldByName(QStringLiteral("DATE_RGLT")).AsDateTime().date());
        ecrireChiffres(cds, c, false);
        cds.Post();
    }
    cds.MergeChangeLog();
    cds.First();
}

void TMdSelTaxeSejour::NouvelleDeclaration(const QDate& du, const QDate& au) {
    TClientDataSet& cds = *CdsDeclarationTS;
    cds.EmptyDataSet();
    cds.Append();
    cds.FieldByName(QStringLiteral("PERIODE_DU")).SetValue(du);
    cds.FieldByName(QStringLiteral("PERIODE_AU")).SetValue(au);
    ecrireChiffres(cds, CalculerPeriodeTaxeSejour(du, au), true);
    cds.Post();
    cds.MergeChangeLog();
}
