#pragma once
#include "common/core/ServicesMessagerie.h"

#include <memory>

class IFenetresMessagerie;

// The mailing route of every screen, registered at start-up by the mail windows: the route the
// mail settings chose (PARAM_MAIL), then for the built-in client the mail data module of one
// mailing (OuvrirMessagerie), its compose routine (the document attached, or the HTML body), the
// store saved and the module freed (FermerMessagerie), also when composing failed.
class TServicesMessagerie : public IServicesMessagerie {
public:
    explicit TServicesMessagerie(std::shared_ptr<IFenetresMessagerie> fenetres);

    bool EnvoyerMail(const MailSortant& mail) override;
    bool ChoixAdrMail(QString& adresses, TDataSet& cdsClientMail) override;
    bool ChoixAdrMailFou(QString& adresses, TDataSet& cdsFouMail) override;

private:
    std::shared_ptr<IFenetresMessagerie> fenetres_;
};
