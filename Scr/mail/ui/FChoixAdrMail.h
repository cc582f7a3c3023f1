#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QPushButton;
class QTableView;
class TDataSet;
class TSDataSource;

// "Sélectionner les contacts à qui envoyer le document": the contacts of the document's client
// that the document screen's data module listed (CdsClientMail), each ticked or not
// (CLI_SELECTION "T" or "F"): "Sélection" ticks or unticks the current one, "Tous" / "Aucun" all
// of them, "Valider" (or a double click) takes the ticked addresses.
class TFrmChoixAdrMail : public TForm {
    Q_OBJECT
public:
    // The columns of the list: the address, the selection flag, and the contact's name (none for
    // the suppliers' list).
    struct Colonnes {
        const char* mail;
        const char* selection;
        const char* interlocuteur;
    };
    TFrmChoixAdrMail(TDataSet& liste, QWidget* parent = nullptr);

    // The ticked addresses, in list order.
    QStringList AdressesChoisies() const;
    void BtnSelUnClick();
    void BtnTousClick();

    QTableView* DbgContacts = nullptr;
    BoutonsNavigation Navigation;
    QPushButton* BtnSelUn = nullptr;
    QPushButton* BtnTous = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

protected:
    TFrmChoixAdrMail(TDataSet& liste, const Colonnes& colonnes, const char* nom, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void majTous();
    void etat();

    TDataSet& liste_;
    Colonnes colonnes_;
    TSDataSource* ds_ = nullptr;
};

// The same over the supplier order's list of the supplier's addresses (CdsFouMail: FOU_MAIL,
// FOU_SELECTION).
class TFrmChoixAdrMailFou : public TFrmChoixAdrMail {
    Q_OBJECT
public:
    explicit TFrmChoixAdrMailFou(TDataSet& liste, QWidget* parent = nullptr);
};

// The pickers: on "Valider", the ticked addresses appended to `adresses` with ";" (the first one
// without when the text was empty); true then.
bool ChoixAdrMail(QString& adresses, TDataSet& cdsClientMail, QWidget* parent = nullptr);
bool ChoixAdrMailFou(QString& adresses, TDataSet& cdsFouMail, QWidget* parent = nullptr);
