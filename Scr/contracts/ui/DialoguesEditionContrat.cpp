/*
 * Holds the windows used while a contract is edited: its heading, its options, its comment, and
 * the contracts linked to an invoice. Each entry window is run by a function that builds it on the
 * stack and returns its values, or nothing when the user gives up; the contract received is not
 * changed by them. The rules come from TContratEdition, and a refusal leaves the window open with
 * the faulty control focused. ContratDepuisDocument ties these together from a sales document: it
 * shows the contracts of an invoice, or creates one from a DV or BC document.
 */
#include "contracts/ui/DialoguesEditionContrat.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MontantsDocument.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/Navigation.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contracts/ui/ListesContrat.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Field.h"
#include "platform/os/Clock.h"
#include "sales/core/CommandesListe.h"
#include "sales/ui/FNumFact.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The literals hold accents and the euro sign, so they are decoded as UTF-8; a Latin-1 conversion
// would garble them.
QString dc(const char* t) {
    return QString::fromUtf8(t);
}

QString dcMontant(double v) {
    return core::formatFloat(dc("### ##0.00"), v);
}

// The buttons of a dialog's bottom row, right-aligned.
QHBoxLayout* BasDialogue(std::initializer_list<QPushButton*> boutons) {
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    for (QPushButton* b : boutons)
        bas->addWidget(b);
    return bas;
}

// The three buttons of a dialog's bottom row: its command (nom, texte, bulle), then "Annuler"
// and "Fermer".
struct BoutonsBas {
    QPushButton* commande;
    QPushButton* annuler;
    QPushButton* fermer;
};

// Creates the buttons without connecting them: each window decides what they do, and closing does
// not have the same effect in all of them. The names BtnAnnuler and BtnFermer are shared; the
// command's name is the caller's.
BoutonsBas CreerBoutonsBas(QWidget* fenetre, const char* nom, const QString& texte, const QString& bulle) {
    return {Bouton(fenetre, nom, texte).bulle(bulle).minimum(110, 34).accent(),
            Bouton(fenetre, "BtnAnnuler", dc("Annuler")).bulle(dc("Annuler la saisie")).minimum(110, 34).gris(),
            Bouton(fenetre, "BtnFermer", dc("Fermer")).bulle(dc("Fermer la fenêtre")).minimum(110, 34).gris()};
}

// True at once, with no question, when the parameters are not loaded or do not ask for a
// confirmation. Otherwise the user's answer decides.
bool AnnulationConfirmee() {
    return !(ParamGene && ParamGene->ConfAnnulation()) ||
           MessageDlgInfoAsk(dc("Etes-vous certain de vouloir annuler cette saisie ?"), QString());
}

// The control is looked up by its object name, so the names set in the constructors must match
// those the checks return. With no match the focus stays where it is.
void MontrerRefus(QWidget* fenetre, const Controle& refus) {
    AppliquerControle(refus, [fenetre](const QString& nom) {
        if (auto* w = fenetre->findChild<QWidget*>(nom))
            w->setFocus();
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------

TFrmContrat::TFrmContrat(const QString& numero, Origine origine, QWidget* parent) : TForm(parent) {
    // The origin changes nothing but the window's object name; fields and behaviour are the same
    // for both.
    setObjectName(origine == Origine::DocumentVente ? dc("FrmContrat") : dc("FrmContrat2"));
    setWindowTitle(dc("Contrat d'abonnement"));
    EdNumContrat = new QLineEdit(numero, this);
    EdNumContrat->setObjectName(dc("EdNumContrat"));
    // The number is shown for information: it can be neither typed over nor reached by the
    // keyboard, and the tab order starts at the type.
    EdNumContrat->setReadOnly(true);
    EdNumContrat->setFocusPolicy(Qt::NoFocus);
    EdTypeContrat = new QComboBox(this);
    EdTypeContrat->setObjectName(dc("EdTypeContrat"));
    EdTypeContrat->setToolTip(dc("Sélectionner le type de contrat"));
    EdPeriodicite = new QComboBox(this);
    EdPeriodicite->setObjectName(dc("EdPeriodicite"));
    EdPeriodicite->setToolTip(dc("Sélectionner la périodicité de facturation"));
    EdDateDebut = new TPlannerDatePicker(this);
    EdDateDebut->setObjectName(dc("EdDateDebut"));
    EdDateDebut->setToolTip(dc("Sélectionner la date de début de contrat"));
    SaisieDateControlee(EdDateDebut);
    // Both lists are filled before the handler below is connected, so that filling them does not
    // run it.
    RemplirListeCodes(EdTypeContrat,
                      dc("SELECT TYPE_CONTRAT, LIBELLE_CONTRAT FROM TYPE_CONTRATS ORDER BY TYPE_CONTRAT"),
                      true);
    RemplirListeCodes(EdPeriodicite, dc("SELECT PERIODE, LIBELLE FROM PERIODICITE ORDER BY PERIODE"), true);
    // The type brings its own periodicity; the user may change it.
    RelierGarde(EdTypeContrat, &QComboBox::currentIndexChanged, this, [this] {
        // A throwaway contract applies the rule that links a type to its periodicity, so the rule
        // stays in TContratEdition. A type that gives none leaves the periodicity already chosen.
        TContratEdition c;
        c.ChoisirTypeContrat(CodeListe(EdTypeContrat));
        if (!c.entete.periodicite.isEmpty())
            ChoisirCode(EdPeriodicite, c.entete.periodicite);
    });
    const BoutonsBas boutons = CreerBoutonsBas(this, "BtnEnregistrer", dc("Enregistrer"), dc("Enregistrer"));
    BtnEnregistrer = boutons.commande;
    BtnAnnuler = boutons.annuler;
    BtnFermer = boutons.fermer;
    auto* racine = new QVBoxLayout(this);
    auto* champs = new QFormLayout;
    champs->addRow(dc("Numéro de contrat"), EdNumContrat);
    champs->addRow(dc("Type de contrat *"), EdTypeContrat);
    champs->addRow(dc("Périodicité de facturation *"), EdPeriodicite);
    champs->addRow(dc("Date de début de contrat *"), EdDateDebut);
    racine->addLayout(champs);
    racine->addLayout(BasDialogue({BtnEnregistrer, BtnAnnuler, BtnFermer}));
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmContrat::BtnEnregistrerClick);
    // Cancelling, closing and Escape all give up the heading without a question, unlike the
    // options and comment windows.
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, [this] { reject(); });
    RelierGarde(BtnFermer, &QPushButton::clicked, this, [this] { reject(); });
    EchapFerme(Fermeture::Reject);
    setTabOrder(EdTypeContrat, EdPeriodicite);
    setTabOrder(EdPeriodicite, EdDateDebut);
    setTabOrder(EdDateDebut, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(460, 200);
}

// Qt deletes the child widgets in the base class's destructor, after this body and after the
// window's own members are gone; work on the controls has to be done here.
TFrmContrat::~TFrmContrat() {
    DetacherControles(this);
}

// The values are given by position: number, type, periodicity, start date. They follow the order
// of EnteteDevis's members, and a change there must be carried here.
TContratEdition::EnteteDevis TFrmContrat::Valeurs() const {
    return {EdNumContrat->text(), CodeListe(EdTypeContrat), CodeListe(EdPeriodicite), EdDateDebut->Date()};
}

// The window accepts only a heading that passes the check, so callers receive values already
// tested.
void TFrmContrat::BtnEnregistrerClick() {
    if (const Controle refus = TContratEdition::ControleEnteteDevis(Valeurs())) {
        MontrerRefus(this, refus);
        return;
    }
    accept();
}

namespace {
// The window still exists after exec returns, being a local, so its controls can be read before it
// is destroyed.
std::optional<TContratEdition::EnteteDevis> SaisirEntete(const QString& numero, TFrmContrat::Origine origine,
                                                         QWidget* parent) {
    TFrmContrat f(numero, origine, parent);
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.Valeurs();
}
} // namespace

std::optional<TContratEdition::EnteteDevis> SaisieContrat(const QString& numero, QWidget* parent) {
    return SaisirEntete(numero, TFrmContrat::Origine::DocumentVente, parent);
}

std::optional<TContratEdition::EnteteDevis> SaisirEnteteContratDevis(const QString& numero, QWidget* parent) {
    return SaisirEntete(numero, TFrmContrat::Origine::EditeurContrat, parent);
}

// ---------------------------------------------------------------------------------------------

TFrmContratOptions::TFrmContratOptions(const TContratEdition& contrat, QWidget* parent)
    : TForm(parent), c_(contrat) {
    setObjectName(dc("FrmContratOptions"));
    setWindowTitle(dc("Options contrat"));
    EdFraisDossier = ChampNombre(this, "EdFraisDossier", 2);
    EdFraisDossier->setToolTip(dc("Saisir le montant des frais de dossier"));
    EdEscompte = ChampNombre(this, "EdEscompte", 2);
    EdEscompte->setToolTip(dc("Saisir le taux de l'escompte"));
    EdFraisPort = ChampNombre(this, "EdFraisPort", 2);
    EdFraisPort->setToolTip(dc("Saisir le montant des frais de port"));
    LblMntEscompte = new QLabel(this);
    LblMntEscompte->setObjectName(dc("LblMntEscompte"));
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(dc("LblTotal"));
    CbxRemFdp = new QCheckBox(dc("Inclure les frais de port dans la remise globale"), this);
    CbxRemFdp->setObjectName(dc("CbxRemFdp"));
    CbxRemFdd = new QCheckBox(dc("Inclure les frais de dossier dans la remise globale"), this);
    CbxRemFdd->setObjectName(dc("CbxRemFdd"));
    const OptionsContrat& o = c_.options;
    // These writes must come before textChanged is connected. o refers to c_.options, which
    // Actualiser replaces with what the fields show: if it ran after the first write, the discount
    // and the carriage still to be written would be replaced by those of fields not yet filled.
    EcrireNombre(EdFraisDossier, o.fraisDossier, 2);
    EcrireNombre(EdEscompte, o.escompte, 2);
    EcrireNombre(EdFraisPort, o.fraisPort, 2);
    CbxRemFdp->setChecked(o.remFdp);
    CbxRemFdd->setChecked(o.remFdd);
    for (TAdvEdit* e : {EdFraisDossier, EdEscompte, EdFraisPort})
        RelierGarde(e, &QLineEdit::textChanged, this, [this] { Actualiser(); });
    const BoutonsBas boutons = CreerBoutonsBas(this, "BtnValider", dc("Valider"), dc("Valider les options"));
    BtnValider = boutons.commande;
    BtnAnnuler = boutons.annuler;
    BtnFermer = boutons.fermer;
    auto* racine = new QVBoxLayout(this);
    auto* champs = new QFormLayout;
    // Builds one line of the form: the field, its unit and, when given, a label after it. The
    // stretch keeps them together on the left.
    auto ligne = [this](QWidget* champ, const QString& unite, QWidget* apres = nullptr) {
        auto* h = new QHBoxLayout;
        h->addWidget(champ);
        h->addWidget(new QLabel(unite, this));
        if (apres)
            h->addWidget(apres);
        h->addStretch();
        return h;
    };
    champs->addRow(dc("Frais de dossier"), ligne(EdFraisDossier, dc("€")));
    champs->addRow(dc("Escompte"), ligne(EdEscompte, dc("% soit :"), LblMntEscompte));
    champs->addRow(dc("Frais de port"), ligne(EdFraisPort, dc("€")));
    champs->addRow(CbxRemFdp);
    champs->addRow(CbxRemFdd);
    champs->addRow(dc("Total"), LblTotal);
    racine->addLayout(champs);
    racine->addLayout(BasDialogue({BtnValider, BtnAnnuler, BtnFermer}));
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmContratOptions::BtnValiderClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmContratOptions::BtnAnnulerClick);
    // Closes at once, whereas cancelling and Escape go through BtnAnnulerClick and its possible
    // question.
    RelierGarde(BtnFermer, &QPushButton::clicked, this, [this] { reject(); });
    EchapAppelle([this] { BtnAnnulerClick(); });
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    // The first calculation: the fields were filled before their signal was connected, so both
    // labels are still empty here.
    Actualiser();
    resize(480, 250);
}

TFrmContratOptions::~TFrmContratOptions() {
    DetacherControles(this);
}

// Read from the controls each time, for the live amounts, for the check and for the result alike,
// so these cannot disagree.
OptionsContrat TFrmContratOptions::Options() const {
    OptionsContrat o;
    o.fraisDossier = NombreChamp(EdFraisDossier);
    o.escompte = NombreChamp(EdEscompte);
    o.fraisPort = NombreChamp(EdFraisPort);
    o.remFdp = CbxRemFdp->isChecked();
    o.remFdd = CbxRemFdd->isChecked();
    return o;
}

void TFrmContratOptions::Actualiser() {
    // The options go into c_ first, because both amounts below are worked out from it. In the
    // other order the labels would lag one keystroke behind.
    c_.options = Options();
    LblMntEscompte->setText(dcMontant(MontantEscompte(c_.TotalLignes(), c_.options.escompte)) + dc(" €"));
    LblTotal->setText(dcMontant(c_.MontantFrais()) + dc(" €"));
}

// The options are checked on validation and not while typing, so a value half typed raises no
// refusal.
void TFrmContratOptions::BtnValiderClick() {
    if (const Controle refus = TContratEdition::ControleOptions(Options())) {
        MontrerRefus(this, refus);
        return;
    }
    accept();
}

void TFrmContratOptions::BtnAnnulerClick() {
    if (AnnulationConfirmee())
        reject();
}

// Returns the options without applying them; the caller puts them in its contract. Nothing
// returned means that the entry was given up.
std::optional<OptionsContrat> SaisirOptionsContrat(const TContratEdition& contrat, QWidget* parent) {
    TFrmContratOptions f(contrat, parent);
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.Options();
}

// ---------------------------------------------------------------------------------------------

TFrmComment_Contrat::TFrmComment_Contrat(const QString& commentaire, QWidget* parent) : TForm(parent) {
    setObjectName(dc("FrmComment_Contrat"));
    setWindowTitle(dc("Commentaire"));
    EdCommentaire = new TEditeurDesignation(this);
    EdCommentaire->setObjectName(dc("EdCommentaire"));
    // The comment is held as HTML and returned the same way by Commentaire, so its formatting
    // survives a second edit.
    EdCommentaire->Texte()->setHtml(commentaire);
    EdCommentaire->Texte()->setToolTip(dc("Saisir le commentaire du contrat"));
    const BoutonsBas boutons = CreerBoutonsBas(this, "BtnValider", dc("Valider"), dc("Valider le commentaire"));
    BtnValider = boutons.commande;
    BtnAnnuler = boutons.annuler;
    BtnFermer = boutons.fermer;
    auto* racine = new QVBoxLayout(this);
    racine->addWidget(EdCommentaire, 1);
    racine->addLayout(BasDialogue({BtnValider, BtnAnnuler, BtnFermer}));
    RelierGarde(BtnValider, &QPushButton::clicked, this, [this] { accept(); });
    // Closing keeps the text exactly as validating does. Giving it up takes the cancel button or
    // Escape, and both ask first.
    RelierGarde(BtnFermer, &QPushButton::clicked, this, [this] { accept(); });
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmComment_Contrat::BtnAnnulerClick);
    EchapAppelle([this] { BtnAnnulerClick(); });
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(640, 400);
}

QString TFrmComment_Contrat::Commentaire() const {
    // Emptiness is judged on the plain text, since Qt's toHtml returns a full page of mark-up even
    // for an empty editor. A comment of spaces alone therefore becomes an empty string.
    return EdCommentaire->TexteBrut().trimmed().isEmpty() ? QString() : EdCommentaire->Texte()->toHtml();
}

void TFrmComment_Contrat::BtnAnnulerClick() {
    // "Annuler" always asks: the comment typed would be lost.
    if (MessageDlgInfoAsk(dc("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        reject();
}

// Two results must be told apart: nothing means cancelled, so the old comment stands, while an
// empty string means that the user cleared it.
std::optional<QString> SaisirCommentaireContrat(const QString& commentaire, QWidget* parent) {
    TFrmComment_Contrat f(commentaire, parent);
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.Commentaire();
}

// ---------------------------------------------------------------------------------------------

TFrmContratsAssocies::TFrmContratsAssocies(const QString& facture, QWidget* parent) : TForm(parent) {
    setObjectName(dc("FrmContratsAssocies"));
    setWindowTitle(dc("Contrat associé"));
    // The rows come from CONTRATS_FACTURE, and the left joins keep a link visible even when its
    // contract, type or periodicity is not found. The number is read from the link itself for the
    // same reason. One invoice may have several rows, hence the navigation buttons.
    QrContrats = CreerRequete(
        this, "QrContrats",
        dc("SELECT F.DF_NUM_CO, C.DF_DATE, F.DATE_DEBUT_CONTRAT AS DEBUT_PERIODE, "
           "F.DATE_FIN_CONTRAT AS FIN_PERIODE, T.LIBELLE_CONTRAT, P.LIBELLE AS LIB_PERIODE, "
           "C.DF_MONTANT, F.DATE_PROCHAINE_FACTURE, C.DF_VALIDE, C.DF_CLOS FROM CONTRATS_FACTURE F "
           "LEFT JOIN CONTRATS C ON C.DF_NUM_CO = F.DF_NUM_CO LEFT JOIN TYPE_CONTRATS T ON "
           "T.TYPE_CONTRAT = C.TYPE_CONTRAT LEFT JOIN PERIODICITE P ON P.PERIODE = "
           "C.PERIODICITE_CONTRAT WHERE F.DF_NUM = :N ORDER BY F.DF_NUM_CO"));
    QrContrats->ParamByName(dc("N")).SetAsString(facture);
    QrContrats->Open();
    // Creates a named value label whose text can be selected with the mouse and copied.
    auto valeur = [this](const char* nom) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nom));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    LblNumContrat = valeur("LblNumContrat");
    LblDate = valeur("LblDate");
    LblDebut = valeur("LblDebut");
    LblFin = valeur("LblFin");
    LblType = valeur("LblType");
    LblPeriodicite = valeur("LblPeriodicite");
    LblMontant = valeur("LblMontant");
    LblProchaine = valeur("LblProchaine");
    CbxValide = new QCheckBox(dc("Contrat validé"), this);
    CbxValide->setObjectName(dc("CbxValide"));
    CbxClos = new QCheckBox(dc("Contrat clos"), this);
    CbxClos->setObjectName(dc("CbxClos"));
    // The boxes show a state and must not be ticked by the user. Shutting out mouse and focus does
    // this without the greyed look of a disabled box.
    for (QCheckBox* c : {CbxValide, CbxClos}) {
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
    }
    BtnFermer =
        Bouton(this, "BtnFermer", dc("Fermer")).bulle(dc("Fermer la fenêtre")).minimum(110, 34).gris();
    // Moving to another row calls Afficher, which ends by using navigation_. The structure must
    // therefore be stored before the first call to Afficher, at the end of this constructor.
    navigation_ = std::make_unique<BoutonsNavigation>(BoutonsNavigation::Creer(
        this, QrContrats, [this] { Afficher(); }, BoutonsNavigation::Options{}));
    auto* racine = new QVBoxLayout(this);
    auto* champs = new QFormLayout;
    champs->addRow(dc("N° de contrat"), LblNumContrat);
    champs->addRow(dc("Date"), LblDate);
    champs->addRow(dc("Date de début"), LblDebut);
    champs->addRow(dc("Date de fin"), LblFin);
    champs->addRow(dc("Type de contrat"), LblType);
    champs->addRow(dc("Périodicité"), LblPeriodicite);
    champs->addRow(dc("Montant"), LblMontant);
    champs->addRow(dc("Prochaine facture le "), LblProchaine);
    champs->addRow(CbxValide);
    champs->addRow(CbxClos);
    racine->addLayout(champs);
    auto* bas = new QHBoxLayout;
    navigation_->AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    racine->addLayout(bas);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, [this] { accept(); });
    EchapFerme(Fermeture::Accept);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    Afficher();
    resize(460, 360);
}

TFrmContratsAssocies::~TFrmContratsAssocies() = default;

void TFrmContratsAssocies::Afficher() {
    auto date = [this](const char* champ) {
        // A null date gives an empty text. Callers test vide first, so that no field is read when
        // there is no row.
        TField& f = QrContrats->FieldByName(QLatin1String(champ));
        return f.IsNull() ? QString() : f.AsDate().toString(dc("dd/MM/yyyy"));
    };
    const bool vide = QrContrats->IsEmpty();
    auto texte = [&](const char* champ) {
        return vide ? QString() : QrContrats->FieldByName(QLatin1String(champ)).AsString();
    };
    LblNumContrat->setText(texte("DF_NUM_CO"));
    LblDate->setText(vide ? QString() : date("DF_DATE"));
    LblDebut->setText(vide ? QString() : date("DEBUT_PERIODE"));
    LblFin->setText(vide ? QString() : date("FIN_PERIODE"));
    LblType->setText(texte("LIBELLE_CONTRAT"));
    LblPeriodicite->setText(texte("LIB_PERIODE"));
    // An empty result leaves the label blank, while a contract of zero shows a dash: the third
    // part of the format is for zero.
    LblMontant->setText(vide ? QString()
                             : core::formatFloat(dc("### ##0.00;-### ##0.00;-"),
                                                 QrContrats->FieldByName(dc("DF_MONTANT")).AsFloat()));
    LblProchaine->setText(vide ? QString() : date("DATE_PROCHAINE_FACTURE"));
    // With no row the text is empty, which differs from "T", so both boxes are unticked.
    CbxValide->setChecked(texte("DF_VALIDE") == QLatin1String("T"));
    CbxClos->setChecked(texte("DF_CLOS") == QLatin1String("T"));
    // Done at each display, so that the buttons follow the row now shown.
    navigation_->Etat(QrContrats);
}

bool AfficherContratsAssocies(const QString& facture, QWidget* parent) {
    TFrmContratsAssocies f(facture, parent);
    return f.exec() == QDialog::Accepted;
}

// An invoice (FA) opens its linked contracts; DV and BC lead on to the creation of a contract. Any
// other type returns without a message.
void ContratDepuisDocument(const QString& dfType, const QString& dfNum, int exercice, QWidget* parent) {
    if (dfType == QLatin1String("FA")) {
        // Looks for one link before opening the window, so that an invoice without a contract gets
        // a message and not an empty form.
        if (!ValeurParametree(dc("SELECT FIRST 1 DF_NUM_CO FROM CONTRATS_FACTURE WHERE DF_NUM = :F"),
                              {{dc("F"), dfNum}})
                 .isValid()) {
            MessageDlgErreur(dc("Vous n'avez aucun contrat associé à cette facture"));
            return;
        }
        AfficherContratsAssocies(dfNum, parent);
        return;
    }
    if (dfType != QLatin1String("DV") && dfType != QLatin1String("BC"))
        return;
    // Nothing returned ends the command before anything is created. A number returned may still
    // have an empty saisi: the user typed none, and the numbering will supply it.
    const auto numero = DemanderNumero([parent](const QString& type) { return SaisieNumFact(type, parent); },
                                       dc("CO"), Clock::today());
    if (!numero)
        return;
    // The number the numbering gives now is shown; the save takes it again in its transaction.
    QString affiche = numero->saisi;
    // The number shown is found in three steps: the one typed, else the next one for the date
    // given, else kNumTemporaire when the module is absent or has none to offer.
    if (affiche.isEmpty() && MdBaseFactDev)
        affiche = MdBaseFactDev->NumeroSuivantType(dc("CO"), numero->date).value_or(QString());
    const auto entete = SaisieContrat(affiche.isEmpty() ? kNumTemporaire : affiche, parent);
    if (!entete)
        return;
    try {
        // The typed number is passed apart from the heading and is empty when none was typed, so
        // the number shown is not taken for a choice of the user. The message quotes num, the
        // number returned, which may differ from the one shown.
        const QString num =
            TContratEdition::CreerDepuisDocument(dfType, dfNum, exercice, *entete, numero->saisi);
        MessageDlgInfo(dc("Le contrat ") + num + dc(" a été créé"));
    } catch (const EDatabaseError&) {
        // Database errors alone are turned into this message; any other exception goes on to the
        // caller.
        MessageDlgErreur(dc("Une erreur s'est produite lors de la création du contrat, contrat non créé"));
    }
}
