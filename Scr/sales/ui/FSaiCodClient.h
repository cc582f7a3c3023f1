#pragma once
#include "sales/ui/DialogueSaisie.h"

class TAdvEdit;

// "Saisie du code client": the code of a client being created when client codes are typed by
// hand, starting from a proposed code (the prefix), at most the code length. "Valider" refuses
// an empty code and one a client already has.
class TFrmSaiCodClient : public TDialogueSaisie {
    Q_OBJECT
public:
    TFrmSaiCodClient(const QString& proposition, int longueurMax, QWidget* parent = nullptr);

    TAdvEdit* EdCodeCli = nullptr;
    QString Code() const { return code_; }

protected:
    Controle Verifier() override;

private:
    QString code_;
};

// The code validated (trimmed), or an empty text when the dialog was left without "Valider".
// The same signature as the client module's hook (TMdClient::SaisieCodeClient).
QString SaisieCodeClient(const QString& proposition, int longueurMax, QWidget* parent = nullptr);
