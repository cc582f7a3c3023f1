#include "mail/ui/FListMessage.h"

#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "mail/core/MMessagerie.h"
#include "mail/ui/FParamMessagerie_2.h"
#include "mail/ui/IconesMessagerie.h"
#include "platform/ui/DataAware.h"
#include "settings/core/TParamGeneraux.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

struct Dossier {
    TclMailMessageStatus statut;
    const char* libelle;
};
const Dossier kDossiers[] = {{msInbox, "Boite de réception"},
                             {msOutbox, "Boite d'envoi"},
                             {msSent, "Elements envoyés"},
                             {msDeleted, "Eléments supprimés"},
                             {msDraft, "Brouillons"}};

QToolButton* bouton(QWidget* parent, const char* nom, const QString& texte, QStyle::StandardPixmap icone,
                    const QString& bulle = {}) {
    QToolButton* b = BoutonOutil(parent, nom, texte, bulle);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumWidth(84);
    b->setAutoRaise(true);
    return b;
}

QAction* action(QWidget* parent, const char* nom, const QString& texte) {
    auto* a = new QAction(texte, parent);
    a->setObjectName(QString::fromLatin1(nom));
    return a;
}

} // namespace

TFrmListMessage::TFrmListMessage(std::unique_ptr<TMdMessagerie> md, QWidget* parent)
    : TForm(parent), md_(std::move(md)) {
    setObjectName(QStringLiteral("FrmListMessage"));
    setWindowTitle(QStringLiteral("Boite de réception"));
    resize(960, 580);
    EchapFerme(Fermeture::Close);

    // The buttons
    BtnCompte = bouton(this, "BtnCompte", QStringLiteral("Compte"), QStyle::SP_FileDialogDetailedView,
                       QStringLiteral("Paramétrer le compte de messagerie"));
    BtnEnvoyer = bouton(this, "BtnEnvoyer", QStringLiteral("Envoyer"), QStyle::SP_ArrowUp,
                        QStringLiteral("Envoyer les messages de la boite d'envoi"));
    BtnRecevoir = bouton(this, "BtnRecevoir", QStringLiteral("Recevoir"), QStyle::SP_ArrowDown,
                         QStringLiteral("Recevoir les nouveaux messages"));
    BtnNouveau = bouton(this, "BtnNouveau", QStringLiteral("Nouveau"), QStyle::SP_FileIcon,
                        QStringLiteral("Ecrire un nouveau message (Ctrl+N)"));
    BtnRepondre = bouton(this, "BtnRepondre", QStringLiteral("Répondre"), QStyle::SP_ArrowBack,
                         QStringLiteral("Répondre à l'expéditeur"));
    BtnRepondreTous =
        bouton(this, "BtnRepondreTous", QStringLiteral("Répondre à tous"), QStyle::SP_MediaSeekBackward,
               QStringLiteral("Répondre à l'expéditeur et aux destinataires"));
    BtnRepondreTous->setMinimumWidth(110);
    BtnTransferer = bouton(this, "BtnTransferer", QStringLiteral("Transférer"), QStyle::SP_ArrowForward,
                           QStringLiteral("Transférer le message"));
    BtnSupprimer = bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"), QStyle::SP_TrashIcon,
                          QStringLiteral("Supprimer le message (Suppr)"));
    BtnFermer = bouton(this, "BtnFermer", QStringLiteral("Fermer"), QStyle::SP_DialogCloseButton,
                       QStringLiteral("Fermer la boite mail"));
    auto* barre = new QHBoxLayout;
    barre->setSpacing(2);
    for (QToolButton* b : {BtnCompte, BtnEnvoyer, BtnRecevoir, BtnNouveau, BtnRepondre, BtnRepondreTous,
                           BtnTransferer, BtnSupprimer})
        barre->addWidget(b);
    barre->addStretch();
    barre->addWidget(BtnFermer);

    // The folders and the list
    tvFolders = new QTreeWidget(this);
    tvFolders->setObjectName(QStringLiteral("tvFolders"));
    tvFolders->setHeaderHidden(true);
    tvFolders->setRootIsDecorated(false);
    tvFolders->setMinimumWidth(190);
    for (const Dossier& d : kDossiers) {
        auto* n = new QTreeWidgetItem(tvFolders, {QString::fromUtf8(d.libelle)});
        n->setData(0, Qt::UserRole, int(d.statut));
        n->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        dossiers_ << n;
    }
    lvMessages = new QTreeWidget(this);
    lvMessages->setObjectName(QStringLiteral("lvMessages"));
    lvMessages->setRootIsDecorated(false);
    lvMessages->setUniformRowHeights(true);
    lvMessages->setAllColumnsShowFocus(true);
    lvMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMessages->setTextElideMode(Qt::ElideRight);
    lvMessages->setHeaderLabels(
        {QString(), QStringLiteral("De"), QStringLiteral("Objet"), QStringLiteral("Date réception")});
    lvMessages->setColumnWidth(0, 30);
    lvMessages->setColumnWidth(1, 234);
    lvMessages->setColumnWidth(2, 238);
    lvMessages->setColumnWidth(3, 129);
    // A row chosen while the list has not the focus reads on light grey.
    QPalette p = lvMessages->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::WindowText));
    lvMessages->setPalette(p);
    auto* split = new QSplitter(this);
    split->setObjectName(QStringLiteral("Splitter"));
    split->addWidget(tvFolders);
    split->addWidget(lvMessages);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barre);
    layout->addWidget(split, 1);

    // The actions of a message, in the pop-up menu of the list
    ActOuvrir = action(this, "ActOuvrir", QStringLiteral("&Ouvrir"));
    ActRepondre = action(this, "ActRepondre", QStringLiteral("&Répondre"));
    ActRepondreTous = action(this, "ActRepondreTous", QStringLiteral("Répondre à tous"));
    ActTransferer = action(this, "ActTransferer", QStringLiteral("&Transférer"));
    ActSupprimer = action(this, "ActSupprimer", QStringLiteral("&Supprimer"));
    ActMarquerLu = action(this, "ActMarquerLu", QStringLiteral("Marquer comme lu"));
    ActMarquerNonLu = action(this, "ActMarquerNonLu", QStringLiteral("Marquer comme non lu"));
    PopupMessages = new QMenu(this);
    PopupMessages->setObjectName(QStringLiteral("PopupMessages"));
    PopupMessages->addActions({ActOuvrir, ActRepondre, ActRepondreTous, ActTransferer, ActSupprimer});
    PopupMessages->addSeparator();
    PopupMessages->addActions({ActMarquerLu, ActMarquerNonLu});
    PopupMessages->setDefaultAction(ActOuvrir);
    lvMessages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvMessages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMessages->popup(lvMessages->viewport()->mapToGlobal(pos)); });

    RelierGarde(BtnCompte, &QToolButton::clicked, this, &TFrmListMessage::BtnCompteClick);
    RelierGarde(BtnEnvoyer, &QToolButton::clicked, this, &TFrmListMessage::BtnEnvoyerClick);
    RelierGarde(BtnRecevoir, &QToolButton::clicked, this, &TFrmListMessage::RecevoirMessages);
    RelierGarde(BtnNouveau, &QToolButton::clicked, this, &TFrmListMessage::BtnNouveauClick);
    RelierGarde(BtnRepondre, &QToolButton::clicked, this, [this] { OuvrirMessage(mcRepondre); });
    RelierGarde(BtnRepondreTous, &QToolButton::clicked, this, [this] { OuvrirMessage(mcRepondreATous); });
    RelierGarde(BtnTransferer, &QToolButton::clicked, this, [this] { OuvrirMessage(mcTransferer); });
    RelierGarde(BtnSupprimer, &QToolButton::clicked, this, &TFrmListMessage::BtnSupprimerClick);
    connect(BtnFermer, &QToolButton::clicked, this, [this] { close(); });
    connect(ActOuvrir, &QAction::triggered, this, Garde([this] { OuvrirMessage(mcNouveau); }));
    connect(ActRepondre, &QAction::triggered, this, Garde([this] { OuvrirMessage(mcRepondre); }));
    connect(ActRepondreTous, &QAction::triggered, this, Garde([this] { OuvrirMessage(mcRepondreATous); }));
    connect(ActTransferer, &QAction::triggered, this, Garde([this] { OuvrirMessage(mcTransferer); }));
    connect(ActSupprimer, &QAction::triggered, this, Garde([this] { BtnSupprimerClick(); }));
    connect(ActMarquerLu, &QAction::triggered, this, Garde([this] { marquer(true); }));
    connect(ActMarquerNonLu, &QAction::triggered, this, Garde([this] { marquer(false); }));
    connect(lvMessages, &QTreeWidget::itemDoubleClicked, this,
            Garde([this](QTreeWidgetItem*, int) { OuvrirMessage(mcNouveau); }));
    connect(lvMessages, &QTreeWidget::itemSelectionChanged, this, [this] { MajActions(); });
    connect(tvFolders, &QTreeWidget::currentItemChanged, this,
            Garde([this](QTreeWidgetItem*, QTreeWidgetItem*) { choisirDossier(); }));
    Raccourci(Qt::Key_N, Qt::ControlModifier, [this] { BtnNouveauClick(); });
    Raccourci(Qt::Key_O, Qt::ControlModifier, [this] { OuvrirMessage(mcNouveau); });
    Raccourci(
        Qt::Key_Delete, Qt::NoModifier, [this] { BtnSupprimerClick(); },
        [this] { return focusWidget() == lvMessages; });
    EntreeValide([this] { OuvrirMessage(mcNouveau); }, [this](QWidget* f) { return f == lvMessages; });

    setTabOrder(tvFolders, lvMessages);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());

    md_->SetBoite(this);
    md_->Messages().OnChange = [this](TclMailMessageList&) { SurChangementStore(); };
    tvFolders->setCurrentItem(dossiers_.first());
    choisirDossier();
}

TFrmListMessage::~TFrmListMessage() {
    md_->Messages().OnChange = nullptr;
    md_->SetBoite(nullptr);
    // The store goes back to disk with the window; a failure is told, the window goes anyway.
    DataAware::Guarded([this] { md_->SauverMessages(); });
}

// --- the folders and the list

TclMailMessageStatus TFrmListMessage::DossierCourant() const {
    const QTreeWidgetItem* n = tvFolders->currentItem();
    return n ? TclMailMessageStatus(n->data(0, Qt::UserRole).toInt()) : msInbox;
}

TclMailMessageItem* TFrmListMessage::MessageCourant() const {
    const QTreeWidgetItem* l = lvMessages->currentItem();
    if (!l || !l->isSelected())
        return nullptr;
    return static_cast<TclMailMessageItem*>(l->data(0, Qt::UserRole).value<void*>());
}

void TFrmListMessage::RafraichirDossiers() {
    int nombres[5] = {};
    for (int i = 0; i < md_->Messages().Count(); ++i)
        ++nombres[md_->Messages().Items(i)->Status()];
    for (int i = 0; i < dossiers_.size(); ++i) {
        const QString libelle = QString::fromUtf8(kDossiers[i].libelle);
        const int n = nombres[kDossiers[i].statut];
        dossiers_[i]->setText(0, n > 0 ? QStringLiteral("%1 (%2)").arg(libelle).arg(n) : libelle);
    }
}

void TFrmListMessage::choisirDossier() {
    RafraichirDossiers();
    md_->AfficherDossier(DossierCourant());
    MajActions();
}

void TFrmListMessage::ViderListe() {
    lvMessages->clear();
}

void TFrmListMessage::AjouterLigne(TclMailMessageItem* message, const QString& de, const QString& objet,
                                   const QString& date, int icone) {
    auto* l = new QTreeWidgetItem(lvMessages, {QString(), de, objet, date});
    l->setData(0, Qt::UserRole, QVariant::fromValue<void*>(message));
    l->setIcon(0, IconePriorite(icone == 1   ? Mime::PrioriteHaute
                                : icone == 2 ? Mime::PrioriteBasse
                                             : Mime::PrioriteNormale));
    if (!message->MarkedAsRead()) {
        QFont f = lvMessages->font();
        f.setBold(true);
        for (int c = 1; c < 4; ++c)
            l->setFont(c, f);
    }
}

void TFrmListMessage::SuspendreListe(bool suspendre) {
    lvMessages->setUpdatesEnabled(!suspendre);
}

void TFrmListMessage::SelectionnerDossier(TclMailMessageStatus dossier) {
    for (QTreeWidgetItem* n : dossiers_)
        if (n->data(0, Qt::UserRole).toInt() == dossier)
            tvFolders->setCurrentItem(n);
}

void TFrmListMessage::SurChangementStore() {
    if (md_->Chargement())
        return;
    // The list is made again; the message chosen stays chosen when it is still there.
    TclMailMessageItem* choisi = MessageCourant();
    RafraichirDossiers();
    md_->AfficherDossier(DossierCourant());
    for (int i = 0; choisi && i < lvMessages->topLevelItemCount(); ++i)
        if (lvMessages->topLevelItem(i)->data(0, Qt::UserRole).value<void*>() == choisi)
            lvMessages->setCurrentItem(lvMessages->topLevelItem(i));
    MajActions();
}

bool TFrmListMessage::compteDefini() const {
    return !md_->Compte().Name.isEmpty();
}

void TFrmListMessage::MajActions() {
    const TclMailMessageItem* m = MessageCourant();
    const bool compte = compteDefini();
    BtnEnvoyer->setEnabled(compte && md_->Messages().Count() > 0);
    BtnRecevoir->setEnabled(compte);
    BtnNouveau->setEnabled(compte);
    const bool reception = m && DossierCourant() == msInbox;
    BtnRepondre->setEnabled(reception);
    ActRepondre->setEnabled(reception);
    BtnRepondreTous->setEnabled(reception);
    ActRepondreTous->setEnabled(reception);
    const bool transfert = m && DossierCourant() != msOutbox;
    BtnTransferer->setEnabled(transfert);
    ActTransferer->setEnabled(transfert);
    BtnSupprimer->setEnabled(m != nullptr);
    ActSupprimer->setEnabled(m != nullptr);
    ActOuvrir->setEnabled(m != nullptr);
    ActMarquerLu->setEnabled(m && !m->MarkedAsRead());
    ActMarquerNonLu->setEnabled(m && m->MarkedAsRead());
}

// --- the actions

void TFrmListMessage::OuvrirMessage(int mode) {
    TclMailMessageItem* m = MessageCourant();
    if (!m || occupee_)
        return;
    md_->OuvrirMessage(m, mode);
}

void TFrmListMessage::RecevoirMessages() {
    HourglassGuard sablier;
    setEnabled(false);
    struct Reprise {
        QWidget* w;
        ~Reprise() { w->setEnabled(true); }
    } reprise{this};
    md_->RecevoirMessages();
}

void TFrmListMessage::BtnEnvoyerClick() {
    md_->EnvoyerMessages();
}

void TFrmListMessage::BtnNouveauClick() {
    if (compteDefini()) {
        md_->NouveauMessage();
        return;
    }
    if (MessageDlgInfoAsk(QStringLiteral("Aucun compte de messagerie n'a été paramétré"),
                          QStringLiteral("Voulez-vous en créer un ?"))) {
        BtnCompteClick();
        MajActions();
    }
}

void TFrmListMessage::BtnCompteClick() {
    ParametrerCompte(md_->Compte(), this);
    // Written also when the dialog was closed without saving, as the account stands.
    SauverComptes();
    MajActions();
}

void TFrmListMessage::SauverComptes() {
    md_->SauverComptes();
}

void TFrmListMessage::BtnSupprimerClick() {
    if (TclMailMessageItem* m = MessageCourant())
        md_->SupprimerMessage(m);
}

void TFrmListMessage::marquer(bool lu) {
    if (TclMailMessageItem* m = MessageCourant())
        m->SetMarkedAsRead(lu);
}

void TFrmListMessage::closeEvent(QCloseEvent* e) {
    QStringList enCours;
    if (md_->EnvoiEnCours())
        enCours << QStringLiteral("Envoi des messages en cours...veuillez patienter...");
    if (md_->ReceptionEnCours())
        enCours << QStringLiteral("Réception des messages en cours...veuillez patienter...");
    if (!enCours.isEmpty()) {
        for (const QString& t : enCours)
            MessageDlgErreur(t);
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}

namespace {
QPointer<TFrmListMessage> FrmListMessage;
}

void OuvrirBoiteMail(IFenetresMessagerie& fenetres, QWidget* parent) {
    std::unique_ptr<TMdMessagerie> md;
    try {
        md = OuvrirMessagerie(&fenetres);
    } catch (const EMessagerieFichier& e) {
        MessageDlgErreur(e.message());
        return;
    }
    CreerFicheSelect(FrmListMessage, [&] { return new TFrmListMessage(std::move(md), parent); });
}
