#pragma once
#include <QList>
#include <QString>

class QCheckBox;
class QFormLayout;
class QWidget;
class TDataSet;
class TDataSource;
class TDBAdvEdit;
class TRadioGroup;

// The fields of one contact, bound to the current row of a contact list (the client card's
// contacts, the contacts of a client typed in a document): civility "Mle", "Mme", "M."
// (CLI_CIVILITE, -1 none), name, function, mail, the phones with their prefixes and the tick of
// the contact receiving the documents by mail (ENVOI_FACT).
struct ControlesContact {
    TRadioGroup* RgCivilite = nullptr;
    TDBAdvEdit* EdInterlocuteur = nullptr;
    TDBAdvEdit* EdFonction = nullptr;
    TDBAdvEdit* EdMail = nullptr;
    TDBAdvEdit* EdPrefTel = nullptr;
    TDBAdvEdit* EdTel = nullptr;
    TDBAdvEdit* EdFax = nullptr;
    TDBAdvEdit* EdPrefPort = nullptr;
    TDBAdvEdit* EdPort = nullptr;
    QCheckBox* CbEnvoiFact = nullptr;

    // Made in parent on the rows of ds, their rows added to the form; choosing a civility writes it
    // into the current row (put in edit when it is not).
    static ControlesContact Creer(QWidget* parent, TDataSource* ds, QFormLayout* formulaire,
                                  const QString& texteEnvoi);
    // When the window shows: the civility of the current row, and the focus on it.
    void Afficher(const TDataSet& contact) const;
    // The focus on the control of that name (the checks name them), the civility on its choice.
    static void Montrer(QWidget* fenetre, const QString& controle);
    // From the civility's three choices to the tick, in the tab order.
    QList<QWidget*> Ordre() const;
};
