// The windows of the deposit invoices: the list, the attached and stand-alone editors, the
// invoice picker, the cash-in and the deposits of an invoice.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "deposits/core/MFactures_AC.h"
#include "deposits/ui/FAjoutModFacture_AC.h"
#include "deposits/ui/FConfCorrection.h"
#include "deposits/ui/FEncaisAC.h"
#include "deposits/ui/FFactures_AC.h"
#include "deposits/ui/FSelAcompte.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/os/Clock.h"
#include "sales/core/MFactures.h"

namespace {
// The first value of a query on the sample, empty when it finds none.
QString gaPremier(const char* sql) {
    TSQuery q;
    q.SetSQL(QString::fromUtf8(sql));
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields().at(0)->AsString();
}

// An editor on a module that lives as long as the window; a validated deposit is only viewed, as
// the list opens it.
template <class Fenetre> std::unique_ptr<QWidget> gaEditeur(const char* sql, OuvertureAcompte o) {
    auto* md = new TMdFactures_AC;
    auto* ventes = new TMdFactures;
    md->OuvrirAcompte(gaPremier(sql));
    o.visualisation =
        md->QrFactureAC->FieldByName(QStringLiteral("DF_VALIDE")).AsString() == QLatin1String("T");
    auto f = std::make_unique<Fenetre>(*md, *ventes, o);
    md->setParent(f.get());
    ventes->setParent(f.get());
    return std::unique_ptr<QWidget>(std::move(f));
}

template <class Fenetre> std::unique_ptr<QWidget> gaAcomptesFacture(bool selection) {
    auto* md = new TMdFactures_AC;
    auto* ventes = new TMdFactures;
    const QString facture =
        gaPremier("SELECT FIRST 1 DF_FACT_ASS FROM FACTACT WHERE DF_FACT_ASS <> 'NUM_TEMPO' "
                  "ORDER BY DF_NUM");
    OuvrirFactureModule(*ventes, facture);
    md->OuvrirAcomptesFacture(
        gaPremier("SELECT FIRST 1 CLI_CODE FROM FACTACT WHERE DF_FACT_ASS <> 'NUM_TEMPO' "
                  "ORDER BY DF_NUM"),
        facture, selection);
    auto f = std::make_unique<Fenetre>(*md, *ventes);
    md->setParent(f.get());
    ventes->setParent(f.get());
    return std::unique_ptr<QWidget>(std::move(f));
}
} // namespace

BRV_GALERIE(TFrmFactures_AC, [] { return std::make_unique<TFrmFactures_AC>(); });
BRV_GALERIE(TFrmAjoutModFacture_AC, [] {
    return gaEditeur<TFrmAjoutModFacture_AC>(
        "SELECT FIRST 1 DF_NUM FROM FACTACT WHERE DF_FACT_ASS <> 'NUM_TEMPO' AND DF_ANNULEE = 'F' "
        "ORDER BY DF_REGLEE, DF_NUM",
        {OrigineAcompte::Liste, false});
});
BRV_GALERIE(TFrmAjoutModFacture_ACC, [] {
    auto* md = new TMdFactures_AC;
    auto* ventes = new TMdFactures;
    md->NouvelAcompte(std::nullopt, gaPremier("SELECT FIRST 1 CLI_CODE FROM CLIENT ORDER BY CLI_CODE"),
                      gaPremier("SELECT FIRST 1 CLI_RAISOC FROM CLIENT ORDER BY CLI_CODE"),
                      QDate::currentDate(), {});
    auto f = std::make_unique<TFrmAjoutModFacture_ACC>(*md, *ventes,
                                                       OuvertureAcompte{OrigineAcompte::Liste, false});
    md->setParent(f.get());
    ventes->setParent(f.get());
    return std::unique_ptr<QWidget>(std::move(f));
});
BRV_GALERIE(TFrmConfCorrection, [] { return std::make_unique<TFrmConfCorrection>(); });
BRV_GALERIE(TFrmAideFacture_Acpt, [] { return std::make_unique<TFrmAideFacture_Acpt>(); });
BRV_GALERIE(TFrmEncaisAC, [] {
    auto* md = new TMdFactures_AC;
    auto* ventes = new TMdFactures;
    md->OuvrirAcompte(
        gaPremier("SELECT FIRST 1 DF_NUM FROM FACTACT WHERE DF_ANNULEE = 'F' ORDER BY DF_REGLEE, DF_NUM"));
    AcompteAEncaisser a = AcompteCourant(*md->QrFactureAC);
    if (!a.date.isValid())
        a.date = Clock::today(); // no date question on screen
    if (!a.numero.isEmpty())     // an unpaid one first, else a paid one: no new number asked
        PreparerEncaissementAcompte(*ventes, a, false);
    auto f = std::make_unique<TFrmEncaisAC>(MdBaseFactDev->Cds(QStringLiteral("CdsRecette")),
                                            MdBaseFactDev->Cds(QStringLiteral("CdsAvoir")), true);
    md->setParent(f.get());
    ventes->setParent(f.get());
    return std::unique_ptr<QWidget>(std::move(f));
});
BRV_GALERIE(TFrmSelAcompte, [] { return gaAcomptesFacture<TFrmSelAcompte>(true); });
BRV_GALERIE(TFrmImpAcompte, [] { return gaAcomptesFacture<TFrmImpAcompte>(false); });
// The shared windows, each drawn through one of the windows built on it.
BRV_GALERIE(TFrmAcomptesFacture, [] { return gaAcomptesFacture<TFrmImpAcompte>(false); });
BRV_GALERIE(TFrmEditeurAcompte, [] {
    return gaEditeur<TFrmAjoutModFacture_AC>(
        "SELECT FIRST 1 DF_NUM FROM FACTACT WHERE DF_FACT_ASS <> 'NUM_TEMPO' AND DF_ANNULEE = 'F' "
        "ORDER BY DF_REGLEE, DF_NUM",
        {OrigineAcompte::Liste, false});
});
