#pragma once
#include "mainwindow/ui/FInformations.h"

// "What's new ?": the release notes, newest first, and the choice not to show them at start-up.
class TFrmNews : public TFrmInformation {
    Q_OBJECT
public:
    explicit TFrmNews(QWidget* parent = nullptr);
    QTextBrowser* HtmNouveautes;
    QCheckBox* CbxAfficher;

public slots:
    void CbxAfficherClick();

protected:
    void showEvent(QShowEvent* e) override;
};

// "Information Service à la Personne": the immediate advance of the tax credit for home services.
class TFrmMessageInfoSAP : public TFrmInformation {
    Q_OBJECT
public:
    explicit TFrmMessageInfoSAP(QWidget* parent = nullptr);
    QTextBrowser* HtmMessage;
    QPushButton* BtnOui;
    QCheckBox* CbxAfficher;

public slots:
    void BtnOuiClick();
    void CbxAfficherClick();
};
