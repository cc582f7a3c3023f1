#include "contributions/core/MAccre.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"
#include "settings/core/AccesChamps.h"
#include "settings/objects/TEntreprise.h"

#include <QSet>

namespace {

TMdTableAnnuelle::Definition definition(const TMdAccreBase::Regime& r) {
    const QString table = QString::fromLatin1(r.table);
    return {"QrAccre",
            QStringLiteral("SELECT * FROM %1 ORDER BY ANNEE DESC").arg(table),
            r.table,
            r.cles,
            nullptr,
            nullptr,
            QStringLiteral("SELECT COUNT(*) AS NB FROM FACTDEV F JOIN %1 A ON A.ANNEE = "
                           "EXTRACT(YEAR FROM F.DF_DATE) WHERE A.ANNEE = :ANNEE")
                .arg(table)};
}

const char* const kNumeros[] = {"première", "seconde", "troisième"};

void DefautAccre(int activite, const QString& cipavPrinc, const QString& caisse) {
    Bdd::ACCRE_DEF({.ACTIVITE = activite, .ENT_CIPAV_PRINC = cipavPrinc, .ENT_CAISSE = caisse});
}
std::vector<QDate> FinsAccre() {
    const auto r = Bdd::ACCRE_DATES();
    return {r.DATE_FIN_1.date(), r.DATE_FIN_2.date(), r.DATE_FIN_3.date()};
}

// Codes selling goods, and codes selling services or liberal work, whose rates are required.
bool VendBiens(int a) {
    return a == 0 || a == 1 || a == 20 || a == 21;
}
bool VendServices(int a) {
    return (a >= 1 && a <= 4) || (a >= 21 && a <= 24);
}

} // namespace

TMdAccreBase::TMdAccreBase(QObject* parent, const char* nom, const Regime& regime)
    : TMdTableAnnuelle(parent, nom, definition(regime)), regime_(regime) {}

QStringList TMdAccreBase::ColonnesTaux() const {
    QStringList c;
    for (int p = 1; p <= regime_.periodes; ++p)
        for (const char* s : {"BIENS_TX_COT_", "BIENS_TX_IMP_", "SERV_TX_COT_", "SERV_TX_IMP_"})
            c << QString::fromLatin1(s) + QString::number(p);
    return c;
}

void TMdAccreBase::LibellesChamps(TDataSet& ds) {
    for (int p = 1; p <= regime_.periodes; ++p) {
        const QString n = QString::number(p);
        const QString periode = QString::fromUtf8(kNumeros[p - 1]);
        ds.FieldByName("BIENS_TX_COT_" + n)
            .SetDisplayLabel("Taux de cotisations sociales " + periode + " période (Biens/Marchandises)");
        ds.FieldByName("BIENS_TX_IMP_" + n)
            .SetDisplayLabel("Taux d'imposition de la " + periode + " période (Biens/Marchandises)");
        ds.FieldByName("SERV_TX_COT_" + n)
            .SetDisplayLabel("Taux de cotisations sociales " + periode + " période (Services)");
        ds.FieldByName("SERV_TX_IMP_" + n)
            .SetDisplayLabel("Taux d'imposition de la " + periode + " période (Services)");
    }
    for (const QString& c : ColonnesTaux())
        ds.FieldByName(c).SetDisplayFormat(QStringLiteral("##0.00;-##0.00;0.00"));
}

void TMdAccreBase::NouvelleLigne(TDataSet& ds) {
    EcrireChamp(ds, "ANNEE", 0);
    for (const QString& c : ColonnesTaux())
        ds.FieldByName(c).SetAsFloat(0);
    EcrireChamp(ds, "SUPP_POSSIBLE", QStringLiteral("T"));
    if (regime_.forcerTaux)
        EcrireChamp(ds, "FORCER_TAUX", QStringLiteral("F"));
    CopierAnneePrecedente(ds, ColonnesTaux());
}

void TMdAccreBase::ControlerAvantEnvoi(TDataSet& ds) {
    Requis(ds, QStringLiteral("ANNEE"));
    AnneeNouvelleUnique(ds,
                        QStringLiteral("L'année saisie existe déjà, pour modifier le paramétrage d'une année "
                                       "existant, cliquer sur le bouton \"Modifier\" de la page précédente"));
    const int activite = ParamEnt ? ParamEnt->Activite() : -1;
    // Contribution rates of every period, then the tax rates.
    const auto requis = [&](const char* famille) {
        for (const char* genre : {"_TX_COT_", "_TX_IMP_"})
            for (int p = 1; p <= regime_.periodes; ++p)
                Requis(ds, QString::fromLatin1(famille) + genre + QString::number(p));
    };
    if (VendBiens(activite))
        requis("BIENS");
    if (VendServices(activite))
        requis("SERV");
}

void TMdAccreBase::ValeursDefaut() {
    TSQuery& entreprise = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    entreprise.Close();
    entreprise.Open();
    regime_.defaut(ParamEnt ? ParamEnt->Activite() : -1, TexteChamp(entreprise, "ENT_CIPAV_PRINC"),
                   TexteChamp(entreprise, "ENT_CAISSE"));
    Rouvrir();
}

std::vector<QDate> TMdAccreBase::FinsPeriodes() {
    return regime_.finsPeriodes();
}

TMdAccre::TMdAccre(QObject* parent)
    : TMdAccreBase(parent, "MdAccre", {"ACCRE", "ANNEE", 3, true, DefautAccre, FinsAccre}) {}
