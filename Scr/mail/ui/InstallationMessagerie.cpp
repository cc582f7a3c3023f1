#include "mail/ui/InstallationMessagerie.h"

#include "common/ui/Ouvreurs.h"
#include "mail/core/RouteMessagerie.h"
#include "mail/ui/FAttEnvoiMessage.h"
#include "mail/ui/FChoixAdrMail.h"
#include "mail/ui/FListMessage.h"
#include "mail/ui/clRVSendDialogEx.h"

#include <QApplication>

std::unique_ptr<IAttenteMessage> TFenetresMessagerie::CreerAttente() {
    // A window of its own, not a child: it outlives nothing it is shown over.
    return std::make_unique<TFrmAttEnvoiMessage>();
}

IComposeurMail& TFenetresMessagerie::Composeur() {
    static TComposeurMail composeur;
    return composeur;
}

bool TFenetresMessagerie::ChoixAdrMail(QString& adresses, TDataSet& cdsClientMail) {
    return ::ChoixAdrMail(adresses, cdsClientMail, QApplication::activeWindow());
}

bool TFenetresMessagerie::ChoixAdrMailFou(QString& adresses, TDataSet& cdsFouMail) {
    return ::ChoixAdrMailFou(adresses, cdsFouMail, QApplication::activeWindow());
}

void InstallerFenetresMessagerie() {
    auto fenetres = std::make_shared<TFenetresMessagerie>();
    InstallerServicesMessagerie(std::make_shared<TServicesMessagerie>(fenetres));
    EnregistrerOuvreur(QStringLiteral("TFrmListMessage"),
                       [fenetres](QWidget* parent) { OuvrirBoiteMail(*fenetres, parent); });
}
