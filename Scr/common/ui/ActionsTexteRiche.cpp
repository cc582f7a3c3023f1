#include "common/ui/ActionsTexteRiche.h"

#include "common/core/AdresseWeb.h"
#include "common/ui/Bouton.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The picture the cursor stands on or right after, as the user sees it selected.
QTextCursor atImage(const QTextEdit* texte, QTextImageFormat& image) {
    QTextCursor c = texte->textCursor();
    for (int decalage : {0, 1}) {
        QTextCursor essai(texte->document());
        const int position = c.selectionStart() + decalage;
        if (position <= 0 || position > texte->document()->characterCount() - 1)
            continue;
        essai.setPosition(position - 1);
        essai.setPosition(position, QTextCursor::KeepAnchor);
        const QTextCharFormat f = essai.charFormat();
        if (f.isImageFormat()) {
            image = f.toImageFormat();
            return essai;
        }
    }
    return {};
}

QSpinBox* nombre(QWidget* parent, const char* nom, int minimum, int maximum, int valeur) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(nom));
    s->setRange(minimum, maximum);
    s->setValue(valeur);
    return s;
}

// The fields above the two buttons of the property dialogs, Enter validating and Escape
// cancelling, the tab going down the fields then to the buttons.
void finirDialogue(TForm* f, QFormLayout* champs, std::initializer_list<QWidget*> ordre, int largeur,
                   QPushButton*& valider, QPushButton*& annuler) {
    valider = Bouton(f, "BtnValider", QStringLiteral("Valider")).minimum(100, 30).accent();
    annuler = Bouton(f, "BtnAnnuler", QStringLiteral("Annuler")).minimum(100, 30).gris();
    QObject::connect(valider, &QPushButton::clicked, f, &QDialog::accept);
    QObject::connect(annuler, &QPushButton::clicked, f, &QDialog::reject);
    f->EchapFerme(TForm::Fermeture::Reject);
    f->EntreeValide([f] { f->accept(); });
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(annuler);
    bas->addWidget(valider);
    auto* layout = new QVBoxLayout(f);
    layout->addLayout(champs);
    layout->addLayout(bas);
    QWidget* avant = nullptr;
    for (QWidget* w : ordre) {
        if (avant)
            QWidget::setTabOrder(avant, w);
        avant = w;
    }
    QWidget::setTabOrder(avant, valider);
    QWidget::setTabOrder(valider, annuler);
    f->setFixedSize(f->sizeHint().expandedTo(QSize(largeur, 0)));
}

} // namespace

TActionsTexteRiche::TActionsTexteRiche(QTextEdit* texte) : QObject(texte), texte_(texte) {
    Couper = action("ActCouper", QStringLiteral("Couper"), QKeySequence(Qt::CTRL | Qt::Key_X));
    Copier = action("ActCopier", QStringLiteral("Copier"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Coller = action("ActColler", QStringLiteral("Coller"), QKeySequence(Qt::CTRL | Qt::Key_V));
    Annuler = action("ActAnnuler", QStringLiteral("Annuler"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Retablir = action("ActRetablir", QStringLiteral("Rétablir"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    ToutSelectionner = action("ActToutSelectionner", QStringLiteral("Tout sélectionner"),
                              QKeySequence(Qt::CTRL | Qt::Key_A));
    CouleurFond = action("ActCouleurFond", QStringLiteral("Couleur de fond..."), {});
    Paragraphe = action("ActParagraphe", QStringLiteral("Paragraphe..."), {});
    Puces = action("ActPuces", QStringLiteral("Puces"), {});
    Numerotation = action("ActNumerotation", QStringLiteral("Numérotation"), {});
    RetraitPlus = action("ActRetraitPlus", QStringLiteral("Augmenter le retrait"), {});
    RetraitMoins = action("ActRetraitMoins", QStringLiteral("Diminuer le retrait"), {});
    Tableau = action("ActTableau", QStringLiteral("Insérer un tableau"), {});
    Lien = action("ActLien", QStringLiteral("Lien hypertexte..."), {});
    Proprietes = action("ActProprietes", QStringLiteral("Propriétés de l'élément..."),
                        QKeySequence(Qt::ALT | Qt::Key_Return));
    connect(Couper, &QAction::triggered, texte_, &QTextEdit::cut);
    connect(Copier, &QAction::triggered, texte_, &QTextEdit::copy);
    connect(Coller, &QAction::triggered, texte_, &QTextEdit::paste);
    connect(Annuler, &QAction::triggered, texte_, &QTextEdit::undo);
    connect(Retablir, &QAction::triggered, texte_, &QTextEdit::redo);
    connect(ToutSelectionner, &QAction::triggered, texte_, &QTextEdit::selectAll);
    connect(CouleurFond, &QAction::triggered, this, [this] { ChoisirCouleur(true); });
    connect(Paragraphe, &QAction::triggered, this, [this] { ModifierParagraphe(); });
    connect(Puces, &QAction::triggered, this, [this] { BasculerListe(QTextListFormat::ListDisc); });
    connect(Numerotation, &QAction::triggered, this, [this] { BasculerListe(QTextListFormat::ListDecimal); });
    connect(RetraitPlus, &QAction::triggered, this, [this] { ChangerRetrait(1); });
    connect(RetraitMoins, &QAction::triggered, this, [this] { ChangerRetrait(-1); });
    connect(Tableau, &QAction::triggered, this, [this] { InsererTableau(); });
    connect(Lien, &QAction::triggered, this, [this] { InsererLien(); });
    connect(Proprietes, &QAction::triggered, this, [this] { ModifierProprietes(); });
    // Alt+Enter is also the keypad's Enter.
    Proprietes->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    connect(texte_, &QTextEdit::cursorPositionChanged, this, [this] { MajEtats(); });
    connect(texte_, &QTextEdit::selectionChanged, this, [this] { MajEtats(); });
    connect(texte_, &QTextEdit::undoAvailable, this, [this] { MajEtats(); });
    connect(texte_, &QTextEdit::redoAvailable, this, [this] { MajEtats(); });
    MajEtats();
}

QAction* TActionsTexteRiche::action(const char* nom, const QString& texte, const QKeySequence& touches) {
    auto* a = new QAction(texte, texte_);
    a->setObjectName(QString::fromLatin1(nom));
    if (!touches.isEmpty()) {
        a->setShortcut(touches);
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    texte_->addAction(a);
    return a;
}

void TActionsTexteRiche::MajEtats() {
    const bool ecriture = !texte_->isReadOnly();
    const bool selection = texte_->textCursor().hasSelection();
    Couper->setEnabled(ecriture && selection);
    Copier->setEnabled(selection);
    Coller->setEnabled(ecriture && texte_->canPaste());
    Annuler->setEnabled(ecriture && texte_->document()->isUndoAvailable());
    Retablir->setEnabled(ecriture && texte_->document()->isRedoAvailable());
    const bool forme = ecriture && miseEnForme_;
    for (QAction* a : {CouleurFond, Paragraphe, Puces, Numerotation, RetraitPlus, Tableau})
        a->setEnabled(forme);
    Lien->setEnabled(ecriture);
    RetraitMoins->setEnabled(forme && texte_->textCursor().blockFormat().indent() > 0);
    Proprietes->setEnabled(ecriture && ProprietesPossibles());
}

void TActionsTexteRiche::SetMiseEnForme(bool active) {
    miseEnForme_ = active;
    MajEtats();
}

void TActionsTexteRiche::RemplirMenu(QMenu& menu) {
    MajEtats();
    menu.addActions({Couper, Copier, Coller});
    menu.addSeparator();
    menu.addActions({Annuler, Retablir});
    menu.addSeparator();
    menu.addAction(ToutSelectionner);
    menu.addSeparator();
    menu.addActions({CouleurFond, Paragraphe, Puces, Numerotation, RetraitPlus, RetraitMoins});
    menu.addSeparator();
    menu.addActions({Tableau, Lien, Proprietes});
}

void TActionsTexteRiche::BasculerListe(int style) {
    const auto s = static_cast<QTextListFormat::Style>(style);
    QTextCursor c = texte_->textCursor();
    if (QTextList* l = c.currentList(); l && l->format().style() == s) {
        l->remove(c.block());
        // read again once out of the list: the format read before would put the block back in it
        QTextBlockFormat bloc = c.blockFormat();
        bloc.setIndent(0);
        c.setBlockFormat(bloc);
    } else {
        c.createList(s);
    }
    texte_->setFocus();
}

void TActionsTexteRiche::ChangerRetrait(int pas) {
    QTextCursor c = texte_->textCursor();
    QTextBlockFormat bloc = c.blockFormat();
    bloc.setIndent(std::max(0, bloc.indent() + pas));
    c.setBlockFormat(bloc);
    MajEtats();
    texte_->setFocus();
}

void TActionsTexteRiche::InsererTableau() {
    QTextTableFormat fmt;
    fmt.setBorder(1);
    fmt.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    fmt.setCellPadding(2);
    fmt.setCellSpacing(0);
    QTextCursor c = texte_->textCursor();
    c.insertTable(2, 2, fmt);
    texte_->setTextCursor(c); // in the first cell, ready to be typed into
    texte_->setFocus();
}

void TActionsTexteRiche::InsererLien() {
    bool ok = false;
    const QString adresse =
        choixLien ? choixLien(texte_, ok)
                  : QInputDialog::getText(texte_, QStringLiteral("Lien hypertexte"),
                                          QStringLiteral("Adresse du lien"), QLineEdit::Normal, {}, &ok);
    const QUrl cible = CibleAdresse(adresse.trimmed());
    // Only web and mail addresses: a link never opens anything else.
    if (!ok || !AdresseAutorisee(cible))
        return;
    QTextCursor c = texte_->textCursor();
    QTextCharFormat fmt;
    fmt.setAnchor(true);
    fmt.setAnchorHref(cible.toString());
    fmt.setForeground(Qt::blue);
    fmt.setFontUnderline(true);
    c.insertText(c.hasSelection() ? c.selectedText() : adresse.trimmed(), fmt);
    texte_->setFocus();
}

void TActionsTexteRiche::ChoisirCouleur(bool fond) {
    const QColor initiale = fond ? QColor(Qt::white) : texte_->textColor();
    const QColor couleur = choixCouleur ? choixCouleur(texte_, initiale)
                                        : QColorDialog::getColor(initiale, texte_,
                                                                 fond ? QStringLiteral("Couleur de fond")
                                                                      : QStringLiteral("Couleur du texte"));
    if (!couleur.isValid())
        return;
    QTextCharFormat fmt;
    if (fond)
        fmt.setBackground(couleur);
    else
        fmt.setForeground(couleur);
    QTextCursor c = texte_->textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(fmt);
    texte_->mergeCurrentCharFormat(fmt);
    emit CouleurAppliquee(couleur, fond);
    texte_->setFocus();
}

void TActionsTexteRiche::ModifierParagraphe() {
    QTextCursor c = texte_->textCursor();
    QTextBlockFormat bloc = c.blockFormat();
    TFrmParagrapheTexte d(texte_->window());
    const Qt::Alignment h = bloc.alignment() & Qt::AlignHorizontal_Mask;
    d.CbAlignement->setCurrentIndex(h & Qt::AlignHCenter   ? 1
                                    : h & Qt::AlignRight   ? 2
                                    : h & Qt::AlignJustify ? 3
                                                           : 0);
    d.SeRetraitGauche->setValue(int(std::lround(bloc.leftMargin())));
    d.SeRetraitPremiereLigne->setValue(int(std::lround(bloc.textIndent())));
    d.SeEspaceAvant->setValue(int(std::lround(bloc.topMargin())));
    d.SeEspaceApres->setValue(int(std::lround(bloc.bottomMargin())));
    if (d.exec() != QDialog::Accepted)
        return;
    static const Qt::Alignment kAlignements[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                                 Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignJustify};
    bloc.setAlignment(kAlignements[std::clamp(d.CbAlignement->currentIndex(), 0, 3)]);
    bloc.setLeftMargin(d.SeRetraitGauche->value());
    bloc.setTextIndent(d.SeRetraitPremiereLigne->value());
    bloc.setTopMargin(d.SeEspaceAvant->value());
    bloc.setBottomMargin(d.SeEspaceApres->value());
    c.setBlockFormat(bloc);
    texte_->setFocus();
}

bool TActionsTexteRiche::ProprietesPossibles() const {
    QTextImageFormat image;
    return !atImage(texte_, image).isNull() || texte_->textCursor().currentTable() != nullptr;
}

void TActionsTexteRiche::ModifierProprietes() {
    if (texte_->isReadOnly())
        return;
    QTextImageFormat image;
    if (QTextCursor c = atImage(texte_, image); !c.isNull()) {
        const QImage vue =
            texte_->document()->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        const int largeur = image.width() > 0 ? int(image.width()) : vue.width();
        const int hauteur = image.height() > 0 ? int(image.height()) : vue.height();
        TFrmProprietesImage d(std::max(1, largeur), std::max(1, hauteur), texte_->window());
        if (d.exec() != QDialog::Accepted)
            return;
        image.setWidth(d.SeLargeur->value());
        image.setHeight(d.SeHauteur->value());
        c.setCharFormat(image);
        texte_->setFocus();
        return;
    }
    QTextTable* tableau = texte_->textCursor().currentTable();
    if (!tableau)
        return;
    TFrmProprietesTableau d(*tableau, texte_->window());
    if (d.exec() != QDialog::Accepted)
        return;
    tableau->resize(d.SeLignes->value(), d.SeColonnes->value());
    QTextTableFormat fmt = tableau->format();
    fmt.setBorder(d.SeBordure->value());
    fmt.setBorderStyle(d.SeBordure->value() > 0 ? QTextFrameFormat::BorderStyle_Solid
                                                : QTextFrameFormat::BorderStyle_None);
    fmt.setCellPadding(d.SeMarge->value());
    tableau->setFormat(fmt);
    texte_->setFocus();
}

// --- the dialogs

TFrmParagrapheTexte::TFrmParagrapheTexte(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmParagrapheTexte"));
    setWindowTitle(QStringLiteral("Paragraphe"));
    CbAlignement = new QComboBox(this);
    CbAlignement->setObjectName(QStringLiteral("CbAlignement"));
    CbAlignement->addItems({QStringLiteral("A gauche"), QStringLiteral("Centré"), QStringLiteral("A droite"),
                            QStringLiteral("Justifié")});
    SeRetraitGauche = nombre(this, "SeRetraitGauche", 0, 500, 0);
    SeRetraitPremiereLigne = nombre(this, "SeRetraitPremiereLigne", -200, 200, 0);
    SeEspaceAvant = nombre(this, "SeEspaceAvant", 0, 200, 0);
    SeEspaceApres = nombre(this, "SeEspaceApres", 0, 200, 0);
    for (QSpinBox* s : {SeRetraitGauche, SeRetraitPremiereLigne, SeEspaceAvant, SeEspaceApres})
        s->setSuffix(QStringLiteral(" px"));
    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Alignement"), CbAlignement);
    champs->addRow(QStringLiteral("Retrait à gauche"), SeRetraitGauche);
    champs->addRow(QStringLiteral("Retrait de première ligne"), SeRetraitPremiereLigne);
    champs->addRow(QStringLiteral("Espacement avant"), SeEspaceAvant);
    champs->addRow(QStringLiteral("Espacement après"), SeEspaceApres);
    finirDialogue(this, champs,
                  {CbAlignement, SeRetraitGauche, SeRetraitPremiereLigne, SeEspaceAvant, SeEspaceApres}, 340,
                  BtnValider, BtnAnnuler);
}

TFrmProprietesImage::TFrmProprietesImage(int largeur, int hauteur, QWidget* parent)
    : TForm(parent), rapport_(double(hauteur) / double(largeur)) {
    setObjectName(QStringLiteral("FrmProprietesImage"));
    setWindowTitle(QStringLiteral("Propriétés de l'image"));
    SeLargeur = nombre(this, "SeLargeur", 1, 5000, largeur);
    SeHauteur = nombre(this, "SeHauteur", 1, 5000, hauteur);
    for (QSpinBox* s : {SeLargeur, SeHauteur})
        s->setSuffix(QStringLiteral(" px"));
    CbProportions = new QCheckBox(QStringLiteral("Conserver les proportions"), this);
    CbProportions->setObjectName(QStringLiteral("CbProportions"));
    CbProportions->setChecked(true);
    // One side follows the other while the proportions are kept.
    connect(SeLargeur, &QSpinBox::valueChanged, this, [this](int l) {
        if (suit_ || !CbProportions->isChecked())
            return;
        suit_ = true;
        SeHauteur->setValue(std::max(1, int(std::lround(l * rapport_))));
        suit_ = false;
    });
    connect(SeHauteur, &QSpinBox::valueChanged, this, [this](int h) {
        if (suit_ || !CbProportions->isChecked())
            return;
        suit_ = true;
        SeLargeur->setValue(std::max(1, int(std::lround(h / rapport_))));
        suit_ = false;
    });
    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Largeur"), SeLargeur);
    champs->addRow(QStringLiteral("Hauteur"), SeHauteur);
    champs->addRow(QString(), CbProportions);
    finirDialogue(this, champs, {SeLargeur, SeHauteur, CbProportions}, 300, BtnValider, BtnAnnuler);
}

TFrmProprietesTableau::TFrmProprietesTableau(const QTextTable& tableau, QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmProprietesTableau"));
    setWindowTitle(QStringLiteral("Propriétés du tableau"));
    const QTextTableFormat fmt = tableau.format();
    SeLignes = nombre(this, "SeLignes", 1, 100, tableau.rows());
    SeColonnes = nombre(this, "SeColonnes", 1, 30, tableau.columns());
    SeBordure = nombre(this, "SeBordure", 0, 10, int(std::lround(fmt.border())));
    SeMarge = nombre(this, "SeMarge", 0, 50, int(std::lround(fmt.cellPadding())));
    for (QSpinBox* s : {SeBordure, SeMarge})
        s->setSuffix(QStringLiteral(" px"));
    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Lignes"), SeLignes);
    champs->addRow(QStringLiteral("Colonnes"), SeColonnes);
    champs->addRow(QStringLiteral("Bordure"), SeBordure);
    champs->addRow(QStringLiteral("Marge des cellules"), SeMarge);
    finirDialogue(this, champs, {SeLignes, SeColonnes, SeBordure, SeMarge}, 300, BtnValider, BtnAnnuler);
}
