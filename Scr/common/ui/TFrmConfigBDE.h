#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Configuration BDD": where the database is. The engine reads it at the next start. The
// memory and file-handle settings of the former database engine have no counterpart in
// Firebird and are not offered.
class TFrmConfigBDE : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfigBDE(QWidget* parent = nullptr);

public slots:
    void BtnAppliquerClick();

private:
    QLineEdit* EdEmplacement;
    QPushButton* BtnAppliquer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;
};
