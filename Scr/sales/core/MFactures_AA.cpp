#include "sales/core/MFactures_AA.h"

#include "common/core/QrSigma.h"
#include "platform/context/ApplicationContext.h"
#include "sales/core/ListeDocuments.h"

namespace {

const QString kSqlFactureAA = QStringLiteral(
    "SELECT F.DF_NUM, A.DF_NUM AS AC, F.CLI_CODE, F.CLI_RAISOC, F.DF_MONTANT, A.DF_DATE_ACT, A.DF_FACT_ASS, "
    "F.RECETTE_ID, F.DF_REGLEE, F.DF_DATE_REGLEE, F.DF_VALIDE, F.CIVILITE, A.DF_AC_AV_ASS, A.DF_ANNULEE, "
    "F.DF_REF, F.DF_DATE, F.DF_DATE_ECHEANCE, F.DF_TYPE_PAIEMENT, F.DF_DEBOURS, F.ENTITE_RAISOC, "
    "F.NUM_BDC_CLIENT FROM FACTDEV F JOIN FACTACT A ON F.DF_NUM = A.DF_AC_AV_ASS "
    "WHERE F.DF_TYPE = 'AA' AND F.ID_EXERCICE = :ID_EXERCICE %s ORDER BY A.DF_NUM DESC");

} // namespace

TMdFactures_AA::TMdFactures_AA(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdFactures_AA"));
    TblFactureAA = new TSQuery(this);
    TblFactureAA->setObjectName(QStringLiteral("TblFactureAA"));
    DsFactureAA = new TSDataSource(this);
    DsFactureAA->setObjectName(QStringLiteral("DsFactureAA"));
    DsFactureAA->SetDataSet(TblFactureAA);
}

void TMdFactures_AA::Ouvrir(const QString& rechNum, const QString& rechAcompte, const QString& rechClient,
                            const QString& numero) {
    const ListeDocuments::Filtre f = ListeDocuments::FiltreAvoirsAcompte(rechNum, rechAcompte, rechClient);
    TblFactureAA->Close();
    TblFactureAA->SetSQL(QString(kSqlFactureAA).replace(QStringLiteral("%s"), f.condition));
    TblFactureAA->ParamByName(QStringLiteral("ID_EXERCICE")).SetValue(AppContext.livres.WExercice);
    for (auto it = f.valeurs.cbegin(); it != f.valeurs.cend(); ++it)
        TblFactureAA->ParamByName(it.key()).SetValue(it.value());
    TblFactureAA->Open();
    if (numero.isEmpty() || !TblFactureAA->Locate(QStringLiteral("DF_NUM"), numero))
        TblFactureAA->First();
}

bool TMdFactures_AA::Brouillon(const QString& numero) {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'AA'"));
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    q.Open();
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("DF_VALIDE")).AsString() == QLatin1String("F");
}
