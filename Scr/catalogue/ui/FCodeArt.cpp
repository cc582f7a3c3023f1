/*
 * Asks for the code of an article to create and gives it back only once it has been accepted.
 * SaisirCodeArticle runs the dialog modally; Enter and the "Valider" button both lead to
 * BtnValiderClick, which closes it only when ControleCode finds nothing to refuse. Any other way
 * out yields an empty string.
 */
#include "catalogue/ui/FCodeArt.h"

#include "catalogue/core/CodeArticle.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TFrmCodeArt::TFrmCodeArt(const QString& codeInitial, QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmCodeArt"));
    setWindowTitle(QStringLiteral("Saisir le code article/prestation"));
    EntreeValide([this] { BtnValiderClick(); });
    EchapFerme(Fermeture::Reject);

    auto* lblInitiale = new QLabel(QStringLiteral("Référence initiale"), this);
    lblInitiale->setObjectName(QStringLiteral("Label1"));
    LblCodeInitial = new QLabel(codeInitial, this);
    LblCodeInitial->setObjectName(QStringLiteral("LblCodeInitial"));
    QFont gras = LblCodeInitial->font();
    gras.setBold(true);
    LblCodeInitial->setFont(gras);
    auto* lblCreer = new QLabel(QStringLiteral("Référence à créer"), this);
    lblCreer->setObjectName(QStringLiteral("Label2"));
    EdCodeArt = new QLineEdit(this);
    EdCodeArt->setObjectName(QStringLiteral("EdCodeArt"));
    // Typed or pasted text is cut at 15 characters, so the code returned is never longer.
    EdCodeArt->setMaxLength(15);
    EdCodeArt->setToolTip(QStringLiteral("Référence de l'article ou de la prestation à créer"));
    lblCreer->setBuddy(EdCodeArt);

    BtnValider = new QPushButton(QStringLiteral("Valider"), this);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    // In a QDialog, push buttons are auto-default and react to Enter by themselves. Turning this
    // off on both buttons leaves Enter to the handler given to EntreeValide.
    BtnValider->setAutoDefault(false);
    BtnValider->setToolTip(QStringLiteral("Créer l'article avec cette référence"));
    BtnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    BtnAnnuler->setAutoDefault(false);
    BtnAnnuler->setToolTip(QStringLiteral("Abandonner la saisie"));

    auto* grille = new QGridLayout;
    grille->addWidget(lblInitiale, 0, 0);
    grille->addWidget(LblCodeInitial, 0, 1);
    grille->addWidget(lblCreer, 1, 0);
    grille->addWidget(EdCodeArt, 1, 1);
    grille->setColumnMinimumWidth(1, 200);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnValider);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grille);
    layout->addStretch();
    layout->addLayout(bas);
    setFixedSize(420, 150);
    setTabOrder(EdCodeArt, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);

    connect(BtnValider, &QPushButton::clicked, this, &TFrmCodeArt::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmCodeArt::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    EdCodeArt->setFocus();
}

// Returns the message of the first check that fails. The blank test comes first, so a code made
// only of spaces is refused without a look-up. An unused code such as "A/12" passes the first two
// checks and is stopped by the third.
QString TFrmCodeArt::ControleCode(const QString& code) const {
    if (code.trimmed().isEmpty())
        return QStringLiteral("Le code Article/Prestation est obligatoire, veuillez vérifier votre saisie");
    if (CodeArticleExiste(code))
        return QStringLiteral(
            "Un code Article/Prestation identique existe déjà, veuillez vérifier votre saisie");
    if (code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')))
        return QStringLiteral(
            "La saisie des caractères '/' ou '\\' est interdite, veuillez modifier votre saisie");
    return {};
}

// On a refusal the dialog stays open with the typed text intact and the focus back in the box.
void TFrmCodeArt::BtnValiderClick() {
    const QString refus = ControleCode(EdCodeArt->text());
    if (!refus.isEmpty()) {
        MessageDlgErreur(refus);
        EdCodeArt->setFocus();
        return;
    }
    accept();
}

// An empty result can only mean that the dialog was left, because ControleCode refuses blank
// codes.
QString SaisirCodeArticle(const QString& codeInitial) {
    auto frm = std::make_unique<TFrmCodeArt>(codeInitial);
    if (frm->exec() != QDialog::Accepted)
        return {};
    // The text is copied into the result before the dialog and its edit box are destroyed.
    return frm->EdCodeArt->text();
}
