#include "companion/ui/facturesp/FModInterSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "companion/ui/StyleCompagnon.h"
#include "personalservices/core/MDetailFactureSP.h"
#include "platform/data/Dataset.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace sap {

TFrmModInterSP::TFrmModInterSP(TMdDetailFactureSP& md, QWidget* parent) : TFrmModInterSP(md, false, parent) {}

TFrmModInterSP_M::TFrmModInterSP_M(TMdDetailFactureSP& md, QWidget* parent)
    : TFrmModInterSP(md, true, parent) {
    setObjectName(QStringLiteral("FrmModInterSP_M"));
}

TFrmModInterSP::TFrmModInterSP(TMdDetailFactureSP& md, bool mensuel, QWidget* parent)
    : TFrmAjoutDataRef(parent), md_(md) {
    setObjectName(QStringLiteral("FrmModInterSP"));
    Titre(QStringLiteral("Modifier l'intervention"));

    EdIntervenant = new TSDBLookupComboBox(Contenu());
    EdIntervenant->setObjectName(TMdDetailFactureSP::kEdIntervenant);
    EdIntervenant->setEditable(true);
    EdIntervenant->lineEdit()->setMaxLength(7);
    EdIntervenant->setFixedWidth(120);
    EdIntervenant->SetListSource(md.DsIntervenant, QStringLiteral("INT_CODE"), QStringLiteral("INT_CODE"));
    EdIntervenant->SetDataField(md.DsInterventions, QStringLiteral("INT_CODE"));
    EdIntervenant->installEventFilter(this);
    EdIntervenant->lineEdit()->installEventFilter(this);
    LblPrenomNom = new QLabel(Contenu());
    LblPrenomNom->setObjectName(QStringLiteral("LblPrenomNom"));
    LblPrenomNom->setMinimumWidth(250);
    connect(EdIntervenant, &QComboBox::currentIndexChanged, this, [this] { AfficherPrenomNom(); });
    connect(EdIntervenant, &QComboBox::editTextChanged, this, [this] { AfficherPrenomNom(); });

    auto date = [this](const QString& nom, const char* champ) {
        auto* p = new TDBPlannerDatePicker(Contenu());
        p->setObjectName(nom);
        p->setFixedWidth(120);
        p->SetDataField(md_.DsInterventions, QString::fromLatin1(champ));
        p->OnKeyPress = [p](QChar& key) { DateKey2(key, p); };
        p->OnExit = [p] {
            if (!p->text().trimmed().isEmpty())
                ControleDate(p->text(), p);
        };
        return p;
    };
    // The monthly editor's first date is the period's start, its second the period's end.
    EdDatePresta = date(TMdDetailFactureSP::kEdDatePresta, mensuel ? "DATE_PRESTA_DEBUT" : "DATE_PRESTA");
    if (mensuel)
        EdDateFinPrestation = date(QStringLiteral("EdDateFinPrestation"), "DATE_PRESTA");
    EdDuree = new TDBAdvEdit(Contenu());
    EdDuree->setObjectName(TMdDetailFactureSP::kEdDuree);
    EdDuree->setEditType(TAdvEditType::etFloat);
    EdDuree->NbEntiers = 10;
    EdDuree->NbDecimales = 2;
    EdDuree->setMaxLength(13);
    EdDuree->setAlignment(Qt::AlignRight);
    EdDuree->setFixedWidth(110);
    EdDuree->SetDataField(md.DsInterventions, QStringLiteral("INT_DUREE"));

    auto* g = new QGridLayout(Contenu());
    g->setContentsMargins(20, 20, 20, 20);
    int ligne = 0;
    g->addWidget(new QLabel(QStringLiteral("Intervenant"), Contenu()), ligne, 0);
    g->addWidget(EdIntervenant, ligne, 1);
    g->addWidget(LblPrenomNom, ligne++, 2);
    g->addWidget(new QLabel(mensuel ? QStringLiteral("Début prestation") : QStringLiteral("Date prestation"),
                            Contenu()),
                 ligne, 0);
    g->addWidget(EdDatePresta, ligne++, 1);
    if (EdDateFinPrestation) {
        g->addWidget(new QLabel(QStringLiteral("Fin prestation"), Contenu()), ligne, 0);
        g->addWidget(EdDateFinPrestation, ligne++, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Durée"), Contenu()), ligne, 0);
    g->addWidget(EdDuree, ligne++, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(ligne, 1);
    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { ActAnnulerExecute(); });
    resize(700, 300);
}

void TFrmModInterSP::showEvent(QShowEvent* e) {
    TFrmAjoutDataRef::showEvent(e);
    if (!premier_)
        return;
    premier_ = false;
    Garde([this] {
        md_.QrIntervenant->Close();
        md_.QrIntervenant->Open();
        EdIntervenant->RefreshList();
        // a worker the list lacks (the automatic "IN00001") shows as typed
        const QString code = md_.TblInterventions->FieldByName(QStringLiteral("INT_CODE")).AsString();
        if (EdIntervenant->currentText() != code)
            EdIntervenant->setEditText(code);
    })();
    AfficherPrenomNom();
    EdIntervenant->setFocus();
}

bool TFrmModInterSP::eventFilter(QObject* o, QEvent* e) {
    if (EdIntervenant && (o == EdIntervenant || o == EdIntervenant->lineEdit())) {
        if (e->type() == QEvent::MouseButtonPress)
            EffacerErreurSaisie(EdIntervenant);
        else if (e->type() == QEvent::FocusOut && isVisible() && !EdIntervenant->hasFocus())
            Garde([this] { EdIntervenantExit(); })();
    }
    return TFrmAjoutDataRef::eventFilter(o, e);
}

void TFrmModInterSP::AfficherPrenomNom() {
    TDataSet& q = *md_.QrIntervenant;
    const QString code = EdIntervenant->currentText().trimmed();
    QString texte;
    if (q.Active() && !code.isEmpty() && q.Locate(QStringLiteral("INT_CODE"), code))
        texte = q.FieldByName(QStringLiteral("PRENOM_NOM")).AsString();
    LblPrenomNom->setText(texte);
}

bool TFrmModInterSP::EdIntervenantExit() {
    const QString code = EdIntervenant->currentText().trimmed();
    TDataSet& i = *md_.TblInterventions;
    if (code.isEmpty() || EdIntervenant->findText(code, Qt::MatchFixedString) >= 0) {
        EffacerErreurSaisie(EdIntervenant);
        if (EnEdition(&i) && i.FieldByName(QStringLiteral("INT_CODE")).AsString() != code)
            i.FieldByName(QStringLiteral("INT_CODE")).SetAsString(code);
        return true;
    }
    MarquerErreurSaisie(EdIntervenant, kMessageIntervenantHorsListe);
    EdIntervenant->setFocus();
    return false;
}

void TFrmModInterSP::ActSauvegarderExecute() {
    TFrmAjoutDataRef::ActSauvegarderExecute();
    TDataSet& i = *md_.TblInterventions;
    i.UpdateRecord();
    // the worker as typed, an empty box included, is what the checks see
    const QString code = EdIntervenant->currentText().trimmed();
    if (!code.isEmpty() && !EdIntervenantExit())
        throw EAbort();
    if (EnEdition(&i))
        i.FieldByName(QStringLiteral("INT_CODE")).SetAsString(code);
    md_.Enregistrer();
    accept();
}

void TFrmModInterSP::ActAnnulerExecute() {
    if (!MessageDlgInfoAsk(kQuestionAnnulerSaisie, QString()))
        return;
    md_.Annuler();
    reject();
}

} // namespace sap
