#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Configuration BDD": where the database is, and the administrator's password of a database
// server (kept sealed; left empty, the one recorded stays). The engine reads them at the next
// start. The memory and file-handle settings of the former database engine have no counterpart
// in Firebird and are not offered.
class TFrmConfigBDE : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfigBDE(QWidget* parent = nullptr);

public slots:
    void BtnAppliquerClick();

private:
    QLineEdit* EdEmplacement;
    QLineEdit* EdMotDePasse;
    QPushButton* BtnAppliquer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;
};
