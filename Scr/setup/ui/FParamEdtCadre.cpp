/*
 * Edits two framed parts of the printed header, the reference table and the client address, in two
 * dialogs of the same design. Donner keeps a copy of the structure received and fills the fields
 * from it; Lire starts from that copy and overlays what the fields hold. The style and font
 * buttons change the copy directly, so their results have no field of their own and come out
 * through Lire. The two functions at the end run the dialogs through the shared Parametrer
 * template.
 */
#include "setup/ui/FParamEdtCadre.h"

#include "common/ui/Bouton.h"
#include "setup/ui/DialoguesEntete.h"
#include "setup/ui/FPolice.h"
#include "setup/ui/FStyle.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace DialoguesEntete;

namespace {

// One row per column of the table: check box name, caption field name, text beside the box. The
// row number is also the index into Affiche and Libelles, so row 2, "Code Client", drives
// Affiche[2] and Libelles[2]; reordering the rows here would attach the settings to the wrong
// columns.
const char* const kColonnes[5][3] = {{"CbNumero", "EdLibNumero", "Numéro"},
                                     {"CbDate", "EdLibDate", "Date"},
                                     {"CbClient", "EdLibClient", "Code Client"},
                                     {"CbReglement", "EdLibReglement", "Règlement"},
                                     {"CbEcheance", "EdLibEcheance", "Echéance"}};

QPushButton* petitBouton(QWidget* parent, const char* nom, const QString& texte) {
    return Bouton(parent, nom, texte).minimum(90, 28).gris();
}

// The two boxes that the designer does not read: it keeps the block shown and fixed.
void casesSansEffet(QWidget* parent, QCheckBox*& figer, QCheckBox*& visible) {
    // Both parameters are references to the form's own pointers, so creating the boxes here also
    // fills CbFiger and CbVisible.
    figer = new QCheckBox(QStringLiteral("Figer ces valeurs"), parent);
    figer->setObjectName(QStringLiteral("CbFiger"));
    visible = new QCheckBox(QStringLiteral("Elément visible et à imprimer"), parent);
    visible->setObjectName(QStringLiteral("CbVisible"));
    for (QCheckBox* c : {figer, visible}) {
        // Ticked and greyed for good: the user sees the state but cannot change it, and neither
        // Lire looks at it.
        c->setChecked(true);
        c->setEnabled(false);
    }
}

// Lays out the four place fields for both dialogs, vertical offset first. The caption of the third
// one is a parameter because the table speaks of a length and the address of a width.
QFormLayout* position(QDoubleSpinBox* y, QDoubleSpinBox* x, const QString& largeur, QDoubleSpinBox* l,
                      QDoubleSpinBox* h) {
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("A partir du haut de la page (Y)"), y);
    f->addRow(QStringLiteral("A partir de la gauche de la page (X)"), x);
    f->addRow(largeur, l);
    f->addRow(QStringLiteral("Hauteur"), h);
    return f;
}

} // namespace

TFrmParamEdtCadre::TFrmParamEdtCadre(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmParamEdtCadre"));
    setWindowTitle(QStringLiteral("Paramétrage du tableau des références"));
    EchapFerme(Fermeture::Reject);
    // Enter accepts straight away; no check of the position is made in this form.
    EntreeValide([this] { accept(); });
    EdY = ChampMm(this, "EdY");
    EdX = ChampMm(this, "EdX");
    EdLongueur = ChampMm(this, "EdLongueur");
    EdHauteur = ChampMm(this, "EdHauteur");
    BtnStyleEntete = petitBouton(this, "BtnStyleEntete", QStringLiteral("Style"));
    BtnPoliceEntete = petitBouton(this, "BtnPoliceEntete", QStringLiteral("Police"));
    BtnPoliceLigne = petitBouton(this, "BtnPoliceLigne", QStringLiteral("Police"));
    BtnStyleLigne = petitBouton(this, "BtnStyleLigne", QStringLiteral("Style"));
    casesSansEffet(this, CbFiger, CbVisible);

    auto* cadre = new QGroupBox(QStringLiteral("Position du cadre d'entête de colonnes"), this);
    auto* lc = new QHBoxLayout(cadre);
    lc->addLayout(position(EdY, EdX, QStringLiteral("Longueur"), EdLongueur, EdHauteur));
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(BtnStyleEntete);
    boutons->addWidget(BtnPoliceEntete);
    boutons->addStretch();
    lc->addLayout(boutons);

    auto* colonnes = new QGroupBox(QStringLiteral("Libellé des entêtes de colonnes"), this);
    auto* g = new QGridLayout(colonnes);
    // The bound matches the rows of kColonnes and the size of the CbColonnes and EdLibelles
    // arrays; the three have to grow together.
    for (int i = 0; i < 5; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kColonnes[i][2]), colonnes);
        c->setObjectName(QLatin1String(kColonnes[i][0]));
        auto* e = new QLineEdit(colonnes);
        e->setObjectName(QLatin1String(kColonnes[i][1]));
        e->setMaxLength(30);
        g->addWidget(c, i, 0);
        g->addWidget(e, i, 1);
        CbColonnes[size_t(i)] = c;
        EdLibelles[size_t(i)] = e;
        // A caption can be typed only while its column is ticked. Unticking greys the field but
        // keeps its text, which Lire still returns.
        connect(c, &QCheckBox::toggled, e, &QLineEdit::setEnabled);
    }

    auto* lignes = new QGroupBox(QStringLiteral("Lignes du tableau"), this);
    auto* ll = new QHBoxLayout(lignes);
    ll->addWidget(BtnPoliceLigne);
    ll->addWidget(BtnStyleLigne);
    ll->addStretch();

    auto* l = new QVBoxLayout(this);
    l->addWidget(cadre);
    l->addWidget(colonnes);
    l->addWidget(lignes);
    l->addWidget(CbVisible);
    l->addWidget(CbFiger);
    l->addLayout(LigneValider(this, BtnValider, BtnAnnuler));

    // The row is picked when the button is clicked, from tableau_ itself, so the dialogs work on
    // the values last given by Donner.
    connect(BtnStyleEntete, &QPushButton::clicked, this, [this] { style(tableau_.Entete); });
    connect(BtnPoliceEntete, &QPushButton::clicked, this, [this] { police(tableau_.Entete); });
    connect(BtnStyleLigne, &QPushButton::clicked, this, [this] { style(tableau_.Ligne); });
    connect(BtnPoliceLigne, &QPushButton::clicked, this, [this] { police(tableau_.Ligne); });
}

void TFrmParamEdtCadre::Donner(const TableauReference& t) {
    // Kept whole, because the fonts and styles of the two rows have no field here and would
    // otherwise be lost between Donner and Lire.
    tableau_ = t;
    // The fields go in the order Y, X, width, height, and Lire has to list them in the same order.
    ChampsPlace{EdY, EdX, EdLongueur, EdHauteur}.Donner(t);
    for (size_t i = 0; i < 5; ++i) {
        CbColonnes[i]->setChecked(t.Affiche[i]);
        EdLibelles[i]->setText(t.Libelles[i]);
        // Set explicitly because toggled is not emitted when the state does not change. On a fresh
        // form the boxes are unticked, so a column given as hidden would cause no signal and its
        // caption field would stay enabled.
        EdLibelles[i]->setEnabled(t.Affiche[i]);
    }
}

TableauReference TFrmParamEdtCadre::Lire() const {
    TableauReference t = tableau_;
    ChampsPlace{EdY, EdX, EdLongueur, EdHauteur}.Lire(t);
    for (size_t i = 0; i < 5; ++i) {
        t.Affiche[i] = CbColonnes[i]->isChecked();
        t.Libelles[i] = EdLibelles[i]->text();
    }
    // Overrides the header row's background whatever the style dialog chose; the background of
    // Ligne is returned as held.
    t.Entete.Fond = kClNone;
    return t;
}

void TFrmParamEdtCadre::style(StyleCadre& rangee) {
    // The rounded corners are one for the whole table.
    StyleCadre s = rangee;
    // Works on a copy that starts with the header's rounding, even when Ligne is edited. If the
    // two rows differ, the dialog therefore shows the header's value, and cancelling leaves both
    // rows as they were.
    s.CoinsArrondis = tableau_.Entete.CoinsArrondis;
    if (!ChoisirStyleCadre(s, this))
        return;
    rangee = s;
    // Copies the chosen rounding to both rows, while the rest of the style went only to the row
    // being edited.
    tableau_.Entete.CoinsArrondis = tableau_.Ligne.CoinsArrondis = s.CoinsArrondis;
}

void TFrmParamEdtCadre::police(StyleCadre& rangee) {
    // Unlike the rounded corners, the font belongs to one row, so nothing is copied to the other.
    ChoisirPolice(rangee, this);
}

TFrmParamEdtAdrClient::TFrmParamEdtAdrClient(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmParamEdtAdrClient"));
    setWindowTitle(QStringLiteral("Paramétrage de l'adresse client"));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); });
    EdY = ChampMm(this, "EdY");
    EdX = ChampMm(this, "EdX");
    EdLargeur = ChampMm(this, "EdLargeur");
    EdHauteur = ChampMm(this, "EdHauteur");
    BtnStyle = petitBouton(this, "BtnStyle", QStringLiteral("Style"));
    BtnPolice = petitBouton(this, "BtnPolice", QStringLiteral("Police"));
    casesSansEffet(this, CbFiger, CbVisible);
    auto* cadre = new QGroupBox(QStringLiteral("Position du cadre de l'adresse client"), this);
    auto* lc = new QHBoxLayout(cadre);
    lc->addLayout(position(EdY, EdX, QStringLiteral("Largeur"), EdLargeur, EdHauteur));
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(BtnStyle);
    boutons->addWidget(BtnPolice);
    boutons->addStretch();
    lc->addLayout(boutons);
    auto* l = new QVBoxLayout(this);
    l->addWidget(cadre);
    l->addWidget(CbVisible);
    l->addWidget(CbFiger);
    l->addStretch();
    l->addLayout(LigneValider(this, BtnValider, BtnAnnuler));
    // Edits cadre_ in place, with no working copy as in the table's style(): there is a single
    // frame here and no setting to keep equal between rows.
    connect(BtnStyle, &QPushButton::clicked, this, [this] { ChoisirStyleCadre(cadre_, this); });
    connect(BtnPolice, &QPushButton::clicked, this, [this] { ChoisirPolice(cadre_, this); });
}

void TFrmParamEdtAdrClient::Donner(const StyleCadre& c) {
    cadre_ = c;
    ChampsPlace{EdY, EdX, EdLargeur, EdHauteur}.Donner(c);
}

StyleCadre TFrmParamEdtAdrClient::Lire() const {
    StyleCadre c = cadre_;
    // Replaces the place and size in the copy; the font and style set by the two buttons are
    // already in it.
    ChampsPlace{EdY, EdX, EdLargeur, EdHauteur}.Lire(c);
    c.Fond = kClNone;
    return c;
}

// The structure is taken by non-const reference, as both the starting values and the place for the
// result; the address version below works the same way.
bool ParametrerTableauReference(TableauReference& t, QWidget* parent) {
    return Parametrer<TFrmParamEdtCadre>(t, parent);
}

bool ParametrerAdresseClient(StyleCadre& cadre, QWidget* parent) {
    return Parametrer<TFrmParamEdtAdrClient>(cadre, parent);
}
