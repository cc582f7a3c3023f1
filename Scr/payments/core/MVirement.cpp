#include "payments/core/MVirement.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Identifiants.h"
#include "platform/os/Clock.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

namespace {
const QString kSqlVirement = QStringLiteral(
    "SELECT V.ID_VIREMENT, V.ID_EXERCICE, V.DATE_VIR, V.RBA_NOM_DEB, V.RBA_NOM_CRED, V.VIR_MONTANT, "
    "V.VIR_NATURE, E.DT_DEB_EX, E.DT_FIN_EX FROM VIREMENT V JOIN EXERCICES E ON E.ID = V.ID_EXERCICE "
    "WHERE V.ID_EXERCICE = :ID_EXERCICE ORDER BY V.ID_VIREMENT");
const QString kSqlBanqueVir =
    QStringLiteral("SELECT RBA_NOM, RBA_DOMICI, RBA_LIB FROM BANQUE ORDER BY RBA_NOM");
} // namespace

TMdVirement::TMdVirement(QObject* parent)
    : TMdReference("MdVirement", "TblVirement", kSqlVirement, "VIREMENT", "ID_VIREMENT;ID_EXERCICE", parent),
      FExercice(WExercice), FDebut(WDtDebEx), FFin(WDtFinEx) {
    TblVirement = Tbl;
    UpdVirement = static_cast<TSUpdateSQL*>(TblVirement->UpdateObject());
    QrBanque = CreerRequete(this, "QrBanque", kSqlBanqueVir);
    DsBanque = CreerSource(this, "DsBanque", QrBanque);

    TblVirement->BeforeOpen = [this](TDataSet&) {
        TblVirement->ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(FExercice);
    };
    TblVirement->AfterOpen = [](TDataSet& ds) {
        const std::pair<const char*, const char*> libelles[] = {
            {"DATE_VIR", "Date du virement"},     {"RBA_NOM_DEB", "Compte débiteur"},
            {"RBA_NOM_CRED", "Compte créditeur"}, {"VIR_MONTANT", "Montant du virement"},
            {"VIR_NATURE", "Nature du virement"},
        };
        for (const auto& [colonne, libelle] : libelles)
            ds.FieldByName(QString::fromLatin1(colonne)).SetDisplayLabel(QString::fromUtf8(libelle));
        ds.FieldByName(QStringLiteral("VIR_MONTANT"))
            .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    };
    TblVirement->OnNewRecord = [this](TDataSet& ds) {
        EcrireChamp(ds, "ID_VIREMENT", Bdd::ID_VIREMENT({.ID_EXERCICE = FExercice}).X);
        EcrireChamp(ds, "ID_EXERCICE", FExercice);
        ds.FieldByName(QStringLiteral("DATE_VIR")).SetAsDate(Clock::today());
        EcrireChamp(ds, "RBA_NOM_DEB", QString());
        EcrireChamp(ds, "RBA_NOM_CRED", QString());
        EcrireChamp(ds, "VIR_MONTANT", 0.0);
        EcrireChamp(ds, "VIR_NATURE", QString());
    };
}

Controle TMdVirement::Controler(TDataSet& ds) {
    TField& dateVir = ds.FieldByName(QStringLiteral("DATE_VIR"));
    if (TexteDateVirement) {
        const QDate saisie = QDate::fromString(TexteDateVirement().trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!saisie.isValid())
            return Refus(QStringLiteral("Le format de la date de virement doit être jj/mm/yyyy, veuillez "
                                        "vérifier votre saisie"),
                         {}, kDtpDateVir);
    }
    if (dateVir.IsNull() || !dateVir.AsDate().isValid())
        return ChampNumRequis(dateVir, {}, kDtpDateVir);
    const QDate date = dateVir.AsDate();
    if (date > FFin || date < FDebut)
        return Refus(QStringLiteral("La date du virement doit être comprise dans la période de l'exercice "
                                    "comptable"),
                     {}, kDtpDateVir);
    TField& debit = ds.FieldByName(QStringLiteral("RBA_NOM_DEB"));
    TField& credit = ds.FieldByName(QStringLiteral("RBA_NOM_CRED"));
    if (auto c = ChampTexteRequis(debit, {}, kCbCompteDeb))
        return c;
    if (auto c = ChampTexteRequis(credit, {}, kCbCompteCred))
        return c;
    if (debit.AsString().trimmed() == credit.AsString().trimmed())
        return Refus(QStringLiteral("Le compte débiteur et le compte créditeur doivent être différents"), {},
                     kCbCompteCred);
    if (auto c = ChampNumRequis(ds.FieldByName(QStringLiteral("VIR_MONTANT")), {}, kEdMontantVir))
        return c;
    return ChampTexteRequis(ds.FieldByName(QStringLiteral("VIR_NATURE")), {}, kEdNatureVir);
}

bool TMdVirement::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    SupprimerLigne();
    return true;
}
