#include "contracts/ui/FListeContrats.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/FAideClient.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Navigation.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contracts/core/EditionContrat.h"
#include "contracts/core/FacturationContrat.h"
#include "contracts/core/MContrats.h"
#include "contracts/ui/DialoguesContrat.h"
#include "contracts/ui/FAjoutModContrats.h"
#include "platform/data/Field.h"
#include "platform/os/Clock.h"
#include "sales/core/CommandesListe.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSelectionDateFact.h"
#include "settings/objects/TParamGeneraux.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

QPointer<TFrmAjoutModContrats_Light> FrmAjoutModContrats;

} // namespace

TFrmListeContrats::TFrmListeContrats(QWidget* parent) : TForm(parent), md_(new TMdContrats(this)) {
    setObjectName(QStringLiteral("FrmListeContrats"));
    setWindowTitle(u("Contrats"));
    EchapAppelle([this] { close(); });

    auto recherche = [this](const char* nom, int largeur, const QString& bulle) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(QLatin1String(nom));
        e->setFixedWidth(largeur);
        e->setToolTip(bulle);
        RelierGarde(e, &TAdvEdit::textChanged, this, [this] {
            if (montree_)
                FiltrerContrats();
        });
        return e;
    };
    EdRechNum = recherche("EdRechNum", 125, u("Rechercher un contrat par son numéro"));
    EdRechRaisoc = recherche("EdRechRaisoc", 210, u("Rechercher un contrat par le nom du client"));
    EdRechRef = recherche("EdRechRef", 173, u("Rechercher un contrat par sa référence"));
    EdRechRef->setVisible(ParamGene && ParamGene->SaisieReference());
    LblEntite = new QLabel(u("Entité"), this);
    LblEntite->setObjectName(QStringLiteral("LblEntite"));
    EdEntite = new QComboBox(this);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    EdEntite->setMinimumWidth(220);
    LblEntite->setBuddy(EdEntite);
    const bool multi = ParamGene && ParamGene->MultiEntites();
    if (multi) {
        EdEntite->addItems(EntitesListe());
        const int i = EdEntite->findText(ServicesPrincipale().EntiteCourante());
        EdEntite->setCurrentIndex(i < 0 ? 0 : i);
    } else {
        EdEntite->addItem(u("TOUTES"));
    }
    LblEntite->setVisible(multi);
    EdEntite->setVisible(multi);
    RelierGarde(EdEntite, &QComboBox::currentIndexChanged, this, [this] {
        if (montree_)
            FiltrerContrats();
    });

    GrdContrats =
        CreerGrille(this, "GrdContrats", md_->DsContrats,
                    {{u("DF_NUM_CO"), u("N° Contrat"), {}, 130},
                     {u("CLI_RAISOC"), u("Raison Sociale / Nom Prénom"), {}, 220},
                     {u("DF_REF"), u("Référence"), {}, 114},
                     {u("DATE_DEBUT_CONTRAT"), u("Début contrat"), {}, 100},
                     {u("DATE_FIN_CONTRAT"), u("Fin contrat"), {}, 90},
                     // the next term to invoice, as the database works it out from the terms invoiced
                     {u("PROCHAINE_FACTURATION"), u("Facturation"), {}, 90},
                     {u("DF_MONTANT"), u("Montant"), {}, 80},
                     {u("DF_VALIDE"), u("Validé"), Qt::AlignCenter, 60, u("T")},
                     {u("DF_CLOS"), u("Cloturé"), Qt::AlignCenter, 60, u("T")},
                     {u("NB_DOC"), u("Documents"), {}, 76}});
    connect(GrdContrats, &QTableView::clicked, this, [this] { MajBoutons(); });

    auto bouton = [this](const char* nom, const QString& texte, const QString& bulle) -> QPushButton* {
        QPushButton* b = Bouton(this, nom, texte).bulle(bulle).minimum(128, 34).gris();
        // never narrower than its caption, on a small screen the window scrolls instead
        b->setMinimumWidth(std::max(128, b->sizeHint().width()));
        return b;
    };
    BtnCreer = bouton("BtnCreer", u("Créer"), u("Créer un nouveau contrat"));
    BtnModifier = bouton("BtnModifier", u("Modifier"), u("Modifier le contrat sélectionné"));
    BtnVisualiser = bouton("BtnVisualiser", u("Visualiser"), u("Visualiser le contrat sélectionné"));
    BtnSupprimer = bouton("BtnSupprimer", u("Supprimer"), u("Supprimer le contrat sélectionné"));
    BtnConfirmer = bouton("BtnConfirmer", u("Valider"), u("Cliquez sur ce bouton pour valider le contrat"));
    BtnFacturer = bouton("BtnFacturer", u("Fact. échéance"), u("Facturer l'échéance du contrat sélectionné"));
    BtnCloturer = bouton("BtnCloturer", u("Clôturer"), u("Clôturer le contrat sélectionné"));
    BtnModifNum = bouton("BtnModifNum", u("Modifier Numéro"), u("Modifier le numéro du contrat sélectionné"));
    BtnModifClient =
        bouton("BtnModifClient", u("Modifier   Client"), u("Modifier le client du contrat sélectionné"));
    BtnFactAssociees = bouton("BtnFactAssociees", u("Factures associées"), u("Voir les factures du contrat"));
    BtnDupliquer = bouton("BtnDupliquer", u("Dupliquer"), u("Dupliquer le contrat sélectionné"));
    BtnImprimer = bouton("BtnImprimer", u("Imprimer"), u("Imprimer le contrat sélectionné"));
    BtnEnvoiMail = bouton("BtnEnvoiMail", u("Envoi mail"), u("Envoyer le contrat par mail"));
    BtnNumeriser = bouton("BtnNumeriser", u("Numériser doc."), u("Numériser un document pour ce contrat"));
    BtnRattacher = bouton("BtnRattacher", u("Rattacher doc."), u("Rattacher un document à ce contrat"));
    BtnVisuDoc = bouton("BtnVisuDoc", u("Visu. doc."), u("Visualiser les documents du contrat"));
    BtnFermer = bouton("BtnFermer", u("Fermer"), u("Fermer la fenêtre"));
    navigation_ = std::make_unique<BoutonsNavigation>(
        BoutonsNavigation::Creer(this, md_->TblContrats, [this] { MajBoutons(); }));

    auto* racine = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(EdRechNum), static_cast<QWidget*>(EdRechRaisoc),
                       static_cast<QWidget*>(EdRechRef)})
        haut->addWidget(w);
    haut->addStretch();
    haut->addWidget(LblEntite);
    haut->addWidget(EdEntite);
    racine->addLayout(haut);
    racine->addWidget(GrdContrats, 1);
    auto* boutons = new QGridLayout;
    // "Modifier" and "Visualiser" share their place: the contract's state shows one of them.
    boutons->addWidget(BtnVisualiser, 0, 1);
    const QList<QPushButton*> ligne1{BtnCreer,    BtnModifier, BtnSupprimer, BtnConfirmer,
                                     BtnFacturer, BtnCloturer, BtnDupliquer};
    const QList<QPushButton*> ligne2{BtnModifNum,  BtnModifClient, BtnFactAssociees, BtnImprimer,
                                     BtnEnvoiMail, BtnNumeriser,   BtnRattacher,     BtnVisuDoc};
    for (int i = 0; i < ligne1.size(); ++i)
        boutons->addWidget(ligne1.at(i), 0, i);
    for (int i = 0; i < ligne2.size(); ++i)
        boutons->addWidget(ligne2.at(i), 1, i);
    EdRechNum->setPlaceholderText(u("N° contrat"));
    EdRechRaisoc->setPlaceholderText(u("Client"));
    EdRechRef->setPlaceholderText(u("Référence"));
    racine->addLayout(boutons);
    auto* bas = new QHBoxLayout;
    navigation_->AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    racine->addLayout(bas);

    RelierGarde(BtnCreer, &QPushButton::clicked, this, &TFrmListeContrats::ActCreerExecute);
    RelierGarde(BtnModifier, &QPushButton::clicked, this, &TFrmListeContrats::ActModifierExecute);
    RelierGarde(BtnVisualiser, &QPushButton::clicked, this, &TFrmListeContrats::ActVisualiserExecute);
    RelierGarde(GrdContrats, &QTableView::doubleClicked, this, [this] {
        switch (md_->EtatCourant()) {
        case EtatContrat::Aucun:
            ActCreerExecute();
            break;
        case EtatContrat::Brouillon:
            ActModifierExecute();
            break;
        default:
            ActVisualiserExecute();
        }
    });
    Raccourci(Qt::Key_Insert, Qt::ControlModifier, [this] { ActCreerExecute(); });
    Raccourci(Qt::Key_M, Qt::ControlModifier, [this] {
        if (BtnModifier->isVisible() && BtnModifier->isEnabled())
            ActModifierExecute();
    });
    Raccourci(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, [this] {
        if (BtnVisualiser->isVisible() && BtnVisualiser->isEnabled())
            ActVisualiserExecute();
    });
    RelierGarde(BtnConfirmer, &QPushButton::clicked, this, &TFrmListeContrats::BtnConfirmerClick);
    RelierGarde(BtnFacturer, &QPushButton::clicked, this, &TFrmListeContrats::BtnFacturerClick);
    RelierGarde(BtnCloturer, &QPushButton::clicked, this, &TFrmListeContrats::BtnCloturerClick);
    RelierGarde(BtnSupprimer, &QPushButton::clicked, this, &TFrmListeContrats::ActSupprimerExecute);
    RelierGarde(BtnDupliquer, &QPushButton::clicked, this, &TFrmListeContrats::ActDupliquerExecute);
    RelierGarde(BtnModifNum, &QPushButton::clicked, this, &TFrmListeContrats::BtnModifNumClick);
    RelierGarde(BtnModifClient, &QPushButton::clicked, this, &TFrmListeContrats::BtnModifClientClick);
    RelierGarde(BtnFactAssociees, &QPushButton::clicked, this, &TFrmListeContrats::BtnFactAssocieesClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmListeContrats::BtnImprimerClick);
    RelierGarde(BtnEnvoiMail, &QPushButton::clicked, this, &TFrmListeContrats::BtnEnvoiMailClick);
    RelierGarde(BtnNumeriser, &QPushButton::clicked, this, &TFrmListeContrats::BtnNumeriserClick);
    RelierGarde(BtnRattacher, &QPushButton::clicked, this, &TFrmListeContrats::BtnRattacherClick);
    RelierGarde(BtnVisuDoc, &QPushButton::clicked, this, &TFrmListeContrats::BtnVisuDocClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, [this] { close(); });
    Raccourci(Qt::Key_Delete, Qt::ControlModifier, [this] {
        if (BtnSupprimer->isEnabled())
            ActSupprimerExecute();
    });
    Raccourci(Qt::Key_D, Qt::ControlModifier, [this] {
        if (BtnDupliquer->isEnabled())
            ActDupliquerExecute();
    });
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(1180, 620);
}

TFrmListeContrats::~TFrmListeContrats() = default;

void TFrmListeContrats::closeEvent(QCloseEvent* e) {
    TForm::closeEvent(e);
    // terms invoiced, contracts validated or closed here change the home page's figures
    RafraichirTableauBordSiModifie();
}

void TFrmListeContrats::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montree_)
        return;
    montree_ = true;
    FiltrerContrats();
    EdRechNum->setFocus();
}

void TFrmListeContrats::FiltrerContrats() {
    md_->Filtrer(EdRechNum->text(), EdRechRaisoc->text(),
                 EdRechRef->isVisible() ? EdRechRef->text() : QString(), EdEntite->currentText());
    MajBoutons();
}

void TFrmListeContrats::MajBoutons() {
    const BoutonsContrat b = EtatBoutonsContrat(md_->EtatCourant());
    BtnModifier->setVisible(b.modifierVisible);
    BtnModifier->setEnabled(b.modifier);
    BtnVisualiser->setVisible(!b.modifierVisible);
    BtnVisualiser->setEnabled(b.visualiser);
    BtnSupprimer->setEnabled(b.supprimer);
    BtnConfirmer->setEnabled(b.valider);
    BtnFacturer->setEnabled(b.facturer);
    BtnCloturer->setEnabled(b.cloturer);
    for (QPushButton* x : {BtnModifNum, BtnModifClient, BtnFactAssociees, BtnDupliquer})
        x->setEnabled(b.autres);
    // The contract's layouts come from the printing, its attachments from the documents: each
    // button is on once its subsystem is there.
    BtnImprimer->setEnabled(
        b.autres && (ChoixImpressionDocumentDisponible(u("CO")) || ImpressionDocumentDisponible(u("CO"))));
    BtnEnvoiMail->setEnabled(b.autres && MailDocumentDisponible(u("CO")));
    for (QPushButton* x : {BtnNumeriser, BtnRattacher, BtnVisuDoc})
        x->setEnabled(b.autres && ServicesDocuments().Disponible());
    navigation_->Etat(md_->TblContrats);
}

void TFrmListeContrats::BtnConfirmerClick() {
    const QString numero = md_->NumeroCourant();
    if (numero.isEmpty())
        return;
    // The editor's rule: a contract its save would refuse (no line, a billing longer than the
    // contract…) is not validated.
    if (const Controle refus = TContratEdition::Charger(numero).ControleEnregistrement()) {
        AppliquerControle(refus, [](const QString&) {});
        return;
    }
    if (!MessageDlgInfoAsk(u("ATTENTION, si vous validez ce contrat, celui-ci ne sera plus modifiable"),
                           u("Confirmez-vous la validation ?")))
        return;
    TMdContrats::Valider(numero);
    md_->Recharger(numero);
    MajBoutons();
    if (MessageDlgInfoAsk(u("Voulez-vous créer la facture associée à ce contrat ?"), QString())) {
        FacturerEcheanceContrat(numero, OrigineFacturation::ListeValider, DialoguesFacturationContrat(this));
        md_->Recharger(numero);
        MajBoutons();
    }
}

void TFrmListeContrats::BtnFacturerClick() {
    const QString numero = md_->NumeroCourant();
    if (numero.isEmpty())
        return;
    FacturerEcheanceContrat(numero, OrigineFacturation::ListeFacturer, DialoguesFacturationContrat(this));
    md_->Recharger(numero);
    MajBoutons();
}

void TFrmListeContrats::BtnCloturerClick() {
    const QString numero = md_->NumeroCourant();
    if (numero.isEmpty())
        return;
    if (!TMdContrats::Facture(numero) && MessageDlgInfoAsk(u("Aucune facturation effectuée pour ce contrat"),
                                                           u("Souhaitez-vous le supprimer ?"))) {
        TMdContrats::SupprimerNonFacture(numero);
        close();
        return;
    }
    if (!MessageDlgInfoAsk(u("ATTENTION, si vous cloturez ce contrat, celui-ci ne sera plus modifiable"),
                           u("Confirmez-vous la cloture ?")))
        return;
    const QDate debut = md_->TblContrats->FieldByName(u("DATE_DEBUT_CONTRAT")).AsDate();
    const auto fin = SaisirDateFinContrat(numero, debut, this);
    if (!fin)
        return;
    TMdContrats::Cloturer(numero, *fin);
    md_->Recharger(numero);
    MajBoutons();
}

void TFrmListeContrats::ActSupprimerExecute() {
    const QString numero = md_->NumeroCourant();
    if (numero.isEmpty())
        return;
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(u("Etes-vous certain de vouloir supprimer ce contrat ?"), QString()))
        return;
    TMdContrats::Supprimer(numero);
    md_->Recharger(QString());
    MajBoutons();
}

void TFrmListeContrats::ActDupliquerExecute() {
    const QString numero = md_->NumeroCourant();
    if (numero.isEmpty() ||
        !MessageDlgInfoAsk(u("Etes vous certain de vouloir dupliquer le contrat N° ") + numero + u(" ?"),
                           QString()))
        return;
    // A number typed by hand and cancelled: nothing is copied.
    const auto n = DemanderNumero([this](const QString& type) { return SaisieNumFact(type, this); }, u("CO"),
                                  Clock::today());
    if (!n)
        return;
    const QString copie = TMdContrats::Dupliquer(numero, n->saisi);
    md_->Recharger(copie);
    MajBoutons();
    // The copy is a draft: it opens for modification.
    OuvrirEditeur(copie, int(TFrmAjoutModContrats_Light::Mode::Modification));
}

void TFrmListeContrats::BtnModifNumClick() {
    const QString numero = md_->NumeroCourant();
    if (numero.isEmpty())
        return;
    if (md_->EtatCourant() != EtatContrat::Brouillon) {
        MessageDlgErreur(u("Vous ne pouvez pas modifier le numéro d'un contrat validé ou clôturé"));
        return;
    }
    if (ModifierNumContrat(numero, this)) {
        md_->Recharger(QString());
        MajBoutons();
    }
}

void TFrmListeContrats::BtnModifClientClick() {
    const QString numero = md_->NumeroCourant();
    if (numero.isEmpty())
        return;
    const auto client = SelectClient();
    if (!client)
        return;
    TMdContrats::ChangerClient(numero, client->code);
    md_->Recharger(numero);
    MajBoutons();
    MessageDlgInfo(u("Le client associé au contrat a été modifié"));
}

void TFrmListeContrats::BtnFactAssocieesClick() {
    const QString numero = md_->NumeroCourant();
    if (!numero.isEmpty())
        AfficherFacturesContrat(numero, this);
}

TDocumentApercu TFrmListeContrats::DocumentCourant() const {
    return {md_->NumeroCourant(), u("CO"), 0, TexteChamp(*md_->TblContrats, "CLI_CODE")};
}

void TFrmListeContrats::BtnImprimerClick() {
    const TDocumentApercu d = DocumentCourant();
    if (d.DfNum.isEmpty())
        return;
    if (ChoixImpressionDocumentDisponible(d.DfType))
        ImprimerDocumentAvecChoix(this, d);
    else
        ImprimerDocument(this, d, false);
    AppContext.principale.WMajTdB = true;
}

void TFrmListeContrats::BtnEnvoiMailClick() {
    const TDocumentApercu d = DocumentCourant();
    if (!d.DfNum.isEmpty())
        EnvoyerDocumentParMail(this, d);
}

RattachementDocument TFrmListeContrats::RattachementCourant() const {
    RattachementDocument r;
    r.type = TypeRattachement::Contrat;
    r.dfNum = md_->NumeroCourant();
    r.cliCode = TexteChamp(*md_->TblContrats, "CLI_CODE");
    r.cliRaisoc = TexteChamp(*md_->TblContrats, "CLI_RAISOC");
    return r;
}

void TFrmListeContrats::BtnNumeriserClick() {
    const RattachementDocument r = RattachementCourant();
    if (r.dfNum.isEmpty())
        return;
    ServicesDocuments().Numeriser(r, this);
    // "Documents" counted again
    md_->Recharger(r.dfNum);
    MajBoutons();
}

void TFrmListeContrats::BtnRattacherClick() {
    const RattachementDocument r = RattachementCourant();
    if (r.dfNum.isEmpty())
        return;
    ServicesDocuments().Rattacher(r, this);
    md_->Recharger(r.dfNum);
    MajBoutons();
}

void TFrmListeContrats::BtnVisuDocClick() {
    const RattachementDocument r = RattachementCourant();
    if (r.dfNum.isEmpty())
        return;
    if (!ServicesDocuments().ADesDocuments(r)) {
        MessageDlgInfo(u("Aucun document rattaché à ce contrat"));
        return;
    }
    ServicesDocuments().Visualiser(r, this);
    md_->Recharger(r.dfNum);
    MajBoutons();
}

void TFrmListeContrats::OuvrirEditeur(const QString& numero, int mode) {
    const auto m = TFrmAjoutModContrats_Light::Mode(mode);
    TContratEdition contrat = m == TFrmAjoutModContrats_Light::Mode::Creation
                                  ? TContratEdition::Nouveau(EdEntite->currentText())
                                  : TContratEdition::Charger(numero);
    QString apres = numero;
    CreerFicheSelect(FrmAjoutModContrats, [&] {
        auto* f = new TFrmAjoutModContrats_Light(std::move(contrat), m, this);
        connect(f, &QDialog::finished, this,
                [&apres, numero, f] { apres = f->Numero() == kNumTemporaire ? numero : f->Numero(); });
        return f;
    });
    // An editor closed on a contract deleted on "Clôturer" closes the list too.
    if (apres.isEmpty() && m != TFrmAjoutModContrats_Light::Mode::Creation) {
        close();
        return;
    }
    // One reading of the list: the searches kept, on the contract the editor left.
    md_->Filtrer(EdRechNum->text(), EdRechRaisoc->text(),
                 EdRechRef->isVisible() ? EdRechRef->text() : QString(), EdEntite->currentText(), apres);
    MajBoutons();
}

void TFrmListeContrats::ActCreerExecute() {
    OuvrirEditeur(QString(), int(TFrmAjoutModContrats_Light::Mode::Creation));
}

void TFrmListeContrats::ActModifierExecute() {
    if (md_->EtatCourant() == EtatContrat::Brouillon)
        OuvrirEditeur(md_->NumeroCourant(), int(TFrmAjoutModContrats_Light::Mode::Modification));
}

void TFrmListeContrats::ActVisualiserExecute() {
    if (md_->EtatCourant() != EtatContrat::Aucun)
        OuvrirEditeur(md_->NumeroCourant(), int(TFrmAjoutModContrats_Light::Mode::Visualisation));
}
