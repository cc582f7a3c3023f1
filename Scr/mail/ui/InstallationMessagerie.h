#pragma once
#include "mail/core/FenetresMessagerie.h"

#include <memory>

// The mail windows as the mail data module and the mailing route reach them: the wait window,
// the compose routines and the document screens' address pickers.
class TFenetresMessagerie : public IFenetresMessagerie {
public:
    std::unique_ptr<IAttenteMessage> CreerAttente() override;
    IComposeurMail& Composeur() override;
    bool ChoixAdrMail(QString& adresses, TDataSet& cdsClientMail) override;
    bool ChoixAdrMailFou(QString& adresses, TDataSet& cdsFouMail) override;
};

// At start-up: the mailing route of every screen (ServicesMessagerie) with the mail windows, and
// the opener of the mailbox "TFrmListMessage" (the main window's "Boite mail").
void InstallerFenetresMessagerie();
