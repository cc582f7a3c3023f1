#include "payments/ui/FRelance.h"

#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "payments/core/MRelance.h"
#include "payments/ui/ChampsPaiements.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmRelance::TFrmRelance(QWidget* parent) : TForm(parent), md_(new TMdRelance(this)) {
    setObjectName(QStringLiteral("FrmRelance"));
    setWindowTitle(QStringLiteral("Liste relance envoyées pour impayés"));
    EdRechNum = new QLineEdit(this);
    EdRechNum->setObjectName(QStringLiteral("EdRechNum"));
    EdRechNum->setMaxLength(7);
    EdRechNum->setToolTip(QStringLiteral("Les factures dont le numéro commence par le texte saisi"));
    EdRechClient = new QLineEdit(this);
    EdRechClient->setObjectName(QStringLiteral("EdRechClient"));
    EdRechClient->setMaxLength(60);
    EdRechClient->setToolTip(QStringLiteral("Les clients dont le code contient le texte saisi"));
    DbgRelance = CreerGrille(this, "DbgRelance", md_->DsRelance,
                             {{QStringLiteral("DF_NUM"), QStringLiteral("Facture"), {}, 130},
                              {QStringLiteral("CLI_CODE"), QStringLiteral("Client"), {}, 80},
                              {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 300},
                              {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 90},
                              {QStringLiteral("NUMERO_ENVOI"), QStringLiteral("N° relance"), {}, 80}});
    DbgRelance->setToolTip(QStringLiteral("Les relances des factures non réglées"));

    navigation_ = NavigationListe(this, md_->TblRelance, [this] { EtatNavigation(); });
    BtnPremier = navigation_.first;
    BtnPrecedent = navigation_.prec;
    BtnSuivant = navigation_.suiv;
    BtnDernier = navigation_.last;
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34)
                    .gris();

    auto* filtres = new QHBoxLayout;
    auto* lNum = new QLabel(QStringLiteral("N° facture"), this);
    lNum->setObjectName(QStringLiteral("LblRechNum"));
    lNum->setBuddy(EdRechNum);
    auto* lCli = new QLabel(QStringLiteral("Code client"), this);
    lCli->setObjectName(QStringLiteral("LblRechClient"));
    lCli->setBuddy(EdRechClient);
    filtres->addWidget(lNum);
    filtres->addWidget(EdRechNum);
    filtres->addSpacing(12);
    filtres->addWidget(lCli);
    filtres->addWidget(EdRechClient);
    filtres->addStretch();
    auto* bas = new QHBoxLayout;
    navigation_.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addLayout(filtres);
    l->addWidget(DbgRelance, 1);
    l->addLayout(bas);

    for (QLineEdit* e : {EdRechNum, EdRechClient})
        connect(e, &QLineEdit::textChanged, this, Garde([this] { FiltrerRelances(); }));
    connect(DbgRelance->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EtatNavigation(); });
    connect(DbgRelance, &QTableView::clicked, this, [this] { EtatNavigation(); });
    connect(DbgRelance, &QTableView::doubleClicked, this, [this] { EtatNavigation(); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    setTabOrder(EdRechNum, EdRechClient);
    setTabOrder(EdRechClient, DbgRelance);
    resize(760, 480);
}

TFrmRelance::~TFrmRelance() = default;

void TFrmRelance::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FiltrerRelances();
}

void TFrmRelance::FiltrerRelances() {
    md_->Filtrer(EdRechNum->text(), EdRechClient->text());
    EtatNavigation();
}

void TFrmRelance::EtatNavigation() {
    navigation_.Etat(md_->TblRelance);
}
