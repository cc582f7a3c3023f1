/*
 * Shows a short explanation with a two-way choice between craftsman and trader, and stores the
 * answer. The constructor builds the widgets and wires the button to BtnEnregistrerClick, which
 * hands the choice to EnregistrerPrecisionActivite. The dialog is accepted once that call returns
 * true; a false result or a database error leaves it open for another try.
 */
#include "setup/ui/FParamEcran7.h"

#include "common/core/MessageDlg.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "platform/data/DbTypes.h"
#include "platform/ui/DataAware.h"
#include "setup/core/PrecisionActivite.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmParamEcran7> FrmParamEcran7;

TFrmParamEcran7::TFrmParamEcran7(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmParamEcran7"));
    setWindowTitle(QStringLiteral("Précision sur l'activité (Commerce ou Artisanat)"));
    setKeyPreview(true);
    resize(620, 440);
    HTMLabel1 = new QLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setWordWrap(true);
    HTMLabel1->setText(QStringLiteral(
        "<p>Depuis le <b>01.01.2015</b>, la taxe pour frais de chambre consulaire est payée avec vos "
        "cotisations "
        "sociales. Son taux dépend de votre activité :</p>"
        "<p><b>Commerçants</b> : 0,044 % du chiffre d'affaires pour les prestations de services, 0,015 % "
        "pour la "
        "vente de marchandises ; 0,007 % pour les artisans inscrits sur la liste électorale de la chambre de "
        "commerce.</p>"
        "<p><b>Artisans</b> : 0,48 % pour les prestations de services, 0,22 % pour l'achat-revente ; en "
        "Alsace "
        "0,65 % et en Moselle 0,83 %.</p>"
        "<p>Pour calculer correctement vos cotisations, précisez si votre activité relève du commerce ou de "
        "l'artisanat.</p>"));
    // The order of the two captions matters: BtnEnregistrerClick casts the selected index straight
    // to ChoixCaisse, so the captions and that enumeration have to change together.
    CbxActivite =
        new TRadioGroup(QStringLiteral("CbxActivite"), QStringLiteral("Sélectionnez votre type d'activité"),
                        {QStringLiteral("Artisan"), QStringLiteral("Commerçant")}, this, 2);
    BtnEnregistrer = new QPushButton(QStringLiteral("Valider"), this);
    BtnEnregistrer->setObjectName(QStringLiteral("BtnEnregistrer"));
    // Keeps Enter pressed elsewhere in the dialog from triggering the button, as Qt does with
    // auto-default buttons.
    BtnEnregistrer->setAutoDefault(false);
    BtnEnregistrer->setMinimumWidth(120);
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, 0xF2C200);
    auto* l = new QVBoxLayout(this);
    l->addWidget(HTMLabel1, 1);
    l->addWidget(CbxActivite);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BtnEnregistrer);
    l->addLayout(b);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmParamEcran7::BtnEnregistrerClick);
}

void TFrmParamEcran7::BtnEnregistrerClick() {
    const auto choix = static_cast<ChoixCaisse>(CbxActivite->ItemIndex());
    bool fait = false;
    try {
        fait = EnregistrerPrecisionActivite(choix);
    } catch (const EAbort&) {
        // Handlers are tried in order, so an EAbort leaves here unchanged and without a message
        // box.
        throw;
    } catch (const EDatabaseError& e) {
        // Escaped so that a '<' or '&' in the error text is displayed literally.
        MessageDlgErreur(e.message().toHtmlEscaped());
        return;
    }
    // A refusal that comes without an exception: the focus returns to the choice and the dialog
    // stays up.
    if (!fait) {
        CbxActivite->setFocus();
        return;
    }
    accept();
}
