// The address pages of the client card: the head office and its unknown address, the invoicing
// and delivery choices, the postcode and town look-ups of the four address blocks, and the
// buttons beside the identity fields.
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FAjoutModClient_2Interne.h"

#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FAideSIRET.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>

namespace {

// The filter slot of the module's postcode queries, for each of the three look-ups.
const QString kCondRechCP = QStringLiteral("WHERE CODE_POSTAL STARTING WITH :CODE_POSTAL");
const QString kCondListeVille =
    QStringLiteral("WHERE CODE_POSTAL STARTING WITH :CODE_POSTAL AND VILLE STARTING WITH :VILLE");
const QString kCondCodePostaux = QStringLiteral("WHERE VILLE STARTING WITH :VILLE");

void remplirFente(TSQuery* q, const QString& condition) {
    q->Close();
    q->SetSQL(AvecConditions(q->SQL(), condition));
}

void ecrire(TDataSet& ds, const char* colonne, const QVariant& valeur) {
    if (!EnEdition(&ds))
        ds.Edit();
    EcrireChamp(ds, colonne, valeur);
}

} // namespace

void TFrmAjoutModClient_2::construireRecherchesCP() {
    sqlCP_ = {md_->QrRechCP->SQL(), md_->QrListeVille->SQL(), md_->QrCodePostaux->SQL()};
    remplirFente(md_->QrRechCP, kCondRechCP);
    remplirFente(md_->QrListeVille, kCondListeVille);
    remplirFente(md_->QrCodePostaux, kCondCodePostaux);
    recherchesCP_ = {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux};
    dsListeVille_ = new TDataSource(this);
    dsListeVille_->SetDataSet(md_->QrListeVille);
    dsCodePostaux_ = new TDataSource(this);
    dsCodePostaux_->SetDataSet(md_->QrCodePostaux);
}

void TFrmAjoutModClient_2::rendreRecherchesCP() {
    if (sqlCP_.size() != 3)
        return;
    TSQuery* q[] = {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux};
    for (int i = 0; i < 3; ++i) {
        q[i]->Close();
        q[i]->SetSQL(sqlCP_[i]);
    }
}

void TFrmAjoutModClient_2::relierAdresses() {
    const auto bloc = [this](AdresseRecherche& a, TDataSet* ds, const char* cp, const char* ville,
                             TDBAdvEdit* edCP, TDBAdvEdit* edVille, QComboBox* lstCP, QComboBox* lstVille,
                             bool* resolu, TDataSource* source) {
        a.ds = ds;
        a.colonneCP = cp;
        a.colonneVille = ville;
        a.edCP = edCP;
        a.edVille = edVille;
        a.lstCP = lstCP;
        a.lstVille = lstVille;
        a.choixListe = resolu;
        // The card searches whatever the stored value, as long as the block is not resolved, and
        // asks when nothing matches.
        a.facturation = true;
        FieldBinder::BindLookup(lstCP, source, QString::fromLatin1(cp), dsCodePostaux_,
                                QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
        FieldBinder::BindLookup(lstVille, source, QString::fromLatin1(ville), dsListeVille_,
                                QStringLiteral("VILLE"), QStringLiteral("VILLE"));
        // Leaving the fields is seen by the window's own filter of every event (eventFilter).
        SuivreChoixListe(a, this);
    };
    bloc(adrSiege_, md_->TblCliAdrSiege, "CLI_CP", "CLI_VILLE", EdCodePostal, EdVille, EdListCP, EdListVille,
         &FCPSiegeResolu, dsSiege_);
    bloc(adrLiv_, md_->TblCliAdr, "CLI_CP", "CLI_VILLE", EdCPLiv, EdVilleLiv, EdListCPLiv, EdListVilleLiv,
         &FCPLivResolu, dsAdr_);
    bloc(adrFact_, md_->TblCliAdrFact, "CLI_CP_FACT", "CLI_VILLE_FACT", EdCPFact, EdVilleFact, EdListCPFact,
         EdListVilleFact, &FCPFactResolu, dsAdrFact_);
    bloc(adrSAP_, md_->TblcliSAP, "CODEPOSTAL", "LIBELLECOMMUNE", EdSAPCP, EdSAPCommune, EdSAPListCP,
         EdSAPListCommune, &FCPSAPResolu, dsSAP_);

    connect(CbxForcerCP, &QCheckBox::clicked, this, [this] { CbxForcerClick(adrSiege_, CbxForcerCP); });
    connect(CbxForcerCPLiv, &QCheckBox::clicked, this, [this] { CbxForcerClick(adrLiv_, CbxForcerCPLiv); });
    connect(CbxForcerCPFact, &QCheckBox::clicked, this,
            [this] { CbxForcerClick(adrFact_, CbxForcerCPFact); });
    connect(CbxAdrInconnue, &QCheckBox::clicked, this, &TFrmAjoutModClient_2::CbxAdrInconnueClick);
    connect(RgAdrFact, &TRadioGroup::Click, this, [this](int i) { AppliquerChoixAdresse(true, i); });
    connect(RgAdrLiv, &TRadioGroup::Click, this, [this](int i) { AppliquerChoixAdresse(false, i); });
    connect(RgCivilite, &TRadioGroup::Click, this, [this](int i) { ecrire(*md_->TblClient, "CIVILITE", i); });
    connect(BtnAideSiret, &QToolButton::clicked, this, &TFrmAjoutModClient_2::BtnAideSiretClick);
    connect(BtnAjoutModePaiement, &QToolButton::clicked, this,
            &TFrmAjoutModClient_2::BtnAjoutModePaiementClick);
}

bool TFrmAjoutModClient_2::eventFilter(QObject* objet, QEvent* e) {
    if (!construit_)
        return TForm::eventFilter(objet, e);
    if (filtreNote(objet, e))
        return true;
    if (e->type() == QEvent::FocusOut) {
        struct Bloc {
            AdresseRecherche* a;
            QCheckBox* force;
        };
        for (const Bloc& b : {Bloc{&adrSiege_, CbxForcerCP}, Bloc{&adrLiv_, CbxForcerCPLiv},
                              Bloc{&adrFact_, CbxForcerCPFact}, Bloc{&adrSAP_, nullptr}}) {
            AdresseRecherche& a = *b.a;
            if (objet != a.edCP && objet != a.edVille && objet != a.lstCP && objet != a.lstVille)
                continue;
            // A forced block is taken as typed; leaving a list still puts its edit back.
            const bool force = b.force && b.force->isChecked();
            if (!force || objet == a.lstCP || objet == a.lstVille)
                DataAware::Guarded([&] { SortieChampAdresse(a, recherchesCP_, objet, e); });
            break;
        }
    }
    return TForm::eventFilter(objet, e);
}

void TFrmAjoutModClient_2::CbxForcerClick(AdresseRecherche& a, QCheckBox* force) {
    if (force->isChecked()) {
        a.lstCP->hide();
        a.lstVille->hide();
        a.edCP->show();
        a.edVille->show();
    }
}

void TFrmAjoutModClient_2::ActiverAdresseSiege(bool actif) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{EdAdresseLig1, EdAdresseLig2, EdLieuDit, EdBP, EdCodePostal, EdVille,
                                         EdListCP, EdListVille, CbxForcerCP})
        w->setEnabled(actif);
}

void TFrmAjoutModClient_2::CbxAdrInconnueClick() {
    TDataSet& siege = *md_->TblCliAdrSiege;
    if (CbxAdrInconnue->isChecked()) {
        ecrire(siege, "ADR_INCONNUE", QStringLiteral("T"));
        for (const char* c :
             {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE", "CLI_PAYS"})
            EcrireChamp(siege, c, QString());
        ActiverAdresseSiege(false);
        EdPays->setEnabled(false);
    } else {
        ecrire(siege, "ADR_INCONNUE", QStringLiteral("F"));
        ActiverAdresseSiege(true);
        EdPays->setEnabled(true);
    }
}

void TFrmAjoutModClient_2::AppliquerChoixAdresse(bool facturation, int index) {
    TRadioGroup* choix = facturation ? RgAdrFact : RgAdrLiv;
    if (choix->ItemIndex() != index) {
        const QSignalBlocker bloque(choix);
        choix->SetItemIndex(index);
    }
    TDataSet& client = *md_->TblClient;
    const char* colonneChoix = facturation ? "CLI_ADR_FACT" : "CLI_ADR_F";
    if (client.FieldByName(QString::fromLatin1(colonneChoix)).AsInteger() != index)
        ecrire(client, colonneChoix, index);
    const bool autre = index == 1;
    const std::initializer_list<QWidget*> controles =
        facturation
            ? std::initializer_list<QWidget*>{EdCliAdrFact1, EdCliAdrFact2,  EdLieuDitFact, EdBPFact,
                                              EdCPFact,      EdVilleFact,    EdListCPFact,  EdListVilleFact,
                                              EdPaysFact,    CbxForcerCPFact}
            : std::initializer_list<QWidget*>{EdCliAdrLiv1, EdCliAdrLiv2,  EdLieuDitLiv, EdBPLiv,
                                              EdCPLiv,      EdVilleLiv,    EdListCPLiv,  EdListVilleLiv,
                                              EdPaysLiv,    CbxForcerCPLiv};
    for (QWidget* w : controles)
        w->setEnabled(autre);
    if (autre)
        return;
    // The head office, but for its post-office box, and no forced postcode.
    TDataSet& siege = *md_->TblCliAdrSiege;
    TDataSet& bloc = facturation ? *md_->TblCliAdrFact : *md_->TblCliAdr;
    const char* suffixe = facturation ? "_FACT" : "";
    for (const char* c : {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_CP", "CLI_VILLE", "CLI_PAYS"}) {
        const QByteArray cible = QByteArray(c) + suffixe;
        if (bloc.FieldByName(QString::fromLatin1(cible)).AsString() != TexteChamp(siege, c))
            ecrire(bloc, cible.constData(), TexteChamp(siege, c));
    }
    if (TexteChamp(bloc, "ADR_FORCEE") != QLatin1String("F"))
        ecrire(bloc, "ADR_FORCEE", QStringLiteral("F"));
    if (facturation && TexteChamp(bloc, "ADR_INCONNUE") != QLatin1String("F"))
        ecrire(bloc, "ADR_INCONNUE", QStringLiteral("F"));
}

void TFrmAjoutModClient_2::BtnAideSiretClick() {
    CreerFicheSelect(FrmAideSIRET, [this] { return new TFrmAideSIRET(this); });
}

void TFrmAjoutModClient_2::BtnAjoutModePaiementClick() {
    if (!OuvrirFenetre(QStringLiteral("TFrmAjoutModPai"), this))
        return;
    md_->QrTypePaiement->Close();
    md_->QrTypePaiement->Open();
    EdModePaiement->RefreshList();
    EdModePaiement->setFocus();
}
