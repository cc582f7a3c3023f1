#pragma once
#include "common/ui/Form.h"
#include "mail/core/FenetresMessagerie.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMdMessagerie;

// "Boite de réception", the built-in mail client's main window: the five folders on the left,
// the messages of the chosen one on the right, and the buttons to receive, send, write, answer,
// forward and delete messages and to set the account. It works on the mail data module its
// opener made (the store read from messages.dat, the account), which it owns: the store is
// written back when the window goes.
class TFrmListMessage : public TForm, public IBoiteMail {
    Q_OBJECT
public:
    TFrmListMessage(std::unique_ptr<TMdMessagerie> md, QWidget* parent = nullptr);
    ~TFrmListMessage() override;

    TMdMessagerie& Md() const { return *md_; }
    // The folder shown and the message chosen (none).
    TclMailMessageStatus DossierCourant() const;
    TclMailMessageItem* MessageCourant() const;

    void OuvrirMessage(int mode);
    void RecevoirMessages();
    void RafraichirDossiers();
    void MajActions();
    void SurChangementStore();
    void SauverComptes();

    // IBoiteMail
    void ViderListe() override;
    void AjouterLigne(TclMailMessageItem* message, const QString& de, const QString& objet,
                      const QString& date, int icone) override;
    void SuspendreListe(bool suspendre) override;
    void SelectionnerDossier(TclMailMessageStatus dossier) override;
    bool Occupee() const override { return occupee_; }
    void SetOccupee(bool occupee) override { occupee_ = occupee; }

    QTreeWidget* tvFolders = nullptr;
    QTreeWidget* lvMessages = nullptr;
    QToolButton* BtnCompte = nullptr;
    QToolButton* BtnEnvoyer = nullptr;
    QToolButton* BtnRecevoir = nullptr;
    QToolButton* BtnNouveau = nullptr;
    QToolButton* BtnRepondre = nullptr;
    QToolButton* BtnRepondreTous = nullptr;
    QToolButton* BtnTransferer = nullptr;
    QToolButton* BtnSupprimer = nullptr;
    QToolButton* BtnFermer = nullptr;
    QAction* ActOuvrir = nullptr;
    QAction* ActRepondre = nullptr;
    QAction* ActRepondreTous = nullptr;
    QAction* ActTransferer = nullptr;
    QAction* ActSupprimer = nullptr;
    QAction* ActMarquerLu = nullptr;
    QAction* ActMarquerNonLu = nullptr;
    QMenu* PopupMessages = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BtnCompteClick();
    void BtnEnvoyerClick();
    void BtnNouveauClick();
    void BtnSupprimerClick();
    void marquer(bool lu);
    void choisirDossier();
    bool compteDefini() const;

    std::unique_ptr<TMdMessagerie> md_;
    QList<QTreeWidgetItem*> dossiers_;
    bool occupee_ = false;
};

// Opens the mailbox (the main window's "Boite mail"): its data module made first, so that a store
// that cannot be read is told ("Le fichier des messages est illisible : …") and nothing opens.
void OuvrirBoiteMail(IFenetresMessagerie& fenetres, QWidget* parent = nullptr);
