/*
 * Explains how the turnover needed to validate one to four pension quarters follows from the
 * hourly minimum wage. The constructor builds empty labels and showEvent fills them from the
 * retirement dataset, so no figure is read before the form is shown. The amounts come from the
 * dataset as stored; the formula is text that shows where they come from.
 */
#include "contributions/ui/FDetailCalculRetraite.h"

#include "common/ui/ColorerBouton.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Dataset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmDetailCalculRetraite> FrmDetailCalculRetraite;

namespace {
// The object name identifies the labels whose text changes; the fixed captions are created without
// one.
QLabel* etiquetteDetail(QWidget* parent, const QString& nom, const QString& texte = {}) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    return l;
}
QLabel* titreDetail(QWidget* parent, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    // The font is copied, made bold and set back, which keeps the label's family and size.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

TFrmDetailCalculRetraite::TFrmDetailCalculRetraite(TDataSet& retraite, QWidget* parent)
    : TForm(parent), retraite_(retraite) {
    setObjectName(QStringLiteral("FrmDetailCalculRetraite"));
    setWindowTitle(QStringLiteral("Détail calcul trimestre de retraite"));
    setFixedSize(820, 300);
    setKeyPreview(true);
    auto* haut = new QGridLayout;
    haut->addWidget(new QLabel(QStringLiteral("Année"), this), 0, 0);
    LblAnnee = etiquetteDetail(this, QStringLiteral("LblAnnee"));
    haut->addWidget(LblAnnee, 0, 1);
    haut->addWidget(new QLabel(QStringLiteral("Taux horaire SMIC Brut"), this), 1, 0);
    LblSmic = etiquetteDetail(this, QStringLiteral("LblSmic"));
    haut->addWidget(LblSmic, 1, 1);
    haut->addWidget(new QLabel(QStringLiteral("Base de calcul"), this), 2, 0);
    LblBase = etiquetteDetail(this, QStringLiteral("LblBase"));
    haut->addWidget(LblBase, 2, 1);
    haut->addWidget(new QLabel(QStringLiteral("fois le SMIC horaire brut pour valider 1 trimestre"), this), 2,
                    2);
    haut->setColumnStretch(3, 1);

    auto* g = new QGridLayout;
    const char* const entetes[] = {"Nombre de trimestre", "Montant revenu", "Abattement (en %)",
                                   "Formule de calcul", "Montant CA à réaliser"};
    for (int c = 0; c < 5; ++c)
        g->addWidget(titreDetail(this, QString::fromUtf8(entetes[c])), 0, c);
    // Row n of the grid describes n quarters, row 0 being the headings. The labels are appended in
    // that order, so the entry for n quarters sits at index n - 1 of each list, as showEvent
    // expects.
    for (int n = 1; n <= 4; ++n) {
        g->addWidget(
            new QLabel(n == 1 ? QStringLiteral("1 trimestre") : QStringLiteral("%1 trimestres").arg(n), this),
            n, 0);
        LblRevenus << etiquetteDetail(this, QStringLiteral("LblRevenu%1").arg(n));
        LblAbattements << etiquetteDetail(this, QStringLiteral("LblAbattement%1").arg(n));
        LblFormules << etiquetteDetail(this, QStringLiteral("LblFormule%1").arg(n));
        LblMontants << etiquetteDetail(this, QStringLiteral("LblMontant%1").arg(n));
        g->addWidget(LblRevenus.last(), n, 1, Qt::AlignRight);
        g->addWidget(LblAbattements.last(), n, 2, Qt::AlignRight);
        g->addWidget(LblFormules.last(), n, 3);
        g->addWidget(LblMontants.last(), n, 4, Qt::AlignRight);
    }
    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    BtnFermer->setMinimumWidth(90);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addSpacing(12);
    layout->addLayout(g);
    layout->addStretch();
    layout->addLayout(bas);
}

// Refills every value label at each showing, from the row the dataset is on at that moment.
void TFrmDetailCalculRetraite::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    const auto valeur = [this](const QString& c) { return retraite_.FieldByName(c).AsFloat(); };
    // The three parts of the picture serve positive, negative and zero values, so a zero amount
    // still reads 0.00.
    const QString montant = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    LblAnnee->setText(retraite_.FieldByName(QStringLiteral("ANNEE")).AsString());
    LblSmic->setText(core::formatFloat(montant, valeur(QStringLiteral("SMIC_BRUTH"))));
    LblBase->setText(retraite_.FieldByName(QStringLiteral("COEF_MULTI")).AsString());
    // One allowance applies to the whole year, so the same percentage is repeated on the four
    // rows.
    const double abattement = valeur(QStringLiteral("ABATTEMENT"));
    for (int n = 1; n <= 4; ++n) {
        // The field name is built from the number of quarters: n = 2 reads VAL_2_TRIM_BASE here
        // and VAL_2_TRIM for the final amount.
        const QString base = core::formatFloat(montant, valeur(QStringLiteral("VAL_%1_TRIM_BASE").arg(n)));
        LblRevenus[n - 1]->setText(base);
        LblAbattements[n - 1]->setText(core::floatText(abattement));
        // The formula finds the turnover that leaves the base income once the allowance is taken
        // off. For a base of 660 and an allowance of 34, it reads 660 / (100 - 34) * 100, which is
        // 1000; taking 34 % off 1000 gives 660 again. The text ends with the equals sign because
        // the result stands in the next column.
        LblFormules[n - 1]->setText(QStringLiteral("(") + base + QStringLiteral(" / (100 - ") +
                                    core::floatText(abattement) + QStringLiteral(" )) * 100 = "));
        // The stored amount, not one computed here.
        LblMontants[n - 1]->setText(core::formatFloat(montant, valeur(QStringLiteral("VAL_%1_TRIM").arg(n))));
    }
}
