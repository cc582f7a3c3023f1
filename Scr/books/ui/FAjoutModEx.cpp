/*
 * Builds the entry dialog for one accounting period, with each input bound to a field of the
 * module's DsExercice, so what is typed goes to the dataset and not to members of the window.
 * Saving leaves the checks and the write to md_->Enregistrer() and accepts once nothing has been
 * thrown. The other ways out reject and end in done(), which drops the entry. While the window
 * lives, the module can send it a control name through MontrerControle to have the focus put
 * there.
 */
#include "books/ui/FAjoutModEx.h"

#include "books/core/MExercice.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The PER_CALC codes in the order of the radio items: "M" is item 0 (Mensuelle), "T" is item 1
// (Trimestrielle). Reading and writing both index this list, so it must keep the order of the
// captions given to RGPer_Calc.
const QStringList kPerCalc = {QStringLiteral("M"), QStringLiteral("T")};
}

TFrmAjoutModEx::TFrmAjoutModEx(TMdExercice* md, QWidget* parent) : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmAjoutModEx"));
    setWindowTitle(QStringLiteral("Période"));
    setFixedSize(440, 300);
    // Escape takes the cancel button's path, so the confirmation applies to it as well.
    EchapAppelle([this] { BtnAnnulerClick(); });
    TSDataSource* ds = md_->DsExercice;

    const auto libelle = [this](const char* nom, const QString& texte, int y) {
        auto* l = new QLabel(texte, this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setGeometry(24, y, 130, 24);
        return l;
    };
    LblNumero = libelle("LblNumero", QStringLiteral("Période N°"), 20);
    DBTxtID = new QLabel(this);
    DBTxtID->setObjectName(QStringLiteral("DBTxtID"));
    DBTxtID->setGeometry(160, 20, 130, 24);
    DBTxtID->setStyleSheet(QStringLiteral("font-weight: bold;"));
    FieldBinder::Bind(DBTxtID, ds, QStringLiteral("ID"));

    LblDateDeb = libelle("LblDateDeb", QStringLiteral("Date début"), 56);
    EdDateDeb = new TDBPlannerDatePicker(this);
    EdDateDeb->setObjectName(QStringLiteral("EdDateDeb"));
    EdDateDeb->setGeometry(160, 56, 130, 24);
    EdDateDeb->SetDataField(ds, QStringLiteral("DT_DEB_EX"));
    LblDateFin = libelle("LblDateFin", QStringLiteral("Date de fin"), 90);
    EdDateFin = new TDBPlannerDatePicker(this);
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    EdDateFin->setGeometry(160, 90, 130, 24);
    EdDateFin->SetDataField(ds, QStringLiteral("DT_FIN_EX"));
    for (TDBPlannerDatePicker* p : {EdDateDeb, EdDateFin}) {
        p->OnKeyPress = [p](QChar& key) { DateKey(key, p); };
        p->OnExit = [p] {
            // A blank date is not checked on leaving, so the user can pass through an unfilled
            // field; the save has to deal with it.
            if (!p->text().trimmed().isEmpty())
                ControleDate(p->text(), p);
        };
    }

    CbxExeDefault = new QCheckBox(QStringLiteral("Exercice par défaut"), this);
    CbxExeDefault->setObjectName(QStringLiteral("CbxExeDefault"));
    CbxExeDefault->setGeometry(160, 124, 200, 24);
    FieldBinder::Bind(CbxExeDefault, ds, QStringLiteral("EX_DEFAULT"));

    RGPer_Calc = new TRadioGroup(QStringLiteral("RGPer_Calc"),
                                 QStringLiteral("Sélectionner la période de calcul des cotisations"),
                                 {QStringLiteral("Mensuelle"), QStringLiteral("Trimestrielle")}, this, 2);
    RGPer_Calc->setGeometry(24, 158, 392, 64);
    // The binder's callbacks hold a QPointer, which turns null when the group is destroyed, so a
    // late call does nothing instead of touching a dead widget.
    QPointer<TRadioGroup> rg(RGPer_Calc);
    FieldBinder* perCalc = FieldBinder::BindCustom(
        RGPer_Calc, ds, QStringLiteral("PER_CALC"),
        [rg](FieldBinder&, TField* f) {
            // "T" gives item 1; a code outside the list, like a missing field, gives -1, which
            // leaves no item selected.
            if (rg)
                rg->SetItemIndex(f ? int(kPerCalc.indexOf(f->AsString())) : -1);
        },
        nullptr,
        [rg](FieldBinder&, bool lectureSeule) {
            if (rg)
                rg->setEnabled(!lectureSeule);
        });
    connect(RGPer_Calc, &TRadioGroup::Click, perCalc, [perCalc](int index) {
        // Refreshing() keeps a display refresh from writing the value straight back, and the
        // bounds test discards -1. Clicking the second item writes "T".
        if (!perCalc->Refreshing() && index >= 0 && index < kPerCalc.size())
            perCalc->WriteValue(kPerCalc[index]);
    });

    const auto bouton = [this](const char* nom, const QString& texte, int x) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        // Push buttons in a QDialog are auto-default by nature; without this, Enter in a field
        // could press one of them.
        b->setAutoDefault(false);
        b->setGeometry(x, 246, 120, 34);
        return b;
    };
    BtnFermer = bouton("BtnFermer", QStringLiteral("Fermer"), 24);
    BtnAnnuler = bouton("BtnAnnuler", QStringLiteral("Annuler"), 160);
    BtnEnregistrer = bouton("BtnEnregistrer", QStringLiteral("Enregistrer"), 296);
    // Fermer rejects without a question, while Annuler may ask first; both drop the entry through
    // done().
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModEx::BtnAnnulerClick);
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModEx::BtnEnregistrerClick);

    setTabOrder(EdDateDeb, EdDateFin);
    setTabOrder(EdDateFin, CbxExeDefault);
    setTabOrder(CbxExeDefault, RGPer_Calc->Item(0));
    setTabOrder(RGPer_Calc->Item(0), RGPer_Calc->Item(1));
    setTabOrder(RGPer_Calc->Item(1), BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);

    // The lambda captures this, so the module must not keep it beyond the window: the destructor
    // clears it.
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

TFrmAjoutModEx::~TFrmAjoutModEx() {
    if (md_)
        md_->MontrerControle = nullptr;
}

void TFrmAjoutModEx::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    EdDateDeb->setFocus();
}

void TFrmAjoutModEx::MontrerControle(const QString& nom) {
    // A radio group is reached through its buttons: the selected one takes the focus, or the first
    // when nothing is selected (index -1). Other names are looked up among the object names set in
    // the constructor, which must therefore match those the module sends.
    if (nom == kRGPer_Calc) {
        const int i = RGPer_Calc->ItemIndex();
        DonnerFocus(RGPer_Calc->Item(i >= 0 ? i : 0));
        return;
    }
    DonnerFocus(findChild<QWidget*>(nom));
}

void TFrmAjoutModEx::BtnEnregistrerClick() {
    AppContext.principale.WMajTdB = true;
    try {
        md_->Enregistrer();
        // The refresh stays inside the try: if it fails, the error is shown and the dialog stays
        // open, just as for a failed save.
        Refreshe(*md_->QrExercice, {QStringLiteral("ID")});
    } catch (const EAbort&) {
        // An EAbort ends the attempt without a message; the dialog stays open with the entry
        // untouched.
        return;
    } catch (const EDatabaseError& e) {
        // Escaped so that characters such as < or & in the error text are shown literally and not
        // read as markup.
        MessageDlgErreur(e.message().toHtmlEscaped());
        return;
    } catch (const std::exception& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()).toHtmlEscaped());
        return;
    }
    // Reached once the save and the refresh have both succeeded; done() then receives Accepted and
    // leaves the data alone.
    accept();
}

void TFrmAjoutModEx::BtnAnnulerClick() {
    // The question depends on the ConfAnnulation setting; without it, or without ParamGene, the
    // dialog closes at once. Answering no returns to the entry as it was.
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    reject();
}

// accept() and reject() both end here, and QDialog turns its close button into a reject(), so the
// clean-up needs no copy in each handler.
void TFrmAjoutModEx::done(int r) {
    // Whatever closes the dialog without a save drops what was typed.
    if (r != QDialog::Accepted && md_)
        md_->AnnulerSaisie();
    TForm::done(r);
}
