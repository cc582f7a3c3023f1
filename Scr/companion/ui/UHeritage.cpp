#include "companion/ui/UHeritage.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "companion/ui/ImagesCompagnon.h"
#include "companion/ui/StyleCompagnon.h"
#include "platform/data/Dataset.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>

namespace sap {

BoutonsNavigation::Options OptionsNavigation() {
    BoutonsNavigation::Options options;
    options.noms = {QStringLiteral("BtnFirst"), QStringLiteral("BtnPrior"), QStringLiteral("BtnNext"),
                    QStringLiteral("BtnLast")};
    options.bulles = {QStringLiteral("Aller au premier enregistrement de la liste"),
                      QStringLiteral("Aller à l'enregistrement précédent de la liste"),
                      QStringLiteral("Aller à l'enregistrement suivant de la liste"),
                      QStringLiteral("Aller au dernier enregistrement de la liste")};
    options.taille = {30, 30};
    const auto noms = options.noms;
    options.forme = [noms](QPushButton* b) {
        const int i = int(std::find(noms.begin(), noms.end(), b->objectName()) - noms.begin());
        b->setText(QString());
        b->setIcon(ImageAqua(i));
    };
    return options;
}

void ActionBtnFirst(TDataSet& ds) {
    ds.First();
}

void ActionBtnPrior(TDataSet& ds) {
    ds.Prior();
}

void ActionBtnNext(TDataSet& ds) {
    ds.Next();
}

void ActionBtnLast(TDataSet& ds) {
    ds.Last();
}

void ActionMajBoutons(const TDataSet* ds, QPushButton* first, QPushButton* prior, QPushButton* last,
                      QPushButton* next) {
    EtatNavigation(ds, first, prior, next, last);
}

void ActionAnnuler(TDataSet& ds) {
    if (!EnEdition(&ds))
        return;
    if (MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        Annuler({&ds});
}

void ActionBtnAnnuler(TDataSet& ds, QTabWidget* pages, QWidget* fenetre) {
    ActionAnnuler(ds);
    HideValidatorForm(fenetre);
    if (pages)
        pages->setCurrentIndex(0);
}

void ActionRetourListe(QWidget* fenetre, bool nouveau, bool modifie, TDataSet& ds,
                       QAbstractButton* enregistrer, QTabWidget* pages) {
    if ((nouveau || modifie) && EnEdition(&ds)) {
        if (MessageDlgInfoAsk(QStringLiteral("Voulez-vous enregistrer votre saisie ?"), QString())) {
            if (enregistrer)
                enregistrer->click();
            // A save that did not end the editing (refused) keeps the detail page.
            if (EnEdition(&ds))
                return;
        } else {
            Annuler({&ds});
            HideValidatorForm(fenetre);
        }
    }
    if (pages)
        pages->setCurrentIndex(0);
}

void HideValidatorForm(QWidget* fenetre) {
    if (!fenetre)
        return;
    for (QWidget* w : fenetre->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
            EffacerErreurSaisie(w);
}

void OnClickPlannerDatePicker(QWidget* champ) {
    EffacerErreurSaisie(champ);
}

void OnClickDBComboBox(QWidget* champ) {
    EffacerErreurSaisie(champ);
}

QDate ControleDate2(const QString& texte, TPlannerDatePicker* picker, int jour) {
    std::optional<QDate> date;
    QString affichee;
    if (jour == 0) {
        date = LireDateSaisie(texte);
        if (date)
            affichee = date->toString(QStringLiteral("dd/MM/yyyy"));
    } else if (const auto mois = LireDateSaisie(QStringLiteral("01/") + texte.trimmed());
               mois && !texte.trimmed().isEmpty() && jour > 0) {
        date = QDate(mois->year(), mois->month(), std::min(jour, mois->daysInMonth()));
        affichee = date->toString(QStringLiteral("MM/yyyy"));
    }
    if (!date) {
        const QString raison = QStringLiteral("Date saisie incorrecte");
        MarquerErreurSaisie(picker, raison);
        if (picker) {
            QToolTip::showText(picker->mapToGlobal(QPoint(0, picker->height())), raison, picker);
            picker->setFocus();
        }
        throw EAbort();
    }
    EffacerErreurSaisie(picker);
    if (picker)
        picker->setText(affichee);
    return *date;
}

} // namespace sap
