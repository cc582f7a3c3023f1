#include "common/ui/EditeurDesignation.h"
#include "common/ui/ActionsTexteRiche.h"
#include "common/ui/Images.h"

#include "common/core/AdresseWeb.h"
#include "common/core/TexteRiche.h"
#include "common/ui/EditeurPied.h"
#include "platform/ui/FieldBinder.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const int kTaillesTexte[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
} // namespace

TEditeurDesignation::TEditeurDesignation(QWidget* parent) : QWidget(parent) {
    construire(Options{});
}

TEditeurDesignation::TEditeurDesignation(QWidget* parent, const Options& options) : QWidget(parent) {
    construire(options);
}

void TEditeurDesignation::construire(const Options& options) {
    barre_ = new QWidget(this);
    barre_->setObjectName(QStringLiteral("BarreTexte"));
    auto* ligne = new QHBoxLayout(barre_);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(2);
    const auto bouton = [this, ligne](const char* nom, const QString& texte, const QString& bulle) {
        auto* b = new QToolButton(barre_);
        b->setObjectName(QString::fromLatin1(nom));
        b->setText(texte);
        b->setToolTip(bulle);
        b->setAutoRaise(true);
        ligne->addWidget(b);
        return b;
    };
    cbPolice_ = new QFontComboBox(barre_);
    cbPolice_->setObjectName(QStringLiteral("CbPolice"));
    cbPolice_->setToolTip(QStringLiteral("Police"));
    cbPolice_->setMaximumWidth(150);
    ligne->addWidget(cbPolice_);
    cbTaille_ = new QComboBox(barre_);
    cbTaille_->setObjectName(QStringLiteral("CbTaille"));
    cbTaille_->setToolTip(QStringLiteral("Taille"));
    cbTaille_->setEditable(true);
    cbTaille_->setInsertPolicy(QComboBox::NoInsert);
    for (int t : kTaillesTexte)
        cbTaille_->addItem(QString::number(t));
    cbTaille_->setCurrentText(QStringLiteral("11"));
    cbTaille_->setMaximumWidth(55);
    ligne->addWidget(cbTaille_);
    const auto style = [&](const char* nom, const char* texte, const char* bulle, auto regler) {
        QToolButton* b = bouton(nom, QString::fromUtf8(texte), QString::fromUtf8(bulle));
        b->setCheckable(true);
        QFont f = b->font();
        regler(f);
        b->setFont(f);
        return b;
    };
    btnGras_ = style("BtnGras", "G", "Gras (Ctrl+B)", [](QFont& f) { f.setBold(true); });
    btnItalique_ = style("BtnItalique", "I", "Italique (Ctrl+I)", [](QFont& f) { f.setItalic(true); });
    btnSouligne_ = style("BtnSouligne", "S", "Souligné (Ctrl+U)", [](QFont& f) { f.setUnderline(true); });
    QToolButton* btnCouleur = nullptr;
    QToolButton* btnFond = nullptr;
    if (options.couleurs) {
        btnCouleur = bouton("BtnCouleurTexte", QStringLiteral("A"), QStringLiteral("Couleur du texte"));
        btnFond = bouton("BtnCouleurFond", QStringLiteral("▇"), QStringLiteral("Couleur de fond"));
    }
    auto* btnGauche = bouton("BtnAlignGauche", QStringLiteral("⇤"), QStringLiteral("Aligner à gauche"));
    auto* btnCentre = bouton("BtnAlignCentre", QStringLiteral("≡"), QStringLiteral("Centrer"));
    auto* btnDroite = bouton("BtnAlignDroite", QStringLiteral("⇥"), QStringLiteral("Aligner à droite"));
    auto* btnPuces = bouton("BtnPuces", QStringLiteral("•"), QStringLiteral("Puces"));
    auto* btnNumeros = bouton("BtnNumeros", QStringLiteral("1."), QStringLiteral("Numérotation"));
    auto* btnRetrait = bouton("BtnRetrait", QStringLiteral("→"), QStringLiteral("Augmenter le retrait"));
    if (options.objets) {
        auto* btnLigne =
            bouton("BtnLigneHorizontale", QStringLiteral("—"), QStringLiteral("Ligne horizontale"));
        auto* btnTableau = bouton("BtnTableau", QStringLiteral("▦"), QStringLiteral("Insérer un tableau"));
        auto* btnLien = bouton("BtnLien", QStringLiteral("@"), QStringLiteral("Lien hypertexte"));
        connect(btnLigne, &QToolButton::clicked, this,
                [this] { texte_->textCursor().insertHtml(QStringLiteral("<hr/>")); });
        connect(btnTableau, &QToolButton::clicked, this, [this] { actions_->InsererTableau(); });
        connect(btnLien, &QToolButton::clicked, this, [this] { actions_->InsererLien(); });
    }
    if (options.image) {
        auto* btnImage = bouton("BtnInsererImage", QStringLiteral("▣"), QStringLiteral("Insérer une image"));
        connect(btnImage, &QToolButton::clicked, this, &TEditeurDesignation::InsertionImageDemandee);
    }
    ligne->addStretch();

    texte_ = new QTextEdit(this);
    texte_->setObjectName(QStringLiteral("TexteDesignation"));
    texte_->setAcceptRichText(true);
    texte_->setContextMenuPolicy(Qt::CustomContextMenu);
    texte_->installEventFilter(this);
    texte_->viewport()->installEventFilter(this);
    texte_->viewport()->setMouseTracking(true);
    actions_ = new TActionsTexteRiche(texte_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(barre_);
    layout->addWidget(texte_);
    barre_->setEnabled(false);
    setFocusProxy(texte_);

    const auto raccourci = [this](const QKeySequence& touches, QToolButton* b) {
        auto* s = new QShortcut(touches, texte_);
        s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, b, &QToolButton::click);
    };
    raccourci(QKeySequence(Qt::CTRL | Qt::Key_B), btnGras_);
    raccourci(QKeySequence(Qt::CTRL | Qt::Key_I), btnItalique_);
    raccourci(QKeySequence(Qt::CTRL | Qt::Key_U), btnSouligne_);
    connect(btnGras_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat fmt;
        fmt.setFontWeight(on ? QFont::Bold : QFont::Normal);
        FusionnerFormat(fmt);
    });
    connect(btnItalique_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat fmt;
        fmt.setFontItalic(on);
        FusionnerFormat(fmt);
    });
    connect(btnSouligne_, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat fmt;
        fmt.setFontUnderline(on);
        FusionnerFormat(fmt);
    });
    if (btnCouleur) {
        connect(btnCouleur, &QToolButton::clicked, this,
                [this, btnCouleur] { ChoisirCouleur(btnCouleur, false); });
        connect(btnFond, &QToolButton::clicked, this, [this, btnFond] { ChoisirCouleur(btnFond, true); });
    }
    connect(btnGauche, &QToolButton::clicked, this, [this] { Aligner(Qt::AlignLeft); });
    connect(btnCentre, &QToolButton::clicked, this, [this] { Aligner(Qt::AlignHCenter); });
    connect(btnDroite, &QToolButton::clicked, this, [this] { Aligner(Qt::AlignRight); });
    connect(btnPuces, &QToolButton::clicked, this,
            [this] { actions_->BasculerListe(QTextListFormat::ListDisc); });
    connect(btnNumeros, &QToolButton::clicked, this,
            [this] { actions_->BasculerListe(QTextListFormat::ListDecimal); });
    connect(btnRetrait, &QToolButton::clicked, this, [this] { actions_->ChangerRetrait(1); });
    connect(cbPolice_, &QFontComboBox::currentFontChanged, this, [this] { AppliquerPolice(); });
    connect(cbTaille_, &QComboBox::activated, this, [this] { AppliquerTaille(); });
    connect(cbTaille_->lineEdit(), &QLineEdit::returnPressed, this, [this] { AppliquerTaille(); });
    connect(cbTaille_->lineEdit(), &QLineEdit::editingFinished, this, [this] { AppliquerTaille(); });
    connect(texte_, &QTextEdit::cursorPositionChanged, this, [this] { AfficherFormatCurseur(); });
    connect(texte_, &QTextEdit::customContextMenuRequested, this, &TEditeurDesignation::MenuContextuel);
}

void TEditeurDesignation::Lier(TDataSource* source, const QString& champ) {
    QPointer<QTextEdit> t(texte_);
    FieldBinder* b = FieldBinder::BindCustom(
        texte_, source, champ,
        [t](FieldBinder&, TField* f) {
            if (!t)
                return;
            const QString valeur = f ? f->AsString() : QString();
            if (valeur.isEmpty())
                t->clear();
            else
                t->setHtml(TexteRiche().EnHtml(valeur));
        },
        [t](FieldBinder& self) {
            if (t)
                self.WriteText(t->document()->isEmpty() ? QString() : t->toHtml());
        },
        [t](FieldBinder&, bool ro) {
            if (t)
                t->setReadOnly(ro);
        });
    connect(texte_, &QTextEdit::textChanged, b, [b, t] {
        if (!t || b->Refreshing())
            return;
        TDataSet* ds = b->DataSource() ? b->DataSource()->DataSet() : nullptr;
        const bool edite =
            ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
        if (!edite) {
            const QString tape = t->toHtml();
            const int position = t->textCursor().position();
            if (!b->BeginEdit())
                return;
            if (t->toHtml() != tape) {
                // The edit showed the field again: what was typed comes back, the caret where it
                // was, so that the next keys follow the first one.
                t->setHtml(tape);
                QTextCursor c = t->textCursor();
                c.setPosition(std::min(position, t->document()->characterCount() - 1));
                t->setTextCursor(c);
            }
        }
        b->SetModified(true);
    });
}

QString TEditeurDesignation::TexteBrut() const {
    return texte_->document()->isEmpty() ? QString() : TexteRiche().TexteBrut(texte_->toHtml());
}

void TEditeurDesignation::Ecrire() {
    if (FieldBinder* b = FieldBinder::Of(texte_))
        b->CommitTyped();
}

void TEditeurDesignation::Actualiser() {
    if (FieldBinder* b = FieldBinder::Of(texte_))
        b->Refresh();
}

void TEditeurDesignation::Remplacer(const QString& html) {
    texte_->setHtml(html);
    if (FieldBinder* b = FieldBinder::Of(texte_)) {
        b->SetModified(true);
        b->CommitTyped();
    }
}

void TEditeurDesignation::ActiverBarreTexte() {
    barre_->setEnabled(true);
    AfficherFormatCurseur();
}

void TEditeurDesignation::FusionnerFormat(const QTextCharFormat& format) {
    QTextCursor c = texte_->textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    c.mergeCharFormat(format);
    texte_->mergeCurrentCharFormat(format);
}

void TEditeurDesignation::Aligner(Qt::Alignment alignement) {
    texte_->setAlignment(alignement);
}

void TEditeurDesignation::ChoisirCouleur(QToolButton* bouton, bool fond) {
    // The button stays down while its colour is being chosen.
    bouton->setDown(true);
    actions_->ChoisirCouleur(fond);
    bouton->setDown(false);
}

void TEditeurDesignation::AppliquerPolice() {
    if (!barre_->isEnabled() || suitCurseur_)
        return;
    QTextCharFormat fmt;
    fmt.setFontFamilies({cbPolice_->currentFont().family()});
    FusionnerFormat(fmt);
    if (window()->isVisible())
        texte_->setFocus();
}

void TEditeurDesignation::AppliquerTaille() {
    if (!barre_->isEnabled() || suitCurseur_)
        return;
    bool ok = false;
    int taille = cbTaille_->currentText().trimmed().toInt(&ok);
    if (!ok || taille <= 0)
        taille = 10; // what the box holds is no size
    QTextCharFormat fmt;
    fmt.setFontPointSize(taille);
    FusionnerFormat(fmt);
    if (window()->isVisible())
        texte_->setFocus();
}

void TEditeurDesignation::AfficherFormatCurseur() {
    const QTextCharFormat fmt = texte_->currentCharFormat();
    suitCurseur_ = true;
    const QSignalBlocker b1(cbPolice_), b2(cbTaille_);
    if (!policeDocument_.isEmpty())
        cbPolice_->setCurrentFont(QFont(policeDocument_));
    else
        cbPolice_->setCurrentFont(fmt.font());
    const double taille = fmt.fontPointSize() > 0 ? fmt.fontPointSize() : texte_->font().pointSizeF();
    if (taille > 0)
        cbTaille_->setCurrentText(QString::number(qRound(taille)));
    btnGras_->setChecked(fmt.fontWeight() >= QFont::Bold);
    btnItalique_->setChecked(fmt.fontItalic());
    btnSouligne_->setChecked(fmt.fontUnderline());
    suitCurseur_ = false;
}

void TEditeurDesignation::InsererImage(const QString& fichier) {
    const QImage image(fichier);
    if (image.isNull())
        return;
    // Inside the text itself: a designation is printed on other computers than this one.
    const QString nom = NomImageIntegree(image);
    texte_->document()->addResource(QTextDocument::ImageResource, QUrl(nom), image);
    QTextImageFormat fmt;
    fmt.setName(nom);
    fmt.setWidth(image.width());
    fmt.setHeight(image.height());
    texte_->textCursor().insertImage(fmt);
}

void TEditeurDesignation::MenuContextuel(const QPoint& position) {
    QMenu menu(this);
    actions_->RemplirMenu(menu);
    menu.exec(texte_->viewport()->mapToGlobal(position));
}

bool TEditeurDesignation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == texte_) {
        if (event->type() == QEvent::FocusIn && !barre_->isEnabled())
            ActiverBarreTexte();
        if (event->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(event)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Tab ||
                touche == Qt::Key_Space || touche == Qt::Key_Comma || touche == Qt::Key_Semicolon)
                LierAdresseAvantCurseur(texte_);
        }
    } else if (watched == texte_->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* souris = static_cast<QMouseEvent*>(event);
            const QUrl cible(texte_->anchorAt(souris->position().toPoint()));
            if (souris->button() == Qt::LeftButton && !cible.isEmpty())
                OuvrirLien(cible);
        } else if (event->type() == QEvent::ToolTip) {
            const auto* aide = static_cast<QHelpEvent*>(event);
            const QString cible = texte_->anchorAt(aide->pos());
            if (!cible.isEmpty()) {
                const QString bulle = texte_->toolTip().isEmpty() ? toolTip() : texte_->toolTip();
                QToolTip::showText(aide->globalPos(),
                                   bulle.isEmpty() ? cible : bulle + QStringLiteral("; ") + cible, texte_);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
