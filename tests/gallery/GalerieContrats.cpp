// The windows of the subscription contracts: the contract types and their entry, the reminder box
// of a contract falling due, the contract list and its dialogs; the expense schedules.
#include "common/core/QrSigma.h"
#include "contracts/core/ClientContrat.h"
#include "contracts/core/EditionContrat.h"
#include "contracts/core/MEcheancePai.h"
#include "contracts/core/MTypeContrats.h"
#include "contracts/ui/DialoguesContrat.h"
#include "contracts/ui/DialoguesEditionContrat.h"
#include "contracts/ui/FAjoutLigContrat.h"
#include "contracts/ui/FAjoutModContrats.h"
#include "contracts/ui/FEcheancePai.h"
#include "contracts/ui/FListeContrats.h"
#include "contracts/ui/FMessageInfoContrat.h"
#include "contracts/ui/FTypeContrats.h"
#include "db/BasePrincipale.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "sales/ui/FAjoutClient.h"
#include "sales/ui/FAjoutContactClientFact.h"

namespace {
// Two sample types, once, when the sample has none.
void gcTypes() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TYPE_CONTRATS"));
    q.Open();
    const bool vide = q.Fields().at(0)->AsInteger() == 0;
    q.Close();
    if (!vide)
        return;
    for (const char* sql :
         {"INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, "
          "PERIODICITE_FACTURATION) VALUES ('ENTR', 'Entretien annuel', '08', '04')",
          "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, "
          "PERIODICITE_FACTURATION) VALUES ('MAINT', 'Maintenance trimestrielle', '06', '04')"}) {
        TSQuery i;
        i.SetDatabaseName(kNomBasePrincipale);
        i.SetSQL(QString::fromLatin1(sql));
        i.ExecSQL();
    }
}
// The first stored contract of the sample (a new one without any), kept for the windows that
// work on it.
TContratEdition& gcContrat() {
    static TContratEdition c = [] {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT FIRST 1 DF_NUM_CO FROM CONTRATS ORDER BY DF_NUM_CO"));
        q.Open();
        return q.IsEmpty() ? TContratEdition::Nouveau()
                           : TContratEdition::Charger(q.Fields().at(0)->AsString());
    }();
    return c;
}
// The client entry on a contract whose client was typed, with its own record held as long as
// the window.
struct gcPorteurClient {
    TContratEdition contrat;
    ClientSaisiContrat client{contrat};
};
class gcClientContrat : private gcPorteurClient, public TFrmAjoutClientContrat {
public:
    explicit gcClientContrat(TContratEdition c)
        : gcPorteurClient{std::move(c)}, TFrmAjoutClientContrat(gcPorteurClient::client, false) {}
};
// Its contact window, on the contract's first contact being changed.
class gcContactClientContrat : private gcPorteurClient, public TFrmAjoutContactClientContrat {
public:
    explicit gcContactClientContrat(TContratEdition c)
        : gcPorteurClient{std::move(c)}, TFrmAjoutContactClientContrat(editer(gcPorteurClient::client)) {}

private:
    static ClientSaisi& editer(ClientSaisi& client) {
        client.Contacts().First();
        client.Contacts().Edit();
        return client;
    }
};
TContratEdition gcContratClientSaisi() {
    TContratEdition c = TContratEdition::Nouveau();
    EnteteContrat& e = c.entete;
    e.codCiv = QStringLiteral("SARL");
    e.cliRaisoc = QStringLiteral("Forges de l'Ouest");
    e.adr1 = QStringLiteral("3 quai Malbert");
    e.cp = QStringLiteral("29200");
    e.ville = QStringLiteral("BREST");
    e.pays = QStringLiteral("FRANCE");
    ContactContrat x;
    x.interlocuteur = QStringLiteral("Anne Le Gall");
    x.fonction = QStringLiteral("Gérante");
    x.mail = QStringLiteral("anne@forges-ouest.fr");
    x.civilite = 1;
    c.contacts.push_back(x);
    return c;
}
} // namespace

BRV_GALERIE(TFrmAjoutClientContrat, [] { return std::make_unique<gcClientContrat>(gcContratClientSaisi()); });
BRV_GALERIE(TFrmAjoutContactClientContrat,
            [] { return std::make_unique<gcContactClientContrat>(gcContratClientSaisi()); });

BRV_GALERIE(TFrmTypeContrats, [] {
    gcTypes();
    return std::make_unique<TFrmTypeContrats>();
});
BRV_GALERIE(TFrmAjoutModTypeContrats, [] {
    gcTypes();
    auto* md = new TMdTypeContrats;
    md->Ouvrir();
    md->TblTypeContrats->Edit();
    auto f = std::make_unique<TFrmAjoutModTypeContrats>(md, false);
    md->setParent(f.get());
    return std::unique_ptr<QWidget>(std::move(f));
});
BRV_GALERIE(TFrmMessageInfoContrat, [] {
    return std::make_unique<TFrmMessageInfoContrat>(
        QStringLiteral(
            "le contrat CO-00012 pour le client Boulangerie Marchand et Fils est arrivé à échéance. "),
        QStringLiteral(
            "Voulez-vous générer la facture automatiquement, clore le contrat ou avoir un rappel ?"),
        QStringLiteral("CO-00012"));
});

BRV_GALERIE(TFrmListeContrats, [] { return std::make_unique<TFrmListeContrats>(); });
BRV_GALERIE(TFrmSelectionDateFinContrat, [] {
    return std::make_unique<TFrmSelectionDateFinContrat>(QStringLiteral("CO-00001"), QDate(2024, 1, 1));
});
BRV_GALERIE(TFrmModNumContrat,
            [] { return std::make_unique<TFrmModNumContrat>(QStringLiteral("CO-00001")); });
BRV_GALERIE(TFrmFacturesAssociees, [] {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT FIRST 1 DF_NUM_CO FROM CONTRATS_FACTURE"));
    q.Open();
    return std::make_unique<TFrmFacturesAssociees>(q.IsEmpty() ? QStringLiteral("CO-00001")
                                                               : q.Fields().at(0)->AsString());
});

BRV_GALERIE(TFrmEcheancePai, [] { return std::make_unique<TFrmEcheancePai>(); });
BRV_GALERIE(TFrmAjoutModEcheancePai, [] {
    auto* md = new TMdEcheancePai;
    md->Ouvrir();
    if (md->TblEcheancier->IsEmpty())
        md->TblEcheancier->Insert();
    else
        md->TblEcheancier->Edit();
    auto f =
        std::make_unique<TFrmAjoutModEcheancePai>(md, md->TblEcheancier->State() == TDataSetState::dsInsert);
    md->setParent(f.get());
    return std::unique_ptr<QWidget>(std::move(f));
});
BRV_GALERIE(TFrmDetailEcheance, [] {
    auto* md = new TMdEcheancePai;
    md->Ouvrir();
    auto f = std::make_unique<TFrmDetailEcheance>(md);
    md->setParent(f.get());
    return std::unique_ptr<QWidget>(std::move(f));
});

BRV_GALERIE(TFrmAjoutModContrats_Light, [] {
    gcTypes();
    return std::make_unique<TFrmAjoutModContrats_Light>(gcContrat(),
                                                        TFrmAjoutModContrats_Light::Mode::Modification);
});
BRV_GALERIE(TFrmAjoutLigContrat, [] {
    TContratEdition& c = gcContrat();
    return std::make_unique<TFrmAjoutLigContrat>(c, c.lignes.empty() ? std::optional<int>()
                                                                     : std::optional<int>(0));
});
// A monthly personal-services line: its billing period and the designation that states it.
[[maybe_unused]] static const bool galerieLigContratMensuelle = EnregistrerGalerie(
    {QStringLiteral("TFrmAjoutLigContrat-Mensuelle"),
     [] {
         TContratEdition& c = gcContrat();
         LigneContratEdition l = c.NouvelleLigne();
         l.libCourt = QStringLiteral("Ménage");
         l.typeArt = QStringLiteral("Services");
         l.unite = QStringLiteral("HR");
         l.servPers = true;
         l.sapApiTiers = true;
         l.descriptionSap = true;
         l.spTypeFact = QStringLiteral("M");
         l.codeNature = QStringLiteral("060");
         l.qte = 10.5;
         l.pu = 26;
         l.interventions.push_back({QString(), QDate(2025, 3, 1), QDate(2025, 3, 31), 0, 10.5, true});
         l.designation = TContratEdition::DesignationPeriode(l).value_or(QString());
         c.lignes.push_back(l);
         return std::unique_ptr<QWidget>(
             std::make_unique<TFrmAjoutLigContrat>(c, std::optional<int>(int(c.lignes.size()) - 1)));
     },
     {}});
BRV_GALERIE(TFrmInterventionContrat, [] {
    LigneContratEdition l = gcContrat().NouvelleLigne();
    l.servPers = true;
    l.qte = 3;
    l.unite = QStringLiteral("HR");
    l.interventions.push_back({QString(), QDate(2025, 3, 4), QDate(2025, 3, 4), 0, 3, false});
    return std::make_unique<TFrmInterventionContrat>(l);
});
BRV_GALERIE(TFrmContrat, [] {
    gcTypes();
    return std::make_unique<TFrmContrat>(QStringLiteral("CO-00015"), TFrmContrat::Origine::DocumentVente);
});
BRV_GALERIE(TFrmContratOptions, [] { return std::make_unique<TFrmContratOptions>(gcContrat()); });
BRV_GALERIE(TFrmComment_Contrat, [] {
    return std::make_unique<TFrmComment_Contrat>(QStringLiteral(
        "<p>Visite d'entretien de la chaudière chaque automne, avant la mise en chauffe.</p>"));
});
BRV_GALERIE(TFrmContratsAssocies, [] {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT FIRST 1 DF_NUM FROM CONTRATS_FACTURE"));
    q.Open();
    return std::make_unique<TFrmContratsAssocies>(q.IsEmpty() ? QStringLiteral("FA-00001")
                                                              : q.Fields().at(0)->AsString());
});
