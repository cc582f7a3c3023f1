/*
 * Asks for the application password and compares it with the stored hash, obtained through the
 * supplied function. A match accepts the dialog; a mismatch shakes the field, shows a message and
 * counts towards the limit. The ways of giving up go through reject() to FinProgramme, which the
 * last wrong entry calls directly, and fin_ makes that ending happen once. Connexion wraps the
 * whole in a modal call.
 */
#include "common/ui/TFrmLoginAE.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/LEA.h"
#include "common/core/MessageDlg.h"
#include "common/ui/ColorerBouton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {
const QString kMdpIncorrect = QStringLiteral("<B>Le mot de passe</B> saisi est incorrect");
const QString kMdpAncienFormat = QStringLiteral(
    "<BR>Le mot de passe enregistré date d'une version précédente et ne peut plus être vérifié : "
    "il doit être effacé dans la base de données, puis défini à nouveau dans le paramétrage.");
constexpr int kTentativesMax = 3;
constexpr unsigned kBleuConnecter = 0x9C5A18;
} // namespace

TFrmLoginAE::TFrmLoginAE(std::function<QString()> lireEmpreinte, bool bulleAide, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      lireEmpreinte_(std::move(lireEmpreinte)) {
    setObjectName(QStringLiteral("FrmLoginAE"));
    setWindowTitle(QStringLiteral("Identification"));
    setFixedSize(307, 352);

    auto* label = new QLabel(QStringLiteral("Saisir votre mot de passe"), this);
    label->setObjectName(QStringLiteral("LblMdp"));
    EdMdp = new QLineEdit(this);
    EdMdp->setObjectName(QStringLiteral("EdMdp"));
    EdMdp->setEchoMode(QLineEdit::Password);
    EdMdp->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    EdMdp->setPlaceholderText(QStringLiteral("Votre mot de passe"));
    BtnConnecter = new QPushButton(QStringLiteral("Connecter"), this);
    BtnConnecter->setObjectName(QStringLiteral("BtnConnecter"));
    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    // Enter acts only from the entry field, never through a default button.
    BtnConnecter->setAutoDefault(false);
    BtnFermer->setAutoDefault(false);
    if (bulleAide) {
        EdMdp->setToolTip(QStringLiteral("Saisir votre mot de passe pour accéder à l'application"));
        BtnConnecter->setToolTip(QStringLiteral("Connection à l'application"));
        BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    }

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(label);
    layout->addWidget(EdMdp);
    layout->addSpacing(20);
    layout->addWidget(BtnConnecter);
    layout->addWidget(BtnFermer);
    layout->addStretch();

    connect(BtnConnecter, &QPushButton::clicked, this, &TFrmLoginAE::BtnConnecterClick);
    connect(EdMdp, &QLineEdit::returnPressed, this, &TFrmLoginAE::BtnConnecterClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmLoginAE::BtnFermerClick);
}

void TFrmLoginAE::showEvent(QShowEvent* event) {
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisClair);
    ColorerBoutonSurvol(BtnConnecter, kBleuConnecter, kBleuConnecter);
    // Centred on the primary screen: at 1920 by 1080 the centres are (959, 539) and (153, 175), so
    // the window goes to (806, 364).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFrmLoginAE::BtnConnecterClick() {
    if (fin_)
        return;
    const QString tape = EdMdp->text();
    QString stocke;
    try {
        stocke = lireEmpreinte_();
    } catch (const std::exception& e) {
        // A failed read of the hash is shown but not counted as a wrong entry.
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return;
    }
    if (HashEqual(tape, HexToHash(stocke))) {
        accept();
        return;
    }
    SecouerSaisie();
    MessageDlgErreur(EmpreinteAncienFormat(stocke) ? kMdpIncorrect + kMdpAncienFormat : kMdpIncorrect);
    EdMdp->clear();
    // The count starts at 1 and is tested before it grows: the first two errors raise it to 2 then
    // 3, the third finds 3 and ends the program.
    if (tentative_ >= kTentativesMax) {
        FinProgramme();
        return;
    }
    ++tentative_;
}

void TFrmLoginAE::BtnFermerClick() {
    reject();
}

// Escape and the close box reach this override too, since QDialog calls the virtual reject() for
// both.
void TFrmLoginAE::reject() {
    FinProgramme();
}

void TFrmLoginAE::FinProgramme() {
    if (fin_)
        return;
    // Set before the calls below, so that a nested reject() or click returns at once.
    fin_ = true;
    Application::Terminate();
    // The qualified call matters: a plain reject() would come back here through the override, find
    // fin_ set and leave the dialog open.
    QDialog::reject();
}

// The field shakes sideways so that a wrong entry is seen even before the message box.
void TFrmLoginAE::SecouerSaisie() {
    const QPoint origine = EdMdp->pos();
    // Fifty moves 10 ms apart last at least half a second, alternating 7 pixels right and left of
    // the start, so the offsets do not add up.
    for (int i = 0; i < 50; ++i) {
        EdMdp->move(origine + QPoint(i % 2 == 0 ? 7 : -7, 0));
        // Repaints must be processed for the moves to be seen; user input is left out, so Enter or
        // a click cannot start another attempt during the shake.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
    EdMdp->move(origine);
}

bool Connexion(const std::function<QString()>& lireEmpreinte, bool bulleAide) {
    TFrmLoginAE dlg(lireEmpreinte, bulleAide);
    return dlg.exec() == QDialog::Accepted;
}
