/*
 * Shows a modal window that asks for a client's new code and has the client module check and store
 * it. ModifierCodeClient builds the window on the stack, runs it, and hands back the typed code
 * only if it was accepted. Enter and the Valider button both lead to BtnValiderClick, which gives
 * the old and new codes to the module; a refusal shows the messages and leaves the window open for
 * another try.
 */
#include "clients/ui/FModCodeCli.h"

#include "clients/core/MClient.h"
#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FAideBase.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/ui/DataAware.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Ceiling on the typed length, whatever limit the caller passes; it has to follow the width of the
// column.
constexpr int kLongueurCode = 7; // CLIENT.CLI_CODE
}

TFrmModCodeCli::TFrmModCodeCli(TMdClient& md, const QString& ancienCode, int longueurMax, QWidget* parent)
    : TForm(parent), md_(&md), ancien_(ancienCode) {
    setObjectName(QStringLiteral("FrmModCodeCli"));
    setWindowTitle(QStringLiteral("Modification du code client"));
    setFixedSize(400, 190);
    EntreeValide([this] { BtnValiderClick(); });
    EchapFerme(Fermeture::Reject);

    LblTitre = new THTMLabel(this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setHTMLText(QStringLiteral("Saisir le nouveau <B> code client</B>"));
    auto* ancien = new QLabel(QStringLiteral("Code actuel"), this);
    LblAncienCode = new QLabel(ancienCode, this);
    LblAncienCode->setObjectName(QStringLiteral("LblAncienCode"));
    auto* nouveau = new QLabel(QStringLiteral("Nouveau code"), this);
    EdNouveauCode = new TAdvEdit(this);
    EdNouveauCode->setObjectName(QStringLiteral("EdNouveauCode"));
    const int longueur = LongueurSaisie(longueurMax);
    // The limit can only shorten the entry: a computed length of 5 gives 5, 12 is cut to 7, and 0
    // or less falls back to 7.
    EdNouveauCode->setMaxLength(longueur > 0 ? std::min(longueur, kLongueurCode) : kLongueurCode);
    EdNouveauCode->setToolTip(QStringLiteral("Saisir le nouveau code du client"));
    nouveau->setBuddy(EdNouveauCode);

    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Enregistrer le nouveau code client"))
                     .taille(110, 34)
                     .gris();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Fermer sans modifier le code"))
                     .taille(110, 34)
                     .gris();
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmModCodeCli::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* grille = new QGridLayout;
    grille->addWidget(ancien, 0, 0);
    grille->addWidget(LblAncienCode, 0, 1);
    grille->addWidget(nouveau, 1, 0);
    grille->addWidget(EdNouveauCode, 1, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(LblTitre);
    layout->addLayout(grille);
    layout->addStretch();
    layout->addLayout(bas);
    setTabOrder(EdNouveauCode, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

// Trimmed here so that the code sent for checking and the code returned to the caller are the same
// text. A field holding only spaces gives an empty string.
QString TFrmModCodeCli::NouveauCode() const {
    return EdNouveauCode->text().trimmed();
}

void TFrmModCodeCli::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    EdNouveauCode->setFocus();
}

void TFrmModCodeCli::BtnValiderClick() {
    // The window judges nothing itself: an empty or unchanged code goes to the module like any
    // other. The result tests true when the change is refused.
    const Controle echec = md_->ValiderNouveauCodeClient(ancien_, NouveauCode());
    if (echec) {
        for (const QString& message : echec->messages)
            MessageDlgErreur(message);
        EdNouveauCode->setFocus();
        return;
    }
    accept();
}

std::optional<QString> ModifierCodeClient(TMdClient& md, const QString& ancienCode, int longueurMax) {
    TFrmModCodeCli fenetre(md, ancienCode, longueurMax);
    if (fenetre.exec() != QDialog::Accepted)
        return std::nullopt;
    // The window is a local object that exec() only hides, so its field can still be read here.
    return fenetre.NouveauCode();
}
