#include "payments/ui/FBordereauDet.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "payments/core/MBordereau.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/ui/FAideFactBordereau.h"
#include "payments/ui/FEBordereau.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinder.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel* bdLibelle(QWidget* parent, const QString& nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    return l;
}

// A read-only text bound to a column.
QLabel* bdValeur(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int largeur) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setMinimumWidth(largeur);
    l->setStyleSheet(
        QStringLiteral("QLabel { background: #f2f2f2; border: 1px solid #c8c8c8; padding: 2px; }"));
    FieldBinder::Bind(l, ds, QString::fromLatin1(colonne));
    return l;
}
} // namespace

TFrmBordereauDet::TFrmBordereauDet(TMdBordereau& md, bool creation, QWidget* parent)
    : TForm(parent), md_(&md), creation_(creation) {
    setObjectName(QStringLiteral("FrmBordereauDet"));
    setWindowTitle(QStringLiteral("Borderau de remise de chèques"));
    EchapAppelle([this] { BtnFermerClick(); });
    TSDataSource* ds = md_->Ds;

    // --- header
    auto* entete = new QGroupBox(this);
    entete->setObjectName(QStringLiteral("GbEntete"));
    CbPoste = new TSDBLookupComboBox(entete);
    CbPoste->setObjectName(kCbPosteBordereau);
    CbPoste->setFixedWidth(160);
    CbPoste->setToolTip(
        QStringLiteral("Sélectionner le compte bancaire sur lequel seront déposés les chèques"));
    CbPoste->SetListSource(md_->DsBanque, QStringLiteral("RBA_NOM"), QStringLiteral("RBA_NOM"));
    CbPoste->SetDataField(ds, QStringLiteral("RBA_CODE"));
    DbRbaLib = bdValeur(entete, "DbRbaLib", ds, "RBA_LIB", 220);
    DtpDateRemise = new TDBPlannerDatePicker(entete);
    DtpDateRemise->setObjectName(kDtpDateRemise);
    DtpDateRemise->setFixedWidth(110);
    DtpDateRemise->setToolTip(
        QStringLiteral("Sélectionner la date de remise de votre bordereau de remise de chèques"));
    DtpDateRemise->SetDataField(ds, QStringLiteral("DATE_REMISE"));
    DtpDateRemise->OnKeyPress = [p = DtpDateRemise](QChar& key) { DateKey(key, p); };
    DtpDateRemise->OnExit = [p = DtpDateRemise] {
        if (!p->text().trimmed().isEmpty())
            ControleDate(p->text(), p);
    };
    DbId = bdValeur(entete, "DbId", ds, "ID", 70);
    DbRbaBanque = bdValeur(entete, "DbRbaBanque", ds, "RBA_BANQUE", 60);
    DbRbaGuichet = bdValeur(entete, "DbRbaGuichet", ds, "RBA_GUICHET", 60);
    DbRbaCompte = bdValeur(entete, "DbRbaCompte", ds, "RBA_COMPTE", 110);
    DbRbaCleRib = bdValeur(entete, "DbRbaCleRib", ds, "RBA_CLERIB", 30);
    DbRbaIban = bdValeur(entete, "DbRbaIban", ds, "RBA_IBAN", 230);
    DbRbaBic = bdValeur(entete, "DbRbaBic", ds, "RBA_BIC", 100);
    DbNbrCheque = bdValeur(entete, "DbNbrCheque", ds, "NBR_CHEQUE", 50);
    DbNbrCheque->setFixedHeight(24);
    RgImpRibIban =
        new TRadioGroup(QStringLiteral("RgImpRibIban"), QString(),
                        {QStringLiteral("Imprimer RIB"), QStringLiteral("Imprimer IBAN-BIC")}, entete, 2);
    QPointer<TRadioGroup> rg(RgImpRibIban);
    FieldBinder* impression = FieldBinder::BindCustom(RgImpRibIban, ds, QStringLiteral("IMP_RIB_IBAN"),
                                                      [rg](FieldBinder&, TField* f) {
                                                          if (rg)
                                                              rg->SetItemIndex(f ? f->AsInteger() : -1);
                                                      });
    connect(RgImpRibIban, &TRadioGroup::Click, impression, [impression](int i) {
        if (!impression->Refreshing() && i >= 0)
            impression->WriteValue(i);
    });

    auto* g = new QGridLayout(entete);
    g->addWidget(bdLibelle(entete, QStringLiteral("LblPoste"), QStringLiteral("Poste de trésorerie *")), 0,
                 0);
    auto* poste = new QHBoxLayout;
    poste->addWidget(CbPoste);
    poste->addWidget(DbRbaLib);
    poste->addStretch();
    g->addLayout(poste, 0, 1, 1, 3);
    g->addWidget(bdLibelle(entete, QStringLiteral("LblDateRemise"), QStringLiteral("Date remise *")), 0, 4);
    g->addWidget(DtpDateRemise, 0, 5);
    g->addWidget(bdLibelle(entete, QStringLiteral("LblId"), QStringLiteral("Remise N°")), 0, 6);
    g->addWidget(DbId, 0, 7);
    auto* rib = new QHBoxLayout;
    const std::pair<const char*, QWidget*> valeurs[] = {
        {"Code Banque", DbRbaBanque}, {"Guichet", DbRbaGuichet}, {"N° de compte", DbRbaCompte},
        {"Clé", DbRbaCleRib},         {"IBAN", DbRbaIban},       {"BIC", DbRbaBic}};
    for (const auto& [texte, champ] : valeurs) {
        rib->addWidget(
            bdLibelle(entete, QStringLiteral("Lbl") + champ->objectName().mid(2), QString::fromUtf8(texte)));
        rib->addWidget(champ);
        rib->addSpacing(8);
    }
    rib->addStretch();
    g->addLayout(rib, 1, 0, 1, 8);
    auto* compte = new QHBoxLayout;
    compte->addWidget(bdLibelle(entete, QStringLiteral("LblNbrCheque"), QStringLiteral("Nombre de chèques")));
    compte->addWidget(DbNbrCheque);
    compte->addSpacing(20);
    compte->addWidget(RgImpRibIban);
    compte->addStretch();
    g->addLayout(compte, 2, 0, 1, 8);

    // --- the twenty cheque lines
    auto* cheques = new QGroupBox(this);
    cheques->setObjectName(QStringLiteral("GbCheques"));
    auto* c = new QGridLayout(cheques);
    c->setHorizontalSpacing(4);
    c->setVerticalSpacing(3);
    for (int bloc = 0; bloc < 2; ++bloc) {
        const int x = bloc * 7;
        const QString b = QString::number(bloc + 1);
        c->addWidget(bdLibelle(cheques, "LblBanque" + b, QStringLiteral("Banque")), 0, x + 1);
        c->addWidget(bdLibelle(cheques, "LblEmetteur" + b, QStringLiteral("Nom de l'émetteur")), 0, x + 2);
        c->addWidget(bdLibelle(cheques, "LblMontant" + b, QStringLiteral("Montant")), 0, x + 3);
        c->addWidget(bdLibelle(cheques, "LblFacture" + b, QStringLiteral("N° Facture")), 0, x + 4);
        if (bloc == 0)
            c->setColumnMinimumWidth(6, 16);
    }
    for (int n = 1; n <= 20; ++n) {
        Ligne& l = Lignes[size_t(n - 1)];
        const QString num = QString::number(n);
        const int x = n <= 10 ? 0 : 7;
        const int y = n <= 10 ? n : n - 10;
        c->addWidget(bdLibelle(cheques, "LblNum" + num, num + QStringLiteral("-")), y, x);
        l.banque = new TSDBLookupComboBox(cheques);
        l.banque->setObjectName(QStringLiteral("CbBqe") + num);
        l.banque->setFixedWidth(130);
        l.banque->setToolTip(QStringLiteral("Sélectionnez la banque du chèque à remettre"));
        l.banque->SetListSource(md_->DsListeBanque, QStringLiteral("BANQUE"), QStringLiteral("BANQUE"));
        l.banque->SetDataField(ds, QStringLiteral("BQE_") + num);
        l.emetteur = ControlesLies::edit(cheques, ("EdEmetteur" + num.toStdString()).c_str(), ds,
                                         ("EMETTEUR_" + num.toStdString()).c_str());
        l.emetteur->setMaxLength(30);
        l.emetteur->setFixedWidth(150);
        l.emetteur->setToolTip(QStringLiteral("Saisir le nom ou la raison sociale de l'émetteur du chèque"));
        l.montant = ChampMontant(cheques, ("EdMnt" + num.toStdString()).c_str(), ds,
                                 ("MNT_" + num.toStdString()).c_str(), 9, 2, true);
        l.montant->setFixedWidth(90);
        l.montant->setToolTip(QStringLiteral("Saisir le montant du chèque"));
        l.facture = ControlesLies::edit(cheques, ("EdFacture" + num.toStdString()).c_str(), ds,
                                        ("FACTURE_" + num.toStdString()).c_str());
        l.facture->setMaxLength(15);
        l.facture->setFixedWidth(115);
        l.facture->setToolTip(QStringLiteral("Saisir la facture associée à ce chèque"));
        l.aide = BoutonOutil(cheques, ("BtnFacture" + num.toStdString()).c_str(), QStringLiteral("?"),
                             QStringLiteral("Sélectionner la facture associée à ce chèque"));
        l.aide->setFixedWidth(26);
        RelierGarde(l.aide, &QToolButton::clicked, this, [this, n] { BtnFactureClick(n); });
        // A bank chosen puts the slip in edit, as typing does.
        connect(l.banque, qOverload<int>(&QComboBox::activated), this, [this] {
            if (!EnEdition(md_->TblBordereau))
                DataAware::Guarded([this] { md_->TblBordereau->Edit(); });
        });
        c->addWidget(l.banque, y, x + 1);
        c->addWidget(l.emetteur, y, x + 2);
        c->addWidget(l.montant, y, x + 3);
        c->addWidget(l.facture, y, x + 4);
        c->addWidget(l.aide, y, x + 5);
    }
    c->setColumnStretch(13, 1);
    DbMntRemise = bdValeur(this, "DbMntRemise", ds, "MNT_REMISE", 110);
    DbMntRemise->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BtnImprimer = Bouton(this, "BtnImprimer", QStringLiteral("Imprimer")).taille(110, 34).gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34).accent();
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmBordereauDet::BtnImprimerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmBordereauDet::BtnFermerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmBordereauDet::BtnAnnulerClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmBordereauDet::BtnEnregistrerClick);

    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(bdLibelle(this, QStringLiteral("LblMntRemise"), QStringLiteral("Total Remise")));
    total->addWidget(DbMntRemise);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnFermer);
    bas->addWidget(BtnImprimer);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 12, 16, 12);
    colonne->addWidget(entete);
    colonne->addWidget(cheques);
    colonne->addLayout(total);
    colonne->addStretch();
    colonne->addLayout(bas);

    std::vector<QWidget*> ordre = {CbPoste, DtpDateRemise, RgImpRibIban->Item(0), RgImpRibIban->Item(1)};
    for (const Ligne& l : Lignes)
        for (QWidget* w : {static_cast<QWidget*>(l.banque), static_cast<QWidget*>(l.emetteur),
                           static_cast<QWidget*>(l.montant), static_cast<QWidget*>(l.facture),
                           static_cast<QWidget*>(l.aide)})
            ordre.push_back(w);
    for (QWidget* w : {BtnEnregistrer, BtnAnnuler, BtnImprimer, BtnFermer})
        ordre.push_back(w);
    for (size_t i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    // The count and the total follow every amount and bank typed.
    connect(ds, &TDataSource::dataChanged, this, [this](TField*) {
        for (QLabel* l : {DbNbrCheque, DbMntRemise})
            if (FieldBinder* b = FieldBinder::Of(l))
                b->Refresh();
    });
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
}

TFrmBordereauDet::~TFrmBordereauDet() {
    disconnect(md_->Ds, nullptr, this, nullptr);
    md_->MontrerControle = nullptr;
}

void TFrmBordereauDet::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    DataAware::Guarded([this] {
        for (TSQuery* q : {md_->QrBanque, md_->QrListeBanque}) {
            q->Close();
            q->Open();
        }
    });
    CbPoste->RefreshList();
    for (const Ligne& l : Lignes)
        l.banque->RefreshList();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    if (creation_)
        DtpDateRemise->setFocus();
    else
        Lignes[0].banque->setFocus();
}

void TFrmBordereauDet::MontrerControle(const QString& nom) {
    DonnerFocus(findChild<QWidget*>(nom));
}

bool TFrmBordereauDet::Enregistrer() {
    if (!EnEdition(md_->TblBordereau))
        return true;
    try {
        md_->Enregistrer();
    } catch (const EAbort&) {
        return false;
    }
    Refreshe(*md_->TblBordereau, {QStringLiteral("ID")});
    return true;
}

void TFrmBordereauDet::BtnEnregistrerClick() {
    Enregistrer();
}

void TFrmBordereauDet::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    fermetureDecidee_ = true;
    reject();
}

bool TFrmBordereauDet::quitterAvecModifications() {
    TDataSet& ds = *md_->TblBordereau;
    if (!EnEdition(&ds))
        return true;
    ds.UpdateRecord(); // the text still in the box with the focus
    if (!ds.Modified())
        return true;
    if (MessageDlgInfoAsk(QStringLiteral("Attention, des modifications sont en cours"),
                          QStringLiteral("Voulez-vous les enregistrer avant de quitter ?")))
        return Enregistrer();
    return true;
}

void TFrmBordereauDet::BtnFermerClick() {
    if (!quitterAvecModifications())
        return;
    fermetureDecidee_ = true;
    reject();
}

void TFrmBordereauDet::closeEvent(QCloseEvent* e) {
    // The title bar's close asks as "Fermer" does.
    if (!fermetureDecidee_ && !quitterAvecModifications()) {
        e->ignore();
        return;
    }
    fermetureDecidee_ = true;
    TForm::closeEvent(e);
}

void TFrmBordereauDet::BtnImprimerClick() {
    if (!Enregistrer())
        return;
    md_->CopierBordereau();
    PrevisualiserBordereau(this, *md_->CdsBordereau, ParamImp && ParamImp->ImpNoirEtBlanc());
}

void TFrmBordereauDet::BtnFactureClick(int n) {
    const auto facture = SelectFactureBordereau(this);
    if (!facture)
        return;
    TDataSet& ds = *md_->TblBordereau;
    if (!EnEdition(&ds))
        ds.Edit();
    const QString num = QString::number(n);
    ds.FieldByName(QStringLiteral("FACTURE_") + num).SetAsString(facture->DfNum);
    ds.FieldByName(QStringLiteral("EMETTEUR_") + num).SetAsString(facture->CliRaisoc);
    ds.FieldByName(QStringLiteral("MNT_") + num).SetAsFloat(facture->MntRegle);
}

void TFrmBordereauDet::done(int r) {
    // Whatever is not saved goes with the window.
    TDataSet& ds = *md_->TblBordereau;
    if (EnEdition(&ds))
        ds.Cancel();
    if (ds.UpdatesPending())
        ds.CancelUpdates();
    TForm::done(r);
}
