/*
 * Downloads the installer on a worker thread while a modal window shows the progress. The first
 * showEvent calls FormShow, which starts the thread; the worker never touches the widgets and
 * instead queues its progress and its final result to the window's thread. A stop request travels
 * the other way through the atomic arret_, which the progress callback reports to the download.
 * While occupe_ is set, done stores the requested result and closeEvent refuses to close, so the
 * window ends after clDownLoader1ProcessCompleted has cleared the flag and joined the thread.
 */
#include "mainwindow/ui/FAttenteTelechargement.h"

#include "common/core/MessageDlg.h"
#include "common/ui/ColorerBouton.h"
#include "platform/context/ApplicationContext.h"
#include "platform/core/NumberPicture.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace {
constexpr unsigned kCouleurInstaller = 0x9C5A18;

// Formats with two decimals and does no conversion: callers divide bytes by 1024 first, and
// durations in seconds pass through it as they are.
QString Ko(double valeur) {
    return core::formatFloat(QStringLiteral("#,##0.00"), valeur);
}
} // namespace

// The default download can be replaced with SetTelecharger, but this must happen before the window
// is first shown, because FormShow takes a copy of the function when it starts the thread.
TFrmAttenteTelechargement::TFrmAttenteTelechargement(QWidget* parent)
    : QDialog(parent), telecharger_([](const QString& nom, const ProgressionTelechargement& progression) {
          return TelechargerInstalleur(nom, progression);
      }) {
    setObjectName(QStringLiteral("FrmAttenteTelechargement"));
    setWindowTitle(QStringLiteral("Téléchargement de la mise à jour en cours... veuillez patienter..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(560, 190);

    LblTelechargement = new QLabel(QStringLiteral("Téléchargement du fichier en cours....."), this);
    LblTelechargement->setObjectName(QStringLiteral("LblTelechargement"));
    QFont gras = LblTelechargement->font();
    gras.setBold(true);
    LblTelechargement->setFont(gras);
    edtStatistic = new QLabel(this);
    edtStatistic->setObjectName(QStringLiteral("edtStatistic"));
    edtStatistic->setWordWrap(true);
    PbTelechargement = new QProgressBar(this);
    PbTelechargement->setObjectName(QStringLiteral("PbTelechargement"));
    PbTelechargement->setTextVisible(false);
    // An empty range makes the bar show a busy animation until a progress call brings a known
    // total.
    PbTelechargement->setRange(0, 0);

    BtnStop = new QPushButton(QStringLiteral("Arrêter"), this);
    BtnStop->setObjectName(QStringLiteral("BtnStop"));
    BtnStop->setToolTip(QStringLiteral("Arrêter le téléchargement"));
    BtnStop->setAutoDefault(false);
    BtnInstaller = new QPushButton(QStringLiteral("Installer"), this);
    BtnInstaller->setObjectName(QStringLiteral("BtnInstaller"));
    BtnInstaller->setAutoDefault(false);
    for (QPushButton* b : {BtnStop, BtnInstaller})
        b->setMinimumSize(110, 30);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnStop);
    boutons->addWidget(BtnInstaller);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 14, 16, 12);
    l->addWidget(LblTelechargement);
    l->addWidget(PbTelechargement);
    l->addWidget(edtStatistic);
    l->addStretch();
    l->addLayout(boutons);
    setTabOrder(BtnStop, BtnInstaller);

    connect(BtnStop, &QPushButton::clicked, this, [this] { BtnStopClick(); });
    connect(BtnInstaller, &QPushButton::clicked, this, [this] { BtnInstallerClick(); });
}

TFrmAttenteTelechargement::~TFrmAttenteTelechargement() {
    // thread_ is still set when the completion has not been handled. The worker uses this object,
    // so its end must be awaited before the members go away.
    if (thread_) {
        arret_ = true;
        thread_->wait();
    }
}

void TFrmAttenteTelechargement::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (const QScreen* ecran = screen())
        move(ecran->geometry().center() - rect().center());
    // A window shown again after being hidden must not start a second download.
    if (!demarre_) {
        demarre_ = true;
        FormShow();
    }
}

void TFrmAttenteTelechargement::FormShow() {
    ColorerBoutonSurvol(BtnStop, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnInstaller, kCouleurInstaller, kCouleurInstaller);
    BtnInstaller->setEnabled(false);
    TelechargementArrete = false;
    occupe_ = true;
    const QString nom = AppContext.demarrage.WNomInstalleur;
    const Telecharger telecharger = telecharger_;
    thread_ = QThread::create([this, nom, telecharger] {
        const ProgressionTelechargement progression = [this](qint64 recus, qint64 total, double secondes) {
            // The call is queued with the window as its context, so it runs on the window's
            // thread, and Qt drops it if the window is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this, recus, total, secondes] { clDownLoader1DataItemProceed(recus, total, secondes); },
                Qt::QueuedConnection);
            // Turns false once a stop was asked for; this result is how the request reaches the
            // running download.
            return !arret_.load();
        };
        Telechargement t;
        try {
            t = telecharger(nom, progression);
        } catch (...) {
            // An exception leaving the thread function would end the program, so it becomes an
            // ordinary failure.
            t.issue = IssueTelechargement::Echec;
        }
        // After a stop request a failure counts as a stop. A success is kept as such, since the
        // completion handler then has a file to remove.
        if (arret_ && t.issue != IssueTelechargement::Reussi)
            t.issue = IssueTelechargement::Arrete;
        QMetaObject::invokeMethod(
            this, [this, t] { clDownLoader1ProcessCompleted(t); }, Qt::QueuedConnection);
    });
    thread_->setParent(this);
    thread_->start();
}

void TFrmAttenteTelechargement::clDownLoader1DataItemProceed(qint64 recus, qint64 total, double secondes) {
    // Both divisions are guarded against zero. With 512000 of 2048000 bytes in 5 seconds the speed
    // is 102400 bytes per second, shown as 100 Ko/sec, and the remaining 1536000 bytes give 15
    // seconds.
    const double vitesse = secondes > 0 ? recus / secondes : 0;
    const double restant = total > recus && vitesse > 0 ? (total - recus) / vitesse : 0;
    edtStatistic->setText(
        QStringLiteral("%1 de %2 Ko téléchargés, vitesse %3 Ko/sec, temps passé %4 sec., "
                       "temps restant %5 sec")
            .arg(Ko(recus / 1024.0), Ko(total / 1024.0), Ko(vitesse / 1024.0), Ko(secondes), Ko(restant)));
    if (total > 0) {
        // A fixed scale of 1000 keeps large byte counts out of the bar's int range: 512000 of
        // 2048000 gives 250.
        PbTelechargement->setRange(0, 1000);
        PbTelechargement->setValue(int(1000.0 * double(recus) / double(total)));
    }
}

void TFrmAttenteTelechargement::clDownLoader1ProcessCompleted(const Telechargement& t) {
    // Must be cleared before the calls to done below, which would otherwise just store their
    // result and leave the window open.
    occupe_ = false;
    if (thread_) {
        // The worker queues this call as its last step and may still be finishing. Deleting a
        // QThread that is still running is a fatal error, hence the wait.
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    PbTelechargement->setRange(0, 1);
    // Both tests are needed: the user can press stop just as the download succeeds, in which case
    // the issue still says success.
    if (TelechargementArrete || t.issue == IssueTelechargement::Arrete) {
        // Stopped as it ended: what arrived is not kept either.
        if (t.issue == IssueTelechargement::Reussi)
            QFile::remove(t.fichier);
        TelechargementArrete = true;
        MessageFin = MessageFinTelechargement(IssueTelechargement::Arrete);
        MessageDlgInfo(QStringLiteral("Téléchargement abandonné"));
        done(QDialog::Rejected);
        return;
    }
    MessageFin = MessageFinTelechargement(t.issue);
    if (t.issue == IssueTelechargement::Reussi) {
        Installeur = t.fichier;
        PbTelechargement->setValue(1);
        BtnInstaller->setEnabled(true);
        BtnStop->setEnabled(false);
        done(QDialog::Accepted);
        return;
    }
    TelechargementArrete = true;
    BtnInstaller->setEnabled(false);
    BtnInstaller->setText(QStringLiteral("Fermer"));
    done(QDialog::Rejected);
}

void TFrmAttenteTelechargement::BtnStopClick() {
    TelechargementArrete = true;
    arret_ = true;
    done(QDialog::Rejected);
}

void TFrmAttenteTelechargement::BtnInstallerClick() {
    done(QDialog::Accepted);
}

void TFrmAttenteTelechargement::done(int resultat) {
    // A result asked for while the download runs waits for its end.
    if (occupe_) {
        resultatAttendu_ = resultat;
        return;
    }
    // A refusal stored during the download wins over a later success: stop stores Rejected, and
    // the window closes with it whatever resultat says. A stored acceptance has no such weight, so
    // a failed download still ends as Rejected.
    QDialog::done(resultatAttendu_ == QDialog::Rejected ? QDialog::Rejected : resultat);
}

void TFrmAttenteTelechargement::closeEvent(QCloseEvent* e) {
    if (occupe_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFrmAttenteTelechargement::keyPressEvent(QKeyEvent* e) {
    // Escape takes the same path as the stop button. The default handling would just reject the
    // dialog, which done holds back during a download, and the worker would not be told to stop.
    if (e->key() == Qt::Key_Escape) {
        BtnStopClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TelechargerMiseAJourFenetre(QString& installeur, QWidget* parent) {
    // Cleared first, so the caller finds an empty path unless the window was accepted.
    installeur.clear();
    bool ok = false;
    {
        TFrmAttenteTelechargement fenetre(parent);
        ok = fenetre.exec() == QDialog::Accepted;
        installeur = ok ? fenetre.Installeur : QString();
        MessageDlgInfo(fenetre.MessageFin);
    }
    return ok;
}
