#include "catalogue/ui/EditeurDesignation.h"

#include "platform/ui/FieldBinder.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

bool LienAutorise(const QUrl& url) {
    const QString schema = url.scheme().toLower();
    return url.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https") ||
                             schema == QLatin1String("mailto"));
}

namespace {
const int kTailles[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The target of a typed address: www. gets http://, an e-mail address mailto:.
QUrl CibleAdresse(const QString& mot) {
    static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (mot.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        mot.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
        mot.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return QUrl(mot);
    if (mot.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + mot);
    if (mail.match(mot).hasMatch())
        return QUrl(QStringLiteral("mailto:") + mot);
    return {};
}
} // namespace

TEditeurDesignation::TEditeurDesignation(QWidget* parent) : QWidget(parent) {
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
    for (int t : kTailles)
        cbTaille_->addItem(QString::number(t));
    cbTaille_->setCurrentText(QStringLiteral("11"));
    cbTaille_->setMaximumWidth(55);
    ligne->addWidget(cbTaille_);
    btnGras_ = bouton("BtnGras", QStringLiteral("G"), QStringLiteral("Gras"));
    btnGras_->setCheckable(true);
    QFont f = btnGras_->font();
    f.setBold(true);
    btnGras_->setFont(f);
    btnItalique_ = bouton("BtnItalique", QStringLiteral("I"), QStringLiteral("Italique"));
    btnItalique_->setCheckable(true);
    f = btnItalique_->font();
    f.setItalic(true);
    btnItalique_->setFont(f);
    btnSouligne_ = bouton("BtnSouligne", QStringLiteral("S"), QStringLiteral("Souligné"));
    btnSouligne_->setCheckable(true);
    f = btnSouligne_->font();
    f.setUnderline(true);
    btnSouligne_->setFont(f);
    auto* btnGauche = bouton("BtnAlignGauche", QStringLiteral("⇤"), QStringLiteral("Aligner à gauche"));
    auto* btnCentre = bouton("BtnAlignCentre", QStringLiteral("≡"), QStringLiteral("Centrer"));
    auto* btnDroite = bouton("BtnAlignDroite", QStringLiteral("⇥"), QStringLiteral("Aligner à droite"));
    auto* btnPuces = bouton("BtnPuces", QStringLiteral("•"), QStringLiteral("Puces"));
    auto* btnNumeros = bouton("BtnNumeros", QStringLiteral("1."), QStringLiteral("Numérotation"));
    auto* btnRetrait = bouton("BtnRetrait", QStringLiteral("→"), QStringLiteral("Augmenter le retrait"));
    auto* btnCouleur = bouton("BtnCouleurTexte", QStringLiteral("A"), QStringLiteral("Couleur du texte"));
    auto* btnFond = bouton("BtnCouleurFond", QStringLiteral("▇"), QStringLiteral("Couleur de fond"));
    auto* btnLigne = bouton("BtnLigneHorizontale", QStringLiteral("—"), QStringLiteral("Ligne horizontale"));
    auto* btnTableau = bouton("BtnTableau", QStringLiteral("▦"), QStringLiteral("Insérer un tableau"));
    auto* btnLien = bouton("BtnLien", QStringLiteral("@"), QStringLiteral("Lien hypertexte"));
    auto* btnImage = bouton("BtnInsererImage", QStringLiteral("▣"), QStringLiteral("Insérer une image"));
    ligne->addStretch();

    texte_ = new QTextEdit(this);
    texte_->setObjectName(QStringLiteral("TexteDesignation"));
    texte_->setAcceptRichText(true);
    texte_->installEventFilter(this);
    texte_->viewport()->installEventFilter(this);
    texte_->viewport()->setMouseTracking(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(barre_);
    layout->addWidget(texte_);
    barre_->setEnabled(false);
    setFocusProxy(texte_);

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
    connect(btnGauche, &QToolButton::clicked, this, [this] { texte_->setAlignment(Qt::AlignLeft); });
    connect(btnCentre, &QToolButton::clicked, this, [this] { texte_->setAlignment(Qt::AlignHCenter); });
    connect(btnDroite, &QToolButton::clicked, this, [this] { texte_->setAlignment(Qt::AlignRight); });
    const auto liste = [this](QTextListFormat::Style style) {
        QTextCursor c = texte_->textCursor();
        if (QTextList* l = c.currentList(); l && l->format().style() == style) {
            QTextBlockFormat bloc;
            bloc.setIndent(0);
            c.setBlockFormat(bloc);
            l->remove(c.block());
        } else {
            c.createList(style);
        }
    };
    connect(btnPuces, &QToolButton::clicked, this, [liste] { liste(QTextListFormat::ListDisc); });
    connect(btnNumeros, &QToolButton::clicked, this, [liste] { liste(QTextListFormat::ListDecimal); });
    connect(btnRetrait, &QToolButton::clicked, this, [this] {
        QTextCursor c = texte_->textCursor();
        QTextBlockFormat bloc = c.blockFormat();
        bloc.setIndent(bloc.indent() + 1);
        c.setBlockFormat(bloc);
    });
    connect(btnCouleur, &QToolButton::clicked, this, [this] {
        const QColor couleur = QColorDialog::getColor(texte_->textColor(), this);
        if (!couleur.isValid())
            return;
        QTextCharFormat fmt;
        fmt.setForeground(couleur);
        FusionnerFormat(fmt);
    });
    connect(btnFond, &QToolButton::clicked, this, [this] {
        const QColor couleur = QColorDialog::getColor(Qt::white, this);
        if (!couleur.isValid())
            return;
        QTextCharFormat fmt;
        fmt.setBackground(couleur);
        FusionnerFormat(fmt);
    });
    connect(btnLigne, &QToolButton::clicked, this,
            [this] { texte_->textCursor().insertHtml(QStringLiteral("<hr/>")); });
    connect(btnTableau, &QToolButton::clicked, this, [this] {
        QTextTableFormat fmt;
        fmt.setBorder(1);
        fmt.setCellPadding(2);
        fmt.setCellSpacing(0);
        texte_->textCursor().insertTable(2, 2, fmt);
    });
    connect(btnLien, &QToolButton::clicked, this, [this] {
        bool ok = false;
        const QString adresse =
            QInputDialog::getText(this, QStringLiteral("Lien hypertexte"), QStringLiteral("Adresse du lien"),
                                  QLineEdit::Normal, QString(), &ok);
        const QUrl cible = CibleAdresse(adresse.trimmed());
        if (!ok || !LienAutorise(cible))
            return;
        QTextCursor c = texte_->textCursor();
        QTextCharFormat fmt;
        fmt.setAnchor(true);
        fmt.setAnchorHref(cible.toString());
        fmt.setForeground(Qt::blue);
        fmt.setFontUnderline(true);
        c.insertText(c.hasSelection() ? c.selectedText() : adresse.trimmed(), fmt);
    });
    connect(btnImage, &QToolButton::clicked, this, &TEditeurDesignation::InsertionImageDemandee);
    connect(cbPolice_, &QFontComboBox::currentFontChanged, this, [this] { AppliquerPolice(); });
    connect(cbTaille_, &QComboBox::activated, this, [this] { AppliquerTaille(); });
    connect(cbTaille_->lineEdit(), &QLineEdit::returnPressed, this, [this] { AppliquerTaille(); });
    connect(cbTaille_->lineEdit(), &QLineEdit::editingFinished, this, [this] { AppliquerTaille(); });
    connect(texte_, &QTextEdit::cursorPositionChanged, this, [this] { AfficherFormatCurseur(); });
}

void TEditeurDesignation::Lier(TDataSource* source, const QString& champ) {
    QPointer<QTextEdit> t(texte_);
    FieldBinder* b = FieldBinder::BindCustom(
        texte_, source, champ,
        [t](FieldBinder&, TField* f) {
            if (!t)
                return;
            const QString valeur = f ? f->AsString() : QString();
            if (Qt::mightBeRichText(valeur))
                t->setHtml(valeur);
            else
                t->setPlainText(valeur);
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
            if (!b->BeginEdit())
                return;
            if (t->toHtml() != tape)
                t->setHtml(tape);
        }
        b->SetModified(true);
    });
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

void TEditeurDesignation::AppliquerPolice() {
    if (!barre_->isEnabled())
        return;
    QTextCharFormat fmt;
    fmt.setFontFamilies({cbPolice_->currentFont().family()});
    FusionnerFormat(fmt);
}

void TEditeurDesignation::AppliquerTaille() {
    if (!barre_->isEnabled())
        return;
    bool ok = false;
    int taille = cbTaille_->currentText().trimmed().toInt(&ok);
    if (!ok || taille <= 0)
        taille = 10; // what the box holds is no size
    QTextCharFormat fmt;
    fmt.setFontPointSize(taille);
    FusionnerFormat(fmt);
}

void TEditeurDesignation::AfficherFormatCurseur() {
    const QTextCharFormat fmt = texte_->currentCharFormat();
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
}

void TEditeurDesignation::InsererImage(const QString& fichier) {
    const QImage image(fichier);
    if (image.isNull())
        return;
    const QUrl nom = QUrl::fromLocalFile(fichier);
    texte_->document()->addResource(QTextDocument::ImageResource, nom, image);
    QTextImageFormat fmt;
    fmt.setName(nom.toString());
    fmt.setWidth(image.width());
    fmt.setHeight(image.height());
    texte_->textCursor().insertImage(fmt);
}

// The word before the cursor, when it is an address, becomes a link.
bool TEditeurDesignation::LienAvantCurseur() {
    QTextCursor c = texte_->textCursor();
    if (c.hasSelection() || c.charFormat().isAnchor())
        return false;
    const QTextBlock bloc = c.block();
    const int fin = c.positionInBlock();
    const QString debut = bloc.text().left(fin);
    int depart = fin;
    while (depart > 0 && !debut.at(depart - 1).isSpace() && debut.at(depart - 1) != QLatin1Char(',') &&
           debut.at(depart - 1) != QLatin1Char(';'))
        --depart;
    const QString mot = debut.mid(depart);
    const QUrl cible = CibleAdresse(mot);
    if (mot.isEmpty() || !LienAutorise(cible))
        return false;
    QTextCursor sel(bloc);
    sel.setPosition(bloc.position() + depart);
    sel.setPosition(bloc.position() + fin, QTextCursor::KeepAnchor);
    QTextCharFormat fmt = sel.charFormat();
    fmt.setAnchor(true);
    fmt.setAnchorHref(cible.toString());
    fmt.setForeground(Qt::blue);
    fmt.setFontUnderline(true);
    sel.setCharFormat(fmt);
    // What follows the link is plain text again.
    QTextCharFormat suite = c.charFormat();
    suite.setAnchor(false);
    suite.setAnchorHref(QString());
    suite.clearForeground();
    suite.setFontUnderline(false);
    texte_->setCurrentCharFormat(suite);
    return true;
}

bool TEditeurDesignation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == texte_) {
        if (event->type() == QEvent::FocusIn && !barre_->isEnabled())
            ActiverBarreTexte();
        if (event->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent*>(event)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Tab ||
                touche == Qt::Key_Space || touche == Qt::Key_Comma || touche == Qt::Key_Semicolon)
                LienAvantCurseur();
        }
    } else if (watched == texte_->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* souris = static_cast<QMouseEvent*>(event);
            const QUrl cible(texte_->anchorAt(souris->position().toPoint()));
            if (souris->button() == Qt::LeftButton && LienAutorise(cible))
                QDesktopServices::openUrl(cible);
        } else if (event->type() == QEvent::ToolTip) {
            const auto* aide = static_cast<QHelpEvent*>(event);
            const QString cible = texte_->anchorAt(aide->pos());
            if (!cible.isEmpty()) {
                const QString bulle = texte_->toolTip();
                QToolTip::showText(aide->globalPos(),
                                   bulle.isEmpty() ? cible : bulle + QStringLiteral("; ") + cible, texte_);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
