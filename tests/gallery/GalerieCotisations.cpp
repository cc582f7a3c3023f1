// The windows of the social contributions' rate tables.
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "contributions/core/MAccre.h"
#include "contributions/core/MAccre_2020.h"
#include "contributions/core/MCharges.h"
#include "contributions/core/MContFormPro.h"
#include "contributions/core/MRetraite.h"
#include "contributions/core/MSelCharges.h"
#include "contributions/core/MSelTaxeSejour.h"
#include "contributions/core/MSeuilsTVA.h"
#include "contributions/core/MTaux.h"
#include "contributions/ui/FACCRE_2020.h"
#include "contributions/ui/FAccre.h"
#include "contributions/ui/FAjoutContFormPro.h"
#include "contributions/ui/FAjoutModACCRE.h"
#include "contributions/ui/FAjoutModAccre_2020.h"
#include "contributions/ui/FAjoutModRetraite.h"
#include "contributions/ui/FAjoutModSeuilsTVABS.h"
#include "contributions/ui/FAjoutModTaux.h"
#include "contributions/ui/FContFormPro.h"
#include "contributions/ui/FDeclaTS.h"
#include "contributions/ui/FDeclarationTS.h"
#include "contributions/ui/FDetailCalculRetraite.h"
#include "contributions/ui/FDetailCot.h"
#include "contributions/ui/FLstFacturesTS.h"
#include "contributions/ui/FMessageInfoTVA.h"
#include "contributions/ui/FPaiementMensuel2.h"
#include "contributions/ui/FParamIK.h"
#include "contributions/ui/FRetraite.h"
#include "contributions/ui/FSelCharges.h"
#include "contributions/ui/FSelectionChrg.h"
#include "contributions/ui/FSeuilsTVA.h"
#include "contributions/ui/FTaux.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/MParametrage.h"
#include "settings/objects/TEntreprise.h"

namespace {

// The rate windows read and run their procedures through the central data module: made once,
// for the gallery's run.
void centrale() {
    if (!MdBaseFactDev)
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
}

QVariant valeurSql(const QString& sql) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("V")).Value();
}

void executerSql(const QString& sql, const QVariant& valeur = {}) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    if (sql.contains(QLatin1String(":V")))
        q.ParamByName(QStringLiteral("V")).SetValue(valeur);
    q.ExecSQL();
}

// An ACRE aid started in the sample's year, for the dates of the ACRE windows' periods, and a
// main activity for the pension windows; both put back when the window dies, so that no other
// window of the gallery sees them.
class ProfilGalerie : public QObject {
public:
    ProfilGalerie() {
        debutAccre_ = valeurSql(QStringLiteral("SELECT FIRST 1 DATE_DEB_ACCRE AS V FROM ENTREPRISE"));
        debutAct_ = ParamEnt->DtDebutAct();
        activitePrinc_ = ParamEnt->ActivitePrinc();
        executerSql(QStringLiteral("UPDATE ENTREPRISE SET DATE_DEB_ACCRE = '2023-05-15'"));
        ParamEnt->SetDtDebutAct(QDateTime(QDate(2023, 5, 15), QTime(0, 0), Qt::UTC));
        ParamEnt->SetActivitePrinc(QStringLiteral("A"));
    }
    ~ProfilGalerie() override {
        executerSql(QStringLiteral("UPDATE ENTREPRISE SET DATE_DEB_ACCRE = :V"), debutAccre_);
        ParamEnt->SetDtDebutAct(debutAct_);
        ParamEnt->SetActivitePrinc(activitePrinc_);
    }

private:
    QVariant debutAccre_;
    QDateTime debutAct_;
    QString activitePrinc_;
};

// The window made inside the sample profile, which it keeps while it lives.
template <class Creer> std::unique_ptr<QWidget> avecProfil(Creer creer) {
    centrale();
    auto profil = std::make_unique<ProfilGalerie>();
    std::unique_ptr<QWidget> f = creer();
    profil.release()->setParent(f.get());
    return f;
}

// A dialog on the first row of its table put into edit (or a new row when there is none); the
// module dies with the dialog.
template <class Dialogue, class Module> std::unique_ptr<QWidget> surPremiereLigne(Module* md) {
    centrale();
    if constexpr (std::is_same_v<Module, TMdRetraite>)
        md->OuvrirActivite();
    else
        md->Rouvrir();
    md->FCreation = md->Vide();
    if (md->FCreation)
        md->Qr->Insert();
    else
        md->Qr->Edit();
    auto d = std::make_unique<Dialogue>(md);
    md->setParent(d.get());
    return d;
}

// A rate form on the row of a year put into edit; the module dies with the form.
std::unique_ptr<QWidget> formulaireTaux(const QString& membre, int annee) {
    centrale();
    auto* md = new TMdTaux;
    md->Rouvrir();
    md->Qr->Locate(QStringLiteral("ANNEE"), annee);
    md->FCreation = false;
    md->Qr->Edit();
    auto d = std::make_unique<TFrmAjoutModTaux>(md, membre);
    md->setParent(d.get());
    return d;
}

} // namespace

BRV_GALERIE(TFrmSelCharges, [] {
    centrale();
    return std::make_unique<TFrmSelCharges>();
});
// The payment of the list's first period; the list's module dies with the window.
BRV_GALERIE(TFrmPaiement_Mensuel_2, [] {
    centrale();
    auto* md = new TMdSelCharges;
    md->Construire();
    auto f = std::make_unique<TFrmPaiement_Mensuel_2>(md);
    md->setParent(f.get());
    return f;
});
// The detail of the list's first period in each layout; the list's module dies with the window.
std::unique_ptr<QWidget> detailCot(TFrmDetailCot::Disposition disposition) {
    centrale();
    auto* md = new TMdSelCharges;
    md->Construire();
    auto f = std::make_unique<TFrmDetailCot>(md->CdsPeriode, disposition, 1);
    md->setParent(f.get());
    return f;
}
BRV_GALERIE(TFrmDetailCot, [] { return detailCot(TFrmDetailCot::Disposition::Avant2020); });
BRV_GALERIE(TFrmDetailCot_2020, [] { return detailCot(TFrmDetailCot::Disposition::Depuis2020); });
BRV_GALERIE(TFrmSelectionChrg, [] {
    centrale();
    return std::make_unique<TFrmSelectionChrg>();
});
// Each layout of the contributions of a range, over the fiscal year's first half.
std::unique_ptr<QWidget> chargeImp(TFrmChargeImp::Disposition disposition) {
    centrale();
    auto* md = new TMdCharges;
    const QDate debut = WDtDebEx.isValid() ? WDtDebEx : QDate(2024, 1, 1);
    md->CalculerCharges(debut, debut.addMonths(6).addDays(-1), QStringLiteral("TOUTES"));
    auto f = std::make_unique<TFrmChargeImp>(md, disposition, debut, debut.addMonths(6).addDays(-1));
    md->setParent(f.get());
    return f;
}
BRV_GALERIE(TFrmChargeImp, [] { return chargeImp(TFrmChargeImp::Disposition::BiensServices); });
BRV_GALERIE(TFrmChargeImp_Biens, [] { return chargeImp(TFrmChargeImp::Disposition::Biens); });
BRV_GALERIE(TFrmChargeImp_Serv, [] { return chargeImp(TFrmChargeImp::Disposition::Services); });
BRV_GALERIE(TFrmDeclarationTS, [] {
    centrale();
    return std::make_unique<TFrmDeclarationTS>();
});
BRV_GALERIE(TFrmLstFacturesTS, [] {
    centrale();
    return std::make_unique<TFrmLstFacturesTS>();
});
BRV_GALERIE(TFrmSelDeclaration, [] {
    centrale();
    return std::make_unique<TFrmSelDeclaration>();
});
// The declaration of the fiscal year's first quarter; its module dies with the dialog.
BRV_GALERIE(TFrmDeclaTS, [] {
    centrale();
    auto* md = new TMdSelTaxeSejour;
    const QDate debut = WDtDebEx.isValid() ? WDtDebEx : QDate(2024, 1, 1);
    md->NouvelleDeclaration(debut, debut.addMonths(3).addDays(-1));
    auto f = std::make_unique<TFrmDeclaTS>(md);
    md->setParent(f.get());
    return f;
});
BRV_GALERIE(TFrmTaux, [] {
    centrale();
    return std::make_unique<TFrmTaux>();
});
// Each member of the rate form, on a year of its layout.
[[maybe_unused]] static const bool galerieFormulairesTaux = [] {
    for (const QString& membre : TFrmAjoutModTaux::Membres()) {
        const int annee = membre.endsWith(QLatin1String("_2021")) ? 2023
                          : membre.contains(QLatin1String("DOM")) ? 2020
                                                                  : 2024;
        EnregistrerGalerie({membre, [membre, annee] { return formulaireTaux(membre, annee); }, {}});
    }
    return true;
}();

BRV_GALERIE(TFrmAccre, [] { return avecProfil([] { return std::make_unique<TFrmAccre>(); }); });
BRV_GALERIE(TFrmACCRE_2020, [] { return avecProfil([] { return std::make_unique<TFrmACCRE_2020>(); }); });
BRV_GALERIE(TFrmAjoutModACCRE, [] { return surPremiereLigne<TFrmAjoutModACCRE>(new TMdAccre); });
BRV_GALERIE(TFrmAjoutModAccre_2020,
            [] { return surPremiereLigne<TFrmAjoutModAccre_2020>(new TMdAccre_2020); });
BRV_GALERIE(TFrmSeuilsTVA, [] {
    centrale();
    return std::make_unique<TFrmSeuilsTVA>();
});
BRV_GALERIE(TFrmAjoutModSeuilsTVABS,
            [] { return surPremiereLigne<TFrmAjoutModSeuilsTVABS>(new TMdSeuilsTVA); });
BRV_GALERIE(TFrmMessageInfoTVA, [] { return std::make_unique<TFrmMessageInfoTVA>(); });
BRV_GALERIE(TFrmRetraite, [] { return avecProfil([] { return std::make_unique<TFrmRetraite>(); }); });
BRV_GALERIE(TFrmAjoutModRetraite, [] {
    return avecProfil([] { return surPremiereLigne<TFrmAjoutModRetraite>(new TMdRetraite); });
});
BRV_GALERIE(TFrmDetailCalculRetraite, [] {
    return avecProfil([] {
        auto* md = new TMdRetraite;
        md->OuvrirActivite();
        auto d = std::make_unique<TFrmDetailCalculRetraite>(*md->Qr);
        md->setParent(d.get());
        return d;
    });
});
BRV_GALERIE(TFrmContFormPro, [] {
    centrale();
    return std::make_unique<TFrmContFormPro>();
});
BRV_GALERIE(TFrmAjoutContFormPro, [] { return surPremiereLigne<TFrmAjoutContFormPro>(new TMdContFormPro); });
BRV_GALERIE(TFrmParamIK, [] {
    auto* md = new TMdParametrage;
    md->QrParamIK->Open();
    md->QrParamIK->Insert();
    auto d = std::make_unique<TFrmParamIK>(*md->QrParamIK, BaremeIK{});
    md->setParent(d.get());
    return d;
});

// The shared frame of the yearly tables, as the training contribution's list and dialog configure
// it (the windows above are the same frame with their own grids and edits).
BRV_GALERIE(TFrmListeAnnuelle, [] {
    centrale();
    return std::unique_ptr<QWidget>(std::make_unique<TFrmContFormPro>());
});
BRV_GALERIE(TFrmSaisieAnnuelle, [] { return surPremiereLigne<TFrmAjoutContFormPro>(new TMdContFormPro); });
