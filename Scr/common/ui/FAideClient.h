#pragma once
#include "common/ui/FAideBase.h"

class QButtonGroup;
class QRadioButton;

// The client look-up "Sélection Client": code, name, civility, postal code, town, and the choice
// of all, active or inactive clients.
class TFrmSelClient : public TFrmAideBase {
    Q_OBJECT
public:
    explicit TFrmSelClient(QWidget* parent = nullptr);
    QWidget* RgClient = nullptr;
    // 0 "Tous les clients", 1 "Clients actifs", 2 "Clients inactifs"
    int ItemIndex() const;
    void SetItemIndex(int index);

protected:
    void ConditionsSupplementaires(QStringList& conditions, QVariantMap& parametres) override;
    void ApresRecherche() override;

private:
    QButtonGroup* choix_ = nullptr;
};

// Shows the client look-up; on "Valider" the current row's code and name.
std::optional<TChoixTiers> SelectClient();
