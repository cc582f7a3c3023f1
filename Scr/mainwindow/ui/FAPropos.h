#pragma once
#include "mainwindow/ui/FInformations.h"

class THTMLabel;

// The about box: the product and version, the contact link and the maker's pages.
class TFrmAPropos : public TFrmInformation {
    Q_OBJECT
public:
    explicit TFrmAPropos(QWidget* parent = nullptr);
    THTMLabel* HTMLabelVersion;
    QPushButton* HTMLabel1; // contact
    QPushButton* HTMLabel5; // web site
    QPushButton* HTMLabel6; // blog
    QPushButton* AdvGlowButton1;
    QPushButton* AdvGlowButton2;

public slots:
    void HTMLabel1Click();
    void HTMLabel5Click();
    void HTMLabel6Click();
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();

protected:
    void showEvent(QShowEvent* e) override;
};
