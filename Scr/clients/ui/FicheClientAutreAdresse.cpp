#include "clients/ui/FicheClientAutreAdresse.h"

#include "clients/core/MClient.h"
#include "common/core/QrSigma.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

namespace {

// The component names and the columns of each block.
struct Noms {
    const char* page;
    const char *choix, *lig1, *colLig1, *lig2, *colLig2, *lieuDit, *colLieuDit, *bp, *colBP, *cp, *colCP,
        *listCP, *ville, *colVille, *listVille, *pays, *colPays, *forcer;
};
const Noms kFacturation = {"AdvAdresseFact", "RgAdrFact",     "EdCliAdrFact1",  "CLI_ADR1_FACT",
                           "EdCliAdrFact2",  "CLI_ADR2_FACT", "EdLieuDitFact",  "CLI_LIEU_DIT_FACT",
                           "EdBPFact",       "CLI_BP_FACT",   "EdCPFact",       "CLI_CP_FACT",
                           "EdListCPFact",   "EdVilleFact",   "CLI_VILLE_FACT", "EdListVilleFact",
                           "EdPaysFact",     "CLI_PAYS_FACT", "CbxForcerCPFact"};
const Noms kLivraison = {"AdvAdrLivraison", "RgAdrLiv",     "EdCliAdrLiv1", "CLI_ADR1",      "EdCliAdrLiv2",
                         "CLI_ADR2",        "EdLieuDitLiv", "CLI_LIEU_DIT", "EdBPLiv",       "CLI_BP",
                         "EdCPLiv",         "CLI_CP",       "EdListCPLiv",  "EdVilleLiv",    "CLI_VILLE",
                         "EdListVilleLiv",  "EdPaysLiv",    "CLI_PAYS",     "CbxForcerCPLiv"};
const Noms& noms(TPageClientAutreAdresse::Bloc b) {
    return b == TPageClientAutreAdresse::Bloc::Facturation ? kFacturation : kLivraison;
}
} // namespace

TPageClientAutreAdresse::TPageClientAutreAdresse(IFicheClient& fiche, Bloc bloc)
    : TPageFicheSimple(noms(bloc).page, fiche), facturation_(bloc == Bloc::Facturation),
      ds_(facturation_ ? md().TblCliAdrFact : md().TblCliAdr) {
    const Noms& n = noms(bloc);
    dsAdresse_ = Source(this, ds_);
    dsPays_ = Source(this, md().QrPays);
    QWidget* p = this;
    TDataSource* ds = dsAdresse_;
    // The address lines take the width of their column (38): a longer line could not be stored.
    auto* f = new QFormLayout;
    RgAdr = new TRadioGroup(QString::fromLatin1(n.choix), QString(),
                            {QStringLiteral("Adresse principale"), QStringLiteral("Autre Adresse")}, p, 2);
    f->addRow(RgAdr);
    EdLig1 = saisie(p, n.lig1, ds, n.colLig1, 38);
    EdLig1->setPlaceholderText(QStringLiteral("Adresse ligne 1"));
    f->addRow(QStringLiteral("Adresse *"), EdLig1);
    EdLig2 = saisie(p, n.lig2, ds, n.colLig2, 38);
    EdLig2->setPlaceholderText(QStringLiteral("Adresse Ligne 2"));
    f->addRow(QString(), EdLig2);
    EdLieuDit = saisie(p, n.lieuDit, ds, n.colLieuDit, 38);
    f->addRow(QStringLiteral("Lieu dit"), EdLieuDit);
    EdBP = saisie(p, n.bp, ds, n.colBP, 15);
    f->addRow(QStringLiteral("Boite Postale"), EdBP);
    EdCP = saisie(p, n.cp, ds, n.colCP, 10);
    EdCP->setFixedWidth(90);
    EdListCP = listeCP(p, n.listCP);
    EdListCP->setFixedWidth(90);
    EdVille = saisie(p, n.ville, ds, n.colVille, 54, TAdvEditType::etUppercase);
    EdListVille = listeCP(p, n.listVille);
    f->addRow(QStringLiteral("C.P./ Ville *"), ligne({EdCP, EdListCP, EdVille, EdListVille}));
    EdPays = listeLiee(p, n.pays, ds, n.colPays, dsPays_, "LIB_PAYS", "LIB_PAYS");
    f->addRow(QStringLiteral("Pays"), EdPays);
    CbxForcerCP = caseLiee(p, n.forcer, QStringLiteral("Forcer CP/Ville"), ds, "ADR_FORCEE");
    f->addRow(QString(), CbxForcerCP);
    auto* v = new QVBoxLayout(p);
    auto* h = new QHBoxLayout;
    h->addLayout(f, 3);
    h->addStretch(2);
    v->addLayout(h);
    v->addWidget(noteObligatoires(p));
    v->addStretch();

    // The card searches whatever the stored value, as long as the block is not resolved, and asks
    // when nothing matches.
    adresse_ = {ds_, n.colCP, n.colVille, EdCP, EdVille, EdListCP, EdListVille, &cpResolu_, true};
    FieldBinder::BindLookup(EdListCP, ds, QString::fromLatin1(n.colCP), fiche.SourceCodesPostaux(),
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    FieldBinder::BindLookup(EdListVille, ds, QString::fromLatin1(n.colVille), fiche.SourceListeVille(),
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    SuivreChoixListe(adresse_, this);
    connect(CbxForcerCP, &QCheckBox::clicked, this, &TPageClientAutreAdresse::CbxForcerClick);
    connect(RgAdr, &TRadioGroup::Click, this, &TPageClientAutreAdresse::AppliquerChoixAdresse);
}

QList<QWidget*> TPageClientAutreAdresse::OrdreTabulation() const {
    return {RgAdr,    EdLig1,  EdLig2,      EdLieuDit, EdBP,       EdCP,
            EdListCP, EdVille, EdListVille, EdPays,    CbxForcerCP};
}

void TPageClientAutreAdresse::Ouvrir() {
    EdPays->RefreshList();
}

void TPageClientAutreAdresse::Afficher() {
    if (facturation_)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{EdCP, EdVille})
        w->show();
    for (QComboBox* c : {EdListCP, EdListVille})
        c->hide();
}

void TPageClientAutreAdresse::Entrer() {
    AppliquerChoixAdresse(
        md().TblClient->FieldByName(QString::fromLatin1(facturation_ ? "CLI_ADR_FACT" : "CLI_ADR_F"))
            .AsInteger());
}

bool TPageClientAutreAdresse::Filtrer(QObject* objet, QEvent* e) {
    if (e->type() != QEvent::FocusOut)
        return false;
    AdresseRecherche& a = adresse_;
    if (objet != a.edCP && objet != a.edVille && objet != a.lstCP && objet != a.lstVille)
        return false;
    // A forced block is taken as typed; leaving a list still puts its edit back.
    if (!CbxForcerCP->isChecked() || objet == a.lstCP || objet == a.lstVille)
        DataAware::Guarded([&] { SortieChampAdresse(a, fiche_.RecherchesCP(), objet, e); });
    return false;
}

void TPageClientAutreAdresse::CbxForcerClick() {
    if (CbxForcerCP->isChecked()) {
        EdListCP->hide();
        EdListVille->hide();
        EdCP->show();
        EdVille->show();
    }
}

void TPageClientAutreAdresse::AppliquerChoixAdresse(int index) {
    if (RgAdr->ItemIndex() != index) {
        const QSignalBlocker bloque(RgAdr);
        RgAdr->SetItemIndex(index);
    }
    TDataSet& client = *md().TblClient;
    const char* colonneChoix = facturation_ ? "CLI_ADR_FACT" : "CLI_ADR_F";
    if (client.FieldByName(QString::fromLatin1(colonneChoix)).AsInteger() != index)
        ecrire(client, colonneChoix, index);
    const bool autre = index == 1;
    activer({EdLig1, EdLig2, EdLieuDit, EdBP, EdCP, EdVille, EdListCP, EdListVille, EdPays, CbxForcerCP},
            autre);
    if (autre)
        return;
    // The head office, but for its post-office box, and no forced postcode.
    TDataSet& siege = *md().TblCliAdrSiege;
    TDataSet& bloc = *ds_;
    const char* suffixe = facturation_ ? "_FACT" : "";
    for (const char* c : {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_CP", "CLI_VILLE", "CLI_PAYS"}) {
        const QByteArray cible = QByteArray(c) + suffixe;
        if (bloc.FieldByName(QString::fromLatin1(cible)).AsString() != TexteChamp(siege, c))
            ecrire(bloc, cible.constData(), TexteChamp(siege, c));
    }
    if (TexteChamp(bloc, "ADR_FORCEE") != QLatin1String("F"))
        ecrire(bloc, "ADR_FORCEE", QStringLiteral("F"));
    if (facturation_ && TexteChamp(bloc, "ADR_INCONNUE") != QLatin1String("F"))
        ecrire(bloc, "ADR_INCONNUE", QStringLiteral("F"));
}
