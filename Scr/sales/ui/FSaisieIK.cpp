/*
 * Lets the user confirm or change a proposed distance and rate per kilometre. The values are not
 * bound to a dataset: the constructor turns them into text, BtnValiderClick reads the text back
 * and checks it, and SaisieIK copies the result into the caller's variables when the dialog is
 * accepted.
 */
#include "sales/ui/FSaisieIK.h"

#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A text that is no number counts as 0; the blanks of the thousands are no part of it.
double nombre(const TAdvEdit* e) {
    QString t = e->text().trimmed();
    // Thousands may be separated by an ordinary, a no-break (U+00A0) or a narrow no-break (U+202F)
    // space. All three are removed before parsing, so "1 250" is read as 1250.
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    double v = 0;
    return TAdvEdit::LireNombre(t, &v) ? v : 0;
}
TAdvEdit* champ(QWidget* parent, const char* nom, int decimales, const QString& bulle) {
    auto* e = new TAdvEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setEditType(TAdvEditType::etFloat);
    e->NbDecimales = decimales;
    e->setMaxLength(15);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(120);
    e->setToolTip(bulle);
    return e;
}
} // namespace

TFrmSaisieIK::TFrmSaisieIK(double kilometres, double tarif, QWidget* parent)
    : TForm(parent), kilometres_(kilometres), tarif_(tarif) {
    setObjectName(QStringLiteral("FrmSaisieIK"));
    setWindowTitle(QStringLiteral("Saisir le nombre de kilomètres et  le montant au kilomètre"));
    EchapFerme(Fermeture::Reject);
    EntreeAvance([](QWidget* focus) { return !qobject_cast<QPushButton*>(focus); });
    // The three-decimal setting affects the rate alone; the distance keeps two decimals. Without
    // general settings the rate has two as well.
    const bool troisDecimales = ParamGene && ParamGene->Get3Dec();
    EdDistance = champ(this, "EdDistance", 2, QStringLiteral("Saisir la distance"));
    EdTarif = champ(this, "EdTarif", troisDecimales ? 3 : 2, QStringLiteral("Saisir le tarif au kilomètre"));
    EdDistance->setText(core::floatText(kilometres));
    // The rate is rounded to the decimals shown, and the shown text is what "Valider" reads back:
    // with two decimals, a proposed 0.529 appears as 0.53 and is returned as 0.53 even if
    // untouched. The blanks this picture puts between thousands are the ones nombre removes.
    EdTarif->setText(core::formatFloat(troisDecimales ? QStringLiteral("### ##0.000;-### ##0.000;0.000")
                                                      : QStringLiteral("### ##0.00;-### ##0.00;0.00"),
                                       tarif));
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Valider la saisie"))
                     .taille(110, 34)
                     .gris();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie"))
                     .taille(110, 34)
                     .gris();
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmSaisieIK::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Distance"), this), 0, 0);
    g->addWidget(EdDistance, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Kms"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Tarif au km"), this), 1, 0);
    g->addWidget(EdTarif, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("€"), this), 1, 2);
    g->setColumnStretch(3, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addLayout(g);
    v->addStretch();
    v->addLayout(bas);
    setTabOrder(EdDistance, EdTarif);
    setTabOrder(EdTarif, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    resize(420, 150);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    EdDistance->setFocus();
}

void TFrmSaisieIK::BtnValiderClick() {
    // nombre gives 0 for an empty field and for text it cannot parse, so one comparison covers a
    // missing, an invalid and a zero entry. Distance is checked first, and one error is reported
    // at a time.
    const double km = nombre(EdDistance);
    if (km == 0) {
        MessageDlgErreur(
            QStringLiteral("le Champ \"Distance\" est obligatoire, veuillez vérifier votre saisie"));
        EdDistance->setFocus();
        return;
    }
    const double tarif = nombre(EdTarif);
    if (tarif == 0) {
        MessageDlgErreur(
            QStringLiteral("le Champ \"Tarif\" est obligatoire, veuillez vérifier votre saisie"));
        EdTarif->setFocus();
        return;
    }
    // Both members change together, after both checks have passed; a refused entry leaves the
    // proposed values in place.
    kilometres_ = km;
    tarif_ = tarif;
    accept();
}

// The references serve as input and output. On a cancelled dialog they are not written, so the
// caller can go on using them unchanged.
bool SaisieIK(double& kilometres, double& tarif, QWidget* parent) {
    TFrmSaisieIK fenetre(kilometres, tarif, parent);
    if (fenetre.exec() != QDialog::Accepted)
        return false;
    kilometres = fenetre.Kilometres();
    tarif = fenetre.Tarif();
    return true;
}
