#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// The identification dialog asked at start-up when the application password is on. Three
// wrong entries in a row end the program, and so do "Fermer", Escape and the close box.
class TFrmLoginAE : public QDialog {
    Q_OBJECT
public:
    // lireEmpreinte reads PARAM_GENE_APPLI.PWD afresh at every attempt, so a password changed
    // meanwhile by the other program counts at once; bulleAide switches the tooltips.
    TFrmLoginAE(std::function<QString()> lireEmpreinte, bool bulleAide, QWidget* parent = nullptr);

    int Tentative() const { return tentative_; }

public slots:
    void BtnConnecterClick();
    void BtnFermerClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SecouerSaisie();
    void FinProgramme();

    std::function<QString()> lireEmpreinte_;
    QLineEdit* EdMdp;
    QPushButton* BtnConnecter;
    QPushButton* BtnFermer;
    int tentative_ = 1;
    bool fin_ = false;
};

// Shows the identification dialog modally; true when the right password was given. On false the
// program has been asked to terminate.
bool Connexion(const std::function<QString()>& lireEmpreinte, bool bulleAide = true);
