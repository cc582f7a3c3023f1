/*
 * Builds the entry card of one treasury post and runs it. The constructor creates boxes bound to
 * the columns of the module's data source, lays them out in three groups, hands the whole to the
 * base form, then sets the tab order and the address look-up. On show, the dataset's state decides
 * whether the code can be typed, and the event filter starts the postcode and town look-up as the
 * focus moves. The bank list is a separate dataset, read again at construction and after each
 * quick add. AjouterPosteTresorerie runs the same card on its own module, already in insert.
 */
#include "payments/ui/FAjoutModBanque.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/MBanque.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/ui/FAjoutModListeBanque.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A group of captions and boxes, one row each (a row may hold several boxes).
class AbGroupe {
public:
    AbGroupe(QWidget* parent, const char* nom, const QString& titre) : boite_(new QGroupBox(titre, parent)) {
        boite_->setObjectName(QString::fromLatin1(nom));
        grille_ = new QGridLayout(boite_);
        grille_->setHorizontalSpacing(10);
        // Only the second column stretches, so the captions stay as narrow as their text and the
        // boxes take the spare width.
        grille_->setColumnStretch(1, 1);
    }
    // The list must hold at least one named widget: the first one becomes the caption's buddy and
    // gives it its name. For EdRbaNom, mid(2) drops "Ed" and the caption is called LblRbaNom.
    void ligne(const QString& libelle, std::initializer_list<QWidget*> champs) {
        auto* l = new QLabel(libelle, boite_);
        l->setObjectName(QStringLiteral("Lbl") + (*champs.begin())->objectName().mid(2));
        l->setBuddy(*champs.begin());
        grille_->addWidget(l, rang_, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* c : champs) {
            // The boxes were created on the form; from here the group box is their parent and
            // deletes them.
            c->setParent(boite_);
            h->addWidget(c);
        }
        h->addStretch();
        // The caption above used the same rang_, so the row number may move on only here, once
        // both cells are filled.
        grille_->addLayout(h, rang_++, 1);
    }
    QGroupBox* boite() const { return boite_; }

private:
    // Belongs to the parent widget given to the constructor, which lets an AbGroupe be a
    // short-lived local: the widgets stay when it goes.
    QGroupBox* boite_;
    QGridLayout* grille_;
    int rang_ = 0;
};

// Makes a drop-down list on the same column as a text box of the card. The list's key column is
// passed twice, so the combo works on the postcode or town text itself and not on a separate
// identifier.
QComboBox* abListeCP(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne,
                     TDataSource* liste, const char* cle) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    FieldBinder::BindLookup(c, ds, QString::fromLatin1(colonne), liste, QString::fromLatin1(cle),
                            QString::fromLatin1(cle));
    // An explicit hide survives the showing of the parent, so the card opens with the text boxes
    // and the list stays out of sight until something shows it.
    c->hide();
    return c;
}
} // namespace

// The module is held by pointer and by the save lambda's reference, so it must outlive the window;
// the destructor uses it too.
TFrmAjoutModBanque::TFrmAjoutModBanque(TMdBanque& md, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Banque"), md.TblBanque, [&md] { md.Enregistrer(); }, {QStringLiteral("RBA_NOM")},
          parent),
      md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutModBanque"));
    echapFerme_ = true;
    TSDataSource* ds = md_->Ds;
    // Binds a box to its column and caps the typing at longueur characters, while largeur is the
    // width on screen in pixels.
    const auto texte = [this, ds](const char* nom, const char* colonne, int longueur, int largeur) {
        TDBAdvEdit* e = ControlesLies::edit(this, nom, ds, colonne);
        e->setMaxLength(longueur);
        e->setFixedWidth(largeur);
        return e;
    };
    // Same box, but limited to the characters in valides: the prefix boxes also admit "+", the
    // number boxes take digits alone.
    const auto chiffres = [&texte](const char* nom, const char* colonne, int longueur, int largeur,
                                   const char* valides) {
        TDBAdvEdit* e = texte(nom, colonne, longueur, largeur);
        e->setEditType(TAdvEditType::etValidChars);
        e->ValidChars = QString::fromLatin1(valides);
        return e;
    };
    const char* const kChiffres = "0123456789";

    EdRbaNom = texte("EdRbaNom", "RBA_NOM", 10, 120);
    EdRbaLib = texte("EdRbaLib", "RBA_LIB", 30, 260);
    ChkRbaDefaut =
        ControlesLies::caseLiee(this, "ChkRbaDefaut", QStringLiteral("Par défaut"), ds, "RBA_DEFAUT");
    ChkRbaDefaut->setToolTip(
        QStringLiteral("Cocher cette case si ce code Banque doit être le code par défaut pour le "
                       "paiement des factures"));
    CbBanque = new TSDBLookupComboBox(this);
    CbBanque->setObjectName(QStringLiteral("CbBanque"));
    CbBanque->setFixedWidth(260);
    CbBanque->setToolTip(QStringLiteral("Sélectionner votre banque"));
    // BANQUE is given for both list columns and is also the post's own column, so the post carries
    // the bank's name itself.
    CbBanque->SetListSource(md_->DsListeBanque, QStringLiteral("BANQUE"), QStringLiteral("BANQUE"));
    CbBanque->SetDataField(ds, QStringLiteral("BANQUE"));
    BtnAjoutBanque = Bouton(this, "BtnAjoutBanque", QStringLiteral("Ajouter une banque")).gris();
    RelierGarde(BtnAjoutBanque, &QPushButton::clicked, this, &TFrmAjoutModBanque::BtnAjoutBanqueClick);

    // The limits follow the French RIB: 5 + 5 + 11 + 2 = 23 characters. A French IBAN puts the
    // country code and two check digits before these 23, hence 27, and a BIC has at most 11. The
    // boxes take letters as well, since an account number may contain some.
    EdRbaBanque = texte("EdRbaBanque", "RBA_BANQUE", 5, 70);
    EdRbaGuichet = texte("EdRbaGuichet", "RBA_GUICHET", 5, 70);
    EdRbaCompte = texte("EdRbaCompte", "RBA_COMPTE", 11, 130);
    EdRbaCleRib = texte("EdRbaCleRib", "RBA_CLERIB", 2, 40);
    EdRbaDomici = texte("EdRbaDomici", "RBA_DOMICI", 40, 300);
    EdRbaIban = texte("EdRbaIban", "RBA_IBAN", 27, 300);
    EdRbaBic = texte("EdRbaBic", "RBA_BIC", 11, 130);
    EdRbaTitu = texte("EdRbaTitu", "RBA_TITU", 30, 300);

    EdRbaNomCons = texte("EdRbaNomCons", "RBA_NOM_CONS", 30, 280);
    EdRbaAdr1 = texte("EdRbaAdr1", "RBA_ADR1", 30, 280);
    EdRbaAdr2 = texte("EdRbaAdr2", "RBA_ADR2", 30, 280);
    EdRbaLieuDit = texte("EdRbaLieuDit", "RBA_LIEU_DIT", 30, 280);
    EdRbaBp = texte("EdRbaBp", "RBA_BP", 10, 100);
    EdRbaCp = texte("EdRbaCp", "RBA_CP", 10, 70);
    EdRbaVille = texte("EdRbaVille", "RBA_VILLE", 38, 200);
    EdRbaVille->setEditType(TAdvEditType::etUppercase);
    LstRbaCp = abListeCP(this, "LstRbaCp", ds, "RBA_CP", md_->DsCodePostaux, "CODE_POSTAL");
    LstRbaCp->setFixedWidth(90);
    LstRbaVille = abListeCP(this, "LstRbaVille", ds, "RBA_VILLE", md_->DsListeVille, "VILLE");
    LstRbaVille->setFixedWidth(200);
    ChkAdrForcee =
        ControlesLies::caseLiee(this, "ChkAdrForcee", QStringLiteral("Forcer CP/Ville"), ds, "ADR_FORCEE");
    // Listening to toggled also catches a change made by code, not just a click. Only ticking acts
    // here; once unticked, the look-up in eventFilter runs again at the next loss of focus.
    connect(ChkAdrForcee, &QCheckBox::toggled, this, [this](bool force) {
        // Kept as typed: the lists give way to the boxes.
        if (force) {
            LstRbaCp->hide();
            LstRbaVille->hide();
            EdRbaCp->show();
            EdRbaVille->show();
        }
    });
    EdPrefTel = chiffres("EdPrefTel", "RBA_PREF_TEL_FIXE", 5, 50, "+0123456789");
    EdTel = chiffres("EdTel", "RBA_TEL_FIXE", 10, 110, kChiffres);
    EdPrefFax = chiffres("EdPrefFax", "RBA_PREF_FAX_FIXE", 5, 50, "+0123456789");
    EdFax = chiffres("EdFax", "RBA_FAX_FIXE", 10, 110, kChiffres);
    EdSoldeInitial = ChampMontant(this, "EdSoldeInitial", ds, "SOLDE_INITIAL", 9, 2, true);
    auto* euro = new QLabel(QStringLiteral("€"), this);
    euro->setObjectName(QStringLiteral("LblEuro"));

    AbGroupe poste(this, "GbPoste", QString());
    poste.ligne(QStringLiteral("Code *"), {EdRbaNom});
    poste.ligne(QStringLiteral("Libellé *"), {EdRbaLib});
    poste.ligne(QString(), {ChkRbaDefaut});
    poste.ligne(QStringLiteral("Banque"), {CbBanque, BtnAjoutBanque});
    AbGroupe rib(this, "GbRib", QStringLiteral("RIB"));
    rib.ligne(QStringLiteral("Banque"), {EdRbaBanque});
    rib.ligne(QStringLiteral("Guichet"), {EdRbaGuichet});
    rib.ligne(QStringLiteral("N° Compte"), {EdRbaCompte});
    rib.ligne(QStringLiteral("Clé"), {EdRbaCleRib});
    rib.ligne(QStringLiteral("Domiciliation"), {EdRbaDomici});
    rib.ligne(QStringLiteral("IBAN"), {EdRbaIban});
    rib.ligne(QStringLiteral("BIC"), {EdRbaBic});
    rib.ligne(QStringLiteral("Titulaire"), {EdRbaTitu});
    AbGroupe agence(this, "GbAgence", QStringLiteral("Agence"));
    agence.ligne(QStringLiteral("Conseiller"), {EdRbaNomCons});
    agence.ligne(QStringLiteral("Adresse"), {EdRbaAdr1});
    agence.ligne(QString(), {EdRbaAdr2});
    agence.ligne(QStringLiteral("Lieu dit"), {EdRbaLieuDit});
    agence.ligne(QStringLiteral("Boite Postale"), {EdRbaBp});
    // Box and list of each pair share the row. The lists start hidden, and forcing the address
    // hides them again.
    agence.ligne(QStringLiteral("C.P. / Commune"), {EdRbaCp, LstRbaCp, EdRbaVille, LstRbaVille});
    agence.ligne(QString(), {ChkAdrForcee});
    agence.ligne(QStringLiteral("Téléphone"), {EdPrefTel, EdTel});
    agence.ligne(QStringLiteral("Fax"), {EdPrefFax, EdFax});
    agence.ligne(QStringLiteral("Solde initial"), {EdSoldeInitial, euro});

    auto* fiche = new QWidget(this);
    fiche->setObjectName(QStringLiteral("PnlFiche"));
    auto* colonnes = new QHBoxLayout(fiche);
    colonnes->setContentsMargins(0, 0, 0, 0);
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(poste.boite());
    gauche->addWidget(rib.boite());
    gauche->addStretch();
    colonnes->addLayout(gauche);
    auto* droite = new QVBoxLayout;
    droite->addWidget(agence.boite());
    droite->addStretch();
    colonnes->addLayout(droite);
    // The two-column panel goes in as a single field without caption, so the base form does not
    // have to know about the groups.
    AjouterChamp(QString(), fiche);
    Terminer();

    // setTabOrder links two widgets at a time, so the 31 entries give 30 links. Each list follows
    // its text box, and Tab passes over whichever is hidden.
    QWidget* ordre[] = {EdRbaNom,     EdRbaLib,     ChkRbaDefaut, CbBanque,       BtnAjoutBanque, EdRbaBanque,
                        EdRbaGuichet, EdRbaCompte,  EdRbaCleRib,  EdRbaDomici,    EdRbaIban,      EdRbaBic,
                        EdRbaTitu,    EdRbaNomCons, EdRbaAdr1,    EdRbaAdr2,      EdRbaLieuDit,   EdRbaBp,
                        EdRbaCp,      LstRbaCp,     EdRbaVille,   LstRbaVille,    ChkAdrForcee,   EdPrefTel,
                        EdTel,        EdPrefFax,    EdFax,        EdSoldeInitial, BtnEnregistrer, BtnAnnuler,
                        BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    // Gathers what the look-up needs, including a pointer to choixListe_; both are members of this
    // window and so live equally long.
    adresse_ = {md_->TblBanque, "RBA_CP",    "RBA_VILLE",  EdRbaCp, EdRbaVille,
                LstRbaCp,       LstRbaVille, &choixListe_, true};
    SuivreChoixListe(adresse_, this);
    // The callback captures this window, which is why the destructor has to clear it.
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    // Closing first makes Open run the query afresh, so banks added since the last reading appear.
    md_->QrListeBanque->Close();
    md_->QrListeBanque->Open();
    setKeyPreview(true);
}

TFrmAjoutModBanque::~TFrmAjoutModBanque() {
    // The module can outlive the card, as it does under the list window, and must not keep a
    // callback into a deleted form.
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModBanque::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    CbBanque->RefreshList();
    // A row in insert is a new post: the code box is open and gets the focus. For a row in edit
    // the code is locked and the focus starts on the label.
    const bool nouveau = md_->TblBanque->State() == TDataSetState::dsInsert;
    // The code is the post's key: typed once.
    EdRbaNom->setEnabled(nouveau);
    (nouveau ? EdRbaNom : EdRbaLib)->setFocus();
}

// The look-up comes on top of the normal handling: the event goes to the base filter in every case
// and its answer is returned. A focus loss while the window is not visible starts no look-up.
bool TFrmAjoutModBanque::eventFilter(QObject* objet, QEvent* e) {
    // The look-up of the postcode and town as the focus leaves them, unless they are kept as typed.
    if (e->type() == QEvent::FocusOut && !ChkAdrForcee->isChecked() && isVisible())
        DataAware::Guarded([&] {
            SortieChampAdresse(adresse_, {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux}, objet, e);
        });
    return TFrmSaisieReference::eventFilter(objet, e);
}

// The add window saves through its own module, so this card's list must be read again before the
// combo is refreshed. That happens even after a cancel, where it merely reloads the same names.
void TFrmAjoutModBanque::BtnAjoutBanqueClick() {
    AjouterListeBanque(this);
    md_->QrListeBanque->Close();
    md_->QrListeBanque->Open();
    CbBanque->RefreshList();
    CbBanque->setFocus();
}

bool AjouterPosteTresorerie(QWidget* parent) {
    TMdBanque md;
    md.Ouvrir();
    // The insert has to precede the card, since showEvent opens the code box only in dsInsert.
    md.TblBanque->Insert();
    // Static to last between calls; the QPointer turns null by itself when the window is deleted.
    static QPointer<TFrmAjoutModBanque> fenetre;
    return CreerFicheSelect(fenetre, [&] { return new TFrmAjoutModBanque(md, parent); }) == QDialog::Accepted;
}
