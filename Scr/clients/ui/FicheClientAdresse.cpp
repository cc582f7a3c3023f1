/*
 * Builds and runs the client card's address page: identity, head-office address, tax numbers,
 * origin, distance and balance. The constructor ties the bound controls to the client module's
 * datasets, so their values need no copying here. Afficher brings the unbound ones, the civility
 * group, the unknown-address box and the balance, in line with the current row. Filtrer receives
 * the card's events and starts the postal-code and town search when one of those controls loses
 * focus, unless the user has forced the block.
 */
#include "clients/ui/FicheClientAdresse.h"

#include "clients/core/MClient.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FAideSIRET.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/VclDerivControles.h"
#include "db/procedures/Reglements.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

using namespace ControlesLies;
using namespace FicheClient;

// The order of the steps matters. The data sources come first because the controls are bound to
// them as they are created, and adresse_ is filled only once the postal-code and town controls
// exist, since it stores their pointers. SuivreChoixListe then works on the completed adresse_.
TPageClientAdresse::TPageClientAdresse(IFicheClient& fiche) : TPageFicheSimple("AdvGeneral", fiche) {
    TMdClient& m = md();
    dsClient_ = Source(this, m.TblClient);
    dsSiege_ = Source(this, m.TblCliAdrSiege);
    // On this page it supplies just the distance and the travel time; the address fields are bound
    // to dsSiege_.
    dsAdr_ = Source(this, m.TblCliAdr);
    dsCatJur_ = Source(this, m.QrCatJur);
    dsProspect_ = Source(this, m.QrProspect);
    dsOrigine_ = Source(this, m.QrOrigine);
    dsPays_ = Source(this, m.QrPays);
    QWidget* p = this;
    auto* g = new QGridLayout(p);

    auto* identite = new QFormLayout;
    DBTCodeClient = new TSDBText(p);
    DBTCodeClient->setObjectName(QStringLiteral("DBTCodeClient"));
    DBTCodeClient->SetDataField(dsClient_, QStringLiteral("CLI_CODE"));
    DBTCodeClient->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Not bound to a field: AfficherSolde computes the balance and sets both its text and its
    // colour.
    LblSolde = libelle(p, "LblSolde");
    LblSolde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    identite->addRow(QStringLiteral("Code Client"), ligne({DBTCodeClient, LblSolde}));
    EdCatJur = listeLiee(p, "EdCatJur", dsClient_, "COD_CIV", dsCatJur_, "CODE_CIV", "LIB_CIV");
    BtnAjoutCatJur = BoutonOutil(p, "BtnAjoutCatJur", QStringLiteral("+"),
                                 QStringLiteral("Ajouter une catégorie juridique"));
    identite->addRow(QStringLiteral("Cat. Juridique *"), ligne({EdCatJur, BtnAjoutCatJur}));
    // The position of an item is the value stored in CIVILITE: Aucune is 0, Mle 1, Mme 2 and M. 3.
    // Reordering the items or inserting one in the middle would change the meaning of the rows
    // already saved.
    RgCivilite = new TRadioGroup(
        QStringLiteral("RgCivilite"), QStringLiteral("Civilité *"),
        {QStringLiteral("Aucune"), QStringLiteral("Mle"), QStringLiteral("Mme"), QStringLiteral("M.")}, p, 4);
    identite->addRow(RgCivilite);
    // LIBELLE serves as both key and displayed column, so CODE_PROSPECT holds the label itself.
    // The legal category differs: it stores CODE_CIV and shows LIB_CIV.
    EdProspect = listeLiee(p, "EdProspect", dsClient_, "CODE_PROSPECT", dsProspect_, "LIBELLE", "LIBELLE");
    identite->addRow(QStringLiteral("Prospect"), EdProspect);
    EdRaisoc = saisie(p, "EdRaisoc", dsClient_, "CLI_RAISOC", 60);
    EdRaisoc->setPlaceholderText(QStringLiteral("Raison Sociale ou Nom-Prénom"));
    identite->addRow(QStringLiteral("Raison Sociale,\nNom / Prénom *"), EdRaisoc);
    EdAdresseLig1 = saisie(p, "EdAdresseLig1", dsSiege_, "CLI_ADR1", 38);
    EdAdresseLig1->setPlaceholderText(QStringLiteral("Adresse ligne 1"));
    identite->addRow(QStringLiteral("Adresse *"), EdAdresseLig1);
    EdAdresseLig2 = saisie(p, "EdAdresseLig2", dsSiege_, "CLI_ADR2", 38);
    EdAdresseLig2->setPlaceholderText(QStringLiteral("Adresse Ligne 2"));
    identite->addRow(QString(), EdAdresseLig2);
    EdLieuDit = saisie(p, "EdLieuDit", dsSiege_, "CLI_LIEU_DIT", 38);
    identite->addRow(QStringLiteral("Lieu dit"), EdLieuDit);
    EdBP = saisie(p, "EdBP", dsSiege_, "CLI_BP", 15);
    identite->addRow(QStringLiteral("Boite Postale"), EdBP);
    EdCodePostal = saisie(p, "EdCodePostal", dsSiege_, "CLI_CP", 10);
    EdCodePostal->setFixedWidth(90);
    // Shares its row with the edit and stands in for it when there is a choice to make. Ouvrir and
    // Afficher go back to the edit, as CbxForcerCPClick does when the box is ticked; EdListVille
    // works in the same way beside EdVille.
    EdListCP = listeCP(p, "EdListCP");
    EdListCP->setFixedWidth(90);
    EdVille = saisie(p, "EdVille", dsSiege_, "CLI_VILLE", 54, TAdvEditType::etUppercase);
    EdListVille = listeCP(p, "EdListVille");
    identite->addRow(QStringLiteral("C.P. / Ville *"), ligne({EdCodePostal, EdListCP, EdVille, EdListVille}));
    EdPays = listeLiee(p, "EdPays", dsSiege_, "CLI_PAYS", dsPays_, "LIB_PAYS", "LIB_PAYS");
    identite->addRow(QStringLiteral("Pays"), EdPays);
    // Left unbound because a tick does more than set a flag: CbxAdrInconnueClick writes
    // ADR_INCONNUE, then empties and disables the address.
    CbxAdrInconnue = caseLibre(p, "CbxAdrInconnue", QStringLiteral("Adresse inconnue"));
    CbxForcerCP = caseLiee(p, "CbxForcerCP", QStringLiteral("Forcer CP/Ville"), dsSiege_, "ADR_FORCEE");
    identite->addRow(QString(), ligne({CbxAdrInconnue, CbxForcerCP}, true));
    g->addLayout(identite, 0, 0);

    auto* droite = new QFormLayout;
    EdSiret = saisie(p, "EdSiret", dsClient_, "SIRET", 14, TAdvEditType::etValidChars, kLettresChiffres);
    BtnAideSiret =
        BoutonOutil(p, "BtnAideSiret", QStringLiteral("?"), QStringLiteral("Qu'est ce que le SIRET ?"));
    droite->addRow(QStringLiteral("SIRET"), ligne({EdSiret, BtnAideSiret}));
    // Thirteen characters fit a French number: the two letters FR, a two-character key and the
    // nine-digit SIREN, 2 + 2 + 9.
    EdTVAIntra =
        saisie(p, "EdTVAIntra", dsClient_, "NUM_TVA_INTRA", 13, TAdvEditType::etValidChars, kLettresChiffres);
    droite->addRow(QStringLiteral("TVA Intra communautaire"), EdTVAIntra);
    EdOrigine = listeLiee(p, "EdOrigine", dsClient_, "CLI_ORIGINE", dsOrigine_, "ORIGINE", "ORIGINE");
    BtnAjoutOrigine =
        BoutonOutil(p, "BtnAjoutOrigine", QStringLiteral("+"), QStringLiteral("Ajouter une origine"));
    droite->addRow(QStringLiteral("Origine"), ligne({EdOrigine, BtnAjoutOrigine}));
    EdAnneeCreation =
        saisie(p, "EdAnneeCreation", dsClient_, "CLI_ANNEE_CREATION", 4, TAdvEditType::etNumeric);
    // In a Qt input mask, 9 stands for a required digit, so 1998 is acceptable input and 19 alone
    // is not.
    EdAnneeCreation->setInputMask(QStringLiteral("9999"));
    EdAnneeCreation->setFixedWidth(60);
    droite->addRow(QStringLiteral("Année de création"), EdAnneeCreation);
    CbxActif = caseLiee(p, "CbxActif", QStringLiteral("Client Actif"), dsClient_, "ACTIF");
    droite->addRow(QString(), CbxActif);
    DBTKms = new TSDBText(p);
    DBTKms->setObjectName(QStringLiteral("DBTKms"));
    DBTKms->SetDataField(dsAdr_, QStringLiteral("CLI_KMS"));
    droite->addRow(QStringLiteral("Distance"), ligne({DBTKms, new QLabel(QStringLiteral("Kms"), p)}, true));
    DBTTempsTrajet = new TSDBText(p);
    DBTTempsTrajet->setObjectName(QStringLiteral("DBTTempsTrajet"));
    DBTTempsTrajet->SetDataField(dsAdr_, QStringLiteral("CLI_TEMPS_TRAJET"));
    droite->addRow(QStringLiteral("Temps de trajet"), DBTTempsTrajet);
    g->addLayout(droite, 0, 1, Qt::AlignTop);
    g->addWidget(noteObligatoires(p), 1, 0);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 2);
    // Row 2 is empty and takes the spare height, which keeps the forms and the note at the top of
    // the page.
    g->setRowStretch(2, 1);

    // The head office's look-up: the card searches whatever the stored value, as long as the block
    // is not resolved, and asks when nothing matches.
    adresse_ = {m.TblCliAdrSiege, "CLI_CP",    "CLI_VILLE", EdCodePostal, EdVille,
                EdListCP,         EdListVille, &cpResolu_,  true};
    // The lists are bound to the same CLI_CP and CLI_VILLE fields as the edits, so a value picked
    // in a list and one typed in an edit end up in the same place.
    FieldBinder::BindLookup(EdListCP, dsSiege_, QStringLiteral("CLI_CP"), fiche.SourceCodesPostaux(),
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    FieldBinder::BindLookup(EdListVille, dsSiege_, QStringLiteral("CLI_VILLE"), fiche.SourceListeVille(),
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    // Leaving the fields is seen by the card's own filter of every event (Filtrer).
    SuivreChoixListe(adresse_, this);

    connect(CbxForcerCP, &QCheckBox::clicked, this, &TPageClientAdresse::CbxForcerCPClick);
    connect(CbxAdrInconnue, &QCheckBox::clicked, this, &TPageClientAdresse::CbxAdrInconnueClick);
    // Writes the index as it is, in keeping with the numbering of the items; Afficher reads it
    // back the same way.
    connect(RgCivilite, &TRadioGroup::Click, this, [this](int i) { ecrire(*md().TblClient, "CIVILITE", i); });
    connect(BtnAideSiret, &QToolButton::clicked, this, &TPageClientAdresse::BtnAideSiretClick);
    // A legal category is added in the purchases' quick dialog when the program has it; origins
    // in a window still to come.
    BtnAjoutCatJur->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModCatJur")));
    connect(BtnAjoutCatJur, &QToolButton::clicked, this, [this] {
        DataAware::Guarded([this] {
            OuvrirFenetre(QStringLiteral("TFrmAjoutModCatJur"), window());
            // Closing and reopening the query fetches the category just added. The list is
            // refreshed last because it takes its rows from this query.
            md().QrCatJur->Close();
            md().QrCatJur->Open();
            EdCatJur->RefreshList();
        });
        EdCatJur->setFocus();
    });
    BtnAjoutOrigine->setEnabled(false);
}

// The order does not follow the layout: after EdProspect it runs through the right-hand column,
// from EdSiret to CbxActif, and only then returns to EdRaisoc and the address. The two lists sit
// right after their edits, so focus moves on correctly whichever of the pair is visible.
QList<QWidget*> TPageClientAdresse::OrdreTabulation() const {
    return {EdCatJur,     BtnAjoutCatJur, RgCivilite,    EdProspect,      EdSiret,
            BtnAideSiret, EdTVAIntra,     EdOrigine,     BtnAjoutOrigine, EdAnneeCreation,
            CbxActif,     EdRaisoc,       EdAdresseLig1, EdAdresseLig2,   EdLieuDit,
            EdBP,         EdCodePostal,   EdListCP,      EdVille,         EdListVille,
            EdPays,       CbxAdrInconnue, CbxForcerCP};
}

void TPageClientAdresse::Ouvrir() {
    // These four show rows of other tables, which may have changed since the page was built.
    for (TSDBLookupComboBox* c : {EdCatJur, EdPays, EdProspect, EdOrigine})
        c->RefreshList();
    EdCodePostal->show();
    EdVille->show();
    EdListCP->hide();
    EdListVille->hide();
}

void TPageClientAdresse::Afficher() {
    TDataSet& siege = *md().TblCliAdrSiege;
    ActiverAdresseSiege(!ChampVrai(siege, "ADR_INCONNUE"));
    {
        // The box only mirrors the row here, so its signals are held back while it is set. The
        // braces end the hold straight afterwards.
        const QSignalBlocker bloque(CbxAdrInconnue);
        CbxAdrInconnue->setChecked(ChampVrai(siege, "ADR_INCONNUE"));
    }
    // A search on the previous client may have left a list in place of its edit, so each display
    // starts again from the edits.
    for (QWidget* w : std::initializer_list<QWidget*>{EdCodePostal, EdVille})
        w->show();
    for (QComboBox* c : {EdListCP, EdListVille})
        c->hide();
    AfficherSolde();
    RgCivilite->SetItemIndex(md().TblClient->FieldByName(QStringLiteral("CIVILITE")).AsInteger());
}

void TPageClientAdresse::PremierChamp() {
    EdCatJur->setFocus();
}

int TPageClientAdresse::Civilite() const {
    return RgCivilite->ItemIndex();
}

// Sees every event of the card, so it first drops whatever is not a loss of focus on one of the
// four postal-code and town controls. With CbxForcerCP ticked, leaving EdCodePostal triggers no
// search, but leaving EdListCP still goes through SortieChampAdresse. It returns false on every
// path, so the event always carries on to its usual handling.
bool TPageClientAdresse::Filtrer(QObject* objet, QEvent* e) {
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

// Ticking drops a choice in progress and brings the edits back, so that the typed values stand.
// Unticking changes nothing on screen; the search simply resumes the next time focus leaves one of
// the edits, through Filtrer.
void TPageClientAdresse::CbxForcerCPClick() {
    if (CbxForcerCP->isChecked()) {
        EdListCP->hide();
        EdListVille->hide();
        EdCodePostal->show();
        EdVille->show();
    }
}

// EdPays is not part of the group, which is why CbxAdrInconnueClick switches it separately.
void TPageClientAdresse::ActiverAdresseSiege(bool actif) {
    activer({EdAdresseLig1, EdAdresseLig2, EdLieuDit, EdBP, EdCodePostal, EdVille, EdListCP, EdListVille,
             CbxForcerCP},
            actif);
}

// The two directions are not symmetrical. Ticking stores "T" and empties the seven address fields,
// the country included, whereas unticking stores "F" and re-enables the controls without bringing
// the erased text back.
void TPageClientAdresse::CbxAdrInconnueClick() {
    TDataSet& siege = *md().TblCliAdrSiege;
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

void TPageClientAdresse::BtnAideSiretClick() {
    // The parent is the top-level window rather than this page, so the help belongs to the whole
    // card.
    CreerFicheSelect(FrmAideSIRET, [this] { return new TFrmAideSIRET(window()); });
}

void TPageClientAdresse::AfficherSolde() {
    // The balance of the whole history, as the history window shows it.
    double solde = 0;
    // The balance comes from a database routine that may throw. The failure is handled here, so
    // Afficher can go on to set the civility.
    try {
        solde = Bdd::SOLDE_CLIENT({.CLI_CODE = TexteChamp(*md().TblClient, "CLI_CODE")}).MONTANT;
    } catch (const std::exception& e) {
        // The label is emptied before the message appears; otherwise the previous client's balance
        // would still stand beside the new code.
        LblSolde->clear();
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return;
    }
    // Text and colour are both set on each success because the label is reused from one client to
    // the next: after 150 in green, a client at -20 has to turn it red.
    LblSolde->setText(core::formatFloat(kFormatSolde, solde));
    // Zero or more in the house green, a debt in red.
    LblSolde->setStyleSheet(solde >= 0 ? QStringLiteral("color: rgb(204, 219, 70); font-weight: bold;")
                                       : QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
}
