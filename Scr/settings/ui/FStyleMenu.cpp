#include "settings/ui/FStyleMenu.h"

#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DbTypes.h"
#include "settings/core/MenuStyle.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// In the order of their index.
const char* const kStyles[] = {
    "Brevalis",
    "Aqua Blue",
    "Artic",
    "Chocolate",
    "MacOS",
    "SilverFox",
    "SoftSand",
    "TerminalGreen",
    "Windows 7",
    "Windows Classic",
    "Office 2003 Blue",
    "Office 2003 Olive",
    "Office 2003 Silver",
    "Office 2007 Luna",
    "Office 2007 Obsidian",
    "Office 2007 Silver",
    "Office 2010 Black",
    "Office 2010 Blue",
    "Office 2010 Silver",
    "Office XP",
    "Terminal",
    "Vista",
};

} // namespace

TFrmStyleMenu::TFrmStyleMenu(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmStyleMenu"));
    setWindowTitle(QStringLiteral("Style du menu"));

    ListeStyle = new QListWidget(this);
    ListeStyle->setObjectName(QStringLiteral("ListeStyle"));
    for (const char* s : kStyles)
        ListeStyle->addItem(QString::fromUtf8(s));
    ListeStyle->setToolTip(QStringLiteral("Sélectionner le style du menu"));
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Appliquer et enregistrer le style sélectionné"))
                     .minimum(100, 28);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Fermer sans changer le style"))
                     .minimum(100, 28);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnValider);
    boutons->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(ListeStyle);
    layout->addLayout(boutons);
    // Every style in view, without a scroll bar.
    ListeStyle->setMinimumHeight(ListeStyle->sizeHintForRow(0) * ListeStyle->count() +
                                 2 * ListeStyle->frameWidth() + 4);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    setTabOrder(ListeStyle, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    connect(BtnValider, &QPushButton::clicked, this, &TFrmStyleMenu::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    AfficherHint(*this, ParamGene->AppBulleAide());
}

void TFrmStyleMenu::showEvent(QShowEvent* e) {
    FormShow();
    TForm::showEvent(e);
}

void TFrmStyleMenu::FormShow() {
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    // An index outside the list selects nothing.
    const int index = ParamGene->MenuStyle();
    ListeStyle->clearSelection();
    ListeStyle->setCurrentRow(index >= 0 && index < ListeStyle->count() ? index : -1);
    if (QListWidgetItem* item = ListeStyle->currentItem())
        ListeStyle->scrollToItem(item);
    ListeStyle->setFocus();
}

void TFrmStyleMenu::BtnValiderClick() {
    const QList<QListWidgetItem*> choix = ListeStyle->selectedItems();
    const int index = choix.isEmpty() ? -1 : ListeStyle->row(choix.first());
    // Shown at once; an index outside the styles leaves the menu as it is.
    if (AppContext.applyMenuStyle)
        AppContext.applyMenuStyle(index);
    ParamGene->SetMenuStyle(index);
    try {
        EnregistrerMenuStyle(index);
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message().toHtmlEscaped());
        return; // rolled back; the window stays open
    }
    accept();
}
