#include "catalogue/ui/FModeCodeArt.h"

#include "catalogue/core/CodeArticle.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/objects/TParamGeneraux.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TFrmModeCodeArt::TFrmModeCodeArt(const QString& codeActuel, QWidget* parent)
    : TForm(parent), code_(codeActuel) {
    setObjectName(QStringLiteral("FrmModeCodeArt"));
    setWindowTitle(QStringLiteral("Modification du code article"));
    EntreeValide([this] { BtnValiderClick(); });
    EchapFerme(Fermeture::Reject);
    auto* titre = new THTMLabel(this);
    titre->setObjectName(QStringLiteral("HTMLabel1"));
    titre->setHTMLText(QStringLiteral("Saisir le nouveau <B> code article / produit / prestation</B>"));
    LblCodeActuel = new QLabel(codeActuel, this);
    LblCodeActuel->setObjectName(QStringLiteral("LblCodeActuel"));
    LblCodeActuel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EdNouveauCode = new QLineEdit(this);
    EdNouveauCode->setObjectName(kEdNouveauCode);
    EdNouveauCode->setMaxLength(15);
    EdNouveauCode->setToolTip(QStringLiteral("Nouveau code de l'article ou de la prestation"));
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider")).taille(110, 34).accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmModeCodeArt::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code actuel"), LblCodeActuel);
    f->addRow(QStringLiteral("Nouveau code"), EdNouveauCode);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    auto* v = new QVBoxLayout(this);
    v->addWidget(titre);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(bas);
    setTabOrder(EdNouveauCode, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(460, 180);
}

void TFrmModeCodeArt::BtnValiderClick() {
    AppliquerControle(ControlerNouveauCodeArticle(EdNouveauCode->text()),
                      [this](const QString&) { EdNouveauCode->setFocus(); });
    RemplacerCodeArticle(code_, EdNouveauCode->text());
    accept();
}

bool ModifierCodeArticle(const QString& codeActuel, QWidget* parent) {
    static QPointer<TFrmModeCodeArt> fenetre;
    return CreerFicheSelect(fenetre, [&] { return new TFrmModeCodeArt(codeActuel, parent); }) ==
           QDialog::Accepted;
}
