#pragma once
#include "mainwindow/core/MiseAJourInstalleur.h"

#include <QDialog>
#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// "Téléchargement de la mise à jour en cours... veuillez patienter...": the download of the
// update's installer, run on a thread of its own while the window shows its progress. The window
// closes by itself at the end of the download: OK when the installer arrived with a valid
// signature, Cancel when it failed or was stopped; it never closes while the download runs.
class TFrmAttenteTelechargement : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAttenteTelechargement(QWidget* parent = nullptr);
    ~TFrmAttenteTelechargement() override;

    QLabel* LblTelechargement;
    QLabel* edtStatistic;
    QProgressBar* PbTelechargement;
    QPushButton* BtnStop;
    QPushButton* BtnInstaller;

    bool TelechargementArrete = false; // stopped by the user, or failed
    QString MessageFin;                // told to the user once the window is closed
    QString Installeur;                // the installer's path when it arrived

    // The download itself (TelechargerInstalleur by default), run on the window's thread.
    using Telecharger = std::function<Telechargement(const QString& nom, const ProgressionTelechargement&)>;
    void SetTelecharger(Telecharger telecharger) { telecharger_ = std::move(telecharger); }
    bool Occupe() const { return occupe_; }

    void FormShow();
    void BtnStopClick();
    void BtnInstallerClick();
    void clDownLoader1DataItemProceed(qint64 recus, qint64 total, double secondes);
    void clDownLoader1ProcessCompleted(const Telechargement& t);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int resultat) override;

private:
    Telecharger telecharger_;
    QThread* thread_ = nullptr;
    std::atomic<bool> arret_{false};
    bool occupe_ = false;
    bool demarre_ = false;
    int resultatAttendu_ = -1; // a result asked for while the download ran
};

// The update's download in its window, shown modally, then the window's end text in the
// information box; true with the installer's path when it arrived.
bool TelechargerMiseAJourFenetre(QString& installeur, QWidget* parent = nullptr);
