#include "common/ui/FAideSIRET.h"

#include "common/ui/ColorerBouton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QPointer<TFrmAideSIRET> FrmAideSIRET;

namespace {
const char* const kTexteSIRET =
    "<h3>Qu'est ce que le numéro de SIRET (définition INSEE) ?</h3>"
    "<p>Le numéro SIRET est un identifiant numérique de <b>14 chiffres</b> attribué à chaque "
    "établissement. Il est composé de deux parties&nbsp;:</p>"
    "<ul><li>les 9 premiers chiffres forment le numéro <b>SIREN</b> de l'entreprise&nbsp;;</li>"
    "<li>les 5 derniers chiffres forment le numéro interne de classement (<b>NIC</b>)&nbsp;: un numéro "
    "d'ordre de 4 chiffres attribué à l'établissement, suivi d'un chiffre de contrôle.</li></ul>"
    "<h3>Qui fourni le N° de SIRET ?</h3>"
    "<p>Le numéro de SIRET est attribué par l'<b>INSEE</b> lors de l'immatriculation de votre "
    "entreprise. Il vous est communiqué quelques jours après votre déclaration de début "
    "d'activité.</p>"
    "<h3>Je ne possède pas encore de N° de SIRET ?</h3>"
    "<p>Si votre immatriculation est en cours, cochez la case <b>\"Siret en cours "
    "d'immatriculation\"</b>. Vous pourrez saisir votre numéro de SIRET plus tard, dès sa "
    "réception, dans le paramétrage de l'application.</p>";
}

TFrmAideSIRET::TFrmAideSIRET(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAideSIRET"));
    setWindowTitle(QStringLiteral("SIRET"));
    setFixedSize(560, 420);
    EchapFerme(Fermeture::Reject);

    HTMLabel1 = new QTextBrowser(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setOpenLinks(false);
    HTMLabel1->setFrameShape(QFrame::NoFrame);
    HTMLabel1->setHtml(QString::fromUtf8(kTexteSIRET));

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnOK->setMinimumWidth(100);
    ColorerBoutonSurvol(BtnOK, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HTMLabel1);
    layout->addLayout(bas);
    BtnOK->setFocus();
}
