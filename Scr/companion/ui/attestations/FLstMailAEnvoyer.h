#pragma once
#include "companion/core/attestations/MLstAttestationsMail.h"
#include "companion/ui/FListeDetail.h"

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace sap {

// What the two lists of the certificates' mails share: the searches by client code and name,
// the sort by a click on a column (ascending first), the detail page of the current mail read
// only, with its body and the certificate it carries ("Attestation").
class TFrmLstAttestationsBase : public TFrmListeDetail {
    Q_OBJECT
public:
    TMdLstAttestationsMail& Donnees() const { return *md_; }

    QAction* ActVoirDetails = nullptr;
    QLineEdit* EdRechCodeClient = nullptr;
    QLineEdit* EdRechRaisoc = nullptr;
    QTextEdit* EdCorpsMail = nullptr;
    QPushButton* BtnVoirAttestation = nullptr;

    // The list again with the searches typed, on its first row.
    void Recherche();
    // A click on the header of column `colonne`.
    void DbgListeCanSort(int colonne);
    void ActVoirDetailsExecute();
    // "Attestation": the certificate's PDF opened, or the message when it is gone.
    void BtnVoirAttestationClick();
    void imgMenuClick() override;

protected:
    TFrmLstAttestationsBase(TMdLstAttestationsMail::Liste liste, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // After each search and move: the window's own buttons.
    virtual void EtatPropre() {}
    TMdLstAttestationsMail* md_;

private:
    bool premier_ = true;
};

// "Attestations fiscales à envoyer": the certificates' mails waiting, ticked one by one or all,
// the ticked ones sent or deleted.
class TFrmLstMailAEnvoyer : public TFrmLstAttestationsBase {
    Q_OBJECT
public:
    explicit TFrmLstMailAEnvoyer(QWidget* parent = nullptr);

    QAction* ActEnvoyerSelection = nullptr;
    QAction* ActSupprimerSelection = nullptr;
    QPushButton* BtnSelUn = nullptr;
    QPushButton* BtnTous = nullptr;

    void BtnSelUnClick();
    void BtnTousClick();
    void ActEnvoyerSelectionExecute();
    void ActSupprimerExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void EtatPropre() override;

private:
    bool copie_ = false; // MODELES_MAIL.AJOUTER_COPIE_ATTESTATION, read at each show
};

// "Attestations fiscales envoyées par mail": the certificates' mails sent, read only.
class TFrmLstAttestationMail : public TFrmLstAttestationsBase {
    Q_OBJECT
public:
    explicit TFrmLstAttestationMail(QWidget* parent = nullptr);
};

inline const QString kMessageFichierAttestationAbsent =
    QStringLiteral("Le fichier a été supprimé ou déplacé dans un autre répertoire");

} // namespace sap
