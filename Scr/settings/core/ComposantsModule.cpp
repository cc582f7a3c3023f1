#include "settings/core/ComposantsModule.h"

#include "common/core/ConfigBDE.h"
#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/os/SecretStore.h"

#include <utility>

TSQuery* CreerRequete(QObject* module, const char* nom, const QString& sql) {
    auto* q = new TSQuery(module);
    q->setObjectName(QString::fromLatin1(nom));
    q->SetDatabaseName(kNomBasePrincipale);
    q->SetSQL(sql);
    return q;
}

TSQuery* CreerRequeteCache(QObject* module, const char* nom, const QString& sql, const char* table,
                           const char* cles, const char* colonnes) {
    TSQuery* q = CreerRequete(module, nom, sql);
    q->SetCachedUpdates(true);
    auto* maj = new TSUpdateSQL(q);
    const QString nomQ = QString::fromLatin1(nom);
    maj->setObjectName(QStringLiteral("Upd") + nomQ.mid(nomQ.startsWith(QLatin1String("Tbl")) ? 3 : 2));
    const QStringList champsCles = SplitFieldNames(QString::fromLatin1(cles));
    GenererMiseAJour(*maj, kNomBasePrincipale, QString::fromLatin1(table), champsCles,
                     colonnes ? SplitFieldNames(QString::fromLatin1(colonnes)) : QStringList());
    q->SetUpdateObject(maj);
    // No save writes part of the settings: the refused row is told, then everything rolled back.
    q->OnUpdateError = [champsCles](TDataSet& ds, const EDatabaseError& e, TUpdateKind,
                                    TUpdateAction& action) {
        ErreurMiseAJour(e, action, ds, champsCles);
        if (action == TUpdateAction::uaSkip)
            action = TUpdateAction::uaAbort;
    };
    return q;
}

TSDataSource* CreerSource(QObject* module, const char* nom, TDataSet* ds) {
    auto* s = new TSDataSource(module);
    s->setObjectName(QString::fromLatin1(nom));
    s->SetDataSet(ds);
    return s;
}

RequetesCP CreerRequetesCP(QObject* module) {
    return {
        CreerRequete(module, "QrRechCP",
                     QStringLiteral("SELECT CODE_POSTAL, VILLE FROM CODE_POSTAUX WHERE CODE_POSTAL STARTING "
                                    "WITH :CODE_POSTAL ORDER BY CODE_POSTAL, VILLE")),
        CreerRequete(module, "QrListeVille",
                     QStringLiteral("SELECT CODE_POSTAL, VILLE FROM CODE_POSTAUX WHERE CODE_POSTAL STARTING "
                                    "WITH :CODE_POSTAL AND VILLE STARTING WITH :VILLE ORDER BY VILLE, "
                                    "CODE_POSTAL")),
        CreerRequete(module, "QrCodePostaux",
                     QStringLiteral("SELECT CODE_POSTAL, VILLE FROM CODE_POSTAUX WHERE VILLE STARTING WITH "
                                    ":VILLE ORDER BY CODE_POSTAL"))};
}

bool EnregistrerModule(TDataSet& entreprise, bool& enCours, const std::function<bool()>& ecrire) {
    try {
        const bool avant = std::exchange(enCours, true);
        const struct Remise {
            bool& drapeau;
            bool valeur;
            ~Remise() { drapeau = valeur; }
        } remise{enCours, avant};
        return ecrire();
    } catch (const EAbort&) {
        entreprise.Edit();
        throw;
    } catch (const std::exception& e) {
        QString message = QString::fromUtf8(e.what());
        if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
            message = db->message();
        else if (const auto* secret = dynamic_cast<const SecretStore::ESecretError*>(&e))
            message = secret->message();
        MessageDlgErreur(message.toHtmlEscaped());
        entreprise.Edit();
        throw EAbort();
    }
}
