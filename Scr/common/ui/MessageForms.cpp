/*
 * Builds and runs the application's modal message boxes. MessageBoxLayoutFor works out the sizes
 * from the kind of box and the text lengths, without touching a widget. Each constructor then
 * builds on TFrmMessageBase: labels and buttons are made first, the layout is computed, the labels
 * are placed, and applyLayout sizes the window and places the buttons it finds in buttons_.
 * TBoitesFenetres runs a box on the stack with exec() and turns the result into a bool or a button
 * number, while MessageSeam::buildWindow makes the same windows without running them.
 */
#include "common/ui/MessageForms.h"

#include "common/ui/ColorerBouton.h"
#include "common/ui/HTMLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include <limits>

// ---------------------------------------------------------------------------------------------
// Sizes

namespace {
// One step of growth: for a text whose length lies in the range, the label's height is multiplied
// by factor, and the window and the panel gain addClient and addPanel pixels.
struct MsgBand {
    int from, to; // lengths, both included
    int factor;
    int addClient;
    int addPanel;
};

// Returns the first band that holds the length, or null when none does; callers then keep the
// design sizes. The pointer refers into the list given, so that list must outlive it, as the
// constant tables here do.
const MsgBand* msgBandFor(const QList<MsgBand>& bands, qsizetype length) {
    for (const MsgBand& b : bands)
        if (length >= b.from && length <= b.to)
            return &b;
    return nullptr;
}

// Lengths up to 40 match no band and keep the design sizes. The ranges must follow each other
// without a gap, since a length falling between two bands would be treated like a short text.
const QList<MsgBand> kInfoBands = {{41, 75, 2, 30, 30},     {76, 120, 3, 60, 60},    {121, 185, 4, 90, 90},
                                   {186, 250, 5, 120, 120}, {251, 300, 5, 150, 150}, {301, 600, 6, 150, 150}};
// The last band has no practical upper limit, so an error text of 311 characters or more gets the
// largest box.
const QList<MsgBand> kErreurBands = {{46, 75, 2, 30, 30},
                                     {76, 120, 3, 60, 60},
                                     {121, 155, 4, 90, 90},
                                     {156, 310, 5, 120, 120},
                                     {311, std::numeric_limits<int>::max(), 8, 120, 120}};
const QList<MsgBand> kStatementBands = {
    {41, 75, 2, 30, 30}, {76, 120, 3, 60, 60}, {121, 185, 4, 90, 90}, {186, 220, 5, 120, 120}};
// These bands apply to the second label, 24 pixels high by design. In the last one the label grows
// to 6 * 24 = 144, that is 120 more, which the panel gains too; the window gains 150, so 30 pixels
// are added below the panel.
const QList<MsgBand> kQuestionBands = {
    {41, 75, 2, 30, 30}, {76, 120, 3, 60, 60}, {121, 185, 4, 90, 90}, {186, 220, 6, 150, 120}};
// The question of three answers grows up to 300 characters a line.
const QList<MsgBand> kStatement3Bands = {
    {41, 75, 2, 30, 30}, {76, 120, 3, 60, 60}, {121, 185, 4, 90, 90}, {186, 300, 5, 120, 120}};
const QList<MsgBand> kQuestion3Bands = {
    {41, 75, 2, 30, 30}, {76, 120, 3, 60, 60}, {121, 185, 4, 90, 90}, {186, 300, 6, 150, 120}};

// Also the height applyLayout gives the title band, so that the panel starts exactly where the
// band ends.
constexpr int kMsgPanelTop = 20; // under the title band
constexpr int kMsgPanelSide = 25;
// Measured inside the panel, which is the labels' parent; it clears the icon, whose right edge is
// at 12 + 30 = 42.
constexpr int kMsgTextLeft = 70;
constexpr int kMsgButtonWidth = 90;
constexpr int kMsgButtonHeight = 34;
} // namespace

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this source.
const QString kTexteEnqueteSatisfaction =
    QStringLiteral("Afin d'améliorer votre logiciel, nous vous invitons à répondre à notre <B>enquête de "
                   "satisfaction</B>, qui ne vous prendra que quelques minutes.<BR>Souhaitez-vous y "
                   "répondre maintenant ?");

namespace {
// Design sizes: client width and height, panel height, first label (top, width, height), second label.
MessageBoxLayout msgDesignLayout(MessageSeam::Kind kind) {
    // The values are positional and follow the field order of MessageBoxLayout, so adding or
    // moving a field there means revising each row here.
    switch (kind) {
    case MessageSeam::Kind::Info:
        return {544, 168, 71, 20, 418, 30, 0, 0, 0, false};
    case MessageSeam::Kind::Erreur:
        return {544, 194, 96, 24, 418, 54, 0, 0, 0, false};
    case MessageSeam::Kind::InfoAsk:
    case MessageSeam::Kind::InfoAsk3Btn:
        return {686, 168, 71, 13, 565, 24, 42, 568, 24, true};
    case MessageSeam::Kind::InfoAskEnq:
        return {601, 199, 94, 13, 484, 58, 0, 0, 0, false};
    case MessageSeam::Kind::Standard:
        break;
    }
    // A Standard box has no window of its own here, so its layout is all zeros.
    return {};
}
} // namespace

// Starts from the design sizes and adds the growth of the matching bands. For an Info text of 100
// characters, the band 76 to 120 gives a label of 3 * 30 = 90, a window of 168 + 60 = 228 and a
// panel of 71 + 60 = 131. InfoAskEnq and Standard keep their design sizes whatever the text.
MessageBoxLayout MessageBoxLayoutFor(MessageSeam::Kind kind, const QString& text, const QString& question) {
    MessageBoxLayout l = msgDesignLayout(kind);
    if (kind == MessageSeam::Kind::Info || kind == MessageSeam::Kind::Erreur) {
        if (const MsgBand* b =
                msgBandFor(kind == MessageSeam::Kind::Info ? kInfoBands : kErreurBands, text.length())) {
            l.label1Height *= b->factor;
            l.clientHeight += b->addClient;
            l.panelHeight += b->addPanel;
            // A text that needs more lines starts higher in the panel than the 20 or 24 pixels of
            // a short one.
            l.label1Top = 12;
        }
    } else if (kind == MessageSeam::Kind::InfoAsk || kind == MessageSeam::Kind::InfoAsk3Btn) {
        const bool trois = kind == MessageSeam::Kind::InfoAsk3Btn;
        // A question made only of spaces counts as absent and hides the second label.
        l.label2Visible = !question.trimmed().isEmpty();
        if (const MsgBand* b = msgBandFor(trois ? kStatement3Bands : kStatementBands, text.length())) {
            l.label1Height *= b->factor;
            // The second label moves down by what the statement gained, otherwise the taller first
            // label would run over it.
            l.label2Top += b->addClient;
            l.clientHeight += b->addClient;
            l.panelHeight += b->addPanel;
        }
        // This growth comes on top of the statement's. With a statement of 100 characters and a
        // question of 50, the window is 168 + 60 + 30 = 258 high and the panel 71 + 60 + 30 = 161.
        if (const MsgBand* b = msgBandFor(trois ? kQuestion3Bands : kQuestionBands, question.length())) {
            l.label2Height *= b->factor;
            l.clientHeight += b->addClient;
            l.panelHeight += b->addPanel;
        }
    }
    return l;
}

// ---------------------------------------------------------------------------------------------
// Windows

namespace {
QFont msgTextFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13); // 10 points at 96 dpi
    return f;
}
} // namespace

// Sets up what the boxes share: window flags, keys, title band, panel and icon. No size is set
// here for the window, the band or the panel; that waits for applyLayout, which the derived
// constructors reach once their buttons exist.
TFrmMessageBase::TFrmMessageBase(MessageSeam::Kind kind, QWidget* parent) : TForm(parent), kind_(kind) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // accept() is virtual, so when this runs in the three-button box its own override picks the
    // answer from the focus.
    EntreeValide([this] { accept(); });
    // The information and error boxes close only with OK.
    EchapAppelle([this] {
        if (kind_ == MessageSeam::Kind::InfoAsk || kind_ == MessageSeam::Kind::InfoAskEnq ||
            kind_ == MessageSeam::Kind::InfoAsk3Btn)
            done(QDialog::Rejected);
    });
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFont(msgTextFont());

    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("PnlTitre"));
    // A child widget paints its palette's Window colour only with this set; without it the band
    // and the panel would show the parent's white.
    band_->setAutoFillBackground(true);
    QPalette bandPal = band_->palette();
    bandPal.setColor(QPalette::Window, QColor(CouleurHtml(CouleursBouton::kAccent)));
    band_->setPalette(bandPal);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("PnlMessage"));
    panel_->setAutoFillBackground(true);
    QPalette panelPal = panel_->palette();
    panelPal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    panel_->setPalette(panelPal);

    // The information icon is the default; errors and the three question kinds replace it.
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    if (kind == MessageSeam::Kind::Erreur)
        sp = QStyle::SP_MessageBoxCritical;
    else if (kind == MessageSeam::Kind::InfoAsk || kind == MessageSeam::Kind::InfoAskEnq ||
             kind == MessageSeam::Kind::InfoAsk3Btn)
        sp = QStyle::SP_MessageBoxQuestion;
    icon_ = new QLabel(panel_);
    icon_->setObjectName(QStringLiteral("ImgIcone"));
    icon_->setGeometry(12, 20, 30, 30);
    icon_->setPixmap(style()->standardIcon(sp).pixmap(30, 30));
}

// The label belongs to the panel, so its geometry is in panel coordinates. It gets none here: the
// caller must place it, as applyLayout does not handle labels.
THTMLabel* TFrmMessageBase::addLabel(const QString& name) {
    auto* l = new THTMLabel(panel_);
    l->setObjectName(name);
    l->setFont(msgTextFont());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    return l;
}

// Makes a button and records it in buttons_ and its colours in colours_. The two lists go in step,
// index for index, which showEvent relies on. The order of the calls is the order from left to
// right, and also the answer number in the three-button box.
QPushButton* TFrmMessageBase::addButton(const QString& name, const QString& caption, unsigned repos,
                                        unsigned survol) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    b->setFont(f);
    // a caption longer than the usual ones ("Tous les rendez-vous") widens its button
    b->setFixedSize(std::max(kMsgButtonWidth, QFontMetrics(f).horizontalAdvance(caption) + 24),
                    kMsgButtonHeight);
    // Keeps QDialog from making the focused button its default one, so that Enter is answered by
    // the handler set in the constructor.
    b->setAutoDefault(false);
    ColorerBoutonSurvol(b, repos, survol);
    buttons_.append(b);
    colours_.append({repos, survol});
    return b;
}

// Must run after the buttons, and the check box if there is one, have been made, since it places
// only those already there. It fixes the window's size, then centres it on the primary screen's
// available area; with no screen the position is left alone.
void TFrmMessageBase::applyLayout(const MessageBoxLayout& l) {
    layout_ = l;
    setFixedSize(l.clientWidth, l.clientHeight);
    band_->setGeometry(0, 0, l.clientWidth, kMsgPanelTop);
    const int panelWidth = l.clientWidth - 2 * kMsgPanelSide;
    panel_->setGeometry(kMsgPanelSide, kMsgPanelTop, panelWidth, l.panelHeight);
    const int panelBottom = kMsgPanelTop + l.panelHeight;
    // Centres the buttons in the strip under the panel. For the Info design sizes the panel ends
    // at 20 + 71 = 91, so the top is 91 + (168 - 91 - 34) / 2 = 112.
    int buttonTop = panelBottom + (l.clientHeight - panelBottom - kMsgButtonHeight) / 2;
    // The check box takes the top of that strip, so the buttons go to its bottom instead. In the
    // survey box the check box spans 122 to 142 and the buttons start at 199 - 34 - 10 = 155.
    if (check_) {
        check_->setGeometry(20, panelBottom + 8, 300, 20);
        buttonTop = l.clientHeight - kMsgButtonHeight - 10;
    }
    // Buttons are placed from the panel's right edge leftwards, last one first, 10 pixels apart.
    // This way a widened button pushes the others to the left and the group stays aligned with the
    // panel.
    int x = kMsgPanelSide + panelWidth;
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        x -= (*it)->width();
        (*it)->move(x, buttonTop);
        x -= 10;
    }
    // centred on the screen
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(l.clientWidth / 2, l.clientHeight / 2));
}

// QDialog sends Escape and close requests through here. For the information and error boxes
// nothing is done, so the window stays open until OK is chosen.
void TFrmMessageBase::reject() {
    if (kind_ == MessageSeam::Kind::InfoAsk || kind_ == MessageSeam::Kind::InfoAskEnq ||
        kind_ == MessageSeam::Kind::InfoAsk3Btn)
        QDialog::reject();
}

// Puts each button back to its resting colour, the first of its pair, whenever the window is
// shown.
void TFrmMessageBase::showEvent(QShowEvent* e) {
    for (qsizetype i = 0; i < buttons_.size(); ++i)
        ColorerBouton(buttons_[i], colours_[i].first);
    TForm::showEvent(e);
}

void TFrmMessageBase::buildSingleMessage(const QString& formName, const QString& caption,
                                         const QString& labelName, const QString& buttonName,
                                         const QString& message) {
    setObjectName(formName);
    setWindowTitle(caption);
    THTMLabel* lbl = addLabel(labelName);
    lbl->setHTMLText(message);
    QPushButton* ok =
        addButton(buttonName, QStringLiteral("OK"), CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    // The OK button goes through accept(), so the box run with exec() gives Accepted.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    const MessageBoxLayout l = MessageBoxLayoutFor(kind_, message);
    lbl->setGeometry(kMsgTextLeft, l.label1Top, l.label1Width, l.label1Height);
    applyLayout(l);
}

// An empty caption falls back to "Oui" or "Non". The refusing button calls the reject() of the
// base class through virtual dispatch, which lets it through only for the question kinds; in
// another kind of box it would do nothing.
void TFrmMessageBase::addOuiNon(const QString& libelleOui, const QString& libelleNon) {
    QPushButton* oui =
        addButton(QStringLiteral("BtnOui"), libelleOui.isEmpty() ? QStringLiteral("Oui") : libelleOui,
                  CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    QPushButton* non =
        addButton(QStringLiteral("BtnAnnuler"), libelleNon.isEmpty() ? QStringLiteral("Non") : libelleNon,
                  CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    connect(oui, &QPushButton::clicked, this, &QDialog::accept);
    connect(non, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmMessageInfo::TFrmMessageInfo(const QString& message, QWidget* parent)
    : TFrmMessageBase(MessageSeam::Kind::Info, parent) {
    buildSingleMessage(QStringLiteral("FrmMessageInfo"), QStringLiteral("Information"),
                       QStringLiteral("LblMessage"), QStringLiteral("BtnEnregistrer"), message);
}

TFrmMessagesErreur::TFrmMessagesErreur(const QString& message, QWidget* parent)
    : TFrmMessageBase(MessageSeam::Kind::Erreur, parent) {
    buildSingleMessage(QStringLiteral("FrmMessagesErreur"), QStringLiteral("Erreur"),
                       QStringLiteral("HTMLabel1"), QStringLiteral("BtnOk"), message);
}

TFrmMessageInfoAsk::TFrmMessageInfoAsk(const QString& statement, const QString& question, QWidget* parent)
    : TFrmMessageBase(MessageSeam::Kind::InfoAsk, parent) {
    setObjectName(QStringLiteral("FrmMessageInfoAsk"));
    setWindowTitle(QStringLiteral("Confirmation"));
    buildTwoLines(statement, question, [this] { addOuiNon(); });
}

TFrmMessageInfoAsk::TFrmMessageInfoAsk(const QString& statement, const QString& question, const QString& btn1,
                                       const QString& btn2, QWidget* parent)
    : TFrmMessageBase(MessageSeam::Kind::InfoAsk, parent) {
    setObjectName(QStringLiteral("FrmMessageInfoAsk"));
    setWindowTitle(QStringLiteral("Confirmation"));
    // Capturing by reference is fine here because buildTwoLines calls the function before it
    // returns.
    buildTwoLines(statement, question, [&] { addOuiNon(btn1, btn2); });
}

void TFrmMessageBase::buildTwoLines(const QString& statement, const QString& question,
                                    const std::function<void()>& boutons) {
    THTMLabel* l1 = addLabel(QStringLiteral("LblMessage1"));
    THTMLabel* l2 = addLabel(QStringLiteral("LblMessage2"));
    l1->setHTMLText(statement);
    l2->setHTMLText(question);
    // The buttons must exist before applyLayout below, which sets their positions.
    boutons();
    const MessageBoxLayout l = MessageBoxLayoutFor(kind_, statement, question);
    if (!l.label2Visible)
        l1->setFont(msgTextFont());
    l1->setGeometry(kMsgTextLeft, l.label1Top, l.label1Width, l.label1Height);
    l2->setGeometry(kMsgTextLeft, l.label2Top, l.label2Width, l.label2Height);
    l2->setVisible(l.label2Visible);
    applyLayout(l);
}

TFrmMessageInfoAskEnq::TFrmMessageInfoAskEnq(QWidget* parent)
    : TFrmMessageBase(MessageSeam::Kind::InfoAskEnq, parent) {
    setObjectName(QStringLiteral("FrmMessageInfoAskEnq"));
    setWindowTitle(QStringLiteral("Confirmation"));
    THTMLabel* lbl = addLabel(QStringLiteral("LblMessage"));
    lbl->setHTMLText(kTexteEnqueteSatisfaction);
    // check_ must be set before applyLayout, which lowers the buttons only when it is not null.
    check_ = new QCheckBox(QStringLiteral("Ne plus demander"), this);
    check_->setObjectName(QStringLiteral("CbxAfficher"));
    addOuiNon();
    const MessageBoxLayout l = MessageBoxLayoutFor(kind_, {});
    lbl->setGeometry(kMsgTextLeft, l.label1Top, l.label1Width, l.label1Height);
    applyLayout(l);
}

TFrmMessageInfoAsk_3btn::TFrmMessageInfoAsk_3btn(const QString& ligne1, const QString& ligne2,
                                                 const QString& btn1, const QString& btn2, QWidget* parent)
    : TFrmMessageBase(MessageSeam::Kind::InfoAsk3Btn, parent) {
    setObjectName(QStringLiteral("FrmMessageInfoAsk_3btn"));
    setWindowTitle(QStringLiteral("Confirmation"));
    buildTwoLines(ligne1, ligne2, [&] {
        const QString libelles[] = {btn1.isEmpty() ? QStringLiteral("Oui") : btn1,
                                    btn2.isEmpty() ? QStringLiteral("Non") : btn2,
                                    QStringLiteral("Abandonner")};
        // The order gives the answer numbers 0, 1 and 2. Here BtnAnnuler is the third button,
        // whereas in the two-button boxes that name belongs to "Non".
        const QString noms[] = {QStringLiteral("BtnOui"), QStringLiteral("BtnNon"),
                                QStringLiteral("BtnAnnuler")};
        for (int i = 0; i < 3; ++i) {
            QPushButton* b =
                addButton(noms[i], libelles[i], CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
            // i is captured by value, as the click comes long after the loop. The call to
            // QDialog::accept() is qualified to bypass the override below, which would replace the
            // clicked button's number by that of the focused one.
            connect(b, &QPushButton::clicked, this, [this, i] {
                choix_ = i;
                QDialog::accept();
            });
        }
    });
}

void TFrmMessageInfoAsk_3btn::accept() {
    // Enter answers with the button that has the focus, the first one at the start.
    const qsizetype i = buttons_.indexOf(qobject_cast<QPushButton*>(focusWidget()));
    // When the focus is on no button, indexOf gives -1 and the first answer is taken.
    choix_ = i >= 0 ? int(i) : 0;
    QDialog::accept();
}

bool TFrmMessageInfoAskEnq::nePlusDemander() const {
    return check_->isChecked();
}

// ---------------------------------------------------------------------------------------------
// The boxes of the window kit

namespace MessageSeam {
// The windows have no parent, so the returned pointer is their sole owner. The survey box ignores
// both texts, and the three-button box gets its default captions.
std::unique_ptr<QDialog> buildWindow(Kind kind, const QString& text, const QString& question) {
    switch (kind) {
    case Kind::Info:
        return std::make_unique<TFrmMessageInfo>(text);
    case Kind::Erreur:
        return std::make_unique<TFrmMessagesErreur>(text);
    case Kind::InfoAsk:
        return std::make_unique<TFrmMessageInfoAsk>(text, question);
    case Kind::InfoAskEnq:
        return std::make_unique<TFrmMessageInfoAskEnq>();
    case Kind::InfoAsk3Btn:
        return std::make_unique<TFrmMessageInfoAsk_3btn>(text, question);
    case Kind::Standard:
        break;
    }
    return nullptr;
}
} // namespace MessageSeam

bool TBoitesFenetres::Info(const QString& message) {
    TFrmMessageInfo box(message);
    return box.exec() == QDialog::Accepted;
}

bool TBoitesFenetres::Erreur(const QString& message) {
    TFrmMessagesErreur box(message);
    return box.exec() == QDialog::Accepted;
}

bool TBoitesFenetres::InfoAsk(const QString& statement, const QString& question) {
    TFrmMessageInfoAsk box(statement, question);
    return box.exec() == QDialog::Accepted;
}

bool TBoitesFenetres::InfoAskBoutons(const QString& statement, const QString& question, const QString& btn1,
                                     const QString& btn2) {
    TFrmMessageInfoAsk box(statement, question, btn1, btn2);
    return box.exec() == QDialog::Accepted;
}

bool TBoitesFenetres::InfoAskEnq(bool& nePlusDemander) {
    TFrmMessageInfoAskEnq box;
    const bool oui = box.exec() == QDialog::Accepted;
    // The tick counts only with a refusal: after a yes the caller gets false even if the box was
    // ticked.
    nePlusDemander = oui ? false : box.nePlusDemander();
    return oui;
}

int TBoitesFenetres::InfoAsk3Btn(const QString& ligne1, const QString& ligne2, const QString& btn1,
                                 const QString& btn2) {
    TFrmMessageInfoAsk_3btn box(ligne1, ligne2, btn1, btn2);
    // A box closed with Escape gives 2, the same answer as a click on "Abandonner", which is
    // itself an accepted result.
    return box.exec() == QDialog::Accepted ? box.Choix() : 2;
}

void TBoitesFenetres::Standard(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}
