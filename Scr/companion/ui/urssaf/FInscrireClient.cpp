/*
 * Builds and runs the form that registers a client with the URSSAF. Most inputs are bound to the
 * record TblCliSAP of md_; the civility, the confirmation of the e-mail and the bank details are
 * not, and are gathered only when saving. The constructor creates the controls, ties the postal
 * code and town look-ups to them, and opens the client's record last. While the user types,
 * eventFilter checks the address fields and the two street lists as the focus leaves them. Saving
 * flushes the inputs into the record, checks the lists again, then asks md_ to register the
 * client, and the window closes only once an identifier has come back.
 */
#include "companion/ui/urssaf/FInscrireClient.h"

#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdresseRecherche.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"
#include "companion/ui/FenetreCompagnon.h"
#include "companion/ui/StyleCompagnon.h"
#include "companion/ui/UHeritage.h"
#include "companion/ui/urssaf/FAjoutCommune.h"
#include "companion/ui/urssaf/FRechercheINSEE.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FicheClient;
using ControlesLies::libelle;

namespace sap {

namespace {

// Makes an input tied to no data source, unlike those made by saisie: its text lives in the
// control alone, and is lost with the window unless ActSauvegarderExecute reads it.
QLineEdit* icLibre(QWidget* parent, const char* nom, int limite, const QString& bulle) {
    auto* e = new TAdvEdit(parent);
    e->setObjectName(QLatin1String(nom));
    e->setMaxLength(limite);
    e->setToolTip(bulle);
    return e;
}

} // namespace

// The address look-up is allocated empty here and filled further down, once the controls it points
// to exist. The record is opened after the bindings and connections are in place.
TFrmInscrireClient::TFrmInscrireClient(const QString& nomClient, const QString& cliCode, QWidget* parent)
    : TFrmAjoutDataRef(parent), md_(new TMdInscrireClient(this)),
      module_(std::make_unique<TModuleUrssafBase>()), adresse_(std::make_unique<AdresseRecherche>()) {
    setObjectName(QStringLiteral("FrmInscrireClient"));
    Titre(QStringLiteral("Inscrire votre client"));
    setWindowTitle(QStringLiteral("Inscrire client"));
    FenetresUrssaf fenetres;
    // Captures the window, which owns the client receiving this callback.
    fenetres.memoImport = [this](const QString& titre, const QString& fichier) {
        AfficherMemoImport(this, titre, fichier);
    };
    client_ = std::make_unique<TClientUrssaf>(*module_, fenetres);
    md_->SetFenetre(this);
    ActSauvegarder->setText(QStringLiteral("INSCRIRE CLIENT"));
    ActRechercheINSEE =
        CreerAction("ActRechercheINSEE", QStringLiteral("RECHERCHE INSEE"), QStringLiteral("BtnInfosDDE"));
    Menu({{ActSauvegarder, ActAnnuler}, {ActRechercheINSEE}, {ActFermer}});

    QWidget* p = Contenu();
    TDataSource* ds = md_->DsCliSAP;
    auto* corps = new QVBoxLayout(p);
    corps->setContentsMargins(12, 8, 12, 8);
    auto* entete = new QHBoxLayout;
    LblCliCode = libelle(p, "LblCliCode", cliCode);
    LblCliRaisoc = libelle(p, "LblCliRaisoc", nomClient);
    LblCliCode->setProperty("role", QStringLiteral("gras"));
    LblCliRaisoc->setProperty("role", QStringLiteral("gras"));
    entete->addWidget(new QLabel(QStringLiteral("Client :"), p));
    entete->addWidget(LblCliCode);
    entete->addWidget(LblCliRaisoc);
    entete->addStretch();
    corps->addLayout(entete);

    auto* colonnes = new QHBoxLayout;
    auto* gauche = new QFormLayout;
    gauche->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    RbCliCiv1 = new QRadioButton(QStringLiteral("Monsieur"), p);
    RbCliCiv1->setObjectName(QStringLiteral("RbCliCiv1"));
    RbCliCiv2 = new QRadioButton(QStringLiteral("Madame"), p);
    RbCliCiv2->setObjectName(QStringLiteral("RbCliCiv2"));
    // The group makes the two buttons exclusive. The civility uses the same codes elsewhere: 1 for
    // Monsieur, 2 for Madame, both when the record is read below and when it is saved.
    auto* civilites = new QButtonGroup(this);
    civilites->addButton(RbCliCiv1, 1);
    civilites->addButton(RbCliCiv2, 2);
    gauche->addRow(QStringLiteral("Civilité *"), ligne({RbCliCiv1, RbCliCiv2}, true));
    EdSAPNomNaiss = saisie(p, "EdSAPNomNaiss", ds, "NOMNAISSANCE", 80, TAdvEditType::etUppercase);
    EdSAPNomNaiss->setToolTip(QStringLiteral("Saisir le nom de naissance de votre client"));
    gauche->addRow(QStringLiteral("Nom de naissance *"), EdSAPNomNaiss);
    EdSAPNomUsage = saisie(p, "EdSAPNomUsage", ds, "NOMUSAGE", 80, TAdvEditType::etUppercase);
    EdSAPNomUsage->setToolTip(QStringLiteral("Saisir le nom d'usage de votre client"));
    gauche->addRow(QStringLiteral("Nom d'usage *"), EdSAPNomUsage);
    EdSAPPrenoms = saisie(p, "EdSAPPrenoms", ds, "PRENOMS", 80);
    EdSAPPrenoms->setToolTip(QStringLiteral("Saisir les prénoms de votre client"));
    gauche->addRow(QStringLiteral("Prénoms *"), EdSAPPrenoms);
    EdSAPDateNaiss = new TDBPlannerDatePicker(p);
    EdSAPDateNaiss->setObjectName(QStringLiteral("EdSAPDateNaiss"));
    EdSAPDateNaiss->SetDataField(ds, QStringLiteral("DATENAISSANCE"));
    EdSAPDateNaiss->setPlaceholderText(QStringLiteral("25/12/1970"));
    EdSAPDateNaiss->setFixedWidth(120);
    SaisieDateControlee(EdSAPDateNaiss);
    gauche->addRow(QStringLiteral("Date de naissance *"), EdSAPDateNaiss);
    EdSAPPaysNaiss = saisie(p, "EdSAPPaysNaiss", ds, "LIBPAYSNAISSANCE", 50, TAdvEditType::etUppercase);
    BtnAidePaysNaissance = BoutonOutil(p, "BtnAidePaysNaissance", QStringLiteral("?"),
                                       QStringLiteral("Sélectionner le pays de naissance de votre client"));
    gauche->addRow(QStringLiteral("Pays de naissance *"), ligne({EdSAPPaysNaiss, BtnAidePaysNaissance}));
    // Kept as a member, unlike the other labels of the form, because ActiverCommuneNaissance greys
    // it and rewrites its text.
    LblCommuneNaiss = libelle(p, "LblCommuneNaiss", QStringLiteral("Commune de naissance *"));
    EdSAPCommuneNaiss =
        saisie(p, "EdSAPCommuneNaiss", ds, "LIBELLECOMMUNENAISSANCE", 50, TAdvEditType::etUppercase);
    BtnAide = BoutonOutil(p, "BtnAide", QStringLiteral("?"),
                          QStringLiteral("Sélectionner la commune de naissance de votre client"));
    BtnAjoutCommune = BoutonOutil(
        p, "BtnAjoutCommune", QStringLiteral("+"),
        QStringLiteral("Cliquez sur ce bouton pour ajouter une commune de naissance au référentiel"));
    gauche->addRow(LblCommuneNaiss, ligne({EdSAPCommuneNaiss, BtnAide, BtnAjoutCommune}));
    // Digits and "+" only. Twelve characters are just enough for the international form of a
    // French mobile number: the sign, the two digits of the country code and nine more.
    EdSAPTelPort = saisie(p, "EdSAPTelPort", ds, "TELEPHONEPORTABLE", 12, TAdvEditType::etValidChars,
                          QStringLiteral("+0123456789"));
    EdSAPTelPort->setPlaceholderText(QStringLiteral("0612345678"));
    gauche->addRow(QStringLiteral("Téléphone portable *"), EdSAPTelPort);
    EdSAPMail = saisie(p, "EdSAPMail", ds, "ADRESSEMAIL", 100);
    EdSAPMail->setPlaceholderText(QStringLiteral("marie.dupont@exemple.fr"));
    gauche->addRow(QStringLiteral("Courriel *"), EdSAPMail);
    EdConfirmerMail =
        icLibre(p, "EdConfirmerMail", 100, QStringLiteral("Saisir à nouveau le courriel de votre client"));
    // Typed again, never copied: the confirmation takes neither cut, copy nor paste.
    EdConfirmerMail->setContextMenuPolicy(Qt::NoContextMenu);
    // The filter stops the keyboard shortcuts; removing the context menu closes only the mouse's
    // way to the same commands.
    EdConfirmerMail->installEventFilter(this);
    gauche->addRow(QStringLiteral("Confirmer le courriel *"), EdConfirmerMail);
    colonnes->addLayout(gauche, 1);

    auto* droite = new QFormLayout;
    droite->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    EdSAPNumVoie = saisie(p, "EdSAPNumVoie", ds, "NUMEROVOIE", 4, TAdvEditType::etValidChars,
                          QStringLiteral("0123456789"));
    EdSAPNumVoie->setPlaceholderText(QStringLiteral("12"));
    EdSAPNumVoie->setFixedWidth(70);
    EdSAPLettreVoie = listeLiee(p, "EdSAPLettreVoie", ds, "LETTREVOIE", md_->DsLettreVoie, "CODE", "LIBELLE");
    droite->addRow(QStringLiteral("Numéro de voie *"),
                   ligne({EdSAPNumVoie, new QLabel(QStringLiteral("Mention"), p), EdSAPLettreVoie}));
    EdSAPTypeVoie = listeLiee(p, "EdSAPTypeVoie", ds, "CODETYPEVOIE", md_->DsTypeVoie, "CODE", "LIBELLE");
    droite->addRow(QStringLiteral("Type de voie"), EdSAPTypeVoie);
    EdSAPLibelleVoie = saisie(p, "EdSAPLibelleVoie", ds, "LIBELLEVOIE", 28, TAdvEditType::etUppercase);
    EdSAPLibelleVoie->setPlaceholderText(QStringLiteral("DES LILAS"));
    droite->addRow(QStringLiteral("Libellé de voie *"), EdSAPLibelleVoie);
    EdSAPComplement = saisie(p, "EdSAPComplement", ds, "COMPLEMENT", 38, TAdvEditType::etUppercase);
    EdSAPComplement->setToolTip(QStringLiteral("Saisir le complément d'adresse (exemple : Batiment A)"));
    droite->addRow(QStringLiteral("Complément"), EdSAPComplement);
    EdSAPLieuDit = saisie(p, "EdSAPLieuDit", ds, "LIEUDIT", 38, TAdvEditType::etUppercase);
    droite->addRow(QStringLiteral("Lieu-dit"), EdSAPLieuDit);
    // The postal code and the town each have an edit and a list side by side, both bound to the
    // same field of the record. The lists start hidden.
    EdCodePostal = saisie(p, "EdCodePostal", ds, "CODEPOSTAL", 5, TAdvEditType::etUppercase);
    EdCodePostal->setFixedWidth(70);
    EdListCP = listeCP(p, "EdListCP");
    EdListCP->setFixedWidth(90);
    EdVille = saisie(p, "EdVille", ds, "LIBELLECOMMUNE", 50, TAdvEditType::etUppercase);
    EdListVille = listeCP(p, "EdListVille");
    droite->addRow(QStringLiteral("C.P. / Commune *"), ligne({EdCodePostal, EdListCP, EdVille, EdListVille}));

    auto* banque = new QGroupBox(QStringLiteral("Coordonnées bancaires"), p);
    banque->setObjectName(QStringLiteral("GbBanque"));
    auto* fb = new QFormLayout(banque);
    // The three bank inputs are free ones, so nothing typed in them enters TblCliSAP, in keeping
    // with the notice shown below them. They reach md_ only through SaisieInscription. The 38
    // characters leave room for spaces: a French IBAN has 27, or 33 when written in groups of
    // four.
    EdSAPIBAN =
        icLibre(banque, "EdSAPIBAN", 38, QStringLiteral("Saisir l'IBAN du compte bancaire de votre client"));
    EdSAPBIC =
        icLibre(banque, "EdSAPBIC", 11, QStringLiteral("Saisir le BIC du compte bancaire de votre client"));
    EdSAPTitulaire =
        icLibre(banque, "EdSAPTitulaire", 100, QStringLiteral("Saisir le titulaire du compte bancaire"));
    fb->addRow(QStringLiteral("IBAN *"), EdSAPIBAN);
    fb->addRow(QStringLiteral("BIC *"), EdSAPBIC);
    fb->addRow(QStringLiteral("Titulaire du compte *"), EdSAPTitulaire);
    LblInfoBanque =
        libelle(banque, "LblInfoBanque",
                QStringLiteral("La saisie des données bancaires sont nécessaires à l'inscription au service "
                               "de l'URSSAF mais ne sont pas conservées par votre prestataire"));
    LblInfoBanque->setWordWrap(true);
    LblInfoBanque->setStyleSheet(QStringLiteral("color: #C00000;"));
    fb->addRow(LblInfoBanque);
    droite->addRow(banque);
    colonnes->addLayout(droite, 1);
    corps->addLayout(colonnes);
    corps->addWidget(noteObligatoires(p));
    corps->addStretch();

    *adresse_ = {md_->TblCliSAP, "CODEPOSTAL", "LIBELLECOMMUNE", EdCodePostal, EdVille,
                 EdListCP,       EdListVille,  &cpTrouve_,       false};
    // The list is filled from the query's CODE_POSTAL column and writes to the record's CODEPOSTAL
    // field; the town's list works the same way with VILLE and LIBELLECOMMUNE.
    FieldBinder::BindLookup(EdListCP, ds, QStringLiteral("CODEPOSTAL"),
                            CreerSource(this, "DsCodePostaux", md_->CodesPostaux.QrCodePostaux),
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    FieldBinder::BindLookup(EdListVille, ds, QStringLiteral("LIBELLECOMMUNE"),
                            CreerSource(this, "DsListeVille", md_->CodesPostaux.QrListeVille),
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    EdListCP->hide();
    EdListVille->hide();
    // These queries are kept for eventFilter, which passes them to SortieChampAdresse whenever one
    // of the address controls loses the focus.
    requetesCP_ = {md_->CodesPostaux.QrRechCP, md_->CodesPostaux.QrListeVille,
                   md_->CodesPostaux.QrCodePostaux};
    // Must follow the filling of *adresse_, whose lists and edits it is given.
    SuivreChoixListe(*adresse_, this);
    // These six controls are checked as the focus leaves them: the first four by the address
    // look-up, the last two by ControlerListe. A control left out here would not be checked by
    // this window on leaving it.
    for (QWidget* w : {static_cast<QWidget*>(EdCodePostal), static_cast<QWidget*>(EdVille),
                       static_cast<QWidget*>(EdListCP), static_cast<QWidget*>(EdListVille),
                       static_cast<QWidget*>(EdSAPLettreVoie), static_cast<QWidget*>(EdSAPTypeVoie)})
        w->installEventFilter(this);

    // One connection covers a switch in either direction, because the buttons are exclusive:
    // choosing Madame after Monsieur unchecks Monsieur and sends false.
    RelierGarde(RbCliCiv1, &QRadioButton::toggled, this, [this](bool oui) { md_->SuivreNomUsage(oui); });
    RelierGarde(BtnAidePaysNaissance, &QToolButton::clicked, this,
                &TFrmInscrireClient::BtnAidePaysNaissanceClick);
    RelierGarde(BtnAide, &QToolButton::clicked, this, &TFrmInscrireClient::BtnAideClick);
    RelierGarde(BtnAjoutCommune, &QToolButton::clicked, this, &TFrmInscrireClient::BtnAjoutCommuneClick);
    RelierGarde(ActRechercheINSEE, &QAction::triggered, this, [this] { ActRechercheINSEEExecute(); });
    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { ActAnnulerExecute(); });
    // A choice made in the list lifts the error mark that ControlerListe may have set. The
    // activated signal comes from the user's choice only, not from a value set by the program.
    for (QComboBox* l : {static_cast<QComboBox*>(EdSAPLettreVoie), static_cast<QComboBox*>(EdSAPTypeVoie)})
        RelierGarde(l, qOverload<int>(&QComboBox::activated), this, [l] { EffacerErreurSaisie(l); });

    setTabOrder(RbCliCiv1, RbCliCiv2);
    // RbCliCiv2 opens the list to join it to the pair linked just above. The help buttons and the
    // two hidden lists are not part of this chain.
    const QList<QWidget*> ordre{RbCliCiv2,      EdSAPNomNaiss,    EdSAPNomUsage,     EdSAPPrenoms,
                                EdSAPDateNaiss, EdSAPPaysNaiss,   EdSAPCommuneNaiss, EdSAPTelPort,
                                EdSAPMail,      EdConfirmerMail,  EdSAPNumVoie,      EdSAPLettreVoie,
                                EdSAPTypeVoie,  EdSAPLibelleVoie, EdSAPComplement,   EdSAPLieuDit,
                                EdCodePostal,   EdVille,          EdSAPIBAN,         EdSAPBIC,
                                EdSAPTitulaire};
    // Links each control to the one before it, hence the start at 1: the first pass ties RbCliCiv2
    // to EdSAPNomNaiss.
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    // The record is opened once the controls are bound and connected. The two street lists are
    // refreshed after it, as their content is then available.
    md_->Ouvrir(cliCode);
    EdSAPLettreVoie->RefreshList();
    EdSAPTypeVoie->RefreshList();
    {
        const int c = md_->Civilite();
        // The signals are blocked while the stored civility is shown; otherwise checking Monsieur
        // would call SuivreNomUsage as if the user had just chosen it. A code other than 1 or 2
        // leaves both buttons unchecked, which saving reads as 0.
        const QSignalBlocker b1(RbCliCiv1), b2(RbCliCiv2);
        if (c == 1)
            RbCliCiv1->setChecked(true);
        else if (c == 2)
            RbCliCiv2->setChecked(true);
    }
    resize(980, 560);
}

TFrmInscrireClient::~TFrmInscrireClient() = default;

// Finds the control by its object name, such as "EdSAPIBAN", so renaming one in the constructor
// also affects the callers of this method. A name that matches nothing is ignored.
void TFrmInscrireClient::Focus(const QString& controle) {
    if (auto* w = findChild<QWidget*>(controle)) {
        w->setFocus();
        // A look-up that refuses runs as the focus leaves: the focus asked comes once that is over.
        QTimer::singleShot(0, w, [w] { w->setFocus(); });
    }
}

// The commune of birth is switched as a whole: label, input, both buttons and the INSEE search.
// The asterisk marks a mandatory field, so it goes when the commune is not asked for.
void TFrmInscrireClient::ActiverCommuneNaissance(bool actif) {
    activer({LblCommuneNaiss, EdSAPCommuneNaiss, BtnAide, BtnAjoutCommune}, actif);
    ActRechercheINSEE->setEnabled(actif);
    LblCommuneNaiss->setText(actif ? QStringLiteral("Commune de naissance *")
                                   : QStringLiteral("Commune de naissance"));
}

// Serves two unrelated purposes: it blocks the clipboard keys on the confirmation of the e-mail,
// and it checks the address controls when they lose the focus.
bool TFrmInscrireClient::eventFilter(QObject* objet, QEvent* e) {
    if (objet == EdConfirmerMail) {
        // Qt sends ShortcutOverride before KeyPress to ask whether the control wants the key for
        // itself. Both are caught, so the combination neither triggers a shortcut elsewhere nor
        // reaches the input.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Matching by standard key follows the platform's own bindings, so on Windows
            // Shift+Insert is refused as well as Ctrl+V.
            if (k->matches(QKeySequence::Cut) || k->matches(QKeySequence::Copy) ||
                k->matches(QKeySequence::Paste)) {
                e->accept();
                return true;
            }
        }
        // Other events go on to the input untouched, so ordinary typing works.
        return false;
    }
    // The checks run before the control handles its loss of focus, and do not consume the event.
    // They go through Guarded because ControlerListe throws, and an exception must not travel
    // through Qt's event dispatch.
    if (e->type() == QEvent::FocusOut) {
        if (objet == EdSAPLettreVoie || objet == EdSAPTypeVoie)
            DataAware::Guarded([&] { ControlerListe(static_cast<TSDBLookupComboBox*>(objet)); });
        else
            DataAware::Guarded([&] { SortieChampAdresse(*adresse_, requetesCP_, objet, e); });
    }
    return TFrmAjoutDataRef::eventFilter(objet, e);
}

// Refuses a code held by the record but absent from the list. No bound field, an empty value or a
// key found in the list all pass and clear the mark. If the record holds a street type the list
// does not offer, the field is not empty while KeyValue is invalid, so the list is marked and
// takes the focus back.
void TFrmInscrireClient::ControlerListe(TSDBLookupComboBox* liste) {
    FieldBinder* b = liste->Binder();
    const TField* f = b ? b->Field() : nullptr;
    if (!f || f->AsString().isEmpty() || liste->KeyValue().isValid()) {
        EffacerErreurSaisie(liste);
        return;
    }
    MarquerErreurSaisie(liste, QStringLiteral("Valeur non présente dans la liste"));
    liste->setFocus();
    // Stops the caller too: when saving, the registration is never reached; on leaving the list,
    // the exception ends in the Guarded call of eventFilter.
    throw EAbort();
}

// The order matters: the inputs are flushed into the record, the lists are checked against that
// record, and only then is the client registered. An exception at any step leaves the window open
// with what was typed.
void TFrmInscrireClient::ActSauvegarderExecute() {
    TFrmAjoutDataRef::ActSauvegarderExecute();
    TDataSet& r = *md_->TblCliSAP;
    // The record must be in edit mode before UpdateRecord can bring the controls' pending text
    // into it.
    if (!EnEdition(&r))
        r.Edit();
    // The input being typed in may not have lost the focus when the action starts, so its text
    // could still be missing from the record.
    r.UpdateRecord();
    ControlerListe(EdSAPTypeVoie);
    ControlerListe(EdSAPLettreVoie);
    SaisieInscription s;
    // 0 means that neither button is checked; the value is passed on as it is, leaving the
    // decision to Inscrire.
    s.civilite = RbCliCiv1->isChecked() ? 1 : RbCliCiv2->isChecked() ? 2 : 0;
    s.confirmationMail = EdConfirmerMail->text();
    s.iban = EdSAPIBAN->text();
    s.bic = EdSAPBIC->text();
    s.titulaire = EdSAPTitulaire->text();
    identifiant_ = md_->Inscrire(*client_, s);
    // A blank identifier means no registration: the window stays open and keeps the inputs,
    // including the bank details, which would otherwise have to be typed again.
    if (!identifiant_.trimmed().isEmpty())
        accept();
}

// Unless the user confirms, nothing changes. The pending edit of the record is cancelled before
// closing, so none is left open behind the window.
void TFrmInscrireClient::ActAnnulerExecute() {
    if (!MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    Annuler({md_->TblCliSAP});
    close();
}

// The search window receives this form's own data object and client, so it works on the same
// record. It is modal, and both objects outlive it.
void TFrmInscrireClient::ActRechercheINSEEExecute() {
    TFrmRechercheINSEE recherche(*md_, *client_, this);
    recherche.exec();
}

// Closing the picker without a choice returns nothing and leaves the record as it was. The input
// is bound to the country's label alone, so the code has to go through md_ together with it.
void TFrmInscrireClient::BtnAidePaysNaissanceClick() {
    const std::optional<TChoixPaysNaissance> choix = SelectPaysNaissance(this);
    if (!choix)
        return;
    md_->AffecterPaysNaissance(choix->code, choix->libelle);
}

// Same rule for the commune: the input shows only its label, and the department and commune codes
// are handed over in the same call so that the three stay consistent.
void TFrmInscrireClient::BtnAideClick() {
    const std::optional<TChoixCommuneNaissance> choix = SelectCommuneNaissance(this);
    if (!choix)
        return;
    md_->AffecterCommuneNaissance(choix->departement, choix->codeCommune, choix->libelle);
}

// The result of the window is not read: whatever it changes goes through the shared md_.
void TFrmInscrireClient::BtnAjoutCommuneClick() {
    TFrmAjoutCommune commune(*md_, this);
    commune.exec();
}

// The window itself grows or shrinks by the menu's width, so the form keeps its room. With a menu
// of 200 pixels, a width of 980 becomes 1180 on opening and 980 again on closing. The state is
// read first, as the base class then acts on the click.
void TFrmInscrireClient::imgMenuClick() {
    const bool ouvert = SV->Ouvert();
    TFrmAjoutDataRef::imgMenuClick();
    const int delta = LargeurMenuEcran(this);
    resize(width() + (ouvert ? -delta : delta), height());
}

} // namespace sap
