#include "clients/core/CodeClientTire.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/FirebirdDriver.h"

void TCodeClientTire::NouveauClient(bool codeTire) {
    codeTire_ = codeTire;
    pris_ = false;
    codesPris_.clear();
}

void TCodeClientTire::Surveiller(TSQuery& q, bool cleParCode, ErreurAutre autre) {
    q.OnUpdateError = [this, cleParCode, autre = std::move(autre)](TDataSet& ds, const EDatabaseError& e,
                                                                   TUpdateKind kind, TUpdateAction& action) {
        if (codeTire_ && kind == TUpdateKind::ukInsert) {
            if (const auto* moteur = dynamic_cast<const EDBEngineError*>(&e)) {
                // Another workstation holds the code: committed (the key is taken) or not yet (its
                // insert locks the key). A table keyed by more than the code fails on its own key.
                const FbDriver::FbErrorKind genre = FbDriver::classify(*moteur);
                if (genre == FbDriver::FbErrorKind::LockConflict ||
                    (cleParCode && genre == FbDriver::FbErrorKind::DuplicateKey)) {
                    pris_ = true;
                    action = TUpdateAction::uaFail;
                    return;
                }
            }
        }
        if (autre)
            autre(e, ds, action);
    };
}

QString TCodeClientTire::Ecrire(const QString& code, const std::function<void()>& ecrire,
                                const std::function<void(const QString&)>& changerCode) {
    QString courant = code;
    for (int essai = 1;; ++essai) {
        pris_ = false;
        try {
            ecrire();
            break;
        } catch (...) {
            if (!codeTire_ || !pris_ || essai >= kEssais)
                throw;
        }
        codesPris_ << courant;
        courant = MdBaseFactDev->NouveauCodeClient(codesPris_);
        changerCode(courant);
    }
    // Stored: a later save of the same client is no new client any more.
    NouveauClient(false);
    if (courant != code)
        MessageDlgInfo(QStringLiteral("Le code client ") + code +
                       QStringLiteral(" a été attribué entre-temps sur un autre poste, ce client est "
                                      "enregistré sous le code ") +
                       courant);
    return courant;
}
