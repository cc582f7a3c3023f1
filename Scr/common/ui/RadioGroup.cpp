/*
 * Lays radio buttons out in columns and gives each one its item's index as id in the button group,
 * so that reading, setting and lookup all go through that id.
 */
#include "common/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& nom, const QString& titre, const QStringList& items, QWidget* parent,
                         int colonnes)
    : QGroupBox(titre, parent), groupe_(new QButtonGroup(this)) {
    setObjectName(nom);
    auto* grille = new QGridLayout(this);
    // Rounded up, then filled column by column: 5 items in 2 columns give 3 rows, items 0 to 2 on
    // the left, 3 and 4 on the right. colonnes must be at least 1.
    const int lignes = (int(items.size()) + colonnes - 1) / colonnes;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(QStringLiteral("%1_%2").arg(nom).arg(i));
        groupe_->addButton(b, i);
        grille->addWidget(b, i % lignes, i / lignes);
    }
    connect(groupe_, &QButtonGroup::idClicked, this, &TRadioGroup::Click);
}

int TRadioGroup::ItemIndex() const {
    return groupe_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    // An index outside the items, such as -1 or Count(), clears the choice.
    if (index >= 0 && index < Count()) {
        groupe_->button(index)->setChecked(true);
        return;
    }
    // No choice: an exclusive group keeps one checked, so it lets go for a moment.
    groupe_->setExclusive(false);
    for (QAbstractButton* b : groupe_->buttons())
        b->setChecked(false);
    groupe_->setExclusive(true);
}

int TRadioGroup::Count() const {
    return int(groupe_->buttons().size());
}

QString TRadioGroup::ItemText(int index) const {
    // An unknown index finds no button and gives an empty text.
    QAbstractButton* b = groupe_->button(index);
    return b ? b->text() : QString();
}

QRadioButton* TRadioGroup::Item(int index) const {
    return qobject_cast<QRadioButton*>(groupe_->button(index));
}
