/*
 * Builds and runs the page that edits the client's row of TblcliSAP. The constructor creates the
 * controls and binds most of them to that row; the title group and the active box are not bound,
 * so Entrer loads them by hand. Entrer also reads the lists again and then locks or opens the
 * entries through ActiverSaisie. The two help buttons write their choice straight into the row,
 * after putting it in edit state. When the focus leaves a postcode or town control, Filtrer passes
 * the block adresse_ to the shared address search.
 */
#include "clients/ui/FicheClientSAP.h"

#include "clients/core/MClient.h"
#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/VclDerivControles.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

namespace {

// CLI_SAP's title: 1 "M.", 2 "Mme"; the group lists "Mme" then "M.".
int indexCiviliteSAP(int civilite) {
    // A stored 2 gives index 0 and a stored 1 gives index 1; any other value, 0 included, gives
    // -1, which leaves the group without a choice.
    return civilite == 2 ? 0 : civilite == 1 ? 1 : -1;
}

// Goes before the writes of the click handlers. A row already being edited is left as it is, so
// several writes in a row belong to one edit.
void enEdition(TDataSet& ds) {
    if (!EnEdition(&ds))
        ds.Edit();
}

} // namespace

TPageClientSAP::TPageClientSAP(IFicheClient& fiche) : TPageFicheSimple("AdvCliSAP", fiche) {
    // The sources come first because the controls below are bound to them as they are created.
    dsSAP_ = Source(this, md().TblcliSAP);
    dsLettreVoie_ = Source(this, md().QrSAPLettreVoie);
    dsTypeVoie_ = Source(this, md().QrSAPTypeVoie);
    QWidget* p = this;
    TDataSource* ds = dsSAP_;
    auto* v = new QVBoxLayout(p);
    // This box has no data field: Entrer sets it from ACTIF and CbxSAPActifClick writes it back.
    CbxSAPActif = caseLibre(
        p, "CbxSAPActif",
        QStringLiteral(
            "Paramétrer les données pour l'inscription de votre client au service de crédit d'impôt "
            "immédiat (SAP)"));
    v->addWidget(CbxSAPActif);
    auto* h = new QHBoxLayout;
    auto* gauche = new QFormLayout;
    LblIdUrssaf = libelle(p, "LblIdUrssaf");
    gauche->addRow(QStringLiteral("Identifiant client"), LblIdUrssaf);
    // The order of the two captions is a rule of the page: indexCiviliteSAP and the readers of
    // Civilite count on 0 for "Mme" and 1 for "M.". Swapping them here alone would turn the titles
    // round.
    CbxCivilite = new TRadioGroup(QStringLiteral("CbxCivilite"), QStringLiteral("Civilité *"),
                                  {QStringLiteral("Mme"), QStringLiteral("M.")}, p, 2);
    gauche->addRow(CbxCivilite);
    EdSAPNomNiass = saisie(p, "EdSAPNomNiass", ds, "NOMNAISSANCE", 80, TAdvEditType::etUppercase);
    EdSAPNomNiass->setPlaceholderText(QStringLiteral("DUPONT"));
    gauche->addRow(QStringLiteral("Nom de naissance *"), EdSAPNomNiass);
    EdSAPNomUsage = saisie(p, "EdSAPNomUsage", ds, "NOMUSAGE", 80, TAdvEditType::etUppercase);
    EdSAPNomUsage->setPlaceholderText(QStringLiteral("MARTIN"));
    gauche->addRow(QStringLiteral("Nom d'usage"), EdSAPNomUsage);
    EdSAPPrenoms = saisie(p, "EdSAPPrenoms", ds, "PRENOMS", 80, TAdvEditType::etUppercase);
    EdSAPPrenoms->setPlaceholderText(QStringLiteral("MARIE CLAIRE"));
    gauche->addRow(QStringLiteral("Prénoms *"), EdSAPPrenoms);
    EdSAPDateNaiss = new TDBPlannerDatePicker(p);
    EdSAPDateNaiss->setObjectName(QStringLiteral("EdSAPDateNaiss"));
    EdSAPDateNaiss->SetDataField(ds, QStringLiteral("DATENAISSANCE"));
    EdSAPDateNaiss->setPlaceholderText(QStringLiteral("25/12/1970"));
    EdSAPDateNaiss->setFixedWidth(110);
    gauche->addRow(QStringLiteral("Date de naissance *"), EdSAPDateNaiss);
    EdSAPPaysNaiss = saisie(p, "EdSAPPaysNaiss", ds, "LIBPAYSNAISSANCE", 50, TAdvEditType::etUppercase);
    EdSAPPaysNaiss->setPlaceholderText(QStringLiteral("FRANCE"));
    BtnSAPPaysNaiss = BoutonOutil(p, "BtnSAPPaysNaiss", QStringLiteral("?"),
                                  QStringLiteral("Sélectionner le pays de naissance de votre client"));
    gauche->addRow(QStringLiteral("Pays de naissance *"), ligne({EdSAPPaysNaiss, BtnSAPPaysNaiss}));
    // The label is kept in a member, unlike most captions of the form, because it is greyed
    // together with its entry and button.
    LblSAPCommuneNaiss = libelle(p, "LblSAPCommuneNaiss", QStringLiteral("Commune de naissance *"));
    EdSAPCommuneNaiss =
        saisie(p, "EdSAPCommuneNaiss", ds, "LIBELLECOMMUNENAISSANCE", 64, TAdvEditType::etUppercase);
    EdSAPCommuneNaiss->setPlaceholderText(QStringLiteral("BREST"));
    BtnSAPCommuneNaiss = BoutonOutil(p, "BtnSAPCommuneNaiss", QStringLiteral("?"),
                                     QStringLiteral("Sélectionner la commune de naissance de votre client"));
    gauche->addRow(LblSAPCommuneNaiss, ligne({EdSAPCommuneNaiss, BtnSAPCommuneNaiss}));
    // Twelve characters hold a French number in international form, "+33612345678", as well as the
    // ten digits of "0612345678". Spaces and dots are not in the list of accepted characters.
    EdSAPTelPort =
        saisie(p, "EdSAPTelPort", ds, "TELEPHONEPORTABLE", 12, TAdvEditType::etValidChars, kPlusChiffres);
    EdSAPTelPort->setPlaceholderText(QStringLiteral("0612345678"));
    gauche->addRow(QStringLiteral("Téléphone portable *"), EdSAPTelPort);
    EdSAPMail = saisie(p, "EdSAPMail", ds, "ADRESSEMAIL", 100);
    EdSAPMail->setPlaceholderText(QStringLiteral("marie.dupont@exemple.fr"));
    gauche->addRow(QStringLiteral("adresse mail *"), EdSAPMail);
    h->addLayout(gauche, 1);

    auto* droite = new QFormLayout;
    EdSAPNumVoie = saisie(p, "EdSAPNumVoie", ds, "NUMEROVOIE", 20);
    EdSAPNumVoie->setPlaceholderText(QStringLiteral("12"));
    droite->addRow(QStringLiteral("Numéro de voie"), EdSAPNumVoie);
    EdSAPLettreVoie = listeLiee(p, "EdSAPLettreVoie", ds, "LETTREVOIE", dsLettreVoie_, "CODE", "LIBELLE");
    droite->addRow(QStringLiteral("Mention"), EdSAPLettreVoie);
    EdSAPTypeVoie = listeLiee(p, "EdSAPTypeVoie", ds, "CODETYPEVOIE", dsTypeVoie_, "CODE", "LIBELLE");
    droite->addRow(QStringLiteral("Type voie"), EdSAPTypeVoie);
    EdSAPLibelleVoie = saisie(p, "EdSAPLibelleVoie", ds, "LIBELLEVOIE", 28, TAdvEditType::etUppercase);
    EdSAPLibelleVoie->setPlaceholderText(QStringLiteral("DES LILAS"));
    droite->addRow(QStringLiteral("Libellé de voie *"), EdSAPLibelleVoie);
    EdSAPComplement = saisie(p, "EdSAPComplement", ds, "COMPLEMENT", 38, TAdvEditType::etUppercase);
    EdSAPComplement->setPlaceholderText(QStringLiteral("BATIMENT A"));
    EdSAPComplement->setToolTip(QStringLiteral("Saisir le complément d'adresse (exemple : Batiment A)"));
    droite->addRow(QStringLiteral("Complément"), EdSAPComplement);
    EdSAPLieuDit = saisie(p, "EdSAPLieuDit", ds, "LIEUDIT", 38, TAdvEditType::etUppercase);
    EdSAPLieuDit->setPlaceholderText(QStringLiteral("LE BOURG"));
    droite->addRow(QStringLiteral("Lieu-dit"), EdSAPLieuDit);
    EdSAPCP = saisie(p, "EdSAPCP", ds, "CODEPOSTAL", 5);
    EdSAPCP->setPlaceholderText(QStringLiteral("29200"));
    EdSAPCP->setFixedWidth(70);
    EdSAPListCP = listeCP(p, "EdSAPListCP");
    EdSAPListCP->setFixedWidth(90);
    EdSAPCommune = saisie(p, "EdSAPCommune", ds, "LIBELLECOMMUNE", 50, TAdvEditType::etUppercase);
    EdSAPCommune->setPlaceholderText(QStringLiteral("BREST"));
    EdSAPListCommune = listeCP(p, "EdSAPListCommune");
    droite->addRow(QStringLiteral("C.P. / Ville *"),
                   ligne({EdSAPCP, EdSAPListCP, EdSAPCommune, EdSAPListCommune}));
    droite->addRow(
        libelle(p, "LblInfoBanque",
                QStringLiteral("La saisie des coordonnées bancaires de votre client se fera au moment "
                               "de l'inscription de votre client")));
    // A widget added alone to a form layout takes the spanning role, so the last row gives the
    // note back. This must directly follow its addRow, or the last row would be another one. The
    // item returns a plain QWidget, hence the wrapping set by property name.
    droite->itemAt(droite->rowCount() - 1, QFormLayout::SpanningRole)
        ->widget()
        ->setProperty("wordWrap", true);
    auto* statut = new QGroupBox(p);
    statut->setObjectName(QStringLiteral("GbStatutDP"));
    auto* fs = new QFormLayout(statut);
    // The member is passed by reference so that one call both creates the text and stores it. The
    // titles hold accents and are read as UTF-8, while the names and columns are plain ASCII.
    const auto texte = [&](TSDBText*& t, const char* nom, const char* col, const char* titre) {
        t = new TSDBText(statut);
        t->setObjectName(QString::fromLatin1(nom));
        t->SetDataField(ds, QString::fromLatin1(col));
        t->setWordWrap(true);
        fs->addRow(QString::fromUtf8(titre), t);
    };
    // These four columns are shown for information; no handler of the page writes them.
    texte(DBTStatutDP, "DBTStatutDP", "STATUT_DP", "Etat du compte");
    texte(DBTDateDP, "DBTDateDP", "DATE_DP", "Date activation");
    texte(DBTStatutCodeDP, "DBTStatutCodeDP", "STATUT_CODE_DP", "Statut du compte");
    texte(DBTStatutMessageDP, "DBTStatutMessageDP", "STATUT_MESSAGE_DP",
          "Détail du statut de la transmission");
    droite->addRow(statut);
    h->addLayout(droite, 1);
    v->addLayout(h);
    v->addWidget(noteObligatoires(p));
    v->addStretch();

    // The card searches whatever the stored value, as long as the block is not resolved, and asks
    // when nothing matches.
    adresse_ = {md().TblcliSAP, "CODEPOSTAL",     "LIBELLECOMMUNE", EdSAPCP, EdSAPCommune,
                EdSAPListCP,    EdSAPListCommune, &cpResolu_,       true};
    // Each list box is bound to the same column as the entry beside it, so a town picked from the
    // list and a town typed by hand end in the same place. The rows come from the card's own
    // sources, reached through the card and not created here.
    FieldBinder::BindLookup(EdSAPListCP, ds, QStringLiteral("CODEPOSTAL"), fiche.SourceCodesPostaux(),
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    FieldBinder::BindLookup(EdSAPListCommune, ds, QStringLiteral("LIBELLECOMMUNE"), fiche.SourceListeVille(),
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    // Comes after adresse_ is filled, since the block is handed over with its controls. The block
    // also points to cpResolu_, so both must stay members that live as long as the page.
    SuivreChoixListe(adresse_, this);

    // Qt emits clicked on a user's action and not on setChecked, so loading the box in Entrer does
    // not mark the row as changed.
    connect(CbxSAPActif, &QCheckBox::clicked, this, &TPageClientSAP::CbxSAPActifClick);
    connect(CbxCivilite, &TRadioGroup::Click, this, &TPageClientSAP::CbxCiviliteClick);
    connect(BtnSAPPaysNaiss, &QToolButton::clicked, this, &TPageClientSAP::BtnSAPPaysNaissClick);
    connect(BtnSAPCommuneNaiss, &QToolButton::clicked, this, &TPageClientSAP::BtnSAPCommuneNaissClick);
    EdSAPDateNaiss->OnKeyPress = [this](QChar& key) { DateKey(key, EdSAPDateNaiss); };
    // An empty date passes here without a check; a date that has text goes to ControleDate when
    // the field is left.
    EdSAPDateNaiss->OnExit = [this] {
        if (!EdSAPDateNaiss->text().isEmpty())
            ControleDate(EdSAPDateNaiss->text(), EdSAPDateNaiss);
    };
}

// The order runs down the left column and then the right one. Each help button follows its entry,
// and each list box of the address block follows the entry it completes, so it is next in turn
// when it is shown.
QList<QWidget*> TPageClientSAP::OrdreTabulation() const {
    return {CbxSAPActif,      CbxCivilite,     EdSAPNomNiass,   EdSAPNomUsage,     EdSAPPrenoms,
            EdSAPDateNaiss,   EdSAPPaysNaiss,  BtnSAPPaysNaiss, EdSAPCommuneNaiss, BtnSAPCommuneNaiss,
            EdSAPTelPort,     EdSAPMail,       EdSAPNumVoie,    EdSAPLettreVoie,   EdSAPTypeVoie,
            EdSAPLibelleVoie, EdSAPComplement, EdSAPLieuDit,    EdSAPCP,           EdSAPListCP,
            EdSAPCommune,     EdSAPListCommune};
}

// Returns false in every case: the search runs beside the event, and the control that loses the
// focus must still receive it to finish its own exit. Events other than FocusOut leave at once,
// which matters because the card passes the events of all its controls through here.
bool TPageClientSAP::Filtrer(QObject* objet, QEvent* e) {
    if (e->type() != QEvent::FocusOut)
        return false;
    AdresseRecherche& a = adresse_;
    if (objet == a.edCP || objet == a.edVille || objet == a.lstCP || objet == a.lstVille)
        DataAware::Guarded([&] { SortieChampAdresse(a, fiche_.RecherchesCP(), objet, e); });
    return false;
}

// This is the index in the group and not the stored code: a row whose CIVILITE is 2 reads 0 here.
// A caller that writes the title back has to convert it, and has to expect -1 when nothing is
// chosen.
int TPageClientSAP::Civilite() const {
    return CbxCivilite->ItemIndex();
}

void TPageClientSAP::Entrer() {
    TMdClient& m = md();
    // Closing before opening makes the queries run again, so rows changed since the last visit are
    // seen. The two combo boxes are refreshed afterwards, once their queries are open.
    for (TDataSet* ds : std::initializer_list<TDataSet*>{m.QrSAPPaysNaiss, m.QrSAPCommuneNaiss,
                                                         m.QrSAPLettreVoie, m.QrSAPTypeVoie}) {
        ds->Close();
        ds->Open();
    }
    EdSAPLettreVoie->RefreshList();
    EdSAPTypeVoie->RefreshList();
    TDataSet& sap = *m.TblcliSAP;
    CbxCivilite->SetItemIndex(indexCiviliteSAP(sap.FieldByName(QStringLiteral("CIVILITE")).AsInteger()));
    // Trimmed, so an identifier made of blanks counts as not registered.
    const QString urssaf = TexteChamp(sap, "ID_CLIENT_URSSAF").trimmed();
    LblIdUrssaf->setText(urssaf.isEmpty() ? QStringLiteral("Non inscrit") : urssaf);
    {
        // Keeps the box silent while it is loaded, so that showing the stored state is not taken
        // for a change.
        const QSignalBlocker bloque(CbxSAPActif);
        CbxSAPActif->setChecked(ChampVrai(sap, "ACTIF"));
    }
    if (!urssaf.isEmpty()) {
        // Registered with URSSAF: what was sent stays as it was.
        CbxSAPActif->setEnabled(false);
        ActiverSaisie(false);
    } else {
        // Needed because the same page may have been locked by an earlier entry with a registered
        // client.
        CbxSAPActif->setEnabled(true);
        ActiverSaisie(ChampVrai(sap, "ACTIF"));
    }
}

// CbxSAPActif is left out of the group on purpose of use: it must stay reachable to open the
// entries again. The birth commune is handled apart, as it depends on the country as well.
void TPageClientSAP::ActiverSaisie(bool actif) {
    activer({CbxCivilite, EdSAPNomNiass, EdSAPNomUsage, EdSAPPrenoms, EdSAPDateNaiss, EdSAPPaysNaiss,
             BtnSAPPaysNaiss, EdSAPTelPort, EdSAPMail, EdSAPNumVoie, EdSAPLettreVoie, EdSAPTypeVoie,
             EdSAPLibelleVoie, EdSAPComplement, EdSAPLieuDit, EdSAPCP, EdSAPCommune, EdSAPListCP,
             EdSAPListCommune},
            actif);
    // The commune opens when the page is active and the country has communes. With actif true and
    // a country for which PaysSansCommune answers true, the result is false and the three controls
    // stay grey.
    ActiverCommuneNaissance(actif && !md().PaysSansCommune(TexteChamp(*md().TblcliSAP, "LIBPAYSNAISSANCE")));
    md().SetCliSapActif(actif);
}

void TPageClientSAP::ActiverCommuneNaissance(bool actif) {
    activer({LblSAPCommuneNaiss, EdSAPCommuneNaiss, BtnSAPCommuneNaiss}, actif);
}

void TPageClientSAP::CbxSAPActifClick() {
    TDataSet& sap = *md().TblcliSAP;
    enEdition(sap);
    // ACTIF is stored as the text "T" or "F"; Entrer reads it back with ChampVrai.
    EcrireChamp(sap, "ACTIF", CbxSAPActif->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
    ActiverSaisie(CbxSAPActif->isChecked());
}

// The index is not used: the choice stays in the group, where Civilite reads it.
void TPageClientSAP::CbxCiviliteClick(int) {
    // The checks write the title back; choosing one is a change of the row.
    enEdition(*md().TblcliSAP);
}

void TPageClientSAP::BtnSAPPaysNaissClick() {
    const std::optional<TChoixPaysNaissance> choix = SelectPaysNaissance(window());
    // Leaving the window without a choice returns before the row is put in edit state, so nothing
    // is marked as changed.
    if (!choix)
        return;
    TDataSet& sap = *md().TblcliSAP;
    enEdition(sap);
    EcrireChamp(sap, "CODEPAYSNAISSANCE", choix->code);
    // The label's rule switches the birth commune.
    EcrireChamp(sap, "LIBPAYSNAISSANCE", choix->libelle);
    // The active state needs no test here, because ActiverSaisie(false) disables the button that
    // leads to this handler.
    ActiverCommuneNaissance(!md().PaysSansCommune(choix->libelle));
}

void TPageClientSAP::BtnSAPCommuneNaissClick() {
    const std::optional<TChoixCommuneNaissance> choix = SelectCommuneNaissance(window());
    if (!choix)
        return;
    TDataSet& sap = *md().TblcliSAP;
    enEdition(sap);
    // Code, label and department come from the same choice and are written together so that they
    // keep describing one commune.
    EcrireChamp(sap, "CODECOMMUNENAISSANCE", choix->codeCommune);
    EcrireChamp(sap, "LIBELLECOMMUNENAISSANCE", choix->libelle);
    EcrireChamp(sap, "DEPARTEMENTNAISSANCE", choix->departement);
}
