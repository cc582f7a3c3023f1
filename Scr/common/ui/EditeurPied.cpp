/*
 * Puts a rich-text footer, its toolbar and its memo column to work together. The constructor
 * builds the widgets, binds the text through ControlesLies and wires both directions: a change of
 * the current format refreshes the lists through afficherFormat, while lists, buttons and menu
 * change the text through appliquerPolice, appliquerTaille and Appliquer. majListes_ keeps the
 * first direction from setting off the second. eventFilter sees focus, keys, clicks and hints
 * before the widgets do; it enables the toolbar, runs Entree, and makes and opens links. Ecrire
 * sends the text to the column, and Hauteur measures whichever of the two is current.
 */
#include "common/ui/EditeurPied.h"

#include "common/core/AdresseWeb.h"
#include "common/ui/ControlesLies.h"
#include "platform/context/ApplicationContext.h"
#include "platform/report/ReportElements.h"
#include "platform/report/RtfText.h"
#include "platform/ui/FieldBinder.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Index 2 is 10, which the constructor preselects and afficherFormat falls back to: a size
// inserted before it would change the preselection.
const int kTailles[16] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The mark of the texts of footer editors, so that each editor sees another's take the focus.
const char* const kProprieteTexte = "texteEditeurPied";

// One command, read by both the toolbar and the context menu. texte and bulle hold accented
// letters and go through fromUtf8. nom must start with three letters that can be cut off, since
// the action's name is made from the rest.
struct BoutonFormat {
    TEditeurPied::Format format;
    const char* nom;
    const char* texte;
    const char* bulle;
    const char* raccourci;
};
// The order here is that of the buttons and of the menu entries. A null shortcut means that the
// action is not added to the editor itself.
const BoutonFormat kBoutons[8] = {
    {TEditeurPied::Format::Couleur, "BtnCouleur", "Couleur", "Couleur du texte", nullptr},
    {TEditeurPied::Format::Droite, "BtnDroite", "Droite", "Aligner à droite", nullptr},
    {TEditeurPied::Format::Centre, "BtnCentre", "Centre", "Centrer", nullptr},
    {TEditeurPied::Format::Gauche, "BtnGauche", "Gauche", "Aligner à gauche", nullptr},
    {TEditeurPied::Format::Gras, "BtnGras", "G", "Gras (Ctrl+B)", "Ctrl+B"},
    {TEditeurPied::Format::Italique, "BtnItalique", "I", "Italique (Ctrl+I)", "Ctrl+I"},
    {TEditeurPied::Format::Souligne, "BtnSouligne", "S", "Souligné (Ctrl+U)", "Ctrl+U"},
    {TEditeurPied::Format::Puces, "BtnPuces", "Puces", "Puces", nullptr},
};

} // namespace

// Steps back from the cursor to the nearest blank, comma, semicolon or start of the paragraph,
// then tests that word as an address. In "voir,abc" with the cursor at 8, debut goes from 8 to 5
// and stops at the comma, leaving "abc".
bool LierAdresseAvantCurseur(QTextEdit* texte) {
    QTextCursor c = texte->textCursor();
    // A selection is about to be replaced by the key typed, and a word already in a link needs no
    // second one.
    if (c.hasSelection() || c.charFormat().isAnchor())
        return false;
    const QTextBlock bloc = c.block();
    const int fin = c.positionInBlock();
    const QString avant = bloc.text().left(fin);
    int debut = fin;
    while (debut > 0 && !avant.at(debut - 1).isSpace() && avant.at(debut - 1) != QLatin1Char(',') &&
           avant.at(debut - 1) != QLatin1Char(';'))
        --debut;
    const QUrl cible = CibleAdresse(avant.mid(debut));
    if (!AdresseAutorisee(cible))
        return false;
    // positionInBlock counts from the paragraph's start but setPosition counts from the
    // document's, hence the added bloc.position(). In a paragraph starting at 20, a word from 5 to
    // 8 is selected from 25 to 28.
    QTextCursor mot(bloc);
    mot.setPosition(bloc.position() + debut);
    mot.setPosition(bloc.position() + fin, QTextCursor::KeepAnchor);
    QTextCharFormat lien = mot.charFormat();
    lien.setAnchor(true);
    lien.setAnchorHref(cible.toString());
    lien.setForeground(Qt::blue);
    lien.setFontUnderline(true);
    mot.setCharFormat(lien);
    // c still stands just after the word, so the format it reads is now the link's. Each link
    // attribute is taken off again, or the next characters typed would extend the link; font and
    // size carry on.
    QTextCharFormat suite = c.charFormat();
    suite.setAnchor(false);
    suite.setAnchorHref(QString());
    suite.clearForeground();
    suite.setFontUnderline(false);
    texte->setCurrentCharFormat(suite);
    return true;
}

namespace {
// The text of a footer: a pasted address alone becomes a link.
class TextePied : public QTextEdit {
public:
    explicit TextePied(QWidget* parent) : QTextEdit(parent) {
        // The document has no margin of its own (as printed): the frame keeps the text off its edge.
        setViewportMargins(3, 3, 3, 3);
    }

protected:
    // Serves a drop as well as a paste. Blanks or a line end copied around the address are
    // trimmed, so they neither prevent the link nor enter it; whatever does not qualify takes Qt's
    // usual path.
    void insertFromMimeData(const QMimeData* source) override {
        const QString colle = source->hasText() ? source->text().trimmed() : QString();
        const QUrl cible = CibleAdresse(colle);
        if (!colle.isEmpty() && !colle.contains(QLatin1Char(' ')) && AdresseAutorisee(cible)) {
            QTextCursor c = textCursor();
            QTextCharFormat lien = c.charFormat();
            lien.setAnchor(true);
            lien.setAnchorHref(cible.toString());
            lien.setForeground(Qt::blue);
            lien.setFontUnderline(true);
            // Inserting through the cursor also replaces a selected text, as an ordinary paste
            // does.
            c.insertText(colle, lien);
            QTextCharFormat suite = lien;
            suite.setAnchor(false);
            suite.setAnchorHref(QString());
            suite.clearForeground();
            suite.setFontUnderline(false);
            setCurrentCharFormat(suite);
            return;
        }
        QTextEdit::insertFromMimeData(source);
    }
};
} // namespace

bool OuvrirLien(const QUrl& url) {
    // Checked here and not only where links are made, because a link can also arrive with the
    // column's stored text or with pasted rich text.
    if (!AdresseAutorisee(url))
        return false;
    if (AppContext.openLink) {
        AppContext.openLink(url.toString());
        return true;
    }
    return QDesktopServices::openUrl(url);
}

TEditeurPied::TEditeurPied(QWidget* parent, const Noms& noms, TDataSource* source, const char* colonne,
                           int hauteur)
    : QWidget(parent) {
    const QString suffixe = QLatin1Char('_') + noms.texte;
    setObjectName(QStringLiteral("EditeurPied") + suffixe);
    barre_ = new QWidget(this);
    barre_->setObjectName(QStringLiteral("Barre") + suffixe);
    auto* ligne = new QHBoxLayout(barre_);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(2);
    police_ = new QComboBox(barre_);
    police_->setObjectName(noms.police);
    police_->setToolTip(QStringLiteral("Police"));
    police_->addItems(QFontDatabase::families());
    police_->setFixedWidth(160);
    ligne->addWidget(police_);
    taille_ = new QComboBox(barre_);
    taille_->setObjectName(noms.taille);
    taille_->setToolTip(QStringLiteral("Taille"));
    taille_->setEditable(true);
    // A typed size is applied without joining the list, which keeps the sizes of kTailles.
    taille_->setInsertPolicy(QComboBox::NoInsert);
    for (int t : kTailles)
        taille_->addItem(QString::number(t));
    taille_->setCurrentIndex(2);
    taille_->setFixedWidth(56);
    ligne->addWidget(taille_);
    for (const BoutonFormat& b : kBoutons) {
        auto* action = new QAction(QString::fromUtf8(b.texte), this);
        // For a text named "rvefact", "BtnGras" loses its first three letters and gives the action
        // "ActGras_rvefact".
        action->setObjectName(QStringLiteral("Act") + QString::fromLatin1(b.nom).mid(3) + suffixe);
        action->setToolTip(QString::fromUtf8(b.bulle));
        if (b.raccourci) {
            action->setShortcut(QKeySequence(QString::fromLatin1(b.raccourci)));
            // The shortcut acts only while the focus is inside this editor. With several footer
            // editors in one window, a window-wide Ctrl+B would be ambiguous and trigger none of
            // them.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        const Format f = b.format;
        connect(action, &QAction::triggered, this, [this, f] { Appliquer(f); });
        auto* bouton = new QToolButton(barre_);
        bouton->setObjectName(QString::fromLatin1(b.nom) + suffixe);
        bouton->setDefaultAction(action);
        QFont police = bouton->font();
        police.setBold(f == Format::Gras);
        police.setItalic(f == Format::Italique);
        police.setUnderline(f == Format::Souligne);
        bouton->setFont(police);
        ligne->addWidget(bouton);
    }
    ligne->addStretch();

    auto* texte = new TextePied(this);
    texte_ = texte;
    texte_->setObjectName(noms.texte);
    texte_->setProperty(kProprieteTexte, true);
    texte_->setAcceptRichText(true);
    // Laid out as the layouts print it: 450 pixels of text, no margin of the document's own.
    texte_->document()->setDocumentMargin(0);
    texte_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    texte_->setLineWrapColumnOrWidth(kLargeur);
    // The 6 is twice the 3-pixel margin set by TextePied. With a frame of 1 and a scroll bar of
    // 15, the widget is 450 + 2 + 6 + 15 = 473 wide, so the text keeps its 450 pixels when the bar
    // appears. The fixed height below is reckoned the same way, without the bar: 80 gives 88.
    texte_->setFixedWidth(kLargeur + 2 * texte_->frameWidth() + 6 +
                          texte_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The height of the box the caller draws; none: the text takes what its page gives it.
    if (hauteur > 0) {
        texte_->setFixedHeight(hauteur + 2 * texte_->frameWidth() + 6);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        texte_->setMinimumHeight(110);
    }
    texte_->setContextMenuPolicy(Qt::CustomContextMenu);
    ControlesLies::lierTexteRiche(texte_, source, colonne);
    // Both filters are needed: focus and keys reach the text edit itself, while mouse and hint
    // events reach its viewport.
    texte_->installEventFilter(this);
    texte_->viewport()->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(barre_);
    v->addWidget(texte_, 1);
    barre_->setEnabled(false);

    connect(texte_, &QTextEdit::currentCharFormatChanged, this, [this] { afficherFormat(); });
    connect(texte_, &QTextEdit::customContextMenuRequested, this, &TEditeurPied::menuContextuel);
    // activated comes only from a choice of the user, not from the selections made by
    // afficherFormat.
    connect(police_, qOverload<int>(&QComboBox::activated), this, [this] { appliquerPolice(); });
    connect(taille_, qOverload<int>(&QComboBox::activated), this, [this] { appliquerTaille(); });
    // A typed size is also applied when the user leaves the field without pressing Enter.
    connect(taille_->lineEdit(), &QLineEdit::editingFinished, this, [this] { appliquerTaille(); });
    // Enter in the size list applies the size and goes no further (no step moves on).
    taille_->lineEdit()->installEventFilter(this);
    // Another footer's text taking the focus takes the toolbar's use with it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) {
        // Only a marked text turns the toolbar off. The focus going to this toolbar's own lists,
        // or out of the application (a null widget), leaves it enabled; otherwise opening the font
        // list would disable it.
        if (maintenant && maintenant != texte_ && maintenant->property(kProprieteTexte).toBool())
            activerBarre(false);
    });
    afficherFormat();
}

// Disabling the bar reaches the lists and buttons in it but not the actions, so shortcuts and the
// context menu do not depend on it.
void TEditeurPied::activerBarre(bool actif) {
    barre_->setEnabled(actif);
}

void TEditeurPied::afficherFormat() {
    majListes_ = true;
    const QFont f = texte_->currentCharFormat().font();
    // A family that is not in the list gives -1, which shows no choice and which appliquerPolice
    // ignores.
    police_->setCurrentIndex(police_->findText(f.family()));
    // A font sized in pixels has a point size of -1 and is shown as 10; 11.6 points is shown as
    // 12.
    const int t = qRound(f.pointSizeF());
    taille_->setCurrentText(QString::number(t > 0 ? t : 10));
    majListes_ = false;
}

// Merges a format holding the family alone, so that size, weight and colour stay as they are in
// the selection, or in what is typed next when there is none.
void TEditeurPied::appliquerPolice() {
    if (majListes_)
        return;
    if (police_->currentIndex() >= 0) {
        QTextCharFormat f;
        f.setFontFamilies({police_->currentText()});
        texte_->mergeCurrentCharFormat(f);
    }
    // The focus returns to the text so that typing goes on there, which also passes through
    // eventFilter and runs Entree. It is not claimed for a window that is not shown.
    if (window()->isVisible())
        texte_->setFocus();
}

// Turns the field into a whole size above 0 and writes it back when it reads differently: " 14 "
// becomes 14, while "abc", "0" and "12.5" become 8. An empty field changes nothing.
void TEditeurPied::appliquerTaille() {
    if (majListes_ || taille_->currentText().isEmpty())
        return;
    bool ok = false;
    const int t = taille_->currentText().trimmed().toInt(&ok);
    const int taille = ok && t > 0 ? t : 8;
    if (QString::number(taille) != taille_->currentText()) {
        majListes_ = true;
        taille_->setCurrentText(QString::number(taille));
        majListes_ = false;
    }
    // A size the current format already has is not merged again. Enter moves the focus to the
    // text, which can raise editingFinished and call this method a second time; that call then
    // leaves the text alone.
    if (qRound(texte_->currentCharFormat().fontPointSize()) != taille) {
        QTextCharFormat f;
        f.setFontPointSize(taille);
        texte_->mergeCurrentCharFormat(f);
    }
    if (window()->isVisible())
        texte_->setFocus();
}

// Character commands set a single property in f and reach the merge at the end, which keeps the
// other properties. Alignment and bullets concern paragraphs, act at once and return. The toggles
// read the current format, so a selection of mixed styles ends up uniform.
void TEditeurPied::Appliquer(Format format) {
    QTextCharFormat f;
    const QTextCharFormat actuel = texte_->currentCharFormat();
    switch (format) {
    case Format::Couleur: {
        const QColor c = QColorDialog::getColor(actuel.foreground().color(), window());
        // A cancelled dialog returns an invalid colour, and the text keeps its own.
        if (!c.isValid())
            return;
        f.setForeground(c);
        break;
    }
    case Format::Droite:
        // AlignAbsolute keeps right as right in a right-to-left paragraph, where Qt would
        // otherwise swap the two sides.
        texte_->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        return;
    case Format::Centre:
        texte_->setAlignment(Qt::AlignHCenter);
        return;
    case Format::Gauche:
        texte_->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        return;
    case Format::Gras:
        // Anything above Normal (400) counts as bold: a weight of 600 goes back to 400, and one of
        // 300 goes to 700.
        f.setFontWeight(actuel.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        break;
    case Format::Italique:
        f.setFontItalic(!actuel.fontItalic());
        break;
    case Format::Souligne:
        f.setFontUnderline(!actuel.fontUnderline());
        break;
    case Format::Puces: {
        QTextCursor c = texte_->textCursor();
        if (QTextList* l = c.currentList()) {
            // Leaving the list hands its indent over to the paragraph, so the indent is set to 0
            // to bring the text back to the margin.
            l->remove(c.block());
            QTextBlockFormat b = c.blockFormat();
            b.setIndent(0);
            c.setBlockFormat(b);
        } else {
            c.createList(QTextListFormat::ListDisc);
        }
        return;
    }
    }
    texte_->mergeCurrentCharFormat(f);
}

// Builds its own entries instead of reusing the toolbar's actions, but they end in the same
// Appliquer. The menu lives on the stack, which holds because exec returns only once it is closed.
void TEditeurPied::menuContextuel(const QPoint& position) {
    QMenu menu(this);
    for (const BoutonFormat& b : kBoutons) {
        const Format f = b.format;
        menu.addAction(QString::fromUtf8(b.bulle), this, [this, f] { Appliquer(f); });
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("Couper"), texte_, &QTextEdit::cut);
    menu.addAction(QStringLiteral("Copier"), texte_, &QTextEdit::copy);
    menu.addAction(QStringLiteral("Coller"), texte_, &QTextEdit::paste);
    menu.addAction(QStringLiteral("Annuler"), texte_, &QTextEdit::undo);
    menu.addAction(QStringLiteral("Rétablir"), texte_, &QTextEdit::redo);
    menu.addAction(QStringLiteral("Tout sélectionner"), texte_, &QTextEdit::selectAll);
    menu.exec(texte_->mapToGlobal(position));
}

// Returns true, which stops the event, only for Enter in the size list and for a hint over a link.
// Everything else goes on to its widget after the work done here.
bool TEditeurPied::eventFilter(QObject* objet, QEvent* e) {
    if (objet == texte_) {
        if (e->type() == QEvent::FocusIn) {
            activerBarre(true);
            if (Entree)
                Entree();
        } else if (e->type() == QEvent::KeyPress) {
            // The key has not reached the text yet, so the word before the cursor is complete and
            // without its separator. The separator is then inserted in the plain format that
            // LierAdresseAvantCurseur leaves.
            const int touche = static_cast<QKeyEvent*>(e)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Tab ||
                touche == Qt::Key_Space || touche == Qt::Key_Comma || touche == Qt::Key_Semicolon)
                LierAdresseAvantCurseur(texte_);
        }
    } else if (objet == taille_->lineEdit() && e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            appliquerTaille();
            return true;
        }
    } else if (objet == texte_->viewport()) {
        if (e->type() == QEvent::MouseButtonRelease) {
            const auto* souris = static_cast<QMouseEvent*>(e);
            const QString cible = texte_->anchorAt(souris->position().toPoint());
            // A selection at this point means that the button's release ended a drag over the
            // text, which must not open the link.
            if (souris->button() == Qt::LeftButton && !cible.isEmpty() &&
                !texte_->textCursor().hasSelection())
                OuvrirLien(QUrl(cible));
        } else if (e->type() == QEvent::ToolTip) {
            const auto* aide = static_cast<QHelpEvent*>(e);
            const QString cible = texte_->anchorAt(aide->pos());
            if (!cible.isEmpty()) {
                const QString bulle = texte_->toolTip();
                QToolTip::showText(aide->globalPos(),
                                   bulle.isEmpty() ? cible : bulle + QStringLiteral("; ") + cible, texte_);
                return true;
            }
        }
    }
    return QWidget::eventFilter(objet, e);
}

// What was typed goes first, and the field is read only afterwards. The second step thus concerns
// a column still in RTF, typically because nothing was typed, and writes only if the record
// accepts the edit.
void TEditeurPied::Ecrire() {
    FieldBinder* b = FieldBinder::Of(texte_);
    if (!b)
        return;
    if (b->Modified())
        b->UpdateRecord();
    if (TField* f = b->Field(); f && rpt::isRtf(f->AsString()) && b->BeginEdit())
        b->WriteText(texte_->toHtml());
}

int TEditeurPied::Hauteur() const {
    FieldBinder* b = FieldBinder::Of(texte_);
    TField* f = b ? b->Field() : nullptr;
    // Without a binder f is null, and !f is tested first, so b is not used when it is null.
    // Pending typing is measured from the widget, since the column does not hold it yet.
    return HauteurImprimee(!f || b->Modified() ? texte_->toHtml() : f->AsString());
}

int TEditeurPied::HauteurImprimee(const QString& texte) {
    rpt::RichText mesure(nullptr, QStringLiteral("MesurePied"));
    mesure.setWidth(kLargeur);
    // Rounded up so that the last line is not cut: 52.2 gives 53.
    return int(std::ceil(mesure.contentHeight(rpt::toHtml(texte))));
}
