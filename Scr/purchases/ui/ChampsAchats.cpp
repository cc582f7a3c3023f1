/*
 * Helpers for windows that edit a dataset: they build a bound date picker, focus a control found
 * by its name, chain the tab stops and read the editing state or the hint setting. They keep no
 * state between calls.
 */
#include "purchases/ui/ChampsAchats.h"

#include "common/core/QrSigma.h"

#include "common/ui/DateSaisie.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/Dataset.h"
#include "settings/objects/TParamGeneraux.h"

#include <QRadioButton>

TDBPlannerDatePicker* ChampsAchats::ChampDate(QWidget* parent, const char* nom, TDataSource* ds,
                                              const char* colonne) {
    auto* d = new TDBPlannerDatePicker(parent);
    d->setObjectName(QString::fromLatin1(nom));
    d->SetDataField(ds, QString::fromLatin1(colonne));
    d->setFixedWidth(120);
    d->OnKeyPress = [d](QChar& key) { DateKey(key, d); };
    d->OnExit = [d] {
        // An empty text skips the check, so the field can be left blank.
        if (!d->text().isEmpty())
            ControleDate(d->text(), d);
    };
    return d;
}

void ChampsAchats::Montrer(QWidget* fenetre, const QString& nom) {
    QWidget* w = fenetre ? fenetre->findChild<QWidget*>(nom) : nullptr;
    // A group with nothing chosen has index -1, which max raises to 0, the first button.
    if (auto* groupe = qobject_cast<TRadioGroup*>(w))
        w = groupe->Item(std::max(groupe->ItemIndex(), 0));
    if (w)
        DonnerFocus(w);
}

bool ChampsAchats::EnSaisie(const TDataSet& ds) {
    return ds.Active() && (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert);
}

void ChampsAchats::Tabulation(std::initializer_list<QWidget*> ordre) {
    QWidget* avant = nullptr;
    for (QWidget* w : ordre) {
        // The first control has no predecessor: A, B, C gives the links A-B and B-C.
        if (avant)
            QWidget::setTabOrder(avant, w);
        avant = w;
    }
}

bool ChampsAchats::Bulles() {
    // Without ParamGene the answer is false.
    return ParamGene && ParamGene->AppBulleAide();
}
