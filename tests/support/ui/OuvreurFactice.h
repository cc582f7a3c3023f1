#pragma once
#include "common/ui/Ouvreurs.h"

#include <QString>
#include <functional>

// While it lives, the window of that name is "opened" by the test: the action stands for what its
// user does there (a row saved, nothing for a cancelled entry), and each opening is counted. The
// opener is removed afterwards, so that the next test sees the button off again.
class OuvreurFactice {
public:
    OuvreurFactice(const QString& fenetre, std::function<void()> action = {}) : fenetre_(fenetre) {
        EnregistrerOuvreur(fenetre_, [this, action = std::move(action)](QWidget*) {
            ++ouvertures;
            if (action)
                action();
        });
    }
    ~OuvreurFactice() { EnregistrerOuvreur(fenetre_, Ouvreur{}); }
    OuvreurFactice(const OuvreurFactice&) = delete;
    OuvreurFactice& operator=(const OuvreurFactice&) = delete;

    int ouvertures = 0;

private:
    QString fenetre_;
};
