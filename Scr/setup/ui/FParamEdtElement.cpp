/*
 * Edits one element of the printed header: position, font, colour, visibility and, in the derived
 * dialog, its caption. Donner loads a copy of the element and the fields, each change redraws the
 * sample through AppliquerApercu, and Lire builds the result from the copy and the fields. The
 * button and the Enter key both go through BtnValiderClick, which checks the position before
 * accepting. The caption field exists in both dialogs, and its hidden state tells the shared
 * methods whether it counts.
 */
#include "setup/ui/FParamEdtElement.h"

#include "common/core/MessageDlg.h"
#include "common/ui/RelierGarde.h"
#include "setup/core/PlacementEntete.h"
#include "setup/ui/ApercuEntete.h"
#include "setup/ui/DialoguesEntete.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace DialoguesEntete;

TFrmParamEdtElement::TFrmParamEdtElement(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmParamEdtElement"));
    setWindowTitle(QStringLiteral("Paramétrage d'un élement"));
    EchapFerme(Fermeture::Reject);
    // Enter goes through the same check as the button; calling accept() here would let a refused
    // position through.
    EntreeValide([this] { BtnValiderClick(); });

    EdLibelle = new QLineEdit(this);
    EdLibelle->setObjectName(QStringLiteral("EdLibelle"));
    EdLibelle->setMaxLength(60);
    // Hidden explicitly, since Lire and AppliquerApercu test this flag to know that the caption is
    // not being edited.
    EdLibelle->hide();
    EdY = ChampMm(this, "EdY");
    EdX = ChampMm(this, "EdX");
    CbxPolice = new QComboBox(this);
    CbxPolice->setObjectName(QStringLiteral("CbxPolice"));
    CbxPolice->setMinimumWidth(220);
    EdTaille = new QSpinBox(this);
    EdTaille->setObjectName(QStringLiteral("EdTaille"));
    // setValue clamps to this range, so an element stored with size 80 is shown, and read back, as
    // 72.
    EdTaille->setRange(6, 72);
    EdTaille->setFixedWidth(70);
    BtnCouleur = new TBoutonCouleur(this, "BtnCouleur");
    const auto caseACocher = [this](const char* nom, const QString& texte) {
        auto* c = new QCheckBox(texte, this);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    CbGras = caseACocher("CbGras", QStringLiteral("Gras"));
    CbItalique = caseACocher("CbItalique", QStringLiteral("Italique"));
    CbSouligne = caseACocher("CbSouligne", QStringLiteral("Souligné"));
    CbVisible = caseACocher("CbVisible", QStringLiteral("Elément visible et à imprimer"));
    CbFiger = caseACocher("CbFiger", QStringLiteral("Figer les valeurs pour l'élément"));
    LblApercu = new QLabel(QStringLiteral("AaBbCcDdEe 0123"), this);
    LblApercu->setObjectName(QStringLiteral("LblApercu"));
    LblApercu->setAlignment(Qt::AlignCenter);
    LblApercu->setMinimumHeight(60);

    auto* position = new QFormLayout;
    position->addRow(QStringLiteral("A partir du haut de la page (Y)"), EdY);
    position->addRow(QStringLiteral("A partir de la gauche de la page (X)"), EdX);
    auto* police = new QFormLayout;
    police->addRow(QStringLiteral("Police de caractères"), CbxPolice);
    police->addRow(QStringLiteral("Taille"), EdTaille);
    police->addRow(QStringLiteral("Couleur"), BtnCouleur);
    auto* styles = new QHBoxLayout;
    for (QCheckBox* c : {CbGras, CbItalique, CbSouligne})
        styles->addWidget(c);
    styles->addStretch();
    police->addRow(QString(), styles);
    auto* apercu = new QGroupBox(QStringLiteral("Aperçu de la sélection"), this);
    (new QVBoxLayout(apercu))->addWidget(LblApercu);

    auto* l = new QVBoxLayout(this);
    l->addWidget(EdLibelle);
    l->addLayout(position);
    l->addLayout(police);
    l->addWidget(CbVisible);
    l->addWidget(CbFiger);
    l->addWidget(apercu);
    l->addLayout(LigneValider(this, BtnValider, BtnAnnuler, false));

    // clicked answers the user alone, so the setChecked calls in Donner do not redraw the sample.
    // The list, size and colour signals below are connected to the same redraw.
    for (QCheckBox* c : {CbGras, CbItalique, CbSouligne})
        connect(c, &QCheckBox::clicked, this, [this] { AppliquerApercu(); });
    connect(CbxPolice, &QComboBox::currentTextChanged, this, [this] { AppliquerApercu(); });
    connect(EdTaille, qOverload<int>(&QSpinBox::valueChanged), this, [this] { AppliquerApercu(); });
    connect(BtnCouleur, &TBoutonCouleur::Changee, this, [this] { AppliquerApercu(); });
    // Wired to the handler, not to accept(), so that the position is checked first.
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmParamEdtElement::BtnValiderClick);
}

void TFrmParamEdtElement::Donner(const ElementEntete& e) {
    // Kept so that Lire can return the parts of the element that no field shows.
    element_ = e;
    DonnerMm(EdY, e.Top);
    DonnerMm(EdX, e.Left);
    RemplirPolices(CbxPolice, e.FontName);
    // A missing size, zero or negative, becomes 9; without this the range would turn 0 into 6.
    EdTaille->setValue(e.FontSize > 0 ? e.FontSize : 9);
    BtnCouleur->SetCouleur(e.FontColor);
    CbGras->setChecked(e.Bold);
    CbItalique->setChecked(e.Italic);
    CbSouligne->setChecked(e.Underline);
    CbVisible->setChecked(e.Visible);
    CbFiger->setChecked(e.Personnalise);
    EdLibelle->setText(e.Libelle);
    // Needed as a last step: the style boxes send no signal when set by code, and redraws set off
    // by the other fields may have run while the form was half filled.
    AppliquerApercu();
}

ElementEntete TFrmParamEdtElement::Lire() const {
    ElementEntete e = element_;
    e.Top = LirePixels(EdY);
    e.Left = LirePixels(EdX);
    e.FontName = CbxPolice->currentText();
    e.FontSize = EdTaille->value();
    e.FontColor = BtnCouleur->Couleur();
    e.Bold = CbGras->isChecked();
    e.Italic = CbItalique->isChecked();
    e.Underline = CbSouligne->isChecked();
    e.Visible = CbVisible->isChecked();
    e.Personnalise = CbFiger->isChecked();
    // isHidden() tells whether the field itself was hidden, not whether it is on screen, so the
    // test still holds once the dialog has closed. In the plain dialog the caption of element_ is
    // returned untouched.
    if (!EdLibelle->isHidden())
        e.Libelle = EdLibelle->text();
    return e;
}

void TFrmParamEdtElement::AppliquerApercu() {
    LblApercu->setFont(PoliceApercu(CbxPolice->currentText(), EdTaille->value(), CbGras->isChecked(),
                                    CbItalique->isChecked(), CbSouligne->isChecked()));
    QPalette p = LblApercu->palette();
    // A label draws its text in the WindowText colour; the stored colour is first converted for
    // the screen.
    p.setColor(QPalette::WindowText, CouleurEcran(BtnCouleur->Couleur()));
    LblApercu->setPalette(p);
    // An empty caption leaves the label's text alone, so the sample is not blanked and the font
    // stays visible.
    if (!EdLibelle->isHidden() && !EdLibelle->text().isEmpty())
        LblApercu->setText(EdLibelle->text());
}

void TFrmParamEdtElement::BtnValiderClick() {
    // The values are checked as the fields show them, in millimetres, vertical first. A refusal
    // yields the message to display, and the dialog stays open with the entries intact.
    if (const auto refus = ControlePositionElement(EdY->value(), EdX->value())) {
        MessageDlgErreur(*refus);
        return;
    }
    accept();
}

// Reuses the whole base form and only brings the caption field into play. The base constructor has
// already hidden that field and placed it at the top of the layout.
TFrmParamEdtElementTFPMS::TFrmParamEdtElementTFPMS(QWidget* parent) : TFrmParamEdtElement(parent) {
    setObjectName(QStringLiteral("FrmParamEdtElementTFPMS"));
    setWindowTitle(QStringLiteral("Paramétrage d'un libellé"));
    EdLibelle->setPlaceholderText(QStringLiteral("Libellé de l'élément"));
    EdLibelle->show();
    // The cast relies on the base constructor having installed a QVBoxLayout; another layout type
    // there would make it invalid. Index 0 puts the label just above the caption field.
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->insertWidget(0, new QLabel(QStringLiteral("Libellé de l'élément"), this));
    // Connected only here, since the base dialog never shows the field; the sample then follows
    // the caption as it is typed.
    connect(EdLibelle, &QLineEdit::textChanged, this, [this] { AppliquerApercu(); });
}

bool ParametrerElement(ElementEntete& e, QWidget* parent) {
    return Parametrer<TFrmParamEdtElement>(e, parent);
}

// Same exchange as ParametrerElement, but through the dialog whose Lire also takes the caption
// from its field.
bool ParametrerElementTFPMS(ElementEntete& e, QWidget* parent) {
    return Parametrer<TFrmParamEdtElementTFPMS>(e, parent);
}
