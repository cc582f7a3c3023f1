#pragma once
#include "mainwindow/ui/FInformations.h"

#include <array>

class QStackedWidget;
class QTimer;

// "Actualités": five pages of news about the micro-entrepreneur regime, opened on the fifth.
class TFrmActus : public TFrmInformation {
    Q_OBJECT
public:
    explicit TFrmActus(QWidget* parent = nullptr);
    QStackedWidget* PcPages;
    std::array<QTextBrowser*, 5> Pages; // Page1 … Page5
    std::array<QLabel*, 5> LblPages;    // LblPage1 … LblPage5
    void AfficherPage(int n);           // 1 to 5

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// "Crédits": the credits, scrolling from the top.
class TFrmCredits : public TFrmInformation {
    Q_OBJECT
public:
    explicit TFrmCredits(QWidget* parent = nullptr);
    QTextBrowser* HtmCredits;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTimer* defilement_;
};
