#include "contributions/ui/FParamIK.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/MTableAnnuelle.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmParamIK> FrmParamIK;

namespace {
TDBAdvEdit* editIK(QWidget* parent, const char* nom, TSDataSource* ds, const char* colonne, int decimales) {
    auto* e = new TDBAdvEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setEditType(TAdvEditType::etFloat);
    e->NbEntiers = 7;
    e->NbDecimales = decimales;
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->SetDataField(ds, QString::fromLatin1(colonne));
    return e;
}
} // namespace

TFrmParamIK::TFrmParamIK(TDataSet& qrParamIK, const BaremeIK& bareme, QWidget* parent)
    : TForm(parent), qr_(qrParamIK), bareme_(bareme) {
    setObjectName(QStringLiteral("FrmParamIK"));
    setWindowTitle(QStringLiteral("Paramétrage des indemnités kilométriques"));
    setFixedSize(520, 230);
    EchapAppelle([this] { BtnFermerClick(); }, Modificateurs::Aucun);
    ds_ = new TSDataSource(this);
    ds_->setObjectName(QStringLiteral("DsParamIK"));
    ds_->SetDataSet(&qr_);

    EdIndDe = editIK(this, "EdIndDe", ds_, "IND_DE", 2);
    EdIndA = editIK(this, "EdIndA", ds_, "IND_A", 2);
    EdMontantKm = editIK(this, "EdMontantKm", ds_, "MONTANT_KM", 3);
    LblUnite = new QLabel(this);
    LblUnite->setObjectName(QStringLiteral("LblUnite"));
    CbxIndForf = new QCheckBox(QStringLiteral("Barème forfaitaire"), this);
    CbxIndForf->setObjectName(QStringLiteral("CbxIndForf"));
    FieldBinder::Bind(CbxIndForf, ds_, QStringLiteral("IND_FORF"));
    // It shows the kind of the scale, which the settings decide.
    CbxIndForf->setEnabled(false);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("A partir de"), this), 0, 0);
    g->addWidget(EdIndDe, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("km(s)*"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Jusqu'à"), this), 0, 3);
    g->addWidget(EdIndA, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("km(s)*"), this), 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Tarif *"), this), 1, 0);
    g->addWidget(EdMontantKm, 1, 1);
    g->addWidget(LblUnite, 1, 2);
    g->addWidget(CbxIndForf, 1, 3, 1, 3);
    g->setColumnStretch(6, 1);

    BtnNouveauTarif = Bouton(this, "BtnNouveauTarif", QStringLiteral("Nouveau Tarif")).minimum(100);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).minimum(100);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).minimum(100);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnNouveauTarif);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    bas->addWidget(BtnEnregistrer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addStretch();
    auto* obligatoires = new QLabel(QStringLiteral("* Champs obligatoires"), this);
    layout->addWidget(obligatoires);
    layout->addLayout(bas);

    connect(BtnEnregistrer, &QPushButton::clicked, this, [this] {
        if (BtnEnregistrerClick())
            accept();
    });
    connect(BtnNouveauTarif, &QPushButton::clicked, this, &TFrmParamIK::BtnNouveauTarifClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmParamIK::BtnFermerClick);
    setTabOrder(EdIndDe, EdIndA);
    setTabOrder(EdIndA, EdMontantKm);
    setTabOrder(EdMontantKm, BtnNouveauTarif);
    setTabOrder(BtnNouveauTarif, BtnFermer);
    setTabOrder(BtnFermer, BtnEnregistrer);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmParamIK::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnNouveauTarif, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    // The tariff's unit follows the settings' billing method: a price per kilometre, or a lump
    // sum per band.
    LblUnite->setText(ParamGene && ParamGene->MethodeParamIk() == 1 ? QStringLiteral("€/Km")
                                                                    : QStringLiteral("€"));
    etatBornes();
    (EdIndDe->isEnabled() ? EdIndDe : EdMontantKm)->setFocus();
}

void TFrmParamIK::etatBornes() {
    // An existing band keeps its bounds; only its tariff changes.
    const bool nouvelle = qr_.State() == TDataSetState::dsInsert;
    EdIndDe->setEnabled(nouvelle);
    EdIndA->setEnabled(nouvelle);
}

bool TFrmParamIK::BtnEnregistrerClick() {
    bool ok = false;
    DataAware::Guarded([&] { ok = enregistrer(); });
    return ok;
}

bool TFrmParamIK::enregistrer() {
    for (TDBAdvEdit* e : {EdIndDe, EdIndA, EdMontantKm})
        if (FieldBinder* b = e->Binder(); b && b->Modified())
            b->UpdateRecord();
    if (ErreurChampNumNonRenseigne(qr_.FieldByName(QStringLiteral("IND_A")))) {
        setResult(0);
        EdIndA->setFocus();
        return false;
    }
    const double de = Nombre(qr_, "IND_DE");
    const double a = Nombre(qr_, "IND_A");
    if (a <= de) {
        MessageDlgErreur(QStringLiteral(
            "Le nombre de kilomètres (DE) ne peut être supérieur ou égal au nombre de kilomètres (A)"));
        EdIndDe->setFocus();
        return false;
    }
    const bool forfait = ChampVrai(qr_, "IND_FORF");
    const double montant = Nombre(qr_, "MONTANT_KM");
    if (qr_.State() == TDataSetState::dsInsert) {
        // Bounds are included: a band may not start where another ends.
        for (const IntervalleIK& t : bareme_)
            if (de <= t.a && a >= t.de) {
                EdIndDe->setFocus();
                MessageDlgErreur(
                    QStringLiteral("Le chevauchement est interdit, veuillez vérifier votre saisie."));
                return false;
            }
        bareme_.push_back({int(bareme_.size()) + 1, de, a, forfait, montant});
        qr_.Post();
    } else if (qr_.State() == TDataSetState::dsEdit) {
        for (IntervalleIK& t : bareme_)
            if (t.de == de && t.a == a) {
                t.montantKm = montant;
                break;
            }
        qr_.Post();
    }
    return true;
}

void TFrmParamIK::BtnNouveauTarifClick() {
    if (!BtnEnregistrerClick())
        return;
    DataAware::Guarded([this] { qr_.Insert(); });
    etatBornes();
    EdIndDe->setFocus();
}

void TFrmParamIK::BtnFermerClick() {
    if (EnEdition(&qr_)) {
        if (MessageDlgInfoAsk(
                QStringLiteral("Voulez-vous enregistrer votre saisie avant de fermer la fenêtre ?"), {})) {
            if (!BtnEnregistrerClick())
                return;
        } else {
            qr_.Cancel();
        }
    }
    // The band query stays as it is, with the settings' pending bands: only the cursor goes back
    // to the band shown.
    const QVariantList cle{qr_.FieldByName(QStringLiteral("IND_DE")).Value(),
                           qr_.FieldByName(QStringLiteral("IND_A")).Value()};
    if (!qr_.IsEmpty())
        DataAware::Guarded([&] { qr_.Locate(QStringLiteral("IND_DE;IND_A"), QVariant(cle)); });
    reject();
}

void TFrmParamIK::done(int r) {
    // However the window goes, no row stays half-typed in the settings' query.
    if (EnEdition(&qr_))
        qr_.Cancel();
    TForm::done(r);
}
