#include "common/ui/FSelection.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/data/DbTypes.h"
#include "settings/objects/TParamGeneraux.h"

#include <QKeyEvent>
#include <QPushButton>

QDate DateDebutPremierExercice() {
    // the central module's query of year 1 when the module exists, else a query of our own
    std::unique_ptr<TSQuery> own;
    TSQuery* q = nullptr;
    if (MdBaseFactDev) {
        q = &MdBaseFactDev->Requete(QStringLiteral("QrEXInitCA"));
    } else {
        own = std::make_unique<TSQuery>();
        own->SetSQL(QStringLiteral("SELECT DT_DEB_EX FROM EXERCICES WHERE ID = 1"));
        q = own.get();
    }
    q->Close();
    q->Open();
    const QDate d = q->IsEmpty() ? QDate() : q->FieldByName(QStringLiteral("DT_DEB_EX")).Value().toDate();
    q->Close();
    return d;
}

TFrmSelection::TFrmSelection(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmSelection"));
    setWindowTitle(QStringLiteral("Sélection"));
    setFixedSize(420, 190);
    EntreeValide([this] { Valider(); });
    EchapAppelle([this] { BtnNonClick(); });

    HTMLabel1 = new THTMLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setGeometry(16, 12, 388, 40);
    HTMLabel1->setHTMLText(
        QStringLiteral("Sélection de la période de visualisation <B>des cotisations sociales et impôts</B>"));
    HTMLabel2 = new THTMLabel(this);
    HTMLabel2->setObjectName(QStringLiteral("HTMLabel2"));
    HTMLabel2->setGeometry(40, 68, 120, 20);
    HTMLabel2->setHTMLText(QStringLiteral("Date de début"));
    HTMLabel3 = new THTMLabel(this);
    HTMLabel3->setObjectName(QStringLiteral("HTMLabel3"));
    HTMLabel3->setGeometry(40, 100, 120, 20);
    HTMLabel3->setHTMLText(QStringLiteral("Date de fin"));

    EdDateDebut = new TPlannerDatePicker(this);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateDebut->setGeometry(170, 66, 130, 24);
    EdDateFin = new TPlannerDatePicker(this);
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    EdDateFin->setGeometry(170, 98, 130, 24);
    for (TPlannerDatePicker* p : {EdDateDebut, EdDateFin})
        p->OnKeyPress = [p](QChar& key) { DateKey2(key, p); };
    EdDateDebut->OnExit = [this] { EdDateDebutExit(); };
    EdDateFin->OnExit = [this] { EdDateFinExit(); };

    BtnOui = new QPushButton(QStringLiteral("Valider"), this);
    BtnOui->setObjectName(QStringLiteral("BtnOui"));
    BtnOui->setGeometry(210, 142, 90, 34);
    BtnNon = new QPushButton(QStringLiteral("Annuler"), this);
    BtnNon->setObjectName(QStringLiteral("BtnNon"));
    BtnNon->setGeometry(310, 142, 90, 34);
    for (QPushButton* b : {BtnOui, BtnNon}) {
        b->setAutoDefault(false);
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    }
    connect(BtnOui, &QPushButton::clicked, this, &TFrmSelection::Valider);
    connect(BtnNon, &QPushButton::clicked, this, [this] { BtnNonClick(); });
    FormCreate();
}

void TFrmSelection::FormCreate() {
    const bool bulles = ParamGene->AppBulleAide();
    auto hint = [bulles](QWidget* w, const char* text) {
        w->setToolTip(bulles ? QString::fromUtf8(text) : QString());
    };
    hint(EdDateDebut, "Sélectionner la date de début de période");
    hint(EdDateFin, "Sélectionner la date de fin de période");
    hint(BtnOui, "Valider votre sélection de dates");
    hint(BtnNon, "Annuler");
}

void TFrmSelection::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmSelection::FormShow() {
    ColorerBouton(BtnOui, CouleursBouton::kGrisClair);
    ColorerBouton(BtnNon, CouleursBouton::kGrisClair);
    EdDateDebut->setDate(WDtDebEx);
    EdDateFin->setDate(WDtFinEx);
}

void TFrmSelection::EdDateDebutExit() {
    if (!EdDateDebut->text().trimmed().isEmpty())
        ControleDate(EdDateDebut->text(), EdDateDebut);
}

void TFrmSelection::EdDateFinExit() {
    if (EdDateFin->text().trimmed().isEmpty())
        return;
    // an end date that does not read as a date is refused like any wrong date
    if (const auto d = LireDateSaisie(EdDateFin->text()))
        EdDateFin->setText(d->toString(QStringLiteral("dd/MM/yyyy")));
    ControleDate(EdDateFin->text(), EdDateFin);
}

namespace {
void selRefuse(const QString& message, QWidget* focus) {
    MessageDlgErreur(message);
    focus->setFocus();
    throw EAbort();
}

QDate selDateOf(TPlannerDatePicker* picker) {
    // the text may not have been completed yet when Enter is pressed in the field
    const auto d = LireDateSaisie(picker->text());
    if (!d)
        ControleDate(picker->text(), picker); // reports and aborts
    picker->setText(d->toString(QStringLiteral("dd/MM/yyyy")));
    return *d;
}
} // namespace

void TFrmSelection::BtnOuiClick() {
    setResult(0);
    if (EdDateDebut->text().trimmed().isEmpty())
        selRefuse(
            QStringLiteral("La date de début de période est obligatoire, veuillez vérifier votre saisie"),
            EdDateDebut);
    if (EdDateFin->text().trimmed().isEmpty())
        selRefuse(QStringLiteral("La date de fin de période est obligatoire, veuillez vérifier votre saisie"),
                  EdDateFin);
    const QDate debut = selDateOf(EdDateDebut);
    const QDate fin = selDateOf(EdDateFin);
    const QDate premier = DateDebutPremierExercice();
    if (premier.isValid() && debut < premier)
        selRefuse(
            QStringLiteral("La date de début ne peut être antérieure à la date de début du permier exercice, "
                           "veuillez vérifier votre saisie"),
            EdDateDebut);
    if (fin < debut)
        selRefuse(QStringLiteral(
                      "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie"),
                  EdDateDebut);
    setResult(QDialog::Accepted);
}

void TFrmSelection::BtnNonClick() {
    reject();
}

void TFrmSelection::Valider() {
    try {
        BtnOuiClick();
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        // the program's general error handler: report and keep the dialog open
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return;
    }
    if (result() == QDialog::Accepted)
        done(QDialog::Accepted);
}
