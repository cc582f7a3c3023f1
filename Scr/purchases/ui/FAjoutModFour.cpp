/*
 * Builds the supplier entry window over a TMdFournisseur module and carries its rows from opening
 * to saving or dropping. The constructor creates the bound controls, opens the module's data and
 * hands the module two callbacks; showEvent then matches the controls to the current row. Edits go
 * straight into the module's datasets, so the button handlers just ask the module to save or
 * cancel before closing the dialog. The enregistre_ flag tells done() whether a save has gone
 * through, so that every other way out cancels. Contacts are put in insert or edit here and filled
 * in a second window that shares the same module.
 */
#include "purchases/ui/FAjoutModFour.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FListeReference.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Navigation.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "purchases/core/MFournisseur.h"
#include "purchases/ui/FCatJur.h"
#include "purchases/ui/FSaisieContactFou.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FicheClient;

namespace {
// Both pointers go back to null when their window is destroyed. The contact one is also read by
// the MontrerControle callback below, which skips it while no contact window exists.
QPointer<TFrmSaisieContactFou> FrmSaisieContactFou;
QPointer<TFrmAjoutModFour> FrmAjoutModFour;

// The state is looked at only on an open dataset. One that is closed or merely browsing counts as
// not being edited.
bool enSaisie(const TDataSet& ds) {
    return ds.Active() && (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert);
}
} // namespace

// The order matters: the controls come first, then the layouts and the tab order that use them,
// then the data, and last the callbacks that may reach any of them. The module is kept as a plain
// pointer and is written to again by the destructor, so it must outlive the window.
TFrmAjoutModFour::TFrmAjoutModFour(TMdFournisseur& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutModFour"));
    setWindowTitle(QStringLiteral("Fournisseurs"));
    // Escape takes the same path as the Annuler button, question included, so answering no keeps
    // the window open.
    EchapAppelle([this] { BtnAnnulerClick(); });
    QWidget* p = this;
    // Object names are more than labels here: the MontrerControle callback finds the control to
    // focus by its name, so renaming one breaks that link.
    const auto nom = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };

    DBTCode = new TSDBText(p);
    nom(DBTCode, "DBTCode");
    DBTCode->SetDataField(md_->DsFournisseur, QStringLiteral("FOU_CODE"));
    DBTCode->setStyleSheet(QStringLiteral("font-weight: bold;"));
    CbCatJur = listeLiee(p, "CbCatJur", md_->DsFournisseur, "COD_CIV", md_->DsCatJur, "CODE_CIV", "LIB_CIV");
    CbCatJur->setMinimumWidth(260);
    BtnAjoutCatJur = BoutonOutil(p, "BtnAjoutCatJur", QStringLiteral("+"),
                                 QStringLiteral("Ajouter une catégorie juridique"));
    EdRaisoc = saisie(p, "EdRaisoc", md_->DsFournisseur, "FOU_RAISOC", 60);
    EdAdr1 = saisie(p, "EdAdr1", md_->DsFouAdr, "FOU_ADR1", 38);
    EdAdr2 = saisie(p, "EdAdr2", md_->DsFouAdr, "FOU_ADR2", 38);
    EdLieuDit = saisie(p, "EdLieuDit", md_->DsFouAdr, "FOU_LIEU_DIT", 38);
    EdBP = saisie(p, "EdBP", md_->DsFouAdr, "FOU_BP", 10);
    EdBP->setFixedWidth(120);
    EdCP = saisie(p, "EdCP", md_->DsFouAdr, "FOU_CP", 10);
    EdCP->setFixedWidth(90);
    EdListCP = listeCP(p, "EdListCP");
    EdListCP->setFixedWidth(90);
    EdVille = saisie(p, "EdVille", md_->DsFouAdr, "FOU_VILLE", 54, TAdvEditType::etUppercase);
    EdListVille = listeCP(p, "EdListVille");
    // The box and the list of each pair are bound to the same field, FOU_CP here and FOU_VILLE
    // below. Whichever of the two is showing, the value lands in the same column.
    FieldBinder::BindLookup(EdListCP, md_->DsFouAdr, QStringLiteral("FOU_CP"), md_->DsCodePostaux,
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    FieldBinder::BindLookup(EdListVille, md_->DsFouAdr, QStringLiteral("FOU_VILLE"), md_->DsListeVille,
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    CbPays = listeLiee(p, "CbPays", md_->DsFouAdr, "FOU_PAYS", md_->DsPays, "LIB_PAYS", "LIB_PAYS");
    EdActivite = saisie(p, "EdActivite", md_->DsFournisseur, "FOU_ACTIVITE", 60);
    // Builds one telephone box from its column, its length limit and its accepted characters. The
    // limit also picks the width: 5 characters, a prefix, gives 55 pixels, while 10, a number,
    // gives 110.
    const auto telephone = [&](const char* n, const char* colonne, int limite, const QString& valides,
                               const QString& bulle) {
        TDBAdvEdit* e = saisie(p, n, md_->DsFouTel, colonne, limite, TAdvEditType::etValidChars, valides);
        e->setFixedWidth(limite == 5 ? 55 : 110);
        e->setToolTip(bulle);
        return e;
    };
    const QString chiffres = QStringLiteral("0123456789");
    EdPrefTel = telephone("EdPrefTel", "FOU_PREF_TEL", 5, kPlusChiffres, kTelPrefixe);
    EdTelFixe = telephone("EdTelFixe", "FOU_TEL_FIXE", 10, chiffres, kTelFixe);
    EdPrefFax = telephone("EdPrefFax", "FOU_PREF_FAX", 5, kPlusChiffres, kTelPrefixe);
    EdFax = telephone("EdFax", "FOU_FAX", 10, chiffres, kTelFax);
    EdPrefPort = telephone("EdPrefPort", "FOU_PREF_PORT", 5, kPlusChiffres, kTelPrefixe);
    EdPort = telephone("EdPort", "FOU_PORT", 10, chiffres, kTelPortable);
    EdSiteWeb = saisie(p, "EdSiteWeb", md_->DsFournisseur, "FOU_SITE_WEB", 40);
    CbModePaiement = listeLiee(p, "CbModePaiement", md_->DsFournisseur, "DF_TYPE_PAIEMENT",
                               md_->DsTypePaiement, "CODE", "LIBELLE");
    CbModePaiement->setMinimumWidth(220);
    BtnAjoutModePaiement = BoutonOutil(p, "BtnAjoutModePaiement", QStringLiteral("+"),
                                       QStringLiteral("Ajouter un mode de paiement"));
    // The payment modes are added in a window of the payments, when the program has it.
    BtnAjoutModePaiement->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModPai")));
    // This box has no field behind it: showEvent sets it from ADR_INCONNUE and ChkAdrInconnueClick
    // passes a change to the module. ChkAdrForcee, by contrast, is bound directly to ADR_FORCEE.
    ChkAdrInconnue = ControlesLies::caseLibre(p, "ChkAdrInconnue", QStringLiteral("Adresse inconnue"));
    ChkAdrForcee = ControlesLies::caseLiee(p, "ChkAdrForcee", QStringLiteral("Forcer CP/Ville"),
                                           md_->DsFouAdr, "ADR_FORCEE");

    auto* fiche = new QFormLayout;
    fiche->addRow(QStringLiteral("Code Fournisseur"), DBTCode);
    fiche->addRow(QStringLiteral("Cat. Juridique *"), ligne({CbCatJur, BtnAjoutCatJur}, true));
    fiche->addRow(QStringLiteral("Raison Sociale *"), EdRaisoc);
    fiche->addRow(QStringLiteral("Adresse *"), EdAdr1);
    fiche->addRow(QString(), EdAdr2);
    fiche->addRow(QStringLiteral("Lieu dit"), EdLieuDit);
    fiche->addRow(QStringLiteral("B.P."), ligne({EdBP}, true));
    fiche->addRow(QStringLiteral("C.P. / Ville *"), ligne({EdCP, EdListCP, EdVille, EdListVille}));
    fiche->addRow(QStringLiteral("Pays"), CbPays);
    fiche->addRow(QString(), ligne({ChkAdrInconnue, ChkAdrForcee}, true));
    auto* droite = new QFormLayout;
    droite->addRow(QStringLiteral("Activité"), EdActivite);
    droite->addRow(QStringLiteral("Tél. Fixe"), ligne({EdPrefTel, EdTelFixe}, true));
    droite->addRow(QStringLiteral("Fax"), ligne({EdPrefFax, EdFax}, true));
    droite->addRow(QStringLiteral("Port."), ligne({EdPrefPort, EdPort}, true));
    droite->addRow(QStringLiteral("Site Web"), EdSiteWeb);
    droite->addRow(QStringLiteral("Mode paiement *"), ligne({CbModePaiement, BtnAjoutModePaiement}, true));

    // The contacts.
    auto* gbContacts = new QGroupBox(QStringLiteral("Contacts"), p);
    gbContacts->setObjectName(QStringLiteral("GbContacts"));
    GrdContacts =
        CreerGrille(gbContacts, "GrdContacts", md_->DsContactFou,
                    {{QStringLiteral("FOU_INTERLOCUTEUR"), QStringLiteral("Interlocuteur"), {}, 200},
                     {QStringLiteral("FOU_FONCTION"), QStringLiteral("Fonction"), {}, 160},
                     {QStringLiteral("FOU_MAIL"), QStringLiteral("Mail"), {}, 220},
                     {QStringLiteral("FOU_TEL"), QStringLiteral("Tél. Fixe"), {}, 110},
                     {QStringLiteral("FOU_PORT"), QStringLiteral("Portable"), {}, 110}});
    BtnCreerContact =
        Bouton(gbContacts, "BtnCreerContact", QStringLiteral("Créer Contact")).taille(145, 30).gris();
    BtnModifierContact =
        Bouton(gbContacts, "BtnModifierContact", QStringLiteral("Modifier Contact")).taille(145, 30).gris();
    BtnSupprimerContact =
        Bouton(gbContacts, "BtnSupprimerContact", QStringLiteral("Supprimer Contact")).taille(145, 30).gris();
    // The dataset is supplied by a function, so it is read from the module when it is needed and
    // not fixed at this point.
    contacts_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->TblContactFou); });
    contacts_->Apres = [this] { MajBoutonsContacts(); };
    contacts_->Creer([this] { creerContact(); }, BtnCreerContact);
    contacts_->Modifier([this] { modifierContact(); }, BtnModifierContact);
    contacts_->Supprimer([this] { supprimerContact(); }, BtnSupprimerContact);
    contacts_->DoubleClic(GrdContacts);
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    // MajBoutonsContacts uses navigation_ and contacts_ without testing them, so both have to be
    // set before anything can call it. The module gets its own callback to it only at the end of
    // the constructor.
    navigation_ = std::make_unique<BoutonsNavigation>(BoutonsNavigation::Creer(
        gbContacts, md_->TblContactFou, [this] { MajBoutonsContacts(); }, nav));
    auto* barreContacts = new QHBoxLayout;
    navigation_->AjouterA(barreContacts);
    barreContacts->addStretch();
    for (QPushButton* b : {BtnCreerContact, BtnModifierContact, BtnSupprimerContact})
        barreContacts->addWidget(b);
    auto* vContacts = new QVBoxLayout(gbContacts);
    vContacts->addWidget(GrdContacts);
    vContacts->addLayout(barreContacts);

    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34).accent();
    BtnAnnuler = Bouton(p, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BtnFermer = Bouton(p, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModFour::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModFour::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutModFour::BtnFermerClick);
    RelierGarde(BtnAjoutCatJur, &QToolButton::clicked, this, &TFrmAjoutModFour::BtnAjoutCatJurClick);
    RelierGarde(BtnAjoutModePaiement, &QToolButton::clicked, this,
                &TFrmAjoutModFour::BtnAjoutModePaiementClick);
    RelierGarde(ChkAdrInconnue, &QCheckBox::clicked, this, &TFrmAjoutModFour::ChkAdrInconnueClick);
    // Unticking changes nothing on screen here. The lists can come back only through the look-up
    // that runs when the focus leaves a box.
    connect(ChkAdrForcee, &QCheckBox::clicked, this, [this] {
        // Kept as typed: the lists give way to the boxes.
        if (ChkAdrForcee->isChecked()) {
            EdListCP->hide();
            EdListVille->hide();
            EdCP->show();
            EdVille->show();
        }
    });

    auto* haut = new QHBoxLayout;
    haut->addLayout(fiche, 3);
    haut->addSpacing(16);
    haut->addLayout(droite, 2);
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(p));
    bas->addStretch();
    for (QPushButton* b : {BtnEnregistrer, BtnAnnuler, BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(p);
    v->addLayout(haut);
    v->addWidget(gbContacts, 1);
    v->addLayout(bas);
    resize(1000, 640);

    // The sequence follows the screen: left column, right column, contacts, then the bottom
    // buttons. It is built after navigation_ because it takes the four navigation buttons from it.
    QWidget* ordre[] = {CbCatJur,
                        BtnAjoutCatJur,
                        EdRaisoc,
                        EdAdr1,
                        EdAdr2,
                        EdLieuDit,
                        EdBP,
                        EdCP,
                        EdListCP,
                        EdVille,
                        EdListVille,
                        CbPays,
                        ChkAdrInconnue,
                        ChkAdrForcee,
                        EdActivite,
                        EdPrefTel,
                        EdTelFixe,
                        EdPrefFax,
                        EdFax,
                        EdPrefPort,
                        EdPort,
                        EdSiteWeb,
                        CbModePaiement,
                        BtnAjoutModePaiement,
                        GrdContacts,
                        navigation_->first,
                        navigation_->prec,
                        navigation_->suiv,
                        navigation_->last,
                        BtnCreerContact,
                        BtnModifierContact,
                        BtnSupprimerContact,
                        BtnEnregistrer,
                        BtnAnnuler,
                        BtnFermer};
    // Starts at 1 because each step links a control to the one before it: the first pass puts
    // BtnAjoutCatJur after CbCatJur, and the 35 entries need 34 links.
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    // Opening: the look-ups and the supplier's own rows.
    for (TSQuery* q : {md_->QrPays, md_->QrCatJur, md_->QrTypePaiement}) {
        // Closing first forces the query to run again, so rows added since the last opening appear
        // in the lists.
        q->Close();
        q->Open();
    }
    md_->OuvrirFiche();
    // The window starts with the typing boxes showing and both lists hidden. Only one control of
    // each pair is meant to be seen at a time.
    EdListCP->hide();
    EdListVille->hide();
    // Gathers what the postcode and town look-up works on: the address dataset, its two fields,
    // the two boxes and the two lists. It also holds the address of choixListe_, which is safe to
    // keep because both are members of this window.
    adresse_ = {md_->TblFouAdr, "FOU_CP",    "FOU_VILLE",  EdCP, EdVille,
                EdListCP,       EdListVille, &choixListe_, false};
    SuivreChoixListe(adresse_, this);
    // A refused contact is shown in its window while it is open, the supplier in this one.
    md_->MontrerControle = [this](const QString& n) {
        for (QWidget* fenetre :
             {static_cast<QWidget*>(FrmSaisieContactFou.data()), static_cast<QWidget*>(this)}) {
            QWidget* w = fenetre ? fenetre->findChild<QWidget*>(n) : nullptr;
            // A radio group is replaced by one of its buttons, the chosen one if there is one. An
            // index of -1 is raised to 0, so the first button takes the focus.
            if (auto* groupe = qobject_cast<TRadioGroup*>(w))
                w = groupe->Item(std::max(groupe->ItemIndex(), 0));
            if (w) {
                DonnerFocus(w);
                return;
            }
        }
    };
    // Lets the module refresh the contact buttons by itself. Like MontrerControle, this callback
    // captures the window and must be removed before the window goes.
    md_->MajBoutonsContacts = [this] { MajBoutonsContacts(); };
    setKeyPreview(true);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

// The module can live longer than the window, and both callbacks hold a pointer to it. Leaving
// them set would let the module call into a destroyed object.
TFrmAjoutModFour::~TFrmAjoutModFour() {
    md_->MontrerControle = nullptr;
    md_->MajBoutonsContacts = nullptr;
}

void TFrmAjoutModFour::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Running the set-up again then would take the focus away from the field being typed
    // in.
    if (e->spontaneous())
        return;
    for (TSDBLookupComboBox* c : {CbCatJur, CbPays, CbModePaiement})
        c->RefreshList();
    MajBoutonsContacts();
    // Only the exact text "T" marks the address as unknown. Any other value, an empty one
    // included, leaves the address fields enabled.
    const bool inconnue = TexteChamp(*md_->TblFouAdr, "ADR_INCONNUE") == QLatin1String("T");
    {
        // The box is only being matched to the row, not changed by the user, so its signals are
        // held back until the end of this block.
        const QSignalBlocker b(ChkAdrInconnue);
        ChkAdrInconnue->setChecked(inconnue);
    }
    activerAdresse(!inconnue);
    CbCatJur->setFocus();
}

// With ChkAdrForcee ticked, leaving EdCP or EdVille triggers no look-up, but leaving one of the
// two lists still does. A focus change while the window is hidden is ignored. The event goes on to
// TForm in every case, so nothing is swallowed here.
bool TFrmAjoutModFour::eventFilter(QObject* objet, QEvent* e) {
    // The postcode and town look-up as the focus leaves them, unless they are kept as typed.
    if (e->type() == QEvent::FocusOut && isVisible() &&
        (!ChkAdrForcee->isChecked() || objet == EdListCP || objet == EdListVille))
        DataAware::Guarded([&] {
            SortieChampAdresse(adresse_, {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux}, objet, e);
        });
    return TForm::eventFilter(objet, e);
}

// ChkAdrInconnue is left out on purpose of the list: disabled along with the rest, it could no
// longer be unticked to get the address back.
void TFrmAjoutModFour::activerAdresse(bool actif) {
    activer({EdAdr1, EdAdr2, EdLieuDit, EdBP, EdCP, EdVille, EdListCP, EdListVille, ChkAdrForcee, CbPays},
            actif);
}

// The module is told first, and the fields are then enabled or disabled to match. If the module
// call throws, they stay as they were.
void TFrmAjoutModFour::ChkAdrInconnueClick() {
    md_->AdresseInconnue(ChkAdrInconnue->isChecked());
    activerAdresse(!ChkAdrInconnue->isChecked());
}

// Reached from the navigation buttons, the contact actions, the module's callback and showEvent,
// so it has to be harmless to call repeatedly. It works out both button groups afresh from the
// dataset.
void TFrmAjoutModFour::MajBoutonsContacts() {
    navigation_->Etat(md_->TblContactFou);
    contacts_->Etat();
}

// Expects TblContactFou to be in insert or edit already, since the two callers below put it there
// first. The contact window works on the same module and has this window as its parent.
void TFrmAjoutModFour::ouvrirContact() {
    CreerFicheSelect(FrmSaisieContactFou, [this] { return new TFrmSaisieContactFou(*md_, this); });
}

void TFrmAjoutModFour::creerContact() {
    // The new row has to exist before the window opens, as the window is given only the module and
    // no sign of whether it is creating or modifying.
    md_->TblContactFou->Insert();
    ouvrirContact();
}

void TFrmAjoutModFour::modifierContact() {
    md_->TblContactFou->Edit();
    ouvrirContact();
}

void TFrmAjoutModFour::supprimerContact() {
    // The question is asked only when the settings are loaded and OpeConfSupp is on. Without
    // settings, or with the option off, the contact is deleted at once.
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir supprimer ce contact ?"), QString()))
        return;
    md_->TblContactFou->Delete();
}

// The query is run again whether or not a category was added, since the outcome of AjouterCatJur
// is not looked at. RefreshList has to come after the reopening, otherwise it would reload the old
// rows.
void TFrmAjoutModFour::BtnAjoutCatJurClick() {
    AjouterCatJur(this);
    md_->QrCatJur->Close();
    md_->QrCatJur->Open();
    CbCatJur->RefreshList();
    CbCatJur->setFocus();
}

// Follows the same steps as BtnAjoutCatJurClick, but opens the window by its registered name. The
// constructor disables the button when no opener of that name is available.
void TFrmAjoutModFour::BtnAjoutModePaiementClick() {
    OuvrirFenetre(QStringLiteral("TFrmAjoutModPai"), this);
    md_->QrTypePaiement->Close();
    md_->QrTypePaiement->Open();
    CbModePaiement->RefreshList();
    CbModePaiement->setFocus();
}

// An exception from the module's save skips the rest: enregistre_ stays false, the window stays
// open, and a later close still cancels the entry.
void TFrmAjoutModFour::BtnEnregistrerClick() {
    md_->EnregistrerFournisseur();
    // Has to be set before accept(), which leads to done(), where the flag prevents a cancel of
    // what was just saved.
    enregistre_ = true;
    // The list finds the supplier again under its code.
    if (md_->TblFournisseur->Active())
        Refreshe(*md_->TblFournisseur, {QStringLiteral("FOU_CODE")});
    accept();
}

// The question depends on the ConfAnnulation setting. A no returns before anything is touched, so
// both the entry and the window stay as they are.
void TFrmAjoutModFour::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    md_->AnnulerFournisseur();
    reject();
}

// Drops the entry without a question, whatever ConfAnnulation says. That is the one difference
// from BtnAnnulerClick.
void TFrmAjoutModFour::BtnFermerClick() {
    md_->AnnulerFournisseur();
    reject();
}

void TFrmAjoutModFour::done(int r) {
    // Closed any other way while the supplier is still being edited: nothing of it stays.
    if (!enregistre_ && (enSaisie(*md_->TblFournisseur) || md_->TblFournisseur->UpdatesPending()))
        md_->AnnulerFournisseur();
    TForm::done(r);
}

// BtnEnregistrerClick is the only place here that accepts the dialog, so true means that the save
// returned without an exception.
bool OuvrirEditeurFournisseur(TMdFournisseur& md, QWidget* parent) {
    return CreerFicheSelect(FrmAjoutModFour, [&] { return new TFrmAjoutModFour(md, parent); }) ==
           QDialog::Accepted;
}

// The module lives on this function's stack and is gone when it returns. The row is inserted
// before the window is built, so the controls show a new supplier from the start.
bool AjouterFournisseur(QWidget* parent) {
    TMdFournisseur md;
    md.Filtrer();
    md.TblFournisseur->Insert();
    return OuvrirEditeurFournisseur(md, parent);
}
