/*
 * Edits the place, size, visibility and fixed state of one picture of the header in a small
 * dialog. The base class builds the whole form, and its two subclasses supply only the window's
 * name, its title and the labels of the two sizes. Donner must come before Lire: it keeps a copy
 * of the element, which Lire takes as the base for the values typed.
 */
#include "setup/ui/FParamEdtImage.h"

#include "setup/ui/DialoguesEntete.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

using namespace DialoguesEntete;

TFrmParamEdtImage::TFrmParamEdtImage(QWidget* parent, const char* nom, const QString& titre,
                                     const QString& largeur, const QString& hauteur)
    : TForm(parent) {
    setObjectName(QLatin1String(nom));
    setWindowTitle(titre);
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); });
    // Qt's default tab order follows the order of creation, so Tab goes Y, X, then the two sizes,
    // as the rows are laid out.
    EdY = ChampMm(this, "EdY");
    EdX = ChampMm(this, "EdX");
    EdLargeur = ChampMm(this, "EdLargeur");
    EdHauteur = ChampMm(this, "EdHauteur");
    const auto caseACocher = [this](const char* n, const QString& texte) {
        auto* c = new QCheckBox(texte, this);
        c->setObjectName(QLatin1String(n));
        return c;
    };
    CbVisible = caseACocher("CbVisible", QStringLiteral("Elément visible et à imprimer"));
    CbFiger = caseACocher("CbFiger", QStringLiteral("Figer ces valeurs"));
    // The proportions are the user's to keep: the sizes typed are taken as they are.
    CbProportions = caseACocher("CbProportions", QStringLiteral("Conserver les proportions"));
    CbProportions->setEnabled(false);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("A partir du haut de la page (Y)"), EdY);
    f->addRow(QStringLiteral("A partir de la gauche de la page (X)"), EdX);
    f->addRow(largeur, EdLargeur);
    f->addRow(hauteur, EdHauteur);
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(CbProportions);
    l->addWidget(CbVisible);
    l->addWidget(CbFiger);
    l->addStretch();
    l->addLayout(LigneValider(this, BtnValider, BtnAnnuler));
}

void TFrmParamEdtImage::Donner(const ElementEntete& e) {
    element_ = e;
    // The four fields have the same type, so the compiler would not notice two of them swapped.
    // The order Y, X, width, height must be the same here and in Lire.
    ChampsPlace{EdY, EdX, EdLargeur, EdHauteur}.Donner(e);
    CbVisible->setChecked(e.Visible);
    CbFiger->setChecked(e.Personnalise);
}

// Works on a copy, so element_ stays as Donner received it and repeated calls start from the same
// base.
ElementEntete TFrmParamEdtImage::Lire() const {
    ElementEntete e = element_;
    ChampsPlace{EdY, EdX, EdLargeur, EdHauteur}.Lire(e);
    e.Visible = CbVisible->isChecked();
    e.Personnalise = CbFiger->isChecked();
    return e;
}

// For a line, the width field is its thickness; only the label differs, and the value still goes
// through EdLargeur.
TFrmParamEdtImgVert::TFrmParamEdtImgVert(QWidget* parent)
    : TFrmParamEdtImage(parent, "FrmParamEdtImgVert", QStringLiteral("Paramétrage élément"),
                        QStringLiteral("Epaisseur du trait"), QStringLiteral("Hauteur du trait")) {}

TFrmParamEdtLogoEnt::TFrmParamEdtLogoEnt(QWidget* parent)
    : TFrmParamEdtImage(parent, "FrmParamEdtLogoEnt", QStringLiteral("Paramétrage du logo"),
                        QStringLiteral("Longueur"), QStringLiteral("Hauteur")) {}

// Parametrer gets only the dialog's type, the element and the parent, so the texts have to come
// from the subclass's own constructor.
bool ParametrerImageVerticale(ElementEntete& e, QWidget* parent) {
    return Parametrer<TFrmParamEdtImgVert>(e, parent);
}

bool ParametrerLogoEntreprise(ElementEntete& e, QWidget* parent) {
    return Parametrer<TFrmParamEdtLogoEnt>(e, parent);
}
