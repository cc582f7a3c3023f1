#include "personalservices/ui/FModInterSP.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "personalservices/core/MDetailFactureSP.h"
#include "settings/objects/TParamGeneraux.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrmModInterSP::TFrmModInterSP(TMdDetailFactureSP& md, QWidget* parent) : TFrmModInterSP(md, false, parent) {}

TFrmModInterSP_M::TFrmModInterSP_M(TMdDetailFactureSP& md, QWidget* parent)
    : TFrmModInterSP(md, true, parent) {
    setObjectName(QStringLiteral("FrmModInterSP_M"));
}

TFrmModInterSP::TFrmModInterSP(TMdDetailFactureSP& md, bool mensuel, QWidget* parent)
    : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmModInterSP"));
    setWindowTitle(QStringLiteral("Modifier la prestation"));
    setFixedSize(657, 215);
    setStyleSheet(QStringLiteral("TFrmModInterSP { background: white; }"));
    EchapFerme(Fermeture::Reject);

    EdIntervenant = new TSDBLookupComboBox(this);
    EdIntervenant->setObjectName(TMdDetailFactureSP::kEdIntervenant);
    EdIntervenant->setToolTip(QStringLiteral("Saisir le code de l'intervenant"));
    EdIntervenant->setMinimumWidth(120);
    EdIntervenant->SetListSource(md.DsIntervenant, QStringLiteral("INT_CODE"), QStringLiteral("INT_CODE"));
    EdIntervenant->SetDataField(md.DsInterventions, QStringLiteral("INT_CODE"));
    LblPrenomNom = new QLabel(this);
    LblPrenomNom->setObjectName(QStringLiteral("LblPrenomNom"));
    LblPrenomNom->setMinimumWidth(250);
    connect(EdIntervenant, &QComboBox::currentIndexChanged, this, [this] { AfficherPrenomNom(); });

    auto date = [this](const QString& nom, const char* champ) {
        auto* p = new TDBPlannerDatePicker(this);
        p->setObjectName(nom);
        p->setToolTip(QStringLiteral("Date de la prestation"));
        p->setFixedWidth(120);
        p->SetDataField(md_.DsInterventions, QString::fromLatin1(champ));
        p->OnKeyPress = [p](QChar& key) { DateKey2(key, p); };
        p->OnExit = [p] {
            if (!p->text().trimmed().isEmpty())
                ControleDate(p->text(), p);
        };
        return p;
    };
    if (mensuel)
        EdDatePrestaDebut = date(TMdDetailFactureSP::kEdDatePrestaDebut, "DATE_PRESTA_DEBUT");
    EdDatePresta = date(TMdDetailFactureSP::kEdDatePresta, "DATE_PRESTA");
    EdDuree = new TDBAdvEdit(this);
    EdDuree->setObjectName(TMdDetailFactureSP::kEdDuree);
    EdDuree->setToolTip(QStringLiteral("Durée de la prestation"));
    EdDuree->setEditType(TAdvEditType::etFloat);
    EdDuree->NbEntiers = 6;
    EdDuree->NbDecimales = 2;
    EdDuree->setAlignment(Qt::AlignRight);
    EdDuree->setFixedWidth(100);
    // a duration has no sign
    EdDuree->OnKeyPress = [](QChar& key) {
        if (key == u'-')
            key = QChar();
    };
    EdDuree->SetDataField(md.DsInterventions, QStringLiteral("INT_DUREE"));

    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(90, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie"))
                     .taille(90, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Enregistrer la saisie"))
                         .taille(90, 34);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmModInterSP::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmModInterSP::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout;
    int ligne = 0;
    g->addWidget(new QLabel(QStringLiteral("Intervenant"), this), ligne, 0);
    g->addWidget(EdIntervenant, ligne, 1);
    g->addWidget(LblPrenomNom, ligne++, 2);
    if (EdDatePrestaDebut) {
        g->addWidget(new QLabel(QStringLiteral("Date début prestation"), this), ligne, 0);
        g->addWidget(EdDatePrestaDebut, ligne++, 1);
    }
    g->addWidget(
        new QLabel(mensuel ? QStringLiteral("Date fin prestation") : QStringLiteral("Date prestation"), this),
        ligne, 0);
    g->addWidget(EdDatePresta, ligne++, 1);
    g->addWidget(new QLabel(QStringLiteral("Durée ou forfait"), this), ligne, 0);
    g->addWidget(EdDuree, ligne++, 1);
    g->setColumnStretch(2, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnFermer);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addStretch();
    layout->addLayout(bas);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmModInterSP::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBouton(BtnEnregistrer, CouleursBouton::kAccent);
    Garde([this] {
        md_.QrIntervenant->Close();
        md_.QrIntervenant->Open();
        EdIntervenant->RefreshList();
    })();
    AfficherPrenomNom();
    EdIntervenant->setFocus();
}

void TFrmModInterSP::AfficherPrenomNom() {
    TDataSet& q = *md_.QrIntervenant;
    const QVariant code = EdIntervenant->KeyValue();
    QString texte;
    if (q.Active() && code.isValid() && q.Locate(QStringLiteral("INT_CODE"), code))
        texte = q.FieldByName(QStringLiteral("PRENOM_NOM")).AsString();
    LblPrenomNom->setText(texte);
}

void TFrmModInterSP::BtnEnregistrerClick() {
    md_.Enregistrer();
    accept();
}

void TFrmModInterSP::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    md_.Annuler();
    reject();
}
