#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QLineEdit;
class QPushButton;
class QTableView;
class TSDataSource;
class TSQuery;

// "Sélection des contacts": the client contacts with an address, searched by a part of the name
// or of the address, added to the To, Cc or Cci field of the compose window. An address already
// chosen in any of the three is refused.
class TFrmChoixContact : public TForm {
    Q_OBJECT
public:
    // The three fields' texts at opening, and the field a double click fills (0 To, 1 Cc, 2 Cci).
    TFrmChoixContact(const QString& a, const QString& cc, const QString& cci, int champDoubleClic,
                     QWidget* parent = nullptr);

    // Adds the current contact's address to a field (0, 1, 2); false when it was already chosen.
    bool Ajouter(int champ);
    void Rechercher();

    TSQuery* QrContacts = nullptr;
    TSDataSource* DsContacts = nullptr;
    QLineEdit* EdRechInter = nullptr;
    QLineEdit* EdRechMail = nullptr;
    QTableView* DbgContacts = nullptr;
    BoutonsNavigation Navigation;
    QPushButton* BtnA = nullptr;
    QPushButton* BtnCc = nullptr;
    QPushButton* BtnCci = nullptr;
    QLineEdit* ToEdit = nullptr;
    QLineEdit* ToCc = nullptr;
    QLineEdit* ToCci = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void etat();
    QLineEdit* champ(int i) const;
    int champDoubleClic_;
};

// The contact picker on the three fields' texts; true on "Valider", the fields then written back.
bool ChoisirContacts(QString& a, QString& cc, QString& cci, int champDoubleClic, QWidget* parent = nullptr);
